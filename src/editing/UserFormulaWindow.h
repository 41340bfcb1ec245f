#pragma once
// Connects the user formula commands to the main window: the window hands over its state,
// prompter, lists and handlers once; this object keeps the add/modify dialog (created on
// first use) and carries out what the commands ask of the window.
#include "editing/UserFormulaCommands.h"
#include "editing/UserFormulaHost.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class AttachmentChooser;
class QComboBox;
class QListWidget;
class QWidget;
class TFormAddModifyFormula;

struct UserFormulaWindowParts {
    QWidget *window = nullptr; // owns this object and the dialog
    AppState *state = nullptr;
    Prompter *prompter = nullptr;
    QListWidget *provinces = nullptr; // ListBoxProvince
    QListWidget *cities = nullptr;    // ListBoxCity
    QComboBox *formulas = nullptr;    // ComboBoxFormulaInCity; item i shows CityFormulas[i]
    std::function<void()> openFormulaDatabase;
    std::function<void()> provinceClick;  // ListBoxProvinceClick
    std::function<void()> cityClick;      // ListBoxCityClick
    std::function<void()> formulaChange;  // ComboBoxFormulaInCityChange
};

class UserFormulaWindow : public QObject, public UserFormulaHost {
    Q_OBJECT
public:
    // The one instance of the window, created on first use as its child.
    static UserFormulaWindow &of(const UserFormulaWindowParts &parts);

    explicit UserFormulaWindow(UserFormulaWindowParts parts);
    ~UserFormulaWindow() override;

    UserFormulaCommands &commands() { return m_commands; }
    // The dialog, created on first use.
    TFormAddModifyFormula &dialog();
    // How the dialog runs; by default it is shown modally. Tests drive it instead.
    void setDialogRunner(std::function<bool(TFormAddModifyFormula &)> runner) { m_runDialog = std::move(runner); }

    // UserFormulaHost
    AppState &appState() override;
    Prompter &prompter() override;
    void saveCustomFormulaLines() override;
    bool editFormula(FormulaEntry &entry, bool modify) override;
    void shareFormula(const FormulaEntry &entry) override;
    void openFormulaDatabase() override;
    bool selectProvince(const QString &name) override;
    bool selectCity(const QString &name) override;
    bool selectFormulaById(const QString &id) override;
    void refreshProvince() override;
    QString selectedProvince() const override;
    QString selectedCity() const override;
    QString selectedFormulaText() const override;

private:
    UserFormulaWindowParts m_parts;
    UserFormulaCommands m_commands;
    QPointer<TFormAddModifyFormula> m_dialog;
    std::function<bool(TFormAddModifyFormula &)> m_runDialog;
};

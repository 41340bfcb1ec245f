#pragma once
// TFormRozavOzad, the main window. It owns the program-wide state (AppState), the formula
// database and the widgets. Its handlers read widgets, call the logic (navigation in
// data/Navigation.h, the calculation paths in calc/Recalculation.h, last-used inputs in
// app/LastData.h) and put the results back into widgets. Errors (AppError) are caught at
// the handler boundary and shown in the default error box.
//
// Handlers of other features live in handlers_*.cpp beside this file; they reach what
// they need through the public members and accessors below.
#include "app/StartupOptions.h"
#include "calc/Recalculation.h"
#include "data/AppState.h"
#include "data/FormulaDatabase.h"
#include "data/Navigation.h"

#include <QMainWindow>
#include <functional>

class BalloonHint;
class DesktopOpener;
class FormulaPanel;
class Prompter;
class QAction;
class QComboBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolButton;

class TFormRozavOzad : public QMainWindow, public CalcView {
    Q_OBJECT
public:
    // Runs the start-up sequence (FormCreate). When it ends the program (no database,
    // wrong version, no temporary file) startupEnded() is true and the caller must not
    // enter the message loop.
    TFormRozavOzad(Prompter &prompter, DesktopOpener &opener, StartupOptions options = {},
                   QWidget *parent = nullptr);
    // The shutdown sequence (FormDestroy).
    ~TFormRozavOzad() override;

    bool startupEnded() const { return m_ending; }

    // What the handlers of other features need.
    AppState &state() { return m_state; }
    FormulaDatabase &database() { return m_db; }
    Prompter &prompter() { return m_prompter; }
    DesktopOpener &opener() { return m_opener; }
    const CityFormulaView &cityView() const { return m_cityView; }
    QFileDialog *FileSaveDialog1(); // created on first use
    static int tagOf(const QObject *object); // the "tag" property of a control or menu item

    // Opens (or reopens) the database and refills the lists; applies the outcome (boxes,
    // ending the program). The custom formula lines are reloaded.
    void OpenFormulaDatabase();
    void ListBoxProvinceClick();
    void ListBoxCityClick();
    void ComboBoxFormulaInCityChange();
    void Recalculate();
    // Ends the program: the window closes, the message loop ends, FormDestroy runs.
    void endProgram();
    // Runs `action`, showing an AppError (or any exception) in the default error box.
    void guarded(const std::function<void()> &action);
    // The report as the memo shows it (lines separated by '\n').
    QString shownReport() const;

    // CalcView
    void showFormula(const FormulaPieces &pieces) override;
    void showTableCaption(const QString &caption) override;
    void clearFormulaDisplay() override;
    void selectFormulaItem(int index) override;
    void setLastFormulaItemText(const QString &text) override;
    int textWidth(const QString &text) override;

    // Controls, by their names.
    QWidget *ClientArea;
    QGroupBox *GroupBox1;
    QLabel *Label2;
    QListWidget *ListBoxProvince;
    QLabel *Label3;
    QListWidget *ListBoxCity;
    QPushButton *buttonAdd;
    QPushButton *ButtonModify;
    QLabel *LabelFormulaTitle;
    QComboBox *ComboBoxFormulaInCity;
    FormulaPanel *PanelFormula;
    QLabel *Label_Notice;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5;
    QLineEdit *EditRepeatYear;
    QLineEdit *EditStormTime;
    QLineEdit *EditFlowK;
    QLineEdit *EditFlowArea;
    QLineEdit *EditRunoffCoefficient;
    QComboBox *ComboBoxRepeatYear;
    QPlainTextEdit *Memo_Result;
    BalloonHint *BalloonHint1;

    QMenu *Menu_File;
    QAction *Menu_Exit;
    QMenu *Menu_Edit;
    QAction *Menu_AddFormula; // tag 1
    QAction *menu_modify;     // tag 2
    QAction *menu_Del;
    QMenu *Menu_Help;
    QAction *Menu_help1;
    QAction *Menu_Update;
    QAction *Menu_AddQQ;
    QAction *Menu_About;
    QMenu *PopupMenu1;
    QAction *BMP1; // tag 1
    QAction *JPG1; // tag 2
    QAction *PNG1; // tag 3
    QAction *Menu_EditFormula;
    QAction *Menu_DelCurrentFormula;

public slots:
    // Handlers of other features (handlers_*.cpp). Sender: the control or menu item.
    void buttonAddClick(QObject *Sender);              // add (tag 1) / modify (tag 2)
    void Menu_DelCurrentFormulaClick(QObject *Sender);
    void BMP1Click(QObject *Sender);                   // picture: BMP 1, JPG 2, PNG 3
    void Menu_help1Click(QObject *Sender);
    void Menu_AboutClick(QObject *Sender);
    void Menu_AddQQClick(QObject *Sender);
    void SpeedButton1Click(QObject *Sender);           // rows 1 to 5 by tag
    void Menu_UpdateClick(QObject *Sender);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    void connectHandlers();
    void layoutClient();
    void FormCreate();
    void FormDestroy();
    void SaveLastData();
    void RestoreLastData();
    bool ReadNumberEdit(QLineEdit *edit, double &target, const QString &label);
    void EditRepeatYearKeyUp();
    void ComboBoxRepeatYearChange();
    void Menu_ExitClick();
    void ListBoxProvinceMouseMove(QListWidget *list, const QPoint &pos);
    void showEmptyCity(QString notice);
    void setFormulaCommandsEnabled(bool enabled);
    QString selectedText(const QListWidget *list) const;

    Prompter &m_prompter;
    DesktopOpener &m_opener;
    StartupOptions m_options;
    AppState m_state;
    FormulaDatabase m_db;
    CityFormulaView m_cityView;
    QFileDialog *m_fileSaveDialog = nullptr;
    QTimer *m_hintFollow = nullptr;
    bool m_ending = false;
    bool m_created = false;
};

#pragma once
// The add/modify formula dialog. It only collects and checks input: the user formula
// commands preset it, run it modally and read the entry back; it writes nothing.
#include "editing/AttachmentChooser.h"
#include "editing/FormulaEntry.h"

#include <QDialog>
#include <memory>

class BalloonHint;
class Prompter;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

class TFormAddModifyFormula : public QDialog {
    Q_OBJECT
public:
    static constexpr int CollapsedHeight = 276;
    static constexpr int ExpandedHeight = 418;

    explicit TFormAddModifyFormula(Prompter &prompter, QWidget *parent = nullptr);
    ~TFormAddModifyFormula() override;

    void setAttachmentChooser(std::unique_ptr<AttachmentChooser> chooser);

    // Caption, fixed or editable place, list items (KeepIndex leaves a list as it is) and
    // the parameter texts; then the expression panel follows the lists.
    void preset(const FormulaEntry &entry, bool modify);
    // What the user entered (texts untrimmed), with the share data.
    FormulaEntry entry() const;

    // Controls, named as the form names them.
    QLineEdit *EditProvince;
    QLineEdit *EditCity;
    QComboBox *ComboBoxType_DanWei;
    QComboBox *ComboBoxType_YangShi;
    QComboBox *ComboBoxType_DuiShu;
    QWidget *PanelExpression_1;
    QLabel *Label_qi_1;
    QLineEdit *Edit_a1_1;
    QLabel *Label_LeftBracket_1;
    QLineEdit *Edit_c_1;
    QLabel *Label_LGLN_1;
    QLabel *Label_RightBracket_1;
    QLineEdit *Edit_b_1;
    QLineEdit *Edit_n_1;
    QPushButton *ButtonOK;
    QPushButton *ButtonCancle;
    QCheckBox *CheckBoxShare;
    QGroupBox *GroupBox_Share;
    QLineEdit *EditMemo;
    QLineEdit *EditFormulaSourth;
    QListWidget *ListBoxAboutFiles;
    QPushButton *ButtonAdd;
    QPushButton *ButtonDel;
    BalloonHint *BalloonHint1;

public slots:
    void ComboBoxType_YangShiChange();
    void CheckBoxShareClick();
    void ButtonOKClick();
    void ButtonAddClick();
    void ButtonDelClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void buildUpperGroup();
    void buildShareGroup();

    Prompter &m_prompter;
    std::unique_ptr<AttachmentChooser> m_chooser;
};

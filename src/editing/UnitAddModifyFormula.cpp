/*
 * Builds the add/modify formula dialog in code with fixed pixel geometry, keeps its expression
 * panel in step with the three lists, and checks the fields before it accepts. A caller presets it
 * from a FormulaEntry, runs it and reads the result back through entry(). The share section sits
 * below the OK row and becomes visible only when the fixed height grows. Each programmatic showing
 * resets the share section but leaves the preset fields alone. Files come through a replaceable
 * AttachmentChooser, and confirmations go through the Prompter.
 */
#include "editing/UnitAddModifyFormula.h"

#include "data/CustomFormulaFile.h"
#include "platform/Prompter.h"
#include "platform/widgets/BalloonHint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

namespace {

// Width of the dialog: the 278-pixel groups at x = 8 leave 8 pixels on each side (8 + 278 + 8 =
// 294).
constexpr int ClientWidth = 294;
constexpr int ShareGroupHeight = 132;

// Several files at once, existing files only (the dialog's default for opening).
class FileDialogChooser : public AttachmentChooser {
public:
    // Returns the selection only when the dialog is accepted; a cancel gives an empty list, which
    // ButtonAddClick treats as nothing to add.
    QStringList chooseFiles(QWidget *parent) override
    {
        QFileDialog dialog(parent);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        // The "*" pattern lets any file be picked.
        dialog.setNameFilter(QStringLiteral("暴雨强度公式相关文件 (*)"));
        dialog.setSizeGripEnabled(true);
        if (dialog.exec() != QDialog::Accepted)
            return {};
        return dialog.selectedFiles();
    }
};

// Sizes are given in pixels to match the fixed pixel geometry used throughout.
QFont songFont(int pixels)
{
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(pixels);
    return font;
}

// Sets the object name and hands the widget back, so creation, naming and assignment fit in one
// expression.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel *label(QWidget *parent, const QString &text, int x, int y)
{
    // Only a position is given; adjustSize makes the label as large as its text.
    auto *l = new QLabel(text, parent);
    l->move(x, y);
    l->adjustSize();
    return l;
}

QFrame *line(QWidget *parent, const QRect &rect)
{
    auto *f = new QFrame(parent);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    f->setGeometry(rect);
    return f;
}

// A field holds no character other than blanks, or one the custom file cannot carry:
// "|" splits its fields and a leading double quote starts a quoted string.
bool fieldRefused(const QString &text)
{
    // Examples: "" and "  " are refused, "1|2" is refused, and " \"5\"" is refused once trimmed.
    // "5\"" and any other text, numeric or not, pass.
    const QString trimmed = trimBlanks(text);
    return trimmed.isEmpty() || trimmed.contains(QLatin1Char('|')) || trimmed.startsWith(QLatin1Char('"'));
}

} // namespace

TFormAddModifyFormula::TFormAddModifyFormula(Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_prompter(prompter), m_chooser(std::make_unique<FileDialogChooser>())
{
    setObjectName(QStringLiteral("FormAddModifyFormula"));
    setWindowTitle(QStringLiteral("添加"));
    setFont(songFont(12));
    // Starts collapsed; the height changes only through setFixedHeight in CheckBoxShareClick and
    // FormShow.
    setFixedSize(ClientWidth, CollapsedHeight);

    // buildShareGroup must run before the loop and connections below, because it creates ButtonAdd
    // and ButtonDel.
    buildUpperGroup();

    ButtonOK = named(new QPushButton(QStringLiteral("确定"), this), "ButtonOK");
    ButtonOK->setGeometry(117, 217, 75, 25);
    ButtonCancle = named(new QPushButton(QStringLiteral("取消"), this), "ButtonCancle");
    ButtonCancle->setGeometry(202, 217, 75, 25);
    CheckBoxShare = named(new QCheckBox(QStringLiteral("分享更健康"), this), "CheckBoxShare");
    CheckBoxShare->move(20, 221);
    CheckBoxShare->adjustSize();
    CheckBoxShare->setToolTip(QStringLiteral("分享帮助更多的网友"));

    buildShareGroup();

    BalloonHint1 = new BalloonHint(this);

    // With autoDefault off, no button becomes an implicit default that Enter in a field would
    // click.
    for (QPushButton *b : {ButtonOK, ButtonCancle, ButtonAdd, ButtonDel})
        b->setAutoDefault(false);

    // All three lists feed one slot, which redraws the panel from the current choices; the
    // signal's index argument is dropped.
    connect(ComboBoxType_DanWei, &QComboBox::currentIndexChanged, this, &TFormAddModifyFormula::ComboBoxType_YangShiChange);
    connect(ComboBoxType_YangShi, &QComboBox::currentIndexChanged, this, &TFormAddModifyFormula::ComboBoxType_YangShiChange);
    connect(ComboBoxType_DuiShu, &QComboBox::currentIndexChanged, this, &TFormAddModifyFormula::ComboBoxType_YangShiChange);
    // toggled fires for clicks and for setChecked, so a programmatic change also resizes the
    // dialog.
    connect(CheckBoxShare, &QCheckBox::toggled, this, &TFormAddModifyFormula::CheckBoxShareClick);
    connect(ButtonOK, &QPushButton::clicked, this, &TFormAddModifyFormula::ButtonOKClick);
    // Cancel closes without any checks.
    connect(ButtonCancle, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonAdd, &QPushButton::clicked, this, &TFormAddModifyFormula::ButtonAddClick);
    connect(ButtonDel, &QPushButton::clicked, this, &TFormAddModifyFormula::ButtonDelClick);

    // Brings labels and placeholders in line with the lists' first items.
    ComboBoxType_YangShiChange();
}

TFormAddModifyFormula::~TFormAddModifyFormula() = default;

void TFormAddModifyFormula::buildUpperGroup()
{
    auto *group = new QGroupBox(this);
    group->setGeometry(8, 8, 278, 204);

    auto *options = new QWidget(group);
    options->setGeometry(2, 2, 274, 124);
    label(options, QStringLiteral("省/直辖市："), 4, 11);
    EditProvince = named(new QLineEdit(options), "EditProvince");
    EditProvince->setGeometry(71, 7, 194, 20);
    label(options, QStringLiteral("市/地："), 28, 38);
    EditCity = named(new QLineEdit(options), "EditCity");
    EditCity->setGeometry(71, 34, 194, 20);
    label(options, QStringLiteral("公式类型："), 10, 66);
    ComboBoxType_DanWei = named(new QComboBox(options), "ComboBoxType_DanWei");
    ComboBoxType_DanWei->setGeometry(71, 62, 194, 20);
    ComboBoxType_DanWei->addItems({QStringLiteral("暴雨强度 q (L/s·ha)"), QStringLiteral("暴雨强度 i (mm/min)"),
                                   QStringLiteral("暴雨强度 i (mm/h)")});
    label(options, QStringLiteral("公式样式："), 10, 93);
    ComboBoxType_YangShi = named(new QComboBox(options), "ComboBoxType_YangShi");
    ComboBoxType_YangShi->setGeometry(71, 89, 82, 20);
    ComboBoxType_YangShi->addItems({QStringLiteral("样式一"), QStringLiteral("样式二")});
    label(options, QStringLiteral("对数："), 162, 93);
    ComboBoxType_DuiShu = named(new QComboBox(options), "ComboBoxType_DuiShu");
    ComboBoxType_DuiShu->setGeometry(196, 89, 69, 20);
    ComboBoxType_DuiShu->addItems({QStringLiteral("   lg"), QStringLiteral("   ln")});

    // Separates the option rows (height 124) from the expression panel, which starts at y = 128.
    line(group, QRect(2, 126, 274, 2));

    // The formula as a fraction: numerator row, bar, denominator with the exponent at the right.
    PanelExpression_1 = named(new QWidget(group), "PanelExpression_1");
    PanelExpression_1->setGeometry(2, 128, 274, 76);
    PanelExpression_1->setFont(songFont(14));
    QWidget *p = PanelExpression_1;

    // Parameter fields are centred and named; labels stay unnamed when nothing changes them later.
    auto makeEdit = [p](const char *name, const QRect &rect) {
        auto *e = named(new QLineEdit(p), name);
        e->setGeometry(rect);
        e->setAlignment(Qt::AlignCenter);
        return e;
    };
    auto makeLabel = [p](const char *name, const QString &text, const QRect &rect, Qt::Alignment align) {
        auto *l = new QLabel(text, p);
        if (name)
            l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(rect);
        l->setAlignment(align);
        return l;
    };

    Label_qi_1 = makeLabel("Label_qi_1", QStringLiteral("q= "), QRect(0, 0, 29, 76), Qt::AlignLeft | Qt::AlignVCenter);
    Edit_a1_1 = makeEdit("Edit_a1_1", QRect(29, 4, 80, 22));
    Label_LeftBracket_1 = makeLabel("Label_LeftBracket_1", QStringLiteral("(1+"), QRect(109, 0, 28, 30), Qt::AlignCenter);
    Edit_c_1 = makeEdit("Edit_c_1", QRect(137, 4, 80, 22));
    Label_LGLN_1 = makeLabel("Label_LGLN_1", QStringLiteral("lgP"), QRect(217, 0, 26, 30), Qt::AlignCenter);
    Label_RightBracket_1 = makeLabel("Label_RightBracket_1", QStringLiteral(")"), QRect(243, 0, 10, 30), Qt::AlignLeft | Qt::AlignVCenter);
    line(p, QRect(29, 31, 245, 2));
    makeLabel(nullptr, QStringLiteral("(t+"), QRect(29, 35, 35, 26), Qt::AlignRight | Qt::AlignVCenter);
    Edit_b_1 = makeEdit("Edit_b_1", QRect(64, 37, 80, 22));
    makeLabel(nullptr, QStringLiteral(")"), QRect(144, 35, 10, 26), Qt::AlignLeft | Qt::AlignVCenter);
    // 274 - 91 = 183, so the n field spans x 183 to 251, right of the denominator.
    Edit_n_1 = makeEdit("Edit_n_1", QRect(274 - 91, 33, 68, 22));

    // These match unit 0 with style one, the lists' initial state; the slot called at the end of
    // the constructor sets them again anyway.
    Edit_a1_1->setPlaceholderText(QStringLiteral("167A1"));
    Edit_c_1->setPlaceholderText(QStringLiteral("C"));
    Edit_b_1->setPlaceholderText(QStringLiteral("b"));
    Edit_n_1->setPlaceholderText(QStringLiteral("n"));
}

void TFormAddModifyFormula::buildShareGroup()
{
    GroupBox_Share = named(new QGroupBox(this), "GroupBox_Share");
    // The top lands at 418 - 8 - 132 = 278, just below CollapsedHeight 276, so the group falls
    // outside the collapsed dialog.
    GroupBox_Share->setGeometry(8, ExpandedHeight - 8 - ShareGroupHeight, 278, ShareGroupHeight);
    GroupBox_Share->hide();
    QWidget *g = GroupBox_Share;

    label(g, QStringLiteral("留言："), 6, 15);
    EditMemo = named(new QLineEdit(g), "EditMemo");
    EditMemo->setGeometry(42, 12, 227, 20);
    label(g, QStringLiteral("出处："), 6, 40);
    EditFormulaSourth = named(new QLineEdit(g), "EditFormulaSourth");
    EditFormulaSourth->setGeometry(42, 37, 227, 20);
    label(g, QStringLiteral("附件："), 6, 67);
    ListBoxAboutFiles = named(new QListWidget(g), "ListBoxAboutFiles");
    ListBoxAboutFiles->setGeometry(42, 65, 198, 56);
    ListBoxAboutFiles->setToolTip(QStringLiteral("公式有关的图片、文件等"));
    ButtonAdd = named(new QPushButton(QStringLiteral("+"), g), "ButtonAdd");
    ButtonAdd->setGeometry(244, 65, 25, 25);
    ButtonAdd->setToolTip(QStringLiteral("添加公式相关的文件，如图片、WORD、PDF等"));
    ButtonDel = named(new QPushButton(QStringLiteral("-"), g), "ButtonDel");
    ButtonDel->setGeometry(244, 96, 25, 25);
    ButtonDel->setToolTip(QStringLiteral("删除列表中选中的文件"));
}

void TFormAddModifyFormula::setAttachmentChooser(std::unique_ptr<AttachmentChooser> chooser)
{
    // Replaces the file dialog chooser; passing null makes the "+" button do nothing.
    m_chooser = std::move(chooser);
}

void TFormAddModifyFormula::preset(const FormulaEntry &entry, bool modify)
{
    setWindowTitle(modify ? QStringLiteral("修改") : QStringLiteral("添加"));
    // The place fields are disabled rather than read-only, and entry() reads placeEditable back
    // from this state.
    EditProvince->setEnabled(entry.placeEditable);
    EditCity->setEnabled(entry.placeEditable);
    EditProvince->setText(entry.province);
    EditCity->setText(entry.city);

    // Blocking stops each index change from redrawing the panel out of a half-set state; the
    // single call below redraws once, and the blockers release at the end of the function.
    const QSignalBlocker b1(ComboBoxType_DanWei), b2(ComboBoxType_YangShi), b3(ComboBoxType_DuiShu);
    const auto setIndex = [](QComboBox *box, int index) {
        // -1 clears the list's selection; KeepIndex (-2) leaves whatever the list shows, which may
        // be a choice from an earlier use of the dialog.
        if (index != FormulaEntry::KeepIndex)
            box->setCurrentIndex(index);
    };
    setIndex(ComboBoxType_DanWei, entry.unitIndex);
    setIndex(ComboBoxType_YangShi, entry.styleIndex);
    setIndex(ComboBoxType_DuiShu, entry.logIndex);
    ComboBoxType_YangShiChange();

    // Texts are set after the panel update, which touches only labels, placeholders and tool-tips.
    Edit_a1_1->setText(entry.a1);
    Edit_c_1->setText(entry.c);
    Edit_b_1->setText(entry.b);
    Edit_n_1->setText(entry.n);
}

FormulaEntry TFormAddModifyFormula::entry() const
{
    FormulaEntry e;
    e.province = EditProvince->text();
    e.city = EditCity->text();
    e.placeEditable = EditProvince->isEnabled();
    e.unitIndex = ComboBoxType_DanWei->currentIndex();
    e.styleIndex = ComboBoxType_YangShi->currentIndex();
    e.logIndex = ComboBoxType_DuiShu->currentIndex();
    e.a1 = Edit_a1_1->text();
    e.c = Edit_c_1->text();
    e.b = Edit_b_1->text();
    e.n = Edit_n_1->text();
    e.share = CheckBoxShare->isChecked();
    e.memo = EditMemo->text();
    e.source = EditFormulaSourth->text();
    for (int i = 0; i < ListBoxAboutFiles->count(); ++i)
        e.attachments << ListBoxAboutFiles->item(i)->data(Qt::UserRole).toString();
    return e;
}

void TFormAddModifyFormula::ComboBoxType_YangShiChange()
{
    // A style of -1 skips this block and leaves brackets and placeholders as they were; likewise,
    // a log index other than 0 or 1 leaves the logarithm label unchanged.
    const int style = ComboBoxType_YangShi->currentIndex();
    const int unit = ComboBoxType_DanWei->currentIndex();
    if (style == 0 || style == 1) {
        const bool styleOne = style == 0;
        // Style one shows "a1 (1+ c lgP )"; style two shows "a1 + c lgP" with the closing bracket
        // blank.
        Label_LeftBracket_1->setText(styleOne ? QStringLiteral("(1+") : QStringLiteral(" + "));
        Label_RightBracket_1->setText(styleOne ? QStringLiteral(")") : QString());
        // Example: unit 0 with style two gives placeholders "167A1" and "167A1C"; units 1 and 2
        // give "A1" and "C" with either style.
        if (unit == 0) {
            Label_qi_1->setText(QStringLiteral("q="));
            Edit_a1_1->setPlaceholderText(QStringLiteral("167A1"));
            Edit_c_1->setPlaceholderText(styleOne ? QStringLiteral("C") : QStringLiteral("167A1C"));
        } else if (unit == 1 || unit == 2) {
            Label_qi_1->setText(QStringLiteral("i="));
            Edit_a1_1->setPlaceholderText(QStringLiteral("A1"));
            Edit_c_1->setPlaceholderText(QStringLiteral("C"));
        }
        // The tool-tips name the parameter for every unit, not only for q.
        Edit_a1_1->setToolTip(Edit_a1_1->placeholderText());
        Edit_c_1->setToolTip(Edit_c_1->placeholderText());
    }
    const int log = ComboBoxType_DuiShu->currentIndex();
    if (log == 0)
        Label_LGLN_1->setText(QStringLiteral("lgP"));
    else if (log == 1)
        Label_LGLN_1->setText(QStringLiteral("lnP"));
}

void TFormAddModifyFormula::CheckBoxShareClick()
{
    const bool share = CheckBoxShare->isChecked();
    // Toggles between 276 and 418; setFixedHeight also keeps the user from resizing in either
    // state.
    setFixedHeight(share ? ExpandedHeight : CollapsedHeight);
    GroupBox_Share->setVisible(share);
}

void TFormAddModifyFormula::ButtonOKClick()
{
    struct Field { QLineEdit *edit; QString name; };
    // Names are taken from the placeholders at click time, so messages follow the current unit and
    // style, for example "[167A1C]".
    const auto bracketed = [](QLineEdit *e) { return QLatin1Char('[') + e->placeholderText() + QLatin1Char(']'); };
    const Field fields[] = {
        {EditProvince, QStringLiteral("[省/直辖市]")},
        {EditCity, QStringLiteral("[市/地]")},
        {Edit_a1_1, bracketed(Edit_a1_1)},
        {Edit_c_1, bracketed(Edit_c_1)},
        {Edit_b_1, bracketed(Edit_b_1)},
        {Edit_n_1, bracketed(Edit_n_1)},
    };
    // Fields are checked in list order. Only the first refused one gets focus and the hint, and
    // the dialog stays open.
    for (const Field &f : fields) {
        if (!fieldRefused(f.edit->text()))
            continue;
        f.edit->setFocus();
        // The field's rectangle is passed in screen coordinates.
        const QRect area(f.edit->mapToGlobal(QPoint(0, 0)), f.edit->size());
        BalloonHint1->showHint(QStringLiteral("出错：") + f.name + QStringLiteral("数值有误，请检查！"), area, 1500,
                               BalloonHint::Icon::Error);
        return;
    }
    accept();
}

void TFormAddModifyFormula::ButtonAddClick()
{
    if (!m_chooser)
        return;
    const QStringList chosen = m_chooser->chooseFiles(this);
    for (const QString &path : chosen) {
        bool present = false;
        // Duplicates are found by full path, including files added earlier in this same loop,
        // since each new item joins the list at once.
        for (int i = 0; i < ListBoxAboutFiles->count() && !present; ++i)
            present = ListBoxAboutFiles->item(i)->data(Qt::UserRole).toString() == path;
        if (present)
            continue;
        // Only the file name is shown; the full path rides in UserRole for entry().
        auto *item = new QListWidgetItem(QFileInfo(path).fileName(), ListBoxAboutFiles);
        item->setData(Qt::UserRole, path);
    }
}

void TFormAddModifyFormula::ButtonDelClick()
{
    QListWidgetItem *item = ListBoxAboutFiles->currentItem();
    // currentItem can stay set after the selection is cleared, so both conditions are needed
    // before anything is deleted.
    if (!item || !item->isSelected())
        return;
    const QString question = QStringLiteral("确认删除\"") + item->text() + QStringLiteral("\"吗？");
    // Deleting a QListWidgetItem also removes it from its list.
    if (m_prompter.confirm(question, QStringLiteral("确认")))
        delete item;
}

void TFormAddModifyFormula::showEvent(QShowEvent *event)
{
    // A non-spontaneous show is one the program asks for, such as show or exec; a show sent by the
    // window system, such as restoring the window, does not reset the share section.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TFormAddModifyFormula::FormShow()
{
    setFixedHeight(CollapsedHeight);
    EditMemo->clear();
    EditFormulaSourth->clear();
    ListBoxAboutFiles->clear();
    CheckBoxShare->setChecked(false);
    // setChecked(false) emits toggled only when the box was checked, so the slot is called
    // directly to collapse in every case.
    CheckBoxShareClick();
}

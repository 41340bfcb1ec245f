/*
 * Runs the main window: pick a province, city and formula, type five numbers, and read the report
 * and formula. The constructor builds controls, menus and connections; FormCreate resolves the
 * file paths, copies and opens the formula database, fills the provinces and restores the last
 * inputs, and FormDestroy closes the database, saves the inputs and deletes the copy. Selection
 * cascades: ListBoxProvinceClick refills the cities, ListBoxCityClick the formulas, and a city
 * with formulas ends in Recalculate, which passes the inputs to RunCalculation with this window as
 * its view. The click, list, combo and key-release handlers, exit aside, run inside guarded, which
 * turns exceptions into error boxes.
 */
#include "app/UnitRozavOzad.h"

#include "BuildSettings.h"
#include "app/FixedRowDelegate.h"
#include "app/InputFilter.h"
#include "app/LastData.h"
#include "app/PluvexaFonts.h"
#include "app/RepeatYearDelegate.h"
#include "data/DatabaseSession.h"
#include "display/FormulaPanel.h"
#include "platform/AppError.h"
#include "platform/AppPaths.h"
#include "platform/DesktopOpener.h"
#include "platform/NumberFormat.h"
#include "platform/Prompter.h"
#include "platform/widgets/BalloonHint.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

namespace {
// Caption of the error boxes raised by guarded and by a failed start in FormCreate.
const QString kErrorCaption = QStringLiteral("错误");

// Layout inside GroupBox1 as designed for a 451-pixel-wide group box; controls that
// stretch keep their distance to its right edge.
constexpr int kClientWidth = 459;
constexpr int kClientHeight = 591;
constexpr int kMargin = 4;
constexpr int kGroupHeight = 270;
// 451 pixels: the client width less a margin on each side.
constexpr int kDesignGroupWidth = kClientWidth - 2 * kMargin;
// 13 pixels: at design size the stretching controls end at x 438, 13 short of the group box edge;
// layoutClient keeps that gap, so ComboBoxFormulaInCity at x 266 is 451 - 13 - 266 = 172 wide.
constexpr int kStretchRightGap = kDesignGroupWidth - 438;

// The tag lets one handler serve several senders; tagOf reads it back.
void setTag(QObject *object, int tag) { object->setProperty("tag", tag); }

template <class W> W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
}

TFormRozavOzad::TFormRozavOzad(Prompter &prompter, DesktopOpener &opener, StartupOptions options,
                               QWidget *parent)
    : QMainWindow(parent), m_prompter(prompter), m_opener(opener), m_options(std::move(options))
{
    setObjectName(QStringLiteral("FormRozavOzad"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Pluvexa"));
    setFont(PluvexaFonts::windowFont());
    // Controls before menus before connections: connectHandlers needs every control and action
    // already created.
    buildControls();
    buildMenus();
    connectHandlers();

    // The menu bar takes space above the central widget, so its height is added to leave a 459 by
    // 591 client area.
    resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    layoutClient();

    // Last, since it fills the lists and inputs and can end the program through endProgram.
    FormCreate();
}

TFormRozavOzad::~TFormRozavOzad()
{
    // Runs while the child widgets still exist, since QWidget deletes its children only after this
    // body, so SaveLastData can still read them.
    FormDestroy();
}

int TFormRozavOzad::tagOf(const QObject *object)
{
    return object ? object->property("tag").toInt() : 0;
}

// ---------------------------------------------------------------- controls

void TFormRozavOzad::buildControls()
{
    ClientArea = named(new QWidget(this), "ClientArea");
    setCentralWidget(ClientArea);

    GroupBox1 = named(new QGroupBox(ClientArea), "GroupBox1");
    GroupBox1->setGeometry(kMargin, kMargin, kDesignGroupWidth, kGroupHeight);

    Label2 = named(new QLabel(QStringLiteral("省/直辖市："), GroupBox1), "Label2");
    Label2->move(8, 8);
    Label2->adjustSize();
    ListBoxProvince = named(new QListWidget(GroupBox1), "ListBoxProvince");
    ListBoxProvince->setGeometry(8, 26, 90, 235);
    Label3 = named(new QLabel(QStringLiteral("市/地："), GroupBox1), "Label3");
    Label3->move(105, 8);
    Label3->adjustSize();
    ListBoxCity = named(new QListWidget(GroupBox1), "ListBoxCity");
    // 26 + 209 = 235 leaves room under the city list for the add and modify buttons at y 239.
    ListBoxCity->setGeometry(105, 26, 90, 209);
    // No horizontal scroll bar and no eliding: long names run past the edge and the tooltip shows
    // the whole text. Viewport mouse tracking delivers moves without a pressed button.
    for (QListWidget *list : {ListBoxProvince, ListBoxCity}) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setUniformItemSizes(true);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setTextElideMode(Qt::ElideNone);
        list->viewport()->setMouseTracking(true);
    }

    buttonAdd = named(new QPushButton(QStringLiteral("添加"), GroupBox1), "buttonAdd");
    buttonAdd->setGeometry(105, 239, 43, 22);
    // buttonAdd and ButtonModify share buttonAddClick; tag 1 goes with add and 2 with modify, the
    // same tags Menu_AddFormula and menu_modify carry.
    setTag(buttonAdd, 1);
    ButtonModify = named(new QPushButton(QStringLiteral("修改"), GroupBox1), "ButtonModify");
    ButtonModify->setGeometry(152, 239, 43, 22);
    setTag(ButtonModify, 2);

    LabelFormulaTitle = named(new QLabel(QStringLiteral("暴雨强度："), GroupBox1), "LabelFormulaTitle");
    LabelFormulaTitle->move(210, 30);
    LabelFormulaTitle->adjustSize();
    ComboBoxFormulaInCity = named(new QComboBox(GroupBox1), "ComboBoxFormulaInCity");
    ComboBoxFormulaInCity->setGeometry(266, 26, 172, 20);
    ComboBoxFormulaInCity->setEditable(false);

    PanelFormula = new FormulaPanel(GroupBox1);
    PanelFormula->setGeometry(210, 56, 228, 42);
    // Right-clicks emit customContextMenuRequested, which connectHandlers turns into PopupMenu1 at
    // the click point.
    PanelFormula->setContextMenuPolicy(Qt::CustomContextMenu);

    Label_Notice = named(new QLabel(QStringLiteral("出处："), GroupBox1), "Label_Notice");
    Label_Notice->setGeometry(210, 104, 228, 20);
    Label_Notice->setFrameStyle(QFrame::Panel | QFrame::Plain);
    Label_Notice->setAlignment(Qt::AlignCenter);

    // Row holds references to the member pointers, so the loop stores each new button and edit
    // directly in its member.
    struct Row {
        QToolButton *&button;
        const char *buttonName;
        const char *caption;
        QLineEdit *&edit;
        const char *editName;
        const char *text;
        const char *placeholder;
        int buttonY, editY;
    };
    const Row rows[] = {
        {SpeedButton1, "SpeedButton1", "重现期P(年)：", EditRepeatYear, "EditRepeatYear", "2", "重现期P", 132, 133},
        {SpeedButton2, "SpeedButton2", "降雨历时t(分钟)：", EditStormTime, "EditStormTime", "10", "输入暴雨历时t", 159, 160},
        {SpeedButton3, "SpeedButton3", "流量校正系数k：", EditFlowK, "EditFlowK", "1", "流量矫正系数k", 186, 186},
        {SpeedButton4, "SpeedButton4", "汇水面积F(m2)：", EditFlowArea, "EditFlowArea", "500", "汇水面积F", 212, 213},
        {SpeedButton5, "SpeedButton5", "综合径流系数ψ：", EditRunoffCoefficient, "EditRunoffCoefficient", "0.65",
         "综合径流系数ψ", 239, 240},
    };
    // SpeedButton1 to SpeedButton5 get tags 1 to 5 in row order; all five share SpeedButton1Click.
    int tag = 1;
    for (const Row &row : rows) {
        row.button = named(new QToolButton(GroupBox1), row.buttonName);
        row.button->setText(QString::fromUtf8(row.caption));
        row.button->setAutoRaise(true);
        row.button->setFocusPolicy(Qt::NoFocus);
        row.button->setGeometry(210, row.buttonY, 116, 22);
        setTag(row.button, tag++);
        row.edit = named(new QLineEdit(QString::fromLatin1(row.text), GroupBox1), row.editName);
        row.edit->setPlaceholderText(QString::fromUtf8(row.placeholder));
        row.edit->setAlignment(Qt::AlignCenter);
        // Input-method text arrives as input-method events, not key presses, so the key filter in
        // eventFilter would miss it.
        row.edit->setAttribute(Qt::WA_InputMethodEnabled, false);
        // 333 + 105 = 438: the right edge that layoutClient keeps 13 pixels from the group box
        // edge.
        row.edit->setGeometry(333, row.editY, 105, 20);
    }

    ComboBoxRepeatYear = named(new QComboBox(GroupBox1), "ComboBoxRepeatYear");
    // The width is provisional: ListBoxCityClick and layoutClient lay the combo over
    // EditRepeatYear, taking its position and width.
    ComboBoxRepeatYear->setGeometry(333, 134, 145, 20);
    ComboBoxRepeatYear->setMaxVisibleItems(10);
    ComboBoxRepeatYear->setItemDelegate(new RepeatYearDelegate(ComboBoxRepeatYear));
    // Hidden until a city's view offers fixed repeat-period choices; EditRepeatYear is shown in
    // its place.
    ComboBoxRepeatYear->hide();

    Memo_Result = named(new QPlainTextEdit(ClientArea), "Memo_Result");
    Memo_Result->setReadOnly(true);
    Memo_Result->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo_Result->setFont(PluvexaFonts::memoFont());

    BalloonHint1 = new BalloonHint(this);

    // Restarted on each item change while a tip shows, so it fires once the pointer rests 100 ms.
    m_hintFollow = new QTimer(this);
    m_hintFollow->setSingleShot(true);
    m_hintFollow->setInterval(100); // the hint re-shows 100 ms after the item under the mouse changed

    // ComboBoxRepeatYear follows EditRepeatYear, so focus moves on whichever of the two is shown.
    setTabOrder(ListBoxProvince, ListBoxCity);
    setTabOrder(ListBoxCity, ComboBoxFormulaInCity);
    setTabOrder(ComboBoxFormulaInCity, EditRepeatYear);
    setTabOrder(EditRepeatYear, ComboBoxRepeatYear);
    setTabOrder(ComboBoxRepeatYear, EditStormTime);
    setTabOrder(EditStormTime, EditFlowK);
    setTabOrder(EditFlowK, EditFlowArea);
    setTabOrder(EditFlowArea, buttonAdd);
    setTabOrder(buttonAdd, ButtonModify);
    setTabOrder(ButtonModify, EditRunoffCoefficient);
    setTabOrder(EditRunoffCoefficient, Memo_Result);

    // Filters last: they look at controls that must all exist.
    ClientArea->installEventFilter(this); // anchors on resize
    // Mouse and tooltip events of a list land on its viewport, not on the list, so the filter goes
    // there.
    for (QListWidget *list : {ListBoxProvince, ListBoxCity})
        list->viewport()->installEventFilter(this);
    for (QLineEdit *edit : {EditRepeatYear, EditStormTime, EditFlowK, EditFlowArea, EditRunoffCoefficient})
        edit->installEventFilter(this);
}

void TFormRozavOzad::buildMenus()
{
    Menu_File = named(menuBar()->addMenu(QStringLiteral("文件(&F)")), "Menu_File");
    Menu_Exit = named(Menu_File->addAction(QStringLiteral("退出")), "Menu_Exit");

    Menu_Edit = named(menuBar()->addMenu(QStringLiteral("编辑(&E)")), "Menu_Edit");
    Menu_AddFormula = named(Menu_Edit->addAction(QStringLiteral("添加新公式...")), "Menu_AddFormula");
    setTag(Menu_AddFormula, 1);
    menu_modify = named(Menu_Edit->addAction(QStringLiteral("修改公式")), "menu_modify");
    setTag(menu_modify, 2);
    Menu_Edit->addSeparator();
    menu_Del = named(Menu_Edit->addAction(QStringLiteral("删除公式")), "menu_Del");

    Menu_Help = named(menuBar()->addMenu(QStringLiteral("帮助(&H)")), "Menu_Help");
    Menu_help1 = named(Menu_Help->addAction(QStringLiteral("帮助")), "Menu_help1");
    Menu_Update = named(Menu_Help->addAction(QStringLiteral("检查更新...")), "Menu_Update");
    Menu_Help->addSeparator();
    Menu_AddQQ = named(Menu_Help->addAction(QStringLiteral("加QQ讨论群")), "Menu_AddQQ");
    Menu_Help->addSeparator();
    Menu_About = named(Menu_Help->addAction(QStringLiteral("关于")), "Menu_About");

    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    BMP1 = named(PopupMenu1->addAction(QStringLiteral("保存图片(BMP格式)...")), "BMP1");
    // Tags 1 to 3 follow the order of FileSaveDialog1's name filters: bmp, jpg, png.
    setTag(BMP1, 1);
    JPG1 = named(PopupMenu1->addAction(QStringLiteral("保存图片(JPG格式)...")), "JPG1");
    setTag(JPG1, 2);
    PNG1 = named(PopupMenu1->addAction(QStringLiteral("保存图片(PNG格式)...")), "PNG1");
    setTag(PNG1, 3);
    PopupMenu1->addSeparator();
    Menu_EditFormula = named(PopupMenu1->addAction(QStringLiteral("编辑公式")), "Menu_EditFormula");
    Menu_DelCurrentFormula = named(PopupMenu1->addAction(QStringLiteral("删除公式")), "Menu_DelCurrentFormula");
}

void TFormRozavOzad::connectHandlers()
{
    // Builds a slot that passes the sender fixed at connect time to a shared handler, run inside
    // guarded.
    auto on = [this](QObject *sender, void (TFormRozavOzad::*handler)(QObject *)) {
        return [this, sender, handler] { guarded([&] { (this->*handler)(sender); }); };
    };
    connect(buttonAdd, &QPushButton::clicked, this, on(buttonAdd, &TFormRozavOzad::buttonAddClick));
    connect(ButtonModify, &QPushButton::clicked, this, on(ButtonModify, &TFormRozavOzad::buttonAddClick));
    connect(Menu_AddFormula, &QAction::triggered, this, on(Menu_AddFormula, &TFormRozavOzad::buttonAddClick));
    connect(menu_modify, &QAction::triggered, this, on(menu_modify, &TFormRozavOzad::buttonAddClick));
    connect(menu_Del, &QAction::triggered, this, on(menu_Del, &TFormRozavOzad::Menu_DelCurrentFormulaClick));
    connect(Menu_DelCurrentFormula, &QAction::triggered, this,
            on(Menu_DelCurrentFormula, &TFormRozavOzad::Menu_DelCurrentFormulaClick));
    for (QAction *a : {BMP1, JPG1, PNG1})
        connect(a, &QAction::triggered, this, on(a, &TFormRozavOzad::BMP1Click));
    connect(Menu_help1, &QAction::triggered, this, on(Menu_help1, &TFormRozavOzad::Menu_help1Click));
    connect(Menu_Update, &QAction::triggered, this, on(Menu_Update, &TFormRozavOzad::Menu_UpdateClick));
    connect(Menu_AddQQ, &QAction::triggered, this, on(Menu_AddQQ, &TFormRozavOzad::Menu_AddQQClick));
    connect(Menu_About, &QAction::triggered, this, on(Menu_About, &TFormRozavOzad::Menu_AboutClick));
    for (QToolButton *b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5})
        connect(b, &QToolButton::clicked, this, on(b, &TFormRozavOzad::SpeedButton1Click));
    connect(Menu_Exit, &QAction::triggered, this, [this] { Menu_ExitClick(); });

    connect(PanelFormula, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(PanelFormula->mapToGlobal(pos)); });

    // Every row change the code itself makes happens under a QSignalBlocker, so these slots answer
    // the user and the code calls the click handlers directly.
    connect(ListBoxProvince, &QListWidget::currentRowChanged, this,
            [this] { guarded([this] { ListBoxProvinceClick(); }); });
    connect(ListBoxCity, &QListWidget::currentRowChanged, this,
            [this] { guarded([this] { ListBoxCityClick(); }); });
    // activated fires only on a user choice, also when the same item is picked again, so
    // reselecting recalculates.
    connect(ComboBoxFormulaInCity, &QComboBox::activated, this,
            [this] { guarded([this] { ComboBoxFormulaInCityChange(); }); });
    connect(ComboBoxRepeatYear, &QComboBox::activated, this,
            [this] { guarded([this] { ComboBoxRepeatYearChange(); }); });

    // For the list under the pointer, shows its current tooltip text at the cursor, or hides the
    // tip when that text is empty.
    connect(m_hintFollow, &QTimer::timeout, this, [this] {
        for (QListWidget *list : {ListBoxProvince, ListBoxCity}) {
            if (!list->viewport()->underMouse())
                continue;
            if (list->toolTip().isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(QCursor::pos(), list->toolTip(), list->viewport());
        }
    });
}

void TFormRozavOzad::layoutClient()
{
    // At the design client of 459 by 591 the group box is 451 wide and the memo runs from y 278 (4
    // + 270 + 4) for 591 - 278 - 4 = 309 pixels. Stretching controls keep their x and end 13
    // pixels short of the group box edge: a 559-pixel client gives ComboBoxFormulaInCity 551 - 13
    // - 266 = 272. qMax keeps sizes from going negative.
    const int w = ClientArea->width();
    const int h = ClientArea->height();
    const int groupW = qMax(0, w - 2 * kMargin);
    GroupBox1->setGeometry(kMargin, kMargin, groupW, kGroupHeight);
    const int memoTop = kMargin + kGroupHeight + kMargin;
    Memo_Result->setGeometry(kMargin, memoTop, groupW, qMax(0, h - memoTop - kMargin));
    // Controls anchored left, top and right.
    for (QWidget *c : std::initializer_list<QWidget *>{ComboBoxFormulaInCity, PanelFormula, Label_Notice,
                                                       EditRepeatYear, EditStormTime, EditFlowK, EditFlowArea,
                                                       EditRunoffCoefficient})
        c->resize(qMax(0, groupW - kStretchRightGap - c->x()), c->height());
    if (ComboBoxRepeatYear->isVisible())
        ComboBoxRepeatYear->setGeometry(EditRepeatYear->x(), ComboBoxRepeatYear->y(), EditRepeatYear->width(),
                                        ComboBoxRepeatYear->height());
}

QFileDialog *TFormRozavOzad::FileSaveDialog1()
{
    // Created on first use and kept, so later saves reuse the same dialog.
    if (!m_fileSaveDialog) {
        m_fileSaveDialog = new QFileDialog(this);
        m_fileSaveDialog->setObjectName(QStringLiteral("FileSaveDialog1"));
        m_fileSaveDialog->setAcceptMode(QFileDialog::AcceptSave);
        m_fileSaveDialog->setFileMode(QFileDialog::AnyFile);
        m_fileSaveDialog->setNameFilters({QStringLiteral("位图文件 (*.bmp)"), QStringLiteral("JPG文件 (*.jpg)"),
                                          QStringLiteral("PNG文件 (*.png)")});
        m_fileSaveDialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    }
    return m_fileSaveDialog;
}

// ---------------------------------------------------------------- events

bool TFormRozavOzad::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ClientArea && event->type() == QEvent::Resize) {
        layoutClient();
        return false;
    }
    if (watched == ListBoxProvince->viewport() || watched == ListBoxCity->viewport()) {
        QListWidget *list = watched == ListBoxProvince->viewport() ? ListBoxProvince : ListBoxCity;
        if (event->type() == QEvent::MouseMove) {
            ListBoxProvinceMouseMove(list, static_cast<QMouseEvent *>(event)->position().toPoint());
        } else if (event->type() == QEvent::ToolTip) {
            const auto *help = static_cast<QHelpEvent *>(event);
            if (list->toolTip().isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), list->toolTip(), list->viewport());
            // Consumed: the tip shown is the text of the item under the pointer.
            return true;
        }
        return false;
    }
    if (qobject_cast<QLineEdit *>(watched)) {
        // EditFlowKAccepts serves all five edits, not only EditFlowK.
        if (event->type() == QEvent::KeyPress && !EditFlowKAccepts(*static_cast<QKeyEvent *>(event)))
            return true; // EditFlowKKeyPress: the character never reaches the field
        // Every key release recalculates, arrows and releases of rejected keys included, and the
        // event still reaches the edit.
        if (event->type() == QEvent::KeyRelease)
            guarded([this] { EditRepeatYearKeyUp(); });
    }
    return QMainWindow::eventFilter(watched, event);
}

// Serves both lists. The tooltip becomes the text of the item under the pointer, empty over blank
// space; an unchanged text returns early. With a tip showing, the timer re-shows it 100 ms later;
// otherwise the next ToolTip event picks up the new text.
void TFormRozavOzad::ListBoxProvinceMouseMove(QListWidget *list, const QPoint &pos)
{
    const QListWidgetItem *item = list->itemAt(pos);
    const QString text = item ? item->text() : QString();
    if (list->toolTip() == text)
        return;
    list->setToolTip(text);
    if (QToolTip::isVisible())
        m_hintFollow->start();
}

// AppError shows its message, any other std::exception its what() text read in the local 8-bit
// encoding; exceptions of other types are not caught here.
void TFormRozavOzad::guarded(const std::function<void()> &action)
{
    try {
        action();
    } catch (const AppError &e) {
        m_prompter.error(e.message(), kErrorCaption);
    } catch (const std::exception &e) {
        m_prompter.error(QString::fromLocal8Bit(e.what()), kErrorCaption);
    }
}

void TFormRozavOzad::EditRepeatYearKeyUp()
{
    Recalculate();
}

void TFormRozavOzad::ComboBoxRepeatYearChange()
{
    // Recalculate reads only the edit, so the chosen period is copied there first.
    EditRepeatYear->setText(ComboBoxRepeatYear->currentText());
    Recalculate();
}

void TFormRozavOzad::Menu_ExitClick()
{
    close(); // the same road as the close box: the loop ends, FormDestroy runs
}

// m_ending lets FormCreate see, after a guarded call returns, that start-up ended the program.
void TFormRozavOzad::endProgram()
{
    m_ending = true;
    close();
    QCoreApplication::quit();
}

// ---------------------------------------------------------------- start-up and shutdown

void TFormRozavOzad::FormCreate()
{
    for (QListWidget *list : {ListBoxProvince, ListBoxCity})
        list->setItemDelegate(new FixedRowDelegate(list));
    try {
        const QString settings =
            m_options.settingsFolder.isEmpty() ? AppPaths::ensureSettingsFolder() : m_options.settingsFolder;
        m_state.OptionsIniPath = AppPaths::optionsIniPath(settings);
        m_state.AppDir = m_options.appDir.isEmpty() ? AppPaths::appDir() : m_options.appDir;
        m_state.CustomFormulaFile = AppPaths::customFormulaFilePath(m_state.AppDir);
        m_state.TempDatabaseFile = AppPaths::copyEmbeddedDatabase(m_options.databaseSource, m_options.tempFolder);
    } catch (const AppError &e) {
        // Without its settings folder or its database copy the program cannot work.
        m_prompter.error(QStringLiteral("出错：") + e.message(), kErrorCaption);
        // m_created stays false, so FormDestroy will not write the last data over the saved ones.
        endProgram();
        return;
    }
    guarded([this] { OpenFormulaDatabase(); });
    // Stops when opening the database ended the program; an exception caught by guarded leaves
    // m_ending false and start-up goes on.
    if (m_ending)
        return;
    m_created = true;
    // The versioned title is set on the first pass of the event loop, replacing the one from the
    // constructor.
    QTimer::singleShot(0, this, [this] {
        setWindowTitle(QStringLiteral("TarnwickPluvexa(Ver%1)").arg(QString::fromLatin1(AppVersion)));
    });
    guarded([this] { RestoreLastData(); });
}

void TFormRozavOzad::FormDestroy()
{
    m_db.close(); // first: the open connection holds the temporary file
    // Only a start that got past the database saves, so a failed start leaves the earlier values
    // in options.ini.
    if (m_created) {
        try {
            SaveLastData();
        } catch (...) {
            // No write access to the settings folder must not keep the rest from running.
        }
    }
    if (!m_state.TempDatabaseFile.isEmpty())
        QFile::remove(m_state.TempDatabaseFile);
    m_state.CurrentFormula = nullptr;
    m_state.clearCityFormulas();
    m_state.CustomFormulaLines.clear();
}

void TFormRozavOzad::OpenFormulaDatabase()
{
    const QByteArray password = m_options.databasePassword.isEmpty()
        ? QByteArray(BuildSettings::DatabasePassword)
        : m_options.databasePassword;
    // Each outcome but Opened ends the program: a missing copy with a notice, an open error with
    // an error box carrying the message, a version mismatch without a box here.
    const OpenOutcome outcome = ::OpenFormulaDatabase(m_state, m_db, password);
    switch (outcome.kind) {
    case OpenOutcomeKind::MissingCopy:
        m_prompter.information(QString::fromUtf8(MissingCopyMessage), QString::fromUtf8(MissingCopyCaption));
        endProgram();
        return;
    case OpenOutcomeKind::OpenError:
        m_prompter.error(QStringLiteral("出错：") + outcome.errorMessage, QString::fromUtf8(OpenErrorCaption));
        endProgram();
        return;
    case OpenOutcomeKind::VersionMismatch:
        endProgram();
        return;
    case OpenOutcomeKind::Opened:
        break;
    }
    {
        // Filled under a blocker so currentRowChanged stays silent; ListBoxProvinceClick is then
        // called once by hand.
        const QSignalBlocker block(ListBoxProvince);
        ListBoxProvince->clear();
        ListBoxProvince->addItems(outcome.provinces);
        ListBoxProvince->setCurrentRow(ListBoxProvince->count() > 0 ? 0 : -1);
    }
    if (ListBoxProvince->count() > 0)
        ListBoxProvinceClick();
    else
        showEmptyCity(QString());
}

void TFormRozavOzad::SaveLastData()
{
    LastDataValues v;
    v.province = selectedText(ListBoxProvince);
    v.city = selectedText(ListBoxCity);
    // Stored as the combo's position, or empty text when nothing is selected; empty text restores
    // as position 0.
    const int formula = ComboBoxFormulaInCity->currentIndex();
    v.formulaNumber = formula >= 0 ? QString::number(formula) : QString();
    const QLineEdit *edits[] = {EditRepeatYear, EditStormTime, EditFlowK, EditFlowArea, EditRunoffCoefficient};
    for (int i = 0; i < 5; ++i)
        v.inputs[i] = edits[i]->text();
    LastData::write(m_state.OptionsIniPath, v);
}

void TFormRozavOzad::RestoreLastData()
{
    // Restores inputs first, then province, city and formula. A missing province or city falls
    // back to the first row and stops there, so the deeper levels keep the defaults that row's
    // click handler picked.
    const LastDataValues v = LastData::read(m_state.OptionsIniPath);
    using LastData::isPresent;
    // The combo still holds the choices of the city selected while opening the database; its index
    // becomes the case-insensitive match, or -1 when there is none.
    if (isPresent(v.inputs[0])) {
        EditRepeatYear->setText(v.inputs[0]);
        int match = -1;
        for (int i = 0; i < ComboBoxRepeatYear->count() && match < 0; ++i)
            if (ComboBoxRepeatYear->itemText(i).compare(v.inputs[0], Qt::CaseInsensitive) == 0)
                match = i;
        const QSignalBlocker block(ComboBoxRepeatYear);
        ComboBoxRepeatYear->setCurrentIndex(match);
    }
    // Blank saved texts keep the defaults already in the edits.
    QLineEdit *others[] = {EditStormTime, EditFlowK, EditFlowArea, EditRunoffCoefficient};
    for (int i = 0; i < 4; ++i)
        if (isPresent(v.inputs[i + 1]))
            others[i]->setText(v.inputs[i + 1]);
    // Computes with the restored inputs and the current selection before the saved selection is
    // restored.
    Recalculate();

    // The first case-insensitive match becomes current, -1 when none; signals are blocked, so the
    // caller runs the click handler.
    auto selectEqual = [](QListWidget *list, const QString &text) {
        int match = -1;
        for (int i = 0; i < list->count() && match < 0; ++i)
            if (list->item(i)->text().compare(text, Qt::CaseInsensitive) == 0)
                match = i;
        const QSignalBlocker block(list);
        list->setCurrentRow(match);
    };
    if (ListBoxProvince->count() == 0)
        return;
    if (isPresent(v.province))
        selectEqual(ListBoxProvince, v.province);
    if (ListBoxProvince->currentRow() < 0) {
        {
            const QSignalBlocker block(ListBoxProvince);
            ListBoxProvince->setCurrentRow(0);
        }
        ListBoxProvinceClick();
        return;
    }
    ListBoxProvinceClick();
    if (ListBoxCity->count() == 0)
        return;
    if (isPresent(v.city))
        selectEqual(ListBoxCity, v.city);
    if (ListBoxCity->currentRow() < 0) {
        {
            const QSignalBlocker block(ListBoxCity);
            ListBoxCity->setCurrentRow(0);
        }
        ListBoxCityClick();
        return;
    }
    // For a city with repeat-period choices this puts the first choice into EditRepeatYear, in
    // place of the restored text.
    ListBoxCityClick();
    // A saved "2" with three formulas selects the third; "5" with three, "-1" or "x" fall back to
    // the first.
    int position = LastData::formulaPosition(v.formulaNumber);
    if (position < 0 || position >= ComboBoxFormulaInCity->count())
        position = 0; // the lists changed since the last run
    {
        const QSignalBlocker block(ComboBoxFormulaInCity);
        ComboBoxFormulaInCity->setCurrentIndex(ComboBoxFormulaInCity->count() > 0 ? position : -1);
    }
    // The formula index was set without signals, so the report is computed here.
    Recalculate();
}

// ---------------------------------------------------------------- navigation

QString TFormRozavOzad::selectedText(const QListWidget *list) const
{
    const QListWidgetItem *item = list->currentRow() >= 0 ? list->item(list->currentRow()) : nullptr;
    return item ? item->text() : QString();
}

// The add commands stay enabled; only the formula combo and the modify and delete commands follow
// the flag.
void TFormRozavOzad::setFormulaCommandsEnabled(bool enabled)
{
    ComboBoxFormulaInCity->setEnabled(enabled);
    ButtonModify->setEnabled(enabled);
    menu_modify->setEnabled(enabled);
    menu_Del->setEnabled(enabled);
    // The pop-up's delete acts on the same formula: for a computed formula there is no
    // line or database id to delete.
    Menu_DelCurrentFormula->setEnabled(enabled);
}

void TFormRozavOzad::showEmptyCity(QString notice)
{
    // Nothing to calculate: no formula may stay on screen or in the state.
    m_state.clearCityFormulas();
    m_state.CurrentFormula = nullptr;
    m_cityView = CityFormulaView{};
    {
        const QSignalBlocker block(ComboBoxFormulaInCity);
        ComboBoxFormulaInCity->clear();
    }
    ComboBoxRepeatYear->hide();
    EditRepeatYear->show();
    Label_Notice->setText(notice);
    PanelFormula->restoreFraction();
    PanelFormula->clearFormula();
    m_state.ReportText.clear();
    Memo_Result->clear();
    setFormulaCommandsEnabled(false);
    // Enabled again right after, so the combo stays usable though empty while modify and delete
    // stay off.
    ComboBoxFormulaInCity->setEnabled(true);
}

void TFormRozavOzad::ListBoxProvinceClick()
{
    if (ListBoxProvince->count() == 0)
        return;
    if (ListBoxProvince->currentRow() < 0) {
        const QSignalBlocker block(ListBoxProvince);
        ListBoxProvince->setCurrentRow(0);
    }
    // Cities come from the database for the selected province together with the custom formula
    // lines.
    const QStringList cities = BuildCityList(m_db, selectedText(ListBoxProvince), m_state.CustomFormulaLines);
    {
        const QSignalBlocker block(ListBoxCity);
        ListBoxCity->clear();
        ListBoxCity->addItems(cities);
        // The first city is selected under the blocker and its handler called directly; no cities
        // empties the formula side.
        ListBoxCity->setCurrentRow(cities.isEmpty() ? -1 : 0);
    }
    if (ListBoxCity->count() > 0)
        ListBoxCityClick();
    else
        showEmptyCity(QString());
}

void TFormRozavOzad::ListBoxCityClick()
{
    if (ListBoxCity->count() == 0)
        return;
    if (ListBoxCity->currentRow() < 0) {
        const QSignalBlocker block(ListBoxCity);
        ListBoxCity->setCurrentRow(0);
    }
    {
        const QSignalBlocker block(ComboBoxFormulaInCity);
        ComboBoxFormulaInCity->clear(); // before the objects go: no item may outlive its formula
    }
    m_cityView = CityFormulaView{};
    m_cityView = BuildCityFormulas(m_state, m_db, selectedText(ListBoxProvince), selectedText(ListBoxCity));
    {
        const QSignalBlocker block(ComboBoxFormulaInCity);
        ComboBoxFormulaInCity->addItems(m_cityView.items);
    }
    ComboBoxRepeatYear->hide();
    EditRepeatYear->show();
    setFormulaCommandsEnabled(m_cityView.formulaListEnabled);
    Label_Notice->setText(m_cityView.notice);
    // The first choice is copied into EditRepeatYear, which Recalculate reads, and the combo takes
    // the edit's position and width before the edit is hidden.
    if (m_cityView.repeatYearIsChoice()) {
        const QSignalBlocker block(ComboBoxRepeatYear);
        ComboBoxRepeatYear->clear();
        ComboBoxRepeatYear->addItems(m_cityView.repeatYearChoices);
        if (ComboBoxRepeatYear->count() > 0) {
            ComboBoxRepeatYear->setCurrentIndex(0);
            EditRepeatYear->setText(ComboBoxRepeatYear->itemText(0));
        }
        ComboBoxRepeatYear->setGeometry(EditRepeatYear->x(), EditRepeatYear->y(), EditRepeatYear->width(),
                                        ComboBoxRepeatYear->height());
        ComboBoxRepeatYear->show();
        EditRepeatYear->hide();
    }
    // The first formula is selected without signals and calculated directly; a city without
    // formulas is emptied, keeping the view's notice.
    if (ComboBoxFormulaInCity->count() > 0) {
        {
            const QSignalBlocker block(ComboBoxFormulaInCity);
            ComboBoxFormulaInCity->setCurrentIndex(0);
        }
        ComboBoxFormulaInCityChange();
    } else {
        showEmptyCity(m_cityView.notice);
    }
}

void TFormRozavOzad::ComboBoxFormulaInCityChange()
{
    if (ComboBoxFormulaInCity->count() > 0)
        Recalculate();
}

// ---------------------------------------------------------------- recalculation

bool TFormRozavOzad::ReadNumberEdit(QLineEdit *edit, double &target, const QString &label)
{
    // On failure target keeps its old value, focus moves to the field and an error balloon is
    // shown over the field's screen rectangle.
    double value = 0;
    if (tryParseDecimal(edit->text(), value)) {
        target = value;
        return true;
    }
    edit->setFocus();
    const QRect client = edit->rect();
    BalloonHint1->showHint(QStringLiteral("出错：") + label + QStringLiteral("数值有误，请检查！"),
                           QRect(edit->mapToGlobal(client.topLeft()), client.size()), 5000,
                           BalloonHint::Icon::Error);
    return false;
}

void TFormRozavOzad::Recalculate()
{
    Memo_Result->clear();
    PanelFormula->restoreFraction();
    TInputData &in = m_state.InputData;
    // || stops at the first bad field, so at most one balloon appears and the later fields keep
    // their previous values in InputData.
    if (!ReadNumberEdit(EditRepeatYear, in.A_重现期, QStringLiteral("[重现期P]"))
        || !ReadNumberEdit(EditStormTime, in.A_降雨历时, QStringLiteral("[降雨历时t]"))
        || !ReadNumberEdit(EditFlowK, in.A_流量校正系数, QStringLiteral("[流量校正系数k]"))
        || !ReadNumberEdit(EditFlowArea, in.A_汇水面积, QStringLiteral("[汇水面积F]"))
        || !ReadNumberEdit(EditRunoffCoefficient, in.A_综合径流系数, QStringLiteral("[综合径流系数ψ]")))
        return;
    // Without a full selection nothing is run; the memo stays empty though InputData already holds
    // the numbers.
    if (ListBoxProvince->currentRow() < 0 || ListBoxCity->currentRow() < 0
        || ComboBoxFormulaInCity->currentIndex() < 0)
        return;
    in.Province = selectedText(ListBoxProvince);
    in.City = selectedText(ListBoxCity);
    // ReportText is cleared first and read afterwards, so the memo shows only what this run wrote.
    m_state.ReportText.clear();
    RunCalculation(m_state, m_db, *this, ComboBoxFormulaInCity->currentIndex());
    QString shown = m_state.ReportText;
    // Line ends become \n and one trailing newline is dropped: "a\r\nb\r\n" shows as the two lines
    // "a" and "b" with no empty line after.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (shown.endsWith(QLatin1Char('\n')))
        shown.chop(1);
    Memo_Result->setPlainText(shown);
}

QString TFormRozavOzad::shownReport() const
{
    return Memo_Result->toPlainText();
}

// ---------------------------------------------------------------- CalcView

void TFormRozavOzad::showFormula(const FormulaPieces &pieces)
{
    // Restores the fraction layout before the new pieces, as Recalculate does before each run.
    PanelFormula->restoreFraction();
    PanelFormula->showPieces(pieces);
}

void TFormRozavOzad::showTableCaption(const QString &caption)
{
    PanelFormula->showCaption(caption);
}

void TFormRozavOzad::clearFormulaDisplay()
{
    PanelFormula->clearFormula();
}

void TFormRozavOzad::selectFormulaItem(int index)
{
    const QSignalBlocker block(ComboBoxFormulaInCity);
    ComboBoxFormulaInCity->setCurrentIndex(index);
}

void TFormRozavOzad::setLastFormulaItemText(const QString &text)
{
    const int last = ComboBoxFormulaInCity->count() - 1;
    if (last >= 0)
        ComboBoxFormulaInCity->setItemText(last, text);
}

int TFormRozavOzad::textWidth(const QString &text)
{
    // The window's font, set from PluvexaFonts::windowFont() in the constructor, is the one
    // pluvexa-calc measures with, so padding matches.
    return QFontMetrics(font()).horizontalAdvance(text);
}

/*
 * Builds the About dialog in code, shows it modally and reuses it across calls. The dialog has a
 * bold title row, three rows that ShowAboutForm refills before each exec, and a link row.
 * Activating the link goes through LinkLabel1LinkClick to the DesktopOpener given at construction.
 * The QObject overload finds or creates a keeper object under the host by object name and keeps
 * the dialog's unique_ptr there, so the dialog is destroyed together with the host.
 */
#include "help/UnitAbout.h"

#include "help/DiscussionGroup.h"
#include "platform/DesktopOpener.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace {
// Keeps the About box of a host window for as long as the host lives.
class AboutFormKeeper : public QObject {
public:
    explicit AboutFormKeeper(QObject *host)
        : QObject(host)
    {
        setObjectName(QStringLiteral("FormAboutKeeper"));
    }
    // Owns the dialog; it is released when Qt deletes the keeper as a child of the host.
    std::unique_ptr<TFormAbout> form;
};

QLabel *addRow(QWidget *parent, const QString &name, int row)
{
    // Five rows of 213 x 20 stacked from the top, 8 px in from the group box's sides.
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    // Rows are 20 px apart, so row 4 (the link) spans y 88 to 108, inside the 113 px high group
    // box.
    label->setGeometry(8, 8 + row * 20, 213, 20);
    return label;
}
}

TFormAbout::TFormAbout(DesktopOpener &opener, const QString &webAddress, QWidget *parent)
    : QDialog(parent)
    , m_opener(opener)
{
    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(QStringLiteral("关于"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont dialogFont(QStringLiteral("宋体"));
    dialogFont.setPixelSize(12);
    setFont(dialogFont);
    setFixedSize(249, 156);

    GroupBox5 = new QGroupBox(this);
    GroupBox5->setObjectName(QStringLiteral("GroupBox5"));
    GroupBox5->setGeometry(8, 8, 233, 113);

    Label2 = addRow(GroupBox5, QStringLiteral("Label2"), 0);
    Label2->setText(QStringLiteral("TarnwickPluvexa"));
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    Label2->setAlignment(Qt::AlignCenter);

    Label_Version = addRow(GroupBox5, QStringLiteral("Label_Version"), 1);
    Label_Version->setAlignment(Qt::AlignCenter);
    Label_FormulaNum = addRow(GroupBox5, QStringLiteral("Label_FormulaNum"), 2);
    Label_FormulaNum->setAlignment(Qt::AlignCenter);
    Label_LastUpdateDate = addRow(GroupBox5, QStringLiteral("Label_LastUpdateDate"), 3);
    Label_LastUpdateDate->setAlignment(Qt::AlignCenter);

    LinkLabel1 = addRow(GroupBox5, QStringLiteral("LinkLabel1"), 4);
    LinkLabel1->setTextFormat(Qt::RichText);
    // Escaping keeps characters such as &, < or " in the address from breaking the anchor markup;
    // the same text is used as both the href and the visible text.
    const QString escaped = webAddress.toHtmlEscaped();
    LinkLabel1->setText(QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;<a href=\"%1\">%1</a>").arg(escaped));
    // The desktop opener, not Qt's own link handling, opens the page.
    LinkLabel1->setOpenExternalLinks(false);
    // Adds keyboard access, so the link can also be focused with Tab and activated with Enter, not
    // only clicked.
    LinkLabel1->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(LinkLabel1, &QLabel::linkActivated, this, &TFormAbout::LinkLabel1LinkClick);

    ButtonOK = new QPushButton(QStringLiteral("确定"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    // x = 87 centres the 75 px button in the 249 px wide dialog: (249 - 75) / 2 = 87.
    ButtonOK->setGeometry(87, 127, 75, 25);
    ButtonOK->setDefault(true);
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TFormAbout::LinkLabel1LinkClick(const QString &link)
{
    m_opener.open(QUrl(link));
}

void ShowAboutForm(std::unique_ptr<TFormAbout> &formAbout, DesktopOpener &opener,
                   const QString &version, const QString &formulaCount, const QString &updateDate)
{
    // Created without a parent, so the box is a top-level window of its own.
    if (!formAbout)
        formAbout = std::make_unique<TFormAbout>(opener, publisherWebAddress());
    formAbout->Label_Version->setText(QStringLiteral("版本：Ver%1").arg(version));
    formAbout->Label_FormulaNum->setText(QStringLiteral("公式总数：%1").arg(formulaCount));
    formAbout->Label_LastUpdateDate->setText(QStringLiteral("最后更新：%1").arg(updateDate));
    formAbout->exec();
}

void ShowAboutForm(QObject *host, DesktopOpener &opener,
                   const QString &version, const QString &formulaCount, const QString &updateDate)
{
    // The cast gives null when no child has that name or the child with that name is not a keeper;
    // in both cases a new keeper is attached.
    auto *keeper = dynamic_cast<AboutFormKeeper *>(
        host->findChild<QObject *>(QStringLiteral("FormAboutKeeper"), Qt::FindDirectChildrenOnly));
    if (!keeper)
        keeper = new AboutFormKeeper(host);
    // The keeper's pointer is passed by reference, so the dialog made on the first call stays
    // stored in the keeper.
    ShowAboutForm(keeper->form, opener, version, formulaCount, updateDate);
}

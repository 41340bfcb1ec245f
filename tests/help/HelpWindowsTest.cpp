// The About box and the parameter picture window, driven as the user drives them.
#include "help/DiscussionGroup.h"
#include "help/UnitAbout.h"
#include "help/UnitMyHint.h"
#include "platform/DesktopOpener.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {
// Records each URL instead of launching it, so a test can check what would have been opened and
// how often.
struct RecordingOpener : DesktopOpener {
    QList<QUrl> opened;
    void open(const QUrl &url) override { opened.append(url); }
};

// Runs check on the modal window once it is up. check must close it; if it does not, the
// window is closed here so that the test fails instead of hanging.
void whenModalShown(const std::function<void(QWidget *)> &check, bool *ran)
{
    // A zero-delay timer fires only once the event loop runs. That happens inside the exec()
    // started by the call under test, so it must be scheduled before that call.
    QTimer::singleShot(0, [check, ran] {
        QWidget *modal = QApplication::activeModalWidget();
        *ran = modal != nullptr;
        if (!modal)
            return; // exec() cannot be running: nothing to close
        check(modal);
        // If check left the window open, ran is reset to false and the window is rejected. The
        // caller's QVERIFY(ran) then fails instead of the test hanging.
        if (modal->isVisible()) {
            qWarning("modal window was left open");
            *ran = false;
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->done(QDialog::Rejected);
        }
    });
}

// Object names of the visible picture labels, in order Image1 to Image5. The tests expect exactly
// one name.
QStringList visiblePictures(const TFormMyHint &window)
{
    QStringList names;
    for (const QLabel *image : {window.Image1, window.Image2, window.Image3, window.Image4, window.Image5})
        if (image->isVisible())
            names << image->objectName();
    return names;
}
}

// Qt Test runs each private slot as a test. pictureWindowTakesTheChosenPicturesSize_data supplies
// the rows for the slot of the same name without the suffix.
class HelpWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void aboutShowsTheGivenTextsAndReusesTheBox();
    void aboutKeptByTheHostWindow();
    void aboutLinkGoesToTheDesktopOpener();
    void pictureWindowTakesTheChosenPicturesSize_data();
    void pictureWindowTakesTheChosenPicturesSize();
    void pictureWindowRearrangesForAnotherButton();
    void picturesAreBlackAndWhite();
    void unknownTagShowsNothing();
};

// The unique_ptr overload creates the box on first use. The texts must carry their prefixes, only
// the title is bold, OK accepts, and every row lies inside GroupBox5.
void HelpWindowsTest::aboutShowsTheGivenTextsAndReusesTheBox()
{
    RecordingOpener opener;
    std::unique_ptr<TFormAbout> about;
    bool ran = false;
    QString version, count, date, title;
    whenModalShown([&](QWidget *modal) {
        QCOMPARE(modal, about.get());
        version = about->Label_Version->text();
        count = about->Label_FormulaNum->text();
        date = about->Label_LastUpdateDate->text();
        title = about->Label2->text();
        QTest::mouseClick(about->ButtonOK, Qt::LeftButton);
    }, &ran);
    // ShowAboutForm blocks in the modal loop until the check closes the box. That is why the texts
    // are captured inside the callback and compared only after the call returns.
    ShowAboutForm(about, opener, u"1.02"_qs, u"1234"_qs, u"2025-03-01"_qs);
    QVERIFY(ran);
    QCOMPARE(version, u"版本：Ver1.02"_qs);
    QCOMPARE(count, u"公式总数：1234"_qs);
    QCOMPARE(date, u"最后更新：2025-03-01"_qs);
    QCOMPARE(title, u"TarnwickPluvexa"_qs);
    QVERIFY(about->Label2->font().bold());
    QVERIFY(!about->Label_Version->font().bold());
    QCOMPARE(about->result(), int(QDialog::Accepted));
    QCOMPARE(about->windowTitle(), u"关于"_qs);
    QCOMPARE(about->size(), QSize(249, 156));
    QVERIFY(about->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!about->parent()); // the application's own box, not a child of a window
    QCOMPARE(about->ButtonOK->text(), u"确定"_qs);
    for (QLabel *row : {about->Label2, about->Label_Version, about->Label_FormulaNum,
                        about->Label_LastUpdateDate, about->LinkLabel1}) {
        QCOMPARE(row->parentWidget(), about->GroupBox5);
        QVERIFY2(about->GroupBox5->rect().contains(row->geometry()), qPrintable(row->objectName()));
    }
    // Showing the box alone must open nothing.
    QVERIFY(opener.opened.isEmpty());

    // The second use keeps the same box and shows the new texts, not the old ones.
    TFormAbout *first = about.get();
    ran = false;
    whenModalShown([&](QWidget *) {
        count = about->Label_FormulaNum->text();
        date = about->Label_LastUpdateDate->text();
        // The box is closed directly here because this part only checks reuse and the refreshed
        // count and date.
        about->close();
    }, &ran);
    ShowAboutForm(about, opener, u"1.02"_qs, u"7"_qs, u"2026-01-02"_qs);
    QVERIFY(ran);
    QCOMPARE(about.get(), first);
    QCOMPARE(count, u"公式总数：7"_qs);
    QCOMPARE(date, u"最后更新：2026-01-02"_qs);
}

// The host-pointer overload keeps one box per host. The second call shows the same window with the
// new count. It has no parent, yet the QPointer going null shows it is freed with the host.
void HelpWindowsTest::aboutKeptByTheHostWindow()
{
    RecordingOpener opener;
    // Allocated with new so the test decides when the host dies and can watch the box go with it.
    auto *host = new QWidget;
    QList<QPointer<QWidget>> shown;
    QStringList counts;
    for (const QString &count : {u"12"_qs, u"13"_qs}) {
        bool ran = false;
        whenModalShown([&](QWidget *modal) {
            shown << modal;
            counts << modal->findChild<QLabel *>(u"Label_FormulaNum"_qs)->text();
            modal->close();
        }, &ran);
        ShowAboutForm(host, opener, u"1.02"_qs, count, u"2025-03-01"_qs);
        QVERIFY(ran);
    }
    QCOMPARE(counts, (QStringList{u"公式总数：12"_qs, u"公式总数：13"_qs}));
    QVERIFY(shown[0]);
    QCOMPARE(shown[1], shown[0]);
    QVERIFY(!shown[0]->parent()); // kept by the host, yet no child window of it
    delete host;
    QVERIFY(!shown[0]);           // freed with the host
}

// The link opens through the DesktopOpener passed in, not through Qt's own link handling, and only
// a click on the address itself counts.
void HelpWindowsTest::aboutLinkGoesToTheDesktopOpener()
{
    RecordingOpener opener;
    const QString address = publisherWebAddress(u"www.example.cn"_qs);
    TFormAbout about(opener, address);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));

    // The label reads six blanks, then the address; the address is the link.
    QLabel *link = about.LinkLabel1;
    QCOMPARE(QTextDocumentFragment::fromHtml(link->text()).toPlainText(), u"      "_qs + address);
    // With external links off, a click can only reach the recorded opener.
    QVERIFY(!link->openExternalLinks());

    // Click in the middle of the address's first characters.
    const QFontMetrics metrics(link->font());
    // The click point is the width of six blanks plus half the width of "http". One pixel is added
    // below, so the click lands inside the first characters of the address whatever the font.
    const int x = metrics.horizontalAdvance(u"      "_qs) + metrics.horizontalAdvance(u"http"_qs) / 2;
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(x + 1, link->height() / 2));
    QCOMPARE(opener.opened.size(), 1);
    QCOMPARE(opener.opened[0].toString(), address);

    // A click on the blanks before it opens nothing.
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(2, link->height() / 2));
    QCOMPARE(opener.opened.size(), 1);
}

// One row per parameter tag, 1 to 5. Each gives the button caption, the window title expected from
// it without the trailing full-width colon, the client size, and the single label that must show.
void HelpWindowsTest::pictureWindowTakesTheChosenPicturesSize_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("buttonCaption");
    QTest::addColumn<QString>("windowCaption");
    QTest::addColumn<QSize>("clientSize");
    QTest::addColumn<QString>("picture");
    QTest::newRow("return period") << 1 << u"重现期P(年)："_qs << u"重现期P(年)"_qs << QSize(385, 273) << u"Image1"_qs;
    QTest::newRow("duration") << 2 << u"降雨历时t(分钟)："_qs << u"降雨历时t(分钟)"_qs << QSize(385, 280) << u"Image2"_qs;
    QTest::newRow("k") << 3 << u"流量校正系数k："_qs << u"流量校正系数k"_qs << QSize(385, 65) << u"Image3"_qs;
    QTest::newRow("area") << 4 << u"汇水面积F(m2)："_qs << u"汇水面积F(m2)"_qs << QSize(385, 130) << u"Image4"_qs;
    QTest::newRow("runoff") << 5 << u"综合径流系数ψ："_qs << u"综合径流系数ψ"_qs << QSize(385, 248) << u"Image5"_qs;
}

void HelpWindowsTest::pictureWindowTakesTheChosenPicturesSize()
{
    QFETCH(int, tag);
    QFETCH(QString, buttonCaption);
    QFETCH(QString, windowCaption);
    QFETCH(QSize, clientSize);
    QFETCH(QString, picture);

    // The owner gets a fixed geometry so its centre is known. The picture window must be centred
    // on it within 2 pixels of Manhattan distance.
    QWidget owner;
    owner.setGeometry(200, 150, 459, 591);
    owner.show();
    TFormMyHint *hint = nullptr;
    bool ran = false;
    QString caption;
    QSize size;
    QStringList shown;
    QPoint ownerCentre, hintCentre;
    whenModalShown([&](QWidget *modal) {
        QCOMPARE(modal, hint);
        caption = hint->windowTitle();
        size = hint->size();
        shown = visiblePictures(*hint);
        ownerCentre = owner.geometry().center();
        hintCentre = hint->geometry().center();
        // A click on the picture closes the window.
        QLabel *chosen = hint->findChild<QLabel *>(picture);
        QVERIFY(chosen);
        // The chosen label must fill the window from its top-left corner, so the window size is
        // the picture size.
        QCOMPARE(chosen->geometry(), QRect(QPoint(0, 0), clientSize));
        QTest::mouseClick(chosen, Qt::LeftButton, {}, QPoint(10, 10));
    }, &ran);
    // Blocks until the click on the picture closes the window. Afterwards hint holds the kept
    // window, a hidden child of owner.
    showParameterPicture(hint, &owner, tag, buttonCaption);
    QVERIFY(ran);
    QVERIFY(hint);
    QCOMPARE(hint->parentWidget(), &owner);
    QVERIFY(!hint->isVisible());
    QCOMPARE(caption, windowCaption);
    QCOMPARE(size, clientSize);
    QCOMPARE(shown, QStringList{picture});
    QVERIFY2((ownerCentre - hintCentre).manhattanLength() <= 2,
             qPrintable(u"owner centre %1,%2, window centre %3,%4"_qs.arg(ownerCentre.x()).arg(ownerCentre.y())
                            .arg(hintCentre.x()).arg(hintCentre.y())));
}

// A second button reuses the first picture window and rearranges it for the new tag. The overload
// that keeps no pointer finds that same window again.
void HelpWindowsTest::pictureWindowRearrangesForAnotherButton()
{
    QWidget owner;
    owner.resize(459, 591);
    owner.show();
    TFormMyHint *hint = nullptr;
    bool ran = false;
    // close() stands for the title-bar close box, as opposed to a click on the picture.
    whenModalShown([&](QWidget *) { hint->close(); }, &ran); // the close box
    showParameterPicture(hint, &owner, 1, u"重现期P(年)："_qs);
    QVERIFY(ran);
    TFormMyHint *first = hint;

    QString caption;
    QSize size;
    QStringList shown;
    ran = false;
    whenModalShown([&](QWidget *) {
        caption = hint->windowTitle();
        size = hint->size();
        shown = visiblePictures(*hint);
        QTest::mouseClick(hint->Image3, Qt::LeftButton, {}, QPoint(100, 30));
    }, &ran);
    showParameterPicture(hint, &owner, 3, u"流量校正系数k："_qs);
    QVERIFY(ran);
    // The same object comes back, now titled, sized and showing only the k picture.
    QCOMPARE(hint, first);
    QCOMPARE(caption, u"流量校正系数k"_qs);
    QCOMPARE(size, QSize(385, 65));
    QCOMPARE(shown, QStringList{u"Image3"_qs});

    // An owner that keeps no pointer gets the same window back, rearranged.
    QWidget *modalSeen = nullptr;
    ran = false;
    whenModalShown([&](QWidget *modal) {
        modalSeen = modal;
        size = modal->size();
        modal->close();
    }, &ran);
    // Without a pointer the window is looked up on the owner, so the modal seen must be the first
    // window, resized for tag 5.
    showParameterPicture(&owner, 5, u"综合径流系数ψ："_qs);
    QVERIFY(ran);
    QCOMPARE(modalSeen, first);
    QCOMPARE(size, QSize(385, 248));
}

// Every picture is 385 pixels wide and holds only pure black and pure white pixels.
void HelpWindowsTest::picturesAreBlackAndWhite()
{
    QWidget owner;
    TFormMyHint hint(&owner);
    for (const QLabel *image : {hint.Image1, hint.Image2, hint.Image3, hint.Image4, hint.Image5}) {
        const QImage picture = image->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!picture.isNull(), qPrintable(image->objectName()));
        QCOMPARE(picture.width(), 385);
        int black = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb pixel = picture.pixel(x, y);
                if (pixel == qRgb(0, 0, 0))
                    ++black;
                else
                    QVERIFY2(pixel == qRgb(255, 255, 255), qPrintable(image->objectName()));
            }
        // Text on white: some ink, but far from all of it.
        QVERIFY2(black > 200, qPrintable(image->objectName()));
        // More than 200 black pixels but under a third of the area, for example under 8321 for the
        // 385 by 65 picture.
        QVERIFY2(black < picture.width() * picture.height() / 3, qPrintable(image->objectName()));
    }
}

// Tag 6 matches no picture. The window is created and handed back but never shown, so the call
// returns at once and no modal check is scheduled.
void HelpWindowsTest::unknownTagShowsNothing()
{
    QWidget owner;
    TFormMyHint *hint = nullptr;
    showParameterPicture(hint, &owner, 6, u"其他："_qs); // returns at once: nothing is modal
    QVERIFY(hint);
    QVERIFY(!hint->isVisible());
    QVERIFY(visiblePictures(*hint).isEmpty());
}

QTEST_MAIN(HelpWindowsTest)
#include "HelpWindowsTest.moc"

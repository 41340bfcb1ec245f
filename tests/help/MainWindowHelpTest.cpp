// The help commands and the parameter buttons as the user reaches them on the main window.
#include "app/WindowFixture.h"
#include "help/DiscussionGroup.h"
#include "help/UnitMyHint.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {
// Runs check on the modal window once it is up; closes it if check did not, so a fault
// fails the test instead of hanging it.
void whenModalShown(const std::function<void(QWidget *)> &check, bool *ran)
{
    // Same scheme as in the help-window tests. The zero-delay timer runs inside the modal loop
    // that the menu action or click starts.
    QTimer::singleShot(0, [check, ran] {
        QWidget *modal = QApplication::activeModalWidget();
        *ran = modal != nullptr;
        if (!modal)
            return;
        check(modal);
        if (modal->isVisible()) {
            *ran = false;
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->done(QDialog::Rejected);
        }
    });
}

// Opens About from the menu and returns the formula-count label's text. When no modal box appeared
// it returns a marker text, so the caller's comparison fails with a readable value.
QString aboutCountShown(TFormRozavOzad &window)
{
    QString count;
    bool ran = false;
    whenModalShown([&](QWidget *modal) {
        count = modal->findChild<QLabel *>(u"Label_FormulaNum"_qs)->text();
        modal->close();
    }, &ran);
    window.Menu_About->trigger();
    return ran ? count : u"(no About box)"_qs;
}

// Creates an empty file, or truncates an existing one. A failed open returns only from this
// helper.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// Clicks the centre of the item's rectangle in the viewport, as a user would, so the list's
// selection handling runs. With no exact match the helper fails and returns.
void clickItem(QListWidget *list, const QString &text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}
}

class MainWindowHelpTest : public QObject {
    Q_OBJECT
private slots:
    // The manual is looked for in the folder holding the fixture's custom file. Ver1.00 is created
    // second yet is the one opened, so the choice follows the name listing and not creation order.
    void helpOpensOnlyTheFirstManualOfTheProgramFolder()
    {
        WindowFixture fx;
        auto window = fx.start();
        QVERIFY(!window->startupEnded());
        const QDir appDir = QFileInfo(fx.customFile()).absoluteDir();

        // Before any manual exists the command must open nothing and show no error or information
        // box.
        window->Menu_help1->trigger(); // no manual yet: nothing, and no box
        QVERIFY(fx.opener.opened.isEmpty());
        QVERIFY(fx.prompter.errors.isEmpty() && fx.prompter.informations.isEmpty());

        touch(appDir.filePath(u"软件说明书Ver1.01.pdf"_qs));
        touch(appDir.filePath(u"软件说明书Ver1.00.pdf"_qs));
        window->Menu_help1->trigger();
        QCOMPARE(fx.opener.opened.size(), 1);
        QCOMPARE(fx.opener.opened[0].toLocalFile(), appDir.filePath(u"软件说明书Ver1.00.pdf"_qs));
    }

    void discussionGroupMenuOpensTheJoinAddress()
    {
        WindowFixture fx;
        auto window = fx.start();
        window->Menu_AddQQ->trigger();
        QCOMPARE(fx.opener.opened.size(), 1);
        // The menu must hand over one address of the accepted join-page form, compared in fully
        // encoded text.
        QVERIFY(isDiscussionGroupAddress(fx.opener.opened[0].toString(QUrl::FullyEncoded)));
    }

    // SpeedButton1 is shown and closed first. SpeedButton3 must then reuse that window, owned by
    // the main window, showing only Image3 at 385 by 65.
    void speedButton3AfterSpeedButton1ShowsOnlyTheKPicture()
    {
        WindowFixture fx;
        auto window = fx.start();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));

        bool ran = false;
        QString caption;
        whenModalShown([&](QWidget *modal) {
            caption = modal->windowTitle();
            modal->close();
        }, &ran);
        QTest::mouseClick(window->SpeedButton1, Qt::LeftButton);
        QVERIFY(ran);
        QCOMPARE(caption, u"重现期P(年)"_qs);

        QSize size;
        QStringList shown;
        QWidget *owner = nullptr;
        ran = false;
        whenModalShown([&](QWidget *modal) {
            caption = modal->windowTitle();
            size = modal->size();
            owner = modal->parentWidget();
            auto *hint = qobject_cast<TFormMyHint *>(modal);
            QVERIFY(hint);
            for (const QLabel *image : {hint->Image1, hint->Image2, hint->Image3, hint->Image4, hint->Image5})
                if (image->isVisible())
                    shown << image->objectName();
            QTest::mouseClick(hint->Image3, Qt::LeftButton, {}, QPoint(20, 20));
        }, &ran);
        QTest::mouseClick(window->SpeedButton3, Qt::LeftButton);
        QVERIFY(ran);
        QCOMPARE(caption, u"流量校正系数k"_qs);
        QCOMPARE(size, QSize(385, 65));
        QCOMPARE(shown, QStringList{u"Image3"_qs});
        QCOMPARE(owner, window.get());
        // A single TFormMyHint child proves the second button did not create another window.
        QCOMPARE(window->findChildren<TFormMyHint *>().size(), 1); // created once, kept
    }

    void aboutCountsTheDatabaseFormulasOnly()
    {
        WindowFixture fx;
        auto window = fx.start();
        // Each fixture row ends in a newline and so does the header. For example, a header plus
        // three rows gives four newlines, so three formulas are expected.
        const int databaseRows = fixtureStormRows().count(QLatin1Char('\n')) - 1; // minus the header
        const QString expected = u"公式总数：%1"_qs.arg(databaseRows);
        QCOMPARE(aboutCountShown(*window), expected);

        // A user formula for a city of its own, saved and reloaded as the add command does.
        {
            QFile custom(fx.customFile());
            QVERIFY(custom.open(QIODevice::Append));
            // A pipe-separated record ending in CR LF is appended the way the add command stores
            // it.
            custom.write(u"50007|新疆|喀什|4369|900|0.7||6|0.6\r\n"_qs.toUtf8());
        }
        // After reloading, the user formula is reachable through the province and city lists, yet
        // the About count must stay at the database rows.
        window->OpenFormulaDatabase();
        clickItem(window->ListBoxProvince, u"新疆"_qs);
        clickItem(window->ListBoxCity, u"喀什"_qs);
        QCOMPARE(window->ComboBoxFormulaInCity->count(), 1); // the user formula is there ...

        QCOMPARE(aboutCountShown(*window), expected); // ... and not counted
    }
};

QTEST_MAIN(MainWindowHelpTest)
#include "MainWindowHelpTest.moc"

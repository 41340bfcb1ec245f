// The user formula commands as the main window runs them: a real window over a small
// formula database and a custom file in a temporary program folder.
#include "app/UnitRozavOzad.h"
#include "display/FormulaPanel.h"
#include "editing/UnitAddModifyFormula.h"
#include "platform/DesktopOpener.h"
#include "platform/Prompter.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace {

// Password the temporary database is built with and the window opens it with.
const QByteArray Password = "editing-test-password";

// Unlike the one in ScriptedPrompter.h, this prompter records confirm texts without the caption
// and keeps every error text, so tests can tell whether a command failed.
class ScriptedPrompter : public Prompter {
public:
    void error(const QString &text, const QString &) override { errors << text; }
    void information(const QString &, const QString &) override {}
    bool confirm(const QString &text, const QString &) override
    {
        asked << text;
        return answer;
    }
    bool answer = true;
    QStringList errors;
    QStringList asked;
};

// Records the URLs the window asks to open, so nothing is launched on the desktop.
class RecordingOpener : public DesktopOpener {
public:
    void open(const QUrl &url) override { opened << url; }
    QList<QUrl> opened;
};

// Runs `fill` on the add/modify dialog as soon as it is open, then presses OK.
void whenDialogOpens(const std::function<void(TFormAddModifyFormula &)> &fill)
{
    // The click that opens the dialog blocks in its modal loop; a zero-delay timer queued before
    // the click fires inside that loop, when the dialog is the active modal widget.
    QTimer::singleShot(0, [fill] {
        auto *d = qobject_cast<TFormAddModifyFormula *>(QApplication::activeModalWidget());
        if (!d) {
            qWarning("the dialog did not open");
            return;
        }
        fill(*d);
        QTest::mouseClick(d->ButtonOK, Qt::LeftButton);
        if (d->isVisible()) // refused: leave it so the test fails instead of hanging
            d->reject();
    });
}

// Select all and Delete clear the edit through key events before typing, replacing any preset
// text.
void typeInto(QLineEdit *edit, const char *text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

QString selected(const QListWidget *list)
{
    // Returns an empty string when nothing is selected, so a comparison fails instead of
    // dereferencing null.
    return list->currentItem() ? list->currentItem()->text() : QString();
}

} // namespace

class UserFormulaWindowTest : public QObject {
    Q_OBJECT

private:
    // A fresh folder for each test comes from init; cleanup destroys the window before removing
    // the folder it works in.
    std::unique_ptr<QTemporaryDir> tmp;
    ScriptedPrompter prompter;
    RecordingOpener opener;
    std::unique_ptr<TFormRozavOzad> window;

    QString appDir() const { return tmp->filePath("app/"); }
    // appDir ends in a slash, so the file name is appended directly.
    QString customFile() const { return appDir() + QStringLiteral("自定义暴雨强度公式.txt"); }

    QStringList fileLines() const
    {
        QFile f(customFile());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // The file is UTF-8 with CRLF line ends. One trailing CRLF is dropped before splitting, so
        // a\r\nb\r\n gives a and b, an empty file gives one empty string, and a missing file an
        // empty list.
        QString text = QString::fromUtf8(f.readAll());
        if (text.endsWith("\r\n"))
            text.chop(2);
        return text.split("\r\n");
    }

    void start(const QStringList &customLines)
    {
        QDir root(tmp->path());
        QVERIFY(root.mkpath("app") && root.mkpath("settings") && root.mkpath("temp"));
        // With no lines given, the custom file is not created at all.
        if (!customLines.isEmpty()) {
            QFile f(customFile());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write((customLines.join("\r\n") + "\r\n").toUtf8());
        }
        // Tab-separated table with a header row: formulas 5 and 6 belong to 广东/广州 and formula 7 to
        // 广东/深圳.
        const QString storm = QStringLiteral(
            "id\tprovince\tcity\ttype\ta1\tc\ta1c\tb\tn\tarea\tsource\ttitle\tcondition\tprior\n"
            "5\t广东\t广州\t4369\t2011\t0.811\t\t8\t0.711\t\t广州来源\t广州一\t\t1\n"
            "6\t广东\t广州\t4369\t1800\t0.6\t\t10\t0.7\t\t广州来源\t广州二\t\t2\n"
            "7\t广东\t深圳\t4369\t1500\t0.5\t\t9\t0.6\t\t深圳来源\t深圳\t\t1\n");
        StartupOptions options;
        options.databaseSource = TestSupport::buildDatabase(tmp->filePath("db"), {{"storm", storm}}, Password);
        options.databasePassword = Password;
        options.settingsFolder = tmp->filePath("settings/");
        options.appDir = appDir();
        options.tempFolder = tmp->filePath("temp/");
        window = std::make_unique<TFormRozavOzad>(prompter, opener, options);
        QVERIFY(!window->startupEnded());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void selectCity(const QString &province, const QString &city)
    {
        const auto pick = [](QListWidget *list, const QString &text) {
            const auto items = list->findItems(text, Qt::MatchExactly);
            QVERIFY(!items.isEmpty());
            list->setCurrentItem(items.first());
        };
        pick(window->ListBoxProvince, province);
        pick(window->ListBoxCity, city);
    }

private slots:
    void init()
    {
        tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp->isValid());
        prompter = ScriptedPrompter();
        opener.opened.clear();
    }
    void cleanup()
    {
        window.reset();
        tmp.reset();
    }

    void addingShowsTheNewProvinceCityAndFormula()
    {
        // The comment, blank and 50001 lines stay as they are and the new formula takes 50002;
        // unit item 2 gives 50 + 256 + 4096 = 4402, and the blanks around Anhui are trimmed.
        start({"// my formulas", "", "50001|广东|深圳|4369|1|1||1|1"});
        whenDialogOpens([](TFormAddModifyFormula &d) {
            QVERIFY(d.EditProvince->isEnabled());
            QVERIFY(d.Edit_a1_1->text().isEmpty());
            typeInto(d.EditProvince, " Anhui ");
            typeInto(d.EditCity, "Hefei");
            d.ComboBoxType_DanWei->setCurrentIndex(2);
            typeInto(d.Edit_a1_1, "12.5");
            typeInto(d.Edit_c_1, "0.8");
            typeInto(d.Edit_b_1, "10");
            typeInto(d.Edit_n_1, "0.7");
        });
        QTest::mouseClick(window->buttonAdd, Qt::LeftButton);

        QCOMPARE(fileLines(), (QStringList{"// my formulas", "", "50001|广东|深圳|4369|1|1||1|1",
                                           "50002|Anhui|Hefei|4402|12.5|0.8||10|0.7"}));
        QCOMPARE(selected(window->ListBoxProvince), QString("Anhui"));
        QCOMPARE(selected(window->ListBoxCity), QString("Hefei"));
        // Hefei is a new city, so the added formula is its first one, shown selected with a
        // computed result.
        QCOMPARE(window->ComboBoxFormulaInCity->currentText(), QString("公式一 自定义"));
        QVERIFY(window->state().CurrentFormula);
        QCOMPARE(window->state().CurrentFormula->id, QString("50002"));
        QVERIFY(!window->Memo_Result->toPlainText().isEmpty());
        QVERIFY(prompter.errors.isEmpty());
    }

    void modifyingThenDeletingADatabaseFormula()
    {
        // 0|12|37 already hides two database ids; 广州 then shows database formula 5 first.
        start({"0|12|37"});
        selectCity(QStringLiteral("广东"), QStringLiteral("广州"));
        QCOMPARE(window->state().CurrentFormula->id, QString("5"));
        whenDialogOpens([](TFormAddModifyFormula &d) {
            QCOMPARE(d.windowTitle(), QString("修改"));
            QVERIFY(!d.EditProvince->isEnabled());
            QCOMPARE(d.EditCity->text(), QString("广州"));
            QCOMPARE(d.Edit_a1_1->text(), QString("2011"));
            typeInto(d.Edit_a1_1, "2100");
        });
        QTest::mouseClick(window->ButtonModify, Qt::LeftButton);

        QCOMPARE(fileLines(), (QStringList{"0|12|37", "5|广东|广州|4369|2100|0.811||8|0.711"}));
        // The user's version replaces the database formula and comes last.
        QCOMPARE(window->ComboBoxFormulaInCity->count(), 2);
        QCOMPARE(window->ComboBoxFormulaInCity->currentIndex(), 1);
        QCOMPARE(window->ComboBoxFormulaInCity->currentText(), QString("公式二 自定义"));
        QCOMPARE(window->state().CurrentFormula->a1, QString("2100"));

        // Deleting removes the user's line and puts 5 on the hidden-ids line, so the database
        // version does not return either and formula 6 becomes the city's only one.
        window->Menu_DelCurrentFormula->trigger();
        QCOMPARE(prompter.asked.size(), 1);
        QVERIFY(prompter.asked.first().startsWith(QStringLiteral("即将删除\"广东-广州 公式二 自定义\"\r\n")));
        QVERIFY(prompter.asked.first().endsWith(QStringLiteral("\r\n是否确定？")));
        QCOMPARE(fileLines(), QStringList{"0|12|37|5"});
        QCOMPARE(selected(window->ListBoxCity), QString("广州"));
        QCOMPARE(window->ComboBoxFormulaInCity->count(), 1);
        QCOMPARE(window->state().CurrentFormula->id, QString("6"));
    }

    void deletingTheLastFormulaOfACustomCityDropsTheCity()
    {
        // Two lines share id 50001 for 佛山; a refused confirmation writes nothing.
        start({"50001|广东|佛山|4369|1|1||1|1", "50001|广东|佛山|4369|2|2||2|2"});
        selectCity(QStringLiteral("广东"), QStringLiteral("佛山"));
        prompter.answer = false;
        window->menu_Del->trigger();
        QCOMPARE(fileLines().size(), 2);
        prompter.answer = true;
        window->menu_Del->trigger();
        // Both lines of the formula go, so no older version comes back.
        QCOMPARE(fileLines(), QStringList{""});
        // With no formula left, the city disappears from the list.
        QVERIFY(window->ListBoxCity->findItems(QStringLiteral("佛山"), Qt::MatchExactly).isEmpty());
    }

    void anUnwritableFileStopsTheCommandAndKeepsTheLine()
    {
        start({});
        // The program folder turns into a file: no user, root included, can write below it.
        QVERIFY(QDir(appDir()).removeRecursively());
        QFile blocker(tmp->filePath("app"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const int provinces = window->ListBoxProvince->count();

        whenDialogOpens([](TFormAddModifyFormula &d) {
            typeInto(d.EditProvince, "Anhui");
            typeInto(d.EditCity, "Hefei");
            for (QLineEdit *e : {d.Edit_a1_1, d.Edit_c_1, d.Edit_b_1, d.Edit_n_1})
                typeInto(e, "1");
        });
        QTest::mouseClick(window->buttonAdd, Qt::LeftButton);
        // The failed write is reported once through the prompter, the new line stays in memory and
        // the province list is not refreshed.
        QCOMPARE(prompter.errors.size(), 1);
        QCOMPARE(window->state().CustomFormulaLines, QStringList{"50001|Anhui|Hefei|4369|1|1||1|1"});
        QCOMPARE(window->ListBoxProvince->count(), provinces); // no refresh
    }

    void savingThePictureFromThePopupMenu()
    {
        start({});
        selectCity(QStringLiteral("广东"), QStringLiteral("广州"));
        const QString target = tmp->filePath(QStringLiteral("公式.jpg"));
        QString presetName;
        QString presetFilter;
        // Handles the save dialog opened by the menu action, first recording the name and filter
        // it was preset with.
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!d)
                return;
            presetName = d->selectedFiles().value(0);
            presetFilter = d->selectedNameFilter();
            // The user types a name and switches the type to PNG before saving.
            d->selectFile(target);
            d->selectNameFilter(QStringLiteral("PNG文件 (*.png)"));
            QMetaObject::invokeMethod(d, "accept");
        });
        window->JPG1->trigger();

        // The preset name combines the place with the formula's position and its title from the
        // table, and the JPG filter is chosen.
        QCOMPARE(QFileInfo(presetName).fileName(), QStringLiteral("暴雨强度公式[广东-广州-公式一 广州一].jpg"));
        QCOMPARE(presetFilter, QStringLiteral("JPG文件 (*.jpg)"));
        // The PNG filter changes the extension of the typed name, so only 公式.png exists; it holds
        // a PNG the size of the formula panel and is handed to the opener.
        const QString written = tmp->filePath(QStringLiteral("公式.png"));
        QCOMPARE(QImageReader(written).format(), QByteArray("png"));
        QCOMPARE(QImage(written).size(), window->PanelFormula->size());
        QVERIFY(!QFile::exists(target));
        QCOMPARE(opener.opened, QList<QUrl>{QUrl::fromLocalFile(written)});
    }
};

QTEST_MAIN(UserFormulaWindowTest)
#include "UserFormulaWindowTest.moc"

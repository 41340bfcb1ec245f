// pluvexa-calc against the same fixture as the window: same report text for the same
// selection, same lists, and the exit statuses of its failures.
#include "BuildSettings.h"
#include "app/WindowFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QtTest>

namespace {
// Outcome of one pluvexa-calc run. status stays -1 when the run times out or ends abnormally, so
// any comparison with 0, 1 or 2 fails instead of matching by chance.
struct Run {
    int status = -1;
    QString out, err;
};

// Each test starts pluvexa-calc as a separate process. It reads the same database and custom file
// as the windows opened from m_fx, so its output can be compared with what a window shows.
class CliTest : public QObject {
    Q_OBJECT
public:
    // The environment is this process's own, so that fonts resolve as in the window here;
    // `locale` overrides it where the collation is the point.
    Run calc(const QStringList &args, const QString &locale = QString())
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!locale.isEmpty())
            env.insert(QStringLiteral("LC_ALL"), locale);
        // Both variables point at m_runtime, so any temporary database copy the child makes lands
        // in a folder this test owns and can list. temporaryCopyIsRemoved depends on this.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.insert(QStringLiteral("TMPDIR"), m_runtime.path());
        p.setProcessEnvironment(env);
        // The fixture's --database and --custom always come first and the test's arguments are
        // appended. Each call therefore passes only what it varies.
        p.start(QStringLiteral(PLUVEXA_CALC), QStringList{"--database", m_fx->databasePath(), "--custom",
                                                          m_fx->customFile()} + args);
        Run r;
        // After 30 seconds the empty Run is returned: status -1 and no output.
        if (!p.waitForFinished(30000))
            return r;
        // exitCode() only means something for a normal exit. A crash is folded into -1 like a
        // timeout.
        r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        // Both streams are decoded as UTF-8 because the report, the lists and the error lines
        // carry Chinese text.
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

private:
    // Created once in initTestCase and shared by every test. Each start() opens a new window on
    // the same database and custom file.
    std::unique_ptr<WindowFixture> m_fx;
    // Runtime and temporary folder for every child process. It is removed when the test object
    // goes away.
    QTemporaryDir m_runtime;

    // Clicks the centre of the item's rectangle in the viewport, so the selection changes through
    // the same mouse handling a user triggers. QVERIFY2 returns only from this helper: a missing
    // item records a failure, but the caller goes on.
    static void clickItem(QListWidget *list, const QString &text)
    {
        const auto found = list->findItems(text, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(text));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    }
    // Select-all followed by Backspace empties the field first, so keyClicks types into an empty
    // field. Each key also produces the release events the window reacts to.
    static void retype(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

private slots:
    void initTestCase()
    {
        // The default locale is set to Chinese so that the window's province list sorts in the
        // same collation the command gets from LC_ALL=zh_CN.UTF-8.
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        // Qt warns on stderr when XDG_RUNTIME_DIR is not owner-only. Such a warning would break
        // the checks that stderr is empty or holds exactly one line.
        QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // pluvexa-calc knows only the build's password.
        m_fx = std::make_unique<WindowFixture>(QByteArray(BuildSettings::DatabasePassword));
    }

    // The formula number is given 1-based, as the command takes it. The inputs follow the order of
    // the edits array in the test: P, t, k, F, psi.
    void windowAndCommandGiveTheSameReport_data()
    {
        QTest::addColumn<QString>("province");
        QTest::addColumn<QString>("city");
        QTest::addColumn<int>("formula"); // 1-based
        QTest::addColumn<QStringList>("inputs"); // P, t, k, F, psi
        QTest::newRow("worked example") << "安徽" << "合肥" << 1 << QStringList{"2", "10", "1", "500", "0.65"};
        QTest::newRow("second formula, c zero") << "安徽" << "合肥" << 2 << QStringList{"5", "25", "1.2", "12000", "0.9"};
        QTest::newRow("custom replacement") << "广东" << "广州" << 2 << QStringList{"3", "15", "1", "800.5", "0.5"};
        QTest::newRow("custom-only province") << "湖南" << "长沙" << 1 << QStringList{"10", "120", "2", "1", "1"};
        // For this city the formula list is disabled, so the window keeps its own choice while the
        // command is passed --formula 1.
        QTest::newRow("automatic by conditions") << "北京" << "北京" << 1 << QStringList{"5", "30", "1", "500", "0.65"};
    }
    // The window is filled by clicks and keys, then the same values go to the command. The command
    // must exit 0 with nothing on stderr and print exactly the window's report followed by one
    // newline.
    void windowAndCommandGiveTheSameReport()
    {
        QFETCH(QString, province);
        QFETCH(QString, city);
        QFETCH(int, formula);
        QFETCH(QStringList, inputs);

        auto w = m_fx->start();
        clickItem(w->ListBoxProvince, province);
        clickItem(w->ListBoxCity, city);
        // A disabled list means an automatic city, so no keys are sent to it. Otherwise formula-1
        // Down presses move from the first entry: for formula 2 that is one press, reaching index
        // 1.
        if (w->ComboBoxFormulaInCity->isEnabled()) {
            w->ComboBoxFormulaInCity->setFocus();
            for (int i = 1; i < formula; ++i)
                QTest::keyClick(w->ComboBoxFormulaInCity, Qt::Key_Down);
        }
        QLineEdit *edits[] = {w->EditRepeatYear, w->EditStormTime, w->EditFlowK, w->EditFlowArea,
                              w->EditRunoffCoefficient};
        // The fields are retyped in order. Each key release recalculates, so the report read next
        // reflects all five values.
        for (int i = 0; i < 5; ++i)
            retype(edits[i], inputs[i]);
        const QString shown = w->shownReport();
        QVERIFY(!shown.isEmpty());

        const Run r = calc({"--province", province, "--city", city, "--formula", QString::number(formula), "--P",
                            inputs[0], "--t", inputs[1], "--k", inputs[2], "--F", inputs[3], "--psi", inputs[4]});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.out, shown + QLatin1Char('\n'));
    }

    void listsAreTheWindowsLists()
    {
        auto w = m_fx->start();
        QStringList provinces;
        for (int i = 0; i < w->ListBoxProvince->count(); ++i)
            provinces << w->ListBoxProvince->item(i)->text();
        // Only the province list depends on collation, so only this call forces LC_ALL. Each list
        // is expected one item per line with a trailing newline.
        QCOMPARE(calc({"--list"}, QStringLiteral("zh_CN.UTF-8")).out, provinces.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        QCOMPARE(calc({"--list", "--province", "广东"}).out, QStringLiteral("广州\n深圳\n"));
        QCOMPARE(calc({"--list", "--province", "广东", "--city", "广州"}).out,
                 QStringLiteral("公式一 外围\n公式二 自定义\n"));
        // The fourth line of an automatic city's list is the placeholder entry, matching the
        // fourth item of the window's disabled formula list.
        QCOMPARE(calc({"--list", "--province", "北京", "--city", "北京"}).out.split(QLatin1Char('\n')).value(3),
                 QStringLiteral("临时"));
    }

    // Usage errors exit with 2 and begin with "usage: ". Failures found while running exit with 1
    // and begin with 出错：.
    void failuresGiveTheirStatusAndOneLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("errStart");
        QTest::newRow("unknown option") << QStringList{"--province", "安徽", "--city", "合肥", "--q", "1"} << 2 << "usage: ";
        QTest::newRow("missing value") << QStringList{"--province", "安徽", "--city"} << 2 << "usage: ";
        QTest::newRow("no city") << QStringList{"--province", "安徽"} << 2 << "usage: ";
        QTest::newRow("stray argument") << QStringList{"安徽"} << 2 << "usage: ";
        QTest::newRow("bad P") << QStringList{"--province", "安徽", "--city", "合肥", "--P", "abc"} << 1
                               << "出错：[重现期P]数值有误，请检查！";
        QTest::newRow("empty psi") << QStringList{"--province", "安徽", "--city", "合肥", "--psi", ""} << 1
                                   << "出错：[综合径流系数ψ]数值有误，请检查！";
        QTest::newRow("unknown province") << QStringList{"--province", "火星", "--city", "合肥"} << 1
                                          << "出错：找不到省/直辖市：火星";
        QTest::newRow("unknown city") << QStringList{"--province", "安徽", "--city", "火星"} << 1
                                      << "出错：找不到市/地：火星";
        // 合肥 has two formulas, so 3 is one past the end.
        QTest::newRow("formula past the end") << QStringList{"--province", "安徽", "--city", "合肥", "--formula", "3"}
                                              << 1 << "出错：找不到公式：3";
        // 深圳 keeps no formula once its database one is hidden, so even the default number 1 is not
        // found.
        QTest::newRow("city without formula") << QStringList{"--province", "广东", "--city", "深圳"} << 1
                                              << "出错：找不到公式：1";
        // 长沙's second formula is the one whose evaluation fails in the window test. Only the
        // prefix is fixed because the rest comes from the evaluator.
        QTest::newRow("evaluation error") << QStringList{"--province", "湖南", "--city", "长沙", "--formula", "2"} << 1
                                          << "出错：";
        // This --database comes after the fixture's own one in the argument list.
        QTest::newRow("missing database") << QStringList{"--database", "/nonexistent/x.db", "--list"} << 1
                                          << "出错：找不到数据库文件：/nonexistent/x.db";
    }
    // Every failure must give the expected status, exactly one line on stderr and nothing on
    // stdout.
    void failuresGiveTheirStatusAndOneLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, errStart);
        const Run r = calc(args);
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.startsWith(errStart), qPrintable(r.err));
        QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
        QCOMPARE(r.out, QString());
    }

    void helpExplainsEveryOption()
    {
        // Help must exit 0 and print every option name on stdout.
        const Run r = calc({"--help"});
        QCOMPARE(r.status, 0);
        for (const char *o : {"--province", "--city", "--formula", "--P", "--t", "--k", "--F", "--psi", "--custom",
                              "--database", "--list"})
            QVERIFY2(r.out.contains(QLatin1String(o)), o);
    }

    // PLUVEXA_MAIN is the windowed program, not the calculator. All display variables are removed
    // so no platform can open. HOME points into m_runtime so nothing is written to the real home
    // folder. The expected stderr is exactly one line.
    void programWithoutDisplaySaysSoInOneLine()
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("HOME"), m_runtime.path());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(PLUVEXA_MAIN), {});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()),
                 QStringLiteral("Pluvexa: no display available; start it with: xvfb-run -a " PLUVEXA_MAIN "\n"));
    }

    // The tmp*.tmp files are listed before and after one successful run and one run that fails on
    // a bad P. An unchanged listing shows that both paths remove their copy.
    void temporaryCopyIsRemoved()
    {
        QDir tmp(m_runtime.path());
        const QStringList before = tmp.entryList({"tmp*.tmp"}, QDir::Files);
        QCOMPARE(calc({"--province", "安徽", "--city", "合肥"}).status, 0);
        QCOMPARE(calc({"--province", "安徽", "--city", "合肥", "--P", "x"}).status, 1);
        QCOMPARE(tmp.entryList({"tmp*.tmp"}, QDir::Files), before);
    }
};
}

QTEST_MAIN(CliTest)
#include "cli_test.moc"

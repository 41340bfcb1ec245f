// Whole calculations on a real encrypted database built from tests/fixtures/calc: the city's
// formulas read and merged as the window reads them, then RunCalculation.
#include "calc/Recalculation.h"
#include "CalcFakes.h"
#include "data/FormulaDatabase.h"
#include "data/Navigation.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The same key builds the database in SetUpTestSuite and opens it in SetUp for every test.
const QByteArray Password = QByteArrayLiteral("calc-fixture-key");

class CalcDatabaseTest : public ::testing::Test {
protected:
    // Runs once for the whole suite: every .tsv under the fixture folder is copied into a source
    // folder with its subfolder layout kept, the project's schema.sql is added beside them, and
    // the folder is built into one encrypted database file inside the temporary directory.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        const QString source = s_dir->filePath(QStringLiteral("source"));
        const QString fixture = TestSupport::fixturesDir() + QStringLiteral("/calc");
        QDirIterator it(fixture, {QStringLiteral("*.tsv")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // mid() strips the fixture root so the relative path, subfolders included, is rebuilt
            // under source; mkpath creates the missing folders first, since QFile::copy does not
            // create them.
            const QString target = source + file.mid(fixture.size());
            QDir().mkpath(QFileInfo(target).path());
            QFile::copy(file, target);
        }
        QFile::copy(QStringLiteral(PLUVEXA_SOURCE_DIR "/data/schema.sql"), source + QStringLiteral("/schema.sql"));
        s_path = s_dir->filePath(QStringLiteral("formulas.db"));
        TestSupport::buildDatabaseFromFolder(source, s_path, Password);
    }
    // Deleting the QTemporaryDir removes the folder together with the database built in it.
    static void TearDownTestSuite() { delete s_dir; }

    // Each test opens its own connection to the shared file, while AppState and the view start
    // fresh per test.
    void SetUp() override { db.open(s_path, Password); }

    // Selects the city as the window does (formula list and its items), then calculates.
    void calculate(const QString &city, double P, double t, int selectedItem = 0)
    {
        // Only the view's log is cleared here; state carries over between calls inside one test,
        // so each call rebuilds the city's formulas and resets every input to the start values
        // before P and t are set.
        view.calls.clear();
        cityView = BuildCityFormulas(state, db, QStringLiteral("测试省"), city);
        state.InputData = StartInputs(QStringLiteral("测试省"), city);
        state.InputData.A_重现期 = P;
        state.InputData.A_降雨历时 = t;
        RunCalculation(state, db, view, selectedItem);
        lines = ReportLines(state.ReportText);
    }

    static QTemporaryDir *s_dir;
    static QString s_path;
    FormulaDatabase db;
    AppState state;
    RecordingView view;
    CityFormulaView cityView;
    QStringList lines;
};
QTemporaryDir *CalcDatabaseTest::s_dir = nullptr;
QString CalcDatabaseTest::s_path;

TEST_F(CalcDatabaseTest, CityWithoutAutocityRowReportsTheSelectedFormula)
{
    calculate(QStringLiteral("公式市"), 2, 10, 0);
    // The expected flow lines follow q × 0.65 × 500 / 10000 with k 1: 320.465 × 0.0325 = 10.415,
    // shown as 10.42.
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[1], QStringLiteral("      q=2011(1+0.811lgP)/(t+8)^0.711 (L/s.ha)"));
    EXPECT_EQ(lines[2], QStringLiteral("      公式出处：公式市暴雨强度公式"));
    EXPECT_EQ(lines[3], QStringLiteral("      适用地区：公式市区"));
    EXPECT_EQ(lines[9], QStringLiteral("      暴雨强度q = 320.465(L/S.ha)"));
    EXPECT_EQ(lines[12], QStringLiteral("      =10.42(L/s)"));

    // The second formula: i in mm/min with ln and a negative b.
    calculate(QStringLiteral("公式市"), 2, 10, 1);
    EXPECT_EQ(lines[1], QStringLiteral("      i=10.2(1+0.75lnP)/(t-2)^0.65 (mm/min)"));
    // At P 2 and t 10 this formula gives about 4.012 mm/min, which matches the q in L/s.ha at a
    // factor of about 166.67.
    EXPECT_TRUE(lines.contains(QStringLiteral("      暴雨强度q = 668.72(L/S.ha)"))) << state.ReportText.toStdString();
    EXPECT_EQ(lines.last(), QStringLiteral("      =21.73(L/s)"));
}

TEST_F(CalcDatabaseTest, InterpolationCity)
{
    // P 3 has no published formula of its own, so the calculation interpolates between the city's
    // formulas.
    calculate(QStringLiteral("插值市"), 3, 10);
    // The placeholder that the city list adds after the formulas is the one renamed.
    ASSERT_EQ(cityView.items.size(), 3);
    EXPECT_EQ(view.calls.mid(0, 2), (QStringList{QStringLiteral("last 插值法公式 P=3"), QStringLiteral("select 2")}));
    EXPECT_EQ(lines.value(1), QStringLiteral("公式重现期没有符合要求的，用插值法确定公式"));
    EXPECT_EQ(lines.value(3), QStringLiteral("      q=1100(1+0.5lgP)/(t+10.66667)^0.71667 (L/s.ha)"));
    EXPECT_TRUE(lines.contains(QStringLiteral("      适用条件：P=3")));
    EXPECT_EQ(lines.last(), QStringLiteral("      =5.05(L/s)")); // q 155.487

    // P 5 matches a published formula exactly, so that formula is chosen and its own item selected
    // without interpolating.
    calculate(QStringLiteral("插值市"), 5, 10);
    EXPECT_EQ(state.CurrentFormula, state.CityFormulas[1].get());
    EXPECT_EQ(view.calls.value(0), QStringLiteral("select 1"));
}

TEST_F(CalcDatabaseTest, ConditionsCity)
{
    calculate(QStringLiteral("条件市"), 2, 10);
    EXPECT_EQ(state.CurrentFormula, state.CityFormulas[0].get());
    EXPECT_EQ(lines.last(), QStringLiteral("      =7.07(L/s)")); // q 217.51

    // At P 20 and t 60 the first formula's conditions fail and the second, whose b depends on P,
    // holds: b = 8 + 2·lg 20 = 10.60206, and the evaluated copy in WorkFormula becomes current.
    calculate(QStringLiteral("条件市"), 20, 60);
    EXPECT_EQ(state.CurrentFormula, &state.WorkFormula);
    EXPECT_TRUE(lines.contains(QStringLiteral("      b = 8+2lgP = 10.60206")));
    EXPECT_TRUE(lines.contains(QStringLiteral("      q=2011(1+0.811lgP)/(t+10.60206)^0.711 (L/s.ha)")));
    EXPECT_EQ(lines.last(), QStringLiteral("      =6.51(L/s)")); // q 200.329
    EXPECT_EQ(view.calls.value(0), QStringLiteral("select 1"));

    // No formula holds for t 150: the report keeps only its heading and the display is cleared.
    calculate(QStringLiteral("条件市"), 20, 150);
    EXPECT_EQ(state.CurrentFormula, nullptr);
    EXPECT_EQ(lines, QStringList{QStringLiteral("计算过程：")});
    EXPECT_EQ(view.calls, QStringList{QStringLiteral("clear")});
}

TEST_F(CalcDatabaseTest, TableCity)
{
    // Each case gives the value expected from the table, the q line and the last flow line; a null
    // pointer leaves that line unchecked.
    struct {
        double P, t;
        const char *found; // nullptr: falls back to the formula
        const char *q;
        const char *flow;
    } const cases[] = {
        {2, 10, "200", "200", "6.5"},                    // 1.2 mm/min
        {5, 10, "166.666666666667", "166.667", "5.42"},  // 60 mm/h
        {10, 20, "123.45678", "123.457", "4.01"},
        {2.9, 10, nullptr, "285.991", "9.29"},           // no row for a fractional P
        {2, 10.5, nullptr, nullptr, nullptr},
        {3, 10, nullptr, nullptr, nullptr},              // no row for this key
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(QStringLiteral("P=%1 t=%2").arg(k.P).arg(k.t).toStdString());
        calculate(QStringLiteral("查表市"), k.P, k.t);
        ASSERT_GE(lines.size(), 3);
        if (k.found) {
            // The found value is printed at full precision while the q line rounds it to three
            // decimals, as 166.666666666667 and 166.667 show.
            EXPECT_EQ(lines[2], QStringLiteral("在数据库中查询到测试省-查表市暴雨强度：%1 (L/s.ha)").arg(QLatin1String(k.found)));
            EXPECT_EQ(lines[3], QStringLiteral("数据出处：查表市暴雨强度表"));
            EXPECT_EQ(lines[4], QStringLiteral("适用地区：查表市区"));
            EXPECT_EQ(view.calls.last(), QStringLiteral("caption q = %1 (L/s.ha)").arg(QLatin1String(k.found)));
            EXPECT_TRUE(view.calls.contains(QStringLiteral("select 1")));
        } else {
            // When the table has no row for (P, t), the report says so and the first formula item
            // is selected and used instead.
            EXPECT_EQ(lines[2], QStringLiteral("没有在数据库中查询到测试省-查表市对应暴雨强度,按公式计算"));
            EXPECT_EQ(lines.value(4), QStringLiteral("      q=1800(1+0.7lgP)/(t+9)^0.72 (L/s.ha)"));
            EXPECT_EQ(view.calls.value(0), QStringLiteral("select 0"));
        }
        if (k.q) {
            EXPECT_TRUE(lines.contains(QStringLiteral("      暴雨强度q = %1(L/S.ha)").arg(QLatin1String(k.q))))
                << state.ReportText.toStdString();
        }
        if (k.flow) {
            EXPECT_EQ(lines.last(), QStringLiteral("      =%1(L/s)").arg(QLatin1String(k.flow)));
        }
    }
}

TEST_F(CalcDatabaseTest, ReturnPeriodChoiceCityAndUncalculatedCity)
{
    calculate(QStringLiteral("选年市"), 5, 10);
    // The return periods offered for this city come in the order shown; P 5 selects the second
    // formula.
    EXPECT_EQ(cityView.repeatYearChoices, (QStringList{QStringLiteral("2"), QStringLiteral("5")}));
    EXPECT_EQ(state.CurrentFormula, state.CityFormulas[1].get());
    EXPECT_EQ(lines.last(), QStringLiteral("      =6.78(L/s)")); // q 208.481

    // For this city RunCalculation produces nothing at all, neither report text nor any view call.
    calculate(QStringLiteral("停算市"), 2, 10);
    EXPECT_TRUE(state.ReportText.isEmpty());
    EXPECT_TRUE(view.calls.isEmpty());
}

} // namespace

// Choosing the calculation path by the city's autocity row.
#include "calc/Recalculation.h"
#include "CalcFakes.h"
#include "platform/AppError.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh fixture: the state under test, a RecordingView that logs every display
// call as one string, and FakeQueries, which answers autocity and substorm lookups from its maps
// and logs the keys it was asked for.
struct RecalculationFixture : ::testing::Test {
    AppState state;
    RecordingView view;
    FakeQueries db;

    void SetUp() override
    {
        // StartInputs sets the province and city that autoCity registers below, and the default
        // inputs, P 2 and t 10, that the expected report lines show.
        state.InputData = StartInputs(QStringLiteral("广东"), QStringLiteral("广州"));
        // The city's formulas sit at indexes 0, 1 and 2, so a selection of -1 or 3 points at none
        // of them, and "select 3" means one past the last.
        state.CityFormulas.push_back(MakeFormula(0x1111, "1700", "0", "10", "0.7", "P=2"));
        state.CityFormulas.push_back(MakeFormula(0x1111, "1900", "0", "11", "0.7", "P=3"));
        state.CityFormulas.push_back(MakeFormula(0x1111, "2011", "0.811", "8", "0.711", "P≥5"));
        // Stale report text, so a test can tell that a run replaced or cleared it rather than
        // appending to it.
        state.ReportText = QStringLiteral("report of the previous calculation\r\n");
    }

    void autoCity(int calcType)
    {
        // The row's second value, 7, is the id that TableCityFindsItsRow keys its substorm row
        // with.
        db.autoCities[{QStringLiteral("广东"), QStringLiteral("广州")}] = AutoCityRow{calcType, 7};
    }
};

TEST_F(RecalculationFixture, CityWithoutAutocityRowUsesTheSelectedFormula)
{
    // No autocity row is registered, so the fourth argument, selection 0, decides the formula; the
    // city is still looked up exactly once.
    RunCalculation(state, db, view, 0);
    EXPECT_EQ(db.autocityQueries, (QList<QPair<QString, QString>>{{QStringLiteral("广东"), QStringLiteral("广州")}}));
    EXPECT_EQ(state.CurrentFormula, state.CityFormulas[0].get());
    EXPECT_EQ(view.calls, QStringList{QStringLiteral("show q=1700/(t+10)^0.7 (L/s.ha)")});
    const QStringList lines = ReportLines(state.ReportText);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], QStringLiteral("暴雨强度公式："));
    EXPECT_EQ(lines[1], QStringLiteral("      q=1700/(t+10)^0.7 (L/s.ha)"));
    EXPECT_EQ(lines[2], QStringLiteral("      适用条件：P=2")); // its condition is only shown here
}

TEST_F(RecalculationFixture, NoSelectedFormulaClearsTheDisplay)
{
    // Both out-of-range selections must clear CurrentFormula and the report, and send the view
    // exactly one "clear".
    for (int item : {-1, 3}) {
        SCOPED_TRACE(item);
        view.calls.clear();
        // CurrentFormula is made non-null before each run so that the nullptr check proves the run
        // reset it.
        state.CurrentFormula = state.CityFormulas[0].get();
        RunCalculation(state, db, view, item);
        EXPECT_EQ(state.CurrentFormula, nullptr);
        EXPECT_TRUE(state.ReportText.isEmpty());
        EXPECT_EQ(view.calls, QStringList{QStringLiteral("clear")});
    }
}

TEST_F(RecalculationFixture, FormulaIsDrawnBeforeItsEvaluationFails)
{
    state.CityFormulas[2]->c = QString(); // "2011*(1+*(10gP))…": the evaluator rejects it
    // The view log holds the formula even though the evaluation threw, so drawing comes before
    // evaluating; the stale report is already gone when it throws.
    EXPECT_THROW(RunCalculation(state, db, view, 2), AppError);
    EXPECT_EQ(view.calls, QStringList{QStringLiteral("show q=2011(1+lgP)/(t+8)^0.711 (L/s.ha)")});
    EXPECT_TRUE(state.ReportText.isEmpty());
}

TEST_F(RecalculationFixture, CalcTypeChoosesThePath)
{
    struct {
        int calcType;
        double P;
        const char *secondLine; // the first line is the heading of every automatic path
        const char *selected;
    } const cases[] = {
        {1, 2.5, "公式重现期没有符合要求的，用插值法确定公式", "select 3"}, // between P=2 and P=3
        {2, 5, "暴雨强度公式：", "select 2"},
        {4, 2, "暴雨强度公式：", "select 0"},
        {3, 2, "依据重现期P=2年，降雨历时t=10分钟进行数据库查询……", "select 0"}, // no table row
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.calcType);
        autoCity(k.calcType);
        view.calls.clear();
        state.InputData.A_重现期 = k.P;
        RunCalculation(state, db, view, 1); // the selection is ignored by automatic cities
        const QStringList lines = ReportLines(state.ReportText);
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[0], QStringLiteral("计算过程："));
        EXPECT_EQ(lines[1], QString::fromUtf8(k.secondLine));
        EXPECT_TRUE(view.calls.contains(QLatin1String(k.selected))) << view.calls.join(',').toStdString();
        // Whatever the path, the report ends with the flow line, which starts with six spaces and
        // "=".
        EXPECT_EQ(lines.last().left(7), QStringLiteral("      ="));
    }
}

TEST_F(RecalculationFixture, TableCityFindsItsRow)
{
    autoCity(3);
    // The key is autocity id 7 with the default P 2 and t 10; type 0x10 leaves 321.5 unchanged in
    // the found line and the caption.
    db.substorms[{7, 2, 10}] = SubstormRow{0x10, 321.5};
    RunCalculation(state, db, view, 1);
    EXPECT_TRUE(ReportLines(state.ReportText).contains(QStringLiteral("在数据库中查询到广东-广州暴雨强度：321.5 (L/s.ha)")));
    EXPECT_EQ(view.calls.last(), QStringLiteral("caption q = 321.5 (L/s.ha)"));
}

TEST_F(RecalculationFixture, UnknownCalcTypeCalculatesNothing)
{
    // These calcTypes make the run clear the stale report, make no view call and leave
    // CurrentFormula untouched.
    for (int calcType : {0, 5, -1}) {
        SCOPED_TRACE(calcType);
        autoCity(calcType);
        state.ReportText = QStringLiteral("stale\r\n");
        state.CurrentFormula = state.CityFormulas[0].get();
        RunCalculation(state, db, view, 1);
        EXPECT_TRUE(state.ReportText.isEmpty());
        EXPECT_TRUE(view.calls.isEmpty());
        EXPECT_EQ(state.CurrentFormula, state.CityFormulas[0].get());
    }
}

} // namespace

// Formulas published for single return periods: exact formula, interpolation, extrapolation.
#include "calc/Interpolation.h"
#include "CalcFakes.h"
#include "platform/AppError.h"

#include <gtest/gtest.h>

namespace {

// Two formulas for single return periods, P 2 then P 5 in ascending order; only the first has an
// area, so copying from the lower formula can be seen.
struct InterpolationFixture : ::testing::Test {
    AppState state;
    RecordingView view;

    void SetUp() override
    {
        state.InputData = StartInputs();
        auto p2 = MakeFormula(0x1111, "1000", "0.5", "10", "0.7", "P=2");
        p2->A_source = QStringLiteral("两年一遇");
        p2->A_Area = QStringLiteral("城区");
        state.CityFormulas.push_back(std::move(p2));
        auto p5 = MakeFormula(0x1111, "1300", "0.9", "12", "0.75", "P=5");
        p5->A_source = QStringLiteral("五年一遇");
        state.CityFormulas.push_back(std::move(p5));
    }
};

TEST_F(InterpolationFixture, ParametersLinearInP)
{
    // For P 3: a1 = 1000 + 300 × (3 − 2)/(5 − 2) = 1100, b = 10 + 2/3 = 10.66667, n = 0.7 + 0.05/3
    // = 0.71667. P 1 and P 6 extend the same line: 1000 − 100 = 900 and 1000 + 400 = 1400.
    struct {
        double P;
        const char *a1, *b, *n;
    } const cases[] = {
        {3, "1100", "10.66667", "0.71667"},
        {2.5, "1050", "10.33333", "0.70833"},
        {1, "900", "9.33333", "0.68333"},    // below the first: extrapolated from the first two
        {6, "1400", "12.66667", "0.76667"},  // above the last: from the last two
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.P);
        view.calls.clear();
        // The interpolated formula must leave a1c empty even when a value was left over.
        state.WorkFormula.a1c = QStringLiteral("999"); // left from an earlier use
        state.InputData.A_重现期 = k.P;
        InterpolateFormula(state, view);

        ASSERT_EQ(state.CurrentFormula, &state.WorkFormula);
        const TFormulaObject &w = state.WorkFormula;
        EXPECT_EQ(w.a1, QLatin1String(k.a1));
        EXPECT_EQ(w.b, QLatin1String(k.b));
        EXPECT_EQ(w.n, QLatin1String(k.n));
        // Everything else from the lower formula of the pair, the upper one's c ignored.
        const TFormulaObject &lower = *state.CityFormulas[0];
        EXPECT_EQ(w.c, lower.c);
        EXPECT_EQ(w.Formula_Type, lower.Formula_Type);
        EXPECT_EQ(w.A_source, lower.A_source);
        EXPECT_EQ(w.A_Area, lower.A_Area);
        EXPECT_TRUE(w.a1c.isEmpty());
        const QString title = QStringLiteral("P=") + QString::number(k.P);
        EXPECT_EQ(w.A_title, title);
        EXPECT_EQ(w.A_condition, title);

        const QStringList lines = ReportLines(state.ReportText);
        ASSERT_GE(lines.size(), 7);
        EXPECT_EQ(lines[0], QStringLiteral("计算过程："));
        EXPECT_EQ(lines[1], QStringLiteral("公式重现期没有符合要求的，用插值法确定公式"));
        EXPECT_EQ(lines[2], QStringLiteral("暴雨强度公式："));
        EXPECT_EQ(lines[3], QStringLiteral("      q=%1(1+0.5lgP)/(t+%2)^%3 (L/s.ha)")
                                .arg(QLatin1String(k.a1), QLatin1String(k.b), QLatin1String(k.n)));
        EXPECT_EQ(lines[4], QStringLiteral("      公式出处：两年一遇"));
        EXPECT_EQ(lines[5], QStringLiteral("      适用地区：城区"));
        EXPECT_EQ(lines[6], QStringLiteral("      适用条件：") + title);
        // Interpolated parameters are plain numbers, so no interval-variable section is written.
        EXPECT_FALSE(lines.contains(QStringLiteral("区间变量计算：")));
        // The view renames the last item, selects it (index 2, after the two formulas) and draws
        // the formula, in that order.
        ASSERT_EQ(view.calls.size(), 3);
        EXPECT_EQ(view.calls[0], QStringLiteral("last 插值法公式 P=") + QString::number(k.P));
        EXPECT_EQ(view.calls[1], QStringLiteral("select 2"));
        EXPECT_TRUE(view.calls[2].startsWith(QStringLiteral("show q=")));
    }
}

TEST_F(InterpolationFixture, EnclosingPairIsTheNeighbours)
{
    // With three formulas, P 7.5 lies between P 5 and P 10: a1 = 1300 + 700 × 2.5/5 = 1650 and b =
    // 12 + 8 × 0.5 = 16.
    state.CityFormulas.push_back(MakeFormula(0x1111, "2000", "0.7", "20", "0.8", "P=10"));
    state.InputData.A_重现期 = 7.5; // between P=5 and P=10
    InterpolateFormula(state, view);
    EXPECT_EQ(state.WorkFormula.a1, QStringLiteral("1650"));
    EXPECT_EQ(state.WorkFormula.b, QStringLiteral("16"));
    EXPECT_EQ(state.WorkFormula.c, QStringLiteral("0.9")); // c of P=5, the lower one
    EXPECT_EQ(state.WorkFormula.A_source, QStringLiteral("五年一遇"));
}

TEST_F(InterpolationFixture, FormulaForExactlyThisPIsUsed)
{
    // An exact match needs no interpolation: the published formula is used directly, selected and
    // drawn in two view calls.
    state.InputData.A_重现期 = 5;
    InterpolateFormula(state, view);
    EXPECT_EQ(state.CurrentFormula, state.CityFormulas[1].get());
    const QStringList lines = ReportLines(state.ReportText);
    EXPECT_FALSE(lines.contains(QStringLiteral("公式重现期没有符合要求的，用插值法确定公式")));
    EXPECT_EQ(lines.value(1), QStringLiteral("暴雨强度公式："));
    EXPECT_EQ(view.calls.value(0), QStringLiteral("select 1"));
    EXPECT_EQ(view.calls.size(), 2);
}

TEST(InterpolateValue, LinearFormula)
{
    // The arguments are the lower and upper values, the wanted P, then the lower and upper P:
    // lower + (upper − lower) × (P − P1)/(P2 − P1); the third case gives 10 + 10 × (0 − 1)/1 = 0.
    EXPECT_EQ(InterpolateValue(1000, 1300, 3, 2, 5), QStringLiteral("1100"));
    EXPECT_EQ(InterpolateValue(0.7, 0.75, 3, 2, 5), QStringLiteral("0.71667"));
    EXPECT_EQ(InterpolateValue(10, 20, 0, 1, 2), QStringLiteral("0"));
    EXPECT_EQ(InterpolateValue(10, 12, 3, 2, 5), QStringLiteral("10.66667"));
    EXPECT_EQ(InterpolateValue(1, 2, 2, 1, 2), QStringLiteral("2"));
}

// Without two formulas in strictly ascending P there is nothing to interpolate between:
// no formula is drawn or evaluated.
TEST(InterpolateFormula, NoPairToInterpolateStops)
{
    struct {
        const char *name;
        QStringList conditions;
    } const cases[] = {
        {"one formula", {"P=2"}},
        {"no formula", {}},
        {"same P twice", {"P=2", "P=2"}},
        {"descending P", {"P=5", "P=2"}},
        {"ascending, then falling back", {"P=2", "P=5", "P=4"}},
    };
    // Each case leaves only the heading and the interpolation notice in the report, with clear as
    // the last view call.
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        AppState state;
        RecordingView view;
        state.InputData = StartInputs();
        state.InputData.A_重现期 = 3;
        for (const QString &c : k.conditions)
            state.CityFormulas.push_back(MakeFormula(0x1111, "1000", "0.5", "10", "0.7", c));
        InterpolateFormula(state, view);
        EXPECT_EQ(state.CurrentFormula, nullptr);
        EXPECT_EQ(ReportLines(state.ReportText), (QStringList{QStringLiteral("计算过程："),
                                                             QStringLiteral("公式重现期没有符合要求的，用插值法确定公式")}));
        EXPECT_EQ(view.calls.last(), QStringLiteral("clear"));
        EXPECT_FALSE(view.calls.join('|').contains(QStringLiteral("show")));
    }
}

TEST(InterpolateFormula, ParameterThatIsNotANumberEndsTheCalculation)
{
    AppState state;
    RecordingView view;
    state.InputData = StartInputs();
    state.InputData.A_重现期 = 3;
    // The lower formula's b holds an expression, not a number, and interpolation throws on it.
    state.CityFormulas.push_back(MakeFormula(0x1111, "1000", "0.5", "10+lgP", "0.7", "P=2"));
    state.CityFormulas.push_back(MakeFormula(0x1111, "1300", "0.5", "12", "0.7", "P=5"));
    EXPECT_THROW(InterpolateFormula(state, view), AppError);
}

} // namespace

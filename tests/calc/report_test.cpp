// The result section of the report: formula lines, input lines, q and Q.
#include "calc/CalcReport.h"
#include "CalcFakes.h"
#include "platform/AppError.h"

#include <gtest/gtest.h>

namespace {

QString spaces(int n) { return QString(n, QLatin1Char(' ')); }

struct ReportFixture : ::testing::Test {
    AppState state;
    RecordingView view;

    void SetUp() override { state.InputData = StartInputs(); }

    // Puts one formula into the city and runs ShowFormula and ReportFormula on it.
    void report(std::unique_ptr<TFormulaObject> f)
    {
        state.CityFormulas.push_back(std::move(f));
        state.CurrentFormula = state.CityFormulas.back().get();
        ShowFormula(state, view);
        ReportFormula(state, view);
    }
};

TEST_F(ReportFixture, PublishedExampleLineByLine)
{
    auto f = MakeFormula(0x1111, "2011", "0.811", "8", "0.711");
    f->A_source = QStringLiteral("某市暴雨强度公式编制报告");
    f->A_Area = QStringLiteral("市区");
    f->A_condition = QStringLiteral("P≥1");
    f->A_title = QStringLiteral("重现期1年以上");
    report(std::move(f));

    // With 6 px per Latin character and 12 px per Chinese one, "      重现期         P = 2年"
    // measures 168 px and needs 9 spaces to reach 220; "      流量校正系数k = 1" measures
    // 138 px and needs 14.
    const QStringList expected = {
        QStringLiteral("暴雨强度公式："),
        QStringLiteral("      q=2011(1+0.811lgP)/(t+8)^0.711 (L/s.ha)"),
        QStringLiteral("      公式出处：某市暴雨强度公式编制报告"),
        QStringLiteral("      适用地区：市区"),
        QStringLiteral("      适用条件：重现期1年以上"),
        QStringLiteral("其中："),
        QStringLiteral("      重现期         P = 2年") + spaces(9) + QStringLiteral("  降雨历时 t = 10分钟"),
        QStringLiteral("      流量校正系数k = 1") + spaces(14) + QStringLiteral("汇水面积 F = 500m2 "),
        QStringLiteral("      综合径流系数ψ = 0.65 "),
        QStringLiteral("计算 ： "),
        QStringLiteral("      暴雨强度q = 320.465(L/S.ha)"),
        QStringLiteral("      雨水流量Q = K*ψ*q*F/10000"),
        QStringLiteral("      =1*0.65*320.465*500/10000"),
        QStringLiteral("      =10.42(L/s)"),
    };
    EXPECT_EQ(ReportLines(state.ReportText), expected);
    // The expression that was evaluated, with t and P written in.
    EXPECT_EQ(state.CurrentFormula->A_计算公式, QStringLiteral("2011*(1+0.811*(10g2))/(10+8)^0.711"));
}

TEST_F(ReportFixture, WithoutSourceRegionOrConditionOnlyFormulaAndResultLines)
{
    auto f = MakeFormula(0x1111, "2011", "0.811", "8", "0.711");
    f->A_source = QStringLiteral("  ");
    f->A_Area = QString();
    f->A_condition = QStringLiteral(" ");
    f->A_title = QStringLiteral("title is shown only with a condition");
    report(std::move(f));

    const QStringList lines = ReportLines(state.ReportText);
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[0], QStringLiteral("暴雨强度公式："));
    EXPECT_EQ(lines[1], QStringLiteral("      q=2011(1+0.811lgP)/(t+8)^0.711 (L/s.ha)"));
    EXPECT_EQ(lines[2], QStringLiteral("其中："));
    EXPECT_EQ(lines[10], QStringLiteral("      =10.42(L/s)"));
}

// Formulas whose value is a1 exactly: (t+8)^0 = 1.
TEST_F(ReportFixture, UnitConversionToLitresPerSecondHectare)
{
    struct {
        qint32 type;
        const char *a1;
        const char *q;
        const char *Q;
    } const cases[] = {
        {0x0121, "2", "333.333", "10.83"},  // mm/min: 2 / 0.006
        {0x0131, "60", "166.667", "5.42"},  // mm/h: 60 / 0.006 / 60
        {0x0111, "2", "2", "0.07"},         // L/s.ha: unchanged
        {0x0101, "2", "2", "0.07"},         // no unit bit: unchanged
        {0x0122, "1.2", "200", "6.5"},      // mm/min, the i symbol
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.type);
        state.ReportText.clear();
        report(MakeFormula(k.type, k.a1, "0", "8", "0"));
        const QStringList lines = ReportLines(state.ReportText);
        EXPECT_TRUE(lines.contains(QStringLiteral("      暴雨强度q = %1(L/S.ha)").arg(QLatin1String(k.q))))
            << state.ReportText.toStdString();
        EXPECT_EQ(lines.last(), QStringLiteral("      =%1(L/s)").arg(QLatin1String(k.Q)));
    }
}

TEST_F(ReportFixture, IntensityRoundedHalfUpToThreeDecimalsAndFlowToTwo)
{
    struct {
        double q;
        const char *shown;
        double k, psi, F;
        const char *flow;
    } const cases[] = {
        {2.0625, "2.063", 1, 1, 10000, "2.06"},
        {2.0624, "2.062", 1, 1, 10000, "2.06"},
        {300, "300", 1, 0.5, 1000, "15"},          // whole numbers without a decimal point
        {100, "100", 1, 1, 1125, "11.25"},         // Q 11.25 exactly
        {100, "100", 1, 1, 1005, "10.05"},         // a half of a cent rounds up: 10.05
        {333.3335, "333.334", 1.1, 0.7, 2000, "51.33"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.q);
        state.ReportText.clear();
        state.InputData.A_流量校正系数 = k.k;
        state.InputData.A_综合径流系数 = k.psi;
        state.InputData.A_汇水面积 = k.F;
        ReportResult(state, view, k.q);
        const QStringList lines = ReportLines(state.ReportText);
        ASSERT_EQ(lines.size(), 9);
        EXPECT_EQ(lines[5], QStringLiteral("      暴雨强度q = %1(L/S.ha)").arg(QLatin1String(k.shown)));
        EXPECT_EQ(lines[8], QStringLiteral("      =%1(L/s)").arg(QLatin1String(k.flow)));
    }
}

TEST_F(ReportFixture, EveryLetterTAndPIsReplacedWhateverItsCase)
{
    // a1 written in T and p: 10 * 2 / (10+0)^0 = 20; a letter left in would fail the evaluator.
    report(MakeFormula(0x0111, "T*p", "0", "0", "0"));
    EXPECT_TRUE(ReportLines(state.ReportText).contains(QStringLiteral("      暴雨强度q = 20(L/S.ha)")))
        << state.ReportText.toStdString();
}

TEST_F(ReportFixture, EvaluationErrorWritesNothing)
{
    state.ReportText = QStringLiteral("计算过程：\r\n");
    // Neither style bit: no expression at all.
    EXPECT_THROW(report(MakeFormula(0x1011, "2011", "0.811", "8", "0.711")), AppError);
    EXPECT_EQ(state.ReportText, QStringLiteral("计算过程：\r\n"));
    // The formula was handed to the display before the evaluation failed.
    ASSERT_EQ(view.calls.size(), 1);
    EXPECT_TRUE(view.calls[0].startsWith(QStringLiteral("show ")));
}

TEST(PadToWidth, PadsUntilTheTextReachesTheWidth)
{
    const auto width = [](const QString &s) { return RecordingView::MeasureText(s); };
    EXPECT_EQ(PadToWidth(QStringLiteral("ab"), 24, QLatin1Char(' '), width), QStringLiteral("ab  "));
    EXPECT_EQ(PadToWidth(QStringLiteral("ab"), 25, QLatin1Char(' '), width), QStringLiteral("ab   "));
    EXPECT_EQ(PadToWidth(QStringLiteral("ab"), 23, QLatin1Char('.'), width), QStringLiteral("ab.."));
    EXPECT_EQ(PadToWidth(QStringLiteral("重现期"), 40, QLatin1Char(' '), width), QStringLiteral("重现期 "));
    EXPECT_EQ(PadToWidth(QStringLiteral("重现期"), 43, QLatin1Char(' '), width), QStringLiteral("重现期  "));
    // Already wide enough: unchanged.
    EXPECT_EQ(PadToWidth(QStringLiteral("abcdef"), 30, QLatin1Char(' '), width), QStringLiteral("abcdef"));
    EXPECT_EQ(PadToWidth(QString(), 0, QLatin1Char(' '), width), QString());
}

TEST(PadToWidth, StopsWhenThePadCharacterHasNoWidth)
{
    const auto widthWithoutSpaces = [](const QString &s) { return 6 * int(QString(s).remove(QLatin1Char(' ')).size()); };
    EXPECT_EQ(PadToWidth(QStringLiteral("ab"), 220, QLatin1Char(' '), widthWithoutSpaces), QStringLiteral("ab "));
}

} // namespace

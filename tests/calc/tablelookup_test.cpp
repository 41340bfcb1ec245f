// Intensities tabulated by whole P and t, and the fall-back to the formula.
#include "calc/TableLookup.h"
#include "CalcFakes.h"

#include <gtest/gtest.h>

namespace {

// The city is registered with calcType 3 and id 42, with one substorm row for P 2 and t 10, and
// two formulas; only the first carries a source and an area.
struct TableFixture : ::testing::Test {
    AppState state;
    RecordingView view;
    FakeQueries db;

    void SetUp() override
    {
        state.InputData = StartInputs(QStringLiteral("江苏"), QStringLiteral("南京"));
        db.autoCities[{QStringLiteral("江苏"), QStringLiteral("南京")}] = AutoCityRow{3, 42};
        // Type 0x20 turns the stored 1.2 into 200 (1.2 / 0.006), as the expected lines show.
        db.substorms[{42, 2, 10}] = SubstormRow{0x20, 1.2};
        auto first = MakeFormula(0x1111, "2011", "0.811", "8", "0.711", "P≤10");
        first->A_source = QStringLiteral("南京市暴雨强度公式");
        first->A_Area = QStringLiteral("南京市区");
        state.CityFormulas.push_back(std::move(first));
        auto second = MakeFormula(0x1111, "1500", "0.9", "10", "0.7", "P>10");
        second->A_source = QStringLiteral("另一出处");
        state.CityFormulas.push_back(std::move(second));
    }
};

TEST_F(TableFixture, FoundValueIsConvertedReportedAndCaptioned)
{
    state.CurrentFormula = state.CityFormulas[1].get(); // shown before: provenance still from the first
    TableLookup(state, db, view);

    const QStringList lines = ReportLines(state.ReportText);
    // Fourteen lines: heading, query line, found line, source and area, then the nine result
    // lines. Q = 1*0.65*200*500/10000 = 6.5.
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(lines[0], QStringLiteral("计算过程："));
    EXPECT_EQ(lines[1], QStringLiteral("依据重现期P=2年，降雨历时t=10分钟进行数据库查询……"));
    EXPECT_EQ(lines[2], QStringLiteral("在数据库中查询到江苏-南京暴雨强度：200 (L/s.ha)"));
    EXPECT_EQ(lines[3], QStringLiteral("数据出处：南京市暴雨强度公式"));
    EXPECT_EQ(lines[4], QStringLiteral("适用地区：南京市区"));
    EXPECT_EQ(lines[5], QStringLiteral("其中："));
    EXPECT_EQ(lines[10], QStringLiteral("      暴雨强度q = 200(L/S.ha)"));
    EXPECT_EQ(lines[13], QStringLiteral("      =6.5(L/s)"));
    // Provenance comes from the first formula, so the lookup points CurrentFormula at it.
    EXPECT_EQ(state.CurrentFormula, state.CityFormulas[0].get());
    // A single query, keyed by the autocity id and the whole P and t.
    EXPECT_EQ(db.substormQueries, (QList<std::tuple<qint64, qint64, qint64>>{{42, 2, 10}}));
    // The placeholder after the two formulas is renamed and selected; no formula is drawn.
    EXPECT_EQ(view.calls, (QStringList{QStringLiteral("last 直接查表"), QStringLiteral("select 2"),
                                       QStringLiteral("caption q = 200 (L/s.ha)")}));
}

TEST_F(TableFixture, ValueShownUnroundedInTheFoundLineAndCaption)
{
    struct {
        qint32 type;
        double storm;
        const char *exact;
        const char *rounded;
    } const cases[] = {
        {0x10, 123.45678, "123.45678", "123.457"},
        {0x30, 60, "166.666666666667", "166.667"},
        {0x00, 99.9995, "99.9995", "100"},
        {0x11, 250.5, "250.5", "250.5"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.type);
        view.calls.clear();
        // Each case replaces the row under the same key, so only the type and value change.
        db.substorms[{42, 2, 10}] = SubstormRow{k.type, k.storm};
        TableLookup(state, db, view);
        const QStringList lines = ReportLines(state.ReportText);
        EXPECT_EQ(lines.value(2), QStringLiteral("在数据库中查询到江苏-南京暴雨强度：%1 (L/s.ha)").arg(QLatin1String(k.exact)));
        EXPECT_EQ(lines.value(10), QStringLiteral("      暴雨强度q = %1(L/S.ha)").arg(QLatin1String(k.rounded)));
        EXPECT_EQ(view.calls.value(2), QStringLiteral("caption q = %1 (L/s.ha)").arg(QLatin1String(k.exact)));
    }
}

// The table holds whole years and minutes only; a fractional input is never rounded down to
// a table row but calculated by the formula.
TEST_F(TableFixture, FractionalOrMissingKeyFallsBackToTheFormula)
{
    struct {
        const char *name;
        double P, t;
        const char *queryLine;
        bool queried;
    } const cases[] = {
        {"fractional P", 2.9, 10, "依据重现期P=2.9年，降雨历时t=10分钟进行数据库查询……", false},
        {"fractional t", 2, 10.5, "依据重现期P=2年，降雨历时t=10.5分钟进行数据库查询……", false},
        {"no such row", 3, 10, "依据重现期P=3年，降雨历时t=10分钟进行数据库查询……", true},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        view.calls.clear();
        // The query log is cleared so that each case is judged on its own queries.
        db.substormQueries.clear();
        state.InputData.A_重现期 = k.P;
        state.InputData.A_降雨历时 = k.t;
        // P 2.9, 2 and 3 all satisfy P≤10, so each case falls back to the first formula.
        TableLookup(state, db, view);
        const QStringList lines = ReportLines(state.ReportText);
        ASSERT_GE(lines.size(), 6);
        EXPECT_EQ(lines[0], QStringLiteral("计算过程："));
        EXPECT_EQ(lines[1], QString::fromUtf8(k.queryLine));
        EXPECT_EQ(lines[2], QStringLiteral("没有在数据库中查询到江苏-南京对应暴雨强度,按公式计算"));
        EXPECT_EQ(lines[3], QStringLiteral("暴雨强度公式："));
        EXPECT_EQ(lines[4], QStringLiteral("      q=2011(1+0.811lgP)/(t+8)^0.711 (L/s.ha)"));
        EXPECT_EQ(lines[5], QStringLiteral("      公式出处：南京市暴雨强度公式"));
        EXPECT_EQ(db.substormQueries.isEmpty(), !k.queried);
        EXPECT_EQ(state.CurrentFormula, state.CityFormulas[0].get());
        // The fallback selects the formula in the view before it draws it.
        EXPECT_EQ(view.calls.value(0), QStringLiteral("select 0"));
        EXPECT_TRUE(view.calls.value(1).startsWith(QStringLiteral("show ")));
    }
}

TEST_F(TableFixture, CityWithoutFormulasFoundHasNoProvenance)
{
    // Without formulas the source and area lines are dropped: three lines plus the nine result
    // lines give 12, and the placeholder is selected at index 0.
    state.CityFormulas.clear();
    TableLookup(state, db, view);
    const QStringList lines = ReportLines(state.ReportText);
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[2], QStringLiteral("在数据库中查询到江苏-南京暴雨强度：200 (L/s.ha)"));
    EXPECT_EQ(lines[3], QStringLiteral("其中："));
    EXPECT_EQ(state.CurrentFormula, nullptr);
    EXPECT_EQ(view.calls, (QStringList{QStringLiteral("last 直接查表"), QStringLiteral("select 0"),
                                       QStringLiteral("caption q = 200 (L/s.ha)")}));
}

TEST_F(TableFixture, NothingToFallBackOnStopsAfterTheTwoLines)
{
    struct {
        const char *name;
        bool withFormulas;
    } const cases[] = {{"city without formulas", false}, {"no formula holds", true}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        view.calls.clear();
        if (!k.withFormulas)
            state.CityFormulas.clear();
        state.InputData.A_重现期 = 2.5; // P≤10 would hold: make it fail below
        // With t at 10, "T>100" fails for every formula, so none can be chosen.
        for (auto &f : state.CityFormulas)
            f->A_condition = QStringLiteral("T>100");
        // CurrentFormula points at WorkFormula beforehand, so the nullptr check proves the lookup
        // cleared it.
        state.CurrentFormula = &state.WorkFormula;
        TableLookup(state, db, view);
        // Only the heading, the query line and the not-found line are written; no result follows.
        EXPECT_EQ(ReportLines(state.ReportText),
                  (QStringList{QStringLiteral("计算过程："),
                               QStringLiteral("依据重现期P=2.5年，降雨历时t=10分钟进行数据库查询……"),
                               QStringLiteral("没有在数据库中查询到江苏-南京对应暴雨强度,按公式计算")}));
        EXPECT_EQ(state.CurrentFormula, nullptr);
        EXPECT_EQ(view.calls, QStringList{QStringLiteral("clear")});
    }
}

} // namespace

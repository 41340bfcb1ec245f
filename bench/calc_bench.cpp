// One recalculation of a city calculated by its selected formula (the common case on every
// keystroke), and one of a city whose formula is chosen by conditions with an interval b.
// The database reads come from memory so that only the calculation is measured.
#include "calc/Recalculation.h"

#include <benchmark/benchmark.h>

namespace {

// Discards all display; DoNotOptimize keeps showFormula's argument live, and textWidth assumes 7
// pixels per character, so layout needs no font.
class NullView : public CalcView {
public:
    void showFormula(const FormulaPieces &pieces) override { benchmark::DoNotOptimize(pieces.top.size()); }
    void showTableCaption(const QString &) override {}
    void clearFormulaDisplay() override {}
    void selectFormulaItem(int) override {}
    void setLastFormulaItemText(const QString &) override {}
    int textWidth(const QString &text) override { return int(text.size()) * 7; }
};

// Only autocity answers, with whatever row holds; the other lookups return nothing, so the
// calculation never waits on a database.
class MemoryQueries : public FormulaQueries {
public:
    std::optional<AutoCityRow> row;
    QStringList provinces() override { return {}; }
    std::vector<std::pair<QString, QString>> cityIdPairs(const QString &) override { return {}; }
    std::vector<StormRow> cityFormulas(const QString &, const QString &) override { return {}; }
    std::optional<AutoCityRow> autocity(const QString &, const QString &) override { return row; }
    std::optional<SubstormRow> substorm(qint64, qint64, qint64) override { return std::nullopt; }
};

// Builds one formula with the given b and condition and fixed inputs P = 2, t = 10, k = 1, F =
// 500, ψ = 0.65.
AppState makeState(const QString &b, const QString &condition)
{
    AppState state;
    auto f = std::make_unique<TFormulaObject>();
    f->Formula_Type = 0x1111;
    f->a1 = QStringLiteral("2011");
    f->c = QStringLiteral("0.811");
    f->b = b;
    f->n = QStringLiteral("0.711");
    f->A_source = QStringLiteral("某市暴雨强度公式");
    f->A_Area = QStringLiteral("市区");
    f->A_condition = condition;
    f->A_title = condition;
    state.CityFormulas.push_back(std::move(f));
    state.InputData.Province = QStringLiteral("某省");
    state.InputData.City = QStringLiteral("某市");
    state.InputData.A_重现期 = 2;
    state.InputData.A_降雨历时 = 10;
    state.InputData.A_流量校正系数 = 1;
    state.InputData.A_汇水面积 = 500;
    state.InputData.A_综合径流系数 = 0.65;
    return state;
}

void BM_RunCalculationSelectedFormula(benchmark::State &bs)
{
    // A plain b and an empty condition make the selected-formula case.
    AppState state = makeState(QStringLiteral("8"), QString());
    MemoryQueries db;
    NullView view;
    for (auto _ : bs) {
        // Item 0 is the only formula in CityFormulas.
        RunCalculation(state, db, view, 0);
        benchmark::DoNotOptimize(state.ReportText.size());
    }
}
BENCHMARK(BM_RunCalculationSelectedFormula)->Unit(benchmark::kMicrosecond);

void BM_RunCalculationByConditions(benchmark::State &bs)
{
    // A b with lgP and a condition make the case where the formula is chosen by conditions.
    AppState state = makeState(QStringLiteral("8+2lgP"), QStringLiteral("P≥1|T≤120"));
    MemoryQueries db;
    // A set row makes autocity return a value for any province and city.
    db.row = AutoCityRow{2, 1};
    NullView view;
    for (auto _ : bs) {
        RunCalculation(state, db, view, 0);
        benchmark::DoNotOptimize(state.ReportText.size());
    }
}
BENCHMARK(BM_RunCalculationByConditions)->Unit(benchmark::kMicrosecond);

} // namespace

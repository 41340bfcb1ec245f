// Calc on the five sample calculation texts (P = 2, t = 10), next to muparser parsing and
// evaluating the same expressions each time, so that one run shows the ratio.
#include "formula/UnitFormula.h"

#include <QString>
#include <array>
#include <benchmark/benchmark.h>
#include <cmath>
#include <muParser.h>

namespace {

struct SampleExpression {
    const char16_t *ours;
    const char *muparser; // 10gx as log10(x), egx as ln(x)/ln(2.71828)
};

const std::array<SampleExpression, 5> kSamples {{
    {u"2011*(1+0.811*(10g2))/(10+8)^0.711", "2011*(1+0.811*(log10(2)))/(10+8)^0.711"},
    {u"10.2*(1+0.75*(eg2))/(10-2)^0.65", "10.2*(1+0.75*(ln(2)/ln(2.71828)))/(10-2)^0.65"},
    {u"1700/(10+10)^0.7", "1700/(10+10)^0.7"},
    {u"(1500+1200*(10g2))/(10+8)^0.7", "(1500+1200*(log10(2)))/(10+8)^0.7"},
    {u"45*(1+0.9*(10g2))/(10+12)^0.8", "45*(1+0.9*(log10(2)))/(10+12)^0.8"},
}};

// Both must compute the same value, or the comparison means nothing.
bool sameResults(benchmark::State &state, const SampleExpression &sample)
{
    TFormula formula;
    mu::Parser parser;
    parser.SetExpr(sample.muparser);
    const double ours = formula.Calc(QString::fromUtf16(sample.ours));
    const double theirs = parser.Eval();
    if (std::fabs(ours - theirs) > 1e-9 * std::fabs(theirs)) {
        state.SkipWithError("the evaluator and muparser disagree");
        return false;
    }
    return true;
}

void BM_EvaluatorCalc(benchmark::State &state)
{
    const SampleExpression &sample = kSamples[static_cast<size_t>(state.range(0))];
    if (!sameResults(state, sample))
        return;
    const QString text = QString::fromUtf16(sample.ours);
    TFormula formula;
    for (auto _ : state)
        benchmark::DoNotOptimize(formula.Calc(text));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluatorCalc)->DenseRange(0, 4);

// As the program uses it: a fresh evaluator for every evaluation.
void BM_EvaluatorCreateAndCalc(benchmark::State &state)
{
    const QString text = QString::fromUtf16(kSamples[static_cast<size_t>(state.range(0))].ours);
    for (auto _ : state) {
        TFormula formula;
        benchmark::DoNotOptimize(formula.Calc(text));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluatorCreateAndCalc)->DenseRange(0, 4);

void BM_MuparserSetExprEval(benchmark::State &state)
{
    const SampleExpression &sample = kSamples[static_cast<size_t>(state.range(0))];
    if (!sameResults(state, sample))
        return;
    const mu::string_type text = sample.muparser;
    mu::Parser parser;
    for (auto _ : state) {
        parser.SetExpr(text);
        benchmark::DoNotOptimize(parser.Eval());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MuparserSetExprEval)->DenseRange(0, 4);

// Time against nesting depth: the reported complexity should be O(N).
void BM_EvaluatorNestedParentheses(benchmark::State &state)
{
    const auto depth = static_cast<qsizetype>(state.range(0));
    const QString text = QString(depth, u'(') + QStringLiteral("1+(2") + QString(depth + 1, u')');
    TFormula formula;
    for (auto _ : state)
        benchmark::DoNotOptimize(formula.Calc(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EvaluatorNestedParentheses)->RangeMultiplier(8)->Range(64, 1 << 18)->Complexity(benchmark::oN);

// A long sum: operators leave the stack one by one.
void BM_EvaluatorLongSum(benchmark::State &state)
{
    const auto terms = static_cast<qsizetype>(state.range(0));
    QString text = QStringLiteral("1");
    for (qsizetype i = 1; i < terms; ++i)
        text += QStringLiteral("+1.5*2");
    TFormula formula;
    for (auto _ : state)
        benchmark::DoNotOptimize(formula.Calc(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EvaluatorLongSum)->RangeMultiplier(8)->Range(64, 1 << 18)->Complexity(benchmark::oN);

} // namespace

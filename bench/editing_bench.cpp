// The custom-line edits of the add and delete commands on files of growing size.
#include "editing/UserFormulaLines.h"

#include <benchmark/benchmark.h>

namespace {

// A file of n user formulas in 50 cities, with a comment every 100 lines and the hidden-ids line.
QStringList customFile(int n)
{
    QStringList lines{QStringLiteral("0|12|37")};
    for (int i = 0; i < n; ++i) {
        if (i % 100 == 0)
            lines << QStringLiteral("// block %1").arg(i);
        lines << QStringLiteral("%1|省%2|市%3|4369|2011|0.811||8|0.711").arg(50001 + i).arg(i % 5).arg(i % 50);
    }
    return lines;
}

void BM_NextFreeUserId(benchmark::State &state)
{
    const QStringList lines = customFile(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(UserFormulaLines::nextFreeUserId(lines));
    state.SetItemsProcessed(state.iterations() * lines.size());
}
BENCHMARK(BM_NextFreeUserId)->Arg(100)->Arg(10000);

void BM_DeleteFormulaLines(benchmark::State &state)
{
    const QStringList lines = customFile(int(state.range(0)));
    for (auto _ : state) {
        QStringList copy = lines;
        benchmark::DoNotOptimize(UserFormulaLines::removeFormulaLines(copy, QStringLiteral("50010"),
                                                                      QStringLiteral("省0"), QStringLiteral("市10")));
        UserFormulaLines::hideDatabaseId(copy, QStringLiteral("5"));
    }
    state.SetItemsProcessed(state.iterations() * lines.size());
}
BENCHMARK(BM_DeleteFormulaLines)->Arg(100)->Arg(10000);

} // namespace

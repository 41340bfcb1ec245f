#pragma once
// pluvexa-calc: the window's report for one selection, without a window. It goes through
// the same logic as the window (OpenFormulaDatabase, the navigation lists, RunCalculation)
// and measures the report's padding in the window's font, so the texts are the same.
#include <QStringList>
#include <cstdio>

// Runs the command with its arguments (without the program name). Writes the report or
// the list to `out`, messages to `err` (UTF-8). Returns the exit status: 0 done,
// 1 "出错：" + message (bad number, unknown province/city/formula, evaluation error),
// 2 bad arguments.
int RunCalcCommand(const QStringList &args, std::FILE *out, std::FILE *err);

#pragma once
// The result section of the calculation report: the formula lines (ReportFormula) and the
// input and result lines (ReportResult), appended to state.ReportText, every line ended
// by "\r\n". ShowFormula is the display step that every path runs right before
// ReportFormula: it rebuilds the formula's texts and hands the label texts to the view.
#include "calc/Recalculation.h"

#include <functional>

// Width in pixels to which the first column of the input lines is padded.
inline constexpr int ReportColumnWidth = 220;

// text followed by as many ch as needed for textWidth(result) >= width.
QString PadToWidth(const QString &text, int width, QChar ch,
                   const std::function<int(const QString &)> &textWidth);


// True when nothing but blanks (characters up to the space) is left after trimming.
bool IsBlankText(const QString &text);

// Requires state.CurrentFormula.
void ShowFormula(AppState &state, CalcView &view);

// Evaluates state.CurrentFormula (A_计算公式 with t and P substituted), converts the value
// to L/s·ha and appends the formula lines, then ReportResult. Requires state.CurrentFormula
// and a preceding ShowFormula. An evaluator error propagates before anything is appended.
void ReportFormula(AppState &state, CalcView &view);

// Appends the input lines, q rounded to three decimals and Q = k*ψ*q*F/10000 rounded to
// two. q is in L/s·ha, not yet rounded.
void ReportResult(AppState &state, CalcView &view, double q);

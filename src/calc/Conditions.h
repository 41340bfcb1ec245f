#pragma once
// Choosing a city's formula by its conditions of validity (items such as P≥2|T≤120) and
// evaluating parameters written in P and t (interval variables) into state.WorkFormula.
#include "calc/Recalculation.h"

// Sets state.CurrentFormula to the first formula of state.CityFormulas whose condition
// items all hold for P and t (an empty condition always holds) and selects its item in the
// view; its interval variables are evaluated (CurrentFormula may then be &WorkFormula).
// CurrentFormula is nullptr when no formula holds. A condition value that is not a number
// raises AppError.
void SelectFormulaByConditions(AppState &state, CalcView &view);

// When a parameter of state.CurrentFormula mentions P or T: copies the formula into
// WorkFormula, makes that current, and evaluates every non-blank parameter, writing the
// "区间变量计算：" section.
void EvaluateIntervalVariables(AppState &state);

// Substitutes P and t into one parameter text, evaluates it and appends the value (pattern
// ###0.#####) and a line end to the report; returns the value text.
QString EvaluateParameter(AppState &state, const QString &parameter);

// Chooses the formula by its conditions, then shows and reports it; when none holds, clears
// the formula display and reports nothing more.
void ReportFormulaByConditions(AppState &state, CalcView &view);

// The path for calc_type 2 and 4.
void CalculateByConditions(AppState &state, CalcView &view);

#pragma once
// The calc_type 1 path: cities that publish one formula per return period. The formula
// whose condition holds is used; otherwise a(1), b and n are interpolated (or extrapolated)
// linearly in P between two neighbouring formulas into state.WorkFormula.
#include "calc/Recalculation.h"

void InterpolateFormula(AppState &state, CalcView &view);

// Fills state.WorkFormula from the lower formula (type, c, source, region), titles it
// "P=<P>", clears a1c, interpolates a1, b and n, and makes it the current formula.
// The P of a formula is its A_condition from the third character on; a value that is not
// a number raises AppError.
void BuildInterpolatedFormula(AppState &state, const TFormulaObject &lower, const TFormulaObject &upper);

// (yHi - yLo) / (pHi - pLo) * (p - pLo) + yLo in the pattern ###0.#####.
QString InterpolateValue(double yLo, double yHi, double p, double pLo, double pHi);

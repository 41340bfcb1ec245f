#pragma once
// The calc_type 3 path: the intensity tabulated in substorm for whole-number P and t,
// otherwise the city's formula chosen by its conditions.
#include "calc/Recalculation.h"

void TableLookup(AppState &state, FormulaQueries &db, CalcView &view);

#include "calc/Recalculation.h"

void RunCalculation(AppState &state, FormulaQueries &, CalcView &, int)
{
    state.ReportText.clear();
}

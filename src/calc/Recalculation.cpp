/*
 * Starts a recalculation. It clears the report, looks up the city's autocity row and either uses
 * the formula item the user selected or hands over to the path that row's calc_type names.
 */
#include "calc/Recalculation.h"

#include "calc/CalcReport.h"
#include "calc/Conditions.h"
#include "calc/Interpolation.h"
#include "calc/TableLookup.h"

void RunCalculation(AppState &state, FormulaQueries &db, CalcView &view, int selectedFormulaItem)
{
    state.ReportText.clear();
    // With no autocity row, the formula comes straight from the user's selection in the list.
    const std::optional<AutoCityRow> autoCity = db.autocity(state.InputData.Province, state.InputData.City);

    if (!autoCity) {
        // Both -1 (nothing selected) and an index past the list, such as the placeholder item at
        // CityFormulas.size(), count as no formula.
        const bool valid = selectedFormulaItem >= 0
                           && static_cast<size_t>(selectedFormulaItem) < state.CityFormulas.size();
        if (!valid) {
            state.CurrentFormula = nullptr;
            view.clearFormulaDisplay();
            return;
        }
        state.CurrentFormula = state.CityFormulas[static_cast<size_t>(selectedFormulaItem)].get();
        // Drawn first, so that the formula is on screen when its evaluation fails.
        ShowFormula(state, view);
        ReportFormula(state, view);
        return;
    }

    switch (autoCity->calc_type) {
    case 1:
        InterpolateFormula(state, view);
        break;
    case 2:
    case 4:
        CalculateByConditions(state, view);
        break;
    case 3:
        TableLookup(state, db, view);
        break;
    default:
        break; // an unknown kind of city is not calculated
    }
}

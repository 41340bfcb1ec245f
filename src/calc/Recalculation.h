#pragma once
// The calculation paths behind Recalculate. The window reads the five inputs into
// state.InputData (and the selected province and city), then calls RunCalculation, which
// picks the path by the city's autocity row, writes state.ReportText and tells the view
// what to draw as it goes. Errors (evaluator, number conversion, database) are raised as
// AppError; the view has then already received what was done before the error.
#include "data/AppState.h"
#include "data/FormulaQueries.h"
#include "display/FormulaText.h"

// What a calculation path asks of the window (or of pluvexa-calc, or of a test).
class CalcView {
public:
    virtual ~CalcView() = default;
    // ShowFormula: draw the fraction from these label texts (labels visible, caption empty).
    virtual void showFormula(const FormulaPieces &pieces) = 0;
    // Table mode: hide the fraction labels and show one caption line in the panel.
    virtual void showTableCaption(const QString &caption) = 0;
    // No formula applies: clear the fraction so no stale formula stays on screen.
    virtual void clearFormulaDisplay() = 0;
    // Select an item of ComboBoxFormulaInCity without firing its change handler.
    virtual void selectFormulaItem(int index) = 0;
    // Replace the text of the last (placeholder) item of ComboBoxFormulaInCity.
    virtual void setLastFormulaItemText(const QString &text) = 0;
    // Pixel width of a text in the main window's font (for PadToWidth).
    virtual int textWidth(const QString &text) = 0;
};

// Steps 5 to 7 of Recalculate. selectedFormulaItem is the index of the selected item of
// ComboBoxFormulaInCity (-1 for none); for a city without autocity row its formula is
// state.CityFormulas[selectedFormulaItem].
void RunCalculation(AppState &state, FormulaQueries &db, CalcView &view, int selectedFormulaItem);

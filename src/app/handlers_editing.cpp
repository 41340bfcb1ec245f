// Handlers of the formula editing commands and the picture export, attached to the main window.
#include "app/UnitRozavOzad.h"

#include "display/FormulaPanel.h"
#include "display/PictureExport.h"
#include "display/PictureFileChooser.h"
#include "editing/UserFormulaWindow.h"

#include <QComboBox>
#include <QListWidget>

namespace {

// Builds a fresh set of parts on every call: the window's state, prompter, the three list
// controls, and callbacks into the window's own navigation methods. The lambdas capture the window
// by reference, so they are valid only while the window exists.
UserFormulaWindow &userFormulas(TFormRozavOzad &w)
{
    UserFormulaWindowParts parts;
    parts.window = &w;
    parts.state = &w.state();
    parts.prompter = &w.prompter();
    parts.provinces = w.ListBoxProvince;
    parts.cities = w.ListBoxCity;
    parts.formulas = w.ComboBoxFormulaInCity;
    parts.openFormulaDatabase = [&w] { w.OpenFormulaDatabase(); };
    parts.provinceClick = [&w] { w.ListBoxProvinceClick(); };
    parts.cityClick = [&w] { w.ListBoxCityClick(); };
    parts.formulaChange = [&w] { w.ComboBoxFormulaInCityChange(); };
    return UserFormulaWindow::of(parts);
}

} // namespace

void TFormRozavOzad::buttonAddClick(QObject *Sender)
{
    // The sender's tag chooses add (1) or modify (2).
    userFormulas(*this).commands().buttonAddClick(tagOf(Sender));
}

void TFormRozavOzad::Menu_DelCurrentFormulaClick(QObject *Sender)
{
    Q_UNUSED(Sender);
    userFormulas(*this).commands().Menu_DelCurrentFormulaClick();
}

void TFormRozavOzad::BMP1Click(QObject *Sender)
{
    // The save dialog is created on first use and then reused on later exports.
    QtPictureFileChooser chooser(FileSaveDialog1());
    // The tag chooses the picture format: BMP 1, JPG 2, PNG 3. Province and city come from the
    // stored inputs, and the formula name comes from the combo box text.
    PictureExport(PanelFormula, chooser, m_opener)
        .BMP1Click(tagOf(Sender), m_state.InputData.Province, m_state.InputData.City,
                   ComboBoxFormulaInCity->currentText());
}

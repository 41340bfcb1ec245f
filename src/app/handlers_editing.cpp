// Handlers of the formula editing commands and the picture export, attached to the main window.
#include "app/UnitRozavOzad.h"

void TFormRozavOzad::buttonAddClick(QObject *Sender)
{
    Q_UNUSED(Sender); // add (tag 1) or modify (tag 2): not wired yet
}

void TFormRozavOzad::Menu_DelCurrentFormulaClick(QObject *Sender)
{
    Q_UNUSED(Sender); // delete the selected user formula: not wired yet
}

void TFormRozavOzad::BMP1Click(QObject *Sender)
{
    Q_UNUSED(Sender); // save the formula picture (tag 1 BMP, 2 JPG, 3 PNG): not wired yet
}

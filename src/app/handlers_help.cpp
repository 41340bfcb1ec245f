// Handlers of the help commands and the parameter pictures, attached to the main window.
#include "app/UnitRozavOzad.h"

void TFormRozavOzad::Menu_help1Click(QObject *Sender)
{
    Q_UNUSED(Sender); // open the manual: not wired yet
}

void TFormRozavOzad::Menu_AboutClick(QObject *Sender)
{
    Q_UNUSED(Sender); // the About box: not wired yet
}

void TFormRozavOzad::Menu_AddQQClick(QObject *Sender)
{
    Q_UNUSED(Sender); // open the discussion group's join page: not wired yet
}

void TFormRozavOzad::SpeedButton1Click(QObject *Sender)
{
    Q_UNUSED(Sender); // the hint picture of input row 1 to 5 (by tag): not wired yet
}

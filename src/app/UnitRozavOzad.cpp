#include "app/UnitRozavOzad.h"

TFormRozavOzad::TFormRozavOzad(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("TarnwickPluvexa"));
}

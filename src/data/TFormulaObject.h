#pragma once
#include <QString>
#include <QtGlobal>

// One rainstorm intensity formula, from the database or from the custom formula file.
// A plain record: fields are copied one by one where a formula is duplicated.
class TFormulaObject {
public:
    QString id;          // decimal text: database id (< 50000) or user id (50001 and up)
    QString a1;          // parameters as text: a number, or an expression in P and T
    QString c;
    QString a1c;
    QString b;
    QString n;
    qint32 Formula_Type = 0; // symbol, unit, style and logarithm bits (FormulaType.h)
    QString A_Area;
    QString A_source;
    QString A_title;
    QString A_condition;
    QString A_显示公式;      // built by the formula display, never stored
    QString A_计算公式;      // expression in P and t for TFormula, built by the formula display
};

#pragma once
// The arithmetic expression evaluator through which all formula arithmetic goes.
// Operators + - * / ^ and the two-operand logarithm g (10gP = lg P), all left-associative;
// no unary minus; division by exactly zero gives 0; constants "∏" and "e".
// Calc raises AppError with the evaluator's message on any failure and never returns
// NaN or an infinity.
#include <QHash>
#include <QString>

class TFormula {
public:
    TFormula();
    virtual ~TFormula();
    double Calc(const QString &AFormulaStr);

private:
    QHash<QString, double> ConstValue;
};

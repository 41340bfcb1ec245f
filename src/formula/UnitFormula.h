#pragma once
// The arithmetic expression evaluator through which all formula arithmetic goes.
// Operators + - * / ^ and the two-operand logarithm g (10gP = lg P), all left-associative;
// no unary minus; division by exactly zero gives 0; constants "∏" and "e".
// Calc raises AppError with the evaluator's message on any failure and never returns
// NaN or an infinity.
//
// Calc works in two passes: ToPostfix turns the text into a postfix token list (shunting-yard),
// EvaluatePostfix runs it on a value stack. Tokens are views into the text, and the working
// containers start in a buffer on the stack, so an ordinary expression costs no allocation.
#include <QHash>
#include <QString>
#include <QStringView>

class TFormula {
public:
    TFormula();
    virtual ~TFormula();
    double Calc(const QString &AFormulaStr);

private:
    struct Token;
    struct Workspace;

    void ToPostfix(QStringView text, Workspace &work) const;
    double EvaluatePostfix(QStringView text, Workspace &work) const;
    double OperandValue(QStringView token) const;
    static bool IsNumber(QStringView token);
    static bool IsOperandChar(char16_t c);
    static int Priority(char16_t c);
    static double ApplyOperator(char16_t op, double left, double right);

    QHash<QString, double> ConstValue;
};

/*
 * Turns a formula record's parameters and type bits into the five panel label texts, a one-line
 * display text and an expression for the evaluator. The type bits choose the prefix, unit,
 * logarithm and one of two numerator styles; without a style only prefix, denominator and unit are
 * set. The expression then has lg and ln rewritten into the evaluator's g operator before it is
 * stored.
 */
#include "display/FormulaText.h"
#include "platform/TextTrim.h"

#include "data/FormulaType.h"

namespace {

// The evaluator knows logarithms only as the two-operand operator g (10gx, egx).
QString rewriteLogarithms(QString expr)
{
    // Only lgP is rewritten here, e.g. "0.811*lgP" becomes "0.811*(10gP)".
    expr.replace(QStringLiteral("lgP"), QStringLiteral("(10gP)"), Qt::CaseInsensitive);

    // Each "ln" becomes "(eg" below; its bracket closes together with the first ")" after it.
    const QString ln = QStringLiteral("ln");
    qsizetype at = expr.indexOf(ln, 0, Qt::CaseSensitive);
    while (at >= 0) {
        const qsizetype close = expr.indexOf(QLatin1Char(')'), at);
        if (close < 0)
            break; // nothing to close against: the evaluator will reject the text
        // Example: in "a*(1+c*lnP)/(t+b)^n" the first ")" after ln closes (1+c*lnP); a second ")"
        // goes there, and the replace below gives "a*(1+c*(egP))/(t+b)^n".
        expr.insert(close, QLatin1Char(')'));
        // Searching again from close skips the bracket just inserted.
        at = expr.indexOf(ln, close, Qt::CaseSensitive);
    }

    expr.replace(ln, QStringLiteral("(eg"), Qt::CaseInsensitive);
    return expr;
}

} // namespace

FormulaPieces BuildFormulaTexts(TFormulaObject &f)
{
    const qint32 type = f.Formula_Type;

    QString prefix;
    switch (formulaSymbol(type)) {
    case FormulaSymbol::I: prefix = QStringLiteral("i="); break;
    case FormulaSymbol::Q: prefix = QStringLiteral("q="); break;
    case FormulaSymbol::None: break;
    }

    QString logText;
    switch (formulaLog(type)) {
    case FormulaLog::Lg: logText = QStringLiteral("lg"); break;
    case FormulaLog::Ln: logText = QStringLiteral("ln"); break;
    case FormulaLog::None: break;
    }

    QString unitText;
    switch (formulaUnit(type)) {
    case FormulaUnit::MmH: unitText = QStringLiteral("(mm/h)"); break;
    case FormulaUnit::MmMin: unitText = QStringLiteral("(mm/min)"); break;
    case FormulaUnit::LsHa: unitText = QStringLiteral("(L/s.ha)"); break;
    case FormulaUnit::None: break;
    }

    const bool hasSign = f.b.startsWith(QLatin1Char('+')) || f.b.startsWith(QLatin1Char('-'));
    // A b without a sign gets "+": b "8" gives "(t+8)", b "-2" gives "(t-2)".
    const QString signedB = hasSign ? f.b : QStringLiteral("+") + f.b;
    const QString denominator = QStringLiteral("(t") + signedB + QStringLiteral(")");

    FormulaPieces pieces;
    pieces.left = prefix;
    pieces.bottom1 = denominator; // shown for every style, even when there is no formula
    pieces.right = unitText;

    QString display;
    QString calculation;
    switch (formulaStyle(type)) {
    case FormulaStyle::Two:
        pieces.top = f.a1 + QStringLiteral("+") + f.a1c + logText + QStringLiteral("P");
        pieces.bottom2 = f.n;
        display = QStringLiteral("(") + f.a1 + QStringLiteral("+") + f.a1c + logText + QStringLiteral("P)/")
                  + denominator + QStringLiteral("^") + f.n;
        calculation = QStringLiteral("(") + f.a1 + QStringLiteral("+") + f.a1c + QStringLiteral("*") + logText
                      + QStringLiteral("P)/") + denominator + QStringLiteral("^") + f.n;
        break;
    case FormulaStyle::One:
        pieces.bottom2 = f.n;
        // A c of "0", blanks ignored, drops the (1+c·log P) factor, so display and calculation are
        // the same text.
        if (trimBlanks(f.c) == QLatin1String("0")) {
            pieces.top = f.a1;
            display = f.a1 + QStringLiteral("/") + denominator + QStringLiteral("^") + f.n;
            calculation = display;
        } else {
            pieces.top = f.a1 + QStringLiteral("(1+") + f.c + logText + QStringLiteral("P)");
            display = pieces.top + QStringLiteral("/") + denominator + QStringLiteral("^") + f.n;
            // Example type 0x1112 (i, L/s·ha, style one, lg) with a1 2011, c 0.811, b 8, n 0.711
            // gives 2011*(1+0.811*lgP)/(t+8)^0.711, stored as 2011*(1+0.811*(10gP))/(t+8)^0.711.
            calculation = f.a1 + QStringLiteral("*(1+") + f.c + QStringLiteral("*") + logText + QStringLiteral("P)/")
                          + denominator + QStringLiteral("^") + f.n;
        }
        break;
    case FormulaStyle::None:
        break;
    }

    // Without a style display is empty, so the text is just prefix, a space and unit, and the
    // calculation is empty.
    f.A_显示公式 = prefix + display + QStringLiteral(" ") + unitText;
    f.A_计算公式 = rewriteLogarithms(calculation);
    return pieces;
}

int CentredDenominatorWidth(int W, int w1, int w2)
{
    // Integer division truncates toward zero, e.g. (10-20-5)/2+20 = -7+20 = 13, not -8+20.
    return (W - w1 - w2) / 2 + w1;
}

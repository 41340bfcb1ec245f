/*
 * Builds the calculation report and passes the formula to the view, with all text collected in
 * state.ReportText. ReportFormula puts the inputs into the formula's expression, evaluates it with
 * TFormula and converts the value by formula type. It then appends the formula lines and calls
 * ReportResult. ReportResult appends the input lines, padded to ReportColumnWidth using the view's
 * pixel widths, followed by the rounded intensity and flow. Nothing here clears ReportText: each
 * call appends, so whoever starts a calculation resets the text first.
 */
#include "calc/CalcReport.h"

#include "data/FormulaType.h"
#include "formula/UnitFormula.h"
#include "platform/NumberFormat.h"

namespace {
const QString LineEnd = QStringLiteral("\r\n");
}

QString PadToWidth(const QString &text, int width, QChar ch,
                   const std::function<int(const QString &)> &textWidth)
{
    QString result = text;
    int current = textWidth(result);
    // Characters are added one at a time until the width is reached. For example, text 200 px
    // wide, width 220 and a 4 px space gives five spaces, for 220 px.
    while (current < width) {
        result += ch;
        const int next = textWidth(result);
        if (next <= current)
            break; // a character of no width would never reach the goal
        current = next;
    }
    return result;
}


bool IsBlankText(const QString &text)
{
    // Any character above 0x20 makes the text non-blank, so an empty string counts as blank.
    for (const QChar c : text)
        if (c.unicode() > 0x20)
            return false;
    return true;
}

void ShowFormula(AppState &state, CalcView &view)
{
    const FormulaPieces pieces = BuildFormulaTexts(*state.CurrentFormula);
    view.showFormula(pieces);
}

void ReportFormula(AppState &state, CalcView &view)
{
    TFormulaObject &f = *state.CurrentFormula;
    const TInputData &in = state.InputData;

    // T and P are replaced in either case, at every place they occur. The substituted text is
    // written back into the current formula itself, not into a copy.
    QString expr = f.A_计算公式;
    expr.replace(QLatin1Char('T'), formatGeneral(in.A_降雨历时), Qt::CaseInsensitive);
    expr.replace(QLatin1Char('P'), formatGeneral(in.A_重现期), Qt::CaseInsensitive);
    f.A_计算公式 = expr;

    double value = 0;
    {
        TFormula evaluator;
        value = evaluator.Calc(expr);
    }
    // The result is q in L/s·ha, whatever unit the formula type produces.
    const double q = ApplyUnitConversion(f.Formula_Type, value);

    QString &r = state.ReportText;
    r += QStringLiteral("暴雨强度公式：") + LineEnd;
    r += QStringLiteral("      ") + f.A_显示公式 + LineEnd;
    if (!IsBlankText(f.A_source))
        r += QStringLiteral("      公式出处：") + f.A_source + LineEnd;
    if (!IsBlankText(f.A_Area))
        r += QStringLiteral("      适用地区：") + f.A_Area + LineEnd;
    if (!IsBlankText(f.A_condition))
        r += QStringLiteral("      适用条件：") + f.A_title + LineEnd;

    ReportResult(state, view, q);
}

void ReportResult(AppState &state, CalcView &view, double q)
{
    const TInputData &in = state.InputData;
    const double P = in.A_重现期;
    const double t = in.A_降雨历时;
    const double k = in.A_流量校正系数;
    const double F = in.A_汇水面积;
    const double psi = in.A_综合径流系数;
    const auto width = [&view](const QString &s) { return view.textWidth(s); };

    QString &r = state.ReportText;
    r += QStringLiteral("其中：") + LineEnd;
    r += PadToWidth(QStringLiteral("      重现期         P = ") + formatGeneral(P) + QStringLiteral("年"),
                    ReportColumnWidth, QLatin1Char(' '), width)
         + QStringLiteral("  降雨历时 t = ") + formatGeneral(t) + QStringLiteral("分钟") + LineEnd;
    r += PadToWidth(QStringLiteral("      流量校正系数k = ") + formatGeneral(k), ReportColumnWidth,
                    QLatin1Char(' '), width)
         + QStringLiteral("汇水面积 F = ") + formatGeneral(F) + QStringLiteral("m2 ") + LineEnd;
    r += QStringLiteral("      综合径流系数ψ = ") + formatGeneral(psi) + QStringLiteral(" ") + LineEnd;

    // Flow uses the rounded q so the printed product can be checked by hand. For example, q =
    // 185.4567 gives 185.457; with k = 1, ψ = 0.6 and F = 20000, that is 222.5484, which rounds to
    // 222.55.
    const double qRounded = RoundHalfUp(3, q);
    double flow = k * psi * qRounded * F / 10000;
    flow = RoundHalfUp(2, flow);

    r += QStringLiteral("计算 ： ") + LineEnd;
    r += QStringLiteral("      暴雨强度q = ") + formatGeneral(qRounded) + QStringLiteral("(L/S.ha)") + LineEnd;
    r += QStringLiteral("      雨水流量Q = K*ψ*q*F/10000") + LineEnd;
    r += QStringLiteral("      =") + formatGeneral(k) + QStringLiteral("*") + formatGeneral(psi) + QStringLiteral("*")
         + formatGeneral(qRounded) + QStringLiteral("*") + formatGeneral(F) + QStringLiteral("/10000") + LineEnd;
    r += QStringLiteral("      =") + formatGeneral(flow) + QStringLiteral("(L/s)") + LineEnd;
}

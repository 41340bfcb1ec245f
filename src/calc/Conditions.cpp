/*
 * Chooses a city's formula by the condition items stored with it and turns parameters written in P
 * and t into numbers. CalculateByConditions starts the report, and ReportFormulaByConditions
 * selects a formula, then shows and reports it. Selection walks state.CityFormulas in order and
 * stops at the first formula whose condition holds. It selects that formula's view item and
 * evaluates its interval variables. Those are evaluated in state.WorkFormula, which then becomes
 * CurrentFormula, so the database formula keeps its original parameter texts. Each value is
 * appended to the report as soon as it is computed.
 */
#include "calc/Conditions.h"
#include "platform/TextTrim.h"

#include "calc/CalcReport.h"
#include "formula/UnitFormula.h"
#include "platform/NumberFormat.h"

namespace {

const QString LineEnd = QStringLiteral("\r\n");

enum class Op { Eq, Gt, Ge, Lt, Le };

struct Operator {
    QString text;
    Op op;
};

// Order matters: the first operator an item contains decides.
const Operator POperators[] = {
    {QStringLiteral("P="), Op::Eq}, {QStringLiteral("P>"), Op::Gt}, {QStringLiteral("P\u2265"), Op::Ge},
    {QStringLiteral("P<"), Op::Lt}, {QStringLiteral("P\u2264"), Op::Le},
};
const Operator TOperators[] = {
    {QStringLiteral("T="), Op::Eq}, {QStringLiteral("T>"), Op::Gt}, {QStringLiteral("T\u2265"), Op::Ge},
    {QStringLiteral("T<"), Op::Lt}, {QStringLiteral("T\u2264"), Op::Le},
};

// Eq is exact floating-point equality, so P=2 holds only for an input of exactly 2.
bool compare(Op op, double x, double value)
{
    switch (op) {
    case Op::Eq: return x == value;
    case Op::Gt: return x > value;
    case Op::Ge: return x >= value;
    case Op::Lt: return x < value;
    case Op::Le: return x <= value;
    }
    return false;
}

// 1 when the first operator of the list found in the item holds for x, else 0.
template <size_t N>
int holds(const Operator (&ops)[N], const QString &item, double x, double value)
{
    // An item that contains no operator from this list adds nothing.
    for (const Operator &o : ops)
        if (item.contains(o.text))
            return compare(o.op, x, value) ? 1 : 0;
    return 0;
}

// Every item must add at least one, so an item with neither a P nor a T operator makes the whole
// condition fail. For example, "p≥2|t≤120" with P = 3 and t = 60 gives 1 + 1 = 2 items satisfied,
// which equals 2, so it holds.
bool conditionsHold(const QString &condition, double P, double t)
{
    if (condition.isEmpty())
        return true;
    const QStringList items = condition.split(QLatin1Char('|'));
    int satisfied = 0;
    for (const QString &raw : items) {
        const QString item = raw.toUpper();
        // The value is read after the two-character prefix, such as "P≥".
        const double value = parseDecimal(item.mid(2));
        satisfied += holds(POperators, item, P, value);
        satisfied += holds(TOperators, item, t, value);
    }
    return satisfied == items.size();
}

bool mentionsPOrT(const QString &s)
{
    return s.contains(QLatin1Char('P'), Qt::CaseInsensitive) || s.contains(QLatin1Char('T'), Qt::CaseInsensitive);
}

} // namespace

void SelectFormulaByConditions(AppState &state, CalcView &view)
{
    // Cleared first, so a caller sees nullptr when no formula matches.
    state.CurrentFormula = nullptr;
    const double P = state.InputData.A_重现期;
    const double t = state.InputData.A_降雨历时;
    for (size_t i = 0; i < state.CityFormulas.size(); ++i) {
        TFormulaObject *f = state.CityFormulas[i].get();
        if (!conditionsHold(f->A_condition, P, t))
            continue;
        // The view item index is the same as the formula's index in CityFormulas.
        view.selectFormulaItem(static_cast<int>(i));
        state.CurrentFormula = f;
        EvaluateIntervalVariables(state);
        return;
    }
}

void EvaluateIntervalVariables(AppState &state)
{
    const TFormulaObject &src = *state.CurrentFormula;
    // A single letter P or T in any case is enough. When none of the five parameters has one, the
    // database formula stays current and no section is written.
    if (!mentionsPOrT(src.a1) && !mentionsPOrT(src.c) && !mentionsPOrT(src.a1c) && !mentionsPOrT(src.b)
        && !mentionsPOrT(src.n))
        return;

    TFormulaObject &w = state.WorkFormula;
    // Skipped when WorkFormula is already current, which avoids copying a formula onto itself.
    // Only the type, the five parameters and the four describing texts are copied.
    if (&src != &w) {
        w.Formula_Type = src.Formula_Type;
        w.a1 = src.a1;
        w.c = src.c;
        w.a1c = src.a1c;
        w.b = src.b;
        w.n = src.n;
        w.A_title = src.A_title;
        w.A_source = src.A_source;
        w.A_Area = src.A_Area;
        w.A_condition = src.A_condition;
    }
    state.CurrentFormula = &w;

    state.ReportText += QStringLiteral("区间变量计算：") + LineEnd;

    struct Parameter {
        const char16_t *label;
        QString TFormulaObject::*field;
        bool skipZero;
    };
    // A c of exactly "0" after trimming is neither evaluated nor reported.
    static const Parameter parameters[] = {
        {u"      167A = ", &TFormulaObject::a1, false}, {u"      c = ", &TFormulaObject::c, true},
        {u"      Ac = ", &TFormulaObject::a1c, false},  {u"      b = ", &TFormulaObject::b, false},
        {u"      n = ", &TFormulaObject::n, false},
    };
    for (const Parameter &p : parameters) {
        const QString text = w.*p.field;
        if (IsBlankText(text))
            continue;
        if (p.skipZero && trimBlanks(text) == QLatin1String("0"))
            continue;
        state.ReportText += QString::fromUtf16(p.label) + text + QStringLiteral(" = ");
        // The value text replaces the parameter in WorkFormula, so the formula is later built from
        // numbers.
        w.*p.field = EvaluateParameter(state, text);
    }
}

QString EvaluateParameter(AppState &state, const QString &parameter)
{
    // Upper-casing first lets a lowercase p or t be substituted too. LN and LG are then rewritten
    // into the evaluator's notation after P and T have been replaced.
    QString expr = parameter.toUpper();
    expr.replace(QLatin1Char('P'), formatGeneral(state.InputData.A_重现期));
    expr.replace(QLatin1Char('T'), formatGeneral(state.InputData.A_降雨历时));
    expr.replace(QStringLiteral("LN"), QStringLiteral("*eg"));
    expr.replace(QStringLiteral("LG"), QStringLiteral("*10g"));

    double value = 0;
    {
        TFormula evaluator;
        value = evaluator.Calc(expr);
    }
    // With the pattern ###0.#####, 12.3456789 becomes "12.34568".
    const QString text = formatPattern5(value);
    state.ReportText += text + LineEnd;
    return text;
}

void ReportFormulaByConditions(AppState &state, CalcView &view)
{
    SelectFormulaByConditions(state, view);
    if (!state.CurrentFormula) {
        // No formula is valid for these inputs: show none rather than a stale one.
        view.clearFormulaDisplay();
        return;
    }
    ShowFormula(state, view);
    ReportFormula(state, view);
}

void CalculateByConditions(AppState &state, CalcView &view)
{
    // Resets the report to its heading, so the interval-variable lines and the formula lines
    // follow it.
    state.ReportText = QStringLiteral("计算过程：") + LineEnd;
    ReportFormulaByConditions(state, view);
}

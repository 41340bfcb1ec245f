/*
 * Runs the calc_type 1 path, which uses the formula whose condition holds or else builds a new one
 * by linear interpolation in P. InterpolateFormula starts the report and lets
 * SelectFormulaByConditions pick a formula. When none is picked, it reads each city formula's
 * return period, finds two neighbouring formulas and has BuildInterpolatedFormula fill
 * state.WorkFormula from them. The shared link is state.CurrentFormula: the selection step may set
 * it, the build step points it at WorkFormula, and its value after both steps decides between
 * showing the formula and clearing the display.
 */
#include "calc/Interpolation.h"

#include "calc/CalcReport.h"
#include "calc/Conditions.h"
#include "platform/NumberFormat.h"

#include <vector>

namespace {

const QString LineEnd = QStringLiteral("\r\n");

double returnPeriodOf(const TFormulaObject &f)
{
    // mid(2) skips the first two characters, so a condition "P=10" gives 10; the interpolated
    // formula's own A_condition is written in the same "P=<P>" form.
    return parseDecimal(f.A_condition.mid(2));
}

} // namespace

QString InterpolateValue(double yLo, double yHi, double p, double pLo, double pHi)
{
    // The straight line through (pLo, yLo) and (pHi, yHi), which also extends beyond both ends.
    // For example, yLo=100, yHi=200, pLo=2, pHi=5 and p=3 give 100/3*1+100 = 133.333…, shown as
    // "133.33333". pHi must differ from pLo; InterpolateFormula only calls this for strictly
    // ascending periods.
    return formatPattern5((yHi - yLo) / (pHi - pLo) * (p - pLo) + yLo);
}

void BuildInterpolatedFormula(AppState &state, const TFormulaObject &lower, const TFormulaObject &upper)
{
    const double P = state.InputData.A_重现期;
    TFormulaObject &w = state.WorkFormula;
    const double pLo = returnPeriodOf(lower);
    const double pHi = returnPeriodOf(upper);
    // Read every number before WorkFormula changes, so a bad one leaves it as it was.
    const double a1Lo = parseDecimal(lower.a1), a1Hi = parseDecimal(upper.a1);
    const double bLo = parseDecimal(lower.b), bHi = parseDecimal(upper.b);
    const double nLo = parseDecimal(lower.n), nHi = parseDecimal(upper.n);

    // Only a1, b and n take part from the upper formula; every other copied field comes from the
    // lower one.
    w.Formula_Type = lower.Formula_Type;
    w.c = lower.c;
    w.A_source = lower.A_source;
    w.A_Area = lower.A_Area;
    w.A_title = QStringLiteral("P=") + formatGeneral(P);
    w.A_condition = w.A_title;
    w.a1c.clear(); // a style-2 type would otherwise read a value left by an earlier use
    // WorkFormula belongs to AppState and is not in CityFormulas, so clearCityFormulas leaves this
    // pointer set.
    state.CurrentFormula = &w;

    w.a1 = InterpolateValue(a1Lo, a1Hi, P, pLo, pHi);
    w.b = InterpolateValue(bLo, bHi, P, pLo, pHi);
    w.n = InterpolateValue(nLo, nHi, P, pLo, pHi);
}

void InterpolateFormula(AppState &state, CalcView &view)
{
    // Replaces whatever ReportText held, so the report starts fresh on each run of this path.
    state.ReportText = QStringLiteral("计算过程：") + LineEnd;
    SelectFormulaByConditions(state, view);
    if (!state.CurrentFormula) {
        state.ReportText += QStringLiteral("公式重现期没有符合要求的，用插值法确定公式") + LineEnd;
        const double P = state.InputData.A_重现期;
        view.setLastFormulaItemText(QStringLiteral("插值法公式 P=") + formatGeneral(P));
        // An index equal to the list size is the item after the city's formulas, the placeholder
        // whose text was just set.
        view.selectFormulaItem(static_cast<int>(state.CityFormulas.size()));

        // Interpolation needs at least two formulas in strictly ascending P; anything else
        // has no pair to work with (or a zero divisor), so no formula is built.
        const auto &list = state.CityFormulas;
        const size_t n = list.size();
        std::vector<double> periods;
        periods.reserve(n);
        for (const auto &f : list)
            periods.push_back(returnPeriodOf(*f));
        // Periods 2, 5, 10 pass this test; 2, 2, 5 or a single formula fail it, and then no
        // formula is built.
        bool ascending = n >= 2;
        for (size_t i = 0; ascending && i + 1 < n; ++i)
            ascending = periods[i] < periods[i + 1];

        if (ascending) {
            bool enclosed = false;
            for (size_t i = 0; i + 1 < n; ++i) {
                // Both comparisons are strict, so a P equal to a listed period is enclosed by no
                // pair. For periods 2, 5, 10 and P=7, the pair (5, 10) is used.
                if (periods[i] < P && periods[i + 1] > P) {
                    BuildInterpolatedFormula(state, *list[i], *list[i + 1]);
                    enclosed = true;
                    break;
                }
            }
            if (!enclosed) {
                // Outside the listed range the line is extrapolated from the nearest two formulas.
                // For periods 2, 5, 10, P=1 uses (2, 5) and P=20 uses (5, 10).
                if (periods[0] > P)
                    BuildInterpolatedFormula(state, *list[0], *list[1]);
                else if (periods[n - 1] < P)
                    BuildInterpolatedFormula(state, *list[n - 2], *list[n - 1]);
            }
        }
        // Still no formula means no usable pair, so the screen is cleared and nothing is reported.
        if (!state.CurrentFormula) {
            view.clearFormulaDisplay();
            return;
        }
    }
    // Shown before it is reported, so the formula is on screen if its evaluation fails.
    ShowFormula(state, view);
    ReportFormula(state, view);
}

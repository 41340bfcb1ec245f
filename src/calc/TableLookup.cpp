#include "calc/TableLookup.h"

#include "calc/CalcReport.h"
#include "calc/Conditions.h"
#include "data/FormulaType.h"
#include "platform/NumberFormat.h"

#include <cmath>

namespace {

const QString LineEnd = QStringLiteral("\r\n");

// The table is keyed by whole years and minutes. A fractional P or t has no row of its
// own: truncating it would report the intensity of a shorter duration or a smaller return
// period, which is not conservative, so such inputs go to the formula instead.
bool wholeKey(double x)
{
    return std::isfinite(x) && x >= 0 && x < 9.0e18 && std::trunc(x) == x;
}

} // namespace

void TableLookup(AppState &state, FormulaQueries &db, CalcView &view)
{
    const TInputData &in = state.InputData;
    const double P = in.A_重现期;
    const double t = in.A_降雨历时;
    state.ReportText = QStringLiteral("计算过程：") + LineEnd;

    std::optional<SubstormRow> row;
    if (wholeKey(P) && wholeKey(t)) {
        if (const auto city = db.autocity(in.Province, in.City))
            row = db.substorm(city->autocityid, static_cast<qint64>(P), static_cast<qint64>(t));
    }

    const QString queryLine = QStringLiteral("依据重现期P=") + formatGeneral(P) + QStringLiteral("年，降雨历时t=")
                              + formatGeneral(t) + QStringLiteral("分钟进行数据库查询……") + LineEnd;
    QString &r = state.ReportText;

    if (row) {
        const double q = ApplyUnitConversion(row->type, row->storm);
        r += queryLine;
        r += QStringLiteral("在数据库中查询到") + in.Province + QStringLiteral("-") + in.City
             + QStringLiteral("暴雨强度：") + formatGeneral(q) + QStringLiteral(" (L/s.ha)") + LineEnd;

        // The city's first formula names where the table comes from and where it applies.
        state.CurrentFormula = state.CityFormulas.empty() ? nullptr : state.CityFormulas.front().get();
        if (state.CurrentFormula) {
            if (!IsBlankText(state.CurrentFormula->A_source))
                r += QStringLiteral("数据出处：") + state.CurrentFormula->A_source + LineEnd;
            if (!IsBlankText(state.CurrentFormula->A_Area))
                r += QStringLiteral("适用地区：") + state.CurrentFormula->A_Area + LineEnd;
        }
        ReportResult(state, view, q);

        // The placeholder item follows the city's formulas.
        view.setLastFormulaItemText(QStringLiteral("直接查表"));
        view.selectFormulaItem(static_cast<int>(state.CityFormulas.size()));
        view.showTableCaption(QStringLiteral("q = ") + formatGeneral(q) + QStringLiteral(" (L/s.ha)"));
        return;
    }

    r += queryLine;
    r += QStringLiteral("没有在数据库中查询到") + in.Province + QStringLiteral("-") + in.City
         + QStringLiteral("对应暴雨强度,按公式计算") + LineEnd;
    ReportFormulaByConditions(state, view);
}

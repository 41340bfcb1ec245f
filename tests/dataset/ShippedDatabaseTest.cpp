// Checks of the formula database the program ships (the embedded :/STORM), read and
// calculated through the program's own code: FormulaDatabase, the city formula list, the
// condition choice with its interval variables, the formula texts, TFormula and the report.
//
// What a mistyped digit breaks here: the official formulas against the values the documents
// print (Shenzhen's depth tables 表9-12 and look-up tables 附表1-4, the totals of Guangzhou's
// Chicago hyetograph tables), the interval formulas against the single-return-period
// formulas of the same table set, and every formula's shape (positive, falling with t,
// rising with P) inside its stated range.
#include "BuildSettings.h"
#include "calc/CalcReport.h"
#include "calc/Conditions.h"
#include "calc/Recalculation.h"
#include "data/FormulaDatabase.h"
#include "data/FormulaType.h"
#include "data/Navigation.h"
#include "formula/UnitFormula.h"
#include "platform/AppError.h"
#include "platform/AppPaths.h"
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace {

// Any source that does not start with one of the two documents below must end with this mark.
const QString SecondaryMark = QStringLiteral("（据公开汇编转录，未与原文核对）");
// Sources that start with either document title count as official; each may only appear for cities
// with the matching prefix.
const QString ShenzhenDocument = QStringLiteral("《深圳市分流域暴雨强度公式及查算图表（2024版）》");
const QString GuangzhouDocument = QStringLiteral("《广州市暴雨强度公式编制与设计暴雨雨型研究技术报告（简本）》");

// A CalcView that draws nothing and keeps the last table caption; the choice test uses that
// caption as proof of a table hit.
class SilentView : public CalcView {
public:
    QString caption;
    void showFormula(const FormulaPieces &) override {}
    void showTableCaption(const QString &c) override { caption = c; }
    void clearFormulaDisplay() override {}
    void selectFormulaItem(int) override {}
    void setLastFormulaItemText(const QString &) override {}
    // A fixed 12 per character, so any layout that depends on width is the same in every run.
    int textWidth(const QString &text) override { return int(text.size()) * 12; }
};

// Converts to std::string for gtest's failure messages.
std::string s(const QString &text) { return text.toStdString(); }

// The embedded database, copied and opened once for all tests.
class ShippedDatabase : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir();
        ASSERT_TRUE(dir->isValid());
        const QString path = AppPaths::copyEmbeddedDatabase(QStringLiteral(":/STORM"), dir->path());
        ASSERT_FALSE(path.isEmpty()) << "the program carries no :/STORM";
        db = new FormulaDatabase();
        // The connection is opened once and shared by all tests of the suite.
        db->open(path, QByteArray(BuildSettings::DatabasePassword));
    }
    static void TearDownTestSuite()
    {
        // The database goes first, so its connection closes before the temporary directory and the
        // copied file are removed.
        delete db;
        db = nullptr;
        delete dir;
        dir = nullptr;
    }

    struct City {
        QString province, city;
    };
    static std::vector<City> allCities()
    {
        // Each (province, city) once: cityIdPairs yields one pair per formula, so repeated cities
        // are skipped with the seen list.
        std::vector<City> out;
        for (const QString &province : db->provinces()) {
            QStringList seen;
            for (const auto &[city, id] : db->cityIdPairs(province)) {
                if (!seen.contains(city)) {
                    seen << city;
                    out.push_back({province, city});
                }
            }
        }
        return out;
    }

    // A state holding the city's formula list, as a click on the city builds it.
    static std::unique_ptr<AppState> load(const QString &province, const QString &city)
    {
        auto state = std::make_unique<AppState>();
        // Builds the list first, then sets the place and the same fixed inputs for every city, so
        // each report is made from the same values.
        BuildCityFormulas(*state, *db, province, city);
        state->InputData.Province = province;
        state->InputData.City = city;
        state->InputData.A_流量校正系数 = 1;
        state->InputData.A_汇水面积 = 10000;
        state->InputData.A_综合径流系数 = 1;
        return state;
    }

    struct Intensity {
        double exact = 0;   // before the report's rounding
        double reported = 0; // the "暴雨强度q" line, three decimals
    };
    // The intensity of formula `index` of the loaded city at P and t: interval variables
    // evaluated, texts built and the formula reported exactly as for a selected formula.
    static Intensity intensity(AppState &state, size_t index, double P, double t)
    {
        state.InputData.A_重现期 = P;
        state.InputData.A_降雨历时 = t;
        state.ReportText.clear();
        state.CurrentFormula = state.CityFormulas.at(index).get();
        EvaluateIntervalVariables(state);
        SilentView view;
        ShowFormula(state, view);
        QString expr = state.CurrentFormula->A_计算公式;
        expr.replace(QLatin1Char('T'), formatGeneral(t), Qt::CaseInsensitive);
        expr.replace(QLatin1Char('P'), formatGeneral(P), Qt::CaseInsensitive);
        Intensity out;
        {
            TFormula evaluator;
            out.exact = ApplyUnitConversion(state.CurrentFormula->Formula_Type, evaluator.Calc(expr));
        }
        ReportFormula(state, view);
        out.reported = reportedQ(state.ReportText).value_or(NAN);
        return out;
    }

    static std::optional<double> reportedQ(const QString &report)
    {
        // Captures the number between "暴雨强度q = " and "(L/S.ha)" in the report text.
        static const QRegularExpression rx(QStringLiteral("暴雨强度q = ([0-9.eE+-]+)\\(L/S\\.ha\\)"));
        const auto m = rx.match(report);
        if (!m.hasMatch())
            return std::nullopt;
        return m.captured(1).toDouble();
    }

    // Returns the first formula whose condition starts with the given text. If none matches, it
    // records a failure and returns 0, so the caller goes on with a value that no longer matters.
    static size_t formulaWithCondition(const AppState &state, const QString &conditionStart)
    {
        for (size_t i = 0; i < state.CityFormulas.size(); ++i)
            if (state.CityFormulas[i]->A_condition.startsWith(conditionStart))
                return i;
        ADD_FAILURE() << "no formula whose condition starts with " << s(conditionStart);
        return 0;
    }

    static QTemporaryDir *dir;
    static FormulaDatabase *db;
};
QTemporaryDir *ShippedDatabase::dir = nullptr;
FormulaDatabase *ShippedDatabase::db = nullptr;

// ---------------------------------------------------------------- printed values

struct PrintedValue {
    QString province, city, kind, table;
    double P = 0, t = 0, value = 0;
};

// Reads the printed-values table named by PLUVEXA_PRINTED_VALUES: blank and '#' lines are skipped,
// and the first remaining line is the header. Its columns are province, city, kind, P, t, value
// and table, so the struct takes x[6] as the table. A file that cannot be opened gives an empty
// list, and the tests that count their checks then fail.
std::vector<PrintedValue> printedValues()
{
    QFile f(QStringLiteral(PLUVEXA_PRINTED_VALUES));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    std::vector<PrintedValue> out;
    bool header = true;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (header) {
            header = false;
            continue;
        }
        const QStringList x = line.split(QLatin1Char('\t'));
        out.push_back({x[0], x[1], x[2], x[6], x[3].toDouble(), x[4].toDouble(), x[5].toDouble()});
    }
    return out;
}

TEST_F(ShippedDatabase, PrintedValuesCoverEveryOfficialZoneWithAtLeastTwentyPoints)
{
    std::map<QString, int> perCity;
    // operator[] starts a missing city at zero, so a zone absent from the file fails the check
    // below with a count of 0.
    for (const PrintedValue &v : printedValues())
        ++perCity[v.city];
    for (const QString city : {"深圳-西部", "深圳-中部", "深圳-东部", "深圳-深汕特别合作区", "广州-中心城区", "广州-花都",
                               "广州-从化", "广州-番禺(含南沙)", "广州-增城", "广州-黄埔"})
        EXPECT_GE(perCity[city], 20) << s(city);
}

// Shenzhen's depth tables were computed from q rounded to three decimals, then rounded to
// three decimals themselves; the single-return-period formula must land within both roundings.
TEST_F(ShippedDatabase, ShenzhenSingleFormulasReproduceThePrintedDepthTables)
{
    int checked = 0;
    for (const PrintedValue &v : printedValues()) {
        if (v.kind != QLatin1String("depth"))
            continue;
        auto state = load(v.province, v.city);
        // QString::arg prints 2.0 as "2", and the trailing '|' keeps "P=1" from matching "P=10".
        const size_t i = formulaWithCondition(*state, QStringLiteral("P=%1|").arg(v.P));
        const Intensity q = intensity(*state, i, v.P, v.t);
        const double depth = q.exact / 167 * v.t;
        // The tolerance allows 0.0005 for the depth's own rounding and 0.0005·t/167 for q's
        // rounding carried through the depth, plus a little float slack. For t = 60 this is about
        // 0.00068.
        EXPECT_NEAR(depth, v.value, 0.0005 + 0.0005 * v.t / 167 + 1e-9)
            << s(v.city) << " " << s(v.table) << " P=" << v.P << " t=" << v.t;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// The totals printed under Guangzhou's Chicago hyetograph tables are sums of one-minute
// values of a discretised storm, so they agree with the depth q·t/167 of the formula only to
// about a quarter of a per cent (the largest difference in the report is 0.23 %).
TEST_F(ShippedDatabase, GuangzhouShortSingleFormulasReproduceTheHyetographTotals)
{
    int checked = 0;
    for (const PrintedValue &v : printedValues()) {
        if (v.kind != QLatin1String("chicago"))
            continue;
        auto state = load(v.province, v.city);
        // Only the short-duration single formula is chosen; its condition starts with its P and
        // the range 1–180 min.
        const size_t i = formulaWithCondition(*state, QStringLiteral("P=%1|T≥1|T≤180").arg(v.P));
        const double depth = intensity(*state, i, v.P, v.t).exact / 167 * v.t;
        EXPECT_LT(std::abs(depth / v.value - 1), 0.003) << s(v.city) << " " << s(v.table) << " P=" << v.P;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// The interval formulas are fits over the single-return-period formulas: within half a per
// cent of them at the printed return periods (the largest difference is 0.27 % for Shenzhen's
// depth tables and 0.41 % for Guangzhou's hyetograph totals).
TEST_F(ShippedDatabase, IntervalFormulasReproduceThePrintedValues)
{
    int checked = 0;
    for (const PrintedValue &v : printedValues()) {
        auto state = load(v.province, v.city);
        state->InputData.A_重现期 = v.P;
        state->InputData.A_降雨历时 = v.t;
        // Starts at size(), so the assert below fails if no formula qualifies.
        size_t interval = state->CityFormulas.size();
        for (size_t i = 0; i < state->CityFormulas.size(); ++i) {
            const QString &c = state->CityFormulas[i]->A_condition;
            // Takes the first non-single short-duration formula whose "P<10" mark agrees with the
            // point: the lower interval formula for P < 10 and the other for P ≥ 10.
            if (!c.startsWith(QLatin1String("P=")) && c.contains(QStringLiteral("T≥1|T≤180"))
                && ((v.P < 10) == c.contains(QLatin1String("P<10")))) {
                interval = i;
                break;
            }
        }
        ASSERT_LT(interval, state->CityFormulas.size()) << s(v.city);
        const double depth = intensity(*state, interval, v.P, v.t).exact / 167 * v.t;
        EXPECT_LT(std::abs(depth / v.value - 1), 0.005)
            << s(v.city) << " " << s(state->CityFormulas[interval]->A_title) << " P=" << v.P << " t=" << v.t;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// 附表1-4 as shipped (table look-up) against the single-return-period formulas: the table
// holds q rounded to three decimals, and so does the report line of the formula.
TEST_F(ShippedDatabase, ShenzhenLookupTablesAgreeWithTheSingleFormulasToTheLastDigit)
{
    for (const QString zone : {"深圳-西部", "深圳-中部", "深圳-东部", "深圳-深汕特别合作区"}) {
        // Each Shenzhen zone must be automatic with calc_type 3, that is, answered from a table.
        const auto autoCity = db->autocity(QStringLiteral("广东"), zone);
        ASSERT_TRUE(autoCity.has_value()) << s(zone);
        EXPECT_EQ(autoCity->calc_type, 3);
        auto state = load(QStringLiteral("广东"), zone);
        for (const int P : {1, 2, 3, 5, 10, 20, 30, 50, 100}) {
            const size_t i = formulaWithCondition(*state, QStringLiteral("P=%1|").arg(P));
            for (int t = 1; t <= 180; ++t) {
                // The table is keyed by autocityid, P and t; each of the 9 × 180 points must have
                // a row carrying the same type value and matching the reported q exactly.
                const auto row = db->substorm(autoCity->autocityid, P, t);
                ASSERT_TRUE(row.has_value()) << s(zone) << " P=" << P << " t=" << t;
                ASSERT_EQ(row->type, 0x10);
                ASSERT_NEAR(intensity(*state, i, P, t).reported, row->storm, 1e-9)
                    << s(zone) << " P=" << P << " t=" << t;
            }
        }
        // P = 4 is not one of the table's return periods, and t = 181 lies beyond its durations.
        EXPECT_FALSE(db->substorm(autoCity->autocityid, 4, 10).has_value());
        EXPECT_FALSE(db->substorm(autoCity->autocityid, 2, 181).has_value());
    }
}

// Every interval formula against the single-return-period formulas of its own table set, at
// the return periods both hold for: this covers Guangzhou's long-duration tables, for which
// the report prints no values of its own.
TEST_F(ShippedDatabase, IntervalFormulasAgreeWithTheSingleFormulasOfTheirTableSet)
{
    int pairs = 0;
    for (const City &c : allCities()) {
        if (!c.city.startsWith(QStringLiteral("深圳-")) && !c.city.startsWith(QStringLiteral("广州-")))
            continue;
        auto state = load(c.province, c.city);
        for (size_t iv = 0; iv < state->CityFormulas.size(); ++iv) {
            const QString cond = state->CityFormulas[iv]->A_condition;
            // Interval formulas are those without "P=" whose condition holds "P<10" or "P≥10".
            if (cond.startsWith(QLatin1String("P="))
                || (!cond.contains(QLatin1String("P<10")) && !cond.contains(QStringLiteral("P≥10"))))
                continue;
            // From the third field on, so "P≥1|P<10|T≥1|T≤180" gives "T≥1|T≤180". For a single
            // formula, section from field 1 gives the same text after "P=5", and the two must be
            // equal.
            const QString durations = cond.section(QLatin1Char('|'), 2);
            for (size_t si = 0; si < state->CityFormulas.size(); ++si) {
                const QString sc = state->CityFormulas[si]->A_condition;
                if (!sc.startsWith(QLatin1String("P=")) || sc.section(QLatin1Char('|'), 1) != durations)
                    continue;
                const double P = sc.section(QLatin1Char('|'), 0, 0).mid(2).toDouble();
                // Pairs a single formula with an interval formula only when its P falls in that
                // formula's half: below 10 with "P<10", otherwise with the other.
                if ((P < 10) != cond.contains(QLatin1String("P<10")))
                    continue;
                const bool longDuration = durations.startsWith(QLatin1String("T>180"));
                // Long-duration sets are sampled from 181 to 1440 min and short ones from 1 to
                // 180.
                for (const double t : longDuration ? std::vector<double>{181, 240, 360, 720, 1080, 1440}
                                                   : std::vector<double>{1, 5, 10, 30, 60, 120, 180}) {
                    const double single = intensity(*state, si, P, t).exact;
                    const double interval = intensity(*state, iv, P, t).exact;
                    EXPECT_LT(std::abs(interval / single - 1), 0.005)
                        << s(c.city) << " " << s(state->CityFormulas[iv]->A_title) << " P=" << P << " t=" << t;
                }
                ++pairs;
            }
        }
    }
    EXPECT_GT(pairs, 0);
}

// Guangzhou's total formulas (entered by hand) meet the zone's P=10 formula of the same
// duration within 5 %; the lg P term makes them depart further at other P, as a total
// formula does (their spread is recorded in data/NOTES.md).
TEST_F(ShippedDatabase, GuangzhouTotalFormulasMeetTheirZonesAtTenYears)
{
    auto totals = load(QStringLiteral("广东"), QStringLiteral("广州-总公式"));
    int checked = 0;
    for (size_t i = 0; i < totals->CityFormulas.size(); ++i) {
        const TFormulaObject &f = *totals->CityFormulas[i];
        // The title names its zone before the kind, so a title "X短历时总公式" gives zone "广州-X".
        const bool longDuration = f.A_title.contains(QStringLiteral("长历时总公式"));
        const QString kind = longDuration ? QStringLiteral("长历时总公式") : QStringLiteral("短历时总公式");
        ASSERT_TRUE(f.A_title.contains(kind)) << s(f.A_title);
        const QString zone = QStringLiteral("广州-") + f.A_title.left(f.A_title.indexOf(kind));
        auto zoneState = load(QStringLiteral("广东"), zone);
        ASSERT_FALSE(zoneState->CityFormulas.empty()) << s(zone);
        // The zone's P = 10 single formula of the same duration class.
        const size_t single = formulaWithCondition(*zoneState, longDuration ? QStringLiteral("P=10|T>180")
                                                                            : QStringLiteral("P=10|T≥1"));
        for (const double t : longDuration ? std::vector<double>{181, 360, 720, 1440} : std::vector<double>{5, 60, 180}) {
            const double total = intensity(*totals, i, 10, t).exact;
            EXPECT_LT(std::abs(total / intensity(*zoneState, single, 10, t).exact - 1), 0.05)
                << s(f.A_title) << " t=" << t;
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// The short-duration official formulas as two third parties transcribed them (tests/dataset/
// independent_values.tsv): a changed digit shows here even where the printed tables are too
// coarse to reveal it. Interval parameters are compared as the program evaluates them.
TEST_F(ShippedDatabase, OfficialFormulasAgreeWithTheIndependentTranscriptions)
{
    QFile f(QStringLiteral(PLUVEXA_INDEPENDENT_VALUES));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    int compared = 0;
    bool header = true;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (header) {
            header = false;
            continue;
        }
        // A leading minus is split off before parseDecimal and applied to the result.
        const QStringList x = line.split(QLatin1Char('\t')); // source city kind P param p1 p2 p3
        auto state = load(QStringLiteral("广东"), x[1]);
        const std::string where = s(x[0] + QStringLiteral(" ") + x[1] + QStringLiteral(" ") + x[2]
                                    + QStringLiteral(" P=") + x[3] + QStringLiteral(" ") + x[4]);
        const QString param = x[4];
        const auto text = [&](const TFormulaObject &formula) {
            // Chooses the field the row names: a1 for "A", b for "b", otherwise n.
            return param == QLatin1String("A") ? formula.a1 : param == QLatin1String("b") ? formula.b : formula.n;
        };
        if (x[2] == QLatin1String("single")) {
            const size_t i = formulaWithCondition(*state, QStringLiteral("P=%1|T≥1|T≤180").arg(x[3]));
            // A single formula's parameter text must equal the transcribed number once both are
            // parsed.
            EXPECT_EQ(parseDecimal(text(*state->CityFormulas[i])), parseDecimal(x[5])) << where;
        } else {
            const bool lower = x[3] == QLatin1String("1");
            const size_t i = formulaWithCondition(*state, lower ? QStringLiteral("P≥1|P<10|T≥1") : QStringLiteral("P≥10|P≤100|T≥1"));
            const auto signedValue = [](const QString &v) {
                return v.startsWith(QLatin1Char('-')) ? -parseDecimal(v.mid(1)) : parseDecimal(v);
            };
            const double p1 = signedValue(x[5]), p2 = signedValue(x[6]), p3 = signedValue(x[7]);
            // Points inside each interval's range: 1, 2.5 and 9.5 for the lower one; 10, 37 and
            // 100 for the upper one.
            for (const double P : lower ? std::vector<double>{1, 2.5, 9.5} : std::vector<double>{10, 37, 100}) {
                state->InputData.A_重现期 = P;
                // The transcribed parameter is p1 + p2·ln(P − p3); A is compared after multiplying
                // by 167, as the program stores it.
                double expected = p1 + p2 * std::log(P - p3);
                if (param == QLatin1String("A"))
                    expected *= 167;
                const double got = parseDecimal(EvaluateParameter(*state, text(*state->CityFormulas[i])));
                // Allows 1e-5 absolute plus a millionth of the value, so large A values are not
                // failed by digits beyond the transcription.
                EXPECT_NEAR(got, expected, 1e-5 + 1e-6 * std::abs(expected)) << where << " at P=" << P;
            }
        }
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

// ---------------------------------------------------------------- every formula's shape

struct Range {
    // The defaults apply to a side that the condition does not bound.
    double pLo = 2, pHi = 100, tLo = 5, tHi = 180; // used where a formula states no range
    // Set by a "P=" item; the shape test then samples P at this single value.
    std::optional<double> pFixed;
    // True for a strict bound; grid moves such an end inward.
    bool pLoOpen = false, pHiOpen = false, tLoOpen = false, tHiOpen = false;
};

Range rangeOf(const QString &condition)
{
    Range r;
    // Each item is a letter, a comparator and a number. "=" fixes P; ">" or "≥" (U+2265) sets a
    // lower bound, and anything else sets an upper bound, open for "<". For example,
    // "P≥1|P<10|T≥1|T≤180" gives P in [1, 10) and t in [1, 180].
    for (const QString &item : condition.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QString op = item.left(2).toUpper();
        const double v = parseDecimal(item.mid(2));
        const bool isP = op.startsWith(QLatin1Char('P'));
        const QChar o = op.at(1);
        if (o == QLatin1Char('=')) {
            r.pFixed = v;
        } else if (o == QLatin1Char('>') || o == QChar(0x2265)) {
            (isP ? r.pLo : r.tLo) = v;
            (isP ? r.pLoOpen : r.tLoOpen) = o == QLatin1Char('>');
        } else {
            (isP ? r.pHi : r.tHi) = v;
            (isP ? r.pHiOpen : r.tHiOpen) = o == QLatin1Char('<');
        }
    }
    return r;
}

// Points at the given fractions of [lo, hi]. An open end is moved inward by 1e-4 of the width: for
// [1, 10) the last point is 9.9991. This assumes the fractions start at 0 and end at 1, as every
// call here does.
std::vector<double> grid(double lo, double hi, bool loOpen, bool hiOpen, const std::vector<double> &fractions)
{
    std::vector<double> out;
    for (const double f : fractions)
        out.push_back(lo + (hi - lo) * f);
    if (loOpen)
        out.front() += (hi - lo) * 1e-4;
    if (hiOpen)
        out.back() -= (hi - lo) * 1e-4;
    return out;
}

// Guangzhou's central-city short-duration interval formulas, as printed, dip by up to 1.4 %
// with P just above P = 1 and P = 10 at the shortest durations (b grows faster than A there).
bool knownDip(const QString &city, const QString &title)
{
    return city == QStringLiteral("广州-中心城区") && title.startsWith(QStringLiteral("短历时区间公式"));
}

TEST_F(ShippedDatabase, EveryFormulaIsPositiveFallsWithDurationAndRisesWithReturnPeriodInItsRange)
{
    int formulas = 0;
    for (const City &c : allCities()) {
        auto state = load(c.province, c.city);
        for (size_t i = 0; i < state->CityFormulas.size(); ++i) {
            const TFormulaObject &f = *state->CityFormulas[i];
            const QString title = f.A_title, label = c.city + QStringLiteral(" ") + title;
            const Range r = rangeOf(f.A_condition);
            // A fixed P is sampled alone. Otherwise the denser points near the low end (0.01 of
            // the width) check the rise with P where the dip above is known to appear.
            const std::vector<double> ps = r.pFixed ? std::vector<double>{*r.pFixed}
                                                    : grid(r.pLo, r.pHi, r.pLoOpen, r.pHiOpen, {0, 0.01, 0.1, 0.3, 0.6, 1});
            // For the default 5–180 min the points are 5, 5.35, 8.5, 22.5, 57.5, 110 and 180.
            const std::vector<double> ts = grid(r.tLo, r.tHi, r.tLoOpen, r.tHiOpen, {0, 0.002, 0.02, 0.1, 0.3, 0.6, 1});
            std::vector<double> previousP;
            for (const double P : ps) {
                std::vector<double> qs;
                for (const double t : ts) {
                    double q = NAN;
                    try {
                        q = intensity(*state, i, P, t).exact;
                    } catch (const AppError &e) {
                        ADD_FAILURE() << s(label) << " P=" << P << " t=" << t << ": " << s(e.message());
                    }
                    EXPECT_TRUE(std::isfinite(q) && q > 0) << s(label) << " P=" << P << " t=" << t << " q=" << q;
                    if (!qs.empty()) {
                        // Strictly lower than the previous duration at the same P.
                        EXPECT_LT(q, qs.back()) << s(label) << " falls with t: P=" << P << " t=" << t;
                    }
                    qs.push_back(q);
                }
                // Compares q at each duration with the previous P's q at the same duration. Only
                // the known-dip formulas may fall, by up to 2 %.
                for (size_t k = 0; k < previousP.size() && k < qs.size(); ++k) {
                    const double allowed = knownDip(c.city, title) ? 0.02 * previousP[k] : 0;
                    EXPECT_GT(qs[k] + allowed, previousP[k]) << s(label) << " rises with P: P=" << P << " t=" << ts[k];
                }
                previousP = qs;
            }
            ++formulas;
        }
    }
    EXPECT_GT(formulas, 0);
}

// ---------------------------------------------------------------- choice by conditions

struct ChoiceCase {
    const char *city;
    double P, t;
    // Compared with the chosen formula's title, or checked in the report for a table hit.
    const char *expected; // title of the formula chosen; "table" for a look-up hit; "" for none
};

TEST_F(ShippedDatabase, AutomaticCitiesChooseThePublishedFormulaAndNothingOutsideTheRange)
{
    // Boundary pairs. A whole t of 10 finds the table row, while 10.5 falls back to the single
    // formula for P = 2. P = 9.99 stays in the lower interval, and P = 10 with a non-whole t takes
    // the P = 10 single formula. P above 100, t beyond 180 and P below 1 choose nothing, and
    // Guangzhou switches to the long-duration formulas just above 180 min.
    const ChoiceCase cases[] = {
        {"深圳-西部", 2, 10, "table"},
        {"深圳-西部", 2, 10.5, "P=2年单一重现期"},
        {"深圳-西部", 4, 10, "区间公式Ⅰ(1≤P<10)"},
        {"深圳-西部", 9.99, 10, "区间公式Ⅰ(1≤P<10)"},
        {"深圳-西部", 10, 10.5, "P=10年单一重现期"},
        {"深圳-中部", 15, 60, "区间公式Ⅱ(10≤P≤100)"},
        {"深圳-东部", 100, 180, "table"},
        {"深圳-深汕特别合作区", 101, 60, ""},
        {"深圳-西部", 5, 181, ""},
        {"深圳-西部", 0.5, 30, ""},
        {"广州-中心城区", 5, 180, "短历时P=5年单一重现期"},
        {"广州-中心城区", 5, 180.5, "长历时P=5年单一重现期"},
        {"广州-花都", 7, 60, "短历时区间公式Ⅱ(1≤P<10)"},
        {"广州-番禺(含南沙)", 25, 720, "长历时区间公式Ⅲ(10≤P≤100)"},
        {"广州-黄埔", 10, 1440, "长历时P=10年单一重现期"},
        {"广州-增城", 5, 1441, ""},
        {"广州-从化", 120, 60, ""},
        {"北京-第I区", 5, 5, "第I区 t≤5min"},
        {"北京-第I区", 5, 5.5, "第I区 t>5min"},
        {"成都-第2降雨分区", 3, 200, "长历时(180<t≤1440min)"},
        {"成都-第2降雨分区", 3, 60, "短历时(5≤t≤180min)"},
        {"南京-江南区域", 1, 60, ""},
    };
    for (const ChoiceCase &k : cases) {
        const QString city = QString::fromUtf8(k.city);
        QString province;
        // Finds the city's province by scanning every city; the test requires one to be found.
        for (const City &c : allCities())
            if (c.city == city)
                province = c.province;
        ASSERT_FALSE(province.isEmpty()) << k.city;
        auto state = load(province, city);
        state->InputData.A_重现期 = k.P;
        state->InputData.A_降雨历时 = k.t;
        SilentView view;
        RunCalculation(*state, *db, view, -1);
        const std::string where = std::string(k.city) + " P=" + std::to_string(k.P) + " t=" + std::to_string(k.t);
        const QString expected = QString::fromUtf8(k.expected);
        // A table hit is shown by the phrase in the report and by a caption set on the view.
        if (expected == QLatin1String("table")) {
            EXPECT_TRUE(state->ReportText.contains(QStringLiteral("在数据库中查询到"))) << where;
            EXPECT_FALSE(view.caption.isEmpty()) << where;
        } else if (expected.isEmpty()) {
            // No formula must be left selected, and no q line reported.
            EXPECT_EQ(state->CurrentFormula, nullptr) << where;
            EXPECT_FALSE(reportedQ(state->ReportText).has_value()) << where << "\n" << s(state->ReportText);
        } else {
            ASSERT_NE(state->CurrentFormula, nullptr) << where;
            EXPECT_EQ(s(state->CurrentFormula->A_title), s(expected)) << where;
            EXPECT_TRUE(reportedQ(state->ReportText).has_value()) << where;
        }
    }
}

// ---------------------------------------------------------------- provenance and naming

TEST_F(ShippedDatabase, EveryFormulaNamesItsSourceAndSaysWhetherItWasChecked)
{
    int rows = 0;
    for (const City &c : allCities()) {
        // Province names are stored without the 省, 市 or 自治区 suffix.
        EXPECT_FALSE(c.province.endsWith(QStringLiteral("省")) || c.province.endsWith(QStringLiteral("市"))
                     || c.province.endsWith(QStringLiteral("自治区")))
            << s(c.province);
        EXPECT_FALSE(c.city.trimmed().isEmpty());
        for (const StormRow &r : db->cityFormulas(c.province, c.city)) {
            const std::string label = s(c.city + QStringLiteral(" ") + r.id);
            // Database ids stay below 50000.
            EXPECT_LT(r.id.toInt(), 50000) << label;
            EXPECT_FALSE(r.source.trimmed().isEmpty()) << label;
            EXPECT_FALSE(r.area.trimmed().isEmpty()) << label;
            EXPECT_FALSE(r.title.trimmed().isEmpty()) << label;
            const bool official = r.source.startsWith(ShenzhenDocument) || r.source.startsWith(GuangzhouDocument);
            EXPECT_TRUE(official || r.source.endsWith(SecondaryMark)) << label << " " << s(r.source);
            if (r.source.startsWith(ShenzhenDocument)) {
                EXPECT_TRUE(c.city.startsWith(QStringLiteral("深圳-"))) << label;
            }
            if (r.source.startsWith(GuangzhouDocument)) {
                EXPECT_TRUE(c.city.startsWith(QStringLiteral("广州-"))) << label;
            }
            for (const QString &item : r.condition.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
                // Each condition item is P or T, one comparator and a plain decimal number, the
                // form rangeOf parses.
                static const QRegularExpression valid(QStringLiteral("^[PT][=<>≤≥][0-9]+(\\.[0-9]+)?$"));
                EXPECT_TRUE(valid.match(item).hasMatch()) << label << " condition item " << s(item);
            }
            ++rows;
        }
    }
    // The rows visited across all cities must equal the stored count, so no formula lies outside
    // allCities' reach.
    EXPECT_EQ(QString::number(rows), db->formulaCount());
}

TEST_F(ShippedDatabase, EveryAutomaticCityHasFormulasAndEveryTableItsCity)
{
    for (const City &c : allCities()) {
        const auto a = db->autocity(c.province, c.city);
        if (!a)
            continue;
        // Only the two calc types seen in the shipped data are allowed here; type 3 must also have
        // a table.
        EXPECT_TRUE(a->calc_type == 2 || a->calc_type == 3) << s(c.city);
        const auto formulas = db->cityFormulas(c.province, c.city);
        EXPECT_FALSE(formulas.empty()) << s(c.city);
        for (const StormRow &r : formulas)
            EXPECT_FALSE(r.condition.isEmpty()) << s(c.city) << " " << s(r.id) << ": chosen automatically, so bounded";
        if (a->calc_type == 3) {
            // The probe P = 1, t = 1 is the first point of the Shenzhen tables checked above.
            EXPECT_TRUE(db->substorm(a->autocityid, 1, 1).has_value()) << s(c.city);
        }
    }
}

TEST_F(ShippedDatabase, HeaderRowsGiveTheVersionAndTheDateOfTheData)
{
    const QStringList options = db->options();
    ASSERT_GE(options.size(), 2);
    // The stored version must equal the program's version text, and the date must use the
    // YYYY/MM/DD form.
    EXPECT_EQ(options[0], QString::fromLatin1(AppVersion));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}/\\d{2}/\\d{2}$")).match(options[1]).hasMatch())
        << s(options[1]);
}

} // namespace

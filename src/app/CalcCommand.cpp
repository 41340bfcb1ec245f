/*
 * Produces the calculation report from the command line, with no window. RunCalcCommand answers
 * --help itself and otherwise calls run, which parses the arguments into an option map and copies
 * the database to a temporary file. It then opens the copy, which also loads the custom formulas,
 * and resolves the province and city against the lists without regard to letter case. From there
 * it either lists provinces, cities or formula items, or fills the five inputs and runs
 * RunCalculation through a headless view. Argument faults surface as UsageError (exit 2) and other
 * failures as AppError or std::exception (exit 1); TempFileGuard deletes the copy on every path
 * out of run.
 */
#include "app/CalcCommand.h"

#include "BuildSettings.h"
#include "app/PluvexaFonts.h"
#include "calc/Recalculation.h"
#include "data/AppState.h"
#include "data/DatabaseSession.h"
#include "data/FormulaDatabase.h"
#include "data/Navigation.h"
#include "platform/AppError.h"
#include "platform/AppPaths.h"
#include "platform/NumberFormat.h"

#include <QFile>
#include <QFontMetrics>
#include <QMap>

namespace {

// Printed on standard error for every UsageError, which covers an unknown option, a missing value
// and a missing province or city.
const char kUsage[] =
    "usage: pluvexa-calc [--database FILE] [--custom FILE] (--list [--province X [--city Y]] | "
    "--province X --city Y [--formula N] [--P n] [--t n] [--k n] [--F n] [--psi n]); see --help\n";

const char kHelp[] =
    "pluvexa-calc: the calculation report of Pluvexa without its window.\n"
    "\n"
    "  pluvexa-calc --province 广东 --city 广州 --formula 1 --P 2 --t 10 --k 1 --F 500 --psi 0.65\n"
    "      prints the report exactly as the main window shows it for that selection and inputs.\n"
    "  pluvexa-calc --list                              the provinces\n"
    "  pluvexa-calc --list --province X                 the cities of province X\n"
    "  pluvexa-calc --list --province X --city Y        the numbered formula items of city Y\n"
    "\n"
    "Options:\n"
    "  --province X     province or municipality, as listed (letter case ignored)\n"
    "  --city Y         city of that province, as listed (letter case ignored)\n"
    "  --formula N      1-based position in the city's formula list (default 1); a city that is\n"
    "                   calculated automatically from P and t chooses its formula itself\n"
    "  --P n            return period P in years (default 2)\n"
    "  --t n            rainfall duration t in minutes (default 10)\n"
    "  --k n            flow correction coefficient k (default 1)\n"
    "  --F n            catchment area F in m2 (default 500)\n"
    "  --psi n          composite runoff coefficient psi (default 0.65)\n"
    "                   numbers are written with the full stop, as in the window's fields\n"
    "  --custom FILE    user formulas from FILE instead of the custom formula file beside the program\n"
    "  --database FILE  a formula database made by pluvexa-dbtool (with the build's password)\n"
    "                   instead of the one built into the program\n"
    "  --list           list instead of calculating\n"
    "  --help           this text\n"
    "\n"
    "Exit status: 0 report or list on standard output; 1 \"出错：\" and the message on standard\n"
    "error (bad number, unknown province, city or formula, evaluation error); 2 bad arguments.\n";

// The window's CalcView without a window: only the text measure matters for the report.
class HeadlessView : public CalcView {
public:
    // Text is measured with the window's font, so the widths RunCalculation asks for while laying
    // out the report are the ones the window would give.
    HeadlessView() : m_metrics(PluvexaFonts::windowFont()) {}
    void showFormula(const FormulaPieces &) override {}
    void showTableCaption(const QString &) override {}
    void clearFormulaDisplay() override {}
    void selectFormulaItem(int) override {}
    void setLastFormulaItemText(const QString &) override {}
    int textWidth(const QString &text) override { return m_metrics.horizontalAdvance(text); }

private:
    QFontMetrics m_metrics;
};

// An empty tag type: throwing it unwinds out of run, and RunCalcCommand turns it into the usage
// text and exit status 2.
struct UsageError {};

// Writes UTF-8 bytes whatever the locale, so the Chinese report text reaches the stream unchanged.
void write(std::FILE *to, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
}

// Returns the spelling from the list, not the user's, so later lookups use the listed name; an
// empty result means no match.
QString findIgnoringCase(const QStringList &items, const QString &wanted)
{
    for (const QString &item : items)
        if (item.compare(wanted, Qt::CaseInsensitive) == 0)
            return item;
    return QString();
}

// Deletes the temporary database copy however the command ends.
struct TempFileGuard {
    QString path;
    // Runs when run returns or throws, so the temporary copy is removed on success, usage errors
    // and failures alike; an empty path means no copy was made.
    ~TempFileGuard()
    {
        if (!path.isEmpty())
            QFile::remove(path);
    }
};

int run(const QStringList &args, std::FILE *out)
{
    // Only these names take a value; anything else except a bare --list is a usage error.
    static const QStringList valued = {"--province", "--city", "--formula", "--P", "--t", "--k", "--F",
                                       "--psi", "--custom", "--database"};
    QMap<QString, QString> opt;
    bool list = false;
    for (int i = 0; i < args.size(); ++i) {
        QString name = args[i];
        QString value;
        // An inline value splits at the first '=': "--P=5" gives name --P and value 5, and
        // "--custom=a=b.txt" keeps "a=b.txt"; eq > 0 ignores a leading '='.
        const qsizetype eq = name.indexOf(QLatin1Char('='));
        const bool inlineValue = name.startsWith(QLatin1String("--")) && eq > 0;
        if (inlineValue) {
            value = name.mid(eq + 1);
            name = name.left(eq);
        }
        // "--list=x" fails this test and is not in the valued list, so it ends as a usage error.
        if (name == QLatin1String("--list") && !inlineValue) {
            list = true;
        } else if (valued.contains(name)) {
            if (!inlineValue) {
                if (i + 1 >= args.size())
                    throw UsageError{};
                // The next argument is taken as the value even if it starts with "--", so "--city
                // --list" sets the city to "--list".
                value = args[++i];
            }
            // QMap::insert replaces an existing key, so a repeated option keeps its last value.
            opt.insert(name, value);
        } else {
            throw UsageError{};
        }
    }
    if (!list && (!opt.contains("--province") || !opt.contains("--city")))
        throw UsageError{};
    // A city listing needs its province; a province listing alone is allowed.
    if (list && opt.contains("--city") && !opt.contains("--province"))
        throw UsageError{};

    AppState state;
    FormulaDatabase db;
    TempFileGuard copy;
    // Without --database the embedded resource is used, and its existence is not checked here.
    const QString source = opt.value("--database", QStringLiteral(":/STORM"));
    if (opt.contains("--database") && !QFile::exists(source))
        throw AppError(QStringLiteral("找不到数据库文件：") + source);
    // The guard takes the path at once, so a throw anywhere below still deletes the copy.
    copy.path = AppPaths::copyEmbeddedDatabase(source);
    state.TempDatabaseFile = copy.path;
    state.AppDir = AppPaths::appDir();
    state.CustomFormulaFile = opt.contains("--custom") ? opt.value("--custom")
                                                       : AppPaths::customFormulaFilePath(state.AppDir);
    if (opt.contains("--custom") && !QFile::exists(state.CustomFormulaFile))
        throw AppError(QStringLiteral("找不到自定义公式文件：") + state.CustomFormulaFile);

    const OpenOutcome outcome = OpenFormulaDatabase(state, db, QByteArray(BuildSettings::DatabasePassword));
    // Every outcome but Opened becomes an AppError, so the code below may assume an open database
    // and a filled province list.
    switch (outcome.kind) {
    case OpenOutcomeKind::MissingCopy:
        throw AppError(QString::fromUtf8(MissingCopyMessage));
    case OpenOutcomeKind::OpenError:
        throw AppError(outcome.errorMessage);
    case OpenOutcomeKind::VersionMismatch:
        throw AppError(QStringLiteral("数据库版本与程序版本%1不符").arg(QString::fromLatin1(AppVersion)));
    case OpenOutcomeKind::Opened:
        break;
    }

    if (list && !opt.contains("--province")) {
        for (const QString &p : outcome.provinces)
            write(out, p + QLatin1Char('\n'));
        return 0;
    }
    // The province is resolved before the cities are built, because BuildCityList needs the exact
    // listed name.
    const QString province = findIgnoringCase(outcome.provinces, opt.value("--province"));
    if (province.isEmpty())
        throw AppError(QStringLiteral("找不到省/直辖市：") + opt.value("--province"));
    // The city list merges the custom formula lines that OpenFormulaDatabase loaded into state.
    const QStringList cities = BuildCityList(db, province, state.CustomFormulaLines);
    if (list && !opt.contains("--city")) {
        for (const QString &c : cities)
            write(out, c + QLatin1Char('\n'));
        return 0;
    }
    const QString city = findIgnoringCase(cities, opt.value("--city"));
    if (city.isEmpty())
        throw AppError(QStringLiteral("找不到市/地：") + opt.value("--city"));
    const CityFormulaView view = BuildCityFormulas(state, db, province, city);
    if (list) {
        for (const QString &item : view.items)
            write(out, item + QLatin1Char('\n'));
        return 0;
    }

    // Inputs in the window's order, each with the window's default and label.
    struct Input {
        const char *option;
        const char *defaultText;
        const char *label;
        double *target;
    };
    TInputData &in = state.InputData;
    // Each option falls back to its default text, for example no --t gives "10", and the label
    // names the field in the error message.
    const Input inputs[] = {{"--P", "2", "[重现期P]", &in.A_重现期},
                            {"--t", "10", "[降雨历时t]", &in.A_降雨历时},
                            {"--k", "1", "[流量校正系数k]", &in.A_流量校正系数},
                            {"--F", "500", "[汇水面积F]", &in.A_汇水面积},
                            {"--psi", "0.65", "[综合径流系数ψ]", &in.A_综合径流系数}};
    for (const Input &input : inputs) {
        const QString text = opt.value(QString::fromLatin1(input.option), QString::fromLatin1(input.defaultText));
        // Parse failures stop at the first bad input in this order, P first.
        if (!tryParseDecimal(text, *input.target))
            throw AppError(QString::fromUtf8(input.label) + QStringLiteral("数值有误，请检查！"));
    }

    int item = 0;
    // For a selected-formula city, --formula is 1-based and checked against CityFormulas:
    // "--formula 3" becomes item 2, while 0 or a number past the list is an error.
    if (!view.automatic) {
        bool ok = false;
        const QString number = opt.value("--formula", QStringLiteral("1"));
        const int n = number.toInt(&ok);
        if (!ok || n < 1 || n > int(state.CityFormulas.size()))
            throw AppError(QStringLiteral("找不到公式：") + number);
        item = n - 1;
    } else if (view.items.isEmpty()) {
        throw AppError(QStringLiteral("找不到公式：") + opt.value("--formula", QStringLiteral("1")));
    }
    in.Province = province;
    in.City = city;
    // Cleared so that the output holds only this run's report.
    state.ReportText.clear();
    HeadlessView headless;
    RunCalculation(state, db, headless, item);
    QString report = state.ReportText;
    // The report is built with CRLF line ends; standard output gets LF only.
    report.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    write(out, report);
    return 0;
}

} // namespace

int RunCalcCommand(const QStringList &args, std::FILE *out, std::FILE *err)
{
    // --help wins wherever it appears, even alongside arguments that would otherwise be a usage
    // error.
    if (args.contains(QStringLiteral("--help"))) {
        write(out, QString::fromUtf8(kHelp));
        return 0;
    }
    try {
        return run(args, out);
    } catch (const UsageError &) {
        write(err, QString::fromUtf8(kUsage));
        return 2;
    } catch (const AppError &e) {
        write(err, QStringLiteral("出错：") + e.message() + QLatin1Char('\n'));
        return 1;
    } catch (const std::exception &e) {
        write(err, QStringLiteral("出错：") + QString::fromLocal8Bit(e.what()) + QLatin1Char('\n'));
        return 1;
    }
}

// The main window, offscreen: a city click (query, custom lines, list rebuild and the report)
// on a database of 5,000 formulas with 1,000 custom lines, and one key release in an input
// field up to the report in Memo_Result.
#include "app/UnitRozavOzad.h"
#include "platform/DesktopOpener.h"
#include "platform/Prompter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

// The same bytes go to the password file for the database tool and into StartupOptions, so the
// window can open the database the tool encrypted.
const QByteArray Password = QByteArrayLiteral("app-bench-password");
// 34 × 15 = 510 cities. 5,000 = 9 × 510 + 410, so the first 410 cities get 10 formulas and the
// rest get 9.
constexpr int Provinces = 34, CitiesPerProvince = 15, Formulas = 5000, CustomLines = 1000;

// Zero-padded to two digits: p = 0 gives 省份00, and cityName(3, 7) gives 城市3-07, with only the city
// number padded.
QString provinceName(int p) { return QStringLiteral("省份%1").arg(p, 2, 10, QLatin1Char('0')); }
QString cityName(int p, int c) { return QStringLiteral("城市%1-%2").arg(p).arg(c, 2, 10, QLatin1Char('0')); }

// A short write counts as a failure just like a failed open, and the thrown error ends the
// Session's construction.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// Source folder for pluvexa-dbtool, then the encrypted database.
QString buildDatabase(const QString &dir)
{
    const QString src = dir + QStringLiteral("/src");
    // One folder per table, each holding a rows.tsv file, beside the copied schema.
    for (const char *t : {"options", "storm", "autocity"})
        QDir().mkpath(src + QLatin1Char('/') + QLatin1String(t));
    QFile::copy(QStringLiteral(PLUVEXA_SOURCE_DIR "/data/schema.sql"), src + QStringLiteral("/schema.sql"));
    writeFile(src + QStringLiteral("/options/rows.tsv"), "value\n1.02\n2026/12/15\n");
    // One header line names the columns; every row leaves a1c and condition empty.
    QByteArray storm = "id\tprovince\tcity\ttype\ta1\tc\ta1c\tb\tn\tarea\tsource\ttitle\tcondition\tprior\n";
    const int cities = Provinces * CitiesPerProvince;
    for (int i = 0; i < Formulas; ++i) {
        // Formulas cycle through the cities: i = 511 gives city 1 (p 0, c 1) with prior 511 / 510
        // = 1, its second formula.
        const int city = i % cities, p = city / CitiesPerProvince, c = city % CitiesPerProvince;
        storm += QStringLiteral("%1\t%2\t%3\t4369\t%4\t0.607\t\t39.126\t0.956\t一区：某区、某区\t某市暴雨强度公式编制技术报告（2022）\t总公式\t\t%5\n")
                     .arg(i + 1).arg(provinceName(p), cityName(p, c)).arg(1000 + i).arg(i / cities)
                     .toUtf8();
    }
    writeFile(src + QStringLiteral("/storm/rows.tsv"), storm);
    // The autocity table gets only its header, so no city here is calculated automatically.
    writeFile(src + QStringLiteral("/autocity/rows.tsv"), "autocityid\tprovince\tcity\tcalc_type\n");
    const QString passwordFile = dir + QStringLiteral("/password");
    writeFile(passwordFile, Password);
    const QString out = dir + QStringLiteral("/formulas.db");
    QProcess tool;
    tool.start(QStringLiteral(PLUVEXA_DBTOOL), {"--source", src, "--password-file", passwordFile, "--output", out});
    // The tool gets at most 120 s; a timeout or a nonzero exit throws.
    if (!tool.waitForFinished(120000) || tool.exitCode() != 0)
        throw std::runtime_error("pluvexa-dbtool failed");
    return out;
}

void buildCustomFile(const QString &path)
{
    // The comment line and the 0|3|17|29 line make two, and the loop adds CustomLines − 2 more,
    // 1,000 lines in all.
    QByteArray text = "// 自定义公式\r\n0|3|17|29\r\n";
    for (int i = 0; i < CustomLines - 2; ++i) {
        // Province 0 gets many of them, so the benchmarked cities merge real custom lines.
        const int city = (i * 7) % (Provinces * CitiesPerProvince), p = i % 3 == 0 ? 0 : city / CitiesPerProvince,
                  c = city % CitiesPerProvince;
        // Every tenth line takes a small id, i + 1, in the range of the database ids; the others
        // start at 50001.
        const QString id = i % 10 == 0 ? QString::number(i + 1) : QString::number(50001 + i);
        text += QStringLiteral("%1|%2|%3|4369|2011|0.811||8|0.711\r\n").arg(id, provinceName(p), cityName(p, c)).toUtf8();
    }
    writeFile(path, text);
}

// Never blocks: errors go to stderr and confirm always answers yes, so no dialog stalls a timed
// loop.
struct SilentPrompter : Prompter {
    void error(const QString &text, const QString &) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    void information(const QString &, const QString &) override {}
    bool confirm(const QString &, const QString &) override { return true; }
};
struct NoOpener : DesktopOpener {
    void open(const QUrl &) override {}
};

struct Session {
    // Members are destroyed in reverse order, so the window goes before the temporary folder it
    // reads from.
    QTemporaryDir dir;
    SilentPrompter prompter;
    NoOpener opener;
    std::unique_ptr<TFormRozavOzad> window;
    Session()
    {
        // The database and custom file are written before the window is built with StartupOptions
        // pointing at them.
        const QString db = buildDatabase(dir.path());
        QDir(dir.path()).mkpath(QStringLiteral("app"));
        QDir(dir.path()).mkpath(QStringLiteral("settings"));
        buildCustomFile(dir.path() + QStringLiteral("/app/自定义暴雨强度公式.txt"));
        StartupOptions o;
        o.databaseSource = db;
        o.databasePassword = Password;
        o.appDir = dir.path() + QStringLiteral("/app/");
        o.settingsFolder = dir.path() + QStringLiteral("/settings/");
        o.tempFolder = dir.path();
        window = std::make_unique<TFormRozavOzad>(prompter, opener, o);
        window->show();
        // Lets the shown window handle its pending events before any timing starts.
        QCoreApplication::processEvents();
    }
};

Session &session()
{
    // Built once on first use, after main has created QApplication, and shared by both benchmarks.
    static Session s;
    return s;
}

void BM_WindowCityClick(benchmark::State &state)
{
    TFormRozavOzad &w = *session().window;
    // Province row 0, which the custom file's every third line favours.
    w.ListBoxProvince->setCurrentRow(0); // 省份00, with the most custom lines
    int row = 0;
    for (auto _ : state) {
        {
            // The blocker only lives for setCurrentRow, so the selection change does not fire the
            // click handler itself; each iteration runs ListBoxCityClick exactly once, through the
            // direct call.
            const QSignalBlocker block(w.ListBoxCity);
            w.ListBoxCity->setCurrentRow(row);
        }
        w.ListBoxCityClick();
        // Cycles through every city of the province, so no single city is timed over and over.
        row = (row + 1) % w.ListBoxCity->count();
    }
    if (w.shownReport().isEmpty())
        state.SkipWithError("no report");
    state.counters["formulas"] = double(w.state().CityFormulas.size());
}
BENCHMARK(BM_WindowCityClick)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_KeyReleaseToReport(benchmark::State &state)
{
    TFormRozavOzad &w = *session().window;
    QLineEdit *edit = w.EditStormTime;
    for (auto _ : state) {
        // Each iteration sends a fresh release of the 0 key straight to the field, with no press
        // event first.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_0, Qt::NoModifier, QStringLiteral("0"));
        QApplication::sendEvent(edit, &release);
    }
    if (w.shownReport().isEmpty())
        state.SkipWithError("no report");
}
BENCHMARK(BM_KeyReleaseToReport)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    // Offscreen unless the caller chose a platform, so the benchmark runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // QApplication takes argc by reference and may strip Qt's own options, so the benchmark
    // library then parses what is left.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Start-up to a filled province list, and a city click, on a generated database of 5,000
// formulas and a custom formula file of 1,000 lines.
#include "data/DatabaseCipher.h"
#include "data/DatabaseSession.h"
#include "data/Navigation.h"
#include "platform/AppPaths.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

namespace {

// Used both to encrypt the generated database and to open it in every benchmark.
const QByteArray BenchPassword = QStringLiteral("Bench7Pluvexa2026Rain暴雨强K9xQ").toUtf8();
constexpr int Provinces = 34, CitiesPerProvince = 15, Formulas = 5000, CustomLines = 1000;

// No padding here: provinceName(3) is 省份3, which the autocity insert's 省份0 and 城市0-0 match for p =
// 0, c = 0.
QString provinceName(int p) { return QStringLiteral("省份%1").arg(p); }
QString cityName(int p, int c) { return QStringLiteral("城市%1-%2").arg(p).arg(c); }

// The SQLite message is copied before sqlite3_free, then thrown.
void exec(sqlite3 *db, const char *sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string message = err ? err : "error";
        sqlite3_free(err);
        throw std::runtime_error(message);
    }
}

// The formula database as the build makes it: the program's schema, encrypted with a key.
void generateDatabase(const QString &path)
{
    QFile schema(QStringLiteral(PLUVEXA_BENCH_SCHEMA));
    if (!schema.open(QIODevice::ReadOnly))
        throw std::runtime_error("schema.sql not found");
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    // The key is applied before any statement, because the cipher keys the file on first access.
    applyDatabaseKey(db, BenchPassword.constData(), int(BenchPassword.size()));
    // All inserts run in one transaction.
    exec(db, "BEGIN");
    exec(db, schema.readAll().constData());
    exec(db, "INSERT INTO options VALUES ('1.02'), ('2026/12/15')");
    sqlite3_stmt *st = nullptr;
    // Prepared once and then reset and rebound for each row.
    sqlite3_prepare_v2(db, "INSERT INTO storm (id, province, city, type, a1, c, a1c, b, n, area, source, title, condition, prior)"
                           " VALUES (?, ?, ?, 4369, ?, '0.607', '', '39.126', '0.956', ?, ?, ?, '', ?)", -1, &st, nullptr);
    const int cities = Provinces * CitiesPerProvince;
    for (int i = 0; i < Formulas; ++i) {
        const int city = i % cities, p = city / CitiesPerProvince, c = city % CitiesPerProvince;
        const QByteArray province = provinceName(p).toUtf8(), cityText = cityName(p, c).toUtf8();
        const QByteArray a1 = QByteArray::number(1000 + i), area = "一区：某区、某区、某区", source = "某市暴雨强度公式编制技术报告（2022）",
                         title = "总公式";
        sqlite3_reset(st);
        sqlite3_bind_int(st, 1, i + 1);
        // SQLITE_TRANSIENT makes SQLite copy the text, since the QByteArrays end with the loop
        // iteration.
        sqlite3_bind_text(st, 2, province.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, cityText.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, a1.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, area.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 6, source.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 7, title.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 8, i / cities);
        sqlite3_step(st);
    }
    sqlite3_finalize(st);
    // One automatic-city row for the first city of the first province.
    exec(db, "INSERT INTO autocity VALUES (1, '省份0', '城市0-0', 1)");
    exec(db, "COMMIT");
    sqlite3_close(db);
}

void generateCustomFile(const QString &path)
{
    QByteArray text = "// 自定义公式\r\n0|3|17|29\r\n";
    for (int i = 0; i < CustomLines - 2; ++i) {
        // Since 7 and 510 share no factor, i and i + 510 give the same city: over 998 lines, 488
        // cities get two lines and 22 get one.
        const int city = (i * 7) % (Provinces * CitiesPerProvince), p = city / CitiesPerProvince, c = city % CitiesPerProvince;
        const QString id = i % 10 == 0 ? QString::number(i + 1) : QString::number(50001 + i);
        text += QStringLiteral("%1|%2|%3|4369|2011|0.811||8|0.711\r\n").arg(id, provinceName(p), cityName(p, c)).toUtf8();
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the custom file");
    f.write(text);
}

struct BenchData {
    QTemporaryDir dir;
    QString database, customFile, tempFolder;
    BenchData()
    {
        database = dir.filePath(QStringLiteral("STORM"));
        customFile = dir.filePath(QStringLiteral("自定义暴雨强度公式.txt"));
        tempFolder = dir.filePath(QStringLiteral("tmp"));
        // The temporary folder must exist before the benchmarks copy the database into it.
        QDir().mkpath(tempFolder);
        generateDatabase(database);
        generateCustomFile(customFile);
    }
};

BenchData &data()
{
    static BenchData d;
    return d;
}

// Resource copy, key check, options, count, provinces, custom file, province list.
void BM_StartToProvinceList(benchmark::State &st)
{
    BenchData &d = data();
    for (auto _ : st) {
        AppState state;
        state.CustomFormulaFile = d.customFile;
        // A fresh copy each iteration, since the copy is removed at the end of the iteration.
        state.TempDatabaseFile = AppPaths::copyEmbeddedDatabase(d.database, d.tempFolder);
        FormulaDatabase db;
        const OpenOutcome out = OpenFormulaDatabase(state, db, BenchPassword);
        // All 34 generated provinces must come back, or the run is marked as an error.
        if (out.kind != OpenOutcomeKind::Opened || out.provinces.size() != Provinces)
            st.SkipWithError("the database did not open");
        benchmark::DoNotOptimize(out.provinces.data());
        // Closing and removing the copy are left out of the timing.
        st.PauseTiming();
        db.close();
        QFile::remove(state.TempDatabaseFile);
        st.ResumeTiming();
    }
}
BENCHMARK(BM_StartToProvinceList)->Unit(benchmark::kMillisecond);

// A province click (city list) and a city click (formula list) on an open database.
void BM_CityClick(benchmark::State &st)
{
    BenchData &d = data();
    AppState state;
    state.CustomFormulaFile = d.customFile;
    state.TempDatabaseFile = AppPaths::copyEmbeddedDatabase(d.database, d.tempFolder);
    FormulaDatabase db;
    if (OpenFormulaDatabase(state, db, BenchPassword).kind != OpenOutcomeKind::Opened) {
        st.SkipWithError("the database did not open");
        return;
    }
    int i = 0;
    for (auto _ : st) {
        // The province changes fastest: i = 0 … 33 take city 0 of each province, and i = 34 takes
        // city 1 of province 0.
        const int p = i % Provinces, c = (i / Provinces) % CitiesPerProvince;
        ++i;
        const CityFormulaView view = BuildCityFormulas(state, db, provinceName(p), cityName(p, c));
        benchmark::DoNotOptimize(view.items.data());
    }
    db.close();
    QFile::remove(state.TempDatabaseFile);
}
BENCHMARK(BM_CityClick)->Unit(benchmark::kMillisecond);

void BM_ProvinceClick(benchmark::State &st)
{
    BenchData &d = data();
    AppState state;
    state.CustomFormulaFile = d.customFile;
    state.TempDatabaseFile = AppPaths::copyEmbeddedDatabase(d.database, d.tempFolder);
    FormulaDatabase db;
    if (OpenFormulaDatabase(state, db, BenchPassword).kind != OpenOutcomeKind::Opened) {
        st.SkipWithError("the database did not open");
        return;
    }
    int i = 0;
    for (auto _ : st) {
        // BuildCityList gets the custom lines loaded at open, so the custom cities are merged in.
        const QStringList cities = BuildCityList(db, provinceName(i++ % Provinces), state.CustomFormulaLines);
        benchmark::DoNotOptimize(cities.data());
    }
    db.close();
    QFile::remove(state.TempDatabaseFile);
}
BENCHMARK(BM_ProvinceClick)->Unit(benchmark::kMillisecond);

} // namespace

namespace {
// Only the connection with its key check: the share of start-up the cipher's key derivation takes.
void BM_OpenWithKeyCheck(benchmark::State &st)
{
    BenchData &d = data();
    FormulaDatabase db;
    for (auto _ : st) {
        // Opens the generated file directly, with no copy, so only the connection and the key
        // check are timed.
        db.open(d.database, BenchPassword);
        st.PauseTiming();
        db.close();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_OpenWithKeyCheck)->Unit(benchmark::kMillisecond);
} // namespace

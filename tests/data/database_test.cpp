/*
 * Tests FormulaDatabase and OpenFormulaDatabase against a small encrypted database.
 * TestSupport::buildDatabase builds it once per suite from tab-separated table texts, and each
 * test opens its own file copy. FormulaDatabase must be opened before any query, and it counts the
 * queries it runs in queriesRun. The tests use that count to prove that a failed open or an early
 * stop ran nothing further. OpenFormulaDatabase takes the paths in AppState, fills its header
 * fields and custom lines, and returns an outcome kind with the merged province list.
 */
#include "data/DatabaseCipher.h"
#include "data/DatabaseSession.h"
#include "data/FormulaDatabase.h"
#include "platform/AppError.h"
#include "support/TestSupport.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The key every database here is built and opened with; a test that needs a failed open passes
// other bytes instead.
const QByteArray Password = QStringLiteral("Test7Key暴雨2026").toUtf8();

// Column order of the storm table; stormRow fills exactly these fourteen fields, tab-separated.
const QString StormHeader = QStringLiteral("id\tprovince\tcity\ttype\ta1\tc\ta1c\tb\tn\tarea\tsource\ttitle\tcondition\tprior\n");

QString stormRow(int id, const QString &province, const QString &city, int prior, const QString &title,
                 const QString &condition = QString())
{
    // The placeholders are filled in turn: %1 by id (both places), %2 and %3 by province and city,
    // %4 by 1000 + id, %5 and %6 by title and condition, %7 by prior. For id 3 this gives a1
    // "1003", an empty a1c, area "area3" and source "source3", as the column test checks.
    return QStringLiteral("%1\t%2\t%3\t4369\t%4\t0.6\t\t10\t0.7\tarea%1\tsource%1\t%5\t%6\t%7\n")
        .arg(id).arg(province, city).arg(1000 + id).arg(title, condition).arg(prior);
}

// A small database: two cities of 广东 (formulas stored out of prior order), a province and
// a city whose names hold a double quote and an apostrophe, an automatic city with a table.
QMap<QString, QString> sampleTables()
{
    QString storm = StormHeader;
    // Row 3 has prior 2 and is inserted before row 1 with prior 1, so a correct order can only
    // come from the query sorting by prior.
    storm += stormRow(3, QStringLiteral("广东"), QStringLiteral("广州"), 2, QStringLiteral("second"));
    storm += stormRow(1, QStringLiteral("广东"), QStringLiteral("广州"), 1, QStringLiteral("first"));
    storm += stormRow(2, QStringLiteral("广东"), QStringLiteral("深圳"), 1, QStringLiteral("sz"));
    storm += stormRow(4, QStringLiteral("O\"Neil省"), QStringLiteral("D'Arcy市"), 1, QStringLiteral("quoted"));
    // Only 北京 has a condition and a row in autocity.
    storm += stormRow(5, QStringLiteral("北京"), QStringLiteral("北京"), 1, QStringLiteral("bj"), QStringLiteral("P=2"));
    // autocity links 北京/北京 to id 7 with calc_type 3. substorm holds two rows for id 7 that differ
    // only in repeatyear (2 and 3), so a lookup must match all three keys.
    return {
        {QStringLiteral("storm"), storm},
        {QStringLiteral("autocity"), QStringLiteral("autocityid\tprovince\tcity\tcalc_type\n7\t北京\t北京\t3\n")},
        {QStringLiteral("substorm"),
         QStringLiteral("autocityid\trepeatyear\tstormtime\ttype\tstorm\n7\t2\t10\t32\t2.5\n7\t3\t10\t32\t3.25\n")},
    };
}

class FormulaDatabaseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Kept on the heap so the directory and its database live for the whole suite;
        // TearDownTestSuite deletes it.
        s_dir = new QTemporaryDir;
        s_path = TestSupport::buildDatabase(s_dir->path(), sampleTables(), Password);
    }
    static void TearDownTestSuite() { delete s_dir; }

    // A private copy, as the program works on its own temporary copy.
    QString copy(const QString &name = QStringLiteral("copy.db"))
    {
        const QString path = m_dir.filePath(name);
        // QFile::copy does not overwrite an existing file, so a copy of the same name left by an
        // earlier call is removed first.
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(s_path, path));
        return path;
    }

    static QTemporaryDir *s_dir;
    static QString s_path;
    // Declared before m_db, so m_db is destroyed first and its connection is gone before this
    // per-test directory is removed.
    QTemporaryDir m_dir;
    FormulaDatabase m_db;
};
QTemporaryDir *FormulaDatabaseTest::s_dir = nullptr;
QString FormulaDatabaseTest::s_path;

TEST_F(FormulaDatabaseTest, ReadsHeaderProvincesAndCitiesWithTheRightPassword)
{
    m_db.open(copy(), Password);
    ASSERT_TRUE(m_db.isOpen());
    // options() returns the header rows in order: the version first, then the data date.
    EXPECT_EQ(m_db.options(), (QStringList{QStringLiteral("1.02"), QStringLiteral("2026/01/01")}));
    // The count comes back as text and counts the five storm rows.
    EXPECT_EQ(m_db.formulaCount(), QStringLiteral("5"));
    const QStringList provinces = m_db.provinces();
    // Three distinct provinces come from five rows: 广东, the quoted name and 北京.
    EXPECT_EQ(provinces.size(), 3);
    EXPECT_TRUE(provinces.contains(QStringLiteral("广东")));

    // One pair per formula, so 广州 appears twice; the query's order is not fixed, so the pairs are
    // sorted before the compare.
    auto pairs = m_db.cityIdPairs(QStringLiteral("广东"));
    std::sort(pairs.begin(), pairs.end());
    const std::vector<std::pair<QString, QString>> expected = {
        {QStringLiteral("广州"), QStringLiteral("1")}, {QStringLiteral("广州"), QStringLiteral("3")},
        {QStringLiteral("深圳"), QStringLiteral("2")}};
    EXPECT_EQ(pairs, expected);
}

TEST_F(FormulaDatabaseTest, CityFormulasComeInPriorOrderWithEveryColumn)
{
    m_db.open(copy(), Password);
    const std::vector<StormRow> rows = m_db.cityFormulas(QStringLiteral("广东"), QStringLiteral("广州"));
    // Rows 1 and 3 both belong to 广州, and row 1 comes first because its prior is lower.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, QStringLiteral("1"));
    EXPECT_EQ(rows[1].id, QStringLiteral("3"));
    const StormRow &r = rows[1];
    EXPECT_EQ(r.province, QStringLiteral("广东"));
    EXPECT_EQ(r.city, QStringLiteral("广州"));
    EXPECT_EQ(r.type, 4369);
    EXPECT_EQ(r.a1, QStringLiteral("1003"));
    EXPECT_EQ(r.c, QStringLiteral("0.6"));
    // The empty a1c field compares equal to QString(), because QString compares content.
    EXPECT_EQ(r.a1c, QString());
    EXPECT_EQ(r.b, QStringLiteral("10"));
    EXPECT_EQ(r.n, QStringLiteral("0.7"));
    EXPECT_EQ(r.area, QStringLiteral("area3"));
    EXPECT_EQ(r.source, QStringLiteral("source3"));
    EXPECT_EQ(r.title, QStringLiteral("second"));
    // A city that exists only under another province yields no rows.
    EXPECT_TRUE(m_db.cityFormulas(QStringLiteral("广东"), QStringLiteral("北京")).empty());
}

TEST_F(FormulaDatabaseTest, NamesWithQuotesAndApostrophesAreFoundAsBoundText)
{
    m_db.open(copy(), Password);
    const QString province = QStringLiteral("O\"Neil省"), city = QStringLiteral("D'Arcy市");
    // Names with a double quote and an apostrophe must match as exact values in both lookups.
    ASSERT_EQ(m_db.cityIdPairs(province).size(), 1u);
    EXPECT_EQ(m_db.cityIdPairs(province).front().first, city);
    const auto rows = m_db.cityFormulas(province, city);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].title, QStringLiteral("quoted"));
    EXPECT_FALSE(m_db.autocity(province, city).has_value());
    // text that would break a pasted statement finds nothing and raises nothing
    EXPECT_TRUE(m_db.cityIdPairs(QStringLiteral("x' OR '1'='1")).empty());
}

TEST_F(FormulaDatabaseTest, AutomaticCityAndTableLookup)
{
    m_db.open(copy(), Password);
    const auto row = m_db.autocity(QStringLiteral("北京"), QStringLiteral("北京"));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->calc_type, 3);
    EXPECT_EQ(row->autocityid, 7);
    EXPECT_FALSE(m_db.autocity(QStringLiteral("广东"), QStringLiteral("广州")).has_value());

    // The arguments are autocityid, repeatyear and stormtime; (7, 3, 10) is the second substorm
    // row, whose storm value is 3.25.
    const auto cell = m_db.substorm(7, 3, 10);
    ASSERT_TRUE(cell.has_value());
    EXPECT_EQ(cell->type, 32);
    EXPECT_DOUBLE_EQ(cell->storm, 3.25);
    EXPECT_FALSE(m_db.substorm(7, 5, 10).has_value());
    EXPECT_FALSE(m_db.substorm(7LL + (1LL << 32), 3, 10).has_value()); // 64-bit keys are not cut to 32 bits
}

TEST_F(FormulaDatabaseTest, AWrongPasswordOrADamagedCopyIsAnOpenErrorAndNoQueryRuns)
{
    // The damaged file is a full copy whose first 64 bytes are overwritten.
    const QString damaged = copy(QStringLiteral("damaged.db"));
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(0);
        f.write(QByteArray(64, '\x5a')); // the salt and the first page's start
    }
    const QString empty = m_dir.filePath(QStringLiteral("empty.db"));
    // A zero-length file: the temporary QFile creates it on open and closes it when destroyed.
    QFile(empty).open(QIODevice::WriteOnly);

    const struct {
        const char *name;
        QString path;
        QByteArray password;
    } cases[] = {
        {"wrong password", copy(), QByteArray("not the key")},
        {"damaged copy", damaged, Password},
        {"empty copy", empty, Password},
        {"missing file", m_dir.filePath(QStringLiteral("none.db")), Password},
    };
    // Each case uses a fresh FormulaDatabase. The open must throw an AppError with a message and
    // leave no connection. A later query must throw and not be counted.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FormulaDatabase db;
        try {
            db.open(c.path, c.password);
            ADD_FAILURE() << "opened";
        } catch (const AppError &e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
        EXPECT_FALSE(db.isOpen());
        EXPECT_THROW(db.provinces(), AppError);
        EXPECT_EQ(db.queriesRun(), 0);
    }
    // A failed open of a missing path must not leave a file behind.
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("none.db"))));
}

// Writes through a second connection; the result code of the write.
int writeFromAnotherConnection(const QString &path)
{
    sqlite3 *db = nullptr;
    // Opened read-write without the create flag, so the file must already exist.
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    applyDatabaseKey(db, Password.constData(), int(Password.size()));
    // With a zero timeout, a locked database returns SQLITE_BUSY at once instead of waiting.
    sqlite3_busy_timeout(db, 0);
    const int rc = sqlite3_exec(db, "CREATE TABLE probe(a)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc;
}

TEST_F(FormulaDatabaseTest, TheConnectionHoldsItsLockFromTheFirstReadUntilClosed)
{
    const QString path = copy();
    m_db.open(path, Password);
    // The first read; the lock that the next line meets is taken from here on.
    m_db.provinces();
    EXPECT_EQ(writeFromAnotherConnection(path), SQLITE_BUSY);
    m_db.close();
    // Once closed, the same write from the second connection succeeds.
    EXPECT_EQ(writeFromAnotherConnection(path), SQLITE_OK);
}

// --- OpenFormulaDatabase ---

class OpenDatabaseTest : public FormulaDatabaseTest {
protected:
    void SetUp() override
    {
        m_state.TempDatabaseFile = copy();
        // The path lies in the per-test directory, and no file is written there unless a test
        // writes one.
        m_state.CustomFormulaFile = m_dir.filePath(QStringLiteral("自定义暴雨强度公式.txt"));
    }
    AppState m_state;
};

TEST_F(OpenDatabaseTest, OpensReadsHeaderLoadsCustomLinesAndListsProvinces)
{
    QFile custom(m_state.CustomFormulaFile);
    ASSERT_TRUE(custom.open(QIODevice::WriteOnly));
    // The line ends in CRLF; the stored line at the check below carries no line break.
    custom.write(QStringLiteral("50001|安徽|合肥|4369|1|0||2|0.5\r\n").toUtf8());
    custom.close();

    const OpenOutcome out = OpenFormulaDatabase(m_state, m_db, Password, QLocale(QLocale::Chinese, QLocale::China));
    ASSERT_EQ(out.kind, OpenOutcomeKind::Opened);
    EXPECT_EQ(m_state.DatabaseUpdateDate, QStringLiteral("2026/01/01"));
    EXPECT_EQ(m_state.DatabaseFormulaCount, QStringLiteral("5"));
    EXPECT_EQ(m_state.CustomFormulaLines, QStringList{QStringLiteral("50001|安徽|合肥|4369|1|0||2|0.5")});
    // Three database provinces plus 安徽 from the custom line. Under the Chinese locale's collation
    // 安徽 comes first.
    EXPECT_EQ(out.provinces.size(), 4);
    EXPECT_EQ(out.provinces.first(), QStringLiteral("安徽"));
}

TEST_F(OpenDatabaseTest, AMissingCopyIsReportedBeforeAnyConnection)
{
    QFile::remove(m_state.TempDatabaseFile);
    // A removed file and an empty path both stop before any connection is made.
    EXPECT_EQ(OpenFormulaDatabase(m_state, m_db, Password).kind, OpenOutcomeKind::MissingCopy);
    m_state.TempDatabaseFile.clear();
    EXPECT_EQ(OpenFormulaDatabase(m_state, m_db, Password).kind, OpenOutcomeKind::MissingCopy);
    EXPECT_FALSE(m_db.isOpen());
    EXPECT_EQ(m_db.queriesRun(), 0);
}

TEST_F(OpenDatabaseTest, AnOpenErrorCarriesTheMessageAndRunsNoQuery)
{
    // A marker value that the failed open must leave as it is.
    m_state.DatabaseFormulaCount = QStringLiteral("untouched");
    const OpenOutcome out = OpenFormulaDatabase(m_state, m_db, QByteArray("wrong"));
    EXPECT_EQ(out.kind, OpenOutcomeKind::OpenError);
    EXPECT_FALSE(out.errorMessage.isEmpty());
    EXPECT_TRUE(out.provinces.isEmpty());
    EXPECT_EQ(m_db.queriesRun(), 0);
    EXPECT_EQ(m_state.DatabaseFormulaCount, QStringLiteral("untouched"));
}

TEST_F(OpenDatabaseTest, AnyOtherVersionEndsSilentlyBeforeTheListsAreFilled)
{
    // The version must equal "1.02" as text: a trailing zero, a shorter number, a trailing space,
    // a prefix, an older number or an empty value are all rejected.
    for (const char *version : {"1.020", "1.2", "1.02 ", "V1.02", "1.01", ""}) {
        SCOPED_TRACE(version);
        auto tables = sampleTables();
        // The options table holds a value column whose first row is the version and whose second
        // row is the date.
        tables.insert(QStringLiteral("options"), QStringLiteral("value\n%1\n2030/01/01\n").arg(QString::fromUtf8(version)));
        QTemporaryDir dir;
        AppState state;
        state.TempDatabaseFile = TestSupport::buildDatabase(dir.path(), tables, Password);
        state.CustomFormulaFile = m_state.CustomFormulaFile;
        state.DatabaseUpdateDate = QStringLiteral("before");
        FormulaDatabase db;
        const OpenOutcome out = OpenFormulaDatabase(state, db, Password);
        EXPECT_EQ(out.kind, OpenOutcomeKind::VersionMismatch);
        EXPECT_TRUE(out.errorMessage.isEmpty());
        EXPECT_TRUE(out.provinces.isEmpty());
        EXPECT_EQ(state.DatabaseUpdateDate, QStringLiteral("before"));
        // Reading the header is the only query; a mismatch stops before the province list and the
        // date are read.
        EXPECT_EQ(db.queriesRun(), 1); // the options query only
    }
}

TEST_F(OpenDatabaseTest, ReopeningReconnectsAndReadsCountAndDateAgain)
{
    ASSERT_EQ(OpenFormulaDatabase(m_state, m_db, Password).kind, OpenOutcomeKind::Opened);
    ASSERT_EQ(m_state.DatabaseFormulaCount, QStringLiteral("5"));

    // The same path now holds newer data (as after an update of the copy).
    QTemporaryDir dir;
    auto tables = sampleTables();
    // The extra 广西 row makes the count 6 and brings a new province.
    tables[QStringLiteral("storm")] += stormRow(6, QStringLiteral("广西"), QStringLiteral("南宁"), 1, QStringLiteral("nn"));
    tables.insert(QStringLiteral("options"), QStringLiteral("value\n1.02\n2027/02/02\n"));
    const QString newer = TestSupport::buildDatabase(dir.path(), tables, Password);
    QFile::remove(m_state.TempDatabaseFile);
    ASSERT_TRUE(QFile::copy(newer, m_state.TempDatabaseFile));

    // The same path is opened again, and the new count, date and province must be read from it.
    const OpenOutcome out = OpenFormulaDatabase(m_state, m_db, Password);
    ASSERT_EQ(out.kind, OpenOutcomeKind::Opened);
    EXPECT_EQ(m_state.DatabaseFormulaCount, QStringLiteral("6"));
    EXPECT_EQ(m_state.DatabaseUpdateDate, QStringLiteral("2027/02/02"));
    EXPECT_TRUE(out.provinces.contains(QStringLiteral("广西")));
}

TEST_F(OpenDatabaseTest, CustomLinesInMemoryStayWhenTheFileHasGone)
{
    // No custom file exists at the path from SetUp, so lines already in memory must be kept rather
    // than cleared.
    m_state.CustomFormulaLines = {QStringLiteral("50001|安徽|合肥|4369|1|0||2|0.5")};
    const OpenOutcome out = OpenFormulaDatabase(m_state, m_db, Password);
    ASSERT_EQ(out.kind, OpenOutcomeKind::Opened);
    EXPECT_EQ(m_state.CustomFormulaLines.size(), 1);
    EXPECT_TRUE(out.provinces.contains(QStringLiteral("安徽")));
}

} // namespace

/*
 * Wraps one encrypted SQLite connection and the read queries the program runs on it. open replaces
 * any earlier connection and only keeps the new one once the key and schema check have passed.
 * Every query gets its handle from connection(), which throws when nothing is open and counts each
 * query. Each query lives in a scoped Statement that is finalized on every exit, and SQLite errors
 * are raised as AppError with SQLite's message.
 */
#include "data/FormulaDatabase.h"
#include "data/DatabaseCipher.h"
#include "platform/AppError.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>

namespace {

// A null handle occurs when sqlite3_open_v2 could not even allocate a connection.
QString lastError(sqlite3 *db)
{
    return QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
}

// One prepared statement, finalized on every path out.
class Statement {
public:
    // If preparing fails the constructor throws, so the destructor never runs; SQLite leaves the
    // statement null in that case.
    Statement(sqlite3 *db, const QByteArray &sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &m_stmt, nullptr) != SQLITE_OK)
            throw AppError(lastError(db));
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bind(int index, const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is destroyed when bind
        // returns.
        if (sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
            throw AppError(lastError(m_db));
    }
    // True while there is a row.
    bool step()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throw AppError(lastError(m_db));
    }
    // Columns are matched by name without regard to case; a missing column raises an error instead
    // of reading the wrong one.
    int column(const char *name) const
    {
        const int count = sqlite3_column_count(m_stmt);
        for (int i = 0; i < count; ++i)
            if (sqlite3_stricmp(sqlite3_column_name(m_stmt, i), name) == 0)
                return i;
        throw AppError(QStringLiteral("Field '%1' not found").arg(QString::fromUtf8(name)));
    }
    QString text(int col) const
    {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, col));
        // A NULL value gives a null QString; the byte count is passed because the text is not read
        // up to a terminator.
        return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, col)) : QString();
    }
    // SQLite converts text or NULL columns by its own rules, so a NULL reads as 0.
    qint64 integer(int col) const { return sqlite3_column_int64(m_stmt, col); }
    double real(int col) const { return sqlite3_column_double(m_stmt, col); }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

} // namespace

FormulaDatabase::~FormulaDatabase()
{
    close();
}

void FormulaDatabase::close()
{
    if (m_db) {
        // Resetting m_db makes a second close, and the destructor after close, do nothing.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void FormulaDatabase::open(const QString &path, const QByteArray &password)
{
    // The old connection is dropped first, so an open that fails leaves the object closed.
    close();
    sqlite3 *db = nullptr;
    // The copy must already exist: creating an empty database here would only hide its loss.
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // SQLite may hand back a handle even when opening fails, so every failure path below closes
    // it.
    try {
        if (rc != SQLITE_OK)
            throw AppError(lastError(db));
        if (applyDatabaseKey(db, password.constData(), int(password.size())) != SQLITE_OK)
            throw AppError(lastError(db));
        char *err = nullptr;
        // Exclusive locking keeps the file locked by this connection once it has been read.
        if (sqlite3_exec(db, "PRAGMA cache_size=100000; PRAGMA temp_store=MEMORY; PRAGMA locking_mode=EXCLUSIVE;",
                         nullptr, nullptr, &err) != SQLITE_OK) {
            const QString message = QString::fromUtf8(err ? err : sqlite3_errmsg(db));
            sqlite3_free(err);
            throw AppError(message);
        }
        // The key is only tried at the first read: read now, so that a wrong password or a
        // damaged copy fails here. An empty schema (a zero-length copy) is no formula database.
        Statement check(db, "SELECT count(*) FROM sqlite_master");
        // A count of zero means no tables at all, which is reported as SQLite's not-a-database
        // error.
        if (!check.step() || check.integer(0) == 0)
            throw AppError(QString::fromUtf8(sqlite3_errstr(SQLITE_NOTADB)));
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    // Stored only after every check has passed.
    m_db = db;
}

sqlite3 *FormulaDatabase::connection()
{
    if (!m_db)
        throw AppError(QStringLiteral("The formula database is not open"));
    // Counted before the statement is prepared, so a query that later fails is still counted.
    ++m_queriesRun;
    return m_db;
}

QStringList FormulaDatabase::options()
{
    Statement q(connection(), "SELECT * FROM options");
    QStringList values;
    int col = -1;
    while (q.step()) {
        // The column is looked up once, at the first row; an empty table returns an empty list
        // without that lookup.
        if (col < 0)
            col = q.column("value");
        values << q.text(col);
    }
    return values;
}

QString FormulaDatabase::formulaCount()
{
    Statement q(connection(), "SELECT count(*) FROM storm");
    // The count is returned as text, for example "1234", or as an empty string when no row comes
    // back.
    return q.step() ? q.text(0) : QString();
}

QStringList FormulaDatabase::provinces()
{
    Statement q(connection(), "SELECT distinct province FROM storm ORDER BY province");
    QStringList result;
    while (q.step())
        result << q.text(0);
    return result;
}

std::vector<std::pair<QString, QString>> FormulaDatabase::cityIdPairs(const QString &province)
{
    // DISTINCT applies to the city and id pair together, so a city with several formulas appears
    // once for each id.
    Statement q(connection(), "SELECT distinct city, id FROM storm WHERE province=?");
    q.bind(1, province);
    std::vector<std::pair<QString, QString>> result;
    while (q.step())
        result.emplace_back(q.text(0), q.text(1));
    return result;
}

std::vector<StormRow> FormulaDatabase::cityFormulas(const QString &province, const QString &city)
{
    Statement q(connection(), "SELECT * FROM storm WHERE city=? and province=? ORDER BY prior");
    q.bind(1, city);
    q.bind(2, province);
    std::vector<StormRow> rows;
    // Columns are looked up after the first row exists, so a city with no formulas returns an
    // empty list without that lookup.
    if (!q.step())
        return rows;
    const int cId = q.column("id"), cProvince = q.column("province"), cCity = q.column("city"),
              cType = q.column("type"), cA1 = q.column("a1"), cC = q.column("c"), cA1c = q.column("a1c"),
              cB = q.column("b"), cN = q.column("n"), cArea = q.column("area"), cSource = q.column("source"),
              cTitle = q.column("title"), cCondition = q.column("condition");
    do {
        StormRow r;
        r.id = q.text(cId);
        r.province = q.text(cProvince);
        r.city = q.text(cCity);
        // The stored integer is narrowed to 32 bits.
        r.type = qint32(q.integer(cType));
        r.a1 = q.text(cA1);
        r.c = q.text(cC);
        r.a1c = q.text(cA1c);
        r.b = q.text(cB);
        r.n = q.text(cN);
        r.area = q.text(cArea);
        r.source = q.text(cSource);
        r.title = q.text(cTitle);
        r.condition = q.text(cCondition);
        rows.push_back(std::move(r));
    } while (q.step());
    return rows;
}

std::optional<AutoCityRow> FormulaDatabase::autocity(const QString &province, const QString &city)
{
    Statement q(connection(), "SELECT * FROM autocity WHERE city=? and province=?");
    q.bind(1, city);
    q.bind(2, province);
    // Only the first matching row is used.
    if (!q.step())
        return std::nullopt;
    AutoCityRow row;
    row.calc_type = int(q.integer(q.column("calc_type")));
    row.autocityid = q.integer(q.column("autocityid"));
    return row;
}

std::optional<SubstormRow> FormulaDatabase::substorm(qint64 autocityid, qint64 repeatyear, qint64 stormtime)
{
    // The three integer keys are written into the SQL text. For example, 7, 5 and 10 give
    // "autocityid=7 and repeatyear=5 and stormtime=10".
    const QByteArray sql = QString::asprintf("SELECT * FROM substorm WHERE autocityid=%lld and repeatyear=%lld and stormtime=%lld",
                                             static_cast<long long>(autocityid), static_cast<long long>(repeatyear),
                                             static_cast<long long>(stormtime))
                               .toUtf8();
    Statement q(connection(), sql);
    if (!q.step())
        return std::nullopt;
    SubstormRow row;
    row.type = qint32(q.integer(q.column("type")));
    row.storm = q.real(q.column("storm"));
    return row;
}

#pragma once
// The embedded formula database: a page-encrypted SQLCipher file, opened read-only in
// practice (the program only queries it). One connection for the whole run.
//
// open() checks the key at once by reading the schema, so a wrong password or a damaged
// copy is an open error and no query of the program ever runs on such a file.
#include "data/FormulaQueries.h"
#include <QByteArray>
#include <QString>
#include <QStringList>

struct sqlite3;

class FormulaDatabase : public FormulaQueries {
public:
    FormulaDatabase() = default;
    ~FormulaDatabase() override;
    FormulaDatabase(const FormulaDatabase &) = delete;
    FormulaDatabase &operator=(const FormulaDatabase &) = delete;

    // Closes an open connection first. Settings: cache_size=100000, temp_store=MEMORY,
    // locking_mode=EXCLUSIVE. Raises AppError with SQLite's message on any failure
    // (missing file, wrong password, not a database); the connection is then closed.
    void open(const QString &path, const QByteArray &password);
    void close();
    bool isOpen() const { return m_db != nullptr; }

    // "SELECT * FROM options": column `value` of every row, as text, in storage order.
    QStringList options();
    // "SELECT count(*) FROM storm", as decimal text.
    QString formulaCount();

    // FormulaQueries. Each raises AppError with SQLite's message on failure, and
    // AppError when the connection is not open.
    QStringList provinces() override;
    std::vector<std::pair<QString, QString>> cityIdPairs(const QString &province) override;
    std::vector<StormRow> cityFormulas(const QString &province, const QString &city) override;
    std::optional<AutoCityRow> autocity(const QString &province, const QString &city) override;
    std::optional<SubstormRow> substorm(qint64 autocityid, qint64 repeatyear, qint64 stormtime) override;

    // Number of program queries run on this object (the key check not counted);
    // lets tests see that nothing ran after a failed open.
    qint64 queriesRun() const { return m_queriesRun; }

private:
    sqlite3 *connection();
    sqlite3 *m_db = nullptr;
    qint64 m_queriesRun = 0;
};

// pluvexa-dbtool: turns the plain-text formula database (schema.sql and <table>/*.tsv, see
// data/README.md) into a page-encrypted SQLCipher file. The password comes from a file so
// that it never stands on a command line or in a build log.
//
//   pluvexa-dbtool --source DIR --password-file FILE --output FILE
#include "data/DatabaseCipher.h"

#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <cstdio>
#include <stdexcept>

namespace {

// Every error becomes a std::runtime_error. main prints it and exits with 1, and build's catch
// removes the partial file before rethrowing.
[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

QByteArray readFile(const QString &path)
{
    // The whole file is read into memory. An open failure throws with the path and Qt's error
    // text.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1: %2").arg(path, f.errorString()));
    return f.readAll();
}

void exec(sqlite3 *db, const QByteArray &sql)
{
    char *err = nullptr;
    // sqlite3_exec runs every statement in the string, so all of schema.sql can be passed in one
    // call. The error text is freed before the throw.
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString message = QString::fromUtf8(err ? err : "unknown error");
        sqlite3_free(err);
        fail(message);
    }
}

// Loads one TSV file into `table`; returns the number of rows.
int loadTsv(sqlite3 *db, const QString &table, const QString &path)
{
    // Lines are split on LF, and a trailing CR is cut from each line, so CR LF files load the same
    // way.
    const QStringList lines = QString::fromUtf8(readFile(path)).split(QLatin1Char('\n'));
    QStringList columns;
    sqlite3_stmt *stmt = nullptr;
    int rows = 0;
    for (int lineNo = 0; lineNo < lines.size(); ++lineNo) {
        QString line = lines[lineNo];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Blank lines and "#" lines are skipped, both before and after the header.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        // The first remaining line is the header. It fixes the column list and the prepared
        // statement for every later row.
        if (columns.isEmpty()) {
            columns = fields;
            QStringList marks;
            for (int i = 0; i < columns.size(); ++i)
                marks << QStringLiteral("?");
            // Column and table names are quoted, with one "?" per column. For example, header
            // "a\tb" for table storm gives INSERT INTO "storm" ("a","b") VALUES (?,?).
            const QByteArray sql = QStringLiteral("INSERT INTO \"%1\" (\"%2\") VALUES (%3)")
                                       .arg(table, columns.join(QStringLiteral("\",\"")), marks.join(QLatin1Char(',')))
                                       .toUtf8();
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
                fail(QStringLiteral("%1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(db))));
            continue;
        }
        // Each row must have exactly as many fields as the header. The statement is finalized
        // before throwing, and lineNo + 1 reports a 1-based line.
        if (fields.size() != columns.size()) {
            sqlite3_finalize(stmt);
            fail(QStringLiteral("%1:%2: %3 fields, the header names %4")
                     .arg(path).arg(lineNo + 1).arg(fields.size()).arg(columns.size()));
        }
        // Reset lets the one prepared statement run again. Every parameter is rebound below,
        // because all rows share the header's width.
        sqlite3_reset(stmt);
        for (int i = 0; i < fields.size(); ++i) {
            const QByteArray value = fields[i].toUtf8();
            // All values are bound as text. SQLITE_TRANSIENT makes SQLite copy the bytes, because
            // value is destroyed at the end of each loop turn.
            sqlite3_bind_text(stmt, i + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        }
        if (sqlite3_step(stmt) != SQLITE_DONE) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_finalize(stmt);
            fail(QStringLiteral("%1:%2: %3").arg(path).arg(lineNo + 1).arg(message));
        }
        ++rows;
    }
    sqlite3_finalize(stmt);
    return rows;
}

void build(const QString &sourceDir, const QByteArray &password, const QString &output)
{
    // The database is built in "<output>.partial" and renamed only after COMMIT, so a failed build
    // never replaces output. A leftover partial file is removed first.
    const QString partial = output + QStringLiteral(".partial");
    QFile::remove(partial);
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(partial).constData(), &db) != SQLITE_OK)
        fail(QStringLiteral("cannot create %1").arg(partial));
    try {
        // The key is applied right after opening, before any statement runs.
        if (applyDatabaseKey(db, password.constData(), int(password.size())) != SQLITE_OK)
            fail(QStringLiteral("cannot set the key"));
        // schema and all rows load in one transaction, and any failure throws before COMMIT.
        exec(db, "BEGIN");
        exec(db, readFile(QDir(sourceDir).filePath(QStringLiteral("schema.sql"))));
        // Tables load in this fixed order, and each folder's TSV files load sorted by name, so the
        // row order is the same on every build.
        for (const QString &table : {QStringLiteral("options"), QStringLiteral("storm"),
                                    QStringLiteral("autocity"), QStringLiteral("substorm")}) {
            QDir dir(QDir(sourceDir).filePath(table));
            const QStringList files = dir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
            for (const QString &file : files)
                loadTsv(db, table, dir.filePath(file));
        }
        exec(db, "COMMIT");
    } catch (...) {
        // On any error the handle is closed and the partial file removed, and the exception goes
        // on to main.
        sqlite3_close(db);
        QFile::remove(partial);
        throw;
    }
    sqlite3_close(db);
    // The old output is removed first because QFile::rename does not overwrite an existing file.
    QFile::remove(output);
    if (!QFile::rename(partial, output))
        fail(QStringLiteral("cannot write %1").arg(output));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString source, passwordFile, output;
    // Arguments are read as flag/value pairs. An unknown flag skips its value, and a final flag
    // with no value is ignored.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--source"))
            source = args[i + 1];
        else if (args[i] == QLatin1String("--password-file"))
            passwordFile = args[i + 1];
        else if (args[i] == QLatin1String("--output"))
            output = args[i + 1];
    }
    // If any of the three is missing, the tool prints usage and exits with 2.
    if (source.isEmpty() || passwordFile.isEmpty() || output.isEmpty()) {
        std::fputs("usage: pluvexa-dbtool --source DIR --password-file FILE --output FILE\n", stderr);
        return 2;
    }
    try {
        QByteArray password = readFile(passwordFile);
        // Trailing CR and LF are cut, so a password file saved with a final newline gives the same
        // key. Other whitespace is kept.
        while (password.endsWith('\n') || password.endsWith('\r'))
            password.chop(1);
        build(source, password, output);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "pluvexa-dbtool: %s\n", e.what());
        return 1;
    }
    return 0;
}

#pragma once
// Helpers shared by the tests: every test works in its own temporary folders.
#include <QByteArray>
#include <QMap>
#include <QString>

namespace TestSupport {
// Folder of the test fixtures (tests/fixtures).
QString fixturesDir();
// Path of the pluvexa-dbtool executable built with the tests.
QString dbToolPath();

// Builds an encrypted formula database at `outputPath` with pluvexa-dbtool from a source
// folder laid out as data/ (schema.sql, <table>/*.tsv). Throws std::runtime_error with the
// tool's output when it fails.
void buildDatabaseFromFolder(const QString &sourceDir, const QString &outputPath, const QByteArray &password);

// Builds a database in `workDir` from TSV texts, one per table (first line the column names,
// fields separated by TAB), with the program's schema (data/schema.sql). A table not given
// stays empty; "options" defaults to the rows "1.02" and "2026/01/01". Returns the path.
QString buildDatabase(const QString &workDir, const QMap<QString, QString> &tables, const QByteArray &password);
}

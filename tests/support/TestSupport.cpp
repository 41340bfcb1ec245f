/*
 * Implements the shared test helpers: fixture and tool paths come from compile-time definitions,
 * and a formula database is built by laying out a source folder and running the database tool as a
 * child process. buildDatabase writes one rows.tsv per table next to a copy of the program's
 * schema, then passes the folder to buildDatabaseFromFolder. That function hands the password over
 * through a file and throws std::runtime_error with the tool's output when the tool fails.
 */
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <stdexcept>

namespace TestSupport {
QString fixturesDir() { return QStringLiteral(PLUVEXA_FIXTURES); }
QString dbToolPath() { return QStringLiteral(PLUVEXA_DBTOOL); }

namespace {
// Throws when the file cannot be opened or when fewer bytes were written than given. QFile closes
// the file when it goes out of scope.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error(("cannot write " + path + ": " + f.errorString()).toStdString());
}
} // namespace

void buildDatabaseFromFolder(const QString &sourceDir, const QString &outputPath, const QByteArray &password)
{
    // The password file lies next to the output. It is deleted as soon as the wait ends, before
    // the result is checked, so it is gone whether the tool succeeds or fails.
    const QString passwordFile = outputPath + QStringLiteral(".password");
    writeBytes(passwordFile, password);
    QProcess tool;
    // Merged channels make the readAll in the error message carry both standard output and error
    // output.
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(dbToolPath(), {QStringLiteral("--source"), sourceDir, QStringLiteral("--password-file"), passwordFile,
                              QStringLiteral("--output"), outputPath});
    // Waits at most 60 seconds. A run that has not finished by then counts as a failure.
    const bool finished = tool.waitForFinished(60000);
    QFile::remove(passwordFile);
    if (!finished || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        throw std::runtime_error("pluvexa-dbtool failed: " + tool.readAll().toStdString());
}

QString buildDatabase(const QString &workDir, const QMap<QString, QString> &tables, const QByteArray &password)
{
    const QString source = QDir(workDir).filePath(QStringLiteral("dbsource"));
    // The source folder is emptied first, so tables left by an earlier call in the same workDir
    // cannot end up in this database.
    QDir(source).removeRecursively();
    QDir().mkpath(source);
    QFile::copy(QStringLiteral(PLUVEXA_SOURCE_DIR "/data/schema.sql"), source + QStringLiteral("/schema.sql"));
    // When the caller gives no options table, one is added with the header "value" and two rows.
    QMap<QString, QString> all = tables;
    if (!all.contains(QStringLiteral("options")))
        all.insert(QStringLiteral("options"), QStringLiteral("value\n1.02\n2026/01/01\n"));
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        // Each table becomes a folder named after it, holding its rows as UTF-8.
        const QString dir = source + QLatin1Char('/') + it.key();
        QDir().mkpath(dir);
        writeBytes(dir + QStringLiteral("/rows.tsv"), it.value().toUtf8());
    }
    const QString output = QDir(workDir).filePath(QStringLiteral("formulas.db"));
    buildDatabaseFromFolder(source, output, password);
    return output;
}
} // namespace TestSupport

/*
 * Path helpers for the settings folder, options.ini, the program folder, the custom formula file
 * and a temporary copy of the embedded database. The folders returned end with '/', so file names
 * are appended directly. createTempDatabaseFile reserves a fresh file name, and
 * copyEmbeddedDatabase fills that file or removes it on failure. Failures are raised as AppError.
 */
#include "platform/AppPaths.h"
#include "platform/AppError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace AppPaths {

QString settingsFolderUnder(const QString &base)
{
    const QString tail = QStringLiteral("tarnwick/Pluvexa/");
    // Example: "/home/u/.config" gives "/home/u/.config/tarnwick/Pluvexa/".
    return base.endsWith(QLatin1Char('/')) ? base + tail : base + QLatin1Char('/') + tail;
}

QString ensureSettingsFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        throw AppError(QStringLiteral("No folder for the settings is known"));
    const QString folder = settingsFolderUnder(base);
    // mkpath also succeeds when the folder already exists, and it creates any missing parents.
    if (!QDir().mkpath(folder))
        throw AppError(QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(folder)));
    return folder;
}

QString optionsIniPath(const QString &settingsFolder)
{
    return settingsFolder + QStringLiteral("options.ini");
}

QString appDir()
{
    const QString dir = QCoreApplication::applicationDirPath();
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

QString customFormulaFilePath(const QString &appDir)
{
    return appDir + QStringLiteral("自定义暴雨强度公式.txt");
}

QString createTempDatabaseFile(const QString &folder)
{
    QString dir = folder.isEmpty() ? QDir::tempPath() : folder;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    // O_EXCL makes the name ours alone; a taken name is simply drawn again.
    int lastError = EEXIST;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString unique = QString::number(QRandomGenerator::global()->generate(), 16).toUpper();
        // A 32-bit random value in upper-case hex, padded to 8 digits: 0xA3F gives
        // "tmp00000A3F.tmp".
        const QString name = QStringLiteral("tmp") + unique.rightJustified(8, QLatin1Char('0')) + QStringLiteral(".tmp");
        const QString path = dir + name;
        const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // Only a name clash leads to another draw; any other error stops at once. After 100
        // clashes the message reported is the one for EEXIST.
        lastError = errno;
        if (lastError != EEXIST)
            break;
    }
    throw AppError(QString::fromLocal8Bit(std::strerror(lastError)));
}

QString copyEmbeddedDatabase(const QString &resource, const QString &folder)
{
    QFile source(resource);
    // Returns before any file is created, so a missing resource leaves nothing behind.
    if (!source.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = source.readAll();
    const QString path = createTempDatabaseFile(folder);
    QFile target(path);
    // A short write or a failed flush counts as failure. The message is read before close and
    // remove, and the partial file is deleted.
    if (!target.open(QIODevice::WriteOnly) || target.write(bytes) != bytes.size() || !target.flush()) {
        const QString message = target.errorString();
        target.close();
        QFile::remove(path);
        throw AppError(message);
    }
    return path;
}

} // namespace AppPaths

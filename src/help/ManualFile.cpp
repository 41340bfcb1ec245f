/*
 * Locates the manual in the application directory by ManualFileMask and opens it in the desktop's
 * default handler; nothing is opened when no file matches.
 */
#include "help/ManualFile.h"

#include "platform/DesktopOpener.h"

#include <QDir>
#include <QUrl>

QString findManualFile(const QString &appDir)
{
    // An empty QDir path would mean the current directory, so it is refused.
    if (appDir.isEmpty())
        return {};
    const QDir dir(appDir);
    // Name filters are case-insensitive by default, as the Windows mask match is.
    const QStringList names = dir.entryList({QString::fromUtf8(ManualFileMask)},
                                            QDir::Files,
                                            QDir::Name | QDir::IgnoreCase);
    // With several matches, the first name in case-insensitive order is used, so "b" comes before
    // "C".
    if (names.isEmpty())
        return {};
    return dir.absoluteFilePath(names.first());
}

void openManual(const QString &appDir, DesktopOpener &opener)
{
    const QString path = findManualFile(appDir);
    if (!path.isEmpty())
        opener.open(QUrl::fromLocalFile(path));
}

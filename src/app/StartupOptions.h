#pragma once
// Where the main window takes its files from at start. The defaults are the real program's;
// tests point every path into their own temporary folders.
#include <QByteArray>
#include <QString>

struct StartupOptions {
    QString databaseSource = QStringLiteral(":/STORM"); // copied to the temporary database file
    QByteArray databasePassword;                        // empty: the build setting
    QString settingsFolder;                             // empty: AppPaths::ensureSettingsFolder()
    QString appDir;                                     // empty: AppPaths::appDir(); ends with '/'
    QString tempFolder;                                 // empty: QDir::tempPath()
};

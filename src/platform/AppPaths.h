#pragma once
// Where the program keeps its files: the per-user settings folder (options.ini), the
// program's folder (the custom formula file) and the temporary copy of the embedded
// formula database. Stand-ins for the Windows shell folders and temporary-file services.
#include <QString>

namespace AppPaths {

// base + "tarnwick/Pluvexa/" when base ends with '/', else base + "/tarnwick/Pluvexa/".
QString settingsFolderUnder(const QString &base);

// The settings folder below QStandardPaths::GenericConfigLocation, created together with
// every missing parent; ends with '/'. Raises AppError when no such location is known or
// the folder cannot be created.
QString ensureSettingsFolder();

// settingsFolder + "options.ini"
QString optionsIniPath(const QString &settingsFolder);

// QCoreApplication::applicationDirPath() + "/" (one '/' only).
QString appDir();

// appDir + "自定义暴雨强度公式.txt"
QString customFormulaFilePath(const QString &appDir);

// A new, empty file "tmp" + unique part + ".tmp" in `folder` (default QDir::tempPath()),
// created exclusively (never an existing file), readable and writable by the owner only.
// Raises AppError with the system's message when it cannot be created.
QString createTempDatabaseFile(const QString &folder = QString());

// Copies the embedded database (resource `resource`, normally ":/STORM") byte for byte
// into a new temporary database file and returns its path. A missing resource returns an
// empty path and creates no file, so that opening the database reports a damaged program.
// Raises AppError when the temporary file cannot be created or written.
QString copyEmbeddedDatabase(const QString &resource = QStringLiteral(":/STORM"),
                             const QString &folder = QString());

} // namespace AppPaths

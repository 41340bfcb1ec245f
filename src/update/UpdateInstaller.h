#pragma once
// Installing a downloaded update package, step by step (the dialog runs the steps in order
// and looks at its Cancel flag between them).
//
//   AppDir/update/update.zip --unpack--> AppDir/update/...   (unsafe entry names passed over)
//   checkPackage: update.ini read; every listed program file must carry a valid minisign
//                 signature NAME.minisig, else the package folder is removed and nothing
//                 of the current version is touched
//   deleteObsolete: the current version's files (the built-in list ":/UpdateINI")
//   installFiles: each listed file moved to AppDir; listed programs (not libraries) started
//   removePackageFolder, createUpdateScript: update.sh removes the old program file once
//                 this process has ended, then itself
#include <QSet>
#include <QString>
#include <QStringList>

class ProgramLauncher;

// The current version's files that an update deletes: the lines of the resource
// ":/UpdateINI" (this build's program file, the manual, the change log, the old install list).
QStringList builtInObsoleteFiles();

class UpdateInstaller {
public:
    // `appDir` ends with '/'; `publicKey` is the publisher's minisign public key.
    UpdateInstaller(QString appDir, QString publicKey, ProgramLauncher &launcher);

    QString packageFolder() const { return m_appDir + QStringLiteral("update/"); }
    QString packageFile() const { return packageFolder() + QStringLiteral("update.zip"); }

    // Unpacks the package file into the package folder, then deletes the package file.
    // Raises AppError.
    void unpack();

    // Reads the install list and checks the signature of every listed program file. A
    // missing list raises AppError; a program file without a valid signature removes the
    // package folder and raises AppError.
    void checkPackage();

    // Deletes each named file of the current version that exists; failures are ignored.
    void deleteObsolete(const QStringList &names);

    // Moves each listed file (trimmed, safe names only) from the package folder to AppDir,
    // replacing what is there, and starts the listed programs. Failures of one line are
    // ignored. Needs checkPackage() first.
    void installFiles();

    // Removes the package folder when nothing but empty folders is left in it; a failure
    // is ignored.
    void removePackageFolder();

    // Writes AppDir + "update.sh" and starts it: it waits until process `pid` has ended,
    // deletes `programFile` (unless this update installed a file at that path) and then
    // itself. Raises AppError when it cannot be written or started.
    void createUpdateScript(const QString &programFile, qint64 pid);

    const QStringList &installList() const { return m_installList; }

private:
    QString m_appDir;
    QString m_publicKey;
    ProgramLauncher &m_launcher;
    QStringList m_installList;  // trimmed, safe, non-empty names in list order
    QSet<QString> m_programs;   // listed names that must be signed
    QSet<QString> m_toStart;    // listed programs that are started after the copy
    QSet<QString> m_installed;  // absolute paths written into AppDir
};

/*
 * Carries out the package steps on disk. unpack() extracts AppDir/update/update.zip into
 * AppDir/update/; checkPackage() reads update.ini from there, fills the install list and the
 * program sets, and verifies the program files with the publisher's minisign key, so it has to run
 * before deleteObsolete() and installFiles(). installFiles() moves the files and records their
 * absolute paths in m_installed, which createUpdateScript() reads to decide whether the old
 * program file may be deleted. All program starts go through the launcher.
 */
#include "update/UpdateInstaller.h"

#include "platform/AppError.h"
#include "platform/TextEncoding.h"
#include "update/MinisignVerifier.h"
#include "update/ProgramLauncher.h"
#include "update/UpdatePackage.h"
#include "update/UpdateReply.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// *ok tells a missing or unreadable file apart from one that is empty.
QStringList readLines(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    if (!*ok)
        return {};
    return splitTextLines(decodeText(file.readAll()).text);
}

// Wraps the text in single quotes for sh; each ' inside becomes '\'' (close, escaped quote,
// reopen), so it's turns into 'it'\''s'.
QString shellQuote(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// "lib/a.so.1" counts as a library, "setup.exe" does not, and a name with no program suffix is
// false here even when its file is executable.
bool isSharedLibraryName(const QString &name)
{
    return !name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive) && isProgramFileName(name);
}

} // namespace

QStringList builtInObsoleteFiles()
{
    bool ok = false;
    QStringList names;
    // A missing resource gives an empty list, because ok is not looked at.
    for (const QString &line : readLines(QStringLiteral(":/UpdateINI"), &ok))
        if (!trimBlanks(line).isEmpty())
            names << trimBlanks(line);
    return names;
}

UpdateInstaller::UpdateInstaller(QString appDir, QString publicKey, ProgramLauncher &launcher)
    : m_appDir(std::move(appDir)), m_publicKey(std::move(publicKey)), m_launcher(launcher)
{
}

void UpdateInstaller::unpack()
{
    extractPackage(packageFile(), packageFolder());
    // The zip is deleted only after a complete extraction; a throw from extractPackage leaves it
    // in place.
    QFile::remove(packageFile());
}

void UpdateInstaller::checkPackage()
{
    const QString listPath = packageFolder() + QStringLiteral("update.ini");
    bool ok = false;
    const QStringList lines = readLines(listPath, &ok);
    if (!ok)
        throw AppError(QStringLiteral("升级包中没有文件 update.ini"));

    // The lists are cleared so that a second call keeps nothing from an earlier package.
    m_installList.clear();
    m_programs.clear();
    m_toStart.clear();
    for (const QString &line : lines) {
        const QString name = trimBlanks(line);
        if (name.isEmpty() || !isSafeRelativePath(name))
            continue;
        m_installList << name;
        const QFileInfo extracted(packageFolder() + name);
        // The executable bit comes from extractPackage, so an entry with Unix mode 0755 counts as
        // a program even without a suffix.
        const bool executable = extracted.isFile() && extracted.isExecutable();
        if (executable || isProgramFileName(name)) {
            m_programs.insert(name);
            if (!isSharedLibraryName(name))
                m_toStart.insert(name);
        }
    }

    const MinisignVerifier verifier(m_publicKey);
    // A listed ".exe" or ".so" name whose file is absent fails as well, since isFile() is false;
    // the whole package folder is deleted before the throw so that nothing from it can be
    // installed.
    for (const QString &name : std::as_const(m_installList)) {
        if (!m_programs.contains(name))
            continue;
        const QString path = packageFolder() + name;
        if (!QFileInfo(path).isFile() || !verifier.verifyFile(path)) {
            QDir(packageFolder()).removeRecursively();
            throw AppError(QStringLiteral("升级包中的程序文件 %1 没有发布者的有效签名，已放弃升级").arg(name));
        }
    }
}

void UpdateInstaller::deleteObsolete(const QStringList &names)
{
    for (const QString &line : names) {
        const QString name = trimBlanks(line);
        if (name.isEmpty() || !isSafeRelativePath(name))
            continue;
        const QString path = m_appDir + name;
        if (QFileInfo::exists(path))
            QFile::remove(path); // the running program may refuse: the script handles it
    }
}

void UpdateInstaller::installFiles()
{
    m_installed.clear();
    for (const QString &name : std::as_const(m_installList)) {
        const QString source = packageFolder() + name;
        const QString target = m_appDir + name;
        if (QFileInfo(source).isFile()) {
            QDir().mkpath(QFileInfo(target).absolutePath());
            // QFile::copy does not overwrite, so an existing target is removed first.
            if (QFileInfo::exists(target))
                QFile::remove(target);
            // Copy and then remove makes a move that also works across file systems; when the copy
            // fails, the source stays in the package folder, and removePackageFolder then keeps
            // that folder.
            if (QFile::copy(source, target)) {
                QFile::remove(source);
                // Stored as an absolute path so that createUpdateScript can compare it with the
                // absolute program path.
                m_installed.insert(QFileInfo(target).absoluteFilePath());
            }
        }
        // Programs start in list order, each one right after its own copy.
        if (m_toStart.contains(name))
            m_launcher.startProgram(target);
    }
}

void UpdateInstaller::removePackageFolder()
{
    // Empty sub-folders go first, deepest first; anything that still holds files stays.
    QStringList folders;
    QDirIterator it(packageFolder(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        folders << it.next();
    // A sub-folder's path is longer than its parent's, so sorting by descending length removes
    // children before parents; rmdir fails on any folder that still holds files.
    std::sort(folders.begin(), folders.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &folder : folders)
        QDir().rmdir(folder);
    QDir().rmdir(packageFolder());
}

void UpdateInstaller::createUpdateScript(const QString &programFile, qint64 pid)
{
    const QString oldProgram = QFileInfo(programFile).absoluteFilePath();
    QString script = QStringLiteral("#!/bin/sh\n"
                                    "# Removes the previous program file once it has ended, then itself.\n");
    // kill -0 sends no signal and only tests whether the process exists, so the loop polls once a
    // second until it has ended.
    script += QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 1; done\n").arg(pid);
    // When the update wrote a new file at the old program's path, deleting that path would remove
    // the new version.
    if (!m_installed.contains(oldProgram))
        script += QStringLiteral("rm -f %1\n").arg(shellQuote(oldProgram));
    // "$0" is the script's own path, so the script deletes itself last.
    script += QStringLiteral("rm -f \"$0\"\n");

    const QString path = m_appDir + QStringLiteral("update.sh");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw AppError(QStringLiteral("无法写入文件 %1：%2").arg(path, file.errorString()));
    const QByteArray bytes = script.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw AppError(QStringLiteral("无法写入文件 %1：%2").arg(path, file.errorString()));
    file.close();
    if (!m_launcher.startScript(path))
        throw AppError(QStringLiteral("无法运行 %1").arg(path));
}

/*
 * Both launchers start the process detached, with the file's folder as working directory; a script
 * is passed as the argument of /bin/sh.
 */
#include "update/ProgramLauncher.h"

#include <QFileInfo>
#include <QProcess>

bool DetachedProgramLauncher::startProgram(const QString &path)
{
    return QProcess::startDetached(path, {}, QFileInfo(path).absolutePath());
}

bool DetachedProgramLauncher::startScript(const QString &path)
{
    return QProcess::startDetached(QStringLiteral("/bin/sh"), {path}, QFileInfo(path).absolutePath());
}

#pragma once
// Starts the programs an update installs and its clean-up script. The dialog takes one;
// tests pass their own and look at what was asked.
#include <QString>

class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // Starts a program detached from this process; false when it could not be started.
    virtual bool startProgram(const QString &path) = 0;
    // Starts a shell script detached and hidden; false when it could not be started.
    virtual bool startScript(const QString &path) = 0;
};

// The real launcher: QProcess::startDetached, scripts through /bin/sh.
class DetachedProgramLauncher : public ProgramLauncher {
public:
    bool startProgram(const QString &path) override;
    bool startScript(const QString &path) override;
};

/*
 * Records every prompt and launch a test triggers instead of showing boxes or starting processes,
 * so the test can check afterwards what would have happened. RecordingPrompter appends one
 * PromptRecord per call, in call order, and always confirms. RecordingLauncher keeps program paths
 * and script paths in separate lists, always reports a program as started, and reports a script as
 * started according to scriptsStart.
 */
#pragma once
// Stand-ins for the message boxes and the program launcher: they record what was asked.
#include "platform/Prompter.h"
#include "update/ProgramLauncher.h"

#include <QList>
#include <QString>

struct PromptRecord {
    QString kind; // "error", "information" or "confirm"
    QString text;
    QString caption;
};

class RecordingPrompter : public Prompter {
public:
    void error(const QString &text, const QString &caption) override { records << PromptRecord{"error", text, caption}; }
    void information(const QString &text, const QString &caption) override
    {
        records << PromptRecord{"information", text, caption};
    }
    bool confirm(const QString &text, const QString &caption) override
    {
        records << PromptRecord{"confirm", text, caption};
        return true;
    }
    QList<PromptRecord> records;
};

class RecordingLauncher : public ProgramLauncher {
public:
    bool startProgram(const QString &path) override
    {
        programs << path;
        return true;
    }
    bool startScript(const QString &path) override
    {
        scripts << path;
        return scriptsStart;
    }
    QStringList programs;
    QStringList scripts;
    bool scriptsStart = true;
};

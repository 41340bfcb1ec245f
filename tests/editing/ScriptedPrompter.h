#pragma once
// A prompter that answers every question with `answer` and records "caption:text" of each.
#include "platform/Prompter.h"

#include <QStringList>

class ScriptedPrompter : public Prompter {
public:
    void error(const QString &, const QString &) override {}
    void information(const QString &, const QString &) override {}
    bool confirm(const QString &text, const QString &caption) override
    {
        asked << caption + QLatin1Char(':') + text;
        return answer;
    }
    bool answer = true;
    QStringList asked;
};

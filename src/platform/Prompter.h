#pragma once
// Message boxes as the program asks them. Windows take a Prompter; the real one shows
// QMessageBox (platform/widgets), tests pass a scripted one and never wait on a modal box.
#include <QString>

class Prompter {
public:
    virtual ~Prompter() = default;
    // Error icon, OK button. The text is shown as given (callers add "出错：" where wanted).
    virtual void error(const QString &text, const QString &caption) = 0;
    // Information icon, OK button.
    virtual void information(const QString &text, const QString &caption) = 0;
    // Question icon, OK and Cancel; true only for OK.
    virtual bool confirm(const QString &text, const QString &caption) = 0;
};

#pragma once
// Add, modify and delete of user formulas. Every change is a line of the custom formula
// file: add and modify append one, delete removes the formula's lines and hides a database
// id. The lines are saved at once; the window is refreshed through the host.
#include "editing/UserFormulaHost.h"

class UserFormulaCommands {
public:
    static constexpr int AddTag = 1;
    static constexpr int ModifyTag = 2;

    explicit UserFormulaCommands(UserFormulaHost &host);

    // Tag 1 adds a new formula, tag 2 modifies the formula shown.
    void buttonAddClick(int tag);
    // Deletes the formula shown after the user confirmed.
    void Menu_DelCurrentFormulaClick();

    // The dialog preset of each command (exposed for the dialog's own callers and tests).
    static FormulaEntry addPreset();
    static FormulaEntry modifyPreset(const QString &province, const QString &city, qint32 type,
                                     const QString &a1, const QString &c, const QString &a1c,
                                     const QString &b, const QString &n);

private:
    UserFormulaHost &m_host;
};

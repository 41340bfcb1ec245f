/*
 * Runs the add, modify and delete commands for user formulas through a UserFormulaHost, which
 * supplies the state, the dialog, saving, sharing and the main window's selection. Adding and
 * modifying both append one line to the custom formula lines and save it. They then optionally
 * share it, reopen the database and reselect the formula by its id. Deleting removes the formula's
 * lines, calls hideDatabaseId for ids below the database limit, and refreshes the province.
 */
#include "editing/UserFormulaCommands.h"

#include "data/AppState.h"
#include "data/CustomFormulaFile.h"
#include "editing/UserFormulaLines.h"
#include "platform/Prompter.h"

UserFormulaCommands::UserFormulaCommands(UserFormulaHost &host) : m_host(host) {}

FormulaEntry UserFormulaCommands::addPreset()
{
    FormulaEntry entry;
    entry.placeEditable = true;
    // Adding starts with an editable place, the first item of each list and empty fields.
    entry.unitIndex = 0;
    entry.styleIndex = 0;
    entry.logIndex = 0;
    return entry;
}

FormulaEntry UserFormulaCommands::modifyPreset(const QString &province, const QString &city, qint32 type,
                                               const QString &a1, const QString &c, const QString &a1c,
                                               const QString &b, const QString &n)
{
    FormulaEntry entry;
    entry.placeEditable = false;
    entry.province = province;
    entry.city = city;
    // Any list without a preset value gets KeepIndex, so the dialog keeps what that list shows.
    const UserFormulaLines::ListPreset lists = UserFormulaLines::presetFromType(type);
    entry.unitIndex = lists.unitIndex.value_or(FormulaEntry::KeepIndex);
    entry.styleIndex = lists.styleIndex.value_or(FormulaEntry::KeepIndex);
    entry.logIndex = lists.logIndex.value_or(FormulaEntry::KeepIndex);
    entry.a1 = a1;
    // Bit 0x200 of the type decides which stored value fills the second numerator field.
    entry.c = (type & 0x200) ? a1c : c;
    entry.b = b;
    entry.n = n;
    return entry;
}

void UserFormulaCommands::buttonAddClick(int tag)
{
    AppState &state = m_host.appState();
    const bool modify = tag == ModifyTag;
    if (modify && !state.CurrentFormula)
        return;

    FormulaEntry entry;
    if (modify) {
        const TFormulaObject &f = *state.CurrentFormula;
        entry = modifyPreset(state.InputData.Province, state.InputData.City, f.Formula_Type, f.a1, f.c, f.a1c,
                             f.b, f.n);
    } else {
        entry = addPreset();
    }
    // False means the dialog was not accepted; nothing is written.
    if (!m_host.editFormula(entry, modify))
        return;

    // Both conversions may fail; they come before anything is written.
    const int id = modify ? UserFormulaLines::parseId(state.CurrentFormula->id)
                          : UserFormulaLines::nextFreeUserId(state.CustomFormulaLines);
    // A modification appends a new line with the existing id instead of rewriting the old line.
    state.CustomFormulaLines << UserFormulaLines::formulaLine(id, entry);
    m_host.saveCustomFormulaLines();

    // Sharing runs after the save, so a failed share does not lose the formula.
    if (entry.share)
        m_host.shareFormula(entry);

    m_host.openFormulaDatabase();
    // The trimmed names are looked up. If the province or the city cannot be selected, the formula
    // itself is not selected.
    if (!m_host.selectProvince(trimBlanks(entry.province)))
        return;
    if (!m_host.selectCity(trimBlanks(entry.city)))
        return;
    m_host.selectFormulaById(QString::number(id));
}

void UserFormulaCommands::Menu_DelCurrentFormulaClick()
{
    AppState &state = m_host.appState();
    if (!state.CurrentFormula)
        return;
    const TFormulaObject &f = *state.CurrentFormula;
    const QString question = QStringLiteral("即将删除\"")
        + QStringLiteral("%1-%2 %3").arg(m_host.selectedProvince(), m_host.selectedCity(), m_host.selectedFormulaText())
        + QStringLiteral("\"\r\n") + f.A_显示公式 + QStringLiteral("\r\n是否确定？");
    if (!m_host.prompter().confirm(question, QStringLiteral("确认")))
        return;

    // Copied: the refresh below frees the formula object.
    const QString id = f.id;
    // Every line of this formula goes, so no older version of it comes back.
    if (UserFormulaLines::removeFormulaLines(state.CustomFormulaLines, id, state.InputData.Province,
                                             state.InputData.City) > 0)
        m_host.saveCustomFormulaLines();

    // Only ids below DatabaseIdLimit get a hideDatabaseId entry, followed by a second save.
    if (UserFormulaLines::parseId(id) < UserFormulaLines::DatabaseIdLimit) {
        UserFormulaLines::hideDatabaseId(state.CustomFormulaLines, id);
        m_host.saveCustomFormulaLines();
    }
    // Rebuilds the province view, which frees the current formula object.
    m_host.refreshProvince();
}

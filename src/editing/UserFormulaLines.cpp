/*
 * Builds and edits the custom formula lines held in a QStringList. It encodes the dialog's list
 * indexes into a type code and decodes them back, formats a nine-field "|"-separated line, finds
 * the next unused user id, removes a formula's defining lines and records hidden database ids. Ids
 * are read through parseId, so a first field that is not an integer makes nextFreeUserId raise
 * AppError. Nothing here saves the lines or refreshes the window; callers do that after changing
 * the list.
 */
#include "editing/UserFormulaLines.h"

#include "data/CustomFormulaFile.h"
#include "platform/AppError.h"

#include <set>

namespace UserFormulaLines {

using CustomFormula::LineKind;
using CustomFormula::lineKind;
using CustomFormula::splitFields;

// Example: unit 1, style 0, log 1 gives 0x22 + 0x100 + 0x2000 = 0x2122 (8482), and unit -1 with
// style 0, log 0 gives 0x1100.
qint32 formulaTypeCode(int unitIndex, int styleIndex, int logIndex)
{
    static constexpr qint32 unitCodes[] = {0x11, 0x22, 0x32};
    static constexpr qint32 styleCodes[] = {0x100, 0x200};
    static constexpr qint32 logCodes[] = {0x1000, 0x2000};
    qint32 type = 0;
    if (unitIndex >= 0 && unitIndex < 3)
        type += unitCodes[unitIndex];
    if (styleIndex >= 0 && styleIndex < 2)
        type += styleCodes[styleIndex];
    if (logIndex >= 0 && logIndex < 2)
        type += logCodes[logIndex];
    return type;
}

ListPreset presetFromType(qint32 type)
{
    ListPreset preset;
    if (type & 0x100)
        preset.styleIndex = 0;
    else if (type & 0x200)
        preset.styleIndex = 1;

    // The three-bit test must come first because 0x32 (bits 0x2, 0x10, 0x20) also passes the 0x22
    // test below. 0x11 maps to index 0 through bits 0x1 and 0x10.
    if ((type & 0x2) && (type & 0x10) && (type & 0x20))
        preset.unitIndex = 2;
    else if ((type & 0x2) && (type & 0x20))
        preset.unitIndex = 1;
    else if ((type & 0x1) && (type & 0x10))
        preset.unitIndex = 0;

    if (type & 0x1000)
        preset.logIndex = 0;
    else if (type & 0x2000)
        preset.logIndex = 1;
    return preset;
}

QString formulaLine(int id, const FormulaEntry &entry)
{
    const QString c = trimBlanks(entry.c);
    const bool styleOne = entry.styleIndex == 0;
    // For style index 0, c goes to the sixth field, and for any other style it goes to the
    // seventh; the other field stays empty. Example: id 50001, style 1, c "x" gives
    // "50001|p|city|type|a1||x|b|n".
    const QStringList fields{
        QString::number(id),
        trimBlanks(entry.province),
        trimBlanks(entry.city),
        QString::number(formulaTypeCode(entry.unitIndex, entry.styleIndex, entry.logIndex)),
        trimBlanks(entry.a1),
        styleOne ? c : QString(),
        styleOne ? QString() : c,
        trimBlanks(entry.b),
        trimBlanks(entry.n),
    };
    // Written without quoting: the dialog refuses texts the format cannot carry.
    return fields.join(QLatin1Char('|'));
}

int parseId(const QString &text)
{
    const QString t = trimBlanks(text);
    // Only a leading sign is allowed, and only when digits follow it, so "-" or "+" alone fails.
    // Example: " -12 " trims to "-12" and gives -12, while "1.5" fails.
    bool ok = !t.isEmpty();
    for (qsizetype i = 0; ok && i < t.size(); ++i)
        ok = t[i].isDigit() || (i == 0 && t.size() > 1 && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')));
    int value = 0;
    if (ok) {
        bool converted = false;
        value = t.toInt(&converted, 10);
        // A value beyond the int range makes toInt report failure, so it raises the same error.
        ok = converted;
    }
    if (!ok)
        throw AppError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

static bool isFormulaLine(const QString &line)
{
    const LineKind kind = lineKind(line);
    return kind == LineKind::Defining || kind == LineKind::HiddenIds;
}

static QString firstField(const QString &line)
{
    return splitFields(line).value(0);
}

int nextFreeUserId(const QStringList &lines)
{
    // Both defining lines and the hidden-ids line add their first field, and all other lines are
    // skipped. Example: used ids 50001, 50002 and 50004 give 50003.
    std::set<int> used;
    for (const QString &line : lines)
        if (isFormulaLine(line))
            used.insert(parseId(firstField(line)));
    int id = FirstUserId;
    while (used.count(id))
        ++id;
    return id;
}

int removeFormulaLines(QStringList &lines, const QString &id, const QString &province, const QString &city)
{
    const QString wanted = trimBlanks(id);
    int removed = 0;
    // The index advances only when nothing was removed, because removeAt moves the next line into
    // position i. The id is compared ignoring case; province and city must match exactly once the
    // line's fields are trimmed. The hidden-ids line is never removed.
    for (qsizetype i = 0; i < lines.size();) {
        const QString &line = lines[i];
        bool match = false;
        if (lineKind(line) == LineKind::Defining) {
            const QStringList fields = splitFields(line);
            match = trimBlanks(fields.value(0)).compare(wanted, Qt::CaseInsensitive) == 0
                && trimBlanks(fields.value(1)) == province && trimBlanks(fields.value(2)) == city;
        }
        if (match) {
            lines.removeAt(i);
            ++removed;
        } else {
            ++i;
        }
    }
    return removed;
}

void hideDatabaseId(QStringList &lines, const QString &id)
{
    // When a hidden-ids line exists, the id becomes its last field and the fields are joined
    // again. An id that is already listed is appended a second time.
    const int index = CustomFormula::hiddenFormulaLineIndex(lines);
    if (index < 0) {
        lines << QStringLiteral("0|") + id;
        return;
    }
    QStringList fields = splitFields(lines[index]);
    fields << id;
    lines[index] = CustomFormula::joinFields(fields);
}

} // namespace UserFormulaLines

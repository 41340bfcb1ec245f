#pragma once
// The edits that the add, modify and delete commands make to the custom formula lines.
// Pure functions on a QStringList; saving and refreshing belong to UserFormulaCommands.
#include "editing/FormulaEntry.h"
#include <QStringList>
#include <optional>

namespace UserFormulaLines {

inline constexpr int FirstUserId = 50001;
inline constexpr int DatabaseIdLimit = 50000;

// Formula_Type from the dialog's item indexes: unit 17/34/50, style 256/512, logarithm
// 4096/8192; an index outside its list (no selection) adds nothing.
qint32 formulaTypeCode(int unitIndex, int styleIndex, int logIndex);

// The item indexes a Formula_Type presets. A list whose tests all fail is left empty
// (the dialog keeps its previous item).
struct ListPreset {
    std::optional<int> unitIndex;
    std::optional<int> styleIndex;
    std::optional<int> logIndex;
};
ListPreset presetFromType(qint32 type);

// The nine-field line id|province|city|type|a1|c|a1c|b|n from the (untrimmed) entry.
QString formulaLine(int id, const FormulaEntry &entry);

// Reads an id the way the commands do; raises AppError with the conversion message
// "'<text>' is not a valid integer value" when the text is not a decimal integer.
int parseId(const QString &text);

// The smallest id from 50001 up that no formula line uses as its first field.
// Raises the conversion error when a formula line's first field is not an integer.
int nextFreeUserId(const QStringList &lines);

// Removes every formula line that defines the formula `id` for this province and city
// (fields compared trimmed); returns how many lines went.
int removeFormulaLines(QStringList &lines, const QString &id, const QString &province, const QString &city);

// Appends `id` to the hidden-ids line (the first formula line whose first field is "0"),
// or appends the line "0|id" when there is none.
void hideDatabaseId(QStringList &lines, const QString &id);

} // namespace UserFormulaLines

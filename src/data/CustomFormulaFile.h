#pragma once
// The custom formula file beside the executable: one line per user formula (or user
// version of a database formula), the hidden-ids line "0|id|id…", comments "//" and
// blank lines. Lines are kept in memory in file order (AppState::CustomFormulaLines);
// every save writes the whole list, CR LF after each line, in the encoding it was read in.
#include "data/AppState.h"
#include "data/TFormulaObject.h"
#include "platform/TextEncoding.h"
#include <QString>
#include <QStringList>
#include <optional>
#include "platform/TextTrim.h"

namespace CustomFormula {

// Splits a line into fields at every "|". A field whose first character is a double quote
// is a quoted string: the quotes are removed, a doubled quote stands for one, and a "|"
// inside it does not split (any text after the closing quote stays with the field).
// Empty fields count; an empty line has no field.
QStringList splitFields(const QString &line);

// Joins fields with "|"; a field is quoted only if it contains '"' or '|'.
QString joinFields(const QStringList &fields);

enum class LineKind { Comment, Blank, HiddenIds, Defining };
// Comment: trimmed text begins with "//"; Blank: trimmed text empty; HiddenIds: a formula
// line whose field 1, trimmed, is "0"; Defining: any other formula line.
LineKind lineKind(const QString &line);

// The formula a defining line describes (A_title "自定义"), or nothing when the line has
// fewer than nine fields or its type field is not an integer: such a line is skipped by
// the lists and stays in the file untouched.
std::optional<TFormulaObject> formulaFromLine(const QString &line);

// Index of HiddenFormulaLine: the first formula line whose field 1, trimmed, is "0"; -1 if none.
int hiddenFormulaLineIndex(const QStringList &lines);
// Its fields from 2 on, untrimmed (the formula list's hidden ids, compared exactly).
QStringList hiddenFormulaIds(const QStringList &lines);
// The city list's hidden ids: fields from 2 on, untrimmed, of the first line whose trimmed
// text begins with "0" (the same line in every file the program writes).
QStringList cityListHiddenIds(const QStringList &lines);

struct LoadedFile {
    QStringList lines;
    TextEncoding encoding = TextEncoding::Utf8;
};
// Reads the file (mark, else UTF-8 if valid, else GBK). Raises AppError if it cannot be read.
LoadedFile readFile(const QString &path);
// Writes all lines, each followed by CR LF, with the encoding's mark; atomically.
// Raises AppError with the system's message; the file on disk stays whole.
void writeFile(const QString &path, const QStringList &lines, TextEncoding encoding);

} // namespace CustomFormula

// Loads state.CustomFormulaFile into state.CustomFormulaLines when the file exists and
// remembers its encoding; a missing file leaves the lines as they are. Returns whether it read.
bool LoadCustomFormulaFile(AppState &state);
// Saves state.CustomFormulaLines to state.CustomFormulaFile in the encoding last read
// (UTF-8 without mark when never read this run). Raises AppError; the lines stay in memory.
void SaveCustomFormulaFile(const AppState &state);

/*
 * Reads, parses and writes the custom formula file as a list of "|"-separated lines. splitFields
 * and joinFields convert between a line and its fields, with quoting for fields that hold '"' or
 * '|'. lineKind sorts lines into comments, blanks, the hidden-ids line and defining lines;
 * formulaFromLine and the hidden-id helpers build on it. readFile and writeFile move the whole
 * line list between disk and AppState together with its text encoding.
 */
#include "data/CustomFormulaFile.h"
#include "platform/AppError.h"

#include <QFile>

namespace CustomFormula {

QStringList splitFields(const QString &line)
{
    QStringList fields;
    const qsizetype size = line.size();
    // An empty line gives no field at all, while a line of just "|" gives two empty fields.
    if (size == 0)
        return fields;
    qsizetype i = 0;
    while (true) {
        QString field;
        // A quote counts only at the start of a field. For example, "a|b"c|d yields the fields
        // a|bc and d.
        if (i < size && line[i] == QLatin1Char('"')) {
            ++i;
            while (i < size) {
                if (line[i] == QLatin1Char('"')) {
                    // Two quotes in a row inside a quoted field stand for one quote, and reading
                    // continues after them.
                    if (i + 1 < size && line[i + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i; // closing quote
                    break;
                }
                field += line[i++];
            }
        }
        // Collects an unquoted field, or any text after a closing quote, up to the next "|".
        while (i < size && line[i] != QLatin1Char('|'))
            field += line[i++];
        fields << field;
        if (i >= size)
            break;
        ++i; // the "|"; a "|" at the end gives one more, empty field
    }
    return fields;
}

QString joinFields(const QStringList &fields)
{
    QStringList out;
    out.reserve(fields.size());
    for (const QString &f : fields) {
        // Fields are quoted only when needed, so splitFields reads them back unchanged. For
        // example, x|y is written as "x|y" and a"b as "a""b".
        if (f.contains(QLatin1Char('"')) || f.contains(QLatin1Char('|'))) {
            QString quoted = f;
            quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
            out << QLatin1Char('"') + quoted + QLatin1Char('"');
        } else {
            out << f;
        }
    }
    return out.join(QLatin1Char('|'));
}


LineKind lineKind(const QString &line)
{
    // The comment test comes first, so "//" lines never reach the field test.
    const QString t = trimBlanks(line);
    if (t.startsWith(QLatin1String("//")))
        return LineKind::Comment;
    if (t.isEmpty())
        return LineKind::Blank;
    QString first;
    // Only a line that starts with a quote in its very first column is split fully. Any other line
    // uses the text before its first "|", so " 0 |a|b" has the first field "0" and is HiddenIds.
    if (line.startsWith(QLatin1Char('"'))) {
        const QStringList f = splitFields(line);
        first = f.isEmpty() ? QString() : trimBlanks(f.first());
    } else {
        const qsizetype bar = line.indexOf(QLatin1Char('|'));
        first = trimBlanks(bar < 0 ? line : line.left(bar));
    }
    return first == QLatin1String("0") ? LineKind::HiddenIds : LineKind::Defining;
}

std::optional<TFormulaObject> formulaFromLine(const QString &line)
{
    if (lineKind(line) != LineKind::Defining)
        return std::nullopt;
    const QStringList f = splitFields(line);
    // Fields 0 and 3 to 8 are read, so nine are needed; fields 1 and 2 are not used here.
    if (f.size() < 9)
        return std::nullopt;
    bool ok = false;
    const qint32 type = trimBlanks(f[3]).toInt(&ok);
    if (!ok)
        return std::nullopt;
    TFormulaObject o;
    o.id = trimBlanks(f[0]);
    o.Formula_Type = type;
    o.a1 = trimBlanks(f[4]);
    o.c = trimBlanks(f[5]);
    o.a1c = trimBlanks(f[6]);
    o.b = trimBlanks(f[7]);
    o.n = trimBlanks(f[8]);
    o.A_title = QStringLiteral("自定义");
    return o;
}

int hiddenFormulaLineIndex(const QStringList &lines)
{
    for (int i = 0; i < lines.size(); ++i)
        if (lineKind(lines[i]) == LineKind::HiddenIds)
            return i;
    return -1;
}

QStringList hiddenFormulaIds(const QStringList &lines)
{
    const int i = hiddenFormulaLineIndex(lines);
    // mid(1) drops the leading "0" field and leaves only the ids.
    return i < 0 ? QStringList() : splitFields(lines[i]).mid(1);
}

QStringList cityListHiddenIds(const QStringList &lines)
{
    for (const QString &line : lines)
        if (trimBlanks(line).startsWith(QLatin1Char('0')))
            return splitFields(line).mid(1);
    return QStringList();
}

LoadedFile readFile(const QString &path)
{
    QFile file(path);
    // The error text is the one QFile reports.
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(file.errorString());
    const DecodedText decoded = decodeText(file.readAll());
    return {splitTextLines(decoded.text), decoded.encoding};
}

void writeFile(const QString &path, const QStringList &lines, TextEncoding encoding)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    writeFileAtomically(path, encodeText(text, encoding));
}

} // namespace CustomFormula

bool LoadCustomFormulaFile(AppState &state)
{
    // A missing file is not an error: false, and the lines in memory stay as they were.
    if (!QFile::exists(state.CustomFormulaFile))
        return false;
    CustomFormula::LoadedFile loaded = CustomFormula::readFile(state.CustomFormulaFile);
    state.CustomFormulaLines = std::move(loaded.lines);
    state.CustomFormulaEncoding = loaded.encoding;
    return true;
}

void SaveCustomFormulaFile(const AppState &state)
{
    CustomFormula::writeFile(state.CustomFormulaFile, state.CustomFormulaLines,
                             state.CustomFormulaEncoding.value_or(newFileEncoding()));
}

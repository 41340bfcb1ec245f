/*
 * Reads and edits an INI-style file held in memory as a list of text lines, keeping the encoding
 * the file was read with. Sections and keys are compared after trimming and ignoring case, and the
 * first match wins. Writes change only the line list; save joins the lines with CRLF and writes
 * the file atomically. The static ReadString and WriteString load the file anew on each call.
 */
#include "platform/ProfileFile.h"
#include "platform/AppError.h"

#include <QFile>

namespace {

// A header needs '[' first and some ']'. Text after the first ']' is ignored, so "[ Main ] x"
// names "Main".
bool sectionHeader(const QString &line, QString *name)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return false;
    if (name)
        *name = t.mid(1, close - 1).trimmed();
    return true;
}

// The key of a "key=value" line, or an empty string for any other line.
QString keyOf(const QString &line)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char(';')))
        return QString();
    // Lines starting with ';' and lines without '=' have no key. "=x" gives an empty key, which
    // findKey skips.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.left(eq).trimmed();
}

} // namespace

// A missing file gives an empty line list with the new-file encoding; a file that exists but
// cannot be opened raises AppError.
ProfileFile::ProfileFile(QString path) : m_path(std::move(path)), m_encoding(newFileEncoding())
{
    QFile file(m_path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(file.errorString());
    DecodedText decoded = decodeText(file.readAll());
    m_encoding = decoded.encoding;
    m_lines = splitTextLines(decoded.text);
}

int ProfileFile::findSection(const QString &section) const
{
    QString name;
    // A later header with the same name is never reached.
    for (int i = 0; i < m_lines.size(); ++i)
        if (sectionHeader(m_lines[i], &name) && name.compare(section.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int ProfileFile::sectionEnd(int sectionLine) const
{
    int i = sectionLine + 1;
    // Returns the index of the next header, or the line count when the section is the last one.
    while (i < m_lines.size() && !sectionHeader(m_lines[i], nullptr))
        ++i;
    return i;
}

int ProfileFile::findKey(int sectionLine, const QString &key) const
{
    const int end = sectionEnd(sectionLine);
    for (int i = sectionLine + 1; i < end; ++i) {
        const QString k = keyOf(m_lines[i]);
        if (!k.isEmpty() && k.compare(key.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool ProfileFile::hasSection(const QString &section) const
{
    return findSection(section) >= 0;
}

QString ProfileFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const int s = findSection(section);
    if (s < 0)
        return defaultValue;
    const int k = findKey(s, key);
    if (k < 0)
        return defaultValue;
    const QString &line = m_lines[k];
    // Takes the text after the first '=', so "a = b=c" reads as "b=c".
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

void ProfileFile::writeString(const QString &section, const QString &key, const QString &value)
{
    int s = findSection(section);
    if (s < 0) {
        // A missing section is appended at the end with the key, using the names exactly as given.
        m_lines << QLatin1Char('[') + section + QLatin1Char(']');
        m_lines << key + QLatin1Char('=') + value;
        return;
    }
    const int k = findKey(s, key);
    if (k >= 0) {
        const QString &line = m_lines[k];
        // Keeps the key as spelled in the file and replaces only the value.
        m_lines[k] = line.left(line.indexOf(QLatin1Char('='))).trimmed() + QLatin1Char('=') + value;
        return;
    }
    // After the section's last non-blank line, so blank separators stay between sections.
    int insertAt = sectionEnd(s);
    // Example: lines [Sec], a=1, "", [Next] give sectionEnd 3; stepping back over the blank gives
    // 2, so the new key lands before the blank line.
    while (insertAt > s + 1 && m_lines[insertAt - 1].trimmed().isEmpty())
        --insertAt;
    m_lines.insert(insertAt, key + QLatin1Char('=') + value);
}

void ProfileFile::save() const
{
    QString text;
    for (const QString &line : m_lines)
        text += line + QStringLiteral("\r\n");
    writeFileAtomically(m_path, encodeText(text, m_encoding));
}

QString ProfileFile::ReadString(const QString &path, const QString &section, const QString &key,
                                const QString &defaultValue)
{
    return ProfileFile(path).readString(section, key, defaultValue);
}

void ProfileFile::WriteString(const QString &path, const QString &section, const QString &key, const QString &value)
{
    ProfileFile file(path);
    file.writeString(section, key, value);
    // The file is written on every call and is created when it is missing.
    file.save();
}

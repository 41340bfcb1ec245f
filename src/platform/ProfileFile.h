#pragma once
// An initialisation file in the profile format ([section] lines, then key=value lines),
// as options.ini uses it. Keys are kept as written (Chinese keys stay readable text, not
// QSettings' escaped form). Sections and keys are found ignoring letter case and the
// blanks around them, as the Windows profile functions do; values are trimmed.
// Read in the encoding the file has (mark, UTF-8, else GBK); a new file is UTF-8 without
// mark; every save replaces the file atomically.
#include "platform/TextEncoding.h"
#include <QString>
#include <QStringList>

class ProfileFile {
public:
    // Reads `path` if it exists; a missing file is an empty profile.
    // Raises AppError when an existing file cannot be read.
    explicit ProfileFile(QString path);

    const QString &path() const { return m_path; }
    bool hasSection(const QString &section) const;
    QString readString(const QString &section, const QString &key, const QString &defaultValue = QString()) const;
    // Replaces the key's value in place, or adds the key at the end of its section
    // (adding the section at the end of the file when missing). In memory until save().
    void writeString(const QString &section, const QString &key, const QString &value);
    // Raises AppError with the system's message when the file cannot be written.
    void save() const;

    // One-call forms: read one key / write one key and save.
    static QString ReadString(const QString &path, const QString &section, const QString &key,
                              const QString &defaultValue = QString());
    static void WriteString(const QString &path, const QString &section, const QString &key,
                            const QString &value);

private:
    int findSection(const QString &section) const; // index of its header line, or -1
    int findKey(int sectionLine, const QString &key) const;
    int sectionEnd(int sectionLine) const;

    QString m_path;
    QStringList m_lines;
    TextEncoding m_encoding;
};

#pragma once
// Text files the program reads and writes back (the custom formula file, options.ini):
// decoded by byte-order mark, else UTF-8 when the bytes are valid UTF-8, else GBK (the
// legacy Chinese code page). A file is written back in the encoding it was read in.
#include <QByteArray>
#include <QString>
#include <QStringList>

enum class TextEncoding {
    Utf8,      // no mark
    Utf8Bom,   // EF BB BF
    Utf16LE,   // FF FE
    Utf16BE,   // FE FF
    Gbk,       // legacy code page, no mark
};

struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

// Decodes a whole file's bytes; the mark is not part of the text.
DecodedText decodeText(const QByteArray &bytes);

// Encodes text, with the encoding's mark first.
QByteArray encodeText(const QString &text, TextEncoding encoding);

// The encoding of a file that the program creates: UTF-8 without mark.
TextEncoding newFileEncoding();

// Lines end at CR LF, a lone CR or a lone LF; a final line without end counts,
// an empty text has no line.
QStringList splitTextLines(const QString &text);

// Writes `bytes` as the new content of `path` so that the file on disk is always either
// the old or the new one, whole (a temporary file in the same folder, then a rename).
// Raises AppError with the system's message when the file cannot be written.
void writeFileAtomically(const QString &path, const QByteArray &bytes);

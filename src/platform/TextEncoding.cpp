/*
 * Picks a file's encoding by its leading mark, then by a trial UTF-8 decode, and falls back to
 * GBK. Text is encoded back with that encoding's mark, and the encoding found on reading is the
 * one the caller passes again when writing. Line splitting and the atomic write go with these, so
 * a file can be read, edited line by line and replaced whole.
 */
#include "platform/TextEncoding.h"
#include "platform/AppError.h"

#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

const QByteArray Utf8Mark("\xEF\xBB\xBF", 3);
const QByteArray Utf16LEMark("\xFF\xFE", 2);
const QByteArray Utf16BEMark("\xFE\xFF", 2);

// The mark has been removed by us: a further U+FEFF is text and must survive.
constexpr auto KeepBom = QStringConverter::Flag::ConvertInitialBom;

QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding, KeepBom);
    return decoder.decode(bytes);
}

} // namespace

DecodedText decodeText(const QByteArray &bytes)
{
    // The mark is sliced off before decoding, so the text never starts with it; encodeText adds it
    // back.
    if (bytes.startsWith(Utf8Mark))
        return {decodeWith(QStringConverter::Utf8, QByteArrayView(bytes).sliced(3)), TextEncoding::Utf8Bom};
    if (bytes.startsWith(Utf16LEMark))
        return {decodeWith(QStringConverter::Utf16LE, QByteArrayView(bytes).sliced(2)), TextEncoding::Utf16LE};
    if (bytes.startsWith(Utf16BEMark))
        return {decodeWith(QStringConverter::Utf16BE, QByteArrayView(bytes).sliced(2)), TextEncoding::Utf16BE};

    // A trial decode of the whole file: any invalid UTF-8 sequence sets hasError(), and the same
    // bytes are then decoded as GBK instead.
    QStringDecoder utf8(QStringConverter::Utf8, KeepBom);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return {text, TextEncoding::Utf8};

    QStringDecoder gbk("GBK", KeepBom);
    // A build whose converters lack GBK cannot read such a file, so this fails rather than return
    // wrong text.
    if (!gbk.isValid())
        throw AppError(QStringLiteral("GBK text is not supported by this build"));
    return {gbk.decode(bytes), TextEncoding::Gbk};
}

QByteArray encodeText(const QString &text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return text.toUtf8();
    case TextEncoding::Utf8Bom:
        return Utf8Mark + text.toUtf8();
    case TextEncoding::Utf16LE: {
        QStringEncoder enc(QStringConverter::Utf16LE);
        return Utf16LEMark + QByteArray(enc.encode(text));
    }
    case TextEncoding::Utf16BE: {
        QStringEncoder enc(QStringConverter::Utf16BE);
        return Utf16BEMark + QByteArray(enc.encode(text));
    }
    case TextEncoding::Gbk: {
        QStringEncoder enc("GBK");
        if (!enc.isValid())
            throw AppError(QStringLiteral("GBK text is not supported by this build"));
        return enc.encode(text);
    }
    }
    return text.toUtf8();
}

TextEncoding newFileEncoding()
{
#ifdef Q_OS_WIN
    return TextEncoding::Gbk;
#else
    return TextEncoding::Utf8;
#endif
}

// Example: "a\r\nb\rc" gives "a", "b", "c"; "a\n\nb" keeps the empty middle line; a trailing "\n"
// adds no empty last line, because start then equals size.
QStringList splitTextLines(const QString &text)
{
    QStringList lines;
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar ch = text[i];
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            lines << text.mid(start, i - start);
            if (ch == QLatin1Char('\r') && i + 1 < size && text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < size)
        lines << text.mid(start);
    return lines;
}

void writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    // Unbuffered: Qt 6.4's buffered QSaveFile can commit after a short write (seen with
    // EFBIG), renaming a cut file over the old one. Writing directly lets us see the failure.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw AppError(file.errorString());
    // A short write counts as failure, and cancelWriting() drops the temporary file so the old
    // file stays as it was.
    if (file.write(bytes) != bytes.size()) {
        const QString message = file.errorString();
        file.cancelWriting();
        throw AppError(message);
    }
    if (!file.commit())
        throw AppError(file.errorString());
}

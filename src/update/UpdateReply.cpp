/*
 * Turns the update check's raw reply into fields and compares versions; unquote strips one quoted
 * field, and isNewerVersion compares the two versions as decimal numbers.
 */
#include "update/UpdateReply.h"

#include "platform/AppError.h"
#include "platform/NumberFormat.h"

#include <QUrl>

namespace {

// Starts after the opening quote; for "a""b"x it returns a"b, dropping the x after the closing
// quote.
QString unquote(const QString &field)
{
    QString out;
    for (qsizetype i = 1; i < field.size(); ++i) {
        const QChar c = field.at(i);
        if (c == QLatin1Char('"')) {
            if (i + 1 < field.size() && field.at(i + 1) == QLatin1Char('"')) {
                out += c;
                ++i;
                continue;
            }
            break; // closing quote: the rest of the field is dropped
        }
        out += c;
    }
    return out;
}

} // namespace

QStringList splitUpdateReply(const QString &reply)
{
    const qsizetype end = reply.indexOf(QStringLiteral("@@@@"));
    if (end < 0)
        return {};
    QString text = reply.left(end);
    if (text.isEmpty())
        return {};
    // "1.2|url\r\nline@@@@" becomes the fields "1.2", "url" and "line".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
    QStringList fields = text.split(QLatin1Char('|'), Qt::KeepEmptyParts);
    for (QString &field : fields)
        if (field.startsWith(QLatin1Char('"')))
            field = unquote(field);
    return fields;
}


bool isNewerVersion(const QString &serverVersion, const QString &appVersion)
{
    // As decimals, "1.10" is less than "1.9", so 1.10 on the server is not newer than 1.9.
    return parseDecimal(serverVersion) > parseDecimal(appVersion);
}

QString encodeUrl(const QString &address)
{
    return QString::fromLatin1(QUrl(address, QUrl::TolerantMode).toEncoded());
}

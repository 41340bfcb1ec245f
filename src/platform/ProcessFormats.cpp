/*
 * Sets the C library's numeric locale to "C" and formats dates and times with fixed patterns that
 * do not depend on the user's locale.
 */
#include "platform/ProcessFormats.h"

#include <clocale>

namespace ProcessFormats {

void applyProcessFormats()
{
    std::setlocale(LC_NUMERIC, "C");
}

QString formatDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy/MM/dd"));
}

QString formatTime(const QTime &time)
{
    return time.toString(QStringLiteral("hh:mm:ss"));
}

QString formatDateTime(const QDateTime &dt)
{
    return formatDate(dt.date()) + QLatin1Char(' ') + formatTime(dt.time());
}

} // namespace ProcessFormats

#pragma once
// Process-wide text formats, fixed once after the application object exists and before
// the main window is created.
//
// Numbers: the program reads and writes every number through NumberFormat (full stop,
// never the locale). QCoreApplication sets the C library's locale from the environment on
// Unix; applyProcessFormats puts LC_NUMERIC back to "C" so that no printf/strtod in any
// library turns the full stop into a comma. The user's QLocale stays the default locale
// because the province and city lists sort with its collation.
// Dates and times: "yyyy/MM/dd" and "hh:mm:ss" (the "hh:nn:ss" of the original program).
#include <QDateTime>
#include <QString>

namespace ProcessFormats {

void applyProcessFormats();

QString formatDate(const QDate &date);      // yyyy/MM/dd
QString formatTime(const QTime &time);      // hh:mm:ss
QString formatDateTime(const QDateTime &dt); // yyyy/MM/dd hh:mm:ss

} // namespace ProcessFormats

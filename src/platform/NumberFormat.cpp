#include "platform/NumberFormat.h"
#include "platform/AppError.h"

QString formatGeneral(double x) { return QString::number(x, 'g', 15); }
QString formatPattern5(double x) { return QString::number(x, 'f', 5); }
double RoundHalfUp(unsigned, double x) { return x; }
bool tryParseDecimal(const QString &text, double &value)
{
    bool ok = false;
    value = text.toDouble(&ok);
    return ok;
}
double parseDecimal(const QString &text)
{
    double v = 0;
    if (!tryParseDecimal(text, v))
        throw AppError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

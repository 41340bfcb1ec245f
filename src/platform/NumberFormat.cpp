#include "platform/NumberFormat.h"
#include "platform/AppError.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// The first `significant` decimal digits of |x| (x finite and non-zero), correctly rounded,
// and the decimal exponent of the first digit. Independent of the C and Qt locales.
struct DecimalDigits {
    std::array<char, 20> digits {};
    int count = 0;
    int exponent = 0;
};

DecimalDigits decimalDigits(double x, int significant)
{
    std::array<char, 48> buf {};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(x),
                                   std::chars_format::scientific, significant - 1);
    DecimalDigits d;
    const char *p = buf.data();
    for (; p != res.ptr && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            d.digits[d.count++] = *p;
    }
    if (p != res.ptr) {
        ++p; // 'e'
        std::from_chars(*p == '+' ? p + 1 : p, res.ptr, d.exponent);
    }
    return d;
}

void dropTrailingZeros(DecimalDigits &d)
{
    while (d.count > 1 && d.digits[d.count - 1] == '0')
        --d.count;
}

// Writes the digits in plain notation: digit i has the decimal weight 10^(exponent - i).
QString plainText(bool negative, const DecimalDigits &d)
{
    std::string out;
    out.reserve(static_cast<size_t>(d.count + std::abs(d.exponent) + 4));
    if (negative)
        out += '-';
    if (d.exponent < 0) {
        out += "0.";
        out.append(static_cast<size_t>(-d.exponent - 1), '0');
        out.append(d.digits.data(), static_cast<size_t>(d.count));
    } else {
        const int intDigits = d.exponent + 1;
        for (int i = 0; i < intDigits; ++i)
            out += i < d.count ? d.digits[i] : '0';
        if (d.count > intDigits) {
            out += '.';
            out.append(d.digits.data() + intDigits, static_cast<size_t>(d.count - intDigits));
        }
    }
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

bool isDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

} // namespace

QString formatGeneral(double x)
{
    if (std::isnan(x))
        return QStringLiteral("NAN");
    if (std::isinf(x))
        return x > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (x == 0)
        return QStringLiteral("0"); // also -0
    DecimalDigits d = decimalDigits(x, 15);
    dropTrailingZeros(d);
    // The exponent is that of the rounded value, so 999999999999999.9 counts as 1E15.
    if (d.exponent >= -5 && d.exponent < 15)
        return plainText(x < 0, d);
    std::string out;
    if (x < 0)
        out += '-';
    out += d.digits[0];
    if (d.count > 1) {
        out += '.';
        out.append(d.digits.data() + 1, static_cast<size_t>(d.count - 1));
    }
    out += 'E';
    out += std::to_string(d.exponent);
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

QString formatPattern5(double x)
{
    if (std::isnan(x))
        return QStringLiteral("NAN");
    if (std::isinf(x))
        return x > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (x == 0)
        return QStringLiteral("0");
    // Round to 15 significant digits first (the precision of the general format) so that the
    // binary noise of a computed value, e.g. 0.12345499999999999 for 0.123455, does not
    // decide the rounding at the fifth decimal; then round the fifth decimal half away from zero.
    DecimalDigits d = decimalDigits(x, 15);
    const int keep = d.exponent + 1 + 5; // digits up to and including the fifth decimal
    if (keep < 0)
        return QStringLiteral("0");
    if (keep < d.count) {
        const bool roundUp = d.digits[keep] >= '5';
        d.count = keep;
        if (roundUp) {
            int i = keep - 1;
            while (i >= 0 && d.digits[i] == '9') {
                d.digits[i] = '0';
                --i;
            }
            if (i >= 0) {
                ++d.digits[i];
            } else {
                // All kept digits were nines (or none were kept): the value gains a digit.
                for (int j = d.count; j > 0; --j)
                    d.digits[j] = d.digits[j - 1];
                d.digits[0] = '1';
                ++d.count;
                ++d.exponent;
            }
        }
        if (d.count == 0)
            return QStringLiteral("0");
    }
    dropTrailingZeros(d);
    if (d.count == 1 && d.digits[0] == '0')
        return QStringLiteral("0"); // a negative value that rounds to zero gives no sign
    return plainText(x < 0, d);
}

double RoundHalfUp(unsigned digits, double x)
{
    double s = 1;
    for (unsigned i = 0; i < digits; ++i)
        s *= 10;
    const double y = x * s;
    double r = std::trunc(y);
    if (y - r >= 0.5)
        r += 1;
    return r / s;
}

bool asciiDecimalToDouble(std::string_view text, double &value)
{
    double v = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v,
                                     std::chars_format::general);
    if (res.ec == std::errc()) {
        value = v;
        return true;
    }
    if (res.ec != std::errc::result_out_of_range)
        return false;
    // Out of range is an overflow when the value is at least 1 and an underflow otherwise:
    // find the decimal weight of the first non-zero digit.
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        ++i;
    long long weight = 0;
    bool seenPoint = false;
    bool found = false;
    long long intDigits = 0;
    long long fracZeros = 0;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        const char c = text[i];
        if (c == '.') {
            seenPoint = true;
        } else if (!found) {
            if (c != '0') {
                found = true;
                if (seenPoint)
                    weight = -(fracZeros + 1);
                else
                    intDigits = 1;
            } else if (seenPoint) {
                ++fracZeros;
            }
        } else if (!seenPoint) {
            ++intDigits;
        }
    }
    if (found && intDigits > 0)
        weight = intDigits - 1;
    long long exponent = 0;
    if (i < text.size()) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            expNegative = text[i++] == '-';
        for (; i < text.size(); ++i) {
            if (exponent < 1'000'000'000)
                exponent = exponent * 10 + (text[i] - '0');
        }
        if (expNegative)
            exponent = -exponent;
    }
    if (weight + exponent >= 0)
        return false;
    value = negative ? -0.0 : 0.0;
    return true;
}

bool tryParseDecimal(const QString &text, double &value)
{
    // Grammar: blanks, [+|-] digits [. digits] [E|e [+|-] digits], blanks; at least one
    // mantissa digit. Only the full stop is a decimal point, whatever the locale.
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    std::string ascii;
    ascii.reserve(static_cast<size_t>(e - b));
    qsizetype i = b;
    if (i < e && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-')
            ascii += '-';
        ++i;
    }
    int mantissaDigits = 0;
    for (; i < e && isDigit(text[i]); ++i, ++mantissaDigits)
        ascii += static_cast<char>(text[i].unicode());
    if (i < e && text[i] == u'.') {
        ascii += '.';
        for (++i; i < e && isDigit(text[i]); ++i, ++mantissaDigits)
            ascii += static_cast<char>(text[i].unicode());
    }
    if (mantissaDigits == 0)
        return false;
    if (i < e && (text[i] == u'e' || text[i] == u'E')) {
        ascii += 'e';
        ++i;
        if (i < e && (text[i] == u'+' || text[i] == u'-')) {
            ascii += static_cast<char>(text[i].unicode());
            ++i;
        }
        int expDigits = 0;
        for (; i < e && isDigit(text[i]); ++i, ++expDigits)
            ascii += static_cast<char>(text[i].unicode());
        if (expDigits == 0)
            return false;
    }
    if (i != e)
        return false;
    double v = 0;
    if (!asciiDecimalToDouble(ascii, v))
        return false;
    value = v;
    return true;
}

double parseDecimal(const QString &text)
{
    double v = 0;
    if (!tryParseDecimal(text, v))
        throw AppError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

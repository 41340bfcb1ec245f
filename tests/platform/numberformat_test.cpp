/*
 * Checks the number text helpers: the general and five-decimal formats, half-up rounding, and
 * strict decimal parsing. Most checks are value tables run through small loops with SCOPED_TRACE,
 * so a failure names its input. One test switches the Qt and C locales to German to show that
 * formatting and parsing keep the full stop. Another checks that general text parses back to the
 * same digits.
 */
#include "platform/AppError.h"
#include "platform/NumberFormat.h"

#include <QLocale>
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <iostream>
#include <limits>
#include <string>

namespace {

struct FormatCase {
    double value;
    const char *expected;
};

// Takes the formatter as a function pointer so one loop serves both formats.
void expectFormats(QString (*format)(double), std::initializer_list<FormatCase> cases)
{
    for (const FormatCase &c : cases) {
        SCOPED_TRACE(std::to_string(c.value));
        EXPECT_EQ(format(c.value).toStdString(), c.expected);
    }
}

// Runs `body` with the Qt and C locales German (comma as decimal separator), then restores them.
template <typename Body>
void underGermanLocale(Body body)
{
    // A default-constructed QLocale copies the current default. The C locale name is copied into a
    // string because the pointer setlocale returns can be overwritten by the next call.
    const QLocale savedQt;
    const std::string savedC = std::setlocale(LC_ALL, nullptr);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // A missing C locale only warns, so the test still runs with the Qt locale switched.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        std::cerr << "de_DE.UTF-8 is not installed; checking with the Qt locale only\n";
    body();
    std::setlocale(LC_ALL, savedC.c_str());
    QLocale::setDefault(savedQt);
}

const double inf = std::numeric_limits<double>::infinity();

} // namespace

TEST(FormatGeneral, PlainAndExponentNotation)
{
    expectFormats(formatGeneral, {
        {0, "0"},
        {-0.0, "0"},
        {2, "2"},
        {10, "10"},
        {-5, "-5"},
        {320.46525, "320.46525"},
        {10.66667, "10.66667"},
        {0.1 + 0.2, "0.3"},                     // 15 significant digits hide the binary noise
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {0.65, "0.65"},
        {500, "500"},
        {1e-5, "0.00001"},
        {0.000012345, "0.000012345"},
        {1.5e-6, "1.5E-6"},
        {-1.5e-6, "-1.5E-6"},
        {9.99999e-6, "9.99999E-6"},
        {1e14, "100000000000000"},
        {999999999999999, "999999999999999"},
        {1e15, "1E15"},
        {1e20, "1E20"},
        {123456789012345678.0, "1.23456789012346E17"},
        {999999999999999.9, "1E15"},            // rounds up to sixteen integer digits
        {1e100, "1E100"},
        {1e-100, "1E-100"},
        {5e-324, "4.94065645841247E-324"},
        {std::numeric_limits<double>::max(), "1.79769313486232E308"},
    });
}

// Rounded to five decimals with trailing zeros dropped, no grouping and never an exponent, even
// for 1e20. A negative that rounds to zero prints "0".
TEST(FormatPattern5, FiveDecimalsRoundedNoGrouping)
{
    expectFormats(formatPattern5, {
        {0, "0"},
        {320.46525, "320.46525"},
        {320.465254, "320.46525"},
        {320.465256, "320.46526"},
        {1.56686, "1.56686"},
        {2.0625, "2.0625"},
        {10.666666666, "10.66667"},
        {2, "2"},
        {2.5, "2.5"},
        {0.5, "0.5"},
        {1234567.891, "1234567.891"},
        {0.123455, "0.12346"},                  // half of the fifth decimal rounds away from zero
        {-0.123455, "-0.12346"},
        {0.999999, "1"},
        {9.999996, "10"},
        {0.000004, "0"},
        {0.000005, "0.00001"},
        {0.000006, "0.00001"},
        {0.0000049, "0"},
        {-0.000001, "0"},                       // no "-0"
        {-0.000005, "-0.00001"},
        {-2.5, "-2.5"},
        {1e20, "100000000000000000000"},
        {1.5e-6, "0"},
    });
}

// Positives round halves up: 2.0625 at 3 digits gives 2062.5, then 2063, then 2.063. Negatives
// move toward zero: -2.0629 gives -2.062, and -0.005 at 2 digits gives 0.
TEST(RoundHalfUp, HalfRoundsUpAndNegativesAreTruncated)
{
    struct Case {
        unsigned digits;
        double x;
        double expected;
    };
    for (const Case &c : {Case {3, 2.0625, 2.063}, Case {3, 2.0624, 2.062}, Case {3, 320.46525, 320.465},
                          Case {2, 10.4151125, 10.42}, Case {2, 10.414, 10.41}, Case {0, 2.5, 3},
                          Case {0, 2.4999, 2}, Case {2, 0, 0}, Case {3, -2.0625, -2.062},
                          Case {3, -2.0629, -2.062}, Case {2, -0.005, 0}, Case {1, 0.05, 0.1},
                          Case {3, 1e300, 1e300}}) {
        SCOPED_TRACE(std::to_string(c.digits) + " " + std::to_string(c.x));
        EXPECT_DOUBLE_EQ(RoundHalfUp(c.digits, c.x), c.expected);
    }
    // The product x*10^digits decides, as stored: 1.005*100 is 100.49999999999999.
    EXPECT_DOUBLE_EQ(RoundHalfUp(2, 1.005), 1.0);
}

// Accepted forms include plain spaces around the number, a leading sign, a leading or trailing
// dot, an exponent and leading zeros. An underflow like 1e-400 reads as 0.
TEST(ParseDecimal, AcceptedTexts)
{
    struct Case {
        const char *text;
        double expected;
    };
    for (const Case &c : {Case {"2", 2}, Case {"0.65", 0.65}, Case {" 500 ", 500}, Case {"-1.5", -1.5},
                          Case {"+3", 3}, Case {".5", 0.5}, Case {"5.", 5}, Case {"1E5", 1e5},
                          Case {"1e-3", 1e-3}, Case {"2.5E+2", 250}, Case {"007", 7},
                          Case {"1e-400", 0}, Case {"0.1", 0.1},
                          Case {"1.7976931348623157e308", std::numeric_limits<double>::max()}}) {
        SCOPED_TRACE(c.text);
        double value = -99;
        EXPECT_TRUE(tryParseDecimal(QString::fromLatin1(c.text), value));
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(parseDecimal(QString::fromLatin1(c.text)), c.expected);
    }
}

// Commas, hex, currency signs, infinities, NaN, overflow, incomplete exponents, inner blanks,
// full-width digits, and tab or newline at the ends are all refused. Plain spaces are trimmed, as
// " 500 " shows, but "\t5" is not. parseDecimal must throw AppError quoting the text.
TEST(ParseDecimal, RejectedTexts)
{
    for (const char16_t *text : {u"", u"   ", u"1,5", u"1.000,5", u"0x10", u"$10", u"inf", u"-inf",
                                 u"nan", u"INF", u"1e400", u"-1e400", u"1e", u"e5", u".", u"-", u"+-1",
                                 u"1 000", u"1.2.3", u"12a", u"１２", u"\t5", u"5\n", u"1e+", u"--1"}) {
        const QString s = QString::fromUtf16(text);
        SCOPED_TRACE(s.toStdString());
        double value = -99;
        EXPECT_FALSE(tryParseDecimal(s, value));
        // The out value keeps its -99 sentinel, so callers may pass in a default and trust it on
        // failure.
        EXPECT_EQ(value, -99) << "a rejected text leaves the value alone";
        try {
            parseDecimal(s);
            ADD_FAILURE() << "no error raised";
        } catch (const AppError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid floating point value").arg(s));
        }
    }
}

TEST(NumberFormats, FullStopUnderACommaLocale)
{
    QString general;
    QString pattern;
    double parsed = 0;
    bool parsedOk = false;
    bool commaOk = true;
    // The results are only captured inside the German locale and compared after both locales are
    // restored.
    underGermanLocale([&] {
        general = formatGeneral(1234.5);
        pattern = formatPattern5(1234.56789);
        parsedOk = tryParseDecimal(QStringLiteral("0.65"), parsed);
        double ignored = 0;
        // "0,65" must be refused even though the active locale writes a comma.
        commaOk = tryParseDecimal(QStringLiteral("0,65"), ignored);
    });
    EXPECT_EQ(general, QStringLiteral("1234.5"));
    EXPECT_EQ(pattern, QStringLiteral("1234.56789"));
    EXPECT_TRUE(parsedOk);
    EXPECT_EQ(parsed, 0.65);
    EXPECT_FALSE(commaOk);
}

TEST(NumberFormats, GeneralTextReadsBackToTheSameDigits)
{
    // A number written into an expression is read back by the evaluator and the parser.
    for (const double x : {320.46525, 0.811, 1.0 / 3, 1e-5, 1.5e-6, 1e15, 123456789012345678.0, 2.0 / 7e10}) {
        SCOPED_TRACE(std::to_string(x));
        double back = 0;
        // Each text must parse, reformat to identical digits, and lie within a relative 1e-14 of
        // x, since 15 significant digits keep about that much precision.
        ASSERT_TRUE(tryParseDecimal(formatGeneral(x), back));
        EXPECT_EQ(formatGeneral(back), formatGeneral(x));
        EXPECT_NEAR(back, x, std::fabs(x) * 1e-14);
    }
    // Infinities print as "INF" and "-INF", texts that the parser refuses.
    EXPECT_EQ(formatGeneral(inf), QStringLiteral("INF"));
    EXPECT_EQ(formatGeneral(-inf), QStringLiteral("-INF"));
}

/*
 * Checks TFormula::Calc against exact values and exact error messages, using calcOutcome and the
 * message constants from the shared helper header. expectValues and expectErrors run tables of
 * UTF-16 texts and trace each text, so a failing row names itself. The tables pin down the
 * grammar's quirks: AgB is the logarithm of B to base A, division by exactly zero gives 0,
 * unmatched closing parentheses are ignored, spaces inside numbers are dropped, and floating-point
 * faults map to fixed messages. Later tests check that a failed call leaves the object usable,
 * that the decimal point ignores the locale, and that literals convert to the nearest double.
 */
#include "EvaluatorTestHelpers.h"

#include <charconv>
#include <clocale>
#include <random>
#include <string>
#include <cmath>
#include <iostream>
#include <numbers>
#include <QLocale>

namespace {

struct ValueCase {
    const char16_t *text;
    double expected;
};

struct ErrorCase {
    const char16_t *text;
    // Points at one of the shared constants, so each row compares against the same QString the
    // helper header defines.
    const QString *message;
};

void expectValues(std::initializer_list<ValueCase> cases)
{
    for (const ValueCase &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        const CalcOutcome outcome = calcOutcome(text);
        // ASSERT returns from expectValues, so the rows after a text that raises are not checked.
        ASSERT_TRUE(outcome.value.has_value()) << "raised: " << outcome.error.toStdString();
        EXPECT_DOUBLE_EQ(*outcome.value, c.expected);
    }
}

void expectErrors(std::initializer_list<ErrorCase> cases)
{
    for (const ErrorCase &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        const CalcOutcome outcome = calcOutcome(text);
        // value_or is only printed when the check fails, that is when a value was returned.
        EXPECT_FALSE(outcome.value.has_value()) << "returned " << outcome.value.value_or(0);
        EXPECT_EQ(outcome.error, *c.message);
    }
}

// log10(2), which is the value of 10g2 in the expected results.
const double lg2 = std::log10(2.0);

} // namespace

TEST(Evaluator, DocumentedEdgeCases)
{
    // 2(3) gives 0 because two operands stand with no operator between them, while "1 2" is one
    // number since spaces inside a literal are dropped.
    expectValues({
        {u"2+3*4", 14},
        {u"(2+3)*4", 20},
        {u"2-3-4", -5},
        {u"10g100", 2},
        {u"2*10g100", 4},
        {u"10g100^2", 4},
        {u"1+0.811*10g2", 1 + 0.811 * lg2},
        {u"∏", 3.1415926},
        {u"e", 2.71828},
        {u"7/0", 0},
        {u"1/0+5", 5},
        {u"   ", 0},
        {u"2+3)", 5},
        {u"2(3)", 0},
        {u"1 2", 12},
        {u"2e3", 2000},
    });
    // An empty text raises kInvalidExpression while spaces alone give 0; a leading minus has no
    // left operand, so a negative number must be written as (0-5).
    expectErrors({
        {u"E", &kUnrecognised},
        {u"", &kInvalidExpression},
        {u"-5", &kUnbalanced},
        {u"5+", &kUnbalanced},
        {u"(2+3", &kUnrecognised},
    });
}

TEST(Evaluator, ConstantsAreTheDecimalsNotFullPrecision)
{
    TFormula formula;
    // Exact equality with the short decimal, together with inequality to std::numbers::pi, shows
    // the constant is not full precision.
    EXPECT_EQ(formula.Calc(QStringLiteral("∏")), 3.1415926);
    EXPECT_NE(formula.Calc(QStringLiteral("∏")), std::numbers::pi);
    EXPECT_EQ(formula.Calc(QStringLiteral("e")), 2.71828);
    // egP is the natural logarithm as the callers write it, to the base 2.71828.
    EXPECT_DOUBLE_EQ(formula.Calc(QStringLiteral("eg5")), std::log(5.0) / std::log(2.71828));
    EXPECT_DOUBLE_EQ(formula.Calc(QStringLiteral("2*∏*3")), 2 * 3.1415926 * 3);
}

TEST(Evaluator, SampleIntensityExpression)
{
    TFormula formula;
    const double q = formula.Calc(QStringLiteral("2011*(1+0.811*(10g2))/(10+8)^0.711"));
    EXPECT_DOUBLE_EQ(q, 2011 * (1 + 0.811 * lg2) / std::pow(18.0, 0.711));
    // Traced: 10g2 ≈ 0.30103, 1+0.811*0.30103 ≈ 1.24413, times 2011 ≈ 2501.96, divided by 18^0.711
    // ≈ 7.807, gives about 320.465.
    EXPECT_NEAR(q, 320.46525, 0.000005);
}

TEST(Evaluator, PrecedenceAndLeftAssociativity)
{
    // 2^3^2 is (2^3)^2 = 64, not 2^9 = 512: ^ groups to the left like the other operators.
    expectValues({
        {u"2^3^2", 64},
        {u"8/2/2", 2},
        {u"2-3+4", 3},
        {u"2*3+4*5", 26},
        {u"2+3*4^2", 50},
        {u"2^10g4", 0.2},            // (2^10)g4: log to the base 1024
        {u"2g8g81", 4},              // (2g8)g81 = log3 81
        {u"100/10g100", 50},         // g binds tighter than /
        {u"2*(3+4)*5", 70},
        {u"7-(2-1)", 6},
        {u"(1+2)*(3+4)", 21},
        {u"((((2))))", 2},
        {u"(((1+1)))*3", 6},
        {u"3*(2^(1+1))", 12},
        {u"(0-2)^3", -8},
        {u"(0-2)^(0-2)", 0.25},
        {u"2^(0-1)", 0.5},
        {u"0^0", 1},
        {u"1.5^2", 2.25},
    });
}

TEST(Evaluator, ParenthesesThatDoNotMatch)
{
    // Unmatched ")" characters are skipped, whereas a "(" that is never closed raises
    // kUnrecognised.
    expectValues({
        {u")", 0},
        {u"))2+3", 5},
        {u"2+3))*2", 10},      // the ")"s are ignored, so * takes 5
        {u"(2+3))", 5},
        {u"(5)", 5},
        {u"()", 0},
        {u"2()", 2},           // one operand token
    });
    expectErrors({
        {u"(", &kUnrecognised},
        {u"((5", &kUnrecognised},
        {u"2*(3", &kUnrecognised},
        {u"(+", &kUnbalanced},   // the operator comes before the left-over "("
        {u"+", &kUnrecognised},  // a lone operator is a single unrecognised token
        {u"g", &kUnrecognised},
    });
}

TEST(Evaluator, DecimalLiterals)
{
    expectValues({
        {u"1 000", 1000},
        {u" 2 011 . 5 ", 2011.5},
        {u".5", 0.5},
        {u"5.", 5},
        {u"1E5", 100000},
        {u"1e5", 100000},
        {u"2.5E2", 250},
        {u"0.811", 0.811},
        {u"007", 7},
        {u"1 E 2", 100},
        {u"0.1+0.2", 0.1 + 0.2},
    });
    // An exponent takes digits only, so 1E5.5 raises; commas, full-width digits, tabs and words
    // such as inf or pi are not part of any number.
    expectErrors({
        {u".", &kUnrecognised},
        {u"1E", &kUnrecognised},
        {u"E5", &kUnrecognised},
        {u"1.2.3", &kUnrecognised},
        {u"1,5", &kUnrecognised},
        {u"2∏", &kUnrecognised},
        {u"∏2", &kUnrecognised},
        {u"2e", &kUnrecognised},
        {u"ee", &kUnrecognised},
        {u"2e-3", &kUnrecognised},  // splits at the minus sign: "2e" is no number
        {u"2*-3", &kUnbalanced},
        {u"(-5)", &kUnbalanced},
        {u"2**3", &kUnbalanced},
        {u"0x10", &kUnrecognised},
        {u"inf", &kUnrecognised},
        {u"nan", &kUnrecognised},
        {u"pi", &kUnrecognised},
        {u"P", &kUnrecognised},
        {u"１", &kUnrecognised},     // full-width digit
        {u"1\t", &kUnrecognised},
        {u"1E5.5", &kUnrecognised},
    });
}

TEST(Evaluator, DivisionByExactlyZeroGivesZero)
{
    // Only an exact zero divisor gives 0, and the arithmetic then continues: 1/0*7+1 is 0*7+1 = 1.
    expectValues({
        {u"0/0", 0},
        {u"5/(2-2)", 0},
        {u"1/0*7+1", 1},
        {u"3/(0.1+0.2-0.3)", 3 / (0.1 + 0.2 - 0.3)},  // not exactly zero: a true quotient
    });
}

TEST(Evaluator, FloatingPointFaultsRaiseErrors)
{
    // 1g10 is log 10 over log 1 = 0, a division by zero, while 1g1 is 0/0, an invalid operation; a
    // literal too large raises as soon as it is read, so multiplying it by 0 cannot rescue it.
    expectErrors({
        {u"10g0", &kDivisionByZero},
        {u"10g(0-1)", &kInvalidOperation},
        {u"0g5", &kDivisionByZero},
        {u"(0-10)g5", &kInvalidOperation},
        {u"1g10", &kDivisionByZero},
        {u"1g1", &kInvalidOperation},
        {u"(0-2)^0.5", &kInvalidOperation},
        {u"0^(0-1)", &kDivisionByZero},
        {u"0^(0-4294967296)", &kDivisionByZero},
        {u"(0-2)^4294967295", &kOverflow},
        {u"(0-2)^4294967295.5", &kInvalidOperation},
        {u"10^400", &kOverflow},
        {u"10^400.5", &kOverflow},
        {u"0.5^(0-2000)", &kOverflow},
        {u"1E308*10", &kOverflow},
        {u"1E308+1E308", &kOverflow},
        {u"1E308/0.0000001", &kOverflow},
        {u"1E400", &kOverflow},
        {u"1E400*0", &kOverflow},
        {u"2^2^2^2^2^2^2^2^2^2^2^2", &kOverflow},
    });
}

TEST(Evaluator, EdgesOfPowerAndLogarithmThatAreNotFaults)
{
    // Underflow gives 0 without a fault, and a negative base with an integral exponent keeps its
    // sign, e.g. (0-1)^2147483647 is -1; zero to a negative integral power raises, but here it
    // gives 0.
    expectValues({
        {u"0^0.5", 0},
        {u"0^(0-0.5)", 0},               // zero base, non-integral exponent
        {u"0^3", 0},
        {u"2^(0-1100)", 0},              // too small for a double: zero, no fault
        {u"(0-1)^2147483647", -1},
        {u"(0-1)^4294967296", 1},        // integral beyond the counter range
        {u"0.5^4294967296", 0},
        {u"10g1", 0},
        {u"2g0.5", -1},
        {u"0.00000000000000000001*0.00000000000000000001", 1e-20 * 1e-20},
    });
}

TEST(Evaluator, FailureLeavesNothingBehindForTheNextCall)
{
    // One object serves every call, so each failure must clear whatever its parse left behind, or
    // later results would differ.
    TFormula formula;
    EXPECT_THROW(formula.Calc(QStringLiteral("(2+3")), AppError);
    EXPECT_THROW(formula.Calc(QStringLiteral("2+")), AppError);
    EXPECT_EQ(formula.Calc(QStringLiteral("2+3")), 5);
    EXPECT_THROW(formula.Calc(QStringLiteral("1g1")), AppError);
    EXPECT_EQ(formula.Calc(QStringLiteral("(4)")), 4);
    EXPECT_EQ(formula.Calc(QStringLiteral("1 2")), 12);
}

TEST(Evaluator, FullStopWhateverTheLocale)
{
    const QLocale savedLocale;
    const std::string savedC = std::setlocale(LC_ALL, nullptr);
    // Switches both the Qt default locale and the C locale to German, which writes the decimal
    // separator as a comma; if that C locale is missing, only the Qt one changes.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const bool haveGermanC = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    if (!haveGermanC)
        std::cerr << "de_DE.UTF-8 is not installed; checking with the Qt locale only\n";
    const CalcOutcome point = calcOutcome(QStringLiteral("2.5*0.5"));
    const CalcOutcome comma = calcOutcome(QStringLiteral("2,5"));
    // Locales are restored before any ASSERT, which could return early and leave them changed for
    // later tests.
    std::setlocale(LC_ALL, savedC.c_str());
    QLocale::setDefault(savedLocale);
    ASSERT_TRUE(point.value.has_value());
    EXPECT_EQ(*point.value, 1.25);
    EXPECT_EQ(comma.error, kUnrecognised);
}

TEST(Evaluator, LiteralsConvertToTheNearestDouble)
{
    // Short and long literals, with and without point and exponent, against the library's
    // correctly rounded conversion.
    std::mt19937 random(7);
    // Up to 20 digits on each side of the point; shape 0 is an integer, 1 adds a fraction, 2 an
    // upper-case exponent below 25, and 3 a lower-case exponent up to 330.
    std::uniform_int_distribution<int> digitCount(0, 20);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> exponent(0, 330);
    std::uniform_int_distribution<int> shape(0, 3);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        const int intDigits = digitCount(random);
        const int fracDigits = digitCount(random);
        for (int k = 0; k < intDigits; ++k)
            text += char('0' + digit(random));
        const int s = shape(random);
        // With no integer digits the point is always added with at least one fraction digit, so no
        // text is empty or a bare point.
        if (s != 0 || intDigits == 0) {
            text += '.';
            for (int k = 0; k < fracDigits || (intDigits == 0 && k == 0); ++k)
                text += char('0' + digit(random));
        }
        if (s == 2)
            text += 'E' + std::to_string(exponent(random) % 25);
        else if (s == 3)
            text += 'e' + std::to_string(exponent(random));
        SCOPED_TRACE(text);
        double expected = 0;
        // from_chars gives the correctly rounded double; exponents here are never negative, so
        // result_out_of_range can only mean too large, which the evaluator must report as
        // overflow.
        const auto res = std::from_chars(text.data(), text.data() + text.size(), expected);
        const CalcOutcome outcome = calcOutcome(QString::fromLatin1(text));
        if (res.ec == std::errc::result_out_of_range) {
            EXPECT_EQ(outcome.error, kOverflow);
        } else {
            ASSERT_EQ(res.ec, std::errc());
            ASSERT_TRUE(outcome.value.has_value()) << outcome.error.toStdString();
            EXPECT_EQ(*outcome.value, expected);
        }
    }
}

// Texts no caller would write: none may crash, hang, exhaust memory or give NaN/infinity.
#include "EvaluatorTestHelpers.h"

#include <cmath>
#include <random>
#include <set>

namespace {

// One shared set of every message the evaluator may raise; any other error text counts as a
// failure.
const std::set<QString> &knownMessages()
{
    static const std::set<QString> messages {kInvalidExpression, kUnrecognised, kUnbalanced,
                                             kInvalidOperation, kDivisionByZero, kOverflow};
    return messages;
}

// A value that is finite, or one of the evaluator's own messages.
void expectValueOrKnownError(const QString &text)
{
    const CalcOutcome outcome = calcOutcome(text);
    if (outcome.value) {
        // Only the length is printed, because the text may be a single control or surrogate unit.
        EXPECT_TRUE(std::isfinite(*outcome.value)) << "text of " << text.size() << " units";
    } else {
        // count() on a std::set is 0 or 1, so this is a membership check.
        EXPECT_EQ(knownMessages().count(outcome.error), 1U)
            << "unexpected message: " << outcome.error.toStdString();
    }
}

QString repeated(const QString &part, int times)
{
    QString s;
    // Reserves once up front, because parts are repeated up to a million times.
    s.reserve(part.size() * times);
    for (int i = 0; i < times; ++i)
        s += part;
    return s;
}

} // namespace

TEST(EvaluatorBadInput, DeepParenthesesNeedNoRecursion)
{
    for (const int depth : {1000, 100000}) {
        SCOPED_TRACE(depth);
        const QString open = repeated(QStringLiteral("("), depth);
        const QString close = repeated(QStringLiteral(")"), depth);
        EXPECT_EQ(calcOutcome(open + QStringLiteral("1") + close).value, 1.0);
        EXPECT_EQ(calcOutcome(open + QStringLiteral("1+1") + close).value, 2.0);
        // Right-nested sums keep every operator on the stack until the end.
        const QString nested = repeated(QStringLiteral("1+("), depth) + QStringLiteral("1") + close;
        // depth copies of "1+(" plus one final 1 give depth+1 ones, e.g. 1001 for depth 1000.
        EXPECT_EQ(calcOutcome(nested).value, depth + 1.0);
        // An unclosed "(" raises kUnrecognised, while a run of ")" alone is ignored and gives 0.
        EXPECT_EQ(calcOutcome(open).error, kUnrecognised);
        EXPECT_EQ(calcOutcome(close).value, 0.0);
        EXPECT_EQ(calcOutcome(open + QStringLiteral("1+1")).error, kUnrecognised);
    }
}

TEST(EvaluatorBadInput, LongChains)
{
    const int terms = 100000;
    EXPECT_EQ(calcOutcome(QStringLiteral("1") + repeated(QStringLiteral("+1"), terms - 1)).value,
              double(terms));
    // ^ groups to the left, so the value is 2^(2^k) and overflows long before the end of the
    // chain.
    EXPECT_EQ(calcOutcome(QStringLiteral("2") + repeated(QStringLiteral("^2"), terms)).error,
              kOverflow);
    // Left to right, 1 minus 100000 ones is -99999.
    EXPECT_EQ(calcOutcome(QStringLiteral("1") + repeated(QStringLiteral("-1"), terms)).value, 1.0 - terms);
    // Many operands without operators: every one is read, the result is 0.
    EXPECT_EQ(calcOutcome(repeated(QStringLiteral("(7)"), terms)).value, 0.0);
    EXPECT_EQ(calcOutcome(repeated(QStringLiteral("(7)"), terms) + QStringLiteral("(x)")).error,
              kUnrecognised);
    // A run of operators with no operands unbalances the stack.
    EXPECT_EQ(calcOutcome(repeated(QStringLiteral("+"), terms)).error, kUnbalanced);
    // A megabyte of spaces gives 0, not the error raised for an empty text.
    EXPECT_EQ(calcOutcome(repeated(QStringLiteral(" "), 1 << 20)).value, 0.0);
}

TEST(EvaluatorBadInput, MegabyteLiterals)
{
    const int size = 1 << 20;
    const QString digits = repeated(QStringLiteral("7"), size);
    EXPECT_EQ(calcOutcome(digits).error, kOverflow);
    // The single 1 sits a million places after the point, far below the smallest double, so it
    // rounds to 0 without a fault.
    EXPECT_EQ(calcOutcome(QStringLiteral("0.") + repeated(QStringLiteral("0"), size) +
                          QStringLiteral("1")).value,
              0.0);
    const CalcOutcome longFraction = calcOutcome(QStringLiteral("1.") + digits);
    ASSERT_TRUE(longFraction.value.has_value());
    // Digits beyond a double's precision must neither change the correctly rounded value nor
    // raise.
    EXPECT_DOUBLE_EQ(*longFraction.value, 1.7777777777777777);
    EXPECT_EQ(calcOutcome(QStringLiteral("1E") + digits).error, kOverflow);
    // Zero times any power of ten is 0, so a huge exponent on zero does not overflow.
    EXPECT_EQ(calcOutcome(QStringLiteral("0E") + digits).value, 0.0);
    EXPECT_EQ(calcOutcome(repeated(QStringLiteral("x"), size)).error, kUnrecognised);
    // Spaces inside a number are dropped, so half a million "1 " pairs form a 524288-digit number
    // that overflows.
    EXPECT_EQ(calcOutcome(repeated(QStringLiteral("1 "), size / 2)).error, kOverflow);
}

TEST(EvaluatorBadInput, EveryCodeUnitAloneAndBesideANumber)
{
    // Tries all 65536 UTF-16 code units on their own, and the first 256 in four positions around
    // numbers and parentheses.
    for (char32_t u = 0; u <= 0xFFFF; ++u) {
        const QChar c(static_cast<char16_t>(u));
        const QString alone(c);
        expectValueOrKnownError(alone);
        if (u <= 0xFF) {
            for (const QString &text : {QStringLiteral("1") + c, c + QStringLiteral("1"),
                                        QStringLiteral("2") + c + QStringLiteral("3"),
                                        QStringLiteral("(") + c + QStringLiteral(")*2")}) {
                SCOPED_TRACE(unsigned(u));
                expectValueOrKnownError(text);
            }
        }
    }
    // Characters that are operand characters but no part of a number.
    for (const char16_t u : {u'\0', u'\t', u'\n', u'\r', u'\x7f', u'\xa0', char16_t(0xD800),
                             char16_t(0xDFFF), char16_t(0xFEFF), char16_t(0xFFFF)}) {
        SCOPED_TRACE(unsigned(u));
        EXPECT_EQ(calcOutcome(QStringLiteral("1+1") + QChar(u)).error, kUnrecognised);
    }
}

TEST(EvaluatorBadInput, RandomTexts)
{
    // A fixed seed makes every run draw the same texts, so a failing text can be reproduced.
    std::mt19937 random(20261215);
    const char16_t alphabet[] = u"0123456789.Ee+-*/^g() ∏,x";
    // std::size counts the terminating null of the u"" literal, so one is subtracted.
    const int alphabetSize = int(std::size(alphabet)) - 1;
    std::uniform_int_distribution<int> length(1, 40);
    std::uniform_int_distribution<int> pick(0, alphabetSize - 1);
    // Used for the positions where coin gives 0, about one in ten, and can produce any unit,
    // surrogates included.
    std::uniform_int_distribution<int> anyUnit(0, 0xFFFF);
    std::uniform_int_distribution<int> coin(0, 9);
    int values = 0;
    for (int i = 0; i < 20000; ++i) {
        QString text;
        const int n = length(random);
        for (int k = 0; k < n; ++k) {
            // Mostly the evaluator's own characters, so that many texts get far into it.
            text += coin(random) == 0 ? QChar(char16_t(anyUnit(random))) : QChar(alphabet[pick(random)]);
        }
        const CalcOutcome outcome = calcOutcome(text);
        if (outcome.value) {
            ++values;
            ASSERT_TRUE(std::isfinite(*outcome.value)) << text.toStdString();
        } else {
            ASSERT_EQ(knownMessages().count(outcome.error), 1U) << outcome.error.toStdString();
        }
    }
    // The generator is meant to reach the arithmetic, not only the error paths.
    EXPECT_GT(values, 100);
}

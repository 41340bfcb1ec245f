#include "formula/UnitFormula.h"
#include "platform/AppError.h"
#include "platform/NumberFormat.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <string>
#include <vector>

namespace {

const char16_t kSpace = u' ';

QString invalidExpressionMessage() { return QStringLiteral("无效的表达式"); }
QString unrecognisedValueMessage() { return QStringLiteral("无法识别的数值!"); }
QString unbalancedStackMessage() { return QStringLiteral("Unbalanced stack or queue operation"); }
QString invalidOperationMessage() { return QStringLiteral("Invalid floating point operation"); }
QString divisionByZeroMessage() { return QStringLiteral("Floating point division by zero"); }
QString overflowMessage() { return QStringLiteral("Floating point overflow"); }

bool isOperator(char16_t c)
{
    return c == u'+' || c == u'-' || c == u'*' || c == u'/' || c == u'^' || c == u'g';
}

bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Spaces never end a token, so a token's text may hold spaces that do not belong to it.
bool equalsIgnoringSpaces(QStringView token, QStringView key)
{
    qsizetype k = 0;
    for (const QChar ch : token) {
        if (ch.unicode() == kSpace)
            continue;
        if (k == key.size() || key[k] != ch)
            return false;
        ++k;
    }
    return k == key.size();
}

// The logarithm of x to the base 2, raising the fault the arithmetic unit would signal.
double checkedLog2(double x)
{
    if (x < 0)
        throw AppError(invalidOperationMessage());
    if (x == 0)
        throw AppError(divisionByZeroMessage());
    return std::log2(x);
}

// Integral exponent by repeated squaring and multiplying.
double integralPower(double base, double exponent)
{
    unsigned long long n = static_cast<unsigned long long>(std::fabs(exponent));
    double result = 1;
    double factor = base;
    while (n != 0) {
        if (n & 1U)
            result *= factor;
        n >>= 1U;
        if (n != 0)
            factor *= factor;
    }
    if (exponent >= 0)
        return result;
    if (result == 0)
        throw AppError(base == 0 ? divisionByZeroMessage() : overflowMessage());
    return 1 / result; // an infinite power gives 0: the true value is too small for a double
}

double power(double base, double exponent)
{
    constexpr double maxIntegralExponent = 2147483647.0;
    const bool integral = std::trunc(exponent) == exponent;
    if (integral && std::fabs(exponent) <= maxIntegralExponent)
        return integralPower(base, exponent);
    if (base == 0) {
        if (integral && exponent < 0)
            throw AppError(divisionByZeroMessage());
        return 0;
    }
    if (base < 0 && !integral)
        throw AppError(invalidOperationMessage());
    // Beyond the counter range the library power is exact for integral exponents too.
    return std::pow(base, exponent);
}

// Most literals are short: at most 15 significant digits and a small power of ten. Both are
// then exact doubles, and one multiplication or division rounds correctly (Clinger's fast
// path), so the result is the same as the full conversion's. Returns false for the others.
bool exactShortLiteral(QStringView token, double &value)
{
    static constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int maxPower = 22;
    std::uint64_t mantissa = 0;
    int significant = 0;
    int fractionDigits = 0;
    int exponent = 0;
    int exponentDigits = 0;
    enum { Mantissa, Fraction, Exponent } part = Mantissa;
    for (const QChar ch : token) {
        const char16_t c = ch.unicode();
        if (c == kSpace)
            continue;
        if (c == u'.') {
            part = Fraction;
        } else if (c == u'E' || c == u'e') {
            part = Exponent;
        } else if (part == Exponent) {
            if (++exponentDigits > 3)
                return false;
            exponent = exponent * 10 + (c - u'0');
        } else {
            if (part == Fraction)
                ++fractionDigits;
            if (mantissa != 0 || c != u'0') {
                if (++significant > 15)
                    return false;
                mantissa = mantissa * 10 + (c - u'0');
            }
        }
    }
    if (mantissa == 0) {
        value = 0;
        return true;
    }
    const int power = exponent - fractionDigits;
    if (power < -maxPower || power > maxPower)
        return false;
    const auto m = static_cast<double>(mantissa);
    value = power >= 0 ? m * powersOfTen[power] : m / powersOfTen[-power];
    return true;
}

} // namespace

// An operand is the range from its first to one past its last character; an operator (or an
// unclosed "(") has no range and keeps its character in `end`.
struct TFormula::Token {
    qsizetype begin;
    qsizetype end;

    static Token operand(qsizetype first, qsizetype last) { return {first, last}; }
    static Token oper(char16_t c) { return {-1, c}; }
    char16_t op() const { return begin < 0 ? static_cast<char16_t>(end) : u'\0'; }
};

// The three working containers of one evaluation. They start in a buffer on the stack and
// move to the heap only for long expressions.
struct TFormula::Workspace {
    alignas(std::max_align_t) std::byte buffer[4096];
    std::pmr::monotonic_buffer_resource resource {buffer, sizeof buffer};
    std::pmr::vector<Token> output {&resource};
    std::pmr::vector<char16_t> operators {&resource};
    std::pmr::vector<double> values {&resource};

    Workspace()
    {
        output.reserve(64);
        operators.reserve(64);
        values.reserve(64);
    }
};

TFormula::TFormula()
{
    // Callers make an evaluator for every evaluation: share one table instead of building it.
    static const QHash<QString, double> constants {
        {QStringLiteral("∏"), 3.1415926},
        {QStringLiteral("e"), 2.71828},
    };
    ConstValue = constants;
}

TFormula::~TFormula() = default;

double TFormula::Calc(const QString &AFormulaStr)
{
    if (AFormulaStr.isEmpty())
        throw AppError(invalidExpressionMessage());
    Workspace work;
    const QStringView text(AFormulaStr);
    ToPostfix(text, work);
    return EvaluatePostfix(text, work);
}

bool TFormula::IsOperandChar(char16_t c)
{
    return c != kSpace && c != u'(' && c != u')' && !isOperator(c);
}

int TFormula::Priority(char16_t c)
{
    switch (c) {
    case u'+':
    case u'-':
        return 1;
    case u'*':
    case u'/':
        return 2;
    case u'^':
    case u'g':
        return 3;
    default:
        return 0;
    }
}

void TFormula::ToPostfix(QStringView text, Workspace &work) const
{
    auto &output = work.output;
    auto &stack = work.operators;
    qsizetype tokenBegin = -1;
    qsizetype tokenEnd = -1;
    const auto endToken = [&] {
        if (tokenBegin >= 0) {
            output.push_back(Token::operand(tokenBegin, tokenEnd));
            tokenBegin = -1;
        }
    };

    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c == kSpace)
            continue;
        if (IsOperandChar(c)) {
            if (tokenBegin < 0)
                tokenBegin = i;
            tokenEnd = i + 1;
            continue;
        }
        endToken();
        if (c == u'(') {
            stack.push_back(c);
        } else if (c == u')') {
            // A ")" without its "(" just empties the stack.
            while (!stack.empty()) {
                const char16_t top = stack.back();
                stack.pop_back();
                if (top == u'(')
                    break;
                output.push_back(Token::oper(top));
            }
        } else {
            // Left associative: an operator of equal or higher priority leaves first.
            const int priority = Priority(c);
            for (;;) {
                if (stack.empty() || Priority(stack.back()) < priority) {
                    stack.push_back(c);
                    break;
                }
                output.push_back(Token::oper(stack.back()));
                stack.pop_back();
            }
        }
    }
    endToken();
    // An unclosed "(" becomes a token of its own, which later fails as an unknown value.
    while (!stack.empty()) {
        output.push_back(Token::oper(stack.back()));
        stack.pop_back();
    }
}

double TFormula::EvaluatePostfix(QStringView text, Workspace &work) const
{
    // The text of a token; an operator's single character is copied into `op`.
    const auto tokenText = [text](const Token &token, char16_t &op) {
        op = token.op();
        return op != 0 ? QStringView(&op, 1) : text.sliced(token.begin, token.end - token.begin);
    };
    const auto &output = work.output;
    char16_t op = 0;
    if (output.size() == 1)
        return OperandValue(tokenText(output.front(), op));

    auto &values = work.values;
    double result = 0;
    for (const Token &token : output) {
        op = token.op();
        if (op != 0 && isOperator(op)) {
            if (values.size() < 2)
                throw AppError(unbalancedStackMessage());
            const double right = values.back();
            values.pop_back();
            const double left = values.back();
            values.back() = result = ApplyOperator(op, left, right);
        } else {
            values.push_back(OperandValue(tokenText(token, op)));
        }
    }
    return result;
}

bool TFormula::IsNumber(QStringView token)
{
    // digits [. digits] [E|e digits], at least one mantissa digit; no sign anywhere.
    const qsizetype n = token.size();
    qsizetype i = 0;
    const auto skipSpaces = [&] {
        while (i < n && token[i].unicode() == kSpace)
            ++i;
    };
    qsizetype mantissaDigits = 0;
    for (skipSpaces(); i < n && isAsciiDigit(token[i].unicode()); ++i, skipSpaces())
        ++mantissaDigits;
    if (i < n && token[i].unicode() == u'.') {
        ++i;
        for (skipSpaces(); i < n && isAsciiDigit(token[i].unicode()); ++i, skipSpaces())
            ++mantissaDigits;
    }
    if (mantissaDigits == 0)
        return false;
    if (i < n && (token[i].unicode() == u'E' || token[i].unicode() == u'e')) {
        ++i;
        qsizetype exponentDigits = 0;
        for (skipSpaces(); i < n && isAsciiDigit(token[i].unicode()); ++i, skipSpaces())
            ++exponentDigits;
        if (exponentDigits == 0)
            return false;
    }
    return i == n;
}

double TFormula::OperandValue(QStringView token) const
{
    if (IsNumber(token)) {
        double value = 0;
        if (exactShortLiteral(token, value))
            return value;
        // The token is ASCII now; convert it with the full stop whatever the locale.
        char small[64];
        std::string large;
        char *ascii = small;
        if (token.size() > qsizetype(sizeof small)) {
            large.resize(static_cast<size_t>(token.size()));
            ascii = large.data();
        }
        size_t length = 0;
        for (const QChar ch : token) {
            if (ch.unicode() != kSpace)
                ascii[length++] = static_cast<char>(ch.unicode());
        }
        if (!asciiDecimalToDouble(std::string_view(ascii, length), value))
            throw AppError(overflowMessage());
        return value;
    }
    // Only two constants: comparing in place avoids building a key for every lookup.
    for (auto it = ConstValue.cbegin(); it != ConstValue.cend(); ++it) {
        if (equalsIgnoringSpaces(token, it.key()))
            return it.value();
    }
    throw AppError(unrecognisedValueMessage());
}

double TFormula::ApplyOperator(char16_t op, double left, double right)
{
    double result = 0;
    switch (op) {
    case u'+':
        result = left + right;
        break;
    case u'-':
        result = left - right;
        break;
    case u'*':
        result = left * right;
        break;
    case u'/':
        if (right == 0)
            return 0;
        result = left / right;
        break;
    case u'^':
        result = power(left, right);
        break;
    case u'g': {
        const double numerator = checkedLog2(right);
        const double denominator = checkedLog2(left);
        if (denominator == 0) // base 1
            throw AppError(numerator == 0 ? invalidOperationMessage() : divisionByZeroMessage());
        result = numerator / denominator;
        break;
    }
    default:
        throw AppError(unrecognisedValueMessage());
    }
    if (std::isnan(result))
        throw AppError(invalidOperationMessage());
    if (std::isinf(result))
        throw AppError(overflowMessage());
    return result;
}

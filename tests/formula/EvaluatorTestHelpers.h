#pragma once
// What a caller sees from one evaluation: the value, or the message of the raised error.
#include "formula/UnitFormula.h"
#include "platform/AppError.h"

#include <QString>
#include <gtest/gtest.h>
#include <optional>

struct CalcOutcome {
    std::optional<double> value;
    QString error;
};

inline CalcOutcome calcOutcome(const QString &text)
{
    TFormula formula;
    try {
        return {formula.Calc(text), {}};
    } catch (const AppError &e) {
        return {std::nullopt, e.message()};
    }
    // Any other exception type escapes and fails the test.
}

inline const QString kInvalidExpression = QStringLiteral("无效的表达式");
inline const QString kUnrecognised = QStringLiteral("无法识别的数值!");
inline const QString kUnbalanced = QStringLiteral("Unbalanced stack or queue operation");
inline const QString kInvalidOperation = QStringLiteral("Invalid floating point operation");
inline const QString kDivisionByZero = QStringLiteral("Floating point division by zero");
inline const QString kOverflow = QStringLiteral("Floating point overflow");

#pragma once
// The program's number formats. Numbers are always read and written with the full stop,
// whatever the user's locale.
#include <QString>
#include <string_view>

// General format ("%g" in the program's format texts, and every number written into an
// expression): at most 15 significant digits, trailing zeros and a bare decimal point
// removed, plain notation when 0.00001 <= |x| < 1e15, exponent notation otherwise.
QString formatGeneral(double x);

// The pattern "###0.#####": at most five decimals (rounded), no grouping, at least one
// integer digit, trailing zeros and a bare decimal point dropped.
QString formatPattern5(double x);

// x rounded to `digits` decimals, a half rounded up (negative values are only truncated).
double RoundHalfUp(unsigned digits, double x);

// Reads a decimal number written with the full stop (leading/trailing blanks allowed,
// an empty text is invalid). Returns false when the text is not a number.
bool tryParseDecimal(const QString &text, double &value);

// As tryParseDecimal, but raises AppError with the conversion message
// "'<text>' is not a valid floating point value" when the text is not a number.
double parseDecimal(const QString &text);

// Converts ASCII text already known to be a decimal number (an optional '-', digits with an
// optional point, an optional exponent E/e with optional sign; no blanks) to a double.
// Returns false when the value is too large for a double; a value too small becomes 0.
bool asciiDecimalToDouble(std::string_view text, double &value);

#pragma once
// Readers of the Formula_Type bit set. Each reader tests the bits in the order the
// formula display uses, so every part of the program agrees on what a type means.
#include <QtGlobal>

enum class FormulaSymbol { None, Q, I };          // bits 0-1: 0x2 tested before 0x1
enum class FormulaUnit { None, LsHa, MmMin, MmH }; // bits 4-5 as one two-bit value; 0x30 is mm/h
enum class FormulaStyle { None, One, Two };       // bits 8-9: 0x200 tested before 0x100
enum class FormulaLog { None, Lg, Ln };           // bits 12-13: 0x1000 tested before 0x2000

FormulaSymbol formulaSymbol(qint32 type);
FormulaUnit formulaUnit(qint32 type);
FormulaStyle formulaStyle(qint32 type);
FormulaLog formulaLog(qint32 type);

// Converts a value in the unit of `unitBits` (only bits 4-5 are read) to L/s·ha:
// mm/h: x / 0.006 / 60; mm/min: x / 0.006; L/s·ha or no unit: unchanged.
double ApplyUnitConversion(qint32 unitBits, double x);

/*
 * Decodes the Formula_Type bit set into symbol, unit, style and logarithm, and converts values
 * given in the decoded unit to L/s·ha.
 */
#include "data/FormulaType.h"

FormulaSymbol formulaSymbol(qint32 type)
{
    if (type & 0x2)
        return FormulaSymbol::I;
    if (type & 0x1)
        return FormulaSymbol::Q;
    return FormulaSymbol::None;
}

FormulaUnit formulaUnit(qint32 type)
{
    // Bits 4-5 are read as one value: 0x30 gives 3 (mm/h), 0x20 gives 2 (mm/min), 0x10 gives 1
    // (L/s·ha), 0 no unit.
    switch ((type >> 4) & 0x3) {
    case 3: return FormulaUnit::MmH;
    case 2: return FormulaUnit::MmMin;
    case 1: return FormulaUnit::LsHa;
    default: return FormulaUnit::None;
    }
}

FormulaStyle formulaStyle(qint32 type)
{
    if (type & 0x200)
        return FormulaStyle::Two;
    if (type & 0x100)
        return FormulaStyle::One;
    return FormulaStyle::None;
}

FormulaLog formulaLog(qint32 type)
{
    if (type & 0x1000)
        return FormulaLog::Lg;
    if (type & 0x2000)
        return FormulaLog::Ln;
    return FormulaLog::None;
}

double ApplyUnitConversion(qint32 unitBits, double x)
{
    switch (formulaUnit(unitBits)) {
    // Example: 60 mm/h gives 60 / 0.006 / 60, about 166.67.
    case FormulaUnit::MmH: return x / 0.006 / 60;
    case FormulaUnit::MmMin: return x / 0.006;
    default: return x;
    }
}

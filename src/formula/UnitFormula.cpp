#include "formula/UnitFormula.h"
#include "platform/AppError.h"

TFormula::TFormula() = default;
TFormula::~TFormula() = default;

double TFormula::Calc(const QString &AFormulaStr)
{
    if (AFormulaStr.isEmpty())
        throw AppError(QStringLiteral("无效的表达式"));
    return 0;
}

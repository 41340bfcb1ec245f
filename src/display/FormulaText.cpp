#include "display/FormulaText.h"

FormulaPieces BuildFormulaTexts(TFormulaObject &)
{
    return {};
}

int CentredDenominatorWidth(int W, int w1, int w2)
{
    return (W - w1 - w2) / 2 + w1;
}

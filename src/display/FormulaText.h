#pragma once
// The formula as the window draws it (five label texts) and its two texts: the display
// line A_显示公式 and the expression A_计算公式 in P and t for the evaluator.
#include "data/TFormulaObject.h"

struct FormulaPieces {
    QString left;     // LabelFormulaLeft: "q=", "i=" or empty
    QString top;      // LabelFormulaTop: numerator
    QString bottom1;  // LabelFormulaBottom1: denominator "(t+b)"
    QString bottom2;  // LabelFormulaBottom2: exponent
    QString right;    // LabelFormulaRight: unit text
};

// Rebuilds f.A_显示公式 and f.A_计算公式 (logarithms already rewritten into g) and returns
// the label texts.
FormulaPieces BuildFormulaTexts(TFormulaObject &f);

// Width of LabelFormulaBottom1 that centres denominator (w1) and exponent (w2) under a
// numerator label of width W: (W - w1 - w2) div 2 + w1, truncating toward zero.
int CentredDenominatorWidth(int W, int w1, int w2);

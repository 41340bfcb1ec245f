// The formula's label texts, its display line and its evaluator expression.
#include "display/FormulaText.h"

#include <gtest/gtest.h>

namespace {

// One row of a table-driven check: a type word and five parameter strings as typed, followed by
// what the builder must produce from them. All strings are UTF-8 literals converted with fromUtf8.
struct Case {
    const char *name;
    // Per the tables, the lowest hex digit picks the symbol (1 "q=", 2 or 3 "i=", 0 none), the
    // next the unit (1 L/s.ha, 2 mm/min, 3 mm/h, 0 none), the next the style (1, 2 or 3 as style
    // 2, 0 no formula pieces) and the top digit the logarithm (1 or 3 lg, 2 ln, 0 none).
    qint32 type;
    // Style 1 uses c as a1(1+c·logP) and ignores a1c; style 2 uses a1c as a1+a1c·logP and ignores
    // c, as the 0x1311 row with c "0.5" shows.
    const char *a1, *c, *a1c, *b, *n;
    // expected
    const char *left, *top, *bottom1, *bottom2, *right;
    // The symbol, then top over bottom1 raised to bottom2, a space and the unit; style 2 brackets
    // top, e.g. "q=(1500+1200lgP)/(t+8)^0.7 (L/s.ha)".
    const char *display;
    // The evaluator form has no symbol or unit, gets explicit "*", and rewrites lg as "*(10gP)"
    // and ln as "*(egP)".
    const char *calculation;
};

// Only the type and the parameters are set, so every output field starts from its default.
TFormulaObject makeFormula(const Case &k)
{
    TFormulaObject f;
    f.Formula_Type = k.type;
    f.a1 = QString::fromUtf8(k.a1);
    f.c = QString::fromUtf8(k.c);
    f.a1c = QString::fromUtf8(k.a1c);
    f.b = QString::fromUtf8(k.b);
    f.n = QString::fromUtf8(k.n);
    return f;
}

void expectCase(const Case &k)
{
    SCOPED_TRACE(k.name);
    TFormulaObject f = makeFormula(k);
    // Preset so a builder that leaves either field untouched fails, including the no-style row
    // that expects an empty expression.
    f.A_显示公式 = QStringLiteral("stale");
    f.A_计算公式 = QStringLiteral("stale");
    // The builder both returns the label pieces and writes the display and evaluator strings back
    // into f.
    const FormulaPieces p = BuildFormulaTexts(f);
    EXPECT_EQ(p.left, QString::fromUtf8(k.left));
    EXPECT_EQ(p.top, QString::fromUtf8(k.top));
    EXPECT_EQ(p.bottom1, QString::fromUtf8(k.bottom1));
    EXPECT_EQ(p.bottom2, QString::fromUtf8(k.bottom2));
    EXPECT_EQ(p.right, QString::fromUtf8(k.right));
    EXPECT_EQ(f.A_显示公式, QString::fromUtf8(k.display));
    EXPECT_EQ(f.A_计算公式, QString::fromUtf8(k.calculation));
}

// The published sample formulas of every style, symbol, unit and logarithm.
const Case SampleFormulas[] = {
    {"q L/s.ha style 1 lg", 0x1111, "2011", "0.811", "", "8", "0.711", "q=", "2011(1+0.811lgP)", "(t+8)", "0.711",
     "(L/s.ha)", "q=2011(1+0.811lgP)/(t+8)^0.711 (L/s.ha)", "2011*(1+0.811*(10gP))/(t+8)^0.711"},
    {"i mm/min style 1 ln", 0x2122, "10.2", "0.75", "", "-2", "0.65", "i=", "10.2(1+0.75lnP)", "(t-2)", "0.65",
     "(mm/min)", "i=10.2(1+0.75lnP)/(t-2)^0.65 (mm/min)", "10.2*(1+0.75*(egP))/(t-2)^0.65"},
    {"style 1 with c zero", 0x1111, "1700", "0", "", "10", "0.7", "q=", "1700", "(t+10)", "0.7", "(L/s.ha)",
     "q=1700/(t+10)^0.7 (L/s.ha)", "1700/(t+10)^0.7"},
    {"q L/s.ha style 2 lg", 0x1211, "1500", "", "1200", "8", "0.7", "q=", "1500+1200lgP", "(t+8)", "0.7", "(L/s.ha)",
     "q=(1500+1200lgP)/(t+8)^0.7 (L/s.ha)", "(1500+1200*(10gP))/(t+8)^0.7"},
    {"i mm/h style 1 lg", 0x1132, "45", "0.9", "", "12", "0.8", "i=", "45(1+0.9lgP)", "(t+12)", "0.8", "(mm/h)",
     "i=45(1+0.9lgP)/(t+12)^0.8 (mm/h)", "45*(1+0.9*(10gP))/(t+12)^0.8"},
};

TEST(BuildFormulaTexts, SampleFormulas)
{
    // All rows share one test, so the SCOPED_TRACE name is what identifies a failing row.
    for (const Case &k : SampleFormulas)
        expectCase(k);
}

// Type bits read in their order of precedence, signs of b, the "0" rule of c, missing bits.
const Case EdgeCases[] = {
    {"b with its own plus sign", 0x1111, "2011", "0.811", "", "+8", "0.711", "q=", "2011(1+0.811lgP)", "(t+8)",
     "0.711", "(L/s.ha)", "q=2011(1+0.811lgP)/(t+8)^0.711 (L/s.ha)", "2011*(1+0.811*(10gP))/(t+8)^0.711"},
    {"negative b in style 2", 0x1211, "1500", "", "1200", "-2", "0.7", "q=", "1500+1200lgP", "(t-2)", "0.7",
     "(L/s.ha)", "q=(1500+1200lgP)/(t-2)^0.7 (L/s.ha)", "(1500+1200*(10gP))/(t-2)^0.7"},
    {"c zero with blanks around", 0x1111, "1700", " 0 ", "", "10", "0.7", "q=", "1700", "(t+10)", "0.7",
     "(L/s.ha)", "q=1700/(t+10)^0.7 (L/s.ha)", "1700/(t+10)^0.7"},
    {"c 0.0 keeps the logarithm", 0x1111, "1700", "0.0", "", "10", "0.7", "q=", "1700(1+0.0lgP)", "(t+10)", "0.7",
     "(L/s.ha)", "q=1700(1+0.0lgP)/(t+10)^0.7 (L/s.ha)", "1700*(1+0.0*(10gP))/(t+10)^0.7"},
    {"empty c keeps the term", 0x1111, "1700", "", "", "10", "0.7", "q=", "1700(1+lgP)", "(t+10)", "0.7",
     "(L/s.ha)", "q=1700(1+lgP)/(t+10)^0.7 (L/s.ha)", "1700*(1+*(10gP))/(t+10)^0.7"},
    {"a1c zero in style 2 is shown", 0x1211, "1500", "", "0", "8", "0.7", "q=", "1500+0lgP", "(t+8)", "0.7",
     "(L/s.ha)", "q=(1500+0lgP)/(t+8)^0.7 (L/s.ha)", "(1500+0*(10gP))/(t+8)^0.7"},
    {"both style bits: style 2", 0x1311, "1500", "0.5", "1200", "8", "0.7", "q=", "1500+1200lgP", "(t+8)", "0.7",
     "(L/s.ha)", "q=(1500+1200lgP)/(t+8)^0.7 (L/s.ha)", "(1500+1200*(10gP))/(t+8)^0.7"},
    {"0x30 is mm/h", 0x1131, "45", "0.9", "", "12", "0.8", "q=", "45(1+0.9lgP)", "(t+12)", "0.8", "(mm/h)",
     "q=45(1+0.9lgP)/(t+12)^0.8 (mm/h)", "45*(1+0.9*(10gP))/(t+12)^0.8"},
    {"both symbol bits: i", 0x1113, "45", "0.9", "", "12", "0.8", "i=", "45(1+0.9lgP)", "(t+12)", "0.8",
     "(L/s.ha)", "i=45(1+0.9lgP)/(t+12)^0.8 (L/s.ha)", "45*(1+0.9*(10gP))/(t+12)^0.8"},
    {"both log bits: lg", 0x3111, "2011", "0.811", "", "8", "0.711", "q=", "2011(1+0.811lgP)", "(t+8)", "0.711",
     "(L/s.ha)", "q=2011(1+0.811lgP)/(t+8)^0.711 (L/s.ha)", "2011*(1+0.811*(10gP))/(t+8)^0.711"},
    {"no log bit", 0x0111, "2011", "0.811", "", "8", "0.711", "q=", "2011(1+0.811P)", "(t+8)", "0.711", "(L/s.ha)",
     "q=2011(1+0.811P)/(t+8)^0.711 (L/s.ha)", "2011*(1+0.811*P)/(t+8)^0.711"},
    {"no unit bit ends with the space", 0x1101, "2011", "0.811", "", "8", "0.711", "q=", "2011(1+0.811lgP)", "(t+8)",
     "0.711", "", "q=2011(1+0.811lgP)/(t+8)^0.711 ", "2011*(1+0.811*(10gP))/(t+8)^0.711"},
    {"no symbol bit", 0x1110, "2011", "0.811", "", "8", "0.711", "", "2011(1+0.811lgP)", "(t+8)", "0.711",
     "(L/s.ha)", "2011(1+0.811lgP)/(t+8)^0.711 (L/s.ha)", "2011*(1+0.811*(10gP))/(t+8)^0.711"},
    {"no style bit: no formula pieces", 0x1011, "2011", "0.811", "", "8", "0.711", "q=", "", "(t+8)", "", "(L/s.ha)",
     "q= (L/s.ha)", ""},
    {"ln in style 2", 0x2211, "1500", "", "1200", "8", "0.7", "q=", "1500+1200lnP", "(t+8)", "0.7", "(L/s.ha)",
     "q=(1500+1200lnP)/(t+8)^0.7 (L/s.ha)", "(1500+1200*(egP))/(t+8)^0.7"},
};

TEST(BuildFormulaTexts, TypeBitsSignsAndZeroC)
{
    for (const Case &k : EdgeCases)
        expectCase(k);
}

// Logarithms written in a parameter are rewritten too: "lgP" in any case, and each "ln"
// closes with the first ")" after it.
TEST(BuildFormulaTexts, LogarithmsInsideParameters)
{
    // Type 0x2111 means ln for the formula's own term, while b carries its own "LGp", which is
    // matched regardless of case and becomes "(10gP)".
    TFormulaObject f;
    f.Formula_Type = 0x2111;
    f.a1 = QStringLiteral("2011");
    f.c = QStringLiteral("0.8");
    f.b = QStringLiteral("(1+LGp)");
    f.n = QStringLiteral("0.7");
    BuildFormulaTexts(f);
    // Result: c's term reads "0.8*(egP)" and b expands inside the bracket to "(t+(1+(10gP)))".
    EXPECT_EQ(f.A_计算公式, QStringLiteral("2011*(1+0.8*(egP))/(t+(1+(10gP)))^0.7"));

    // Two ln terms each get their own closing bracket.
    f.Formula_Type = 0x2211;
    // Style 2 now, so a1 itself contains an ln term that is rewritten and closed by the first ")"
    // that follows it.
    f.a1 = QStringLiteral("(1+lnP)");
    f.a1c = QStringLiteral("5");
    f.b = QStringLiteral("8");
    BuildFormulaTexts(f);
    EXPECT_EQ(f.A_计算公式, QStringLiteral("((1+(egP))+5*(egP))/(t+8)^0.7"));

    // An upper-case LN is not bracketed by the case-sensitive pass, only renamed.
    f.a1 = QStringLiteral("LN2");
    // "LN2" only has its name replaced by "eg", with no opening bracket added, leaving
    // "((eg2+5*(egP))".
    BuildFormulaTexts(f);
    EXPECT_EQ(f.A_计算公式, QStringLiteral("((eg2+5*(egP))/(t+8)^0.7"));
}

// Blanks around a parameter reach every output verbatim; only the c-equals-zero test trims, as the
// " 0 " row shows.
TEST(BuildFormulaTexts, ParametersAreNotTrimmed)
{
    TFormulaObject f;
    f.Formula_Type = 0x1111;
    f.a1 = QStringLiteral(" 2011");
    f.c = QStringLiteral("0.811 ");
    f.b = QStringLiteral(" 8");
    f.n = QStringLiteral("0.711");
    const FormulaPieces p = BuildFormulaTexts(f);
    EXPECT_EQ(p.top, QStringLiteral(" 2011(1+0.811 lgP)"));
    EXPECT_EQ(p.bottom1, QStringLiteral("(t+ 8)"));
    EXPECT_EQ(f.A_计算公式, QStringLiteral(" 2011*(1+0.811 *(10gP))/(t+ 8)^0.711"));
}

TEST(CentredDenominatorWidth, TruncatesTowardZero)
{
    // Expected values follow (W-w1-w2)/2+w1 with C++ integer division, which truncates toward
    // zero.
    struct {
        int W, w1, w2, expected;
    } const cases[] = {
        {100, 30, 20, 55}, // (100-50)/2+30
        {101, 30, 20, 55}, // 51/2 = 25
        {40, 30, 20, 25},  // denominator wider than the numerator: below w1
        {40, 30, 21, 25},  // -11/2 = -5, not -6
    };
    // The trace shows only W, and two rows share W=40.
    for (const auto &k : cases) {
        SCOPED_TRACE(k.W);
        EXPECT_EQ(CentredDenominatorWidth(k.W, k.w1, k.w2), k.expected);
    }
}

} // namespace

// Choosing a formula by its conditions of validity, and interval variables.
#include "calc/Conditions.h"
#include "CalcFakes.h"
#include "platform/AppError.h"

#include <gtest/gtest.h>

namespace {

// Every formula from setConditions has the same parameters and differs only in its condition text,
// so the choice rests on the conditions alone.
struct ConditionsFixture : ::testing::Test {
    AppState state;
    RecordingView view;

    void SetUp() override { state.InputData = StartInputs(); }

    void setConditions(const QStringList &conditions)
    {
        state.CityFormulas.clear();
        for (const QString &c : conditions)
            state.CityFormulas.push_back(MakeFormula(0x1111, "2011", "0.811", "8", "0.711", c));
    }

    // Index of the chosen formula in CityFormulas, -1 for none.
    int chosen() const
    {
        for (size_t i = 0; i < state.CityFormulas.size(); ++i)
            if (state.CurrentFormula == state.CityFormulas[i].get())
                return int(i);
        // -2 marks a current formula that is none of the city's, such as a stale WorkFormula, so
        // an expected -1 also proves the choice was reset to null.
        return state.CurrentFormula ? -2 : -1;
    }
};

TEST_F(ConditionsFixture, FirstFormulaWhoseItemsAllHoldIsChosenAndSelected)
{
    // The cases show the rules: items are joined by "|", each is P or T in either case with =, <,
    // >, ≤ or ≥ and a number; all items of a formula must hold, and the first formula that passes
    // wins.
    struct {
        const char *name;
        QStringList conditions;
        double P, t;
        int expected;
    } const cases[] = {
        {"P≤10 at the bound", {"P≤10", "P>10"}, 10, 10, 0},
        {"P>10 just above", {"P≤10", "P>10"}, 10.5, 10, 1},
        {"three items hold", {"P≥2|P≤20|T≤120"}, 5, 60, 0},
        {"T≤120 fails", {"P≥2|P≤20|T≤120"}, 5, 150, -1},
        {"lower-case letters", {"p≥2|t≤120"}, 5, 60, 0},
        {"lower-case letters fail", {"p≥2|t≤120"}, 1, 60, -1},
        {"earlier of two holding", {"P≥1", "P≥2"}, 5, 10, 0},
        {"later one when the first fails", {"P≥10", "P≥2"}, 5, 10, 1},
        {"empty condition always holds", {"", "P≥2"}, 5, 10, 0},
        {"P= exact", {"P=3", "P=5"}, 5, 10, 1},
        {"P= not near", {"P=3", "P=5"}, 4.99999, 10, -1},
        {"P< at the bound", {"P<5"}, 5, 10, -1},
        {"P≥ at the bound", {"P≥5"}, 5, 10, 0},
        {"T= exact", {"T=10"}, 5, 10, 0},
        {"T> at the bound", {"T>10"}, 5, 10, -1},
        {"T≥ at the bound", {"T≥10"}, 5, 10, 0},
        {"T< below", {"T<10"}, 5, 9.5, 0},
        {"item without operator never holds", {"X=5"}, 5, 10, -1},
        {"a value with blanks around it", {"P≥ 2 |T≤120 "}, 5, 10, 0},
        {"no formula at all", {}, 5, 10, -1},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        setConditions(k.conditions);
        view.calls.clear();
        state.InputData.A_重现期 = k.P;
        state.InputData.A_降雨历时 = k.t;
        // Setting a choice beforehand shows that the function replaces it, with null when nothing
        // holds.
        state.CurrentFormula = &state.WorkFormula; // stale choice from before
        SelectFormulaByConditions(state, view);
        EXPECT_EQ(chosen(), k.expected);
        // A chosen formula gives exactly one select call; when none holds the view is not touched.
        if (k.expected >= 0)
            EXPECT_EQ(view.calls, QStringList{QStringLiteral("select %1").arg(k.expected)});
        else
            EXPECT_TRUE(view.calls.isEmpty()) << view.calls.join(',').toStdString();
    }
}

TEST_F(ConditionsFixture, ValueThatIsNotANumberEndsTheCalculation)
{
    // Each case pairs a condition with the text the error names as its value: the part after the
    // operator, upper-cased.
    struct {
        const char *condition;
        const char *valueText;
    } const cases[] = {
        {"P>=2", "=2"},        // ">=" is not an operator: the value reads "=2"
        {"P≥2| T≤120", "≤120"}, // a blank stays part of its item
        {"P≥2|", ""},          // an empty item after the last "|"
        {"P≥two", "TWO"},      // upper-cased before it is read
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.condition);
        setConditions({QString::fromUtf8(k.condition)});
        // Returning normally fails the case; the error must be an AppError naming the value text.
        try {
            SelectFormulaByConditions(state, view);
            ADD_FAILURE() << "no error";
        } catch (const AppError &e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("'%1' is not a valid floating point value").arg(QString::fromUtf8(k.valueText)));
        }
    }
}

TEST_F(ConditionsFixture, PlainParametersLeaveTheFormulaAsItIs)
{
    // With plain numeric parameters the city's own formula is chosen and no interval-variable
    // section is written.
    setConditions({"P≥1"});
    SelectFormulaByConditions(state, view);
    EXPECT_EQ(chosen(), 0);
    EXPECT_TRUE(state.ReportText.isEmpty());
}

TEST_F(ConditionsFixture, IntervalVariablesAreEvaluatedIntoWorkFormula)
{
    // b holds an expression of P, so the formula is evaluated into WorkFormula; at P 10, b = 8 +
    // 2·lg 10 = 10.
    state.CityFormulas.push_back(MakeFormula(0x1111, "2011", "0.811", "8+2lgP", "0.711", "P≥1"));
    state.CityFormulas[0]->A_source = QStringLiteral("出处");
    state.CityFormulas[0]->A_Area = QStringLiteral("地区");
    state.CityFormulas[0]->A_title = QStringLiteral("标题");
    state.WorkFormula.id = QStringLiteral("77");
    state.InputData.A_重现期 = 10;
    SelectFormulaByConditions(state, view);

    ASSERT_EQ(state.CurrentFormula, &state.WorkFormula);
    // Each line gives a parameter's text and its evaluated value, in the order a1, c, b, n.
    const QStringList expected = {
        QStringLiteral("区间变量计算："),
        QStringLiteral("      167A = 2011 = 2011"),
        QStringLiteral("      c = 0.811 = 0.811"),
        QStringLiteral("      b = 8+2lgP = 10"),
        QStringLiteral("      n = 0.711 = 0.711"),
    };
    EXPECT_EQ(ReportLines(state.ReportText), expected);
    // WorkFormula receives the evaluated values plus copies of the type, source, area, title and
    // condition.
    const TFormulaObject &w = state.WorkFormula;
    EXPECT_EQ(w.b, QStringLiteral("10"));
    EXPECT_EQ(w.a1, QStringLiteral("2011"));
    EXPECT_EQ(w.Formula_Type, 0x1111);
    EXPECT_EQ(w.A_source, QStringLiteral("出处"));
    EXPECT_EQ(w.A_Area, QStringLiteral("地区"));
    EXPECT_EQ(w.A_title, QStringLiteral("标题"));
    EXPECT_EQ(w.A_condition, QStringLiteral("P≥1"));
    // The city's own formula keeps its parameter text; the item shown is still its own.
    EXPECT_EQ(state.CityFormulas[0]->b, QStringLiteral("8+2lgP"));
    EXPECT_EQ(view.calls, QStringList{QStringLiteral("select 0")});
}

TEST_F(ConditionsFixture, ZeroAndBlankParametersAreSkipped)
{
    // c " 0 " counts as zero and a1 is made blank, so both are left out of the report and keep
    // their text in WorkFormula, while a1c is reported. n becomes 0.7 because T and t both stand
    // for the duration 10: 0.7 × 10 / 10.
    state.CityFormulas.push_back(MakeFormula(0x1211, "1500", " 0 ", "8", "0.7*T/t", "", "1200"));
    state.CityFormulas[0]->a1 = QStringLiteral("  ");
    SelectFormulaByConditions(state, view);
    const QStringList expected = {
        QStringLiteral("区间变量计算："),
        QStringLiteral("      Ac = 1200 = 1200"),
        QStringLiteral("      b = 8 = 8"),
        QStringLiteral("      n = 0.7*T/t = 0.7"),
    };
    EXPECT_EQ(ReportLines(state.ReportText), expected);
    EXPECT_EQ(state.WorkFormula.c, QStringLiteral(" 0 "));
    EXPECT_EQ(state.WorkFormula.a1, QStringLiteral("  "));
}

TEST_F(ConditionsFixture, EvaluateParameterSubstitutesAndRewritesLogarithms)
{
    // EvaluateParameter substitutes P and T (either case) with the inputs, evaluates, appends the
    // value and a line end to the report and returns it with at most five decimals.
    struct {
        const char *parameter;
        double P, t;
        const char *value;
    } const cases[] = {
        {"1+0.811lgP", 5, 10, "1.56686"},
        {"2P", 3, 10, "23"},            // the number is written straight in
        {"0.5lnT", 2, 10, "1.15129"},   // 0.5*eg10
        {"t/4", 2, 10, "2.5"},
        {"P*1.000001", 2, 10, "2"},     // five decimals at most
        {"8+2LGp", 100, 10, "12"},
    };
    // "1+0.811lgP" at P 5: 0.811 × 0.69897 ≈ 0.56686, hence 1.56686; "8+2LGp" at P 100 gives 8 +
    // 2·2 = 12, so letters of any case are recognised.
    for (const auto &k : cases) {
        SCOPED_TRACE(k.parameter);
        // The report is pre-filled with a label to show that the value is appended after text
        // already there.
        state.ReportText = QStringLiteral("      x = ");
        state.InputData.A_重现期 = k.P;
        state.InputData.A_降雨历时 = k.t;
        EXPECT_EQ(EvaluateParameter(state, QString::fromUtf8(k.parameter)), QString::fromUtf8(k.value));
        EXPECT_EQ(state.ReportText, QStringLiteral("      x = ") + QString::fromUtf8(k.value) + QStringLiteral("\r\n"));
    }
}

TEST_F(ConditionsFixture, ParameterBeginningWithALogarithmFailsInTheEvaluator)
{
    // The report stays exactly as it was, so the error is raised before anything is appended.
    state.ReportText = QStringLiteral("x");
    EXPECT_THROW(EvaluateParameter(state, QStringLiteral("lgP")), AppError);
    EXPECT_EQ(state.ReportText, QStringLiteral("x"));
}

TEST_F(ConditionsFixture, CalculateByConditionsDrawsAndReportsTheChosenFormula)
{
    state.CityFormulas.push_back(MakeFormula(0x1111, "1000", "0.5", "8", "0.7", "P>5"));
    state.CityFormulas.push_back(MakeFormula(0x1111, "2011", "0.811", "8+2lgP", "0.711", "P≤5"));
    state.InputData.A_重现期 = 1;
    // P 1 fails P>5 and holds P≤5, so the second formula is chosen and its interval b evaluated
    // before the formula is drawn and reported.
    CalculateByConditions(state, view);

    // P = 1: b = 8+2lg1 = 8, so the report equals that of the plain published formula.
    const QStringList lines = ReportLines(state.ReportText);
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines[0], QStringLiteral("计算过程："));
    EXPECT_EQ(lines[1], QStringLiteral("区间变量计算："));
    EXPECT_EQ(lines[4], QStringLiteral("      b = 8+2lgP = 8"));
    EXPECT_EQ(lines[6], QStringLiteral("暴雨强度公式："));
    EXPECT_EQ(lines[7], QStringLiteral("      q=2011(1+0.811lgP)/(t+8)^0.711 (L/s.ha)"));
    EXPECT_EQ(lines[8], QStringLiteral("      适用条件：P≤5"));
    // 0.65 × 500 / 10000 = 0.0325, and 0.0325 × 257.581 ≈ 8.37.
    EXPECT_EQ(lines.last(), QStringLiteral("      =8.37(L/s)")); // q 257.581 at P = 1
    // The view first selects item 1, then draws; the show text joins the drawn pieces, so it must
    // equal the report's formula line.
    EXPECT_EQ(view.calls, (QStringList{QStringLiteral("select 1"),
                                       QStringLiteral("show q=2011(1+0.811lgP)/(t+8)^0.711 (L/s.ha)")}));
}

TEST_F(ConditionsFixture, IntervalBIsDrawnAndEvaluatedAsItsValue)
{
    state.CityFormulas.push_back(MakeFormula(0x1111, "2011", "0.811", "8+2lgP", "0.711", "P≥1"));
    state.InputData.A_重现期 = 10;
    CalculateByConditions(state, view);
    // The drawing and the report use the evaluated b, 10, instead of its text.
    EXPECT_EQ(view.lastPieces.bottom1, QStringLiteral("(t+10)"));
    EXPECT_TRUE(ReportLines(state.ReportText).contains(QStringLiteral("      q=2011(1+0.811lgP)/(t+10)^0.711 (L/s.ha)")));
    // The evaluable expression carries t 10 and the evaluated b, giving (10+10) as its base.
    EXPECT_EQ(state.WorkFormula.A_计算公式, QStringLiteral("2011*(1+0.811*(10g10))/(10+10)^0.711"));
}

TEST_F(ConditionsFixture, NoFormulaHoldsClearsTheDisplayAndStops)
{
    // At the start inputs P 2 and t 10, neither P>5 nor T<5 holds.
    setConditions({"P>5", "T<5"});
    CalculateByConditions(state, view);
    EXPECT_EQ(state.CurrentFormula, nullptr);
    EXPECT_EQ(state.ReportText, QStringLiteral("计算过程：\r\n"));
    EXPECT_EQ(view.calls, QStringList{QStringLiteral("clear")});
}

} // namespace

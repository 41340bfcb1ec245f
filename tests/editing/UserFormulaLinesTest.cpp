/*
 * Tests the pure helpers behind the custom formula file. They cover the type code summed from the
 * three list indices and read back into list presets, and the nine-field line written for an
 * entry. They also cover picking the next free user id, strict id parsing, removing a formula's
 * lines for one place, and recording a hidden database id. Each helper works on plain values or a
 * QStringList of lines, so neither window nor file is involved.
 */
#include "editing/UserFormulaLines.h"
#include "platform/AppError.h"

#include <gtest/gtest.h>

using namespace UserFormulaLines;

namespace {
// Converting to std::string lets gtest print the text on a mismatch.
std::string s(const QString &q) { return q.toStdString(); }
}

TEST(FormulaTypeCode, SumsTheCodesOfTheThreeLists)
{
    struct Case { int unit, style, log; qint32 type; };
    // Per these rows, units 0, 1 and 2 add 17, 34 and 50, styles 0 and 1 add 256 and 512, and logs
    // 0 and 1 add 4096 and 8192; for example 17 + 256 + 4096 = 4369.
    const Case cases[] = {
        {0, 0, 0, 4369},              // q L/s·ha, style one, lg
        {2, 0, 0, 50 + 256 + 4096},   // mm/h
        {1, 1, 1, 34 + 512 + 8192},   // mm/min, style two, ln
        {-1, 1, 0, 512 + 4096},       // no unit selected adds nothing
        {-1, -1, -1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.unit << "," << c.style << "," << c.log);
        EXPECT_EQ(formulaTypeCode(c.unit, c.style, c.log), c.type);
    }
}

TEST(PresetFromType, EveryTypeTheDialogWritesPresetsTheSameItems)
{
    // All twelve combinations must survive the round trip through the code.
    for (int unit = 0; unit < 3; ++unit)
        for (int style = 0; style < 2; ++style)
            for (int log = 0; log < 2; ++log) {
                SCOPED_TRACE(testing::Message() << unit << "," << style << "," << log);
                const ListPreset p = presetFromType(formulaTypeCode(unit, style, log));
                EXPECT_EQ(p.unitIndex, unit);
                EXPECT_EQ(p.styleIndex, style);
                EXPECT_EQ(p.logIndex, log);
            }
}

TEST(PresetFromType, TestsTakenInOrderAndFailingListsLeftEmpty)
{
    // Both style bits: 0x100 is tested first. Both log bits: 0x1000 first.
    ListPreset p = presetFromType(0x11 | 0x300 | 0x3000);
    EXPECT_EQ(p.styleIndex, 0);
    EXPECT_EQ(p.logIndex, 0);
    // i without a unit, q in mm/min: no unit test holds.
    EXPECT_FALSE(presetFromType(0x2 | 0x100).unitIndex.has_value());
    EXPECT_FALSE(presetFromType(0x21 | 0x100).unitIndex.has_value());
    p = presetFromType(0);
    // With no bits set, all three presets are empty.
    EXPECT_FALSE(p.unitIndex || p.styleIndex || p.logIndex);
}

TEST(FormulaLine, NineFieldsTrimmedWithTheSecondParameterPlacedByStyle)
{
    FormulaEntry e;
    e.province = QStringLiteral(" 广东 ");
    e.city = QStringLiteral("广州\t");
    e.a1 = QStringLiteral(" 2011");
    e.c = QStringLiteral("0.811 ");
    e.b = QStringLiteral(" 8 ");
    e.n = QStringLiteral("0.711");
    // Every field is trimmed; style 0 puts c in the sixth field and leaves the seventh empty,
    // while style 1 with unit 2 moves it to the seventh and gives 50 + 512 + 4096 = 4658.
    EXPECT_EQ(s(formulaLine(50001, e)), "50001|广东|广州|4369|2011|0.811||8|0.711");
    e.styleIndex = 1;
    e.unitIndex = 2;
    EXPECT_EQ(s(formulaLine(7, e)), "7|广东|广州|4658|2011||0.811|8|0.711");
}

TEST(NextFreeUserId, SmallestUnusedIdFrom50001)
{
    struct Case { QStringList lines; int id; };
    // Comment and blank lines are skipped, a first field of 0 marks the hidden-ids line rather
    // than an id, and a padded 50001 is trimmed and still counts as used.
    const Case cases[] = {
        {{}, 50001},
        {{"50001|P|C|4369|1|2||3|4"}, 50002},
        {{"50003|P|C|4369|1|2||3|4", "50001|P|C|4369|1|2||3|4"}, 50002}, // a freed id is reused
        {{"12|P|C|4369|1|2||3|4", "0|50001"}, 50001},                     // only first fields count
        {{"// 50001|old note", "   ", "", " 50001 |P|C|1|1|1|1|1|1"}, 50002},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines.join(QLatin1Char('\n')).toStdString());
        EXPECT_EQ(nextFreeUserId(c.lines), c.id);
    }
}

TEST(NextFreeUserId, ANonIntegerFirstFieldIsAConversionError)
{
    try {
        nextFreeUserId({"50001|P|C|4369|1|2||3|4", "abc|P|C|4369|1|2||3|4"});
        FAIL() << "no error";
    } catch (const AppError &e) {
        EXPECT_EQ(s(e.message()), "'abc' is not a valid integer value");
    }
    // parseId accepts surrounding blanks and leading zeros but throws for empty text, a decimal
    // and a value too large.
    EXPECT_THROW(parseId(QString()), AppError);
    EXPECT_THROW(parseId(QStringLiteral("1.5")), AppError);
    EXPECT_THROW(parseId(QStringLiteral("99999999999")), AppError);
    EXPECT_EQ(parseId(QStringLiteral(" 0042 ")), 42);
}

TEST(RemoveFormulaLines, RemovesEveryLineOfTheIdForThatCityOnly)
{
    // A line matches when its trimmed id, province and city fields equal the arguments, so the
    // padded line matches and the other city does not; the count of removed lines is returned.
    QStringList lines{
        "// my formulas",
        "5|P|C|4369|1|2||3|4",
        "",
        "50001|P|C|4369|1|2||3|4",
        " 5 | P | C |4369|9|9||9|9",
        "5|P|Other|4369|1|2||3|4",
        "0|5",
    };
    EXPECT_EQ(removeFormulaLines(lines, "5", "P", "C"), 2);
    EXPECT_EQ(lines, (QStringList{"// my formulas", "", "50001|P|C|4369|1|2||3|4", "5|P|Other|4369|1|2||3|4", "0|5"}));
    EXPECT_EQ(removeFormulaLines(lines, "0", "P", "C"), 0); // the hidden-ids line is no formula
    EXPECT_EQ(removeFormulaLines(lines, "77", "P", "C"), 0);
}

TEST(HideDatabaseId, AppendsToTheFirstHiddenLineOrCreatesIt)
{
    struct Case { QStringList before; QStringList after; };
    const Case cases[] = {
        {{"0|12|37"}, {"0|12|37|5"}},
        {{}, {"0|5"}},
        {{"// 0|1", "50001|P|C|1|1|1|1|1|1", ""}, {"// 0|1", "50001|P|C|1|1|1|1|1|1", "", "0|5"}},
        {{"0|12", "0|99"}, {"0|12|5", "0|99"}},
        {{"0|\"a|b\""}, {"0|\"a|b\"|5"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.before.join(QLatin1Char('\n')).toStdString());
        QStringList lines = c.before;
        hideDatabaseId(lines, "5");
        EXPECT_EQ(lines, c.after);
    }
}

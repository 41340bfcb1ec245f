/*
 * Tests the custom formula file: splitting and joining bar-separated fields with a quote rule,
 * trimming, sorting lines into comments, blanks, hidden-id lines and defining lines, turning
 * defining lines into formulas, and finding hidden ids. LoadCustomFormulaFile fills
 * CustomFormulaLines and records CustomFormulaEncoding. SaveCustomFormulaFile writes the lines
 * back in that encoding with CRLF line ends. A file that was never read is written as UTF-8
 * without a mark. A save that fails throws AppError and leaves the earlier file and the in-memory
 * lines as they were.
 */
#include "data/CustomFormulaFile.h"
#include "platform/AppError.h"
#include "support/FileSizeLimit.h"
#include "support/TestFiles.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using TestSupport::readAll;
using TestSupport::writeFile;

using namespace CustomFormula;

TEST(CustomFields, SplitAtEveryBarWithTheQuotedFieldRule)
{
    const struct {
        const char *line;
        QStringList fields;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a|b", {"a", "b"}},
        {"a||b", {"a", "", "b"}},
        {"a|", {"a", ""}},
        {"|a", {"", "a"}},
        {" a | b ", {" a ", " b "}},
        {"\"x|y\"|z", {"x|y", "z"}},
        {"\"say \"\"hi\"\"\"|z", {"say \"hi\"", "z"}},
        {"a|\"\"|b", {"a", "", "b"}},
        {" \"x|y\"", {" \"x", "y\""}}, // a quote after a blank is no quoting
        {"\"ab\"cd|e", {"abcd", "e"}},
        {"\"open|end", {"open|end"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(splitFields(QString::fromUtf8(c.line)), c.fields);
    }
}

TEST(CustomFields, JoinQuotesOnlyWhatNeedsItAndSplitsBackToTheSameFields)
{
    const struct {
        QStringList fields;
        const char *line;
    } cases[] = {
        {{"0", "12", "7"}, "0|12|7"},
        {{"50001", "某省", "某市", ""}, "50001|某省|某市|"},
        {{"a|b", "c"}, "\"a|b\"|c"},
        {{"say \"hi\"", "c"}, "\"say \"\"hi\"\"\"|c"},
        {{" padded ", "\""}, " padded |\"\"\"\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(joinFields(c.fields), QString::fromUtf8(c.line));
        EXPECT_EQ(splitFields(joinFields(c.fields)), c.fields);
    }
}

TEST(CustomFields, TrimRemovesBlanksAndControlCharactersOnly)
{
    // Characters up to the space, such as tab, CR, 0x01 and 0x1f, are stripped from both ends, but
    // the ideographic space U+3000 is kept; an all-blank string becomes empty.
    EXPECT_EQ(trimBlanks(QStringLiteral("\t \x01 a b \r\x1f")), QStringLiteral("a b"));
    EXPECT_EQ(trimBlanks(QStringLiteral("\u3000广州\u3000")), QStringLiteral("\u3000广州\u3000"));
    EXPECT_EQ(trimBlanks(QStringLiteral("  ")), QString());
}

TEST(CustomLines, KindsAreDecidedInOrder)
{
    const struct {
        const char *line;
        LineKind kind;
    } cases[] = {
        {"// 0|1|2", LineKind::Comment},
        {"   //x", LineKind::Comment},
        {"", LineKind::Blank},
        {" \t ", LineKind::Blank},
        {"0|12|13", LineKind::HiddenIds},
        {" 0 |12", LineKind::HiddenIds},
        {"0", LineKind::HiddenIds},
        {"\"0\"|12", LineKind::HiddenIds},
        {"05|12", LineKind::Defining},
        {"50001|某省|某市|4369|2011|0.811||8|0.711", LineKind::Defining},
        {"/ not a comment", LineKind::Defining},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(lineKind(QString::fromUtf8(c.line)), c.kind);
    }
}

TEST(CustomLines, ADefiningLineBecomesACustomFormulaWithTrimmedFields)
{
    // Fields are trimmed, tab included, and those after the ninth are ignored. The fourth field is
    // parsed as the integer type, the empty a1c stays empty, and the title is fixed while area,
    // source and condition are empty.
    const auto f = formulaFromLine(QStringLiteral(" 50001 |某省| 某市 |4369| 2011 |0.811||8\t|0.711|extra|more"));
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->id, QStringLiteral("50001"));
    EXPECT_EQ(f->Formula_Type, 4369);
    EXPECT_EQ(f->a1, QStringLiteral("2011"));
    EXPECT_EQ(f->c, QStringLiteral("0.811"));
    EXPECT_EQ(f->a1c, QString());
    EXPECT_EQ(f->b, QStringLiteral("8"));
    EXPECT_EQ(f->n, QStringLiteral("0.711"));
    EXPECT_EQ(f->A_title, QStringLiteral("自定义"));
    EXPECT_TRUE(f->A_Area.isEmpty() && f->A_source.isEmpty() && f->A_condition.isEmpty());
}

TEST(CustomLines, LinesThatCannotMakeAFormulaGiveNone)
{
    // No formula comes from a line with only eight fields, a non-integer or fractional type, a
    // hidden-id line, a comment or an empty line.
    for (const char *line : {"50001|某省|某市|4369|2011|0.811||8", "50001|某省|某市|q|2011|0.811||8|0.711",
                             "50001|某省|某市|43.5|2011|0.811||8|0.711", "0|1|2|3|4|5|6|7|8", "// 50001|a|b|1|2|3|4|5|6", ""}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(formulaFromLine(QString::fromUtf8(line)).has_value());
    }
}

TEST(CustomLines, HiddenIdsComeFromTheFirstMatchingLineOnly)
{
    const QStringList lines = {QStringLiteral("// 0|99"), QStringLiteral("05|7"), QStringLiteral(" 0|8| 9 "),
                               QStringLiteral("0|10")};
    // "// 0|99" is a comment and "05|7" has a first field other than "0", so index 2 is the first
    // hidden-id line.
    EXPECT_EQ(hiddenFormulaLineIndex(lines), 2);
    // the formula list: field 1 trimmed is "0"; fields from 2 on untrimmed
    EXPECT_EQ(hiddenFormulaIds(lines), (QStringList{QStringLiteral("8"), QStringLiteral(" 9 ")}));
    // the city list: the first line whose trimmed text begins with "0"
    EXPECT_EQ(cityListHiddenIds(lines), QStringList{QStringLiteral("7")});
    // With no hidden-id line the list is empty.
    EXPECT_TRUE(hiddenFormulaIds({QStringLiteral("50001|a|b|1|2|3|4|5|6")}).isEmpty());
}

// Each file as the bytes an editor writes, and the lines it holds.
struct EncodedFile {
    const char *name;
    QByteArray bytes;
    // The encoding that LoadCustomFormulaFile is expected to record for these bytes.
    TextEncoding encoding;
};

// Each QChar is written as two bytes, the high byte first when bigEndian; the byte-order mark is
// added by the caller.
QByteArray utf16(const QString &text, bool bigEndian)
{
    QByteArray out;
    for (const QChar ch : text) {
        const char hi = char(ch.row()), lo = char(ch.cell());
        out.append(bigEndian ? hi : lo);
        out.append(bigEndian ? lo : hi);
    }
    return out;
}

const QString SampleText = QStringLiteral("// 我的公式\r\n50001|广东|广州|4369|2011|0.811||8|0.711\r\n\r\n0|12\r\n");
// Four lines: the blank line loads as an empty string, and the final CRLF adds no fifth line.
const QStringList SampleLines = {QStringLiteral("// 我的公式"), QStringLiteral("50001|广东|广州|4369|2011|0.811||8|0.711"),
                                 QString(), QStringLiteral("0|12")};

std::vector<EncodedFile> encodedSamples()
{
    // These bytes have no leading mark and must still load as SampleLines with the Gbk encoding.
    const QByteArray gbk = QByteArray("// \xce\xd2\xb5\xc4\xb9\xab\xca\xbd\r\n50001|\xb9\xe3\xb6\xab|\xb9\xe3\xd6\xdd|4369|2011|0.811||8|0.711\r\n\r\n0|12\r\n");
    return {
        {"UTF-8 with mark", QByteArray("\xEF\xBB\xBF") + SampleText.toUtf8(), TextEncoding::Utf8Bom},
        {"UTF-16 LE", QByteArray("\xFF\xFE") + utf16(SampleText, false), TextEncoding::Utf16LE},
        {"UTF-16 BE", QByteArray("\xFE\xFF") + utf16(SampleText, true), TextEncoding::Utf16BE},
        {"UTF-8 without mark", SampleText.toUtf8(), TextEncoding::Utf8},
        {"GBK", gbk, TextEncoding::Gbk},
    };
}

class CustomFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The path lies in a fresh temporary directory, so every test starts without the file.
        m_state.CustomFormulaFile = m_dir.filePath(QStringLiteral("自定义暴雨强度公式.txt"));
    }
    QTemporaryDir m_dir;
    AppState m_state;
};

TEST_F(CustomFileTest, EveryEncodingIsReadAndWrittenBackByteForByte)
{
    for (const EncodedFile &sample : encodedSamples()) {
        SCOPED_TRACE(sample.name);
        ASSERT_TRUE(writeFile(m_state.CustomFormulaFile, sample.bytes));
        ASSERT_TRUE(LoadCustomFormulaFile(m_state));
        EXPECT_EQ(m_state.CustomFormulaLines, SampleLines);
        ASSERT_TRUE(m_state.CustomFormulaEncoding.has_value());
        EXPECT_EQ(*m_state.CustomFormulaEncoding, sample.encoding);
        // The file is removed before saving, so the bytes compared come only from the lines and
        // the recorded encoding.
        QFile::remove(m_state.CustomFormulaFile);
        SaveCustomFormulaFile(m_state);
        EXPECT_EQ(readAll(m_state.CustomFormulaFile), sample.bytes);
    }
}

TEST_F(CustomFileTest, SavingWritesCrLfAfterEveryLineAndKeepsCommentsInPlace)
{
    // LF, a lone CR and a missing final line end all split lines, giving five: "// a", blank, the
    // formula, "//b", "0|3".
    ASSERT_TRUE(writeFile(m_state.CustomFormulaFile, QByteArray("// a\n\n50001|P|C|4369|1|0||2|0.5\r//b\r0|3")));
    ASSERT_TRUE(LoadCustomFormulaFile(m_state));
    EXPECT_EQ(m_state.CustomFormulaLines.size(), 5);
    // Inserted at index 3, the new formula lands just before the "//b" comment, which keeps its
    // place after saving.
    m_state.CustomFormulaLines.insert(3, QStringLiteral("50002|P|C|4369|2|0||2|0.5"));
    SaveCustomFormulaFile(m_state);
    EXPECT_EQ(readAll(m_state.CustomFormulaFile),
              QByteArray("// a\r\n\r\n50001|P|C|4369|1|0||2|0.5\r\n50002|P|C|4369|2|0||2|0.5\r\n//b\r\n0|3\r\n"));
}

TEST_F(CustomFileTest, AFileNeverReadIsCreatedAsUtf8WithoutMark)
{
    m_state.CustomFormulaLines = {QStringLiteral("50001|广东|广州|4369|1|0||2|0.5")};
    // A missing file makes the load return false, leaves the lines untouched and records no
    // encoding.
    EXPECT_FALSE(LoadCustomFormulaFile(m_state));
    EXPECT_EQ(m_state.CustomFormulaLines.size(), 1); // a missing file keeps the lines in memory
    SaveCustomFormulaFile(m_state);
    EXPECT_EQ(readAll(m_state.CustomFormulaFile), QStringLiteral("50001|广东|广州|4369|1|0||2|0.5\r\n").toUtf8());
}

TEST_F(CustomFileTest, AFailedSaveLeavesTheOldFileWholeAndTheLinesInMemory)
{
    const QByteArray old = QStringLiteral("50001|广东|广州|4369|1|0||2|0.5\r\n").toUtf8();
    ASSERT_TRUE(writeFile(m_state.CustomFormulaFile, old));
    ASSERT_TRUE(LoadCustomFormulaFile(m_state));
    for (int i = 0; i < 200; ++i)
        m_state.CustomFormulaLines << QStringLiteral("%1|广东|广州|4369|1|0||2|0.5").arg(50002 + i);
    {
        // FileSizeLimit caps writes at 2048 bytes while it is in scope, so 201 lines fail to save;
        // the cap is lifted at the closing brace.
        FileSizeLimit limit(2048);
        EXPECT_THROW(SaveCustomFormulaFile(m_state), AppError);
    }
    EXPECT_EQ(readAll(m_state.CustomFormulaFile), old);
    EXPECT_EQ(m_state.CustomFormulaLines.size(), 201);
    // A single file in the directory means the save left no temporary file behind.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 1); // no temporary file left behind
}

TEST_F(CustomFileTest, AProgramFolderThatIsAFileRaisesTheSystemMessage)
{
    // A regular file named "app" stands where the save's folder must be, so the save has to fail
    // with a non-empty message; reaching FAIL means it threw nothing.
    ASSERT_TRUE(writeFile(m_dir.filePath(QStringLiteral("app")), "x"));
    m_state.CustomFormulaFile = m_dir.filePath(QStringLiteral("app/自定义暴雨强度公式.txt"));
    m_state.CustomFormulaLines = {QStringLiteral("0|1")};
    try {
        SaveCustomFormulaFile(m_state);
        FAIL() << "no error raised";
    } catch (const AppError &e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
}

} // namespace

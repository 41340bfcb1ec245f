/*
 * Tests ProfileFile, the INI reader and writer used for options.ini, together with splitTextLines
 * and writeFileAtomically. An instance loads a file, readString and writeString work on that copy
 * in memory, and save writes it back; the static ReadString and WriteString do a single lookup or
 * update directly on a path. The tests pin the exact bytes on disk: CRLF line ends, key order,
 * untouched foreign lines, and the encoding the file already had. A new file is UTF-8 without a
 * byte order mark, and a GBK file stays GBK.
 */
#include "platform/AppError.h"
#include "platform/ProfileFile.h"
#include "platform/TextEncoding.h"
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

// Gives each test its own temporary folder. path() names options.ini inside it, and that file does
// not exist until a test writes it.
class ProfileFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path() const { return m_dir.filePath(QStringLiteral("options.ini")); }
    QTemporaryDir m_dir;
};

// Keys are written in call order under one section, with CRLF line ends and plain UTF-8 bytes
// (toUtf8 adds no byte order mark). The static ReadString must read the value back.
TEST_F(ProfileFileTest, ANewFileIsUtf8WithoutMarkAndKeepsChineseKeysAsWritten)
{
    ProfileFile ini(path());
    ini.writeString(QStringLiteral("LASTDATA"), QStringLiteral("省"), QStringLiteral("广东"));
    ini.writeString(QStringLiteral("LASTDATA"), QStringLiteral("重现期"), QStringLiteral("5"));
    ini.save();
    EXPECT_EQ(readAll(path()), QStringLiteral("[LASTDATA]\r\n省=广东\r\n重现期=5\r\n").toUtf8());
    EXPECT_EQ(ProfileFile::ReadString(path(), QStringLiteral("LASTDATA"), QStringLiteral("省")), QStringLiteral("广东"));
}

// The file holds a comment line, the same key in another section, blank lines and a trailing
// section. Replacing a value rewrites only that one line. A new key goes after the section's last
// key, ahead of the blank line that closes the section.
TEST_F(ProfileFileTest, ReplacingAValueKeepsOtherSectionsLinesAndOrder)
{
    ASSERT_TRUE(writeFile(path(), QStringLiteral("; kept\r\n[Other]\r\n省=x\r\n\r\n[LASTDATA]\r\n省=广东\r\n市=广州\r\n\r\n[Tail]\r\nk=v\r\n").toUtf8()));
    ProfileFile::WriteString(path(), QStringLiteral("LASTDATA"), QStringLiteral("省"), QStringLiteral("北京"));
    ProfileFile::WriteString(path(), QStringLiteral("LASTDATA"), QStringLiteral("公式编号"), QStringLiteral("2"));
    EXPECT_EQ(readAll(path()),
              QStringLiteral("; kept\r\n[Other]\r\n省=x\r\n\r\n[LASTDATA]\r\n省=北京\r\n市=广州\r\n公式编号=2\r\n\r\n[Tail]\r\nk=v\r\n").toUtf8());
}

// Section and key names match regardless of case and surrounding blanks, and values lose their
// leading and trailing blanks. A key with nothing after "=" gives an empty string, not the
// default; a missing key or a missing section gives the default. The file uses bare LF line ends.
TEST_F(ProfileFileTest, LookupIgnoresCaseAndBlanksAndFallsBackToTheDefault)
{
    ASSERT_TRUE(writeFile(path(), QByteArray("[lastdata]\n  Key One =  value with blanks  \nempty=\n")));
    const ProfileFile ini(path());
    const struct {
        const char *section, *key, *expected;
    } cases[] = {
        {"LASTDATA", "key one", "value with blanks"},
        {" LastData ", "KEY ONE", "value with blanks"},
        {"LASTDATA", "empty", ""},
        {"LASTDATA", "missing", "dflt"},
        {"NOSECTION", "key one", "dflt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("dflt")),
                  QString::fromUtf8(c.expected));
    }
    EXPECT_TRUE(ini.hasSection(QStringLiteral("LASTDATA")));
    // A path where no file exists loads as an empty file with no sections.
    EXPECT_FALSE(ProfileFile(m_dir.filePath(QStringLiteral("none.ini"))).hasSection(QStringLiteral("LASTDATA")));
}

// These bytes are not valid UTF-8, so the file is read as GBK. save must write the whole file back
// in GBK, including the added line.
TEST_F(ProfileFileTest, AGbkFileIsReadAndWrittenBackInGbk)
{
    // [LASTDATA] 省=广东 in GBK (not valid UTF-8)
    ASSERT_TRUE(writeFile(path(), QByteArray("[LASTDATA]\r\n\xca\xa1=\xb9\xe3\xb6\xab\r\n")));
    ProfileFile ini(path());
    EXPECT_EQ(ini.readString(QStringLiteral("LASTDATA"), QStringLiteral("省")), QStringLiteral("广东"));
    ini.writeString(QStringLiteral("LASTDATA"), QStringLiteral("市"), QStringLiteral("广州"));
    ini.save();
    EXPECT_EQ(readAll(path()), QByteArray("[LASTDATA]\r\n\xca\xa1=\xb9\xe3\xb6\xab\r\n\xca\xd0=\xb9\xe3\xd6\xdd\r\n"));
}

// An 8000-character value cannot fit under a 1024-byte size limit, so save must throw AppError.
// Afterwards the old file must hold its old bytes, and the folder must hold only options.ini, with
// no leftover temporary file from the failed write.
TEST_F(ProfileFileTest, AFailedSaveRaisesAndLeavesTheOldFileWhole)
{
    const QByteArray old = QStringLiteral("[LASTDATA]\r\n省=广东\r\n").toUtf8();
    ASSERT_TRUE(writeFile(path(), old));
    ProfileFile ini(path());
    ini.writeString(QStringLiteral("LASTDATA"), QStringLiteral("备注"), QString(8000, QLatin1Char('x')));
    {
        FileSizeLimit limit(1024);
        EXPECT_THROW(ini.save(), AppError);
    }
    EXPECT_EQ(readAll(path()), old);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("options.ini")});
}

// A line ends at CRLF, at a lone CR or at a lone LF, and text after the last line end still counts
// as a line. For example, "\r\r\n" is a CR ending an empty line and then a CRLF ending another,
// which gives two empty lines, not three.
TEST(TextLines, EndAtCrLfCrOrLfAndAFinalLineWithoutEndCounts)
{
    const struct {
        const char *text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\n\nb\r\n", {"a", "", "b"}},
        {"\r\r\n", {"", ""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(splitTextLines(QString::fromUtf8(c.text)), c.lines);
    }
}

// Two targets cannot be written: a path that is a folder, and a path whose parent is a regular
// file. writeFileAtomically must throw AppError with a non-empty message for each, and the
// existing file must keep its content.
TEST(AtomicWrite, ATargetThatIsAFolderOrUnderAFileRaisesTheSystemMessage)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString folder = tmp.filePath(QStringLiteral("folder"));
    QDir().mkpath(folder);
    const QString file = tmp.filePath(QStringLiteral("file"));
    ASSERT_TRUE(writeFile(file, "x"));
    for (const QString &target : {folder, file + QStringLiteral("/child.txt")}) {
        SCOPED_TRACE(target.toStdString());
        try {
            writeFileAtomically(target, "data");
            ADD_FAILURE() << "no error raised";
        } catch (const AppError &e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
    EXPECT_EQ(readAll(file), QByteArray("x"));
}

} // namespace

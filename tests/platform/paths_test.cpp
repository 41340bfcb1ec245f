/*
 * Exercises the helpers that find and create the per-user settings folder, make private temporary
 * database files and copy an embedded database out, and the process-wide number and date formats.
 * The settings tests point XDG_CONFIG_HOME at a temporary folder and put the old value back at the
 * end. Failures are provoked either with a folder that does not exist or with FileSizeLimit, which
 * makes writes past a byte count fail while it is in scope. Each test works inside its own
 * QTemporaryDir.
 */
#include "platform/AppError.h"
#include "platform/AppPaths.h"
#include "support/FileSizeLimit.h"
#include "support/TestFiles.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

using TestSupport::readAll;
using TestSupport::writeFile;

// The cases are a base folder without a trailing slash, the same folder with one, and the
// filesystem root. settingsFolderUnder must join the program folder with exactly one slash and end
// with a slash, so "/" must not turn into a leading "//".
TEST(SettingsFolder, AppendsTheProgramFolderWithExactlyOneSeparator)
{
    const struct {
        const char *base;
        const char *expected;
    } cases[] = {
        {"/home/ann/.config", "/home/ann/.config/tarnwick/Pluvexa/"},
        {"/home/ann/.config/", "/home/ann/.config/tarnwick/Pluvexa/"},
        {"/", "/tarnwick/Pluvexa/"},
    };
    for (const auto &c : cases) {
        // Labels any failure with the base folder, so the failing case shows in the output.
        SCOPED_TRACE(c.base);
        EXPECT_EQ(AppPaths::settingsFolderUnder(QString::fromUtf8(c.base)), QString::fromUtf8(c.expected));
    }
}

// The base lies three levels below the temporary folder, so ensureSettingsFolder has to create
// every missing parent. A second call made with options.ini already inside must return the same
// path and leave the file's bytes as they were.
TEST(SettingsFolder, IsCreatedWithEveryMissingParentAndKeptWhenPresent)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Saved here so that the variable can be restored once the test is done with it.
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QString base = tmp.path() + QStringLiteral("/deep/er/config");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(base));

    const QString folder = AppPaths::ensureSettingsFolder();
    EXPECT_EQ(folder, base + QStringLiteral("/tarnwick/Pluvexa/"));
    // The base has no trailing slash, so this check catches a separator that was added twice.
    EXPECT_FALSE(folder.contains(QStringLiteral("//")));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(AppPaths::optionsIniPath(folder), folder + QStringLiteral("options.ini"));

    QFile keep(folder + QStringLiteral("options.ini"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("[LASTDATA]\r\n");
    keep.close();
    // Called again on a folder that already exists and already holds a file.
    EXPECT_EQ(AppPaths::ensureSettingsFolder(), folder);
    EXPECT_EQ(readAll(folder + QStringLiteral("options.ini")), QByteArray("[LASTDATA]\r\n"));

    qputenv("XDG_CONFIG_HOME", oldConfig);
}

// The folder passed in already ends with a slash, and the file name is appended to it directly.
TEST(SettingsFolder, CustomFormulaFileSitsInTheProgramFolder)
{
    EXPECT_EQ(AppPaths::customFormulaFilePath(QStringLiteral("/opt/pluvexa/")),
              QStringLiteral("/opt/pluvexa/自定义暴雨强度公式.txt"));
}

// Two calls in the same folder must give different names, each "tmp" plus uppercase hex digits
// plus ".tmp". Each must be an empty file whose permission bits are exactly 0600, so the owner can
// read and write and nobody else has any access.
TEST(TempDatabaseFile, EachCallMakesANewPrivateEmptyFile)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString a = AppPaths::createTempDatabaseFile(tmp.path());
    const QString b = AppPaths::createTempDatabaseFile(tmp.path());
    EXPECT_NE(a, b);
    const QRegularExpression name(QStringLiteral("^tmp[0-9A-F]+\\.tmp$"));
    for (const QString &path : {a, b}) {
        SCOPED_TRACE(path.toStdString());
        const QFileInfo info(path);
        EXPECT_EQ(info.absolutePath(), QDir(tmp.path()).absolutePath());
        EXPECT_TRUE(name.match(info.fileName()).hasMatch());
        EXPECT_EQ(info.size(), 0);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        // The 0777 mask drops the file-type bits of st_mode, leaving only the permission bits.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
}

// Creating a file in a folder that does not exist fails with ENOENT. The AppError message must
// equal the C library's text for that errno, converted from the local 8-bit encoding.
TEST(TempDatabaseFile, AFolderThatCannotTakeFilesGivesTheSystemMessage)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    try {
        AppPaths::createTempDatabaseFile(tmp.path() + QStringLiteral("/missing"));
        FAIL() << "no error raised";
    } catch (const AppError &e) {
        EXPECT_EQ(e.message(), QString::fromLocal8Bit(std::strerror(ENOENT)));
    }
}

// The content is 70000 bytes, more than 64 KiB, and takes every byte value. Because 7 is odd,
// i*7%256 runs through all 256 values; for example, i=37 gives 259%256=3.
TEST(EmbeddedDatabaseCopy, CopiesByteForByteIntoANewTempFile)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QByteArray content;
    for (int i = 0; i < 70000; ++i)
        content.append(char(i * 7 % 256));
    // A plain file path is passed where the program would pass a resource path.
    const QString resource = tmp.filePath(QStringLiteral("STORM"));
    QFile f(resource);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    const QString tempFolder = tmp.filePath(QStringLiteral("t"));
    QDir().mkpath(tempFolder);

    const QString copy = AppPaths::copyEmbeddedDatabase(resource, tempFolder);
    EXPECT_TRUE(QFileInfo(copy).fileName().startsWith(QStringLiteral("tmp")));
    EXPECT_EQ(readAll(copy), content);
    // A second copy made from the same resource must get a new file name.
    EXPECT_NE(AppPaths::copyEmbeddedDatabase(resource, tempFolder), copy);
}

// A ":/" path that names no compiled-in resource must return an empty path. It must also leave the
// temp folder with no files, not even an empty temp file.
TEST(EmbeddedDatabaseCopy, AMissingResourceLeavesNoFile)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    EXPECT_TRUE(AppPaths::copyEmbeddedDatabase(QStringLiteral(":/NO_SUCH_RESOURCE"), tmp.path()).isEmpty());
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files).isEmpty());
}

// 64 KiB of data is copied under a 4096-byte file size limit, so the write fails partway through.
// The call must throw AppError, and the partial temp file must already be deleted. The inner scope
// lifts the limit before the folder is listed.
TEST(EmbeddedDatabaseCopy, AFailedWriteRaisesAndRemovesThePartialCopy)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString resource = tmp.filePath(QStringLiteral("STORM"));
    QFile f(resource);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(64 * 1024, 'x'));
    f.close();
    const QString tempFolder = tmp.filePath(QStringLiteral("t"));
    QDir().mkpath(tempFolder);
    {
        FileSizeLimit limit(4096);
        EXPECT_THROW(AppPaths::copyEmbeddedDatabase(resource, tempFolder), AppError);
    }
    EXPECT_TRUE(QDir(tempFolder).entryList(QDir::Files).isEmpty());
}

} // namespace

#include "platform/ProcessFormats.h"
#include <clocale>
#include <cstdio>

namespace {

// The locale name is copied into a std::string because a later setlocale call may overwrite the
// buffer it returns. The test is skipped when neither spelling of a German UTF-8 locale exists.
// The old locale comes back right after the second snprintf, so later tests still run under it.
TEST(ProcessFormatsTest, CLibraryNumbersUseTheFullStopUnderACommaLocale)
{
    const std::string old = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE.utf8"))
        GTEST_SKIP() << "no German locale on this machine";
    char before[32];
    std::snprintf(before, sizeof before, "%g", 1.5);
    ProcessFormats::applyProcessFormats();
    char after[32];
    std::snprintf(after, sizeof after, "%g", 1.5);
    std::setlocale(LC_ALL, old.c_str());
    EXPECT_STREQ(before, "1,5"); // the locale really writes a comma, so the next check means something
    EXPECT_STREQ(after, "1.5");
}

// The fixed date and time have single-digit month, day, hour, minute and second, which shows the
// zero padding to two digits, with slashes in the date and colons in the time.
TEST(ProcessFormatsTest, DatesAndTimesUseSlashesAndColons)
{
    const QDateTime dt(QDate(2026, 3, 7), QTime(9, 5, 4));
    EXPECT_EQ(ProcessFormats::formatDate(dt.date()), QStringLiteral("2026/03/07"));
    EXPECT_EQ(ProcessFormats::formatTime(dt.time()), QStringLiteral("09:05:04"));
    EXPECT_EQ(ProcessFormats::formatDateTime(dt), QStringLiteral("2026/03/07 09:05:04"));
}

} // namespace

// Update reply parsing, version comparison, signatures, package extraction and install steps.
#include "platform/AppError.h"
#include "update/MinisignVerifier.h"
#include "update/TestDoubles.h"
#include "update/UpdateInstaller.h"
#include "update/UpdatePackage.h"
#include "update/UpdateReply.h"
#include "update/ZipTestTools.h"
#include "support/TestSupport.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using TestSupport::readAll;
using TestSupport::writeFile;

QString fixture(const QString &name)
{
    return TestSupport::fixturesDir() + "/update/" + name;
}

QString publisherKey() { return QString::fromUtf8(readAll(fixture("publisher.pub"))); }

// ---- reply -------------------------------------------------------------------------

TEST(UpdateReply, FieldsFollowTheWireFormat)
{
    // Each case pairs a raw server reply with the fields splitUpdateReply must return. An empty
    // list means the reply is rejected.
    struct Case {
        const char *label;
        QString reply;
        QStringList fields;
    };
    // Fields end at the first "@@@@" mark and are split on "|" or on a CR LF pair. A separator
    // just before the mark adds an empty last field, which is why the first case has five fields
    // and the second has four. Text after a closing quote is dropped, and a field that starts with
    // a space is kept literally.
    const Case cases[] = {
        {"lines with CR LF and a trailer", "1.03\r\nhttp://h/p.zip\r\n新增公式\r\n修正错误\r\n@@@@<html>trailer|x</html>",
         {"1.03", "http://h/p.zip", "新增公式", "修正错误", ""}},
        {"one line", "1.03|http://h/p.zip|新增公式|修正错误@@@@", {"1.03", "http://h/p.zip", "新增公式", "修正错误"}},
        {"no end mark", "1.03|http://h/p.zip|a", {}},
        {"nothing before the end mark", "@@@@1.03|x", {}},
        {"only the first end mark counts", "1|a@@@@b|c@@@@", {"1", "a"}},
        {"lone LF and CR are not separators", "1.03|u|a\nb|c\rd@@@@", {"1.03", "u", "a\nb", "c\rd"}},
        {"quoted fields", "\"1.03\"|\"say \"\"hi\"\"\"|\"tail\"dropped| \"not quoted\"@@@@",
         {"1.03", "say \"hi\"", "tail", " \"not quoted\""}},
        {"empty fields count", "||@@@@", {"", "", ""}},
    };
    for (const Case &c : cases) {
        // SCOPED_TRACE adds the label to any failure message, so a failing case can be told apart
        // inside the loop.
        SCOPED_TRACE(c.label);
        EXPECT_EQ(splitUpdateReply(c.reply), c.fields);
    }
}

TEST(UpdateReply, TrimRemovesBlanksAndControlsOnly)
{
    // trimBlanks strips spaces, tabs, CR, LF and control characters such as 0x01 from both ends
    // but keeps inner spaces. DEL (0x7f) is kept, and an all-blank string becomes an empty
    // QString.
    EXPECT_EQ(trimBlanks(QStringLiteral(" \t\x01 1.03\r\n ")), QStringLiteral("1.03"));
    EXPECT_EQ(trimBlanks(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    EXPECT_EQ(trimBlanks(QStringLiteral("\x7f" "x")), QStringLiteral("\x7f" "x"));
    EXPECT_EQ(trimBlanks(QStringLiteral("\t\r\n")), QString());
}

// Versions compare as decimal numbers. "1.020" equals "1.02", and "1.3" is newer than "1.25"
// because 1.3 > 1.25, even though 3 < 25 if the digits after the dot were compared as integers.
TEST(UpdateReply, VersionsCompareAsNumbers)
{
    struct Case {
        QString server, app;
        bool newer;
    };
    const Case cases[] = {
        {"1.02", "1.02", false}, {"1.020", "1.02", false}, {"1.1", "1.02", true},   {"1.10", "1.02", true},
        {"1.03", "1.02", true},  {"1.3", "1.25", true},    {"1.01", "1.02", false}, {"0.99", "1.02", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.server + " vs " + c.app).toStdString());
        EXPECT_EQ(isNewerVersion(c.server, c.app), c.newer);
    }
    // A decimal comma, an empty string, a letter prefix or a second dot must throw AppError rather
    // than quietly compare as not newer.
    for (const QString bad : {"1,03", "", "v1.03", "1.0.3"}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_THROW(isNewerVersion(bad, "1.02"), AppError);
    }
}

// An all-ASCII address without spaces passes through unchanged. Non-ASCII characters and the space
// become percent escapes of their UTF-8 bytes.
TEST(UpdateReply, UrlEncodingLeavesPlainAddressesAlone)
{
    EXPECT_EQ(encodeUrl("http://www.example.cn/zb_users/upload/pluvexa/update.php"),
              QStringLiteral("http://www.example.cn/zb_users/upload/pluvexa/update.php"));
    EXPECT_EQ(encodeUrl("http://h/升级 包.zip"), QStringLiteral("http://h/%E5%8D%87%E7%BA%A7%20%E5%8C%85.zip"));
}

// ---- signatures --------------------------------------------------------------------

TEST(MinisignVerifier, AcceptsOnlyThePublishersIntactSignature)
{
    const MinisignVerifier verifier(publisherKey());
    const QByteArray program = readAll(fixture("pluvexa"));
    const QByteArray prehashed = readAll(fixture("pluvexa.minisig"));
    ASSERT_FALSE(program.isEmpty());

    // Changing only the trusted comment must break verification, which checks that the comment is
    // covered by the signature and not just the file.
    QByteArray otherComment = prehashed;
    otherComment.replace("trusted comment: pluvexa 1.03", "trusted comment: pluvexa 9.99");
    QByteArray tampered = program;
    // Changing a single byte near the end of the program is enough to make the same signature
    // fail.
    tampered[tampered.size() - 2] = 'X';

    struct Case {
        const char *label;
        QByteArray content, signature;
        bool valid;
    };
    // Prehashed and legacy signatures are both accepted, as are CR LF line ends. "truncated" keeps
    // only the text before the trusted comment line.
    const Case cases[] = {
        {"prehashed", program, prehashed, true},
        {"legacy", program, readAll(fixture("pluvexa.legacy.minisig")), true},
        {"CR LF line ends", program, QByteArray(prehashed).replace("\n", "\r\n"), true},
        {"tampered file", tampered, prehashed, false},
        {"another key", program, readAll(fixture("pluvexa.stranger.minisig")), false},
        {"trusted comment altered", program, otherComment, false},
        {"signature of another file", program, readAll(fixture("libhelper.so.minisig")), false},
        {"truncated", program, prehashed.left(prehashed.indexOf("trusted comment")), false},
        {"empty", program, QByteArray(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(verifier.verify(c.content, c.signature), c.valid);
    }
}

TEST(MinisignVerifier, KeyFileOrKeyLineButNothingElse)
{
    const QByteArray program = readAll(fixture("pluvexa"));
    const QByteArray signature = readAll(fixture("pluvexa.minisig"));
    // The second line of the key file is the bare key line. Both that line alone and the whole
    // file must build a working verifier.
    const QString keyLine = publisherKey().split('\n').at(1).trimmed();
    EXPECT_TRUE(MinisignVerifier(keyLine).verify(program, signature));
    EXPECT_TRUE(MinisignVerifier(publisherKey()).verify(program, signature));
    // Non-key text, an empty string and a signature file all throw when the verifier is
    // constructed, so no verifier exists with a bad key.
    EXPECT_THROW(MinisignVerifier{QStringLiteral("not a key")}, AppError);
    EXPECT_THROW(MinisignVerifier{QString()}, AppError);
    EXPECT_THROW(MinisignVerifier{QString::fromUtf8(readAll(fixture("pluvexa.minisig")))}, AppError);
}

// ---- package names and extraction ---------------------------------------------------

TEST(UpdatePackage, NamesThatLeaveTheFolderAreUnsafe)
{
    struct Case {
        const char *name;
        bool safe;
    };
    // Dots inside names ("a..b") and a leading "./" are accepted. Backslashes count as separators,
    // and both "C:/x" and "c:x" drive forms are rejected.
    const Case cases[] = {
        {"pluvexa", true},           {"sub/dir/file.txt", true}, {"a..b/..c", true},  {"./x", true},
        {"../x", false},             {"a/../../x", false},       {"a/..", false},     {"/etc/passwd", false},
        {"\\windows\\x", false},     {"C:/x", false},            {"c:x", false},      {"a\\..\\..\\x", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isSafeRelativePath(QString::fromUtf8(c.name)), c.safe);
    }
}

TEST(UpdatePackage, ProgramFileNames)
{
    // ".exe" matches in any case, and ".so" matches with or without numeric version suffixes. A
    // name that only contains these endings elsewhere, like "a.exe.txt" or "x.sorted", does not
    // count.
    for (const char *name : {"a.exe", "A.EXE", "lib/libQt6Core.so", "libx.so.6", "libx.so.6.4"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(isProgramFileName(QString::fromUtf8(name)));
    }
    for (const char *name : {"pluvexa", "readme.txt", "a.exe.txt", "x.sorted", "update.ini"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(isProgramFileName(QString::fromUtf8(name)));
    }
}

// Each test gets a fresh temporary directory with app/update already created. m_appDir ends in
// "/", so file names are appended directly.
class PackageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp ends the test before any path is built from an invalid temporary
        // directory.
        ASSERT_TRUE(m_temp.isValid());
        m_appDir = m_temp.filePath("app/");
        QDir().mkpath(m_appDir + "update");
    }
    QTemporaryDir m_temp;
    QString m_appDir;
};

TEST_F(PackageTest, ExtractionRefusesEscapingNamesAndKeepsModes)
{
    // outside.txt sits in the temporary root, two levels above update/. That is where
    // "../../outside.txt" and "sub/../../../outside.txt" would land if they were not refused.
    const QString outside = m_temp.filePath("outside.txt");
    ASSERT_TRUE(writeFile(m_appDir + "update/old.txt", "old content"));
    // Entries are name, content and mode. 0755 against 0644 checks that the executable bit is
    // kept, old.txt checks that existing files are overwritten, and "empty/" must become a
    // directory.
    writeTestZip(m_appDir + "update/update.zip",
                 {{"pluvexa", "#!/bin/sh\n", 0755},
                  {"sub/说明.txt", "文字", 0644},
                  {"old.txt", "new content", 0644},
                  {"../../outside.txt", "escaped", 0644},
                  {"sub/../../../outside.txt", "escaped", 0644},
                  {QFile::encodeName(outside), "absolute", 0644},
                  {"empty/", "", 0755}});
    extractPackage(m_appDir + "update/update.zip", m_appDir + "update/");

    EXPECT_EQ(readAll(m_appDir + "update/pluvexa"), QByteArray("#!/bin/sh\n"));
    EXPECT_TRUE(QFileInfo(m_appDir + "update/pluvexa").isExecutable());
    EXPECT_EQ(readAll(m_appDir + "update/sub/说明.txt"), QByteArray("文字"));
    EXPECT_FALSE(QFileInfo(m_appDir + "update/sub/说明.txt").isExecutable());
    EXPECT_EQ(readAll(m_appDir + "update/old.txt"), QByteArray("new content"));
    EXPECT_TRUE(QFileInfo(m_appDir + "update/empty").isDir());
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_FALSE(QFileInfo::exists(m_appDir + "outside.txt"));
}

TEST_F(PackageTest, BrokenArchiveIsAnError)
{
    // A truncated archive and a missing archive must both throw AppError rather than extract
    // nothing.
    ASSERT_TRUE(writeFile(m_appDir + "update/update.zip", QByteArray("PK\x03\x04 truncated")));
    EXPECT_THROW(extractPackage(m_appDir + "update/update.zip", m_appDir + "update/"), AppError);
    EXPECT_THROW(extractPackage(m_appDir + "update/missing.zip", m_appDir + "update/"), AppError);
}

// ---- install steps -------------------------------------------------------------------

class InstallerTest : public PackageTest {
protected:
    // Adds an installed version (program, change log, user formula file) that
    // expectCurrentVersionUntouched compares byte for byte after a failed install.
    void SetUp() override
    {
        PackageTest::SetUp();
        ASSERT_TRUE(writeFile(m_appDir + "pluvexa", "old program"));
        ASSERT_TRUE(writeFile(m_appDir + "更新日志.txt", "old log"));
        ASSERT_TRUE(writeFile(m_appDir + "自定义暴雨强度公式.txt", "user formulas"));
    }
    // The fixture program and its publisher signature, packed as an executable and a plain file.
    ZipTestEntry signedProgram() const { return {"pluvexa", readAll(fixture("pluvexa")), 0755}; }
    ZipTestEntry programSignature() const { return {"pluvexa.minisig", readAll(fixture("pluvexa.minisig")), 0644}; }
    void expectCurrentVersionUntouched()
    {
        EXPECT_EQ(readAll(m_appDir + "pluvexa"), QByteArray("old program"));
        EXPECT_EQ(readAll(m_appDir + "更新日志.txt"), QByteArray("old log"));
        EXPECT_EQ(readAll(m_appDir + "自定义暴雨强度公式.txt"), QByteArray("user formulas"));
    }
    // Passed to every installer in this fixture. Its programs and scripts lists are checked
    // afterwards, and scriptsStart is switched off in one test.
    RecordingLauncher m_launcher;
};

TEST_F(InstallerTest, ProgramFilesWithoutValidSignatureStopTheInstall)
{
    QByteArray tampered = readAll(fixture("pluvexa"));
    tampered.replace("new version", "evil version");
    struct Case {
        const char *label;
        QList<ZipTestEntry> entries;
    };
    // update.ini lists the files to install, and each listed program file needs a matching valid
    // .minisig. libhelper.so is checked by its name even though its mode is 0644, and a listed
    // program missing from the archive also fails.
    const QList<Case> cases = {
        {"unsigned executable", {{"update.ini", "pluvexa\r\n", 0644}, signedProgram()}},
        {"tampered executable", {{"update.ini", "pluvexa\r\n", 0644}, {"pluvexa", tampered, 0755}, programSignature()}},
        {"signed by someone else",
         {{"update.ini", "pluvexa\r\n", 0644}, signedProgram(),
          {"pluvexa.minisig", readAll(fixture("pluvexa.stranger.minisig")), 0644}}},
        {"unsigned library without the executable bit",
         {{"update.ini", "pluvexa\r\nlibhelper.so\r\n", 0644}, signedProgram(), programSignature(),
          {"libhelper.so", readAll(fixture("libhelper.so")), 0644}}},
        {"listed program missing from the package", {{"update.ini", "tool.exe\r\n", 0644}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // The folder is recreated each pass because a failed check removes it.
        QDir().mkpath(m_appDir + "update");
        writeTestZip(m_appDir + "update/update.zip", c.entries);
        UpdateInstaller installer(m_appDir, publisherKey(), m_launcher);
        installer.unpack();
        EXPECT_THROW(installer.checkPackage(), AppError);
        // A rejected package leaves no update folder behind and does not touch the installed
        // version.
        EXPECT_FALSE(QFileInfo::exists(m_appDir + "update"));
        expectCurrentVersionUntouched();
    }
    // Across all the rejected cases, nothing was handed to the launcher.
    EXPECT_TRUE(m_launcher.programs.isEmpty());
}

TEST_F(InstallerTest, MissingInstallListIsAnError)
{
    writeTestZip(m_appDir + "update/update.zip", {signedProgram(), programSignature()});
    UpdateInstaller installer(m_appDir, publisherKey(), m_launcher);
    installer.unpack();
    // unpack deletes update.zip once it has been extracted.
    EXPECT_FALSE(QFileInfo::exists(m_appDir + "update/update.zip"));
    EXPECT_THROW(installer.checkPackage(), AppError);
    expectCurrentVersionUntouched();
}

TEST_F(InstallerTest, ListNamingItselfAndEveryFileEmptiesAndRemovesThePackageFolder)
{
    // The list is trimmed per line ("  pluvexa.minisig  "), the blank line is skipped, a subfolder
    // path is allowed, and update.ini names itself, so every extracted file is listed.
    writeTestZip(m_appDir + "update/update.zip",
                 {{"update.ini", "pluvexa\r\n  pluvexa.minisig  \r\n\r\ndoc/更新日志.txt\r\nupdate.ini\r\n", 0644},
                  signedProgram(), programSignature(), {"doc/更新日志.txt", "new log", 0644}});
    UpdateInstaller installer(m_appDir, publisherKey(), m_launcher);
    installer.unpack();
    installer.checkPackage();
    // After this call the change log is gone. The empty name and the escaping name are in the list
    // but cause no throw.
    installer.deleteObsolete({"pluvexa", "更新日志.txt", "", "../outside.txt"});
    EXPECT_FALSE(QFileInfo::exists(m_appDir + "更新日志.txt"));
    installer.installFiles();
    installer.removePackageFolder();

    EXPECT_FALSE(QFileInfo::exists(m_appDir + "update"));
    EXPECT_EQ(readAll(m_appDir + "pluvexa"), readAll(fixture("pluvexa")));
    EXPECT_TRUE(QFileInfo(m_appDir + "pluvexa").isExecutable());
    EXPECT_EQ(readAll(m_appDir + "doc/更新日志.txt"), QByteArray("new log"));
    // update.ini reaches the program folder because it is listed. The unlisted user formula file
    // stays as it was.
    EXPECT_TRUE(QFileInfo::exists(m_appDir + "update.ini"));
    EXPECT_EQ(readAll(m_appDir + "自定义暴雨强度公式.txt"), QByteArray("user formulas"));
    // By the end of these steps the launcher has been given exactly one program: the installed
    // one.
    EXPECT_EQ(m_launcher.programs, QStringList{m_appDir + "pluvexa"});
}

TEST_F(InstallerTest, ListedNamesThatLeaveTheProgramFolderAreNotCopied)
{
    // The escaping and absolute names are not in the archive, yet checkPackage does not throw.
    // They are simply dropped from installList.
    writeTestZip(m_appDir + "update/update.zip",
                 {{"update.ini", "../escaped.txt\r\n/tmp/absolute.txt\r\nok.txt\r\n", 0644}, {"ok.txt", "ok", 0644}});
    UpdateInstaller installer(m_appDir, publisherKey(), m_launcher);
    installer.unpack();
    ASSERT_TRUE(writeFile(m_appDir + "escaped.txt", "must stay"));
    installer.checkPackage();
    installer.installFiles();
    EXPECT_EQ(installer.installList(), QStringList{"ok.txt"});
    EXPECT_EQ(readAll(m_appDir + "ok.txt"), QByteArray("ok"));
    EXPECT_EQ(readAll(m_appDir + "escaped.txt"), QByteArray("must stay"));
    EXPECT_FALSE(QFileInfo::exists(m_temp.filePath("escaped.txt")));
}

TEST(BuiltInObsoleteFiles, NameThisBuildsFilesInOrder)
{
    // The list holds exactly these four names in this order.
    EXPECT_EQ(builtInObsoleteFiles(),
              (QStringList{"pluvexa", QStringLiteral("软件说明书Ver1.00.pdf"), QStringLiteral("更新日志.txt"), "update.ini"}));
}

// The script really waits for the process, then removes the old program (unless the update
// put a new one at that path) and itself.
TEST_F(InstallerTest, ScriptRemovesOldProgramOnlyAfterTheProcessEnded)
{
    struct Case {
        const char *label;
        bool replacedByUpdate;
    };
    // The first case leaves the old program in place; the second installs a new program over the
    // same path.
    for (const Case c : {Case{"old program left behind", false}, Case{"new program at the same path", true}}) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(writeFile(m_appDir + "pluvexa", "old program"));
        QDir().mkpath(m_appDir + "update");
        if (c.replacedByUpdate)
            writeTestZip(m_appDir + "update/update.zip",
                         {{"update.ini", "pluvexa\r\n", 0644}, signedProgram(), programSignature()});
        else
            writeTestZip(m_appDir + "update/update.zip", {{"update.ini", "other.txt\r\n", 0644}, {"other.txt", "o", 0644}});
        UpdateInstaller installer(m_appDir, publisherKey(), m_launcher);
        installer.unpack();
        installer.checkPackage();
        installer.installFiles();
        // Snapshot of the program after install, used to show the script does nothing to it while
        // the process still runs.
        const QByteArray programAfterInstall = readAll(m_appDir + "pluvexa");

        QProcess running;
        // A sleeping process stands in for the running application whose id the script must wait
        // on.
        running.start("sleep", {"30"});
        ASSERT_TRUE(running.waitForStarted());
        installer.createUpdateScript(m_appDir + "pluvexa", running.processId());
        ASSERT_EQ(m_launcher.scripts.last(), m_appDir + "update.sh");

        QProcess script;
        script.start("/bin/sh", {m_appDir + "update.sh"});
        ASSERT_TRUE(script.waitForStarted());
        // If the script is still running after 1.5 s, it is blocking on the live process id.
        EXPECT_FALSE(script.waitForFinished(1500)) << "the script did not wait for the process";
        EXPECT_EQ(readAll(m_appDir + "pluvexa"), programAfterInstall);
        // Killing the process lets the script go on. It then gets up to 10 s to finish.
        running.kill();
        running.waitForFinished();
        ASSERT_TRUE(script.waitForFinished(10000));
        // The script deletes itself, and deletes the program only when it was not replaced by the
        // update.
        EXPECT_FALSE(QFileInfo::exists(m_appDir + "update.sh"));
        if (c.replacedByUpdate)
            EXPECT_EQ(readAll(m_appDir + "pluvexa"), readAll(fixture("pluvexa")));
        else
            EXPECT_FALSE(QFileInfo::exists(m_appDir + "pluvexa"));
    }
}

TEST_F(InstallerTest, ScriptThatCannotStartIsAnError)
{
    // With scriptsStart off the launcher reports that the script could not start, and
    // createUpdateScript must turn that into an AppError.
    m_launcher.scriptsStart = false;
    UpdateInstaller installer(m_appDir, publisherKey(), m_launcher);
    EXPECT_THROW(installer.createUpdateScript(m_appDir + "pluvexa", 1), AppError);
}

} // namespace

// The help command's choice of manual and the addresses handed to the browser.
#include "help/DiscussionGroup.h"
#include "help/ManualFile.h"
#include "platform/DesktopOpener.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <ostream>

namespace {
// Records URLs instead of opening them, so each case can check what the help command would launch.
struct RecordingOpener : DesktopOpener {
    QList<QUrl> opened;
    void open(const QUrl &url) override { opened.append(url); }
};

// Creates any missing parent folders, then writes a short PDF header so the file is not empty.
void makeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("%PDF-1.4\n");
}

// One folder layout and the manual that should open from it. what is printed by PrintTo to name
// the case.
struct ManualCase {
    const char *what;
    QStringList files;      // relative to the program folder; a trailing '/' makes a folder
    QString expected;       // the file that opens, empty for none
};

// googletest uses this overload to print a parameter, so a failing case shows its description
// instead of raw bytes.
void PrintTo(const ManualCase &c, std::ostream *out)
{
    *out << c.what;
}

class ManualChoice : public ::testing::TestWithParam<ManualCase> {};
}

// Builds the layout in a fresh folder and passes its path with a trailing slash. It expects either
// nothing opened and no file found, or exactly one local-file URL equal to the expected file's
// absolute path.
TEST_P(ManualChoice, OpensOnlyTheFirstMatchOfTheTopFolder)
{
    const ManualCase &c = GetParam();
    QTemporaryDir appDir;
    ASSERT_TRUE(appDir.isValid());
    for (const QString &name : c.files) {
        if (name.endsWith(QLatin1Char('/')))
            ASSERT_TRUE(QDir(appDir.path()).mkpath(name));
        else
            makeFile(appDir.filePath(name));
    }

    RecordingOpener opener;
    openManual(appDir.path() + QLatin1Char('/'), opener);

    if (c.expected.isEmpty()) {
        EXPECT_TRUE(opener.opened.isEmpty()) << opener.opened.value(0).toString().toStdString();
        EXPECT_TRUE(findManualFile(appDir.path()).isEmpty());
    } else {
        ASSERT_EQ(opener.opened.size(), 1);
        EXPECT_TRUE(opener.opened[0].isLocalFile());
        EXPECT_EQ(opener.opened[0].toLocalFile(), QDir(appDir.path()).absoluteFilePath(c.expected));
    }
}

// Only top-level files with the manual prefix and a .pdf extension in any case match. Among
// several, the first in a case-insensitive listing wins: "a" comes before "B". Sub-folders and
// folders with matching names are ignored. Parameter names are case0 to case8 because googletest
// names allow only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Folders, ManualChoice,
    ::testing::Values(
        ManualCase{"bare name", {u"软件说明书.pdf"_qs}, u"软件说明书.pdf"_qs},
        ManualCase{"two versions: first in the listing",
                   {u"软件说明书Ver1.01.pdf"_qs, u"软件说明书Ver1.00.pdf"_qs}, u"软件说明书Ver1.00.pdf"_qs},
        ManualCase{"listing ignores case",
                   {u"软件说明书B.pdf"_qs, u"软件说明书a.pdf"_qs}, u"软件说明书a.pdf"_qs},
        ManualCase{"extension in capitals, as Windows matches it",
                   {u"软件说明书Ver1.00.PDF"_qs}, u"软件说明书Ver1.00.PDF"_qs},
        ManualCase{"neighbours that do not match beside one that does",
                   {u"软件说明书.txt"_qs, u"说明书.pdf"_qs, u"用户软件说明书.pdf"_qs, u"软件说明书Ver2.pdf"_qs},
                   u"软件说明书Ver2.pdf"_qs},
        ManualCase{"nothing matching", {u"软件说明书.txt"_qs, u"软件说明书.pdf.bak"_qs, u"manual.pdf"_qs}, QString()},
        ManualCase{"only in a sub-folder", {u"doc/软件说明书Ver1.00.pdf"_qs}, QString()},
        ManualCase{"a folder with a matching name", {u"软件说明书目录.pdf/"_qs}, QString()},
        ManualCase{"empty folder", {}, QString()}),
    [](const ::testing::TestParamInfo<ManualCase> &info) { return "case" + std::to_string(info.index); });

// A folder that does not exist and an empty path both open nothing.
TEST(ManualFile, MissingProgramFolderOpensNothing)
{
    QTemporaryDir root;
    RecordingOpener opener;
    openManual(root.filePath(u"gone/"_qs), opener);
    openManual(QString(), opener);
    EXPECT_TRUE(opener.opened.isEmpty());
}

// Only the exact join-page form passes. The scheme must be lowercase http, the host one of the two
// accepted hosts, with no port or user. The path must be exact, with a single idkey parameter of
// 64 lowercase hex digits and no fragment.
TEST(DiscussionGroupAddress, AcceptsOnlyTheJoinPageForm)
{
    const QString key = u"5d1c3f9e0a7b2486c1e9f0d3a5b7c2e4f6a8b0c1d3e5f7a9b2c4d6e8f0a1b3c5"_qs;
    // The valid rows rely on the key being exactly 64 characters; the chopped and extended rows
    // test one character fewer and one more.
    ASSERT_EQ(key.size(), 64);
    const struct {
        QString address;
        bool valid;
    } cases[] = {
        {u"http://shang.qq.com/wpa/qunwpa?idkey="_qs + key, true},
        {u"http://qq.com/wpa/qunwpa?idkey="_qs + key, true},
        {u"https://shang.qq.com/wpa/qunwpa?idkey="_qs + key, false},
        {u"HTTP://shang.qq.com/wpa/qunwpa?idkey="_qs + key, false},
        {u"http://shang.qq.com/wpa/qunwpa?idkey="_qs + key.toUpper(), false},
        {u"http://shang.qq.com/wpa/qunwpa?idkey="_qs + key.chopped(1), false},
        {u"http://shang.qq.com/wpa/qunwpa?idkey="_qs + key + u"0"_qs, false},
        {u"http://shang.qq.com/wpa/qunwpa?idkey="_qs + key.chopped(1) + u"g"_qs, false},
        {u"http://shang.qq.com/wpa/qunwpa?idkey="_qs + key + u"&x=1"_qs, false},
        {u"http://shang.qq.com/wpa/qunwpa?x=1&idkey="_qs + key, false},
        {u"http://shang.qq.com/wpa/qunwpa?idkey="_qs + key + u"#top"_qs, false},
        {u"http://shang.qq.com/wpa/qunwpa/?idkey="_qs + key, false},
        {u"http://shang.qq.com/wpa/other?idkey="_qs + key, false},
        {u"http://shang.qq.com:8080/wpa/qunwpa?idkey="_qs + key, false},
        {u"http://user@shang.qq.com/wpa/qunwpa?idkey="_qs + key, false},
        {u"http://qq.com.example.org/wpa/qunwpa?idkey="_qs + key, false},
        {u"http://notqq.com/wpa/qunwpa?idkey="_qs + key, false},
        {u"http://shang.qq.com/wpa/qunwpa?idkey="_qs, false},
        {QString(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        EXPECT_EQ(isDiscussionGroupAddress(c.address), c.valid);
    }
}

// The address must reach the opener with the same fully encoded text, with no re-encoding or
// normalising.
TEST(DiscussionGroupAddress, HandsTheAddressOverUnchanged)
{
    const QString address =
        u"http://shang.qq.com/wpa/qunwpa?idkey=00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"_qs;
    RecordingOpener opener;
    openDiscussionGroup(opener, address);
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened[0].toString(QUrl::FullyEncoded), address);
}

// The address used when none is given must itself pass the form check.
TEST(DiscussionGroupAddress, BuiltInAddressHasTheJoinPageForm)
{
    RecordingOpener opener;
    openDiscussionGroup(opener);
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_TRUE(isDiscussionGroupAddress(opener.opened[0].toString(QUrl::FullyEncoded)))
        << opener.opened[0].toString().toStdString();
}

// The host text, with a port if given, gets an http prefix and a trailing slash.
TEST(PublisherWebAddress, IsTheHostsRootPage)
{
    EXPECT_EQ(publisherWebAddress(u"www.example.cn"_qs), u"http://www.example.cn/"_qs);
    EXPECT_EQ(publisherWebAddress(u"127.0.0.1:8080"_qs), u"http://127.0.0.1:8080/"_qs);
}

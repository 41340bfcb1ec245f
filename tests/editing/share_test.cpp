// The share step: the archive that reaches the publisher, and the clean-up in every case.
#include "editing/ShareFormula.h"
#include "update/LocalHttpServer.h"
#include "update/TestDoubles.h"
#include "update/ZipTestTools.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>

namespace {

using TestSupport::readAll;
using TestSupport::writeFile;

// Builds the one QCoreApplication on the first call and returns it afterwards; argc and argv are
// function-local statics because QCoreApplication keeps references to them for its whole life.
QCoreApplication &app()
{
    static int argc = 1;
    static char name[] = "share_test";
    static char *argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

// Holds what the upload handler saw: the number of file parts in the request and, only when a part
// named "file" was present, that part's field name, file name, content type and bytes.
struct Upload {
    int parts = 0;
    std::string field, filename, contentType, content;
};

class ShareTest : public ::testing::Test {
protected:
    // Points TMPDIR at a tmp folder inside this test's own temporary directory, so paths taken
    // from TMPDIR fall inside m_temp; the previous value is kept for TearDown.
    void SetUp() override
    {
        // Makes sure the application object exists before any Qt call in the test.
        app();
        ASSERT_TRUE(m_temp.isValid());
        m_oldTmp = qgetenv("TMPDIR");
        QDir().mkpath(m_temp.filePath("tmp"));
        qputenv("TMPDIR", QFile::encodeName(m_temp.filePath("tmp")));
    }
    // Puts back the TMPDIR value saved in SetUp, since later tests in the same process read it
    // again.
    void TearDown() override { qputenv("TMPDIR", m_oldTmp); }

    QString files(const QString &name) const { return m_temp.filePath("files/" + name); }

    // Serves the upload address; records the one upload it receives.
    void serveUpload(const std::string &reply)
    {
        // The handler may run on a different thread from the test body, so it takes m_mutex before
        // writing m_upload; the test takes the same lock before reading it.
        m_server.server().Post("/zb_users/upload/pluvexa/upload.php",
                               [this, reply](const httplib::Request &req, httplib::Response &res) {
                                   std::lock_guard lock(m_mutex);
                                   // Counts every file part, so a request carrying extra parts
                                   // fails the later check that exactly one arrived.
                                   m_upload.parts = static_cast<int>(req.files.size());
                                   if (req.has_file("file")) {
                                       const auto part = req.get_file_value("file");
                                       m_upload.field = part.name;
                                       m_upload.filename = part.filename;
                                       m_upload.contentType = part.content_type;
                                       m_upload.content = part.content;
                                   }
                                   // This body is what the tests expect to see as the text of the
                                   // information box.
                                   res.set_content(reply, "text/plain; charset=utf-8");
                               });
        // Started only after the route is registered, so the first request already finds it.
        m_server.start();
    }

    // Removed with everything in it when the fixture is destroyed, which also clears the tmp
    // folder that TMPDIR points at.
    QTemporaryDir m_temp;
    QByteArray m_oldTmp;
    LocalHttpServer m_server;
    std::mutex m_mutex;
    Upload m_upload;
    // Collects every box the code under test would show; the tests check each record's kind, text
    // and caption.
    RecordingPrompter m_prompter;
};

TEST_F(ShareTest, UploadCarriesInformationFileAndAttachmentsWithUtf8Names)
{
    // A folder left behind by an earlier failed share must not leak into this one.
    ASSERT_TRUE(writeFile(shareFolderPath() + "旧文件.txt", "stale"));
    ASSERT_TRUE(writeFile(files("附图一.png"), "PNGDATA"));
    // Holds 5000 copies of one byte, so compression has something that actually shrinks; the
    // subfolder also checks that only the base name reaches the archive.
    ASSERT_TRUE(writeFile(files("sub/说明 doc.pdf"), QByteArray(5000, 'x')));

    serveUpload("收到，谢谢！");
    // The message keeps its leading and trailing spaces in the expected information file, so no
    // trimming is allowed.
    ShareRequest request{"  请审核 ", "某市气象局 2020", {files("附图一.png"), files("sub/说明 doc.pdf")}};
    // These lines are expected after the two key lines, in the given order, each ended with CR LF.
    const QStringList lines{"50001|广东|广州|17|2424.17|0.533||11|0.668", "#HIDE|12|13"};
    ShareFormula(request, lines, m_server.url("/zb_users/upload/pluvexa/upload.php"), m_prompter);

    // Exactly one record: a successful share must not also show an error box.
    ASSERT_EQ(m_prompter.records.size(), 1);
    EXPECT_EQ(m_prompter.records[0].kind, "information");
    EXPECT_EQ(m_prompter.records[0].text, QStringLiteral("收到，谢谢！"));
    EXPECT_EQ(m_prompter.records[0].caption, QStringLiteral("信息"));
    // After success the share folder is gone, including the stale file placed in it beforehand.
    EXPECT_FALSE(QFileInfo::exists(shareFolderPath()));

    std::lock_guard lock(m_mutex);
    EXPECT_EQ(m_upload.parts, 1);
    EXPECT_EQ(m_upload.field, "file");
    // The archive must travel as the single part named file, with the zip content type and a .zip
    // file name.
    EXPECT_EQ(m_upload.contentType, "application/zip");
    EXPECT_TRUE(QString::fromStdString(m_upload.filename).endsWith(".zip"));

    const QString zipPath = m_temp.filePath("received.zip");
    // The received bytes are written to a file because readZipEntry takes a path.
    ASSERT_TRUE(writeFile(zipPath, QByteArray::fromStdString(m_upload.content)));
    EXPECT_EQ(readZipEntry(zipPath, "信息.txt"),
              QByteArray("留言=  请审核 \r\n出处=某市气象局 2020\r\n"
                         "50001|广东|广州|17|2424.17|0.533||11|0.668\r\n#HIDE|12|13\r\n"));
    EXPECT_EQ(readZipEntry(zipPath, "附图一.png"), QByteArray("PNGDATA"));
    EXPECT_EQ(readZipEntry(zipPath, "说明 doc.pdf"), QByteArray(5000, 'x'));

    const auto directory = readZipDirectory(QByteArray::fromStdString(m_upload.content));
    QStringList names;
    for (const auto &entry : directory) {
        names << QString::fromUtf8(entry.name);
        // Method 8 is deflate in the zip format; every entry, the information file included, must
        // be compressed.
        EXPECT_EQ(entry.method, 8) << entry.name.constData();
        if (QString::fromUtf8(entry.name) == "附图一.png") {
            // Bit 11 (0x0800) of the zip general-purpose flags marks the entry name as UTF-8; it
            // is checked on the non-ASCII attachment.
            EXPECT_TRUE(entry.flags & 0x0800) << "language-encoding flag missing";
        }
    }
    QStringList expected{"信息.txt", "附图一.png", "说明 doc.pdf"};
    // Both lists are sorted so entry order does not matter; equality also shows the stale file and
    // the sub/ prefix are absent.
    names.sort();
    expected.sort();
    EXPECT_EQ(names, expected);
}

TEST_F(ShareTest, AttachmentsMissingDuplicatedOrNamedLikeTheInformationFile)
{
    ASSERT_TRUE(writeFile(files("a/图.png"), "first"));
    ASSERT_TRUE(writeFile(files("b/图.png"), "second"));
    ASSERT_TRUE(writeFile(files("c/信息.txt"), "the user's own info"));
    const QString folder = m_temp.filePath("share/");
    QDir().mkpath(folder);

    // Order matters here: the later b/图.png is expected to win over a/图.png, the missing gone.png
    // is skipped, and the user's own file with the information file's name replaces the generated
    // one.
    ShareRequest request{"", "", {files("a/图.png"), files("gone.png"), files("b/图.png"), files("c/信息.txt")}};
    // Calls the two steps directly, writing the archive inside the folder being packed.
    fillShareFolder(folder, request, {});
    createShareArchive(folder, folder + "out.zip");

    EXPECT_EQ(readZipEntry(folder + "out.zip", "图.png"), QByteArray("second"));
    EXPECT_EQ(readZipEntry(folder + "out.zip", "信息.txt"), QByteArray("the user's own info"));
    EXPECT_TRUE(readZipEntry(folder + "out.zip", "gone.png").isNull());
    // Writing the archive into the folder it packs must not turn it into one of its own entries.
    EXPECT_TRUE(readZipEntry(folder + "out.zip", "out.zip").isNull()) << "the archive contains itself";
}

TEST_F(ShareTest, EmptyMessageAndSourceLeaveBareKeys)
{
    const QString folder = m_temp.filePath("share/");
    QDir().mkpath(folder);
    // A default request has an empty message and source; both keys still appear with nothing after
    // the equals sign, followed by the single line.
    fillShareFolder(folder, ShareRequest{}, {"a"});
    QFile info(folder + "信息.txt");
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    EXPECT_EQ(info.readAll(), QByteArray("留言=\r\n出处=\r\na\r\n"));
}

TEST_F(ShareTest, ExistingArchiveOfTheSameNameIsReplacedNotPacked)
{
    const QString folder = m_temp.filePath("share/");
    ASSERT_TRUE(writeFile(folder + "x.txt", "x"));
    // A file already at the archive path is overwritten, and neither the old file nor the new
    // archive becomes an entry.
    ASSERT_TRUE(writeFile(folder + "out.zip", "an old archive"));
    createShareArchive(folder, folder + "out.zip");
    EXPECT_EQ(readZipEntry(folder + "out.zip", "x.txt"), QByteArray("x"));
    EXPECT_TRUE(readZipEntry(folder + "out.zip", "out.zip").isNull());
}

TEST_F(ShareTest, RedirectIsFollowedWithTheCookieItSet)
{
    m_server.server().Post("/zb_users/upload/pluvexa/upload.php", [](const httplib::Request &, httplib::Response &res) {
        // The upload reply sets a cookie and answers with a 303 redirect; the GET page answers
        // differently depending on whether the cookie came back, so the shown text proves both
        // were followed.
        res.set_header("Set-Cookie", "sid=42; Path=/");
        res.set_redirect("/thanks", 303);
    });
    m_server.server().Get("/thanks", [](const httplib::Request &req, httplib::Response &res) {
        res.set_content(req.get_header_value("Cookie") == "sid=42" ? "有饼干" : "没有饼干", "text/plain");
    });
    m_server.start();
    ShareFormula(ShareRequest{}, {}, m_server.url("/zb_users/upload/pluvexa/upload.php"), m_prompter);
    ASSERT_EQ(m_prompter.records.size(), 1);
    EXPECT_EQ(m_prompter.records[0].kind, "information");
    EXPECT_EQ(m_prompter.records[0].text, QStringLiteral("有饼干"));
}

TEST_F(ShareTest, EmptyReplyShowsAnEmptyBox)
{
    // An empty body still counts as success and shows an information box with empty text, not an
    // error.
    serveUpload("");
    ShareFormula(ShareRequest{}, {}, m_server.url("/zb_users/upload/pluvexa/upload.php"), m_prompter);
    ASSERT_EQ(m_prompter.records.size(), 1);
    EXPECT_EQ(m_prompter.records[0].kind, "information");
    EXPECT_TRUE(m_prompter.records[0].text.isEmpty());
}

TEST_F(ShareTest, FailuresShowTheErrorBoxAndRemoveTheFolder)
{
    struct Case {
        const char *label;
        int status; // 0: nobody listens
    };
    // Each case gets its own prompter and server, so records and routes from one case cannot reach
    // the next.
    for (const Case &c : {Case{"unreachable", 0}, Case{"server error", 500}, Case{"not found", 404}}) {
        SCOPED_TRACE(c.label);
        RecordingPrompter prompter;
        LocalHttpServer server;
        QString url = unreachableUrl("/upload.php");
        if (c.status) {
            // Captures c by reference, which holds because the server is destroyed at the end of
            // the loop body while c still lives.
            server.server().Post("/upload.php", [&c](const httplib::Request &, httplib::Response &res) {
                res.status = c.status;
                res.set_content("nope", "text/plain");
            });
            server.start();
            url = server.url("/upload.php");
        }
        ShareFormula(ShareRequest{"m", "s", {}}, {"line"}, url, prompter);
        ASSERT_EQ(prompter.records.size(), 1);
        EXPECT_EQ(prompter.records[0].kind, "error");
        EXPECT_TRUE(prompter.records[0].text.startsWith(QStringLiteral("出错：")));
        // The prefix is three characters, so a size above 3 means some error detail follows it.
        EXPECT_GT(prompter.records[0].text.size(), 3);
        EXPECT_EQ(prompter.records[0].caption, QStringLiteral("错误"));
        // The share folder must be removed on every failure path too.
        EXPECT_FALSE(QFileInfo::exists(shareFolderPath()));
    }
}

TEST_F(ShareTest, ShareFolderThatCannotBeCreatedIsReported)
{
    // The temporary folder is a file: the share folder cannot be made inside it.
    ASSERT_TRUE(writeFile(m_temp.filePath("notadir"), "x"));
    // Changed after SetUp has run, and TearDown still restores the saved value.
    qputenv("TMPDIR", QFile::encodeName(m_temp.filePath("notadir")));
    ShareFormula(ShareRequest{}, {}, unreachableUrl("/"), m_prompter);
    // The only record expected is the error box; no upload result is shown.
    ASSERT_EQ(m_prompter.records.size(), 1);
    EXPECT_EQ(m_prompter.records[0].kind, "error");
    EXPECT_EQ(m_prompter.records[0].caption, QStringLiteral("错误"));
}

// Needs no fixture: it checks only the scheme and the path of the fixed upload address, not its
// host.
TEST(ShareUploadUrl, PointsAtThePublishersUploadScript)
{
    const QString url = shareUploadUrl();
    EXPECT_TRUE(url.startsWith("http://"));
    EXPECT_TRUE(url.endsWith("/zb_users/upload/pluvexa/upload.php"));
}

} // namespace

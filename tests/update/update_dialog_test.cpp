// The update dialog driven as a user would: the check against a local server, then "升级".
#include "update/LocalHttpServer.h"
#include "update/TestDoubles.h"
#include "update/UnitUpdate.h"
#include "update/ZipTestTools.h"
#include "support/TestSupport.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <mutex>

namespace {

using TestSupport::readAll;
using TestSupport::writeFile;

// Files under the update folder of the fixtures.
QString fixture(const QString &name) { return TestSupport::fixturesDir() + "/update/" + name; }

} // namespace

class UpdateDialogTest : public QObject {
    Q_OBJECT

private:
    // Created in init and deleted in cleanup, so each test function gets a fresh app folder and a
    // fresh server.
    QTemporaryDir *m_temp = nullptr;
    LocalHttpServer *m_server = nullptr;
    RecordingPrompter m_prompter;
    RecordingLauncher m_launcher;
    // Counts how many times env.terminate was called.
    int m_terminated = 0;
    QString m_appDir;
    // Guards m_checkReply, m_package, m_userAgent and m_accept, which the test thread and the
    // server's handler thread both use.
    std::mutex m_mutex;
    std::string m_checkReply;
    QByteArray m_package;
    std::string m_userAgent, m_accept;
    // Read by the server thread inside the slow content provider. cleanup sets it so that the
    // trickling download ends before the server stops.
    std::atomic<bool> m_stopSlow{false};

    // appDir ends with a slash, so programFile is simply appDir plus the name. appVersion is what
    // the replies' version numbers are compared with, and terminate only counts its calls.
    UpdateEnvironment environment()
    {
        UpdateEnvironment env;
        env.prompter = &m_prompter;
        env.launcher = &m_launcher;
        env.appDir = m_appDir;
        env.programFile = m_appDir + "pluvexa";
        env.processId = QCoreApplication::applicationPid();
        env.publicKey = QString::fromUtf8(readAll(fixture("publisher.pub")));
        env.appVersion = "1.02";
        env.terminate = [this] { ++m_terminated; };
        return env;
    }
    QString checkUrl() const { return m_server->url("/zb_users/upload/pluvexa/update.php"); }
    void setReply(const QString &reply)
    {
        std::lock_guard lock(m_mutex);
        m_checkReply = reply.toStdString();
    }
    // Builds the package zip, keeps its bytes for the package handler, and sets a CRLF check
    // reply: version 1.03, the package address, one news line, then the "@@@@" end mark. The
    // default path contains a space and is served under exactly that path.
    void offerPackage(const QList<ZipTestEntry> &entries, const QString &path = "/pkg/update 1.03.zip")
    {
        const QString zip = m_temp->filePath("served.zip");
        writeTestZip(zip, entries);
        std::lock_guard lock(m_mutex);
        m_package = readAll(zip);
        m_checkReply = ("1.03\r\n" + m_server->url(path) + "\r\n新版本\r\n@@@@").toStdString();
    }
    // The app folder exactly as init wrote it, nothing launched and nothing terminated: the state
    // every update that stops early must leave.
    void expectCurrentVersionUntouched()
    {
        QCOMPARE(readAll(m_appDir + "pluvexa"), QByteArray("old program"));
        QCOMPARE(readAll(m_appDir + "更新日志.txt"), QByteArray("old log"));
        QVERIFY(m_launcher.programs.isEmpty());
        QVERIFY(m_launcher.scripts.isEmpty());
        QCOMPARE(m_terminated, 0);
    }
    // The signed program and its signature come from the fixtures. Mode 0755 lets the test check
    // that the installed copy is executable.
    ZipTestEntry signedProgram() const { return {"pluvexa", readAll(fixture("pluvexa")), 0755}; }
    ZipTestEntry programSignature() const { return {"pluvexa.minisig", readAll(fixture("pluvexa.minisig")), 0644}; }

private slots:
    // Writes the current program, its log and the user's formula file. Every successful update
    // must leave the formula file alone.
    void init()
    {
        m_temp = new QTemporaryDir;
        QVERIFY(m_temp->isValid());
        m_appDir = m_temp->filePath("app/");
        QVERIFY(writeFile(m_appDir + "pluvexa", "old program"));
        QVERIFY(writeFile(m_appDir + "更新日志.txt", "old log"));
        QVERIFY(writeFile(m_appDir + "自定义暴雨强度公式.txt", "user formulas"));
        m_prompter.records.clear();
        // Assigning a new RecordingLauncher also resets scriptsStart, not only the two lists.
        m_launcher = RecordingLauncher();
        m_terminated = 0;
        m_stopSlow = false;

        m_server = new LocalHttpServer;
        auto &srv = m_server->server();
        // Stores the request headers so that checkRequestAndLayout can inspect them.
        srv.Get("/zb_users/upload/pluvexa/update.php", [this](const httplib::Request &req, httplib::Response &res) {
            std::lock_guard lock(m_mutex);
            m_userAgent = req.get_header_value("User-Agent");
            m_accept = req.get_header_value("Accept");
            res.set_content(m_checkReply, "text/plain; charset=utf-8");
        });
        srv.Get("/pkg/update 1.03.zip", [this](const httplib::Request &, httplib::Response &res) {
            std::lock_guard lock(m_mutex);
            res.set_content(m_package.toStdString(), "application/zip");
        });
        srv.Get("/slow.zip", [this](const httplib::Request &, httplib::Response &res) {
            // Announces a megabyte and trickles it out until the client goes away.
            res.set_content_provider(1000000, "application/zip",
                                     [this](size_t offset, size_t, httplib::DataSink &sink) {
                                         // Returning false ends the response, which frees the
                                         // server thread when cleanup sets m_stopSlow. At 20 ms
                                         // per call with 1000-byte chunks after the first 4096
                                         // bytes, the full million bytes would take about 996
                                         // calls, or roughly 20 seconds.
                                         if (m_stopSlow)
                                             return false;
                                         std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                         const std::string chunk(offset == 0 ? 4096 : 1000, 'z');
                                         return sink.write(chunk.data(), chunk.size());
                                     });
        });
        // Started only after every handler is registered, as LocalHttpServer requires.
        m_server->start();
    }
    void cleanup()
    {
        m_stopSlow = true;
        delete m_server;
        delete m_temp;
    }

    // Columns: the reply text, whether the update dialog appears, the news text it must show, and
    // the prompt kind expected, empty for none. Fields are separated by CRLF or "|", and anything
    // after "@@@@" is ignored. Versions compare as numbers, so " 1.020 " equals 1.02 and 1.1 is
    // newer than 1.02. An unusable reply brings up an error box and still shows the dialog with
    // the fixed memo text.
    void checkReplies_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("box");

        QTest::newRow("CR LF lines with trailer")
            << "1.03\r\nhttp://h/u.zip\r\n第一行\r\n 第二行 \r\n@@@@<p>trailer</p>" << true << "第一行\n 第二行 \n" << "";
        QTest::newRow("one line") << "1.03|http://h/u.zip|第一行| 第二行 @@@@" << true << "第一行\n 第二行 " << "";
        QTest::newRow("same version") << "1.02|http://h/u.zip|x@@@@" << false << "" << "information";
        QTest::newRow("same version, trailing zero") << " 1.020 \r\nhttp://h/u.zip\r\n@@@@" << false << "" << "information";
        QTest::newRow("1.1 is newer") << "1.1|http://h/u.zip|新@@@@" << true << "新" << "";
        QTest::newRow("no end mark") << "1.03|http://h/u.zip|x" << true << "已经是最新版本" << "error";
        QTest::newRow("comma in version") << "1,03|http://h/u.zip|x@@@@" << true << "已经是最新版本" << "error";
        QTest::newRow("only a version") << "1.03@@@@" << true << "已经是最新版本" << "error";
        QTest::newRow("newer without news") << "1.03|http://h/u.zip@@@@" << true << "" << "";
    }
    void checkReplies()
    {
        QFETCH(QString, reply);
        QFETCH(bool, shown);
        QFETCH(QString, memo);
        QFETCH(QString, box);
        setReply(reply);

        // Whatever dialog comes up is read and cancelled as a user would.
        bool dialogSeen = false;
        QString memoSeen;
        // The timer fires inside the modal dialog's own event loop. It reads the news memo, checks
        // that the bar is still at 0, and cancels as a user would.
        QTimer watcher;
        connect(&watcher, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<TFormUpdate *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialogSeen = true;
            memoSeen = dialog->Memo_WhatNew->toPlainText();
            QCOMPARE(dialog->ProgressBar1->value(), 0);
            QTest::mouseClick(dialog->Button_Cancle, Qt::LeftButton);
        });
        watcher.start(10);
        // Blocks while the dialog is modal, which is why the watcher is started before this call.
        ShowUpdateForm(checkUrl(), environment());
        watcher.stop();

        QCOMPARE(dialogSeen, shown);
        if (shown)
            QCOMPARE(memoSeen, memo);
        // A same-version reply must give an information box with fixed text and caption. An error
        // box must start with the fixed error prefix and carry the error caption.
        if (box.isEmpty()) {
            QVERIFY(m_prompter.records.isEmpty());
        } else {
            QCOMPARE(m_prompter.records.size(), 1);
            QCOMPARE(m_prompter.records[0].kind, box);
            if (box == "information") {
                QCOMPARE(m_prompter.records[0].text, QStringLiteral("已经是最新版本了"));
                QCOMPARE(m_prompter.records[0].caption, QStringLiteral("提示"));
            } else {
                QVERIFY(m_prompter.records[0].text.startsWith(QStringLiteral("出错：")));
                QCOMPARE(m_prompter.records[0].caption, QStringLiteral("错误"));
            }
        }
    }

    // The check request is made in the constructor. The server thread stores the headers, which
    // are read here under the lock. The reply has a comma in the version and blanks around the
    // address; the address is trimmed and kept even though the version cannot be used.
    void checkRequestAndLayout()
    {
        setReply("1,03| http://h/p.zip |x@@@@");
        TFormUpdate form(checkUrl(), environment());
        {
            std::lock_guard lock(m_mutex);
            QCOMPARE(m_userAgent, std::string("PluvexaUpdate"));
            QCOMPARE(m_accept, std::string("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"));
        }
        // The version was no number, yet the package address read before it stays.
        QCOMPARE(form.packageUrl(), QStringLiteral("http://h/p.zip"));
        QCOMPARE(form.windowTitle(), QStringLiteral("自动升级"));
        QCOMPARE(form.size(), QSize(314, 271));
        QCOMPARE(form.Button_OK->text(), QStringLiteral("升级"));
        QCOMPARE(form.Button_Cancle->text(), QStringLiteral("取消"));
        QVERIFY(form.Button_OK->isDefault());
        QVERIFY(form.Memo_WhatNew->isReadOnly());
        // The bar's exact geometry is fixed, as are the form size and the button texts.
        QCOMPARE(form.ProgressBar1->geometry(), QRect(8, 215, 298, 17));
    }

    // Nothing listens on this port. The constructor reports one error and still marks the dialog
    // to be shown, with the fixed memo text.
    void unreachableServerShowsErrorThenDialog()
    {
        TFormUpdate form(unreachableUrl("/update.php"), environment());
        QVERIFY(form.Bool_ShowUpdateForm);
        QCOMPARE(m_prompter.records.size(), 1);
        QCOMPARE(m_prompter.records[0].kind, QStringLiteral("error"));
        QCOMPARE(form.Memo_WhatNew->toPlainText(), QStringLiteral("已经是最新版本"));
    }

    // update.ini lists the files to install. The click runs the whole download and install before
    // mouseClick returns, because the checks follow it directly. The old versioned manual is
    // replaced by the new one, the user's formula file stays, the new program and update.sh are
    // launched with the script carrying this process id, and terminate runs once.
    void completeRunFillsTheBarAndStartsTheNewVersion()
    {
        offerPackage({{"update.ini", "pluvexa\r\n软件说明书Ver1.03.pdf\r\n更新日志.txt\r\n", 0644},
                      signedProgram(), programSignature(),
                      {"软件说明书Ver1.03.pdf", "new manual", 0644},
                      {"更新日志.txt", "new log", 0644}});
        QVERIFY(writeFile(m_appDir + "软件说明书Ver1.00.pdf", "old manual"));
        TFormUpdate form(checkUrl(), environment());
        QVERIFY(form.Bool_ShowUpdateForm);
        QTest::mouseClick(form.Button_OK, Qt::LeftButton);

        QVERIFY2(m_prompter.records.isEmpty(),
                 qPrintable(m_prompter.records.isEmpty() ? QString() : m_prompter.records[0].text));
        QVERIFY(!form.Button_OK->isEnabled());
        QCOMPARE(form.ProgressBar1->maximum(), int(readAll(m_temp->filePath("served.zip")).size()) + 1000000);
        QCOMPARE(form.ProgressBar1->value(), form.ProgressBar1->maximum());
        QCOMPARE(readAll(m_appDir + "pluvexa"), readAll(fixture("pluvexa")));
        QVERIFY(QFileInfo(m_appDir + "pluvexa").isExecutable());
        QCOMPARE(readAll(m_appDir + "更新日志.txt"), QByteArray("new log"));
        QVERIFY(!QFileInfo::exists(m_appDir + "软件说明书Ver1.00.pdf"));
        QCOMPARE(readAll(m_appDir + "软件说明书Ver1.03.pdf"), QByteArray("new manual"));
        QCOMPARE(readAll(m_appDir + "自定义暴雨强度公式.txt"), QByteArray("user formulas"));
        QCOMPARE(m_launcher.programs, QStringList{m_appDir + "pluvexa"});
        QCOMPARE(m_launcher.scripts, QStringList{m_appDir + "update.sh"});
        QVERIFY(readAll(m_appDir + "update.sh").contains(QByteArray::number(QCoreApplication::applicationPid())));
        QCOMPARE(m_terminated, 1);
    }

    // Three packages that must stop early: one without update.ini, one whose program has no
    // signature, and one whose program was changed after signing. The bytes "new" are replaced by
    // "bad" to make that last one.
    void packagesThatStopBeforeTheCurrentVersionIsTouched_data()
    {
        QTest::addColumn<QString>("label");
        QTest::newRow("missing update.ini") << "missing";
        QTest::newRow("unsigned program") << "unsigned";
        QTest::newRow("tampered program") << "tampered";
    }
    void packagesThatStopBeforeTheCurrentVersionIsTouched()
    {
        QFETCH(QString, label);
        QByteArray tampered = readAll(fixture("pluvexa"));
        tampered.replace("new", "bad");
        if (label == "missing")
            offerPackage({signedProgram(), programSignature()});
        else if (label == "unsigned")
            offerPackage({{"update.ini", "pluvexa\r\n", 0644}, signedProgram()});
        else
            offerPackage({{"update.ini", "pluvexa\r\n", 0644}, {"pluvexa", tampered, 0755}, programSignature()});
        TFormUpdate form(checkUrl(), environment());
        QTest::mouseClick(form.Button_OK, Qt::LeftButton);

        QCOMPARE(m_prompter.records.size(), 1);
        QCOMPARE(m_prompter.records[0].kind, QStringLiteral("error"));
        QVERIFY(m_prompter.records[0].text.startsWith(QStringLiteral("出错：")));
        QCOMPARE(m_prompter.records[0].caption, QStringLiteral("错误"));
        expectCurrentVersionUntouched();
        // In the two cases where a list was present, the "update" extraction folder must be gone
        // afterwards.
        if (label != "missing")
            QVERIFY(!QFileInfo::exists(m_appDir + "update"));
    }

    // Entry names that climb out with ".." or are absolute paths must be written neither outside
    // the app folder nor inside it, whether update.ini lists them or not. The harmless entry is
    // installed, and no prompt appears.
    void zipSlipEntriesAreNeitherExtractedNorCopied()
    {
        const QString outside = m_temp->filePath("outside.txt");
        offerPackage({{"update.ini", "../outside.txt\r\nok.txt\r\n", 0644},
                      {"../outside.txt", "escaped", 0644},
                      {"../../outside.txt", "escaped", 0644},
                      {QFile::encodeName(m_temp->filePath("absolute.txt")), "absolute", 0644},
                      {"ok.txt", "ok", 0644}});
        TFormUpdate form(checkUrl(), environment());
        QTest::mouseClick(form.Button_OK, Qt::LeftButton);
        QVERIFY(m_prompter.records.isEmpty());
        QVERIFY(!QFileInfo::exists(outside));
        QVERIFY(!QFileInfo::exists(m_temp->filePath("absolute.txt")));
        QVERIFY(!QFileInfo::exists(m_appDir + "outside.txt"));
        QCOMPARE(readAll(m_appDir + "ok.txt"), QByteArray("ok"));
    }

    // The list names update.ini itself, the program, its signature and a file in a subfolder. All
    // are installed, the subfolder is created, the "update" folder is removed, and the process
    // terminates once.
    void listNamingItselfAndEveryFileLeavesNoPackageFolder()
    {
        offerPackage({{"update.ini", "update.ini\r\npluvexa\r\npluvexa.minisig\r\nlib/readme.txt\r\n", 0644},
                      signedProgram(), programSignature(), {"lib/readme.txt", "r", 0644}});
        TFormUpdate form(checkUrl(), environment());
        QTest::mouseClick(form.Button_OK, Qt::LeftButton);
        QVERIFY(m_prompter.records.isEmpty());
        QVERIFY(!QFileInfo::exists(m_appDir + "update"));
        QVERIFY(QFileInfo::exists(m_appDir + "update.ini"));
        QVERIFY(QFileInfo::exists(m_appDir + "pluvexa.minisig"));
        QCOMPARE(readAll(m_appDir + "lib/readme.txt"), QByteArray("r"));
        QCOMPARE(m_terminated, 1);
    }

    void cancelDuringSlowDownloadEndsQuietly()
    {
        setReply("1.03|" + m_server->url("/slow.zip") + "|x@@@@");
        TFormUpdate form(checkUrl(), environment());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Cancel as soon as the bar has moved: the download is under way then.
        connect(form.ProgressBar1, &QProgressBar::valueChanged, &form, [&form](int value) {
            if (value > 0)
                QTimer::singleShot(0, &form, [&form] { QTest::mouseClick(form.Button_Cancle, Qt::LeftButton); });
        });
        QTest::mouseClick(form.Button_OK, Qt::LeftButton);

        QVERIFY(m_prompter.records.isEmpty());
        QVERIFY(!form.isVisible());
        // The server announces 1000000 bytes. The maximum is that figure plus 1000000, the same
        // rule the complete run shows with the real package size.
        QCOMPARE(form.ProgressBar1->maximum(), 2000000);
        // The partial download stays in update/update.zip, larger than 0 bytes and smaller than
        // the announced length.
        const qint64 partial = QFileInfo(m_appDir + "update/update.zip").size();
        QVERIFY(partial > 0);
        QVERIFY(partial < 1000000);
        expectCurrentVersionUntouched();
    }

    // The package address gives no file. The download error is reported first, then a second error
    // comes from the extraction that is still attempted; the app folder stays unchanged.
    void failedDownloadIsReportedAndExtractionStillTried()
    {
        setReply("1.03|" + m_server->url("/no-such.zip") + "|x@@@@");
        TFormUpdate form(checkUrl(), environment());
        QTest::mouseClick(form.Button_OK, Qt::LeftButton);
        QCOMPARE(m_prompter.records.size(), 2);
        QCOMPARE(m_prompter.records[0].kind, QStringLiteral("error"));
        QCOMPARE(m_prompter.records[1].kind, QStringLiteral("error"));
        expectCurrentVersionUntouched();
    }
};

QTEST_MAIN(UpdateDialogTest)
#include "update_dialog_test.moc"

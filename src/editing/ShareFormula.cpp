/*
 * Builds a share package for a user formula and uploads it. ShareFormula clears a folder in the
 * temporary directory, then fillShareFolder writes the information file and the attachment copies
 * into it. createShareArchive then packs that folder into an archive that lies inside the same
 * folder, and PostZipFile posts the archive and returns the server's text. Each step reads what
 * the previous one left on disk, so the order is fixed. The helpers raise AppError; only
 * ShareFormula turns errors into message boxes, and it removes the folder after either outcome.
 */
#include "editing/ShareFormula.h"

#include "BuildSettings.h"
#include "platform/AppError.h"
#include "platform/Prompter.h"

#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <zip.h>

#include <memory>

namespace {

const QString InfoFileName = QStringLiteral("信息.txt");
const QString ArchiveName = QStringLiteral("formula_share.zip");

// The returned text belongs to `error`, so it is copied into a QString before that error is
// finalised or its archive discarded.
QString libzipMessage(zip_error_t *error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

// Copies `from` to `to`, replacing `to`. Failures are ignored by the caller.
void copyReplacing(const QString &from, const QString &to)
{
    // QFile::copy does not overwrite an existing file, so the old one is removed first; this is
    // how a later attachment with the same file name replaces an earlier one.
    if (QFileInfo::exists(to))
        QFile::remove(to);
    QFile::copy(from, to);
}

} // namespace

QString shareUploadUrl()
{
    return QStringLiteral("http://") + QString::fromUtf8(BuildSettings::PublisherHost)
        + QStringLiteral("/zb_users/upload/pluvexa/upload.php");
}

QString shareFolderPath()
{
    return QDir::tempPath() + QStringLiteral("/formula_share/");
}

void fillShareFolder(const QString &folder, const ShareRequest &request,
                     const QStringList &customFormulaLines)
{
    // A file this program creates is UTF-8 without mark here; the lines keep CR LF.
    QString text = QStringLiteral("留言=") + request.memo + QStringLiteral("\r\n")
        + QStringLiteral("出处=") + request.source + QStringLiteral("\r\n");
    // Example: memo "abc", empty source and one formula line L give the bytes of
    // "留言=abc\r\n出处=\r\nL\r\n".
    for (const QString &line : customFormulaLines)
        text += line + QStringLiteral("\r\n");

    const QString infoPath = QDir(folder).filePath(InfoFileName);
    QFile info(infoPath);
    if (!info.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw AppError(QStringLiteral("无法创建文件 %1：%2").arg(infoPath, info.errorString()));
    const QByteArray bytes = text.toUtf8();
    // A short write counts as a failure, and the flush error is caught here while the file's error
    // text still describes it.
    if (info.write(bytes) != bytes.size() || !info.flush())
        throw AppError(QStringLiteral("无法写入文件 %1：%2").arg(infoPath, info.errorString()));
    info.close();

    for (const QString &path : request.attachments) {
        const QFileInfo source(path);
        if (!source.isFile())
            continue; // deleted since it was chosen: skipped without a word
        // Only the file name is kept, so attachments from different folders all land flat beside
        // the information file.
        copyReplacing(source.absoluteFilePath(), QDir(folder).filePath(source.fileName()));
    }
}

void createShareArchive(const QString &folder, const QString &zipPath)
{
    const QString zipAbsolute = QFileInfo(zipPath).absoluteFilePath();
    // A leftover archive from an earlier run must go; if it cannot be removed, the share stops
    // here.
    if (QFileInfo::exists(zipAbsolute) && !QFile::remove(zipAbsolute))
        throw AppError(QStringLiteral("无法删除文件 %1").arg(zipAbsolute));

    // The file list is fixed before the archive exists, so it never contains itself
    // (libzip writes through a temporary file beside it when closing).
    const QDir base(folder);
    QStringList files;
    // Hidden files and subfolders are packed too; each path is made absolute so it can be compared
    // with zipAbsolute.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QFileInfo(it.next()).absoluteFilePath();
        if (path != zipAbsolute)
            files << path;
    }
    // Sorting gives a fixed entry order whatever order the file system reports.
    files.sort();

    int errorCode = 0;
    zip_t *archive = zip_open(QFile::encodeName(zipAbsolute).constData(), ZIP_CREATE | ZIP_TRUNCATE, &errorCode);
    if (!archive) {
        zip_error_t error;
        // zip_open reports only an error code, so a temporary zip_error_t is built from it to get
        // the text, and then finalised after the text is copied.
        zip_error_init_with_code(&error, errorCode);
        const QString message = libzipMessage(&error);
        zip_error_fini(&error);
        throw AppError(QStringLiteral("无法创建压缩文件 %1：%2").arg(zipAbsolute, message));
    }
    // Every later failure goes through this lambda. It reads the archive's error before
    // zip_discard frees the archive, and then throws, so the loop never continues past a failure.
    auto fail = [archive](const QString &what) {
        const QString message = what + QStringLiteral("：") + libzipMessage(zip_get_error(archive));
        zip_discard(archive);
        throw AppError(message);
    };

    for (const QString &path : files) {
        const QByteArray entryName = base.relativeFilePath(path).toUtf8();
        // Offset 0 and length -1 select the whole file.
        zip_source_t *source = zip_source_file(archive, QFile::encodeName(path).constData(), 0, -1);
        if (!source)
            fail(QStringLiteral("无法读取文件 %1").arg(path));
        const zip_int64_t index = zip_file_add(archive, entryName.constData(), source,
                                               ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // After a failed zip_file_add the source still belongs to the caller, so it is freed
            // here; after a success the archive owns it.
            zip_source_free(source);
            fail(QStringLiteral("无法压缩文件 %1").arg(path));
        }
        // Level 0 asks libzip for its default Deflate level.
        if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) < 0)
            fail(QStringLiteral("无法压缩文件 %1").arg(path));
    }
    // A failed zip_close leaves the archive open, which is why fail can still read its error and
    // discard it.
    if (zip_close(archive) < 0)
        fail(QStringLiteral("无法写入压缩文件 %1").arg(zipAbsolute));
}

QString PostZipFile(const QString &zipPath, const QString &url)
{
    // Held in a unique_ptr so it is freed if opening fails before the multipart body takes it
    // over.
    auto file = std::make_unique<QFile>(zipPath);
    if (!file->open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("无法打开文件 %1：%2").arg(zipPath, file->errorString()));

    QNetworkAccessManager client;
    // The jar is parented to the manager, so cookies set during a redirect are sent on the next
    // request and vanish with the manager.
    client.setCookieJar(new QNetworkCookieJar(&client));

    auto *body = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/zip"));
    QString fileName = QFileInfo(zipPath).fileName();
    // A double quote would end the quoted filename parameter early, so it becomes '_'.
    fileName.replace(QLatin1Char('"'), QLatin1Char('_'));
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"file\"; filename=\"%1\"").arg(fileName));
    part.setBodyDevice(file.get());
    file.release()->setParent(body); // the body owns the file from here
    body->append(part);

    QNetworkRequest request{QUrl(url)};
    // Redirects are followed, except a step from HTTPS down to HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(30000);

    // Ownership chain: the reply deletes the body, and the body deletes the file. The reply is
    // declared after client, so it is destroyed before the manager.
    std::unique_ptr<QNetworkReply> reply(client.post(request, body));
    body->setParent(reply.get());

    // The upload blocks the window: only network and timer events are handled meanwhile.
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // If the reply is already finished, its finished signal has passed and exec would never
    // return, so the loop runs only while the transfer is pending.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    // HTTP error statuses also arrive here as reply errors, with Qt's message.
    if (reply->error() != QNetworkReply::NoError)
        throw AppError(reply->errorString());
    return QString::fromUtf8(reply->readAll());
}

void ShareFormula(const ShareRequest &request, const QStringList &customFormulaLines,
                  const QString &uploadUrl, Prompter &prompter)
{
    // Computed once so that setup and cleanup work on the same folder.
    const QString folder = shareFolderPath();
    auto report = [&prompter](const QString &message) {
        prompter.error(QStringLiteral("出错：") + message, QStringLiteral("错误"));
    };
    try {
        QDir dir(folder);
        // A folder left by an earlier share is removed first, so the archive holds only this
        // share's files.
        if (dir.exists() && !dir.removeRecursively())
            throw AppError(QStringLiteral("无法删除文件夹 %1").arg(folder));
        if (!QDir().mkpath(folder))
            throw AppError(QStringLiteral("无法创建文件夹 %1").arg(folder));
        fillShareFolder(folder, request, customFormulaLines);
        const QString zipPath = folder + ArchiveName;
        createShareArchive(folder, zipPath);
        const QString reply = PostZipFile(zipPath, uploadUrl);
        prompter.information(reply, QStringLiteral("信息"));
    } catch (const AppError &e) {
        report(e.message());
    } catch (const std::exception &e) {
        // Other standard exceptions are shown with their what() text, read in the local 8-bit
        // encoding.
        report(QString::fromLocal8Bit(e.what()));
    }
    // Runs after success and after failure alike; a failed removal is reported, and anything
    // thrown while reporting it is swallowed.
    try {
        QDir dir(folder);
        if (dir.exists() && !dir.removeRecursively())
            report(QStringLiteral("无法删除文件夹 %1").arg(folder));
    } catch (...) {
    }
}

#pragma once
// Sharing a user formula with the publisher.
//
// The add/modify command calls ShareFormula after the formula has been saved. It writes
// "信息.txt" (the user's message, the source he named and every custom formula line) into
// a fresh folder "formula_share" in the temporary folder, copies the attachments beside it,
// packs the folder into a zip (UTF-8 names, Deflate) and posts it to the publisher. The
// server's reply is shown with caption "信息"; any failure is shown as "出错：" + message with
// caption "错误". The folder is removed in every case. The caller refreshes the main window
// afterwards whatever happened here.
#include <QString>
#include <QStringList>

class Prompter;

struct ShareRequest {
    QString memo;            // text of EditMemo, as typed (not trimmed)
    QString source;          // text of EditFormulaSourth, as typed
    QStringList attachments; // full paths of the entries of ListBoxAboutFiles, in list order
};

// The publisher's upload address: "http://" + BuildSettings::PublisherHost +
// "/zb_users/upload/pluvexa/upload.php".
QString shareUploadUrl();

// The whole share step, message boxes included. Never throws; ShareFolder is gone afterwards
// (unless even its removal failed, which is reported as an error).
//   ShareFormula(request, state.CustomFormulaLines, shareUploadUrl(), prompter);
void ShareFormula(const ShareRequest &request, const QStringList &customFormulaLines,
                  const QString &uploadUrl, Prompter &prompter);

// ShareFolder: "formula_share/" inside QDir::tempPath(), with trailing '/'.
QString shareFolderPath();

// Writes 信息.txt and the attachment copies into `folder` (which must exist and be empty);
// raises AppError when the information file cannot be written. Missing attachments and
// failed copies are skipped silently; a later attachment of the same name wins.
void fillShareFolder(const QString &folder, const ShareRequest &request,
                     const QStringList &customFormulaLines);

// Packs every file under `folder` into the zip `zipPath` (which lies inside `folder` and is
// not packed into itself): paths relative to `folder` with '/', UTF-8 names with the
// language-encoding flag, Deflate. An existing file of that name is deleted first.
// Raises AppError on failure.
void createShareArchive(const QString &folder, const QString &zipPath);

// Posts the file as multipart/form-data (one part: field "file", the file's name,
// "application/zip") to `url`, following redirects and accepting cookies, and returns the
// reply body decoded as UTF-8. Waits without handling user input. Raises AppError with the
// transfer's message on a failure or an HTTP error status.
QString PostZipFile(const QString &zipPath, const QString &url);

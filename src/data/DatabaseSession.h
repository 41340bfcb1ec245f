#pragma once
// Opening the formula database with its header data: the logic of the main window's
// OpenFormulaDatabase. The window applies the outcome (boxes, ending the program, the
// province list); this function shows nothing.
#include "data/AppState.h"
#include "data/FormulaDatabase.h"
#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>

inline constexpr char MissingCopyMessage[] = "程序文件损坏，请重新下载新程序文件！"; // caption "信息"
inline constexpr char MissingCopyCaption[] = "信息";
inline constexpr char OpenErrorCaption[] = "错误"; // text "出错：" + message

enum class OpenOutcomeKind {
    MissingCopy,     // TempDatabaseFile does not exist: box MissingCopyMessage, then end
    OpenError,       // box "出错：" + errorMessage, caption "错误", then end
    VersionMismatch, // first options row differs from AppVersion: end without a message
    Opened,          // fill ListBoxProvince with `provinces`, select the first, click it
};

struct OpenOutcome {
    OpenOutcomeKind kind = OpenOutcomeKind::MissingCopy;
    QString errorMessage;  // OpenError only
    QStringList provinces; // Opened only: the finished province list (database + custom lines)
};

// Steps, in order: the copy exists; (re)connect; the version row must equal AppVersion;
// DatabaseUpdateDate (second options row); DatabaseFormulaCount; the database provinces;
// the custom formula file loaded into CustomFormulaLines when it exists (kept when it has
// gone); the province list. Errors of the queries after the connection (and of reading
// the custom file) are raised as AppError, as every other handler's error.
OpenOutcome OpenFormulaDatabase(AppState &state, FormulaDatabase &db, const QByteArray &password,
                                const QLocale &locale = QLocale());

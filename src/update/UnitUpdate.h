#pragma once
// The update dialog "自动升级": the check runs when the dialog is created (before it is
// visible); "升级" downloads the package into AppDir/update/, checks its signatures,
// replaces the current version's files, starts the new program and the clean-up script,
// and ends the program.
//
// The main window calls:
//   ShowUpdateForm("http://" + host + "/zb_users/upload/pluvexa/update.php", this, prompter);
// Tests build an UpdateEnvironment with their own prompter, launcher, folder and key.
#include <QDialog>
#include <QString>

#include <functional>

class Prompter;
class ProgramLauncher;
class QGroupBox;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class UpdateHttpClient;

// What the dialog needs from the outside; everything that touches the world goes through it.
struct UpdateEnvironment {
    Prompter *prompter = nullptr;
    ProgramLauncher *launcher = nullptr;
    QString appDir;       // the program's folder, ending with '/'
    QString programFile;  // the running program's file (deleted by the script afterwards)
    qint64 processId = 0; // the script waits for this process to end
    QString publicKey;    // the publisher's minisign public key
    QString appVersion;   // the built-in version
    std::function<void()> terminate; // ends the program after a complete installation
    QWidget *parent = nullptr;
};

// The running program's environment: AppDir, its file and pid, the built-in key and
// version, QCoreApplication::quit, the detached launcher.
UpdateEnvironment defaultUpdateEnvironment(QWidget *parent, Prompter &prompter);

// Runs the check and, when a newer version exists or the check failed, shows the dialog
// modally. Returns when the dialog has closed (it is destroyed then).
void ShowUpdateForm(const QString &url, const UpdateEnvironment &environment);
void ShowUpdateForm(const QString &url, QWidget *parent, Prompter &prompter);

class TFormUpdate : public QDialog {
    Q_OBJECT
public:
    // Runs the check (FormCreate) against `updateCheckUrl`.
    TFormUpdate(const QString &updateCheckUrl, UpdateEnvironment environment);
    ~TFormUpdate() override;

    QGroupBox *GroupBox1;
    QPlainTextEdit *Memo_WhatNew;
    QProgressBar *ProgressBar1;
    QPushButton *Button_OK;
    QPushButton *Button_Cancle;
    UpdateHttpClient *IdHTTP1;

    QString UpdateCheckURL;
    bool Bool_ShowUpdateForm = true; // whether ShowUpdateForm shows the dialog after the check

    // The package address taken from the reply.
    const QString &packageUrl() const { return ini_DownZipURL; }

public slots:
    void Button_OKClick();
    void Button_CancleClick();
    void IdHTTP1WorkBegin(qint64 expected);
    void IdHTTP1Work(qint64 count);
    void IdHTTP1WorkEnd();

protected:
    // The close box and Escape during a download cancel it, as "取消" does, so that no
    // installation goes on behind a closed dialog.
    void reject() override;

private:
    void FormCreate();
    void CreateUpdateBat(class UpdateInstaller &installer);
    void showError(const QString &message);
    void advanceProgress(int step);

    UpdateEnvironment m_env;
    QString ini_DownZipURL;
    bool Bool_UserAbort = false;
};

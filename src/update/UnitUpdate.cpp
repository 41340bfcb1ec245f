/*
 * Runs the update dialog. The constructor builds the fixed-size form and, through FormCreate(),
 * fetches the update reply at once, so the version check is done before ShowUpdateForm() decides
 * to show it. The OK button downloads the package into the installer's package file, then unpacks,
 * checks, deletes obsolete files, installs, removes the package folder and writes the clean-up
 * script. It then ends through the environment's terminate callback. Cancel or closing the window
 * sets Bool_UserAbort, which is checked between the steps. Prompts, launching and termination all
 * go through UpdateEnvironment.
 */
#include "update/UnitUpdate.h"

#include "BuildSettings.h"
#include "data/AppState.h"
#include "platform/AppError.h"
#include "platform/Prompter.h"
#include "update/ProgramLauncher.h"
#include "update/UpdateHttpClient.h"
#include "update/UpdateInstaller.h"
#include "update/UpdateReply.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

UpdateEnvironment defaultUpdateEnvironment(QWidget *parent, Prompter &prompter)
{
    // A function-local static, so the pointer stored in env stays valid after this function
    // returns.
    static DetachedProgramLauncher launcher;
    UpdateEnvironment env;
    env.prompter = &prompter;
    env.launcher = &launcher;
    env.appDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    env.programFile = QCoreApplication::applicationFilePath();
    env.processId = QCoreApplication::applicationPid();
    env.publicKey = QString::fromUtf8(BuildSettings::UpdatePublicKey);
    env.appVersion = QString::fromLatin1(AppVersion);
    env.terminate = [] { QCoreApplication::quit(); };
    env.parent = parent;
    return env;
}

void ShowUpdateForm(const QString &url, const UpdateEnvironment &environment)
{
    // FormUpdate lives only inside this call.
    auto FormUpdate = std::make_unique<TFormUpdate>(url, environment);
    // FormCreate() clears Bool_ShowUpdateForm when the reply's version is not newer; the user has
    // already been told so there.
    if (FormUpdate->Bool_ShowUpdateForm)
        FormUpdate->exec();
}

void ShowUpdateForm(const QString &url, QWidget *parent, Prompter &prompter)
{
    ShowUpdateForm(url, defaultUpdateEnvironment(parent, prompter));
}

TFormUpdate::TFormUpdate(const QString &updateCheckUrl, UpdateEnvironment environment)
    : QDialog(environment.parent), UpdateCheckURL(updateCheckUrl), m_env(std::move(environment))
{
    setWindowTitle(QStringLiteral("自动升级"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(314, 271);
    QFont formFont(QStringLiteral("宋体"));
    formFont.setPixelSize(12);
    setFont(formFont);

    GroupBox1 = new QGroupBox(QStringLiteral("更新内容"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 8, 298, 201);

    Memo_WhatNew = new QPlainTextEdit(GroupBox1);
    Memo_WhatNew->setObjectName(QStringLiteral("Memo_WhatNew"));
    Memo_WhatNew->setReadOnly(true);
    Memo_WhatNew->setFocusPolicy(Qt::ClickFocus);
    Memo_WhatNew->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont memoFont(QStringLiteral("微软雅黑"));
    memoFont.setPixelSize(12);
    Memo_WhatNew->setFont(memoFont);
    QPalette memoPalette = Memo_WhatNew->palette();
    memoPalette.setColor(QPalette::Base, memoPalette.color(QPalette::ToolTipBase));
    memoPalette.setColor(QPalette::Text, memoPalette.color(QPalette::ToolTipText));
    Memo_WhatNew->setPalette(memoPalette);
    Memo_WhatNew->setPlainText(QStringLiteral("已经是最新版本"));
    auto *groupLayout = new QVBoxLayout(GroupBox1);
    groupLayout->setContentsMargins(8, 4, 8, 8);
    groupLayout->addWidget(Memo_WhatNew);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(8, 215, 298, 17);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);

    Button_OK = new QPushButton(QStringLiteral("升级"), this);
    Button_OK->setObjectName(QStringLiteral("Button_OK"));
    Button_OK->setGeometry(135, 238, 75, 25);
    Button_OK->setDefault(true);
    Button_OK->setAutoDefault(true);

    Button_Cancle = new QPushButton(QStringLiteral("取消"), this);
    Button_Cancle->setObjectName(QStringLiteral("Button_Cancle"));
    Button_Cancle->setGeometry(221, 238, 75, 25);
    Button_Cancle->setAutoDefault(false);

    IdHTTP1 = new UpdateHttpClient(this);
    IdHTTP1->setObjectName(QStringLiteral("IdHTTP1"));

    connect(Button_OK, &QPushButton::clicked, this, &TFormUpdate::Button_OKClick);
    connect(Button_Cancle, &QPushButton::clicked, this, &TFormUpdate::Button_CancleClick);
    connect(IdHTTP1, &UpdateHttpClient::workBegin, this, &TFormUpdate::IdHTTP1WorkBegin);
    connect(IdHTTP1, &UpdateHttpClient::work, this, &TFormUpdate::IdHTTP1Work);
    connect(IdHTTP1, &UpdateHttpClient::workEnd, this, &TFormUpdate::IdHTTP1WorkEnd);

    // Runs last because it writes to the progress bar and the memo created above.
    FormCreate();
}

TFormUpdate::~TFormUpdate()
{
    IdHTTP1->disconnect();
}

void TFormUpdate::showError(const QString &message)
{
    m_env.prompter->error(QStringLiteral("出错：") + message, QStringLiteral("错误"));
}

void TFormUpdate::FormCreate()
{
    Bool_ShowUpdateForm = true;
    Bool_UserAbort = false;
    IdHTTP1->setUserAgent("PluvexaUpdate");
    IdHTTP1->setReadTimeout(30000);
    try {
        UpdateCheckURL = encodeUrl(UpdateCheckURL);
        const QString reply = IdHTTP1->getText(QUrl(UpdateCheckURL));
        ProgressBar1->setValue(0);

        // Reply fields: the version first, then the package address, then any number of what's-new
        // lines for the memo.
        const QStringList fields = splitUpdateReply(reply);
        if (fields.isEmpty())
            throw AppError(QStringLiteral("更新信息中没有版本号"));
        const QString version = trimBlanks(fields.at(0));
        if (fields.size() < 2)
            throw AppError(QStringLiteral("更新信息中没有升级包地址"));
        ini_DownZipURL = trimBlanks(fields.at(1));
        const QStringList whatsNew = fields.mid(2);

        if (isNewerVersion(version, m_env.appVersion)) {
            Memo_WhatNew->setPlainText(whatsNew.join(QLatin1Char('\n')));
        } else {
            Bool_ShowUpdateForm = false;
            m_env.prompter->information(QStringLiteral("已经是最新版本了"), QStringLiteral("提示"));
        }
    } catch (const AppError &e) {
        showError(e.message());
    }
}

// The extra 1,000,000 is room for the install steps, which advanceProgress() fills with 450,000 +
// 450,000 + 100,000. A 3,000,000-byte package gives a maximum of 4,000,000: the download reaches
// 3,000,000 and the steps reach 4,000,000.
void TFormUpdate::IdHTTP1WorkBegin(qint64 expected)
{
    // The bar takes the low 32 bits, as the size is given.
    const int maximum = static_cast<int>(static_cast<quint32>(expected + 1000000));
    ProgressBar1->setMinimum(0);
    ProgressBar1->setMaximum(maximum);
    ProgressBar1->setValue(0);
}

void TFormUpdate::IdHTTP1Work(qint64 count)
{
    const int position = static_cast<int>(static_cast<quint32>(count));
    // Clamped so a count past the maximum, or one that turns negative in 32 bits, cannot set the
    // bar out of range.
    ProgressBar1->setValue(std::clamp(position, ProgressBar1->minimum(), ProgressBar1->maximum()));
}

void TFormUpdate::IdHTTP1WorkEnd() {}

void TFormUpdate::advanceProgress(int step)
{
    const qint64 position = qint64(ProgressBar1->value()) + step;
    // Capped at the maximum; when no size was reported, the maximum is still 100 from the
    // constructor, and the first step fills the bar.
    ProgressBar1->setValue(static_cast<int>(std::min<qint64>(position, ProgressBar1->maximum())));
}

void TFormUpdate::Button_CancleClick()
{
    Bool_UserAbort = true;
    if (IdHTTP1->connected())
        IdHTTP1->disconnect();
    close();
}

void TFormUpdate::reject()
{
    if (IdHTTP1->connected()) {
        // Closing the window during a download counts as a user abort, so Button_OKClick stops
        // once get() returns.
        Bool_UserAbort = true;
        IdHTTP1->disconnect();
    }
    QDialog::reject();
}

void TFormUpdate::Button_OKClick()
{
    // Disabled so a second click cannot start another download while this one runs.
    Button_OK->setEnabled(false);
    UpdateInstaller installer(m_env.appDir, m_env.publicKey, *m_env.launcher);

    QFile package(installer.packageFile());
    if (!QDir().mkpath(installer.packageFolder())
        || !package.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        showError(QStringLiteral("无法创建文件 %1：%2").arg(installer.packageFile(), package.errorString()));
        return;
    }
    try {
        ini_DownZipURL = encodeUrl(ini_DownZipURL);
        IdHTTP1->get(QUrl(ini_DownZipURL), package);
    } catch (const AppError &e) {
        // A failure that the user's cancel caused is not reported as an error.
        if (Bool_UserAbort) {
            package.close();
            return;
        }
        showError(e.message()); // extraction is still tried and reports a broken package
    }
    package.close();
    if (Bool_UserAbort)
        return;

    try {
        installer.unpack();
        advanceProgress(450000);
        // Every later step is followed by an abort check, so a cancel stops before the next step
        // changes any more files.
        if (Bool_UserAbort)
            return;
        installer.checkPackage();
        if (Bool_UserAbort)
            return;
        installer.deleteObsolete(builtInObsoleteFiles());
        advanceProgress(450000);
        if (Bool_UserAbort)
            return;
        installer.installFiles();
        if (Bool_UserAbort)
            return;
        installer.removePackageFolder();
        if (Bool_UserAbort)
            return;
        CreateUpdateBat(installer);
        advanceProgress(100000);
        // Let the bar and the new program's window settle before this one ends.
        QCoreApplication::processEvents();
        QThread::msleep(300);
        QCoreApplication::processEvents();
        QThread::msleep(300);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // An empty terminate callback leaves the program running.
        if (m_env.terminate)
            m_env.terminate();
    } catch (const AppError &e) {
        showError(e.message());
    }
}

void TFormUpdate::CreateUpdateBat(UpdateInstaller &installer)
{
    // The installer writes the script from this program's path and process id, both taken from the
    // environment rather than queried here.
    installer.createUpdateScript(m_env.programFile, m_env.processId);
}

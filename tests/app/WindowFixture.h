#pragma once
// A main window over a small formula database and custom formula file, every file in its
// own temporary folder; a scripted prompter records the boxes instead of showing them.
#include "app/UnitRozavOzad.h"
#include "platform/DesktopOpener.h"
#include "platform/Prompter.h"

#include <QTemporaryDir>
#include <memory>

struct RecordingPrompter : Prompter {
    QStringList errors, informations, confirms;
    bool answer = true;
    void error(const QString &text, const QString &caption) override { errors << caption + QLatin1Char('|') + text; }
    void information(const QString &text, const QString &caption) override
    {
        informations << caption + QLatin1Char('|') + text;
    }
    bool confirm(const QString &text, const QString &caption) override
    {
        confirms << caption + QLatin1Char('|') + text;
        return answer;
    }
};

struct RecordingOpener : DesktopOpener {
    QList<QUrl> opened;
    void open(const QUrl &url) override { opened << url; }
};

class WindowFixture {
public:
    explicit WindowFixture(QByteArray password = QByteArrayLiteral("window-test-password"));
    // The database, the custom file and the settings folder stay for the fixture's life,
    // so a second window can start where the first one ended.
    std::unique_ptr<TFormRozavOzad> start();
    void writeOptions(const QString &text); // options.ini as a user might write it
    QString optionsText() const;
    QString settingsFolder() const { return m_dir.path() + QStringLiteral("/settings/"); }
    QString tempFolder() const { return m_dir.path() + QStringLiteral("/tmp"); }
    QString databasePath() const { return m_database; }
    QString customFile() const;
    QByteArray password() const { return m_password; }
    QString appDir() const { return m_dir.path() + QStringLiteral("/app/"); }

    RecordingPrompter prompter;
    RecordingOpener opener;

private:
    QTemporaryDir m_dir;
    QByteArray m_password;
    QString m_database;
};

// Storm rows of the fixture (also used by the pluvexa-calc tests).
QString fixtureStormRows();
QString fixtureAutocityRows();
QString fixtureSubstormRows();
QString fixtureCustomLines();

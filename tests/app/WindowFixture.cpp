/*
 * Builds test main windows over throwaway data. The constructor makes settings, tmp and app
 * folders inside a QTemporaryDir, builds a database from three tab-separated tables with the
 * fixture's password, and writes the custom formula file. start() passes those paths, the password
 * and the recording prompter and opener to TFormRozavOzad. Each fixture string's first line names
 * the columns of its table.
 */
#include "app/WindowFixture.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QMap>

QString fixtureStormRows()
{
    // 安徽/合肥: the worked example; 北京: automatic by conditions; 浙江/宁波: P as a choice;
    // 广东: one formula replaced by a custom line, 深圳 hidden; 西藏: hidden completely.
    return QStringLiteral(
        "id\tprovince\tcity\ttype\ta1\tc\ta1c\tb\tn\tarea\tsource\ttitle\tcondition\tprior\n"
        "30\t安徽\t合肥\t4369\t2011\t0.811\t\t8\t0.711\t合肥市区\t合肥市暴雨强度公式\t市区\t\t1\n"
        "31\t安徽\t合肥\t4369\t1700\t0\t\t10\t0.7\t\t\t郊区\t\t2\n"
        "10\t北京\t北京\t4369\t2001\t0.811\t\t8\t0.711\t\t北京来源\tP≤3\tP≤3\t1\n"
        "11\t北京\t北京\t4369\t1602\t0.9\t\t9\t0.7\t\t北京来源\t3<P≤10\tP>3|P≤10\t2\n"
        "12\t北京\t北京\t4369\t1503\t1.1\t\t10\t0.69\t\t北京来源\tP>10\tP>10\t3\n"
        "1\t广东\t广州\t4369\t2424\t0.533\t\t11\t0.668\t\t广州来源\t中心城区\t\t1\n"
        "2\t广东\t广州\t4369\t1700\t0.6\t\t10\t0.7\t\t广州来源\t外围\t\t2\n"
        "3\t广东\t深圳\t4369\t1500\t0.6\t\t7\t0.7\t\t深圳来源\t深圳\t\t1\n"
        "40\t西藏\t拉萨\t4369\t1000\t0.5\t\t5\t0.6\t\t\t拉萨\t\t1\n"
        "20\t浙江\t宁波\t4369\t2000\t0\t\t8\t0.7\t\t宁波来源\tP=2年\tP=2\t1\n"
        "21\t浙江\t宁波\t4369\t2200\t0\t\t8\t0.7\t\t宁波来源\tP=3年\tP=3\t2\n"
        "22\t浙江\t宁波\t4369\t2500\t0\t\t8\t0.7\t\t宁波来源\tP=5年\tP=5\t3\n"
        "50\t江苏\t南京\t4369\t2989.3\t0.671\t\t13.3\t0.8\t\t南京来源\t南京\t\t1\n"
        "51\t江苏\t苏州\t4369\t3306.63\t0.8201\t\t18.99\t0.7735\t\t苏州来源\t苏州\t\t1\n");
}

// autocityid 3 (江苏/南京) is the id that the substorm row refers to.
QString fixtureAutocityRows()
{
    return QStringLiteral("autocityid\tprovince\tcity\tcalc_type\n"
                          "1\t北京\t北京\t2\n"
                          "2\t浙江\t宁波\t4\n"
                          "3\t江苏\t南京\t3\n"
                          "4\t江苏\t苏州\t5\n");
}

QString fixtureSubstormRows()
{
    // 南京: P = 2, t = 10 is tabulated (mm/min), everything else falls back to its formula.
    return QStringLiteral("autocityid\trepeatyear\tstormtime\ttype\tstorm\n"
                          "3\t2\t10\t32\t2\n");
}

// Lines end in CR LF with '|' between fields. Ids 1 and 3 match the storm rows of 广东; 50001 and
// 50003 add 湖南/长沙 rows, the second with "20#11" where the others hold a number; the last line has
// only three fields.
QString fixtureCustomLines()
{
    return QStringLiteral("// 用户公式\r\n"
                          "1|广东|广州|4369|2100|0.8||9|0.7\r\n"
                          "50001|湖南|长沙|4369|3000|0.5||12|0.8\r\n"
                          "50003|湖南|长沙|4369|20#11|0.5||12|0.8\r\n"
                          "3|广东|深圳|4369|1500|0.6||7|0.7\r\n"
                          "0|3|40\r\n");
}

WindowFixture::WindowFixture(QByteArray password) : m_password(std::move(password))
{
    // The folders must exist before the database and files are written into them.
    QDir(m_dir.path()).mkpath(QStringLiteral("settings"));
    QDir(m_dir.path()).mkpath(QStringLiteral("tmp"));
    QDir(m_dir.path()).mkpath(QStringLiteral("app"));
    QMap<QString, QString> tables;
    tables.insert(QStringLiteral("storm"), fixtureStormRows());
    tables.insert(QStringLiteral("autocity"), fixtureAutocityRows());
    tables.insert(QStringLiteral("substorm"), fixtureSubstormRows());
    // m_database keeps the path that buildDatabase returns, which start() then hands to the
    // window.
    m_database = TestSupport::buildDatabase(m_dir.path() + QStringLiteral("/db"), tables, m_password);
    QFile custom(customFile());
    // The file closes when custom goes out of scope, so its text is on disk before any start().
    custom.open(QIODevice::WriteOnly);
    custom.write(fixtureCustomLines().toUtf8());
}

QString WindowFixture::customFile() const
{
    return m_dir.path() + QStringLiteral("/app/自定义暴雨强度公式.txt");
}

// Each call builds a new window over the same files, so settings saved by one window are read by
// the next.
std::unique_ptr<TFormRozavOzad> WindowFixture::start()
{
    StartupOptions options;
    options.databaseSource = m_database;
    options.databasePassword = password();
    options.settingsFolder = settingsFolder();
    // Ends with '/', as appDir() does.
    options.appDir = m_dir.path() + QStringLiteral("/app/");
    options.tempFolder = tempFolder();
    return std::make_unique<TFormRozavOzad>(prompter, opener, options);
}

void WindowFixture::writeOptions(const QString &text)
{
    QFile f(settingsFolder() + QStringLiteral("options.ini"));
    // WriteOnly truncates, so the text replaces the whole options file.
    f.open(QIODevice::WriteOnly);
    f.write(text.toUtf8());
}

QString WindowFixture::optionsText() const
{
    QFile f(settingsFolder() + QStringLiteral("options.ini"));
    // Returns an empty string while no options.ini has been written.
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

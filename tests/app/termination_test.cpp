// A logout (SIGTERM) or Ctrl+C (SIGINT) must end the program like its close box: the
// last-used inputs are saved and no temporary database copy is left behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

namespace {

QStringList tempCopies(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("tmp*.tmp")}, QDir::Files);
}

bool waitFor(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QThread::msleep(20);
    }
    return true;
}

class TerminationTest : public ::testing::TestWithParam<int> {};

TEST_P(TerminationTest, EndsLikeTheCloseBox)
{
    QTemporaryDir home, temp;
    ASSERT_TRUE(home.isValid() && temp.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    env.insert(QStringLiteral("TMPDIR"), temp.path());

    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(PLUVEXA_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    // The copy exists once start-up has run; give the window its first idle moment too.
    ASSERT_TRUE(waitFor([&] { return !tempCopies(temp.path()).isEmpty(); }, 20000));
    QThread::msleep(500);

    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), GetParam()), 0);
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(tempCopies(temp.path()).isEmpty()) << tempCopies(temp.path()).join(u' ').toStdString();

    QFile options(home.path() + QStringLiteral("/.config/tarnwick/Pluvexa/options.ini"));
    ASSERT_TRUE(options.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(options.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("[LASTDATA]")));
    EXPECT_TRUE(text.contains(QStringLiteral("重现期=2")));
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

} // namespace

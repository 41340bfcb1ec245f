/*
 * Forwards termination signals through a socket pair. The handler only writes the signal number as
 * one byte into one end, and a QSocketNotifier on the other end wakes the Qt event loop, where
 * readSignal() emits received(). The write end sits in a file-scope variable because a handler
 * gets no object.
 */
#include "platform/TerminationSignals.h"
#include "platform/AppError.h"

#include <QSocketNotifier>

#include <csignal>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The write end of the pipe, read by the async-signal-safe handler.
volatile sig_atomic_t g_writeFd = -1;

void onSignal(int signalNumber)
{
    // write() may change errno, so it is restored to keep the interrupted code's errno as it was.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    if (g_writeFd >= 0)
        [[maybe_unused]] const ssize_t written = ::write(g_writeFd, &byte, 1);
    errno = saved;
}

constexpr int HandledSignals[] = {SIGTERM, SIGINT, SIGHUP};

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, m_fds) != 0)
        throw AppError(QString::fromLocal8Bit(std::strerror(errno)));
    g_writeFd = m_fds[0];
    m_notifier = new QSocketNotifier(m_fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls the signal interrupts, instead of failing them with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int s : HandledSignals)
        ::sigaction(s, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    for (const int s : HandledSignals)
        std::signal(s, SIG_DFL);
    g_writeFd = -1;
    ::close(m_fds[0]);
    ::close(m_fds[1]);
}

void TerminationSignals::readSignal()
{
    unsigned char byte = 0;
    if (::read(m_fds[1], &byte, 1) == 1)
        emit received(byte);
}

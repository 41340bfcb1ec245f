#pragma once
// Turns SIGTERM, SIGINT and SIGHUP (a desktop logout, Ctrl+C in a terminal) into a Qt
// signal, so the program can end the normal way: last-used inputs saved, the temporary
// database copy deleted. One instance at a time; the handlers stay installed for the run.
#include <QObject>

class QSocketNotifier;

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

signals:
    void received(int signalNumber);

private:
    void readSignal();

    int m_fds[2] = {-1, -1};
    QSocketNotifier *m_notifier = nullptr;
};

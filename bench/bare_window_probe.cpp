// A bare Qt window of the same size: the yardstick for the program's start.
#include "probe_clock.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <functional>

int main(int argc, char *argv[])
{
    // Times taken before and after QApplication's construction split process launch from Qt's
    // set-up.
    const double atMain = msSinceLaunch();
    QApplication app(argc, argv);
    const double atApp = msSinceLaunch();
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Pluvexa")));
    window.resize(459, 611);
    window.show();
    // Re-queues itself with a zero timer until the native window is exposed, then prints the same
    // keys as the program's probe and quits.
    std::function<void()> poll = [&] {
        if (window.windowHandle() && window.windowHandle()->isExposed()) {
            std::printf("first-report-ms %.1f\nphase-main-ms %.1f\nphase-app-ms %.1f\n", msSinceLaunch(), atMain, atApp);
            std::fflush(stdout);
            app.quit();
            return;
        }
        QTimer::singleShot(0, &app, poll);
    };
    QTimer::singleShot(0, &app, poll);
    return app.exec();
}

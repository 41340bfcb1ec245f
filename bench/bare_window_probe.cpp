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
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Pluvexa")));
    window.resize(459, 611);
    window.show();
    std::function<void()> poll = [&] {
        if (window.windowHandle() && window.windowHandle()->isExposed()) {
            std::printf("first-report-ms %.1f\n", msSinceLaunch());
            std::fflush(stdout);
            app.quit();
            return;
        }
        QTimer::singleShot(0, &app, poll);
    };
    QTimer::singleShot(0, &app, poll);
    return app.exec();
}

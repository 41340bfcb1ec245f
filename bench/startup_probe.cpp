// The program's own start (as main.cpp) up to the first report shown in an exposed window;
// prints the milliseconds since launch, then the resident memory after a second of idling.
#include "app/UnitRozavOzad.h"
#include "platform/ProcessFormats.h"
#include "platform/widgets/QtDesktopOpener.h"
#include "platform/widgets/QtPrompter.h"
#include "probe_clock.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <functional>

int main(int argc, char *argv[])
{
    const double atMain = msSinceLaunch();
    QApplication app(argc, argv);
    const double atApp = msSinceLaunch();
    ProcessFormats::applyProcessFormats();
    QtPrompter prompter;
    QtDesktopOpener opener;
    TFormRozavOzad window(prompter, opener);
    if (window.startupEnded())
        return 1;
    const double atWindow = msSinceLaunch();
    window.show();
    std::function<void()> poll = [&] {
        if (window.windowHandle() && window.windowHandle()->isExposed() && !window.shownReport().isEmpty()) {
            std::printf("first-report-ms %.1f\nphase-main-ms %.1f\nphase-app-ms %.1f\nphase-window-ms %.1f\n",
                        msSinceLaunch(), atMain, atApp, atWindow);
            std::fflush(stdout);
            QTimer::singleShot(1000, &app, [&] {
                std::printf("idle-rss-kb %ld\n", residentKb());
                app.quit();
            });
            return;
        }
        QTimer::singleShot(0, &app, poll);
    };
    QTimer::singleShot(0, &app, poll);
    return app.exec();
}

#include "app/UnitRozavOzad.h"
#include "platform/ProcessFormats.h"
#include "platform/TerminationSignals.h"
#include "platform/widgets/QtDesktopOpener.h"
#include "platform/widgets/QtPrompter.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

namespace {
// Qt aborts with a long message when no display can be opened; say it in one line instead.
bool displayAvailable()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
        return true; // offscreen, vnc, …: no display needed
    if (platform.startsWith("wayland"))
        return !qgetenv("WAYLAND_DISPLAY").isEmpty();
    if (platform.startsWith("xcb"))
        return !qgetenv("DISPLAY").isEmpty();
    return !qgetenv("DISPLAY").isEmpty() || !qgetenv("WAYLAND_DISPLAY").isEmpty();
}
}

int main(int argc, char *argv[])
{
    if (!displayAvailable()) {
        std::fprintf(stderr, "Pluvexa: no display available; start it with: xvfb-run -a %s\n",
                     argc > 0 ? argv[0] : "pluvexa");
        return 1;
    }
    QApplication app(argc, argv);
    ProcessFormats::applyProcessFormats();

    QtPrompter prompter;
    QtDesktopOpener opener;
    TFormRozavOzad window(prompter, opener);
    if (window.startupEnded())
        return 0;
    prompter.setParent(&window);
    // A logout or Ctrl+C ends the program like the close box does.
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::received, &window, &QWidget::close);
    window.show();
    return app.exec();
}

#include "platform/widgets/QtDesktopOpener.h"

#include <QDesktopServices>

void QtDesktopOpener::open(const QUrl &url)
{
    // The desktop reports its own failures (no handler, missing file); nothing to add here.
    QDesktopServices::openUrl(url);
}

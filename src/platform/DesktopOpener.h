#pragma once
// Hands a document or an address to the desktop's default program (the manual, a saved
// picture, a web page). The real one calls QDesktopServices; tests record what was asked.
#include <QUrl>

class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;
    virtual void open(const QUrl &url) = 0;
};

#pragma once
// Opens documents and addresses with the desktop's default program.
#include "platform/DesktopOpener.h"

class QtDesktopOpener : public DesktopOpener {
public:
    void open(const QUrl &url) override;
};

#pragma once
// The character filter of the five input fields: typed characters other than backspace,
// "." and the digits never reach the field. Keys without a character (arrows, Home, Delete,
// Tab) are not characters and pass.
#include <QKeyEvent>

// True when the key press may reach the field.
inline bool EditFlowKAccepts(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return true;
    default:
        break;
    }
    const QString text = event.text();
    if (text.isEmpty())
        return true;
    if (text.size() != 1)
        return false;
    const char16_t c = text.at(0).unicode();
    return c == 8 || c == u'.' || (c >= u'0' && c <= u'9');
}

#pragma once
// The fonts of the main window. pluvexa-calc measures the report with windowFont() too, so
// its text and the window's come out the same.
#include <QFont>

namespace PluvexaFonts {
inline QFont pixelFont(const QString &family, int pixels)
{
    QFont f(family);
    f.setPixelSize(pixels);
    return f;
}
inline QFont windowFont() { return pixelFont(QStringLiteral("宋体"), 12); }
inline QFont memoFont() { return pixelFont(QStringLiteral("微软雅黑"), 12); }
}

// pluvexa-pictures: lays out one HTML text with Qt's rich-text engine and writes it as a
// black-and-white PNG of a fixed size. Fails when the text would not fit, so a picture is
// never cut off silently.
//
//   pluvexa-pictures --input 1.html --width 385 --height 273 --output 1.png
#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <QTextStream>

#include <cmath>
#include <cstdio>

namespace {
constexpr int Margin = 4; // white border around the text, in pixels

int fail(const QString &message)
{
    std::fprintf(stderr, "pluvexa-pictures: %s\n", qPrintable(message));
    return 1;
}
}

int main(int argc, char *argv[])
{
    // Renders without a display: the offscreen platform has the font database we need.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QString input, output;
    int width = 0, height = 0;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString &key = args[i];
        const QString &value = args[i + 1];
        if (key == QLatin1String("--input"))
            input = value;
        else if (key == QLatin1String("--output"))
            output = value;
        else if (key == QLatin1String("--width"))
            width = value.toInt();
        else if (key == QLatin1String("--height"))
            height = value.toInt();
        else
            return fail(QStringLiteral("unknown option %1").arg(key));
    }
    if (input.isEmpty() || output.isEmpty() || width <= 2 * Margin || height <= 2 * Margin)
        return fail(QStringLiteral("usage: --input FILE.html --width W --height H --output FILE.png"));

    QFile file(input);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(input));
    const QString html = QString::fromUtf8(file.readAll());

    // Hinted, unsmoothed glyphs: they survive the conversion to one bit per pixel, where
    // thresholded anti-aliased strokes would break up.
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(13);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);

    QTextDocument doc;
    doc.setDefaultFont(font);
    doc.setDocumentMargin(0);
    doc.setDefaultStyleSheet(QStringLiteral("body{color:#000;} p{margin-top:2px;margin-bottom:2px;}"
                                            "th,td{border-color:#000;}"));
    doc.setHtml(html);
    doc.setTextWidth(width - 2 * Margin);

    const QSizeF used = doc.documentLayout()->documentSize();
    const int needed = int(std::ceil(used.height())) + 2 * Margin;
    if (needed > height)
        return fail(QStringLiteral("%1 needs %2 pixels of height, the picture has %3")
                        .arg(input).arg(needed).arg(height));
    if (std::ceil(used.width()) > width - 2 * Margin)
        return fail(QStringLiteral("%1 is %2 pixels wide, more than the picture's %3")
                        .arg(input).arg(std::ceil(used.width())).arg(width - 2 * Margin));

    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.translate(Margin, Margin);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, Qt::black);
        doc.documentLayout()->draw(&painter, context);
    }
    // Black and white: one bit per pixel, no dithering.
    const QImage mono = image.convertToFormat(QImage::Format_Mono,
                                              Qt::MonoOnly | Qt::ThresholdDither | Qt::AvoidDither);
    if (!mono.save(output, "PNG"))
        return fail(QStringLiteral("cannot write %1").arg(output));
    return 0;
}

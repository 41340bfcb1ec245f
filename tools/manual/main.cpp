// pluvexa-manual: typesets the user manual (HTML with pictures) into a PDF with Qt's own
// PDF writer, numbering the pages. Fails when a picture the text refers to cannot be loaded, so a manual with a
// hole in it is never shipped.
//
//   pluvexa-manual --input docs/manual/manual.html --output bin/软件说明书Ver1.00.pdf
#include <QFileInfo>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

#include <cstdio>

namespace {
int fail(const QString &message)
{
    std::fprintf(stderr, "pluvexa-manual: %s\n", qPrintable(message));
    return 1;
}

// Every picture the document refers to, as written in its src attribute.
QStringList imageNames(const QTextDocument &doc)
{
    QStringList names;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                names << format.toImageFormat().name();
        }
    return names;
}
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QString input, output;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--input"))
            input = args[i + 1];
        else if (args[i] == QLatin1String("--output"))
            output = args[i + 1];
        else
            return fail(QStringLiteral("unknown option %1").arg(args[i]));
    }
    if (input.isEmpty() || output.isEmpty())
        return fail(QStringLiteral("usage: --input FILE.html --output FILE.pdf"));

    QFile file(input);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(input));

    QTextDocument doc;
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(14); // 10.5 pt at 96 dpi
    doc.setDefaultFont(font);
    doc.setDefaultStyleSheet(QStringLiteral(
        "h1{font-size:20pt;} h2{font-size:14pt;margin-top:14px;} h3{font-size:11.5pt;}"
        "p{margin-top:3px;margin-bottom:3px;line-height:130%;} th{background-color:#e8e8e8;}"
        "pre{font-size:9pt;}"));
    // Pictures are named relative to the manual's own folder.
    doc.setBaseUrl(QUrl::fromLocalFile(QFileInfo(input).absolutePath() + QLatin1Char('/')));
    doc.setHtml(QString::fromUtf8(file.readAll()));

    for (const QString &name : imageNames(doc)) {
        const QVariant picture = doc.resource(QTextDocument::ImageResource, QUrl(name));
        if (!picture.isValid() || picture.value<QImage>().isNull())
            return fail(QStringLiteral("%1: picture %2 cannot be loaded").arg(input, name));
    }

    QPdfWriter writer(output);
    writer.setTitle(doc.metaInformation(QTextDocument::DocumentTitle));
    writer.setCreator(QStringLiteral("TarnwickPluvexa"));
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(20, 18, 20, 12), QPageLayout::Millimeter));

    // Laid out in 96-dpi units, as on screen, so that picture widths given in pixels keep
    // their on-screen size; the painter scales up to the writer's resolution. The bottom
    // of every page is kept free for the page number.
    const double scale = writer.resolution() / 96.0;
    const QRectF paper = writer.pageLayout().paintRect(QPageLayout::Point);
    const double footer = 28;
    const QSizeF page(paper.width() * 96.0 / 72.0, paper.height() * 96.0 / 72.0 - footer);
    doc.setPageSize(page);

    QPainter painter;
    if (!painter.begin(&writer))
        return fail(QStringLiteral("cannot write %1").arg(output));
    painter.scale(scale, scale);
    // Sizes in pixels of the 96-dpi layout: a point size would be resolved once more
    // against the writer's resolution under the scaled painter.
    QFont footerFont = font;
    footerFont.setPixelSize(12);
    const int pages = doc.pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            writer.newPage();
        painter.save();
        painter.translate(0, -i * page.height());
        doc.drawContents(&painter, QRectF(0, i * page.height(), page.width(), page.height()));
        painter.restore();
        painter.setFont(footerFont);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, page.height(), page.width(), footer), Qt::AlignHCenter | Qt::AlignBottom,
                         QStringLiteral("— %1 / %2 —").arg(i + 1).arg(pages));
    }
    painter.end();
    if (!QFileInfo(output).exists() || QFileInfo(output).size() == 0)
        return fail(QStringLiteral("cannot write %1").arg(output));
    return 0;
}

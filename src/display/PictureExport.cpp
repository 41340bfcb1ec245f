/*
 * Runs the picture export: ask the chooser for a name and type, force the extension of the chosen
 * type, write the panel's pixels, and open the written file through the opener. The format follows
 * the final extension, so the type picked in the dialog overrides the menu entry's tag.
 */
#include "display/PictureExport.h"

#include "display/PictureFileChooser.h"
#include "platform/AppError.h"
#include "platform/DesktopOpener.h"

#include <QImage>
#include <QImageWriter>
#include <QPixmap>
#include <QUrl>
#include <QWidget>

namespace {

const char *const TypeExtensions[] = {".bmp", ".jpg", ".png"};

QString typeExtension(int index)
{
    // Tags outside 1-3 give no extension.
    return index >= 1 && index <= 3 ? QString::fromLatin1(TypeExtensions[index - 1]) : QString();
}

} // namespace

PictureExport::PictureExport(QWidget *panel, PictureFileChooser &chooser, DesktopOpener &opener)
    : m_panel(panel), m_chooser(chooser), m_opener(opener)
{
}

QString PictureExport::defaultFileName(int tag, const QString &province, const QString &city, const QString &formulaText)
{
    return QStringLiteral("暴雨强度公式[%1-%2-%3]").arg(province, city, formulaText) + typeExtension(tag);
}

QString PictureExport::withTypeExtension(const QString &fileName, int typeIndex)
{
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // Only a dot after the last slash counts as an extension: "/a.b/c" with type 3 becomes
    // "/a.b/c.png", and "x.jpg" with type 3 becomes "x.png".
    const QString base = dot > slash ? fileName.left(dot) : fileName;
    return base + typeExtension(typeIndex);
}

void PictureExport::BMP1Click(int tag, const QString &province, const QString &city, const QString &formulaText)
{
    const auto choice = m_chooser.choose(m_panel ? m_panel->window() : nullptr,
                                         defaultFileName(tag, province, city, formulaText), tag);
    // Cancel or a blank name ends the command without writing or opening anything.
    if (!choice || choice->fileName.trimmed().isEmpty())
        return;
    const QString path = withTypeExtension(choice->fileName, choice->typeIndex);
    // The opener runs only after the write returned; a write failure raises AppError and skips it.
    if (SaveFormulaImage(m_panel, path))
        m_opener.open(QUrl::fromLocalFile(path));
}

bool PictureExport::SaveFormulaImage(QWidget *panel, const QString &path)
{
    QImage image = panel->grab().toImage();
    // On a high-density screen the grab holds more device pixels than the panel has.
    if (image.size() != panel->size())
        image = image.scaled(panel->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // RGB888 drops any alpha channel for 24 bits per pixel, and a device pixel ratio of 1 makes
    // the saved pixels match the panel size.
    image = image.convertToFormat(QImage::Format_RGB888);
    image.setDevicePixelRatio(1.0);

    // Case-insensitive match of the last extension, so .Png and .PNG both write PNG.
    const QString suffix = path.mid(path.lastIndexOf(QLatin1Char('.'))).toUpper();
    QByteArray format;
    if (suffix == QLatin1String(".BMP"))
        format = "bmp";
    else if (suffix == QLatin1String(".JPG"))
        format = "jpeg";
    else if (suffix == QLatin1String(".PNG"))
        format = "png";
    else
        return true;

    QImageWriter writer(path, format);
    if (format == "jpeg")
        writer.setQuality(90);
    if (!writer.write(image))
        throw AppError(writer.errorString());
    return true;
}

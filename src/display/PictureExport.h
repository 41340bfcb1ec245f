#pragma once
// Saving the formula panel as a picture (BMP, JPEG or PNG) and opening it with the desktop's
// default program. The file type chosen in the save dialog, not the menu entry, decides
// the format.
#include <QString>

class DesktopOpener;
class PictureFileChooser;
class QWidget;

class PictureExport {
public:
    PictureExport(QWidget *panel, PictureFileChooser &chooser, DesktopOpener &opener);

    // The menu command; tag 1 BMP, 2 JPG, 3 PNG presets the dialog's name and type.
    // Raises AppError when the file cannot be written (then nothing is opened).
    void BMP1Click(int tag, const QString &province, const QString &city, const QString &formulaText);

    // Writes the panel's pixels, at its current size, 24 bits per pixel, in the format of
    // the path's extension (.bmp, .jpg, .png in any case; any other writes nothing).
    // Returns true; raises AppError with the writer's message when writing fails.
    static bool SaveFormulaImage(QWidget *panel, const QString &path);

    // "暴雨强度公式[province-city-formula]" + ".bmp", ".jpg" or ".png" by tag.
    static QString defaultFileName(int tag, const QString &province, const QString &city, const QString &formulaText);
    // The name with its extension replaced by (or given) the extension of the type.
    static QString withTypeExtension(const QString &fileName, int typeIndex);

private:
    QWidget *m_panel;
    PictureFileChooser &m_chooser;
    DesktopOpener &m_opener;
};

/*
 * Configures a save dialog for the three picture types and turns its result into a file name and a
 * 1-based type index.
 */
#include "display/PictureFileChooser.h"

#include <QFileDialog>
#include <memory>

namespace {
QStringList typeFilters()
{
    return {QStringLiteral("位图文件 (*.bmp)"), QStringLiteral("JPG文件 (*.jpg)"), QStringLiteral("PNG文件 (*.png)")};
}
} // namespace

std::optional<PictureFileChoice> QtPictureFileChooser::choose(QWidget *parent, const QString &defaultName, int typeIndex)
{
    std::unique_ptr<QFileDialog> local;
    // A kept dialog is reused, so every setting is reapplied on each call; a temporary one is
    // deleted on return.
    if (!m_dialog)
        local = std::make_unique<QFileDialog>(parent);
    QFileDialog &dialog = m_dialog ? *m_dialog : *local;
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(typeFilters());
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (typeIndex >= 1 && typeIndex <= 3)
        dialog.selectNameFilter(typeFilters().at(typeIndex - 1));
    dialog.selectFile(defaultName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // A selected filter not in the list gives index 0, which later yields no extension.
    return PictureFileChoice{dialog.selectedFiles().first(), int(typeFilters().indexOf(dialog.selectedNameFilter())) + 1};
}

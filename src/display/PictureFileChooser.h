#pragma once
// The save dialog of the formula picture: a name and one of the three picture types.
// The real one is a QFileDialog that asks before overwriting; tests answer directly.
#include <QString>
#include <optional>

class QWidget;

struct PictureFileChoice {
    QString fileName;
    int typeIndex = 0; // 1 "位图文件", 2 "JPG文件", 3 "PNG文件": the type selected when the dialog closed
};

class PictureFileChooser {
public:
    virtual ~PictureFileChooser() = default;
    // Shows the dialog with `defaultName` and type `typeIndex` selected; nothing on cancel.
    virtual std::optional<PictureFileChoice> choose(QWidget *parent, const QString &defaultName, int typeIndex) = 0;
};

class QFileDialog;

// The dialog the program shows: the window's kept save dialog (FileSaveDialog1), so that it
// remembers its folder, or a new one each time when none is given.
class QtPictureFileChooser : public PictureFileChooser {
public:
    explicit QtPictureFileChooser(QFileDialog *dialog = nullptr) : m_dialog(dialog) {}
    std::optional<PictureFileChoice> choose(QWidget *parent, const QString &defaultName, int typeIndex) override;

private:
    QFileDialog *m_dialog;
};

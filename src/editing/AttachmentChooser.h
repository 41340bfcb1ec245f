#pragma once
// Chooses the files to attach to a shared formula. The dialog's "+" asks it; the real one
// shows an open-file dialog, tests return prepared paths.
#include <QStringList>

class QWidget;

class AttachmentChooser {
public:
    virtual ~AttachmentChooser() = default;
    // Full paths of the chosen files in the order chosen; empty when the user cancels.
    virtual QStringList chooseFiles(QWidget *parent) = 0;
};

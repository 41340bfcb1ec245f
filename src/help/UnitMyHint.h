#pragma once
// The parameter picture window: one explanatory picture per input button, chosen by the
// button's tag (1 return period, 2 duration, 3 k, 4 catchment area, 5 runoff coefficient).
// The window takes the size of the picture it shows; a click on the picture closes it.
#include <QDialog>

class QLabel;

class TFormMyHint : public QDialog {
    Q_OBJECT
public:
    // The owner is the main window: the window is centred over it and freed with it.
    explicit TFormMyHint(QWidget *owner);

    // Picture controls; each carries the tag of its parameter in the property "tag".
    QLabel *Image1;
    QLabel *Image2;
    QLabel *Image3;
    QLabel *Image4;
    QLabel *Image5;

    // Caption := buttonCaption without its last character (the colon); shows only the
    // picture whose tag is tag, at its own size. False when no picture has that tag.
    bool arrange(int tag, const QString &buttonCaption);

public slots:
    void Image1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// SpeedButton1Click: creates the window on first use (owned by owner), arranges it for the
// button's tag and caption and shows it modally; returns when it is closed. A tag without
// a picture shows nothing.
void showParameterPicture(TFormMyHint *&instance, QWidget *owner, int tag, const QString &buttonCaption);

// The same for an owner that keeps no pointer of its own: the window is found again among
// the owner's children.
void showParameterPicture(QWidget *owner, int tag, const QString &buttonCaption);

/*
 * Shows one of five resource pictures in a dialog that takes the picture's size, and closes the
 * dialog when the picture is clicked. Each picture label is hidden at creation and carries its tag
 * as a property. arrange hides every tagged label and shows only the requested one. The dialog
 * filters the labels' mouse releases to close itself. showParameterPicture creates the window on
 * first use with the owner as its parent; the owner-only overload finds that window again among
 * the owner's children.
 */
#include "help/UnitMyHint.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>

namespace {
const char TagProperty[] = "tag";

QLabel *addPicture(QDialog *window, int tag)
{
    auto *image = new QLabel(window);
    image->setObjectName(QStringLiteral("Image%1").arg(tag));
    // The property lets arrange and eventFilter tell picture labels apart from any other child.
    image->setProperty(TagProperty, tag);
    const QPixmap picture(QStringLiteral(":/help/pictures/%1.png").arg(tag));
    image->setPixmap(picture);
    image->resize(picture.size()); // sizes itself to its picture
    image->hide();
    // The dialog sees the label's events, so a click anywhere on the picture closes the window.
    image->installEventFilter(window);
    return image;
}
}

TFormMyHint::TFormMyHint(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FormMyHint"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    Image1 = addPicture(this, 1);
    Image2 = addPicture(this, 2);
    Image3 = addPicture(this, 3);
    Image4 = addPicture(this, 4);
    Image5 = addPicture(this, 5);
}

bool TFormMyHint::arrange(int tag, const QString &buttonCaption)
{
    QLabel *chosen = nullptr;
    // Every tagged label is hidden, so a picture shown on an earlier call does not stay visible.
    for (QLabel *image : findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        const QVariant imageTag = image->property(TagProperty);
        if (!imageTag.isValid())
            continue;
        if (imageTag.toInt() == tag)
            chosen = image;
        image->hide();
    }
    if (!chosen)
        return false;

    // Drops the last character, e.g. "Duration:" becomes "Duration". The isEmpty guard keeps an
    // empty caption empty, because chopped needs n to be no larger than the length.
    setWindowTitle(buttonCaption.chopped(buttonCaption.isEmpty() ? 0 : 1));
    const QSize size = chosen->pixmap().size();
    setFixedSize(size);
    chosen->setGeometry(0, 0, size.width(), size.height());
    chosen->show();
    chosen->raise();
    return true;
}

void TFormMyHint::Image1Click()
{
    accept();
}

bool TFormMyHint::eventFilter(QObject *watched, QEvent *event)
{
    // Only a release on a tagged label counts; returning true consumes the event.
    if (event->type() == QEvent::MouseButtonRelease && watched->property(TagProperty).isValid()) {
        Image1Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void showParameterPicture(TFormMyHint *&instance, QWidget *owner, int tag, const QString &buttonCaption)
{
    if (!instance)
        instance = new TFormMyHint(owner);
    if (instance->arrange(tag, buttonCaption))
        instance->exec();
}

void showParameterPicture(QWidget *owner, int tag, const QString &buttonCaption)
{
    // Null on the first call, so the other overload creates the window. Its parent is owner, so
    // later calls find it here.
    TFormMyHint *instance = owner->findChild<TFormMyHint *>(QString(), Qt::FindDirectChildrenOnly);
    showParameterPicture(instance, owner, tag, buttonCaption);
}

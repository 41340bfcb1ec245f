#pragma once
// A small balloon of our own for input errors: an icon, a text, a pointer toward a
// rectangle on the screen; it hides itself after a given time or on a click.
#include <QIcon>
#include <QRect>
#include <QTimer>
#include <QWidget>

class BalloonHint : public QWidget {
    Q_OBJECT
public:
    enum class Icon { None, Information, Warning, Error };

    explicit BalloonHint(QWidget *parent = nullptr);

    // Shows the balloon pointing at targetScreenRect (screen coordinates) and hides it
    // after hideAfterMs milliseconds (0: stays until hidden or clicked). An earlier
    // balloon is replaced.
    void showHint(const QString &text, const QRect &targetScreenRect, int hideAfterMs,
                  Icon icon = Icon::Error, const QString &title = QString());
    void hideHint();

    QString text() const { return m_text; }
    QString title() const { return m_title; }
    Icon icon() const { return m_icon; }
    QRect targetRect() const { return m_target; }
    // The tip of the pointer, in screen coordinates.
    QPoint pointerTip() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void layoutAround();
    QSize contentSize() const;

    QString m_text;
    QString m_title;
    Icon m_icon = Icon::None;
    QRect m_target;
    bool m_pointerUp = true; // balloon below the target, pointer on its top edge
    int m_pointerX = 0;      // pointer tip x, widget coordinates
    QTimer m_hideTimer;
};

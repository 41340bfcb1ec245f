/*
 * Draws a tooltip-coloured rounded box with a triangular pointer, laid out beside a target
 * rectangle given in screen coordinates. showHint() stores the content, and layoutAround()
 * measures it with contentSize() and chooses the side and the pointer's x. The window is then
 * shown and the single-shot hide timer is started, while paintEvent() draws from the same state.
 * The frameless tool-tip window is shown without activation and takes no focus.
 */
#include "platform/widgets/BalloonHint.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>
#include <QToolTip>

namespace {
constexpr int kPointerHeight = 10;
constexpr int kPointerHalfWidth = 8;
constexpr int kPadding = 8;
constexpr int kIconSize = 16;
constexpr int kMaxTextWidth = 320;
}

BalloonHint::BalloonHint(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("BalloonHint1"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, &BalloonHint::hideHint);
}

void BalloonHint::showHint(const QString &text, const QRect &targetScreenRect, int hideAfterMs,
                           Icon icon, const QString &title)
{
    m_text = text;
    m_title = title;
    m_icon = icon;
    m_target = targetScreenRect;
    // Stopping first keeps a timer left from an earlier balloon from hiding this one early.
    m_hideTimer.stop();
    layoutAround();
    show();
    update();
    if (hideAfterMs > 0)
        m_hideTimer.start(hideAfterMs);
}

void BalloonHint::hideHint()
{
    m_hideTimer.stop();
    hide();
}

QPoint BalloonHint::pointerTip() const
{
    const int y = m_pointerUp ? 0 : height() - 1;
    return mapToGlobal(QPoint(m_pointerX, y));
}

QSize BalloonHint::contentSize() const
{
    const QFontMetrics fm(font());
    // Text wraps at 320 pixels; the 10000-pixel height only leaves room for any number of wrapped
    // lines.
    QRect textRect = fm.boundingRect(QRect(0, 0, kMaxTextWidth, 10000), Qt::TextWordWrap, m_text);
    int w = textRect.width();
    int h = textRect.height();
    if (!m_title.isEmpty()) {
        QFont bold = font();
        bold.setBold(true);
        const QFontMetrics bfm(bold);
        w = qMax(w, bfm.horizontalAdvance(m_title));
        // Title and text are stacked with 2 pixels between them, the same offset paintEvent uses.
        h += bfm.height() + 2;
    }
    if (m_icon != Icon::None) {
        w += kIconSize + kPadding;
        h = qMax(h, kIconSize);
    }
    return QSize(w + 2 * kPadding, h + 2 * kPadding);
}

void BalloonHint::layoutAround()
{
    const QSize body = contentSize();
    // The width is at least the pointer's base plus padding, and the pointer adds kPointerHeight
    // to the height.
    const QSize total(qMax(body.width(), 2 * kPointerHalfWidth + 2 * kPadding),
                      body.height() + kPointerHeight);
    // The pointer aims at most 24 pixels in from the target's left edge, so a wide field gets a
    // pointer near its start.
    const QPoint anchor(m_target.left() + qMin(m_target.width() / 2, 24), m_target.bottom());

    QScreen *screen = QGuiApplication::screenAt(m_target.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);

    // Below the target when there is room, else above it.
    m_pointerUp = anchor.y() + total.height() <= avail.bottom() + 1;
    // Example: a target at (100, 200) of 200×20 on a 1920×1080 screen, with a 150×50 balloon. The
    // anchor is (124, 219), and 219 + 50 ≤ 1080, so the balloon goes below. That gives tip y 220,
    // left 124 − 16 = 108, top 220, and pointer x 124 − 108 = 16, inside the bound 10 to 140.
    const int tipY = m_pointerUp ? m_target.bottom() + 1 : m_target.top() - 1;
    int left = anchor.x() - kPadding - kPointerHalfWidth;
    // Keeps the balloon inside the screen horizontally; on a screen narrower than the balloon, it
    // starts at the left edge.
    left = qBound(avail.left(), left, qMax(avail.left(), avail.right() + 1 - total.width()));
    const int top = m_pointerUp ? tipY : tipY - total.height() + 1;
    // After any shift the pointer still aims at the anchor, but its base stays clear of the box's
    // rounded corners.
    m_pointerX = qBound(kPointerHalfWidth + 2, anchor.x() - left, total.width() - kPointerHalfWidth - 2);
    setGeometry(QRect(QPoint(left, top), total));
}

void BalloonHint::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body = m_pointerUp
        ? QRectF(0.5, kPointerHeight + 0.5, width() - 1.0, height() - kPointerHeight - 1.0)
        : QRectF(0.5, 0.5, width() - 1.0, height() - kPointerHeight - 1.0);

    QPainterPath path;
    path.addRoundedRect(body, 5, 5);
    QPolygonF pointer;
    // The triangle's base overlaps the box by one pixel, so the union leaves no seam between them.
    if (m_pointerUp)
        pointer << QPointF(m_pointerX - kPointerHalfWidth, body.top() + 1) << QPointF(m_pointerX, 0.5)
                << QPointF(m_pointerX + kPointerHalfWidth, body.top() + 1);
    else
        pointer << QPointF(m_pointerX - kPointerHalfWidth, body.bottom() - 1)
                << QPointF(m_pointerX, height() - 0.5)
                << QPointF(m_pointerX + kPointerHalfWidth, body.bottom() - 1);
    QPainterPath tip;
    tip.addPolygon(pointer);
    tip.closeSubpath();
    path = path.united(tip);

    const QPalette pal = QToolTip::palette();
    p.setPen(QPen(pal.color(QPalette::ToolTipText), 1));
    p.setBrush(pal.color(QPalette::ToolTipBase));
    p.drawPath(path);

    QRect content = body.toRect().adjusted(kPadding, kPadding, -kPadding, -kPadding);
    if (m_icon != Icon::None) {
        QStyle::StandardPixmap sp = QStyle::SP_MessageBoxInformation;
        if (m_icon == Icon::Warning)
            sp = QStyle::SP_MessageBoxWarning;
        else if (m_icon == Icon::Error)
            sp = QStyle::SP_MessageBoxCritical;
        const QIcon ic = style()->standardIcon(sp, nullptr, this);
        ic.paint(&p, QRect(content.topLeft(), QSize(kIconSize, kIconSize)));
        content.setLeft(content.left() + kIconSize + kPadding);
    }
    p.setPen(pal.color(QPalette::ToolTipText));
    if (!m_title.isEmpty()) {
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        const QFontMetrics bfm(bold);
        p.drawText(content, Qt::AlignLeft | Qt::AlignTop, m_title);
        content.setTop(content.top() + bfm.height() + 2);
        p.setFont(font());
    }
    p.drawText(content, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_text);
}

void BalloonHint::mousePressEvent(QMouseEvent *)
{
    hideHint();
}

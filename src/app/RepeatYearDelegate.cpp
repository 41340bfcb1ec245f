/*
 * Draws each repeat-period item by hand and sets its row height to the font's line height plus two
 * pixels.
 */
#include "app/RepeatYearDelegate.h"

#include <QPainter>

void RepeatYearDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette &pal = option.palette;
    painter->save();
    // Only selection changes the colours; hover and focus draw like other rows.
    painter->fillRect(option.rect, selected ? pal.highlight() : pal.base());
    painter->setFont(option.font);
    painter->setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
    painter->drawText(option.rect, Qt::AlignHCenter | Qt::AlignTop, index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QSize RepeatYearDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // The width stays the base delegate's; a 14-pixel line height gives 16.
    s.setHeight(option.fontMetrics.height() + 2);
    return s;
}

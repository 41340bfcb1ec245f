/*
 * Row height comes from the font; the width stays standard.
 */
#include "app/FixedRowDelegate.h"

#include <QFontInfo>

int FixedRowDelegate::rowHeightFor(const QFont &font)
{
    // Integer division drops the fraction: 13 pixels gives 19.
    return QFontInfo(font).pixelSize() * 3 / 2;
}

QSize FixedRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    s.setHeight(rowHeightFor(option.font));
    return s;
}

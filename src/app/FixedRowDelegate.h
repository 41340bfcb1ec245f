#pragma once
// List box rows of a fixed height: 1.5 times the pixel height of the list's font, fraction
// dropped (18 pixels for a 12-pixel font). The standard item drawing paints each row.
#include <QStyledItemDelegate>

class FixedRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static int rowHeightFor(const QFont &font);
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

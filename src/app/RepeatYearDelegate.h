#pragma once
// Items of ComboBoxRepeatYear (ComboBoxRepeatYearDrawItem): the row filled with the brush of
// the item's state, the text in the list's font centred horizontally, at the top of the row.
#include <QStyledItemDelegate>

class RepeatYearDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

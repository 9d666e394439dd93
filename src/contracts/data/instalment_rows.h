#pragma once
// The drawing of the contract screens' instalment and property-amount lists: each column's
// text inside its header section with a margin of 2 pixels, aligned as the item says (left
// when it says nothing), cut with an ellipsis when it does not fit.

#include <QStyledItemDelegate>

class TDesenhoLinhaParcela : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

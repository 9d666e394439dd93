/*
 * Paints a cell in two passes: the style draws it without text, then the text is drawn inside the
 * narrowed rectangle.
 */
#include "contracts/data/instalment_rows.h"

#include <QPainter>
#include <QStyle>
#include <QWidget>

void TDesenhoLinhaParcela::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    const QString texto = o.text;
    // Emptied once texto holds the copy; otherwise the style would draw the text as well and it
    // would show twice.
    o.text.clear();
    const QWidget *w = option.widget;
    QStyle *estilo = w ? w->style() : nullptr;
    if (estilo)
        estilo->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
    const QRect area = option.rect.adjusted(2, 0, -2, 0);
    // restore puts the painter's old pen back, so this cell's colour does not carry over.
    painter->save();
    painter->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    const Qt::Alignment alinhamento = index.data(Qt::TextAlignmentRole).isValid()
                                          ? Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt())
                                          : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
    painter->drawText(area, int(alinhamento), o.fontMetrics.elidedText(texto, Qt::ElideRight, area.width()));
    painter->restore();
}


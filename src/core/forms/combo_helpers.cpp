/*
 * Both fill routines go through one loader, which rebuilds the list from the query and leaves the
 * choice of item to the same two selection routines that windows can call directly. Those emit
 * activated themselves, so a fill can run the window's handler while the query is still open. A
 * special first item is recognised by its negative key alone when selecting, reading and painting,
 * so ordinary rows need keys of 0 or more.
 */
#include "core/forms/combo_helpers.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QStyle>

namespace {

struct ItemEspecial
{
    const char *texto;
    int chave;
};

// Index = kind.
const ItemEspecial kItensEspeciais[] = {
    {"", 0},
    {"< Nenhuma >", -1},
    {"< Nenhum >", -2},
    {"< Todos >", -3},
    {"< Todas >", -4},
    {"< Novo >", -5},
    {"< Nova >", -6},
    {" ", -7},
};

// Guards each index into kItensEspeciais: kind 0 has a row there but is turned away here, and a
// kind such as 8 or -1 never reaches the array.
bool temItemEspecial(int tipo)
{
    return tipo >= 1 && tipo <= 7;
}

// The window's change handler hangs on activated (see the header).
void executaMudanca(QComboBox *combo)
{
    Q_EMIT combo->activated(combo->currentIndex());
}

void preenche(Query &dataSet, QComboBox *combo, int tipo, int chave, bool filiais)
{
    combo->clear();
    if (temItemEspecial(tipo))
        combo->addItem(fgTextoItemEspecial(tipo), fgChaveItemEspecial(tipo));
    if (filiais)
        combo->addItem(QStringLiteral("MATRIZ"), 0);
    if (dataSet.active())
        dataSet.first();
    else
        dataSet.open();
    while (!dataSet.eof()) {
        const QString texto = dataSet.field(1).asString();
        combo->addItem(filiais ? texto.toUpper() : texto, dataSet.field(0).asInteger());
        dataSet.next();
    }
    // A combo just filled has nothing selected, whatever Qt chose while items were added.
    combo->setCurrentIndex(-1);
    if (chave >= 1)
        fgSelecionaItemCombo(combo, chave);
    else if (tipo != 7)
        fgSelecionaPrimeiroItemCombo(combo);
    dataSet.close();
}

} // namespace

QString fgTextoItemEspecial(int tipo)
{
    return temItemEspecial(tipo) ? QString::fromUtf8(kItensEspeciais[tipo].texto) : QString();
}

int fgChaveItemEspecial(int tipo)
{
    return temItemEspecial(tipo) ? kItensEspeciais[tipo].chave : 0;
}

void fgCarregaCombo(Query &dataSet, QComboBox *combo, int tipo, int chave)
{
    preenche(dataSet, combo, tipo, chave, false);
}

void fgCarregaComboFiliais(Query &query, QComboBox *combo, int tipo, int chave)
{
    preenche(query, combo, tipo, chave, true);
}

int fgChaveItemCombo(const QComboBox *combo, int index)
{
    if (index < 0 || index >= combo->count())
        return 0;
    return combo->itemData(index).toInt();
}

int fgPegaChaveCombo(const QComboBox *combo)
{
    const int index = combo->currentIndex();
    if (index < 0)
        return -1;
    const int chave = fgChaveItemCombo(combo, index);
    // Only the first item can be the special one.
    if (index == 0 && chave < 0)
        return -1;
    return chave;
}

void fgSelecionaItemCombo(QComboBox *combo, int chave)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (fgChaveItemCombo(combo, i) == chave) {
            combo->setCurrentIndex(i);
            break;
        }
    }
    executaMudanca(combo);
}

void fgSelecionaPrimeiroItemCombo(QComboBox *combo)
{
    if (combo->count() == 1 || (combo->count() > 1 && fgChaveItemCombo(combo, 0) < 0)) {
        combo->setCurrentIndex(0);
        executaMudanca(combo);
    }
}

void fgDesenhaItemCombo(QPainter *painter, const QComboBox *combo, int index, const QRect &rect, bool selecionado)
{
    const QPalette &pal = combo->palette();
    painter->save();
    painter->fillRect(rect, selecionado ? pal.highlight() : pal.base());
    QRect area = rect;
    // The background was filled before this narrowing, so the highlight still spans the full width
    // and only the text keeps clear of the scroll bar.
    area.setWidth(area.width() - combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo));
    painter->setPen(selecionado ? pal.highlightedText().color() : pal.text().color());
    painter->setFont(combo->font());
    const QString texto = combo->itemText(index);
    if (fgChaveItemCombo(combo, index) < 0) {
        painter->drawText(area, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, texto);
    } else {
        area.setLeft(area.left() + 2);
        painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, texto);
    }
    painter->restore();
}

KeyedComboDelegate::KeyedComboDelegate(QComboBox *combo) : QStyledItemDelegate(combo), m_combo(combo) {}

void KeyedComboDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    fgDesenhaItemCombo(painter, m_combo, index.row(), option.rect, option.state & QStyle::State_Selected);
}

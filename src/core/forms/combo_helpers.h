#pragma once
// Keyed combos: a QComboBox whose items carry an integer key as item data, filled from a
// query whose first column is the key and whose second is the text. The first item can
// be a special item with a negative key ("< Todos >", "< Nenhum >" ...), chosen by the
// kind given when the combo is filled:
//   0 none, 1 "< Nenhuma >" -1, 2 "< Nenhum >" -2, 3 "< Todos >" -3, 4 "< Todas >" -4,
//   5 "< Novo >" -5, 6 "< Nova >" -6, 7 " " -7.
//
// A window's change handler for a combo is connected to QComboBox::activated, which Qt
// sends only for the user's own choice. The routines below that select an item
// programmatically send activated themselves, so the handler also runs then (with -1
// when nothing is selected). Windows must not hang their handler on currentIndexChanged,
// or it would run twice.

#include "platform/db/query.h"

#include <QRect>
#include <QStyledItemDelegate>

class QComboBox;
class QPainter;

// The text and key of the special first item of a kind; an empty text for kind 0 and for
// unknown kinds (no special item).
QString fgTextoItemEspecial(int tipo);
int fgChaveItemEspecial(int tipo);

// Clears the combo, adds the special item of the kind and one item per row of the query
// (text of the second column, key of the first), then selects the key when it is 1 or
// more, nothing for kind 7, otherwise the first item when it is special or the only one.
// Opens the query (or goes back to its first row when it is open) and closes it at the end.
void fgCarregaCombo(Query &dataSet, QComboBox *combo, int tipo, int chave);

// The same for branches: "MATRIZ" (key 0, the head office) right after the special item,
// every branch name in upper case.
void fgCarregaComboFiliais(Query &query, QComboBox *combo, int tipo, int chave);

// The key of the selected item; -1 when nothing or the special first item is selected.
int fgPegaChaveCombo(const QComboBox *combo);

// The key an item carries (0 for an item without one).
int fgChaveItemCombo(const QComboBox *combo, int index);

// Selects the first item with the key (the selection stays as it was when none has it)
// and runs the combo's change handler.
void fgSelecionaItemCombo(QComboBox *combo, int chave);

// Selects item 0 and runs the change handler, only when the combo holds exactly one item
// or its first item is a special one; otherwise does nothing.
void fgSelecionaPrimeiroItemCombo(QComboBox *combo);

// Paints one item of a keyed combo's list: background filled, the rectangle narrowed by
// the width of a vertical scroll bar, the text vertically centred; the special item is
// also centred horizontally, any other item starts 2 pixels inside the left edge.
void fgDesenhaItemCombo(QPainter *painter, const QComboBox *combo, int index, const QRect &rect,
                        bool selecionado = false);

// The item delegate that draws a keyed combo's list with fgDesenhaItemCombo:
//   combo->setItemDelegate(new KeyedComboDelegate(combo));
class KeyedComboDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit KeyedComboDelegate(QComboBox *combo);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QComboBox *m_combo;
};

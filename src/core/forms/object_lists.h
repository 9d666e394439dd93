#pragma once
// Objects that windows hang on list entries, list-view items and tree nodes, owned through
// them and freed in one shared way when the list is emptied. An object hung on a widget
// item derives from ItemObject and sits in the item's column 0 under kObjetoItemRole.

#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>

class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QListWidgetItem;

// Anything a window hangs on an item and owns through it.
class ItemObject
{
public:
    virtual ~ItemObject() = default;
};

Q_DECLARE_METATYPE(ItemObject *)

inline constexpr int kObjetoItemRole = Qt::UserRole + 1;

// Hangs an object on an item (the item's owner frees it with the routines below).
void fgPenduraObjeto(QTreeWidgetItem *item, ItemObject *objeto);
void fgPenduraObjeto(QListWidgetItem *item, ItemObject *objeto);
// The object hung on an item, or nullptr.
ItemObject *fgObjetoItem(const QTreeWidgetItem *item);
ItemObject *fgObjetoItem(const QListWidgetItem *item);

// A string list whose entries carry objects.
template <class T>
using ListaStringsObjetos = QList<QPair<QString, T *>>;

// Frees every object of the entries, sets it to nullptr and clears the list.
template <class T>
void fgLiberaObjetosStrings(ListaStringsObjetos<T> &lista)
{
    for (auto &entrada : lista) {
        delete entrada.second;
        entrada.second = nullptr;
    }
    lista.clear();
}

// Frees every item of the list, sets it to nullptr and clears the list.
template <class T>
void fgLiberaObjetosLista(QList<T *> &lista)
{
    for (T *&item : lista) {
        delete item;
        item = nullptr;
    }
    lista.clear();
}

// Frees the object of every item of a list view and clears the items.
void fgLiberaObjetosListView(QTreeWidget *listView);
void fgLiberaObjetosListView(QListWidget *listView);

// Deletes the node, its following siblings and all their descendants, freeing the object
// of every node deleted.
void fgLiberaNosArvore(QTreeWidgetItem *no);

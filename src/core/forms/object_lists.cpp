/*
 * Ties the lifetime of heap objects to the widget items they hang on. The item's data holds a bare
 * pointer in a QVariant, which does not own it, so deleting or clearing items alone would leave
 * the objects allocated. The freeing routines therefore delete the objects first and the items
 * after, reading each pointer back through fgObjetoItem.
 */
#include "core/forms/object_lists.h"

#include <QListWidget>
#include <QTreeWidget>

namespace {

// Frees the objects of a node and of all its descendants; the items themselves stay.
void liberaObjetosSubarvore(QTreeWidgetItem *no)
{
    for (int i = 0; i < no->childCount(); ++i)
        liberaObjetosSubarvore(no->child(i));
    // The role is emptied right after the delete, so the item, which may live on, holds no
    // dangling pointer.
    delete fgObjetoItem(no);
    no->setData(0, kObjetoItemRole, QVariant());
}

} // namespace

void fgPenduraObjeto(QTreeWidgetItem *item, ItemObject *objeto)
{
    item->setData(0, kObjetoItemRole, QVariant::fromValue(objeto));
}

void fgPenduraObjeto(QListWidgetItem *item, ItemObject *objeto)
{
    item->setData(kObjetoItemRole, QVariant::fromValue(objeto));
}

ItemObject *fgObjetoItem(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kObjetoItemRole).value<ItemObject *>() : nullptr;
}

ItemObject *fgObjetoItem(const QListWidgetItem *item)
{
    return item ? item->data(kObjetoItemRole).value<ItemObject *>() : nullptr;
}

void fgLiberaObjetosListView(QTreeWidget *listView)
{
    for (int i = 0; i < listView->topLevelItemCount(); ++i)
        liberaObjetosSubarvore(listView->topLevelItem(i));
    listView->clear();
}

void fgLiberaObjetosListView(QListWidget *listView)
{
    for (int i = 0; i < listView->count(); ++i) {
        QListWidgetItem *item = listView->item(i);
        delete fgObjetoItem(item);
        item->setData(kObjetoItemRole, QVariant());
    }
    listView->clear();
}

void fgLiberaNosArvore(QTreeWidgetItem *no)
{
    if (!no)
        return;
    // Collected before anything is deleted, because each delete shifts the indexes of the later
    // siblings. With children A, B, C and B given, the list is B, C and A stays.
    QList<QTreeWidgetItem *> apagar;
    if (QTreeWidgetItem *pai = no->parent()) {
        for (int i = pai->indexOfChild(no); i < pai->childCount(); ++i)
            apagar << pai->child(i);
    } else if (QTreeWidget *arvore = no->treeWidget()) {
        for (int i = arvore->indexOfTopLevelItem(no); i < arvore->topLevelItemCount(); ++i)
            apagar << arvore->topLevelItem(i);
    } else {
        apagar << no;   // a node outside any tree has no siblings
    }
    for (QTreeWidgetItem *item : apagar) {
        liberaObjetosSubarvore(item);
        delete item;   // takes the item out of its parent and deletes its children
    }
}

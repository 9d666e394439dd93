/*
 * Builds, searches and empties the general characteristics tree. A node's object holds the keys,
 * while the image index sits in a data role of column 0, so it can be read back even when no icon
 * exists. Releasing and searching both start at a given node and go on through its later siblings,
 * so a caller passes the first node of a level to cover the whole level.
 */
#include "properties/assistant/characteristics_tree.h"

#include "properties/assistant/assistant_data_module.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace tipos_caracteristicas {

clTiposCaracteristicas::clTiposCaracteristicas(QTreeWidgetItem *no, int chave, int chavePai, int timIsn, qint8 imagem)
    : Chave(chave), ChavePai(chavePai), TIM_ISN(timIsn), IndiceImagem(imagem)
{
    if (no)
        fgDefineImagemNoGeral(no, imagem);
}

clTipo::clTipo(QTreeWidgetItem *no, int timIsn, qint8 imagem) : clTiposCaracteristicas(no, timIsn, -1, timIsn, imagem)
{
}

clCaracteristica::clCaracteristica(QTreeWidgetItem *no, int carIsn, int carIsnPai, int timIsn, int carTip,
                                   int dscIsn, quint8 obrigatoriaCadastro, quint8 obrigatoriaVistoria)
    : clTiposCaracteristicas(no, carIsn, carIsnPai, timIsn, qint8(carTip)), CAR_TIP(carTip), DSC_ISN(dscIsn),
      CAR_TIP_OBR_CAD(obrigatoriaCadastro), CAR_TIP_OBR_VIS(obrigatoriaVistoria)
{
}

} // namespace tipos_caracteristicas

void fgDefineImagemNoGeral(QTreeWidgetItem *no, int indice)
{
    if (!no)
        return;
    // The index is stored before the icon is chosen, so it stays readable when the data module is
    // absent or has no such icon.
    no->setData(0, tipos_caracteristicas::kImagemNoRole, indice);
    if (dmCarTipoImo && indice >= 0 && indice < dmCarTipoImo->mglIcones.count())
        no->setIcon(0, dmCarTipoImo->mglIcones.icone(indice));
    else
        no->setIcon(0, QIcon());
}

int fgImagemNoGeral(const QTreeWidgetItem *no)
{
    if (!no)
        return -1;
    const QVariant v = no->data(0, tipos_caracteristicas::kImagemNoRole);
    return v.isValid() ? v.toInt() : -1;
}

namespace {

QTreeWidgetItem *irmaoSeguinte(QTreeWidgetItem *no)
{
    if (QTreeWidgetItem *pai = no->parent()) {
        const int i = pai->indexOfChild(no);
        return i + 1 < pai->childCount() ? pai->child(i + 1) : nullptr;
    }
    QTreeWidget *arvore = no->treeWidget();
    if (!arvore)
        return nullptr;
    const int i = arvore->indexOfTopLevelItem(no);
    return i + 1 < arvore->topLevelItemCount() ? arvore->topLevelItem(i + 1) : nullptr;
}

// Counts the ancestors: a top node gives 0, its child 1.
int nivel(const QTreeWidgetItem *no)
{
    int n = 0;
    for (const QTreeWidgetItem *p = no->parent(); p; p = p->parent())
        ++n;
    return n;
}

} // namespace

void fgLiberaObjetosNos(QTreeWidgetItem *no)
{
    for (; no; no = irmaoSeguinte(no)) {
        if (no->childCount() > 0)
            fgLiberaObjetosNos(no->child(0));
        delete fgObjetoItem(no);
        // The node outlives its object, so the pointer must not stay behind on it.
        no->setData(0, kObjetoItemRole, QVariant());
    }
}

void fgLimpaArvore(QTreeWidget *arvore)
{
    if (!arvore)
        return;
    // clear() deletes nodes but not the objects they point to, so the objects go first.
    if (arvore->topLevelItemCount() > 0)
        fgLiberaObjetosNos(arvore->topLevelItem(0));
    arvore->clear();
}

QTreeWidgetItem *fgLocalizaNoCarac(QTreeWidgetItem *no, int carIsn)
{
    for (; no; no = irmaoSeguinte(no)) {
        // A type's key may equal a characteristic's key, so top nodes are not compared; their
        // children are still searched.
        if (nivel(no) > 0) {
            const auto *objeto = dynamic_cast<const tipos_caracteristicas::clTiposCaracteristicas *>(fgObjetoItem(no));
            if (objeto && objeto->Chave == carIsn)
                return no;
        }
        if (no->childCount() > 0)
            if (QTreeWidgetItem *achado = fgLocalizaNoCarac(no->child(0), carIsn))
                return achado;
    }
    return nullptr;
}

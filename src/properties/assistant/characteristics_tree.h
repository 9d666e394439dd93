#pragma once
// The general characteristics tree: every property type at level 0 with all its
// characteristic definitions below it, in one tree view that the property reports walk to
// list the characteristics of a property's type. TdmCarTipoImo::MontaArvoreGeral builds it;
// the objects on its nodes are the small classes below (the values engine of one property
// has a larger class of the same name in the global namespace, hence this namespace).
//
//   QTreeWidgetItem *no = fgLocalizaNoCarac(tipo->child(0), carIsn);
//   if (auto *c = dynamic_cast<tipos_caracteristicas::clCaracteristica *>(fgObjetoItem(no))) ...

#include "core/forms/object_lists.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace tipos_caracteristicas {

// The image index a node carries (the icon of its type or of its kind in the data
// module's icon list); -1 when none.
inline constexpr int kImagemNoRole = Qt::UserRole + 2;

class clTiposCaracteristicas : public ItemObject
{
public:
    // Sets the node's image and selected index to `imagem`.
    clTiposCaracteristicas(QTreeWidgetItem *no, int chave, int chavePai, int timIsn, qint8 imagem);

    int Chave = 0;
    int ChavePai = 0;
    int TIM_ISN = 0;
    qint8 IndiceImagem = -1;
};

// A property type: its key is TIM_ISN and its parent key -1.
class clTipo : public clTiposCaracteristicas
{
public:
    clTipo(QTreeWidgetItem *no, int timIsn, qint8 imagem);
};

// One characteristic definition: key CAR_ISN, parent key CAR_ISN_PAI (0 at the top). Made
// with its kind code as image index; the builder then puts the kind's icon.
class clCaracteristica : public clTiposCaracteristicas
{
public:
    clCaracteristica(QTreeWidgetItem *no, int carIsn, int carIsnPai, int timIsn, int carTip, int dscIsn,
                     quint8 obrigatoriaCadastro, quint8 obrigatoriaVistoria);

    int CAR_TIP = 0;
    int DSC_ISN = 0;
    quint8 CAR_TIP_OBR_CAD = 0;
    quint8 CAR_TIP_OBR_VIS = 0;
};

} // namespace tipos_caracteristicas

// Sets the image index of a node of the general tree (and its icon, from the data module's
// list when it exists).
void fgDefineImagemNoGeral(QTreeWidgetItem *no, int indice);
int fgImagemNoGeral(const QTreeWidgetItem *no);

// For the node and each of its following siblings: the children first (recursively), then
// the node's object is freed and taken off the node, whatever its class. Nodes stay.
void fgLiberaObjetosNos(QTreeWidgetItem *no);
// Frees the objects of every node, then deletes all nodes.
void fgLimpaArvore(QTreeWidget *arvore);
// Searches the node, its following siblings and all their descendants depth-first (a node
// before its children, its children before the next sibling) for a node below level 0
// whose object's key is the characteristic key; nullptr when none. Never a type node.
QTreeWidgetItem *fgLocalizaNoCarac(QTreeWidgetItem *no, int carIsn);

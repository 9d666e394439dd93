#pragma once

#include <memory>

class clImovel;
class QString;
class Query;
class QIcon;
class QTreeWidgetItem;

// Nodes of the contract trees (rent/sale and administration contracts).

// An icon of the shared image list, empty while the list is not loaded.
QIcon iconeDaLista(int indice);

// The property columns every contract folder of properties reads from its row.
void leColunasImovel(Query &q, clImovel &imovel);

// One person node per row of `q` under `pasta`, marked with `valorMembro` in `papel`.
void penduraPessoasNaPasta(QTreeWidgetItem *pasta, Query &q, int papel, int valorMembro);

// The folder of a contract node with the caption `texto`; nullptr when it has none.
QTreeWidgetItem *fgPastaDoContrato(QTreeWidgetItem *noContrato, const QString &texto);

// The property node under `pasta`, marked with `valorMembro` in `papel`: its reservation
// read, shown with the item icon unless reserved, and the property hung on it.
void penduraImovelNaPasta(QTreeWidgetItem *pasta, std::unique_ptr<clImovel> imovel, int papel, int valorMembro);

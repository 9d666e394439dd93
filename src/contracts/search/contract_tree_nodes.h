#pragma once

class clImovel;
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

#pragma once
// The result tree of the property search: one top-level node per property found, each
// carrying its clImovel, and, below the property the user selects, the groups of its
// owners, tenants, buyers, guarantors, contracts, keys, advertising cost and reservations.
//
// A node owns its object: fgPenduraObjetoNo hangs it so that fgLiberaNosArvore (and the
// deletion of a group) frees it; fgObjetoNo reads it. The property tools get the tree and
// its count (PedidoFerramentaImoveis) and walk the properties only, never the groups:
//
//   for (clImovel *imovel : fgImoveisArvore(pedido.arvore)) ...

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>

class DataSet;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class clImovel;
class clPai;

// Hangs the object on the node: the node owns it from now on, and fgObjetoNo gives it.
void fgPenduraObjetoNo(QTreeWidgetItem *no, std::unique_ptr<clPai> objeto);
// The property of a node, or nullptr (a group, a group member, no node).
clImovel *fgImovelNo(const QTreeWidgetItem *no);

// The property tools' hand-over: the tree (read only) and the number of properties in it.
struct PedidoFerramentaImoveis
{
    QWidget *dono = nullptr;
    const QTreeWidget *arvore = nullptr;
    int quantidade = 0;
};
// The properties of the tree in their order: the top-level nodes only.
QList<clImovel *> fgImoveisArvore(const QTreeWidget *arvore);

// Fills the node object from the current row of the search's result.
void fgPreencheImovel(clImovel &imovel, const DataSet &linha);

// The four filters the search applies row by row, on answers read once for the whole
// result (one statement per lookup in use).
struct FiltrosArvoreImoveis
{
    QDate inicioReajuste, fimReajuste;   // "Período de Reajuste": both or no filter
    QDate fimContrato1, fimContrato2;    // "Imóveis cujos contratos terminam no período"
    bool somenteARenovar = false;        // "Mostrar somente imóveis alugados que estão a renovar"
    int diasDesocupacao = -1;            // "Desocupado a mais de" N "Dias"; -1 none
};

class FiltroArvoreImoveis
{
public:
    // Reads what the filters in use need, the next adjustments and the reservations in
    // force. A database error reaches the caller.
    explicit FiltroArvoreImoveis(const FiltrosArvoreImoveis &filtros);
    // Sets the property's reserved flag and next adjustment; true when it stays in the
    // result.
    bool Mantem(clImovel &imovel) const;

private:
    FiltrosArvoreImoveis m_filtros;
    QDateTime m_dataReajuste;
    QHash<int, QDateTime> m_reajustes;
    QHash<int, QDateTime> m_finsContrato;
    QSet<int> m_aVencer;
    QHash<int, double> m_diasDesocupacao;
    QSet<int> m_reservados;
};

// The group captions, in the order they are added below a property.
namespace grupos_imovel {
inline const QString Proprietarios = QStringLiteral("Proprietários");
inline const QString Inquilinos = QStringLiteral("Inquilinos");
inline const QString Compradores = QStringLiteral("Compradores");
inline const QString Fiadores = QStringLiteral("Fiadores");
inline const QString ContratoLocacao = QStringLiteral("Contrato de Locação");
inline const QString ContratoAdministracao = QStringLiteral("Contrato de Administração");
inline const QString Chaves = QStringLiteral("Chaves");
inline const QString CustoAnuncio = QStringLiteral("Custo de anúncio");
inline const QString Reservas = QStringLiteral("Reservas");
} // namespace grupos_imovel

// Refreshes the groups below the property node from the database: a group whose query
// finds rows is rebuilt in place or appended; one that finds none is left as it is. A
// database error reaches the caller.
void fgAtualizaGruposImovel(QTreeWidgetItem *noImovel);

// The icon of a property node (reserved or not) and its caption.
void fgApresentaNoImovel(QTreeWidgetItem *no, clImovel &imovel);

/*
 * Builds the nodes that hang under a contract in a result tree: people and properties inside
 * folders, each node carrying its own object. A row is first turned into an object, the object
 * supplies the node's text, and ownership then passes to the node through fgPenduraObjetoNo. The
 * caller opens the query and picks the folder, which fgPastaDoContrato can find by its caption.
 */
#include "contracts/search/contract_tree_nodes.h"

#include "core/nodes/node_classes.h"
#include "platform/db/query.h"
#include "properties/images/shared_images.h"
#include "properties/tree/result_tree.h"

#include <QIcon>
#include <QTreeWidgetItem>

#include <memory>

// Without the image module the icon is empty, so the tree can still be built, only without
// pictures.
QIcon iconeDaLista(int indice)
{
    return DMImagens ? DMImagens->mglIcones.icone(indice) : QIcon();
}

// Reads the current row by column name and does not move the query, so the caller's SELECT must
// supply all fourteen columns, the joined TIM_DES and LOG_DES_TIP included.
void leColunasImovel(Query &q, clImovel &imovel)
{
    imovel.Isn = q.field(QStringLiteral("IMO_ISN")).asInteger();
    imovel.Tipo = q.field(QStringLiteral("TIM_ISN")).asInteger();
    imovel.TipoImovel = q.field(QStringLiteral("TIM_DES")).asString();
    imovel.Status = q.field(QStringLiteral("IMO_STA")).asInteger();
    imovel.Suspenso = q.field(QStringLiteral("IMO_TIP_SUS")).asInteger();
    imovel.ValorVenda = q.field(QStringLiteral("IMO_VAL_VEN")).asCurrency();
    imovel.ValorAluguel = q.field(QStringLiteral("IMO_VAL_ALU")).asCurrency();
    imovel.Area = q.field(QStringLiteral("IMO_VAL_ARE")).asCurrency();
    imovel.Logradouro = q.field(QStringLiteral("IMO_DES_LOG")).asString();
    imovel.TipoLogradouro = q.field(QStringLiteral("LOG_DES_TIP")).asString();
    imovel.Numero = q.field(QStringLiteral("IMO_NUM_END")).asString();
    imovel.Complemento = q.field(QStringLiteral("IMO_DES_COM")).asString();
    imovel.Bairro = q.field(QStringLiteral("IMO_DES_BAI")).asString();
    imovel.CodigoEspecial = q.field(QStringLiteral("IMO_COD_ESP")).asString();
}

void penduraPessoasNaPasta(QTreeWidgetItem *pasta, Query &q, int papel, int valorMembro)
{
    // Starts at the row the query stands on and leaves it at the end; a query without rows adds
    // nothing.
    for (; !q.eof(); q.next()) {
        auto p = std::make_unique<clPessoa>();
        p->Isn = q.field(QStringLiteral("PES_ISN")).asInteger();
        p->Descricao = q.field(QStringLiteral("PES_NOM")).asString();
        p->Nome = p->Descricao;
        p->Tipo = q.field(QStringLiteral("PES_TIP_COD")).asInteger();
        p->CpfCnpj = q.field(QStringLiteral("PES_NUM_CPF_CGC")).asString();
        auto *no = new QTreeWidgetItem(pasta);
        QString descricao;
        // The description is asked of the person only after its fields are filled.
        p->PegaDescricao(descricao);
        no->setText(0, descricao);
        no->setIcon(0, iconeDaLista(gIndicesImagens.Item));
        no->setData(0, papel, valorMembro);
        // The node takes the person over here, so `p` must not be used afterwards.
        fgPenduraObjetoNo(no, std::move(p));
    }
}

QTreeWidgetItem *fgPastaDoContrato(QTreeWidgetItem *noContrato, const QString &texto)
{
    // Only direct children are compared, by exact text; of two folders with the same caption the
    // first is returned.
    for (int i = 0; i < noContrato->childCount(); ++i)
        if (noContrato->child(i)->text(0) == texto)
            return noContrato->child(i);
    return nullptr;
}

void penduraImovelNaPasta(QTreeWidgetItem *pasta, std::unique_ptr<clImovel> imovel, int papel, int valorMembro)
{
    // Must run before `Reservado` is tested below.
    imovel->VerificaReserva();
    auto *no = new QTreeWidgetItem(pasta);
    no->setData(0, papel, valorMembro);
    fgApresentaNoImovel(no, *imovel);
    // Set after fgApresentaNoImovel, so a reserved property keeps the look that call gave it.
    if (!imovel->Reservado)
        no->setIcon(0, iconeDaLista(gIndicesImagens.Item));
    fgPenduraObjetoNo(no, std::move(imovel));
}

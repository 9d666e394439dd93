/*
 * Gives the nodes of the result trees their behaviour: captions, submenus, opening the
 * registration window and deleting the row. A submenu entry carries a page number as its data. A
 * click calls the node's ExecutaItemMenu, which for most nodes has paginaDoItem check that number,
 * and abreCadastroProtegido then calls AbreCadastro, which checks the user's right and passes a
 * request to the editor registry. Deletes run their statements through excluiPorChave in one
 * transaction. The key node has a caption only; its movements are recorded elsewhere in the class.
 */
#include "core/nodes/node_classes.h"

#include "core/forms/rights.h"
#include "core/lookups/lookup_frame.h"
#include "core/nodes/editor_registry.h"
#include "core/services/data_module.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/document_formats.h"
#include "core/text/text_helpers.h"
#include "platform/db/transaction.h"
#include "platform/format/edit_mask.h"

#include <QAction>
#include <QMenu>

namespace {

// A date the user has set: not empty and after the zero date.
bool dataDefinida(const QDateTime &d)
{
    return d.isValid() && d > zeroDateTime();
}

QString dataCurta(const QDateTime &d)
{
    return d.date().toString(QStringLiteral("dd/MM/yyyy"));
}

QString zeros6(int isn)
{
    return fgFormataZerosEsquerda(isn, 6);
}

// One statement of a delete, with the parameter that takes the entity's key.
struct Exclusao
{
    // Points at a string literal, so nothing is owned or freed here.
    const char16_t *sql;
    // Statements may name their parameter differently, but each gets the same key, so a statement
    // cannot take a second value.
    const char16_t *parametro;
};

// Runs the statements in order in one transaction (the caller's when one is open), then,
// when there is a text, writes the log line. A database error reaches the caller with
// nothing deleted by a transaction of our own and nothing logged.
void excluiPorChave(std::initializer_list<Exclusao> instrucoes, int chave, const QString &textoLog)
{
    {
        // The inner block ends the transaction and hands the query back before the log line is
        // written, so a log line never stands for a delete that failed.
        OwnedTransaction tx(DM_GER->DB);
        PoolQuery q;
        for (const Exclusao &e : instrucoes) {
            // One query serves all the statements, so the previous text's parameters are dropped
            // first; otherwise pConIsn of a contract's first statement could linger beside CON_ISN
            // of the second.
            q->close();
            q->clearParams();
            q->sql(QString::fromUtf16(e.sql));
            q->param(QString::fromUtf16(e.parametro)) = chave;
            q->execSql();
        }
        tx.commit();
    }
    // The key is joined straight to the text, which is why the texts end in a space: person 42 is
    // logged as "Exclusao de pessoa .. 42".
    if (!textoLog.isEmpty())
        fgGravaLog(fgCarimbo() + textoLog + QString::number(chave));
}

// Whether the statement finds a row for the key, on a pool query handed back at once.
bool temLinha(const QString &sql, const QString &parametro, int chave)
{
    return lookupExists(sql, {{parametro, chave}});
}

} // namespace

// --- the protocol's common steps -------------------------------------------------------------

clPai::~clPai() = default;

// Brings a submenu back to a single entry and gives that one the new text and page. Of five
// entries left by an earlier opening, the last four go and the first is reused; an empty menu gets
// a new one. It has to run before adicionaItemMenu, which only appends.
void clPai::iniciaMenu(QMenu *item, const QString &primeiro, int paginaPrimeiro)
{
    while (item->actions().size() > 1) {
        QAction *ultima = item->actions().constLast();
        item->removeAction(ultima);
        // An action owned by another object is only taken out of the menu, since its owner will
        // free it.
        if (ultima->parent() == item)
            delete ultima;
    }
    QAction *acao = item->actions().isEmpty() ? item->addAction(QString()) : item->actions().constFirst();
    // The reused action may still be connected to the node that filled the menu before; without
    // this, one click would run that node's handler as well.
    QObject::disconnect(acao, &QAction::triggered, nullptr, nullptr);
    acao->setText(primeiro);
    acao->setData(paginaPrimeiro);
    // With the action as context object, the connection ends when the action is destroyed. The
    // lambda keeps a bare pointer to the node, so the node must live until the menu is filled anew
    // or its entries are gone.
    QObject::connect(acao, &QAction::triggered, acao, [this, acao] { ExecutaItemMenu(acao); });
}

void clPai::adicionaItemMenu(QMenu *item, const QString &texto, int pagina)
{
    QAction *acao = item->addAction(texto);
    acao->setData(pagina);
    QObject::connect(acao, &QAction::triggered, acao, [this, acao] { ExecutaItemMenu(acao); });
}

// Reads back the page stored in the clicked action. Numbers from 1 to ultima pass; anything else
// becomes 0, the first page. With ultima 7, a 5 stays 5 and an 8 gives 0, as does a sender that is
// no action or carries no number.
int clPai::paginaDoItem(QObject *sender, int ultima)
{
    const auto *acao = qobject_cast<const QAction *>(sender);
    const int tag = acao ? acao->data().toInt() : 0;
    return tag >= 1 && tag <= ultima ? tag : 0;
}

// Stops the errors of a menu click, because an exception must not leave a slot through Qt's event
// dispatch. The user sees a fixed sentence; the cause goes to the log alone.
void clPai::abreCadastroProtegido(int pagina)
{
    try {
        AbreCadastro(pagina);
    } catch (const std::exception &e) {
        fgMostraMensagem(QStringLiteral("Erro editando item selecionado"), QStringLiteral("Atenção"), 3);
        fgGravaLog(fgCarimbo() + QStringLiteral("Erro editando item selecionado ") + QString::fromUtf8(e.what()));
    }
}

// --- person ----------------------------------------------------------------------------------

void clPessoa::PegaDescricao(QString &descricao)
{
    descricao = Descricao;
    // Stored digits or an already punctuated number show alike.
    descricao += (Tipo != 0 ? QStringLiteral(" / CNPJ Nº ") : QStringLiteral(" / CPF Nº ")) + fgExibeDocumento(CpfCnpj, Tipo != 0 ? 1 : 0);
    if (Espolio == 1)
        descricao += QStringLiteral(" - ESPÓLIO");
}

void clPessoa::AbreCadastro(int pagina)
{
    // A user who may only look gets the editor read-only; anyone else needs the editor's right.
    const bool visualiza = fgVerificaPermissao(QString::fromLatin1(direitos::VisualizacaoPessoas), false);
    const bool edita = fgVerificaPermissao(QStringLiteral("TFR_CADPES"), !visualiza);
    // Four cases: with the editor's right, alone or beside the viewing right, the window opens for
    // editing; with the viewing right alone it opens read-only; with neither, nothing opens.
    if (!visualiza && !edita)
        return;
    PedidoCadastro pedido;
    pedido.chave = Isn;
    pedido.pagina = pagina;
    pedido.somenteLeitura = !edita;
    fgAbreCadastro(QStringLiteral("TFR_CADPES"), QStringLiteral("Pessoas"), pedido);
}

void clPessoa::ExcluiRegistro()
{
    excluiPorChave({{u"DELETE FROM TAB_PES WHERE PES_ISN = :PES_ISN", u"PES_ISN"}}, Isn,
                   QStringLiteral(" Exclusao de pessoa .. "));
}

// The optional entries depend on rows found at this moment, while page numbers stay fixed: a
// person with only a TAB_PEJ row gets pages 0 and 2. A position in the menu therefore says nothing
// about the page.
void clPessoa::MontaMenu(QMenu *item)
{
    iniciaMenu(item, QStringLiteral("Dados Gerais"), 0);
    if (temLinha(QStringLiteral("SELECT PEF_ISN FROM TAB_PEF WHERE PES_ISN = :pPesIsn"), QStringLiteral("pPesIsn"), Isn))
        adicionaItemMenu(item, QStringLiteral("Dados da Pessoa Física"), 1);
    if (temLinha(QStringLiteral("SELECT PEJ_ISN FROM TAB_PEJ WHERE PES_ISN = :pPesIsn"), QStringLiteral("pPesIsn"), Isn))
        adicionaItemMenu(item, QStringLiteral("Dados da Pessoa Jurídica"), 2);
    // The spouse row refers to TAB_PEF and not to the person, hence the join.
    if (temLinha(QStringLiteral("SELECT CJG.CJG_ISN FROM TAB_CJG CJG INNER JOIN TAB_PEF PEF ON (PEF.PEF_ISN = CJG.PEF_ISN) "
                                "WHERE PEF.PES_ISN = :pPesIsn"),
                 QStringLiteral("pPesIsn"), Isn))
        adicionaItemMenu(item, QStringLiteral("Dados do Cônjuge"), 3);
}

void clPessoa::ExecutaItemMenu(QObject *sender)
{
    // 3 is the highest page handed out above. An entry with a higher page needs this limit raised
    // too, or its click opens page 0.
    abreCadastroProtegido(paginaDoItem(sender, 3));
}

// --- rent or sale contract -------------------------------------------------------------------

void clContrato::PegaDescricao(QString &descricao)
{
    descricao = Descricao + QStringLiteral(" - Situação: ");
    // A code without a case, such as 3 or 7, adds nothing, and the caption ends after the label.
    switch (Status) {
    case 0: descricao += QStringLiteral("Elaboração"); break;
    case 1: descricao += QStringLiteral("Proposta"); break;
    case 2: descricao += QStringLiteral("Ativo"); break;
    case 4: descricao += QStringLiteral("Renegociado"); break;
    case 5:
        descricao += QStringLiteral("Rescindido");
        // The end date is shown only while no renegotiation date is set; with both set, the
        // caption says just "Rescindido".
        if (dataDefinida(DataFim) && !dataDefinida(DataRenegociacao))
            descricao += QStringLiteral(" em ") + dataCurta(DataFim);
        break;
    case 6: descricao += QStringLiteral("Encerrado"); break;
    case 8: descricao += QStringLiteral("Aprovado"); break;
    case 9: descricao += QStringLiteral("Renovado"); break;
    default: break;
    }
}

void clContrato::AbreCadastro(int pagina)
{
    // A refused right simply returns. To abreCadastroProtegido that is no error, so it neither
    // logs nor shows its own message.
    if (!fgVerificaPermissao(QStringLiteral("TFRASSCONLV"), true))
        return;
    PedidoCadastro pedido;
    pedido.chave = Isn;
    pedido.pagina = pagina;
    // The menu's limit is 10, so a click cannot bring 13; the special mode is reached only by
    // calling AbreCadastro directly.
    pedido.modoEspecial = pagina == 13;
    // The answer can be ignored, as fgAbreCadastro has already told the user when no editor is
    // registered.
    fgAbreCadastro(QStringLiteral("TFRASSCONLV"), QStringLiteral("Contratos de Locação/Venda"), pedido);
}

void clContrato::ExcluiRegistro()
{
    // The CRM processes are detached before the contract goes, so none refers to a deleted row.
    // They outlive the contract, and the shared transaction keeps them attached if the delete
    // fails.
    excluiPorChave({{u"Update TAB_CRM SET CON_ISN = null WHERE CON_ISN = :pConIsn ", u"pConIsn"},
                    {u"DELETE FROM TAB_CON WHERE CON_ISN = :CON_ISN", u"CON_ISN"}},
                   Isn, QStringLiteral(" Exclusao de contrato de loc. "));
}

void clContrato::MontaMenu(QMenu *item)
{
    iniciaMenu(item, QStringLiteral("Dados Gerais"), 0);
    adicionaItemMenu(item, QStringLiteral("Inquilinos do contrato"), 1);
    adicionaItemMenu(item, QStringLiteral("Imóveis do contrato"), 2);
    if (temLinha(QStringLiteral("SELECT IMX_ISN FROM TAB_IMX WHERE CON_ISN = :pConIsn"), QStringLiteral("pConIsn"), Isn))
        adicionaItemMenu(item, QStringLiteral("Imóveis excluídos do contrato"), 3);
    // The numbers are pages of the editor, not positions: 4 has no entry in this menu.
    adicionaItemMenu(item, QStringLiteral("Dados de fiança do contrato"), 5);
    adicionaItemMenu(item, QStringLiteral("Responsabilidade por Encargos"), 6);
    adicionaItemMenu(item, QStringLiteral("Parâmetros financeiros do contrato"), 7);
    adicionaItemMenu(item, QStringLiteral("Parcelas de aluguel"), 8);
    adicionaItemMenu(item, QStringLiteral("Geração do Contrato"), 9);
}

void clContrato::ExecutaItemMenu(QObject *sender)
{
    abreCadastroProtegido(paginaDoItem(sender, 10));
}

// --- administration contract -----------------------------------------------------------------

void clContratoAd::PegaDescricao(QString &descricao)
{
    descricao = Descricao;
    // The codes are close to those of the rent or sale contract but not the same: 5 is "Cancelado"
    // here and "Rescindido" there, and 7 has a text only here. The two switches cannot be merged.
    switch (Status) {
    case 0: descricao += QStringLiteral(" - Em Elaboração"); break;
    case 1: descricao += QStringLiteral(" - Em Proposta"); break;
    case 2: descricao += QStringLiteral(" - Ativo"); break;
    case 4: descricao += QStringLiteral(" - Renegociado total"); break;
    case 5: descricao += QStringLiteral(" - Cancelado"); break;
    case 6: descricao += QStringLiteral(" - Encerrado"); break;
    case 7: descricao += QStringLiteral(" - Bloqueado"); break;
    case 8: descricao += QStringLiteral(" - Aprovado"); break;
    default: break;
    }
}

void clContratoAd::AbreCadastro(int pagina)
{
    if (!fgVerificaPermissao(QStringLiteral("TFR_ASSCONAD"), true))
        return;
    PedidoCadastro pedido;
    pedido.chave = Isn;
    pedido.pagina = pagina;
    // Page 7 lies above the limit of 6 used for menu clicks, so it too comes only from a direct
    // call.
    pedido.modoEspecial = pagina == 7;
    // The registry compares names with their case, and this spelling differs from that of the
    // right checked above, so the two strings are not interchangeable.
    fgAbreCadastro(QStringLiteral("TFR_AssConAd"), QStringLiteral("Contratos de Administração"), pedido);
}

void clContratoAd::ExcluiRegistro()
{
    // The key records go first, while the properties can still be found through the contract.
    // Neither statement names the properties themselves for deletion.
    excluiPorChave({{u"DELETE FROM TAB_CHV WHERE IMO_ISN IN (SELECT IMO_ISN FROM TAB_IMO WHERE CTA_ISN = :pCtaIsn)", u"pCtaIsn"},
                    {u"DELETE FROM TAB_CTA WHERE CTA_ISN = :pCtaIsn", u"pCtaIsn"}},
                   Isn, QStringLiteral(" Exclusao de contrato de adm. "));
}

void clContratoAd::MontaMenu(QMenu *item)
{
    iniciaMenu(item, QStringLiteral("Dados Gerais"), 0);
    if (temLinha(QStringLiteral("SELECT IMN_ISN FROM TAB_IMN WHERE CTA_ISN = :pCtaIsn"), QStringLiteral("pCtaIsn"), Isn))
        adicionaItemMenu(item, QStringLiteral("Imóveis"), 3);
    // TAB_IMX serves both kinds of contract: here it is searched by CTA_ISN, in the rent or sale
    // contract by CON_ISN.
    if (temLinha(QStringLiteral("SELECT IMX_ISN FROM TAB_IMX WHERE CTA_ISN = :pCtaIsn"), QStringLiteral("pCtaIsn"), Isn))
        adicionaItemMenu(item, QStringLiteral("Imóveis excluídos"), 4);
    if (temLinha(QStringLiteral("SELECT PCT_ISN FROM TAB_PCT WHERE CTA_ISN = :pCtaIsn"), QStringLiteral("pCtaIsn"), Isn))
        adicionaItemMenu(item, QStringLiteral("Proprietários"), 5);
    adicionaItemMenu(item, QStringLiteral("Geração do Contrato"), 6);
}

void clContratoAd::ExecutaItemMenu(QObject *sender)
{
    abreCadastroProtegido(paginaDoItem(sender, 6));
}

// --- property --------------------------------------------------------------------------------

void clImovel::PegaDescricao(QString &descricao)
{
    // The parts below are appended, so whatever the caller passed in must go first. Empty type,
    // street type and complement drop out together with their separators: Casa, Rua, Sol, 10, no
    // complement, Centro and status 5 give "Casa - Rua. Sol, 10 - Centro / Alugado" before the
    // code.
    descricao.clear();
    if (!TipoImovel.isEmpty())
        descricao += TipoImovel + QStringLiteral(" - ");
    if (!TipoLogradouro.isEmpty())
        descricao += TipoLogradouro + QStringLiteral(". ");
    descricao += Logradouro + QStringLiteral(", ") + Numero;
    if (!Complemento.isEmpty())
        descricao += QStringLiteral(",") + Complemento;
    descricao += QStringLiteral(" - ") + Bairro;
    switch (Status) {
    case 0: descricao += QStringLiteral(" / Cad. em elaboração"); break;
    case 1: descricao += QStringLiteral(" / Não contratado"); break;
    case 2: descricao += QStringLiteral(" / A vistoriar"); break;
    case 3: descricao += QStringLiteral(" / Devolvido"); break;
    case 4: descricao += QStringLiteral(" / Vistoriado"); break;
    case 5: descricao += QStringLiteral(" / Alugado"); break;
    case 6: descricao += QStringLiteral(" / Vendido"); break;
    case 7: descricao += QStringLiteral(" / Quitado"); break;
    default: break;
    }
    if (!Observacao.isEmpty())
        descricao += QStringLiteral(" / ") + Observacao;
    if (Suspenso == 1)
        descricao += QStringLiteral(" / ") + QStringLiteral("Suspenso");
    // With the global switch on, the special code is shown as stored, even if it is empty; the key
    // is not used as a substitute.
    descricao += QStringLiteral(" / Código: ") + (gUsaCodigoEspecialImovel ? CodigoEspecial : zeros6(Isn));
}

void clImovel::AbreCadastro(int pagina)
{
    if (!fgVerificaPermissao(QStringLiteral("TfrmAssCadImo"), true))
        return;
    PedidoCadastro pedido;
    pedido.chave = Isn;
    pedido.pagina = pagina;
    fgAbreCadastro(QStringLiteral("TfrmAssCadImo"), QStringLiteral("Imóveis"), pedido);
}

void clImovel::ExcluiRegistro()
{
    excluiPorChave({{u"DELETE FROM TAB_IMO WHERE IMO_ISN = :IMO_ISN", u"IMO_ISN"}}, Isn,
                   QStringLiteral(" Exclusao de imovel.. "));
}

void clImovel::MontaMenu(QMenu *item)
{
    iniciaMenu(item, QStringLiteral("Dados gerais"), 0);
    adicionaItemMenu(item, QStringLiteral("Dados complementares"), 1);
    adicionaItemMenu(item, QStringLiteral("Croqui"), 3);
    if (temLinha(QStringLiteral("SELECT IMO_ISN FROM TAB_IMO WHERE IMO_ISN = :pImoIsn AND IMO_DES_INSC_IPTU IS NOT NULL"),
                 QStringLiteral("pImoIsn"), Isn))
        adicionaItemMenu(item, QStringLiteral("Dados para IPTU"), 4);
    // Leaves out NULL as well as 0, since NULL > 0 is not true in SQL.
    if (temLinha(QStringLiteral("SELECT IMO_ISN FROM TAB_IMO WHERE IMO_ISN = :pImoIsn AND CDM_ISN > 0"),
                 QStringLiteral("pImoIsn"), Isn))
        adicionaItemMenu(item, QStringLiteral("Dados de condominio"), 5);
    if (temLinha(QStringLiteral("SELECT IMC_ISN FROM TAB_IMC WHERE IMO_ISN = :pImoIsn"), QStringLiteral("pImoIsn"), Isn))
        adicionaItemMenu(item, QStringLiteral("Características"), 6);
    if (temLinha(QStringLiteral("SELECT IMI_ISN FROM TAB_IMI WHERE IMO_ISN = :pImoIsn"), QStringLiteral("pImoIsn"), Isn))
        adicionaItemMenu(item, QStringLiteral("Imagens do Imóvel"), 7);
}

void clImovel::ExecutaItemMenu(QObject *sender)
{
    abreCadastroProtegido(paginaDoItem(sender, 7));
}

// --- reservation -----------------------------------------------------------------------------

void clReserva::PegaDescricao(QString &descricao)
{
    // Pessoa decides whose name appears: a key above 0 takes the person's name, 0 or less the
    // visitor's.
    descricao = QStringLiteral("Reserva Nº ") + zeros6(Isn) + QStringLiteral(" em nome de ")
                + (Pessoa <= 0 ? NomeVisitante : NomePessoa) + QStringLiteral(" / Validade : ") + dataCurta(DataValidade)
                + QStringLiteral(" - ") + HoraValidade;
}

void clReserva::AbreCadastro(int pagina)
{
    // The page is not passed on, so the request keeps its default of 0; only the start mode
    // varies, with the status.
    Q_UNUSED(pagina);
    if (!fgVerificaPermissao(QStringLiteral("TfrmCadastroReservasImoveis"), true))
        return;
    PedidoCadastro pedido;
    pedido.chave = Isn;
    pedido.modo = Status != 0 ? 1 : 4;   // a cancelled reservation is only shown
    fgAbreCadastro(QStringLiteral("TfrmCadastroReservasImoveis"), QStringLiteral("Reservas de Imóveis"), pedido);
}

void clReserva::ExcluiRegistro()
{
    excluiPorChave({{u"Delete from TAB_RES Where RES_ISN = :pResIsn ", u"pResIsn"}}, Isn, QString());
}

void clReserva::MontaMenu(QMenu *item)
{
    // The entry carries page 1, but neither ExecutaItemMenu nor AbreCadastro of this node looks at
    // it.
    iniciaMenu(item, QStringLiteral("Dados Gerais"), 1);
}

void clReserva::ExecutaItemMenu(QObject *sender)
{
    Q_UNUSED(sender);
    abreCadastroProtegido(0);
}

// --- keys ------------------------------------------------------------------------------------

void clChave::PegaDescricao(QString &descricao)
{
    descricao = QStringLiteral("Chave : Situação - ");
    switch (Situacao) {
    case 1:
        descricao += QStringLiteral("na Administradora ");
        // The one situation that can name a place, when the branch name is filled; the others give
        // the kind of holder and not who it is.
        if (!NomeFilial.isEmpty())
            descricao += QStringLiteral(" (") + NomeFilial + QStringLiteral(")");
        break;
    case 2: descricao += QStringLiteral("com Proprietário "); break;
    case 3: descricao += QStringLiteral("com Funcionário "); break;
    case 4: descricao += QStringLiteral("com Visitante "); break;
    case 5: descricao += QStringLiteral("no Local "); break;
    case 6: descricao += QStringLiteral("com Inquilino/Comprador "); break;
    case 7: descricao += QStringLiteral("com Outros "); break;
    default: break;
    }
}

// The keys have no registration window, no delete and no submenu of their own.
void clChave::AbreCadastro(int pagina)
{
    Q_UNUSED(pagina);
}

// Returns normally without touching the database, so the absence of an exception does not tell the
// caller that a row was deleted.
void clChave::ExcluiRegistro() {}

void clChave::MontaMenu(QMenu *item)
{
    // Not even iniciaMenu runs, so entries already in the submenu stay there.
    Q_UNUSED(item);
}

void clChave::ExecutaItemMenu(QObject *sender)
{
    Q_UNUSED(sender);
}

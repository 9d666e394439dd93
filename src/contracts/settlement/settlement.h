#pragma once
// The settlement of a rent or sale contract when it is rescinded (operation 5), closed at
// its end (6), or when properties leave it at a renegotiation or renewal (4).
//
// The preview fills two lists the caller shows and lets the user change: the properties,
// one instalment each with the amount to credit (sale: what the buyer paid) or to debit
// (rent: the days since the last rent due date), and the open accounts of the current
// period, to be posted again. The execution posts the fine, the deposit refund, the
// properties' amounts and the period's accounts, cancels the future accounts, returns each
// property (unit, receipts, keys, advertisements, state, property groups), removes the
// owners' empty statements and sets the contract's state, all in one transaction.

#include "core/accounts/account.h"
#include "core/accounts/payment_plans.h"
#include "platform/money/currency.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class clContrato;

namespace operacao_cancelamento {
inline constexpr int Renegociacao = 4;      // properties leaving at a renegotiation or renewal
inline constexpr int Rescisao = 5;
inline constexpr int Encerramento = 6;
} // namespace operacao_cancelamento

// Entry type of the rescission fine.
inline constexpr int kTipoLancamentoMultaRescisoria = 32;

// The property list: one item per property, its text the property's address, its instalment
// the operation date, the amount, the tag (the CCO_SIG it becomes) and the property.
using ListaImoveisCancelamento = ListaParcelas;

// One account of the account list: the text of its first column and the account.
struct ItemContaCancelamento
{
    QString Texto;
    std::unique_ptr<clRegConta> Conta;
};
using ListaContasCancelamento = std::vector<ItemContaCancelamento>;

// The answers the execution needs from the user about each property's groups, asked before
// its transaction starts: for each property in TAB_IDC, whether to take it out of them.
// Tests and headless runs answer through the message sink like any question.

// Builds the preview of operation `operacao` for the contract at `data`: the property list
// (sale: the credit of the paid instalments; rent: the proportional rent) and the period's
// accounts. `cabecalho` receives "A Creditar(R$)" or "A Debitar(R$)". False after a logged
// failure (event 50003 unless a deeper one stands; 50001 for a contract without properties).
bool fgProcessaCancelamentoContrato(const clContrato &contrato, int operacao, QString &cabecalho, const QDate &data,
                                    ListaImoveisCancelamento &imoveis, ListaContasCancelamento &contas);
// The same for a contract known by its key (code, kind and proposal date read from TAB_CON).
bool fgProcessaCancelamentoContrato(int conIsn, int operacao, QString &cabecalho, const QDate &data,
                                    ListaImoveisCancelamento &imoveis, ListaContasCancelamento &contas);

// The lists stored by the wizard for the contract: its excluded properties (TAB_IMX) and its
// accounts to launch (TAB_CAL other than entry type 21). False after a logged failure.
bool fgCarregaImoveisExcluidos(int conIsn, int tcnIsn, ListaImoveisCancelamento &imoveis, const QDate &data,
                               ListaContasCancelamento &contas);
// The stored renegotiation differences (TAB_CAL of entry type 21). False after a logged failure.
bool fgCarregaDiferencasNegociacao(int conIsn, ListaContasCancelamento &contas, const QDate &data);

// Frees every item of both lists.
void fgLiberaListasCancelamento(ListaImoveisCancelamento &imoveis, ListaContasCancelamento &contas);

// Asks for a new value ("Alteração de valor "); the typed value on OK, `atual` otherwise.
Currency fgAlteraValorCancelamento(Currency atual);

// What the execution is given besides the lists.
struct ParametrosCancelamento
{
    int Operacao = operacao_cancelamento::Rescisao;
    QDate Data;
    int SituacaoChave = 1;              // 1 office, 2 owner, 5 at the property, 6 with the tenant or buyer
    QString Observacao;
    bool DispensaVistoria = false;
    bool CalculaMulta = false;
    int MultiplicadorMulta = 3;
    bool PrestaContas = true;           // the fine is accounted to the owners
    // The event that records the procedure (4025 for a rescission or a closing), written in
    // the procedure's own transaction: the contract is never ended without it. 0: none.
    int TipoEvento = 0;
    QString HistoricoEvento;
};

// Executes the settlement. False after a logged failure, with nothing written by a
// transaction of its own (event 4006 with the failed step's text unless a deeper event
// stands); event 6026 when the listed properties have entries on statements already sent.
bool fgAtualizaStatusContratoCancelado(const clContrato &contrato, const ParametrosCancelamento &parametros,
                                       const ListaImoveisCancelamento &imoveis, const ListaContasCancelamento &contas);
bool fgAtualizaStatusContratoCancelado(int conIsn, const ParametrosCancelamento &parametros,
                                       const ListaImoveisCancelamento &imoveis, const ListaContasCancelamento &contas);

// The owners of the administration contracts of the properties.
QVector<int> fgProprietariosImoveis(const QVector<int> &imoveis);

// A test seam: called after each property is returned, with its position in the list.
inline std::function<void(int)> gAposRetornoImovel;

#pragma once
// Debt renegotiation. A tenant's open accounts are grouped into debts (one per entry type
// and property), a total is spread over monthly instalments as proposed new accounts, and,
// once the user confirms the proposals, the old accounts are cancelled and the new ones
// written: rent and sale instalments through the contract-accounts generator, every other
// entry type through the entry recorder. Owner statements left empty are cancelled here too.
//
//   ListaPropostas propostas;
//   Currency proposto;
//   if (fgCalculaParcelamentoDividas(abertas, 6, propostas, 2, primeiroVencimento, total, proposto)) {
//       fgMostraPropostas(lvwPropostas, propostas);      // the user looks and confirms
//       fgReparcelaDividas(conIsn, pajIsn, abertas, propostas);
//   }

#include "core/accounts/account.h"
#include "platform/money/currency.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <memory>
#include <vector>

class QTreeWidget;

// One debt: the open accounts of one entry type and property, in the order the system
// declares its fields.
class clDivida
{
public:
    int IsnTipoLancamento = 0;
    QString Descricao;                  // of the first account
    Currency ValorGarantido;            // open value of pre-contracted, guaranteed accounts
    Currency ValorPreContratado;        // pre-contracted, not guaranteed
    Currency ValorAvulso;               // not pre-contracted
    int IsnImovel = 0;
    QString Historico;                  // of the first account
    QString Sigla;                      // of the first account
};

// The accounts a renegotiation works on, as the screen lists them (each loaded).
using ListaContas = std::vector<const clRegConta *>;

// The proposed new accounts, in the order they were proposed (by due date). Each is a
// clRegConta with DataVencimento, TipoLancamento 2, IsnTipoLancamento, Descricao,
// PreContratada, ValorDevido (its value), IsnImovel, Historico and Sigla.
using ListaPropostas = std::vector<std::unique_ptr<clRegConta>>;

// The renegotiation methods.
inline constexpr int kParcelamentoPorDivida = 1;       // one account per debt and instalment
inline constexpr int kParcelamentoGarantias = 2;       // guaranteed, pre-contracted and loose parts apart

// Empties `propostas` and fills it with the accounts that spread `total` over `qtdParcelas`
// monthly instalments from `primeiroVencimento`, by method 1 or 2; `totalProposto` receives
// their sum. Payable, IRRF and paid accounts of the list are left out of the debts. A
// database or computing error (no instalments, an invalid date) writes the log line (stamp,
// a blank, the message) and answers false.
bool fgCalculaParcelamentoDividas(const ListaContas &contas, int qtdParcelas, ListaPropostas &propostas, int metodo,
                                  const QDate &primeiroVencimento, Currency total, Currency &totalProposto);

// Shows the proposals in a list view, one row each: the due date as caption, then the
// description, the value ("###,###,##0.00") and "Sim" or "Não" for pre-contracted.
void fgMostraPropostas(QTreeWidget *lista, const ListaPropostas &propostas);

// Cancels the old accounts that are not paid (their owner entries go with them unless the
// account is guaranteed; CCO_DAT_REN := the server date), payables other than IRRF excepted
// (a third party's account is no debt of the tenant), and writes the confirmed proposals:
// rent and sale ones (entry types 1 and 2) as instalments of the contract `conIsn`, unit by
// unit, linked to the collection process `pajIsn`; any other as a charge of its entry type on
// its property in the process (the entry recorder, one instalment, on the legal result centre
// CRS_ISN_JUR), which finds its contract through the process's accounts. Everything in one
// transaction (the caller's when one is open).
// On a failure: nothing written (outside a caller's transaction), the log line
// "Erro Reparcelamento de Dívidas " + message, event 50003 "Erro Reparcelamento de Dívidas"
// unless a deeper routine's event stands, false.
bool fgReparcelaDividas(int conIsn, int pajIsn, const ListaContas &antigas, const ListaPropostas &propostas);

// Cancels the owners' statements left empty: the open, not renegotiated statement accounts
// (entry type 3) of the owners whose only entries are the commission placeholders (entry
// types 4 and 5) lose those entries and get CCO_DAT_REN := the server date. Both in one
// transaction (the caller's when one is open). An empty list does nothing. On a failure:
// nothing changed (outside a caller's transaction), the log line (stamp, a blank, the
// message), event 50003 "Erro Excluindo Prestações de Contas Vazias" unless a deeper routine
// wrote one, false.
bool fgExcluiPrestacoesContasVazias(const QVector<int> &proprietarios);

#pragma once
// The entry recorder: a charge or a payment of an entry type, once or in monthly
// instalments, for a rent contract, an administration contract, a condominium (every unit
// that is not exempt from the entry type) or one property. Each instalment may write the
// tenant's (or person's) account, a counter-account for a second person (the supplier to
// be paid, say) and the owners' entries of each on their statements, split by the owners'
// shares.
//
// Given a list view, the recorder writes nothing and opens no transaction: it lists the
// rows that would be written (the columns of the entries view, entries_view.h), so that
// the launching screen can ask the user to confirm before any lock is taken, and then
// run the recorder again without the list view to write them.

#include "platform/money/currency.h"

#include <QDate>
#include <QString>

class QTreeWidget;

// The target of a launch (its `modo`).
namespace modo_lancamento {
inline constexpr int Contrato = 0;          // a rent or sale contract (TAB_CON)
inline constexpr int ContratoAdm = 1;       // an administration contract: its owners only
inline constexpr int Condominio = 2;        // a property group (TAB_IDC units less TAB_ISE exemptions)
inline constexpr int Imovel = 3;            // one property, its contract and administration contract
} // namespace modo_lancamento

// Where a property launch comes from (its `origem`).
namespace origem_lancamento {
inline constexpr int Processo = 0;          // a collection process: the context comes from its accounts
inline constexpr int Visita = 1;            // a visit: the context comes from the visited property
inline constexpr int Imovel = -1;           // the property itself (the condominium spread, the screens)
} // namespace origem_lancamento

// The origin key that launches a counter-account without owners' entries.
inline constexpr int kChaveOrigemSemPrestacao = 99;

// Records the launch; true when every row was written (or listed).
//
//  tipo                 1 charges the person (a receivable, listed "R"), anything else pays (a payable, "P")
//  tplIsn               the entry type
//  pajIsn               the process written into each account of a launch of origin 0
//  qtdParcelasConta     CCO_QTD_PARC of the accounts
//  lista                preview target; null writes
//  primeiroVencimento   receives the due date of the first account, when still invalid
//  numeroInicial        CCO_NUM of the first instalment, one more for each next one
//  reparcelamento       the accounts are marked as born from a renegotiation
//  crsIsn               the result centre
//  chaveOrigem          the visit or process key; 99 launches the counter-account without owners' entries
//  origem               origem_lancamento
//  registraLancamento   writes the launch register row (TAB_LIM) of a property launch of origin -1
//  pesIsnSegunda        the person of the counter-account
//  segundaConta         writes the counter-account
//  garantida            the accounts are guaranteed and the owners' entries effective
//  prestaContas         the person's account carries owners' entries
//  historico            CCO_DES_HIS and PTC_DES_HIS
//  valor                the value of each instalment
//  periodicidade        months from one instalment to the next
//  parcelas             the number of instalments
//  sigla                CCO_SIG; with two or more instalments followed by "-" and the instalment's "mm/yy"
//  imoIsn               the property
//  chave                contract, administration contract, property group or property, by `modo`
//  modo                 modo_lancamento
//  primeiraData         the due date of the first instalment
//  dataInicial          instalments due before this day are skipped (their numbers still count)
//
// Instalment i is due on primeiraData moved by `periodicidade` months i times. The person's
// account of a property launch is due on the property's next rent or sale instalment on or
// after that date (origin -1, except for the entry types of the parameters
// PR4_COD_TPL_AR_COND, PR4_COD_TPL_PUBLICIDADE and PR4_COD_TPL_ADESAO; origin 3 unless
// PR4_TIP_LAN_CND_VEN_REAL); with no such instalment, origin -1 writes no person's account.
//
// A condominium is launched unit by unit, each as a property launch of origin -1 numbered
// from 1, with event 6020 after each unit; when writing, the progress dialog counts the
// units and "Cancelar" stops the launch with nothing of it written.
//
// Everything in one transaction, the caller's when one is open. On a failure: the log line
// " erro financeiro linha 9045 .. " + message, event 50003 "Erro Gravando Lançamentos"
// unless a deeper routine's event stands, nothing written (outside a caller's
// transaction), false. A process link that cannot be written logs only the stamp, a blank
// and the message.
bool fgLancaConta(int tipo, int tplIsn, int pajIsn, int qtdParcelasConta, QTreeWidget *lista,
                  QDate &primeiroVencimento, int numeroInicial, bool reparcelamento, int crsIsn, int chaveOrigem,
                  int origem, bool registraLancamento, int pesIsnSegunda, bool segundaConta, bool garantida,
                  bool prestaContas, const QString &historico, Currency valor, int periodicidade, int parcelas,
                  const QString &sigla, int imoIsn, int chave, int modo, const QDate &primeiraData,
                  const QDate &dataInicial);

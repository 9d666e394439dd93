#pragma once
// Collection receipts of open accounts (unit Cobranca). fgGeraRecibosContas selects the
// accounts, groups the consecutive ones of one property and one paying person, finds or
// creates the group's legal receipt (TAB_REP, REP_TIP 5), links the accounts to it, totals
// its value and discount, works out the fine and the daily interest it announces, keeps its
// bank collection fee account and the owners' marks of that fee in line, and gives it the
// bank document number of the banks whose numbers the system issues.
//
// Each receipt is all or nothing: the engine starts a transaction per receipt when none is
// open and commits it when the receipt is complete; inside the caller's transaction it
// commits nothing and the caller rolls back on a false answer.
#include "platform/money/currency.h"

#include <QDate>
#include <QString>

// REP_TIP: the four receipt kinds that share one numbering.
namespace tipo_recibo {
inline constexpr int Recibo = 2;
inline constexpr int ContaAvulsa = 3;
inline constexpr int ContaUnica = 4;
inline constexpr int Juridico = 5;
} // namespace tipo_recibo

// The next bank document number: the bank's first number when the current one has reached
// a positive last number, else the current number plus one. 64-bit throughout.
qint64 fgProximoNossoNumero(qint64 atual, qint64 inicial, qint64 final);

// The digits a bank's current number is stored with; 0 when the number is not stored (bank
// 422 printing its own slips) or the bank issues no numbers.
int fgDigitosNossoNumeroBanco(int bcoNum, int tipoImpressao);

// Fine and daily interest a receipt announces on its base: base x rate / 100 (and / 30 for
// the daily interest), rounded half to even to four decimals, then cut to whole cents. Both
// zero for a base of zero or less.
void fgCalculaEncargosRecibo(Currency base, Currency taxaJuros, Currency taxaMulta, Currency &jurosDia,
                             Currency &multa);

// Called with the new receipt key just before the receipt row is inserted; empty in the
// program. Tests use it to stand for another writer taking the key at that moment.
#include <functional>
inline std::function<void(int isn)> gAntesDeInserirRecibo;

// The run. Parameters in order:
//  numeroRecibo   0 generates from the accounts; else re-generates the type-2 receipt of that number
//  inicio, fim    the period of due dates
//  cobraTaxa      keeps the receipt's fee account in line with the contract and the bank
//  omiteTaxa      the receipt gets no fee: none created, an existing one removed
//  tipoSelecao    > 0: no period clause; < 0: also leaves out accounts on receipts of type 4
//  bcoIsn         > 0: the bank of every receipt; otherwise each contract's own bank
//  contas         comma-separated CCO_ISN list; empty or "0" is no list
//  taxaMulta      fine %; above 0 replaces the contract's
//  taxaJuros      interest % a month; above 0 replaces the contract's
//  vencimento     valid: the due date of every receipt; else each group's first due date
// True when the run ended without error (also when it produced no receipt).
bool fgGeraRecibosContas(int numeroRecibo, const QDate &inicio, const QDate &fim, bool cobraTaxa, bool omiteTaxa,
                         int tipoSelecao, int bcoIsn, const QString &contas, Currency taxaMulta, Currency taxaJuros,
                         const QDate &vencimento);

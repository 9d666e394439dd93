#pragma once
// How the tenant profile rates a person as a payer. Both scores run from 0 to 100.
//
// Punctuality: every past-due account of the person weighs 100 / N. An account paid by its
// deadline scores its whole weight, one paid d days after it loses a thirtieth of the weight
// per day (a payment with a time of day counts the fraction), nothing from 30 days on; an
// account never paid scores 0 and still counts in N. The deadline is the due date moved to
// the next business day, or the contract's grace date when that is later.
//
// Cheques: every cheque used to pay those accounts weighs 100 / N in money arithmetic (four
// decimals); a cheque in the wallet scores half its weight, a cleared one all of it, a
// returned one nothing. A cheque in a state the agency does not define scores nothing and
// is reported, so a stray value never lends it the score of another cheque.

#include "platform/money/currency.h"

#include <QDate>
#include <QDateTime>
#include <vector>

// The cheque states (CHQ_TIP_SIT).
inline constexpr int kChequeEmCarteira = 1;
inline constexpr int kChequeRecebidoPago = 2;
inline constexpr int kChequeDevolvido = 3;

// The grace date of a contract for a due date: the day of the month when `diaCarencia` is
// set, else the due date plus `qtdDiasCarencia` days; a null date without grace.
QDate fgDataCarencia(const QDate &vencimento, int diaCarencia, int qtdDiasCarencia);
// The later of the due date moved to a business day and the grace date.
QDate fgPrazoPagamento(const QDate &vencimentoUtil, const QDate &carencia);
// The due date moved to a business day (the holidays are read from the database), then the
// grace: the deadline by which an account is paid on time.
QDate fgPrazoPagamentoConta(const QDate &vencimento, int diaCarencia, int qtdDiasCarencia);

// The score of one account of weight `peso` paid last at `pagamento` (null: never paid).
double fgPontuacaoConta(double peso, const QDate &prazo, const QDateTime &pagamento);
// The score a gauge shows: the sum rounded to a whole number, halves to the even one.
int fgArredondaPontuacao(double soma);

// The weight of each of `quantidade` cheques (100 / N to four decimals); 0 without cheques.
Currency fgPesoCheque(int quantidade);
// The score of one cheque; `desconhecida` (when given) tells whether its state is none of
// the three the agency uses.
Currency fgPontuacaoCheque(Currency peso, int situacao, bool *desconhecida = nullptr);
// The whole cheque score from the cheques' states (0 without cheques).
int fgPontuacaoCheques(const std::vector<int> &situacoes);

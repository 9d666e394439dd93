#pragma once
// The money rules of the account engine that belong to no one class: the current value of
// an account row (open share, index correction, discount, values derived from other
// accounts), the interest and fine of a late value, the day of a grace or statement date,
// the split of an amount by weights, and rounding to cents.
//
// Money is Currency (ten-thousandths). Every intermediate amount is a Currency, so a
// product is held to four decimals (half a ten-thousandth to the even one, as the
// processor rounds) before a rule takes it to cents. Three rules take amounts to cents:
// interest, fine, corrected values and participations are cut (truncatedToCents); the
// split and new accounts round half a cent to the even cent (roundedHalfEven);
// fgArredondaValor rounds half a cent away from zero (roundedHalfAway).

#include "platform/money/currency.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <functional>
#include <stdexcept>

class Query;
class clRegConta;
struct RegistroConta;

// The engine's abort: a step that has already reported its own failure stops the routine
// around it, whose handler logs this message after its own text.
class ContaAbortada : public std::runtime_error
{
public:
    ContaAbortada() : std::runtime_error("Operação abortada") {}
};

// An abort that names its event. A routine that owns a transaction writes the event in its
// handler, after the rollback, so the event is not rolled back with the rows.
class ContaAbortadaComEvento : public ContaAbortada
{
public:
    ContaAbortadaComEvento(int tipoEvento, QString texto) : m_tipo(tipoEvento), m_texto(std::move(texto)) {}
    // Writes the event with the logged-in user as operator.
    void registraEvento() const;

private:
    int m_tipo;
    QString m_texto;
};

// ---------------------------------------------------------------------------------------
// Interest and fine
// ---------------------------------------------------------------------------------------

struct EncargosAtraso
{
    Currency jurosDia;   // interest of one day
    Currency juros;      // interest at the reference date
    Currency multa;      // fine at the reference date
};

// The charges of `valor` due at `base` and looked at on `referencia`, without the database:
// `proximoDiaUtil` moves a date to the next business day (the date itself when it is one);
// `deduzCarencia` is the parameter PRM_TIP_DED_CAR (the interest counts from the end of the
// grace instead of from the due date). Rates are percentages: interest a month, fine once.
//
// The interest of a month is valor x taxaJuros / 100; a day is a thirtieth of it. Nothing
// is charged up to the deadline (base plus the grace days, moved to the next business day);
// after it the fine is due once and the interest counts the days from the due date (or
// from the end of the grace), each day a thirtieth of the month's interest.
EncargosAtraso fgCalculaEncargosAtraso(int diasCarencia, Currency valor, const QDate &base, const QDate &referencia,
                                       Currency taxaJuros, Currency taxaMulta, bool deduzCarencia,
                                       const std::function<QDate(const QDate &)> &proximoDiaUtil);

// The same with the agency's calendar (TAB_FER) and PRM_TIP_DED_CAR: fills the interest of
// one day, the interest and the fine, and answers the value with interest and fine.
// Database errors reach the caller.
Currency fgCalculaMultaJuros(int diasCarencia, Currency valor, const QDate &base, const QDate &referencia,
                             Currency taxaJuros, Currency taxaMulta, Currency &jurosDia, Currency &juros,
                             Currency &multa);

// ---------------------------------------------------------------------------------------
// Dates, split and rounding
// ---------------------------------------------------------------------------------------

// The day `dia` in the month of `data`, or in the next month when `dia` is before the
// date's day; a day beyond the month's length becomes its last day (31 and 05/04 give
// 30/04; 10 and 15/03 give 10/04; 5 and 05/04 give 05/04).
QDate fgCalculaProximaDataDia(int dia, const QDate &data);

// The split rule of the whole engine: share i is valor x pesos[i] / sum of the weights,
// rounded to the cent with half a cent to the even cent; what the rounding leaves over
// (valor rounded the same way, less the sum of the shares) goes to the first share that is
// not zero, and is dropped when every share is zero. Weights summing to 0 give all zeros.
// Any number of weights.
QVector<Currency> fgRateiaValor(const QVector<double> &pesos, Currency valor);

// Cents, half a cent away from zero (the value as text with two decimals, read back).
Currency fgArredondaValor(Currency valor);

// ---------------------------------------------------------------------------------------
// Current value of an account
// ---------------------------------------------------------------------------------------

// The corrected value and the discount of a fixed or indexed account, without the
// database: `tipoValor` is CCO_TIP_FIX, `fator` the index factor (1.0 when not indexed),
// `percentualPago` the sum of the payment parts' percentages. A fixed value (1) keeps its
// four decimals; any other is cut to cents, the discount too.
void fgCalculaValorAtualPorFator(int tipoValor, Currency original, Currency desconto, double percentualPago,
                                 double fator, Currency &descontoAtual, Currency &valorCorrigido);

// The value of the account row at its due date, given what was already paid (percent):
// the entry kind (CCO_TIP_LAN, or for an owner statement the statement's kind), the index
// factor, the discount still given and the corrected value (discount included).
// A value derived from other accounts (CCO_TIP_FIX 2) comes from the owner statement
// (entry type 3; the statement's entries go into conta->LancamentosPC when `conta` has the
// list), the income tax withheld (15, for contract type `tcnIsn`) or the participation
// (23); any other derived type keeps CCO_VAL_ORI, and a paid derived account is worth 0.
// On a failure (of the index factor or of a derived value included): the log line
// "Erro Calculando o Valor Atual da Conta " + message, event 50003 unless a deeper
// routine wrote one, false.
bool fgCalculaValorAtualConta(const RegistroConta &linha, clRegConta *conta, int tcnIsn, double percentualPago,
                              int &tipoLancamento, double &fatorCorrecao, Currency &desconto,
                              Currency &valorCorrigido);
// The same on the current row of a query that carries every TAB_CCO column.
bool fgCalculaValorAtualConta(const Query &linha, clRegConta *conta, int tcnIsn, double percentualPago,
                              int &tipoLancamento, double &fatorCorrecao, Currency &desconto,
                              Currency &valorCorrigido);

// Money arithmetic shared by the account engine's units.
namespace conta_dinheiro {
// valor x numerador / denominador held to four decimals (half to even).
Currency proporcao(Currency valor, std::int64_t numerador, std::int64_t denominador);
// valor x taxa / 100, held to four decimals (half to even).
Currency percentual(Currency valor, Currency taxa);
// valor x fator, held to four decimals (half to even).
Currency multiplica(Currency valor, long double fator);
} // namespace conta_dinheiro

#pragma once
// Index correction: the factor by which a value fixed at a correction start date is
// multiplied to be current at a due date. The factor steps from the start in blocks of
// the account's periodicity, multiplies the rate of each block (from the quotes the agency
// keeps in TAB_CIF) and spreads the last block pro rata over the contract's payment day.

#include <QDate>
#include <QVector>

// The factor of the index from `inicio` to `vencimento`, stepping `periodicidade` months
// at a time; `conIsn` gives the payment plan's day. True with the factor; an empty start
// date (invalid, or the zero date 30/12/1899) and a periodicity of 0 months (no
// adjustment) give 1.0. A failing block rate or a contract with more than one payment
// plan is logged (stamp, blank, message; no event) and gives False.
//
// Without a payment plan the contract has no plan day: the period before the due date is
// then found as for a due date that is not the last day of February, and the last block
// is not spread over days, so such an account always has a factor.
bool fgCalculaFatorCorrecao(int indIsn, int periodicidade, const QDate &inicio, const QDate &vencimento, int conIsn,
                            double &fator);

// The rate of the index over the block from `de` to `ate`, the quote of a month being the
// one dated the first of that month (or the latest earlier one when that date has exactly
// one). Percentage indices multiply one plus each full period's rate and add the last
// period linearly (30 days a month); index numbers divide the quote at the end by the
// quote at the start (0 when the start quote is 0). An index whose period is missing or 0
// months cannot be stepped and corrects nothing: rate 1.0. On an error: log line, event
// 50003 when nothing deeper wrote one, rate 1.0 and False.
bool fgCalculaTaxaPeriodo(int indIsn, const QDate &de, const QDate &ate, double &taxa);
// The same, the quote at a date being the latest one on or before that date. Used instead
// of fgCalculaTaxaPeriodo when the parameter PR2_TIP_DAT_COT_IND is on.
bool fgCalculaTaxaPeriodoDataExata(int indIsn, const QDate &de, const QDate &ate, double &taxa);

// The date of that day, month and year, the day cut to the month's length (and raised
// to 1 when below it).
QDate fgMontaData(int dia, int mes, int ano);
int fgPegaDia(const QDate &data);
int fgPegaMes(const QDate &data);
int fgPegaAno(const QDate &data);

// The latest due date of the contract's rent accounts (entry type 2, not renegotiated) on
// or before the date; an invalid date when there is none (the factor then takes the due
// date itself as the start of its last period).
QDate fgPegaUltimoVencimentoAluguel(int conIsn, const QDate &data);

// While one exists, the quotes read for index factors are kept in memory: a long run
// (the accounts of an extract) reads the same few quotes for thousands of accounts, and
// quotes do not change while it runs. The period and kind of each index are kept the same
// way. Nested ones share the outermost cache.
class CacheCotacoes
{
public:
    CacheCotacoes();
    ~CacheCotacoes();
    CacheCotacoes(const CacheCotacoes &) = delete;
    CacheCotacoes &operator=(const CacheCotacoes &) = delete;

    // Reads, in a few statements, the payment plans of the contracts not read yet, for the
    // factors computed while the cache lives (their plan day and the check that a contract
    // has one plan only). Nothing when no cache exists. A database error reaches the caller.
    static void carregaPlanos(const QVector<int> &contratos);

private:
    bool m_dono = false;
};

#pragma once
// Owner statements. What the agency owes an owner is kept as a statement account (entry type
// 3, CCO_TIP_LAN 3, one per owner and statement date) to which the owner entries (TAB_PTC)
// point: each entry one movement of the owner's money (his share of a rent, a fee, a repair,
// the income tax withheld, the commission) pointing back at the account it came from. This
// unit writes the entries, finding or opening the owner's statement, and keeps the
// commission placeholders of a statement. The statement's value is computed when the
// statement account is loaded (fgCalculaValorPrestacaoContas, derived_accounts.h).

#include "platform/money/currency.h"

#include <QDate>
#include <QString>
#include <vector>

class Query;

// An owner of an administration contract (TAB_PCT).
class clRegProp
{
public:
    int IsnPessoa = 0;                  // PES_ISN
    double Percentual = 0.0;            // PCT_PCT
    int TipoPessoa = 0;                 // PES_TIP_COD: 1 legal person
};

// The owners of the administration contract with their shares, in the order they were
// recorded. Database errors reach the caller.
std::vector<clRegProp> CarregaProprietarios(int ctaIsn);

// The history of an owner entry: the property's street (trimmed), number and complement
// (trimmed), a blank between them, from a row with IMO_DES_LOG, IMO_NUM_END and IMO_DES_COM.
QString fgEnderecoLancamento(const Query &linha);

// One owner entry to write, in the order the system passes it.
struct TRegLancamentoProprietario
{
    int TipoLancamento = 0;             // PTC_TIP_LAN: 1 debit to the owner, 2 credit
    int IsnProprietario = 0;            // PES_ISN
    int IsnTipoLancamento = 0;          // TPL_ISN
    int IsnContratoAdm = 0;             // CTA_ISN
    int IsnCentroResultado = 0;         // CRS_ISN
    double PercentualComissao = 0.0;    // the contract's commission: above 0 keeps a commission row
    bool ComissaoExtra = false;         // keeps an extra-commission row (sale and rent entries only)
    int IsnParcelaPagamento = 0;        // PPG_ISN of the source payment part
    int Quitacao = 0;                   // PTC_TIP_QTD: 0 open, 2 paid
    bool Efetivado = false;             // PTC_TIP_EFE: counts even while the source is unpaid
    int IsnImovel = 0;                  // IMO_ISN
    int IsnContaOrigem = 0;             // CCO_ISN_ORI
    QDate DataPrestacao;                // the statement date asked for
    QDate Data;                         // PTC_DAT
    QString Historico;                  // PTC_DES_HIS
    Currency Valor;                     // PTC_VAL_ORI
    Currency ValorQuitado;              // PTC_VAL_QTD
};

// Writes the owner entry on the owner's open statement of the statement date. A statement
// of that date whose document was already sent or paid (REP_STA 3 or 5) or is blocked
// (REP_TIP_BLQ, unless PR5_TIP_ALT_PC_BLQ allows changing blocked statements) sends the
// entry to the next day, and so on (from the second day on, a sent document or a blocked one
// closes it); where no statement exists, one is opened (fgNovaConta). Then the commission
// rows of the statement (fgGravaComissoes). Keys of 0 are written as null, PTC_TIP_ENV 0.
// Everything in one transaction (the caller's when one is open). A database error reaches
// the caller; a statement or commission row that could not be written answers false after
// their own reports, with nothing of the entry left (outside a caller's transaction).
bool fgGravaLancamentoProprietario(const TRegLancamentoProprietario &lancamento);

// The commission placeholders of a statement for a property: when asked for and missing, a
// row of entry type 4 (commission) and one of type 5 (extra commission) of value 0, debit,
// effective, open. Their amounts are computed when the statement is valued. On a failure:
// the log line "Erro Gravando Registro de Comissão (fgGravaComissoes) " + message, event
// 50003 unless a deeper one was written, nothing written (outside a caller's transaction),
// false.
bool fgGravaComissoes(bool comissao, bool comissaoExtra, const QDate &dataPrestacao, int imoIsn, int ccoIsnPrestacao,
                      int pesIsn);

// CEX_VAL of the administration contract for the instalment number; 0 when none. On a
// failure: the log line "Erro Calculando Comissão Extra " + message, event 50003, false.
bool fgCalculaComissaoExtra(int ctaIsn, int numeroParcela, Currency &percentual);

// Opens the owner's statement account of the date (kind and entry type 3, derived value,
// "PC", open); answers its key, 0 when fgNovaConta failed (after its own report).
int fgAbreContaPrestacao(int pesIsn, const QDate &data);

#pragma once
// New accounts and the money movements born with them. Every account the system creates is
// written by fgNovaConta: the TAB_CCO row and, for an account born paid, its payment
// (TAB_PAG), the payment part (TAB_PPG), the result-centre movement (TAB_MRS) with the
// centre's daily balances and, when the payment names a cash place, the place's movement
// (TAB_SLC) through clRegMovimentacao.
//
// Both writers follow the transaction convention: they start a transaction only when none is
// open and commit or roll back only the one they started, so a failure anywhere leaves none
// of their rows behind; inside a caller's transaction the caller decides.

#include "platform/money/currency.h"

#include <QDate>
#include <QString>

// TRegNovaConta::Situacao of an account created open; any other value creates it paid.
inline constexpr int kSituacaoContaAberta = 2;

// What fgNovaConta writes, in the order the system declares it. Keys of 0 are written as
// null (IsnFilial below 1 too).
struct TRegNovaConta
{
    int IsnFilial = 0;                  // FIL_ISN
    int IsnLocalPagamento = 0;          // cash place of the payment of an account born paid
    int QtdParcelas = 0;                // CCO_QTD_PARC
    int *IsnContaCriada = nullptr;      // receives the new CCO_ISN (0 when nothing was written)
    int IsnCentroResultado = 0;         // CRS_ISN
    int IsnRepasse = 0;                 // REP_ISN
    int IsnContaIRRF = 0;               // CCO_ISN_IRRF
    Currency PercentualComissao;        // CCO_PCT_COM
    bool PreContratada = false;         // CCO_TIP_PRE_CON
    bool Garantida = false;             // CCO_TIP_GAR
    int PeriodicidadeCorrecao = 0;      // CCO_NUM_PER
    int IsnIndice = 0;                  // IND_ISN
    QDate DataInicioCorrecao;           // CCO_DAT_INI_COR (an invalid date is written as null)
    int TipoValor = 0;                  // CCO_TIP_FIX: 0 indexed, 1 fixed, 2 derived
    QString Sigla;                      // CCO_SIG
    int Numero = 0;                     // CCO_NUM
    int IsnContrato = 0;                // CON_ISN
    int IsnContratoAdm = 0;             // CTA_ISN
    int Situacao = 0;                   // kSituacaoContaAberta, or paid
    QDate DataLancamento;               // CCO_DAT_LAN
    QDate DataVencimento;               // CCO_DAT_VEN
    Currency ValorDesconto;             // CCO_VAL_DES
    Currency ValorOriginal;             // CCO_VAL_ORI, rounded to cents (half to the even cent)
    QString Historico;                  // CCO_DES_HIS
    int IsnImovel = 0;                  // IMO_ISN
};

// Writes a new account of kind `tipoLancamento` (CCO_TIP_LAN: 1 payable, 2 receivable,
// 3 owner statement), entry type `tplIsn` and person `pesIsn`.
//
// An account born open is one TAB_CCO row (CCO_TIP_QTD 0). An account born paid
// (CCO_TIP_QTD 2) is paid in full on its due date by the logged-in user: a payment of the
// value with its discount, a payment part of 100 % worth value - discount, a movement of
// that amount for its result centre (a credit for a receivable, else a debit) with the
// centre's balance of the day and the days after it up to today, and, when IsnLocalPagamento
// is set, the cash place's movement (money in for a receivable, out for anything else).
//
// On any failure: the log line " erro linha financeiro linha 1918 .. " + message, event
// 50003 "Erro Incluindo Nova Conta (fgNovaConta)" unless a deeper routine wrote one, nothing
// of the account written (unless a caller's transaction holds it), false.
bool fgNovaConta(int tipoLancamento, int tplIsn, int pesIsn, TRegNovaConta registro);

// One movement of a cash place (TAB_SLC). Each place keeps a running balance over its rows,
// ordered by date and, within a date, by sequence.
class clRegMovimentacao
{
public:
    int Tipo = 0;                       // SLC_TIP (codes::movimento_local)
    int IsnPagamento = 0;               // PAG_ISN; below 1 written as null
    int IsnPessoa = 0;                  // PES_ISN, written for kinds 1 and 2 only
    Currency Valor;                     // SLC_VAL_MOV, signed
    Currency Saldo;                     // SLC_VAL_SAL: computed by Grava
    int Sequencia = 0;                  // SLC_NUM_SEQ: computed by Grava
    int IsnLocal = 0;                   // LRP_ISN
    QDate Data;                         // SLC_DAT
    QString Observacao;                 // SLC_DES_OBS; empty for none

    // Writes the movement as the last of its day: its balance is the place's balance after
    // the last movement on or before its date plus Valor, its sequence the day's next, and
    // every later day's balance grows by Valor. On a failure: the log line
    // " erro financeiro linha 17803 .. " + message, event 50003 "Erro Inserindo Movimentação"
    // unless a deeper routine wrote one, nothing written (outside a caller's transaction),
    // false.
    bool Grava();
};

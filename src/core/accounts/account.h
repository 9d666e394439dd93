#pragma once
// An account (a TAB_CCO row: a receivable or payable of a person, usually tied to a
// contract, a property or an administration contract) in memory. Loading it derives what
// every other module shows or exports about the account at a reference date: what was
// paid, the value corrected by its index, the discount, the interest, the fine, the
// punctuality discount and the amount due. Nobody else computes these.
//
// The engine's error convention, shared by every routine of the account engine: the
// routine clears the last-event memory when it starts; on a failure it writes its log line
// (stamp, its text and the error's message) and, only when no deeper routine has written an
// event since, event 50003 with its text; then it answers false. No message box unless
// the routine says so.

#include "platform/money/currency.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class Query;
struct RegistroConta;
struct DadosRelacionadosConta;

// The date at which the charges of the last loaded account were computed; the owner
// statements count their entries from it.
inline QDate gDataReferenciaConta;

// One live payment part of an account (TAB_PPG with PPG_TIP_EST 0).
class clRegParcelaPagamento
{
public:
    int IsnParcelaPagamento = 0;        // PPG_ISN
    int IsnPagamento = 0;               // PAG_ISN
    Currency ValorOriginal;             // PPG_VAL_ORI
    Currency ValorCorrecao;             // PPG_VAL_COR
    Currency ValorJuros;                // PPG_VAL_JUR
    Currency ValorMulta;                // PPG_VAL_MUL
    Currency ValorCorrecaoMonetaria;    // PPG_VAL_COR_MON
    Currency ValorDesconto;             // PPG_VAL_DES
    int NumeroRecibo = 0;               // PPG_NUM_REC
    double Percentual = 0.0;            // PPG_PCT
    QDate DataPagamento;                // PPG_DAT_PAG
    int IsnImovel = 0;                  // the account's property
};

// A payment part from the current row of a query with the TAB_PPG columns (IsnImovel is
// left for the account to fill).
clRegParcelaPagamento fgLeParcelaPagamento(const Query &linha);

// One owner entry of an owner statement, as the statement's valuation lists it.
class clRegPrestContas
{
public:
    int IsnLancamento = 0;              // PTC_ISN
    int IsnProprietario = 0;            // PES_ISN of the entry
    int TipoLancamento = 0;             // PTC_TIP_LAN: 1 debit to the owner, 2 credit
    QString Descricao;                  // TPL_DES, " (PARCELAMENTO)" for a renegotiated source
    bool ComissaoAplicada = false;      // the commission was charged on the entry
    bool LancamentoParcela = false;     // the entry type is of the instalment kind
    int IsnTipoLancamento = 0;          // TPL_ISN
    QString Historico;                  // PTC_DES_HIS
    Currency Valor;                     // the value the valuation gave it
    QDate Data;                         // PTC_DAT
    int IsnContaOrigem = 0;             // CCO_ISN_ORI
    int IsnPessoa = 0;                  // PES_ISN of the source account
    int IsnContaDestino = 0;            // CCO_ISN_DES
    int IsnImovel = 0;
    bool Efetivado = false;             // PTC_TIP_EFE = 1
    bool Quitado = false;               // PTC_TIP_QTD <> 0
    int QuitacaoOrigem = -1;            // CCO_TIP_QTD of the source; -1 without one
    int IsnCentroResultado = 0;
    int TipoParcelaOrigem = -1;         // TPL_TIP of the source's entry type; -1 without one
    int NumeroOrigem = 0;               // CCO_NUM of the source
    int QtdParcelasOrigem = 0;          // CCO_QTD_PARC of the source
};

class clRegConta
{
public:
    clRegConta() = default;
    clRegConta(const clRegConta &) = delete;
    clRegConta &operator=(const clRegConta &) = delete;

    // Loads the account `conta` at the reference date: its TAB_CCO row with its entry type,
    // then CarregaRegistro with the punctuality discount allowed and no statement date. The
    // other modules come in here; the extracts ask without owner-statement entries at the
    // server date. A key without a row writes event 6004 "Conta (ISN n) Inexistente" and the
    // log line "Erro Inicializando Conta " + message, and answers false with Isn 0.
    bool CarregaConta(int conta, bool lancamentosPC, const QDate &referencia);

    // Loads the object from a row that carries every TAB_CCO column and derives its values
    // at the reference date. `dataPrestacaoContas` set on an owner-statement row makes the
    // row's due date the reference of the charges. On any failure: the log line
    // "Erro Inicializando Conta " + message, event 50003 "Erro Inicializando Conta" unless a
    // deeper routine wrote one, Isn 0, both lists dropped, false.
    bool CarregaRegistro(const Query &linha, bool lancamentosPC, const QDate &referencia,
                         bool permiteDescontoPontualidade, const QDate &dataPrestacaoContas = QDate());
    bool CarregaRegistro(const RegistroConta &linha, bool lancamentosPC, const QDate &referencia,
                         bool permiteDescontoPontualidade, const QDate &dataPrestacaoContas = QDate());

    // Whether the account bears interest and fine: not an IRRF account; an instalment-kind
    // entry type or PRM_TIP_ENF_LAN on; a contract; and not a fixed payable of a plain entry
    // type.
    bool IncideMultaJuros() const;
    // Fills JurosDia, Juros, Multa, ValorDevido, Correcao, Encargos and TotalAPagar at
    // gDataReferenciaConta. Charges run from DataAviso2 when it is set (no grace then).
    void CalculaMultaJuros();

    // Takes the guarantee off the loaded account: its owner entries stop being effective and
    // the account stops being guaranteed (event 6029). Not when its owner entries already lie
    // on a statement sent or paid (event 6026); then, as on any error, the log line and the
    // box "Erro retirando garantinda de conta !!" and false.
    bool RetiraGarantia();

    // --- fields, in the order the system declares them ---
    Currency TaxaJuros;                 // interest % a month that applies to the account
    Currency TaxaMulta;                 // fine %
    int Isn = 0;                        // CCO_ISN; 0 when the load failed
    int IsnSistema = 0;                 // CCO_ISN_SIS
    int TipoLancamento = 0;             // CCO_TIP_LAN; an owner statement takes its kind
    bool TipoLancamento3 = false;       // CCO_TIP_LAN = 3
    int IsnTipoLancamento = 0;          // TPL_ISN
    int TipoParcela = 0;                // TPL_TIP
    QString Descricao;                  // TPL_DES with its suffixes
    QString Sigla;                      // CCO_SIG
    QString Historico;                  // CCO_DES_HIS
    bool ValorFixo = false;             // CCO_TIP_FIX = 1
    int Quitacao = 0;                   // CCO_TIP_QTD
    int Numero = 0;                     // CCO_NUM
    int QtdParcelas = 0;                // CCO_QTD_PARC
    QDate DataLancamento;               // CCO_DAT_LAN
    QDate DataVencimento;               // CCO_DAT_VEN
    QDate DataAviso1;                   // CCO_DAT_AVS1
    int IsnRepasse = 0;                 // REP_ISN
    int IsnContratoAdm = 0;             // CTA_ISN
    QString DescricaoContratoAdm;       // CTA_DES
    int IsnContrato = 0;                // CON_ISN
    QString NomeContrato;               // CON_NOM
    int IsnTipoContrato = 0;            // TCN_ISN of the contract
    int IsnPessoa = 0;                  // PES_ISN
    QString NomePessoa;                 // PES_NOM
    int IsnProcesso = 0;                // PAJ_ISN
    int IsnImovel = 0;                  // IMO_ISN
    int DiaCarencia = 0;                // CON_NUM_DIA_CAR
    int QtdDiasCarencia = 0;            // CON_QTD_DIA_CAR
    int TipoAprovacao = 0;              // CCO_TIP_APR; -1 when null
    QDate DataAprovacao;                // CCO_DAT_APR
    int IsnCentroResultado = 0;         // CRS_ISN
    QString DescricaoCentroResultado;   // CRS_DES
    int IsnFilial = 0;                  // FIL_ISN
    QDate DataPrestacaoContas;          // the reference date of a statement load; else empty
    int NumeroNF = 0;                   // CCO_NUM_NF
    QString ReferenciaNF;               // CCO_DES_REF_NF
    Currency ValorOriginal;             // CCO_VAL_ORI
    Currency ValorDesconto;             // CCO_VAL_DES
    Currency DescontoPontualidade;
    Currency PagoOriginal;              // sums of the live payment parts
    Currency SaldoOriginal;
    Currency PagoCorrecao;
    Currency PagoJuros;
    Currency PagoMulta;
    Currency PagoCorrecaoMonetaria;
    Currency PagoDesconto;
    double PercentualPago = 0.0;
    Currency ValorCorrigido;
    Currency DescontoAtual;
    Currency Correcao;
    Currency ValorAtual;
    Currency JurosDia;
    Currency Juros;
    Currency Multa;
    Currency Encargos;
    Currency ValorDevido;
    int QtdPagamentos = 0;
    int DiasTolerancia = 0;
    int DiaCobrancaContratoAdm = 0;     // CTA_NUM_DIA
    int Reparcelamento = 0;             // CCO_TIP_REPAR
    Currency TotalAPagar;
    bool PreContratada = false;         // CCO_TIP_PRE_CON = 1
    bool Garantida = false;             // CCO_TIP_GAR = 1
    QDate DataCobranca;                 // CCO_DAT_COB
    QDate DataAviso1Copia;              // CCO_DAT_AVS1
    QDate DataAviso2;                   // CCO_DAT_AVS2
    QDate DataAviso3;                   // CCO_DAT_AVS3
    QDate DataInicioCorrecao;           // CCO_DAT_INI_COR
    int IsnIndice = 0;                  // IND_ISN
    double FatorCorrecao = 1.0;
    int PeriodicidadeCorrecao = 0;      // CCO_NUM_PER
    Currency PercentualComissao;        // CCO_PCT_COM
    // The live payment parts in PPG_ISN order; empty when there is none.
    std::vector<clRegParcelaPagamento> Pagamentos;
    // The owner-statement entries, present only when the load asked for them.
    std::optional<std::vector<clRegPrestContas>> LancamentosPC;
    // Why the last load failed (the error's message); empty after a load that succeeded.
    QString ErroCarga;

private:
    void carrega(const RegistroConta &linha, const DadosRelacionadosConta *lidos,
                 const std::vector<clRegParcelaPagamento> *pagamentosLidos, bool lancamentosPC,
                 const QDate &referencia, bool permiteDescontoPontualidade, const QDate &dataPrestacaoContas);
    bool carregaProtegido(const RegistroConta &linha, const DadosRelacionadosConta *lidos,
                          const std::vector<clRegParcelaPagamento> *pagamentosLidos, bool lancamentosPC,
                          const QDate &referencia, bool permiteDescontoPontualidade,
                          const QDate &dataPrestacaoContas);
    void limpa();
};

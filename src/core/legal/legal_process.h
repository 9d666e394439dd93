#pragma once
// Collection processes (TAB_PAJ). When a tenant falls behind, the agency opens a process:
// administrative at first, with a collector, and judicial once a lawyer takes it to court
// with one or more lawsuits (TAB_CAU). A process has defendants (TAB_RPR), plaintiffs
// (TAB_APR), dated occurrences (TAB_OPR) and the overdue accounts moved into it (TAB_CCO
// rows whose PAJ_ISN is the process).
//
// clProcesso is the process as a tree node and as the editor's data: it loads itself with
// its lists, decides whether the logged-in user may edit it, writes itself back part by
// part, and moves between its phases. clCausaJur is one lawsuit with its defendants.
// The editor itself (TfrmCadastroProcessos) belongs to the finance module and is reached
// through the editor hand-over (core/nodes/editor_registry.h).

#include "core/nodes/node_classes.h"
#include "platform/money/currency.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

class Query;
class clRegConta;

// The contract key of the process loaded last (0 when it had no contract). A lawsuit
// loaded afterwards takes it as its contract.
inline int gContratoProcesso = 0;

// Process states (PAJ_STA).
namespace situacao_processo {
inline constexpr int Elaboracao = 0;
inline constexpr int Ativo = 1;
inline constexpr int Encerrado = 2;
} // namespace situacao_processo

// Process kinds (clProcesso::Tipo).
namespace tipo_processo {
inline constexpr int Administrativo = 1;
inline constexpr int Juridico = 2;
} // namespace tipo_processo

// Occurrence types (TIO_ISN) this unit writes.
namespace tipo_ocorrencia {
inline constexpr int InicioProcesso = 1;
inline constexpr int EncerramentoProcesso = 5;
inline constexpr int RegistroCausa = 8;
} // namespace tipo_ocorrencia

// The pages of the process editor.
namespace pagina_processo {
inline constexpr int DadosGerais = 0;
inline constexpr int ReusAutores = 1;
inline constexpr int Causas = 2;
inline constexpr int Ocorrencias = 3;
inline constexpr int Contas = 4;
} // namespace pagina_processo

// The parts GravaProcesso writes.
namespace parte_processo {
inline constexpr int DadosGerais = 0;
inline constexpr int ReusAutores = 1;
inline constexpr int Causas = 2;
inline constexpr int Ocorrencias = 3;
} // namespace parte_processo

// A defendant of a process (TAB_RPR): the person's fields (CpfCnpj masked by kind), then
// the row's own.
class clReuProcesso : public clPessoa
{
public:
    qint32 IsnReu = 0;        // RPR_ISN
    qint32 Processo = 0;      // PAJ_ISN
    bool Inquilino = false;   // tenant of the process's contract or of one of its children
    bool Fiador = false;      // guarantor of the same
};

// A plaintiff of a process (TAB_APR).
class clAutProcesso : public clPessoa
{
public:
    qint32 IsnAutor = 0;      // APR_ISN
    qint32 Processo = 0;      // PAJ_ISN
};

// A defendant of a lawsuit (TAB_RCA).
class clReuCausa : public clPessoa
{
public:
    qint32 IsnReuCausa = 0;   // RCA_ISN
    qint32 Causa = 0;         // CAU_ISN
    bool Inquilino = false;
    bool Fiador = false;
};

// An occurrence of a process (TAB_OPR).
class clOcorPro
{
public:
    qint32 Isn = 0;                  // OPR_ISN
    qint32 Processo = 0;             // PAJ_ISN
    qint32 Causa = 0;                // CAU_ISN, 0 when none
    qint32 TipoOcorrencia = 0;       // TIO_ISN
    qint32 NaturezaOcorrencia = 0;   // TIO_TIP
    QString DescricaoTipoOcorrencia; // TIO_DES
    qint32 Pessoa = 0;               // PES_ISN of who registered it
    QString NomePessoa;              // PES_NOM
    qint32 LocalAnterior = 0;        // LPC_ISN_ANT
    QDateTime Data;                  // OPR_DAT
    QString Historico;               // OPR_DES_HIS followed by OPR_DES_HIS_2 (255 each)
    QString DescricaoLocal;          // LPC_DES of the occurrence's lawsuit
};

// A bailiff (TAB_OFJ).
class clOficialJustica
{
public:
    qint32 Isn = 0;        // OFJ_ISN
    QString Nome;          // OFJ_NOM
    QString Telefone;      // OFJ_NUM_TEL
};

// One line of a process's account totals: the accounts of one entry type added up.
class clTotal
{
public:
    qint32 Isn = 0;            // TPL_ISN
    QString Descricao;         // the description of the first account of that type
    qint32 TipoLancamento = 0; // CCO_TIP_LAN
    Currency Valor;            // the sum of the accounts' ValorDevido
};

// Lawsuit states (CAU_STA) with a text.
namespace situacao_causa {
inline constexpr int Ativo = 1;
inline constexpr int Desistido = 2;
inline constexpr int Arquivado = 3;
inline constexpr int Suspenso = 4;
inline constexpr int TribunalJustica = 6;
} // namespace situacao_causa

// A lawsuit (TAB_CAU). Owns its bailiff and its defendants.
class clCausaJur
{
public:
    qint32 Isn = 0;                               // CAU_ISN
    qint32 Processo = 0;                          // PAJ_ISN
    qint32 Contrato = 0;                          // gContratoProcesso when loaded
    QDateTime Data;                               // CAU_DAT
    std::unique_ptr<clOficialJustica> OficialJustica;
    qint32 Local = 0;                             // LPC_ISN (court)
    QString DescricaoLocal;                       // LPC_DES
    QString Descricao;                            // caption built at load
    QString NumeroProcesso;                       // CAU_NUM_PRO
    QString NumeroTombo;                          // CAU_NUM_TOM
    Currency ValorCausa;                          // CAU_VAL_CAU
    QString NomeAdvogadoReus;                     // CAU_NOM_ADV_REUS
    QString NomePromotor;                         // CAU_NOM_PROM
    QString NomePerito;                           // CAU_NOM_PER
    QString Observacao;                           // CAU_OBS
    qint32 TipoAcao = 0;                          // TPA_ISN
    QString DescricaoTipoAcao;                    // TPA_DES
    qint32 TipoProcedimento = 0;                  // TIE_ISN
    QString DescricaoTipoProcedimento;            // TIE_DES
    qint32 Situacao = 0;                          // CAU_STA
    QString DescricaoSituacao;                    // by Situacao; empty for states without a text
    std::vector<std::unique_ptr<clReuCausa>> Reus;
    QString DescricaoProcesso;                    // the owning process's Descricao

    // Reads the lawsuit's row with its court and loads it. False after an error (logged).
    bool CarregaCausa(int cauIsn);
    // Loads from a TAB_CAU row that also carries LPC_DES: the fields, the action and
    // procedure texts, the bailiff, the defendants (with their tenant and guarantor flags
    // for Contrato) and the caption. False after an error (logged).
    bool CarregaRegistro(const Query &linha);
    // Writes the lawsuit (a new one gets its key, may take the guarantees off the tenant's
    // later instalments and gets its registration occurrence) and its defendants, in one
    // transaction (the caller's when one is open). False after an error (logged and
    // shown); nothing is then written by a transaction of its own and the keys in memory
    // stay as they were.
    bool GravaCausa();
    // Takes the guarantee off the guaranteed, unpaid, open instalments due on or after the
    // lawsuit's date of the contracts where a defendant is tenant. False after an error
    // (logged).
    bool RetiraGarantiasCausa();
};

// A collection process. Owns its lists, their objects and its contract object.
class clProcesso : public clPai
{
public:
    clProcesso();
    ~clProcesso() override;
    clProcesso(const clProcesso &) = delete;
    clProcesso &operator=(const clProcesso &) = delete;

    // The statement that reads one process row with everything CarregaRegistro needs
    // (parameter pPajIsn); the process searches add their own filters to the same columns.
    static const QString SqlProcesso;

    qint32 TipoAcao = 0;                      // TPA_ISN
    qint32 Contrato = 0;                      // CON_ISN
    QString DescricaoTipoAcao;                // TPA_DES
    qint32 TipoProcedimento = 0;              // TIE_ISN
    QString DescricaoTipoProcedimento;        // TIE_DES
    qint32 Advogado = 0;                      // PES_ISN of the lawyer, 0 when none
    QString NomeAdvogado;
    qint32 Cobrador = 0;                      // PES_ISN of the collector, 0 when none
    QString NomeCobrador;
    QDateTime DataInicioAdm;                  // PAJ_DAT_INI_ADM
    QDateTime DataInicioJud;                  // PAJ_DAT_INI_JUR (the zero date when null)
    qint32 Situacao = 0;                      // PAJ_STA
    bool Bloqueado = false;                   // PAJ_TIP_BLQ = 1
    QString DescricaoTipo;                    // "Administrativo" or "Jurídico"
    QDateTime MenorVencimento;                // earliest due date of the open accounts
    std::vector<std::unique_ptr<clAutProcesso>> Autores;
    std::vector<std::unique_ptr<clReuProcesso>> Reus;
    std::vector<std::unique_ptr<clCausaJur>> Causas;
    std::vector<std::unique_ptr<clOcorPro>> Ocorrencias;
    std::vector<std::unique_ptr<clRegConta>> Contas;
    std::vector<clTotal> Totais;
    std::unique_ptr<clContrato> ContratoProcesso;

    // The node: no caption of its own (the searches caption from Descricao); the editor
    // after the edit check, taking responsibility and the right; the row's delete; the
    // submenu of the pages that have something to show.
    void PegaDescricao(QString &descricao) override;
    void AbreCadastro(int pagina) override;
    void ExcluiRegistro() override;
    void MontaMenu(QMenu *item) override;
    void ExecutaItemMenu(QObject *sender) override;

    // Loads the process from a row of SqlProcesso, and its lists when asked. False after
    // an error of the row (logged); the list loaders' errors reach the caller.
    bool CarregaRegistro(const Query &linha, bool carregaListas);
    void CarregaReus();
    void CarregaAutores();
    void CarregaCausas();
    void CarregaOcorrencias();
    void CarregaContas();
    void CalculaTotais();
    bool PossuiContasAbertas();
    void CarregaMenorVencimento();
    // Whether the logged-in user may edit the process; a refusal is logged and shown.
    bool VerificaPermissaoEdicao();
    // Offers the logged-in user the process's empty collector (administrative) or lawyer
    // (judicial) seat. Changes only the object; the save writes it.
    void AssumeResponsabilidade();

    // Writes one part (parte_processo) in one transaction (the caller's when one is open).
    // False after an error (logged and shown); nothing is then written by a transaction of
    // its own.
    bool GravaProcesso(int parte);
    // Appends the opening occurrence at that moment and makes the process administrative.
    void RegistraOcorrenciaInicio(const QDateTime &data);
    // The judicial phase from that date: the process becomes active and judicial.
    void IniciaFaseJudicial(const QDateTime &data);
    // Sets the state; closing (2) also writes the closing occurrence. Every defendant
    // loses his credit-bureau records and marks. Never raises: on an error nothing is
    // written by a transaction of its own.
    void EncerraProcesso(int situacao);
    // Clears the judicial date once the process has no lawsuit left.
    void RetornaFaseAdministrativa();

private:
    void gravaDadosGerais();
    void gravaReus();
    void gravaAutores();
    void gravaCausas();
    void gravaOcorrencias();
};

// Whether the person is tenant and/or guarantor of the contract or of one of its child
// contracts. Only ever sets the out-values to true: callers start them at false. A database
// error reaches the caller.
void fgVerificaInquilinoFiador(int pesIsn, int conIsn, bool &inquilino, bool &fiador);
// CON_ISN of the process; 0 when it does not exist or has none.
int fgPegaContratoProcesso(int pajIsn);
// The month of arrears of the contract (and its children): the earliest due date of the
// accounts in a legal process, open and not or partly paid, as "mm/yyyy" or as its
// reference month when PR2_DIA_MAX_REF_ANT is above 0; empty when there is none.
void CalculaMesAtraso(int conIsn, QString &mes);

// Takes the person's credit-bureau records (TAB_NEG) and marks away. False after an error
// (logged and shown).
bool RetiraNegativacoesReu(const clReuProcesso &reu);

// One-row deletes by the object's own key; errors reach the caller.
void fgExcluiCausa(const clCausaJur &causa);
void fgExcluiReuProcesso(const clReuProcesso &reu);
void fgExcluiAutorProcesso(const clAutProcesso &autor);
void fgExcluiOcorrenciaProcesso(const clOcorPro &ocorrencia);
void fgExcluiReuCausa(const clReuCausa &reu);

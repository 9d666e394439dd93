#pragma once
// The node objects of the result trees. Every search window hangs one object per stored
// entity on its tree node and talks to it only through clPai's five operations: caption,
// open the registration window at a page, delete, rebuild the edit submenu, react to a
// menu item. A new node starts with every field 0, empty or none; whoever creates a node
// owns it and fills the fields it knows.
//
// The registration windows belong to the modules and are reached by name through the
// editor registry (editor_registry.h). The operations that other windows call directly on
// a node are declared with each class and built in node_operations.cpp and
// key_movements.cpp.

#include "platform/money/currency.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QMenu;
class QObject;
class Query;

class clPai
{
public:
    virtual ~clPai();

    qint32 Isn = 0;        // key of the entity's main row
    QString Descricao;     // the entity's name or description as stored
    qint32 Tipo = 0;       // a kind code whose meaning each heir fixes

    // The node's caption.
    virtual void PegaDescricao(QString &descricao) = 0;
    // Rights check, then the entity's registration window, modal, at that page.
    virtual void AbreCadastro(int pagina) = 0;
    // Deletes the entity's row by key, with the rows that must go with it, in one
    // transaction (the caller's when one is open). A database error reaches the caller and
    // leaves every row in place.
    virtual void ExcluiRegistro() = 0;
    // Rebuilds the submenu of sub-records under `item`; every entry's page is its data
    // (the item's Tag) and its click goes to ExecutaItemMenu of this node. A database
    // error reaches the caller.
    virtual void MontaMenu(QMenu *item) = 0;
    // The click of one of those entries: opens the registration window at its page. Errors
    // are shown and logged here.
    virtual void ExecutaItemMenu(QObject *sender) = 0;

protected:
    // The common steps of MontaMenu: the menu reduced to its first entry, which becomes
    // `primeiro` with page `paginaPrimeiro`; then adiciona() appends the others.
    void iniciaMenu(QMenu *item, const QString &primeiro, int paginaPrimeiro);
    void adicionaItemMenu(QMenu *item, const QString &texto, int pagina);
    // The page of a clicked entry when it lies in [1, ultima], else 0.
    static int paginaDoItem(QObject *sender, int ultima);
    // Opens the page inside the guard of a menu click.
    void abreCadastroProtegido(int pagina);
};

// A person (TAB_PES). Descricao is PES_NOM; Tipo is PES_TIP_COD (0 natural, 1 legal).
class clPessoa : public clPai
{
public:
    QString CpfCnpj;           // PES_NUM_CPF_CGC as stored (or as a search masked it)
    qint32 EstadoCivil = 0;    // ECV_ISN
    qint32 Espolio = 0;        // PEF_TIP_ESP: 1 when the natural person is an estate
    QDateTime DataNascimento;  // PEF_DAT_NASC
    qint32 Inventariante = 0;  // PES_ISN_INV: the estate's executor, 0 when none
    qint32 Procurador = 0;     // PES_ISN_PROC: the person's attorney, 0 when none
    QString Email;             // PES_DES_MAIL
    QString Nome;              // PES_NOM again: the plain name the people tools read

    void PegaDescricao(QString &descricao) override;
    void AbreCadastro(int pagina) override;
    void ExcluiRegistro() override;
    void MontaMenu(QMenu *item) override;
    void ExecutaItemMenu(QObject *sender) override;
};

// A property (TAB_IMO). Tipo is TIM_ISN; Descricao stays empty.
class clImovel : public clPai
{
public:
    qint32 Status = 0;          // IMO_STA
    qint32 Suspenso = 0;        // IMO_TIP_SUS: 1 suspended
    bool Reservado = false;     // written by VerificaReserva
    qint32 Finalidade = 0;      // FIN_ISN
    Currency ValorVenda;        // IMO_VAL_VEN
    Currency ValorAluguel;      // IMO_VAL_ALU
    Currency ValorCondominio;   // IMO_VAL_CDM
    Currency Area;              // IMO_VAL_ARE
    QString Logradouro;         // IMO_DES_LOG
    QString TipoLogradouro;     // LOG_DES_TIP
    QString Numero;             // IMO_NUM_END
    QString Complemento;        // IMO_DES_COM
    QString TipoImovel;         // TIM_DES
    QString TipoImovelAbreviado; // TIM_DES_ABR
    QString Bairro;             // IMO_DES_BAI
    qint32 ContratoAdm = 0;     // CTA_ISN
    qint32 Contrato = 0;        // CON_ISN, the current contract
    QString Observacao;         // a free note a search may attach
    QString CodigoEspecial;     // IMO_COD_ESP
    qint32 Filial = 0;          // FIL_ISN
    QString NomeFilial;         // FIL_NOM
    // What the property search fills besides.
    qint32 IptuPagoAdm = 0;     // IMO_TIP_IPTU_PGTO: IPTU paid by the agency
    qint32 IptuRepasse = 0;     // IMO_TIP_IPTU_REP: IPTU passed on
    QString InscricaoIptu;      // the inscription as the search shows it
    qint32 BairroIsn = 0;       // BAI_ISN
    qint32 Localidade = 0;      // LOC_ISN
    qint32 Condominio = 0;      // CDM_ISN
    qint32 Destaque = 0;                // IMO_TIP_DEST
    qint32 DestaquePrimeiraPagina = 0;  // IMO_TIP_DEST_PRIM_PAG
    qint32 DestaqueZap = 0;             // IMO_TIP_DEST_ZAP
    qint32 DestaqueVivaReal = 0;        // IMO_TIP_DEST_VREAL
    qint32 DestaquePovo = 0;            // IMO_TIP_DEST_POVO
    qint32 DestaquePrimeiraPaginaBfa = 0; // IMO_TIP_DEST_PRIM_PAG_BFA
    qint32 EstagioObra = 0;             // DTE_ISN: the development's stage
    QString TextoDestaque;      // IMO_DES_TXT_DEST
    QString TextoDestaque2;     // IMO_DES_TXT_DEST_2
    qint32 UsaTextoDetalhe = 0; // IMO_TIP_USAR_TXT_DET
    QString TextoDetalhe;       // IMO_DES_TXT_DET
    QString TextoDetalhe2;      // IMO_DES_TXT_DET_2
    QString LogradouroDireita1; // IMO_DES_LOG_DIR_1: the neighbourhood, right, left, behind
    QString LogradouroDireita2; // IMO_DES_LOG_DIR_2
    QString LogradouroEsquerda1; // IMO_DES_LOG_ESQ_1
    QString LogradouroEsquerda2; // IMO_DES_LOG_ESQ_2
    QString LogradouroTras;     // IMO_DES_LOG_TRAS
    QString Referencia1;        // IMO_DES_REF_1
    QString Referencia2;        // IMO_DES_REF_2
    QDateTime ProximoReajuste;  // next adjustment of the current contract (zero date: none)

    void PegaDescricao(QString &descricao) override;
    void AbreCadastro(int pagina) override;
    void ExcluiRegistro() override;
    void MontaMenu(QMenu *item) override;
    void ExecutaItemMenu(QObject *sender) override;

    // Reserved is true exactly when a valid reservation (state 1, not yet expired) lists
    // this property. A database error reaches the caller. (node_operations.cpp)
    void VerificaReserva();
    // The property's sales text for a mailing: address, values, area, code and the
    // characteristics published on the internet, appended line by line. An error while
    // reading the characteristics is logged and the lines so far stay.
    void MontaDescricao(QStringList &linhas);
    // Records a suspension (1) or a reactivation (2) in TAB_SUS, asking for the reason when
    // the agency wants one. False after an error or when the user gives no reason. The
    // property's own flag (IMO_TIP_SUS) is the caller's to change.
    bool RegistraSuspensao(int tipoMovimento);
    // The same with the reason already obtained (MSI_ISN, 0 or less for none): asks nothing,
    // so a caller can ask before it opens its transaction. False after an error (logged).
    bool RegistraSuspensao(int tipoMovimento, int motivo);
};

// A rent or sale contract (TAB_CON). Descricao is CON_NOM; Tipo is TCN_ISN.
class clContrato : public clPai
{
public:
    qint32 Status = 0;                      // CON_STA
    qint32 TipoFianca = 0;                  // CON_TIP_FIA
    QDateTime DataProposta;                 // CON_DAT_PRO
    QDateTime DataAprovacao;                // CON_DAT_APR
    QDateTime DataRenegociacao;             // CON_DAT_REN
    QDateTime DataFim;                      // CON_DAT_FIM: the date the contract ended
    QDateTime DataTermino;                  // the contract's end date by its terms
    QDateTime ProximoReajuste;              // written by CalculaProximoReajuste
    qint32 QuantidadeParcelas = 0;          // PLC_QTD
    qint32 QuantidadeParcelasRenovacao = 0; // CON_QTD_PAR_REN
    qint32 ContratoPai = 0;                 // CON_ISN_PAI

    void PegaDescricao(QString &descricao) override;
    void AbreCadastro(int pagina) override;
    void ExcluiRegistro() override;
    void MontaMenu(QMenu *item) override;
    void ExecutaItemMenu(QObject *sender) override;

    // Whether the next run of accounts is due: the contract is active, at most one due
    // date of its open accounts lies after the server date, and the day after the last one
    // falls in the server date's month or earlier. A database error reaches the caller.
    bool VerificaTerminoContas();
    // ProximoReajuste becomes the first adjustment date on or after the reference date
    // (the adjustment start plus whole periods); the zero date when the contract has no
    // period. A database error reaches the caller.
    void CalculaProximoReajuste(const QDateTime &referencia);
    // The bank that collects the contract's accounts (0 or less: none, paid at the
    // agency). False after an error (logged).
    bool DefineInstituicaoCobranca(int banco);
};

// An administration contract (TAB_CTA). Descricao is CTA_DES; Tipo is CTA_TIP_CON.
class clContratoAd : public clPai
{
public:
    qint32 Status = 0;               // CTA_STA
    qint32 ContratoRenegociado = 0;  // CTA_ISN_NEG: the contract this one was renegotiated from

    void PegaDescricao(QString &descricao) override;
    void AbreCadastro(int pagina) override;
    void ExcluiRegistro() override;
    void MontaMenu(QMenu *item) override;
    void ExecutaItemMenu(QObject *sender) override;
};

// A reservation of properties (TAB_RES with TAB_IMR). Tipo is RES_TIP.
class clReserva : public clPai
{
public:
    qint32 Pessoa = 0;          // PES_ISN of the interested person; 0 for a visitor
    QString NomePessoa;
    qint32 Visitante = 0;       // CLP_ISN
    QString NomeVisitante;
    qint32 Corretor = 0;        // PES_ISN_COR
    QString NomeCorretor;
    QDateTime DataRegistro;     // RES_DAT_REG
    QString HoraRegistro;       // "hh:mm"
    QDateTime DataValidade;     // RES_DAT_VAL
    QString HoraValidade;       // "hh:mm"
    qint32 Status = 0;          // RES_STA: 1 valid, 0 cancelled
    // The reserved properties. The reservation window shares the objects it shows; each
    // goes when its last holder lets it go.
    std::vector<std::shared_ptr<clImovel>> Imoveis;

    void PegaDescricao(QString &descricao) override;
    void AbreCadastro(int pagina) override;
    void ExcluiRegistro() override;
    void MontaMenu(QMenu *item) override;
    void ExecutaItemMenu(QObject *sender) override;

    // Takes the reservation from the current row of `dados` (which carries the interested
    // party's name as "Nome" and the broker's as "CORRETOR") and appends its properties.
    // False after an error (shown and logged).
    bool CarregaRegistro(const Query &dados);
    // Writes the reservation (a new one gets its key) and its list of properties, in one
    // transaction (the caller's when one is open). False after an error (logged); nothing
    // is then written.
    bool GravaReserva();
    // Status 0, then GravaReserva.
    bool CancelaReserva();
};

// The keys of a property held by the agency (TAB_CHV). Tipo is not used.
class clChave : public clPai
{
public:
    qint32 Imovel = 0;          // IMO_ISN
    QString DescricaoImovel;    // the property's one-line description
    qint32 Situacao = 0;        // STC_ISN: where the keys are
    qint32 Pessoa = 0;          // holder when a person
    QString NomePessoa;
    qint32 Visitante = 0;       // holder when a visitor
    QString NomeVisitante;
    qint32 Usuario = 0;         // holder when a system user
    QString NomeUsuario;        // the user's name, or the branch's for a departure from a branch
    qint32 Quantidade = 0;      // number of keys
    QDateTime Data;             // date and time of the movement
    QString Observacao;
    qint32 Filial = 0;          // FIL_ISN
    QString NomeFilial;         // FIL_NOM
    // Off for movements made by a contract operation, which come from no visitor: no
    // rental CRM process is offered then, and nothing is asked inside its transaction.
    bool OfereceProcessoVisitante = true;

    void PegaDescricao(QString &descricao) override;
    void AbreCadastro(int pagina) override;
    void ExcluiRegistro() override;
    void MontaMenu(QMenu *item) override;
    void ExecutaItemMenu(QObject *sender) override;

    // Records a hand-over of a property's keys: a history line, the property's key record
    // created or updated, and, when the keys come back from a visitor, the offer of a
    // rental CRM process for that visitor (unless OfereceProcessoVisitante is off). Uses no
    // other field of this object. Runs in one
    // transaction (the caller's when one is open); false after an error (shown and logged),
    // with nothing written by a transaction of its own.
    bool RegistraMovimentacao(int imovel, int situacao, int detentor, const QDateTime &dataMovimento,
                              int quantidade, const QString &observacao, const QDateTime &previsaoDevolucao);
};

// One line of a property's key history (TAB_HCH).
class clHistChave : public clChave
{
public:
    qint32 IsnHistorico = 0;      // HCH_ISN
    qint32 TipoMovimento = 0;     // HCH_TIP_MOV: 1 out, 2 back, 3 from one outside holder to another
    QString NomeOperador;         // the user who recorded it
};

// Key situations (STC_ISN).
namespace situacao_chave {
inline constexpr int Administradora = 1;
inline constexpr int Proprietario = 2;
inline constexpr int Funcionario = 3;
inline constexpr int Visitante = 4;
inline constexpr int Local = 5;
inline constexpr int InquilinoComprador = 6;
inline constexpr int Outros = 7;
inline constexpr int Filial = 8;
// With the agency (at the head office or a branch).
constexpr bool interna(int situacao) { return situacao == Administradora || situacao == Filial; }
} // namespace situacao_chave

// Key movement kinds (HCH_TIP_MOV).
namespace movimento_chave {
inline constexpr int Saida = 1;
inline constexpr int Retorno = 2;
inline constexpr int Repasse = 3;
} // namespace movimento_chave

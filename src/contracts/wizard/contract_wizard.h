#pragma once
// The rent and sale contract wizard "Assistente de Cadastro de Contrato de Locação": a
// notebook of eleven pages walked with "&Gravar >" (save the page, then move on) and
// "< &Anterior" (move back without saving). The engine decides which page comes next, asks
// the two questions on the way, loads and saves the general page (0), saves the financial
// page (7) and the instalment page (8), where a contract in preparation becomes a
// proposal. The other pages load and save through LoaderPagina / SalvadorPagina: the page
// loaders (wizard_loaders.cpp) rebuild each page from the database whenever it is shown, and
// the page savers (wizard_savers.cpp) store a page in one transaction, all their checks
// first, so a refused or failed save leaves the page's rows as they were.
//
//   TFRASSCONLV wizard;                        // created with IsnContrato -1
//   wizard.IsnContrato = conIsn;               // an existing contract ...
//   wizard.AtivaPagina(pagina);
//   wizard.IniciaAssistente(1);                // ... or IniciaAssistente(0) for a new one
//   wizard.exec();

#include "contracts/data/contract_data_module.h"
#include "contracts/data/wizard_state.h"
#include "contracts/settlement/settlement.h"
#include "core/accounts/payment_plans.h"
#include "core/forms/object_lists.h"
#include "platform/money/currency.h"

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class clEndereco;
class DataSetBinder;
class DataSetGrid;
class MaskEdit;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class RadioGroup;

// A client of page 1 or a guarantor of page 5, hung on its list item (the list owns it).
struct TRegPesEx : ItemObject
{
    TRegPesEx(int isnVinculo, int isnPessoa, const QString &nome, const QString &cpfCnpj, int titular)
        : IsnVinculo(isnVinculo), IsnPessoa(isnPessoa), Nome(nome), CpfCnpj(cpfCnpj), Titular(titular)
    {
    }
    int IsnVinculo = 0;               // CLC_ISN or FIA_ISN; 0 until stored
    int IsnPessoa = 0;                // PES_ISN
    QString Nome;                     // PES_NOM
    QString CpfCnpj;                  // shown (masked) for clients, the stored digits for guarantors
    int Titular = 0;                  // CLC_TIP_TIT: 1 the main holder; 0 for guarantors
};

// A charge of page 6 (an entry type the client or the owner pays), hung on its list item.
struct TRegEnc : ItemObject
{
    TRegEnc(int isnResponsabilidade, int isnTipoLancamento, bool responsavelCliente, bool criticado, bool antecipado,
            const QString &descricao)
        : IsnResponsabilidade(isnResponsabilidade), IsnTipoLancamento(isnTipoLancamento),
          ResponsavelCliente(responsavelCliente), Criticado(criticado), Antecipado(antecipado), Descricao(descricao)
    {
    }
    int IsnResponsabilidade = 0;      // RPE_ISN; 0 for a charge not yet assigned
    int IsnTipoLancamento = 0;        // TPL_ISN
    bool ResponsavelCliente = false;  // false: the owner pays
    bool Criticado = false;
    bool Antecipado = false;
    QString Descricao;                // TPL_DES
};

// A property of the contract on the properties page (a TAB_UNC row, key 0 until stored).
struct TRegImoEx
{
    int UncIsn = 0;
    int ImoIsn = 0;
    QString Descricao;
    QString Administracao;            // the administration contract, or "< Imóvel Avulso >"
    Currency Valor;
    Currency Desconto;
    Currency DescontoPontualidade;
    bool Garantido = false;           // "Gar."
    int AtividadeUnidade = -1;        // ATU_ISN of the unit's main activity; -1 none
    int Atividade = -1;               // ATC_ISN, the main commercial activity; -1 none
    QString NomeAtividade;            // ATC_NOM
};

// The rules of the properties page that other contract windows share.
// The sum of the values and the total less both discounts, each step rounded to the cent.
struct TotaisImoveisContrato
{
    Currency valores;
    Currency liquido;
};
TotaisImoveisContrato fgCalculaTotaisImoveisContrato(const std::vector<TRegImoEx> &imoveis);
// "R$ " and the total as "#,###,##0.00", as the page shows it.
QString fgTextoValorTotalImoveis(Currency liquido);
// Whether the property's administration contract guarantees its rent (CTA_TIP_ALU 1);
// false without one (logged). A database error reaches the caller.
bool fgVerificaGarantiaImovel(int imoIsn);

// A receipt message of the contract's tenant (page 1), shown in the order of its sequence.
struct TclMensagem
{
    int IsnMensagem = 0;
    QString Descricao;
    int Sequencia = 0;                // 1 to 3
};

// Asks the sequence (1 to 3) the message is shown in and puts it at that place of the list.
// False, the user told, when the answer is no number from 1 to 3; a question given up leaves
// the list as it was.
bool fgInsereMensagemNaSequencia(std::vector<TclMensagem> &mensagens, const TclMensagem &m,
                                 const std::function<std::optional<QString>(const QString &, const QString &)> &pergunta);
// A line of text asked in a small dialog; nothing when the user cancels.
std::optional<QString> fgPerguntaTextoLivre(QWidget *dono, const QString &titulo, const QString &texto);

// A commercial activity chosen in the activity search.
struct TAtv
{
    int IsnAtividade = 0;             // ATC_ISN
    QString Nome;                     // ATC_NOM
};

// The windows of this module the wizard opens, registered by their own work at start. An
// unregistered one tells the user that its module is not available and gives nothing.
using EscolheMensagensFn = std::function<std::vector<TclMensagem>(QWidget *dono)>;
using EscolheAtividadesFn = std::function<std::vector<TAtv>(QWidget *dono)>;
// The reservations of a property that is reserved: true when the user confirms with OK.
using ConfirmaReservaFn = std::function<bool(QWidget *dono, int imoIsn, const QString &descricao)>;
void fgRegistraEscolhaMensagens(EscolheMensagensFn escolhe);
void fgRegistraEscolhaAtividades(EscolheAtividadesFn escolhe);
void fgRegistraReservasDoImovel(ConfirmaReservaFn confirma);
// The new value of a property ("Alteração de valor", its caption extended by `titulo`): empty
// when the user gave up or left it empty.
using PedeNovoValorImovelFn = std::function<std::optional<Currency>(QWidget *dono, const QString &titulo, Currency atual)>;
// A discount edited over the property's value: empty when cancelled.
using EditaDescontoFn = std::function<std::optional<Currency>(QWidget *dono, Currency valorImovel, Currency desconto)>;
void fgRegistraNovoValorImovel(PedeNovoValorImovelFn pede);
void fgRegistraEditaDesconto(EditaDescontoFn edita);

class TFRASSCONLV : public QDialog
{
    Q_OBJECT

public:
    explicit TFRASSCONLV(QWidget *parent = nullptr);
    ~TFRASSCONLV() override;

    // -1 when created, 0 for a new contract, the contract's CON_ISN once stored or edited.
    int IsnContrato = -1;
    int ModoOperacao = 0;             // 0 new contract, 1 existing contract
    int PaginaAtual = 0;              // the page AtivaPagina asked for
    bool TemContratoPai = false;
    int IsnContratoPai = 0;
    bool EmissaoDocumento = false;    // opened for the contract's document (page 13)
    bool AbertoDireto = false;        // opened at a page by the contract node; cleared by the first move

    // The data module of this window (from IniciaAssistente on).
    TDM_CONLV *DM = nullptr;

    // The notebook and the buttons.
    QTabWidget *NB_ASS = nullptr;
    QPushButton *BT_ANT = nullptr;    // "< &Anterior"
    QPushButton *BT_PRO = nullptr;    // "&Gravar >"
    QPushButton *BT_FIM = nullptr;    // "G&ravar e Sair"
    QPushButton *BT_CAN = nullptr;    // "&Sair sem Gravar"

    // Page 0, "Geral".
    MaskEdit *medCodigo = nullptr;
    QCheckBox *ckbDigLivre = nullptr;
    QToolButton *spbRecalcCodigo = nullptr;
    QLabel *lbStatus = nullptr;
    QLabel *lbFinalContrato = nullptr;
    QLineEdit *dbedDataFimCtr = nullptr;
    QLabel *lbNaturezaLocacao = nullptr;
    QComboBox *dblckpNatureza = nullptr;
    QComboBox *dblckpFinalidade = nullptr;
    RadioGroup *dbrgrIncendio = nullptr;
    QGroupBox *grbVencSeguro = nullptr;   // "Vencimento do seguro incêndio"
    // Page 1: the referrer (Tag: its PES_ISN) and the receipt messages.
    QLineEdit *edIndicador = nullptr;
    QTreeWidget *LsvMsgCon = nullptr;
    QPushButton *btIncluiMensagem = nullptr;
    // Page 1, the clients (items carry their TRegPesEx).
    QTreeWidget *lsvClientes = nullptr;
    QPushButton *btPesqCliente = nullptr;
    QPushButton *btExcCliente = nullptr;
    QToolButton *spbTitular = nullptr;
    // Page 2, the properties.
    QTreeWidget *lsvImoveis = nullptr;
    QPushButton *btPesImoveis = nullptr;
    QToolButton *spbAtividadeComercial = nullptr;
    QPushButton *btExcImovel = nullptr;   // "Excluir (Ctrl+Del)"
    QLabel *stxValorTotalImo = nullptr;
    std::vector<TRegImoEx> Imoveis;   // the items of lsvImoveis, in order
    std::vector<TclMensagem> Mensagens;   // the items of LsvMsgCon, in order
    // Page 3, the properties leaving the contract and the accounts they leave.
    RadioGroup *rdgChaveFica = nullptr;   // "Chave fica:"
    QTreeWidget *lsbParcelasImoveis = nullptr;   // its header is hdrcParcelasImoveis
    QTreeWidget *lsvContasImoveis = nullptr;
    QToolButton *spbExcluir = nullptr;    // brings the selected excluded property back
    ListaImoveisCancelamento ParcelasImoveis;   // the items of lsbParcelasImoveis, in order
    ListaContasCancelamento ContasImoveis;      // the items of lsvContasImoveis, in order
    // Page 4, the differences of earlier negotiations.
    QTreeWidget *lsvDifNegociacoes = nullptr;
    ListaContasCancelamento DifNegociacoes;     // the items of lsvDifNegociacoes, in order
    // Page 5, the guarantee.
    RadioGroup *dbrgrTipoFianca = nullptr;
    QGroupBox *grbFiadores = nullptr;
    QTreeWidget *lsvFiadores = nullptr;   // items carry their TRegPesEx
    QPushButton *btPesqFiadores = nullptr;
    QPushButton *btExcFiador = nullptr;
    QGroupBox *grbDadosFianca = nullptr;
    QGroupBox *grbCaucao = nullptr;
    RadioGroup *rdgTipoCaucao = nullptr;
    QPlainTextEdit *memDescCaucao = nullptr;
    QLineEdit *medValorCaucao = nullptr;
    // Page 6, the charges (items carry their TRegEnc).
    QTreeWidget *lsvEncargos = nullptr;
    QTreeWidget *lsvRespEncargos = nullptr;
    QPushButton *sbtEncargoProprietario = nullptr;
    QPushButton *sbtEncargoCliente = nullptr;
    QPushButton *btExcEncargo = nullptr;
    QPushButton *bbtCritica = nullptr;
    QPushButton *bbtAntecipado = nullptr;
    // Page 7, "Parâmetros Financeiros".
    RadioGroup *dbrdgTemReajuste = nullptr;
    QComboBox *dblckpIndice = nullptr;
    QToolButton *BT_IND = nullptr;
    QComboBox *dblckpPeriodo = nullptr;
    QLineEdit *dbedDataIniCor = nullptr;
    QGroupBox *grbCarencia = nullptr;     // "Carência de Multa e Juros"
    QRadioButton *rdbSemCarencia = nullptr;
    QRadioButton *rdbAteDia = nullptr;
    QLineEdit *dbedDiaCarencia = nullptr;   // CON_NUM_DIA_CAR
    QRadioButton *rdbDias = nullptr;
    QLineEdit *dbedDiasCarencia = nullptr;  // CON_QTD_DIA_CAR
    RadioGroup *dbrdgLocalPagamento = nullptr;
    QComboBox *dblckpBanco = nullptr;
    RadioGroup *rdgEndCob = nullptr;
    clEndereco *clEndCorresp = nullptr;
    // Page 8, "Parcelas Aluguel".
    RadioGroup *dbrdgCalcProporcional = nullptr;
    QLabel *lbQtdParcelas = nullptr;      // "Qtde de meses do Contrato:" or "Qtd. Parcelas"
    QLabel *lbDia = nullptr;              // "Dia:" or "Intervalo entre parcelas:"
    QLabel *lbPeriodoPlano = nullptr;
    QPushButton *btnCalculadora = nullptr;   // "&Calculadora do Windows"
    // Page 9, the document parameters.
    QComboBox *cbbNomeModelo = nullptr;
    DataSetGrid *dbgrParam = nullptr;
    QTabWidget *pgcEditaParam = nullptr;
    RadioGroup *rdgClausula = nullptr;
    QPlainTextEdit *memGenerico = nullptr;
    QToolButton *spbApagarTextoGenerico = nullptr;
    QLineEdit *edValorQtd = nullptr;
    QPlainTextEdit *memLista = nullptr;
    QToolButton *spbApagarLista = nullptr;
    QSpinBox *edNumCopia = nullptr;           // "Nº de cópias p/impressão:"
    QPushButton *sbtCriaContrato = nullptr;   // "Geração e Emissão do Contrato"
    // Page 10, the instalments the approval will create (header hdrParcelas).
    QTreeWidget *lsbResumo = nullptr;
    QPushButton *btGeraConta = nullptr;
    ListaParcelas Resumo;                 // the items of lsbResumo, in order

    // The engine.
    // Makes the page current when the wizard has it (0 to 10); otherwise nothing.
    void AtivaPagina(int pagina);
    // Starts the wizard: 0 a new contract, 1 the contract IsnContrato; any other mode is
    // refused with "Operação não suportada." and closes the wizard.
    void IniciaAssistente(int modo);
    // Saves the current page; true when it succeeded.
    bool GravaPagina();
    // Moves to the next (0) or previous (1) page by the wizard's rules.
    void NavegaPagina(int direcao);
    // Loads the current page.
    void CarregaPagina();
    // "&Gravar >" off on the last page, "< &Anterior" off on the first.
    void AtualizaBotoes();
    // The general page's loader.
    void CarregaDadosGerais();
    void MostraTerceiroEnderecoCobranca();
    // Whether the contract has excluded properties (TAB_IMX rows).
    bool VerificaImoveisExcluidos();

    // The page loaders: each rebuilds its page from the database (a database error is shown
    // by CarregaPagina and the wizard stays usable).
    void CarregaClientes();                       // 1
    void CarregaImoveisContrato();                // 2
    void CarregaImoveisExcluidosContrato();       // 3
    void CarregaDiferencasNegociacoes();          // 4
    void CarregaFianca();                         // 5
    void CarregaEncargos();                       // 6
    void CarregaParametrosFinanceiros();          // 7
    void CarregaPlanoAluguel();                   // 8
    void CarregaModeloDocumento();                // 9
    void CarregaResumo();                         // 10
    void CarregaPlanoVenda();                     // the plan of a sale: nothing to load
    // Whether the contract has stored differences of earlier negotiations (TAB_CAL rows of
    // entry type 21).
    bool VerificaDiferencasNegociacoes();
    // Fills the combo with the document models of a contract kind, a blank item first.
    void CarregaComboModelos(QComboBox *combo, int tipo);

    // The page savers, each true when its page was saved (or the contract is only shown).
    bool GravaClientes();                         // 1
    bool GravaImoveisContrato();                  // 2
    bool GravaImoveisExcluidos();                 // 3
    bool GravaDiferencasNegociacoes();            // 4
    bool GravaFianca();                           // 5
    bool GravaEncargos();                         // 6
    bool GravaModeloDocumento();                  // 9

    // The loaders and savers of pages 1 to 6, 9 and 10, set when the wizard is created.
    std::array<std::function<void(TFRASSCONLV &)>, 11> LoaderPagina;
    std::array<std::function<bool(TFRASSCONLV &)>, 11> SalvadorPagina;

    // The asking of a receipt message's sequence ("" when the user gives up); a test
    // answers it.
    std::function<std::optional<QString>(const QString &titulo, const QString &texto)> PerguntaTexto;

    // The properties page.
    // gValorTotalImoveis becomes the sum of the items' values; the total shown is the values
    // less both discounts.
    void CalculaValorTotalImoveis();
    // Whether the property's administration contract guarantees its rent (CTA_TIP_ALU 1);
    // false without one (logged). A database error reaches the caller.
    bool VerificaGarantiaImovel(const TRegImoEx &imovel);
    // Deletes the contract's guarantors (TAB_FIA of IsnContrato). A database error reaches
    // the caller.
    void ExcluiFiadores();
    // Shows Imoveis in lsvImoveis.
    void MostraImoveis();

    // The document parameters of page 9.
    void HabilitaEdicaoParametro();
    void CarregaValorParametro(int parametro, int tipo);
    bool GravaValorParametro(int parametro, int tipo);
    // The model chosen in cbbNomeModelo: the parameter being edited is saved, the model's
    // parameters are shown and the choice is written to the contract at once.
    void cbbNomeModeloChange(int indice);
    // The grid moved to another parameter: the one being edited is saved first; when that
    // fails the grid goes back to it and its editor stays as it was.
    void dbgrParamMudaLinha(int linha);

public Q_SLOTS:
    void BT_PROClick();
    void BT_ANTClick();
    void BT_FIMClick();
    void BT_CANClick();
    void FormActivate();
    void dbrgrTipoFiancaClick();
    void dbrdgTemReajusteClick();
    void btPesImoveisClick();
    void btIncluiMensagemClick();
    void spbAtividadeComercialClick();
    // Saves the parameter being edited and generates the contract's document; a failure
    // of the document is shown.
    void sbtCriaContratoClick();

    // The handlers of the general, clients, guarantee and charges pages (wizard_parties.cpp).
    void spbRecalcCodigoClick();
    void ckbDigLivreClick(bool marcado);
    void btPesqClienteClick();
    void btExcClienteClick();
    void spbTitularClick();
    void spbCadastroInqClick();
    void lsvClientesClick();
    void spbLocalizarIndicadorClick();
    void spbApagarIndicadorClick();
    void btExcMensagemClick();
    void LsvMsgConClick();
    void btPesqFiadoresClick();
    void btExcFiadorClick();
    void SpeedButton6Click();
    void lsvFiadoresClick();
    void medValorCaucaoExit();
    void sbtEncargoProprietarioClick();
    void sbtEncargoClienteClick();
    void btExcEncargoClick();
    void bbtCriticaClick();
    void bbtAntecipadoClick();

    // The handlers of the financial and instalment pages (wizard_terms.cpp).
    void rdbSemCarenciaClick();
    void rdbAteDiaClick();
    void rdbDiasClick();
    void dbrdgLocalPagamentoClick(int item);
    void rdgEndCobClick(int item);
    void BT_INDClick();
    // The due day follows the first due date: the last day of a month leaves it editable.
    void dbedDataPrimeiraParcelaExit();
    void btnCalculadoraClick();
    // Generates the accounts of the selected instalments of an active contract.
    void btGeraContaClick();
    // Removes the selected property; on a renegotiation, after "Sim", records its exclusion
    // from every negotiation (TAB_IMX) at once, in one transaction.
    void btExcImovelClick();
    // Page 3: after "Sim", brings the selected excluded property back into the contract (its
    // unit inserted, its exclusion and computed amounts deleted) in one transaction.
    void spbExcluirClick();
    // Page 2: a click on the value or a discount column edits it for the selected property;
    // the value is stored at once (TAB_IMO, then TAB_UNC) in one transaction.
    void lsvImoveisColumnClick(int coluna);
    // Stores a property's new value for this contract's nature: all statements or none.
    // A database error reaches the caller.
    void GravaNovoValorImovel(int imoIsn, Currency valor);
    // Pages 3 and 4: a click on the amount column edits the selected entry's amount.
    void hdrcParcelasImoveisSectionClick(int secao);
    void lsvContasImoveisColumnClick(int coluna);
    void lsvDifNegociacoesColumnClick(int coluna);
    // Asks a new amount showing the current one: the typed value rounded to the cent, or
    // the current one when cancelled, left empty or not a number.
    Currency SolicitaNovoValor(Currency atual);

public:
    // The asking of an amount (the current one shown as "#,##0.00"); a test answers it.
    std::function<std::optional<QString>(const QString &atual)> PerguntaValor;
    // Page 1: the tenant's and the referrer's buttons, the message removal.
    QToolButton *spbCadastroInq = nullptr;
    QToolButton *spbLocalizarIndicador = nullptr;
    QToolButton *spbApagarIndicador = nullptr;
    QPushButton *btExcMensagem = nullptr;
    // Page 5: the guarantor's registration analysis.
    QToolButton *SpeedButton6 = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    // Enter moves to the next control (a line break in the list memo of page 9); F1 does
    // nothing.
    void keyPressEvent(QKeyEvent *e) override;
    // The key filters of the date, fine-period and deposit-value edits; the deposit value is
    // shown again when it is left.
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void montaBotoes();
    void montaPaginaGeral(QWidget *pagina);
    void montaPaginaClientes(QWidget *pagina);
    void montaPaginaImoveis(QWidget *pagina);
    void montaPaginaFianca(QWidget *pagina);
    void montaPaginaFinanceira(QWidget *pagina);
    void montaPaginaPlano(QWidget *pagina);
    void montaPaginaModelo(QWidget *pagina);
    void montaEmissaoDocumento(QWidget *pagina);
    void montaPaginaExcluidos(QWidget *pagina);
    void montaPaginaDiferencas(QWidget *pagina);
    void montaPaginaEncargos(QWidget *pagina);
    void montaPaginaResumo(QWidget *pagina);
    void ligaPaginas();
    void ligaPartes();
    void ligaTermos();
    void atualizaBotoesClientes();
    void atribuiEncargos(bool cliente, const QString &semSelecao);
    void alternaEncargos(bool antecipado);
    void ligaDados();
    void carregaCombos();

    bool gravaDadosGerais();
    bool gravaParametrosFinanceiros();
    bool gravaPlano();
    void carregaParametrosFinanceiros();
    void carregaPlano();
    void mostraRadiosContrato();
    void mostraBanco(bool visivel);

    bool contratoRenegociadoLocacao() const;
    void contaPlanoRenegociado();
    void mostraContas(QTreeWidget *lista, const ListaContasCancelamento &contas, bool diferencas);
    void mostraParcelasImoveis(const QString &cabecalho);
    bool pergunta(const QString &texto) const;
    void mostraMensagens();

    DataSetBinder *m_binderContrato = nullptr;
    DataSetBinder *m_binderPlano = nullptr;
    DataSetBinder *m_binderParametro = nullptr;
    bool m_mostrando = false;
    bool m_trocandoParametro = false;   // the grid is moved by the code, not by the user
    // The code as stored (or as built for a new contract) and as the code edit showed it:
    // a save whose edit still shows it keeps the code whole.
    QString m_codigoGuardado;
    QString m_codigoMostrado;
    void mostraCodigo(const QString &codigo);
};

// The wizard open now, if any.
inline TFRASSCONLV *FRASSCONLV = nullptr;

// The mask of a code under automatic numbering: a literal L, six digits, a slash, four digits.
inline const QString kMascaraCodigoAutomatico = QStringLiteral(R"(\L######\/####;1;_)");

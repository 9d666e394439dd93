#pragma once
// "Consulta de Contratos de Locação": finds rent and sale contracts with the filters of
// five pages and shows them as a tree, one node per contract with its folders "Clientes",
// "Proprietários", "Imóveis" and, for a contract with guarantors, "Fiadores", filled the
// first time the contract is selected or expanded. It is also the rent contract picker:
//
//   if (!fgVerificaPermissao(QStringLiteral("TFR_CONCONLV"), true)) return;
//   TFR_CONCONLV picker(this);
//   picker.MostraPainelSelecao(true);
//   picker.AcrescentaTitulo(QStringLiteral(" - somente Contratos de Locação"));
//   picker.CondicaoAdicional = QStringLiteral(" And TCN_ISN = 3");   // constants only
//   if (picker.ShowModal() == mrOk && !picker.ListaEnviados.empty())
//       ... picker.ListaEnviados.back()->Texto, ->CON_ISN
//
// Every node object belongs to the tree and goes when the tree is emptied.

#include "contracts/search/contract_search_actions.h"
#include "contracts/search/contract_statement.h"
#include "core/forms/base_forms.h"
#include "platform/db/query.h"

#include <QDateTime>
#include <map>
#include <memory>
#include <vector>

class MaskEdit;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class RadioGroup;
enum class ResultadoExportacao;
class clContrato;

// The contract "Enviar" sends: the node's caption and the contract's key. A contract may be
// sent more than once; each sending is a record of its own.
class TRegContratoLv : public TRegistroEnviado
{
public:
    TRegContratoLv(const QString &texto, int conIsn) : Texto(texto), CON_ISN(conIsn) {}

    QString Texto;
    int CON_ISN = 0;

    int Chave() const override { return CON_ISN; }
    QString TextoItemEnviado() const override { return Texto; }
};

// The three tests a contract row passes before it becomes a node. Dates are null when the
// edit is blank; `hoje` is the server date (the reference of the next readjustment when
// only the second "Data de Reajuste" date is given).
struct FiltrosArvoreContratos
{
    bool aRenovar = false;
    QDate reajusteInicio, reajusteFim;
    QDate fimContratoInicio, fimContratoFim;
    QDateTime hoje;
};

// Whether the contract (its fields as read from the result row) stays in the tree. Writes
// the contract's next readjustment when the readjustment filter is in use. A database
// error reaches the caller.
bool fgMantemContratoArvore(clContrato &contrato, const FiltrosArvoreContratos &filtros);

// Fills a contract node object from the current row of the search's result; the end date
// by its terms is read with fgPegaDataFimContrato, or taken from `dataTermino` when the
// caller read it for the whole result.
void fgPreencheContratoLv(clContrato &contrato, const Query &linha);
void fgPreencheContratoLv(clContrato &contrato, const Query &linha, const QDateTime &dataTermino);

// The folder captions of a contract node, in the order they are added.
namespace pastas_contrato {
inline const QString Clientes = QStringLiteral("Clientes");
inline const QString Proprietarios = QStringLiteral("Proprietários");
inline const QString Imoveis = QStringLiteral("Imóveis");
inline const QString Fiadores = QStringLiteral("Fiadores");
} // namespace pastas_contrato

class TFR_CONCONLV : public TFR_MDIFIL
{
    Q_OBJECT

public:
    explicit TFR_CONCONLV(QWidget *owner = nullptr);
    ~TFR_CONCONLV() override;

    // An extra condition of the caller, appended right after the base statement: column
    // names, operators and whole numbers only (a condition with anything else is refused
    // and the search finds nothing).
    QString CondicaoAdicional;
    // The records sent with "Enviar", in the order sent.
    std::vector<std::unique_ptr<TRegContratoLv>> ListaEnviados;

    void MostraPainelSelecao(bool mostra);
    void AcrescentaTitulo(const QString &texto);

    // The filters as the pages hold them now.
    FiltrosContratos LeFiltros() const;
    FiltrosArvoreContratos LeFiltrosArvore() const;
    // The number of contracts in the tree.
    int NumeroContratos() const { return m_numeroContratos; }
    // The contract of a node or of its level-0 ancestor; nullptr for none.
    clContrato *ContratoNo(const QTreeWidgetItem *no) const;

    // The dialogs the contract operations open (tests put stand-ins here).
    DialogosBuscaContratos Dialogos = DialogosBuscaContratos::padrao();

    // The button and the pop-up item of an operation (either may be null).
    QToolButton *BotaoAcao(AcaoContrato acao) const;
    QAction *ItemAcao(AcaoContrato acao) const;

    // Toolbar, left to right, and result
    QToolButton *BT_ATU = nullptr;
    QToolButton *BT_IMP = nullptr;
    QToolButton *BT_NOV = nullptr;
    QToolButton *BT_EDT = nullptr;
    QToolButton *BT_EXC = nullptr;
    QToolButton *spbAprovaContrato = nullptr;
    QToolButton *spbReverterAprovacao = nullptr;
    QToolButton *spbRenovarContrato = nullptr;
    QToolButton *BT_REN = nullptr;
    QToolButton *spbRescindeContrato = nullptr;
    QToolButton *spbEncerramento = nullptr;
    QToolButton *spbAlteraInstCobranca = nullptr;
    QToolButton *spbAlteraEncargos = nullptr;
    QToolButton *spbAlteraReajuste = nullptr;
    QToolButton *spbAlterarMensagens = nullptr;
    QToolButton *spbAlterarSegIncendio = nullptr;
    QToolButton *spbDataFimCtr = nullptr;
    QToolButton *spbAlterarObsCtr = nullptr;
    QToolButton *spbAlterarInquilino = nullptr;
    QToolButton *spbAlterarFianca = nullptr;
    QToolButton *spbAlterarDescontoPontualidade = nullptr;
    QToolButton *spbSimulacaoRescisao = nullptr;
    QToolButton *spbEmissaoReciboChaves = nullptr;
    QToolButton *spbComunicadoDesocupacao = nullptr;
    QToolButton *spbControleDocs = nullptr;
    QToolButton *spbAjuda = nullptr;
    QTabWidget *pgcFiltros = nullptr;
    QTreeWidget *trvContratos = nullptr;
    QLabel *stxNumRegistros = nullptr;
    QMenu *pmnContrato = nullptr;
    QAction *pmniImprimir = nullptr;
    QAction *pmniNovo = nullptr;
    QMenu *pmniEditar = nullptr;               // the submenu the node fills
    QAction *pmniExcluir = nullptr;
    QAction *pmniSeparadorAprovar = nullptr;   // hidden on every selection
    QAction *pmniAprovar = nullptr;
    QAction *pmniAssinar = nullptr;
    QAction *pmniReverterAprovacao = nullptr;
    QAction *pmniRenovar = nullptr;
    QAction *pmniRenegociar = nullptr;
    QAction *pmniRescindir = nullptr;
    QAction *pmniEncerrar = nullptr;
    QAction *pmniSeparadorCobranca = nullptr;  // hidden on every selection
    QAction *pmniAlteraInstCobranca = nullptr;
    QAction *pmniAlteraEncargos = nullptr;
    QAction *pmniAlteraReajuste = nullptr;
    QAction *pmniAlterarMensagens = nullptr;
    QAction *pmniAlterarSegIncendio = nullptr;
    QAction *pmniDataFimCtr = nullptr;
    QAction *pmniAlterarObsCtr = nullptr;
    QAction *pmniMudarInquilino = nullptr;
    QAction *pmniAlterarFianca = nullptr;
    QAction *pmniDescontoPontualidade = nullptr;
    QAction *pmniSimulacaoRescisao = nullptr;
    QAction *pmniReciboChaves = nullptr;
    QAction *pmniComunicadoDesocupacao = nullptr;
    QAction *pmniDocumentosArquivados = nullptr;
    QAction *pmniInstCobrancaLote = nullptr;
    QAction *pmniGerarExcel = nullptr;
    QAction *acEditarF2 = nullptr;             // F2 runs edit, as its hint says
    QWidget *pnBottom = nullptr;
    QPushButton *bbtOK = nullptr;
    QPushButton *bbtEnviar = nullptr;
    QPushButton *bbtCancelar = nullptr;

    // "&Dados Gerais"
    QLineEdit *edCliente = nullptr;
    QLineEdit *edContrato = nullptr;
    QLineEdit *edImovel = nullptr;
    QToolButton *spbLocalizarImovel = nullptr;
    QToolButton *spbLimparImovel = nullptr;
    QLineEdit *edProprietario = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    RadioGroup *rdgContratosARenovar = nullptr;
    QComboBox *cbbFinalidade = nullptr;
    QComboBox *cbbGerente = nullptr;
    QComboBox *cbbFilialAdm = nullptr;
    // "&Situação"
    QGroupBox *grbSituacao = nullptr;
    QCheckBox *ckbElaboracao = nullptr;
    QCheckBox *ckbProposta = nullptr;
    QCheckBox *ckbAtivo = nullptr;
    QCheckBox *ckbRenegociado = nullptr;
    QCheckBox *ckbCancelado = nullptr;
    QCheckBox *ckbEncerrado = nullptr;
    QCheckBox *ckbRenovado = nullptr;
    QMenu *pmnSituacao = nullptr;
    // "D&atas"
    MaskEdit *edDtAprovIni = nullptr;
    MaskEdit *edDtAprovFim = nullptr;
    MaskEdit *edDtPropIni = nullptr;
    MaskEdit *edDtPropFim = nullptr;
    MaskEdit *medDatFimCtrIni = nullptr;
    MaskEdit *medDatFimCtrFim = nullptr;
    MaskEdit *medDatReajIni = nullptr;
    MaskEdit *medDatReajFim = nullptr;
    MaskEdit *medDatResIni = nullptr;
    MaskEdit *medDatResFim = nullptr;
    QCheckBox *ckbSomenteCtrIni = nullptr;
    // "&Fiança"
    RadioGroup *rdgTipoFianca = nullptr;
    QComboBox *cbbTipoCaucao = nullptr;
    QGroupBox *grbFiador = nullptr;
    QGroupBox *grbValidade = nullptr;
    QGroupBox *grbEmissao = nullptr;
    MaskEdit *medValidadeInicial = nullptr;
    MaskEdit *medValidadeFinal = nullptr;
    MaskEdit *medEmissaoInicial = nullptr;
    MaskEdit *medEmissaoFinal = nullptr;
    QLineEdit *edFiador = nullptr;
    // "&Outros"
    RadioGroup *rgrSeguroInc = nullptr;
    QGroupBox *grbDatasIncendio = nullptr;
    MaskEdit *medDatIniInc = nullptr;
    MaskEdit *medDatFimInc = nullptr;
    QCheckBox *ckbDescontoPont = nullptr;
    QComboBox *cbbBancos = nullptr;
    QComboBox *cbbTiposPropaganda = nullptr;
    QLineEdit *edGrupoImovel = nullptr;
    QToolButton *sbtPesquisaCondominios = nullptr;
    QToolButton *spbLimpaCondominio = nullptr;

public Q_SLOTS:
    void BT_ATUClick();
    void bbtEnviarClick();
    void bbtOKClick();
    void trvContratosChange();
    void rdgContratosARenovarClick();
    void rdgTipoFiancaClick();
    void rgrSeguroIncClick();
    void spbLocalizarImovelClick();
    void spbLimparImovelClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void sbtPesquisaCondominiosClick();
    void spbLimpaCondominioClick();

    // Builds the tree from the rows of qryContratos.
    void MontaArvore();

    // The contract operations on the selected node.
    void BT_IMPClick();
    void BT_NOVClick();
    void BT_EDTClick();
    void pmniEditarPopup();
    void BT_EXCClick();
    void spbAprovaContratoClick();
    void pmniAssinarClick();
    void spbReverterAprovacaoClick();
    void spbRenovarContratoClick();
    void BT_RENClick();
    void spbRescindeContratoClick();
    void spbEncerramentoClick();
    void spbAlteraInstCobrancaClick();
    void pmniInstCobrancaLoteClick();
    void spbAlteraEncargosClick();
    void spbAlteraReajusteClick();
    void spbAlterarMensagensClick();
    void spbAlterarSegIncendioClick();
    void spbDataFimCtrClick();
    void spbAlterarObsCtrClick();
    void spbAlterarInquilinoClick();
    void spbAlterarFiancaClick();
    void spbAlterarDescontoPontualidadeClick();
    void spbSimulacaoRescisaoClick();
    void spbEmissaoReciboChavesClick();
    void spbComunicadoDesocupacaoClick();
    void spbControleDocsClick();
    void pmniGerarExcelClick();
    // Asks the file name and writes the spreadsheet file of the tree.
    ResultadoExportacao ExportaConsultaCSV();

protected:
    bool FormKeyDown(QKeyEvent *e) override;

private:
    void criaJanela();
    void criaAcoes(QHBoxLayout *barra);
    void HabilitaAcoes(QTreeWidgetItem *no);
    clContrato *contratoNivelZero() const;
    clContrato *contratoSelecionado() const;
    QWidget *criaDadosGerais();
    QWidget *criaSituacao();
    QWidget *criaDatas();
    QWidget *criaFianca();
    QWidget *criaOutros();
    void carregaCombos();
    bool ValidaPeriodos();
    void LiberaArvore();
    void preenchePastas(QTreeWidgetItem *noContrato);
    bool localizaContrato(int conIsn);

    Query qryContratos;
    QStringList m_sqlBase;
    bool m_progresso = false;
    bool m_limpando = false;
    int m_numeroContratos = 0;
    bool m_menuLiberado = true;
    std::map<AcaoContrato, std::pair<QToolButton *, QAction *>> m_acoes;
};

// The window created last, while it lives (the contract reports read its tree).
inline TFR_CONCONLV *FR_CONCONLV = nullptr;

#pragma once
// "Consulta de Contratos de Administração": finds administration contracts with the filters
// of five pages and shows them as a tree, one node per contract with its folders
// "Proprietários" and "Imóveis", filled the first time the contract is selected. The
// selected contract's operations (approval, reversal, renegotiation, rescission,
// termination, general data, exemptions, documents, deletion) are run from here, each
// enabled by the contract's status. It is also the administration-contract picker:
//
//   TFR_CONCONAD picker(this);
//   picker.MostraPainelSelecao(true);
//   if (picker.ShowModal() == mrOk && !picker.ListaEnviados.empty())
//       ... picker.ListaEnviados.back()->Texto, ->CTA_ISN
//
// Every node object belongs to the tree and goes when the tree is emptied.

#include "admincontracts/search/admin_statement.h"
#include "core/forms/base_forms.h"
#include "platform/db/query.h"

#include <functional>
#include <memory>
#include <vector>

class MaskEdit;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class RadioGroup;
class clContratoAd;

// The contract "Enviar" sends: the node's caption and the contract's key. Each sending is
// a record of its own.
class TRegContratoAd : public TRegistroEnviado
{
public:
    TRegContratoAd(const QString &texto, int ctaIsn) : Texto(texto), CTA_ISN(ctaIsn) {}

    QString Texto;
    int CTA_ISN = 0;

    int Chave() const override { return CTA_ISN; }
    QString TextoItemEnviado() const override { return Texto; }
};

namespace pastas_contrato_adm {
inline const QString Proprietarios = QStringLiteral("Proprietários");
inline const QString Imoveis = QStringLiteral("Imóveis");
} // namespace pastas_contrato_adm

class TFR_CONCONAD : public TFR_MDIFIL
{
    Q_OBJECT

public:
    explicit TFR_CONCONAD(QWidget *owner = nullptr);
    ~TFR_CONCONAD() override;

    std::vector<std::unique_ptr<TRegContratoAd>> ListaEnviados;

    void MostraPainelSelecao(bool mostra);
    FiltrosContratosAdm LeFiltros() const;
    // The contract of a node or of its level-0 ancestor; nullptr for none.
    clContratoAd *ContratoNo(const QTreeWidgetItem *no) const;
    const Query &Resultado() const { return QR_CONAD; }

    // In place of the property inclusion and exclusion dialogs and of the report chooser
    // when set (true: closed with OK).
    std::function<bool(int ctaIsn, const QString &texto)> AbreInclusaoImoveis;
    std::function<bool(int ctaIsn, const QString &texto)> AbreExclusaoImoveis;
    std::function<void()> AbreRelatorio;

    // Toolbar
    QToolButton *BT_ATU = nullptr;
    QToolButton *BT_NOV = nullptr;
    QToolButton *BT_EDT = nullptr;
    QToolButton *BT_EXC = nullptr;
    QToolButton *BT_IMP = nullptr;
    QToolButton *spbAprovaContrato = nullptr;
    QToolButton *BT_REN = nullptr;
    QToolButton *spbRescindeContrato = nullptr;
    QToolButton *spbEncerraContrato = nullptr;
    QToolButton *spbReverterAprovacao = nullptr;
    QToolButton *spbAlteraDadosGerais = nullptr;
    QToolButton *spbIncluirImovel = nullptr;
    QToolButton *spbExcluirImovel = nullptr;
    QToolButton *spbIsencaoTxAdm = nullptr;
    QToolButton *spbControleDocs = nullptr;

    QTabWidget *pgcFiltros = nullptr;
    QTreeWidget *TV_CON = nullptr;
    QLabel *stxNumRegistros = nullptr;
    QWidget *pnBottom = nullptr;
    QPushButton *BT_OK = nullptr;
    QPushButton *BT_ENV = nullptr;
    QPushButton *BT_CAN = nullptr;

    // Pop-up of the tree
    QMenu *pmnContrato = nullptr;
    QAction *pmniNovo = nullptr;
    QMenu *pmniEditar = nullptr;
    QAction *pmniExcluir = nullptr;
    QAction *pmniAprovar = nullptr;
    QAction *pmniRenegociar = nullptr;
    QAction *pmniAlterarDadosGerais = nullptr;
    QAction *pmniIncluirImovel = nullptr;
    QAction *pmniExcluirImovel = nullptr;
    QAction *pmniRescindir = nullptr;
    QAction *pmniEncerrar = nullptr;
    QAction *pmniReverterAprovacao = nullptr;
    QAction *pmniIsencaoTxAdm = nullptr;
    QAction *pmniDocumentosArquivados = nullptr;
    QAction *pmniImprimir = nullptr;

    // "&Filtros Gerais"
    QLineEdit *ED_DESCONAD = nullptr;
    MaskEdit *medDataInicial = nullptr;
    MaskEdit *medDataFinal = nullptr;
    QLineEdit *ED_NOM = nullptr;
    QComboBox *cbbGerente = nullptr;
    QComboBox *cbbFilialAdm = nullptr;
    // "&Situação"
    QGroupBox *grbSituacao = nullptr;
    QCheckBox *ckbEmElaboracao = nullptr;
    QCheckBox *ckbProposta = nullptr;
    QCheckBox *ckbAtivo = nullptr;
    QCheckBox *ckbRenegociado = nullptr;
    QCheckBox *ckbCancelado = nullptr;
    QCheckBox *ckbEncerrado = nullptr;
    QMenu *pmnSituacao = nullptr;
    // "&Garantias"
    RadioGroup *rdgGarantia = nullptr;
    MaskEdit *medQtdMeses = nullptr;
    QLabel *lblMeses = nullptr;
    QCheckBox *ckbChave[6] = {};
    RadioGroup *rdgChave[6] = {};
    MaskEdit *medValComis = nullptr;
    QCheckBox *ckbComissaoExtra = nullptr;
    MaskEdit *medDiaPC = nullptr;
    // "&Datas"
    MaskEdit *medDatCanc1 = nullptr;
    MaskEdit *medDatCanc2 = nullptr;
    MaskEdit *medDatApr1 = nullptr;
    MaskEdit *medDatApr2 = nullptr;
    QCheckBox *ckbConsiderarRenegociacoes = nullptr;
    // "&Imóveis"
    QComboBox *cbbPais = nullptr;
    QComboBox *cbbEstado = nullptr;
    QComboBox *cbbLocal = nullptr;
    QComboBox *cbbBairro = nullptr;
    QComboBox *cbbTipoLogradouro = nullptr;
    QLineEdit *edLogradouro = nullptr;
    MaskEdit *medCep = nullptr;
    MaskEdit *medNumero = nullptr;
    QLineEdit *edCodigoEspecial = nullptr;

public Q_SLOTS:
    void BT_ATUClick();
    void TV_CONChange();
    void BT_NOVClick();
    void BT_EDTClick();
    void BT_EXCClick();
    void spbAprovaContratoClick();
    void BT_RENClick();
    void spbRescindeContratoClick();
    void spbEncerraContratoClick();
    void spbReverterAprovacaoClick();
    void spbAlteraDadosGeraisClick();
    void spbIncluirImovelClick();
    void spbExcluirImovelClick();
    void spbIsencaoTxAdmClick();
    void spbControleDocsClick();
    void BT_IMPClick();
    void BT_ENVClick();
    void BT_OKClick();

    // Builds the tree from the rows of QR_CONAD, advancing an open progress dialog; a
    // cancel there leaves the contracts built so far.
    void MontaArvore();

protected:
    void CarregaCombos() override;
    bool FormKeyDown(QKeyEvent *e) override;
    // A window of its own (the picker) takes the width it needs, at most the area's, and the
    // height of the main window's area (the screen's when there is none), status line and
    // buttons included.
    void FormShow() override;

private:
    void criaJanela();
    QWidget *criaFiltrosGerais();
    QWidget *criaSituacao();
    QWidget *criaGarantias();
    QWidget *criaDatas();
    QWidget *criaImoveis();
    void LiberaArvore();
    void desligaAcoes();
    void preenchePastas(QTreeWidgetItem *noContrato);
    bool localizaContrato(int ctaIsn);
    // The selected contract node (level 0) and its object; nullptr when the selection is none.
    QTreeWidgetItem *noContratoSelecionado() const;
    void encerraOuRescinde(bool encerra);
    // Runs the search again after an action and selects the contract acted on again, when
    // the result still has it, so its actions and pop-up menu stay at hand.
    void refazBusca(int ctaIsn);

    Query QR_CONAD;
    bool m_limpando = false;
    bool m_ajustada = false;
};

// The window created last, while it lives (the contract report chooser reads it).
inline TFR_CONCONAD *FR_CONCONAD = nullptr;

#pragma once
// The property search "Consulta de imóveis": twelve pages of filters on TAB_IMO, a search
// that builds one statement from them (search_statement.h) and the result tree. Opened
// without an owner it is an MDI browser; opened by another window it is a modal picker
// whose "Enviar" sends the selected property back.
//
//   TFR_LOCIMO picker(this);
//   picker.ModoSelecao = true;
//   picker.MostraPainelSelecao(true);
//   if (picker.ShowModal() == mrOk)
//       for (auto &reg : picker.TomaResultado())          // TRegImo records, now the caller's
//           ...static_cast<TRegImo &>(*reg).IsnImovel
//
// The result tree (trvImoveis) holds one node per property, each owning its clImovel
// (fgImovelNo); the groups below the selected property are read when it is selected.
// The tools read the tree through fgImoveisArvore and never change it. The tool bar and the
// tree's pop-up menu pmniImoveis launch them (launchers.cpp): the record tools through the
// tool hand-over (property_tools.h) by window name, the exports and the web refresh directly.

#include "core/forms/base_forms.h"
#include "properties/search/search_statement.h"
#include "properties/tools/property_tools.h"
#include "properties/tree/result_tree.h"
#include "properties/tree/sent_property.h"

#include <QString>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class MaskEdit;
class RadioGroup;
class clImovel;

class TFR_LOCIMO : public TFR_LOC
{
    Q_OBJECT

public:
    explicit TFR_LOCIMO(QWidget *owner = nullptr);
    ~TFR_LOCIMO() override;

    bool ModoSelecao = false;          // set before ShowModal: the window serves as picker
    QString RestricaoConsulta;         // the caller's condition, applied to every search
    QString TituloRestricao;           // the text given to DefineTitulo
    // The properties sent with "Enviar", in sending order (the records stay the window's
    // until the caller takes them with TomaResultado).
    QList<const TRegImo *> ListaEnviados() const;

    // Result.
    QTreeWidget *trvImoveis = nullptr;
    QLabel *stxNumRegistros = nullptr;
    QPushButton *BT_ENV = nullptr;
    QToolButton *spbMalaDireta = nullptr;   // the mail merge of the properties listed
    QToolButton *spbSuspenderImovel = nullptr;
    QToolButton *spbReativarImovel = nullptr;
    // The tool bar's launchers (hints in the constructor).
    QToolButton *spbHistoricoImovel = nullptr;
    QToolButton *spbHistoricoChaves = nullptr;
    QToolButton *spbHistoricoSuspensao = nullptr;
    QToolButton *spbConsultaVirtual = nullptr;
    QToolButton *spbCroqui = nullptr;
    QToolButton *spbOcorrencias = nullptr;
    QToolButton *spbDocumentos = nullptr;
    QToolButton *spbCondominio = nullptr;
    QToolButton *spbLancamentos = nullptr;
    QToolButton *spbGoogleMaps = nullptr;
    QToolButton *spbPreImpressos = nullptr;
    QToolButton *spbExcelSimplificado = nullptr;
    QToolButton *spbBDImoveisWeb = nullptr;
    QToolButton *spbZap = nullptr;
    QToolButton *spbClassificados = nullptr;
    QToolButton *spbCasaAki = nullptr;
    QToolButton *spbImovelweb = nullptr;
    QToolButton *spbVivaReal = nullptr;
    QToolButton *spbPovo = nullptr;

    QMenu *pmniImoveis = nullptr;           // the tree's pop-up menu
    QMenu *pmniEditar = nullptr;            // its "&Editar" submenu
    QAction *pmniNovo = nullptr;
    QAction *pmniExcluir = nullptr;
    QAction *pmniSuspenderImovel = nullptr;
    QAction *pmniReativarImovel = nullptr;
    QAction *pmniHistorico = nullptr;
    QAction *pmniHistoricoChaves = nullptr;
    QAction *pmniHistoricoSuspensao = nullptr;
    QAction *pmniConsultaVirtual = nullptr;
    QAction *pmniCroqui = nullptr;
    QAction *pmniOcorrencias = nullptr;
    QAction *pmniDocumentos = nullptr;
    QAction *pmniCondominio = nullptr;
    QAction *pmniLancamentos = nullptr;
    QAction *pmniGerarMalaDireta = nullptr;
    QAction *pmniGoogleMaps = nullptr;
    QAction *pmniImprimir = nullptr;
    QAction *pmniPreImpressos = nullptr;
    QAction *pmniExcel = nullptr;
    QAction *pmniArquivoIptu = nullptr;
    QAction *pmniArquivoCsv = nullptr;
    QAction *pmniBDImoveisWeb = nullptr;
    QAction *pmniZap = nullptr;
    QAction *pmniLugarCerto = nullptr;
    QAction *pmni1line = nullptr;
    QAction *pmniRelIncIPTU = nullptr;
    QAction *pmniGerarArqImplance = nullptr;
    QAction *pmniConsultarReservas = nullptr;

    // "por Localização"
    QComboBox *cbbPais = nullptr;
    QComboBox *cbbEstado = nullptr;
    QComboBox *cbbLocal = nullptr;
    QComboBox *cbbBairro = nullptr;
    QComboBox *cbbTipoLogradouro = nullptr;
    QLineEdit *edNomeLog = nullptr;
    MaskEdit *medCep = nullptr;
    MaskEdit *medNumero = nullptr;
    // "Empreendimento"
    QComboBox *cbbEmpresa = nullptr;
    QComboBox *cbbEmpreendimento = nullptr;
    // "por Pessoa"
    QLineEdit *edProprietario = nullptr;
    QLineEdit *edInquilino = nullptr;
    QLineEdit *edFiador = nullptr;
    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbGerente = nullptr;
    QLineEdit *edCaptador = nullptr;
    // "por Contratos"
    QLineEdit *edContratoLocacao = nullptr;
    QLineEdit *edContratoAdministracao = nullptr;
    // "por Situação"
    QGroupBox *grbSituacao = nullptr;
    QCheckBox *ckbAlugado = nullptr;
    QCheckBox *ckbVistoriaInicial = nullptr;
    QCheckBox *ckbAvulso = nullptr;
    QCheckBox *ckbDevolvido = nullptr;
    QCheckBox *ckbDisponivelAluguel = nullptr;
    QCheckBox *ckbParticipacao = nullptr;
    QMenu *pmnSituacao = nullptr;
    QAction *pmniMarcarTodos = nullptr;
    QAction *pmniDesmarcarTodos = nullptr;
    QAction *pmniInverterMarcacoes = nullptr;
    // "por Valores"
    MaskEdit *medAreaInicial = nullptr;
    MaskEdit *medAreaFinal = nullptr;
    MaskEdit *medAluguelInicial = nullptr;
    MaskEdit *medAluguelFinal = nullptr;
    // "Ocorrências"
    QCheckBox *ckbConsiderarOcorrencias = nullptr;
    QGroupBox *grbPeriodo = nullptr;
    MaskEdit *medDataInicial = nullptr;
    MaskEdit *medDataFinal = nullptr;
    RadioGroup *rdgOcorrencias = nullptr;
    QComboBox *cbbTipOcor = nullptr;
    MaskEdit *medDatIniOcorImo = nullptr;
    MaskEdit *medDatFimOcorImo = nullptr;
    // "IPTU"
    QCheckBox *ckbDebProp = nullptr;
    RadioGroup *rgrTipoDebProp = nullptr;
    QCheckBox *ckbDebInq = nullptr;
    RadioGroup *rgrTipoDebInq = nullptr;
    QCheckBox *ckbPgtoAdm = nullptr;
    QCheckBox *ckbGarantido = nullptr;
    QCheckBox *ckbRepasse = nullptr;
    QCheckBox *ckbNaoPagosNaAdm = nullptr;
    MaskEdit *medInsc = nullptr;
    MaskEdit *medDatIni = nullptr;
    MaskEdit *medDatFim = nullptr;
    QCheckBox *ckbOrdenarInsc = nullptr;
    QCheckBox *ckbSemInscIPTU = nullptr;
    // "Condominio"
    QComboBox *cbbCondominio = nullptr;
    RadioGroup *rdgControladoPelaAdm = nullptr;
    RadioGroup *rdgpagopelaAdm = nullptr;
    RadioGroup *rdgPcProp = nullptr;
    MaskEdit *medDiaVencCond1 = nullptr;
    MaskEdit *medDiaVencCond2 = nullptr;
    MaskEdit *medValcond1 = nullptr;
    MaskEdit *medValCond2 = nullptr;
    MaskEdit *medDatVerCond1 = nullptr;
    MaskEdit *medDatVerCond2 = nullptr;
    MaskEdit *medDatLancCond1 = nullptr;
    MaskEdit *medDatLancCond2 = nullptr;
    // "Datas"
    MaskEdit *medDataIniReaj = nullptr;
    MaskEdit *medDataFimReaj = nullptr;
    QCheckBox *ckbImoRenovar = nullptr;
    MaskEdit *medDataFimCtr1 = nullptr;
    MaskEdit *medDataFimCtr2 = nullptr;
    MaskEdit *medDataIniVenAlu = nullptr;
    MaskEdit *medDataFimVenAlu = nullptr;
    // "Diversos"
    QComboBox *cbbFinalidade = nullptr;
    QComboBox *cbbTipo = nullptr;
    QLineEdit *edCondominio = nullptr;
    MaskEdit *medCodigoImovel = nullptr;
    QCheckBox *ckbReservados = nullptr;
    MaskEdit *medNumReserva = nullptr;
    MaskEdit *medCodigoEsp = nullptr;
    MaskEdit *medQtdDiasDesocup = nullptr;
    QComboBox *cbbFilialAdm = nullptr;
    // "Diversos 2"
    QCheckBox *ckbDestaquePrimPag = nullptr;
    QCheckBox *ckbSuspenso = nullptr;
    MaskEdit *medTxAdm1 = nullptr;
    MaskEdit *medTxAdm2 = nullptr;
    QCheckBox *ckbDestaque = nullptr;
    QCheckBox *ckbAnuncios = nullptr;
    QCheckBox *ckbSemFotosDestaque = nullptr;
    QLineEdit *edLetraIni = nullptr;
    QLineEdit *edLetraFim = nullptr;
    QCheckBox *ckbPublicaVivaReal = nullptr;
    QCheckBox *ckbDestaqueVivaReal = nullptr;
    QCheckBox *ckbPublicaZap = nullptr;
    QCheckBox *ckbDestaqueZap = nullptr;
    QCheckBox *ckbPublicaPovo = nullptr;
    QCheckBox *ckbDestaquePovo = nullptr;
    QCheckBox *ckbPublicaImovelWeb = nullptr;

    // The development companies, read once: the hidden grid's "Empresa proprietária".
    DataSet qryEmpresas;

    // The name of the web-site database connection (host, user and password from the
    // parameters; never opened here).
    QString ConexaoMysql;

    // The filters as the pages hold them now.
    FiltrosImoveis Filtros() const;
    void CarregaCombos() override;
    void HabilitaBotoes() override;
    void MostraPainelSelecao(bool mostra);
    void DefineTitulo(const QString &texto);
    // One node per row of QR_LOC that passes the filters computed here; the progress
    // dialog the search opened advances and may cancel.
    void MontaArvoreImoveis();
    // The filters of the pages that run on each row of the result.
    FiltrosArvoreImoveis FiltrosArvore() const;
    // The property of a node (nullptr for none).
    clImovel *ObjetoNo(const QTreeWidgetItem *no) const;
    // True, after "Imóvel já enviado !!", when the property was sent already.
    bool VerificaImovelEnviado(int imoIsn);
    // Every sub-item of the edit submenu goes but the first, whose caption and page clear.
    void LimpaMenuEditar();

public Q_SLOTS:
    void BT_ATUClick() override;
    void BT_NOVClick() override;
    void BT_EDTClick() override;
    void BT_EXCClick() override;
    void BT_ENVClick();
    void BT_OKClick();
    void BT_CANClick();
    void spbMalaDiretaClick();
    void trvImoveisChange();
    void trvImoveisClick();
    void pmniEditarClick();
    void pmniSuspenderImovelClick();
    void pmniReativarImovelClick();
    // The launchers of the tool bar and the pop-up menu.
    void BT_IMPClick() override;
    void spbHistoricoImovelClick();
    void spbHistoricoChavesClick();
    void spbHistoricoSuspensaoClick();
    void spbConsultaVirtualClick();
    void spbCroquiClick();
    void spbOcorrenciasClick();
    void spbDocumentosClick();
    void spbCondominioClick();
    void spbLancamentosClick();
    void spbGoogleMapsClick();
    void spbPreImpressosClick();
    void spbExcelSimplificadoClick();
    void pmniExcelClick();
    void pmniArquivoIptuClick();
    void pmniArquivoCsvClick();
    void spbBDImoveisWebClick();
    void spbRelIncIPTUClick();
    void spbGerarArqImplanceClick();
    void spbconsultarReservasClick();
    // A portal feed: its window gets the tree and the count.
    void AbreAtualizacaoPortal(const char *janela);

protected:
    bool FormKeyDown(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void criaPaginas();
    void ligaEventos();
    void escolhePessoa(QLineEdit *edit);
    void escolheContrato(QLineEdit *edit, bool locacao);
    void escolheGrupo();
    void limpaFiltro(QLineEdit *edit);
    void situacaoRenovar(bool marcado);
    QList<MaskEdit *> editoresData() const;
    // The six edits whose search and clear buttons answer Ctrl+L and Ctrl+D.
    QList<QLineEdit *> editoresFiltro() const;

    QHash<QLineEdit *, QPair<QToolButton *, QToolButton *>> m_botoesFiltro;   // search, clear
    QHash<QObject *, QString> m_teclasAceitas;
    bool m_validandoData = false;
    bool m_limpandoArvore = false;   // set while the tree is emptied: selection changes wait
    void LiberaNosArvore();
    void estadosSuspensao(bool suspender, bool reativar);
    void criaLancadores();
    // The property of the selected node; "Selecione um imóvel !!" when `avisa` and none is.
    clImovel *imovelSelecionado(bool avisa);
    // The hand-over's request: this window, the tree, its count and the property's key.
    PedidoAbreFerramentaImoveis pedidoFerramenta(const clImovel *imovel);
    QString legendaImovel(clImovel *imovel) const;
    // Opens the tool for the selected property with the property's description as caption.
    void abreFerramentaDoImovel(const char *janela, bool avisa);
    // Opens the tool for the selected property with its address as caption, in mode `modo`.
    void abreFerramentaNoEndereco(const char *janela, int modo);
    void estadosSelecao(bool imovel);
};

// The property search open now, if any.
inline TFR_LOCIMO *FR_LOCIMO = nullptr;

// The text of a person, contract or group filter with no choice.
inline const QString kTodosFiltro = QStringLiteral("< TODOS >");

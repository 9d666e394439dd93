#pragma once
// "Assistente de cadastro de imóveis": the modal assistant through which a property of
// TAB_IMO is created (mode 0) and changed (mode 1), page by page, on the record of
// dmCarTipoImo. "&Gravar >" saves the shown page and moves on; leaving writes the log line
// and the event of an inclusion (1005) or a change (1006).
//
//   TfrmAssCadImo janela(this);
//   janela.IsnImovel = imoIsn;                  // change mode only
//   janela.AtivaPagina(pagina);                 // 0 general ... 7 photos
//   janela.IniciaAssistente(1);                 // 0 new, 1 change
//   if (janela.ShowModal() != mrCancel) ...search again
//
// Pages: 0 general, 1 complementary, 2 web advertising, 3 location sketch, 4 IPTU,
// 5 condominium (assistant_pages.cpp), 6 characteristics, 7 photos.

#include "core/forms/record_dialog.h"
#include "platform/money/currency.h"
#include "properties/photos/sketch_panel.h"

#include <QPointer>

#include <functional>

class DataSet;
class DataSetBinder;
class MaskEdit;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class RadioGroup;
class TPaginaImagensImovel;
class TFR_LOCPES;
class clEndereco;

// Opens the type and characteristic editor modally over the window given ("..." beside the
// property type); set at start by the properties module, the button stays disabled without it.
inline std::function<void(QWidget *)> gAbreEditorTiposCaracs;

// The page indexes of pgcCadImovel.
namespace pagina_imovel {
inline constexpr int Geral = 0;
inline constexpr int Complementares = 1;
inline constexpr int Anuncio = 2;
inline constexpr int Croqui = 3;
inline constexpr int Iptu = 4;
inline constexpr int Condominio = 5;
inline constexpr int Caracteristicas = 6;
inline constexpr int Imagens = 7;
} // namespace pagina_imovel

class TfrmAssCadImo : public DialogoRegistro, public CamposCroqui
{
    Q_OBJECT

public:
    explicit TfrmAssCadImo(QWidget *parent = nullptr);
    ~TfrmAssCadImo() override;

    // The property's key: -1 at creation, set by the caller for the change mode, and from
    // IMO_ISN after every save of the general page.
    int IsnImovel = -1;

    // Remembers the start page and shows it.
    void AtivaPagina(int pagina);
    // 0 new property, 1 change of IsnImovel.
    void IniciaAssistente(int modo);
    // Shows the window modally; 1 (mrOk) after "G&ravar e Sair", 2 (mrCancel) otherwise.
    int ShowModal();
    // What activation does: the buttons of the first and last page, the type at activation.
    void FormActivate();

    int Modo() const { return m_modo; }
    int PaginaInicial() const { return m_paginaInicial; }
    bool ImovelExistente() const { return m_imovelExistente; }
    bool TipoAlterado() const { return m_tipoAlterado; }
    Currency AluguelCarregado() const { return m_aluguelCarregado; }
    Currency AluguelGravado() const { return m_aluguelGravado; }
    QString DiretorioImagens() const { return m_diretorioImagens; }

    // Page 0.
    bool GravaDadosGerais();
    // Page 1.
    void CarregaDadosComplementares();
    bool GravaDadosComplementares();
    // Page 2.
    bool GravaAnuncio();
    // Page 3.
    void CarregaCroqui();
    bool GravaCroqui();
    // Page 4.
    void CarregaIPTU();
    bool GravaIPTU();
    // Page 5.
    void CarregaCondominio();
    void CarregaTiposLancamentoCondominio();
    bool GravaCondominio();
    // Page 6.
    void CarregaCaracteristicas();
    // Page 7: reads the property's photos into the page's list.
    void CarregaImagens(int imoIsn);

    // Status 1 ("not contracted") for the property.
    void MarcaNaoContratado();
    // Saves the shown page; sets the event flag of the mode whatever the result.
    bool GravaPagina();
    // 1 forward, 2 back.
    void NavegaPagina(int direcao);
    void HabilitaBotoes();

    void btGravarClick();
    void btAnteriorClick();
    void bbtGravarSairClick();
    void bbtCancelarClick();

    // Foot.
    QStackedWidget *pgcCadImovel = nullptr;
    QPushButton *btAnterior = nullptr;
    QPushButton *btGravar = nullptr;
    QPushButton *bbtGravarSair = nullptr;
    QPushButton *bbtCancelar = nullptr;

    // Page 0.
    QComboBox *dblkcbbTipoImo = nullptr;
    QToolButton *sbtTipoImovel = nullptr;
    QComboBox *dbcbbFinImovel = nullptr;
    QLineEdit *dbedValorAluguel = nullptr;
    clEndereco *clEndImovel = nullptr;
    QPushButton *bbtNovaLoc = nullptr;
    QPushButton *bbtNovoLog = nullptr;
    QPushButton *bbtNovoBai = nullptr;
    QPlainTextEdit *memoObservacoes = nullptr;
    QLineEdit *dbedValorSegurado = nullptr;
    QLineEdit *dbedCodigoEspecial = nullptr;
    QLineEdit *dbedArea = nullptr;

    // Page 1.
    QCheckBox *dbckbRespEncargos = nullptr;
    QCheckBox *dbckbNaoLancarEncargos = nullptr;
    RadioGroup *dbrgResponsavelChaves = nullptr;
    QGroupBox *grbFilial = nullptr;
    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbFilialAdm = nullptr;
    QLineEdit *edCaptador = nullptr;
    QToolButton *sbtPesquisaCaptador = nullptr;
    QToolButton *sbtLimpaCaptador = nullptr;
    QLineEdit *edGerente = nullptr;
    QToolButton *sbtPesquisaGerente = nullptr;
    QToolButton *sbtLimpaGerente = nullptr;
    QCheckBox *ckbDestaque = nullptr;
    QCheckBox *ckbPrimeiraPagina = nullptr;
    QCheckBox *ckbPrimeiraPaginaBfa = nullptr;
    QLabel *lbDestaquesEspeciais = nullptr;
    QComboBox *cbbDestaquesEspeciais = nullptr;
    QGroupBox *grbTextoDestaque = nullptr;
    QPlainTextEdit *memoTextoDestaque = nullptr;
    QCheckBox *ckbUsarTextoDetalhe = nullptr;
    QPlainTextEdit *memoTextoDetalhe = nullptr;
    QTabWidget *tbcPortais = nullptr;
    QLineEdit *dbedSequencialPc = nullptr;

    // Page 2.
    QCheckBox *dbckbAnuncioDn = nullptr;
    QGroupBox *grbTextoAnuncio = nullptr;
    QPlainTextEdit *dbmemoTextoAnuncio = nullptr;

    // Page 3: the sketch's tabs, edits and drawing (CamposCroqui).

    // Page 4.
    QLineEdit *dbedValPrimIptuProp = nullptr;
    QLineEdit *dbedQtdParExtProp = nullptr;
    QLineEdit *dbedValParExtProp = nullptr;
    RadioGroup *dbrgTipoDebitoProp = nullptr;
    QLineEdit *dbedValPrimIptuInq = nullptr;
    QLineEdit *dbedQtdParExtInq = nullptr;
    QLineEdit *dbedValParExtInq = nullptr;
    RadioGroup *dbrgTipoDebitoInq = nullptr;
    QLineEdit *dbedInscricao = nullptr;
    QLineEdit *dbedDigitoInscricao = nullptr;
    MaskEdit *dbedVencIptu = nullptr;
    QLineEdit *dbedObsIptu = nullptr;
    MaskEdit *dbedCodTributo = nullptr;
    QCheckBox *ckbPgtoAdm = nullptr;
    QCheckBox *ckbLancGar = nullptr;
    QCheckBox *ckbRepassa = nullptr;

    // Page 5.
    QCheckBox *ckbFazParteCondominio = nullptr;
    QGroupBox *grbDadosCondominio = nullptr;
    QComboBox *cbbCondominio = nullptr;
    QToolButton *sbtNovoCondominio = nullptr;
    RadioGroup *rgCondControlado = nullptr;
    RadioGroup *rgCondPago = nullptr;
    RadioGroup *rgPrestaContas = nullptr;
    RadioGroup *rgGarantido = nullptr;
    QLineEdit *edDiaVencimento = nullptr;
    QLineEdit *edValorCondominio = nullptr;
    QComboBox *cbbTipoLancCondImo = nullptr;
    QLineEdit *edProporcaoCondominio = nullptr;
    QLabel *lbValorTaxaLixo = nullptr;
    QLineEdit *edValorTaxaLixo = nullptr;
    QLabel *lbProporcaoTaxaLixo = nullptr;
    QLineEdit *edProporcaoTaxaLixo = nullptr;

    // Page 6.
    QTreeWidget *trvCaracImoveis = nullptr;
    QStackedWidget *pgcValoresCarac = nullptr;
    RadioGroup *rdgSimNao = nullptr;
    QComboBox *cbbValoresCarac = nullptr;
    QLineEdit *edTextoCarac = nullptr;
    QLineEdit *edValorCarac = nullptr;
    QLabel *lbQuantidade = nullptr;
    QLineEdit *edQuantidade = nullptr;
    QWidget *udQuantidade = nullptr;
    QToolButton *udQuantidadeAcima = nullptr;
    QToolButton *udQuantidadeAbaixo = nullptr;
    QLabel *lbUnidade = nullptr;
    QPushButton *bbtGravar = nullptr;
    QPushButton *bbtLimpar = nullptr;
    QMenu *pmnuCaracteristicas = nullptr;
    QAction *pmniExcluirCarac = nullptr;
    QAction *pmniReativarCarac = nullptr;

    // Page 7.
    QWidget *pnImagens = nullptr;
    TPaginaImagensImovel *frmImagens = nullptr;

    // The person picker of "Captador" and "Gerente responsável": tests replace it.
    std::function<bool(TFR_LOCPES &)> MostraSeletorPessoas;

protected:
    void done(int resultado) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *criaPaginaGeral();
    QWidget *criaPaginaComplementares();
    QWidget *criaPaginaAnuncio();
    QWidget *criaPaginaCroqui();
    QWidget *criaPaginaIptu();
    QWidget *criaPaginaCondominio();
    QWidget *criaPaginaCaracteristicas();
    QWidget *criaPaginaImagens();
    void ligaRadio(RadioGroup *grupo, const QString &campo, const QList<int> &valores);

    void mostraPagina(int pagina);
    void tipoEscolhido();
    void FormClose();
    void mostraErroPagina(const std::exception &e, const QString &textoLog);
    void poeEmEdicao();

    // Page 1.
    void ckbDestaqueClick();
    void dbrgResponsavelChavesClick();
    void escolhePessoa(QLineEdit *edit, bool gerente);
    // Page 2.
    void dbckbAnuncioDnClick();
    // Page 4.
    void ckbPgtoAdmClick();
    void ckbRepassaClick();
    void ckbLancGarClick();
    void verificaInscricao();
    // Page 5.
    void ckbFazParteCondominioClick();
    void cbbCondominioExit();
    void sbtNovoCondominioClick();
    // Page 6.
    void trvCaracImoveisClick();
    void bbtGravarCaracClick();
    void bbtLimparCaracClick();
    void udQuantidadeClick(bool acima);
    bool gravaCaracSelecionada();

    DataSet &registro() const;

    DataSetBinder *m_binder = nullptr;
    int m_modo = 0;
    int m_paginaInicial = -1;
    bool m_imovelExistente = false;
    bool m_tipoAlterado = false;
    bool m_eventoNovo = false;
    bool m_eventoAlterado = false;
    bool m_fechado = false;
    int m_tipoAtivacao = 0;
    Currency m_aluguelCarregado;
    Currency m_aluguelGravado;
    QString m_diretorioImagens;
};

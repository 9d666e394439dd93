#pragma once
// The administration-contract wizard: one window with a picture strip, a notebook of seven
// pages (NB_ASS) and a button bar. Page 0 holds the general data, page 1 the indicator,
// page 2 the advertising data; the property, excluded-property, owner and document pages
// keep the frame's navigation.
//
//   TFR_AssConAd wizard(parent);
//   wizard.IsnContrato = chave;             // -1 for a new contract
//   wizard.ModoDocumento = pagina == 7;
//   wizard.AtivaPagina(pagina);
//   wizard.IniciaAssistente(chave > 0 ? 1 : 0);
//   wizard.exec();

#include <QDialog>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QString;

// The box of a failed page save: "Erro" and, on its own line, what failed, so the reason is
// not glued to the word.
QString fgTextoErroGravacaoAdm(const QString &erro);

class DataSet;
class DataSetBinder;
class MaskEdit;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class RadioGroup;
class TDmConAd;
class TRegImo;
class TRegPes;

class TFR_AssConAd : public QDialog
{
    Q_OBJECT

public:
    explicit TFR_AssConAd(QWidget *parent = nullptr);
    ~TFR_AssConAd() override;

    // Set by the caller before IniciaAssistente.
    int IsnContrato = -1;        // the contract's key; -1 until a new one is saved
    bool ModoDocumento = false;  // opened for the contract's document (page 7)

    // Remembers the asked page and shows it when it exists (page 7 leaves page 6).
    void AtivaPagina(int pagina);
    // Mode 0: a new contract; mode 1: the contract of IsnContrato.
    void IniciaAssistente(int modo);

    // The page loaders and savers of the pages this window holds so far.
    void CarregaDadosGerais();
    bool GravaDadosGerais();
    void CarregaIndicador();
    bool GravaIndicador();
    void CarregaPagina();
    bool GravaPagina();
    void MudaPagina(bool avanca);
    void AjustaBotoes();

    TDmConAd *dm() const { return m_dm.get(); }
    int Modo() const { return m_modo; }
    int EstadoCodigo() const { return m_estadoCodigo; }
    bool CopiaRenegociacao() const { return m_copiaReneg; }
    int IsnIndicador() const { return m_isnIndicador; }

    QLabel *imgAssistente = nullptr;
    QLabel *lbTitulo = nullptr;
    QTabWidget *NB_ASS = nullptr;
    QPushButton *BT_ANT = nullptr;
    QPushButton *BT_PRO = nullptr;
    QPushButton *BT_FIM = nullptr;
    QPushButton *BT_CAN = nullptr;

    // Page 0.
    QGroupBox *pnlDadosGerais = nullptr;
    MaskEdit *medCodigo = nullptr;
    QCheckBox *ckbDigLivre = nullptr;
    QToolButton *spbRecalcCodigo = nullptr;
    MaskEdit *medData = nullptr;
    QLineEdit *edtDiaPrestacao = nullptr;
    QLineEdit *edtTaxaAdm = nullptr;
    QLineEdit *edtDataAprovacao = nullptr;
    QPlainTextEdit *mmObservacao = nullptr;
    QLabel *lbSituacao = nullptr;
    RadioGroup *rgRestauracao = nullptr;
    RadioGroup *rgAluguel = nullptr;
    RadioGroup *rgEncargos = nullptr;
    RadioGroup *rgComEncargos = nullptr;
    RadioGroup *rgComVistoria = nullptr;
    RadioGroup *rgPlacas = nullptr;
    RadioGroup *rgAnuncio = nullptr;
    RadioGroup *rgLimiteGarantia = nullptr;
    QLineEdit *edtMesesGarantia = nullptr;
    QCheckBox *ckbRepassaJuros = nullptr;
    QCheckBox *ckbRepassaMulta = nullptr;
    QLineEdit *medNumParcCex = nullptr;
    QLineEdit *medTaxaCex = nullptr;

    // Page 1.
    QGroupBox *gbIndicador = nullptr;
    QLineEdit *edIndicador = nullptr;
    QToolButton *btLocalizarIndicador = nullptr;
    QToolButton *btApagarIndicador = nullptr;

    // Page 2.
    RadioGroup *rgTipoAnuncio = nullptr;
    QLabel *lbDataAnuncio = nullptr;
    MaskEdit *medDataAnuncio = nullptr;
    QComboBox *cbDebitoAnuncio = nullptr;

    // Page 3 (admin_wizard_properties.cpp).
    QGroupBox *gbImoveis = nullptr;
    QTreeWidget *lsvImoveis = nullptr;
    QPushButton *BT_PSQIMO = nullptr;
    QPushButton *BT_EXCIMO = nullptr;
    QPushButton *bbtStatusChaves = nullptr;
    QPushButton *bbtReplicaInfoChaves = nullptr;
    // Page 4.
    QGroupBox *gbImoveisExcluidos = nullptr;
    QTreeWidget *lsvImoveisExcluidos = nullptr;
    QPushButton *sbtVoltaImovel = nullptr;
    // Page 5.
    QGroupBox *gbProprietarios = nullptr;
    QTreeWidget *lsvProprietarios = nullptr;
    QPushButton *BT_PSQPES = nullptr;
    QPushButton *SB_EXCPES = nullptr;
    QPushButton *bbtDadosProp = nullptr;
    QLabel *stxPercentTotal = nullptr;

    // Page 6 (admin_wizard_document.cpp).
    QTabWidget *pgcGeracao = nullptr;
    QComboBox *cbbNomeModelo = nullptr;
    QSpinBox *edNumCopia = nullptr;
    QPushButton *sbtCriaContrato = nullptr;
    QTreeWidget *dbgrParam = nullptr;
    QTabWidget *pgcEditaParam = nullptr;
    RadioGroup *rdgClausula = nullptr;
    QPlainTextEdit *memGenerico = nullptr;
    QPushButton *spbApagarTextoGenerico = nullptr;
    QPlainTextEdit *memLista = nullptr;
    QPushButton *spbApagarLista = nullptr;
    QLineEdit *edValorQtd = nullptr;
    int ParametroAtual = 0;       // PAR_ISN of the parameter being edited (0: none)
    int TipoParametroAtual = 0;   // its PAR_TIP

    void CarregaPaginaGeracao();
    bool GravaParametrosModelo();
    void CarregaModelos(QComboBox *combo, int natureza);
    void AjustaEditoresParametro();
    void MostraParametro(int parametro, int tipo);
    // Saves the editor's value of the parameter; false after a failure shown and logged.
    bool GravaParametro(int parametro, int tipo);
    // The model chosen in cbbNomeModelo.
    void ModeloMudou();
    // The grid's row became current.
    void ParametroEscolhido(int linha);
    // "Gerar e Imprimir o Contrato".
    void GeraContrato();

    void CarregaImoveis();
    void CarregaListaImoveis();
    bool CarregaImoveisExcluidos();
    void CarregaProprietarios();
    void CarregaListaProprietarios();
    bool GravaImoveis();
    bool GravaProprietarios();
    bool ValidaImoveis();
    bool ValidaPercentuais();
    // "Pesquisa imóveis" and "Pesquisa proprietários": the pickers, then what they sent.
    void PesquisaImoveis();
    void PesquisaProprietarios();
    void AdicionaImoveisEnviados(const QList<const TRegImo *> &imoveis);
    void AdicionaProprietariosEnviados(const std::vector<std::unique_ptr<TRegPes>> &pessoas);
    // Line actions of pages 3 to 5.
    void ExcluiImovel();
    void AlteraChavesImovel();
    void AlteraTaxaImovel();
    void ReplicaChaves();
    void VoltaImovel();
    void ExcluiProprietario();
    void AlteraPercentual();
    void DadosProprietario();
    // Writes the keys of a property line as the keys editor does on OK.
    void DefineChavesLinha(int linha, const QString &quantidade, int local);
    // The share of an owner line as the percentage editor does on OK.
    void DefinePercentualLinha(int linha, const QString &texto);
    // Recomputes the total of the shares into stxPercentTotal.
    void CalculaTotalPercentual();
    // The share asked of the user for an owner: the typed text, or nothing on Cancel.
    // Opens the percentage editor unless replaced.
    std::function<std::optional<QString>(const QString &nome, const QString &atual)> PerguntaPercentual;

    // Reactions to the user's choices on page 0 and page 2.
    void GarantiaAluguelMudou(int valor);
    void LimiteGarantiaMudou(int valor);
    void DigitacaoLivreMudou(bool marcada);
    void RecalculaCodigo();
    void TipoAnuncioMudou();
    void LocalizaIndicador();
    void ApagaIndicador();

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void done(int r) override;

private:
    void montaTela();
    QWidget *montaDadosGerais();
    QWidget *montaIndicador();
    QWidget *montaAnuncio();
    QWidget *montaImoveis();
    QWidget *montaImoveisExcluidos();
    QWidget *montaProprietarios();
    QWidget *montaGeracao();
    void preencheGradeParametros();
    void recarregaParametros(int modelo);
    void mostraErroParametro(const QString &texto);
    bool m_mostrandoParametro = false;
    void aplicaEditavelImoveis();
    void colunaImoveisClicada(int coluna);
    void colunaProprietariosClicada(int coluna);
    std::optional<QString> editorPercentual(const QString &nome, const QString &atual);
    void mostraRadios();
    void mostraDebitoAnuncio();
    void aplicaEditavel();
    void editaSeNavegando();
    void geraCodigo();
    bool codigoPodeSerDigitado() const;
    // A save that failed: the error shown to the user, then logged after `registro`.
    void mostraErroGravacao(const std::exception &e, const QString &registro);
    // The people picked in the person search with its selection panel; none without the
    // right to it or when the user cancels.
    std::vector<std::unique_ptr<TRegPes>> escolhePessoas();

    std::unique_ptr<TDmConAd> m_dm;
    DataSetBinder *m_binder = nullptr;
    int m_modo = 0;
    int m_paginaPedida = 0;
    int m_estadoCodigo = 1;
    bool m_copiaReneg = false;
    // The code as stored (or as built for a new contract) and as the code edit showed it:
    // a save whose edit still shows it keeps the code whole.
    QString m_codigoGuardado;
    QString m_codigoMostrado;
    bool m_mostrado = false;
    bool m_mostrando = false;   // the controls are being filled from the row
    int m_isnIndicador = 0;
    bool m_imoveisGravados = false;   // a properties save succeeded in this run
};

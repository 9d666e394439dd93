#pragma once
// "Lançamentos": one entry type in instalments launched against several targets at once
// (process_entries.h), and "Cadastro de Centro de Resultado". Opened by the application the
// window is an MDI child; opened by another window (the legal-process editor) it is that
// window's modal dialog, centred on the screen.
//
//   TfrmLancamentos janela(this);
//   janela.TiposPermitidos = "22,27,7";
//   janela.IniciaLancamentos(pajIsn);
//   janela.ShowModal();

#include "core/forms/base_forms.h"
#include "finance/entries/process_entries.h"
#include "finance/legal/legal_registries.h"

#include <functional>

class MaskEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class RadioGroup;
class TFrmVisualizacaoLancamentos;

class TfrmCadastroCentroResultado : public TfrmCadastroSimples
{
    Q_OBJECT

public:
    explicit TfrmCadastroCentroResultado(QWidget *parent = nullptr);
    QLineEdit *dbeDescricao = nullptr;
};

// Registers the result centre editor as a property tool.
void fgRegistraCentroResultado();

class TfrmLancamentos : public TFR_MDIFIL
{
    Q_OBJECT

public:
    explicit TfrmLancamentos(QWidget *owner = nullptr);

    // The entry types the opener allows, as a comma-separated key list ("22,27,7").
    QString TiposPermitidos;
    // Fills the lists; with a process key above 0, its properties become the targets.
    void IniciaLancamentos(int pajIsn);
    int ProcessoVigente() const { return m_processo; }

    // The targets, one per item of cbbDescricao.
    const QList<AlvoLancamento> &Alvos() const { return m_alvos; }
    // Replaces the targets (what "Pesquisa" does after the pickers).
    void DefineAlvos(const QList<AlvoLancamento> &alvos);
    // A property picked: its text with the guarantee marks; false (and a message) when the
    // marks need the first due date and it is empty.
    bool AdicionaImovel(int imoIsn, int ctaIsn, int conIsn, const QString &descricao);

    CamposLancamento Campos() const;
    bool ValidaCampos();
    ParametrosLancamentosProcesso Parametros() const;
    // The launch: questions, preview, confirmation and writing; true when written.
    bool GeraLancamentos();

    void bbtGerarLancamentosClick();
    void sbtLocalizaClick();
    void sbtLocalizaPessoaClick();
    void SpeedButton1Click();
    void cbbLancaEmChange();
    void edValorExit();
    void AtualizaTotal();

    // Shows the confirmation window; tests replace it to answer for the user.
    std::function<int(TFrmVisualizacaoLancamentos &)> ExecutaConfirmacao;

    QComboBox *cbbTipoLancamento = nullptr;
    MaskEdit *medVencimentoInicial = nullptr;
    QComboBox *cbbLancaEm = nullptr;
    QLabel *lblDescricao = nullptr;
    QComboBox *cbbDescricao = nullptr;
    QToolButton *sbtLocaliza = nullptr;
    QLineEdit *edTitulo = nullptr;
    QSpinBox *spedQtdParcelas = nullptr;
    QLineEdit *edValor = nullptr;
    QLineEdit *edTotal = nullptr;
    QLineEdit *edHistorico = nullptr;
    QComboBox *cbbPeriodo = nullptr;
    QSpinBox *spedSeq = nullptr;
    QComboBox *cbbCentroResult = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    RadioGroup *rgrGarantia = nullptr;
    RadioGroup *rgrPrestacaoContas = nullptr;
    QCheckBox *ckbPagamentoPelaAdm = nullptr;
    QLineEdit *edBeneficiado = nullptr;
    QToolButton *sbtLocalizaPessoa = nullptr;
    RadioGroup *rgrLancamentos = nullptr;
    QCheckBox *ckbvisualizarLanc = nullptr;
    QPushButton *bbtGerarLancamentos = nullptr;
    QPushButton *bbtCancelar = nullptr;

protected:
    bool FormKeyDown(QKeyEvent *e) override;
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void carregaCentros();
    void carregaTipos(const QString &sql, const QList<int> &chaves);
    void fecha(bool ok);

    QList<AlvoLancamento> m_alvos;
    int m_processo = 0;
    int m_beneficiado = 0;
};

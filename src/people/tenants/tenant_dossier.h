#pragma once
// "Inquilino/fiador - Análise Cadastral": the credit dossier of a prospective tenant or
// guarantor (TAB_PEC) with the assets the person owns (TAB_PAT), in three pages walked with
// "< &Anterior" and "&Gravar >". The dossier row is stored page by page; the assets wait in
// the window's list until "Gravar e Sair" on the last page replaces them all at once.
//
//   TfrmAssCadastro janela(this);
//   janela.PecIsn = fgPegaDossiePessoa(pesIsn);   // 0: the person has none yet
//   janela.PessoaDefinida = true;
//   janela.PesIsnDefinida = pesIsn;
//   janela.IniciaAssistente(1);
//   janela.exec();                                 // Accepted after "Gravar e Sair" on the assets
//
// fgAbreAnaliseCadastral does exactly that for the contract windows.

#include "core/forms/record_dialog.h"
#include "platform/db/dataset.h"

#include <memory>

class DataSetBinder;
class MaskEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QWidget;

// The data of the dossier window: the dossier row, the dossier states and the property types.
class TDMAssCadastro : public QObject
{
    Q_OBJECT

public:
    explicit TDMAssCadastro(QObject *parent = nullptr);
    ~TDMAssCadastro() override;

    DataSet qryCadastro;       // TAB_PEC by PEC_ISN; a new row: the logged-in user, state 3
    DataSet qryStatus;         // TAB_TSC by TSC_DES
    DataSet qryTipoDeImovel;   // TAB_TIM
};

// The module of the open dossier window.
inline TDMAssCadastro *DMAssCadastro = nullptr;

// The state a new dossier starts in.
inline constexpr int kStatusCadastroNovo = 3;

class TfrmAssCadastro : public DialogoRegistro
{
    Q_OBJECT

public:
    explicit TfrmAssCadastro(QWidget *parent = nullptr);
    ~TfrmAssCadastro() override;

    // Set by the opener before IniciaAssistente.
    int PecIsn = 0;                 // the dossier to open (and, once stored, the one shown)
    bool PessoaDefinida = false;    // the person is fixed by the opener
    int PesIsnDefinida = 0;

    // 1: the dossier PecIsn (a new one when it does not exist); 0: a new dossier.
    void IniciaAssistente(int modo);

    // The person the dossier is about (0: none chosen yet).
    int PessoaEscolhida() const { return m_pesIsn; }

    QLabel *lblPagina = nullptr;
    QStackedWidget *pgcAssistente = nullptr;
    QWidget *tbsDadosGerais = nullptr;
    QWidget *tbsReferencias = nullptr;
    QWidget *tbsPatrimonio = nullptr;
    // Page 1.
    QLineEdit *edtNome = nullptr;
    QLineEdit *edtCpfCnpj = nullptr;
    QPushButton *btnInserirPessoa = nullptr;
    QComboBox *cbxStatus = nullptr;
    QLineEdit *edtEnderecoAnterior = nullptr;
    MaskEdit *edtInicioMoradia = nullptr;
    QLineEdit *edtNomeLocador = nullptr;
    QLineEdit *edtEnderecoLocador = nullptr;
    QPlainTextEdit *memObservacoes = nullptr;
    // Page 2.
    QLineEdit *edtBancosConta = nullptr;
    QLineEdit *edtBancosCredito = nullptr;
    QLineEdit *edtLojasCredito = nullptr;
    QLineEdit *edtReferenciasPessoais = nullptr;
    MaskEdit *edtDataConsulta = nullptr;
    QLineEdit *edtSerasa = nullptr;
    QLineEdit *edtSpc = nullptr;
    QLineEdit *edtAadic = nullptr;
    QLineEdit *edtTelecheque = nullptr;
    // Page 3.
    QTreeWidget *lvwPatrimonio = nullptr;
    QPushButton *btnNovoPatrimonio = nullptr;
    QPushButton *btnAlterarPatrimonio = nullptr;
    QPushButton *btnExcluirPatrimonio = nullptr;
    // Walking and leaving.
    QPushButton *btnAnterior = nullptr;
    QPushButton *btnGravar = nullptr;
    QPushButton *btnGravarSair = nullptr;
    QPushButton *btnSairSemGravar = nullptr;

public Q_SLOTS:
    void btnInserirPessoaClick();
    void btnAnteriorClick();
    void btnGravarClick();
    void btnGravarSairClick();
    void btnSairSemGravarClick();
    void btnNovoPatrimonioClick();
    void btnAlterarPatrimonioClick();
    void btnExcluirPatrimonioClick();

protected:
    void reject() override;

private:
    void MostraPessoa(int pesIsn, const QString &nome, const QString &cpfCnpj);
    void MostraPagina(int pagina);
    // Stores the dossier row; false (the user told why) keeps the page.
    bool GravaCadastro();
    void CarregaPatrimonios();
    bool GravaPatrimonios();
    void AdicionaItem(std::unique_ptr<class TPatrimonio> bem);
    void HabilitaBotoesPatrimonio();
    void LiberaPatrimonios();

    std::unique_ptr<TDMAssCadastro> m_dm;
    DataSetBinder *m_binder = nullptr;
    int m_pesIsn = 0;
};

// Opens the dossier of a tenant or guarantor modally (a new one when the person has none),
// the person fixed. Returns the dialog's result.
int fgAbreAnaliseCadastral(QWidget *dono, int pesIsn);

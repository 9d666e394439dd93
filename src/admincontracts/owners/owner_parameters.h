#pragma once
// "Proprietários - Dados complementares": how an owner is paid and taxed, the owner's row
// of TAB_PRO. Modal; the caller sets the person (and the row for an existing one), starts
// the operation and reads OK.
//
//   TfrmCadParProprietario janela(this);
//   janela.PesIsn = pessoa;
//   janela.ProIsn = proIsn;            // -1 for a new row
//   janela.IniciaOperacao(1);          // 0 inclusion, 1 alteration, 4 view only
//   if (janela.exec() == QDialog::Accepted) ...

#include <QDialog>

#include <memory>

class DataSetBinder;
class MaskEdit;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class RadioGroup;
class TDMCadCarProprietario;

class TfrmCadParProprietario : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmCadParProprietario(QWidget *parent = nullptr);
    ~TfrmCadParProprietario() override;

    int PesIsn = -1;
    int ProIsn = -1;

    void IniciaOperacao(int modo);
    void CarregaBancos();
    void CarregaAgencias();
    void CarregaFiliais();
    // The reactions to the transfer type chosen.
    void TipoRepasseMudou();
    // OK: the checks, then the row and its event in one transaction.
    bool Confirma();

    TDMCadCarProprietario *dm() const { return m_dm.get(); }
    int Modo() const { return m_modo; }

    QWidget *pnlDados = nullptr;
    QLabel *lbNome = nullptr;
    QLabel *lbCpfCnpj = nullptr;
    QComboBox *cbxTipoRepasse = nullptr;
    QGroupBox *gbConta = nullptr;
    QComboBox *cbxBanco = nullptr;
    QComboBox *cbxAgencia = nullptr;
    QLineEdit *edtConta = nullptr;
    QLabel *lbOperacao = nullptr;
    QLineEdit *edtOperacao = nullptr;
    QCheckBox *ckbPoupanca = nullptr;
    QPushButton *btNovoBanco = nullptr;
    QPushButton *btNovaAgencia = nullptr;
    RadioGroup *rgPagamento = nullptr;
    QCheckBox *ckbChequePortador = nullptr;
    RadioGroup *rgContato = nullptr;
    QLineEdit *edtNomeContato = nullptr;
    MaskEdit *medFoneContato = nullptr;
    RadioGroup *rgFavorecido = nullptr;
    QGroupBox *gbFavorecido = nullptr;
    RadioGroup *rgTipoPessoaFav = nullptr;
    QLineEdit *edtNomeFav = nullptr;
    MaskEdit *medCpfFav = nullptr;
    QCheckBox *ckbLeao = nullptr;
    QCheckBox *ckbCpmf = nullptr;
    QCheckBox *ckbDoc = nullptr;
    QCheckBox *ckbDeposito = nullptr;
    QCheckBox *ckbIss = nullptr;
    QCheckBox *ckbIrrf = nullptr;
    QCheckBox *ckbEncSoc = nullptr;
    QCheckBox *ckbNfse = nullptr;
    QGroupBox *gbNfse = nullptr;
    QLineEdit *edtMailNfse = nullptr;
    QComboBox *cbxFilial = nullptr;
    QCheckBox *ckbDoador = nullptr;
    QGroupBox *gbDoacao = nullptr;
    QComboBox *cbxTipoLancDoa = nullptr;
    QLineEdit *edtValorDoa = nullptr;
    QCheckBox *ckbConfDocs = nullptr;
    QGroupBox *gbConfDocs = nullptr;
    QComboBox *cbxTipoLancConf = nullptr;
    QLineEdit *edtValorConf = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancelar = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void done(int r) override;

private:
    void montaTela();
    void favorecidoMudou();
    void contatoMudou();
    void editaSeNavegandoPro();
    void preencheTiposLancamento(const QString &sql, int doacao, int confeccao);

    std::unique_ptr<TDMCadCarProprietario> m_dm;
    DataSetBinder *m_binder = nullptr;
    int m_modo = 0;
};

#pragma once
// The banks the agency works with (TAB_BCO: fees, collection-document settings) and their
// agencies (TAB_AGE). Both windows are modal; the caller sets the record key (-1 for a
// new record), starts the operation and refreshes its own lists after Accepted:
//
//   TfrmCadastroBancos banco(this);
//   banco.BcoIsn = -1;
//   banco.IniciaOperacao(opInclusao);
//   if (banco.exec() == QDialog::Accepted) recarregaBancos();
//
//   TfrmCadastroAgencias agencia(this);
//   agencia.AgeIsn = -1;
//   agencia.BcoIsn = bcoIsn;                  // the bank to preset, 0 for none
//   agencia.IniciaOperacao(opInclusao);
//   if (agencia.exec() == QDialog::Accepted) recarregaAgencias();

#include "core/dialogs/registration_dialog.h"
#include "core/forms/record_dialog.h"
#include "core/forms/table_definition.h"
#include "platform/db/dataset.h"

class DataSetBinder;
class MaskEdit;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;

// "Cadastro de Bancos": the record is the base's qryPrincipal, its editors tied by the
// base's binder.
class TfrmCadastroBancos : public TfrmCadPadrao
{
    Q_OBJECT

public:
    explicit TfrmCadastroBancos(QWidget *parent = nullptr);
    ~TfrmCadastroBancos() override;

    int BcoIsn = -1;

    // 0 inclusion, 1 alteration; a database error is logged and shown.
    void IniciaOperacao(int operacao) override;
    // Checks and stores the bank; false (the reason logged) leaves the window open.
    bool GravaRegistro() override;

    // The rules that follow the bank's number: collection system, transmission and
    // complement codes, modality.
    void AtualizaCamposBanco();

    QTabWidget *pgcBanco = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtNome = nullptr;
    QLineEdit *edtTxCobranca = nullptr;
    QLineEdit *edtTxDoc = nullptr;
    QLineEdit *edtTxDeposito = nullptr;
    QCheckBox *chkDocDiferenciado = nullptr;
    QLineEdit *edtValorDocInt = nullptr;
    QLineEdit *edtConvenioDoc = nullptr;
    QComboBox *cbxAgenciaDoc = nullptr;
    QLineEdit *edtContaDoc = nullptr;
    QLineEdit *edtDvContaDoc = nullptr;
    QLineEdit *edtConvenio = nullptr;
    QLineEdit *edtCarteira = nullptr;
    QLineEdit *edtVariacao = nullptr;
    QLineEdit *edtSeqArquivo = nullptr;
    QCheckBox *chkControlaNumeracao = nullptr;
    QGroupBox *grpNossoNumero = nullptr;
    QLineEdit *edtNNInicial = nullptr;
    QLineEdit *edtNNFinal = nullptr;
    QLineEdit *edtNNAtual = nullptr;
    QLabel *lblPrefixoNN = nullptr;
    QLineEdit *edtPrefixoNN = nullptr;
    QCheckBox *chkCobrancaRegistrada = nullptr;
    QLabel *lblSistemaCobranca = nullptr;
    QComboBox *cbxSistemaCobranca = nullptr;
    QLabel *lblCodTransmissao = nullptr;
    QLineEdit *edtCodTransmissao = nullptr;
    QLabel *lblCodComplemento = nullptr;
    QLineEdit *edtCodComplemento = nullptr;
    QLabel *lblModalidade = nullptr;
    QLineEdit *edtModalidade = nullptr;
    QLineEdit *edtCpfCnpjCedente = nullptr;
    QLineEdit *edtCodigoCedente = nullptr;
    QLineEdit *edtNomeCedente = nullptr;
    QLineEdit *edtEnderecoCedente = nullptr;
    QLineEdit *edtLarguraCodBarras = nullptr;
    QLineEdit *edtDiasDevolucao = nullptr;
    QLineEdit *edtDiasProtesto = nullptr;
    QLineEdit *edtAceite = nullptr;
    QLineEdit *edtEspecie = nullptr;
    QLineEdit *edtUsoBanco = nullptr;
    QCheckBox *chkPreImpresso = nullptr;
    QCheckBox *chkImpressaoBanco = nullptr;
    QCheckBox *chkDvNossoNumero = nullptr;
    QLineEdit *edtTituloViaSacado = nullptr;
    QLineEdit *edtLinha1ViaSacado = nullptr;
    QLineEdit *edtLinha2ViaSacado = nullptr;
    QComboBox *cbxBancoCorrespondente = nullptr;
    QComboBox *cbxAgenciaCorrespondente = nullptr;
    QLineEdit *edtContaCorrespondente = nullptr;
    QLineEdit *edtCarteiraCorrespondente = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    int NumeroBanco() const;
    void AtualizaNossoNumero();
    void AtualizaDocDiferenciado();
    void chkDocDiferenciadoClick();
    void CarregaAgenciasDoc();
    void CarregaBancosCorrespondentes(bool inclusao);
    void CarregaAgenciasCorrespondente();
    // Leaving the assignor's CPF/CNPJ and the protest period; false sends the focus back.
    bool VerificaCpfCnpj();
    bool VerificaProtesto();
    bool ProtestoValido() const;

    TDefTab m_def;
    int m_operacao = 0;
    QString m_protestoRecusado;
};

// "Cadastro de Agências".
class TfrmCadastroAgencias : public DialogoRegistro
{
    Q_OBJECT

public:
    explicit TfrmCadastroAgencias(QWidget *parent = nullptr);
    ~TfrmCadastroAgencias() override;

    int AgeIsn = -1;
    int BcoIsn = 0;      // the bank to preset on an inclusion; 0 for none

    // 1 alteration, anything else inclusion; a database error is logged and shown.
    void IniciaOperacao(int operacao);
    // The code is required (blank or zero is refused with a message).
    bool VerificaCodigo();
    // Stores the agency; false (the reason logged) leaves the window open.
    bool GravaRegistro();

    QLabel *stxOperacao = nullptr;
    QComboBox *dblkcbbBancos = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtDigito = nullptr;
    QLineEdit *edtCamaraComp = nullptr;
    MaskEdit *edtCnpj = nullptr;
    QLineEdit *edtNome = nullptr;
    QLineEdit *edtEndereco = nullptr;
    QPushButton *bbtOk = nullptr;
    QPushButton *bbtGravar = nullptr;
    QPushButton *bbtCancelar = nullptr;

    DataSet qryAgencias;
    DataSet qryBancos;

private:
    void bbtOkClick();
    void bbtGravarClick();

    TDefTab m_def;
    DataSetBinder *m_binder = nullptr;
    int m_operacao = 0;
};

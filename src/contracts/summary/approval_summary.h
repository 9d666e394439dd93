#pragma once
// The approval summary of a rent or sale contract: the contract shown read-only on its
// tabs, the instalments the approval will create, the date they are generated from, the
// checks a contract must pass and the call of the approval (or renegotiation approval).
//
//   TfrmResumoCon janela(parent);
//   janela.IsnContrato = conIsn;
//   if (janela.exec() == QDialog::Accepted) ...   // approved: refresh the caller's list
//
// TDMResumoCon holds the queries, all with parameter CON_ISN; opening qryGeral opens the
// lookup lists and then the others for the same contract.

#include "contracts/settlement/settlement.h"
#include "core/accounts/payment_plans.h"
#include "contracts/data/instalment_rows.h"
#include "platform/db/dataset.h"

#include <QDialog>
#include <QObject>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class RadioGroup;

class TDMResumoCon : public QObject
{
    Q_OBJECT

public:
    explicit TDMResumoCon(QObject *owner = nullptr);

    // Opens qryGeral for the contract, then the lookup lists and the other queries.
    void AbreContrato(int conIsn);

    DataSet qryGeral;          // every column of TAB_CON
    DataSet qryInqCompr;       // the titular tenant or buyer; CPF_CGC
    DataSet qryImoveis;        // the units; DESC_IMO
    DataSet qryResponsaveis;   // legal representatives of the company parties; CPF_CGC
    DataSet qryFiadores;       // guarantors; CPF_CGC
    DataSet qryPlano;          // the instalment plan; Meses, Periodo, ParcelaFixa, TotalParcela
    DataSet qryIndices;
    DataSet qryPeriodicidades;
    DataSet qryFinalidades;
    DataSet qryAsn;

private:
    void abreDependentes();
    int m_isn = 0;
};

// The CPF/CNPJ text of a person: the CNPJ mask for a legal person (PES_TIP_COD not 0),
// the CPF mask otherwise.
QString fgTextoCpfCgcResumo(int tipoPessoa, const QString &numero);
// "TIM_DES IMO_DES_LOG, IMO_NUM_END IMO_DES_COM - IMO_DES_BAI".
QString fgDescricaoImovelResumo(const QString &tipo, const QString &logradouro, const QString &numero,
                                const QString &complemento, const QString &bairro);

class TfrmResumoCon : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmResumoCon(QWidget *parent = nullptr);
    ~TfrmResumoCon() override;

    int IsnContrato = 0;

    // Fills the dialog; runs on every activation.
    void FormActivate();
    // The checks before approval, in order; false after the failure was shown.
    bool VerificaContrato();
    void bbtAprovarClick();
    void bbtCadastroFiadoresClick();

    TDMResumoCon *DM = nullptr;
    ListaParcelas Prestacoes;                       // the rows of lsbPrestacoes
    ListaImoveisCancelamento ParcelasImoveis;       // the rows of lsbParcelasImoveis
    ListaContasCancelamento ContasImoveis;          // the rows of lsvContasImoveis
    ListaContasCancelamento DifNegociacoes;         // the rows of lsvDifNegociacoes

    QTabWidget *pgcInfo = nullptr;
    QDateEdit *dtDataInicioParcelas = nullptr;
    QLineEdit *edCodigo = nullptr;
    QLineEdit *edDataContrato = nullptr;
    QLineEdit *edDataAprovacao = nullptr;
    QLineEdit *edFinalidade = nullptr;
    QLineEdit *edMulta = nullptr;
    QLineEdit *edJuros = nullptr;
    QPlainTextEdit *memObservacao = nullptr;
    QLineEdit *edInquilino = nullptr;
    RadioGroup *rdgTipoContrato = nullptr;
    RadioGroup *rdgTipoFianca = nullptr;
    QLineEdit *edValidadeFianca = nullptr;
    QLineEdit *edEmissaoFianca = nullptr;
    QLineEdit *edMesesMulta = nullptr;
    QTreeWidget *grdImoveis = nullptr;
    QPlainTextEdit *memObs = nullptr;
    QTreeWidget *grdFiadores = nullptr;
    QTreeWidget *grdResponsaveis = nullptr;
    QPushButton *bbtCadastroFiadores = nullptr;
    RadioGroup *rdgTipoCaucao = nullptr;
    QPlainTextEdit *memDescCaucao = nullptr;
    QLineEdit *edValorCaucao = nullptr;
    QLineEdit *edIndice = nullptr;
    QLineEdit *edPeriodo = nullptr;
    QLineEdit *edInicioReajuste = nullptr;
    QLineEdit *edLocalPagamento = nullptr;
    RadioGroup *rdgCarencia = nullptr;
    QLineEdit *edCarencia = nullptr;
    QTreeWidget *lsbPrestacoes = nullptr;
    QTreeWidget *lsbParcelasImoveis = nullptr;
    QTreeWidget *lsvContasImoveis = nullptr;
    QPlainTextEdit *memObsImoExc = nullptr;
    QCheckBox *ckbDispensarVistoria = nullptr;
    QTreeWidget *lsvDifNegociacoes = nullptr;
    QPushButton *bbtAprovar = nullptr;
    QPushButton *bbtCancelar = nullptr;

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void montaJanela();
    void aprova();
    void mostraGeral();
    void montaPrestacoes();
    void mostraListasCancelamento();
    bool falhaVerificacao(const QString &mensagem);
    bool fiadoresEmOutrosContratos();
};

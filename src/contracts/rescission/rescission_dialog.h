#pragma once
// The rescission (5) and the closing (6) of a rent or sale contract.
//
// TfrmCancelamentoContratoLV, "Parâmetros para o Cancelamento  / Encerramento do Contrato":
// the caller sets Contrato (the node of its result tree, not owned) and TipoProcedimento and
// shows it modally. The dialog shows what each property still owes and the period's
// accounts at the procedure date (the settlement's own lists, rebuilt when the dialog is
// shown and at every date change), lets the user change those amounts, asks every question
// of the procedure and only then calls the settlement, which works in its own transaction.
// On success it writes event 4025 and closes with OK.
//
// TfrmLancamentosRegistrados, "Lancamentos Registrados": the registered entries of the
// contract's properties still running at the procedure date, which a new rent of the
// property may launch again; OK goes on, Cancel stops the procedure.

#include "contracts/settlement/settlement.h"
#include "platform/money/currency.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QHeaderView;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class RadioGroup;
class clContrato;

// One registered entry (TAB_LIM) of a property, as the registered-entries dialog lists it.
struct LancamentoRegistrado
{
    int Tipo = 0;            // LIM_TIP: 1 debit
    int IsnImovel = 0;
    QString Descricao;       // TPL_DES
    QDate Inicio;            // LIM_DAT_INI
    int Quantidade = 0;      // LIM_QTD
    Currency Valor;          // LIM_VAL
};

// The registered entries of the properties still running at `data`: those whose start plus
// their number of months falls on or after it, ordered by property and entry type. A
// database error reaches the caller.
std::vector<LancamentoRegistrado> fgLancamentosRegistradosVigentes(const QVector<int> &imoveis, const QDate &data);

class TfrmLancamentosRegistrados : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmLancamentosRegistrados(QWidget *parent = nullptr);

    void Mostra(const std::vector<LancamentoRegistrado> &lancamentos);

    QLabel *lbExplicacao = nullptr;
    QTreeWidget *lsvContas = nullptr;
    QPushButton *bbtOk = nullptr;        // "&OK"
    QPushButton *bbtCancelar = nullptr;  // "&Cancelar"
};

class TfrmCancelamentoContratoLV : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmCancelamentoContratoLV(QWidget *parent = nullptr);
    ~TfrmCancelamentoContratoLV() override;

    clContrato *Contrato = nullptr;      // the search's node; it stays the caller's
    int TipoProcedimento = operacao_cancelamento::Rescisao;
    QDate DataProcedimento;

    // The settlement's lists; the list box and the list view show them.
    ListaImoveisCancelamento Imoveis;
    ListaContasCancelamento Contas;

    // Asks for a new amount (the settlement's value prompt); tests answer it themselves.
    std::function<Currency(Currency)> SolicitaNovoValor;
    // Shows the registered-entries dialog modally and answers its result.
    std::function<int(TfrmLancamentosRegistrados &)> MostraLancamentos;

    // Fills both lists for the date of the picker (the caption, the label and the fine box too).
    void PreencheListas();
    // The paid-rent warning of leaving the date.
    void VerificaAluguelQuitado();
    // The checks, the questions and the procedure.
    void bbtConfirmaCancelamentoClick();
    // The amount edits of the header's second section and the accounts' value column.
    void AlteraValorImovel(int secao);
    void AlteraValorConta(int coluna);

    QDateEdit *dtDataCancel = nullptr;
    QHeaderView *hdrcImoveisNegociacao = nullptr;
    QListWidget *lsbImoveisNegociacao = nullptr;
    QLabel *lbParcelas = nullptr;
    QTreeWidget *lsvContas = nullptr;
    QTabWidget *pgcOpcoes = nullptr;
    RadioGroup *rdgDestinoChaves = nullptr;
    QPlainTextEdit *memObs = nullptr;
    QCheckBox *ckbDispensarVistoria = nullptr;
    QCheckBox *ckbCalcularMulta = nullptr;
    QGroupBox *grbQtdVezes = nullptr;
    QLabel *lbQtdVezes = nullptr;
    QLineEdit *medQtdVezesAlug = nullptr;
    QCheckBox *ckbPrestaContas = nullptr;
    QPushButton *bbtConfirmaCancelamento = nullptr;
    QPushButton *bbtInterrompeCancelamento = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ckbCalcularMultaClick();
    void confirmaCancelamento();
    void MostraContas();
    bool ConfirmaLancamentosRegistrados();
    bool m_preenchida = false;
    bool m_podeAlterarMulta = false;
};

// The hand-over: TfrmCancelamentoContratoLV opened for a contract node (PedidoCadastro's
// objeto, the procedure kind in modo).
void fgRegistraCancelamentoContrato();

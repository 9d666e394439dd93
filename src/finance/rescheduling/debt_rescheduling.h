#pragma once
// Debt rescheduling of a collection process and the payments of one account.
//
// "Reparcelamento de dívidas" spreads a total over new instalments (the account engine's
// proposals, always by guarantees first: "Priorizar Adm."), lets the user drop or adjust
// them, and then replaces the process's open debts by them. A list emptied by the user is
// refused: replacing the debts by nothing would cancel them all.
//
// "Pagamentos" lists the live payment parts of an account with their totals.

#include "core/accounts/debt_renegotiation.h"
#include "platform/money/currency.h"

#include <QDialog>
#include <QString>
#include <QVector>
#include <functional>

class MaskEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class RadioGroup;
class clRegConta;

// The amount typed: everything but the digits and the comma dropped; 0 when nothing is left.
Currency fgValorDigitadoParcelamento(const QString &texto);

class TfrmAlteraDadosParcelamento : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAlteraDadosParcelamento(QWidget *parent = nullptr);

    // The current value and the "Repassa ?" choice to start from.
    void DefineDados(Currency valorAtual, bool repassa);
    // "C&onfirma": refuses an empty or non-positive value (the dialog stays open).
    void btConfirmaClick();

    Currency NovoValor;
    bool Repassa = false;

    QLabel *stxValorAtual = nullptr;
    QLineEdit *medNovoValor = nullptr;
    RadioGroup *rdgTipoRepasse = nullptr;
    QPushButton *btConfirma = nullptr;
    QPushButton *btCancelar = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

class TfrmParcelamentoDividas : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmParcelamentoDividas(QWidget *parent = nullptr);

    // Set by the opener before showing.
    int IsnProcesso = 0;
    int IsnContrato = 0;
    QString DescricaoProcesso;
    ListaContas Contas;             // the process's accounts, loaded
    void DefineValorTotal(Currency total);

    // The new instalments, in the list's order.
    ListaPropostas Propostas;

    void btCalcularClick();
    void spbExcluirClick();
    void spbAlterarClick();
    void bbtConfirmaClick();
    // The alteration of one item, as the dialog returns it.
    void AlteraItem(int indice, Currency valor, bool repassa);

    MaskEdit *medValorTotal = nullptr;
    QLineEdit *medQtdParcelas = nullptr;
    MaskEdit *medVencimentoInicial = nullptr;
    RadioGroup *rgrTipoRepasse = nullptr;
    QPushButton *btCalcular = nullptr;
    QTreeWidget *lsvListaReparcelamento = nullptr;
    QToolButton *spbExcluir = nullptr;
    QToolButton *spbAlterar = nullptr;
    QLabel *stxTotal = nullptr;
    QPushButton *bbtConfirma = nullptr;
    QPushButton *BitBtn2 = nullptr;

    // Opens the alteration dialog; tests replace it to answer for the user.
    std::function<bool(TfrmAlteraDadosParcelamento &)> ExecutaAlteracao;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void mostraLista();
    void habilitaBotoes();
};

// One row of "Pagamentos".
struct LinhaPagamentoConta
{
    QDate data;
    Currency valor;
    Currency juros;
    Currency multa;
    Currency desconto;
    Currency total;
    int pagIsn = 0;
};

// The rows of an account's payments: none for an open account, else one per live part in
// key order, a negative interest shown as a discount. Errors reach the caller.
QVector<LinhaPagamentoConta> fgLinhasPagamentoConta(const clRegConta &conta);

class TfrmDetalhesPgtoConta : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmDetalhesPgtoConta(QWidget *parent = nullptr);

    // Lists the account's payments.
    void DefineConta(const clRegConta &conta);
    // The five totals from the list's money columns.
    void AtualizaTotais();

    QTreeWidget *lsvPagamentos = nullptr;
    QLabel *stxTotal = nullptr;
    QLabel *stxTotalJuros = nullptr;
    QLabel *stxTotalMulta = nullptr;
    QLabel *stxTotalDesconto = nullptr;
    QLabel *stxTotalGeral = nullptr;
    QPushButton *btFechar = nullptr;

protected:
    bool event(QEvent *e) override;
};

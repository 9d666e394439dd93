#pragma once
// The batch renewal of rent contracts.
//
// TfrmRenovacaoContrato, "Renovação de Contratos": the caller adds one row per contract of
// its result tree (AcrescentaContrato; the node stays the caller's, the window changes its
// status and renewal instalments) and shows it modally. The user drops the rows not to be
// renewed, changes a row's renewal instalments and starts the run, which renews each
// contract through the renewal engine, shows three counters and can be interrupted between
// two contracts.
//
// TfrmAlteracaoQtd, "Alteração de Quantidade": the new renewal instalment count.

#include "core/forms/record_dialog.h"

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class clContrato;

// The interruption request of a renewal run; cleared when a run starts.
inline bool gInterrompeRenovacao = false;

class TfrmAlteracaoQtd : public DialogoRegistro
{
    Q_OBJECT

public:
    explicit TfrmAlteracaoQtd(QWidget *parent = nullptr);

    // The number typed (0 when none).
    int NovaQuantidade() const;

    QLabel *stxQtdAtual = nullptr;
    QLineEdit *medNovaQtd = nullptr;
    QPushButton *bbtOk = nullptr;        // "&Confirmar"
    QPushButton *bbtCancelar = nullptr;  // "&Cancelar"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bbtOkClick();
};

class TfrmRenovacaoContrato : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmRenovacaoContrato(QWidget *parent = nullptr);

    // A row for the node: its description, the titular's name and its renewal instalments
    // (a node without them takes its plan's instalment count).
    QTreeWidgetItem *AcrescentaContrato(clContrato *contrato, const QString &inquilino);
    // The node of a row.
    static clContrato *ContratoDaLinha(const QTreeWidgetItem *item);

    // Shows the quantity prompt modally and answers its result; tests answer it themselves.
    std::function<int(TfrmAlteracaoQtd &)> MostraAlteracaoQtd;

    void spbExcluirClick();
    void spbQtdParcelasClick();
    void bbtConfirmaRenovacaoClick();
    void bbtInterrompeClick();

    QToolButton *spbExcluir = nullptr;
    QToolButton *spbQtdParcelas = nullptr;
    QTreeWidget *lsvContratosRenovacao = nullptr;
    QLabel *lbTotalRenovar = nullptr;
    QLabel *lbTotalRenovados = nullptr;
    QLabel *lbTotalNaoRenovados = nullptr;
    QPushButton *bbtConfirmaRenovacao = nullptr;
    QPushButton *bbtInterrompe = nullptr;
    QPushButton *bbtFechar = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void AlteraQuantidade(QTreeWidgetItem *item);
    // True when every row still to renew has instalments; otherwise those rows are selected,
    // the user is told which they are and what to do, and false.
    bool QuantidadesInformadas();
    bool m_executando = false;
};

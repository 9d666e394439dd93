#pragma once
// The breakdown of one loaded account: its history, contracts, whether it carries owner
// entries, and its values. The caller creates the dialog, fills it with MostraConta and
// shows it modally:
//
//   TfrmDetalhamentoContas dialogo(this);
//   dialogo.MostraConta(conta);
//   dialogo.exec();

#include <QDialog>

class clRegConta;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TfrmDetalhamentoContas : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmDetalhamentoContas(QWidget *parent = nullptr);

    // Fills every control from the account. Money as "#,##0.00".
    void MostraConta(const clRegConta &conta);

    QLabel *stxTitulo = nullptr;
    QLabel *stxHistorico = nullptr;
    QLabel *stxCtrLoc = nullptr;
    QLabel *stxCtrAdm = nullptr;
    QGroupBox *rdgPrestContas = nullptr;
    QRadioButton *rdbSim = nullptr;
    QRadioButton *rdbNao = nullptr;
    QLabel *stxValOri = nullptr;
    QLabel *stxValReajustado = nullptr;
    QLabel *stxDescontos = nullptr;
    QLabel *stxValPago = nullptr;
    QLabel *stxValJur = nullptr;
    QLabel *stxValMul = nullptr;
    QLabel *stxValTot = nullptr;
    QLabel *stxDescPont = nullptr;
    QPushButton *bbtFechar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

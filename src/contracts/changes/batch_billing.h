#pragma once
// Two small dialogs of the contract search:
//
// TfrmAlteracaoInstituicaoCobranca, "Alteração de instituição de cobrança em lote": where the
// rent of the selected active contracts is paid, at a billing institution or at the agency.
//   TfrmAlteracaoInstituicaoCobranca lote(busca);
//   lote.ArvoreContratos = trvContratos;
//   if (lote.exec() == QDialog::Accepted) ... refresh
//
// TfrmAlteracaoObsCtr, "Alteração de Observação do Contrato": the observation of one contract.
//   TfrmAlteracaoObsCtr obs(busca);
//   obs.IsnContrato = ...; obs.DescricaoContrato = ...; obs.TipoContrato = 3;
//   if (obs.exec() == QDialog::Accepted) ... "Alteração efetuada com sucesso !"

#include "platform/db/query.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class RadioGroup;

class TfrmAlteracaoInstituicaoCobranca : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAlteracaoInstituicaoCobranca(QWidget *parent = nullptr);

    // The search's result tree; its selected level-0 contract nodes are changed.
    QTreeWidget *ArvoreContratos = nullptr;

    // The banks with a collection agreement, a blank item first.
    void CarregaBancos();
    // "&OK": changes every selected active contract, each with its event, in one
    // transaction; true when the walk ended. A failure leaves every contract as it was.
    bool Confirma();

    RadioGroup *rdgLocalPagamento = nullptr;
    QComboBox *cbbBancos = nullptr;
    QPushButton *bbtAvancar = nullptr;
    QPushButton *bbtCancelar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The contracts and their events; false when a contract refused the change.
    bool mudaInstituicaoSelecionados(int local);

    Query qryBancos;
};

class TfrmAlteracaoObsCtr : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAlteracaoObsCtr(QWidget *parent = nullptr);

    int IsnContrato = 0;
    QString DescricaoContrato;
    int TipoContrato = 3;

    // The contract's description and its stored observation.
    void CarregaObservacao();
    // Stores the observation and writes its event; false after an error (logged).
    bool GravaObservacao();

    QLabel *stxContrato = nullptr;
    QLineEdit *edobs = nullptr;
    QPushButton *bbtOk = nullptr;
    QPushButton *bbtCancelar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void confirma();
};

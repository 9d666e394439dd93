#pragma once
// The base of the small registration dialogs over a query of their own (banks, result
// centres, condominiums, suspension and return reasons). A heir builds its editors in the
// free area `pnDados`, takes the record key in a public field, and implements
// IniciaOperacao (0 insertion, 1 alteration; heirs may add others) and GravaRegistro
// (validate, give a new key on insertion, store; true when stored). The caller sets the
// key, calls IniciaOperacao and shows the dialog modally; Accepted means a record was
// stored. Enter moves to the next control and Esc closes the dialog.
//
// The dialog's record is the data set qryPrincipal; editors placed in pnDados are tied to
// its fields by name with `binder`, and what the focused editor holds is written to the
// record before GravaRegistro runs:
//
//   qryPrincipal.sql("SELECT BCO_ISN, BCO_NOM FROM TAB_BCO WHERE BCO_ISN = :pIsn");
//   qryPrincipal.addField("BCO_NOM", FieldType::String, "Nome").required = true;
//   qryPrincipal.modifySql = "UPDATE TAB_BCO SET BCO_NOM = :BCO_NOM WHERE BCO_ISN = :OLD_BCO_ISN";
//   binder->bind("edtNome", "BCO_NOM");
//   ...GravaRegistro: return fgVerificaCamposObrigatorios(qryPrincipal.fields()) && qryPrincipal.post();

#include "platform/db/dataset.h"
#include "platform/db/dataset_binder.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

class TfrmCadPadrao : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmCadPadrao(QWidget *parent = nullptr);

    virtual void IniciaOperacao(int operacao) = 0;
    virtual bool GravaRegistro() = 0;

    QFrame *pnOperacao = nullptr;
    QLabel *stxOperacao = nullptr;
    QWidget *pnDados = nullptr;
    QPushButton *bbtOk = nullptr;
    QPushButton *bbtCancelar = nullptr;
    QPushButton *bbtGravar = nullptr;

    // The dialog's own record on "VELMARO", and the editors tied to its fields.
    DataSet qryPrincipal;
    DataSetBinder *binder = nullptr;

protected:
    // "&Ok": store and close with Accepted.
    virtual void bbtOkClick();
    // "&Gravar" ("Grava e Continua"): store and start a new insertion.
    virtual void bbtGravarClick();

    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
};

#pragma once
// "Alteração de instituição de cobrança": where one rent or sale contract's instalments are
// paid (a billing institution or the agency), whether the bank fee is charged and where the
// billing goes. The contract search sets the public state and shows it modally:
//
//   TfrmAlteraInstituicaoCobranca dialogo(this);
//   dialogo.IsnContrato = conIsn;
//   dialogo.TipoTitular = tipoPessoa;        // 0 natural, 1 legal person
//   dialogo.SetaNomeContrato(descricao);
//   dialogo.SetaNomeTitular(nome);
//   dialogo.exec();

#include "platform/db/dataset.h"

#include <QDialog>
#include <QString>

class clEndereco;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class RadioGroup;

class TfrmAlteraInstituicaoCobranca : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAlteraInstituicaoCobranca(QWidget *parent = nullptr);

    int IsnContrato = 0;
    int TipoTitular = 0;
    void SetaNomeContrato(const QString &texto);
    void SetaNomeTitular(const QString &texto);
    // The third billing-address choice: "Comercial" for kind 0, "Representante" for kind 1.
    void SetaTitular(int tipo);

    QLineEdit *edNumContrato = nullptr;
    QLineEdit *edNomeTitular = nullptr;
    RadioGroup *rdgLocalPagamento = nullptr;   // "Instituição de Cobrança", "Na Administradora"
    QComboBox *cbbBancos = nullptr;
    RadioGroup *rdgEndCob = nullptr;           // tenant, property, commercial/representative, specific
    QCheckBox *dbchkTaxaBancaria = nullptr;
    clEndereco *clEndcorresp = nullptr;
    QPushButton *bbtAvancar = nullptr;
    QPushButton *bbtCancelar = nullptr;

    DataSet qryContratoLV;

    // Opens the contract in edit mode and shows it.
    void FormActivate();
    void rdgLocalPagamentoClick();
    void rdgEndCobClick();
    // Stores the change (the required check and event 4035 before the row), then closes
    // with OK whatever the outcome; true when stored.
    bool bbtAvancarClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_ativado = false;
};

// The search's way in.
void fgAbreAlteraInstituicaoCobranca(QWidget *dono, int conIsn, int tipoTitular, const QString &descricaoContrato,
                                     const QString &nomeTitular);

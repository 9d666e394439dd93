#pragma once
// "Cadastro de Condomínios": one condominium of TAB_CDM (name, manager, syndic, contacts,
// monthly value, fees, due and reference days). The property search opens it to view the
// property's condominium, the property assistant to record a new one:
//
//   TfrmCadastroCondominios janela(this);
//   janela.IsnCondominio = cdmIsn;
//   janela.IniciaOperacao(opVisualizacao);       // opInclusao, opAlteracao
//   janela.exec();
//
// When the monthly value of a condominium changes, the window offers to copy it into every
// property linked to it. Every failure of a save is logged and shown, and the window stays
// open.

#include "core/dialogs/registration_dialog.h"
#include "core/forms/record_dialog.h"
#include "platform/money/currency.h"

class MaskEdit;
class QLabel;
class QLineEdit;
class QToolButton;
class RadioGroup;

class TfrmCadastroCondominios : public TfrmCadPadrao
{
    Q_OBJECT

public:
    explicit TfrmCadastroCondominios(QWidget *parent = nullptr);
    ~TfrmCadastroCondominios() override;

    int IsnCondominio = -1;

    // 0 inclusion, 1 alteration, 4 view of IsnCondominio.
    void IniciaOperacao(int operacao) override;
    // Stores the condominium (and, when its value changed and the user agrees, the value of
    // its properties); false, the failure logged and shown, keeps the window open.
    bool GravaRegistro() override;
    // Copies the value into every property of the condominium; false after an error, which is
    // logged and shown.
    bool AtualizaValorCondominioImoveis(Currency valor);

    void sbtPesquisaProprietariosClick();
    void spbLimpaProprietarioClick();

    QLineEdit *medQuemAdm = nullptr;               // the manager's name; its Tag a picked key
    QToolButton *sbtPesquisaProprietarios = nullptr;
    QToolButton *spbLimpaProprietario = nullptr;
    QLineEdit *DBEdit1 = nullptr;                  // CDM_NOM
    QLineEdit *DBEdit2 = nullptr;                  // CDM_NOM_SIND
    MaskEdit *DBEdit7 = nullptr;                   // CDM_DES_FON_1
    MaskEdit *DBEdit8 = nullptr;                   // CDM_DES_FON_2
    MaskEdit *DBEdit9 = nullptr;                   // CDM_DES_CEL
    QLineEdit *DBEdit10 = nullptr;                 // CDM_NOM_CONT
    QLineEdit *DBEdit11 = nullptr;                 // CDM_DES_MAIL_CONT
    QLineEdit *DBEdit12 = nullptr;                 // CDM_DES_END
    QLineEdit *DBEdit3 = nullptr;                  // CDM_VAL
    QLineEdit *DBEdit4 = nullptr;                  // CDM_VAL_TAX_ADM
    QLabel *lbTaxaLixo = nullptr;
    QLineEdit *DBEdit5 = nullptr;                  // CDM_VAL_TAX_LIXO
    QLineEdit *DBEdit6 = nullptr;                  // CDM_NUM_DIA_VENC
    RadioGroup *dbrgrMesReferencia = nullptr;      // CDM_TIP_REF
    QLineEdit *DBEdit13 = nullptr;                 // CDM_DIA_REF_PGTO
    RadioGroup *dbrgrMesRefPgto = nullptr;         // CDM_TIP_REF_PGTO
    QLineEdit *DBEdit14 = nullptr;                 // CDM_VAL_DES_PONT

protected:
    void bbtOkClick() override;
    void bbtGravarClick() override;

private:
    void mostraRadios();

    int m_operacao = opInclusao;
    Currency m_valorAnterior;
    bool m_mostrando = false;   // the radio groups are being set from the record
};

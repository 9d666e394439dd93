#pragma once
// Receipt messages (TAB_MSG): short texts printed on the boletos of a contract's tenant.
// "Consulta de Mensagens " lists them, creates, edits and deletes them and, with its
// bottom panel shown by the caller, is the contract wizard's message picker:
//
//   TFrmConsultaMensagensRecibos picker(this);
//   picker.PN_BOT->show();
//   if (picker.ShowModal() == mrOk)
//       escolhidas = gMensagensEnviadas;          // copied before the picker goes
//
// "Cadastro de Mensagens" creates (mode 0) or changes (mode 1) one message.

#include "contracts/wizard/contract_wizard.h"
#include "core/forms/base_forms.h"
#include "core/forms/record_dialog.h"

#include <vector>

class QAction;
class QGroupBox;
class QLineEdit;
class QMenu;

// The messages the open search has sent, in sending order; emptied when it is freed.
inline std::vector<TclMensagem> gMensagensEnviadas;

class TFrmConsultaMensagensRecibos : public TFR_LOC
{
    Q_OBJECT

public:
    explicit TFrmConsultaMensagensRecibos(QWidget *owner = nullptr);
    ~TFrmConsultaMensagensRecibos() override;

    QPushButton *BT_ENV = nullptr;
    QMenu *pmnMensagens = nullptr;
    QAction *mniNovo = nullptr;
    QAction *mniEditar = nullptr;
    QAction *mniExcluir = nullptr;
    QAction *mniEnviar = nullptr;

    // True, after "Mensagem já enviada !!", when a message with that key was sent already.
    bool MensagemJaEnviada(int msgIsn) const;

    void HabilitaBotoes() override;

public Q_SLOTS:
    void FormActivate() override;
    void BT_ATUClick() override;
    void BT_NOVClick() override;
    void BT_EDTClick() override;
    void BT_EXCClick() override;
    void BT_ENVClick();

private:
    // (Re)opens the list; a failure is logged and shown.
    void abreMensagens();
    // The editor, owned by the search; true when it stored something.
    bool abreCadastro(int modo, int msgIsn, const QString &texto);
};

class TFrmCadastrodeMensagensrecibos : public DialogoRegistro
{
    Q_OBJECT

public:
    explicit TFrmCadastrodeMensagensrecibos(QWidget *parent = nullptr);

    int Modo = 0;                 // 0 insert, 1 edit
    int IsnMensagem = 0;          // MSG_ISN in edit mode
    QString Mensagem;             // the text shown when the window opens
    bool Gravou = false;          // something was stored

    QGroupBox *grbMensagem = nullptr;
    QLineEdit *EdMensagem = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancelar = nullptr;
    QPushButton *btGravar = nullptr;

    // Stores the edit's text (a new row in insert mode, the row's text in edit mode), then
    // closes the window; false (told and logged) leaves it open.
    bool btOkClick();
    // Stores as "&Ok" does, then empties the edit for a further message.
    bool btGravarClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool grava();
};

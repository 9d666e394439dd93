#include "contracts/wizarddialogs/wizard_handover.h"

#include "contracts/wizard/contract_wizard.h"
#include "contracts/wizarddialogs/activity_search.h"
#include "contracts/wizarddialogs/receipt_messages.h"
#include "contracts/wizarddialogs/wizard_dialogs.h"

#include <QPlainTextEdit>

void fgRegistraDialogosAssistente()
{
    fgRegistraEscolhaMensagens([](QWidget *dono) {
        TFrmConsultaMensagensRecibos picker(dono);
        picker.PN_BOT->show();
        if (picker.ShowModal() != mrOk)
            return std::vector<TclMensagem>{};
        return gMensagensEnviadas;   // a copy: the list goes with the picker
    });
    fgRegistraEscolhaAtividades([](QWidget *dono) {
        TFR_LOCATC picker(dono);
        picker.ModoSelecao = true;
        picker.MostraPainelSelecao(true);
        if (picker.ShowModal() != mrOk)
            return std::vector<TAtv>{};
        return gAtividadesEnviadas;
    });
    fgRegistraReservasDoImovel([](QWidget *dono, int imoIsn, const QString &descricao) {
        TfrmReservasDoImovel reservas(dono);
        reservas.redTexto->setPlainText(fgAvisoReservasImovel(descricao));
        reservas.CarregaReservas(imoIsn);
        return reservas.exec() == QDialog::Accepted;
    });
}

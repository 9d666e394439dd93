/*
 * Connects the contract wizard to its dialogs by registering one callback for each question the
 * wizard may ask. A callback builds its dialog as a local object over the window it receives,
 * fills it, runs it modally and returns the answer by value, so nothing of the dialog outlives the
 * call. Cancelling comes back as an empty list, false or no value, and the wizard needs no dialog
 * class to read it.
 */
#include "contracts/wizarddialogs/wizard_handover.h"

#include "contracts/wizard/contract_wizard.h"
#include "contracts/wizarddialogs/activity_search.h"
#include "contracts/wizarddialogs/receipt_messages.h"
#include "contracts/wizarddialogs/wizard_dialogs.h"
#include "platform/format/number_format.h"
#include "platform/ui/mask_edit.h"

#include <QLabel>
#include <QPlainTextEdit>

#include <optional>

// The lambdas capture nothing, so they stay usable after this function has returned.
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
    fgRegistraNovoValorImovel([](QWidget *dono, const QString &titulo, Currency atual) -> std::optional<Currency> {
        TfrmAlteraValorImovel valor(dono);
        valor.AcrescentaTitulo(titulo);
        valor.stxValorAtual->setText(formatCurr(QStringLiteral("#,##0.00"), atual));
        // OK with a blank field counts as no answer, the same as cancelling, so it is not taken
        // for a new value of zero.
        if (valor.exec() != QDialog::Accepted || valor.medNovoValor->text().trimmed().isEmpty())
            return std::nullopt;
        return Currency::parse(valor.medNovoValor->text().trimmed());
    });
    fgRegistraEditaDesconto([](QWidget *dono, Currency valorImovel, Currency desconto) -> std::optional<Currency> {
        TfrmEditDesconto editor(dono);
        // The property's value goes in first, because setting the discount also shows its
        // percentage of that value.
        editor.DefineValorImovel(valorImovel);
        editor.DefineValorDesconto(desconto);
        if (editor.exec() != QDialog::Accepted)
            return std::nullopt;
        return editor.ValorDesconto();
    });
}

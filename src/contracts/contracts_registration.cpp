#include "contracts/contracts_registration.h"

#include "contracts/crm/crm_processes.h"
#include "contracts/reports/contract_reports.h"
#include "contracts/rescission/rescission_dialog.h"
#include "contracts/search/contract_search.h"
#include "contracts/summary/approval_summary.h"
#include "contracts/wizard/contract_wizard.h"
#include "contracts/wizarddialogs/wizard_handover.h"
#include "core/nodes/editor_registry.h"
#include "properties/handover/contract_pickers.h"

#include <QApplication>

void fgRegistraModuloContratos()
{
    // The rent and sale contract wizard, opened by the contract node at a page: page 13 is
    // the contract's document.
    fgRegistraCadastro(QStringLiteral("TFRASSCONLV"), [](const PedidoCadastro &p) {
        TFRASSCONLV janela(QApplication::activeWindow());
        janela.IsnContrato = p.chave;
        janela.EmissaoDocumento = p.modoEspecial;
        janela.AbertoDireto = true;
        janela.AtivaPagina(p.pagina);
        janela.IniciaAssistente(1);
        janela.exec();
    });
    // The approval summary of a rent or sale contract, opened for the contract's key.
    fgRegistraCadastro(QStringLiteral("TfrmResumoCon"), [](const PedidoCadastro &p) {
        TfrmResumoCon janela(QApplication::activeWindow());
        janela.IsnContrato = p.chave;
        janela.exec();
    });
    // The contract search's report chooser; it reads the search it was opened from.
    fgRegistraCadastro(QStringLiteral("TFrmParametrosImpressaoContratosLV"), [](const PedidoCadastro &) {
        TFrmParametrosImpressaoContratosLV janela(QApplication::activeWindow());
        janela.exec();
    });
    fgRegistraDialogosAssistente();   // the wizard's message, activity and reservation windows
    fgRegistraCancelamentoContrato();   // the rescission and closing of a contract node
    fgRegistraProcessosCrm();   // the core's CRM callers (the key return) get the full process
    // The rent and sale contract search as the property search's contract picker.
    fgRegistraEscolhaContrato(PickerContrato::Locacao,
                              [](const PedidoEscolhaContrato &p) -> std::optional<ContratoEscolhido> {
                                  TFR_CONCONLV picker(p.dono);
                                  picker.setAttribute(Qt::WA_DeleteOnClose, false);   // freed here
                                  picker.MostraPainelSelecao(true);
                                  picker.AcrescentaTitulo(p.titulo);
                                  picker.CondicaoAdicional = p.restricao;
                                  if (picker.ShowModal() != mrOk || picker.ListaEnviados.empty())
                                      return std::nullopt;
                                  const TRegContratoLv &ultimo = *picker.ListaEnviados.back();
                                  return ContratoEscolhido{ultimo.CON_ISN, ultimo.Texto};
                              });
}

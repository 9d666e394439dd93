#include "admincontracts/admincontracts_registration.h"

#include "admincontracts/search/admin_search.h"
#include "admincontracts/wizard/admin_wizard.h"
#include "core/nodes/editor_registry.h"
#include "properties/handover/contract_pickers.h"

#include <QApplication>

void fgRegistraModuloContratosAdm()
{
    // The administration-contract wizard, opened by the contract node at a page; page 7 is
    // the contract's document (document mode, shown on page 6).
    fgRegistraCadastro(QStringLiteral("TFR_AssConAd"), [](const PedidoCadastro &p) {
        TFR_AssConAd janela(QApplication::activeWindow());
        janela.IsnContrato = p.chave;
        janela.ModoDocumento = p.modoEspecial;
        janela.AtivaPagina(p.pagina);
        janela.IniciaAssistente(1);
        janela.exec();
    });

    // The administration-contract search as the property search's contract picker.
    fgRegistraEscolhaContrato(PickerContrato::Administracao,
                              [](const PedidoEscolhaContrato &p) -> std::optional<ContratoEscolhido> {
                                  TFR_CONCONAD picker(p.dono);
                                  picker.setAttribute(Qt::WA_DeleteOnClose, false);   // freed here
                                  picker.MostraPainelSelecao(true);
                                  if (!p.titulo.isEmpty())
                                      picker.setWindowTitle(picker.windowTitle() + p.titulo);
                                  if (picker.ShowModal() != mrOk || picker.ListaEnviados.empty())
                                      return std::nullopt;
                                  const TRegContratoAd &ultimo = *picker.ListaEnviados.back();
                                  return ContratoEscolhido{ultimo.CTA_ISN, ultimo.Texto};
                              });
}

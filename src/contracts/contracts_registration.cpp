#include "contracts/contracts_registration.h"

#include "contracts/crm/crm_processes.h"
#include "contracts/wizard/contract_wizard.h"
#include "contracts/wizarddialogs/wizard_handover.h"
#include "core/nodes/editor_registry.h"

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
    fgRegistraDialogosAssistente();   // the wizard's message, activity and reservation windows
    fgRegistraProcessosCrm();   // the core's CRM callers (the key return) get the full process
}

#include "admincontracts/admincontracts_registration.h"

#include "admincontracts/wizard/admin_wizard.h"
#include "core/nodes/editor_registry.h"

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
}

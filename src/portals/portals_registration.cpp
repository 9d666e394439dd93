#include "portals/portals_registration.h"

#include "portals/zap/zap_window.h"
#include "properties/tools/property_tools.h"

void fgRegistraModuloPortais()
{
    // The tree is read only; the count of the hand-over is not needed by the feeds.
    fgRegistraFerramentaImoveis(QStringLiteral("TfrmAtualizacaoZap"), [](const PedidoAbreFerramentaImoveis &p) {
        TfrmAtualizacaoZap janela(p.dono);
        janela.ArvoreImoveis = p.arvore;
        janela.exec();
        return false;
    });
}

#include "portals/portals_registration.h"

#include "portals/web/web_database_refresh.h"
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
    fgRegistraFerramentaImoveis(QStringLiteral("TfrmAtuBDWebImoveis"), [](const PedidoAbreFerramentaImoveis &p) {
        TfrmAtuBDWebImoveis janela(p.dono);
        janela.ArvoreImoveis = p.arvore;
        janela.QuantidadeImoveis = p.quantidade;
        janela.exec();
        return false;
    });
}

/*
 * Connects the property tools to the portal windows by registering one handler per window under
 * the window's class name. A handler receives the request, builds the window on the stack with the
 * requester as parent, passes it the property tree and runs it modally. Four of the windows also
 * take the number of properties. The DealerNet transmission is registered last, through a function
 * of its own.
 */
#include "portals/portals_registration.h"

#include "portals/web/web_database_refresh.h"
#include "portals/web/web_mysql_replication.h"
#include "portals/imovelweb/imovelweb_feed.h"
#include "portals/lugarcerto/lugarcerto_feed.h"
#include "portals/oneline/oneline_feed.h"
#include "portals/povo/povo_feed.h"
#include "portals/vivareal/vivareal_feed.h"
#include "portals/zap/zap_window.h"
#include "portals/export/property_export_file.h"
#include "portals/services/casaaki_service.h"
#include "portals/services/dealernet_transmission.h"
#include "properties/tools/property_tools.h"

// Registering opens no window; the bodies run later, when a tool is requested. The names are plain
// strings, so a mistyped one still compiles and simply does not match what the requester asks for.
void fgRegistraModuloPortais()
{
    // The tree is read only; the count of the hand-over is not needed by the feeds.
    fgRegistraFerramentaImoveis(QStringLiteral("TfrmAtualizacaoZap"), [](const PedidoAbreFerramentaImoveis &p) {
        // exec returns only when the window closes, so a local object is enough, but the owner and
        // the tree of the request must stay valid until then.
        TfrmAtualizacaoZap janela(p.dono);
        // Has to be set before exec, because the window works on this tree while it is open.
        janela.ArvoreImoveis = p.arvore;
        janela.exec();
        // The handlers return false however the window was closed; the result of exec is not
        // passed on.
        return false;
    });
    fgRegistraFerramentaImoveis(QStringLiteral("TfrmAtuBDWebImoveis"), [](const PedidoAbreFerramentaImoveis &p) {
        TfrmAtuBDWebImoveis janela(p.dono);
        janela.ArvoreImoveis = p.arvore;
        // This window takes the count as well as the tree, and needs both before exec.
        janela.QuantidadeImoveis = p.quantidade;
        janela.exec();
        return false;
    });
    fgRegistraFerramentaImoveis(QStringLiteral("TfrmAtualizacaoImovelweb"), [](const PedidoAbreFerramentaImoveis &p) {
        TfrmAtualizacaoImovelweb janela(p.dono);
        janela.ArvoreImoveis = p.arvore;
        janela.exec();
        return false;
    });
    fgRegistraFerramentaImoveis(QStringLiteral("TfrmAtualizacaoPOVO"), [](const PedidoAbreFerramentaImoveis &p) {
        TfrmAtualizacaoPOVO janela(p.dono);
        janela.ArvoreImoveis = p.arvore;
        janela.exec();
        return false;
    });
    fgRegistraFerramentaImoveis(QStringLiteral("TfrmAtualizacaoVivareal"), [](const PedidoAbreFerramentaImoveis &p) {
        TfrmAtualizacaoVivareal janela(p.dono);
        janela.ArvoreImoveis = p.arvore;
        janela.exec();
        return false;
    });
    fgRegistraFerramentaImoveis(QStringLiteral("TfrmAtualizacao1line"), [](const PedidoAbreFerramentaImoveis &p) {
        TfrmAtualizacao1line janela(p.dono);
        janela.ArvoreImoveis = p.arvore;
        janela.exec();
        return false;
    });
    fgRegistraFerramentaImoveis(QStringLiteral("TfrmDadosGeracaoArqXMLDN"), [](const PedidoAbreFerramentaImoveis &p) {
        TfrmDadosGeracaoArqXMLDN janela(p.dono);
        janela.ArvoreImoveis = p.arvore;
        janela.exec();
        return false;
    });
    fgRegistraFerramentaImoveis(QStringLiteral("TfrmGeracaoDadosImoveisExportacao"), [](const PedidoAbreFerramentaImoveis &p) {
        TfrmGeracaoDadosImoveisExportacao janela(p.dono);
        janela.ArvoreImoveis = p.arvore;
        janela.QuantidadeImoveis = p.quantidade;
        janela.exec();
        return false;
    });
    fgRegistraFerramentaImoveis(QStringLiteral("TfrmAtualizacaoCasaAki"), [](const PedidoAbreFerramentaImoveis &p) {
        TfrmAtualizacaoCasaAki janela(p.dono);
        janela.ArvoreImoveis = p.arvore;
        janela.QuantidadeImoveis = p.quantidade;
        janela.exec();
        return false;
    });
    fgRegistraFerramentaImoveis(QStringLiteral("TfrmFTPProvedorMysql"), [](const PedidoAbreFerramentaImoveis &p) {
        TfrmFTPProvedorMysql janela(p.dono);
        janela.ArvoreImoveis = p.arvore;
        janela.QuantidadeImoveis = p.quantidade;
        janela.exec();
        return false;
    });
    // "Transmitir" of the people search's DealerNet window.
    fgRegistraTransmissaoDealerNetGateway();
}

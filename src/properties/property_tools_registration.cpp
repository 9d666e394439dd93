/*
 * Registers the batch entries and IMPLANCE file windows under their class names, each opened on
 * the requester's tree.
 */
#include "properties/property_tools_registration.h"

#include "properties/entries/batch_entries.h"
#include "properties/exports/implance_file.h"
#include "properties/tools/property_tools.h"

void fgRegistraFerramentasLoteImoveis()
{
    // The answer is fixed, whatever the user did in the window: true for batch entries, false for
    // the file.
    fgRegistraFerramentaImoveis(QStringLiteral("TfrmLancamentosImoveis"), [](const PedidoAbreFerramentaImoveis &p) {
        TfrmLancamentosImoveis janela(p.dono);
        janela.DefineArvore(p.arvore);
        janela.CarregaCombos();
        janela.exec();
        return true;
    });
    fgRegistraFerramentaImoveis(QStringLiteral("TfrmGeracaoArqImplance"), [](const PedidoAbreFerramentaImoveis &p) {
        TfrmGeracaoArqImplance janela(p.dono);
        janela.Arvore = p.arvore;
        janela.exec();
        return false;
    });
}

#include "properties/property_tools_registration.h"

#include "properties/entries/batch_entries.h"
#include "properties/tools/property_tools.h"

void fgRegistraFerramentasLoteImoveis()
{
    fgRegistraFerramentaImoveis(QStringLiteral("TfrmLancamentosImoveis"), [](const PedidoAbreFerramentaImoveis &p) {
        TfrmLancamentosImoveis janela(p.dono);
        janela.DefineArvore(p.arvore);
        janela.CarregaCombos();
        janela.exec();
        return true;
    });
}

/*
 * Keeps one opener in a function-local static, so a registration made at any moment of the
 * start-up finds it built.
 */
#include "core/nodes/property_search.h"

#include "core/nodes/editor_registry.h"

namespace {
AbreConsultaImoveisFn &consulta()
{
    static AbreConsultaImoveisFn abre;
    return abre;
}
} // namespace

void fgRegistraConsultaImoveis(AbreConsultaImoveisFn abre)
{
    consulta() = std::move(abre);
}

bool fgAbreConsultaImoveis(const PedidoConsultaImoveis &pedido)
{
    if (!consulta()) {
        fgAvisaModuloIndisponivel(QStringLiteral("Consulta de Imóveis"));
        return false;
    }
    // The copy outlives a registration made during the call.
    const AbreConsultaImoveisFn abre = consulta();
    abre(pedido);
    return true;
}

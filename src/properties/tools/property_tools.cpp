/*
 * Keeps one process-wide table from window name to opener: registering a name again replaces its
 * opener, and since empty openers are removed rather than stored, an entry found here can be
 * called.
 */
#include "properties/tools/property_tools.h"

#include "core/nodes/editor_registry.h"

#include <QHash>

namespace {

QHash<QString, AbreFerramentaImoveisFn> &ferramentas()
{
    // Built on first use, so it exists at whatever moment the first registration comes.
    static QHash<QString, AbreFerramentaImoveisFn> registro;
    return registro;
}

} // namespace

void fgRegistraFerramentaImoveis(const QString &janela, AbreFerramentaImoveisFn abre)
{
    if (abre)
        ferramentas().insert(janela, std::move(abre));
    else
        ferramentas().remove(janela);
}

bool fgFerramentaImoveisDisponivel(const QString &janela)
{
    return ferramentas().contains(janela);
}

bool fgAbreFerramentaImoveis(const QString &janela, const QString &modulo, const PedidoAbreFerramentaImoveis &pedido)
{
    const auto it = ferramentas().constFind(janela);
    if (it == ferramentas().constEnd()) {
        fgAvisaModuloIndisponivel(modulo);
        return false;
    }
    // A copy: the opener may register or remove tools while it runs.
    const AbreFerramentaImoveisFn abre = it.value();
    return abre(pedido);
}

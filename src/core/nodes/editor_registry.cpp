/*
 * Keeps a process-wide table from window name to opener and runs the one asked for, or tells the
 * user that the module is unavailable. Names are compared exactly, case included, so the
 * registering module and the node must spell them alike.
 */
#include "core/nodes/editor_registry.h"

#include "core/services/system_log.h"

#include <QHash>

namespace {
QHash<QString, AbreCadastroFn> &cadastros()
{
    static QHash<QString, AbreCadastroFn> registro;
    return registro;
}
} // namespace

void fgRegistraCadastro(const QString &janela, AbreCadastroFn abre)
{
    if (abre)
        cadastros().insert(janela, std::move(abre));
    else
        cadastros().remove(janela);
}

bool fgCadastroDisponivel(const QString &janela)
{
    return cadastros().contains(janela);
}

bool fgAbreCadastro(const QString &janela, const QString &modulo, const PedidoCadastro &pedido)
{
    const auto it = cadastros().constFind(janela);
    if (it == cadastros().constEnd()) {
        fgAvisaModuloIndisponivel(modulo);
        return false;
    }
    const AbreCadastroFn abre = it.value();   // the editor may register others while it runs
    // An exception passes straight through. True means only that the opener returned, not that
    // anything was saved.
    abre(pedido);
    return true;
}

void fgAvisaModuloIndisponivel(const QString &modulo)
{
    fgMostraMensagem(QStringLiteral("O módulo de ") + modulo + QStringLiteral(" não está disponível neste programa."),
                     QStringLiteral("Atenção !!"), 1);
}

/*
 * Keeps the openers of the people tools by window name and ties result nodes to their objects.
 * Opening a tool looks its name up and calls the opener with the request, or passes to the editor
 * hand-over when there is none.
 */
#include "people/handover/people_tools.h"

#include "core/nodes/editor_registry.h"

#include <QHash>
#include <QTreeWidgetItem>

namespace {

QHash<QString, AbreFerramentaFn> &ferramentas()
{
    // Created on first use, so registration works even during static initialization.
    static QHash<QString, AbreFerramentaFn> registro;
    return registro;
}

constexpr int kPapelObjeto = Qt::UserRole + 1;

} // namespace

void fgRegistraFerramentaPessoas(const QString &janela, AbreFerramentaFn abre)
{
    if (abre)
        ferramentas().insert(janela, std::move(abre));
    else
        ferramentas().remove(janela);
}

bool fgFerramentaPessoasDisponivel(const QString &janela)
{
    return ferramentas().contains(janela);
}

bool fgAbreFerramentaPessoas(const QString &janela, const QString &modulo, const PedidoFerramentaPessoas &pedido)
{
    const auto it = ferramentas().constFind(janela);
    if (it == ferramentas().constEnd()) {
        PedidoCadastro cadastro;
        // Only the key goes along; the tree, name and mode are not passed to an editor.
        cadastro.chave = pedido.chave;
        return fgAbreCadastro(janela, modulo, cadastro);
    }
    // A copy, so the opener survives even if it changes its own registration while running.
    const AbreFerramentaFn abre = it.value();
    abre(pedido);
    return true;
}

clPai *fgObjetoNo(const QTreeWidgetItem *no)
{
    return no ? reinterpret_cast<clPai *>(no->data(0, kPapelObjeto).value<quintptr>()) : nullptr;
}

void fgDefineObjetoNo(QTreeWidgetItem *no, clPai *objeto)
{
    // Stored as a clPai address, the exact type fgObjetoNo casts back to; a node without this role
    // reads as 0, hence nullptr.
    no->setData(0, kPapelObjeto, QVariant::fromValue(reinterpret_cast<quintptr>(objeto)));
}

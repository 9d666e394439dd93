/*
 * Keeps one picker function for each kind of contract search and runs it on request, so property
 * windows can borrow a search without including its window.
 */
#include "properties/handover/contract_pickers.h"

#include "core/nodes/editor_registry.h"

namespace {

// Function-local statics are built on the first call, so registration works however early a module
// does it. Every value but Locacao gets the administration slot.
EscolheContratoFn &registrado(PickerContrato picker)
{
    static EscolheContratoFn locacao;
    static EscolheContratoFn administracao;
    return picker == PickerContrato::Locacao ? locacao : administracao;
}

} // namespace

void fgRegistraEscolhaContrato(PickerContrato picker, EscolheContratoFn escolhe)
{
    registrado(picker) = std::move(escolhe);
}

bool fgEscolhaContratoDisponivel(PickerContrato picker)
{
    return bool(registrado(picker));
}

std::optional<ContratoEscolhido> fgEscolheContrato(PickerContrato picker, const PedidoEscolhaContrato &pedido)
{
    if (!registrado(picker)) {
        fgAvisaModuloIndisponivel(picker == PickerContrato::Locacao ? QStringLiteral("Contratos de Locação/Venda")
                                                                     : QStringLiteral("Contratos de Administração"));
        return std::nullopt;
    }
    const EscolheContratoFn escolhe = registrado(picker);   // a copy: the picker may re-register
    return escolhe(pedido);
}

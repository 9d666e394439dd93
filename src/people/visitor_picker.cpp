/*
 * Holds one visitor-choosing function, set by registration and replaced by the next one; a request
 * made before any registration warns the user and returns no visitor.
 */
#include "people/visitor_picker.h"

#include "core/nodes/editor_registry.h"

namespace {
EscolheVisitanteFn &escolha()
{
    static EscolheVisitanteFn registrada;
    return registrada;
}
} // namespace

void fgRegistraEscolhaVisitante(EscolheVisitanteFn escolhe)
{
    escolha() = std::move(escolhe);
}

std::optional<VisitanteEscolhido> fgEscolheVisitante(QWidget *dono)
{
    const EscolheVisitanteFn escolhe = escolha();
    if (!escolhe) {
        fgAvisaModuloIndisponivel(QStringLiteral("Visitantes"));
        return std::nullopt;
    }
    return escolhe(dono);
}

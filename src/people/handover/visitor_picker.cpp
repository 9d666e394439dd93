/*
 * Holds a single visitor picker for the whole process: a later registration replaces the earlier
 * one, and a request copies it before running it.
 */
#include "people/handover/visitor_picker.h"

#include "core/nodes/editor_registry.h"

namespace {
ImportaVisitanteFn &escolha()
{
    static ImportaVisitanteFn registrada;
    return registrada;
}
} // namespace

void fgRegistraImportacaoVisitante(ImportaVisitanteFn escolhe)
{
    escolha() = std::move(escolhe);
}

std::optional<VisitanteEscolhido> fgEscolheVisitanteImportado(QWidget *dono)
{
    // A copy, so registering again meanwhile cannot destroy the running function.
    const ImportaVisitanteFn escolhe = escolha();
    if (!escolhe) {
        fgAvisaModuloIndisponivel(QStringLiteral("Visitantes"));
        return std::nullopt;
    }
    return escolhe(dono);
}

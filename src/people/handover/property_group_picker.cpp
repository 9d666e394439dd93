/*
 * Keeps one process-wide picker function that one side registers and another calls, so neither
 * links to the other; calls made before registration warn and give no group.
 */
#include "people/handover/property_group_picker.h"

#include "core/services/system_log.h"

namespace {
EscolheGrupoImovelFn &registrado()
{
    // Built on first use, so registering early works.
    static EscolheGrupoImovelFn escolhe;
    return escolhe;
}
} // namespace

void fgRegistraEscolhaGrupoImovel(EscolheGrupoImovelFn escolhe)
{
    registrado() = std::move(escolhe);
}

std::optional<GrupoImovelEscolhido> fgEscolheGrupoImovel(QWidget *dono)
{
    const EscolheGrupoImovelFn escolhe = registrado();   // the picker may register again while it runs
    if (!escolhe) {
        fgMostraMensagem(QStringLiteral("O módulo de imóveis não está disponível neste programa."),
                         QStringLiteral("Atenção !!"), 1);
        return std::nullopt;
    }
    return escolhe(dono);
}

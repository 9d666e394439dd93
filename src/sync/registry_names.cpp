/*
 * Answers name questions out of three hashes, keyed by locality or district, that are filled in
 * bulk when a question first needs them. Localities and states share one load and fall back to a
 * lookup by key, whose answer is kept; zones have their own load, with a fallback used only if
 * that load failed.
 */
#include "sync/registry_names.h"

#include "core/lookups/lookups_addresses.h"
#include "core/lookups/lookup_frame.h"
#include "core/lookups/property_lookups.h"

namespace {

// An empty answer from ler is stored too, so a key without a name costs one lookup and not one per
// row.
template <typename Ler>
QString guardado(QHash<int, QString> &nomes, int chave, Ler ler)
{
    const auto it = nomes.constFind(chave);
    if (it != nomes.cend())
        return *it;
    return *nomes.insert(chave, ler());
}

} // namespace

void NomesCadastro::carregaLocalidades()
{
    if (m_localidadesLidas)
        return;
    // Set before the statement runs, so a load that brings nothing is not repeated for each later
    // question.
    m_localidadesLidas = true;
    PoolQuery q;
    openLookup(*q,
               QStringLiteral("SELECT LOC.LOC_ISN, LOC.LOC_NOM, EST.EST_SIG FROM TAB_LOC LOC "
                              "INNER JOIN TAB_EST EST ON (EST.EST_ISN = LOC.EST_ISN)"),
               {});
    for (; !q->eof(); q->next()) {
        const int locIsn = q->field(QStringLiteral("LOC_ISN")).asInteger();
        m_localidades.insert(locIsn, q->field(QStringLiteral("LOC_NOM")).asString());
        m_estados.insert(locIsn, q->field(QStringLiteral("EST_SIG")).asString());
    }
}

QString NomesCadastro::localidade(int locIsn)
{
    carregaLocalidades();
    return guardado(m_localidades, locIsn, [locIsn] { return fgPegaNomeLocalidade(locIsn); });
}

QString NomesCadastro::siglaEstado(int locIsn)
{
    carregaLocalidades();
    return guardado(m_estados, locIsn, [locIsn] { return fgPegaSiglaEstado(fgPegaEstadoLocalidade(locIsn)); });
}

QString NomesCadastro::zona(int baiIsn)
{
    if (m_zonasLidas == Zonas::NaoLidas) {
        m_zonasLidas = Zonas::Lidas;
        // The first zone of each district, as the lookup of one district reads it.
        try {
            PoolQuery q;
            openLookup(*q,
                       QStringLiteral("SELECT BSC.BAI_ISN, SEC.SEC_DES FROM TAB_BSC BSC "
                                      "INNER JOIN TAB_SEC SEC ON SEC.SEC_ISN = BSC.SEC_ISN "
                                      "ORDER BY BSC.BAI_ISN, BSC.BSC_ISN"),
                       {});
            for (; !q->eof(); q->next()) {
                const int bairro = q->field(QStringLiteral("BAI_ISN")).asInteger();
                // The first row wins: a district with BSC_ISN 3 and 9 keeps the zone of 3, which
                // relies on the ORDER BY.
                if (!m_zonas.contains(bairro))
                    m_zonas.insert(bairro, q->field(QStringLiteral("SEC_DES")).asString());
            }
        } catch (const std::exception &) {
            // A partly filled hash would answer "NENHUM" for districts not reached yet.
            m_zonas.clear();
            m_zonasLidas = Zonas::Falharam;
        }
    }
    if (m_zonasLidas == Zonas::Lidas)
        return m_zonas.value(baiIsn, QStringLiteral("NENHUM"));
    QString zona;
    fgPegaZonaBairro(baiIsn, zona);
    return zona;
}

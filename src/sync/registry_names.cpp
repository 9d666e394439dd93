#include "sync/registry_names.h"

#include "core/lookups/lookups_addresses.h"
#include "core/lookups/property_lookups.h"

namespace {

template <typename Ler>
QString guardado(QHash<int, QString> &nomes, int chave, Ler ler)
{
    const auto it = nomes.constFind(chave);
    if (it != nomes.cend())
        return *it;
    return *nomes.insert(chave, ler());
}

} // namespace

QString NomesCadastro::localidade(int locIsn)
{
    return guardado(m_localidades, locIsn, [locIsn] { return fgPegaNomeLocalidade(locIsn); });
}

QString NomesCadastro::siglaEstado(int locIsn)
{
    return guardado(m_estados, locIsn, [locIsn] { return fgPegaSiglaEstado(fgPegaEstadoLocalidade(locIsn)); });
}

QString NomesCadastro::zona(int baiIsn)
{
    return guardado(m_zonas, baiIsn, [baiIsn] {
        QString zona;
        fgPegaZonaBairro(baiIsn, zona);
        return zona;
    });
}

#pragma once
// The names of the registries an extract writes beside each row (locality, state, zone),
// kept for the run: an extract of thousands of rows names the same few dozen localities
// and districts over and over. Each name is read once, by the lookup that answers it for
// one key, and never changes while the run lasts.

#include <QHash>
#include <QString>

class NomesCadastro
{
public:
    // fgPegaNomeLocalidade.
    QString localidade(int locIsn);
    // fgPegaSiglaEstado of fgPegaEstadoLocalidade: the state of the locality.
    QString siglaEstado(int locIsn);
    // fgPegaZonaBairro: "NENHUM" for a district in no zone; "" when it cannot be read.
    QString zona(int baiIsn);

private:
    QHash<int, QString> m_localidades;
    QHash<int, QString> m_estados;
    QHash<int, QString> m_zonas;
};

#pragma once
// The names of the registries an extract writes beside each row (locality, state, zone),
// read for the run: an extract of thousands of rows names the same localities and
// districts over and over. The localities with their states and the districts' zones come
// in one statement each at the first question; a locality they do not hold (no row, or a
// state missing) is asked once by the lookups that answer it for one key. Nothing changes
// while the run lasts.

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
    void carregaLocalidades();

    bool m_localidadesLidas = false;
    enum class Zonas { NaoLidas, Lidas, Falharam };   // Falharam: asked district by district
    Zonas m_zonasLidas = Zonas::NaoLidas;
    QHash<int, QString> m_localidades;
    QHash<int, QString> m_estados;
    QHash<int, QString> m_zonas;
};

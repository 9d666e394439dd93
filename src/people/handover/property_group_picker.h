#pragma once
// The property-group picker ("Consulta de Grupos de Imóveis") belongs to the properties
// module; the people search asks it for a group through this hand-over. The properties
// module registers its picker when the program starts; without one the user is told the
// module is not part of this program and no group is chosen.
//
//   fgRegistraEscolhaGrupoImovel([](QWidget *dono) -> std::optional<GrupoImovelEscolhido> {
//       TfrmConsultaCondominio picker(dono);              // modal, a normal window
//       ...
//       return last record sent, or std::nullopt when the user gave up;
//   });

#include <QString>
#include <functional>
#include <optional>

class QWidget;

// A group chosen: its key (CND_ISN) and its name.
struct GrupoImovelEscolhido
{
    int CndIsn = 0;
    QString Nome;
};

using EscolheGrupoImovelFn = std::function<std::optional<GrupoImovelEscolhido>(QWidget *dono)>;

// Registers the picker (an empty function removes it).
void fgRegistraEscolhaGrupoImovel(EscolheGrupoImovelFn escolhe);

// Shows the registered picker owned by `dono`; the group the user confirmed, or none.
std::optional<GrupoImovelEscolhido> fgEscolheGrupoImovel(QWidget *dono);

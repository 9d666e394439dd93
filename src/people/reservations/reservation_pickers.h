#pragma once
// The pickers the reservation windows borrow from other windows: the visitor search and the
// property search. Each is registered by its window when the program starts; a picker that
// is not part of this program tells the user so and returns nothing.
//
//   fgRegistraEscolhaVisitante([](QWidget *dono) -> std::optional<InteressadoEscolhido> {
//       TFR_LOCCLP picker(dono);
//       picker.ModoSelecao = true;
//       if (picker.ShowModal() == mrOk)
//           if (const TRegClp *v = picker.UltimoEnviado())
//               return InteressadoEscolhido{v->ClpIsn, v->Nome};
//       return std::nullopt;
//   });

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;
class clImovel;

// A visitor chosen in the visitor search.
struct InteressadoEscolhido
{
    int chave = 0;
    QString nome;
};

// The property search as a picker. `somenteDisponiveis`: its status filter fixed (group
// disabled, rented, to inspect, not contracted, returned and suspended unticked).
struct PedidoEscolhaImoveis
{
    QWidget *dono = nullptr;
    bool somenteDisponiveis = false;
    // The text added to the picker's title ("" leaves it).
    QString titulo {};
    // Only properties that are not suspended and not in a unit of an open contract (a fixed
    // condition of the picker, never text of the caller).
    bool semContratoAberto = false;
    // Every status box but "available for rent" unticked and disabled one by one (the
    // participation box as well); "available for rent" ticked and left enabled.
    bool situacaoTravada = false;
};

using EscolheVisitanteFn = std::function<std::optional<InteressadoEscolhido>(QWidget *dono)>;
// The properties sent, in sending order (none when the user gave up).
using EscolheImoveisFn = std::function<std::vector<std::shared_ptr<clImovel>>(const PedidoEscolhaImoveis &)>;

// Register a picker (an empty function removes it).
void fgRegistraEscolhaVisitante(EscolheVisitanteFn escolhe);
void fgRegistraEscolhaImoveis(EscolheImoveisFn escolhe);

// The people search as a picker (the caller checks its right); the last person sent. For an
// attendant, the search lists employees only: "Funcionário" ticked, the other person kinds
// unticked, the group disabled and greyed.
std::optional<InteressadoEscolhido> fgEscolhePessoa(QWidget *dono, bool somenteCorretores);

// Opens the picker; without one, the "not available" message of its module and nothing.
std::optional<InteressadoEscolhido> fgEscolheVisitante(QWidget *dono);
std::vector<std::shared_ptr<clImovel>> fgEscolheImoveis(const PedidoEscolhaImoveis &pedido);

#pragma once
// The contract searches the property windows borrow as pickers: the rent and sale contract
// search (TFR_CONCONLV) and the administration contract search (TFR_CONCONAD). Each is
// registered by its module when the program starts; a picker that is not part of this
// program tells the user so and gives nothing.
//
//   fgRegistraEscolhaContrato(PickerContrato::Locacao, [](const PedidoEscolhaContrato &p)
//                             -> std::optional<ContratoEscolhido> {
//       TFR_CONCONLV picker(p.dono);
//       picker.MostraPainelSelecao(1);
//       picker.AcrescentaTitulo(p.titulo);
//       picker.Restricao = p.restricao;
//       if (picker.ShowModal() == mrOk)
//           if (const TRegContratoLv *c = picker.UltimoEnviado())
//               return ContratoEscolhido{c->CON_ISN, c->Texto};
//       return std::nullopt;
//   });

#include <QString>
#include <functional>
#include <optional>

class QWidget;

enum class PickerContrato {
    Locacao,        // TFR_CONCONLV: rent and sale contracts (CON_ISN)
    Administracao,  // TFR_CONCONAD: administration contracts (CTA_ISN)
};

// What the caller asks of the picker: its owner (a normal, modal window), a text appended
// to its caption and a fixed restriction of the caller (constants only, " And TCN_ISN = 3").
struct PedidoEscolhaContrato
{
    QWidget *dono = nullptr;
    QString titulo;
    QString restricao;
};

// The last contract sent: its key and its text.
struct ContratoEscolhido
{
    int chave = 0;
    QString texto;
};

using EscolheContratoFn = std::function<std::optional<ContratoEscolhido>(const PedidoEscolhaContrato &)>;

// Registers the picker (an empty function removes it).
void fgRegistraEscolhaContrato(PickerContrato picker, EscolheContratoFn escolhe);
bool fgEscolhaContratoDisponivel(PickerContrato picker);
// Opens the picker; without one, "O módulo de ... não está disponível neste programa." and
// nothing. Nothing too when the user gives up.
std::optional<ContratoEscolhido> fgEscolheContrato(PickerContrato picker, const PedidoEscolhaContrato &pedido);

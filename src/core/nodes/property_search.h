#pragma once
// The hand-over to the property search (TFR_LOCIMO) opened by another window with a fixed
// restriction and preset filters, as the visitor search opens it with the visitor's
// preference. The properties module registers its opener when the program starts; without
// one the user is told that the module is not part of this program.
//
//   PedidoConsultaImoveis p;
//   p.dono = this;
//   p.restricao = QStringLiteral(" IMO.IMO_TIP_SUS = 0");
//   p.titulo = QStringLiteral("Baseados na preferência do visitante");
//   p.areaInicial = QStringLiteral("80,00");  p.areaFinal = QStringLiteral("100,00");
//   fgAbreConsultaImoveis(p);

#include <QString>
#include <functional>
#include <optional>

class QWidget;

struct PedidoConsultaImoveis
{
    QWidget *dono = nullptr;
    QString restricao;                         // fixed SQL of the caller: constants only
    QString titulo;                            // the text given to DefineTitulo
    bool suspensoHabilitado = true;            // ckbSuspenso enabled
    std::optional<QString> areaInicial;        // medAreaInicial, medAreaFinal ("##0.00")
    std::optional<QString> areaFinal;
    std::optional<QString> aluguelInicial;     // medAluguelInicial, medAluguelFinal ("#,##0.00")
    std::optional<QString> aluguelFinal;
    bool disponivelAluguel = false;            // ckbDisponivelAluguel checked
};

using AbreConsultaImoveisFn = std::function<void(const PedidoConsultaImoveis &)>;

// Registers the opener (an empty function removes it).
void fgRegistraConsultaImoveis(AbreConsultaImoveisFn abre);
// Opens the property search modally with the request; without an opener, the "not
// available" message of the property module and false. Errors of the search reach the caller.
bool fgAbreConsultaImoveis(const PedidoConsultaImoveis &pedido);

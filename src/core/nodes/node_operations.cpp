#include "core/nodes/node_operations.h"

#include "core/lookups/lookup_frame.h"
#include "core/services/codes.h"
#include "core/services/server_date.h"

bool fgHaReservaValidaImovel(int imoIsn, const QDateTime &momento)
{
    return lookupExists(QStringLiteral("SELECT RES.RES_ISN FROM TAB_RES RES "
                                       "INNER JOIN TAB_IMR IMR ON (IMR.RES_ISN = RES.RES_ISN) "
                                       "WHERE IMR.IMO_ISN = :pImoIsn AND RES.RES_STA = :pValida "
                                       "AND RES.RES_DAT_VAL >= :pMomento"),
                        {{QStringLiteral("pImoIsn"), imoIsn},
                         {QStringLiteral("pValida"), codes::reserva_sta::Valida},
                         {QStringLiteral("pMomento"), momento}});
}

void clImovel::VerificaReserva()
{
    // The machine's date with its time of day set to the server's, as the program keeps
    // the clock after it reads the server date.
    Reservado = fgHaReservaValidaImovel(Isn, QDateTime(fgRelogioLocal().date(), fgHoraLocal()));
}

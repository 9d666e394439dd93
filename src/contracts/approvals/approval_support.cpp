/*
 * Records a failed operation in two separately guarded steps, first the log line and then one
 * event chosen by the last event type remembered, so that an error in the first does not cost the
 * second.
 */
#include "contracts/approvals/approval_support.h"

#include "core/services/event_log.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/system_log.h"

namespace aprovacoes {

void registraFalha(bool transacaoDesfeita, const QString &textoLog, int tipo, const QString &historico,
                   int tipoEntidade, int chaveEntidade, int tipoSucesso)
{
    try {
        fgGravaLog(fgCarimbo() + textoLog);
    } catch (...) {
    }
    try {
        const int ultimo = fgPegaUltimoTipoEvento();
        // With tipoSucesso 4011, a last type of 0 or 4011 writes `tipo`.
        if (ultimo == 0 || (tipoSucesso != 0 && ultimo == tipoSucesso))
            fgGravaEvento(tipo, historico, gPesIsnUsuario, 0, tipoEntidade, chaveEntidade);
        else if (transacaoDesfeita)
            fgGravaEvento(ultimo, fgPegaHistoricoUltimoEvento(), gPesIsnUsuario, 0, tipoEntidade, chaveEntidade);
    } catch (const std::exception &e) {
        try {
            fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        } catch (...) {
        }
    }
}

} // namespace aprovacoes

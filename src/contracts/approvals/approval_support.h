#pragma once
// What the approval and administration-contract operations share: bound key lists, the
// small statements they repeat, the failure that a refusal event already explains, and the
// report of a failed operation whose events may have gone with its rolled-back transaction.

#include "contracts/settlement/key_list.h"
#include "contracts/settlement/reported_failure.h"
#include "core/services/query_pool.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <functional>
#include <stdexcept>

namespace aprovacoes {

// A step refused or failed after its own report (message or event): the operation stops.
using Interrompida = FalhaRegistrada;

using lista_chaves::chaves;

// The log line (stamp + texto) and the failure event: `tipo` with `historico` when nothing
// was written since the operation cleared the memory (or only the operation's own success
// event `tipoSucesso`, which went with the rollback); otherwise, when the operation rolled
// back a transaction of its own, the last event again, since its row went with it. Never
// throws.
void registraFalha(bool transacaoDesfeita, const QString &textoLog, int tipo, const QString &historico,
                   int tipoEntidade, int chaveEntidade, int tipoSucesso = 0);

} // namespace aprovacoes

// A test seam: called just before each approval, rescission or termination commits.
inline std::function<void()> gAntesConfirmacaoOperacao;

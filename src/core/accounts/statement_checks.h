#pragma once
// Whether owner entries already lie on owner statements that were sent to the owner, paid
// or blocked. Once a statement's document (TAB_REP) is sent (state 3), paid (5) or blocked
// (REP_TIP_BLQ 1), its entries must not change; an operation that rewrites the owner
// entries of properties (a contract change, a termination, a guarantee removal) asks first.
//
// Each check looks at the owner entries (TAB_PTC) of its scope that lie on a statement
// account with a document, takes the latest due date of those statement accounts and sets
// `achou` when that date is on or after `data`. A database error follows the account
// engine's convention (log line with a blank before the message, event 50003) and answers
// false with `achou` untouched.

#include <QDate>
#include <QVector>

// Open, effective entries other than the commissions (entry types 4 and 5) of the
// properties, on statements sent, paid or blocked. True unless an error.
bool fgHaLancamentosEnviados(const QVector<int> &imoveis, bool &achou, const QDate &data);
// Settled entries of the properties on statements sent or blocked. True unless an error.
bool fgHaLancamentosQuitadosEnviados(const QVector<int> &imoveis, bool &achou, const QDate &data);
// Open, effective entries other than the commissions, on statements sent or blocked. True
// unless an error.
bool fgHaLancamentosRecibosEnviados(const QVector<int> &imoveis, bool &achou, const QDate &data);
// Open entries of the properties on paid statements. True unless an error.
bool fgHaLancamentosQuitados(const QVector<int> &imoveis, bool &achou, const QDate &data);
// Entries of any payment state that came from the account, on statements sent, paid or
// blocked. False also when there is no such entry at all, so callers test the answer and
// `achou` together.
bool fgHaLancamentosEnviadosConta(int conta, bool &achou, const QDate &data);

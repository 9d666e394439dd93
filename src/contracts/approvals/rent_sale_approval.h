#pragma once
// The approval of a negotiated rent or sale contract: its accounts from the instalment plan
// shown to the user (or only the commission receivables of an intermediation), the
// commission payables, the participations and the deposit account, the properties and
// their keys, the reservations, the properties' pending launches (the first month pro rata
// when the agency wants it), the referral points, the CRM rental process and event 4011,
// all in one transaction.

#include "core/accounts/payment_plans.h"
#include "platform/money/currency.h"

#include <QDate>
#include <QString>

// The share of a monthly charge due from the proposal date: the rest of the proposal's
// month when the charge falls in a month before the plan's first due date, else the days
// from the proposal to that due date, over the days of that month; the value is kept to
// four decimals.
Currency fgValorProporcionalLancamento(Currency valor, const QDate &proposta, const QDate &data,
                                       const QDate &vencimentoPlano);

// Approves the contract. `parcelas` is the plan shown to the user: instalments due before
// `inicioParcelas` are marked and get no account. `titular` is the main holder, who
// receives the keys; `observacaoChaves` the note of their movement. The CRM questions are
// asked before the transaction. True after "Contrato aprovado."; false after a logged
// failure with nothing written by a transaction of its own (event 4005 unless a deeper
// event stands).
bool fgAprovaContratoLV(int conIsn, int titular, ListaParcelas &parcelas, const QDate &inicioParcelas,
                        const QString &observacaoChaves);

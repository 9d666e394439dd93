#pragma once
// The approval of a renegotiation of a rent or sale contract, and the renewal of a rent
// contract that reaches its last instalment.
//
// A renegotiation R is a copy of a running contract (renegotiation_copies.h) edited in the
// wizard. Its approval settles the replaced contract for the properties that leave it,
// ends the old units, cancels the old rent and sale accounts after R's date and moves the
// others to R, writes R's accounts and participations and records the differences of
// earlier negotiations. A renewal copies the contract, corrects the units' values by its
// index and charges a new term. Both in one transaction (the caller's when one is open).

#include "contracts/settlement/settlement.h"
#include "core/accounts/payment_plans.h"

#include <QDate>
#include <QString>

// Approves renegotiation `conIsn`. `parcelas` is the new plan (its instalments due before
// the first instalment date are marked as generated); `imoveis` and `contas` are the
// settlement lists of the properties that leave; `diferencas` the differences of earlier
// negotiations. Refused with event 4004 when a partly paid account of the family on its
// properties is its contract's last due date, 1003 for a suspended property and 6026 for
// owner entries on receipts already sent, before anything is written. Event 4013 on
// success. On a failure: nothing written (own transaction), the log line, event 50003
// "Erro Renegociando Contrato de Locação / Venda" unless a deeper event stands, false.
// `situacaoChave` (CON_TIP_DEST_CHV) is where the keys of the properties that leave go,
// with `observacaoExcluidos`; `observacaoChave` is the note of the keys handed to the
// tenant of properties new to the family.
bool fgAprovaRenegociacaoLV(int conIsn, ListaParcelas &parcelas, const ListaImoveisCancelamento &imoveis,
                            const ListaContasCancelamento &contas, const ListaContasCancelamento &diferencas,
                            int situacaoChave, const QString &observacaoChave, const QString &observacaoExcluidos,
                            const QDate &primeiraParcela, bool dispensaVistoria);

// Renews contract `conIsn` for `parcelas` more instalments: refused (event 4008) while it
// has more than one future due date (more than four for a season rent), when it cannot be
// read or has no rent instalment, or when its odd-days last instalment is already paid;
// 6026 for paid owner entries on receipts already sent; 6014 when the index lacks
// quotations. The copy gets the units' values corrected, the name with "-N.", the new plan
// and its accounts, the active participations, the pending launches; the old contract
// becomes renewed (9). Event 4016 on success. On a failure: nothing written (own
// transaction), the log line, event 50003 " Erro Renovando Contrato " + the name unless a
// deeper event stands, false.
bool fgRenovaContratoLV(int conIsn, int parcelas);

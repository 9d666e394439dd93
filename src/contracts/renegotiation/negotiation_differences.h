#pragma once
// The differences of earlier negotiations: when a renegotiation takes a property from the
// contract it runs under, the rent of the days since that contract's last rent due date is
// charged to the new contract. The wizard shows them before the approval (one item per
// unit of the renegotiation); the approval records them.

#include "contracts/settlement/settlement.h"

#include <QDate>

// The entry type and the sign of a difference.
inline constexpr int kTipoLancamentoDiferencaNegociacao = 21;
inline const QString kSiglaDiferencaNegociacao = QStringLiteral("DIF-NEG-ANT");

// Fills `contas` with one difference item per unit of renegotiation `conIsn` at `data`: the
// days since the last rent due date of the property in its current contract (or since that
// contract's proposal), of the month of `data`, times the unit's net rent, corrected by
// that contract's index and cut to cents; 0 for an intermediation. Each item's text is the
// property's address; its account carries entry type 21, "DIF-NEG-ANT", the property, the
// value, the address as history, the owner-statement switch on and the guarantee of the
// property's administration contract. No unit: event 50001. False after a logged failure.
bool fgCalculaDiferencasNegociacao(int conIsn, ListaContasCancelamento &contas, const QDate &data);

// Records each listed difference as a receivable of its property (entry type 21, one
// instalment, both dates `data`). False after a logged failure (event 50003 unless a
// deeper one stands); inside the caller's transaction when one is open.
bool fgLancaDiferencasNegAnteriores(int conIsn, const ListaContasCancelamento &contas, const QDate &data);

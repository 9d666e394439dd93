#pragma once
// The accounts whose value is derived from other accounts when they are loaded
// (CCO_TIP_FIX 2): an owner statement is worth the net of its owner entries with the
// commissions, an IRRF account the income tax withheld on the rent paid to its owners, a
// participation account a person's share in a property's rent. The current value of an
// account (account_values.h) asks these three routines and nothing else about them.
//
// Each answers false after writing its own log line and events; the current value then
// fails and so does the account's load.

#include "platform/money/currency.h"

class clRegConta;
struct RegistroConta;

// Value of the statement account `ccoIsn` (never negative) and the statement's kind: 1 when
// the agency owes the owner, 2 when the owner owes the agency. When `conta` carries the
// LancamentosPC list, the statement's entries are added to it. The entries count from
// gDataReferenciaConta on (account.h).
bool fgCalculaValorPrestacaoContas(int ccoIsn, clRegConta *conta, Currency &valor, int &tipo);

// The income tax withheld on the IRRF account of the row, for the contract type `tcnIsn`.
bool fgCalculaIRRF(const RegistroConta &linha, int tcnIsn, Currency &irrf);

// The participation of the row's person in the rent of the row's property.
bool fgCalculaParticipacao(const RegistroConta &linha, Currency &participacao);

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
// the agency owes the owner, 2 when the owner owes the agency (owner_statements.cpp). When
// `conta` carries the LancamentosPC list, the statement's entries of a value other than 0 are
// added to it.
//
// The entries are taken property by property. An entry counts when it is dated from
// gDataReferenciaConta (account.h) on or is effective. Its value is its settled value once
// settled, its own value without a source account; else it follows its source at the
// source's current value: the owner's tax of an IRRF source, the own value of a re-presented
// entry (type 7) whose source is paid, otherwise the value times the source's correction
// factor, cut to cents, less the discounts given on a paid source. Credits add, debits
// subtract. The commission of each property (its fee in force at the statement's due date,
// on credits of instalment kind, on charges of the commission's direction unless exempt, on
// visit debits) and its extra commission (TAB_CEX by instalment number) go, rounded to cents,
// into the property's commission rows (entry types 4 and 5), which keep their settled value
// once settled. Database errors and a source that cannot be valued reach the caller.
bool fgCalculaValorPrestacaoContas(int ccoIsn, clRegConta *conta, Currency &valor, int &tipo);

// The income tax withheld on the IRRF account of the row (its contract, property, person,
// due date and administration contract), for the contract type `tcnIsn` (income_tax.cpp).
//
// The base is the month's rent: every account of the row's contract, property, person and
// due date whose entry type is of the instalment kind, other than IRRF and not renegotiated,
// at its current value less its discount, a receivable adding and a payable subtracting (an
// entry of type 7 whose receipt was re-presented counts only when pre-contracted). With
// PRM_TIP_DED_COM on, the administration commission (CTA_VAL_COM_ALU % of the base) is
// deducted. What is left is split over the owners of the administration contract by their
// shares (PCT_PCT) and each share taxed by fIRPF; the IRRF is the sum of the natural
// persons' taxes. gIrrfProprietarios receives the owners' taxes and each natural person's
// owner entry of the account (TAB_PTC) its PTC_VAL_ORI, in a transaction of its own unless
// the caller has one open (or held for the run's one transaction while a
// LancamentosIrrfAdiados lives, income_tax.h). An owner share that is 0 or less, a bracket missing or doubled,
// or no owner at all (event 50001 "Erro ao Carregar Proporções de Cada Proprietário do
// Contrato") fails it: the log line "Erro Calculando IRRF (fgCalculaIRRF) " + message, event
// 50003 "Erro Calculando IRRF (fgCalculaIRRF)" unless a deeper one was written, false.
bool fgCalculaIRRF(const RegistroConta &linha, int tcnIsn, Currency &irrf);

// The participation of the row's person in the rent account the row points to (CCO_ISN_IRRF)
// (participation.cpp): 0 while that rent is open and overdue; else the rent loaded at the
// row's due date gives the base (what was paid of its value and correction, with the interest
// and the fine when the property's administration contract passes them on; its amount due
// while open), and the participation is base x CTA_VAL_COM_ALU / 100 x PTA_PCT / 100 (the
// person's active share in the property), cut to cents. On a failure: the log line, event
// 50003 "Erro Calculando Participação (fgCalculaParticipacao)" unless a deeper one was
// written, false.
bool fgCalculaParticipacao(const RegistroConta &linha, Currency &participacao);

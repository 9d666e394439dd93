#pragma once
// Reversal of an administration contract's approval: the contract goes back to "Proposta",
// its properties back to not contracted with their keys with the main owner, the latest
// inspection of each property and the contract's referral points of more than one point
// deleted.
//
//   if (contratoadm::PodeReverterAprovacao(cta) && fgConcluiReversaoAprovacaoCta(cta, texto)) ... refresh
//
// The two carry the names the rent contract search's own reversal has; the namespace keeps them
// apart.

// Whether the approval of the contract may be reversed: not a renegotiation copy, not
// renegotiated itself, and every linked property contracted (2 or 4) and not suspended.
// A refusal shows its reason; a refusal or an error is logged; false then.
namespace contratoadm {

bool PodeReverterAprovacao(int ctaIsn);

// Reverses the approval in one transaction (the caller's when one is open). The warning
// about advertising debits is shown before anything is locked. False after an error,
// shown and logged, with nothing of a transaction of its own left. `historicoEvento`, when
// given, is the history of event 4022, written in the same transaction.
bool ReverteAprovacao(int ctaIsn, const QString &historicoEvento = {});

} // namespace contratoadm

// ReverteAprovacao with event 4022 for the contract ("Reversão de aprovação do Contrato de
// administração Nº " + its node text) in its transaction, and the success box.
bool fgConcluiReversaoAprovacaoCta(int ctaIsn, const QString &textoNo);

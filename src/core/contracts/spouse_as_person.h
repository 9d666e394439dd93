#pragma once
// The spouse of a natural person as a person of its own: when the spouse is jointly liable,
// the agency may want contracts and documents to name him or her.

#include <QString>

// Offers to record the spouse row `cjgIsn` as a person and, on consent, writes the new
// person (TAB_PES, with the holder's address), its natural-person row (TAB_PEF) and a
// spouse row pointing back to the holder (TAB_CJG), in one transaction. Nothing happens
// when a person with the spouse's CPF (as digits) exists already, so a spouse is recorded
// once. The question comes before any transaction opens. Joins a transaction the caller
// has open; a failure rolls back only what this routine started and goes to the system
// log, never to the user.
void fgIncluiConjugeComoPessoa(int cjgIsn, const QString &cpf);

#pragma once
// The checks of the CPF (people) and CNPJ (companies) numbers that users type. Callers
// pass digit strings; only blanks are ignored, so a number typed with its dots, slash and
// dash is refused as incomplete. Each check shows its own box (caption "Erro") when it
// refuses.

#include <QString>

// 11 digits whose two check digits follow the tax authority's modulo-11 rule (weights 2 to
// 11 from the right). Eleven equal digits ("00000000000", "11111111111") pass that rule
// but are no one's number, and are refused as well.
bool fgValidaCPF(const QString &cpf);
// 14 digits whose two check digits follow the modulo-11 rule with weights 2 to 9
// repeating from the right; fourteen equal digits are refused as for the CPF.
bool fgValidaCNPJ(const QString &cnpj);

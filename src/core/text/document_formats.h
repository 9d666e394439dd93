#pragma once
// CEP and CPF/CNPJ numbers as the system prints them.

#include <QString>

// Zero-filled on the left to 8 characters, then "##.###-###".
QString fgFormataCEP(const QString &cep);
// 11 digits "999.999.999-99", 14 digits "99.999.999/9999-99", anything else "".
QString fgFormataCpfCnpj(const QString &cpfCnpj);
// A CPF or CNPJ as stored (digits alone or with its punctuation, as agencies store it)
// shown to the user: its digits first, then 11 digits "999.999.999-99", 14 digits
// "99.999.999/9999-99"; any other text is shown as stored (trimmed), nothing hidden. With
// the person's kind (0 natural, 1 legal) only that kind's number is punctuated.
QString fgExibeDocumento(const QString &armazenado, int tipoPessoa = -1);

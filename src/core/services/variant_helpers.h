#pragma once
// Choosing between two values of any kind.

#include <QVariant>

// The first value when the condition holds, else the second.
QVariant fgEscolheVariant(bool condicao, const QVariant &valor1, const QVariant &valor2);

// The first value when it compares greater (fgPegaMaior) or less (fgPegaMenor) than the
// second, else the second; values that cannot be compared give the second.
QVariant fgPegaMaior(const QVariant &valor1, const QVariant &valor2);
QVariant fgPegaMenor(const QVariant &valor1, const QVariant &valor2);

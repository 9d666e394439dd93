/*
 * Returns one of two QVariant values by a condition or by comparison, without changing either.
 */
#include "core/services/variant_helpers.h"

QVariant fgEscolheVariant(bool condicao, const QVariant &valor1, const QVariant &valor2)
{
    return condicao ? valor1 : valor2;
}

QVariant fgPegaMaior(const QVariant &valor1, const QVariant &valor2)
{
    // Equal values also give the second, since only Greater picks the first.
    return QVariant::compare(valor1, valor2) == QPartialOrdering::Greater ? valor1 : valor2;
}

QVariant fgPegaMenor(const QVariant &valor1, const QVariant &valor2)
{
    return QVariant::compare(valor1, valor2) == QPartialOrdering::Less ? valor1 : valor2;
}

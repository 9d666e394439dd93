#pragma once
// Lists of keys inside an SQL IN (...), every key a bound parameter. The statement text
// carries only parameter names made from a prefix and a position; the keys travel as
// values. A list is never empty in SQL: an empty one becomes the single key 0, which no
// table uses, so "IN (...)" keeps its meaning of "none of these".

#include <QString>
#include <QVector>

class Query;

// ":pChave0, :pChave1, ..." for `quantidade` keys (at least one).
QString fgParametrosListaChaves(const QString &prefixo, int quantidade);
// Binds the keys to the names of fgParametrosListaChaves(prefixo, quantidade); positions
// past the end of `chaves` repeat its last key (0 for an empty list), so a statement
// prepared for a block size serves a shorter last block.
void fgAtribuiListaChaves(Query &consulta, const QString &prefixo, const QVector<int> &chaves, int quantidade);
// The keys of a text list such as "0,5,7" (the contract-family lists); blanks are ignored
// and anything that is not a number is left out.
QVector<int> fgChavesDoTexto(const QString &lista);

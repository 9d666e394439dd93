#pragma once
// The chain and property lists of the settlement in statements, on the shared bound key
// lists: " IN (:pK0, :pK1, ...) ", every key a parameter.

#include "core/services/bound_key_lists.h"
#include "platform/db/query.h"

#include <QStringList>
#include <algorithm>
#include <QVector>

namespace lista_chaves {

inline QString em(const QVector<int> &chaves, const QString &prefixo = QStringLiteral("pK"))
{
    return QStringLiteral(" IN (") + fgParametrosListaChaves(prefixo, int(std::max<qsizetype>(chaves.size(), 1)))
           + QStringLiteral(") ");
}

inline void atribui(Query &q, const QVector<int> &chaves, const QString &prefixo = QStringLiteral("pK"))
{
    fgAtribuiListaChaves(q, prefixo, chaves, int(std::max<qsizetype>(chaves.size(), 1)));
}

// Opens the statement and reads the first column of every row, as keys.
inline QVector<int> chaves(Query &q)
{
    QVector<int> lista;
    q.open();
    for (; !q.eof(); q.next())
        lista << q.field(0).asInteger();
    return lista;
}

// "1,2,3": the keys as the event texts show them.
inline QString texto(const QVector<int> &chaves)
{
    QStringList t;
    for (int c : chaves)
        t << QString::number(c);
    return t.join(u',');
}

} // namespace lista_chaves

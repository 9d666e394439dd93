#pragma once
// The keys a search statement finds: its text run with its bound values, one key a row
// read from `coluna`, in the statement's order.
//
//     EXPECT_EQ(chavesDaConsulta(consulta, QStringLiteral("CON_ISN")), (QList<int>{10, 11}));

#include "platform/db/query.h"

#include <QList>
#include <QString>

template <typename Consulta>
QList<int> chavesDaConsulta(const Consulta &consulta, const QString &coluna)
{
    Query q;
    q.sql(consulta.sql());
    consulta.aplicaParametros(q);
    q.open();
    QList<int> out;
    for (; !q.eof(); q.next())
        out << q.field(coluna).asInteger();
    return out;
}

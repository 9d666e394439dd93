/*
 * Turns lists of integer keys into numbered SQL parameters; the name builder and the binder both
 * count from 0, so they must be given the same prefix and quantity.
 */
#include "core/services/bound_key_lists.h"

#include "platform/db/query.h"

#include <QStringList>
#include <algorithm>

QString fgParametrosListaChaves(const QString &prefixo, int quantidade)
{
    QStringList nomes;
    for (int i = 0; i < std::max(quantidade, 1); ++i)
        nomes << u':' + prefixo + QString::number(i);
    return nomes.join(QStringLiteral(", "));
}

void fgAtribuiListaChaves(Query &consulta, const QString &prefixo, const QVector<int> &chaves, int quantidade)
{
    const int ultimo = chaves.isEmpty() ? 0 : chaves.last();
    // With chaves {7, 9} and quantidade 4 the values bound are 7, 9, 9, 9; keys past quantidade
    // are not bound.
    for (int i = 0; i < std::max(quantidade, 1); ++i)
        consulta.param(prefixo + QString::number(i)) = i < chaves.size() ? chaves[i] : ultimo;
}

QVector<int> fgChavesDoTexto(const QString &lista)
{
    QVector<int> chaves;
    for (const QString &parte : lista.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int chave = parte.trimmed().toInt(&ok);
        if (ok)
            chaves << chave;
    }
    return chaves;
}

#pragma once
// The file and money helpers of the portal feed tests: a feed's bytes (or a marker when the
// file is missing), a model written to disk, and money from a literal.

#include "platform/money/currency.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

inline QByteArray feedConteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
}

inline void feedEscreve(const QString &caminho, const QByteArray &dados)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

inline Currency feedDinheiro(const char *texto)
{
    return *Currency::parse(QString::fromLatin1(texto));
}

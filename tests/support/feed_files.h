#pragma once
// The file and money helpers of the portal feed tests: a feed's bytes (or a marker when the
// file is missing), a strict XML parse of them, a model written to disk, and money from a
// literal.

#include "platform/money/currency.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

inline QByteArray feedConteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
}

// "" when the bytes are a well-formed XML document (every character one XML 1.0 may carry,
// character references included), else the parser's reason and where.
inline QString feedErroXml(const QByteArray &bytes)
{
    QXmlStreamReader leitor(bytes);
    while (!leitor.atEnd())
        leitor.readNext();
    if (!leitor.hasError())
        return QString();
    return QStringLiteral("%1 (linha %2, coluna %3)").arg(leitor.errorString()).arg(leitor.lineNumber()).arg(leitor.columnNumber());
}

// Text pasted from a word processor with what XML 1.0 cannot carry: Word's Shift+Enter
// (vertical tab), other C0 controls, a NUL, U+FFFE and U+FFFF. A feed writes it as
// feedTextoColadoLido().
inline QString feedTextoColado()
{
    return QStringLiteral("Sala\u000B2 quartos\u0001\u001F") + QChar(0) + QChar(0xFFFE) + QChar(0xFFFF);
}
inline QString feedTextoColadoLido() { return QStringLiteral("Sala\n2 quartos"); }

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

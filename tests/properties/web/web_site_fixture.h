#pragma once
// What the web database tests share: the rows of a query as "a|b|c" texts, and a MariaDB
// server started once per suite whose site database is created afresh from a table script.

#include "support/mariadb_server.h"

#include "core/portals/web_database.h"
#include "platform/db/query.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <gtest/gtest.h>

// The rows of a query on the web file, "a|b|c" each.
inline QStringList fgLinhasArquivoWebTeste(const QString &sql)
{
    QStringList out;
    Query q(kConexaoBancoWeb);
    q.sql(sql);
    q.open();
    for (; !q.eof(); q.next()) {
        QStringList c;
        for (int i = 0; i < q.fieldCount(); ++i)
            c << q.field(i).asString();
        out << c.join(u'|');
    }
    return out;
}

// The rows of a query on a MySQL connection of that name, "a|b|c" each.
inline QStringList fgLinhasMysqlTeste(const QString &conexao, const QString &sql)
{
    QStringList out;
    QSqlQuery q(QSqlDatabase::database(conexao));
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    while (q.next()) {
        QStringList c;
        for (int i = 0; i < q.record().count(); ++i)
            c << q.value(i).toString();
        out << c.join(u'|');
    }
    return out;
}

// A suite on `Base` with one MariaDB server for all its tests.
template <class Base>
class SiteMariaDbTest : public Base
{
protected:
    static void SetUpTestSuite()
    {
        s_servidor = new MariaDbServer;
        if (!s_servidor->start())
            s_erro = s_servidor->error();
    }
    static void TearDownTestSuite()
    {
        delete s_servidor;
        s_servidor = nullptr;
    }
    // Drops and creates "vespran_locacao" and runs the table script in it; call it under
    // ASSERT_NO_FATAL_FAILURE.
    static void CriaBancoSite(const QString &scriptTabelas)
    {
        ASSERT_TRUE(s_erro.isEmpty()) << s_erro.toStdString();
        QFile tabelas(scriptTabelas);
        ASSERT_TRUE(tabelas.open(QIODevice::ReadOnly));
        ASSERT_TRUE(s_servidor->run(QStringLiteral("DROP DATABASE IF EXISTS vespran_locacao; CREATE DATABASE vespran_locacao;")))
            << s_servidor->error().toStdString();
        ASSERT_TRUE(s_servidor->run(QString::fromUtf8(tabelas.readAll()), QStringLiteral("vespran_locacao")))
            << s_servidor->error().toStdString();
    }

    static inline MariaDbServer *s_servidor = nullptr;
    static inline QString s_erro;
};

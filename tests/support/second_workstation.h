#pragma once
// A second workstation that stops in the middle of an operation: this test program run
// again, on the test's database, as the filter `filtro` names; it does its operation up to
// a point where it says so on its output ("PARADA <backend pid>") and waits for a line on
// its input. The test then kills it there (SIGKILL, as a power cut or the task manager
// would) or ends its session at the server and lets it go on, and checks what the database
// kept. Nothing is timed: the child waits for the test, and every wait of the test for the
// child is bounded.
//
//   SegundaEstacao outra;
//   ASSERT_TRUE(outra.inicia(db().params(), "KilledWorkstationDbTest.*", "aprovacao")) << outra.saida();
//   outra.mata();
//
// The child side: a test that skips unless ZORVAN_TEST_STATION_DB is set, connects with
// conectaEstacao() and calls paraAqui() where the operation is to stop.
//
// Where the operation has no such place, the test holds a lock (TravaTabela) that the
// operation meets in the middle of its transaction instead: on PostgreSQL a lock on a table
// the operation writes, which holds its first write there; on SQLite a read transaction,
// which lets the operation write everything and holds it at its commit. iniciaContraTrava()
// waits until the child waits for that lock.

#include "support/db_fixture.h"

#include "core/services/data_module.h"
#include "core/services/server_date.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <sqlite3.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTest>

#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

class SegundaEstacao
{
public:
    ~SegundaEstacao()
    {
        if (m_p.state() != QProcess::NotRunning) {
            m_p.kill();
            m_p.waitForFinished(10000);
        }
    }

    // Starts it and waits until it has stopped where it says; false (with its output) when
    // it ended or did not stop within a minute.
    bool inicia(const ConnectionParams &p, const QString &filtro, const QString &operacao)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZORVAN_TEST_STATION_DB"), p.database);
        env.insert(QStringLiteral("ZORVAN_TEST_STATION_OPERATION"), operacao);
        m_p.setProcessEnvironment(env);
        m_p.setProcessChannelMode(QProcess::MergedChannels);
        m_p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filtro});
        const bool parou = QTest::qWaitFor(
            [&] {
                m_saida += m_p.readAll();
                return m_saida.contains("PARADA ") || m_p.state() == QProcess::NotRunning;
            },
            60000);
        m_saida += m_p.readAll();
        const qsizetype at = m_saida.indexOf("PARADA ");
        if (at >= 0)
            m_pid = m_saida.mid(at + 7, m_saida.indexOf('\n', at) - at - 7).trimmed().toInt();
        return parou && at >= 0 && m_p.state() != QProcess::NotRunning;
    }

    // The child's server session (0 on SQLite).
    int pidServidor() const { return m_pid; }

    // Starts it against the lock `sessaoTrava` holds (see TravaTabela) and waits until it
    // waits for it; false (with its output) when it ended or did not wait within a minute.
    bool iniciaContraTrava(const ConnectionParams &p, const QString &filtro, const QString &operacao,
                           const std::function<int()> &sessaoEsperando)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZORVAN_TEST_STATION_DB"), p.database);
        env.insert(QStringLiteral("ZORVAN_TEST_STATION_OPERATION"), operacao);
        env.insert(QStringLiteral("ZORVAN_TEST_STATION_LOCK"), QStringLiteral("1"));
        m_p.setProcessEnvironment(env);
        m_p.setProcessChannelMode(QProcess::MergedChannels);
        m_p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filtro});
        const bool parou = QTest::qWaitFor(
            [&] {
                m_saida += m_p.readAll();
                if (p.backend == Backend::Postgres)
                    m_pid = sessaoEsperando();
                return m_pid > 0 || m_saida.contains("PARADA ") || m_p.state() == QProcess::NotRunning;
            },
            60000);
        m_saida += m_p.readAll();
        return parou && (m_pid > 0 || m_saida.contains("PARADA ")) && m_p.state() != QProcess::NotRunning;
    }

    // SIGKILL where it stopped; true once it is gone.
    bool mata()
    {
        ::kill(pid_t(m_p.processId()), SIGKILL);
        const bool foi = m_p.waitForFinished(30000);
        m_saida += m_p.readAll();
        return foi;
    }

    // Lets it go on and waits for its end; true when it ended by itself within two minutes.
    bool segue()
    {
        m_p.write("\n");
        m_p.closeWriteChannel();
        const bool foi = m_p.waitForFinished(120000);
        m_saida += m_p.readAll();
        return foi && m_p.exitStatus() == QProcess::NormalExit;
    }

    std::string saida() const { return m_saida.toStdString(); }
    bool disse(const char *texto) const { return m_saida.contains(texto); }

private:
    QProcess m_p;
    QByteArray m_saida;
    int m_pid = 0;
};

// The child: says where it stopped, with its server session, and waits for its parent's
// line (or its end).
inline void paraAqui(int pidServidor)
{
    std::printf("PARADA %d\n", pidServidor);
    std::fflush(stdout);
    std::string linha;
    std::getline(std::cin, linha);
}

// A child workstation's own data module, connected to the database whose name the parent
// put in `variavel`, on the engine and server of the test run.
inline void conectaAoBancoDoPai(std::unique_ptr<TDM_GER> &dm, const char *variavel)
{
    dm = std::make_unique<TDM_GER>();
    DM_GER = dm.get();
    ConnectionParams p;
    p.backend = testBackend();
    p.database = qEnvironmentVariable(variavel);
    if (p.backend == Backend::Postgres) {
        p.server = qEnvironmentVariable("ZORVAN_TEST_PG_DSN", QStringLiteral("127.0.0.1:5432"));
        p.user = qEnvironmentVariable("ZORVAN_TEST_PG_USER", QStringLiteral("postgres"));
        p.password = qEnvironmentVariable("ZORVAN_TEST_PG_PASSWORD");
    }
    DM_GER->DB.setParams(p);
    DM_GER->DB.open();
}

// The child's connection to the database its parent names; false when it was not started
// as a second workstation (an ordinary run: nothing to do).
inline bool conectaEstacao(std::unique_ptr<TDM_GER> &dm)
{
    if (qEnvironmentVariableIsEmpty("ZORVAN_TEST_STATION_DB"))
        return false;
    conectaAoBancoDoPai(dm, "ZORVAN_TEST_STATION_DB");
    // The server's date, read once as the program reads it at its start.
    fgPegaDataServidor();
    return true;
}

// The operation the parent asked the child for.
inline QString operacaoEstacao()
{
    return qEnvironmentVariable("ZORVAN_TEST_STATION_OPERATION");
}

// The child's server session: its backend's pid on PostgreSQL, 0 on SQLite.
inline int sessaoEstacao()
{
    if (DM_GER->DB.params().backend != Backend::Postgres)
        return 0;
    Query q;
    q.sql(QStringLiteral("SELECT pg_backend_pid()"));
    q.open();
    return q.field(0).asInteger();
}

// The parent's side of an ended session: a second connection ends the child's at the
// server, as an administrator or a restart would.
inline void encerraSessao(const ConnectionParams &p, int pid)
{
    Database outra(QStringLiteral("ENCERRA_ESTACAO"));
    outra.setParams(p);
    outra.open();
    {
        Query q(QStringLiteral("ENCERRA_ESTACAO"));
        q.sql(QStringLiteral("SELECT pg_terminate_backend(:pPid)"));
        q.param(QStringLiteral("pPid")) = pid;
        q.open();
    }
    outra.close();
}

// The child on SQLite, stopped by its parent's lock: says so the first time the database
// makes it wait, then waits (retrying every 10 ms, for a minute at most) until the parent
// kills it or lets go.
inline int avisaTrava(void *, int vezes)
{
    if (vezes == 0) {
        std::printf("PARADA 0\n");
        std::fflush(stdout);
    }
    QThread::msleep(10);
    return vezes < 6000;
}

// Installs avisaTrava when the parent stops the child with a lock (SQLite).
inline void esperaTravaComAviso()
{
    if (qEnvironmentVariableIsEmpty("ZORVAN_TEST_STATION_LOCK") || DM_GER->DB.params().backend != Backend::Sqlite)
        return;
    const QVariant h = DM_GER->DB.handle().driver()->handle();
    if (qstrcmp(h.typeName(), "sqlite3*") == 0)
        sqlite3_busy_handler(*static_cast<sqlite3 *const *>(h.data()), &avisaTrava, nullptr);
}

// The parent's lock, from a session of its own: on PostgreSQL the table locked against
// writes, on SQLite a read transaction open on it. Let go when it goes.
class TravaTabela
{
public:
    TravaTabela(const ConnectionParams &p, const QString &tabela) : m_db(QStringLiteral("TRAVA_ESTACAO"))
    {
        m_db.setParams(p);
        m_db.open();
        m_db.startTransaction();
        QSqlQuery q(m_db.handle());
        if (p.backend == Backend::Postgres)
            q.exec(QStringLiteral("LOCK TABLE ") + tabela + QStringLiteral(" IN SHARE MODE"));
        else
            q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + tabela);
        m_pid = 0;
        if (p.backend == Backend::Postgres && q.exec(QStringLiteral("SELECT pg_backend_pid()")) && q.next())
            m_pid = q.value(0).toInt();
    }
    ~TravaTabela() { libera(); }
    TravaTabela(const TravaTabela &) = delete;
    TravaTabela &operator=(const TravaTabela &) = delete;

    // The session that waits for this lock (PostgreSQL), or 0.
    int sessaoEsperando()
    {
        QSqlQuery q(m_db.handle());
        q.prepare(QStringLiteral("SELECT pid FROM pg_locks WHERE NOT granted AND :pid = ANY(pg_blocking_pids(pid))"));
        q.bindValue(QStringLiteral(":pid"), m_pid);
        return q.exec() && q.next() ? q.value(0).toInt() : 0;
    }

    void libera()
    {
        if (m_db.isOpen()) {
            if (m_db.inTransaction())
                m_db.rollback();
            m_db.close();
        }
    }

private:
    Database m_db;
    int m_pid = 0;
};

// A second workstation does `operacao` (the test `filtro` names) and meets the lock on
// `tabela` in the middle of its transaction; it is killed there (SIGKILL) and, on
// PostgreSQL, another one has its session ended by the server there and goes on. Each time
// `retrato` reads what it did before.
inline void estacaoTravadaNadaMuda(const ConnectionParams &p, const QString &tabela, const QString &filtro,
                                   const QString &operacao, const std::function<QString()> &retrato)
{
    const QString antes = retrato();
    QStringList modos{QStringLiteral("SIGKILL")};
    if (p.backend == Backend::Postgres)
        modos << QStringLiteral("sessão encerrada");
    for (const QString &modo : modos) {
        SCOPED_TRACE(modo.toStdString());
        SegundaEstacao outra;
        const bool mata = modo == QLatin1String("SIGKILL");
        {
            TravaTabela trava(p, tabela);
            ASSERT_TRUE(outra.iniciaContraTrava(p, filtro, operacao, [&trava] { return trava.sessaoEsperando(); }))
                << outra.saida();
            if (mata) {
                ASSERT_TRUE(outra.mata()) << outra.saida();
            } else {
                encerraSessao(p, outra.pidServidor());
            }
        }
        if (!mata) {
            EXPECT_TRUE(outra.segue()) << outra.saida();
            EXPECT_TRUE(outra.disse("RESULTADO FALHOU")) << outra.saida();
        }
        EXPECT_EQ(retrato(), antes);
    }
}

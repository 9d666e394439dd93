#pragma once
// The agency of the approval tests: the account engine's small agency plus the logged-in
// user, the entry types of commissions, IRRF and advertising, and a recorder that notes
// whether a transaction was open at every box and question.

#include "support/account_fixture.h"
#include "support/second_workstation.h"

#include "contracts/approvals/approval_support.h"
#include "core/services/data_module.h"
#include "core/services/session.h"

#include "platform/db/query.h"

#include <memory>
#include <stdexcept>

class ApprovalsDbTest : public AccountEngineDbTest
{
protected:
    void SetUp() override
    {
        AccountEngineDbTest::SetUp();
        hoje = usaDataDoServidor();
        m_usuario = gPesIsnUsuario;
        gPesIsnUsuario = 9;
        m_crsLoc = gCrsIsnLoc;
        m_crsVen = gCrsIsnVen;
        gCrsIsnLoc = 3;
        gCrsIsnVen = 3;
        recorder->transactionOpen = [] { return DM_GER->DB.inTransaction(); };
        rows().person(9).name(QStringLiteral("OPERADOR"));
        rows().row(QStringLiteral("TAB_USU")).set(QStringLiteral("USU_ISN"), 5).set(QStringLiteral("PES_ISN"), 9)
            .set(QStringLiteral("USU_NOM"), QStringLiteral("OPERADOR")).insert();
        rows().entryType(10).name(QStringLiteral("ANÚNCIOS")).category(0);
        rows().entryType(18).name(QStringLiteral("COMISSÃO A RECEBER")).category(0);
        rows().entryType(19).name(QStringLiteral("COMISSÃO A PAGAR")).category(0);
        rows().person(50).name(QStringLiteral("DONA UM"));
        rows().person(51).name(QStringLiteral("EMPRESA DONA")).legal();
    }

    void TearDown() override
    {
        for (const RecordedMessage &m : recorder->messages)
            EXPECT_FALSE(m.question && m.inTransaction) << "asked inside a transaction: " << m.text.toStdString();
        gAntesConfirmacaoOperacao = nullptr;
        if (m_outraSessao) {
            m_outraSessao->close();
            m_outraSessao.reset();
        }
        gPesIsnUsuario = m_usuario;
        gCrsIsnLoc = m_crsLoc;
        gCrsIsnVen = m_crsVen;
        AccountEngineDbTest::TearDown();
    }

    // Rows of a statement as one text, for before/after comparisons.
    QString tabelas(const QStringList &consultas)
    {
        QStringList t;
        for (const QString &c : consultas)
            t << textoConsulta(c);
        return t.join(QStringLiteral(" || "));
    }

    QString um(const QString &sql) { return textoConsulta(sql); }

    // A failure in the last step before the commit.
    void falhaAoConfirmar()
    {
        gAntesConfirmacaoOperacao = [] { throw std::runtime_error("falha simulada"); };
    }

    // The server ends this test's connection in the last step before the commit, as an
    // administrator or a restart would (PostgreSQL: from a second session).
    void conexaoEncerradaAoConfirmar()
    {
        const int pid = textoConsulta(QStringLiteral("SELECT pg_backend_pid()")).toInt();
        m_outraSessao = std::make_unique<Database>(QStringLiteral("OUTRA_SESSAO_APROVACAO"));
        m_outraSessao->setParams(db().params());
        m_outraSessao->open();
        gAntesConfirmacaoOperacao = [pid] {
            gAntesConfirmacaoOperacao = nullptr;
            Query q(QStringLiteral("OUTRA_SESSAO_APROVACAO"));
            q.sql(QStringLiteral("SELECT pg_terminate_backend(:pPid)"));
            q.param(QStringLiteral("pPid")) = pid;
            q.open();
        };
    }
    // A new connection, to read what the server kept.
    void reconecta()
    {
        db().close();
        db().open();
    }

    // A second workstation does `operacao` (see StoppedWorkstationDbTest) and stops right
    // before its commit; it is killed there (SIGKILL) and, on PostgreSQL, another one has its
    // session ended by the server there and goes on. Each time the rows `consultas` read are
    // as before.
    void estacaoParadaNadaMuda(const QString &operacao, const QStringList &consultas)
    {
        const QString antes = tabelas(consultas);
        QStringList modos{QStringLiteral("SIGKILL")};
        if (backend() == Backend::Postgres)
            modos << QStringLiteral("sessão encerrada");
        for (const QString &modo : modos) {
            SCOPED_TRACE(modo.toStdString());
            SegundaEstacao outra;
            ASSERT_TRUE(outra.inicia(db().params(), QStringLiteral("StoppedWorkstationDbTest.*"), operacao)) << outra.saida();
            if (modo == QLatin1String("SIGKILL")) {
                ASSERT_TRUE(outra.mata()) << outra.saida();
            } else {
                encerraSessao(db().params(), outra.pidServidor());
                EXPECT_TRUE(outra.segue()) << outra.saida();
                EXPECT_TRUE(outra.disse("RESULTADO FALHOU")) << outra.saida();
            }
            EXPECT_EQ(tabelas(consultas), antes);
        }
    }

    QStringList perguntas() const
    {
        QStringList t;
        for (const RecordedMessage &m : recorder->messages)
            if (m.question)
                t << m.text;
        return t;
    }
    QStringList caixas() const
    {
        QStringList t;
        for (const RecordedMessage &m : recorder->messages)
            if (!m.question)
                t << m.text;
        return t;
    }
    QList<int> tiposEventos()
    {
        QList<int> t;
        for (const auto &e : eventos())
            t << e.first;
        return t;
    }

    QDate hoje;

private:
    int m_usuario = 0, m_crsLoc = 0, m_crsVen = 0;
    std::unique_ptr<Database> m_outraSessao;
};

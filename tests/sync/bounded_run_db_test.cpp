// The main job when the database does not cooperate: a table another session holds fails
// its module within the bound and the run goes on and ends false; every failed module has
// its line in the run log; an error met on every row of a module is logged once with its
// count.

#include "extract_fixture.h"
#include "support/ftp_server.h"

#include "platform/settings/private_settings.h"
#include "sync/extract_accounts.h"
#include "sync/extract_movements.h"
#include "sync/extract_people.h"
#include "sync/extract_properties.h"

#include <QElapsedTimer>
#include <QRegularExpression>

namespace {

const QString kUser = QStringLiteral("ftpzorvan");

int countOf(const QString &text, const QString &part)
{
    return int(text.count(part));
}

// Hands every report on to the test's reporter and lets the test act on a log line.
class WatchingReporter : public UpdateReporter
{
public:
    WatchingReporter(UpdateReporter &to, std::function<void(const QString &)> onLine)
        : m_to(to), m_onLine(std::move(onLine)) {}
    void RegistraLog(const QString &line) override
    {
        m_to.RegistraLog(line);
        m_onLine(line);
    }
    void MostraStatus(const QString &text) override { m_to.MostraStatus(text); }
    void IniciaProgresso(int n) override { m_to.IniciaProgresso(n); }
    void AvancaProgresso(int n) override { m_to.AvancaProgresso(n); }

private:
    UpdateReporter &m_to;
    std::function<void(const QString &)> m_onLine;
};

} // namespace

class BoundedRunDbTest : public ExtractDbTest
{
protected:
    void SetUp() override
    {
        ExtractDbTest::SetUp();
        loadDemoAgency();
        fgCarregaParametros();
        CarregaCnpjAdministradora();
        registerAllExtracts();
    }
    void TearDown() override
    {
        unregisterAllExtracts();
        if (other) {
            other->close();
            other.reset();
        }
        ftp.reset();
        for (const QString &t : hidden)
            exec(QStringLiteral("ALTER TABLE ") + t + QStringLiteral("_OCULTA RENAME TO ") + t);
        ExtractDbTest::TearDown();
    }

    void startFtp()
    {
        ftp = std::make_unique<FtpServer>();
        ftp->addAccount(FtpServer::Account(kUser, QStringLiteral("Senha-Espera-Limitada-5521")));
        ASSERT_TRUE(ftp->start()) << ftp->error().toStdString();
        ftp->makeDir(kCnpj);
        ftp->exportAsBiServer(kUser);
    }

    // The connection again with a bound of `seconds`, as db/statement_timeout gives it.
    void boundWaits(int seconds)
    {
        ConnectionParams p = db().params();
        p.statementTimeoutSeconds = seconds;
        db().close();
        db().setParams(p);
        db().open();
    }

    void onOtherSession(const QString &sql)
    {
        if (!other) {
            other = std::make_unique<Database>(QStringLiteral("OUTRA_SESSAO"));
            other->setParams(db().params());
            other->open();
        }
        Query q(QStringLiteral("OUTRA_SESSAO"));
        q.sql(sql);
        q.execSql();
    }

    void hideTable(const QString &table)
    {
        exec(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" RENAME TO ") + table + QStringLiteral("_OCULTA"));
        hidden << table;
    }

    std::unique_ptr<Database> other;
    std::unique_ptr<FtpServer> ftp;
    QStringList hidden;
};

TEST_F(BoundedRunDbTest, ATableAnotherSessionHoldsFailsItsModuleWithinTheBoundAndTheRunGoesOnAndEndsFalse)
{
    startFtp();
    // People and receivables on; the receivables read the accounts another session holds.
    exec(QStringLiteral("UPDATE TAB_ZRV SET ZRV_TIP_PES = 1, ZRV_TIP_ATU_IMO = 0, ZRV_TIP_CTA_REC = 1, "
                        "ZRV_TIP_CTA_PAG = 0, ZRV_TIP_CRS = 0"));
    boundWaits(1);
    if (backend() == Backend::Postgres) {
        onOtherSession(QStringLiteral("BEGIN"));
        onOtherSession(QStringLiteral("LOCK TABLE TAB_CCO IN ACCESS EXCLUSIVE MODE"));
    }
    // The embedded engine locks the whole file: the other program takes it once the people
    // are sent.
    WatchingReporter watching(reporter, [this](const QString &line) {
        if (backend() == Backend::Sqlite && !other && line.startsWith(QStringLiteral("Arquivo pessoas.csv")))
            onOtherSession(QStringLiteral("BEGIN EXCLUSIVE"));
    });
    QElapsedTimer t;
    t.start();
    UpdateRun run(watching);
    EXPECT_FALSE(run.executa());
    EXPECT_LT(t.elapsed(), 30000);
    if (other)
        onOtherSession(QStringLiteral("ROLLBACK"));

    const QString log = reporter.log.join(u'\n');
    EXPECT_TRUE(logStartingWith(QStringLiteral("--- Contas a receber atualizadas")).isEmpty()) << log.toStdString();
    const QStringList failures = logStartingWith(QStringLiteral("--- Erro atualizando "));
    ASSERT_FALSE(failures.isEmpty()) << log.toStdString();
    if (backend() == Backend::Postgres) {
        // Every module that reads the accounts meets the lock (the people's lookups read them
        // too); each fails on its own and the run goes on to the next.
        const QStringList receivables = logStartingWith(QStringLiteral("--- Erro atualizando contas a receber: "));
        ASSERT_EQ(receivables.size(), 1) << log.toStdString();
        EXPECT_TRUE(receivables.first().contains(QStringLiteral("timeout"))) << log.toStdString();
        EXPECT_FALSE(ftp->list(kCnpj).contains(QStringLiteral("receber.csv")));
    } else {
        EXPECT_EQ(logStartingWith(QStringLiteral("--- pessoas atualizadas com sucesso -----")).size(), 1) << log.toStdString();
        EXPECT_EQ(ftp->list(kCnpj), QStringList{QStringLiteral("pessoas.csv")});
    }
}

// Every module on and the accounts held by another session: each module meets the lock at
// most about once (never once per person or per property), fails with its run-log line and
// the next starts; the whole run ends false within a small multiple of the bound.
TEST_F(BoundedRunDbTest, ALockHeldForTheWholeRunBoundsTheRunNotEachRow)
{
    if (backend() != Backend::Postgres)
        GTEST_SKIP() << "the embedded engine locks the whole file: no module reads past the first statement";
    startFtp();
    exec(QStringLiteral("UPDATE TAB_ZRV SET ZRV_TIP_PES = 1, ZRV_TIP_ATU_IMO = 1, ZRV_TIP_CTA_REC = 1, "
                        "ZRV_TIP_CTA_PAG = 1, ZRV_TIP_CRS = 1"));
    const int pessoas = scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_PES")).toInt();
    const int imoveis = scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_IMO")).toInt();
    ASSERT_GT(pessoas + imoveis, 20);
    const int bound = 2;
    boundWaits(bound);
    onOtherSession(QStringLiteral("BEGIN"));
    onOtherSession(QStringLiteral("LOCK TABLE TAB_CCO IN ACCESS EXCLUSIVE MODE"));
    QElapsedTimer t;
    t.start();
    UpdateRun run(reporter);
    EXPECT_FALSE(run.executa());
    const qint64 ms = t.elapsed();
    onOtherSession(QStringLiteral("ROLLBACK"));
    const QString log = reporter.log.join(u'\n');
    // Five modules, each meeting the lock about once, and the machine's own slowness.
    EXPECT_LT(ms, (8 * bound + 10) * 1000) << log.toStdString();
    const QStringList failures = logStartingWith(QStringLiteral("--- Erro atualizando "));
    for (const QString &modulo : {QStringLiteral("pessoas"), QStringLiteral("imóveis"), QStringLiteral("contas a receber")})
        EXPECT_EQ(failures.filter(QStringLiteral("--- Erro atualizando ") + modulo + QStringLiteral(": ")).size(), 1)
            << modulo.toStdString() << "\n" << log.toStdString();
    EXPECT_TRUE(logStartingWith(QStringLiteral("--- pessoas atualizadas")).isEmpty()) << log.toStdString();
    EXPECT_FALSE(ftp->list(kCnpj).contains(QStringLiteral("pessoas.csv")));
}

TEST_F(BoundedRunDbTest, EveryModuleThatFailsWritesOneLineToTheRunLog)
{
    startFtp();
    hideTable(QStringLiteral("TAB_TGR"));   // receivables, payables and movements read it
    UpdateRun run(reporter);
    EXPECT_FALSE(run.executa());
    const QString log = reporter.log.join(u'\n');
    const QStringList failures = logStartingWith(QStringLiteral("--- Erro atualizando "));
    ASSERT_EQ(failures.size(), 3) << log.toStdString();
    EXPECT_TRUE(failures[0].startsWith(QStringLiteral("--- Erro atualizando contas a receber: "))) << log.toStdString();
    EXPECT_TRUE(failures[1].startsWith(QStringLiteral("--- Erro atualizando contas a pagar: "))) << log.toStdString();
    EXPECT_TRUE(failures[2].startsWith(QStringLiteral("--- Erro atualizando centro de resultado: "))) << log.toStdString();
    for (const QString &f : failures)
        EXPECT_TRUE(f.contains(QStringLiteral("TAB_TGR"), Qt::CaseInsensitive)) << f.toStdString();
}

TEST_F(BoundedRunDbTest, AnErrorMetOnEveryRowOfAModuleIsLoggedOnceWithItsCount)
{
    const int properties = scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_IMO")).toInt();
    ASSERT_GT(properties, 2);
    // The rent of every property reads the payment plans.
    hideTable(QStringLiteral("TAB_PLC"));
    UpdateRun run(reporter);
    EXPECT_FALSE(run.AtualizaImoveis());
    const QString log = systemLog();
    // The first property's line, then, at the module's end, one line with the count of the
    // others (every property's rent was asked for).
    EXPECT_EQ(countOf(log, QStringLiteral("Erro calculando reajuste do imovel (")), 2) << log.toStdString();
    static const QRegularExpression count(QStringLiteral(
        " O erro a seguir se repetiu mais (\\d+) vez\\(es\\) em imoveis \\(linhas iguais omitidas\\): Erro calculando reajuste do imovel \\("));
    const QRegularExpressionMatch m = count.match(log);
    ASSERT_TRUE(m.hasMatch()) << log.toStdString();
    EXPECT_GE(m.captured(1).toInt(), 2);
    EXPECT_LT(m.captured(1).toInt(), properties);
    // The other failure of the module, its own line, is written as always.
    EXPECT_EQ(countOf(log, QStringLiteral("Erro gravando dados de imoveis .. ")), 1) << log.toStdString();
}

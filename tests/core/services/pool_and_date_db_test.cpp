/*
 * Borrows and returns pooled queries, and reads the server date through its cache, checking the
 * counters, messages and log lines each path leaves. The pool tests fill the pool, dirty a query
 * or throw through a guard, then expect the count of lent queries back at zero. The date tests
 * replace the machine clock, and on the embedded engine the server clock too, with lambdas over
 * two fixture fields, so a test moves time by assigning a field. Where the program would end,
 * ui::ProgramEnded is thrown, which lets the test go on and inspect the exit code.
 */
#include "support/db_fixture.h"

#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"

#include <QDir>
#include <QFile>

namespace {

// Gives an empty string when the day's file cannot be opened, so a missing log shows up as a
// failed content check. The date picks the file, so a line written under another day is not found.
QString readLog(const QString &dir, const QDate &date)
{
    QFile f(dir + fgNomeArquivoLog(date));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll());
}

} // namespace

class PoolDbTest : public DbTest {};

TEST_F(PoolDbTest, TwentyNestedBorrowingsSucceedAndTheTwentyFirstEndsTheProgram)
{
    std::vector<Query *> lent;
    for (int i = 0; i < kQueriesAuxiliares; ++i)
        lent.push_back(fgPegaQueryAuxiliar());
    // The loop runs to the constant, while this literal pins its value: changing
    // kQueriesAuxiliares fails here.
    EXPECT_EQ(fgQueriesEmUso(), 20);
    try {
        fgPegaQueryAuxiliar();
        FAIL() << "the program did not end";
    } catch (const ui::ProgramEnded &e) {
        EXPECT_EQ(e.exitCode, kSaidaPoolEsgotado);
    }
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->messages.front().text,
              QStringLiteral("Erro! Queries Auxiliares Inexistentes. Encerrando o programa."));
    EXPECT_EQ(recorder->messages.front().icon, ui::Icon::None);
    EXPECT_TRUE(readLog(workDir(), fgPegaDataServidor())
                    .contains(QStringLiteral("Erro! Queries Auxiliares Inexistentes. Encerrando o programa.")));
    // The refused request must not have been counted: giving back the twenty real loans has to
    // bring the count from 20 to exactly 0.
    for (Query *q : lent)
        fgLiberaQueryAuxiliar(q);
    EXPECT_EQ(fgQueriesEmUso(), 0);
}

TEST_F(PoolDbTest, AQueryGivenBackIsHandedOutClean)
{
    // Borrowed without a guard so that the pointer stays known after the return and can be
    // compared with the next loan.
    Query *q = fgPegaQueryAuxiliar();
    q->sql(QStringLiteral("SELECT PES_ISN FROM TAB_PES WHERE PES_ISN = :pIsn"));
    q->param(QStringLiteral("pIsn")) = 1;
    q->open();
    q->requestLive = true;
    q->setDatabaseName(QStringLiteral("OUTRA"));
    fgLiberaQueryAuxiliar(q);
    {
        // The inner block ends the guard's life before the count is read below; otherwise one
        // query would still be lent.
        PoolQuery again;
        // The same object must come back, or the checks that follow would look at a query that was
        // never dirtied.
        EXPECT_EQ(again.get(), q);
        EXPECT_TRUE(again->sqlText().isEmpty());
        EXPECT_FALSE(again->active());
        EXPECT_FALSE(again->requestLive);
        EXPECT_EQ(again->databaseName(), QStringLiteral("VELMARO"));
        // The value 1 bound before the return must be gone, even when the parameter is asked for
        // by its old name.
        EXPECT_FALSE(again->param(QStringLiteral("pIsn")).isSet());
    }
    EXPECT_EQ(fgQueriesEmUso(), 0);
}

TEST_F(PoolDbTest, AGuardGivesTheQueryBackWhenAnErrorLeavesTheRoutine)
{
    try {
        // Unwinding destroys the guard before the handler is entered, so the query is already back
        // when the count is read.
        PoolQuery q;
        q->sql(QStringLiteral("SELECT * FROM TAB_NAO_EXISTE"));
        q->open();
    } catch (const DbError &) {
    }
    EXPECT_EQ(fgQueriesEmUso(), 0);
}

TEST_F(PoolDbTest, OpenTransactionTestNeverReconnects)
{
    // This query stays open while the transaction state is asked for: a reconnection would close
    // its cursor, which the active check would reveal.
    Query open;
    open.sql(QStringLiteral("SELECT COUNT(*) AS N FROM TAB_PES"));
    open.open();
    EXPECT_FALSE(fgHaTransacoesAtivas());
    EXPECT_TRUE(open.active());
    EXPECT_TRUE(db().isOpen());
    db().startTransaction();
    EXPECT_TRUE(fgHaTransacoesAtivas());
    db().rollback();
    EXPECT_FALSE(fgHaTransacoesAtivas());
}

class ServerDateDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The lambdas read the fields at each call, so a later assignment to local or server takes
        // effect without installing the clock again.
        fgDefineRelogioLocal([this] { return local; });
        if (backend() == Backend::Sqlite)
            setSqliteServerClock([this] { return server; });
    }
    QDateTime local = QDateTime(QDate(2026, 3, 10), QTime(9, 0, 0));
    QDateTime server = QDateTime(QDate(2026, 3, 10), QTime(9, 30, 15));
};

TEST_F(ServerDateDbTest, ReadsTheServerOncePerLocalDay)
{
    // A real server gives today's date, so the machine clock must show today as well; with
    // differing dates the reading is not kept and the count would pass 1.
    if (backend() != Backend::Sqlite)
        local = QDateTime::currentDateTime();
    const QDate first = fgPegaDataServidor();
    EXPECT_EQ(fgLeiturasDataServidor(), 1);
    fgPegaDataServidor();
    fgPegaDataServidor();
    EXPECT_EQ(fgLeiturasDataServidor(), 1);
    if (backend() != Backend::Sqlite)
        return;
    EXPECT_EQ(first, QDate(2026, 3, 10));
    // After local midnight the server is read again.
    local = QDateTime(QDate(2026, 3, 11), QTime(0, 0, 5));
    server = QDateTime(QDate(2026, 3, 11), QTime(0, 0, 30));
    EXPECT_EQ(fgPegaDataServidor(), QDate(2026, 3, 11));
    EXPECT_EQ(fgLeiturasDataServidor(), 2);
}

TEST_F(ServerDateDbTest, AWrongLocalDateReadsTheServerEveryCall)
{
    if (backend() != Backend::Sqlite)
        GTEST_SKIP() << "the server clock is played by the embedded engine";
    // The server's date never equals the local one here, so no reading counts as today's and three
    // calls make three reads.
    local = QDateTime(QDate(2020, 1, 1), QTime(9, 0, 0));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(fgPegaDataServidor(), QDate(2026, 3, 10));
    EXPECT_EQ(fgLeiturasDataServidor(), 3);
}

TEST_F(ServerDateDbTest, StampsTakeTheServerDateAndItsTimeOfDayWithoutTouchingTheClock)
{
    if (backend() != Backend::Sqlite)
        GTEST_SKIP() << "the server clock is played by the embedded engine";
    local = QDateTime(QDate(2026, 3, 10), QTime(9, 0, 0));
    // The first stamp of the day already carries the server's time of day.
    EXPECT_EQ(fgDataHoraServidor(), QDateTime(QDate(2026, 3, 10), QTime(9, 30, 15)));
    EXPECT_EQ(fgCarimbo(), QStringLiteral("10/03/2026 09:30"));
    // Only the machine clock moves, by one hour, while the server field stays at 09:30:15. The
    // result 10:30:15 therefore comes from the kept difference of 30 min 15 s added to 10:00:00,
    // not from a fresh reading.
    local = local.addSecs(3600);
    EXPECT_EQ(fgHoraLocal(), QTime(10, 30, 15));
    EXPECT_EQ(fgDataHoraServidor(), QDateTime(QDate(2026, 3, 10), QTime(10, 30, 15)));
}

TEST_F(ServerDateDbTest, AnUnreadableServerDateEndsTheProgramWithCode200)
{
    // A closed connection makes the reading fail on whichever engine is in use, so this test needs
    // no skip.
    db().close();
    try {
        fgPegaDataServidor();
        FAIL() << "the program did not end";
    } catch (const ui::ProgramEnded &e) {
        EXPECT_EQ(e.exitCode, kSaidaDataServidor);
    }
    const RecordedMessage &m = recorder->last();
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("Problemas Na Sincronização de Datas !!!\rSistema não pode Continuar")));
    EXPECT_EQ(m.caption, QStringLiteral("Atenção"));
    EXPECT_EQ(m.icon, ui::Icon::Error);
    // Never a second read. No server date is known yet, so the line goes to the day's log of
    // the machine's date with the machine's stamp, never to a log of 01/01/1990.
    EXPECT_EQ(fgLeiturasDataServidor(), 1);
    const QString log = readLog(workDir(), QDate(2026, 3, 10));
    EXPECT_TRUE(log.contains(QStringLiteral("10/03/2026 09:00Problemas Na Sincronizacao de Datas !!! "))) << log.toStdString();
    EXPECT_FALSE(QFile::exists(workDir() + fgNomeArquivoLog(QDate(1990, 1, 1))));
}

TEST_F(ServerDateDbTest, OnceTheServerDateIsKnownALaterFailureStampsWithIt)
{
    if (backend() != Backend::Sqlite)
        GTEST_SKIP() << "the server clock is played by the embedded engine";
    local = QDateTime(QDate(2026, 3, 9), QTime(23, 59, 0));
    server = QDateTime(QDate(2026, 3, 9), QTime(23, 59, 30));
    // This successful reading supplies the date that the later failure falls back on.
    EXPECT_EQ(fgPegaDataServidor(), QDate(2026, 3, 9));
    // The next local day the server cannot be read: the stamp keeps the date known before.
    local = QDateTime(QDate(2026, 3, 10), QTime(9, 0, 0));
    db().close();
    EXPECT_THROW(fgPegaDataServidor(), ui::ProgramEnded);
    // The stamp mixes two sources: the date is the last one known from the server, 09/03, and the
    // time is the machine's new 09:00. The file is chosen by the same old date.
    const QString log = readLog(workDir(), QDate(2026, 3, 9));
    EXPECT_TRUE(log.contains(QStringLiteral("09/03/2026 09:00Problemas Na Sincronizacao de Datas !!! "))) << log.toStdString();
}

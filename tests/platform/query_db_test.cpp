/*
 * Checks what callers of the database layer may rely on. Two plain tests cover the rewriting of
 * named parameters and the splitting of a schema script, with no connection; the others run on the
 * fixture's connection and mostly drive a Query. A Query takes its text by sql(), then its values
 * by param(), then runs with open() when rows are wanted or execSql() when none are, and the same
 * object may be given a new text afterwards. Where engines differ, the expected value or the text
 * is chosen by backend().
 */
#include "support/db_fixture.h"

#include "platform/db/dialect.h"
#include "platform/db/query.h"
#include "platform/db/schema_loader.h"
#include "platform/db/transaction.h"
#include "platform/text/accents.h"

#include <QScopeGuard>
#include <ctime>

TEST(PositionalSql, RewritesNamesOutsideQuotesAndComments)
{
    // A colon starts a parameter only in plain SQL: the one in the quoted text, the one in the
    // quoted identifier, the double colon of the cast and the one in the comment all stay. The
    // line break ends the comment, so :pA after it is rewritten.
    const PositionalSql p = toPositional(QStringLiteral(
        "SELECT ':pNao', \"x:y\", a::int FROM T -- :pComent\nWHERE A = :pA AND (B = :pa OR C = :pB2) AND D = 1"));
    EXPECT_EQ(p.sql, QStringLiteral(
        "SELECT ':pNao', \"x:y\", a::int FROM T -- :pComent\nWHERE A = ? AND (B = ? OR C = ?) AND D = 1"));
    // One name per question mark, in the order of the marks, so that values can be bound by
    // position. Names are folded to upper case, which makes :pA and :pa the same parameter, listed
    // twice because it is bound twice.
    EXPECT_EQ(p.names, QStringList({QStringLiteral("PA"), QStringLiteral("PA"), QStringLiteral("PB2")}));
}

TEST(SchemaScript, MapsTypesPerEngineAndKeepsFunctionBodies)
{
    // Semicolons and type words inside quoted text must neither split a statement nor be mapped.
    // The literal '$$$$-$$' holds three $$ markers, an odd number: a splitter that took them for
    // the start and end of function bodies would be left inside one and join the next statement to
    // this one.
    const QString script = QStringLiteral(
        "-- comment\nCREATE TABLE TAB_X (\n X_DAT DATETIME,\n X_FOT BLOB,\n X_OBS TEXT\n);\n"
        "INSERT INTO TAB_X (X_OBS) VALUES ('TEXT; BLOB');\n"
        "INSERT INTO TAB_X (X_OBS) VALUES ('$$$$-$$');\n"
        "CREATE FUNCTION f() RETURNS INT AS $$\n SELECT 1;\n$$ LANGUAGE sql;\n");
    const QStringList pg = schema::statements(Backend::Postgres, script);
    // Stops the test here on a wrong split, since the lines below index up to pg[3].
    ASSERT_EQ(pg.size(), 4);
    EXPECT_TRUE(pg[0].contains(QStringLiteral("X_DAT TIMESTAMP")));
    EXPECT_TRUE(pg[0].contains(QStringLiteral("X_FOT BYTEA")));
    EXPECT_EQ(pg[1], QStringLiteral("INSERT INTO TAB_X (X_OBS) VALUES ('TEXT; BLOB')"));
    EXPECT_EQ(pg[2], QStringLiteral("INSERT INTO TAB_X (X_OBS) VALUES ('$$$$-$$')"));
    // The semicolon after SELECT 1 lies between the two $$ marks, so it belongs to the function
    // body and does not end the statement.
    EXPECT_TRUE(pg[3].contains(QStringLiteral("SELECT 1;")));
    const QStringList ms = schema::statements(Backend::SqlServer, script);
    EXPECT_TRUE(ms[0].contains(QStringLiteral("X_OBS VARCHAR(MAX)")));
    // SQLite keeps the declared types as they are. The full comparison also shows that the leading
    // comment and the closing semicolon are not part of the statement.
    EXPECT_EQ(schema::statements(Backend::Sqlite, script)[0],
              QStringLiteral("CREATE TABLE TAB_X (\n X_DAT DATETIME,\n X_FOT BLOB,\n X_OBS TEXT\n)"));
}

class QueryDbTest : public DbTest
{
protected:
    void insertPerson(int isn, const QVariant &name)
    {
        Query q;
        q.sql(QStringLiteral("INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (:pIsn, :pNom)"));
        q.param(QStringLiteral("pIsn")) = isn;
        // A null name is bound with clear(), so that the column holds a real null and not a text.
        // The tests on folding and on forward-only reads depend on that difference.
        if (name.isNull())
            q.param(QStringLiteral("pNom")).clear();
        else
            q.param(QStringLiteral("pNom")) = name.toString();
        q.execSql();
    }
};

TEST_F(QueryDbTest, NamedParameterUsedTwiceBindsAtBothPlaces)
{
    insertPerson(1, QStringLiteral("ANA"));
    insertPerson(2, QStringLiteral("BIA"));
    Query q;
    // With pIsn = 1 the two places select 1 and 1 + 1 = 2, so both rows come back only if the
    // single value reaches both marks.
    q.sql(QStringLiteral("SELECT PES_ISN FROM TAB_PES WHERE PES_ISN = :pIsn OR PES_ISN = :pIsn + 1 ORDER BY PES_ISN"));
    q.param(QStringLiteral("pIsn")) = 1;
    q.open();
    EXPECT_EQ(q.recordCount(), 2);
    // Column names are matched without regard to case: the same column is asked for in lower case
    // here and in upper case below.
    EXPECT_EQ(q.field(QStringLiteral("pes_isn")).asInteger(), 1);
    q.next();
    EXPECT_EQ(q.field(QStringLiteral("PES_ISN")).asInteger(), 2);
    q.next();
    EXPECT_TRUE(q.eof());
}

// An error the engine meets after handing out the first rows fails the statement: the rows
// read so far are no result (an extract would be written short and sent as complete).
TEST_F(QueryDbTest, AnErrorAfterTheFirstRowsFailsTheStatement)
{
    for (int isn = 1; isn <= 3; ++isn)
        insertPerson(isn, QStringLiteral("P%1").arg(isn));
    // abs() of the smallest 64-bit integer overflows on every engine: here on the third row.
    const QString sql = QStringLiteral("SELECT PES_ISN, ABS(2 - PES_ISN - 9223372036854775807) AS X FROM TAB_PES");
    // The expression gives -9223372036854775806 for row 1, -9223372036854775807 for row 2 and
    // -9223372036854775808 for row 3, whose absolute value has no 64-bit form. The text is opened
    // first without a parameter and then with one, as both must fail alike.
    Query adHoc;
    adHoc.sql(sql);
    EXPECT_THROW(adHoc.open(), DbError);
    // After the failure the query is closed and counts no rows, so a caller that catches the error
    // cannot go on with the two rows that were good.
    EXPECT_FALSE(adHoc.active());
    EXPECT_EQ(adHoc.recordCount(), 0);

    Query prepared;
    prepared.sql(sql + QStringLiteral(" WHERE PES_ISN >= :pDe"));
    prepared.param(QStringLiteral("pDe")) = 1;
    EXPECT_THROW(prepared.open(), DbError);
    EXPECT_EQ(prepared.recordCount(), 0);

    // The statement stays usable once the rows no longer fail.
    exec(QStringLiteral("DELETE FROM TAB_PES WHERE PES_ISN = 3"));
    // Opened again with neither sql() nor param() called: the text and pDe = 1 survive the failed
    // open, and rows 1 and 2 are left to read.
    prepared.open();
    EXPECT_EQ(prepared.recordCount(), 2);
}

TEST_F(QueryDbTest, NullsReadAsEmptyZeroAndTheZeroDate)
{
    exec(QStringLiteral("INSERT INTO TAB_CCO (CCO_ISN) VALUES (1)"));
    Query q;
    q.sql(QStringLiteral("SELECT CCO_SIG, CCO_DAT_VEN, CCO_VAL_ORI FROM TAB_CCO"));
    q.open();
    EXPECT_TRUE(q.field(QStringLiteral("CCO_SIG")).isNull());
    // A null and an empty QString compare equal, so this line proves only that the text is empty;
    // isNull() above is what tells a null column from an empty one.
    EXPECT_EQ(q.field(QStringLiteral("CCO_SIG")).asString(), QString());
    EXPECT_EQ(q.field(QStringLiteral("CCO_VAL_ORI")).asCurrency(), Currency());
    EXPECT_EQ(q.field(QStringLiteral("CCO_VAL_ORI")).asInteger(), 0);
    EXPECT_TRUE(isZeroDate(q.field(QStringLiteral("CCO_DAT_VEN")).asDateTime()));
    // An unknown column is an error, not a null, so a misspelt name cannot pass for a missing
    // value.
    EXPECT_THROW(q.field(QStringLiteral("NAO_EXISTE")), DbError);
}

TEST_F(QueryDbTest, MoneyAndDatesRoundTripExactly)
{
    Query q;
    q.sql(QStringLiteral("INSERT INTO TAB_CCO (CCO_ISN, CCO_DAT_VEN, CCO_VAL_ORI) VALUES (1, :pDat, :pVal)"));
    q.param(QStringLiteral("pDat")) = QDateTime(QDate(2026, 2, 28), QTime(10, 5, 7));
    q.param(QStringLiteral("pVal")) = Currency::fromRaw(123456789012345);
    q.execSql();
    // YEAR() and MONTH() are not built into PostgreSQL or SQLite, so this text also proves that
    // both names work on the engine in use. The same Query takes the new text, with parameters of
    // its own.
    q.sql(QStringLiteral("SELECT CCO_DAT_VEN, CCO_VAL_ORI, YEAR(CCO_DAT_VEN) AS ANO, MONTH(CCO_DAT_VEN) AS MES "
                         "FROM TAB_CCO WHERE CCO_VAL_ORI > :pMin AND CCO_DAT_VEN >= :pDe"));
    q.param(QStringLiteral("pMin")) = Currency::fromUnits(1000);
    // A bare date bound as a parameter stands for the start of that day, so the row of 10:05:07
    // passes the >= test.
    q.param(QStringLiteral("pDe")) = QDate(2026, 2, 28);
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(QStringLiteral("CCO_DAT_VEN")).asDateTime(), QDateTime(QDate(2026, 2, 28), QTime(10, 5, 7)));
    EXPECT_EQ(q.field(QStringLiteral("CCO_DAT_VEN")).asString(), QStringLiteral("28/02/2026 10:05:07"));
    EXPECT_EQ(q.field(QStringLiteral("ANO")).asInteger(), 2026);
    EXPECT_EQ(q.field(QStringLiteral("MES")).asInteger(), 2);
    if (backend() == Backend::Postgres) { // SQLite keeps money as a double: exact to about 15 digits
        EXPECT_EQ(q.field(QStringLiteral("CCO_VAL_ORI")).asCurrency().raw(), 123456789012345);
    } else {
        // Compares the raw amounts as doubles and allows a difference of 2 in the last digit, for
        // an engine that does not keep all fifteen digits.
        EXPECT_NEAR(double(q.field(QStringLiteral("CCO_VAL_ORI")).asCurrency().raw()), 123456789012345.0, 2.0);
    }
}

// A program whose time zone is not the server's keeps the dates it writes: the same day and
// time come back, and a day bound as a parameter selects that day.
TEST_F(QueryDbTest, DatesKeepTheirTimeWhenTheProgramRunsInAnotherZoneThanTheServer)
{
    // qgetenv gives a null array when TZ is not set and an empty one when it is set to nothing.
    // The guard needs the difference to put back exactly what was there.
    const QByteArray antes = qgetenv("TZ");
    // Runs on every way out of the test, a failed ASSERT included, since that returns early.
    // Without it the tests that follow in this process would run in the changed zone.
    const auto restaura = qScopeGuard([&] {
        if (antes.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", antes);
        // The order matters: the C library rereads TZ first, then the connection is opened again,
        // so that its session starts under the restored zone.
        tzset();
        db().close();
        db().open();
    });
    qputenv("TZ", "Pacific/Kiritimati");   // UTC+14: no server of ours runs there
    tzset();
    // A connection opened before the change could still carry the old zone, so it is closed and
    // opened under the new one before anything is written.
    db().close();
    db().open();

    // Made after the zone change, so it is a local time of the new zone. Were it turned into UTC
    // on the way to the column, 10:05:07 on the 28th would become 20:05:07 on the 27th.
    const QDateTime vencimento(QDate(2026, 2, 28), QTime(10, 5, 7));
    Query q;
    q.sql(QStringLiteral("INSERT INTO TAB_CCO (CCO_ISN, CCO_DAT_VEN) VALUES (1, :pDat)"));
    q.param(QStringLiteral("pDat")) = vencimento;
    q.execSql();
    q.sql(QStringLiteral("INSERT INTO TAB_CCO (CCO_ISN, CCO_DAT_VEN) VALUES (2, :pDat)"));
    q.param(QStringLiteral("pDat")) = QDate(2026, 3, 1);
    q.execSql();

    q.sql(QStringLiteral("SELECT CCO_ISN, CCO_DAT_VEN, DAY(CCO_DAT_VEN) AS DIA FROM TAB_CCO "
                         "WHERE CCO_DAT_VEN BETWEEN :pDe AND :pAte ORDER BY CCO_ISN"));
    // The range covers 28 February from 00:00:00 to 23:59:59. Row 1 lies inside it and row 2, at
    // midnight on 1 March, just outside, so a shift of a few hours in stored values or bounds can
    // change the count.
    q.param(QStringLiteral("pDe")) = QDate(2026, 2, 28);
    q.param(QStringLiteral("pAte")) = QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(QStringLiteral("CCO_ISN")).asInteger(), 1);
    EXPECT_EQ(q.field(QStringLiteral("CCO_DAT_VEN")).asString(), QStringLiteral("28/02/2026 10:05:07"));
    EXPECT_EQ(q.field(QStringLiteral("CCO_DAT_VEN")).asDateTime(), vencimento);
    // DAY() is worked out by the engine on the stored value. It would expose a shift made when
    // writing and undone when reading, which the comparisons above cannot see.
    EXPECT_EQ(q.field(QStringLiteral("DIA")).asInteger(), 28);

    q.sql(QStringLiteral("SELECT CCO_DAT_VEN FROM TAB_CCO WHERE CCO_ISN = 2"));
    q.open();
    // A value at midnight is shown as the date alone, whereas row 1 was shown with its time.
    EXPECT_EQ(q.field(QStringLiteral("CCO_DAT_VEN")).asString(), QStringLiteral("01/03/2026"));
}

TEST_F(QueryDbTest, ServerFunctionsAnswerOnEveryEngine)
{
    Query q;
    q.sql(dialect::serverNowSql(backend()));
    q.open();
    const QDateTime now = q.field(QStringLiteral("DataAtu")).asDateTime();
    // Compares the engine's clock with local time and leaves 5 seconds for the round trip. An
    // answer in another zone would be off by far more.
    EXPECT_LT(qAbs(now.secsTo(QDateTime::currentDateTime())), 5);
    q.sql(QStringLiteral("SELECT FLOOR(2.7) AS F, ") +
          dialect::diffMonths(backend(), QStringLiteral("'2025-12-31'"), QStringLiteral("'2026-01-01'")) +
          QStringLiteral(" AS M"));
    // PostgreSQL does not take a bare quoted text for a timestamp where the type is left open, so
    // the literals are typed. This replaces the text set above before it has been run.
    if (backend() == Backend::Postgres)
        q.sql(QStringLiteral("SELECT FLOOR(2.7) AS F, ") +
              dialect::diffMonths(backend(), QStringLiteral("TIMESTAMP '2025-12-31'"),
                                  QStringLiteral("TIMESTAMP '2026-01-01'")) + QStringLiteral(" AS M"));
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("F")).asInteger(), 2);
    // One day apart, but in two calendar months: the difference counts the change of month, from
    // December to January, and not whole months elapsed.
    EXPECT_EQ(q.field(QStringLiteral("M")).asInteger(), 1);
}

// The engine folds a stored name exactly as the program folds a typed one: accents off,
// letters in upper case, everything else as it is, null as null.
TEST_F(QueryDbTest, TheEngineFoldsNamesAsTheProgramDoes)
{
    // Adds to the mapped letters some that may lie outside the table, along with digits and LIKE
    // wildcards. The engine's answer is compared with foldForSearch() and not with a fixed text,
    // so the two have to agree on each character whatever the result is.
    const QString todos = searchFoldFrom() + QStringLiteral("XYZ 0-9 !%_[ ºª ß Æ Ø ŒœĀ");
    EXPECT_EQ(foldForSearch(searchFoldFrom()), searchFoldTo());
    EXPECT_EQ(foldForSearch(QStringLiteral("São José dos Campos")), QStringLiteral("SAO JOSE DOS CAMPOS"));
    EXPECT_EQ(foldForSearch(QStringLiteral("Conceição, Ñandú, ÿ")), QStringLiteral("CONCEICAO, NANDU, Y"));
    Query q;
    q.sql(QStringLiteral("SELECT ") + dialect::searchFolded(backend(), QStringLiteral(":pNome")) +
          QStringLiteral(" AS F, ") + dialect::searchFolded(backend(), QStringLiteral("PES_NOM")) +
          QStringLiteral(" AS N FROM TAB_PES WHERE PES_ISN = 1"));
    // The row can be added after sql() because the statement runs at open(). Its null name is what
    // column N folds.
    insertPerson(1, QVariant());
    q.param(QStringLiteral("pNome")) = todos;
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("F")).asString(), foldForSearch(todos));
    EXPECT_TRUE(q.field(QStringLiteral("N")).isNull());
}

TEST_F(QueryDbTest, LimitRowsReturnsAtMostN)
{
    for (int i = 1; i <= 5; ++i)
        insertPerson(i, QStringLiteral("P%1").arg(i));
    Query q;
    q.sql(dialect::limitRows(backend(), QStringLiteral("SELECT PES_ISN FROM TAB_PES ORDER BY PES_ISN DESC"), 2));
    q.open();
    EXPECT_EQ(q.recordCount(), 2);
    // The limit has to apply after the descending sort: of the rows 5 to 1 it keeps 5 and 4.
    // Cutting to two rows before sorting could leave another key in front.
    EXPECT_EQ(q.field(0).asInteger(), 5);
}

TEST_F(QueryDbTest, EngineErrorsCarryTheEngineMessage)
{
    Query q;
    q.sql(QStringLiteral("SELECT * FROM TAB_NAO_EXISTE"));
    // Caught by hand rather than with EXPECT_THROW, because the contents of the error are what is
    // being checked.
    try {
        q.open();
        FAIL() << "no error";
    } catch (const DbError &e) {
        ASSERT_FALSE(e.items().empty());
        EXPECT_NE(e.items().front().nativeCode, 0);
        // The case is ignored because PostgreSQL folds an unquoted name to lower case before it
        // reports it.
        EXPECT_TRUE(e.message().contains(QStringLiteral("tab_nao_existe"), Qt::CaseInsensitive));
    }
    q.sql(QStringLiteral("SELECT PES_ISN FROM TAB_PES WHERE PES_ISN = :pFalta"));
    // The parameter pFalta is given no value. Opening must then fail, as a null in its place would
    // quietly select nothing.
    EXPECT_THROW(q.open(), DbError);
}

TEST_F(QueryDbTest, TransactionConventionOwnsOnlyWhatItStarted)
{
    // Counts on the same connection, which also sees rows not yet committed; it is therefore
    // called only after the transaction is known to have ended.
    auto count = [this] { return scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_PES")).toInt(); };
    {
        OwnedTransaction outer(db());
        EXPECT_TRUE(outer.owns());
        insertPerson(1, QStringLiteral("A"));
        {
            OwnedTransaction inner(db());
            // A transaction is already open, so the inner object joins it without owning it. When
            // it goes out of scope uncommitted, row 2 stays pending and nothing is rolled back.
            EXPECT_FALSE(inner.owns());
            insertPerson(2, QStringLiteral("B"));
            // An inner routine that fails leaves the decision to its caller.
        }
        EXPECT_TRUE(db().inTransaction());
        {
            // Nor does it commit.
            OwnedTransaction inner(db());
            inner.commit();
            EXPECT_TRUE(db().inTransaction());
        }
        // Only the owner's commit ends the transaction, and it keeps rows 1 and 2 together.
        outer.commit();
    }
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(count(), 2);
    {
        OwnedTransaction tx(db());
        insertPerson(3, QStringLiteral("C"));
        // Leaving without commit rolls back what it owned.
    }
    EXPECT_FALSE(db().inTransaction());
    // Still 2: row 3 was written inside the transaction and went with its rollback.
    EXPECT_EQ(count(), 2);
}

TEST_F(QueryDbTest, ColumnsComeFromTheCatalogue)
{
    const QVector<ColumnInfo> cols = db().columns(QStringLiteral("TAB_PES"));
    ASSERT_GE(cols.size(), 2);
    EXPECT_EQ(cols[0].name, QStringLiteral("PES_ISN"));
    EXPECT_TRUE(cols[0].required);
    EXPECT_EQ(cols[1].name, QStringLiteral("PES_NOM"));
    EXPECT_EQ(cols[1].size, 60);
}

// Read forward only, a result gives the rows of a whole read, one at a time, while other
// statements run on the connection; what needs the whole result refuses clearly.
TEST_F(QueryDbTest, AForwardOnlyReadGivesTheRowsOfAWholeReadWhileOtherStatementsRun)
{
    // The third person has a null name, so the comparison of the two reads also covers a null
    // column.
    for (int isn = 1; isn <= 5; ++isn)
        insertPerson(isn, isn == 3 ? QVariant() : QVariant(QStringLiteral("P%1").arg(isn)));
    const QString sql = QStringLiteral("SELECT PES_ISN, PES_NOM FROM TAB_PES WHERE PES_ISN >= :pDe ORDER BY PES_ISN");

    Query inteira;
    inteira.sql(sql);
    inteira.param(QStringLiteral("pDe")) = 2;
    inteira.open();
    QStringList esperadas;
    // The reference list, from key 2 on: "2=P2", "3=", "4=P4", "5=P5".
    for (; !inteira.eof(); inteira.next())
        esperadas << inteira.field(0).asString() + u'=' + inteira.field(QStringLiteral("PES_NOM")).asString();

    Query q;
    q.setForwardOnly(true);
    q.sql(sql);
    q.param(QStringLiteral("pDe")) = 2;
    q.open();
    // The count is known while the read stands on its first row. recordCount() depends on having
    // the whole result, so it throws here instead of giving a partial figure.
    EXPECT_EQ(q.countRows(), 4);
    EXPECT_THROW(q.recordCount(), DbError);
    EXPECT_FALSE(q.isEmpty());
    q.first();   // still on the first row: allowed
    QStringList lidas;
    for (; !q.eof(); q.next()) {
        lidas << q.field(0).asString() + u'=' + q.field(QStringLiteral("PES_NOM")).asString();
        // Other statements, the same text among them, between two rows.
        Query outra;
        // The same text with another value, opened in the middle of the outer read: it must find 5
        // rows while the outer one goes on from its own place with pDe = 2. Sharing one statement
        // between them would disturb the outer read.
        outra.sql(sql);
        outra.param(QStringLiteral("pDe")) = 1;
        outra.open();
        EXPECT_EQ(outra.recordCount(), 5);
        exec(QStringLiteral("UPDATE TAB_CJG SET CJG_NOM = 'X'"));
    }
    EXPECT_EQ(lidas, esperadas);
    EXPECT_TRUE(q.eof());
    EXPECT_TRUE(q.field(1).isNull());   // past the last row: nulls
    EXPECT_THROW(q.first(), DbError);
    EXPECT_THROW(q.prior(), DbError);
    EXPECT_THROW(q.last(), DbError);

    // No row at all, and the query read whole again once the switch is off.
    q.param(QStringLiteral("pDe")) = 99;
    q.open();
    EXPECT_TRUE(q.eof());
    EXPECT_TRUE(q.isEmpty());
    // Switched while the query is still open from the empty read; the open() that follows reads
    // the whole result, so recordCount() and last() work again.
    q.setForwardOnly(false);
    q.param(QStringLiteral("pDe")) = 4;
    q.open();
    EXPECT_EQ(q.recordCount(), 2);
    q.last();
    EXPECT_EQ(q.field(0).asInteger(), 5);
}

TEST_F(QueryDbTest, AnErrorWhileReadingForwardFailsTheRead)
{
    for (int isn = 1; isn <= 3; ++isn)
        insertPerson(isn, QStringLiteral("P%1").arg(isn));
    // Overflows on the third row (see AnErrorAfterTheFirstRowsFailsTheStatement).
    Query q;
    q.setForwardOnly(true);
    q.sql(QStringLiteral("SELECT PES_ISN, ABS(2 - PES_ISN - 9223372036854775807) AS X FROM TAB_PES "
                         "WHERE PES_ISN >= :pDe ORDER BY PES_ISN"));
    q.param(QStringLiteral("pDe")) = 1;
    // The engine may report the overflow at open() or only on reaching the third row, so the
    // opening and the whole loop stand inside the check.
    EXPECT_THROW(
        {
            q.open();
            while (!q.eof())
                q.next();
        },
        DbError);
    EXPECT_FALSE(q.active());
}

// Forward-only statements are kept prepared between reads of one text: reads of the same
// text open at once each read their own rows, a statement kept from a connection that has
// closed is never used again, and a read that failed leaves the next one whole.
TEST_F(QueryDbTest, ForwardReadsOfOneTextKeepTheirStatementsApart)
{
    for (int isn = 1; isn <= 4; ++isn)
        insertPerson(isn, QStringLiteral("P%1").arg(isn));
    const QString sql = QStringLiteral("SELECT PES_ISN FROM TAB_PES WHERE PES_ISN >= :pDe ORDER BY PES_ISN");
    // Reads the keys from de upwards with a new Query on each call, so anything carried over from
    // one call to the next is kept outside the Query.
    const auto le = [&sql](int de) {
        Query q;
        q.setForwardOnly(true);
        q.sql(sql);
        q.param(QStringLiteral("pDe")) = de;
        q.open();
        QList<int> chaves;
        for (; !q.eof(); q.next())
            chaves << q.field(0).asInteger();
        return chaves;
    };
    EXPECT_EQ(le(3), QList<int>({3, 4}));

    // Two reads of the text open at the same time, each begun after the other closed one.
    Query a, b;
    for (Query *q : {&a, &b}) {
        q->setForwardOnly(true);
        q->sql(sql);
    }
    a.param(QStringLiteral("pDe")) = 1;
    a.open();
    b.param(QStringLiteral("pDe")) = 2;
    b.open();
    QList<int> deA, deB;
    // Takes one row from each read in turn. The first has four rows and the second three, so it
    // also goes on alone after the other has ended.
    while (!a.eof() || !b.eof()) {
        if (!a.eof()) {
            deA << a.field(0).asInteger();
            a.next();
        }
        if (!b.eof()) {
            deB << b.field(0).asInteger();
            b.next();
        }
    }
    EXPECT_EQ(deA, QList<int>({1, 2, 3, 4}));
    EXPECT_EQ(deB, QList<int>({2, 3, 4}));
    a.close();
    b.close();
    EXPECT_EQ(le(2), QList<int>({2, 3, 4}));

    // A read left open while its connection closes and opens again.
    Query aberta;
    aberta.setForwardOnly(true);
    aberta.sql(sql);
    aberta.param(QStringLiteral("pDe")) = 1;
    aberta.open();
    db().close();
    db().open();
    // Closed only after the connection was opened again: its statement belongs to the former
    // connection and must not be kept for the next read of this text.
    aberta.close();
    insertPerson(5, QStringLiteral("P5"));
    EXPECT_EQ(le(4), QList<int>({4, 5}));

    // A read that fails (the third row overflows), then the same text again.
    const QString falha = QStringLiteral("SELECT PES_ISN, ABS(2 - PES_ISN - 9223372036854775807) AS X FROM TAB_PES "
                                         "WHERE PES_ISN <= :pAte ORDER BY PES_ISN");
    // The second round repeats the failing text after a good read of it. In each round pAte = 4
    // reaches the row that overflows, and pAte = 2 stops before it and must give both keys.
    for (int vez = 0; vez < 2; ++vez) {
        Query q;
        q.setForwardOnly(true);
        q.sql(falha);
        q.param(QStringLiteral("pAte")) = 4;
        EXPECT_THROW(
            {
                q.open();
                while (!q.eof())
                    q.next();
            },
            DbError);
        q.param(QStringLiteral("pAte")) = 2;
        q.open();
        QList<int> chaves;
        for (; !q.eof(); q.next())
            chaves << q.field(0).asInteger();
        EXPECT_EQ(chaves, QList<int>({1, 2}));
    }
}

// The count of a statement's rows comes from a statement of its own, whatever its joins,
// order, parameters and texts.
TEST_F(QueryDbTest, TheCountOfAStatementIsReadByAStatementOfItsOwn)
{
    for (int isn = 1; isn <= 4; ++isn)
        insertPerson(isn, QStringLiteral("P%1").arg(isn));
    // Both rows point to person 1. With pAte = 3 the join then gives person 1 twice and persons 2
    // and 3 once, 4 rows in all, while the distinct case gives 1.
    exec(QStringLiteral("INSERT INTO TAB_CJG (CJG_ISN, PEF_ISN) VALUES (1, 1)"));
    exec(QStringLiteral("INSERT INTO TAB_CJG (CJG_ISN, PEF_ISN) VALUES (2, 1)"));
    const struct
    {
        const char *nome;
        const char *sql;
        int linhas;
    } casos[] = {
        {"a join that repeats a row, columns of the same name, an order",
         "SELECT P.*, C.* FROM TAB_PES P LEFT JOIN TAB_CJG C ON C.PEF_ISN = P.PES_ISN "
         "WHERE P.PES_ISN <= :pAte ORDER BY P.PES_NOM, C.CJG_ISN", 4},
        {"a parameter used twice, a sub-query",
         "SELECT PES_ISN FROM TAB_PES WHERE PES_ISN = :pAte OR PES_ISN IN "
         "(SELECT PES_ISN FROM TAB_PES WHERE PES_ISN < :pAte - 1) ORDER BY PES_ISN", 2},
        {"the words of an order in a text", "SELECT PES_ISN FROM TAB_PES WHERE PES_NOM <> 'ORDER BY X' "
                                            "AND PES_ISN <= :pAte", 3},
        {"distinct rows", "SELECT DISTINCT C.PEF_ISN FROM TAB_CJG C WHERE C.CJG_ISN <= :pAte ORDER BY C.PEF_ISN", 1},
        {"a descending order", "SELECT PES_ISN FROM TAB_PES WHERE PES_ISN > :pAte ORDER BY PES_ISN DESC", 1},
        {"no row", "SELECT PES_ISN FROM TAB_PES WHERE PES_ISN > :pAte + 10", 0},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Query q;
        q.sql(QString::fromUtf8(caso.sql));
        q.param(QStringLiteral("pAte")) = 3;
        q.open();
        // First against the rows really read, then against the fixed number, so that two counts
        // wrong in the same way do not pass.
        EXPECT_EQ(q.countRows(), q.recordCount());
        EXPECT_EQ(q.countRows(), caso.linhas);
    }
}

TEST_F(QueryDbTest, AnSqliteConnectionKeepsThePageCacheOfItsSettings)
{
    if (backend() != Backend::Sqlite)
        GTEST_SKIP() << "SQLite's own cache";
    Query q;
    q.sql(QStringLiteral("PRAGMA cache_size"));
    q.open();
    // SQLite reads a negative cache_size as an amount in KiB and not as pages: 16 * 1024 KiB is 16
    // MiB.
    EXPECT_EQ(q.field(0).asInteger(), -16 * 1024);
}

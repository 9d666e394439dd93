#include "support/lookup_db_test.h"

#include "core/accounts/result_centre_balances.h"

namespace {

class ResultCentreBalancesDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        hoje = fgPegaDataServidor();
        rows().resultCentre(1).name(QStringLiteral("LOCACAO"));
        rows().resultCentre(2).name(QStringLiteral("VENDAS"));
    }

    // The day `n` days from the server date, at midnight.
    QDateTime dia(int n) const { return hoje.addDays(n).startOfDay(); }

    // A movement of the centre: tipo 1 debit, 2 credit; value in cents.
    void movimento(int crsIsn, int n, int tipo, qint64 centavos)
    {
        rows().movement(++m_mrs).centre(crsIsn).date(dia(n).date()).value(Currency::fromCents(centavos))
            .set("MRS_TIP", tipo);
    }

    void saldoGravado(int srsIsn, int crsIsn, int n, qint64 centavos)
    {
        rows().row("TAB_SRS").set("SRS_ISN", srsIsn).set("CRS_ISN", crsIsn).set("SRS_DAT", dia(n))
            .set("SRS_VAL_SAL", Currency::fromCents(centavos));
    }

    // The stored balances of the centre, "day:value" in day order.
    QStringList saldos(int crsIsn)
    {
        QStringList out;
        Query q;
        q.sql(QStringLiteral("SELECT SRS_DAT, SRS_VAL_SAL FROM TAB_SRS WHERE CRS_ISN = :pCrs ORDER BY SRS_DAT, SRS_ISN"));
        q.param(QStringLiteral("pCrs")) = crsIsn;
        q.open();
        for (; !q.eof(); q.next())
            out << QStringLiteral("%1:%2")
                       .arg(hoje.daysTo(q.field(QStringLiteral("SRS_DAT")).asDate()))
                       .arg(q.field(QStringLiteral("SRS_VAL_SAL")).asCurrency().toPlain());
        return out;
    }

    QDate hoje;
    int m_mrs = 0;
};

TEST_F(ResultCentreBalancesDbTest, RunningBalanceOverDaysWrittenOutOfOrder)
{
    // The days' movements are written latest first, so the engine has no reason to hand
    // the days back in order.
    movimento(1, -4, 2, 2000);   // day -4: credit 20.00
    movimento(1, -5, 1, 6000);   // day -5: debits 60.00 + 40.00, credit 30.00
    movimento(1, -5, 2, 3000);
    movimento(1, -5, 1, 4000);
    movimento(1, -10, 2, 25000); // an earlier day, with its stored balance of 250.00
    saldoGravado(1, 1, -10, 25000);
    movimento(2, -5, 2, 99900);  // another centre's

    EXPECT_TRUE(fgAtualizaSaldosCentroResultado(1, dia(-5)));
    EXPECT_EQ(saldos(1), (QStringList{QStringLiteral("-10:250.00"), QStringLiteral("-5:180.00"),
                                      QStringLiteral("-4:200.00")}));
    EXPECT_TRUE(saldos(2).isEmpty());
    EXPECT_TRUE(recorder->empty());
}

TEST_F(ResultCentreBalancesDbTest, AStoredDayIsOverwrittenNotDuplicated)
{
    movimento(1, -3, 2, 10000);
    movimento(1, -2, 1, 2500);
    saldoGravado(7, 1, -3, 123400);
    EXPECT_TRUE(fgAtualizaSaldosCentroResultado(1, dia(-3)));
    EXPECT_EQ(saldos(1), (QStringList{QStringLiteral("-3:100.00"), QStringLiteral("-2:75.00")}));
    // The new day took the next key of the table.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SRS_ISN FROM TAB_SRS WHERE SRS_VAL_SAL = 75")), QStringLiteral("8"));
    // Again from the same day: the same rows.
    EXPECT_TRUE(fgAtualizaSaldosCentroResultado(1, dia(-3)));
    EXPECT_EQ(saldos(1), (QStringList{QStringLiteral("-3:100.00"), QStringLiteral("-2:75.00")}));
}

TEST_F(ResultCentreBalancesDbTest, WithoutAnEarlierStoredBalanceTheWalkStartsFromZero)
{
    movimento(1, -9, 2, 5000); // earlier movement, never stored
    movimento(1, -1, 1, 1234);
    movimento(1, 0, 2, 1000);  // today counts
    movimento(1, 3, 2, 7000);  // a future day does not
    EXPECT_TRUE(fgAtualizaSaldosCentroResultado(1, dia(-1)));
    EXPECT_EQ(saldos(1), (QStringList{QStringLiteral("-1:-12.34"), QStringLiteral("0:-2.34")}));
}

TEST_F(ResultCentreBalancesDbTest, NothingToRecompute)
{
    movimento(1, -6, 2, 5000);
    const struct
    {
        const char *what;
        int centro;
        int inicio;
    } cases[] = {
        {"no movement since the start", 1, -2},
        {"a start after today", 1, 2},
        {"a centre that does not exist", 99, -30},
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(fgAtualizaSaldosCentroResultado(c.centro, dia(c.inicio))) << c.what;
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_SRS")), QStringLiteral("0")) << c.what;
    }
}

TEST_F(ResultCentreBalancesDbTest, ADatabaseErrorIsLoggedAndShown)
{
    movimento(1, -1, 2, 5000);
    closeDatabase();
    EXPECT_FALSE(fgAtualizaSaldosCentroResultado(1, dia(-1)));
    EXPECT_EQ(fgQueriesEmUso(), 0);
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" ")));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Erro atualizando saldos de Centro de Resultado !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
}

} // namespace

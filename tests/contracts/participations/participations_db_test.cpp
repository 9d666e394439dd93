// Owners' participations: the accounts of each kind of limit, their numbering after the
// accounts already left, and the mark of an account not approved.

#include "support/account_fixture.h"
#include "support/lookup_db_test.h"

#include "contracts/participations/participations.h"
#include "core/services/query_pool.h"

namespace {

// Generates the participation accounts of one person over a property's unpaid rents and compares
// them with expected lines. SetUp provides the rents, participacao stores the one participation
// with its kind of limit, gera loads it and runs the generation, and contas turns the resulting
// TAB_CCO rows into text. The participation must be stored before gera is called. Participation
// accounts are told from the rents by TPL_ISN 23.
class ParticipationsDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        rows().person(7).name(QStringLiteral("ANA PARTICIPANTE"));
        rows().property(3).contract(10);
        rows().contract(10).unit(3);
        // Four unpaid rents, January to April 2026, and one paid in December.
        for (int m = 1; m <= 4; ++m)
            rows().account(100 + m).contract(10).property(3).due(QDate(2026, m, 10));
        // Left out twice over: it is settled, and it is due before the default start date of 1
        // January 2026.
        rows().account(100).contract(10).property(3).due(QDate(2025, 12, 10)).settlement(2);
    }

    // The key is fixed at 1, so an earlier row must be deleted before another is stored. Judging
    // by the cases below, kind 0 has no limit, 1 stops at a date and 2 at a count. An invalid date
    // is stored as null.
    void participacao(int tipo, int qtd, const QDate &limite)
    {
        rows().row(QStringLiteral("TAB_PTA")).set(QStringLiteral("PTA_ISN"), 1).set(QStringLiteral("IMO_ISN"), 3)
            .set(QStringLiteral("PES_ISN"), 7).set(QStringLiteral("PTA_PCT"), 10.0).set(QStringLiteral("PTA_QTD"), qtd)
            .set(QStringLiteral("PTA_DAT_LIM"), limite.isValid() ? CellValue(limite) : CellValue())
            .set(QStringLiteral("PTA_STA"), 2).set(QStringLiteral("PTA_TIP"), tipo).insert();
    }

    bool gera(const QDate &desde = QDate(2026, 1, 1))
    {
        Query q;
        q.sql(QStringLiteral("SELECT * FROM TAB_PTA WHERE PTA_ISN = 1"));
        q.open();
        clParticipacao p;
        EXPECT_TRUE(p.CarregaParticipacao(q));
        // The stored row holds neither name nor contract. Loading finds them through person 7 and
        // property 3, which belongs to contract 10.
        EXPECT_EQ(p.NomePessoa, QStringLiteral("ANA PARTICIPANTE"));
        EXPECT_EQ(p.IsnContrato, 10);
        return p.GeraContasParticipacao(10, desde);
    }

    // "number sign rent approved" of each participation account, by number.
    QStringList contas()
    {
        QStringList v;
        Query q;
        // Seven values come out for each account, CCO_ISN_IRRF being the key of its rent. A null
        // approval is shown as -1 and a null contract as "-", so that neither is mistaken for a
        // zero.
        q.sql(QStringLiteral("SELECT CCO_NUM, CCO_SIG, CCO_ISN_IRRF, CCO_TIP_APR, CCO_VAL_ORI, CCO_TIP_LAN, CON_ISN "
                             "FROM TAB_CCO WHERE TPL_ISN = 23 ORDER BY CCO_NUM"));
        q.open();
        for (; !q.eof(); q.next())
            v << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                     .arg(q.field(0).asInteger()).arg(q.field(1).asString()).arg(q.field(2).asInteger())
                     .arg(q.field(3).isNull() ? -1 : q.field(3).asInteger()).arg(q.field(4).asCurrency().toPlain())
                     .arg(q.field(5).asInteger()).arg(q.field(6).isNull() ? QStringLiteral("-") : QStringLiteral("x"));
        return v;
    }
};

TEST_F(ParticipationsDbTest, EachKindOfLimitGivesItsAccounts)
{
    // kind | count | limit | accounts (number, sign, rent account, approved, value, kind, contract)
    const struct { int tipo, qtd; QDate limite; QStringList esperado; } casos[] = {
        {0, 0, {}, {"1 PARTIC.01 101 0 0.00 1 -", "2 PARTIC.02 102 0 0.00 1 -", "3 PARTIC.03 103 0 0.00 1 -",
                    "4 PARTIC.04 104 0 0.00 1 -"}},
        {2, 3, {}, {"1 PARTIC.01 101 0 0.00 1 -", "2 PARTIC.02 102 0 0.00 1 -", "3 PARTIC.03 103 0 0.00 1 -"}},
        {1, 0, QDate(2026, 2, 10), {"1 PARTIC.01 101 0 0.00 1 -", "2 PARTIC.02 102 0 0.00 1 -"}},
        {1, 0, QDate(2025, 12, 31), {}},
    };
    for (const auto &c : casos) {
        // Clearing both tables frees key 1 and makes the numbering start again at 1; the rents
        // stay.
        exec(QStringLiteral("DELETE FROM TAB_PTA"));
        exec(QStringLiteral("DELETE FROM TAB_CCO WHERE TPL_ISN = 23"));
        participacao(c.tipo, c.qtd, c.limite);
        EXPECT_TRUE(gera()) << c.tipo;
        // With a count of 3, rents 101 to 103 get accounts. A limit of 10 February includes the
        // rent due on that very day, giving two. A limit before the first rent gives none and
        // still succeeds.
        EXPECT_EQ(contas(), c.esperado) << c.tipo << " " << c.qtd;
    }
    EXPECT_TRUE(recorder->empty());
}

TEST_F(ParticipationsDbTest, NumberingGoesOnAfterTheAccountsLeftAndAdvancesForEveryRent)
{
    // Earlier accounts up to number 4: one paid, one due before the start date.
    rows().account(50).payable().entryType(23).person(7).property(3).due(QDate(2025, 11, 10)).settlement(2)
        .set(QStringLiteral("CCO_NUM"), 3);
    rows().account(51).payable().entryType(23).person(7).property(3).due(QDate(2025, 12, 10))
        .set(QStringLiteral("CCO_NUM"), 4);
    // An open one from the start date on is rebuilt.
    rows().account(52).payable().entryType(23).person(7).property(3).due(QDate(2026, 1, 10))
        .set(QStringLiteral("CCO_NUM"), 5);
    // Account 52 goes before numbering, so the highest number left is 4 and the next is 5; had it
    // counted, January would have received 6. The accounts kept have no sign, which explains the
    // two blanks in their lines.
    participacao(2, 6, {});
    EXPECT_TRUE(gera());
    // Rents of January to April get 5 and 6; 7 and 8 pass the count and create nothing.
    EXPECT_EQ(contas(), QStringList({"3  0 -1 100.00 1 -", "4  0 -1 100.00 1 -", "5 PARTIC.05 101 0 0.00 1 -",
                                     "6 PARTIC.06 102 0 0.00 1 -"}));
}

TEST_F(ParticipationsDbTest, AContractWithoutUnpaidRentsOnlyDeletes)
{
    // Done before the participation accounts are added, leaving contract 10 with no unpaid rent.
    exec(QStringLiteral("UPDATE TAB_CCO SET CCO_TIP_QTD = 2 WHERE TPL_ISN = 2"));
    rows().account(52).payable().entryType(23).person(7).property(3).due(QDate(2026, 2, 10));
    rows().account(53).payable().entryType(23).person(7).property(3).due(QDate(2025, 12, 10));
    participacao(0, 0, {});
    EXPECT_TRUE(gera());
    Query q;
    q.sql(QStringLiteral("SELECT CCO_ISN FROM TAB_CCO WHERE TPL_ISN = 23 ORDER BY CCO_ISN"));
    q.open();
    ASSERT_FALSE(q.eof());
    // Account 52, due after the start date, was deleted, while 53, due in December, stays although
    // it is open.
    EXPECT_EQ(q.field(0).asInteger(), 53);
    q.next();
    EXPECT_TRUE(q.eof());
}

TEST_F(ParticipationsDbTest, AFailureIsShownAndLogged)
{
    participacao(0, 0, {});
    // Only the accounts table is missing, so the participation still loads and the failure comes
    // from the generation itself.
    const auto semCco = semTabela(QStringLiteral("TAB_CCO"));
    Query q;
    q.sql(QStringLiteral("SELECT * FROM TAB_PTA WHERE PTA_ISN = 1"));
    q.open();
    clParticipacao p;
    ASSERT_TRUE(p.CarregaParticipacao(q));
    EXPECT_FALSE(p.GeraContasParticipacao(10, QDate(2026, 1, 1)));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Erro na geração de contas de participação !!"));
    EXPECT_TRUE(loggedWithStamp(QStringLiteral("Erro na geração de contas de participação !! ")));
    // Asked after the message count has been checked, so a box shown by this call could not
    // disturb it.
    EXPECT_FALSE(fgMarcaContaNaoAprovada(1));
}

} // namespace

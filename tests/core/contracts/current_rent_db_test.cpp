// The current rent of a property: which contract counts, fixed and adjusted rents, the move
// of the date to the plan's day and to the latest open due date, the first instalment
// left out, an account already corrected as the base, the cut to cents, the contract sum,
// the insured value and a failure.

#include "support/lookup_db_test.h"

#include "core/contracts/current_rent.h"
#include "core/services/parameters.h"

namespace {

Currency money(const char *text)
{
    return *Currency::parse(QString::fromLatin1(text));
}

} // namespace

class CurrentRentDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        // Periods: 1 none (factor 1), 2 yearly. Index 1 is a level index whose level rose
        // by 4.56789 % in 2025.
        rows().row("TAB_PER").set("PER_ISN", 1).set("PER_NUM", 0);
        rows().row("TAB_PER").set("PER_ISN", 2).set("PER_NUM", 12);
        rows().row("TAB_IND").set("IND_ISN", 1).set("PER_ISN", 2).set("TPI_ISN", 0);
        rows().row("TAB_CIF").set("CIF_ISN", 1).set("IND_ISN", 1).set("CIF_DAT", QDate(2025, 1, 1)).set("CIF_VAL", 1000000.0);
        rows().row("TAB_CIF").set("CIF_ISN", 2).set("IND_ISN", 1).set("CIF_DAT", QDate(2026, 1, 1)).set("CIF_VAL", 1045678.9);
    }
    void TearDown() override
    {
        gPrmTipCalValSeg = false;
        LookupDbTest::TearDown();
    }

    // Property `imo` under rent contract `con` adjusted by the index (period `per`) from
    // `inicio`, unit value `valor`, plan day `dia` (no plan for -1).
    void adjustedLease(int imo, int con, Currency valor, int per, const QDate &inicio, int dia)
    {
        rows().contract(con).unit(imo, valor).set("CON_TIP_REJ", 1).set("IND_ISN", 1).set("PER_ISN", per)
            .set("CON_DAT_INI_COR", inicio);
        rows().property(imo).contract(con);
        if (dia >= 0)
            rows().row("TAB_PLC").set("CON_ISN", con).set("PLC_DIA", dia);
    }
    void rent(int cco, int imo, int con, int numero, const QDate &vencimento, const char *valor)
    {
        rows().account(cco).property(imo).contract(con).set("CCO_NUM", numero).due(vencimento).value(money(valor));
    }
};

TEST_F(CurrentRentDbTest, OnlyTheCurrentRentContractOfThePropertyCounts)
{
    rows().contract(1).sale().unit(1, money("500000")).set("CON_TIP_REJ", 0);
    rows().property(1).contract(1);                  // sold: no rent
    rows().property(2);                              // no current contract
    rows().contract(3).unit(3, money("1500")).set("CON_TIP_REJ", 2);
    rows().property(3).contract(3);                  // no adjustment rule: no rent
    rows().contract(4).unit(4, money("1500")).set("CON_TIP_REJ", 0);
    rows().property(4).contract(4);
    rows().contract(5).unit(5, money("900")).set("CON_TIP_REJ", 0);
    rows().property(5);                              // the unit is no longer its current contract

    const QDate d(2026, 5, 20);
    EXPECT_EQ(fgCalculaAluguelAtual(1, false, d), Currency());
    EXPECT_EQ(fgCalculaAluguelAtual(2, true, d), Currency());
    EXPECT_EQ(fgCalculaAluguelAtual(3, false, d), Currency());
    EXPECT_EQ(fgCalculaAluguelAtual(5, false, d), Currency());
    EXPECT_EQ(fgCalculaAluguelAtual(99, false, d), Currency());
    // A fixed rent is the unit's value whatever the date.
    for (const QDate &any : {QDate(2020, 1, 1), d, QDate(2040, 12, 31)})
        EXPECT_EQ(fgCalculaAluguelAtual(4, false, any), money("1500.00"));
}

TEST_F(CurrentRentDbTest, TheDateMovesToThePlansDayInItsMonth)
{
    // Without a period the factor is 1, so the rent shows which accounts the date reached:
    // 1100.00 when the date reached the corrected account, the unit's 1000.00 otherwise.
    const struct
    {
        const char *what;
        int dia;
        QDate data;
        QDate corrigida;   // due date of the account of 1100.00
        const char *esperado;
    } cases[] = {
        {"day 31 in April is the 30th", 31, QDate(2025, 4, 15), QDate(2025, 4, 30), "1100.00"},
        {"day 29 in a February of 28 days is the 28th", 29, QDate(2025, 2, 10), QDate(2025, 2, 28), "1100.00"},
        {"day 30 in February is its last day", 30, QDate(2024, 2, 10), QDate(2024, 2, 29), "1100.00"},
        {"day 20 moves a later date back", 20, QDate(2025, 6, 25), QDate(2025, 6, 21), "1000.00"},
        {"day 20 moves an earlier date forward", 20, QDate(2025, 6, 5), QDate(2025, 6, 20), "1100.00"},
        {"day 0 leaves the date", 0, QDate(2025, 4, 15), QDate(2025, 4, 16), "1000.00"},
        {"day 0 leaves the date (reached)", 0, QDate(2025, 4, 15), QDate(2025, 4, 15), "1100.00"},
        {"no plan leaves the date", -1, QDate(2025, 4, 15), QDate(2025, 4, 30), "1000.00"},
    };
    int n = 0;
    for (const auto &c : cases) {
        ++n;
        adjustedLease(n, n, money("1000"), 1, QDate(2025, 1, 1), c.dia);
        rent(100 + n, n, n, 1, QDate(2025, 1, 1), "1000");
        rent(200 + n, n, n, 2, c.corrigida, "1100");
        EXPECT_EQ(fgCalculaAluguelAtual(n, false, c.data), money(c.esperado)) << c.what;
    }
}

TEST_F(CurrentRentDbTest, WithTheSwitchTheDateFirstGoesBackToTheLatestOpenRentDueDate)
{
    adjustedLease(1, 1, money("1000"), 1, QDate(2025, 1, 1), 28);
    rent(1, 1, 1, 1, QDate(2025, 1, 10), "1000");
    rent(2, 1, 1, 2, QDate(2025, 2, 10), "1000");
    rent(3, 1, 1, 3, QDate(2025, 3, 20), "1150");
    // A cancelled account and another entry type do not move the date.
    rows().account(4).property(1).contract(1).set("CCO_NUM", 4).due(QDate(2025, 3, 1)).value(money("1000"))
        .cancelled(QDate(2025, 3, 2));
    rows().account(5).property(1).contract(1).entryType(30).due(QDate(2025, 3, 2)).value(money("80"));

    // 05/03 goes back to 10/02, then to the plan's 28/02: the account of 20/03 is not reached.
    EXPECT_EQ(fgCalculaAluguelAtual(1, true, QDate(2025, 3, 5)), money("1000.00"));
    // Without the switch 05/03 becomes 28/03, which reaches it.
    EXPECT_EQ(fgCalculaAluguelAtual(1, false, QDate(2025, 3, 5)), money("1150.00"));
    // No open due date on or before the date: the date stays.
    EXPECT_EQ(fgCalculaAluguelAtual(1, true, QDate(2024, 12, 31)), money("1000.00"));
}

TEST_F(CurrentRentDbTest, TheFirstInstalmentIsNeverTakenForACorrectedRent)
{
    adjustedLease(1, 1, money("1000"), 1, QDate(2025, 1, 1), 10);
    rent(1, 1, 1, 1, QDate(2025, 1, 10), "1200");   // a first month with extra charges
    rent(2, 1, 1, 2, QDate(2025, 2, 10), "1000");
    rent(3, 1, 1, 3, QDate(2025, 3, 10), "1000");
    EXPECT_EQ(fgCalculaAluguelAtual(1, false, QDate(2025, 6, 10)), money("1000.00"));
}

// Read for many properties at once, the first instalment is left out as well: when it is
// among the open rents read, when it was renegotiated away from them, and when a lower
// instalment read shows a rent is not the first.
TEST_F(CurrentRentDbTest, ManyPropertiesLeaveTheFirstInstalmentOutAsOnePropertyDoes)
{
    adjustedLease(1, 1, money("1000"), 1, QDate(2025, 1, 1), 10);
    rent(1, 1, 1, 1, QDate(2025, 1, 10), "1200");   // the first, above the unit value
    rent(2, 1, 1, 2, QDate(2025, 2, 10), "1000");
    adjustedLease(2, 2, money("1000"), 1, QDate(2025, 1, 1), 10);
    rows().account(20).property(2).contract(2).set("CCO_NUM", 1).due(QDate(2025, 1, 10)).value(money("1300"))
        .cancelled(QDate(2025, 1, 5));               // the first, renegotiated
    rent(21, 2, 2, 2, QDate(2025, 2, 10), "1200");
    adjustedLease(3, 3, money("1000"), 1, QDate(2025, 1, 1), 10);
    rent(30, 3, 3, 2, QDate(2025, 1, 10), "1000");
    rent(31, 3, 3, 3, QDate(2025, 2, 10), "1100");
    const QVector<int> imoveis = {1, 2, 3};
    const QHash<int, Currency> esperados = {{1, money("1000.00")}, {2, money("1200.00")}, {3, money("1100.00")}};
    for (const bool ultimoVencimento : {false, true}) {
        SCOPED_TRACE(ultimoVencimento);
        const QHash<int, Currency> alugueis = fgCalculaAlugueisAtuais(imoveis, ultimoVencimento, QDate(2025, 6, 10));
        for (const int i : imoveis) {
            EXPECT_EQ(alugueis.value(i), esperados.value(i)) << i;
            EXPECT_EQ(fgCalculaAluguelAtual(i, ultimoVencimento, QDate(2025, 6, 10)), esperados.value(i)) << i;
        }
    }
}

TEST_F(CurrentRentDbTest, TheIndexFactorIsAppliedToTheBaseAndTheResultIsCutToCents)
{
    // The level rose by 4.56789 %: 1000.00 gives 1045.6789, cut to 1045.67.
    adjustedLease(1, 1, money("1000"), 2, QDate(2025, 1, 1), -1);
    EXPECT_EQ(fgCalculaAluguelAtual(1, false, QDate(2026, 1, 15)), money("1045.67"));

    // An account already corrected to 1080.00 is the base, and the whole factor from the
    // start of correction applies to it: 1129.333212 cut to 1129.33.
    adjustedLease(2, 2, money("1000"), 2, QDate(2025, 1, 1), -1);
    rent(1, 2, 2, 1, QDate(2025, 2, 10), "1000");
    rent(2, 2, 2, 2, QDate(2025, 12, 10), "1080");
    EXPECT_EQ(fgCalculaAluguelAtual(2, false, QDate(2026, 1, 15)), money("1129.33"));

    // Before a whole period has passed the factor is 1.
    EXPECT_EQ(fgCalculaAluguelAtual(1, false, QDate(2025, 12, 31)), money("1000.00"));
}

TEST_F(CurrentRentDbTest, TheSumOfAContractCountsEveryUnitAndTheInsuredValueIsAHundredRents)
{
    rows().contract(1).unit(1, money("1045.67")).unit(2, money("800"), QDate(2025, 6, 30)).set("CON_TIP_REJ", 0);
    rows().property(1).contract(1).set("IMO_VAL_SEG", money("250000"));
    rows().property(2).contract(1);
    rows().contract(2).set("CON_TIP_REJ", 0);
    EXPECT_EQ(fgSomaAluguelAtualContrato(1), money("1845.67"));
    EXPECT_EQ(fgSomaAluguelAtualContrato(2), Currency());

    EXPECT_EQ(fgPegaValorSeguroImovel(1), money("250000"));
    EXPECT_EQ(fgPegaValorSeguroImovel(99), Currency());
    gPrmTipCalValSeg = true;
    EXPECT_EQ(fgPegaValorSeguroImovel(1), money("104567.00"));
}

TEST_F(CurrentRentDbTest, AFailureIsLoggedWithThePropertyAndTheDateAndGivesZero)
{
    rows().contract(1).unit(7, money("1500")).set("CON_TIP_REJ", 0);
    rows().property(7).contract(1);
    closeDatabase();
    EXPECT_EQ(fgCalculaAluguelAtual(7, true, QDate(2025, 3, 5)), Currency());
    EXPECT_TRUE(loggedWithStamp(QStringLiteral("Erro calculando reajuste do imóvel (7, DataBase = 05/03/2025 ) .. ")))
        << logText().toStdString();
    EXPECT_TRUE(recorder->empty());
    // The sum and the insured value let the error reach their caller.
    EXPECT_THROW(fgSomaAluguelAtualContrato(1), DbError);
    EXPECT_THROW(fgPegaValorSeguroImovel(7), DbError);
}

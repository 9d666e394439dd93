// The row builders of the tests write what they promise: defaults the readers expect,
// detail and child rows, keys made as MAX + 1, and the settlement of an account from its
// payments.

#include "support/db_fixture.h"

#include "platform/db/query.h"

// Builds rows through the chained calls of rows() and reads them back with plain SQL, so the
// expectations rest on what the tables hold. A chain needs no closing insert(): its row is in the
// database by the next statement, and insert() is called where the new key is wanted or the
// builder is a named variable. scalar() gives values as text, which is why dates are compared as
// day/month/year and numbers as strings.
class BuildersDbTest : public DbTest {};

TEST_F(BuildersDbTest, APersonGetsTheDetailRowOfItsKind)
{
    rows().person(7).name("ANA").cpf("28374651946").detail("PEF_DAT_NASC", QDate(1980, 5, 2)).spouse("JOÃO");
    rows().person(8).name("Padaria Pão Quente; Café Ltda").cnpj("38472615000193").detail("PEJ_NOM_FAN", "Pão Quente");
    // Must come after persons 7 and 8: the key is the highest one plus 1, so 8 gives 9, and the
    // default name "PESSOA 9" is made from that key.
    const int automatic = rows().person().insert();

    EXPECT_EQ(scalar("SELECT PES_NOM FROM TAB_PES WHERE PES_ISN = 7"), "ANA");
    EXPECT_EQ(scalar("SELECT PES_TIP_COD FROM TAB_PES WHERE PES_ISN = 7"), "0");
    EXPECT_EQ(scalar("SELECT PEF_DAT_NASC FROM TAB_PEF WHERE PES_ISN = 7"), "02/05/1980");
    // The spouse row hangs on PEF_ISN, the key of the detail row, so the person's key reaches it
    // only through TAB_PEF.
    EXPECT_EQ(scalar("SELECT CJG_NOM FROM TAB_CJG C JOIN TAB_PEF F ON F.PEF_ISN = C.PEF_ISN WHERE F.PES_ISN = 7"),
              "JOÃO");
    EXPECT_EQ(scalar("SELECT PES_TIP_COD FROM TAB_PES WHERE PES_ISN = 8"), "1");
    EXPECT_EQ(scalar("SELECT PEJ_NOM_FAN FROM TAB_PEJ WHERE PES_ISN = 8"), "Pão Quente");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_PEF WHERE PES_ISN = 8"), "0");
    EXPECT_EQ(automatic, 9);
    EXPECT_EQ(scalar("SELECT PES_NOM FROM TAB_PES WHERE PES_ISN = 9"), "PESSOA 9");
}

TEST_F(BuildersDbTest, ContractsAndAdministrationContractsGetTheirParties)
{
    // The order of the tenant() calls matters: the first tenant, 7, is stored with CLC_TIP_TIT 1
    // and the next, 8, with 0.
    rows().contract(3).tenant(7).tenant(8).unit(12, Currency::fromUnits(2500)).guarantor(9);
    rows().adminContract(4).owner(2, 50.0).owner(3, 50.0).property(12, Currency::fromUnits(8));

    EXPECT_EQ(scalar("SELECT CON_NOM FROM TAB_CON WHERE CON_ISN = 3"), "CTR-3");
    EXPECT_EQ(scalar("SELECT PES_ISN FROM TAB_CLC WHERE CON_ISN = 3 AND CLC_TIP_TIT = 1"), "7");
    EXPECT_EQ(scalar("SELECT PES_ISN FROM TAB_CLC WHERE CON_ISN = 3 AND CLC_TIP_TIT = 0"), "8");
    EXPECT_EQ(scalar("SELECT UNC_VAL FROM TAB_UNC WHERE CON_ISN = 3 AND IMO_ISN = 12"), "2500");
    EXPECT_EQ(scalar("SELECT PES_ISN FROM TAB_FIA WHERE CON_ISN = 3"), "9");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_PCT WHERE CTA_ISN = 4"), "2");
    // No start date was passed to property(), so this is the builder's default.
    EXPECT_EQ(scalar("SELECT IMN_DAT_INI FROM TAB_IMN WHERE CTA_ISN = 4 AND IMO_ISN = 12"), "01/01/2025");
}

TEST_F(BuildersDbTest, AnAccountIsSettledByItsValidPayments)
{
    // Each account is worth 100. Nothing paid gives 0, 40 gives 1, and 40 + 60 = 100 gives 2.
    const struct { int isn; std::vector<std::pair<int, bool>> payments; int settlement; } cases[] = {
        {1, {}, 0},
        {2, {{40, false}}, 1},
        {3, {{40, false}, {60, false}}, 2},
        {4, {{100, true}}, 0},   // a reversed payment pays nothing
    };
    for (const auto &c : cases) {
        auto account = rows().account(c.isn);
        account.value(Currency::fromUnits(100));
        for (const auto &[value, reversed] : c.payments)
            account.payment(QDate(2026, 1, 9), Currency::fromUnits(value), reversed);
        // Inserted only after the last payment is added, because the settlement is worked out from
        // all of them.
        account.insert();
    }
    for (const auto &c : cases) {
        Query q;
        q.sql("SELECT CCO_TIP_QTD, (SELECT COUNT(*) FROM TAB_PPG P WHERE P.CCO_ISN = C.CCO_ISN) AS PARTES "
              "FROM TAB_CCO C WHERE CCO_ISN = :pIsn");
        q.param("pIsn") = c.isn;
        q.open();
        EXPECT_EQ(q.field("CCO_TIP_QTD").asInteger(), c.settlement) << "account " << c.isn;
        // Reversed payments are rows too: account 4 has one part although its settlement stays 0.
        EXPECT_EQ(q.field("PARTES").asInteger(), int(c.payments.size())) << "account " << c.isn;
    }
    EXPECT_EQ(scalar("SELECT PPG_TIP_EST FROM TAB_PPG WHERE CCO_ISN = 4"), "1");
}

TEST_F(BuildersDbTest, AnyTableTakesARowOfGivenColumns)
{
    rows().row("TAB_FER").set("FER_ISN", 5).set("FER_DAT", QDate(2026, 4, 21)).set("FER_DES", "Tiradentes");
    // Only this column is overridden; ZRV_NOM_ARQ_PES keeps its default in the same row, the one
    // with key 1.
    rows().settings().set("ZRV_TIP_CRS", 0);
    // No key is given and the table is still empty, so the movement gets key 1.
    rows().movement().centre(2).debit().value(Currency::fromCents(25050));
    EXPECT_EQ(scalar("SELECT FER_DES FROM TAB_FER WHERE FER_ISN = 5"), "Tiradentes");
    EXPECT_EQ(scalar("SELECT ZRV_TIP_CRS FROM TAB_ZRV WHERE ZRV_ISN = 1"), "0");
    EXPECT_EQ(scalar("SELECT ZRV_NOM_ARQ_PES FROM TAB_ZRV WHERE ZRV_ISN = 1"), "Pessoas");
    EXPECT_EQ(scalar("SELECT MRS_TIP FROM TAB_MRS WHERE MRS_ISN = 1"), "1");
}

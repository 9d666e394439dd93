// Renegotiation copies: the copy's name in its family, the refusal while another copy is
// pending, the children copied (open units with their activities, the contract's rows) and
// the administration-contract copy.

#include "support/account_fixture.h"
#include "support/lookup_db_test.h"

#include "contracts/copies/renegotiation_copies.h"
#include "platform/db/schema_loader.h"

namespace {

// Seeds a family of rental contracts and checks what a renegotiation copy writes. familia() gives
// the tests one root contract with two copies, and CriaRenegociacao then runs on a source contract
// and reports success as a bool. The results are read back with textoConsulta, which joins columns
// with spaces and rows with " | ", so one string compares a whole result. A pending member of the
// family blocks the next copy, which is why two tests activate a copy by SQL before copying again.
// TDmRenegCTA follows the same rules for administration contracts, on its own tables.
class RenegotiationCopiesDbTest : public LookupDbTest
{
protected:
    // The family of L000010/2020: the first contract, two copies (the second active), and
    // the properties 5 (open unit with two activities), 6 (unit closed) and 7 (unit of the
    // first copy).
    void familia()
    {
        // Person 40 becomes the tenant of contract 3, so the copy has a client row to take along.
        rows().person(40).name(QStringLiteral("INQUILINO"));
        rows().contract(1).name(QStringLiteral("L000010/2020")).status(4).unit(5);
        // Both copies point at contract 1 through CON_ISN_PAI, not at each other, so the family is
        // one level deep. Unit 7 belongs to a sibling of the contract being copied.
        rows().contract(2).name(QStringLiteral("L000010/2020-R.0001")).status(4).set(QStringLiteral("CON_ISN_PAI"), 1)
            .unit(7);
        // Unit 6 carries an end date, which makes it the closed unit. The caution value of 3000 is
        // there to show up in the copy.
        rows().contract(3).name(QStringLiteral("L000010/2020-R.0002")).status(2).set(QStringLiteral("CON_ISN_PAI"), 1)
            .set(QStringLiteral("CON_VAL_CAU"), reais("3000")).tenant(40).unit(5).unit(6, reais("500"), QDate(2025, 3, 1));
        // The unit's key comes from the builder, so it has to be looked up. Both conditions are
        // needed, because contract 1 also has a unit for property 5.
        const int unidade = textoConsulta(QStringLiteral("SELECT UNC_ISN FROM TAB_UNC WHERE CON_ISN = 3 AND IMO_ISN = 5")).toInt();
        // Activities 1 and 2 get types 11 and 12, and the first is the principal one. With these
        // keys taken, the copied activities are expected as 3 and 4.
        for (int i = 1; i <= 2; ++i)
            rows().row(QStringLiteral("TAB_ATU")).set(QStringLiteral("ATU_ISN"), i).set(QStringLiteral("ATC_ISN"), 10 + i)
                .set(QStringLiteral("UNC_ISN"), unidade).set(QStringLiteral("ATU_TIP_PRIN"), i == 1 ? 1 : 0).insert();
        // One recurring item under key 1, with distinct values in its columns so that a column
        // missed by the copy shows in the comparison.
        rows().row(QStringLiteral("TAB_REC")).set(QStringLiteral("REC_ISN"), 1).set(QStringLiteral("CON_ISN"), 3)
            .set(QStringLiteral("TPL_ISN"), 9).set(QStringLiteral("REC_DES"), QStringLiteral("SEGURO FIANÇA"))
            .set(QStringLiteral("REC_VAL"), reais("45.5")).set(QStringLiteral("REC_DAT"), QDate(2025, 2, 1))
            .set(QStringLiteral("REC_TIP"), 1).insert();
        rows().row(QStringLiteral("TAB_PLC")).set(QStringLiteral("PLC_ISN"), 1).set(QStringLiteral("CON_ISN"), 3)
            .set(QStringLiteral("PLC_QTD"), 30).insert();
    }
};

// The source is the second copy, yet the new name is built on the root's name with the next
// number: after R.0001 and R.0002 comes L000010/2020-R.0003.
TEST_F(RenegotiationCopiesDbTest, TheThirdCopyOfAFamilyIsNamedAfterItsFirstContract)
{
    familia();
    TDMRenegCon dm;
    int novo = 0;
    // Keys 1 to 3 are in use, so the new contract gets 4, handed back through the second argument.
    ASSERT_TRUE(dm.CriaRenegociacao(3, novo, QDate(2026, 3, 15)));
    EXPECT_EQ(novo, 4);
    // The new contract starts with status 0 and its parent is the root 1, not the source 3. The
    // source survives only in the observation, which names R.0002. The date is the one passed in,
    // shown as day and month.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CON_NOM, CON_STA, SCN_ISN, TCN_ISN, CON_ISN_PAI, CON_DAT_PRO, CON_VAL_CAU, CON_OBS "
                                   "FROM TAB_CON WHERE CON_ISN = 4")),
              QStringLiteral("L000010/2020-R.0003 0 0 3 1 15/03 3000 Renegociação do contrato: L000010/2020-R.0002"));
    // Open units of the contract and of the family's children; the closed one stays behind.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT IMO_ISN, UNC_VAL FROM TAB_UNC WHERE CON_ISN = 4 ORDER BY IMO_ISN")),
              QStringLiteral("5 1000 | 7 1000"));
    // Activities under new keys, on the new unit.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT ATU.ATU_ISN, ATU.ATC_ISN, ATU.ATU_TIP_PRIN FROM TAB_ATU ATU "
                                   "INNER JOIN TAB_UNC UNC ON UNC.UNC_ISN = ATU.UNC_ISN WHERE UNC.CON_ISN = 4 ORDER BY ATU.ATU_ISN")),
              QStringLiteral("3 11 1 | 4 12 0"));
    // The item gets the next free key, 2, while its type, text, value, date and kind are those of
    // the source.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT REC_ISN, TPL_ISN, REC_DES, REC_VAL, REC_DAT, REC_TIP FROM TAB_REC WHERE CON_ISN = 4")),
              QStringLiteral("2 9 SEGURO FIANÇA 45.5 01/02 1"));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT PES_ISN, CLC_TIP_TIT FROM TAB_CLC WHERE CON_ISN = 4")), QStringLiteral("40 1"));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT PLC_QTD FROM TAB_PLC WHERE CON_ISN = 4")), QStringLiteral("30"));
    EXPECT_TRUE(recorder->empty());
}

// The refusal depends on the family, not on the contract being copied: contract 3 is active, but
// its sibling 9 is still pending.
TEST_F(RenegotiationCopiesDbTest, APendingCopyOfTheFamilyRefusesAnotherAndNothingIsWritten)
{
    familia();
    rows().contract(9).name(QStringLiteral("L000010/2020-R.0003")).status(1).set(QStringLiteral("CON_ISN_PAI"), 1);
    // The two counts are joined as text, so one comparison afterwards covers both contracts and
    // units.
    const QString antes = textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_CON")) + textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_UNC"));
    TDMRenegCon dm;
    int novo = 0;
    EXPECT_FALSE(dm.CriaRenegociacao(3, novo, QDate(2026, 3, 15)));
    // The output key keeps its initial 0, so a refusal cannot pass for a new contract.
    EXPECT_EQ(novo, 0);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text,
              QStringLiteral("A renegociação não pode ser realizada porque já existe outra renegociação para este contrato com "
                             "status \"Elaboração\" ou \"Proposta\"."));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_CON")) + textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_UNC")), antes);
    EXPECT_FALSE(DM_GER->DB.inTransaction());
}

TEST_F(RenegotiationCopiesDbTest, AFailureRollsBackAndWritesItsEvent)
{
    familia();
    // Taking TAB_RPE away makes the copy fail. The result is held in a variable so that the table
    // stays missing during the call.
    const auto semRpe = semTabela(QStringLiteral("TAB_RPE"));
    TDMRenegCon dm;
    int novo = 0;
    EXPECT_FALSE(dm.CriaRenegociacao(3, novo, QDate(2026, 3, 15)));
    // The three contracts of familia() are still there and the copy is not.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_CON")), QStringLiteral("3"));
    // The event has to outlast the rollback of the copy. It names the source contract, 3, both in
    // its text and in its key column.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT TVE_ISN, EVE_DES_HIS, CON_ISN FROM TAB_EVE")),
              QStringLiteral("50003 Erro Gerando Reg. Renegociacao Contrato de Locação / Venda (ISN=3) 3"));
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" erro tela dRenegCon linha 531 .. ")));
}

TEST_F(RenegotiationCopiesDbTest, TheAdministrationCopyIsNamedFromTheFirstContract)
{
    rows().person(50).name(QStringLiteral("DONO"));
    // Property 6 has an end date and property 5 has none, so only 5 is expected in the copy.
    rows().adminContract(20).set(QStringLiteral("CTA_DES"), QStringLiteral("ADM20")).owner(50).property(5)
        .property(6, Currency::fromUnits(10), QDate(2025, 6, 1));
    rows().row(QStringLiteral("TAB_CEX")).set(QStringLiteral("CEX_ISN"), 1).set(QStringLiteral("CTA_ISN"), 20).insert();
    TDmRenegCTA dm;
    // The source 20 is itself the first of its family, and the second argument is 0. The copy of a
    // copy further down passes 20 there instead.
    ASSERT_TRUE(dm.CriaRenegociacao(20, 0));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CTA_DES, CTA_STA, CTA_ISN_NEG, CTA_OBS FROM TAB_CTA WHERE CTA_ISN = 21")),
              QStringLiteral("ADM20-R.0001 0 20 Reneg. ctr.: ADM20"));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT IMO_ISN FROM TAB_IMN WHERE CTA_ISN = 21")), QStringLiteral("5"));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT PES_ISN FROM TAB_PCT WHERE CTA_ISN = 21")), QStringLiteral("50"));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_CEX WHERE CTA_ISN = 21")), QStringLiteral("1"));

    // While the copy is in elaboration the family takes no other.
    EXPECT_FALSE(dm.CriaRenegociacao(20, 0));
    // This wording has "status de" where the rental message has just "status", so the two texts
    // cannot share one constant.
    EXPECT_EQ(recorder->last().text,
              QStringLiteral("A renegociação não pode ser realizada porque já existe outra renegociação para este contrato com "
                             "status de \"Elaboração\" ou \"Proposta\"."));
    // Once active, the next copy from it is named after the first contract again.
    exec(QStringLiteral("UPDATE TAB_CTA SET CTA_STA = 2 WHERE CTA_ISN = 21"));
    // The source is now 21, but the name grows from ADM20 and gives ADM20-R.0002, not a suffix
    // added to R.0001. CTA_ISN_NEG stays at 20 as well.
    ASSERT_TRUE(dm.CriaRenegociacao(21, 20));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CTA_DES, CTA_ISN_NEG, CTA_OBS FROM TAB_CTA WHERE CTA_ISN = 22")),
              QStringLiteral("ADM20-R.0002 20 Reneg. ctr.: ADM20"));
}

TEST_F(RenegotiationCopiesDbTest, TheDemoFamilyTakesItsRecurringItemsAlong)
{
    // Contract keys now come from the demo script, so the checks below use the returned key
    // instead of a fixed number.
    schema::runFile(db(), QStringLiteral(ZORVAN_SOURCE_DIR "/db/demo/demo.sql"));
    // L000033/2026, the proposal that renegotiates L000032/2024, is still pending.
    TDMRenegCon dm;
    int novo = 0;
    EXPECT_FALSE(dm.CriaRenegociacao(33, novo, QDate(2026, 12, 10)));
    exec(QStringLiteral("UPDATE TAB_CON SET CON_STA = 2 WHERE CON_ISN = 33"));
    ASSERT_TRUE(dm.CriaRenegociacao(33, novo, QDate(2026, 12, 10)));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CON_NOM, CON_ISN_PAI FROM TAB_CON WHERE CON_ISN = %1").arg(novo)),
              QStringLiteral("L000032/2024-R.0002 32"));
    // The copy's items are compared with those of contract 33 in key order. REC_ISN is used for
    // sorting but not selected, because the copies have keys of their own.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT TPL_ISN, REC_DES, REC_VAL, REC_DAT, REC_TIP FROM TAB_REC WHERE CON_ISN = %1 "
                                   "ORDER BY REC_ISN").arg(novo)),
              textoConsulta(QStringLiteral("SELECT TPL_ISN, REC_DES, REC_VAL, REC_DAT, REC_TIP FROM TAB_REC WHERE CON_ISN = 33 "
                                   "ORDER BY REC_ISN")));
    // Two empty lists would also compare equal above, so the count proves that items were really
    // copied.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_REC WHERE CON_ISN = %1").arg(novo)), QStringLiteral("2"));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT MSC_DES FROM TAB_MSC WHERE CON_ISN = %1").arg(novo)),
              QStringLiteral("Reajuste anual pelo IGP-M em março"));
}

} // namespace

/*
 * Checks the lookups that answer questions about one contract, property or person: parties,
 * owners, dates, guarantees, deposits, tax withholding and overdue accounts. The tests share one
 * set of rows, loaded afresh by the fixture, in which contract 11 renews contract 10 and the other
 * contracts each isolate a special case. Many expectations turn on whether a lookup follows the
 * renewal to its parent or stays with the contract asked. They also fix what is returned when
 * nothing is found, which differs between routines: 0, -1, a zero date, an empty string or a
 * single blank.
 */
#include "support/lookup_db_test.h"

#include "core/contracts/lookups_contracts.h"
#include "core/services/parameters.h"

namespace {

// Midnight matters: the lookups return date-times read from rows stored at 00:00:00, and the tests
// compare them whole.
QDateTime dia(int ano, int mes, int d)
{
    return QDateTime(QDate(ano, mes, d), QTime(0, 0));
}

// Sets the "end by instalments" parameter for one test and puts it back.
class FimPelasParcelas
{
public:
    // The old value is saved before the global is overwritten. An instance needs a name in the
    // test, because an unnamed temporary would be destroyed at the end of its statement and
    // restore the parameter before the checks run.
    explicit FimPelasParcelas(bool ligado) : m_antes(gFimContratoPelasParcelas) { gFimContratoPelasParcelas = ligado; }
    // Runs however the test body is left, so a test that throws or returns early does not leak its
    // setting into the next one.
    ~FimPelasParcelas() { gFimContratoPelasParcelas = m_antes; }

private:
    bool m_antes;
};

// The key relations: contract 11 has contract 10 as parent, property 1 has had units in contracts
// 9, 10 and 11, and property 4 has 11 as its current contract although that contract's unit is on
// property 1. A changed row usually affects several tests.
class ContractLookupsDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        // The properties name contracts 10 and 11 before those rows are inserted, so this order
        // works only where foreign keys are not checked at each insert. CLC_TIP_TIT 1 marks the
        // holder among a contract's parties.
        execAll({
            "INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_TIP_COD) VALUES (1, 'ANA', 0)",
            "INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_TIP_COD) VALUES (2, 'ALFA COMERCIO LTDA', 1)",
            "INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_TIP_COD) VALUES (3, 'CARLA', 0)",
            "INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_TIP_COD) VALUES (4, 'DANIEL', 0)",
            "INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_TIP_COD) VALUES (5, 'BRUNO', 0)",
            "INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_TIP_COD) VALUES (6, 'BETA PARTICIPACOES SA', 1)",
            "INSERT INTO TAB_FIN (FIN_ISN, FIN_DES) VALUES (1, 'RESIDENCIAL')",
            "INSERT INTO TAB_FIN (FIN_ISN) VALUES (2)",
            "INSERT INTO TAB_PER (PER_ISN, PER_NOM, PER_NUM) VALUES (1, 'ANUAL', 12)",
            "INSERT INTO TAB_PER (PER_ISN, PER_NOM, PER_NUM) VALUES (2, 'MENSAL', 1)",
            "INSERT INTO TAB_PER (PER_ISN, PER_NOM, PER_NUM) VALUES (3, 'SEM REAJUSTE', 0)",
            // Administration contracts: 1 of BRUNO (and a company with no share),
            // 2 of a company alone, renegotiated from 1.
            "INSERT INTO TAB_CTA (CTA_ISN, CTA_DES) VALUES (1, 'ADM-0001')",
            "INSERT INTO TAB_CTA (CTA_ISN, CTA_DES, CTA_ISN_NEG) VALUES (2, 'ADM-0002', 1)",
            "INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (1, 1, 5, 100)",
            "INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (2, 1, 6, 0)",
            "INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (3, 2, 6, 100)",
            // Properties: 1 rented under contract 10, 2 of the company, 3 without an
            // administration contract, 4 under the renewal 11.
            "INSERT INTO TAB_IMO (IMO_ISN, CTA_ISN, CON_ISN) VALUES (1, 1, 10)",
            "INSERT INTO TAB_IMO (IMO_ISN, CTA_ISN) VALUES (2, 2)",
            "INSERT INTO TAB_IMO (IMO_ISN) VALUES (3)",
            "INSERT INTO TAB_IMO (IMO_ISN, CTA_ISN, CON_ISN) VALUES (4, 1, 11)",
            // Contract 9, older, on property 1.
            "INSERT INTO TAB_CON (CON_ISN, CON_NOM, TCN_ISN, CON_STA) VALUES (9, 'L-0009', 3, 6)",
            "INSERT INTO TAB_CLC (CLC_ISN, CON_ISN, PES_ISN, CLC_TIP_TIT) VALUES (9, 9, 1, 1)",
            "INSERT INTO TAB_UNC (UNC_ISN, CON_ISN, IMO_ISN) VALUES (9, 9, 1)",
            // Contract 10: an active lease with a yearly adjustment from 31/01/2024.
            "INSERT INTO TAB_CON (CON_ISN, CON_NOM, TCN_ISN, CON_STA, FIN_ISN, PES_ISN_IND, PER_ISN, "
            "CON_DAT_INI_COR, CON_DAT_PRO, CON_DAT_FIM_CTR, CON_TIP_FIA, CON_DAT_EMI_FIA, CON_NOM_EMI, "
            "CON_TIP_CAU, CON_VAL_CAU, CON_DES_CAU) VALUES (10, 'L-0010', 3, 2, 1, 4, 1, "
            "'2024-01-31 00:00:00', '2024-01-31 00:00:00', '2025-01-30 00:00:00', 1, '2024-01-15 00:00:00', "
            "'CARTORIO 2', 2, 12345.6, 'VEICULO')",
            "INSERT INTO TAB_CLC (CLC_ISN, CON_ISN, PES_ISN, CLC_TIP_TIT) VALUES (1, 10, 1, 0)",
            "INSERT INTO TAB_CLC (CLC_ISN, CON_ISN, PES_ISN, CLC_TIP_TIT) VALUES (2, 10, 2, 1)",
            "INSERT INTO TAB_UNC (UNC_ISN, CON_ISN, IMO_ISN, UNC_VAL, UNC_VAL_DES) VALUES (1, 10, 1, 1000, 100)",
            "INSERT INTO TAB_FIA (FIA_ISN, CON_ISN, PES_ISN) VALUES (1, 10, 3)",
            "INSERT INTO TAB_FIA (FIA_ISN, CON_ISN, PES_ISN) VALUES (2, 10, 4)",
            "INSERT INTO TAB_PLC (PLC_ISN, CON_ISN, PLC_QTD, PLC_VCT) VALUES (1, 10, 12, '2024-02-10 00:00:00')",
            // Contract 11: its renewal, adjusted monthly from 31/01/2025, with an end
            // date of its own that the parent's overrides.
            "INSERT INTO TAB_CON (CON_ISN, CON_NOM, TCN_ISN, CON_STA, CON_ISN_PAI, PER_ISN, CON_DAT_INI_COR, "
            "CON_DAT_PRO, CON_DAT_FIM_CTR, FIN_ISN) VALUES (11, 'L-0011', 3, 2, 10, 2, '2025-01-31 00:00:00', "
            "'2025-01-31 00:00:00', '2026-01-30 00:00:00', 2)",
            "INSERT INTO TAB_CLC (CLC_ISN, CON_ISN, PES_ISN, CLC_TIP_TIT) VALUES (3, 11, 4, 1)",
            "INSERT INTO TAB_UNC (UNC_ISN, CON_ISN, IMO_ISN, UNC_VAL) VALUES (2, 11, 1, 899.99)",
            "INSERT INTO TAB_FIA (FIA_ISN, CON_ISN, PES_ISN) VALUES (3, 11, 4)",
            // Contract 13: a closed sale; 14: a bare contract without period or units.
            "INSERT INTO TAB_CON (CON_ISN, CON_NOM, TCN_ISN, CON_STA) VALUES (13, 'V-0013', 2, 6)",
            "INSERT INTO TAB_CLC (CLC_ISN, CON_ISN, PES_ISN, CLC_TIP_TIT) VALUES (4, 13, 1, 1)",
            "INSERT INTO TAB_CON (CON_ISN, CON_NOM, PER_ISN, CON_DAT_FIM_CTR) VALUES (14, 'L-0014', 3, "
            "'2027-01-01 00:00:00')",
            // Income-tax cases: 16 on the company's property, 17 on a property without
            // owner, 18 paid by a natural person (on property 4); 19 monthly from
            // 31/01/2024.
            "INSERT INTO TAB_CON (CON_ISN, TCN_ISN, CON_STA) VALUES (16, 3, 2)",
            "INSERT INTO TAB_UNC (UNC_ISN, CON_ISN, IMO_ISN, UNC_VAL) VALUES (3, 16, 2, 1500)",
            "INSERT INTO TAB_CLC (CLC_ISN, CON_ISN, PES_ISN, CLC_TIP_TIT) VALUES (5, 16, 2, 1)",
            "INSERT INTO TAB_CON (CON_ISN, TCN_ISN, CON_STA) VALUES (17, 3, 2)",
            "INSERT INTO TAB_UNC (UNC_ISN, CON_ISN, IMO_ISN, UNC_VAL) VALUES (4, 17, 3, 1500)",
            "INSERT INTO TAB_CLC (CLC_ISN, CON_ISN, PES_ISN, CLC_TIP_TIT) VALUES (6, 17, 2, 1)",
            "INSERT INTO TAB_CON (CON_ISN, TCN_ISN, CON_STA) VALUES (18, 3, 2)",
            "INSERT INTO TAB_UNC (UNC_ISN, CON_ISN, IMO_ISN, UNC_VAL) VALUES (5, 18, 4, 1500)",
            "INSERT INTO TAB_CLC (CLC_ISN, CON_ISN, PES_ISN, CLC_TIP_TIT) VALUES (7, 18, 1, 1)",
            "INSERT INTO TAB_CON (CON_ISN, PER_ISN, CON_DAT_INI_COR) VALUES (19, 2, '2024-01-31 00:00:00')",
            // The credit dossier of the company, with a vehicle.
            "INSERT INTO TAB_PEC (PEC_ISN, PES_ISN) VALUES (1, 2)",
            "INSERT INTO TAB_PAT (PAT_ISN, PEC_ISN, PAT_TIP, PAT_DES_VEI, PAT_DES_PLA, PAT_DES_MOD_VEI, "
            "PAT_DAT_FAB, PAT_DES_NUM_CHASSI, PAT_DES_END, PAT_VAL_VEI) VALUES (1, 1, 2, 'CAMINHÃO', 'ABC1D23', "
            "'FH 540', 2019, '9BWZZZ377VT004251', 'RUA DAS ACÁCIAS, 10', 99999)",
        });
    }
};

// Contract 10 has two parties, person 1 with CLC_TIP_TIT 0 and person 2 with 1, and only the
// second is its holder. A contract that exists but lacks the data, such as 14 without parties or
// units, answers 0 just like the unknown contract 99, so callers cannot tell the two apart.
TEST_F(ContractLookupsDbTest, PartiesAndProperties)
{
    EXPECT_EQ(fgPegaTitularContrato(10), 2);
    EXPECT_EQ(fgPegaPessoaTitularContrato(10), 2);
    EXPECT_EQ(fgPegaTitularContrato(14), 0);
    EXPECT_EQ(fgPegaIndicadorContrato(10), 4);
    EXPECT_EQ(fgPegaIndicadorContrato(99), 0);
    EXPECT_EQ(fgPegaImovelContrato(10), 1);
    EXPECT_EQ(fgPegaImovelContrato(14), 0);
    EXPECT_EQ(fgPegaFinalidadeContrato(10), 1);
    EXPECT_EQ(fgPegaFinalidadeContrato(11), 0); // a purpose without a description
    EXPECT_EQ(fgPegaTipoContrato(13), 2);
    EXPECT_EQ(fgPegaTipoContrato(99), 0);
    EXPECT_EQ(fgPegaNomeContrato(10), QStringLiteral("L-0010"));
    EXPECT_EQ(fgPegaNomeContrato(99), QString());
    EXPECT_EQ(fgPegaContratoPai(11), 10);
    EXPECT_EQ(fgPegaContratoPai(10), 0);
    EXPECT_EQ(fgPegaCodigoContratoAdm(1), QStringLiteral("ADM-0001"));
    EXPECT_EQ(fgPegaCodigoContratoAdm(99), QString());
    // The key returned is the administration contract that number 2 was renegotiated from, read
    // from CTA_ISN_NEG.
    EXPECT_EQ(fgPegaContratoAdmNegociado(2), 1);
    EXPECT_EQ(fgPegaContratoAdmNegociado(99), 0);
}

TEST_F(ContractLookupsDbTest, ActiveContractOfAPersonIsMinusOneForGuarantorsAndFormerHolders)
{
    // Person 2 is the holder of three active contracts, 10, 16 and 17, and the smallest key is
    // returned.
    EXPECT_EQ(fgPegaContratoAtivoPessoa(2), 10); // holder of 10 and 16-18: the first
    EXPECT_EQ(fgPegaContratoAtivoPessoa(4), 11);
    EXPECT_EQ(fgPegaContratoAtivoPessoa(3), -1); // only a guarantor
    EXPECT_EQ(fgPegaContratoAtivoPessoa(1), 18); // a party of 10 but not its holder; 13 is closed
    // Removes person 1 as holder of contract 18. What remains is a party row without the holder
    // mark in contract 10 and two closed contracts, 9 and 13, none of which counts as an active
    // contract of the person.
    exec(QStringLiteral("DELETE FROM TAB_CLC WHERE CLC_ISN = 7"));
    EXPECT_EQ(fgPegaContratoAtivoPessoa(1), -1);
    // An unknown person gets the same -1 as a guarantor, so the result does not prove that the
    // person exists.
    EXPECT_EQ(fgPegaContratoAtivoPessoa(99), -1);
}

// The search goes from the contract to its property, then to the other contracts with a unit on
// it. Property 1 has 9, 10 and 11: asked for 11, the largest other key is 10, held by person 2;
// asked for 9, it is 11, held by person 4. Keys decide, not dates, so the "former" holder may come
// from a later contract.
TEST_F(ContractLookupsDbTest, FormerHolderComesFromTheOtherContractWithTheLargestKey)
{
    EXPECT_EQ(fgPegaTitularAnteriorImovel(11), 2);  // 10 rather than 9
    EXPECT_EQ(fgPegaTitularAnteriorImovel(9), 4);   // any other contract: 11 is the largest
    EXPECT_EQ(fgPegaTitularAnteriorImovel(16), 0);  // nobody else had the property
    EXPECT_EQ(fgPegaTitularAnteriorImovel(14), 0);  // no unit at all
}

// Owners are reached through the contract's unit, the property and its administration contract.
// Property 1 has BRUNO with 100 and a company with a share of 0, and that second row is enough to
// add the suffix. A property without owners gives one blank, a contract without a unit an empty
// string; callers that test for emptiness see a difference.
TEST_F(ContractLookupsDbTest, OwnersOfTheContractsProperty)
{
    expectCases({
        {"com outros", [] { return fgPegaProprietariosContrato(10, true); }, "BRUNO e Outros"},
        {"sem outros", [] { return fgPegaProprietariosContrato(10, false); }, "BRUNO"},
        {"um proprietario", [] { return fgPegaProprietariosContrato(16, true); }, "BETA PARTICIPACOES SA"},
        {"imovel sem proprietario", [] { return fgPegaProprietariosContrato(17, true); }, " "},
        {"contrato sem unidade", [] { return fgPegaProprietariosContrato(14, true); }, ""},
    });
}

TEST_F(ContractLookupsDbTest, ExtensionDateOfARenewalIsItsParents)
{
    // Asked by contract, the renewal answers with its own stored date, 31/01/2025. It is the
    // lookup by property that climbs to the parent: property 4 has contract 11 as current and gets
    // contract 10's 31/01/2024.
    EXPECT_EQ(fgPegaDataProrrogacaoContrato(11), dia(2025, 1, 31));
    EXPECT_TRUE(isZeroDate(fgPegaDataProrrogacaoContrato(99)));
    EXPECT_EQ(fgPegaDataProrrogacaoImovel(1), dia(2024, 1, 31));
    EXPECT_EQ(fgPegaDataProrrogacaoImovel(4), dia(2024, 1, 31)); // current contract 11, parent 10
    // Property 3 exists but has no current contract; the next check uses a property that does not
    // exist. Both give the zero date.
    EXPECT_TRUE(isZeroDate(fgPegaDataProrrogacaoImovel(3)));
    EXPECT_TRUE(isZeroDate(fgPegaDataProrrogacaoImovel(99)));
}

// Each step starts from the date the previous one reached, so a day cut by a short month stays
// cut. Contract 11 goes from 31/01/2025 to 28/02, 28/03 and 28/04, where counting three months
// from the start would give 30/04. The first date not before the one asked is returned, and the
// start of correction itself is not an adjustment.
TEST_F(ContractLookupsDbTest, NextAdjustmentStepsFromThePreviousDate)
{
    struct Case
    {
        int contrato;
        QDateTime data;
        QDateTime esperado;
    } cases[] = {
        {10, dia(2024, 6, 1), dia(2025, 1, 31)},   // yearly
        {10, dia(2025, 1, 31), dia(2025, 1, 31)},  // on the day itself
        {10, dia(2025, 2, 1), dia(2026, 1, 31)},
        {10, dia(2023, 1, 1), dia(2025, 1, 31)},   // never before the first adjustment
        {11, dia(2025, 2, 15), dia(2025, 2, 28)},  // monthly from the 31st ...
        {11, dia(2025, 4, 10), dia(2025, 4, 28)},  // ... stays on the 28th after February
        {19, dia(2024, 4, 1), dia(2024, 4, 29)},   // a leap year's February
        {19, dia(2024, 12, 30), dia(2025, 1, 29)}, // across the year end
    };
    for (const Case &c : cases)
        EXPECT_EQ(fgCalculaProximoReajusteContrato(c.contrato, c.data), c.esperado)
            << c.contrato << " " << c.data.toString().toStdString();

    // Steps of 0 months would stay on the same date and never reach the one asked, so such a
    // period has to be answered without stepping.
    EXPECT_TRUE(isZeroDate(fgCalculaProximoReajusteContrato(14, dia(2024, 1, 1)))); // period of 0 months
    EXPECT_TRUE(isZeroDate(fgCalculaProximoReajusteContrato(13, dia(2024, 1, 1)))); // no period
    EXPECT_TRUE(isZeroDate(fgCalculaProximoReajusteContrato(99, dia(2024, 1, 1))));
    EXPECT_EQ(fgCalculaProximoReajusteImovel(1, dia(2024, 6, 1)), dia(2025, 1, 31));
    // Here the property's current contract is used with its own monthly period, not the parent's
    // yearly one, which would give 31/01/2026. The adjustment and the end date treat renewals
    // differently.
    EXPECT_EQ(fgCalculaProximoReajusteImovel(4, dia(2025, 4, 10)), dia(2025, 4, 28));
    EXPECT_TRUE(isZeroDate(fgCalculaProximoReajusteImovel(3, dia(2024, 1, 1))));
    EXPECT_TRUE(isZeroDate(fgCalculaProximoReajusteImovel(99, dia(2024, 1, 1))));
}

TEST_F(ContractLookupsDbTest, EndDateByTermTakesTheParentsTerm)
{
    // Set explicitly, since the same lookups read the accounts instead of the stored term when the
    // parameter is on.
    FimPelasParcelas parametro(false);
    EXPECT_EQ(fgPegaDataFimContrato(10), dia(2025, 1, 30));
    // The parent's term wins even though the renewal stores a later one.
    EXPECT_EQ(fgPegaDataFimContrato(11), dia(2025, 1, 30)); // not its own 30/01/2026
    EXPECT_EQ(fgPegaDataFimContrato(14), dia(2027, 1, 1));
    EXPECT_TRUE(isZeroDate(fgPegaDataFimContrato(13)));
    EXPECT_TRUE(isZeroDate(fgPegaDataFimContrato(99)));
    EXPECT_EQ(fgPegaDataFimContratoImovel(1), dia(2025, 1, 30));
    // Property 4 leads to contract 11 and from there to contract 10, so the parent's term also
    // reaches the lookup by property.
    EXPECT_EQ(fgPegaDataFimContratoImovel(4), dia(2025, 1, 30));
    EXPECT_TRUE(isZeroDate(fgPegaDataFimContratoImovel(3)));
    EXPECT_TRUE(isZeroDate(fgPegaDataFimContratoImovel(99)));
}

// With the parameter on, a contract ends at its latest due date among entries of type 2, rent, or
// 1, sale. The lookup by property instead takes entries of other types too, but only those of the
// current contract on that very property. The rows are chosen so that the two rules give different
// dates for contract 10 and property 1.
TEST_F(ContractLookupsDbTest, EndDateByInstalmentsIsTheLastRentOrSaleDueDate)
{
    FimPelasParcelas parametro(true);
    execAll({
        "INSERT INTO TAB_CCO (CCO_ISN, CON_ISN, IMO_ISN, TPL_ISN, CCO_DAT_VEN) VALUES (1, 10, 1, 2, '2025-01-31 00:00:00')",
        "INSERT INTO TAB_CCO (CCO_ISN, CON_ISN, IMO_ISN, TPL_ISN, CCO_DAT_VEN) VALUES (2, 10, 1, 2, '2024-12-31 00:00:00')",
        // Another entry type later: not the end of the contract, but of the property's
        // accounts under it.
        "INSERT INTO TAB_CCO (CCO_ISN, CON_ISN, IMO_ISN, TPL_ISN, CCO_DAT_VEN) VALUES (3, 10, 1, 7, '2025-06-30 00:00:00')",
        // The same contract on another property: not the property's.
        "INSERT INTO TAB_CCO (CCO_ISN, CON_ISN, IMO_ISN, TPL_ISN, CCO_DAT_VEN) VALUES (4, 10, 2, 2, '2026-03-31 00:00:00')",
        "INSERT INTO TAB_CCO (CCO_ISN, CON_ISN, TPL_ISN, CCO_DAT_VEN) VALUES (5, 13, 1, '2030-05-10 00:00:00')",
    });

    // Account 4 is on property 2 but belongs to contract 10, so it counts here and moves the end
    // to 31/03/2026.
    EXPECT_EQ(fgPegaDataFimContrato(10), dia(2026, 3, 31));
    EXPECT_EQ(fgPegaDataFimContrato(13), dia(2030, 5, 10)); // sale instalments
    EXPECT_TRUE(isZeroDate(fgPegaDataFimContrato(14)));      // its term is set, but it has no instalments
    EXPECT_TRUE(isZeroDate(fgPegaDataFimContrato(11)));      // the parent's instalments are not its own
    // Account 3, of type 7, sets this date; the later account 4 is left out because it is on
    // another property.
    EXPECT_EQ(fgPegaDataFimContratoImovel(1), dia(2025, 6, 30));
    EXPECT_TRUE(isZeroDate(fgPegaDataFimContratoImovel(4)));
    EXPECT_TRUE(isZeroDate(fgPegaDataFimContratoImovel(3)));
}

// Three near-empty answers are kept apart: a period named SEM REAJUSTE, an existing contract
// without a period, which gives an empty string, and a missing contract, which gives one blank.
TEST_F(ContractLookupsDbTest, PeriodAndPlan)
{
    expectCases({
        {"anual", [] { return fgPegaPeriodoReajusteContrato(10); }, "ANUAL"},
        {"sem reajuste", [] { return fgPegaPeriodoReajusteContrato(14); }, "SEM REAJUSTE"},
        {"sem periodo", [] { return fgPegaPeriodoReajusteContrato(13); }, ""},
        {"sem contrato", [] { return fgPegaPeriodoReajusteContrato(99); }, " "},
    });
    EXPECT_EQ(fgPegaQtdParcelasContrato(10), 12);
    // The renewal has no plan row and its parent's 12 instalments are not inherited, unlike the
    // end date by term.
    EXPECT_EQ(fgPegaQtdParcelasContrato(11), 0);
    EXPECT_EQ(fgPegaVencimentoPlanoContrato(10), dia(2024, 2, 10));
    EXPECT_TRUE(isZeroDate(fgPegaVencimentoPlanoContrato(11)));
    EXPECT_TRUE(isZeroDate(fgPegaVencimentoPlanoContrato(99)));
}

TEST_F(ContractLookupsDbTest, GuaranteeInWords)
{
    EXPECT_EQ(fgPegaTipoFianca(10), 1);
    EXPECT_EQ(fgPegaTipoFianca(99), 0);
    const struct
    {
        const char *codigo;
        const char *esperado;
    } codigos[] = {{"0", "Sem fiança"}, {"1", "Fiador"},       {"2", "Seguro Fiança"},
                   {"3", "Carta Fiança"}, {"4", "Caução"},     {"9", ""}};
    for (const auto &c : codigos) {
        // Contract 14 is rewritten for each code, so one row covers the whole table of texts. Code
        // 9 stands for one without a text and must give an empty string.
        exec(QStringLiteral("UPDATE TAB_CON SET CON_TIP_FIA = %1 WHERE CON_ISN = 14").arg(QLatin1String(c.codigo)));
        EXPECT_EQ(fgDescreveTipoFianca(14), QString::fromUtf8(c.esperado)) << c.codigo;
    }
    EXPECT_EQ(fgDescreveTipoFianca(99), QStringLiteral(" "));

    // The first guarantor of contract 10 is named and the second only hinted at. The blank after
    // "outro(s)" is part of the text, so trimming it would change the result.
    expectCases({
        {"dois fiadores", [] { return fgPegaFiadoresContrato(10); }, "CARLA e outro(s) "},
        {"um fiador", [] { return fgPegaFiadoresContrato(11); }, "DANIEL"},
        {"sem fiador", [] { return fgPegaFiadoresContrato(14); }, " "},
    });
}

TEST_F(ContractLookupsDbTest, GuaranteeLetterDates)
{
    const struct
    {
        // These are SQL literals, quotes included, so that NULL can be put into the statement as a
        // bare word.
        const char *venc, *emis, *emissor, *esperado;
    } cases[] = {
        {"'2025-02-10 00:00:00'", "'2024-01-15 00:00:00'", "'CARTORIO 2'",
         "Venc.: 10/02/2025, Emis.: 15/01/2024 Emiss./Matricula: CARTORIO 2"},
        {"NULL", "'2024-01-15 00:00:00'", "'CARTORIO 2'", "Emis.: 15/01/2024 Emiss./Matricula: CARTORIO 2"},
        {"'2025-02-10 00:00:00'", "NULL", "NULL", "Venc.: 10/02/2025"},
        {"NULL", "NULL", "'MATRICULA 77'", " Emiss./Matricula: MATRICULA 77"},
        {"NULL", "NULL", "''", ""},
    };
    // The text is assembled from the parts that are present. The comma follows the expiry only
    // when an issue date comes after it, and the issuer brings its own leading blank, which
    // remains when it stands alone. An empty issuer adds nothing.
    for (const auto &c : cases) {
        exec(QStringLiteral("UPDATE TAB_CON SET CON_DAT_VEN_FIA = %1, CON_DAT_EMI_FIA = %2, CON_NOM_EMI = %3 "
                            "WHERE CON_ISN = 14")
                 .arg(QLatin1String(c.venc), QLatin1String(c.emis), QLatin1String(c.emissor)));
        EXPECT_EQ(fgDescreveDadosFianca(14), QString::fromUtf8(c.esperado)) << c.esperado;
    }
    EXPECT_EQ(fgDescreveDadosFianca(99), QStringLiteral(" "));
}

// A contract without a deposit has type 0 and a missing contract has -1, so this lookup does tell
// the two apart, unlike the guarantee type, which is 0 for a missing contract.
TEST_F(ContractLookupsDbTest, DepositInWords)
{
    EXPECT_EQ(fgPegaTipoCaucao(10), 2);
    EXPECT_EQ(fgPegaTipoCaucao(14), 0);
    EXPECT_EQ(fgPegaTipoCaucao(99), -1);
    const struct
    {
        int codigo;
        const char *esperado;
    } codigos[] = {{1, "Pecuniária"}, {2, "Automóvel"}, {3, "Imóvel"}, {4, "Titulo Cap."}, {5, "Outro"}, {0, ""}};
    // The last case leaves contract 14 with code 0, and the description of its empty deposit
    // further down is read in that state.
    for (const auto &c : codigos) {
        exec(QStringLiteral("UPDATE TAB_CON SET CON_TIP_CAU = %1 WHERE CON_ISN = 14").arg(c.codigo));
        EXPECT_EQ(fgDescreveTipoCaucao(14), QString::fromUtf8(c.esperado)) << c.codigo;
    }
    EXPECT_EQ(fgDescreveTipoCaucao(99), QStringLiteral(" "));

    // The stored 12345.6 must arrive as exactly 1234560 cents, so the comparison is made on cents
    // rather than on a floating-point value.
    EXPECT_EQ(fgPegaValorCaucao(10), Currency::fromCents(1234560));
    EXPECT_EQ(fgPegaValorCaucao(99), Currency());
    // Amounts are written with a dot for thousands and a comma for decimals. A deposit without
    // data still produces both labels, with 0,00 and nothing after the description.
    expectCases({
        {"caucao", [] { return fgDescreveCaucao(10); }, "Valor: 12.345,60, Descricao: VEICULO"},
        {"caucao vazia", [] { return fgDescreveCaucao(14); }, "Valor: 0,00, Descricao: "},
        {"sem contrato", [] { return fgDescreveCaucao(99); }, " "},
    });
}

// The asset comes from the person's credit dossier but the amount from the contract: the vehicle's
// own 99999 is not shown, and 12.345,60 is. The second argument selects the wording, since the
// single asset row is described as a vehicle for 2 and by its address for 3. Accents are removed
// from the stored text, so ACÁCIAS becomes ACACIAS.
TEST_F(ContractLookupsDbTest, PledgedAssetShowsTheContractsDepositValueWithoutAccents)
{
    expectCases({
        {"veiculo", [] { return fgDescrevePatrimonioCaucao(2, 2, 10); },
         "CAMINHAO, Placa ABC1D23, Modelo FH 540, Ano 2019, Chassi 9BWZZZ377VT004251, Valor 12.345,60"},
        {"imovel", [] { return fgDescrevePatrimonioCaucao(2, 3, 10); }, "Endereco: RUA DAS ACACIAS, 10, Valor: 12.345,60"},
        {"outro tipo", [] { return fgDescrevePatrimonioCaucao(2, 1, 10); }, ""},
        {"sem dossie", [] { return fgDescrevePatrimonioCaucao(1, 2, 10); }, " "},
    });
}

TEST_F(ContractLookupsDbTest, IncomeTaxIsWithheldFromACompanyPayingAPrivateOwnerAtLeast900)
{
    // The amount tested is the unit's value less its discount, and the limit is inclusive: 1000 -
    // 100 = 900 is enough. Contracts 16, 17 and 18 all carry 1500, well above the limit, so their
    // answers depend on the parties alone. In contract 10 the company with a share of 0 does not
    // stop BRUNO from counting as a private owner.
    const struct
    {
        int contrato;
        bool esperado;
        const char *what;
    } cases[] = {
        {10, true, "1000.00 less 100.00 of discount: exactly 900.00"},
        {11, false, "899.99"},
        {16, false, "the owner is a company"},
        {17, true, "a property without an owner counts as a private owner"},
        {18, false, "the tenant is a natural person"},
        {99, false, "no contract"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fgVerificaRetencaoIRRF(c.contrato), c.esperado) << c.what;
}

// A family is a parent contract and its renewals; here 20 is the parent of 21 and 22, while 23
// stands alone. The only account that counts is on 22, so 20 and 21 can answer true only by
// looking across the family.
TEST_F(ContractLookupsDbTest, OverdueAccountsOfTheWholeFamily)
{
    // Accounts 2, 3 and 4 fall due before account 1 on purpose. If any of them were counted, the
    // question for 10/03/2024 would be answered true.
    execAll({
        "INSERT INTO TAB_CON (CON_ISN, TCN_ISN, CON_STA) VALUES (20, 3, 9)",
        "INSERT INTO TAB_CON (CON_ISN, TCN_ISN, CON_STA, CON_ISN_PAI) VALUES (21, 3, 2, 20)",
        "INSERT INTO TAB_CON (CON_ISN, TCN_ISN, CON_STA, CON_ISN_PAI) VALUES (22, 3, 9, 20)",
        "INSERT INTO TAB_CON (CON_ISN, TCN_ISN, CON_STA) VALUES (23, 3, 2)",
        // A sibling's open rent due on 10/03/2024.
        "INSERT INTO TAB_CCO (CCO_ISN, CON_ISN, TPL_ISN, CCO_TIP_QTD, CCO_DAT_VEN) VALUES (1, 22, 2, 0, '2024-03-10 00:00:00')",
        // Earlier, but a commission payment, a settled account and a renegotiated one.
        "INSERT INTO TAB_CCO (CCO_ISN, CON_ISN, TPL_ISN, CCO_TIP_QTD, CCO_DAT_VEN) VALUES (2, 20, 19, 0, '2024-01-10 00:00:00')",
        "INSERT INTO TAB_CCO (CCO_ISN, CON_ISN, TPL_ISN, CCO_TIP_QTD, CCO_DAT_VEN) VALUES (3, 20, 2, 2, '2024-01-10 00:00:00')",
        "INSERT INTO TAB_CCO (CCO_ISN, CON_ISN, TPL_ISN, CCO_TIP_QTD, CCO_DAT_VEN, CCO_DAT_REN) VALUES "
        "(4, 21, 2, 0, '2024-02-10 00:00:00', '2024-02-20 00:00:00')",
        // Another family's.
        "INSERT INTO TAB_CCO (CCO_ISN, CON_ISN, TPL_ISN, CCO_TIP_QTD, CCO_DAT_VEN) VALUES (5, 10, 2, 0, '2020-01-10 00:00:00')",
    });

    // Overdue means due strictly before the date asked: the account of 10/03 counts from 11/03.
    // Contract 23 stays false even in 2030, although contract 10 has had an open account since
    // 2020.
    const struct
    {
        int contrato;
        QDateTime data;
        bool esperado;
    } cases[] = {
        {21, dia(2024, 3, 11), true},   // the renewal sees its sibling's account
        {20, dia(2024, 3, 11), true},   // and so does the first contract
        {22, dia(2024, 3, 11), true},
        {21, dia(2024, 3, 10), false},  // due on the day itself is not overdue yet
        {23, dia(2030, 1, 1), false},
        {99, dia(2030, 1, 1), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fgHaContasAtrasadasContrato(c.contrato, c.data), c.esperado)
            << c.contrato << " " << c.data.toString().toStdString();

    // A partly settled account is still open.
    exec(QStringLiteral("UPDATE TAB_CCO SET CCO_TIP_QTD = 1 WHERE CCO_ISN = 1"));
    EXPECT_TRUE(fgHaContasAtrasadasContrato(21, dia(2024, 3, 11)));
}

// A lookup that swallowed the error would return the same 0, blank or false as for a missing row,
// and the caller would take a failure for an answer. A sample from the different kinds of lookup
// must therefore throw.
TEST_F(ContractLookupsDbTest, DatabaseErrorsReachTheCaller)
{
    closeDatabase();
    EXPECT_THROW(fgPegaTitularContrato(10), DbError);
    EXPECT_THROW(fgPegaProprietariosContrato(10, true), DbError);
    EXPECT_THROW(fgPegaDataFimContrato(10), DbError);
    EXPECT_THROW(fgCalculaProximoReajusteContrato(10, dia(2024, 1, 1)), DbError);
    EXPECT_THROW(fgDescrevePatrimonioCaucao(2, 2, 10), DbError);
    EXPECT_THROW(fgVerificaRetencaoIRRF(10), DbError);
    EXPECT_THROW(fgHaContasAtrasadasContrato(10, dia(2024, 1, 1)), DbError);
    // The exceptions leave the lookups halfway, so this shows that the queries they had taken were
    // released on the way out.
    EXPECT_EQ(fgQueriesEmUso(), 0);
}

} // namespace

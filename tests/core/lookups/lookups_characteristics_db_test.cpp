/*
 * Checks, against a small seeded database, how characteristics are found by the name of their
 * descriptive and how a property's value for one becomes text. The fixture empties the global
 * lists and inserts descriptives, characteristics and property values. The tests then call the
 * loaders, which fill those globals, or the lookups, which return their answer. The last test
 * closes the database and expects DbError instead of a default result.
 */
#include "support/lookup_db_test.h"

#include "core/lookups/lookups_characteristics.h"

#include <functional>

namespace {

class CharacteristicLookupsDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        // These lists are globals that outlive a test, and a loader that finds no rows leaves its
        // list as it was, so a value from an earlier test could show through if they were not
        // cleared here.
        for (QString *lista : {&gCaracsProximidades, &gCaracsLinhaOnibus, &gCaracsQuartos, &gCaracsCondominio,
                               &gCaracsSuites, &gCaracsObservacoes})
            lista->clear();
        // The rows are chosen for their contrasts. Characteristic 12 goes in before 7, so a list
        // of "7,12" proves sorting by key and not by insertion. 21 shares its descriptive with 20
        // and 22 but has 20 as parent. 91 has no CAR_TIP. Property 1 has several values, property
        // 2 just an amount, and property 3 none.
        execAll({
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (1, 'QUARTO(S)')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (2, 'DORMITORIO(S)')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (3, 'PROXIMIDADES')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (4, 'LINHA DE ONIBUS')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (5, 'CONDOMINIO')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (6, 'OBSERVAÇOES')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (7, 'AREA')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (8, 'MOBILIADO')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (9, 'PISCINA')",
            "INSERT INTO TAB_CAR (CAR_ISN, DSC_ISN, CAR_TIP) VALUES (12, 2, 2)",
            "INSERT INTO TAB_CAR (CAR_ISN, DSC_ISN, CAR_TIP) VALUES (7, 1, 2)",
            "INSERT INTO TAB_CAR (CAR_ISN, DSC_ISN, CAR_TIP) VALUES (20, 3, 4)",
            "INSERT INTO TAB_CAR (CAR_ISN, DSC_ISN, CAR_TIP, CAR_ISN_PAI) VALUES (21, 3, 1, 20)",
            "INSERT INTO TAB_CAR (CAR_ISN, DSC_ISN, CAR_TIP) VALUES (22, 3, 1)",
            "INSERT INTO TAB_CAR (CAR_ISN, DSC_ISN, CAR_TIP) VALUES (30, 4, 4)",
            "INSERT INTO TAB_CAR (CAR_ISN, DSC_ISN, CAR_TIP) VALUES (40, 5, 1)",
            "INSERT INTO TAB_CAR (CAR_ISN, DSC_ISN, CAR_TIP) VALUES (60, 6, 4)",
            "INSERT INTO TAB_CAR (CAR_ISN, DSC_ISN, CAR_TIP) VALUES (70, 7, 5)",
            "INSERT INTO TAB_CAR (CAR_ISN, DSC_ISN, CAR_TIP) VALUES (80, 8, 1)",
            "INSERT INTO TAB_CAR (CAR_ISN, DSC_ISN, CAR_TIP) VALUES (90, 9, 3)",
            "INSERT INTO TAB_CAR (CAR_ISN, DSC_ISN) VALUES (91, 9)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_QTD) VALUES (1, 1, 7, 3)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_TIP_CON) VALUES (2, 1, 40, 1)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_TIP_CON) VALUES (3, 1, 80, 0)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_DES) VALUES (4, 1, 60, 'Vista para o mar')",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_VAL) VALUES (5, 1, 70, 1234.5)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_VAL) VALUES (6, 2, 70, 1500)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_QTD) VALUES (7, 1, 90, 2)",
        });
    }
};

TEST_F(CharacteristicLookupsDbTest, ListsHoldTheTopLevelCharacteristicsOfTheirDescriptives)
{
    fgCarregaCaracsQuartos();
    fgCarregaCaracsProximidades();
    fgCarregaCaracsLinhaOnibus();
    fgCarregaCaracsCondominio();
    fgCarregaCaracsObservacoes();
    EXPECT_EQ(gCaracsQuartos, QStringLiteral("7,12"));  // either name, by key
    EXPECT_EQ(gCaracsProximidades, QStringLiteral("20,22")); // 21 is a child
    EXPECT_EQ(gCaracsLinhaOnibus, QStringLiteral("30"));
    EXPECT_EQ(gCaracsCondominio, QStringLiteral("40"));
    EXPECT_EQ(gCaracsObservacoes, QStringLiteral("60"));
}

TEST_F(CharacteristicLookupsDbTest, AListWithoutRowsKeepsItsPreviousValue)
{
    gCaracsSuites = QStringLiteral("5,6");
    fgCarregaCaracsSuites(); // no descriptive "SUITES"
    EXPECT_EQ(gCaracsSuites, QStringLiteral("5,6"));

    gCaracsQuartos = QStringLiteral("1");
    // Both names have to go, because the room list accepts either one; with descriptive 2 left in
    // place, characteristic 12 would still be found and replace the "1".
    exec(QStringLiteral("DELETE FROM TAB_DSC WHERE DSC_ISN IN (1, 2)"));
    fgCarregaCaracsQuartos();
    EXPECT_EQ(gCaracsQuartos, QStringLiteral("1"));
}

TEST_F(CharacteristicLookupsDbTest, MembershipOfADescriptive)
{
    struct Case
    {
        int car;
        const char *descritivo;
        bool expected;
    };
    // Membership takes one exact name, so 12 fails for "QUARTO(S)" although the room list joins
    // both names. 21 fails because it has a parent, even though its descriptive matches. The text
    // with quotes must be compared as a plain value, and no descriptive bears that name.
    const Case cases[] = {
        {7, "QUARTO(S)", true},       {12, "DORMITORIO(S)", true}, {12, "QUARTO(S)", false},
        {20, "PROXIMIDADES", true},   {22, "PROXIMIDADES", true},  {21, "PROXIMIDADES", false},
        {60, "OBSERVAÇOES", true},    {99, "PROXIMIDADES", false}, {20, "NAO EXISTE", false},
        {20, "' OR '1'='1", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fgVerificaCaracDescritivo(c.car, QString::fromUtf8(c.descritivo)), c.expected)
            << c.car << " " << c.descritivo;
}

TEST_F(CharacteristicLookupsDbTest, ThePropertysValueForADescriptiveByTheKindOfCharacteristic)
{
    struct Case
    {
        int imo;
        const char *descritivo;
        const char *expected;
    };
    // CAR_TIP picks the column and its format: 2 pads IMC_QTD, so 3 gives "003"; 1 turns
    // IMC_TIP_CON into "Sim" or "Não"; 4 returns IMC_DES; 5 writes IMC_VAL with a decimal comma
    // and no trailing zeros. PISCINA is kind 3, so its stored quantity of 2 gives no text.
    const Case cases[] = {
        {1, "QUARTO(S)", "003"},                 // quantity, three digits
        {1, "CONDOMINIO", "Sim"},                // yes/no, on
        {1, "MOBILIADO", "Não"},                 // yes/no, off
        {1, "OBSERVAÇOES", "Vista para o mar"},  // text
        {1, "AREA", "1234,5"},                   // amount
        {2, "AREA", "1500"},
        {1, "PISCINA", ""},                      // a kind without a text
        {1, "PROXIMIDADES", ""},                 // no value for it
        {3, "QUARTO(S)", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fgPegaCaracImovelDescritivo(c.imo, QString::fromUtf8(c.descritivo)), QString::fromUtf8(c.expected))
            << c.imo << " " << c.descritivo;
}

TEST_F(CharacteristicLookupsDbTest, DescriptiveAndKindOfACharacteristic)
{
    EXPECT_EQ(fgPegaDescritivoCarac(7), QStringLiteral("QUARTO(S)"));
    EXPECT_EQ(fgPegaDescritivoCarac(99), QString());
    EXPECT_EQ(fgPegaTipoCarac(70), 5);
    // The two results must stay distinct: 0 means the characteristic exists with a null CAR_TIP,
    // -1 means there is no such row.
    EXPECT_EQ(fgPegaTipoCarac(91), 0); // no kind stored
    EXPECT_EQ(fgPegaTipoCarac(99), -1);
}

TEST_F(CharacteristicLookupsDbTest, DatabaseErrorsReachTheCaller)
{
    // With the connection closed, a lookup that swallowed the error would return an empty text,
    // false or -1 and look like a missing row.
    closeDatabase();
    EXPECT_THROW(fgCarregaCaracsQuartos(), DbError);
    EXPECT_THROW(fgVerificaCaracDescritivo(7, QStringLiteral("QUARTO(S)")), DbError);
    EXPECT_THROW(fgPegaCaracImovelDescritivo(1, QStringLiteral("QUARTO(S)")), DbError);
    EXPECT_THROW(fgPegaDescritivoCarac(7), DbError);
    EXPECT_THROW(fgPegaTipoCarac(7), DbError);
}

} // namespace

/*
 * Checks the text built to advertise a property: a five-line ad and two one-paragraph lists of
 * characteristics, one limited to published items. SetUp stores three properties of the same type,
 * from fully described to having nothing published, and the tests compare whole strings, so
 * separators, order and number formats are part of the contract. The ad also depends on the global
 * gUsaCodigoEspecialImovel, which the fixture resets around the tests. The last test shows what
 * the output arguments hold after a database failure.
 */
#include "support/lookup_db_test.h"

#include "core/lookups/property_ad.h"
#include "core/services/parameters.h"

namespace {

class PropertyAdDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        // The flag is global and one test turns it on, so it is reset both here and in TearDown;
        // otherwise the expected code line would depend on which test ran before.
        gUsaCodigoEspecialImovel = false;
        // For property 42, four rows must stay out of the ad: CHURRASQUEIRA has CAR_TIP_NET 0,
        // VARANDA has mark 0, GARAGEM has quantity 0, and characteristic 20 belongs to type 2
        // while the property is of type 1. ARMARIOS and JANELAS are children, of QUARTOS and
        // VISTA, and their IMC_NUM_SEQ says which occurrence of the parent they belong to.
        execAll({
            "INSERT INTO TAB_LOG (LOG_ISN, LOG_DES, LOG_DES_TIP) VALUES (1, 'DAS FLORES', 'R')",
            "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES) VALUES (1, 'APARTAMENTO')",
            "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES) VALUES (2, 'CASA')",
            "INSERT INTO TAB_IMO (IMO_ISN, LOG_ISN, IMO_DES_LOG, IMO_NUM_END, IMO_DES_COM, TIM_ISN, IMO_VAL_ALU, "
            "IMO_VAL_ARE, IMO_COD_ESP) VALUES (42, 1, 'DAS FLORES', '200', 'BL A', 1, 1234567.8, 120.5, 'AP-7')",
            "INSERT INTO TAB_IMO (IMO_ISN, TIM_ISN, IMO_VAL_ALU, IMO_VAL_ARE) VALUES (43, 1, 900, 60)",
            "INSERT INTO TAB_IMO (IMO_ISN, TIM_ISN) VALUES (44, 1)",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (1, 'QUARTOS')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (2, 'PISCINA')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (3, 'PISO')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (4, 'VISTA')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (5, 'AREA PRIVATIVA')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (7, 'ARMARIOS')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (8, 'CHURRASQUEIRA')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (9, 'VARANDA')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (10, 'GARAGEM')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (11, 'JANELAS')",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP, CAR_TIP_NET) VALUES (10, 1, 1, 2, 1)",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP, CAR_TIP_NET) VALUES (11, 1, 2, 1, 1)",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP, CAR_TIP_NET) VALUES (12, 1, 3, 3, 1)",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP, CAR_TIP_NET) VALUES (13, 1, 4, 4, 1)",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP, CAR_TIP_NET, CAR_DES_UNI) "
            "VALUES (14, 1, 5, 5, 1, 'm2')",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP, CAR_TIP_NET, CAR_ISN_PAI) VALUES (15, 1, 7, 1, 1, 10)",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP, CAR_TIP_NET) VALUES (16, 1, 8, 1, 0)",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP, CAR_TIP_NET) VALUES (17, 1, 9, 1, 1)",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP, CAR_TIP_NET) VALUES (18, 1, 10, 2, 1)",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP, CAR_TIP_NET, CAR_ISN_PAI) VALUES (19, 1, 11, 2, 1, 13)",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP, CAR_TIP_NET) VALUES (20, 2, 2, 1, 1)",
            "INSERT INTO TAB_DCA (DCA_ISN, CAR_ISN, DCA_DES) VALUES (5, 12, 'Granito')",
            "INSERT INTO TAB_DCA (DCA_ISN, CAR_ISN, DCA_DES) VALUES (6, 12, 'Madeira')",
            // property 42: every kind, children of a quantity and of a text, and rows that add nothing
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_QTD) VALUES (1, 42, 10, 2)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_TIP_CON) VALUES (2, 42, 11, 1)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, DCA_ISN) VALUES (3, 42, 12, 5)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_DES) VALUES (4, 42, 13, 'Mar')",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_VAL) VALUES (5, 42, 14, 85.5)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_TIP_CON, IMC_NUM_SEQ) VALUES (6, 42, 15, 1, 2)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_TIP_CON) VALUES (7, 42, 16, 1)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_TIP_CON) VALUES (8, 42, 17, 0)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_QTD) VALUES (9, 42, 18, 0)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_QTD, IMC_NUM_SEQ) VALUES (10, 42, 19, 3, 1)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_TIP_CON) VALUES (11, 42, 20, 1)",   // another type
            // property 43: two bedrooms and a pool
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_QTD) VALUES (20, 43, 10, 2)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_TIP_CON) VALUES (21, 43, 11, 1)",
            // property 44: only what is not published
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_TIP_CON) VALUES (30, 44, 16, 1)",
        });
    }

    void TearDown() override
    {
        gUsaCodigoEspecialImovel = false;
        LookupDbTest::TearDown();
    }
};

TEST_F(PropertyAdDbTest, TheFiveLinesOfTheAd)
{
    // Starts with an entry so that the comparison fails if the ad is appended to the list instead
    // of replacing it.
    QStringList linhas{QStringLiteral("antes")};
    ASSERT_TRUE(fgMontaAnuncioImovel(42, linhas));
    // The code is the key padded to six digits, 42 giving 000042. In the last line top-level items
    // come first and children follow with EM and the parent's name. ARMARIOS has sequence 2 under
    // a counted parent, so it reads EM 2º QUARTOS; JANELAS has quantity 3 and sequence 1 under the
    // text item VISTA, and no ordinal is shown. PISO takes its text from the chosen option,
    // DCA_ISN 5, Granito.
    const QStringList esperado{
        QStringLiteral("R. DAS FLORES, 200 BL A"),
        QStringLiteral("Aluguel: R$ 1.234.567,80"),
        QStringLiteral(" - Área 120,50 m2 "),
        QStringLiteral(" - Código: 000042"),
        QStringLiteral("Características: 2 QUARTOS, PISCINA, PISO: Granito, VISTA Mar, AREA PRIVATIVA 85,5m2, "
                       "ARMARIOS EM 2º QUARTOS, 3 JANELAS EM VISTA"),
    };
    EXPECT_EQ(linhas, esperado);

    gUsaCodigoEspecialImovel = true;
    // Reuses the filled list on purpose: had the new lines been appended, index 3 would still show
    // 000042.
    ASSERT_TRUE(fgMontaAnuncioImovel(42, linhas));
    EXPECT_EQ(linhas.value(3), QStringLiteral(" - Código: AP-7"));
}

TEST_F(PropertyAdDbTest, AdCharacteristicsLine)
{
    struct Case
    {
        int imo;
        const char *expected;
    };
    // A property with nothing to publish, or one that does not exist, is not a failure: the call
    // returns true with five lines, and the last keeps its bare heading.
    const Case cases[] = {
        {43, "Características: 2 QUARTOS, PISCINA"},
        {44, "Características: "},   // nothing published
        {99, "Características: "},   // no such property
    };
    for (const Case &c : cases) {
        QStringList linhas;
        ASSERT_TRUE(fgMontaAnuncioImovel(c.imo, linhas)) << c.imo;
        // Must stop the test on a mismatch, because last() needs a list that is not empty.
        ASSERT_EQ(linhas.size(), 5) << c.imo;
        EXPECT_EQ(linhas.last(), QString::fromUtf8(c.expected)) << c.imo;
    }
}

TEST_F(PropertyAdDbTest, CharacteristicsSentences)
{
    // The starting text shows whether the function overwrote its argument; property 44 must turn
    // it into an empty string.
    const auto internet = [](int imo) {
        QString texto = QStringLiteral("antes");
        fgMontaCaracsImovelInternet(imo, texto);
        return texto;
    };
    const auto todas = [](int imo) {
        QString texto = QStringLiteral("antes");
        fgMontaCaracsImovel(imo, texto);
        return texto;
    };
    // Unlike the ad, these lists put a bare comma before present-or-absent items (PISCINA,
    // CHURRASQUEIRA, ARMARIOS) and a comma with a space before the other kinds. The unrestricted
    // list adds CHURRASQUEIRA ahead of the children but still leaves out VARANDA and GARAGEM,
    // whose mark and quantity are 0.
    expectCases({
        {"publicadas", [&] { return internet(42); },
         "2 QUARTOS,PISCINA, PISO: Granito, VISTA Mar, AREA PRIVATIVA 85,5m2,ARMARIOS EM 2º QUARTOS, 3 JANELAS EM VISTA"},
        {"todas", [&] { return todas(42); },
         "2 QUARTOS,PISCINA, PISO: Granito, VISTA Mar, AREA PRIVATIVA 85,5m2,CHURRASQUEIRA,ARMARIOS EM 2º QUARTOS, "
         "3 JANELAS EM VISTA"},
        {"duas", [&] { return internet(43); }, "2 QUARTOS,PISCINA"},
        {"nenhuma publicada", [&] { return internet(44); }, ""},
        {"a nao publicada", [&] { return todas(44); }, "CHURRASQUEIRA"},
    });
    EXPECT_TRUE(fgFinalizaBancoWeb(QStringLiteral("web.db")));
}

// The functions differ on failure: the ad empties its list and returns false, while the two
// characteristic lists return nothing and leave the caller's text as it was.
TEST_F(PropertyAdDbTest, AFailureIsLoggedAndLeavesNoHalfText)
{
    closeDatabase();
    QStringList linhas{QStringLiteral("antes")};
    EXPECT_FALSE(fgMontaAnuncioImovel(42, linhas));
    EXPECT_TRUE(linhas.isEmpty());
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" Erro montando texto de caracteristicas do imóvel .. ")));

    QString texto = QStringLiteral("antes");
    fgMontaCaracsImovelInternet(42, texto);
    EXPECT_EQ(texto, QStringLiteral("antes"));
    fgMontaCaracsImovel(42, texto);
    EXPECT_EQ(texto, QStringLiteral("antes"));
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" ")));
}

} // namespace

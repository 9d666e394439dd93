/*
 * Checks how the portal lookups turn stored characteristics, type names and highlights into
 * numbers, amounts and text. SetUp loads a linked chain of rows: a property type has
 * characteristics, a characteristic names a descriptor, and a property holds a quantity, amount or
 * present mark for it. The tests call the readers with keys into that chain and compare the
 * results. Absent data reads as 0, an empty amount or empty text, and a closed database reads the
 * same way apart from its log entry.
 */
#include "support/lookup_db_test.h"

#include "core/lookups/portal_values.h"

#include <functional>

namespace {

// Type 1 carries the characteristics under test and type 2 has none, so a call with type 2 covers
// a type that lacks the characteristic.
class PortalValuesDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        // Property 1 covers the ways a reading is stored: characteristic 10 has quantity 3, 11 has
        // the present mark (IMC_TIP_CON 1) with quantity 0, 12 has amount 450.75 and 13 has zeros
        // in all three columns. Characteristic 16 is a child of 10 through CAR_ISN_PAI, which
        // separates readers that skip children from the one that includes them. Properties 2 and 3
        // hold 0.5 and 1.5 for the rounding test.
        execAll({
            "INSERT INTO TAB_TID (TID_ISN, TID_DES) VALUES (3, 'Apartamento Padrão')",
            "INSERT INTO TAB_TOS (TOS_ISN, TOS_DES) VALUES (4, 'APARTAMENTO')",
            "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES, TID_ISN, TOS_ISN) VALUES (1, 'APARTAMENTO', 3, 4)",
            "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES) VALUES (2, 'CASA')",
            "INSERT INTO TAB_DTE (DTE_ISN, DTE_DES) VALUES (0, 'NENHUM')",
            "INSERT INTO TAB_DTE (DTE_ISN, DTE_DES) VALUES (2, 'Super destaque')",
            "INSERT INTO TAB_IMO (IMO_ISN, TIM_ISN, DTE_ISN) VALUES (1, 1, 2)",
            "INSERT INTO TAB_IMO (IMO_ISN, TIM_ISN, DTE_ISN) VALUES (2, 1, 0)",
            "INSERT INTO TAB_IMO (IMO_ISN, TIM_ISN) VALUES (3, 1)",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES, DSC_DES_TAG_XML_DN, DSC_COD_EXP_OUTROS) "
            "VALUES (1, 'QUARTOS', 'dormitorios', 'Q1')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES, DSC_DES_TAG_XML_DN, DSC_COD_EXP_OUTROS) "
            "VALUES (2, 'PISCINA', 'piscina', 'PSC')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES, DSC_DES_TAG_XML_DN) VALUES (3, 'CONDOMINIO', 'valor_condominio')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES, DSC_DES_TAG_XML_DN) VALUES (4, 'SUITES', 'suites')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES, DSC_DES_TAG_XML_DN) VALUES (5, 'VAGAS GARAGEM', 'garagem')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (6, 'VAGAS VISITANTES')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (7, 'ARMARIOS')",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP) VALUES (10, 1, 1, 2)",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP) VALUES (11, 1, 2, 1)",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP) VALUES (12, 1, 3, 5)",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP) VALUES (13, 1, 4, 2)",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP) VALUES (14, 1, 5, 2)",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP) VALUES (15, 1, 6, 2)",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP, CAR_ISN_PAI) VALUES (16, 1, 7, 2, 10)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_QTD) VALUES (1, 1, 10, 3)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_TIP_CON, IMC_QTD) VALUES (2, 1, 11, 1, 0)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_VAL) VALUES (3, 1, 12, 450.75)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_VAL, IMC_QTD, IMC_TIP_CON) VALUES (4, 1, 13, 0, 0, 0)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_QTD) VALUES (5, 1, 14, 2)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_QTD) VALUES (6, 1, 15, 1)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_QTD) VALUES (7, 1, 16, 4)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_VAL) VALUES (8, 2, 12, 0.5)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_QTD, IMC_TIP_CON) VALUES (9, 2, 10, 0, 1)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_VAL) VALUES (10, 3, 12, 1.5)",
        });
    }
};

// The call is stored as a function so that it runs inside the loop, where a mismatch is reported
// with its label.
struct NumberCase
{
    const char *what;
    std::function<int()> read;
    int expected;
};

// Descriptor 7 exists only as a child of characteristic 10, so fgPegaQtdCaracDsc gives 0 for it
// while fgPegaQtdCaracDscTodas gives its quantity, 4.
TEST_F(PortalValuesDbTest, CharacteristicReaders)
{
    // Arguments run type, then descriptor key, tag or name, then property. The tag quantity reader
    // gives 1 when the quantity is 0 but the mark is set (piscina), and 0 when both are 0
    // (suites). The yes/no reader goes by the mark, hence 0 for dormitorios despite quantity 3.
    // fgPossuiCaracDsc accepts a quantity, a mark or an amount. The name check needs the whole
    // name, while the sum matches a fragment in either case: VAGAS adds 2 and 1 to make 3.
    const NumberCase cases[] = {
        {"qtd pelo DSC", [] { return fgPegaQtdCaracDsc(1, 1, 1); }, 3},
        {"tipo sem a caracteristica", [] { return fgPegaQtdCaracDsc(2, 1, 1); }, 0},
        {"descritivo inexistente", [] { return fgPegaQtdCaracDsc(1, 99, 1); }, 0},
        {"so caracteristica filha", [] { return fgPegaQtdCaracDsc(1, 7, 1); }, 0},
        {"filha, todos os niveis", [] { return fgPegaQtdCaracDscTodas(1, 7, 1); }, 4},
        {"todos os niveis, topo", [] { return fgPegaQtdCaracDscTodas(1, 1, 1); }, 3},
        {"qtd pela tag", [] { return fgPegaQtdCaracTagDN(1, QStringLiteral("dormitorios"), 1); }, 3},
        {"presente com qtd 0", [] { return fgPegaQtdCaracTagDN(1, QStringLiteral("piscina"), 1); }, 1},
        {"qtd 0 e presente", [] { return fgPegaQtdCaracTagDN(1, QStringLiteral("dormitorios"), 2); }, 1},
        {"nada", [] { return fgPegaQtdCaracTagDN(1, QStringLiteral("suites"), 1); }, 0},
        {"tipo sem a tag", [] { return fgPegaQtdCaracTagDN(2, QStringLiteral("dormitorios"), 1); }, 0},
        {"s/n presente", [] { return fgPegaSimNaoCaracTagDN(1, QStringLiteral("piscina"), 1); }, 1},
        {"s/n sem marca", [] { return fgPegaSimNaoCaracTagDN(1, QStringLiteral("dormitorios"), 1); }, 0},
        {"s/n tipo sem a caracteristica", [] { return fgPegaSimNaoCaracTagDN(2, QStringLiteral("piscina"), 1); }, 0},
        {"possui: tudo 0", [] { return fgPossuiCaracDsc(1, 4, 1); }, 0},
        {"possui: qtd 2", [] { return fgPossuiCaracDsc(1, 5, 1); }, 1},
        {"possui: presente", [] { return fgPossuiCaracDsc(1, 2, 1); }, 1},
        {"possui: valor", [] { return fgPossuiCaracDsc(1, 3, 1); }, 1},
        {"possui: tipo sem a caracteristica", [] { return fgPossuiCaracDsc(2, 5, 1); }, 0},
        {"possui pelo nome", [] { return fgPossuiCaracDescricao(1, QStringLiteral("VAGAS GARAGEM"), 1); }, 1},
        {"possui pelo nome, tudo 0", [] { return fgPossuiCaracDescricao(1, QStringLiteral("SUITES"), 1); }, 0},
        {"nome so exato", [] { return fgPossuiCaracDescricao(1, QStringLiteral("VAGAS"), 1); }, 0},
        {"nome com aspas", [] { return fgPossuiCaracDescricao(1, QStringLiteral("' OR '1'='1"), 1); }, 0},
        {"soma pelo trecho", [] { return fgSomaQtdCaracDescricao(1, QStringLiteral("VAGAS"), 1); }, 3},
        {"soma sem distinguir maiúsculas", [] { return fgSomaQtdCaracDescricao(1, QStringLiteral("vagas"), 1); }, 3},
        {"soma sem filhas", [] { return fgSomaQtdCaracDescricao(1, QStringLiteral("ARMARIOS"), 1); }, 0},
        {"soma sem descritivo", [] { return fgSomaQtdCaracDescricao(1, QStringLiteral("SAUNA"), 1); }, 0},
        {"codigo de exportacao", [] { return fgPegaDescritivoCodigoExportacao(QStringLiteral("PSC")); }, 2},
        {"codigo inexistente", [] { return fgPegaDescritivoCodigoExportacao(QStringLiteral("XX")); }, 0},
    };
    for (const NumberCase &c : cases)
        EXPECT_EQ(c.read(), c.expected) << c.what;
}

// Rounding decides whether an amount counts but does not change what is returned: 1.5 passes and
// comes back as 1.5, not as a whole number.
TEST_F(PortalValuesDbTest, AValueCountsWhenItRoundsAboveZero)
{
    const QString tag = QStringLiteral("valor_condominio");
    // Raw units are ten-thousandths, so 450.75 is 4507500.
    EXPECT_EQ(fgPegaValorCaracTagDN(1, tag, 1), Currency::fromRaw(4507500));
    EXPECT_EQ(fgPegaValorCaracTagDN(1, tag, 2), Currency());           // 0.5 rounds to 0
    EXPECT_EQ(fgPegaValorCaracTagDN(1, tag, 3), Currency::fromRaw(15000));
    // Property 1 does hold 450.75, but type 2 has no characteristic with this tag to reach it
    // through.
    EXPECT_EQ(fgPegaValorCaracTagDN(2, tag, 1), Currency());
}

TEST_F(PortalValuesDbTest, TypeNamesAndHighlight)
{
    // Type 1 reaches its names through TID_ISN 3 and TOS_ISN 4; type 2 leaves both links null and
    // gives empty text. Highlight 0 has a row named NENHUM, yet property 2 reads as empty, just
    // like property 3 with a null highlight.
    expectCases({
        {"tipo DN", [] { return fgPegaTipoImovelDN(1); }, "Apartamento Padrão"},
        {"tipo DN sem tipo", [] { return fgPegaTipoImovelDN(2); }, ""},
        {"tipo exportacao", [] { return fgPegaTipoImovelExportacao(1); }, "APARTAMENTO"},
        {"tipo exportacao sem tipo", [] { return fgPegaTipoImovelExportacao(2); }, ""},
        {"destaque", [] { return fgPegaDestaqueImovel(1); }, "Super destaque"},
        {"destaque 0", [] { return fgPegaDestaqueImovel(2); }, ""},
        {"sem destaque", [] { return fgPegaDestaqueImovel(3); }, ""},
    });
}

// These results equal those for absent data, so a caller cannot detect a failure from the value;
// the log entry tells them apart.
TEST_F(PortalValuesDbTest, AnErrorIsLoggedAndReadsAsNothing)
{
    closeDatabase();
    const QString tag = QStringLiteral("piscina");
    // With the database open this same call gives 3, so the 0 comes from the failed read.
    EXPECT_EQ(fgPegaQtdCaracDsc(1, 1, 1), 0);
    EXPECT_EQ(fgPegaQtdCaracTagDN(1, tag, 1), 0);
    EXPECT_EQ(fgPegaValorCaracTagDN(1, tag, 1), Currency());
    EXPECT_EQ(fgPegaSimNaoCaracTagDN(1, tag, 1), 0);
    EXPECT_EQ(fgPossuiCaracDsc(1, 2, 1), 0);
    EXPECT_EQ(fgSomaQtdCaracDescricao(1, tag, 1), 0);
    EXPECT_EQ(fgPegaDescritivoCodigoExportacao(QStringLiteral("PSC")), 0);
    EXPECT_EQ(fgPegaTipoImovelDN(1), QString());
    EXPECT_EQ(fgPegaTipoImovelExportacao(1), QString());
    EXPECT_EQ(fgPegaDestaqueImovel(1), QString());
    // One message for each of the ten readers called above, in the same order.
    for (const char *text : {" Erro capturando inteiro para carac pelo DSC ",
                             " Erro capturando qtd para carac pela TAG_XML_DN ",
                             " Erro capturando valor para carac pela TAG_XML_DN ",
                             " Erro capturando valor para carac S/N pela TAG_XML_DN ",
                             " Erro capturando valor de carac pelo DSC ",
                             " Erro capturando valor de carac pela descrição do Descritivo.. ",
                             " Erro carregando chave de descritivo para codigo exp. passado como parâmetro .. ",
                             " Erro capturando descrição do tipo de imovel no DN !!! ",
                             " Erro capturando descrição do tipo de imovel para exportação !!! ",
                             " Erro capturando destaque especial do imovel .. "})
        EXPECT_TRUE(loggedWithStamp(QString::fromUtf8(text))) << text;
}

} // namespace

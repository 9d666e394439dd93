/*
 * Seeds a small set of people, users and rights and checks the permission functions against it.
 * The fixture inserts the rows before a test runs; the test then chooses who is logged in by
 * writing the global gPesIsnUsuario and compares the answer with the boxes caught by the recorder.
 * Both are shared state, so a loop sets the person, and clears the recorder where boxes are
 * expected, before it asks.
 */
#include "support/db_fixture.h"

#include "core/forms/rights.h"
#include "core/services/session.h"

// Rights hang on the user key, not the person key: person 3 is user 13, and the TAB_USF rows tie
// 13 to functions 1 and 3. Person 5 has no TAB_USU row, which gives a login without a user.
class RightsDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Persons 1..4: a director, a supervisor, a user holding TFR_LOCPES, a user holding nothing.
        execAll({"INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (1, 'DIRETOR')",
                 "INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (2, 'SUPERVISOR')",
                 "INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (3, 'COM DIREITO')",
                 "INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (4, 'SEM DIREITO')",
                 "INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (5, 'SEM USUARIO')",
                 "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP) VALUES (11, 1, 1, 0)",
                 "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP) VALUES (12, 2, 0, 1)",
                 "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP) VALUES (13, 3, 0, 0)",
                 "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP) VALUES (14, 4, 0, 0)",
                 "INSERT INTO TAB_FUN (FUN_ISN, FUN_NOM, FUN_OBS) VALUES (1, 'TFR_LOCPES', 'Localização de pessoas')",
                 "INSERT INTO TAB_FUN (FUN_ISN, FUN_NOM, FUN_OBS) VALUES (2, 'TFR_CADUSU', '')",
                 "INSERT INTO TAB_FUN (FUN_ISN, FUN_NOM, FUN_OBS) VALUES (3, 'xDigitarCodigoContratos', 'Código')",
                 "INSERT INTO TAB_USF (USF_ISN, USU_ISN, FUN_ISN) VALUES (1, 13, 1)",
                 "INSERT INTO TAB_USF (USF_ISN, USU_ISN, FUN_ISN) VALUES (2, 13, 3)"});
    }
};

TEST_F(RightsDbTest, DirectorsSupervisorsAndUsersWithAndWithoutTheRight)
{
    // TFR_CADUSU is stored with an empty description, so the box names the key instead. The blank
    // before the closing quote belongs to the expected text.
    const char *semDescricao = "Você não tem autorização para acessar \"TFR_CADUSU \"";
    // A null mensagem means access is granted and no box may appear. Persons 1 and 2 pass on their
    // flags without a TAB_USF row, even for a key absent from TAB_FUN.
    const struct { const char *caso; int pessoa; const char *chave; bool pode; const char *mensagem; } casos[] = {
        {"director", 1, "TFR_LOCPES", true, nullptr},
        {"director, key without a right row", 1, "TFR_NENHUMA", true, nullptr},
        {"supervisor", 2, "TFR_CADUSU", true, nullptr},
        {"user with the right", 3, "TFR_LOCPES", true, nullptr},
        {"user without the right", 4, "TFR_LOCPES", false,
         "Você não tem autorização para acessar \"LOCALIZAÇÃO DE PESSOAS \""},
        {"right without description: its key", 3, "TFR_CADUSU", false, semDescricao},
        {"right without a row: its key", 4, "TFR_NENHUMA", false,
         "Você não tem autorização para acessar \"TFR_NENHUMA \""},
        {"person without a user", 5, "TFR_LOCPES", false,
         "Você não tem autorização para acessar \"LOCALIZAÇÃO DE PESSOAS \""},
        {"nobody logged in", 0, "TFR_LOCPES", false,
         "Você não tem autorização para acessar \"LOCALIZAÇÃO DE PESSOAS \""},
    };
    for (const auto &c : casos) {
        gPesIsnUsuario = c.pessoa;
        // A refused case leaves its box behind, which would make the silent check of the next case
        // fail.
        recorder->clear();
        EXPECT_EQ(fgVerificaPermissao(QString::fromUtf8(c.chave), false), c.pode) << c.caso;
        EXPECT_TRUE(recorder->empty()) << c.caso;                 // silent test
        EXPECT_EQ(fgVerificaPermissao(QString::fromUtf8(c.chave), true), c.pode) << c.caso;
        if (c.mensagem) {
            ASSERT_EQ(recorder->messages.size(), 1u) << c.caso;
            EXPECT_EQ(recorder->last().text, QString::fromUtf8(c.mensagem)) << c.caso;
            EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!")) << c.caso;
            EXPECT_EQ(recorder->last().icon, ui::Icon::Error) << c.caso;
        } else {
            EXPECT_TRUE(recorder->empty()) << c.caso;
        }
    }
}

TEST_F(RightsDbTest, TheContractCodeRightNeedsItsRowEvenForADirector)
{
    // Person 3 passes through user 13 and its link to function 3. The director and supervisor
    // flags do not help here.
    const struct { int pessoa; bool pode; } casos[] = {{1, false}, {2, false}, {3, true}, {4, false}};
    for (const auto &c : casos) {
        gPesIsnUsuario = c.pessoa;
        EXPECT_EQ(fgPermiteDigitarCodigoContrato(), c.pode) << c.pessoa;
    }
    EXPECT_TRUE(recorder->empty());
}

TEST_F(RightsDbTest, DescriptionsAndTheRegistryTest)
{
    EXPECT_EQ(fgPegaDescricaoFuncao(QStringLiteral("TFR_LOCPES")), QStringLiteral("Localização de pessoas"));
    EXPECT_EQ(fgPegaDescricaoFuncao(QStringLiteral("TFR_NENHUMA")), QString());
    gPesIsnUsuario = 4;
    // Person 4 has neither flag nor right, and TFR_CADPES has no TAB_FUN row, yet the registry
    // test grants access.
    EXPECT_TRUE(fgVerificaPermissaoCadastro(QStringLiteral("TFR_CADPES"), true));
    EXPECT_TRUE(recorder->empty());
}

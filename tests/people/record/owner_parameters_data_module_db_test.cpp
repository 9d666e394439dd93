/*
 * Builds TDMCadCarProprietario without its window and checks what it opens by itself, what an
 * owner row shows and that an edit reaches TAB_PRO. The lookup queries tested are active from
 * construction, while the owner query stays closed until a PRO_ISN is set and open() is called.
 * Name and document are not in the seeded TAB_PRO rows; they come from the person that PES_ISN
 * points to.
 */
#include "support/db_fixture.h"

#include "people/record/owner_parameters_data_module.h"

class OwnerParametersDbTest : public DbTest
{
};

TEST_F(OwnerParametersDbTest, OwnerRowShowsThePersonsNameAndPunctuatedDocument)
{
    rows().person(7).name("ANA").cpf("12345678909");
    rows().person(8).name("ACME").cnpj("11222333000181");
    execAll({"INSERT INTO TAB_PRO (PRO_ISN, PES_ISN, PRO_NUM_CON) VALUES (1, 7, '123')",
             "INSERT INTO TAB_PRO (PRO_ISN, PES_ISN, PRO_NUM_CON) VALUES (2, 8, '456')",
             "INSERT INTO TAB_TRE (TRE_ISN, TRE_DES) VALUES (1, 'DEPOSITO')"});
    TDMCadCarProprietario dm;
    // Constructing the module also sets the global pointer, through which other code can reach it.
    EXPECT_EQ(DMCadCarProprietario, &dm);
    EXPECT_TRUE(dm.qryPessoas.active());
    EXPECT_TRUE(dm.qryTipoRepasse.active());
    EXPECT_TRUE(dm.qryBancos.active());
    EXPECT_FALSE(dm.qryProprietario.active());        // the window opens it
    EXPECT_FALSE(dm.qryAgencias.active());

    const struct { int proIsn; const char *nome; const char *documento; } casos[] = {
        {1, "ANA", "123.456.789-09"},
        {2, "ACME", "11.222.333/0001-81"},
    };
    for (const auto &c : casos) {
        // Closed first, so that open() runs the query again with the new key instead of keeping
        // the former owner's row.
        dm.qryProprietario.close();
        dm.qryProprietario.param("PRO_ISN") = c.proIsn;
        dm.qryProprietario.open();
        EXPECT_EQ(dm.qryProprietario.text("PES_NOM"), c.nome);
        EXPECT_EQ(dm.qryProprietario.text("CPF_CGC"), c.documento);
    }
    for (auto [campo, rotulo] : {std::pair{"PRO_NUM_FON_CON", "Fone Contato"}, {"PRO_NOM_FAV", "Nome do favorecido"},
                                 {"PRO_TIP_CTA_POUP", "é conta de poupança ?"}})
        EXPECT_EQ(dm.qryProprietario.fieldByName(campo).displayLabel(), QString::fromUtf8(rotulo));

    // The window edits the owner row through the module.
    dm.qryProprietario.edit();
    dm.qryProprietario.setValue("TRE_ISN", 1);
    ASSERT_TRUE(dm.qryProprietario.post());
    // The loop ended on owner 2, so that is the row being edited.
    EXPECT_EQ(scalar("SELECT TRE_ISN FROM TAB_PRO WHERE PRO_ISN = 2"), "1");
}

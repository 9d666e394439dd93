// How a person stands to the contracts: the role tests, the counts of properties, the rent
// sums with their join conditions, the three person values and the neutral answers with
// their log lines when the database fails.

#include "support/lookup_db_test.h"

#include "core/contracts/person_relations.h"
#include "core/lookups/lookups_addresses.h"

namespace {

Currency money(const char *text)
{
    return *Currency::parse(QString::fromLatin1(text));
}

} // namespace

class PersonRelationsDbTest : public LookupDbTest
{
protected:
    // A property leased under `con` with a fixed rent (the current rent is the unit value).
    void lease(int con, int imo, const char *valor, int status = 2)
    {
        rows().property(imo).contract(con);
        rows().contract(con).status(status).unit(imo, money(valor)).set("CON_TIP_REJ", 0);
    }
};

TEST_F(PersonRelationsDbTest, AGuarantorOnlyHasAnActiveContractButIsNoTenant)
{
    rows().person(1);
    rows().person(2);
    rows().contract(10).tenant(1).guarantor(2);
    EXPECT_TRUE(fgHaContratoAtivoPessoa(2));
    EXPECT_TRUE(fgVerificaFiadorAtivo(2));
    EXPECT_FALSE(fgVerificaInquilinoAtivo(2));
    EXPECT_FALSE(fgVerificaProprietarioAtivo(2));
    EXPECT_TRUE(fgHaContratoAtivoPessoa(1));
    EXPECT_TRUE(fgVerificaInquilinoAtivo(1));
}

TEST_F(PersonRelationsDbTest, RolesCountOnlyContractsThatAreActive)
{
    rows().person(1);
    rows().contract(10).status(5).tenant(1);            // rescinded
    rows().contract(11).status(2).tenant(3).guarantor(1);
    rows().row("TAB_FIA").set("CON_ISN", 99).set("PES_ISN", 1);   // a contract that no longer exists
    rows().adminContract(20).status(6).owner(1);        // closed
    EXPECT_FALSE(fgVerificaInquilinoAtivo(1));
    EXPECT_TRUE(fgVerificaFiadorAtivo(1));
    EXPECT_FALSE(fgVerificaProprietarioAtivo(1));

    rows().adminContract(21).status(2).owner(1, 30.0);
    EXPECT_TRUE(fgVerificaProprietarioAtivo(1));
    EXPECT_TRUE(fgHaContratoAtivoPessoa(1));

    // A client of a contract in any state and of any kind of holder.
    rows().contract(12).status(6).tenant(4).tenant(1, false);
    EXPECT_TRUE(fgVerificaInquilinoContrato(1, 12));
    EXPECT_TRUE(fgVerificaInquilinoContrato(1, 10));
    EXPECT_FALSE(fgVerificaInquilinoContrato(1, 11));
    // A secondary client of an active contract is a tenant of it too.
    rows().contract(13).tenant(5).tenant(6, false);
    EXPECT_TRUE(fgVerificaInquilinoAtivo(6));
}

TEST_F(PersonRelationsDbTest, APersonWithoutContractsHasNothing)
{
    rows().person(1);
    EXPECT_FALSE(fgHaContratoAtivoPessoa(1));
    EXPECT_FALSE(fgVerificaInquilinoAtivo(1));
    EXPECT_FALSE(fgVerificaFiadorAtivo(1));
    EXPECT_FALSE(fgVerificaProprietarioAtivo(1));
    EXPECT_EQ(fgContaImoveisInquilino(1), 0);
    EXPECT_EQ(fgContaImoveisAtivosProprietario(1), 0);
    EXPECT_EQ(fgContaImoveisProprietario(1), 0);
    EXPECT_EQ(fgSomaAlugueisInquilino(1), Currency());
    EXPECT_EQ(fgSomaAlugueisProprietario(1), Currency());
    EXPECT_EQ(fgPegaEnderecoImovelInquilino(1), QString());
}

TEST_F(PersonRelationsDbTest, TheTenantsPropertiesAndRents)
{
    rows().person(1);
    // Contract 10, active: two units, one of them ended; contract 11 renegotiated.
    rows().property(1).contract(10).street(QStringLiteral("DAS FLORES"));
    rows().property(2).contract(10);
    rows().contract(10).tenant(1).unit(1, money("1500")).unit(2, money("700"), QDate(2025, 3, 31))
        .set("CON_TIP_REJ", 0);
    rows().property(3).contract(11);
    rows().contract(11).status(4).tenant(1).unit(3, money("900")).set("CON_TIP_REJ", 0);
    EXPECT_EQ(fgContaImoveisInquilino(1), 2);                // the ended unit counts
    EXPECT_EQ(fgSomaAlugueisInquilino(1), money("1500.00"));   // open units of contracts not renegotiated
    EXPECT_EQ(fgPegaEnderecoImovelInquilino(1), fgPegaEnderecoImovel(1, true));
    EXPECT_FALSE(fgPegaEnderecoImovelInquilino(1).trimmed().isEmpty());

    // Only as main holder do the properties count; the rents count for any client.
    rows().person(2);
    rows().contract(12).tenant(5).tenant(2, false).unit(4, money("300")).set("CON_TIP_REJ", 0);
    rows().property(4).contract(12);
    EXPECT_EQ(fgContaImoveisInquilino(2), 0);
    EXPECT_EQ(fgSomaAlugueisInquilino(2), money("300.00"));
}

TEST_F(PersonRelationsDbTest, TheOwnersPropertiesAndRents)
{
    rows().person(1);
    lease(10, 1, "1500");
    lease(11, 2, "800");
    lease(12, 3, "650");
    lease(13, 4, "400");
    exec(QStringLiteral("UPDATE TAB_IMO SET IMO_TIP_SUS = 1 WHERE IMO_ISN = 2"));
    // Administration contract 20, active: 1, the suspended 2, 3 whose link ended, and 1
    // again through a second link; 21 renegotiated with property 4.
    rows().adminContract(20).owner(1, 50.0).owner(5, 50.0).property(1).property(2).property(3, Currency(),
                                                                                             QDate(2025, 6, 30)).property(1);
    rows().adminContract(21).status(4).owner(1).property(4);
    EXPECT_EQ(fgContaImoveisAtivosProprietario(1), 3);   // links of 1, 3 and 1 again; not the suspended 2
    EXPECT_EQ(fgContaImoveisProprietario(1), 3);         // properties 1, 2 and 3
    // Open links of contracts not renegotiated, not suspended: 1 twice.
    EXPECT_EQ(fgSomaAlugueisProprietario(1), money("3000.00"));
}

TEST_F(PersonRelationsDbTest, DossierEmailAndEstateExecutor)
{
    rows().person(1).set("PES_DES_MAIL", QStringLiteral("ana@example.com")).detail("PES_ISN_INV", 7);
    rows().person(2).detail("PES_ISN_INV", 0);
    rows().row("TAB_PEC").set("PEC_ISN", 40).set("PES_ISN", 1);
    EXPECT_EQ(fgPegaDossiePessoa(1), 40);
    EXPECT_EQ(fgPegaDossiePessoa(2), 0);
    EXPECT_EQ(fgPegaEmailPessoa(1), QStringLiteral("ana@example.com"));
    EXPECT_EQ(fgPegaEmailPessoa(2), QString());
    EXPECT_EQ(fgPegaInventariantePessoa(1), 7);
    EXPECT_EQ(fgPegaInventariantePessoa(2), 0);
    EXPECT_EQ(fgPegaInventariantePessoa(3), 0);
}

TEST_F(PersonRelationsDbTest, AFailureIsLoggedWithTheRoutinesTextAndGivesTheNeutralAnswer)
{
    closeDatabase();
    const struct
    {
        const char *texto;
        std::function<bool()> neutro;
    } cases[] = {
        {" Erro verificando existência de contrato ativo para pessoas .. ", [] { return !fgHaContratoAtivoPessoa(1); }},
        {" Erro verificando se pessoa é inquilino de contrato ativo .. ", [] { return !fgVerificaInquilinoAtivo(1); }},
        {" Erro verificando se pessoa é fiador de contrato ativo .. ", [] { return !fgVerificaFiadorAtivo(1); }},
        {" Erro verificando se pessoa é proprietario de contrato ativo .. ", [] { return !fgVerificaProprietarioAtivo(1); }},
        {" Erro capturando endereço do imóvel do inquilino .. ", [] { return fgPegaEnderecoImovelInquilino(1).isEmpty(); }},
        {" Erro capturando qtde de imoveis do inquilino .. ", [] { return fgContaImoveisInquilino(1) == 0; }},
        {" Erro capturando qtde de imoveis do proprietario .. ", [] { return fgContaImoveisAtivosProprietario(1) == 0; }},
        {" Erro carregando quantidade de imóveis do proprietário .. ", [] { return fgContaImoveisProprietario(1) == 0; }},
        {" Erro capturando soma dos alugueis do inquilino ", [] { return fgSomaAlugueisInquilino(1).isZero(); }},
        {"Erro carregando ISN do inventariante de uma pessoa ... ", [] { return fgPegaInventariantePessoa(1) == 0; }},
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(c.neutro()) << c.texto;
        EXPECT_TRUE(loggedWithStamp(QString::fromUtf8(c.texto))) << c.texto;
    }
    EXPECT_TRUE(fgSomaAlugueisProprietario(1).isZero());
    EXPECT_TRUE(fgPegaEmailPessoa(1).isEmpty());
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" ")));
    EXPECT_THROW(fgPegaDossiePessoa(1), DbError);
    EXPECT_TRUE(recorder->empty());
}

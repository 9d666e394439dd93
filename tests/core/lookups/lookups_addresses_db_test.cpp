/*
 * Checks how the address lookups turn stored pieces into text: street lines, single parts, and
 * billing addresses chosen by a contract's kind. The fixture seeds people, properties and
 * contracts that share a locality and two streets, with some columns left out and some line breaks
 * in the text. Several tests hand labelled calls to expectCases; the billing tests go through
 * small helpers that first fill the output parameters with markers, so an untouched value can be
 * told from an emptied one. The final tests close the database and separate the lookups that log
 * and answer empty from those that throw.
 */
#include "support/lookup_db_test.h"

#include "core/lookups/lookups_addresses.h"

namespace {

class AddressLookupsDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        // The rows refer to each other by key: a street's type, R or AV, is seeded only in
        // TAB_LOG, and a state is reached only through the locality. Locality 12 names state 9,
        // which has no row. Contract 2 has unit 8 on property 2 and unit 9 on property 1, so its
        // first unit leads to the property with the line breaks; contract 6 has the same kind but
        // no unit.
        execAll({
            "INSERT INTO TAB_PAI (PAI_ISN, PAI_NOM) VALUES (1, 'BRASIL')",
            "INSERT INTO TAB_EST (EST_ISN, EST_NOM, PAI_ISN, EST_SIG) VALUES (1, 'CEARÁ', 1, 'CE')",
            "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN, LOC_COD_MUN_IBGE) VALUES (10, 'FORTALEZA', 1, "
            "2304400)",
            "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN) VALUES (12, 'SEM ESTADO', 9)",
            "INSERT INTO TAB_BAI (BAI_ISN, BAI_NOM_ABR, BAI_NOM_EXT, LOC_ISN) VALUES (3, 'ALD', "
            "'ALDEOTA ESTENDIDA', 10)",
            "INSERT INTO TAB_BAI (BAI_ISN, BAI_NOM_ABR, LOC_ISN) VALUES (4, 'MEI', 10)",
            "INSERT INTO TAB_LOG (LOG_ISN, LOG_DES, LOG_DES_TIP, LOC_ISN) VALUES (1, 'DAS FLORES', 'R', 10)",
            "INSERT INTO TAB_LOG (LOG_ISN, LOG_DES, LOG_DES_TIP, LOC_ISN) VALUES (2, 'BEIRA MAR', 'AV', 10)",
            "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES, TIM_DES_ABR) VALUES (1, 'APARTAMENTO', 'APTO')",
            // A person whose CEP begins with zero (stored as seven digits).
            "INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_COD_LOG, PES_DES_LOG, PES_NUM_END, PES_DES_COM, "
            "PES_DES_BAI, PES_NUM_CEP, PES_COD_LOC) VALUES (1, 'ANA', 1, 'DAS FLORES', '100', 'AP 2', "
            "'CENTRO', 1310100, 10)",
            // No CEP, no street type.
            "INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_DES_LOG, PES_NUM_END) VALUES (2, 'BIA', 'SEM TIPO', "
            "'7')",
            // Only a district.
            "INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_DES_BAI) VALUES (3, 'CAIO', 'MEIRELES')",
            "INSERT INTO TAB_PEF (PEF_ISN, PES_ISN, PEF_COD_LOG_EMP, PEF_DES_LOG_EMP, PEF_NUM_END_EMP, "
            "PEF_DES_COM_EMP, PEF_DES_BAI_EMP, PEF_NUM_CEP_EMP, PEF_COD_LOC_EMP) VALUES (1, 1, 2, 'BEIRA MAR', "
            "'900', 'SALA 5', 'MUCURIPE', 60165121, 10)",
            "INSERT INTO TAB_IMO (IMO_ISN, LOG_ISN, IMO_DES_LOG, IMO_NUM_END, IMO_DES_COM, IMO_DES_BAI, "
            "IMO_NUM_CEP, LOC_ISN, BAI_ISN, TIM_ISN) VALUES (1, 1, 'DAS FLORES', '200', 'BL A', 'ALDEOTA', "
            "60150160, 10, 3, 1)",
            // A property typed with line breaks and without a district or district key.
            "INSERT INTO TAB_IMO (IMO_ISN, LOG_ISN, IMO_DES_LOG, IMO_NUM_END, IMO_DES_COM, IMO_NUM_CEP, "
            "LOC_ISN) VALUES (2, 2, 'BEIRA\r\nMAR', '5\n', 'CASA\r', 6010000, 10)",
            "INSERT INTO TAB_IMO (IMO_ISN, IMO_DES_BAI, BAI_ISN) VALUES (3, 'MEIRELES', 4)",
            "INSERT INTO TAB_CON (CON_ISN, CON_TIP_END_COB) VALUES (1, 1)",
            "INSERT INTO TAB_CON (CON_ISN, CON_TIP_END_COB) VALUES (2, 2)",
            "INSERT INTO TAB_CON (CON_ISN, CON_TIP_END_COB) VALUES (3, 3)",
            "INSERT INTO TAB_CON (CON_ISN, CON_TIP_END_COB) VALUES (4, 4)",
            "INSERT INTO TAB_CON (CON_ISN, CON_TIP_END_COB, CON_COD_LOG_COR, CON_DES_LOG_COR, CON_NUM_END_COR, "
            "CON_DES_COM_COR, CON_DES_BAI_COR, CON_NUM_CEP_COR, CON_COD_LOC_COR) VALUES (5, 5, 2, 'BEIRA MAR', "
            "'10', '', 'IRACEMA', 60060000, 10)",
            "INSERT INTO TAB_CON (CON_ISN, CON_TIP_END_COB) VALUES (6, 2)",
            "INSERT INTO TAB_UNC (UNC_ISN, CON_ISN, IMO_ISN) VALUES (8, 2, 2)",
            "INSERT INTO TAB_UNC (UNC_ISN, CON_ISN, IMO_ISN) VALUES (9, 2, 1)",
        });
    }
};

TEST_F(AddressLookupsDbTest, PersonAddressLines)
{
    // The stored 1310100 is padded to eight digits and split, giving 01310-100. Person 2 has
    // neither a street key nor a CEP, so the type prefix and the CEP label drop out even though
    // the same flags are passed as for person 1. Person 3 has only a district, and the separator
    // in front of it remains, which is the leading space in " MEIRELES".
    expectCases({
        {"espacado com CEP de zero inicial", [] { return fgPegaEnderecoPessoa(1, true, true); },
         "R. DAS FLORES, 100 AP 2 CEP: 01310-100"},
        {"compacto sem CEP", [] { return fgPegaEnderecoPessoa(1, false, false); }, "R.DAS FLORES,100 AP 2"},
        {"pessoa sem CEP: a linha sozinha", [] { return fgPegaEnderecoPessoa(2, true, true); }, "SEM TIPO, 7"},
        {"sem linha", [] { return fgPegaEnderecoPessoa(99, true, true); }, ""},
        {"com bairro", [] { return fgPegaEnderecoBairroPessoa(1); }, "R. DAS FLORES,100 AP 2 CENTRO"},
        {"so o bairro", [] { return fgPegaEnderecoBairroPessoa(3); }, " MEIRELES"},
        {"resumido", [] { return fgPegaEnderecoResumidoPessoa(1); }, "R. DAS FLORES,100 AP 2"},
        {"resumido so com bairro", [] { return fgPegaEnderecoResumidoPessoa(3); }, ""},
        {"resumido sem linha", [] { return fgPegaEnderecoResumidoPessoa(99); }, ""},
    });
}

TEST_F(AddressLookupsDbTest, PartsOfAPersonsAddress)
{
    // Single parts come back without punctuation: the CEP is padded to 01310100 but gets no
    // hyphen. City and state are reached through PES_COD_LOC, so person 2, who has no locality,
    // has an empty city although the person exists.
    expectCases({
        {"numero", [] { return fgPegaNumeroEnderecoPessoa(1); }, "100"},
        {"bairro", [] { return fgPegaBairroPessoa(1); }, "CENTRO"},
        {"cidade", [] { return fgPegaCidadePessoa(1); }, "FORTALEZA"},
        {"uf", [] { return fgPegaUfPessoa(1); }, "CE"},
        {"cep de sete digitos ganha o zero", [] { return fgPegaCepPessoa(1); }, "01310100"},
        {"cidade sem localidade", [] { return fgPegaCidadePessoa(2); }, ""},
        {"cep sem linha", [] { return fgPegaCepPessoa(99); }, ""},
        {"numero sem linha", [] { return fgPegaNumeroEnderecoPessoa(99); }, ""},
    });
}

TEST_F(AddressLookupsDbTest, PropertyAddresses)
{
    // A missing property gives a single space from the lookups that compose a line and an empty
    // text from those that return one part, so a caller testing for "not found" has to know which
    // kind it uses. The full address writes the CEP with a dot, 60.150-160, unlike a person's
    // line. For the extended district, property 3 reaches district 4, which has no long name, and
    // falls back on its own typed MEIRELES; property 2 has no district key and gives nothing.
    expectCases({
        {"espacado", [] { return fgPegaEnderecoImovel(1, true); }, "R. DAS FLORES, 200 BL A"},
        {"compacto", [] { return fgPegaEnderecoImovel(1, false); }, "R.DAS FLORES,200 BL A"},
        {"sem linha", [] { return fgPegaEnderecoImovel(99, true); }, " "},
        {"logradouro", [] { return fgPegaLogradouroImovel(1); }, "R. DAS FLORES"},
        {"logradouro sem linha", [] { return fgPegaLogradouroImovel(99); }, " "},
        {"logradouro e numero", [] { return fgPegaLogradouroNumeroImovel(1); }, "R. DAS FLORES, 200"},
        {"logradouro e numero sem linha", [] { return fgPegaLogradouroNumeroImovel(99); }, " "},
        {"completo", [] { return fgPegaEnderecoCompletoImovel(1); },
         "APTO - R. DAS FLORES, Nº 200 BL A, ALDEOTA CEP: 60.150-160, FORTALEZA - CE"},
        {"completo sem linha", [] { return fgPegaEnderecoCompletoImovel(99); }, " "},
        {"bairro", [] { return fgPegaBairroImovel(1); }, "ALDEOTA"},
        {"bairro por extenso", [] { return fgPegaBairroExtensoImovel(1); }, "ALDEOTA ESTENDIDA"},
        {"extenso vazio: o bairro digitado", [] { return fgPegaBairroExtensoImovel(3); }, "MEIRELES"},
        {"sem chave de bairro", [] { return fgPegaBairroExtensoImovel(2); }, ""},
        {"extenso sem linha", [] { return fgPegaBairroExtensoImovel(99); }, ""},
        {"cep como texto", [] { return fgPegaCepImovel(1); }, "60150160"},
        {"cidade", [] { return fgPegaCidadeImovel(1); }, "FORTALEZA"},
        {"uf", [] { return fgPegaUfImovel(1); }, "CE"},
        {"estado", [] { return fgPegaEstadoImovel(1); }, "CEARÁ"},
        {"pais", [] { return fgPegaPaisImovel(1); }, "BRASIL"},
        {"pais sem linha", [] { return fgPegaPaisImovel(99); }, ""},
        {"nome do logradouro", [] { return fgPegaNomeLogradouroImovel(1); }, "DAS FLORES"},
        {"numero", [] { return fgPegaNumeroEnderecoImovel(1); }, "200"},
        {"complemento", [] { return fgPegaComplementoImovel(1); }, "BL A"},
        {"complemento sem linha", [] { return fgPegaComplementoImovel(99); }, ""},
    });
}

TEST_F(AddressLookupsDbTest, LocalitiesStatesDistrictsAndStreets)
{
    EXPECT_EQ(fgPegaNomeLocalidade(10), QStringLiteral("FORTALEZA"));
    EXPECT_EQ(fgPegaNomeLocalidade(99), QString());
    EXPECT_EQ(fgPegaCodigoIbgeLocalidade(10), 2304400);
    // Locality 12 exists but was seeded without this code, which reads as 0.
    EXPECT_EQ(fgPegaCodigoIbgeLocalidade(12), 0);
    EXPECT_EQ(fgPegaEstadoLocalidade(10), 1);
    EXPECT_EQ(fgPegaEstadoLocalidade(12), 0); // its state has no row
    EXPECT_EQ(fgPegaEstadoLocalidade(99), 0);
    EXPECT_EQ(fgPegaSiglaEstado(1), QStringLiteral("CE"));
    EXPECT_EQ(fgPegaSiglaEstado(9), QString());
    EXPECT_EQ(fgPegaNomeAbreviadoBairro(3), QStringLiteral("ALD"));
    EXPECT_EQ(fgPegaNomeAbreviadoBairro(9), QString());
    // The two street-type lookups are held to the same answers, for a known key here and for a
    // missing one below.
    EXPECT_EQ(fgPegaTipoLogradouro(2), QStringLiteral("AV"));
    EXPECT_EQ(fgBuscaTipoLogradouro(2), QStringLiteral("AV"));
    EXPECT_EQ(fgPegaTipoLogradouro(9), QString());
    EXPECT_EQ(fgBuscaTipoLogradouro(9), QString());
}

struct Billing
{
    // The markers are neither seeded data nor empty, so a test can tell an output the lookup set
    // to empty from one it did not touch.
    QString line, bairro = QStringLiteral("b?"), cidade = QStringLiteral("c?"), estado = QStringLiteral("e?"),
                  cep = QStringLiteral("p?");
    QString returned;
};

Billing billing(int conIsn, int pesIsn, bool bairroNaLinha)
{
    Billing b;
    // The line gets a marker too, so the empty line expected for contracts that yield no address
    // shows that the lookup clears it.
    b.line = QStringLiteral("l?");
    // The outputs go in as district, city, state and CEP, with the line last. They are all
    // QString, so the compiler would not notice two of them swapped.
    b.returned = fgPegaEnderecoCobranca(b.bairro, b.cidade, b.estado, b.cep, conIsn, pesIsn, bairroNaLinha, b.line);
    return b;
}

Billing billingMala(int conIsn, int pesIsn)
{
    Billing b;
    b.line = QStringLiteral("l?");
    // This variant takes no flag for putting the district in the line.
    b.returned = fgPegaEnderecoCobrancaMala(b.bairro, b.cidade, b.estado, b.cep, conIsn, pesIsn, b.line);
    return b;
}

TEST_F(AddressLookupsDbTest, BillingAddressByTheContractsKind)
{
    struct Case
    {
        const char *what;
        int con;
        bool bairroNaLinha;
        const char *line, *bairro, *cidade, *estado, *cep;
    };
    // Contract keys 1 to 5 equal their kinds. In the kind 2 row the breaks are removed without a
    // space in their place, so BEIRA and MAR run together, and the one-space district follows its
    // own separator, which makes the two spaces after CASA. The stored 6010000 is padded to
    // 06010-000.
    const Case cases[] = {
        // Kind 1: the person's own address; the CEP keeps its leading zero.
        {"cliente", 1, false, "R. DAS FLORES, 100 AP 2", "CENTRO", "FORTALEZA", "CE", "01310-100"},
        {"cliente com bairro", 1, true, "R. DAS FLORES, 100 AP 2 CENTRO", "CENTRO", "FORTALEZA", "CE", "01310-100"},
        // Kind 2: the first unit's property, line breaks out, no district becomes " ".
        {"imovel", 2, true, "AV. BEIRAMAR, 5 CASA  ", " ", "FORTALEZA", "CE", "06010-000"},
        // Kind 3: the person's employer.
        {"empregador", 3, false, "AV. BEIRA MAR, 900 SALA 5", "MUCURIPE", "FORTALEZA", "CE", "60165-121"},
        // Kind 5: the contract's correspondence address.
        {"correspondencia", 5, true, "AV. BEIRA MAR, 10 IRACEMA", "IRACEMA", "FORTALEZA", "CE", "60060-000"},
        // Kind 4, a contract without units, an unknown contract: nothing set.
        {"tipo 4", 4, true, "", "b?", "c?", "e?", "p?"},
        {"sem unidade", 6, true, "", "b?", "c?", "e?", "p?"},
        {"sem contrato", 99, true, "", "b?", "c?", "e?", "p?"},
    };
    for (const Case &c : cases) {
        // Person 1 is passed throughout, but its key matters for kinds 1 and 3, whose addresses
        // come from the person's own row and from the employer columns of TAB_PEF.
        const Billing b = billing(c.con, 1, c.bairroNaLinha);
        EXPECT_EQ(b.line, QString::fromUtf8(c.line)) << c.what;
        // The return value repeats the line, also when the line is empty.
        EXPECT_EQ(b.returned, b.line) << c.what;
        EXPECT_EQ(b.bairro, QString::fromUtf8(c.bairro)) << c.what;
        EXPECT_EQ(b.cidade, QString::fromUtf8(c.cidade)) << c.what;
        EXPECT_EQ(b.estado, QString::fromUtf8(c.estado)) << c.what;
        EXPECT_EQ(b.cep, QString::fromUtf8(c.cep)) << c.what;
    }
}

TEST_F(AddressLookupsDbTest, ABillingAddressWithoutCepGivesTheHyphenAlone)
{
    // Contract 1 uses the person's own address, and person 2 has no CEP, locality or street type.
    // The city comes back empty and not as its marker: once a row is found the output is set, even
    // where the row has nothing to give.
    const Billing semCep = billing(1, 2, false);
    EXPECT_EQ(semCep.line, QStringLiteral("SEM TIPO, 7"));
    EXPECT_EQ(semCep.cep, QStringLiteral("-"));
    EXPECT_EQ(semCep.cidade, QString());
}

TEST_F(AddressLookupsDbTest, BillingAddressForTheMailMergeKeepsThePropertysPartsAsRead)
{
    // The same contract and person as in the kind 2 row above, under different rules: the breaks
    // stay in the line, the absent district stays empty instead of becoming a space, and nothing
    // follows the complement. The CEP is still padded.
    const Billing imovel = billingMala(2, 1);
    EXPECT_EQ(imovel.line, QStringLiteral("AV. BEIRA\r\nMAR, 5\n CASA\r"));
    EXPECT_EQ(imovel.bairro, QString());
    EXPECT_EQ(imovel.cep, QStringLiteral("06010-000"));

    const Billing correspondencia = billingMala(5, 1);
    // The district is returned on its own and kept out of the line, where fgPegaEnderecoCobranca
    // with its flag set ends the line with IRACEMA.
    EXPECT_EQ(correspondencia.line, QStringLiteral("AV. BEIRA MAR, 10"));
    EXPECT_EQ(correspondencia.bairro, QStringLiteral("IRACEMA"));

    const Billing tipo4 = billingMala(4, 1);
    // Kind 4 behaves as in the other lookup: the line is emptied and the district keeps its
    // marker.
    EXPECT_EQ(tipo4.line, QString());
    EXPECT_EQ(tipo4.bairro, QStringLiteral("b?"));
}

TEST_F(AddressLookupsDbTest, APropertyLookupThatLogsAnswersEmptyOnADatabaseError)
{
    closeDatabase();
    // These four handle the error themselves, so an empty answer from them does not prove that the
    // property lacks the value; the log entries checked next show the difference.
    EXPECT_EQ(fgPegaPaisImovel(1), QString());
    EXPECT_EQ(fgPegaNomeLogradouroImovel(1), QString());
    EXPECT_EQ(fgPegaNumeroEnderecoImovel(1), QString());
    EXPECT_EQ(fgPegaComplementoImovel(1), QString());
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" ")));
    EXPECT_TRUE(loggedWithStamp(QStringLiteral("Erro carregando logradouro do imovel .. ")));
    EXPECT_TRUE(loggedWithStamp(QStringLiteral("Erro pegando numero do endereco do imóvel .. ")));
    EXPECT_TRUE(loggedWithStamp(QStringLiteral("Erro pegando complemento do endereco do imóvel .. ")));
    EXPECT_TRUE(recorder->empty()); // no message box
}

TEST_F(AddressLookupsDbTest, TheOtherAddressLookupsLetADatabaseErrorReachTheCaller)
{
    closeDatabase();
    // Needed only because the billing lookups write to references; their values are not read after
    // the throw.
    QString a, b, c, d, l;
    EXPECT_THROW(fgPegaEnderecoPessoa(1, true, true), DbError);
    EXPECT_THROW(fgPegaEnderecoBairroPessoa(1), DbError);
    EXPECT_THROW(fgPegaCepPessoa(1), DbError);
    EXPECT_THROW(fgPegaEnderecoImovel(1, true), DbError);
    EXPECT_THROW(fgPegaEnderecoCompletoImovel(1), DbError);
    EXPECT_THROW(fgPegaBairroExtensoImovel(1), DbError);
    EXPECT_THROW(fgPegaEstadoImovel(1), DbError);
    EXPECT_THROW(fgPegaNomeLocalidade(10), DbError);
    EXPECT_THROW(fgPegaTipoLogradouro(1), DbError);
    EXPECT_THROW(fgPegaEnderecoCobranca(a, b, c, d, 1, 1, true, l), DbError);
    EXPECT_THROW(fgPegaEnderecoCobrancaMala(a, b, c, d, 1, 1, l), DbError);
    // An error that is thrown is not logged as well, so reporting it is left to the caller.
    EXPECT_EQ(logText(), QString());
}

} // namespace

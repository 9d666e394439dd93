/*
 * Checks the facts looked up for a property: keys, branch, amounts, type, owners, tenant, status
 * text, current contract and insurance period. The fixture builds four properties whose links to
 * contracts, key rows and persons differ, and the tests compare results for those and for the
 * absent property 99. Owners are reached through the administration contract (CTA_ISN), the tenant
 * through the current contract (CON_ISN), so the two must not be mixed up in the seed rows. Two
 * tests rewrite a status column in a loop to walk through its codes. The last closes the database
 * and separates the one lookup that logs the error from those that throw.
 */
#include "support/lookup_db_test.h"

#include "core/lookups/lookups_properties.h"

namespace {

class PropertyFactsLookupsDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        // The tests lean on small differences between these rows. Inspection 2 has the latest date
        // of property 1 but not the highest key, and inspection 4 is later still but belongs to
        // property 2. Owner B's phones lack an area code while A's have one. Key state 3 has no
        // description. Changing a key, share or date here can turn an expectation elsewhere into a
        // different case.
        execAll({
            "INSERT INTO TAB_FIL (FIL_ISN, FIL_NOM) VALUES (2, 'FILIAL SUL')",
            "INSERT INTO TAB_STC (STC_ISN, STC_DES) VALUES (1, 'NA IMOBILIARIA')",
            "INSERT INTO TAB_STC (STC_ISN, STC_DES) VALUES (2, 'COM PROPRIETARIO')",
            "INSERT INTO TAB_STC (STC_ISN) VALUES (3)",
            "INSERT INTO TAB_FIN (FIN_ISN, FIN_DES) VALUES (1, 'RESIDENCIAL')",
            "INSERT INTO TAB_TVR (TVR_ISN, TVR_DES, TVR_DES_VAL_TAG) VALUES (1, 'VALOR', 'valor_locacao')",
            "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES, TIM_DES_TIPO_IMOVELWEB, TIM_DES_SUB_TIPO_IMOVELWEB, "
            "TIM_DES_CAT_IMOVELWEB, TVR_ISN) VALUES (1, 'APARTAMENTO', 'Apartamento', 'Padrão', 'Residencial', 1)",
            "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES) VALUES (2, 'CASA')",
            "INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_NUM_FON, PES_NUM_CEL) VALUES (1, 'ANA', '8532244455', "
            "'85988776655')",
            "INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_NUM_FON, PES_NUM_CEL) VALUES (2, 'BRUNO', '32244455', "
            "'988776655')",
            "INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_NUM_FON) VALUES (3, 'CARLA', '8532241111')",
            "INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_NUM_FON) VALUES (4, 'DANIEL', '8532242222')",
            "INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (5, 'EVA')",
            // Administration contracts: A 40 % then B 60 %; two equal shares; a share of 0.
            "INSERT INTO TAB_CTA (CTA_ISN, CTA_DES) VALUES (1, 'ADM-0001')",
            "INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (1, 1, 1, 40)",
            "INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (2, 1, 2, 60)",
            "INSERT INTO TAB_CTA (CTA_ISN, CTA_DES) VALUES (2, 'ADM-0002')",
            "INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (3, 2, 3, 50)",
            "INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (4, 2, 4, 50)",
            "INSERT INTO TAB_CTA (CTA_ISN, CTA_DES) VALUES (3, 'ADM-0003')",
            "INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (5, 3, 5, 0)",
            // Current contracts.
            "INSERT INTO TAB_CON (CON_ISN, CON_NOM, CON_STA, CON_DAT_VEN_SEG_INC) VALUES (10, 'L-0010', 2, "
            "'2024-05-10 00:00:00')",
            "INSERT INTO TAB_CON (CON_ISN, CON_NOM, CON_STA) VALUES (11, 'L-0011', 3)",
            "INSERT INTO TAB_CLC (CLC_ISN, CON_ISN, PES_ISN, CLC_TIP_TIT) VALUES (1, 10, 3, 0)",
            "INSERT INTO TAB_CLC (CLC_ISN, CON_ISN, PES_ISN, CLC_TIP_TIT) VALUES (2, 10, 4, 1)",
            // Property 1: a branch's, keys at the agency, owners A and B, rented.
            "INSERT INTO TAB_IMO (IMO_ISN, IMO_STA, FIL_ISN, FIN_ISN, TIM_ISN, CTA_ISN, CON_ISN, IMO_VAL_ALU, "
            "IMO_VAL_VEN, IMO_VAL_ARE, IMO_VAL_PRIM_IPTU_INQ, IMO_COD_ESP, IMO_DES_INSC_IPTU, "
            "IMO_DES_DVINSC_IPTU) VALUES (1, 5, 2, 1, 1, 1, 10, 1250.5, 300000, 72.35, 150.75, 'ESP-1', "
            "'1234567', '8')",
            // Property 2: the head office's, keys at the agency, equal shares.
            "INSERT INTO TAB_IMO (IMO_ISN, IMO_STA, FIL_ISN, CTA_ISN, CON_ISN) VALUES (2, 0, 0, 2, 11)",
            // Property 3: a branch's, keys with the owner, no administration contract.
            "INSERT INTO TAB_IMO (IMO_ISN, IMO_STA, FIL_ISN) VALUES (3, 4, 2)",
            // Property 4: a key row without a state; an owner with a share of 0.
            "INSERT INTO TAB_IMO (IMO_ISN, IMO_STA, CTA_ISN) VALUES (4, 6, 3)",
            "INSERT INTO TAB_CHV (CHV_ISN, IMO_ISN, CHV_QTD, STC_ISN) VALUES (1, 1, 3, 1)",
            "INSERT INTO TAB_CHV (CHV_ISN, IMO_ISN, CHV_QTD, STC_ISN) VALUES (2, 2, 1, 1)",
            "INSERT INTO TAB_CHV (CHV_ISN, IMO_ISN, CHV_QTD, STC_ISN) VALUES (3, 3, 2, 2)",
            "INSERT INTO TAB_CHV (CHV_ISN, IMO_ISN, CHV_QTD, STC_ISN) VALUES (4, 4, 1, 3)",
            "INSERT INTO TAB_VIS (VIS_ISN, IMO_ISN, VIS_DAT) VALUES (1, 1, '2024-01-01 00:00:00')",
            "INSERT INTO TAB_VIS (VIS_ISN, IMO_ISN, VIS_DAT) VALUES (2, 1, '2024-06-01 00:00:00')",
            "INSERT INTO TAB_VIS (VIS_ISN, IMO_ISN, VIS_DAT) VALUES (3, 1, '2023-12-31 00:00:00')",
            "INSERT INTO TAB_VIS (VIS_ISN, IMO_ISN, VIS_DAT) VALUES (4, 2, '2030-01-01 00:00:00')",
        });
    }
};

TEST_F(PropertyFactsLookupsDbTest, KeyStateShowsTheBranchOnlyForKeysAtTheAgencyOfABranchsProperty)
{
    // The suffix needs both conditions. Properties 1 and 3 belong to branch 2, but only 1 has key
    // state 1; property 2 has state 1 but FIL_ISN 0, so no branch name is added.
    expectCases({
        {"na imobiliaria, filial", [] { return fgPegaSituacaoChaveImovel(1); }, "NA IMOBILIARIA (FILIAL SUL)"},
        {"na imobiliaria, matriz", [] { return fgPegaSituacaoChaveImovel(2); }, "NA IMOBILIARIA"},
        {"com o proprietario, filial", [] { return fgPegaSituacaoChaveImovel(3); }, "COM PROPRIETARIO"},
        {"estado sem descricao", [] { return fgPegaSituacaoChaveImovel(4); }, ""},
        {"sem chave", [] { return fgPegaSituacaoChaveImovel(99); }, ""},
    });
    EXPECT_EQ(fgPegaCodigoSituacaoChaveImovel(1), 1);
    EXPECT_EQ(fgPegaCodigoSituacaoChaveImovel(3), 2);
    // The key row of property 4 points to state 3, whose description is null, and the expected
    // code is 0, the same as for no state.
    EXPECT_EQ(fgPegaCodigoSituacaoChaveImovel(4), 0);
    EXPECT_EQ(fgPegaQtdChavesImovel(1), 3);
    EXPECT_EQ(fgPegaQtdChavesImovel(99), 0);
}

TEST_F(PropertyFactsLookupsDbTest, PropertyFacts)
{
    EXPECT_EQ(fgPegaFilialImovel(1), 2);
    EXPECT_EQ(fgPegaFilialImovel(99), 0);
    EXPECT_EQ(fgPegaFinalidadeImovel(1), QStringLiteral("RESIDENCIAL"));
    EXPECT_EQ(fgPegaFinalidadeImovel(2), QString());
    // Amounts are compared as exact Currency values, not as floating point: 1250.5 must arrive as
    // 125050 cents. The area travels in the same type, so 72.35 is 7235 hundredths.
    EXPECT_EQ(fgPegaValorAluguelImovel(1), Currency::fromCents(125050));
    EXPECT_EQ(fgPegaValorVendaImovel(1), Currency::fromUnits(300000));
    EXPECT_EQ(fgPegaAreaImovel(1), Currency::fromCents(7235));
    EXPECT_EQ(fgPegaValorAluguelImovel(99), Currency());
    EXPECT_EQ(fgPegaCodigoEspecialImovel(1), QStringLiteral("ESP-1"));
    EXPECT_EQ(fgPegaInscricaoIptuImovel(1), QStringLiteral("1234567-8"));
    // Property 2 exists with both parts null, so just the joining hyphen is left. A missing
    // property gives an empty text, which keeps the two cases apart.
    EXPECT_EQ(fgPegaInscricaoIptuImovel(2), QStringLiteral("-"));
    EXPECT_EQ(fgPegaInscricaoIptuImovel(99), QString());
    EXPECT_EQ(fgPegaValorIptuInquilinoImovel(1), Currency::fromCents(15075));
    EXPECT_EQ(fgPegaValorIptuInquilinoImovel(99), Currency());
    // The inspection is chosen by date within the property: key 2 (2024-06-01) wins over key 3
    // (2023-12-31), so taking the highest key would fail. Property 3 has no inspection and gives
    // 0.
    EXPECT_EQ(fgPegaUltimaVistoriaImovel(1), 2);
    EXPECT_EQ(fgPegaUltimaVistoriaImovel(3), 0);
    EXPECT_EQ(fgPegaStatusImovel(1), 5);
    EXPECT_EQ(fgPegaStatusImovel(2), 0);
    // Status 0 is a real state, held by property 2, so a missing property needs -1. The key
    // lookups below can use 0 for "none".
    EXPECT_EQ(fgPegaStatusImovel(99), -1);
    EXPECT_EQ(fgPegaTipoImovel(1), 1);
    EXPECT_EQ(fgPegaTipoImovel(99), 0);
    EXPECT_EQ(fgPegaContaImovel(1), 1);
    EXPECT_EQ(fgPegaContaImovel(3), 0);
    EXPECT_EQ(fgPegaNomeContaImovel(1), QStringLiteral("ADM-0001"));
    EXPECT_EQ(fgPegaNomeContaImovel(3), QString());
}

TEST_F(PropertyFactsLookupsDbTest, PropertyTypes)
{
    // The value tag is not a column of the type itself but is reached through TVR_ISN. Type 2 has
    // no such link and gives an empty text, as a missing type does.
    expectCases({
        {"descricao", [] { return fgPegaDescricaoTipoImovel(1); }, "APARTAMENTO"},
        {"tipo portal", [] { return fgPegaTipoImovelweb(1); }, "Apartamento"},
        {"subtipo portal", [] { return fgPegaSubTipoImovelweb(1); }, "Padrão"},
        {"categoria portal", [] { return fgPegaCategoriaImovelweb(1); }, "Residencial"},
        {"tag de valor", [] { return fgPegaTagValorTipoImovel(1); }, "valor_locacao"},
        {"tipo sem tag", [] { return fgPegaTagValorTipoImovel(2); }, ""},
        {"sem linha", [] { return fgPegaDescricaoTipoImovel(99); }, ""},
        {"subtipo sem linha", [] { return fgPegaSubTipoImovelweb(99); }, ""},
    });
}

TEST_F(PropertyFactsLookupsDbTest, TheMainOwnerHasTheLargestShareAndTheFirstWinsATie)
{
    // The shares are compared strictly, starting from 0. For property 1, 40 beats 0 and 60 then
    // beats 40, so person 2 is chosen. For property 2, the second 50 does not beat the first, so
    // person 3 stays.
    EXPECT_EQ(fgPegaProprietarioImovel(1), 2);       // 40 % then 60 %: the second
    EXPECT_EQ(fgPegaProprietarioImovel(2), 3);       // 50 % and 50 %: the first
    EXPECT_EQ(fgPegaProprietarioImovel(3), 0);       // no administration contract
    EXPECT_EQ(fgPegaProprietarioImovel(4), 0);       // a share of 0 is never chosen
    EXPECT_EQ(fgPegaProprietarioImovel(99), 0);

    // " e Outros" depends on the number of owner rows and on the flag, which drops it when true.
    // When no owner is chosen the name is a single space, not an empty text, and the share of 0
    // counts as such a case.
    expectCases({
        {"dois proprietarios", [] { return fgPegaNomeProprietarioImovel(1, false); }, "BRUNO e Outros"},
        {"outros suprimidos", [] { return fgPegaNomeProprietarioImovel(1, true); }, "BRUNO"},
        {"empate", [] { return fgPegaNomeProprietarioImovel(2, false); }, "CARLA e Outros"},
        // The left joins give one row with no owner: no " e Outros".
        {"sem contrato", [] { return fgPegaNomeProprietarioImovel(3, false); }, " "},
        {"participacao zero", [] { return fgPegaNomeProprietarioImovel(4, false); }, " "},
        {"sem linha", [] { return fgPegaNomeProprietarioImovel(99, false); }, " "},
    });
}

TEST_F(PropertyFactsLookupsDbTest, TheOwnersPhoneKeepsAnEarlierOwnersWhenTheMainOnesCannotBeFormatted)
{
    // Ten digits are split as 3, 3 and 4, so 8532244455 becomes "(853)224-4455"; eleven are split
    // as 3, 4 and 4, so 85988776655 becomes "(859)8877-6655". B's nine-digit mobile fits neither,
    // so A's stays there too. The suffix is added apart from the number, which is why two owners
    // without a mobile give " e Outros" alone.
    expectCases({
        // B's phone has 8 digits: A's, formatted, stays.
        {"fone", [] { return fgPegaTelefoneProprietarioImovel(1, false); }, "(853)224-4455 e Outros"},
        {"fone suprimido", [] { return fgPegaTelefoneProprietarioImovel(1, true); }, "(853)224-4455"},
        {"celular", [] { return fgPegaCelularProprietarioImovel(1, true); }, "(859)8877-6655"},
        // Equal shares: only the first becomes the main owner; its phone has 10 digits.
        {"empate", [] { return fgPegaTelefoneProprietarioImovel(2, true); }, "(853)224-1111"},
        {"sem contrato", [] { return fgPegaTelefoneProprietarioImovel(3, false); }, ""},
        {"sem celular", [] { return fgPegaCelularProprietarioImovel(2, false); }, " e Outros"},
        {"sem linha", [] { return fgPegaTelefoneProprietarioImovel(99, false); }, ""},
    });
}

TEST_F(PropertyFactsLookupsDbTest, TheTenantIsTheMainHolderOfTheCurrentContract)
{
    // Contract 10 has persons 3 and 4; the result is 4, whose CLC_TIP_TIT is 1, although 3 comes
    // first and also has a row. Contract 11 has no person rows, and property 3 has no current
    // contract; both give 0.
    EXPECT_EQ(fgPegaInquilinoImovel(1), 4);
    EXPECT_EQ(fgPegaNomeInquilinoImovel(1), QStringLiteral("DANIEL"));
    EXPECT_EQ(fgPegaTitularContratoImovel(1), 4);
    EXPECT_EQ(fgPegaInquilinoImovel(2), 0); // a contract without a main holder
    EXPECT_EQ(fgPegaNomeInquilinoImovel(2), QString());
    EXPECT_EQ(fgPegaTitularContratoImovel(3), 0);
    EXPECT_EQ(fgPegaInquilinoImovel(99), 0);
}

TEST_F(PropertyFactsLookupsDbTest, StatusTexts)
{
    const std::pair<int, const char *> upper[] = {
        {0, "CAD. EM ELABORAÇÃO"}, {1, "NAO CONTRATADO"}, {2, "A VISTORIAR"}, {3, "DEVOLVIDO A VISTORIAR"},
        {4, "DISPONÍVEL"},        {5, "ALUGADO"},        {6, ""},           {-1, ""},
    };
    for (const auto &[status, text] : upper) {
        // Property 3's row is rewritten for each code, so the lookup has to read the stored status
        // again at each pass. The codes 6 and -1 have no text and must give an empty one.
        exec(QStringLiteral("UPDATE TAB_IMO SET IMO_STA = %1 WHERE IMO_ISN = 3").arg(status));
        EXPECT_EQ(fgDescreveStatusImovel(3), QString::fromUtf8(text)) << status;
    }
    EXPECT_EQ(fgDescreveStatusImovel(99), QString());

    // This variant takes the code itself and needs no property. Its wording differs from the other
    // in more than case: "NAO CONTRATADO" has no tilde there, while "Não Contratado" has one here,
    // so neither table can be derived from the other.
    const std::pair<int, const char *> words[] = {
        {0, "Em elaboração"}, {1, "Não Contratado"}, {2, "A Vistoriar"}, {3, "Devolvido a vistoriar"},
        {4, "Disponível"},    {5, "Alugado"},        {6, ""},            {7, ""},
    };
    for (const auto &[status, text] : words)
        EXPECT_EQ(fgDescreveCodigoStatusImovel(status), QString::fromUtf8(text)) << status;
}

TEST_F(PropertyFactsLookupsDbTest, TheCurrentContractDescribed)
{
    const std::pair<int, const char *> states[] = {
        {0, "L-0010 - Em Elaboração"}, {1, "L-0010 - Em Proposta"}, {2, "L-0010 - Ativo"},
        {3, "L-0010"},                 {4, "L-0010 - Renegociado"}, {5, "L-0010 - Rescindido"},
        {6, "L-0010 - Encerrado"},     {7, "L-0010 - Bloqueado"},   {8, "L-0010 - Aprovado"},
        {9, "L-0010 - Renovado"},      {10, "L-0010"},
    };
    for (const auto &[status, text] : states) {
        // Property 1 points to contract 10, so changing CON_STA there is enough. Codes 3 and 10
        // have no text, and then the separator " - " must be left out too, giving just "L-0010".
        // With the flag false the status has no effect.
        exec(QStringLiteral("UPDATE TAB_CON SET CON_STA = %1 WHERE CON_ISN = 10").arg(status));
        EXPECT_EQ(fgDescreveContratoImovel(1, true), QString::fromUtf8(text)) << status;
        EXPECT_EQ(fgDescreveContratoImovel(1, false), QStringLiteral("L-0010")) << status;
    }
    // Without a contract the description is one space, whether the property has no CON_ISN or does
    // not exist.
    EXPECT_EQ(fgDescreveContratoImovel(3, true), QStringLiteral(" "));
    EXPECT_EQ(fgDescreveContratoImovel(99, false), QStringLiteral(" "));
}

TEST_F(PropertyFactsLookupsDbTest, FireInsuranceRunsForTheYearBeforeItsDueDate)
{
    QDateTime inicio, fim;
    fgPegaVigenciaSeguroIncendio(1, inicio, fim);
    // The stored due date is 2024-05-10: the start is the same day one year earlier, and the end
    // is the day before the due date, so the period does not overlap one that begins on
    // 2024-05-10.
    EXPECT_EQ(inicio.date(), QDate(2023, 5, 10));
    EXPECT_EQ(fim.date(), QDate(2024, 5, 9));

    // The outputs get a real date first, so the zero dates below prove that the call resets them
    // and does not merely leave them alone.
    inicio = fim = QDateTime(QDate(2000, 1, 1), QTime());
    fgPegaVigenciaSeguroIncendio(3, inicio, fim); // no current contract
    EXPECT_TRUE(isZeroDate(inicio));
    EXPECT_TRUE(isZeroDate(fim));
}

TEST_F(PropertyFactsLookupsDbTest, OnlyTheTenantsIptuLogsADatabaseError)
{
    closeDatabase();
    // This lookup answers a failed reading with a zero amount, the same value as for a missing
    // property, so the log line is what tells the two apart.
    EXPECT_EQ(fgPegaValorIptuInquilinoImovel(1), Currency());
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" Erro capturando valor de iptu para imovel .. ")));
    EXPECT_TRUE(recorder->empty());

    // These two are just targets for the insurance lookup's reference parameters; their values are
    // not checked after the throw.
    QDateTime a, b;
    EXPECT_THROW(fgPegaSituacaoChaveImovel(1), DbError);
    EXPECT_THROW(fgPegaStatusImovel(1), DbError);
    EXPECT_THROW(fgPegaValorAluguelImovel(1), DbError);
    EXPECT_THROW(fgPegaTagValorTipoImovel(1), DbError);
    EXPECT_THROW(fgPegaProprietarioImovel(1), DbError);
    EXPECT_THROW(fgPegaNomeProprietarioImovel(1, false), DbError);
    EXPECT_THROW(fgPegaTelefoneProprietarioImovel(1, false), DbError);
    EXPECT_THROW(fgPegaInquilinoImovel(1), DbError);
    EXPECT_THROW(fgDescreveStatusImovel(1), DbError);
    EXPECT_THROW(fgDescreveContratoImovel(1, true), DbError);
    EXPECT_THROW(fgPegaVigenciaSeguroIncendio(1, a, b), DbError);
}

} // namespace

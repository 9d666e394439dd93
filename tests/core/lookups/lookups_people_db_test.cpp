/*
 * Checks the lookups on persons, users, owners, visitors and blocked documents against seeded
 * rows. The fixture sets the agency's city and inserts three contrasting persons: a natural person
 * with full records, a legal person, and one with neither kind of record. Tests compare the
 * returned text, key or flag, including the distinct results for a missing row. Some lookups also
 * read session globals, which a test sets just before the call. The last test closes the database
 * and checks that errors reach the caller and that no query stays in use.
 */
#include "support/lookup_db_test.h"

#include "core/lookups/lookups_people.h"
#include "core/services/parameters.h"
#include "core/services/session.h"

namespace {

class PeopleLookupsDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        // Key 10 is FORTALEZA, the city of person 1. The qualification text compares it with the
        // person's city, so this value decides between "nesta Cidade" and a named city.
        gIsnLocalidadeEmpresa = 10;
        gPrmTipParMaiusc = false;
        // Person 1's phone columns differ on purpose in length, leading zero and punctuation, to
        // reach the different masks. The user row mixes 2, 1, 0 and nulls for the flag test.
        // Person 3's document has ten digits, fitting neither a CPF (11) nor a CNPJ (14).
        execAll({
            "INSERT INTO TAB_PAI (PAI_ISN, PAI_NOM, PAI_DES) VALUES (1, 'BRASIL', 'BRASILEIRA')",
            "INSERT INTO TAB_EST (EST_ISN, EST_NOM, PAI_ISN, EST_SIG) VALUES (1, 'CEARÁ', 1, 'CE')",
            "INSERT INTO TAB_EST (EST_ISN, EST_NOM, PAI_ISN, EST_SIG) VALUES (2, 'SÃO PAULO', 1, 'SP')",
            "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN) VALUES (10, 'FORTALEZA', 1)",
            "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN) VALUES (11, 'SÃO JOSÉ DO RIO-PRETO', 2)",
            "INSERT INTO TAB_ECV (ECV_ISN, ECV_NOM, ECV_TIP) VALUES (1, 'CASADA', 1)",
            "INSERT INTO TAB_PRF (PRF_ISN, PRF_NOM) VALUES (1, 'MÉDICA')",
            // A natural person living in the agency's city, with spouse and user row.
            "INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_NUM_CPF_CGC, PES_COD_LOC, PES_NUM_CEP, PES_NUM_FON, "
            "PES_NUM_FON_2, PES_NUM_FON_3, PES_NUM_CEL, PES_NUM_CEL_2, PES_NUM_FAX) VALUES (1, 'ANA MARIA', "
            "'123.456.789-09', 10, 1310100, '08532244455', '(85)3224-44', '32244455', '08598877665', "
            "'988776655', '8532240000')",
            "INSERT INTO TAB_PEF (PEF_ISN, PES_ISN, PEF_NUM_IDEN, ECV_ISN, PRF_ISN) VALUES (1, 1, '2001', 1, 1)",
            "INSERT INTO TAB_CJG (CJG_ISN, PEF_ISN, CJG_NOM) VALUES (1, 1, 'JOSÉ')",
            "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_COB, USU_TIP_USU_DIR, USU_TIP_USU_SUP, "
            "USU_TIP_USU_GER) VALUES (30, 1, 2, 1, 0, 1)",
            "INSERT INTO TAB_PRO (PRO_ISN, PES_ISN) VALUES (5, 1)",
            // A legal person of another city.
            "INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_NUM_CPF_CGC, PES_COD_LOC) VALUES (2, 'IMOBILIÁRIA "
            "NORTE LTDA', '12.345.678/0001-95', 11)",
            "INSERT INTO TAB_PEJ (PEJ_ISN, PES_ISN, PEJ_NUM_CGF) VALUES (1, 2, '0612345')",
            // A person with no natural- or legal-person row and a short CPF.
            "INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_NUM_CPF_CGC, PES_COD_LOC) VALUES (3, 'SEM FICHA', "
            "'1234567890', 11)",
            "INSERT INTO TAB_CNP (CNP_ISN, CNP_NUM_CPF_CNPJ) VALUES (1, '12345678909')",
            "INSERT INTO TAB_CLP (CLP_ISN, CLP_NOM, CLP_NUM_CPF) VALUES (4, 'VISITANTE UM', '12345678909')",
            "INSERT INTO TAB_CLP (CLP_ISN, CLP_NUM_CPF) VALUES (6, '98765432100')",
        });
    }
    void TearDown() override
    {
        // The city key is a global, so it is put back to 0 to keep the fixture's value from
        // leaking into later tests.
        gIsnLocalidadeEmpresa = 0;
        LookupDbTest::TearDown();
    }
};

TEST_F(PeopleLookupsDbTest, TextLookupsGiveTheirValueOrTheirNoRowText)
{
    // The results for a missing row are not uniform: the person lookups give an empty text, while
    // the visitor's name gives one space. Visitor 6 exists with a null name and gives an empty
    // text, so callers can tell that case from a missing visitor. The CPF comes back with its
    // stored punctuation.
    expectCases({
        {"nome", [] { return fgPegaNomePessoa(1); }, "ANA MARIA"},
        {"nome sem linha", [] { return fgPegaNomePessoa(99); }, ""},
        {"cpf como gravado", [] { return fgPegaCpfCnpjPessoa(1); }, "123.456.789-09"},
        {"cpf sem linha", [] { return fgPegaCpfCnpjPessoa(99); }, ""},
        {"cgf", [] { return fgPegaCgfPessoa(2); }, "0612345"},
        {"cgf de pessoa fisica", [] { return fgPegaCgfPessoa(1); }, ""},
        {"cgf sem linha", [] { return fgPegaCgfPessoa(99); }, ""},
        {"identidade", [] { return fgPegaIdentidadePessoa(1); }, "2001"},
        {"identidade sem TAB_PEF", [] { return fgPegaIdentidadePessoa(3); }, ""},
        {"visitante", [] { return fgPegaNomeVisitante(4); }, "VISITANTE UM"},
        {"visitante sem nome", [] { return fgPegaNomeVisitante(6); }, ""},
        {"visitante sem linha", [] { return fgPegaNomeVisitante(5); }, " "},
    });
}

TEST_F(PeopleLookupsDbTest, TheLoggedInUsersNameFollowsTheSessionsPerson)
{
    gPesIsnUsuario = 2;
    EXPECT_EQ(fgPegaNomeUsuarioLogado(), QString::fromUtf8("IMOBILIÁRIA NORTE LTDA"));
    // The second call must follow the changed global; a name kept from the first call would still
    // be person 2's.
    gPesIsnUsuario = 99;
    EXPECT_EQ(fgPegaNomeUsuarioLogado(), QString());
}

TEST_F(PeopleLookupsDbTest, UserFlagsAreOnOnlyWhenExactlyOne)
{
    gPesIsnUsuario = 1;
    // Flag 0 holds 2, 1 is null, 3 holds 0: all off. 2 and 6 hold 1.
    const std::pair<int, bool> cases[] = {{0, false}, {1, false}, {2, true},  {3, false}, {4, false},
                                          {5, false}, {6, true},  {7, false}, {-1, false}};
    // Index 0 is the telling case: its column holds 2, so a plain nonzero test would wrongly
    // report it as on. The index -1 must give false and not raise an error.
    for (const auto &[k, expected] : cases)
        EXPECT_EQ(fgVerificaTipoUsuario(k), expected) << k;

    // Without a row in TAB_USU the flags must read as off, including 2 and 6, which were on for
    // person 1.
    gPesIsnUsuario = 3; // a person without a user row
    for (int k = -1; k <= 7; ++k)
        EXPECT_FALSE(fgVerificaTipoUsuario(k)) << k;
}

TEST_F(PeopleLookupsDbTest, UserAndOwnerKeysOfAPerson)
{
    EXPECT_EQ(fgPegaUsuarioPessoa(1), 30);
    EXPECT_EQ(fgPegaUsuarioPessoa(2), 0);

    // The -7 is a marker no lookup returns here. It shows that the output is written in both
    // cases: 5 when the person is an owner, and 0, not the old value, when there is no owner row.
    int pro = -7;
    EXPECT_TRUE(fgVerificaProprietario(1, pro));
    EXPECT_EQ(pro, 5);
    pro = -7;
    EXPECT_FALSE(fgVerificaProprietario(2, pro));
    EXPECT_EQ(pro, 0);
}

TEST_F(PeopleLookupsDbTest, BlockedListIsSearchedByTheDigitsOfTheTypedNumber)
{
    // The blocked row holds bare digits, so the punctuated form matches only after its punctuation
    // is removed. 98765432100 belongs to a visitor but is not in TAB_CNP, so it is not blocked.
    EXPECT_TRUE(fgVerificaCpfCnpjBloqueado(QStringLiteral("123.456.789-09")));
    EXPECT_TRUE(fgVerificaCpfCnpjBloqueado(QStringLiteral("12345678909")));
    EXPECT_FALSE(fgVerificaCpfCnpjBloqueado(QStringLiteral("987.654.321-00")));
}

TEST_F(PeopleLookupsDbTest, VisitorByCpfComparesTheTextUnchanged)
{
    // Unlike the blocked list, this search does not strip punctuation: the stored "12345678909" is
    // found by the same text, and the punctuated form gives 0.
    EXPECT_EQ(fgPegaVisitantePorCpf(QStringLiteral("12345678909")), 4);
    EXPECT_EQ(fgPegaVisitantePorCpf(QStringLiteral("123.456.789-09")), 0);
}

TEST_F(PeopleLookupsDbTest, PhonesLoseTheirLeadingZeroAndTakeTheMaskOfTheirDigitCount)
{
    // Punctuation and the leading zero go first, then the digit count picks the mask.
    // "(85)3224-44" leaves eight digits, 85322444, shown as "8532-2444"; "988776655" has nine and
    // becomes "98877-6655". Orders 1 to 5 read PES_NUM_FON, _FON_2, _FON_3, PES_NUM_CEL and
    // _CEL_2. A person without a number gives an empty text, a missing person two spaces.
    expectCases({
        // A zero and ten digits: the ten digits as six and four.
        {"fone", [] { return fgPegaTelefonePessoa(1, 0); }, "853224-4455"},
        {"celular", [] { return fgPegaTelefonePessoa(1, 1); }, "859887-7665"},
        {"fax", [] { return fgPegaTelefonePessoa(1, 2); }, "853224-0000"},
        {"sem telefone", [] { return fgPegaTelefonePessoa(3, 0); }, ""},
        {"sem linha", [] { return fgPegaTelefonePessoa(99, 0); }, "  "},
        {"ordem 1", [] { return fgPegaTelefonePessoaPorOrdem(1, 1); }, "853224-4455"},
        {"ordem 2, com pontuacao", [] { return fgPegaTelefonePessoaPorOrdem(1, 2); }, "8532-2444"},
        {"ordem 3", [] { return fgPegaTelefonePessoaPorOrdem(1, 3); }, "3224-4455"},
        {"ordem 4", [] { return fgPegaTelefonePessoaPorOrdem(1, 4); }, "859887-7665"},
        {"ordem 5", [] { return fgPegaTelefonePessoaPorOrdem(1, 5); }, "98877-6655"},
        {"ordem sem linha", [] { return fgPegaTelefonePessoaPorOrdem(99, 1); }, "  "},
    });
}

TEST_F(PeopleLookupsDbTest, RegistrationDataComesInOneReadingAndIsEmptiedFirst)
{
    // The outputs start as "x" so that one left unwritten would show up in the comparisons.
    QString loc = "x", cep = "x", fone = "x", fax = "x", rg = "x", ecv = "x", prf = "x", cjg = "x";
    fgPegaDadosCadastraisPessoa(1, loc, cep, fone, fax, rg, ecv, prf, cjg);
    EXPECT_EQ(loc, QStringLiteral("FORTALEZA"));
    EXPECT_EQ(cep, QStringLiteral("1310100"));
    EXPECT_EQ(fone, QStringLiteral("853224-4455"));
    EXPECT_EQ(fax, QStringLiteral("853224-0000"));
    EXPECT_EQ(rg, QStringLiteral("2001"));
    EXPECT_EQ(ecv, QStringLiteral("CASADA"));
    EXPECT_EQ(prf, QString::fromUtf8("MÉDICA"));
    EXPECT_EQ(cjg, QString::fromUtf8("JOSÉ"));

    // No natural-person row: the person's own columns only.
    fgPegaDadosCadastraisPessoa(3, loc, cep, fone, fax, rg, ecv, prf, cjg);
    EXPECT_EQ(loc, QString::fromUtf8("SÃO JOSÉ DO RIO-PRETO"));
    EXPECT_EQ(rg + ecv + prf + cjg + cep + fone + fax, QString());

    loc = cjg = QStringLiteral("x");
    fgPegaDadosCadastraisPessoa(99, loc, cep, fone, fax, rg, ecv, prf, cjg);
    EXPECT_EQ(loc + cjg, QString());
}

TEST_F(PeopleLookupsDbTest, QualificationOfANaturalPersonInTheAgencysCity)
{
    // The name and the CPF are kept as stored, while nationality, marital status and profession
    // are lowered and lose their accents, so "MÉDICA" becomes "medica".
    EXPECT_EQ(fgMontaQualificacaoPessoa(1),
              QStringLiteral("ANA MARIA, brasileira, casada, medica, CPF No 123.456.789-09, residente nesta Cidade"));
    // Only the agency's city changes; the person's stays 10. The text then names the place, with
    // "FORTALEZA" and the state code turned into "Fortaleza-CE".
    gIsnLocalidadeEmpresa = 99;
    EXPECT_EQ(fgMontaQualificacaoPessoa(1),
              QStringLiteral("ANA MARIA, brasileira, casada, medica, CPF No 123.456.789-09, residente em "
                             "Fortaleza-CE"));
}

TEST_F(PeopleLookupsDbTest, QualificationOfALegalPersonAndOfOtherDigitCounts)
{
    // Fourteen digits select the CNPJ wording with "com Sede". Accents are dropped, and a capital
    // follows a space or a hyphen, which turns "SÃO JOSÉ DO RIO-PRETO" into "Sao Jose Do
    // Rio-Preto".
    EXPECT_EQ(fgMontaQualificacaoPessoa(2),
              QStringLiteral("IMOBILIARIA NORTE LTDA, CNPJ No 12.345.678/0001-95, com Sede em Sao Jose Do "
                             "Rio-Preto-SP"));
    exec(QStringLiteral("UPDATE TAB_PES SET PES_COD_LOC = 10 WHERE PES_ISN = 2"));
    EXPECT_EQ(fgMontaQualificacaoPessoa(2),
              QStringLiteral("IMOBILIARIA NORTE LTDA, CNPJ No 12.345.678/0001-95, com Sede nesta Cidade"));

    EXPECT_EQ(fgMontaQualificacaoPessoa(3), QString()); // ten digits
    EXPECT_EQ(fgMontaQualificacaoPessoa(99), QString());
}

TEST_F(PeopleLookupsDbTest, DatabaseErrorsReachTheCallerAndThePoolQueryComesBack)
{
    closeDatabase();
    int pro = 0;
    // Eight separate strings are needed because the registration lookup takes its results by
    // reference.
    QString a, b, c, d, e, f, g, h;
    EXPECT_THROW(fgPegaNomePessoa(1), DbError);
    EXPECT_THROW(fgPegaNomeUsuarioLogado(), DbError);
    EXPECT_THROW(fgVerificaTipoUsuario(2), DbError);
    EXPECT_THROW(fgVerificaProprietario(1, pro), DbError);
    EXPECT_THROW(fgVerificaCpfCnpjBloqueado(QStringLiteral("1")), DbError);
    EXPECT_THROW(fgPegaTelefonePessoa(1, 0), DbError);
    EXPECT_THROW(fgPegaDadosCadastraisPessoa(1, a, b, c, d, e, f, g, h), DbError);
    EXPECT_THROW(fgMontaQualificacaoPessoa(1), DbError);
    EXPECT_THROW(fgPegaNomeVisitante(4), DbError);
    EXPECT_THROW(fgPegaVisitantePorCpf(QStringLiteral("1")), DbError);
    // A lookup that throws must still give back the query it took; one left behind in the calls
    // above would make this count nonzero.
    EXPECT_EQ(fgQueriesEmUso(), 0);
}

} // namespace

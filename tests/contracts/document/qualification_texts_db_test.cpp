// The party qualification texts of the contract document: a table of parties against the
// exact text of each builder, and the builders that read representatives, spouses and
// estate administrators.

#include "support/lookup_db_test.h"

#include "contracts/document/qualification_texts.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"

#include <functional>

namespace {

// A natural person of the agency's city (10) with every part of the address.
DadosParte pessoaFisica()
{
    // The fields are in capitals, as the seeded rows are, so the expected texts also check the
    // change of case: "BRASILEIRA" becomes "brasileira" and "DAS FLORES" becomes "Das Flores",
    // while the name stays as it is.
    DadosParte p;
    p.Nome = QStringLiteral("ANA SOUZA");
    p.Nacionalidade = QStringLiteral("BRASILEIRA");
    p.EstadoCivil = QStringLiteral("CASADA");
    p.Profissao = QStringLiteral("MÉDICA");
    p.CpfCnpj = QStringLiteral("12345678901");
    // Matches the gIsnLocalidadeEmpresa that SetUp sets; this equality is what gives "nesta
    // Cidade" or "nesta Capital" in place of the city's name.
    p.CodigoLocalidade = 10;
    p.Cidade = QStringLiteral("SÃO PAULO");
    p.Estado = QStringLiteral("SP");
    p.TipoLogradouro = QStringLiteral("R");
    p.Logradouro = QStringLiteral("DAS FLORES");
    p.Numero = QStringLiteral("12");
    p.Complemento = QStringLiteral("APTO 3");
    p.Bairro = QStringLiteral("JARDIM AMÉRICA");
    p.Cep = QStringLiteral("1310100");   // seven digits: padded before the mask
    p.Rg = QStringLiteral("123456");
    return p;
}

// Takes its party by value, so the caller's copy keeps city 10. Code 20 differs from the agency's
// 10, which turns "nesta Cidade" into "em Campinas-SP"; the street, the postal code and the state
// stay as they were.
DadosParte emOutraCidade(DadosParte p)
{
    p.CodigoLocalidade = 20;
    p.Cidade = QStringLiteral("CAMPINAS");
    return p;
}

// The fourteen digits of CpfCnpj make the builders write a company. Nationality, profession and RG
// stay filled in from the natural person on purpose: the expected texts show that a company's
// qualification leaves them out.
DadosParte pessoaJuridica()
{
    DadosParte p = pessoaFisica();
    p.Nome = QStringLiteral("ACME LTDA");
    p.CpfCnpj = QStringLiteral("12345678000199");
    return p;
}

// Ten digits are neither a CPF (11) nor a CNPJ (14). The builders then write no qualification: the
// result is empty, or just the address in the builders that end with one.
DadosParte comDezDigitos()
{
    DadosParte p = pessoaFisica();
    p.CpfCnpj = QStringLiteral("1234567890");
    return p;
}

// The values are matched to the fields by position: name, nationality, profession, CPF, RG. They
// are all strings, so a swapped pair would still compile and show up merely as a wrong text.
DadosConjugeParte conjuge()
{
    return {QStringLiteral("JOÃO SOUZA"), QStringLiteral("BRASILEIRO"), QStringLiteral("ADVOGADO"),
            QStringLiteral("98765432100"), QStringLiteral("654321")};
}

// The start shared by the natural person's texts. It ends in a comma and a space, so each case
// continues directly with the CPF, the residence or the registration.
const QString kPf = QStringLiteral("ANA SOUZA, brasileira, casada, médica, ");
// The address as the "Endereco" builders write it, with a closing space because city and state
// follow directly. The "Capital" builders punctuate the same parts differently, so their cases
// spell the address out.
const QString kEndereco = QStringLiteral("R. Das Flores, 12 Apto 3 Jardim América Cep: 01.310-100 ");

// One row of the table: a label, the call to make and the exact text it must return.
struct Caso
{
    // Printed when the comparison fails; without it a failure in the shared loop would not tell
    // which row it came from.
    const char *nome;
    // Holds the call instead of its result, so the builder runs in the loop, next to its
    // comparison and its label.
    std::function<QString()> monta;
    QString esperado;
};

// Fixes the two global parameters that the expected texts depend on, for tests that pass their
// parties in memory.
class QualificationTextsTest : public ZorvanTest
{
protected:
    void SetUp() override
    {
        ZorvanTest::SetUp();
        gIsnLocalidadeEmpresa = 10;
        // The expected texts are written for this setting, with nationality, profession and street
        // in mixed case.
        gPrmTipParMaiusc = false;
    }
    void TearDown() override
    {
        // The city is global state that would outlive the test, so it goes back to zero before the
        // base class is torn down.
        gIsnLocalidadeEmpresa = 0;
        ZorvanTest::TearDown();
    }
};

} // namespace

TEST_F(QualificationTextsTest, EveryBuilderWritesTheExpectedTextForEachKindOfParty)
{
    // The lambdas in the table capture these parties by reference, so they must live until the
    // loop at the end has run. They are const, and a case that needs a variation changes its own
    // copy.
    const DadosParte pf = pessoaFisica();
    const DadosParte pfFora = emOutraCidade(pf);
    const DadosParte pj = pessoaJuridica();
    const DadosParte pjFora = emOutraCidade(pj);
    const DadosParte dez = comDezDigitos();
    // A company's start goes straight from name to CNPJ, with no nationality, marital status or
    // profession.
    const QString cnpj = QStringLiteral("ACME LTDA, CNPJ Nº 12.345.678/0001-99, ");
    // In the MontaQualificacaoParte rows the flags are, in order: show the RG, put the CPF after
    // the residence, add the representatives. The last argument is the person key. With key 0 the
    // company row that asks for representatives still ends at its seat.
    const std::vector<Caso> casos = {
        // MontaQualificacaoParte: CPF first or after, RG shown or not, same or other city.
        {"parte, CPF primeiro, sem RG", [&] { return MontaQualificacaoParte(pf, false, false, false, 0); },
         kPf + "CPF Nº 123.456.789-01, residente nesta Cidade"},
        {"parte, CPF primeiro, RG", [&] { return MontaQualificacaoParte(pf, true, false, false, 0); },
         kPf + "CPF Nº 123.456.789-01, RG Nº 123456, residente nesta Cidade"},
        {"parte, outra cidade, CPF depois, RG", [&] { return MontaQualificacaoParte(pfFora, true, true, false, 0); },
         kPf + "residente em Campinas-SP, Inscrito(a) no CPF sob Nº 123.456.789-01, RG Nº 123456"},
        {"parte, CPF depois, sem RG", [&] { return MontaQualificacaoParte(pf, false, true, false, 0); },
         kPf + "residente nesta Cidade, Inscrito(a) no CPF sob Nº 123.456.789-01"},
        {"parte, RG vazio", [&] { DadosParte p = pf; p.Rg.clear(); return MontaQualificacaoParte(p, true, false, false, 0); },
         kPf + "CPF Nº 123.456.789-01, residente nesta Cidade"},
        {"parte jurídica", [&] { return MontaQualificacaoParte(pj, true, false, true, 0); },
         cnpj + "com Sede nesta Cidade"},
        {"parte jurídica, outra cidade", [&] { return MontaQualificacaoParte(pjFora, false, false, false, 0); },
         cnpj + "com Sede em Campinas-SP"},
        {"parte, dez dígitos", [&] { return MontaQualificacaoParte(dez, true, false, false, 0); }, QString()},
        // MontaQualificacaoParteEndereco.
        {"endereço", [&] { return MontaQualificacaoParteEndereco(pf, false, 0); },
         kPf + "CPF Nº 123.456.789-01, residente nesta Cidade a " + kEndereco + "São Paulo-SP"},
        {"endereço, outra cidade", [&] { return MontaQualificacaoParteEndereco(pfFora, false, 0); },
         kPf + "CPF Nº 123.456.789-01, residente a " + kEndereco + "Campinas-SP"},
        {"endereço jurídica", [&] { return MontaQualificacaoParteEndereco(pj, false, 0); },
         cnpj + "com Sede nesta Cidade a " + kEndereco + "São Paulo-SP"},
        {"endereço jurídica, outra cidade", [&] { return MontaQualificacaoParteEndereco(pjFora, false, 0); },
         cnpj + "com Sede em Campinas-SP, a " + kEndereco + "Campinas-SP"},
        {"endereço, dez dígitos", [&] { return MontaQualificacaoParteEndereco(dez, true, 5); }, kEndereco + "São Paulo-SP"},
        {"endereço sem tipo nem complemento",
         [&] {
             // A copy, since pf is shared with the other rows.
             DadosParte p = pf;
             // Each part left empty takes its own label and punctuation with it: no "R.", no "Apto
             // 3" and no "Cep:", so the text runs "Das Flores, 12 Jardim América São Paulo-SP".
             p.TipoLogradouro.clear();
             p.Complemento.clear();
             p.Cep.clear();
             return MontaQualificacaoParteEndereco(p, false, 0);
         },
         kPf + "CPF Nº 123.456.789-01, residente nesta Cidade a Das Flores, 12 Jardim América São Paulo-SP"},
        // MontaQualificacaoParteEnderecoRG.
        {"endereço RG, CPF primeiro", [&] { return MontaQualificacaoParteEnderecoRG(pf, true, false, false, 0); },
         kPf + "CPF Nº 123.456.789-01, RG Nº 123456, residente nesta Cidade a " + kEndereco + "São Paulo-SP"},
        {"endereço RG, CPF depois", [&] { return MontaQualificacaoParteEnderecoRG(pfFora, true, true, false, 0); },
         kPf + "residente a " + kEndereco + "Campinas-SP, Inscrito(a) no CPF sob Nº 123.456.789-01, RG Nº 123456"},
        {"endereço RG, sem RG", [&] { return MontaQualificacaoParteEnderecoRG(pf, false, false, false, 0); },
         kPf + "CPF Nº 123.456.789-01, residente nesta Cidade a " + kEndereco + "São Paulo-SP"},
        {"endereço RG jurídica, outra cidade", [&] { return MontaQualificacaoParteEnderecoRG(pjFora, true, true, false, 0); },
         cnpj + "com Sede em Campinas-SP, a " + kEndereco + "Campinas-SP"},
        {"endereço RG, dez dígitos", [&] { return MontaQualificacaoParteEnderecoRG(dez, true, true, false, 0); },
         kEndereco + "São Paulo-SP"},
        // MontaQualificacaoParteConjuge without a person key: no spouse; RG always.
        {"cônjuge sem chave, RG vazio",
         [&] {
             DadosParte p = pf;
             // Here the label stays with nothing after it, "RG Nº , ", whereas
             // MontaQualificacaoParte drops label and number together when the RG is empty.
             p.Rg.clear();
             return MontaQualificacaoParteConjuge(p, 0);
         },
         kPf + "CPF Nº 123.456.789-01, RG Nº , residente nesta Cidade a " + kEndereco + "São Paulo-SP"},
        // MontaQualificacaoCapital.
        {"capital", [&] { return MontaQualificacaoCapital(pf, true, false); },
         kPf + "CPF Nº 123.456.789-01, RG Nº 123456, residente nesta Capital a R.Das Flores, Nº 12 Apto 3, Jardim América "
               "CEP: 01.310-100"},
        {"capital, outra cidade, CPF depois", [&] { return MontaQualificacaoCapital(pfFora, true, true); },
         kPf + "residente em CAMPINAS-SP, a R.Das Flores, Nº 12 Apto 3, Jardim América CEP: 01.310-100, Inscrito(a) no "
               "CPF sob Nº 123.456.789-01, RG Nº 123456"},
        {"capital sem complemento nem CEP",
         [&] {
             DadosParte p = pf;
             p.Complemento.clear();
             // A postal code of "0" counts as none, so the "CEP:" label disappears too and the
             // text ends at the district.
             p.Cep = QStringLiteral("0");
             return MontaQualificacaoCapital(p, false, false);
         },
         kPf + "CPF Nº 123.456.789-01, residente nesta Capital a R.Das Flores, Nº 12, Jardim América"},
        {"capital jurídica", [&] { return MontaQualificacaoCapital(pj, true, false); },
         cnpj + "com Sede nesta Capital a R.Das Flores, Nº 12 Apto 3, Jardim América CEP: 01.310-100"},
        {"capital jurídica, outra cidade", [&] { return MontaQualificacaoCapital(pjFora, true, false); },
         cnpj + "com Sede em CAMPINAS-SP, a R.Das Flores, Nº 12 Apto 3, Jardim América CEP: 01.310-100"},
        {"capital, dez dígitos", [&] { return MontaQualificacaoCapital(dez, true, false); }, QString()},
        // MontaQualificacaoCapitalConjuge.
        {"capital cônjuge", [&] { return MontaQualificacaoCapitalConjuge(pf, false, false, conjuge()); },
         kPf + "CPF Nº 123.456.789-01 e sua(eu) esposa(o) JOÃO SOUZA, brasileiro, advogado, CPF Nº 987.654.321-00, "
               "residentes nesta Capital a R.Das Flores, 12 Apto 3 - Jardim América Cep:01.310-100"},
        {"capital cônjuge, outra cidade, CPF depois, RGs",
         [&] { return MontaQualificacaoCapitalConjuge(pfFora, true, true, conjuge()); },
         kPf + "Inscrito(a) no CPF SOB Nº 123.456.789-01, RG Nº 123456 e sua(eu) esposa(o) JOÃO SOUZA, brasileiro, "
               "advogado, Inscrito(a) no CPF sob Nº 987.654.321-00, RG Nº 654321, residentes em Campinas-SP, a R. Das "
               "Flores, 12 Apto 3 - Jardim América Cep:01.310-100"},
        {"capital sem cônjuge", [&] { return MontaQualificacaoCapitalConjuge(pf, true, false, {}); },
         kPf + "CPF Nº 123.456.789-01, RG Nº 123456, residente nesta Capital a R.Das Flores, 12 Apto 3 - Jardim América "
               "Cep:01.310-100"},
        {"capital cônjuge jurídica", [&] { return MontaQualificacaoCapitalConjuge(pj, true, false, conjuge()); },
         cnpj + "com Sede nesta Capital a R.Das Flores, 12 Apto 3 - Jardim América"},
        {"capital cônjuge, dez dígitos", [&] { return MontaQualificacaoCapitalConjuge(dez, true, false, conjuge()); },
         QString()},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports each row that differs.
    for (const Caso &c : casos)
        EXPECT_EQ(c.monta(), c.esperado) << c.nome;
}

// The postal code is filled with zeros on the left to eight digits before it is masked: "1310100"
// becomes "01310100" and then "01.310-100". "60175047" already has eight and just receives the
// punctuation.
TEST_F(QualificationTextsTest, MasksPadThePostalCodeAndLeaveAZeroCodeOut)
{
    EXPECT_EQ(fgMascaraCepQualificacao("1310100"), QStringLiteral("01.310-100"));
    EXPECT_EQ(fgMascaraCepQualificacao("60175047"), QStringLiteral("60.175-047"));
    // QString compares a null and an empty string as equal, so this holds whichever of the two the
    // mask returns.
    EXPECT_EQ(fgMascaraCepQualificacao("0"), QString());
    EXPECT_EQ(fgMascaraCepQualificacao(""), QString());
    EXPECT_EQ(fgMascaraCpfQualificacao("12345678901"), QStringLiteral("123.456.789-01"));
    EXPECT_EQ(fgMascaraCnpjQualificacao("12345678000199"), QStringLiteral("12.345.678/0001-99"));
}

// Seeds parties, representatives and spouses for the builders that look up related rows by person
// key. Persons, companies and natural-person records carry different key numbers (50 and 500, 51
// and 510), so a lookup that used the wrong key would not find its row.
class QualificationTextsDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, because the rows below are written through what it prepares.
        LookupDbTest::SetUp();
        gIsnLocalidadeEmpresa = 10;
        gPrmTipParMaiusc = false;
        // Cities lead to this country by way of their state, and its PAI_DES is the nationality
        // that appears as "brasileira" in the spouse texts.
        rows().row("TAB_PAI").set("PAI_ISN", 1).set("PAI_NOM", "BRASIL").set("PAI_DES", "BRASILEIRA");
        rows().row("TAB_EST").set("EST_ISN", 1).set("EST_SIG", "SP").set("PAI_ISN", 1);
        rows().row("TAB_LOC").set("LOC_ISN", 10).set("LOC_NOM", "SÃO PAULO").set("EST_ISN", 1);
        rows().row("TAB_LOC").set("LOC_ISN", 20).set("LOC_NOM", "CAMPINAS").set("EST_ISN", 1);
        rows().row("TAB_LOG").set("LOG_ISN", 1).set("LOG_DES", "DAS FLORES").set("LOG_DES_TIP", "R");
        // The company 50 and its two representatives; the company 60 has none.
        rows().row("TAB_PES").set("PES_ISN", 50).set("PES_NOM", "ACME LTDA").set("PES_NUM_CPF_CGC", "12345678000199")
            .set("PES_COD_LOC", 10);
        rows().row("TAB_PEJ").set("PEJ_ISN", 500).set("PES_ISN", 50);
        rows().row("TAB_PES").set("PES_ISN", 60).set("PES_NOM", "SEM REP SA").set("PES_NUM_CPF_CGC", "99888777000166")
            .set("PES_COD_LOC", 10);
        rows().row("TAB_PEJ").set("PEJ_ISN", 600).set("PES_ISN", 60);
        // CAIO has a street, a number and, through TAB_PEF, an RG. DIANA has none of these and
        // lives in city 20, so the pair covers a full and a sparse representative in one text.
        rows().row("TAB_PES").set("PES_ISN", 51).set("PES_NOM", "CAIO").set("PES_NUM_CPF_CGC", "11122233344")
            .set("PES_COD_LOC", 10).set("PES_DES_LOG", "RUA A").set("PES_NUM_END", "5");
        rows().row("TAB_PEF").set("PEF_ISN", 510).set("PES_ISN", 51).set("PEF_NUM_IDEN", "777");
        rows().row("TAB_PES").set("PES_ISN", 52).set("PES_NOM", "DIANA").set("PES_NUM_CPF_CGC", "55566677788")
            .set("PES_COD_LOC", 20);
        // DIANA's link is written before CAIO's but has the higher RPJ_ISN. The expected texts
        // name CAIO first, so a builder that followed the order of writing would fail.
        rows().row("TAB_RPJ").set("RPJ_ISN", 2).set("PEJ_ISN", 500).set("PES_ISN", 52);
        rows().row("TAB_RPJ").set("RPJ_ISN", 1).set("PEJ_ISN", 500).set("PES_ISN", 51);
        // Spouses: a wife of 70 (CJG_TIP_SEX 1) and a husband of 71 (0).
        for (const int pes : {70, 71})
            rows().row("TAB_PES").set("PES_ISN", pes).set("PES_NOM", QStringLiteral("PESSOA %1").arg(pes))
                .set("PES_NUM_CPF_CGC", "12345678901").set("PES_COD_LOC", 10);
        rows().row("TAB_PEF").set("PEF_ISN", 700).set("PES_ISN", 70);
        rows().row("TAB_PEF").set("PEF_ISN", 710).set("PES_ISN", 71);
        // The spouse hangs on the natural-person record (PEF_ISN 700), not on the person key 70.
        // Her own city is 20, yet the expected text says "ambos residentes nesta Cidade": the
        // residence is that of the party, who lives in city 10.
        rows().row("TAB_CJG").set("CJG_ISN", 1).set("PEF_ISN", 700).set("CJG_NOM", "MARIA").set("CJG_TIP_SEX", 1)
            .set("CJG_NUM_CPF", "98765432100").set("LOC_ISN", 20);
        rows().row("TAB_CJG").set("CJG_ISN", 2).set("PEF_ISN", 710).set("CJG_NOM", "PEDRO").set("CJG_TIP_SEX", 0)
            .set("CJG_NUM_CPF", "98765432100").set("LOC_ISN", 20);
    }
    void TearDown() override
    {
        gIsnLocalidadeEmpresa = 0;
        LookupDbTest::TearDown();
    }
};

TEST_F(QualificationTextsDbTest, ACompanyIsFollowedByItsRepresentativesJoinedByE)
{
    // Reading the party does not bring its representatives; the builders look these up themselves,
    // which is why key 50 is passed again with each call.
    const DadosParte acme = fgLeDadosParte(50);
    // The RG and CPF-last options are both on, but the representatives still come with the CPF
    // first and without an RG.
    EXPECT_EQ(MontaQualificacaoParte(acme, true, true, true, 50),
              QStringLiteral("ACME LTDA, CNPJ Nº 12.345.678/0001-99, com Sede nesta Cidade, neste ato representada por "
                             "CAIO, CPF Nº 111.222.333-44, residente nesta Cidade e DIANA, CPF Nº 555.666.777-88, "
                             "residente em Campinas-SP"));
    // ACME and DIANA have no street, so their address shrinks to city and state: "a São Paulo-SP"
    // and "a Campinas-SP".
    EXPECT_EQ(MontaQualificacaoParteEndereco(acme, true, 50),
              QStringLiteral("ACME LTDA, CNPJ Nº 12.345.678/0001-99, com Sede nesta Cidade a São Paulo-SP, neste ato "
                             "representada por CAIO, CPF Nº 111.222.333-44, residente nesta Cidade a Rua A, 5 São "
                             "Paulo-SP e DIANA, CPF Nº 555.666.777-88, residente a Campinas-SP"));
    // The address-with-RG builder gives its representatives with their own RG.
    EXPECT_TRUE(MontaQualificacaoParteEnderecoRG(acme, false, false, true, 50)
                    .contains(QStringLiteral("CAIO, CPF Nº 111.222.333-44, RG Nº 777, residente nesta Cidade a Rua A, 5")));
    // Without the option, or without representatives, nothing follows the seat.
    EXPECT_EQ(MontaQualificacaoParte(acme, false, false, false, 50),
              QStringLiteral("ACME LTDA, CNPJ Nº 12.345.678/0001-99, com Sede nesta Cidade"));
    // The option is on and the company exists, but no TAB_RPJ row points to it, so the words
    // "neste ato representada por" must be absent as well.
    EXPECT_EQ(MontaQualificacaoParte(fgLeDadosParte(60), false, false, true, 60),
              QStringLiteral("SEM REP SA, CNPJ Nº 99.888.777/0001-66, com Sede nesta Cidade"));
    // Each query taken from the pool by the calls above must have been given back, including on
    // the path that finds no representatives.
    EXPECT_EQ(fgQueriesEmUso(), 0);
}

TEST_F(QualificationTextsDbTest, AnEstateNamesItsAdministratorWithHisAddress)
{
    // The estate's name and CPF come in as arguments; the administrator is read by key 51 and
    // written with his address.
    EXPECT_EQ(MontaQualificacaoEspolio(QStringLiteral("ESPÓLIO DE JOSÉ"), QStringLiteral("12345678901"), 51),
              QStringLiteral("ESPÓLIO DE JOSÉ, CPF Nº 123.456.789-01, representado neste ato por seu inventariante "
                             "CAIO, CPF Nº 111.222.333-44, residente nesta Cidade a Rua A, 5 São Paulo-SP"));
    // A successful reading shows no message, in contrast to the unreadable administrator tested
    // further down.
    EXPECT_TRUE(recorder->empty());
}

TEST_F(QualificationTextsDbTest, ASpouseIsAWifeOrAHusbandByItsSex)
{
    DadosParte p = fgLeDadosParte(70);
    // Person 70 has a natural-person record without an RG number, so the bare label "RG Nº , "
    // appears here as well.
    EXPECT_EQ(MontaQualificacaoParteConjuge(p, 70),
              QStringLiteral("PESSOA 70, CPF Nº 123.456.789-01, RG Nº , e sua esposa MARIA, brasileira, CPF Nº "
                             "987.654.321-00, ambos residentes nesta Cidade a São Paulo-SP"));
    p = fgLeDadosParte(71);
    EXPECT_EQ(MontaQualificacaoParteConjuge(p, 71),
              QStringLiteral("PESSOA 71, CPF Nº 123.456.789-01, RG Nº , e seu esposo PEDRO, brasileira, CPF Nº "
                             "987.654.321-00, ambos residentes nesta Cidade a São Paulo-SP"));
    // Person 51 has a natural-person record but no TAB_CJG row: the text goes from the RG to a
    // singular "residente", without "ambos".
    p = fgLeDadosParte(51);
    EXPECT_EQ(MontaQualificacaoParteConjuge(p, 51),
              QStringLiteral("CAIO, CPF Nº 111.222.333-44, RG Nº 777, residente nesta Cidade a Rua A, 5 São Paulo-SP"));
}

TEST_F(QualificationTextsDbTest, AnUnreadableAdministratorKeepsTheEstatesFirstPartAndSaysSo)
{
    {
        // Held in a variable so that it lasts to the end of the block. The separate blocks keep
        // the two missing tables apart, so each failure is seen by itself.
        const auto semPessoas = semTabela(QStringLiteral("TAB_PES"));
        EXPECT_EQ(MontaQualificacaoEspolio(QStringLiteral("ESPÓLIO DE JOSÉ"), QStringLiteral("12345678901"), 51),
                  QStringLiteral("ESPÓLIO DE JOSÉ, CPF Nº 123.456.789-01, representado neste ato por seu inventariante "));
    }
    {
        // The builders that read their rows quietly give the text built so far.
        const auto semConjuges = semTabela(QStringLiteral("TAB_CJG"));
        // The party comes from memory and key 70 serves to find the spouse, so the spouse's table
        // is what fails. The text stops after the RG and its comma, before any residence.
        EXPECT_EQ(MontaQualificacaoParteConjuge(pessoaFisica(), 70), kPf + "CPF Nº 123.456.789-01, RG Nº 123456, ");
    }
    // Exactly one message for the two failures: the estate builder reports its own and the spouse
    // builder stays silent. ASSERT stops the test here if the count differs, since last() needs a
    // message to read.
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Erro carregando dados do espolio"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    // The failure is also written to the log, apart from the message shown to the user.
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" erro fassconlv linha 6051 .. ")));
}

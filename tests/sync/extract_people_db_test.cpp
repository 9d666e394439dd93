// The people extract: its file byte for byte, who takes part, the roles and the date of
// "client since", spouses, legal persons, the ";" in a name, the counts and rents, the log
// lines, a failure, and a run over the demo agency.

#include "extract_fixture.h"

#include "sync/extract_people.h"

#include <QRegularExpression>

namespace {

const QString kFile = QStringLiteral("pessoas.csv");
const QString kHeader = QStringLiteral("tipo_pessoa:texto;nome:texto;logradouro:texto;bairro:texto;zona:texto;cidade:texto;uf:texto;estado_civil:texto;sexo:texto;nascimento:data;funcao:texto;se_espolio:texto;atv_comercial:texto;fx_salarial:texto;profissao:texto;autoriza_email:texto;autoriza_correios:texto;naturalidade:texto;nacionalidade:texto;cidade_trabalho:texto;uf_trabalho:texto;admissao_trabalho:texto;DtNascCjg:texto;nacionalidadeCjg:texto;naturalidadeCjg:texto;UFNaturalCjg:texto;FxSalarialCjg:texto;ProfissaoCjg:texto;SexoCjg:texto;clienteDesde:data;anoClienteDesde:numerico;MesAnoClienteDesde:texto;QtdImoAlug:numerico;TotalAlugueis:decimal;QtdImoAdm:numerico;TotalImoAdm:numerico");

} // namespace

// A run of the people extract on a database the test fills.
class PeopleExtractRunDbTest : public ExtractDbTest
{
protected:
    void SetUp() override
    {
        ExtractDbTest::SetUp();
        fgRegistraExtratoPessoas();
    }
    void TearDown() override
    {
        fgRegistraExtrato(mdPessoas, {});
        ExtractDbTest::TearDown();
    }

    // The registries a person points to.
    void registries()
    {
        execAll({
            "INSERT INTO TAB_PAI (PAI_ISN, PAI_NOM, PAI_DES) VALUES (1, 'Brasil', 'Brasileira'), (2, 'Portugal', 'Portuguesa')",
            "INSERT INTO TAB_EST (EST_ISN, EST_NOM, EST_SIG, PAI_ISN) VALUES (1, 'São Paulo', 'SP', 1), (2, 'Santa Catarina', 'SC', 1)",
            "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN) VALUES (1, 'São José dos Campos', 1), (2, 'Florianópolis', 2)",
            "INSERT INTO TAB_BAI (BAI_ISN, BAI_NOM_ABR, LOC_ISN) VALUES (1, 'CENTRO', 1), (2, 'URBANOVA', 1)",
            "INSERT INTO TAB_SEC (SEC_ISN, SEC_DES) VALUES (1, 'ZONA CENTRAL')",
            "INSERT INTO TAB_BSC (BSC_ISN, SEC_ISN, BAI_ISN) VALUES (1, 1, 1)",
            "INSERT INTO TAB_ECV (ECV_ISN, ECV_NOM, ECV_TIP) VALUES (2, 'CASADO(A)', 1)",
            "INSERT INTO TAB_ATC (ATC_ISN, ATC_NOM) VALUES (1, 'COMÉRCIO; VAREJO')",
            "INSERT INTO TAB_FXR (FXR_ISN, FXR_NOM) VALUES (3, 'DE 6 A 10 SALÁRIOS'), (4, 'ACIMA DE 10')",
            "INSERT INTO TAB_PRF (PRF_ISN, PRF_NOM) VALUES (1, 'ENGENHEIRO(A)'), (2, 'MÉDICO(A); CLÍNICO')",
        });
    }

    // A natural person with no data beyond the name.
    void bare(int pes, const QString &nome)
    {
        rows().person(pes).name(nome);
    }

    bool build()
    {
        UpdateRun run(reporter);
        return run.AtualizaPessoas();
    }
    QByteArray bytes() const { return fileBytes(kFile); }
    QStringList lines() const { return fileLines(kFile); }
    // The columns of every line of that name (column 2, as written).
    QList<QStringList> linesOf(const QString &nome) const
    {
        QList<QStringList> out;
        for (const QString &l : lines()) {
            const QStringList c = l.split(u';');
            EXPECT_EQ(c.size(), 36) << l.toStdString();
            if (c.value(1) == nome)
                out << c;
        }
        return out;
    }
    QStringList lineOf(const QString &nome) const
    {
        const QList<QStringList> l = linesOf(nome);
        EXPECT_EQ(l.size(), 1) << nome.toStdString();
        return l.value(0);
    }
    // The names the run logged, in order.
    QStringList loggedNames() const
    {
        QStringList out;
        for (const QString &l : reporter.log)
            if (l.endsWith(QStringLiteral(" inserido no arquivo ")))
                out << l.chopped(21);
        return out;
    }
};

// The same with an agency: its company, parameters and the synchroniser's settings.
class PeopleExtractDbTest : public PeopleExtractRunDbTest
{
protected:
    void SetUp() override
    {
        PeopleExtractRunDbTest::SetUp();
        setUpAgency();
    }
};

TEST_F(PeopleExtractDbTest, ATenantWhoIsAlsoOwnerGivesTheDocumentedFileByteForByte)
{
    registries();
    rows().person(2).name(QStringLiteral("Ana Souza")).street(QStringLiteral("Sete de Setembro")).locality(1).district(1)
        .set("PES_DES_BAI", QStringLiteral("Centro")).set("ATC_ISN", 1).set("PES_TIP_ENV_EMAIL", 1)
        .set("PES_TIP_ENV_POSTAL", 0)
        .detail("ECV_ISN", 2).detail("PEF_TIP_SEX", 1).detail("PEF_DAT_NASC", QDate(1962, 4, 12)).detail("PEF_TIP_ESP", 0)
        .detail("FXR_ISN", 3).detail("PRF_ISN", 2).detail("LOC_ISN_NAS", 2).detail("PAI_ISN", 1)
        .detail("PEF_COD_LOC_EMP", 2).detail("PEF_DAT_INI_EMP", QDate(2010, 3, 1))
        .spouse(QStringLiteral("João Souza"), {{QStringLiteral("CJG_DAT_NAS"), QDate(1960, 8, 21)},
                                               {QStringLiteral("PAI_ISN"), 2}, {QStringLiteral("LOC_ISN"), 1},
                                               {QStringLiteral("FXR_ISN"), 4}, {QStringLiteral("PRF_ISN"), 1},
                                               {QStringLiteral("CJG_TIP_SEX"), 0}});
    // Tenant of contract 10 (property 1, fixed rent), owner of property 2 since 15/01/2023.
    rows().property(1).contract(10);
    rows().contract(10).proposalDate(QDate(2024, 5, 2)).tenant(2).unit(1, money("1500.50")).set("CON_TIP_REJ", 0);
    rows().property(2).contract(11);
    rows().contract(11).tenant(3, false).unit(2, money("800")).set("CON_TIP_REJ", 0);
    rows().adminContract(20).date(QDate(2023, 1, 15)).owner(2).property(2);

    ASSERT_TRUE(build());
    const QByteArray expected = ExtractFile::CodificaIdentificacao(kCnpj).toLatin1() + "\r\n" + kHeader.toLatin1()
                                + "\r\n"
                                  "Fisica;Ana Souza;Sete de Setembro;Centro;ZONA CENTRAL;Sao Jose dos Campos;SP;CASADO(A);F;"
                                  "12/04/1962;IP;Nao;COMERCIO, VAREJO;DE 6 A 10 SALARIOS;MEDICO(A), CLINICO;Sim;Nao;"
                                  "Florianopolis;Brasileira;Florianopolis;SC;01/03/2010;21/08/1960;Portuguesa;"
                                  "Sao Jose dos Campos;SP;ACIMA DE 10;ENGENHEIRO(A);M;15/01/2023;2023;2023/01;1;1500.50;1;"
                                  "800.00\r\n";
    EXPECT_EQ(bytes(), expected);
    EXPECT_EQ(reporter.log.first(), QStringLiteral("********* Atualizando pessoas ************"));
    EXPECT_EQ(loggedNames(), QStringList{QStringLiteral("Ana Souza")});
    EXPECT_TRUE(reporter.status.isEmpty());   // the status text is left as it was
    EXPECT_FALSE(fgDefinicaoExtratoPessoas().logBeforeLine);   // the name is logged after its line
}

TEST_F(PeopleExtractDbTest, OnlyMainTenantsOwnersAndGuarantorsOfActiveContractsTakePart)
{
    for (int p = 2; p <= 10; ++p)
        bare(p, QStringLiteral("Pessoa %1").arg(p));
    rows().contract(10).tenant(2).tenant(3, false).guarantor(4);   // active: 2 main, 3 secondary, 4 guarantor
    rows().contract(11).status(5).tenant(5).guarantor(6);          // rescinded
    rows().contract(12).status(1).tenant(7);                       // a proposal
    rows().adminContract(20).owner(8);                             // active
    rows().adminContract(21).status(6).owner(9);                   // closed

    ASSERT_TRUE(build());
    EXPECT_EQ(loggedNames(), (QStringList{QStringLiteral("Pessoa 2"), QStringLiteral("Pessoa 4"),
                                          QStringLiteral("Pessoa 8")}));
    EXPECT_EQ(lineOf(QStringLiteral("Pessoa 2"))[10], QStringLiteral("I"));
    EXPECT_EQ(lineOf(QStringLiteral("Pessoa 4"))[10], QStringLiteral("F"));
    EXPECT_EQ(lineOf(QStringLiteral("Pessoa 8"))[10], QStringLiteral("P"));
}

TEST_F(PeopleExtractDbTest, AnOwnerWhoGuaranteesIsPFSinceTheGuaranteeAndHasALinePerSpouse)
{
    rows().person(2).name(QStringLiteral("Bruno Lima"))
        .spouse(QStringLiteral("Carla"), {{QStringLiteral("CJG_DAT_NAS"), QDate(1980, 1, 2)}, {QStringLiteral("CJG_TIP_SEX"), 1}})
        .spouse(QStringLiteral("Dora"), {{QStringLiteral("CJG_DAT_NAS"), QDate(1985, 6, 7)}});
    rows().adminContract(20).date(QDate(2022, 1, 10)).owner(2);
    rows().contract(10).proposalDate(QDate(2024, 7, 1)).tenant(3).guarantor(2);
    // A tenant and guarantor is a client since the guarantee too.
    rows().person(4).name(QStringLiteral("Caio Reis"));
    rows().contract(11).proposalDate(QDate(2025, 2, 3)).tenant(4).set("CON_TIP_REJ", 0);
    rows().contract(12).proposalDate(QDate(2019, 9, 30)).tenant(5).guarantor(4);

    ASSERT_TRUE(build());
    const QList<QStringList> bruno = linesOf(QStringLiteral("Bruno Lima"));
    ASSERT_EQ(bruno.size(), 2);
    for (const QStringList &c : bruno) {
        EXPECT_EQ(c[10], QStringLiteral("PF"));
        EXPECT_EQ(c.mid(29, 3), (QStringList{QStringLiteral("01/07/2024"), QStringLiteral("2024"),
                                             QStringLiteral("2024/07")}));
        EXPECT_EQ(c.mid(32), (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                          QStringLiteral("0.00")}));
    }
    EXPECT_EQ(QStringList({bruno[0][22], bruno[0][28], bruno[1][22], bruno[1][28]}),
              (QStringList{QStringLiteral("02/01/1980"), QStringLiteral("F"), QStringLiteral("07/06/1985"),
                           QStringLiteral("M")}));

    const QStringList caio = lineOf(QStringLiteral("Caio Reis"));
    EXPECT_EQ(caio[10], QStringLiteral("IF"));
    EXPECT_EQ(caio[29], QStringLiteral("30/09/2019"));
}

TEST_F(PeopleExtractDbTest, MissingSpouseLegalPersonAndASemicolonInTheName)
{
    rows().person(2).name(QStringLiteral("Sem Cônjuge"));
    rows().person(3).name(QStringLiteral("Padaria Pão; Café Ltda")).cnpj(QStringLiteral("38472615000193"));
    rows().contract(10).tenant(2).guarantor(3);

    ASSERT_TRUE(build());
    const QStringList semConjuge = lineOf(QStringLiteral("Sem Conjuge"));
    EXPECT_EQ(semConjuge.mid(22, 7), (QStringList{QString(), QString(), QString(), QString(), QString(), QString(),
                                                  QStringLiteral("M")}));
    EXPECT_EQ(semConjuge[0], QStringLiteral("Fisica"));

    // A legal person has no natural-person row: no dates, and a missing sex reads as male.
    const QStringList padaria = lineOf(QStringLiteral("Padaria Pao, Cafe Ltda"));
    EXPECT_EQ(padaria[0], QStringLiteral("Juridica"));
    EXPECT_EQ(padaria[8], QStringLiteral("M"));
    EXPECT_EQ(padaria[9], QString());
    EXPECT_EQ(padaria[21], QString());
    EXPECT_EQ(padaria[11], QStringLiteral("Nao"));
    EXPECT_TRUE(loggedNames().contains(QStringLiteral("Padaria Pão, Café Ltda")));
}

TEST_F(PeopleExtractDbTest, CountsAndRentsAreWrittenOnlyForTheRolesHeld)
{
    rows().person(2).name(QStringLiteral("Inquilino Sem Aluguel"));
    rows().person(3).name(QStringLiteral("Fiador"));
    rows().property(1).contract(10);
    rows().contract(10).tenant(2).guarantor(3).unit(1, money("1200")).set("CON_TIP_REJ", 2);   // no current rent

    ASSERT_TRUE(build());
    EXPECT_EQ(lineOf(QStringLiteral("Inquilino Sem Aluguel")).mid(32),
              (QStringList{QStringLiteral("1"), QStringLiteral("0.00"), QStringLiteral("0"), QStringLiteral("0")}));
    EXPECT_EQ(lineOf(QStringLiteral("Fiador")).mid(32),
              (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}));
}

TEST_F(PeopleExtractDbTest, NoOneToWriteLeavesAnEmptyFile)
{
    bare(2, QStringLiteral("Ninguém"));
    ASSERT_TRUE(build());
    EXPECT_EQ(bytes(), QByteArray());
}

TEST_F(PeopleExtractDbTest, AFailureIsLoggedWithoutABoxAndTheExtractFails)
{
    bare(2, QStringLiteral("Ana"));
    rows().contract(10).tenant(2);
    // A file without a name cannot be made.
    exec(QStringLiteral("UPDATE TAB_ZRV SET ZRV_NOM_ARQ_PES = NULL"));
    EXPECT_FALSE(build());
    EXPECT_TRUE(recorder->empty());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("(^|\\n)\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d \\S"))
                    .match(systemLog())
                    .hasMatch())
        << systemLog().toStdString();
    EXPECT_TRUE(loggedNames().isEmpty());
}

TEST_F(PeopleExtractRunDbTest, TheDemoAgencyListsItsOwnersMainTenantsAndGuarantors)
{
    loadDemoAgency();
    CarregaCnpjAdministradora();

    ASSERT_TRUE(build());
    // Owners 2 to 6, main tenants 7, 10, 12 and 15, guarantors 9, 11 and 13, by name.
    const QStringList expected = {
        QStringLiteral("Antônio Nogueira"),           // 9, guarantor
        QStringLiteral("Carlos Eduardo Mendes"),      // 7, tenant
        QStringLiteral("Construtora São José Ltda"),  // 5, owner
        QStringLiteral("Fernanda Ribeiro Alves"),     // 10, tenant
        QStringLiteral("Helena Araújo Pereira"),      // 4, owner
        QStringLiteral("José Carlos Pereira"),        // 3, owner
        QStringLiteral("Juliana Martins Rocha"),      // 15, buyer
        QStringLiteral("Luiz Antônio Barbosa"),       // 11, guarantor
        QStringLiteral("Marcos Vinícius Teixeira"),   // 13, guarantor
        QStringLiteral("Maria da Conceição Souza"),   // 2, owner
        QStringLiteral("Padaria Pão Quente, Café Ltda"), // 12, tenant
        QStringLiteral("Roberto Ferreira Lima"),      // 6, owner and guarantor
    };
    QStringList logged = loggedNames();
    logged.sort();
    QStringList sorted = expected;
    sorted.sort();
    EXPECT_EQ(logged, sorted);
    EXPECT_EQ(lines().size(), 12);
    EXPECT_EQ(lineOf(QStringLiteral("Roberto Ferreira Lima"))[10], QStringLiteral("PF"));
    EXPECT_EQ(lineOf(QStringLiteral("Carlos Eduardo Mendes"))[10], QStringLiteral("I"));
    EXPECT_EQ(lineOf(QStringLiteral("Maria da Conceicao Souza"))[10], QStringLiteral("P"));
    // Antônio's street was typed with a line break: the line stays one line.
    EXPECT_EQ(lineOf(QStringLiteral("Antonio Nogueira"))[2], QStringLiteral("Conceicao(antiga Rua 7)"));
}

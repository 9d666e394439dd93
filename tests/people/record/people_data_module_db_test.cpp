/*
 * Works the datasets of TDMPESS directly, with no window: a test fills fields, calls post(), and
 * compares its result with the tables and the recorded messages. Validation sits in post(), which
 * returns false on a refusal and leaves the new row in Insert state for correction. The person
 * comes first, because the natural-person and spouse datasets belong to the person last saved or
 * opened with abrePessoa. Two global settings and the fixed clock steer the outcome, so SetUp
 * prepares them and TearDown puts the settings back.
 */
#include "support/db_fixture.h"

#include "core/services/parameters.h"
#include "core/services/session.h"
#include "people/record/people_data_module.h"

// The saves of the person record window's data module: keys, documents, duplicates,
// obligatory fields and the age warning.
class PeopleDataModuleDbTest : public DbTest
{
protected:
    // Persons 7 to 9 make 10 the next key, which the tests rely on. Person 9 holds the CPF
    // placeholder, so a second use of it can be shown to pass. The module is created last, when
    // the rows it may read are already stored.
    void SetUp() override
    {
        DbTest::SetUp();
        // The age warning depends on the current year; with the clock at 2026 the birth dates in
        // the tests keep their meaning.
        fixClocks(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        execAll({"INSERT INTO TAB_EST (EST_ISN, EST_NOM, EST_SIG) VALUES (1, 'PARANA', 'PR')",
                 "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN) VALUES (5, 'CURITIBA', 1)",
                 "INSERT INTO TAB_ATC (ATC_ISN, ATC_NOM) VALUES (1, 'COMERCIO')"});
        rows().person(7).name("ANA").cpf("28374651946");
        rows().person(8).name("ACME").cnpj("11222333000181");
        rows().person(9).name("SEM DOCUMENTO").cpf("99999999999");
        // These settings are globals that outlive the test, so their values are kept before a case
        // changes them.
        m_salvaDup = gPr4TipCpfCnpjDup;
        m_salvaMail = gPr2TipObrMailCadPes;
        dm = std::make_unique<TDMPESS>();
    }
    void TearDown() override
    {
        // The module is destroyed while the base fixture is still up, before DbTest::TearDown
        // runs.
        dm.reset();
        gPr4TipCpfCnpjDup = m_salvaDup;
        gPr2TipObrMailCadPes = m_salvaMail;
        DbTest::TearDown();
    }

    // A new person with every obligatory field but the document filled.
    void novaPessoa(int tipo, const QString &documento)
    {
        // No person has key 0 here, so this opens the dataset empty and ready for the insert.
        dm->abrePessoa(0);
        DataSet &p = dm->qryPessoasGeral;
        p.insert();
        p.setValue("PES_TIP_COD", tipo);
        p.setValue("PES_NOM", "NOVA PESSOA");
        p.setValue("PES_NUM_CPF_CGC", documento);
        p.setValue("PES_DES_LOG", "RUA XV");
        p.setValue("PES_NUM_END", "10");
        p.setValue("PES_DES_BAI", "CENTRO");
        p.setValue("ATC_ISN", 1);
        p.setValue("PES_NUM_CEP", 80000000);
    }
    // Counts stored rows only; a person still being inserted is not included.
    int pessoasCom(const QString &documento)
    {
        return scalar("SELECT COUNT(*) FROM TAB_PES WHERE PES_NUM_CPF_CGC = '" + documento + "'").toInt();
    }

    std::unique_ptr<TDMPESS> dm;
    bool m_salvaDup = false;
    bool m_salvaMail = false;
};

// A case differs from a valid person in its document, one blanked field or one setting, so the
// message can be traced to that. The CPF placeholder passes for a natural person although person 9
// has it, but for a company it is checked as a CNPJ and fails on its length.
TEST_F(PeopleDataModuleDbTest, PersonDocumentsDuplicatesAndObligatoryFields)
{
    const struct Caso {
        const char *caso;
        int tipo;
        const char *documento;
        bool chaveDup;      // the agency allows duplicate documents
        bool mailObrig;     // the agency asks for the e-mail
        const char *vazio;  // a field left empty
        bool grava;
        const char *mensagem;
        const char *titulo;
    } casos[] = {
        {"no document", 0, "", false, false, nullptr, false, "CPF/CGC não informado !!", "Erro !!"},
        {"invalid CPF", 0, "12345678900", false, false, nullptr, false, "CPF Inválido", "Erro"},
        {"short CPF", 0, "1234567", false, false, nullptr, false, "O CPF não está preenchido corretamente!", "Erro"},
        {"CPF of another person", 0, "28374651946", false, false, nullptr, false, "CPF/CGC duplicado!", "Atenção"},
        {"CPF of another person, duplicates allowed", 0, "28374651946", true, false, nullptr, true, nullptr, nullptr},
        {"CPF placeholder held by another person", 0, "99999999999", false, false, nullptr, true, nullptr, nullptr},
        {"new CPF", 0, "12345678909", false, false, nullptr, true, nullptr, nullptr},
        {"invalid CNPJ", 1, "11222333000180", false, false, nullptr, false, "CGC Inválido", "Erro"},
        {"CNPJ of another person", 1, "11222333000181", false, false, nullptr, false, "CPF/CGC duplicado!", "Atenção"},
        {"CNPJ placeholder", 1, "99999999999999", false, false, nullptr, true, nullptr, nullptr},
        {"new CNPJ", 1, "44555666000181", false, false, nullptr, true, nullptr, nullptr},
        {"CPF placeholder on a company is validated", 1, "99999999999", false, false, nullptr, false,
         "O CNPJ não está preenchido corretamente!", "Erro"},
        {"no district", 0, "12345678909", false, false, "PES_DES_BAI", false, "Campo 'Bairro' é obrigatório!", "Erro"},
        {"blank name", 0, "12345678909", false, false, "PES_NOM", false, "Campo 'Nome' é obrigatório!", "Erro"},
        {"no e-mail, not asked", 0, "12345678909", false, false, nullptr, true, nullptr, nullptr},
        {"no e-mail, asked", 0, "12345678909", false, true, nullptr, false, "Campo 'e-mail' é obrigatório!", "Erro"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        // Removes the person saved by the case before. Without this the next key would not be 10,
        // and 12345678909, used by several cases, would be refused as a duplicate.
        exec("DELETE FROM TAB_PES WHERE PES_ISN > 9");
        gPr4TipCpfCnpjDup = c.chaveDup;
        gPr2TipObrMailCadPes = c.mailObrig;
        recorder->clear();
        novaPessoa(c.tipo, QString::fromUtf8(c.documento));
        // Two blanks are written over the value, so a field holding nothing but spaces has to
        // count as empty.
        if (c.vazio)
            dm->qryPessoasGeral.setValue(QString::fromLatin1(c.vazio), QStringLiteral("  "));
        // Taken after the insert has begun but before the post, so the new row is not in the count
        // and a save raises it by exactly one.
        const int antes = scalar("SELECT COUNT(*) FROM TAB_PES").toInt();

        EXPECT_EQ(dm->qryPessoasGeral.post(), c.grava);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_PES").toInt(), antes + (c.grava ? 1 : 0));
        if (c.mensagem) {
            ASSERT_FALSE(recorder->empty());
            EXPECT_EQ(recorder->last().text, QString::fromUtf8(c.mensagem));
            EXPECT_EQ(recorder->last().caption, QString::fromUtf8(c.titulo));
            EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
            EXPECT_EQ(dm->qryPessoasGeral.state(), DataSet::State::Insert);   // the row stays in edit
        } else {
            // No message is part of the success: a duplicate that is allowed goes through without
            // a warning.
            EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
            EXPECT_EQ(dm->qryPessoasGeral.value("PES_ISN").toInt(), 10);     // the next key
        }
    }
}

TEST_F(PeopleDataModuleDbTest, DuplicateTestExcludesTheOwnRowAndYieldsToTheRight)
{
    // Editing the owner of the CPF is no duplicate.
    dm->abrePessoa(7);
    // The seeded person lacks the obligatory address and activity fields, so they are filled here;
    // otherwise the post would fail for a reason other than the document.
    dm->qryPessoasGeral.edit();
    dm->qryPessoasGeral.setValue("PES_DES_LOG", "RUA XV");
    dm->qryPessoasGeral.setValue("PES_NUM_END", "10");
    dm->qryPessoasGeral.setValue("PES_DES_BAI", "CENTRO");
    dm->qryPessoasGeral.setValue("ATC_ISN", 1);
    dm->qryPessoasGeral.setValue("PES_NUM_CEP", 80000000);
    EXPECT_TRUE(dm->qryPessoasGeral.post());
    EXPECT_EQ(scalar("SELECT PES_DES_BAI FROM TAB_PES WHERE PES_ISN = 7"), "CENTRO");

    // A user holding the right saves a duplicate, without being asked anything.
    execAll({"INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP) VALUES (11, 7, 0, 0)",
             "INSERT INTO TAB_FUN (FUN_ISN, FUN_NOM, FUN_OBS) VALUES (1, 'XPermissaoCPFCNPJDuplicado', 'Duplicados')",
             "INSERT INTO TAB_USF (USF_ISN, USU_ISN, FUN_ISN) VALUES (1, 11, 1)"});
    // The session names the user by person key 7, not by USU_ISN 11. Both user-type flags of that
    // user are 0, so the right comes from the TAB_USF row linking the user to the function.
    gPesIsnUsuario = 7;
    recorder->clear();
    novaPessoa(0, "28374651946");
    EXPECT_TRUE(dm->qryPessoasGeral.post());
    EXPECT_TRUE(recorder->empty());
    // The two holders are person 7 and the one just inserted; the setting that allows duplicates
    // was not switched on.
    EXPECT_EQ(pessoasCom("28374651946"), 2);
}

// Message and result are independent here: the age warning appears and the row is still saved,
// while a missing birth locality stops the save.
TEST_F(PeopleDataModuleDbTest, NaturalPersonKeysAgeWarningAndBirthState)
{
    const struct Caso {
        const char *caso;
        QDate nascimento;
        int localidade;     // 0: none chosen
        bool grava;
        const char *mensagem;
    } casos[] = {
        // Only years count: 2026 - 2005 = 21 is no minor, even before the birthday.
        {"born 21 calendar years ago", QDate(2005, 12, 31), 5, true, nullptr},
        {"born 20 calendar years ago", QDate(2006, 1, 1), 5, true, "Pessoa cadastrada tem menos de 21 anos de idade!!"},
        {"no birth date", QDate(), 5, true, nullptr},
        {"no birth locality", QDate(1980, 5, 1), 0, false, "Campo 'SIGLA_EST' é obrigatório!"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        // The natural-person row goes before the person it refers to, and both go so that the next
        // case can use key 10 and the same CPF again.
        exec("DELETE FROM TAB_PEF WHERE PES_ISN = 10");
        exec("DELETE FROM TAB_PES WHERE PES_ISN = 10");
        recorder->clear();
        novaPessoa(0, "12345678909");
        ASSERT_TRUE(dm->qryPessoasGeral.post());
        DataSet &f = dm->qryPessoaFisica;
        // Saving the person has opened this dataset for the new key; it is active but empty, as no
        // natural-person row exists yet.
        ASSERT_TRUE(f.active());
        EXPECT_TRUE(f.isEmpty());
        f.insert();
        f.setValue("PEF_TIP_SEX", 1);
        f.setValue("PEF_NUM_IDEN", "123456");
        f.setValue("FXR_ISN", 1);
        f.setValue("PAI_ISN", 1);
        f.setValue("ECV_ISN", 1);
        // For 0 the field is left unset, not set to 0, which is how a form with nothing chosen
        // looks.
        if (c.localidade)
            f.setValue("LOC_ISN_NAS", c.localidade);
        if (c.nascimento.isValid()) {
            ASSERT_TRUE(f.setText("PEF_DAT_NASC", c.nascimento.toString("dd/MM/yyyy")));
        }
        EXPECT_EQ(f.post(), c.grava);
        // Recorded messages are compared before the stored state because the under-21 case has
        // both a message and a saved row.
        if (c.mensagem) {
            ASSERT_FALSE(recorder->empty());
            EXPECT_EQ(recorder->last().text, QString::fromUtf8(c.mensagem));
        } else {
            EXPECT_TRUE(recorder->empty());
        }
        if (c.grava) {
            // The state is never typed in: locality 5 belongs to state 1, whose abbreviation is
            // PR. Without a locality it stays empty, which is why the refusal names SIGLA_EST.
            EXPECT_EQ(f.text("SIGLA_EST"), "PR");
            const int pefIsn = f.value("PEF_ISN").toInt();
            EXPECT_GT(pefIsn, 0);
            // Looks the row up by the key post() gave it and checks that it points to person 10.
            EXPECT_EQ(scalar(QStringLiteral("SELECT PES_ISN FROM TAB_PEF WHERE PEF_ISN = %1").arg(pefIsn)), "10");
        } else {
            EXPECT_EQ(f.state(), DataSet::State::Insert);
        }
    }
}

TEST_F(PeopleDataModuleDbTest, UnderAgeWarningIsInformation)
{
    novaPessoa(0, "12345678909");
    ASSERT_TRUE(dm->qryPessoasGeral.post());
    DataSet &f = dm->qryPessoaFisica;
    f.insert();
    for (auto [campo, valor] : {std::pair{"PEF_TIP_SEX", 0}, {"FXR_ISN", 1}, {"PAI_ISN", 1}, {"ECV_ISN", 1}, {"LOC_ISN_NAS", 5}})
        f.setValue(campo, valor);
    f.setValue("PEF_NUM_IDEN", "99");
    ASSERT_TRUE(f.setText("PEF_DAT_NASC", "15/08/2010"));
    // Cleared after the person's own save, so the count below covers the natural-person row alone.
    recorder->clear();
    EXPECT_TRUE(f.post());
    // Exactly one message for a birth year of 2010, 16 years before the fixed clock, and its icon
    // is information and not error because the save goes through.
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().caption, "Atenção !!");
    EXPECT_EQ(recorder->last().icon, ui::Icon::Information);
}

// The CPF is checked before the other fields: with both missing the message is about the CPF, and
// just a valid CPF lets the test reach the missing name. A spouse may carry the CPF of a stored
// person, here person 7's, unlike a new person.
TEST_F(PeopleDataModuleDbTest, SpouseDocumentAndObligatoryFields)
{
    // The detail gives person 20 a natural-person row, which the spouse row needs to attach to.
    rows().person(20).name("JOAO").cpf("98765432100").detail("PEF_TIP_SEX", 0);
    const struct Caso {
        const char *caso;
        const char *cpf;
        bool completo;      // every other field filled
        bool grava;
        const char *mensagem;
    } casos[] = {
        {"no CPF comes before any other check", "", false, false, "CPF no cônjuge não informado !!! "},
        {"invalid CPF", "12345678900", true, false, "CPF Inválido"},
        {"placeholder", "99999999999", true, true, nullptr},
        {"CPF of a person is no duplicate for a spouse", "28374651946", true, true, nullptr},
        {"missing fields", "12345678909", false, false, "Campo 'Nome' é obrigatório!"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        // Leaves no spouse from the case before; abrePessoa then reloads person 20 without one.
        exec("DELETE FROM TAB_CJG");
        recorder->clear();
        dm->abrePessoa(20);
        ASSERT_FALSE(dm->qryPessoaFisica.isEmpty());
        DataSet &s = dm->qryDadosConjuge;
        ASSERT_TRUE(s.active());
        s.insert();
        s.setValue("CJG_NUM_CPF", QString::fromUtf8(c.cpf));
        if (c.completo) {
            s.setValue("CJG_NOM", "MARIA");
            s.setValue("CJG_TIP_SEX", 1);
            s.setValue("PAI_ISN", 1);
            s.setValue("LOC_ISN", 5);
            s.setValue("FXR_ISN", 1);
            s.setValue("CJG_TIP", 1);
        }
        EXPECT_EQ(s.post(), c.grava);
        if (c.mensagem) {
            // Several fields are empty in the last case, yet one message is expected: checking
            // stops at the first problem.
            ASSERT_EQ(recorder->messages.size(), 1u);
            EXPECT_EQ(recorder->last().text, QString::fromUtf8(c.mensagem));
        } else {
            EXPECT_TRUE(recorder->empty());
            // A spouse row has no person key of its own in this query; it is reached through
            // PEF_ISN, which proves that the post linked it to person 20.
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CJG CJG JOIN TAB_PEF PEF ON PEF.PEF_ISN = CJG.PEF_ISN "
                             "WHERE PEF.PES_ISN = 20 AND CJG.CJG_NOM = 'MARIA'"),
                      "1");
        }
    }
}

/*
 * Turns one spouse row into a person in a test database and checks what is written, what is asked
 * and what state the transaction is left in. Every test starts from one holder with one spouse,
 * queues an answer where a question is expected, calls the routine with the spouse row's key and
 * CPF, then reads the tables back. The answer has to be queued first, because the question is
 * asked inside the call. Beyond the plain yes, the cases cover a no, a CPF already registered, a
 * refused insert and a transaction opened by the caller.
 */
#include "support/lookup_db_test.h"

#include "core/contracts/spouse_as_person.h"

#include <QScopeGuard>

// A jointly liable spouse recorded as a person of his or her own.
class SpouseAsPersonDbTest : public LookupDbTest
{
protected:
    // Identity 111 against 222 and PAI_ISN 1 against 2 make a copy from the wrong side visible.
    // The spouse's LOC_ISN of 0 is expected to end up as a null birth locality in the new person's
    // row.
    void SetUp() override
    {
        LookupDbTest::SetUp();
        // Holder 7 (a man, PEF_TIP_SEX 0) with his address and spouse row 1 (a woman).
        rows().person(7).name("JOAO").cpf("98765432100")
            .set("PES_COD_LOC", 5).set("PES_COD_LOG", 6).set("PES_DES_LOG", "RUA XV").set("PES_NUM_END", "10")
            .set("PES_COD_BAI", 8).set("PES_DES_BAI", "CENTRO").set("PES_NUM_CEP", 80000000)
            .detail("PEF_TIP_SEX", 0).detail("PEF_NUM_IDEN", "111").detail("PEF_NOM_OEM", "SSP")
            .detail("PAI_ISN", 1).detail("LOC_ISN_NAS", 5).detail("PEF_DAT_NASC", QDate(1970, 2, 3))
            .detail("FXR_ISN", 3).detail("PRF_ISN", 4)
            .spouse("MARIA", {{"CJG_ISN", 1}, {"CJG_NUM_CPF", "123.456.789-09"}, {"CJG_NUM_IDEN", "222"},
                              {"CJG_NOM_OEM", "SSP"}, {"CJG_TIP_SEX", 1}, {"PAI_ISN", 2}, {"ECV_ISN", 2},
                              {"CJG_DAT_NAS", QDate(1972, 4, 5)}, {"LOC_ISN", 0}});
    }

    // Both counts cover the whole table. The fixture holds one person and one spouse row, so a
    // successful inclusion brings each to 2.
    int pessoas() { return scalar("SELECT COUNT(*) FROM TAB_PES").toInt(); }
    int conjuges() { return scalar("SELECT COUNT(*) FROM TAB_CJG").toInt(); }
    // Gives the first recorded question, or null when nothing was asked. The pointer leads into
    // the recorder's list, so it must not be kept across a clear() or a further message.
    const RecordedMessage *pergunta() const
    {
        for (const RecordedMessage &m : recorder->messages)
            if (m.question)
                return &m;
        return nullptr;
    }
};

// The new person is looked up under key 8, the one after the holder's 7.
TEST_F(SpouseAsPersonDbTest, AnsweringYesRecordsTheSpouseOnceWithTheHoldersAddress)
{
    recorder->answers.push_back(ui::Answer::Yes);
    fgIncluiConjugeComoPessoa(1, "123.456.789-09");

    // An assertion that stops the test, since the next lines dereference the pointer.
    ASSERT_NE(pergunta(), nullptr);
    EXPECT_EQ(pergunta()->text, "Deseja incluir cônjuge solidário como pessoa no sistema ?");
    EXPECT_EQ(pergunta()->caption, "Atenção !!");
    EXPECT_EQ(pergunta()->icon, ui::Icon::Question);
    EXPECT_FALSE(db().inTransaction());

    // The new person: the spouse's name and CPF (as digits), the holder's address.
    EXPECT_EQ(scalar("SELECT PES_NOM || '|' || PES_NUM_CPF_CGC || '|' || PES_TIP_COD || '|' || ATC_ISN || '|' || PES_STA "
                     "|| '|' || PES_COD_LOC || '|' || PES_COD_LOG || '|' || PES_DES_LOG || '|' || PES_NUM_END || '|' "
                     "|| PES_COD_BAI || '|' || PES_DES_BAI || '|' || PES_NUM_CEP FROM TAB_PES WHERE PES_ISN = 8"),
              "MARIA|12345678909|0|1|1|5|6|RUA XV|10|8|CENTRO|80000000");
    // Her natural-person row: the opposite sex of the holder, the spouse row's data, the
    // first salary range, no profession and no birth locality.
    EXPECT_EQ(scalar("SELECT PEF_NUM_IDEN || '|' || PEF_NOM_OEM || '|' || PEF_TIP_SEX || '|' || PAI_ISN || '|' || ECV_ISN "
                     "|| '|' || FXR_ISN FROM TAB_PEF WHERE PES_ISN = 8"),
              "222|SSP|1|2|2|1");
    // The nulls need a query of their own: in standard SQL, joining a null with || makes the whole
    // string null.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_PEF WHERE PES_ISN = 8 AND PRF_ISN IS NULL AND LOC_ISN_NAS IS NULL "
                     "AND PEF_DAT_NASC IS NOT NULL"),
              "1");
    // The holder as her spouse.
    EXPECT_EQ(scalar("SELECT CJG.CJG_NOM || '|' || CJG.CJG_TIP_SEX || '|' || CJG.CJG_NUM_IDEN || '|' || CJG.CJG_NOM_OEM "
                     "|| '|' || CJG.CJG_NUM_CPF || '|' || CJG.PAI_ISN || '|' || CJG.LOC_ISN || '|' || CJG.FXR_ISN || '|' "
                     "|| CJG.PRF_ISN FROM TAB_CJG CJG JOIN TAB_PEF PEF ON PEF.PEF_ISN = CJG.PEF_ISN WHERE PEF.PES_ISN = 8"),
              "JOAO|0|111|SSP|98765432100|1|5|3|4");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CJG CJG JOIN TAB_PEF PEF ON PEF.PEF_ISN = CJG.PEF_ISN "
                     "WHERE PEF.PES_ISN = 8 AND CJG.CJG_DAT_NAS IS NOT NULL"),
              "1");

    // A second inclusion finds her and neither asks nor writes.
    recorder->clear();
    const int antes = pessoas();
    // The CPF still carries its dots and dash while the stored one is digits only, so she is found
    // only if both are compared in the same form.
    fgIncluiConjugeComoPessoa(1, "123.456.789-09");
    EXPECT_EQ(pergunta(), nullptr);
    EXPECT_EQ(pessoas(), antes);
    EXPECT_EQ(conjuges(), 2);
}

// Nothing is held open while the user thinks about the question.
TEST_F(SpouseAsPersonDbTest, TheQuestionComesBeforeAnyTransaction)
{
    // Notes the transaction state at the moment of asking, then leaves recording and answering to
    // the base class.
    struct Vigia : RecorderSink
    {
        ui::Answer ask(const QString &text, const QString &caption, ui::Icon icon, ui::Buttons buttons,
                       ui::Answer padrao) override
        {
            emTransacao = DM_GER->DB.inTransaction();
            return RecorderSink::ask(text, caption, icon, buttons, padrao);
        }
        // Starts as true so that the check below cannot pass unless ask() really ran.
        bool emTransacao = true;
    } vigia;
    vigia.answers = {ui::Answer::Yes};
    fgIncluiConjugeComoPessoa(1, "12345678909");
    ASSERT_EQ(vigia.messages.size(), 1u);
    EXPECT_FALSE(vigia.emTransacao);
    EXPECT_EQ(pessoas(), 2);
    // The local sink ends with this scope, so messages go back to the fixture's recorder.
    ui::setSink(recorder.get());
}

TEST_F(SpouseAsPersonDbTest, NothingWrittenWhenThePersonExistsOrTheUserSaysNo)
{
    const struct { const char *caso; bool existe; ui::Answer resposta; bool pergunta; } casos[] = {
        {"CPF with dots and a dash belongs to a person", true, ui::Answer::Yes, false},
        {"the user says no", false, ui::Answer::No, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Leaves only the holder, so the person added by the first case cannot answer for the
        // second.
        exec("DELETE FROM TAB_PES WHERE PES_ISN <> 7");
        if (c.existe)
            rows().person(30).name("MARIA JA CADASTRADA").cpf("12345678909");
        recorder->clear();
        // Assigned rather than appended: the first case asks nothing, and its unused Yes must not
        // serve the second.
        recorder->answers = {c.resposta};
        const int antesPessoas = pessoas();
        fgIncluiConjugeComoPessoa(1, "123.456.789-09");
        EXPECT_EQ(pergunta() != nullptr, c.pergunta);
        EXPECT_EQ(pessoas(), antesPessoas);
        EXPECT_EQ(conjuges(), 1);
        EXPECT_FALSE(db().inTransaction());
    }
}

// The person and her natural-person row are written before the reverse spouse row fails, so both
// must be undone with it.
TEST_F(SpouseAsPersonDbTest, FailingSpouseRowRollsBackTheNewPerson)
{
    // The holder's reverse row is refused: a spouse row already points at the natural-person
    // key the new person will take, and spouse rows may not share it here.
    exec("INSERT INTO TAB_CJG (CJG_ISN, PEF_ISN, CJG_NOM) VALUES (50, 2, 'OUTRO')");
    // The index can be built because the rows present point at different natural-person keys; a
    // second row for key 2 is then refused.
    exec("CREATE UNIQUE INDEX UX_TESTE_CJG_PEF ON TAB_CJG (PEF_ISN)");
    const auto restaura = qScopeGuard([this] { exec("DROP INDEX UX_TESTE_CJG_PEF"); });

    recorder->answers.push_back(ui::Answer::Yes);
    fgIncluiConjugeComoPessoa(1, "12345678909");

    EXPECT_EQ(pessoas(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_PEF"), "1");
    // The fixture's row and the blocking row 50, both there before the call.
    EXPECT_EQ(conjuges(), 2);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_TRUE(loggedWithStamp(" Erro tratando cônjuge solidário .. "));
    EXPECT_EQ(recorder->messages.size(), 1u);          // the question only: nothing shown
}

TEST_F(SpouseAsPersonDbTest, ACallersTransactionIsJoinedAndLeftToTheCaller)
{
    db().startTransaction();
    recorder->answers.push_back(ui::Answer::Yes);
    fgIncluiConjugeComoPessoa(1, "12345678909");
    EXPECT_TRUE(db().inTransaction());
    EXPECT_EQ(pessoas(), 2);
    // Going back from 2 persons to 1 proves that the routine did not commit inside the caller's
    // transaction.
    db().rollback();
    EXPECT_EQ(pessoas(), 1);
}

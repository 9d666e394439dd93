// Key movements: the history line and the key record for each kind of holder, and the
// rental CRM offer when a visitor brings the keys back.

#include "support/lookup_db_test.h"

#include "core/nodes/node_classes.h"
#include "core/services/session.h"

class KeyMovementsDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        gPesIsnUsuario = 1;
        rows().person(1).name(QStringLiteral("OPERADOR"));
        rows().property(20).set("FIL_ISN", 3);
        rows().property(21);                      // no branch
    }
    void TearDown() override
    {
        gPesIsnUsuario = 0;
        LookupDbTest::TearDown();
    }

    bool move(int imovel, int situacao, int detentor, const QDateTime &previsao = {})
    {
        clChave chave;
        return chave.RegistraMovimentacao(imovel, situacao, detentor, QDateTime(QDate(2026, 3, 10), QTime(1, 2)), 2,
                                          QStringLiteral("obs"), previsao);
    }
    // The holder columns, kind and situation of the last history line, and of the key record.
    QString history() { return scalar("SELECT " + cols("HCH_TIP_MOV") + " FROM TAB_HCH ORDER BY HCH_ISN DESC"); }
    QString record(int imo) { return scalar("SELECT " + cols("CHV_QTD") + " FROM TAB_CHV WHERE IMO_ISN = " + QString::number(imo)); }
    QDateTime date(const char *sql)
    {
        Query q;
        q.sql(QString::fromLatin1(sql));
        q.open();
        return q.field(q.fieldName(0)).asDateTime();
    }
    static QString cols(const char *first)
    {
        return QStringLiteral("%1 || '|' || COALESCE(STC_ISN, -1) || '|' || COALESCE(PES_ISN, -1) || '|' || "
                              "COALESCE(USU_ISN, -1) || '|' || COALESCE(CLP_ISN, -1) || '|' || COALESCE(FIL_ISN, -1)")
            .arg(QString::fromLatin1(first));
    }
};

TEST_F(KeyMovementsDbTest, EachSituationPutsTheHolderInItsOwnColumn)
{
    struct Caso { const char *oque; int situacao; const char *historico; const char *registro; };
    // kind|situation|person|user|visitor|branch ; the record starts at the agency.
    const Caso casos[] = {
        {"to a visitor", 4, "1|4|-1|-1|9|3", "2|4|-1|-1|9|3"},
        {"to the owner", 2, "3|2|9|-1|-1|3", "2|2|9|-1|-1|3"},
        {"to an employee", 3, "3|3|-1|9|-1|3", "2|3|-1|9|-1|3"},
        {"on site", 5, "3|5|-1|-1|-1|3", "2|5|-1|-1|-1|3"},
        {"to the tenant", 6, "3|6|9|-1|-1|3", "2|6|9|-1|-1|3"},
        {"to others", 7, "3|7|9|-1|-1|3", "2|7|9|-1|-1|3"},
        {"back to a branch", 8, "2|8|-1|9|-1|3", "2|8|-1|9|-1|3"},
        {"back to the agency", 1, "1|1|-1|9|-1|3", "2|1|-1|9|-1|3"},
    };
    rows().keys(20);
    for (const Caso &c : casos) {
        ASSERT_TRUE(move(20, c.situacao, 9)) << c.oque;
        EXPECT_EQ(history(), QString::fromLatin1(c.historico)) << c.oque;
        EXPECT_EQ(record(20), QString::fromLatin1(c.registro)) << c.oque;
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_HCH"), "8");
    EXPECT_EQ(scalar("SELECT '' || MIN(PES_ISN_OPE) || MAX(PES_ISN_OPE) || MIN(HCH_OBS) || MIN(HCH_QTD) FROM TAB_HCH"), "11obs2");
    EXPECT_TRUE(recorder->empty());   // no visitor returned keys: no question
}

TEST_F(KeyMovementsDbTest, LendingAndReturningSetTheirDatesAndTheFirstMovementCreatesTheRecord)
{
    const QDateTime previsao(QDate(2026, 3, 15), QTime(0, 0));
    ASSERT_TRUE(move(21, 4, 9, previsao));                      // first movement: the record is created
    EXPECT_EQ(record(21), QStringLiteral("2|4|-1|-1|9|-1"));     // without a branch: null
    EXPECT_EQ(history(), QStringLiteral("3|4|-1|-1|9|-1"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CHV WHERE CHV_DAT_SES IS NOT NULL AND CHV_DAT_DEV IS NULL "
                     "AND CHV_DAT_PRV_DEV IS NOT NULL"), "1");
    // The movement's time of day is ignored: the history carries the time of the call.
    const QDateTime hch = date("SELECT HCH_DAT FROM TAB_HCH");
    EXPECT_EQ(hch.date(), QDate(2026, 3, 10));
    EXPECT_LE(qAbs(hch.time().secsTo(fgHoraLocal())), 5);

    const QString saida = scalar("SELECT CHV_DAT_SES FROM TAB_CHV");
    ASSERT_TRUE(move(21, 1, 11));                               // back from the visitor (question: No)
    EXPECT_EQ(history(), QStringLiteral("2|1|-1|11|-1|-1"));
    EXPECT_EQ(scalar("SELECT CHV_DAT_SES FROM TAB_CHV"), saida);  // the departure stays
    EXPECT_FALSE(scalar("SELECT CHV_DAT_DEV FROM TAB_CHV").isEmpty());
    EXPECT_FALSE(scalar("SELECT CHV_DAT_PRV_DEV FROM TAB_CHV").isEmpty());   // no new expected return: kept
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->last().question);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Deseja criar processo CRM de Locação? Clique em SIM se inquilino "
                                                    "for locar o imóvel visitado"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CRM"), "0");

    // A return as the very first movement writes neither date.
    ASSERT_TRUE(move(20, 1, 11));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CHV WHERE IMO_ISN = 20 AND CHV_DAT_SES IS NULL AND CHV_DAT_DEV IS NULL"),
              "1");
}

TEST_F(KeyMovementsDbTest, AVisitorWhoReturnsTheKeysGetsARentalProcessWhenTheUserWantsOne)
{
    rows().keys(20).situation(4).visitor(9);
    recorder->answers = {ui::Answer::Yes, ui::Answer::No};   // create the process; name no responsible
    ASSERT_TRUE(move(20, 1, 11));
    // The process is the visitor's (not the receiving user's), in the proposal phase.
    EXPECT_EQ(scalar("SELECT CLP_ISN || '|' || IMO_ISN || '|' || CRM_TIP || '|' || CRM_STA || '|' || CRM_TIP_FASE "
                     "|| '|' || PES_ISN || '|' || PES_ISN_RESP FROM TAB_CRM"),
              QStringLiteral("9|20|2|0|9|1|1"));
    EXPECT_EQ(scalar("SELECT ORM_DES FROM TAB_ORM WHERE TOC_ISN = 21"),
              QStringLiteral("Analisar cadastro/proposta para o processo Nº 1"));
    EXPECT_EQ(recorder->last().text,
              QStringLiteral("Deseja informar um usuário responsável para o compromisso \nAnalisar cadastro/proposta?"));

    // The visitor already has an open rental process without a phase: nothing more.
    exec(QStringLiteral("UPDATE TAB_CRM SET CRM_TIP_FASE = NULL"));
    rows().keys(21).situation(4).visitor(9);
    recorder->answers = {ui::Answer::Yes};
    ASSERT_TRUE(move(21, 1, 11));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CRM"), "1");
}

TEST_F(KeyMovementsDbTest, AFailedCrmStepFailsTheMovementAndWritesNothing)
{
    rows().keys(20).situation(4).visitor(9);
    const auto semOrm = semTabela(QStringLiteral("TAB_ORM"));   // the process cannot get its first record
    EXPECT_THROW(scalar("SELECT COUNT(*) FROM TAB_ORM"), DbError);
    recorder->answers = {ui::Answer::Yes};
    EXPECT_FALSE(move(20, 1, 11));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_HCH"), "0");
    EXPECT_EQ(scalar("SELECT STC_ISN FROM TAB_CHV"), "4");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CRM"), "0");
    ASSERT_GE(recorder->messages.size(), 2u);
    const auto &crmBox = recorder->messages[recorder->messages.size() - 2];
    EXPECT_EQ(crmBox.text, QStringLiteral("Erro tratando processo CRM de locação no rec. de chaves ..Operation aborted"));
    EXPECT_EQ(recorder->last().text, QStringLiteral("Erro atualizando histórico de chaves ... Operation aborted"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_TRUE(loggedWithStamp(QStringLiteral("Erro atualizando histórico de chaves ... Operation aborted")));
}

// The reversal of an administration contract's approval: the three refusals with nothing
// changed, and a reversal of a contract with two properties read back row by row.

#include "contracts/approvals/approvals_fixture.h"
#include "support/event_notice.h"

#include "admincontracts/search/admin_reversal.h"
#include "admincontracts/search/admin_search.h"
#include "core/nodes/node_classes.h"

#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace {

// Tests undoing the approval of an administration contract, and cancelling or ending a contract
// from the search window. SetUp builds contract 60 as an approved one, with two administered
// properties, their keys, and paired inspection and TAB_IDS rows that a reversal must reduce. The
// refusals and the failures are checked by comparing a text picture of the tables before and
// after. The successful reversal is read back table by table.
class AdminReversalDbTest : public ApprovalsDbTest
{
protected:
    void SetUp() override
    {
        ApprovalsDbTest::SetUp();
        rows().adminContract(60).owner(50).property(200).property(201).date(QDate(2025, 2, 3))
            .set(QStringLiteral("CTA_DES"), QStringLiteral("CTA-60"));
        for (int imo : {200, 201}) {
            // Status 4 and the contract key are what the approval left on the property; the
            // reversal must take both away.
            rows().property(imo).status(4).adminContract(60);
            // Two keys in status 1 for each property. The reversal should record a movement of the
            // same 2 keys to status 2.
            rows().keys(imo).set(QStringLiteral("CHV_QTD"), 2).set(QStringLiteral("STC_ISN"), 1);
        }
        // Two inspections of the same property: the reversal removes the one with key 2 and leaves
        // key 1. The two TAB_IDS rows below are meant for the same check.
        rows().row(QStringLiteral("TAB_VIS")).set(QStringLiteral("VIS_ISN"), 1).set(QStringLiteral("IMO_ISN"), 200);
        rows().row(QStringLiteral("TAB_VIS")).set(QStringLiteral("VIS_ISN"), 2).set(QStringLiteral("IMO_ISN"), 200);
        rows().row(QStringLiteral("TAB_IDS")).set(QStringLiteral("IDS_ISN"), 1).set(QStringLiteral("CTA_ISN"), 60)
            .set(QStringLiteral("IDS_QTD_PTO"), 1);
        rows().row(QStringLiteral("TAB_IDS")).set(QStringLiteral("IDS_ISN"), 2).set(QStringLiteral("CTA_ISN"), 60)
            .set(QStringLiteral("IDS_QTD_PTO"), 3);
    }

    // A second contract, 61 with property 202, beside contract 60; the search opened over both.
    std::unique_ptr<TFR_CONCONAD> pesquisaComSegundoContrato()
    {
        // The contract is written before the search runs, since the tree shows what the query
        // finds at that moment.
        rows().adminContract(61).owner(50).property(202).set(QStringLiteral("CTA_DES"), QStringLiteral("CTA-61"));
        rows().property(202).status(4).adminContract(61);
        auto janela = std::make_unique<TFR_CONCONAD>();
        janela->show();
        janela->BT_ATU->click();
        // The window belongs to the caller and closes when the test's pointer goes out of scope.
        return janela;
    }

    // Making the node current is what turns the window's buttons on or off. When the contract is
    // not in the tree the selection stays as it was.
    static void selecionaContrato(TFR_CONCONAD &janela, int cta)
    {
        for (int i = 0; i < janela.TV_CON->topLevelItemCount(); ++i)
            if (janela.ContratoNo(janela.TV_CON->topLevelItem(i))->Isn == cta)
                janela.TV_CON->setCurrentItem(janela.TV_CON->topLevelItem(i));
    }

    // One text holding the rows and counts a reversal can touch. The ordering keeps it the same
    // between two calls when nothing has changed, so a plain comparison is enough.
    QString estado()
    {
        return rowsText(QStringLiteral("SELECT CTA_ISN, CTA_STA FROM TAB_CTA ORDER BY CTA_ISN"))
               + rowsText(QStringLiteral("SELECT IMO_ISN, IMO_STA, CTA_ISN FROM TAB_IMO ORDER BY IMO_ISN"))
               + rowsText(QStringLiteral("SELECT VIS_ISN FROM TAB_VIS ORDER BY VIS_ISN"))
               + rowsText(QStringLiteral("SELECT IDS_ISN FROM TAB_IDS ORDER BY IDS_ISN"))
               + scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_HCH"))
               + scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_EVE"));
    }
};

} // namespace

TEST_F(AdminReversalDbTest, RefusalsShowTheirReasonAndChangeNothing)
{
    // Each case gives the statement that creates the obstacle and the message expected.
    // CTA_ISN_NEG works in two directions: set on 60 it makes 60 a copy, set to 60 on another
    // contract it means that 60 was renegotiated.
    const struct {
        const char *nome;
        const char *prepara;
        QString texto;
    } casos[] = {
        {"renegotiation copy", "UPDATE TAB_CTA SET CTA_ISN_NEG = 59 WHERE CTA_ISN = 60",
         QStringLiteral("Contrato não pode ser revertido, pois se trata de uma renegociação !!")},
        {"renegotiated", "INSERT INTO TAB_CTA (CTA_ISN, CTA_STA, CTA_ISN_NEG) VALUES (61, 0, 60)",
         QStringLiteral("Contrato não pode ser revertido, pois se está renegociado total ou parcialmente !!")},
        {"rented property", "UPDATE TAB_IMO SET IMO_STA = 3 WHERE IMO_ISN = 201",
         QStringLiteral("Um dos imóveis desse contrato faz parte de outra transação do sistema ou \nestá suspenso .. verifique !!")},
        {"suspended property", "UPDATE TAB_IMO SET IMO_TIP_SUS = 1 WHERE IMO_ISN = 200",
         QStringLiteral("Um dos imóveis desse contrato faz parte de outra transação do sistema ou \nestá suspenso .. verifique !!")},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case runs in a transaction of its own that is rolled back, so the obstacles do not
        // pile up: the contract 61 inserted by the second case is gone when the third begins.
        db().startTransaction();
        exec(QString::fromUtf8(caso.prepara));
        // The picture is taken after the obstacle is in place, so it is the check alone that must
        // change nothing.
        const QString antes = estado();
        recorder->clear();
        EXPECT_FALSE(contratoadm::PodeReverterAprovacao(60));
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_EQ(recorder->last().text, caso.texto);
        EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
        EXPECT_EQ(estado(), antes);
        db().rollback();
    }
    recorder->clear();
    // With the obstacles rolled back the same contract is accepted without a message, which shows
    // that the refusals came from the prepared rows.
    EXPECT_TRUE(contratoadm::PodeReverterAprovacao(60));
    EXPECT_TRUE(recorder->empty());
}

TEST_F(AdminReversalDbTest, ReversalOfTwoPropertiesReadBack)
{
    // The description passed in is not just for display: it returns word for word in the text of
    // the event checked at the end.
    ASSERT_TRUE(fgConcluiReversaoAprovacaoCta(60, QStringLiteral("CTA-60 - Situação: Ativo")));

    ASSERT_EQ(recorder->messages.size(), 2u);
    EXPECT_TRUE(recorder->messages[0].text.startsWith(QStringLiteral("Caso haja débitos de anúncios")));
    // The notice about advertising debts appears while no transaction is open, so waiting for the
    // user holds no locks.
    EXPECT_FALSE(recorder->messages[0].inTransaction);
    EXPECT_EQ(recorder->messages[1].text, QStringLiteral("Aprovação de contrato de administração revertida com sucesso !!"));
    recorder->clear();

    // The contract goes back to status 1, a proposal.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CTA_STA FROM TAB_CTA WHERE CTA_ISN = 60")), QStringLiteral("1"));
    EXPECT_EQ(rowsText(QStringLiteral("SELECT IMO_ISN, IMO_STA, CTA_ISN FROM TAB_IMO WHERE IMO_ISN IN (200, 201) ORDER BY IMO_ISN")),
              QStringLiteral("200,1,null;201,1,null"));
    // The expected side goes through rowsText as well, so both texts are formatted alike. The
    // surviving inspection is the one with key 1.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT VIS_ISN FROM TAB_VIS")), rowsText(QStringLiteral("SELECT 1")));
    EXPECT_EQ(rowsText(QStringLiteral("SELECT IDS_ISN FROM TAB_IDS")), rowsText(QStringLiteral("SELECT 1")));
    // One movement for each property: both keys go to person 50, the owner, with status 2.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT IMO_ISN, STC_ISN, PES_ISN, HCH_QTD, HCH_OBS FROM TAB_HCH ORDER BY IMO_ISN")),
              rowsText(QStringLiteral("SELECT 200, 2, 50, 2, 'Reversão de aprovação de Contrato de Adm. Nº CTA-60' "
                                      "UNION ALL SELECT 201, 2, 50, 2, 'Reversão de aprovação de Contrato de Adm. Nº CTA-60'")));
    // TAB_CHV holds the present state of the keys and TAB_HCH their movements, so both must tell
    // the same story.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT IMO_ISN, STC_ISN, PES_ISN FROM TAB_CHV ORDER BY IMO_ISN")),
              rowsText(QStringLiteral("SELECT 200, 2, 50 UNION ALL SELECT 201, 2, 50")));
    EXPECT_EQ(rowsText(QStringLiteral("SELECT TVE_ISN, EVE_DES_HIS, CTA_ISN FROM TAB_EVE WHERE TVE_ISN = 4022")),
              rowsText(QStringLiteral("SELECT 4022, 'Reversão de aprovação do Contrato de administração Nº CTA-60 - Situação: Ativo', 60")));
}

TEST_F(AdminReversalDbTest, RescissionAndTerminationFromTheSearchGoThroughTheirEngines)
{
    auto janela = pesquisaComSegundoContrato();
    const auto seleciona = [&janela](int cta) { selecionaContrato(*janela, cta); };
    seleciona(60);
    ASSERT_TRUE(janela->spbRescindeContrato->isEnabled());
    // The questions asked during the operation take these answers in order, Yes and then No.
    recorder->answers = {ui::Answer::Yes, ui::Answer::No};
    janela->spbRescindeContrato->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT CTA_STA FROM TAB_CTA WHERE CTA_ISN = 60")), QStringLiteral("5"));
    // The search has run again and rebuilt the tree, so the node of 61 is looked up afresh.
    seleciona(61);
    recorder->answers = {ui::Answer::Yes, ui::Answer::No};
    janela->spbEncerraContrato->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT CTA_STA FROM TAB_CTA WHERE CTA_ISN = 61")), QStringLiteral("6"));
    // Each success searched again: the tree shows the new statuses.
    QStringList textos;
    for (int i = 0; i < janela->TV_CON->topLevelItemCount(); ++i)
        textos << janela->TV_CON->topLevelItem(i)->text(0);
    // Statuses 5 and 6 appear as "Cancelado" and "Encerrado". ADM-9 was not acted on and stays
    // active.
    EXPECT_EQ(textos, (QStringList{QStringLiteral("ADM-9 - Situação: Ativo"), QStringLiteral("CTA-60 - Situação: Cancelado"), QStringLiteral("CTA-61 - Situação: Encerrado")}));
    recorder->clear();
}

// The event of each operation is written in its transaction: when it cannot be written, the
// reversal, the rescission and the termination leave the contract and its properties as
// they were.
TEST_F(AdminReversalDbTest, AnEventThatCannotBeWrittenLeavesTheContractAsItWas)
{
    // The window is opened and searched while the events table is still in place, so the failure
    // can come from the operations alone.
    auto janela = pesquisaComSegundoContrato();
    const auto seleciona = [&janela](int cta) { selecionaContrato(*janela, cta); };
    // The rows of estado() but the events, whose table is away for the test.
    const auto retrato = [this]() -> QString {
        return rowsText(QStringLiteral("SELECT CTA_ISN, CTA_STA FROM TAB_CTA ORDER BY CTA_ISN"))
               + rowsText(QStringLiteral("SELECT IMO_ISN, IMO_STA, CTA_ISN FROM TAB_IMO ORDER BY IMO_ISN"))
               + rowsText(QStringLiteral("SELECT VIS_ISN FROM TAB_VIS ORDER BY VIS_ISN"))
               + rowsText(QStringLiteral("SELECT IDS_ISN FROM TAB_IDS ORDER BY IDS_ISN"))
               + scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_HCH"));
    };
    const QString antes = retrato();
    // With the table under another name, a write to TAB_EVE fails in the database itself, and the
    // engines need no change for the test.
    exec(QStringLiteral("ALTER TABLE TAB_EVE RENAME TO TAB_EVE_FORA"));
    EXPECT_FALSE(fgConcluiReversaoAprovacaoCta(60, QStringLiteral("CTA-60 - Situação: Ativo")));
    EXPECT_EQ(retrato(), antes);
    seleciona(60);
    recorder->answers = {ui::Answer::Yes, ui::Answer::No};
    QString notificacao;
    // The notice is handled by a helper armed before the click, which closes it and keeps its text
    // for the check below.
    fechaNotificacao(notificacao);
    janela->spbRescindeContrato->click();
    EXPECT_EQ(notificacao, QStringLiteral("Erro no Cancelamento do Contrato de Administração"));
    EXPECT_EQ(retrato(), antes);
    seleciona(61);
    recorder->answers = {ui::Answer::Yes, ui::Answer::No};
    // Armed again, as the second operation shows a notice of its own. The same variable is reused,
    // and the different text shows that it was refilled.
    fechaNotificacao(notificacao);
    janela->spbEncerraContrato->click();
    EXPECT_EQ(notificacao, QStringLiteral("Erro no Encerramento do Contrato de Administração"));
    // The name is put back before the last checks, so that whatever runs afterwards finds the
    // table again.
    exec(QStringLiteral("ALTER TABLE TAB_EVE_FORA RENAME TO TAB_EVE"));
    EXPECT_EQ(retrato(), antes);
    // A failure must also close its transaction. One left open would keep unfinished changes
    // pending for the next operation.
    EXPECT_FALSE(db().inTransaction());
    for (const auto &m : recorder->messages)
        EXPECT_NE(m.text, QStringLiteral("Cancelamento efetuado com sucesso !!"));
    recorder->clear();
}

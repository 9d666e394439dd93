// The approval summary of an administration contract: the pages read, every check that
// refuses the approval, the inspection question, and the approval engines of an ordinary
// contract and of a renegotiation copy, with their success texts and the failure notice.

#include "contracts/approvals/approvals_fixture.h"
#include "support/event_notice.h"

#include "admincontracts/approval/admin_approval_summary.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <memory>

namespace {

using ui::Answer;

// Drives the contract approval dialog against a test database and checks what the user sees and
// what the database holds afterwards. A test writes its contracts with contrato, opens the dialog
// with abre, clicks bbtAprovar and compares the recorded messages, the dialog's result and the
// contract state read back by situacao. Answers to questions have to be queued in the recorder
// before the click, because the click runs the whole approval. The open dialog lives in dlg, so a
// reference returned by abre holds until the next abre, a reset or TearDown.
class AdminApprovalSummaryDbTest : public ApprovalsDbTest
{
protected:
    void TearDown() override
    {
        // The dialog goes while the base fixture is still set up; left to the member's own
        // destruction, it would outlive the base TearDown.
        dlg.reset();
        ApprovalsDbTest::TearDown();
    }

    // Administration contract `cta` in state `estado` of owner 50 with its properties.
    void contrato(int cta, int estado, QVector<int> imoveis, bool comDono = true)
    {
        {
            // The builder lives in a block of its own, so it is gone before the statements below,
            // which update rows belonging to this contract.
            AdminContractBuilder b = rows().adminContract(cta);
            b.status(estado).set(QStringLiteral("CTA_NUM_DIA"), 10);
            if (comDono)
                b.owner(50);
            for (int imo : imoveis)
                b.property(imo);
        }
        // A property that already has a row is left as it stands, so two contracts can share one.
        // After contrato(60, 2, {200}), a call contrato(61, 1, {200, 202}) creates 202 but leaves
        // 200 in state 4 and attached to contract 60.
        for (int imo : imoveis) {
            if (textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_IMO WHERE IMO_ISN = %1").arg(imo)) != QStringLiteral("0"))
                continue;
            rows().property(imo).status(estado == 2 ? 4 : 1);
            // A property row points to its contract only when that contract is created in state 2;
            // for a contract still to be approved CTA_ISN is not set here.
            if (estado == 2)
                exec(QStringLiteral("UPDATE TAB_IMO SET CTA_ISN = %1 WHERE IMO_ISN = %2").arg(cta).arg(imo));
            rows().keys(imo).set(QStringLiteral("CHV_QTD"), 2);
        }
        // Filtered by contract alone, so the link of a shared property gets its key data too;
        // without properties it changes nothing.
        exec(QStringLiteral("UPDATE TAB_IMN SET IMN_TIP_LOC_CHV = 1, IMN_QTD_CHV = 2 WHERE CTA_ISN = %1").arg(cta));
    }

    TfrmResumoContratoAdm &abre(int cta)
    {
        // Assigning to dlg destroys a dialog left from an earlier call, which lets the table tests
        // open one per case. IsnContrato is set before show(), so the contract is known by the
        // time the dialog appears.
        dlg = std::make_unique<TfrmResumoContratoAdm>();
        dlg->IsnContrato = cta;
        dlg->show();
        return *dlg;
    }

    // Reads the stored state as text, past anything the dialog holds in memory; hence the
    // comparisons with \"1\" before and \"2\" after an approval.
    QString situacao(int cta) { return textoConsulta(QStringLiteral("SELECT CTA_STA FROM TAB_CTA WHERE CTA_ISN = %1").arg(cta)); }

    std::unique_ptr<TfrmResumoContratoAdm> dlg;
};

} // namespace

TEST_F(AdminApprovalSummaryDbTest, ThePagesShowTheContractReadOnly)
{
    contrato(60, 1, {200});
    // The two guarantee flags get opposite values, so labels bound to the wrong column would fail:
    // CTA_TIP_ALU = 1 must read Sim and CTA_TIP_RES = 0 must read Não.
    exec(QStringLiteral("UPDATE TAB_CTA SET CTA_TIP_ALU = 1, CTA_TIP_RES = 0, CTA_VAL_COM_ALU = 10 WHERE CTA_ISN = 60"));
    rows().row(QStringLiteral("TAB_CEX")).set(QStringLiteral("CEX_ISN"), 1).set(QStringLiteral("CTA_ISN"), 60)
        .set(QStringLiteral("CEX_NUM_PAR"), 2).set(QStringLiteral("CEX_VAL"), Currency::fromUnits(50)).insert();
    TfrmResumoContratoAdm &d = abre(60);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Aprovação de Contrato de Administração"));
    EXPECT_EQ(d.lbCabecalho->text(), QStringLiteral("Confira os Dados Abaixo e clique no botão Aprovar"));
    EXPECT_EQ(d.pgcResumo->tabText(0) + u'|' + d.pgcResumo->tabText(1) + u'|' + d.pgcResumo->tabText(2),
              QStringLiteral("Dados Gerais|Imóveis|Proprietários"));
    EXPECT_EQ(d.dbtGarantiaAluguel->text(), QStringLiteral("Sim"));
    EXPECT_EQ(d.dbtGarantiaRestauracao->text(), QStringLiteral("Não"));
    EXPECT_EQ(d.dbtTaxaAdm->text(), QStringLiteral("10,00%"));
    EXPECT_EQ(d.dbtComissaoExtra->text() + u'/' + d.dbtParcelasExtra->text(), QStringLiteral("50/2"));
    EXPECT_EQ(d.dbgImoveis->topLevelItemCount(), 1);
    // An assertion that stops the test, because the next line dereferences the first item.
    ASSERT_EQ(d.dbgProprietarios->topLevelItemCount(), 1);
    EXPECT_EQ(d.dbgProprietarios->topLevelItem(0)->text(0), QStringLiteral("DONA UM"));
    EXPECT_FALSE(d.ckbDispensarVistoria->isChecked());
}

TEST_F(AdminApprovalSummaryDbTest, EachFailingCheckShowsItsBoxAndApprovesNothing)
{
    const QDate amanha = hoje.addDays(1);
    // what | contract setup | the boxes shown
    const struct
    {
        // Each setup receives its contract number and derives its other keys from it, so the cases
        // can share one database. The fourth case runs with 63 and uses property 263, receipt 153
        // and account entry 963.
        const char *what;
        std::function<void(int)> prepara;
        QStringList textos;
    } casos[] = {
        {"no owner", [this](int cta) { contrato(cta, 1, {200 + cta}, false); },
         {QStringLiteral("O contrato não pode ser aprovado porque não possui nenhum proprietário cadastrado.")}},
        {"no property", [this](int cta) { contrato(cta, 1, {}); },
         {QStringLiteral("O contrato não pode ser aprovado porque não possui nenhum imóvel cadastrado")}},
        {"dated tomorrow",
         [this, amanha](int cta) {
             contrato(cta, 1, {200 + cta});
             // The contract is otherwise complete, with owner and property, so the date is what
             // makes the check refuse it.
             exec(QStringLiteral("UPDATE TAB_CTA SET CTA_DAT = '%1' WHERE CTA_ISN = %2")
                      .arg(amanha.toString(QStringLiteral("yyyy-MM-dd")))
                      .arg(cta));
         },
         {QStringLiteral("O contrato não pode ser aprovado porque a Data do Contrato\ndeve ser menor ou igual a data corrente")}},
        {"an owner entry on a sent statement",
         [this](int cta) {
             contrato(cta, 1, {200 + cta});
             // Dating the contract five days back puts the entry below, dated today, after the
             // contract date.
             exec(QStringLiteral("UPDATE TAB_CTA SET CTA_DAT = '%1' WHERE CTA_ISN = %2")
                      .arg(hoje.addDays(-5).toString(QStringLiteral("yyyy-MM-dd")))
                      .arg(cta));
             // The receipt's key is 90 + cta, 153 in this case, while its number is 77; the
             // expected text shows that the message quotes the number.
             rows().receipt(90 + cta).set(QStringLiteral("REP_STA"), 3).set(QStringLiteral("REP_NUM"), 77);
             rows().account(900 + cta).entryType(3).due(hoje).set(QStringLiteral("CCO_TIP_LAN"), 3)
                 .set(QStringLiteral("REP_ISN"), 90 + cta);
             // Ties the account entry to owner 50 and the property. The marker %1 occurs twice and
             // arg() fills both places, so PTC_ISN and CCO_ISN_DES are both 963.
             exec(QStringLiteral("INSERT INTO TAB_PTC (PTC_ISN, IMO_ISN, PES_ISN, TPL_ISN, PTC_TIP_QTD, PTC_TIP_EFE, PTC_DAT, "
                                 "CCO_ISN_DES) VALUES (%1, %2, 50, 2, 0, 1, '%3', %1)")
                      .arg(900 + cta)
                      .arg(200 + cta)
                      .arg(hoje.toString(QStringLiteral("yyyy-MM-dd"))));
         },
         {QStringLiteral("A PC Nº 77 deve estar quitada, bloqueada ou enviada e \nseria afetada por este processo !!")}},
    };
    int cta = 60;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.what);
        c.prepara(cta);
        // Drops the boxes of the previous case, since the whole recorded list is compared below.
        recorder->clear();
        TfrmResumoContratoAdm &d = abre(cta);
        d.bbtAprovar->click();
        QStringList textos;
        for (const RecordedMessage &m : recorder->messages)
            textos << m.text;
        // Comparing complete lists also fails on an extra box, such as a second check reporting or
        // the inspection question being asked.
        EXPECT_EQ(textos, c.textos);
        EXPECT_EQ(d.result(), QDialog::Accepted);   // the caller searches again
        // The result is Accepted even for a refusal, so the stored state is what proves that
        // nothing was approved.
        EXPECT_EQ(situacao(cta), QStringLiteral("1"));
        ++cta;
    }
}

TEST_F(AdminApprovalSummaryDbTest, AnsweringNoToTheInspectionQuestionKeepsTheDialogOpenWithTheHint)
{
    contrato(60, 1, {200});
    TfrmResumoContratoAdm &d = abre(60);
    recorder->answers = {Answer::No};
    d.bbtAprovar->click();
    // Stops here on a wrong count, because the lines below index both messages.
    ASSERT_EQ(recorder->messages.size(), 2u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Deseja realmente aprovar contrato sem dispensar a vistoria dos imóveis?"));
    EXPECT_EQ(recorder->messages[0].caption, QStringLiteral("Atenção !!"));
    EXPECT_EQ(recorder->messages[1].text, QStringLiteral("marque a caixa \"dispensar vistoria para os imóveis\" e clique "
                                                         "novamente no botão de aprovação !"));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(situacao(60), QStringLiteral("1"));
}

TEST_F(AdminApprovalSummaryDbTest, AnOrdinaryContractIsApprovedThroughItsEngine)
{
    // inspection dispensed | question asked | property state after
    const struct { bool dispensa; bool pergunta; const char *estado; } casos[] = {{true, false, "4"}, {false, true, "2"}};
    int cta = 60;
    for (const auto &c : casos) {
        contrato(cta, 1, {200 + cta});
        recorder->clear();
        // Assigned rather than appended, so an answer the dispensed case did not use is not
        // carried into the next one.
        recorder->answers = {Answer::Yes};
        TfrmResumoContratoAdm &d = abre(cta);
        d.ckbDispensarVistoria->setChecked(c.dispensa);
        d.bbtAprovar->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(situacao(cta), QStringLiteral("2"));
        // Property 260, with the inspection dispensed, must end in state 4, and property 261,
        // without it, in state 2.
        EXPECT_EQ(textoConsulta(QStringLiteral("SELECT IMO_STA FROM TAB_IMO WHERE IMO_ISN = %1").arg(200 + cta)),
                  QLatin1String(c.estado));
        EXPECT_EQ(recorder->last().text, QStringLiteral("Contrato aprovado com sucesso !!!\nAltere As Informações "
                                                        "Complementares do(s) Proprietário(s) se Necessário"));
        // With the inspection dispensed the first message must be a plain one; otherwise it must
        // be the question, answered with the queued Yes.
        EXPECT_EQ(recorder->messages.front().question, c.pergunta);
        ++cta;
    }
}

TEST_F(AdminApprovalSummaryDbTest, ARenegotiationCopyIsApprovedThroughTheRenegotiationEngine)
{
    // The old contract has to come first: it creates property 200 in state 4 and attached to 60,
    // and the copy then reuses that row and adds 202.
    contrato(60, 2, {200});
    contrato(61, 1, {200, 202});
    // CTA_ISN_NEG names the contract being renegotiated, which is what sets 61 apart from the
    // ordinary contracts of the test above.
    exec(QStringLiteral("UPDATE TAB_CTA SET CTA_ISN_NEG = 60, CTA_DAT = '%1' WHERE CTA_ISN = 61")
             .arg(hoje.addDays(-10).toString(QStringLiteral("yyyy-MM-dd"))));
    TfrmResumoContratoAdm &d = abre(61);
    d.ckbDispensarVistoria->setChecked(true);
    d.bbtAprovar->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Renegociação aprovada."));
    EXPECT_EQ(situacao(61), QStringLiteral("2"));
    EXPECT_EQ(eventos().last().first, 4012);
}

TEST_F(AdminApprovalSummaryDbTest, AnEngineFailureShowsTheNotificationAndClosesWithCancel)
{
    contrato(60, 2, {200});
    contrato(61, 1, {200, 202});
    // The copy is dated ten days back and the entry below five days back, so the entry falls after
    // the new contract's date.
    exec(QStringLiteral("UPDATE TAB_CTA SET CTA_ISN_NEG = 60, CTA_DAT = '%1' WHERE CTA_ISN = 61")
             .arg(hoje.addDays(-10).toString(QStringLiteral("yyyy-MM-dd"))));
    // An owner entry of the old contract on a statement already sent: the engine refuses.
    rows().receipt(90).set(QStringLiteral("REP_STA"), 3);
    rows().account(900).entryType(3).due(hoje).set(QStringLiteral("CCO_TIP_LAN"), 3).set(QStringLiteral("REP_ISN"), 90);
    exec(QStringLiteral("INSERT INTO TAB_PTC (PTC_ISN, IMO_ISN, TPL_ISN, PTC_TIP_QTD, PTC_TIP_EFE, PTC_DAT, CCO_ISN_DES) "
                        "VALUES (900, 200, 2, 0, 1, '%1', 900)")
             .arg(hoje.addDays(-5).toString(QStringLiteral("yyyy-MM-dd"))));
    TfrmResumoContratoAdm &d = abre(61);
    d.ckbDispensarVistoria->setChecked(true);
    QString notificacao;
    // Called before the click, because the notification appears while the click is still running;
    // its text is read afterwards.
    fechaNotificacao(notificacao);
    d.bbtAprovar->click();
    EXPECT_EQ(notificacao, QStringLiteral("Erro na Aprovação do Contrato"));
    // An engine failure ends in Rejected, unlike a failing check, which ends in Accepted.
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(situacao(61), QStringLiteral("1"));
}

// The server ends the connection just before the approval commits: the failure path needs
// no database to report, nothing leaves the click, the notification shows; the server kept
// nothing of the approval.
TEST_F(AdminApprovalSummaryDbTest, ALostConnectionBeforeTheCommitIsNotifiedAndNothingEscapesTheClick)
{
    if (backend() != Backend::Postgres)
        GTEST_SKIP() << "needs a server whose backend another session can end";
    contrato(60, 1, {260});
    // Arranged after the contract is written and before the click, so the setup itself still runs
    // on a live connection.
    conexaoEncerradaAoConfirmar();
    recorder->answers = {Answer::Yes};
    TfrmResumoContratoAdm &d = abre(60);
    d.ckbDispensarVistoria->setChecked(true);
    QString notificacao;
    fechaNotificacao(notificacao);
    EXPECT_NO_THROW(d.bbtAprovar->click());
    EXPECT_EQ(notificacao, QStringLiteral("Erro na Aprovação do Contrato"));
    EXPECT_NE(d.result(), QDialog::Accepted);
    // The dialog is dropped before reconnecting, and the state is read over the new connection
    // because the old one has ended.
    dlg.reset();
    reconecta();
    EXPECT_EQ(situacao(60), QStringLiteral("1"));
}

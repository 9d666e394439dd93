// The approval summary of a rent or sale contract: what it shows, the checks before the
// approval and the approval of a contract and of a renegotiation.

#include "../approvals/approvals_fixture.h"

#include "contracts/summary/approval_summary.h"
#include "support/event_notice.h"
#include "tools/zorvan_db/database_builder.h"

#include <QApplication>
#include <QDateEdit>
#include <QTabWidget>
#include <QTest>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>

namespace {

// Drives the approval summary dialog against a test database. The tests insert a proposal, set
// IsnContrato on a TfrmResumoCon, activate it, then run its checks or press its approve button,
// and compare the recorded messages, the dialog result and the rows left in the tables. The order
// matters: the rows must exist before the activation, and the answers and failure hooks must be
// set before the call that uses them. Contract 80 is the proposal in the hand-built cases, while a
// second fixture approves a contract taken from a generated agency and checks the due dates
// written for it.
class ApprovalSummaryDbTest : public ApprovalsDbTest
{
protected:
    // Adds to the base fixture what the proposals share: property 210 under administration
    // contract 60, two people who can stand as guarantors, and the period row that the instalment
    // plan refers to. These rows stay in place while the table-driven test empties the contract
    // tables between its cases.
    void SetUp() override
    {
        ApprovalsDbTest::SetUp();
        rows().adminContract(60).set(QStringLiteral("CTA_NUM_DIA"), 10).owner(50).property(210);
        rows().property(210).adminContract(60);
        rows().person(61).name(QStringLiteral("FIADOR UM")).set(QStringLiteral("PES_NUM_CPF_CGC"), QStringLiteral("11122233344"));
        rows().person(62).name(QStringLiteral("FIADOR DOIS"));
        rows().row(QStringLiteral("TAB_PER")).set(QStringLiteral("PER_ISN"), 1).set(QStringLiteral("PER_NOM"), QStringLiteral("MENSAL"))
            .set(QStringLiteral("PER_NUM"), 1).insert();
    }

    // Contract 80, a proposal of today for tenant 7 and unit 210, a plan of 3 instalments
    // of 1.000,00 due on the 10th from next month.
    void contrato(int tipo, int fianca, bool comInquilino = true, bool comImovel = true)
    {
        // The status starts at 1, a proposal; the approval tests expect it to become 2. The
        // defaults link tenant 7 and unit 210, so a caller has to ask for a contract without them.
        rows().contract(80).name(QStringLiteral("L-0080")).status(1).set(QStringLiteral("TCN_ISN"), tipo)
            .set(QStringLiteral("CON_TIP_FIA"), fianca).proposalDate(hoje).tenant(7).unit(210);
        // The builder has already linked the tenant, so the case without a client is made by
        // emptying the link table. This removes the links of every contract, not just those of
        // contract 80.
        if (!comInquilino)
            exec(QStringLiteral("DELETE FROM TAB_CLC"));
        if (!comImovel)
            exec(QStringLiteral("DELETE FROM TAB_UNC"));
        // The month is advanced before the day is fixed at 10, so the end of a month does no harm:
        // from 31 January, addMonths(1) gives the last day of February and the date becomes 10
        // February. December rolls over into January of the next year.
        const QDate primeiro(hoje.addMonths(1).year(), hoje.addMonths(1).month(), 10);
        rows().row(QStringLiteral("TAB_PLC")).set(QStringLiteral("PLC_ISN"), 80).set(QStringLiteral("CON_ISN"), 80)
            .set(QStringLiteral("PLC_QTD"), 3).set(QStringLiteral("PLC_VCT"), primeiro).set(QStringLiteral("PLC_DIA"), 10)
            .set(QStringLiteral("PLC_VAL"), 1000).set(QStringLiteral("PLC_SIG"), QStringLiteral("ALU"))
            .set(QStringLiteral("PLC_TIP_FIX"), 0).set(QStringLiteral("PER_ISN"), 1).insert();
    }

    // Moves the proposal date of contract 80 away from today. It is an UPDATE, so contrato() must
    // have run first or it changes nothing.
    void dataProposta(const QDate &d)
    {
        Query q;
        q.sql(QStringLiteral("UPDATE TAB_CON SET CON_DAT_PRO = :d WHERE CON_ISN = 80"));
        q.param(QStringLiteral("d")) = d;
        q.execSql();
    }

    // Makes person pes a guarantor of contract con. The contract itself needs no row: the tests
    // use numbers such as 90, 91 and 95 that they only ever put in TAB_FIA, which is enough for
    // the check to count the person as a guarantor elsewhere.
    void fiador(int fia, int con, int pes)
    {
        rows().row(QStringLiteral("TAB_FIA")).set(QStringLiteral("FIA_ISN"), fia).set(QStringLiteral("CON_ISN"), con)
            .set(QStringLiteral("PES_ISN"), pes).insert();
    }

};

// One row of the verification table: how to build the contract, what to answer, and what
// VerificaContrato must return and show. Questions and plain message boxes are expected
// separately, so a case also fails when a message turns up as the wrong kind.
struct CasoVerificacao
{
    const char *nome;
    // Kept as a function so that the rows are inserted when the case runs, after the tables have
    // been emptied, and not while the table of cases is being built.
    std::function<void()> prepara;
    std::deque<ui::Answer> respostas;
    bool aprovado;
    QStringList perguntas;
    QStringList caixas;
};

TEST_F(ApprovalSummaryDbTest, TheChecksInTheirOrder)
{
    const QString semFianca = QStringLiteral("Esse contrato está sem fiança .. Deseja aprová-lo mesmo assim ?");
    const QString outros = QStringLiteral("FIADOR UM já é fiador em outro(s) contrato(s) !!\nConfirma aprovação de contrato ?");
    // Every case reuses contract 80 and departs from an approvable one in one respect. Contract
    // type 3 with guarantee kind 2 passes without a question, kind 0 asks first, and kind 1
    // demands a registered guarantor. Type 4 with kind 0 passes without being asked.
    const std::vector<CasoVerificacao> casos = {
        {"no client", [this] { contrato(3, 2, false); }, {}, false, {},
         {QStringLiteral("O contrato não pode ser aprovado porque não há nenhum cliente cadastrado.")}},
        {"no property", [this] { contrato(3, 2, true, false); }, {}, false, {},
         {QStringLiteral("O contrato não pode ser aprovado porque não há nenhum imóvel cadastrado.")}},
        {"rent without guarantee, No", [this] { contrato(3, 0); }, {ui::Answer::No}, false, {semFianca},
         {QStringLiteral("Aprovação interrompida pelo usuário !!")}},
        {"rent without guarantee, Yes", [this] { contrato(3, 0); }, {ui::Answer::Yes}, true, {semFianca}, {}},
        {"season without guarantee", [this] { contrato(4, 0); }, {}, true, {}, {}},
        {"guarantors kind without guarantor", [this] { contrato(3, 1); }, {}, false, {},
         {QStringLiteral("O contrato não pode ser aprovado porque não há nenhum fiador cadastrado.")}},
        {"insurance without guarantor", [this] { contrato(3, 2); }, {}, true, {}, {}},
        {"two guarantors elsewhere, No", [this] {
             // Both guarantors also appear in other contracts, 61 in 90 and 62 in 91, yet a single
             // question is expected, naming only FIADOR UM. Answering No refuses the approval
             // without a further box, unlike the No to the missing guarantee, which reports the
             // interruption.
             contrato(3, 1);
             fiador(1, 80, 61);
             fiador(2, 80, 62);
             fiador(3, 90, 61);
             fiador(4, 91, 62);
         }, {ui::Answer::No}, false, {outros}, {}},
        {"two guarantors elsewhere, Yes", [this] {
             contrato(3, 1);
             fiador(1, 80, 61);
             fiador(2, 80, 62);
             fiador(3, 90, 61);
             fiador(4, 91, 62);
         }, {ui::Answer::Yes}, true, {outros}, {}},
        {"proposal dated tomorrow", [this] {
             contrato(3, 2);
             dataProposta(hoje.addDays(1));
         }, {}, false, {},
         {QStringLiteral("O contrato não pode ser aprovado porque a Data da proposta\rdeve ser menor ou igual a data corrente")}},
        {"suspended property", [this] {
             contrato(3, 2);
             exec(QStringLiteral("UPDATE TAB_IMO SET IMO_TIP_SUS = 1 WHERE IMO_ISN = 210"));
         }, {}, false, {}, {QStringLiteral("O contrato não pode ser aprovado porque existem imóveis suspensos !!")}},
    };
    for (const CasoVerificacao &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Contract 80 and its plan are inserted again with the same keys in each case, so the
        // previous ones have to go first. The suspension flag is reset as well, because property
        // 210 outlives the cases.
        exec(QStringLiteral("DELETE FROM TAB_CON"));
        exec(QStringLiteral("DELETE FROM TAB_CLC"));
        exec(QStringLiteral("DELETE FROM TAB_UNC"));
        exec(QStringLiteral("DELETE FROM TAB_FIA"));
        exec(QStringLiteral("DELETE FROM TAB_PLC"));
        exec(QStringLiteral("UPDATE TAB_IMO SET IMO_TIP_SUS = 0"));
        // The recorder gathers messages across the whole test; without this, the questions and
        // boxes of earlier cases would count against the current one.
        recorder->messages.clear();
        caso.prepara();
        recorder->answers = caso.respostas;
        TfrmResumoCon w;
        w.IsnContrato = 80;
        // Called directly because the dialog is not shown here, so no window activation would
        // trigger the loading.
        w.FormActivate();
        EXPECT_EQ(w.VerificaContrato(), caso.aprovado);
        EXPECT_EQ(perguntas(), caso.perguntas);
        EXPECT_EQ(caixas(), caso.caixas);
        for (const RecordedMessage &m : recorder->messages)
            if (!m.question) {
                EXPECT_EQ(m.caption, QStringLiteral("Erro !!"));
                EXPECT_EQ(m.icon, ui::Icon::Error);
            }
    }
}

// Contracts 79, 78 and 80 form one family: 79 is the parent of the other two. Person 61 guarantees
// all three, and the check must leave out both the parent and the sibling when it looks for other
// contracts.
TEST_F(ApprovalSummaryDbTest, ARenegotiationIsNotAskedAboutItsOwnFamilysGuarantor)
{
    contrato(3, 1);
    rows().contract(79).name(QStringLiteral("L-0079")).status(2).set(QStringLiteral("TCN_ISN"), 3).proposalDate(hoje.addYears(-1));
    rows().contract(78).name(QStringLiteral("L-0078")).status(4).set(QStringLiteral("TCN_ISN"), 3)
        .set(QStringLiteral("CON_ISN_PAI"), 79).proposalDate(hoje.addYears(-1));
    exec(QStringLiteral("UPDATE TAB_CON SET CON_ISN_PAI = 79 WHERE CON_ISN = 80"));
    fiador(1, 80, 61);
    fiador(2, 79, 61);
    fiador(3, 78, 61);
    TfrmResumoCon w;
    w.IsnContrato = 80;
    w.FormActivate();
    EXPECT_TRUE(w.VerificaContrato());
    EXPECT_TRUE(perguntas().isEmpty());
    // Another contract outside the family is asked about.
    fiador(4, 95, 61);
    recorder->answers = {ui::Answer::No};
    EXPECT_FALSE(w.VerificaContrato());
    // The list still covers the first call to VerificaContrato, so a size of 1 also confirms that
    // only the contract outside the family raised a question.
    EXPECT_EQ(perguntas().size(), 1);
}

TEST_F(ApprovalSummaryDbTest, TheDownPaymentIsTheFirstRowAndTheStartDateIsTodayOnEveryActivation)
{
    contrato(2, 0);
    // A down payment of 500 comes on top of the plan of 3 instalments, hence the 4 rows expected
    // below, with the plan's first instalment numbered 02. The discount of 30 is set so that the
    // 0,00 in the discount column proves it is ignored on a sale.
    exec(QStringLiteral("UPDATE TAB_CON SET CON_VAL_ENT = 500, CON_VAL_DES = 30 WHERE CON_ISN = 80"));
    {
        Query q;
        q.sql(QStringLiteral("UPDATE TAB_CON SET CON_DAT_ENT = :d WHERE CON_ISN = 80"));
        q.param(QStringLiteral("d")) = hoje;
        q.execSql();
    }
    TfrmResumoCon w;
    w.IsnContrato = 80;
    w.FormActivate();
    ASSERT_EQ(w.lsbPrestacoes->topLevelItemCount(), 4);
    const QTreeWidgetItem *entrada = w.lsbPrestacoes->topLevelItem(0);
    EXPECT_EQ(entrada->text(0), QStringLiteral("01"));
    EXPECT_EQ(entrada->text(1), hoje.toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(entrada->text(2), QStringLiteral("500,00"));
    EXPECT_EQ(entrada->text(3), QStringLiteral("0,00"));   // a sale shows no discount
    EXPECT_EQ(entrada->text(4), QStringLiteral("Sim"));
    EXPECT_EQ(w.lsbPrestacoes->topLevelItem(1)->text(0), QStringLiteral("02"));
    EXPECT_EQ(w.lsbPrestacoes->topLevelItem(1)->text(2), QStringLiteral("1.000,00"));
    EXPECT_EQ(w.lsbPrestacoes->topLevelItem(1)->text(4), QStringLiteral("Não"));
    // A date other than today is put in so that the second activation has something to overwrite.
    // The count of 4 after it shows that the rows are replaced and not appended to the old ones.
    w.dtDataInicioParcelas->setDate(hoje.addDays(20));
    w.FormActivate();
    EXPECT_EQ(w.dtDataInicioParcelas->date(), hoje);
    EXPECT_EQ(w.lsbPrestacoes->topLevelItemCount(), 4);
    // The rows are drawn by the instalment-row delegate, the value right-aligned. The
    // activation built the rows again: the first one is read anew.
    entrada = w.lsbPrestacoes->topLevelItem(0);
    ASSERT_NE(entrada, nullptr);
    EXPECT_NE(dynamic_cast<TDesenhoLinhaParcela *>(w.lsbPrestacoes->itemDelegate()), nullptr);
    EXPECT_NE(dynamic_cast<TDesenhoLinhaParcela *>(w.lsbParcelasImoveis->itemDelegate()), nullptr);
    EXPECT_EQ(Qt::Alignment(entrada->textAlignment(2)), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(Qt::Alignment(entrada->textAlignment(0)), Qt::Alignment(Qt::AlignCenter));
    w.resize(900, 600);
    // The list's parent is its tab page, which is what setCurrentWidget expects. With the page in
    // front, grab() renders the viewport and so runs the delegate's painting.
    w.pgcInfo->setCurrentWidget(w.lsbPrestacoes->parentWidget());
    EXPECT_FALSE(w.lsbPrestacoes->viewport()->grab().isNull());
}

// "&Fiadores" and "&Fechar sem aprovar" share the underlined letter: Alt+F, pressed as a
// clerk does on the shown dialog, closes it without approving and leaves the tab alone.
TEST_F(ApprovalSummaryDbTest, AltFClosesWithoutApprovingRatherThanOpeningTheGuarantorsTab)
{
    // Guarantee kind 2 raises no question, so the Alt+A half below can approve without a queued
    // answer.
    contrato(3, 2);
    TfrmResumoCon w;
    w.IsnContrato = 80;
    w.show();
    w.activateWindow();
    // Shortcuts are matched against the active window, so the key must wait until the dialog
    // really is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EQ(w.pgcInfo->currentIndex(), 0);
    // The keys go where a display sends them: to the focused field.
    QWidget *foco = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
    QTest::keyClick(foco, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(w.pgcInfo->currentIndex(), 0);
    // Polls while events are processed, since the closing may not be finished when keyClick
    // returns.
    QTRY_VERIFY(!w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_EQ(w.pgcInfo->currentIndex(), 0);
    EXPECT_EQ(um(QStringLiteral("SELECT CON_STA FROM TAB_CON WHERE CON_ISN = 80")), QStringLiteral("1"));
    // Alt+A still approves from the keyboard.
    TfrmResumoCon outra;
    outra.IsnContrato = 80;
    outra.show();
    outra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&outra));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &outra, Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(outra.result(), int(QDialog::Accepted));
    EXPECT_EQ(um(QStringLiteral("SELECT CON_STA FROM TAB_CON WHERE CON_ISN = 80")), QStringLiteral("2"));
}

TEST_F(ApprovalSummaryDbTest, ACompanyTenantListsItsRepresentatives)
{
    rows().person(52).name(QStringLiteral("REPRESENTANTE")).set(QStringLiteral("PES_NUM_CPF_CGC"), QStringLiteral("12345678901"));
    // The representative is reached in steps: tenant 51 is company 5 through TAB_PEJ, and TAB_RPJ
    // ties company 5 to person 52. The row shows the representative's name, the document
    // 12345678901 formatted as 123.456.789-01, and the company's name.
    rows().row(QStringLiteral("TAB_PEJ")).set(QStringLiteral("PEJ_ISN"), 5).set(QStringLiteral("PES_ISN"), 51).insert();
    rows().row(QStringLiteral("TAB_RPJ")).set(QStringLiteral("RPJ_ISN"), 1).set(QStringLiteral("PEJ_ISN"), 5)
        .set(QStringLiteral("PES_ISN"), 52).insert();
    rows().contract(80).name(QStringLiteral("L-0080")).status(1).set(QStringLiteral("TCN_ISN"), 3).proposalDate(hoje)
        .tenant(51).unit(210);
    TfrmResumoCon w;
    w.IsnContrato = 80;
    w.FormActivate();
    ASSERT_EQ(w.grdResponsaveis->topLevelItemCount(), 1);
    EXPECT_EQ(w.grdResponsaveis->topLevelItem(0)->text(0), QStringLiteral("REPRESENTANTE"));
    EXPECT_EQ(w.grdResponsaveis->topLevelItem(0)->text(1), QStringLiteral("123.456.789-01"));
    EXPECT_EQ(w.grdResponsaveis->topLevelItem(0)->text(2), QStringLiteral("EMPRESA DONA"));
}

TEST_F(ApprovalSummaryDbTest, ApprovalSucceedsAndFails)
{
    contrato(3, 2);
    {
        recorder->messages.clear();
        // Arms a failure at the moment of confirmation, so the approval has done its work by then
        // and the status of 1 checked below shows that it was rolled back.
        falhaAoConfirmar();
        TfrmResumoCon w;
        w.IsnContrato = 80;
        w.FormActivate();
        QString notificacao;
        // Must be set up before the click, because the notification appears during it; its text is
        // already in the variable when the click returns.
        fechaNotificacao(notificacao);
        w.bbtAprovarClick();
        EXPECT_EQ(notificacao, QStringLiteral("Erro Na Aprovação do Contrato de Locação / Venda"));
        EXPECT_NE(w.result(), QDialog::Accepted);
        EXPECT_EQ(um(QStringLiteral("SELECT CON_STA FROM TAB_CON WHERE CON_ISN = 80")), QStringLiteral("1"));
        // Clears the confirmation hook, otherwise the approval in the second half would meet it
        // too.
        gAntesConfirmacaoOperacao = nullptr;
    }
    TfrmResumoCon w;
    w.IsnContrato = 80;
    w.FormActivate();
    w.bbtAprovarClick();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(um(QStringLiteral("SELECT CON_STA FROM TAB_CON WHERE CON_ISN = 80")), QStringLiteral("2"));
    EXPECT_EQ(tiposEventos().last(), 4011);
    // One row for each of the plan's 3 instalments. The failed attempt before it must have left
    // none behind, or the count would be higher.
    EXPECT_EQ(um(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO WHERE CON_ISN = 80 AND TPL_ISN = 2")), QStringLiteral("3"));
}

// The server ends the connection just before the approval commits: nothing leaves the
// click, the notification shows and the server kept nothing of the approval.
TEST_F(ApprovalSummaryDbTest, ALostConnectionBeforeTheCommitIsNotifiedAndNothingEscapesTheClick)
{
    if (backend() != Backend::Postgres)
        GTEST_SKIP() << "needs a server whose backend another session can end";
    contrato(3, 2);
    conexaoEncerradaAoConfirmar();
    {
        TfrmResumoCon w;
        w.IsnContrato = 80;
        w.FormActivate();
        QString notificacao;
        fechaNotificacao(notificacao);
        // Goes through the button and not the handler, so the signal connection is covered as
        // well: an exception thrown in the slot would surface here.
        EXPECT_NO_THROW(w.findChild<QPushButton *>(QStringLiteral("bbtAprovar"))->click());
        EXPECT_EQ(notificacao, QStringLiteral("Erro Na Aprovação do Contrato de Locação / Venda"));
        EXPECT_NE(w.result(), QDialog::Accepted);
    }
    // The old session is gone, so the status can be read only over a new connection.
    reconecta();
    EXPECT_EQ(um(QStringLiteral("SELECT CON_STA FROM TAB_CON WHERE CON_ISN = 80")), QStringLiteral("1"));
}

TEST_F(ApprovalSummaryDbTest, RenegotiationApprovalSucceedsAndFails)
{
    // The parent contract is in force with the same tenant and property as the proposal, which
    // makes contract 80 its renegotiation once CON_ISN_PAI is set.
    rows().contract(79).name(QStringLiteral("L-0079")).status(2).set(QStringLiteral("TCN_ISN"), 3)
        .set(QStringLiteral("CON_TIP_FIA"), 2).proposalDate(hoje.addYears(-1)).tenant(7).unit(210);
    contrato(3, 2);
    exec(QStringLiteral("UPDATE TAB_CON SET CON_ISN_PAI = 79 WHERE CON_ISN = 80"));
    {
        // The excluded list names a property of a lease outside the family: refused.
        rows().adminContract(66).set(QStringLiteral("CTA_NUM_DIA"), 10).owner(50).property(220);
        rows().contract(96).name(QStringLiteral("L-0096")).status(2).proposalDate(hoje.addYears(-1)).tenant(7).unit(220);
        rows().property(220).contract(96).adminContract(66).status(5);
        rows().row(QStringLiteral("TAB_IMX")).set(QStringLiteral("IMX_ISN"), 1).set(QStringLiteral("CON_ISN"), 80)
            .set(QStringLiteral("IMO_ISN"), 220).set(QStringLiteral("IMX_VAL"), 300).insert();
        TfrmResumoCon w;
        w.IsnContrato = 80;
        w.FormActivate();
        QString notificacao;
        fechaNotificacao(notificacao);
        w.bbtAprovarClick();
        EXPECT_EQ(notificacao, QStringLiteral("Erro Na Aprovação da Renegociação"));
        EXPECT_NE(w.result(), QDialog::Accepted);
        // The statuses come back ordered by contract and joined with a bar: 79 is still 2 and 80
        // still 1, so the refusal changed neither side.
        EXPECT_EQ(um(QStringLiteral("SELECT CON_STA FROM TAB_CON WHERE CON_ISN IN (79, 80) ORDER BY CON_ISN")), QStringLiteral("2 | 1"));
        // Removes the excluded property that caused the refusal, so the same renegotiation can now
        // be approved.
        exec(QStringLiteral("DELETE FROM TAB_IMX"));
    }
    recorder->messages.clear();
    TfrmResumoCon w;
    w.IsnContrato = 80;
    w.FormActivate();
    w.bbtAprovarClick();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // Both contracts move together: the parent goes from 2 to 4 and the renegotiation from 1 to 2.
    // The last event is 4013, where the approval of a plain contract ends with 4011.
    EXPECT_EQ(um(QStringLiteral("SELECT CON_STA FROM TAB_CON WHERE CON_ISN IN (79, 80) ORDER BY CON_ISN")), QStringLiteral("4 | 2"));
    EXPECT_EQ(tiposEventos().last(), 4013);
    ASSERT_FALSE(caixas().isEmpty());
    EXPECT_EQ(caixas().last(), QStringLiteral("Renegociação aprovada."));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção"));
}

// A generated agency as zorvan-db makes it, approved through the summary as a clerk does.
class GeneratedAgencyApprovalDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        const QDateTime agora = QDateTime::currentDateTime();
        // The time is captured once by value, so the generator and the dialog see the same instant
        // even if the run crosses midnight.
        setClocks([agora] { return agora; });
        // The current user is a global that outlives the fixture. It is saved before a user of the
        // generated agency takes its place, and TearDown puts it back.
        m_usuario = gPesIsnUsuario;
        dbbuilder::generateAgency(db(), dbbuilder::AgencySize::forScale(1, 20));
        gPesIsnUsuario = scalar(QStringLiteral("SELECT MIN(PES_ISN) FROM TAB_USU")).toInt();
    }
    void TearDown() override
    {
        gPesIsnUsuario = m_usuario;
        DbTest::TearDown();
    }

private:
    int m_usuario = 0;
};

TEST_F(GeneratedAgencyApprovalDbTest, ApprovingAProposalWritesItsMonthlyRentsOverItsTerm)
{
    // Picks the lowest numbered proposal of type 3 that has a plan and that the checks would not
    // refuse: kind 1 is left out because it needs a guarantor, and so are contracts with a
    // suspended property. If none matches, MIN yields null, con becomes 0 and the assertion below
    // stops the test.
    const int con = scalar(QStringLiteral(
        "SELECT MIN(C.CON_ISN) FROM TAB_CON C INNER JOIN TAB_PLC P ON P.CON_ISN = C.CON_ISN WHERE C.CON_STA = 1 "
        "AND C.TCN_ISN = 3 AND C.CON_TIP_FIA <> 1 AND NOT EXISTS (SELECT 1 FROM TAB_UNC U INNER JOIN TAB_IMO I "
        "ON I.IMO_ISN = U.IMO_ISN WHERE U.CON_ISN = C.CON_ISN AND I.IMO_TIP_SUS = 1)")).toInt();
    ASSERT_GT(con, 0);
    Query plano;
    plano.sql(QStringLiteral("SELECT PLC_QTD, PLC_VCT, PLC_DIA FROM TAB_PLC WHERE CON_ISN = :pCon"));
    plano.param(QStringLiteral("pCon")) = con;
    plano.open();
    const int parcelas = plano.field(0).asInteger();
    const QDate primeiro = plano.field(1).asDate();
    const int dia = plano.field(2).asInteger();
    // With a single instalment the monthly stepping checked at the end would go untested.
    ASSERT_GT(parcelas, 1);

    TfrmResumoCon w;
    w.IsnContrato = con;
    w.FormActivate();
    // Has to follow FormActivate, which sets this field back to today.
    w.dtDataInicioParcelas->setDate(primeiro);   // billed from the plan's first instalment
    // The contract found may have guarantee kind 0, which asks for confirmation, so enough Yes
    // answers are queued for whatever is asked.
    recorder->answers = {ui::Answer::Yes, ui::Answer::Yes, ui::Answer::Yes, ui::Answer::Yes, ui::Answer::Yes};
    w.bbtAprovar->click();
    ASSERT_EQ(w.result(), QDialog::Accepted) << (recorder->empty() ? std::string() : recorder->last().text.toStdString());

    Query contas;
    contas.sql(QStringLiteral("SELECT CCO_DAT_VEN FROM TAB_CCO WHERE CON_ISN = :pCon AND TPL_ISN = 2 ORDER BY CCO_DAT_VEN"));
    contas.param(QStringLiteral("pCon")) = con;
    contas.open();
    QVector<QDate> vencimentos;
    for (; !contas.eof(); contas.next())
        vencimentos << contas.field(0).asDate();
    // An assertion and not an expectation, because the loop below indexes the vector up to
    // parcelas.
    ASSERT_EQ(vencimentos.size(), parcelas);
    for (int i = 0; i < parcelas; ++i) {
        // Each month is counted from the first due date, not from the previous one, so a short
        // month does not shift the later ones. With day 31 and a first date of 31 January, the
        // second falls on the last day of February and the third on 31 March again.
        const QDate mes = primeiro.addMonths(i);
        EXPECT_EQ(vencimentos[i], QDate(mes.year(), mes.month(), std::min(dia, mes.daysInMonth()))) << i;
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT CON_QTD_PAR_REN FROM TAB_CON WHERE CON_ISN = %1").arg(con)),
              QString::number(parcelas));
}

} // namespace

// The batch renewal window: its counters, failures, interruption and the quantity prompt,
// over contracts the renewal engine renews for real.

#include "support/account_fixture.h"
#include "support/lookup_db_test.h"

#include "contracts/rescission/renewal_window.h"
#include "core/nodes/node_classes.h"
#include "core/services/data_module.h"
#include "core/services/event_dialog.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <deque>

namespace {

// Each test creates contracts with contrato(), opens the window over them with janela() and then
// drives its buttons. The counters are compared with both the in-memory nodes and the database,
// since a renewal must show in all three. Error notifications are modal and would block a run, so
// a timer answers them.
class RenewalWindowDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        fgLimpaUltimoEvento();
        // The same number as the result centre inserted below and the one given to the accounts in
        // contrato().
        gCrsIsnLoc = 3;
        // Lets the recorder ask whether the database has a transaction open at that moment.
        recorder->transactionOpen = [] { return DM_GER->DB.inTransaction(); };
        // Type 2 is the rent: a later test counts a new contract's instalments by TPL_ISN = 2.
        rows().entryType(2).name(QStringLiteral("ALUGUEL")).category(2);
        rows().entryType(3).name(QStringLiteral("PRESTAÇÃO DE CONTAS")).category(0);
        rows().resultCentre(3).name(QStringLiteral("ALUGUÉIS"));
        rows().person(40).name(QStringLiteral("INQUILINO"));
        rows().person(50).name(QStringLiteral("DONA"));
        rows().row(QStringLiteral("TAB_PR4")).set(QStringLiteral("PR4_ISN"), 1).set(QStringLiteral("PR4_TIP_GER_CTA_CAU"), 0)
            .set(QStringLiteral("PR4_TIP_RET_INQ_INAD"), 0).insert();
        const QDate hoje = fgPegaDataServidor();
        // The day is set to 5 before the month is added, so a server date of 31 January gives 5
        // February with no clamping at the month's end, and December rolls over into January.
        ultima = QDate(hoje.year(), hoje.month(), 5).addMonths(1);
        // Closes every event notification as soon as it is up, and keeps its text.
        fechaNotificacoes.setInterval(5);
        // A modal dialog runs its own event loop, which is what lets this timer fire while the
        // renewal is waiting on it. The cast leaves other modal windows alone, such as the
        // quantity prompt. The text is copied before the click because the dialog may not outlive
        // it.
        QObject::connect(&fechaNotificacoes, &QTimer::timeout, [this] {
            if (auto *d = qobject_cast<TfrmEvento *>(QApplication::activeModalWidget())) {
                notificacoes << d->lbMensagem->text();
                d->BT_OK->click();
            }
        });
        fechaNotificacoes.start();
    }

    // Contract `con` of property `imo` at 1.000,00, payment day 5: a paid rent two months
    // before the last one, which falls on the 5th of next month. `renovavel` false adds a
    // second open rent after it, which the renewal refuses.
    clContrato &contrato(int con, int imo, bool renovavel = true)
    {
        // The number is padded to six digits, so contract 10 is "L000010/2020", the name the
        // messages and the log are checked for.
        rows().contract(con).name(QStringLiteral("L%1/2020").arg(con, 6, 10, QLatin1Char('0'))).status(2)
            .proposalDate(ultima.addMonths(-24)).set(QStringLiteral("TCN_ISN"), 3).tenant(40).unit(imo);
        rows().row(QStringLiteral("TAB_PLC")).set(QStringLiteral("PLC_ISN"), con).set(QStringLiteral("CON_ISN"), con)
            .set(QStringLiteral("PLC_QTD"), 12).set(QStringLiteral("PLC_DIA"), 5).insert();
        rows().adminContract(100 + imo).set(QStringLiteral("CTA_NUM_DIA"), 10).owner(50).property(imo);
        rows().property(imo).contract(con).adminContract(100 + imo).status(5).set(QStringLiteral("IMO_DAT_ULT_PAR"), ultima);
        // Account numbers derive from the contract: contract 10 gets 101 and 102, plus 103 when it
        // must fail, and contract 11 starts at 111. Neighbouring contracts never collide.
        rows().account(con * 10 + 1).contract(con).property(imo).person(40).adminContract(100 + imo).due(ultima.addMonths(-2))
            .value(reais("1000")).centre(3).set(QStringLiteral("CCO_NUM_PER"), 12).settlement(2);
        rows().account(con * 10 + 2).contract(con).property(imo).person(40).adminContract(100 + imo).due(ultima)
            .value(reais("1000")).centre(3).set(QStringLiteral("CCO_NUM_PER"), 12);
        if (!renovavel)
            rows().account(con * 10 + 3).contract(con).property(imo).person(40).adminContract(100 + imo)
                .due(ultima.addMonths(1)).value(reais("1000")).centre(3);
        // The node mirrors the row for the window, but later changes to one do not reach the
        // other. A test that wants a special case has to alter both where both matter, and before
        // janela() if the list is to show it.
        auto no = std::make_unique<clContrato>();
        no->Isn = con;
        no->Descricao = QStringLiteral("L%1/2020").arg(con, 6, 10, QLatin1Char('0'));
        no->Status = 2;
        no->QuantidadeParcelas = 12;
        no->QuantidadeParcelasRenovacao = 12;
        nos.push_back(std::move(no));
        // Still valid after further contracts are added: the vector may move its pointers, not the
        // nodes they own.
        return *nos.back();
    }

    // Called once all contracts are in place, as it lists what nos holds at that moment. The
    // window gets raw pointers, so the nodes must stay alive as long as it does.
    void janela()
    {
        f = std::make_unique<TfrmRenovacaoContrato>();
        for (const auto &no : nos)
            f->AcrescentaContrato(no.get(), QStringLiteral("INQUILINO"));
        f->show();
    }

    // To renew, renewed and not renewed, in that order, each with six digits as the window prints
    // them.
    QString contadores() const
    {
        return f->lbTotalRenovar->text() + u' ' + f->lbTotalRenovados->text() + u' ' + f->lbTotalNaoRenovados->text();
    }

    // One "caption: text" entry per recorded message since the last clear, so a single comparison
    // covers caption, wording, number and order.
    QStringList textos() const
    {
        QStringList t;
        for (const auto &m : recorder->messages)
            t << m.caption + QStringLiteral(": ") + m.text;
        return t;
    }

    // Status 9 marks the old contract once it is renewed. A node given status 9 only in memory is
    // not counted here.
    int renovadosNoBanco()
    {
        return textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_CON WHERE CON_STA = 9")).toInt();
    }

    // The timer stops first so that it cannot fire during the teardown, and the window goes before
    // the base fixture does.
    void TearDown() override
    {
        fechaNotificacoes.stop();
        f.reset();
        LookupDbTest::TearDown();
    }

    QDate ultima;
    // Declared before the window, so members destroyed in reverse order take the window down
    // before the nodes it points to.
    std::vector<std::unique_ptr<clContrato>> nos;
    std::unique_ptr<TfrmRenovacaoContrato> f;
    QTimer fechaNotificacoes;
    QStringList notificacoes;
};

TEST_F(RenewalWindowDbTest, TheRunCountsRenewsAndTellsHowItEnded)
{
    const QString kSucesso = QStringLiteral("Atenção: Contrato(s) renovado(s) com sucesso !!");
    const QString kErro = QStringLiteral("Atenção: Houve Erro em Um Ou Mais Contratos a Renovar !!");
    struct Caso
    {
        const char *what;
        int contratos;
        int renovadoAntes;        // row already renewed (-1 none)
        int falha;                // row the engine refuses (-1 none)
        bool interrompe;          // interrupted once the first is renewed
        const char *contadores;
        QStringList mensagens;
        QStringList notificacoes;
    };
    // Five rows with one already renewed leave 4 to renew, and that one counts nowhere. A failure
    // does not stop the run: with row 1 refused, the other three are still renewed, giving 4, 3
    // and 1. After an interruption the rows never reached count as not renewed: 4 - 1 = 3.
    const Caso casos[] = {
        {"five rows, one already renewed", 5, 2, -1, false, "000004 000004 000000", {kSucesso}, {}},
        {"the second of four fails", 4, -1, 1, false, "000004 000003 000001", {kErro},
         {QStringLiteral("Erro na renovação do Contrato !!")}},
        {"interrupted after the first", 4, -1, -1, true, "000004 000001 000003",
         {QStringLiteral("Atenção !!: Renovação interrompida. Contrato(s) renovado(s): 000001")}, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < c.contratos; ++i) {
            // Row i is contract 10 + i on property 1 + i. Only the failing row gets the extra open
            // rent.
            clContrato &no = contrato(10 + i, 1 + i, i != c.falha);
            if (i == c.renovadoAntes)
                no.Status = 9;
        }
        janela();
        EXPECT_EQ(contadores(), QStringLiteral("000000 000000 000000"));
        EXPECT_FALSE(f->bbtInterrompe->isEnabled());
        // The interruption has to come from inside the run, because the click on the confirm
        // button returns only when the run is over. The timer polls the counter whenever the run
        // lets events through and clicks as soon as it reads 1. It then stops, since the label
        // keeps that value and the button is disabled afterwards.
        QTimer interrompe;
        if (c.interrompe) {
            interrompe.setInterval(1);
            QObject::connect(&interrompe, &QTimer::timeout, [this, &interrompe] {
                if (f->lbTotalRenovados->text() == QStringLiteral("000001")) {
                    EXPECT_TRUE(f->bbtInterrompe->isEnabled());
                    EXPECT_FALSE(f->bbtFechar->isEnabled());
                    f->bbtInterrompe->click();
                    interrompe.stop();
                }
            });
            interrompe.start();
        }
        // Both lists live as long as the fixture and would still hold the previous case's entries.
        recorder->messages.clear();
        notificacoes.clear();
        f->bbtConfirmaRenovacao->click();
        EXPECT_EQ(contadores(), QString::fromLatin1(c.contadores));
        EXPECT_EQ(textos(), c.mensagens);
        EXPECT_EQ(notificacoes, c.notificacoes);
        EXPECT_TRUE(f->bbtFechar->isEnabled());
        EXPECT_FALSE(f->bbtInterrompe->isEnabled());
        // Taken from the screen and then compared with the database, so the window cannot report a
        // renewal that was not stored.
        const int esperados = f->lbTotalRenovados->text().toInt();
        EXPECT_EQ(renovadosNoBanco(), esperados);
        int marcados = 0;
        for (const auto &no : nos)
            marcados += no->Status == 9 ? 1 : 0;
        // The row renewed beforehand has status 9 in its node only, so the nodes show one more
        // than the database: in the first case 4 + 1 = 5 against 4.
        EXPECT_EQ(marcados, esperados + (c.renovadoAntes >= 0 ? 1 : 0));
        if (c.interrompe) {
            EXPECT_EQ(nos[1]->Status, 2);   // the run stopped before the second
        }
        // The window goes before the nodes it points to. The next case uses the same contract and
        // property numbers, so the rows of this one are deleted; the people, entry types and
        // result centre from SetUp stay.
        f.reset();
        nos.clear();
        for (const char *t : {"TAB_EVE", "TAB_PTA", "TAB_PTC", "TAB_CCO", "TAB_UNC", "TAB_CLC", "TAB_PLC", "TAB_CON", "TAB_IMO",
                              "TAB_HCH", "TAB_CTA"})
            exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        fgLimpaUltimoEvento();
    }
}

TEST_F(RenewalWindowDbTest, ASecondRunRenewsNothing)
{
    contrato(10, 1);
    contrato(11, 2);
    janela();
    f->bbtConfirmaRenovacao->click();
    EXPECT_EQ(contadores(), QStringLiteral("000002 000002 000000"));
    const QString depois = textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_CON"));
    recorder->messages.clear();
    // The first run left both nodes with status 9, so nothing is left to renew and every counter
    // goes back to zero. The run still ends with the success message, and no contract is added.
    f->bbtConfirmaRenovacao->click();
    EXPECT_EQ(contadores(), QStringLiteral("000000 000000 000000"));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Atenção: Contrato(s) renovado(s) com sucesso !!")});
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_CON")), depois);
}

TEST_F(RenewalWindowDbTest, TheQuantityPromptTakesOnlyAValidNumber)
{
    clContrato &no = contrato(10, 1);
    // Set apart from the renewal count of 12 to show which number goes where: the list shows the
    // renewal count, the prompt shows the plan's 30 as the current quantity.
    no.QuantidadeParcelas = 30;
    janela();
    QTreeWidgetItem *linha = f->lsvContratosRenovacao->topLevelItem(0);
    EXPECT_EQ(linha->text(2), QStringLiteral("12"));
    // Without a selected row.
    f->spbQtdParcelas->click();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Atenção !!: Selecione um contrato da lista abaixo !!")});
    f->lsvContratosRenovacao->setCurrentItem(linha);
    // typed | accepted | shown after
    const struct { const char *digitado; bool aceito; const char *mostrado; } casos[] = {
        {"0", false, "12"}, {"", false, "12"}, {"  ", false, "12"}, {"7", true, "07"}, {"12", true, "12"},
    };
    for (const auto &c : casos) {
        recorder->messages.clear();
        QString atual;
        // Takes the place of showing the prompt: it fills in the field, presses OK and returns the
        // prompt's result, from which the window learns whether to take the number.
        f->MostraAlteracaoQtd = [&](TfrmAlteracaoQtd &p) {
            atual = p.stxQtdAtual->text();
            EXPECT_EQ(p.windowTitle(), QStringLiteral("Alteração de Quantidade"));
            p.medNovaQtd->setText(QString::fromLatin1(c.digitado));
            p.bbtOk->click();
            return p.result();
        };
        f->spbQtdParcelasClick();
        // Still 30 after the 7 was accepted: the prompt changes the renewal count and leaves the
        // plan's count alone.
        EXPECT_EQ(atual, QStringLiteral("30"));
        EXPECT_EQ(linha->text(2), QString::fromLatin1(c.mostrado)) << c.digitado;
        EXPECT_EQ(no.QuantidadeParcelasRenovacao, QString::fromLatin1(c.mostrado).toInt());
        EXPECT_EQ(textos(), c.aceito ? QStringList() : QStringList{QStringLiteral("Atenção: Informe uma quantidade válida !!")});
    }
    // Only digits are typed into the prompt.
    TfrmAlteracaoQtd prompt;
    prompt.show();
    // The letter and the comma are dropped as they are typed, leaving "12".
    QTest::keyClicks(prompt.medNovaQtd, QStringLiteral("1a2,"));
    EXPECT_EQ(prompt.medNovaQtd->text(), QStringLiteral("12"));
    EXPECT_EQ(prompt.NovaQuantidade(), 12);
}

// The prompt as a clerk answers it from the keyboard: the count typed, Alt+C confirms it
// ("&Confirmar" and "&Cancelar" share the letter), Esc cancels.
TEST_F(RenewalWindowDbTest, TheQuantityPromptIsConfirmedWithAltC)
{
    clContrato &no = contrato(10, 1);
    janela();
    QTreeWidgetItem *linha = f->lsvContratosRenovacao->topLevelItem(0);
    f->lsvContratosRenovacao->setCurrentItem(linha);
    // The order matters. Alt+C stores the 9, then Esc must throw away the 5 typed in the second
    // round, so both rounds expect "09".
    const struct { Qt::Key tecla; Qt::KeyboardModifiers modificador; const char *mostrado; } casos[] = {
        {Qt::Key_C, Qt::AltModifier, "09"},
        {Qt::Key_Escape, Qt::NoModifier, "09"},
    };
    bool primeiro = true;
    for (const auto &c : casos) {
        f->MostraAlteracaoQtd = [&](TfrmAlteracaoQtd &p) -> int {
            p.show();
            p.activateWindow();
            // Typed keys depend on the focus, which is settled only once the window is active.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&p));
            QTest::keyClicks(p.medNovaQtd, primeiro ? QStringLiteral("9") : QStringLiteral("5"));
            // Sent to the widget that has the focus, as a real key press would be. Qt treats a
            // letter shared by two enabled buttons as ambiguous and clicks neither by itself, so
            // the prompt has to settle Alt+C in favour of confirming.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &p, c.tecla, c.modificador);
            // The prompt may close only after further events have been handled, so the result is
            // read once it is gone from the screen.
            EXPECT_TRUE(QTest::qWaitFor([&p] { return !p.isVisible(); }));
            return p.result();
        };
        f->spbQtdParcelasClick();
        EXPECT_EQ(linha->text(2), QString::fromLatin1(c.mostrado));
        EXPECT_EQ(no.QuantidadeParcelasRenovacao, 9);
        primeiro = false;
    }
}

// A contract whose renewal count is empty (CON_QTD_PAR_REN null, read as 0 by the contract
// search) is listed and renewed with its plan's instalments.
TEST_F(RenewalWindowDbTest, AContractWithoutARenewalCountIsRenewedForItsPlansInstalments)
{
    clContrato &no = contrato(10, 1);
    // No WHERE is needed, as contract 10 is the only one. The node gets the matching 0 on the next
    // line, before the window lists it.
    exec(QStringLiteral("UPDATE TAB_CON SET CON_QTD_PAR_REN = NULL"));
    no.QuantidadeParcelasRenovacao = 0;
    janela();
    EXPECT_EQ(f->lsvContratosRenovacao->topLevelItem(0)->text(2), QStringLiteral("12"));
    f->bbtConfirmaRenovacao->click();
    EXPECT_EQ(contadores(), QStringLiteral("000001 000001 000000"));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Atenção: Contrato(s) renovado(s) com sucesso !!")});
    EXPECT_TRUE(notificacoes.isEmpty());
    // The renewal creates a new contract with a higher number. Were the highest still 10, nothing
    // would have been created and the checks below would look at the old contract.
    const int novo = textoConsulta(QStringLiteral("SELECT MAX(CON_ISN) FROM TAB_CON")).toInt();
    ASSERT_NE(novo, 10);
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT CON_QTD_PAR_REN FROM TAB_CON WHERE CON_ISN = %1").arg(novo)),
              QStringLiteral("12"));
    // One rent for each of the plan's 12 instalments.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO WHERE TPL_ISN = 2 AND CON_ISN = %1").arg(novo)),
              QStringLiteral("12"));
}

// A row with no instalments (no renewal count and no plan count) stops the run before any
// contract is touched; the message names it, its row is selected, and once the clerk gives
// it a count through the quantity prompt the run renews every row.
TEST_F(RenewalWindowDbTest, AZeroCountIsRefusedBeforeTheRunAndCanThenBeGiven)
{
    contrato(10, 1);
    clContrato &semPlano = contrato(11, 2);
    // Contract 11 loses both sources of a count, the renewal's and the plan's, in the rows and in
    // the node. Contract 10 stays renewable, which shows that one bad row holds back the whole
    // run.
    exec(QStringLiteral("UPDATE TAB_CON SET CON_QTD_PAR_REN = NULL WHERE CON_ISN = 11"));
    exec(QStringLiteral("UPDATE TAB_PLC SET PLC_QTD = NULL WHERE CON_ISN = 11"));
    semPlano.QuantidadeParcelas = 0;
    semPlano.QuantidadeParcelasRenovacao = 0;
    janela();
    QTreeWidgetItem *linha = f->lsvContratosRenovacao->topLevelItem(1);
    EXPECT_EQ(linha->text(2), QStringLiteral("00"));

    // Contracts and accounts are joined into one text such as "2|4", to be compared after the
    // refusal.
    const QString antes = textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_CON")) + u'|'
                          + textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO"));
    f->bbtConfirmaRenovacao->click();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].caption, QStringLiteral("Atenção !!"));
    EXPECT_EQ(recorder->messages[0].text,
              QStringLiteral("Contrato(s) sem quantidade de parcelas para a renovação: L000011/2020.\nInforme a quantidade em "
                             "\"Alterar a quantidade de parcelas de aluguel para o contrato\" ou exclua o(s) contrato(s) da "
                             "lista. Nenhum contrato foi renovado."));
    EXPECT_TRUE(notificacoes.isEmpty());
    // All zero, even the number to renew: the check comes before anything is counted.
    EXPECT_EQ(contadores(), QStringLiteral("000000 000000 000000"));
    EXPECT_EQ(renovadosNoBanco(), 0);
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_CON")) + u'|'
                  + textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO")),
              antes);
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_EVE")), QStringLiteral("0"));
    EXPECT_TRUE(f->bbtFechar->isEnabled());
    EXPECT_TRUE(f->bbtConfirmaRenovacao->isEnabled());
    EXPECT_EQ(f->lsvContratosRenovacao->selectedItems(), QList<QTreeWidgetItem *>{linha});

    // The quantity button acts on the row selected by the refusal; the prompt is answered
    // as the clerk does.
    bool respondido = false;
    // Queued before the click, because the click does not return until the prompt closes; the
    // timer fires in the prompt's own event loop. A failed ASSERT leaves only this lambda, so
    // respondido is what tells the test that the prompt was really answered.
    QTimer::singleShot(0, [&respondido] {
        auto *prompt = qobject_cast<TfrmAlteracaoQtd *>(QApplication::activeModalWidget());
        ASSERT_NE(prompt, nullptr);
        QTest::keyClicks(prompt->medNovaQtd, QStringLiteral("12"));
        prompt->bbtOk->click();
        respondido = true;
    });
    f->spbQtdParcelas->click();
    EXPECT_TRUE(respondido);
    EXPECT_EQ(linha->text(2), QStringLiteral("12"));
    recorder->messages.clear();
    // Contract 10 was left alone by the refusal, so this run renews both rows.
    f->bbtConfirmaRenovacao->click();
    EXPECT_EQ(contadores(), QStringLiteral("000002 000002 000000"));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Atenção: Contrato(s) renovado(s) com sucesso !!")});
    EXPECT_EQ(renovadosNoBanco(), 2);
}

// A renewal that fails inside the engine leaves a log line that names the renewal and the
// contract, with the reason.
TEST_F(RenewalWindowDbTest, AFailedRenewalIsLoggedAsARenewal)
{
    contrato(10, 1);
    // The trigger makes the renewal fail in the database when it updates the plan. Being limited
    // to UPDATE, it would not stop an insert. Postgres needs a function for the trigger to call,
    // while the other backend raises the error in the trigger body.
    if (backend() == Backend::Postgres) {
        exec(QStringLiteral("CREATE FUNCTION recusa_plc() RETURNS trigger AS $$ BEGIN "
                            "RAISE EXCEPTION 'plano recusado'; END $$ LANGUAGE plpgsql"));
        exec(QStringLiteral("CREATE TRIGGER recusa_plc BEFORE UPDATE ON TAB_PLC FOR EACH ROW EXECUTE FUNCTION recusa_plc()"));
    } else {
        exec(QStringLiteral("CREATE TRIGGER recusa_plc BEFORE UPDATE ON TAB_PLC BEGIN SELECT RAISE(ABORT, 'plano recusado'); END"));
    }
    janela();
    f->bbtConfirmaRenovacao->click();
    EXPECT_EQ(contadores(), QStringLiteral("000001 000000 000001"));
    EXPECT_EQ(notificacoes, QStringList{QStringLiteral("Erro na renovação do Contrato !!")});
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" Erro Renovando Contrato L000010/2020 .. "))) << logText().toStdString();
    // The database's own reason must reach the log, not only the general error line.
    EXPECT_TRUE(logText().contains(QStringLiteral("plano recusado")));
    EXPECT_FALSE(logText().contains(QStringLiteral("renegociacoes")));
}

TEST_F(RenewalWindowDbTest, RowsAreRemovedAfterTheQuestion)
{
    contrato(10, 1);
    contrato(11, 2);
    contrato(12, 3);
    janela();
    f->spbExcluir->click();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Atenção: Selecione um contrato para exclusão !")});
    // The first and last rows are picked, so the middle one must survive. That catches a removal
    // that goes wrong as the positions shift.
    f->lsvContratosRenovacao->topLevelItem(0)->setSelected(true);
    f->lsvContratosRenovacao->topLevelItem(2)->setSelected(true);
    // answer | rows left
    const struct { ui::Answer resposta; int linhas; } casos[] = {{ui::Answer::No, 3}, {ui::Answer::Yes, 1}};
    for (const auto &c : casos) {
        recorder->messages.clear();
        // Set before the key is sent, because the question is asked and answered while sendEvent
        // is still running.
        recorder->answers = {c.resposta};
        QKeyEvent ctrlDelete(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
        QApplication::sendEvent(f->lsvContratosRenovacao, &ctrlDelete);
        EXPECT_EQ(textos(), QStringList{QStringLiteral("Atencão !!: Confirma exclusão do(s) contrato(s) selecionado(s) ?")});
        EXPECT_EQ(f->lsvContratosRenovacao->topLevelItemCount(), c.linhas);
    }
    // The surviving row must still lead to its own node, contract 11, and not to a neighbour's.
    EXPECT_EQ(TfrmRenovacaoContrato::ContratoDaLinha(f->lsvContratosRenovacao->topLevelItem(0)), nos[1].get());
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_CON")), QStringLiteral("3"));   // untouched
}

} // namespace

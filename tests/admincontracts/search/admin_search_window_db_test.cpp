// The administration-contract search offscreen: an empty result empties the tree and turns
// the actions off, the actions by status, the refused delete and exclusion, rescission and
// termination through their engines, the cancelled build, "Enviar" and the picker the
// property search borrows.

#include "support/builders.h"
#include "support/pump_probe.h"
#include "support/window_fixture.h"

#include "admincontracts/admincontracts_registration.h"
#include "admincontracts/exemptions/fee_exemptions.h"
#include "admincontracts/general/admin_general_data.h"
#include "admincontracts/search/admin_search.h"
#include "core/dialogs/progress_dialog.h"
#include "core/nodes/node_classes.h"
#include "core/services/session.h"
#include "people/handover/people_tools.h"
#include "properties/handover/contract_pickers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

namespace {

// Runs the administration-contract search window offscreen and checks its tree, buttons and
// messages against contracts seeded by each test. A test writes its rows, calls busca to open the
// window and search, selects a node with no() and reads the ten actions as a row of digits. Since
// a search rebuilds the tree, nodes are looked up again after an operation. Dialogs opened by a
// click hold it until they close, so a timer armed beforehand answers them. The picker tests open
// the window through the contract chooser instead.
class AdminSearchWindowDbTest : public WindowDbTest<TFR_CONCONAD>
{
protected:
    // Clicks the toolbar button and answers the modal dialog it opens once it is up; false
    // when no such dialog opened.
    template <class Dialogo>
    static bool respondeAoClicar(QAbstractButton *botao, const std::function<void(Dialogo &)> &resposta)
    {
        bool abriu = false;
        QTimer espera;   // until the dialog is up
        espera.setInterval(10);
        // Capturing by reference is fine here: the timer is local, so the connection ends before
        // the variables it refers to are gone.
        QObject::connect(&espera, &QTimer::timeout, [&abriu, &espera, &resposta] {
            auto *d = qobject_cast<Dialogo *>(QApplication::activeModalWidget());
            // As long as no dialog of the wanted type is the active modal window, the timer simply
            // tries again at the next tick.
            if (!d)
                return;
            // Stopped before answering, because the answer can run an event loop of its own and a
            // further tick would answer a second time.
            espera.stop();
            abriu = true;
            resposta(*d);
        });
        espera.start();
        botao->click();
        // If the click opened nothing the timer is still running here, and `abriu` remains false.
        espera.stop();
        return abriu;
    }

    void SetUp() override
    {
        WindowDbTest::SetUp();
        // The session user is a global shared with other tests, so the previous value is kept and
        // TearDown puts it back.
        m_usuario = gPesIsnUsuario;
        // The session refers to a person, so the user is made of two rows: person 9 and user 1
        // pointing to it.
        execAll({"INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (9, 'USUARIA')",
                 "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR) VALUES (1, 9, 1)"});
        gPesIsnUsuario = 9;
        rows().person(50).name("DONA UM");
    }
    void TearDown() override
    {
        gPesIsnUsuario = m_usuario;
        WindowDbTest::TearDown();
    }

    // Top-level node of the contract, or null when it is not listed. A search makes earlier
    // pointers invalid.
    QTreeWidgetItem *no(int cta)
    {
        for (int i = 0; i < window->TV_CON->topLevelItemCount(); ++i)
            if (window->ContratoNo(window->TV_CON->topLevelItem(i))->Isn == cta)
                return window->TV_CON->topLevelItem(i);
        return nullptr;
    }
    void busca()
    {
        // The window is opened on the first call and reused later, so a test can search several
        // times in the same window.
        if (!window)
            open();
        window->BT_ATU->click();
    }
    QList<QToolButton *> acoesContrato() const
    {
        // The order matters: the digit strings expected by the tests are read by position, from
        // delete to fee exemption.
        return {window->BT_EXC, window->spbAprovaContrato, window->BT_REN, window->spbRescindeContrato,
                window->spbEncerraContrato, window->spbReverterAprovacao, window->spbAlteraDadosGerais,
                window->spbIncluirImovel, window->spbExcluirImovel, window->spbIsencaoTxAdm};
    }
    // The enabled actions, as 0/1 in the order of acoesContrato.
    QString ligadas() const
    {
        QString s;
        for (QToolButton *b : acoesContrato())
            s += b->isEnabled() ? u'1' : u'0';
        return s;
    }

    // Session user found at the start of the test.
    int m_usuario = 0;
};

} // namespace

TEST_F(AdminSearchWindowDbTest, ActionsFollowTheContractStatus)
{
    // One contract for each status from 0 to 6 except 3. The owners and properties of the first
    // three give their folders something to show.
    rows().adminContract(10).status(0).owner(50).property(100);
    rows().adminContract(11).status(1).owner(50).property(101);
    rows().adminContract(12).status(2).owner(50).property(102);
    rows().adminContract(14).status(4);
    rows().adminContract(15).status(5);
    rows().adminContract(16).status(6);
    for (int imo : {100, 101, 102})
        rows().property(imo);
    busca();
    EXPECT_EQ(window->stxNumRegistros->text(), QStringLiteral("000006"));
    //                                EXC APR REN RES ENC REV ALT INC EXI ISE
    const QList<QPair<int, QString>> casos = {
        {10, QStringLiteral("1000000000")}, {11, QStringLiteral("1100000000")}, {12, QStringLiteral("0011111111")},
        {14, QStringLiteral("0000000000")}, {15, QStringLiteral("0000000000")}, {16, QStringLiteral("0000000000")},
    };
    // An elaboration can be deleted, a proposal can also be approved, and an active contract has
    // the eight other actions. Statuses 4, 5 and 6 have none, though the contract can still be
    // opened with BT_EDT.
    for (const auto &[cta, esperado] : casos) {
        SCOPED_TRACE(cta);
        window->TV_CON->setCurrentItem(no(cta));
        EXPECT_EQ(ligadas(), esperado);
        EXPECT_TRUE(window->BT_EDT->isEnabled());
    }
    // The unbound items follow their buttons; "E&xcluir" never.
    window->TV_CON->setCurrentItem(no(12));
    // The signal is sent by hand to bring the menu items up to date without opening the pop-up,
    // which would wait for a choice.
    emit window->pmnContrato->aboutToShow();
    EXPECT_TRUE(window->pmniEncerrar->isEnabled());
    EXPECT_TRUE(window->pmniIsencaoTxAdm->isEnabled());
    EXPECT_TRUE(window->pmniImprimir->isEnabled());
    EXPECT_FALSE(window->pmniExcluir->isEnabled());
    // The folders are filled once, with the contract's owner and property.
    QTreeWidgetItem *n12 = no(12);
    EXPECT_EQ(n12->child(0)->text(0), QStringLiteral("Proprietários"));
    EXPECT_EQ(n12->child(1)->text(0), QStringLiteral("Imóveis"));
    // The folders are filled when the contract is selected, which happened just before the menu
    // was checked.
    ASSERT_EQ(n12->child(0)->childCount(), 1);
    EXPECT_EQ(fgObjetoNo(n12->child(0)->child(0))->Isn, 50);
    ASSERT_EQ(n12->child(1)->childCount(), 1);
    EXPECT_EQ(fgObjetoNo(n12->child(1)->child(0))->Isn, 102);
    // Leaving the contract and coming back must not load its folders a second time; the count
    // would then be 2.
    window->TV_CON->setCurrentItem(no(10));
    window->TV_CON->setCurrentItem(n12);
    EXPECT_EQ(n12->child(1)->childCount(), 1);
    // A folder or a member turns the contract's actions off.
    window->TV_CON->setCurrentItem(n12->child(1));
    EXPECT_EQ(ligadas(), QStringLiteral("0000000000"));
    EXPECT_FALSE(window->BT_EDT->isEnabled());
    window->TV_CON->setCurrentItem(n12->child(1)->child(0));
    EXPECT_EQ(ligadas(), QStringLiteral("0000000000"));
    // A folder has nothing to open, but the property inside it does, so BT_EDT comes back on.
    EXPECT_TRUE(window->BT_EDT->isEnabled());
}

TEST_F(AdminSearchWindowDbTest, AnEmptyResultEmptiesTheTreeAndTurnsTheActionsOff)
{
    rows().adminContract(12).status(2).set("CTA_DES", "ADM-12");
    busca();
    window->TV_CON->setCurrentItem(no(12));
    // The action has to be on beforehand, or finding it off after the empty search would prove
    // nothing.
    ASSERT_TRUE(window->spbRescindeContrato->isEnabled());
    // With no status ticked no contract can match, so the next search comes back empty although
    // ADM-12 still exists.
    for (QCheckBox *c : {window->ckbEmElaboracao, window->ckbProposta, window->ckbAtivo, window->ckbRenegociado,
                         window->ckbCancelado, window->ckbEncerrado})
        c->setChecked(false);
    recorder->clear();
    window->BT_ATU->click();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Nenhum Contrato foi encontrado com estes critérios!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Consulta de Contratos de Administração"));
    EXPECT_EQ(window->TV_CON->topLevelItemCount(), 0);
    EXPECT_EQ(ligadas(), QStringLiteral("0000000000"));
    EXPECT_FALSE(window->BT_IMP->isEnabled());
    EXPECT_FALSE(window->spbControleDocs->isEnabled());
    EXPECT_EQ(window->stxNumRegistros->text(), QStringLiteral("000000"));
}

TEST_F(AdminSearchWindowDbTest, EditingTheCodeClosesTheResultAndTheActionsStayOff)
{
    rows().adminContract(12).status(2);
    busca();
    window->ED_DESCONAD->setText(QStringLiteral("X"));
    // setText does not emit textEdited, which Qt keeps for typing by the user, so the signal is
    // sent by hand.
    emit window->ED_DESCONAD->textEdited(QStringLiteral("X"));
    // The old line remains visible after the edit, but its query is closed.
    EXPECT_EQ(window->TV_CON->topLevelItemCount(), 1);
    window->TV_CON->setCurrentItem(no(12));
    // The contract is active and would otherwise give 0011111111; the closed result keeps all ten
    // actions off.
    EXPECT_EQ(ligadas(), QStringLiteral("0000000000"));
}

TEST_F(AdminSearchWindowDbTest, DeleteIsRefusedOnAnActiveContractAndDoneOnAProposal)
{
    rows().adminContract(11).status(1).set("CTA_DES", "ADM-11");
    rows().adminContract(12).status(2);
    busca();
    window->TV_CON->setCurrentItem(no(12));
    recorder->clear();
    // The button is disabled for an active contract, so the handler is called directly to reach
    // its own refusal.
    window->BT_EXCClick();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text,
              QStringLiteral("Só contratos com status \"Proposta\" ou \"Em elaboração\" podem ser excluídos."));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CTA")), QStringLiteral("2"));

    window->TV_CON->setCurrentItem(no(11));
    recorder->clear();
    // The answer is queued before the click because the confirmation is asked while the click is
    // being handled.
    recorder->answers.push_back(ui::Answer::Yes);
    window->BT_EXC->click();
    // The question is the first message; others may follow it, so front() is read and not last().
    EXPECT_EQ(recorder->messages.front().text,
              QStringLiteral("Confirma exclusão do contrato de administração ADM-11 - Situação: Proposta ?"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CTA")), QStringLiteral("1"));
    // The tree drops the deleted contract without another search by the test.
    EXPECT_EQ(window->TV_CON->topLevelItemCount(), 1);
}

TEST_F(AdminSearchWindowDbTest, ExcludingFromAContractWithOnePropertyIsInterrupted)
{
    rows().property(100);
    rows().adminContract(12).status(2).property(100);
    busca();
    window->TV_CON->setCurrentItem(no(12));
    recorder->clear();
    // The button is on because the contract is active. The number of properties is checked after
    // the click, and the process stops there with one message.
    window->spbExcluirImovel->click();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Não é possível excluir imóveis do contrato, pois o contrato "
                                                    "selecionado \nsó possui um imóvel"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Processo Interrompido !!"));
}

TEST_F(AdminSearchWindowDbTest, ACancelledBuildKeepsThePartialTree)
{
    for (int cta = 1; cta <= 6; ++cta)
        rows().adminContract(cta);
    // This leaves the query open with six rows, which the direct call to MontaArvore below goes
    // through again.
    busca();
    ASSERT_EQ(window->TV_CON->topLevelItemCount(), 6);
    // The test opens the progress dialog itself, so that it can attach to the bar before the build
    // starts.
    fgIniciaBarraProgresso(6, 0, 0, QString());
    QObject::connect(frmBarraDeProgresso->ggBarraDeProgresso, &QProgressBar::valueChanged, [](int v) {
        // Cancelling from inside the value change lands in the middle of the build: at value 3 of
        // 6 the loop stops and three contracts remain.
        if (v == 3)
            frmBarraDeProgresso->btComando->click();   // the user's "Cancelar"
    });
    window->MontaArvore();
    EXPECT_EQ(window->TV_CON->topLevelItemCount(), 3);
    // The counter tells how many rows the query found, not how many nodes were built.
    EXPECT_EQ(window->stxNumRegistros->text(), QStringLiteral("000006"));
    // The build closes the progress dialog after a cancel too.
    EXPECT_EQ(frmBarraDeProgresso.data(), nullptr);
}

// A long search neither paints the tree nor turns the message pump at every row, and
// "Cancelar" pressed during it stops it within a tenth of a second (support/pump_probe.h).
TEST_F(AdminSearchWindowDbTest, ALongSearchPaintsTheTreeOnceAndTheProgressOnlyWhenThePumpTurns)
{
    constexpr int kLinhas = 200;
    for (int cta = 1; cta <= kLinhas; ++cta)
        rows().adminContract(cta);
    for (const CasoPreenchimento &c : kCasosPreenchimento) {
        SCOPED_TRACE(c.what);
        // The tree is passed as an argument below, so the window must exist before that call;
        // busca alone would open it too late.
        if (!window)
            open();
        const PreenchimentoVigiado r = fgVigiaPreenchimento(window->TV_CON, [this] { busca(); }, c);
        fgConferePreenchimento(c, r, kLinhas);
        EXPECT_EQ(window->stxNumRegistros->text(), QStringLiteral("000200"));   // the rows found
    }
}

TEST_F(AdminSearchWindowDbTest, SendingTwiceGivesTwoRecordsAndThePropertySearchReadsTheLast)
{
    // The chooser finds the window through this registration. It is taken back further down by
    // registering an empty function, so it does not reach other tests.
    fgRegistraModuloContratosAdm();
    rows().adminContract(12).set("CTA_DES", "ADM-12");
    rows().adminContract(13).set("CTA_DES", "ADM-13");
    QWidget dono;
    size_t enviados = 0;
    // fgEscolheContrato waits until the window closes. A timer of zero fires once that wait has
    // started its event loop, and works the window from inside.
    QTimer::singleShot(0, [&] {
        TFR_CONCONAD *janela = FR_CONCONAD;
        ASSERT_NE(janela, nullptr);
        janela->BT_ATU->click();
        EXPECT_TRUE(janela->BT_ENV->isEnabled());
        janela->TV_CON->setCurrentItem(janela->TV_CON->topLevelItem(0));
        janela->BT_ENV->click();
        // What is sent here is the owners folder of the second contract, not the contract node.
        // The result is still 13, so a child node stands for its contract.
        janela->TV_CON->setCurrentItem(janela->TV_CON->topLevelItem(1)->child(0));
        janela->BT_ENV->click();
        // The number is copied out before OK, since the window no longer exists when the chooser
        // returns.
        enviados = janela->ListaEnviados.size();
        janela->BT_OK->click();
    });
    PedidoEscolhaContrato pedido;
    pedido.dono = &dono;
    const auto escolhido = fgEscolheContrato(PickerContrato::Administracao, pedido);
    fgRegistraEscolhaContrato(PickerContrato::Administracao, {});
    EXPECT_EQ(enviados, 2u);
    ASSERT_TRUE(escolhido.has_value());
    // Both contracts were sent, and the last one is the answer.
    EXPECT_EQ(escolhido->chave, 13);
    EXPECT_EQ(escolhido->texto, QStringLiteral("ADM-13 - Situação: Ativo"));
    // The global pointer is cleared on closing, so nobody is left holding a deleted window.
    EXPECT_EQ(FR_CONCONAD, nullptr);
}

// The clerk changes a contract's general data from the toolbar: after "OK" the search runs
// again and the same contract stays selected, its actions and pop-up items on.
TEST_F(AdminSearchWindowDbTest, AfterChangingTheGeneralDataTheContractStaysSelectedWithItsActions)
{
    rows().property(101);
    rows().property(102);
    rows().adminContract(11).status(2).owner(50).property(101);
    rows().adminContract(12).status(2).owner(50).property(102);
    busca();
    window->TV_CON->setCurrentItem(no(12));
    // The helper's result is asserted because the steps inside the callback would be skipped
    // unnoticed if the dialog did not open.
    ASSERT_TRUE(respondeAoClicar<TfrmAlteracaoDadosGeraisCta>(window->spbAlteraDadosGerais, [](TfrmAlteracaoDadosGeraisCta &d) {
        d.mmObservacao->setPlainText(QStringLiteral("CHAVES NA PORTARIA"));
        d.bbtOk->click();
    }));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CTA_OBS FROM TAB_CTA WHERE CTA_ISN = 12")), QStringLiteral("CHAVES NA PORTARIA"));
    // Saving runs the search again, so the node is a new object and must be looked up before
    // comparing it with the current one.
    QTreeWidgetItem *n12 = no(12);
    ASSERT_NE(n12, nullptr);
    EXPECT_EQ(window->TV_CON->currentItem(), n12);
    EXPECT_TRUE(n12->isSelected());
    // The full pattern of an active contract shows that the new selection updated the buttons and
    // did not merely highlight the line.
    EXPECT_EQ(ligadas(), QStringLiteral("0011111111"));
    EXPECT_TRUE(window->BT_EDT->isEnabled());
    emit window->pmnContrato->aboutToShow();
    EXPECT_TRUE(window->pmniAlterarDadosGerais->isEnabled());
    EXPECT_TRUE(window->pmniIncluirImovel->isEnabled());
}

// As the property search's picker the window fits the height of the screen's area, its count
// line and buttons inside it, and the result tree has more of the height than the filter pages.
TEST_F(AdminSearchWindowDbTest, ThePickerFitsTheScreenWithTheTreeTakingTheHeight)
{
    fgRegistraModuloContratosAdm();
    rows().adminContract(12).set("CTA_DES", "ADM-12");
    QWidget dono;
    // The measurements are copied to variables outside the callback, because the window is gone
    // when they are compared.
    QRect janela, area;
    int rodape = 0, botoes = 0, filtros = 0, arvore = 0;
    QTimer::singleShot(0, [&] {
        TFR_CONCONAD *w = FR_CONCONAD;
        ASSERT_NE(w, nullptr);
        w->BT_ATU->click();
        janela = w->geometry();
        area = w->screen()->availableGeometry();
        // The lower edge of the count line in window coordinates, to be compared with the window's
        // height. The OK button is measured the same way.
        rodape = w->stxNumRegistros->mapTo(w, QPoint(0, w->stxNumRegistros->height())).y();
        botoes = w->BT_OK->mapTo(w, QPoint(0, w->BT_OK->height())).y();
        filtros = w->pgcFiltros->height();
        // The last check wants more than one and a half times the height of the filters: with
        // filters of 200 the tree must exceed 300.
        arvore = w->TV_CON->height();
        // The choice does not matter here, so the picker is cancelled and its result ignored.
        w->BT_CAN->click();
    });
    PedidoEscolhaContrato pedido;
    pedido.dono = &dono;
    fgEscolheContrato(PickerContrato::Administracao, pedido);
    fgRegistraEscolhaContrato(PickerContrato::Administracao, {});
    // An area left at its default is not valid, which would mean that the callback never measured
    // the window.
    ASSERT_TRUE(area.isValid());
    // The height is the one that matters (the offscreen screen is narrower than any desktop).
    EXPECT_GE(janela.top(), area.top());
    EXPECT_LE(janela.bottom(), area.bottom()) << janela.height() << " in " << area.height();
    EXPECT_LE(janela.width(), 900);
    EXPECT_LE(rodape, janela.height());
    EXPECT_LE(botoes, janela.height());
    // The filter pages are as low as their tallest page needs, the tree well above them.
    EXPECT_GT(arvore * 2, filtros * 3) << "filters " << filtros << ", tree " << arvore;
}

// The clerk exempts an entry type from the fee from the toolbar: the type chosen in the
// dialog's combo is written for the contract, and the contract stays selected.
TEST_F(AdminSearchWindowDbTest, AFeeExemptionChosenInTheDialogIsStoredForTheSelectedContract)
{
    // Two types are offered and the second is picked, so storing the first by default would be
    // noticed.
    execAll({"INSERT INTO TAB_TPL (TPL_ISN, TPL_DES) VALUES (30, 'CONDOMÍNIO')",
             "INSERT INTO TAB_TPL (TPL_ISN, TPL_DES) VALUES (32, 'MANUTENÇÃO')"});
    rows().property(102);
    rows().adminContract(12).status(2).owner(50).property(102);
    busca();
    window->TV_CON->setCurrentItem(no(12));
    ASSERT_TRUE(respondeAoClicar<TfrmIsencaoDeTxAdm>(window->spbIsencaoTxAdm, [](TfrmIsencaoDeTxAdm &d) {
        EXPECT_TRUE(d.lbContratoAdm->text().endsWith(QStringLiteral(" - Situação: Ativo"))) << d.lbContratoAdm->text().toStdString();
        EXPECT_TRUE(d.cbbTipoLanc->isEnabled());
        d.cbbTipoLanc->setCurrentIndex(d.cbbTipoLanc->findText(QStringLiteral("MANUTENÇÃO")));
        // The type moves from the combo to the dialog's list here. The table is read after OK has
        // been clicked.
        d.spbIncluirAutorizado->click();
        EXPECT_EQ(d.lsvTiposLanc->topLevelItemCount(), 1);
        d.bbtOk->click();
    }));
    EXPECT_EQ(scalar(QStringLiteral("SELECT TPL_ISN FROM TAB_LIT WHERE CTA_ISN = 12")), QStringLiteral("32"));
    // The node is looked up again, so this holds whether or not the tree was rebuilt after the
    // dialog.
    EXPECT_EQ(window->TV_CON->currentItem(), no(12));
    EXPECT_TRUE(window->spbIsencaoTxAdm->isEnabled());
}

// The clerk renegotiates an active contract from the toolbar: a copy in elaboration appears
// in the refreshed tree with the contract's property and owner, the contract stays selected,
// and a second renegotiation while the copy is open is refused.
TEST_F(AdminSearchWindowDbTest, RenegotiatingAnActiveContractAddsItsCopyAndRefusesASecond)
{
    rows().property(102);
    rows().adminContract(12).status(2).owner(50).property(102).set("CTA_DES", "ADM-12");
    busca();
    window->TV_CON->setCurrentItem(no(12));
    recorder->clear();
    window->BT_REN->click();
    // A renegotiation that goes through asks nothing and reports nothing; the text is printed if
    // something was shown.
    EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    // The copy points back to its source through CTA_ISN_NEG and starts with status 0, in
    // elaboration.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CTA WHERE CTA_ISN_NEG = 12 AND CTA_STA = 0")),
              QStringLiteral("1"));
    EXPECT_EQ(window->TV_CON->topLevelItemCount(), 2);
    EXPECT_EQ(window->TV_CON->currentItem(), no(12));
    EXPECT_TRUE(window->BT_REN->isEnabled());
    // The key of the copy is given by the renegotiation, so it is read from the table and not
    // assumed.
    const int copia = scalar(QStringLiteral("SELECT CTA_ISN FROM TAB_CTA WHERE CTA_ISN_NEG = 12")).toInt();
    QTreeWidgetItem *nCopia = no(copia);
    ASSERT_NE(nCopia, nullptr);
    EXPECT_TRUE(nCopia->text(0).endsWith(QStringLiteral(" - Situação: Em elaboração")));
    // Selecting the copy fills its folders; their children are counted after that.
    window->TV_CON->setCurrentItem(nCopia);
    ASSERT_EQ(nCopia->child(1)->childCount(), 1);
    EXPECT_EQ(fgObjetoNo(nCopia->child(1)->child(0))->Isn, 102);
    ASSERT_EQ(nCopia->child(0)->childCount(), 1);
    EXPECT_EQ(fgObjetoNo(nCopia->child(0)->child(0))->Isn, 50);

    window->TV_CON->setCurrentItem(no(12));
    recorder->clear();
    // The button stays on while a copy is open, so the refusal has to come from the check made
    // after the click.
    window->BT_REN->click();
    ASSERT_FALSE(recorder->empty());
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("A renegociação não pode ser realizada")));
    // Still the original and its one copy: the refused attempt wrote no third contract.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CTA")), QStringLiteral("2"));
}

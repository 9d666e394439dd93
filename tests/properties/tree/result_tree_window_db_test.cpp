// The property search's result tree offscreen: building it (counter, cancel), the groups of
// the selected property, suspension and reactivation, delete with its photos, the picker's
// "Enviar" and "OK", and the tools' walk over the properties.

#include "support/builders.h"
#include "support/pump_probe.h"
#include "support/window_fixture.h"

#include "core/dialogs/progress_dialog.h"
#include "core/neighbours/suspension_reason.h"
#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/session.h"
#include "people/handover/people_tools.h"
#include "people/reservations/reservation_pickers.h"
#include "people/reservations/reservation_record.h"
#include "platform/ui/mask_edit.h"
#include "properties/images/shared_images.h"
#include "properties/properties_registration.h"
#include "properties/search/property_search_window.h"
#include "properties/tree/result_tree.h"
#include "properties/tree/sent_property.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

namespace {

// Runs `acao` once the modal window `janela` gives is on screen.
void quandoAberta(std::function<QWidget *()> janela, std::function<void()> acao)
{
    // A 10 ms single shot that re-arms itself until the window exists and is visible. Call it
    // before the modal call it serves: ShowModal blocks the test, and the timer then fires inside
    // the dialog's own event loop. `acao` has to end by closing the dialog, or the blocked call
    // does not return.
    QTimer::singleShot(10, [janela, acao] {
        QWidget *w = janela();
        if (w && w->isVisible())
            acao();
        else
            quandoAberta(janela, acao);
    });
}

// Reads the global at each poll. When the timer is armed the picker may not exist yet, so a
// pointer taken at that moment would be of no use.
QWidget *imoveis() { return FR_LOCIMO; }

// Labels of the direct children only, in the order shown; grandchildren are left out.
QStringList filhos(const QTreeWidgetItem *no)
{
    QStringList t;
    for (int i = 0; i < no->childCount(); ++i)
        t << no->child(i)->text(0);
    return t;
}

// Renames a table for the length of a test step: its statements fail meanwhile.
class TabelaAusente
{
public:
    // The rename happens on construction. The body uses the members, since both parameters have
    // been moved from by then.
    TabelaAusente(std::function<void(const QString &)> exec, QString tabela)
        : m_exec(std::move(exec)), m_tabela(std::move(tabela))
    {
        m_exec(QStringLiteral("ALTER TABLE %1 RENAME TO %1_X").arg(m_tabela));
    }
    // Puts the name back at the end of the scope. Tests therefore open a block around the failing
    // step and query the table only after it closes; `exec` must still be callable at that point.
    ~TabelaAusente() { m_exec(QStringLiteral("ALTER TABLE %1_X RENAME TO %1").arg(m_tabela)); }

private:
    std::function<void(const QString &)> m_exec;
    QString m_tabela;
};

// Common ground for the tests below. The window is not opened in SetUp, so a test can insert its
// own rows and set the process-wide flags first.
class ResultTreeDbTest : public WindowDbTest<TFR_LOCIMO>
{
protected:
    void SetUp() override
    {
        WindowDbTest::SetUp();
        // The logged-in user is person 1, the same PES_ISN as the TAB_USU row inserted next and
        // the person created after it.
        gPesIsnUsuario = 1;
        // Reason 4, 'REFORMA', is the one the suspension test picks by its text and then expects
        // as MSI_ISN in the history.
        execAll({"INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP, USU_TIP_USU_GER)"
                 " VALUES (11, 1, 1, 0, 1)",
                 "INSERT INTO TAB_MSI (MSI_ISN, MSI_DES) VALUES (4, 'REFORMA')",
                 "INSERT INTO TAB_STC (STC_ISN, STC_DES) VALUES (1, 'NA ADMINISTRADORA')"});
        rows().person(1).name("DIRETOR");
        fgIniciaImagensImoveis();
    }
    void TearDown() override
    {
        // The window goes first, while the image service and the database are still up. Tests that
        // only use a picker leave it null, and deleting null does nothing.
        delete window.data();
        fgFinalizaImagensImoveis();
        // Clears the picker handler and, below, the user and the two parameters. They are globals,
        // so a value left behind would reach the next test.
        fgRegistraEscolhaImoveis({});
        gPesIsnUsuario = 0;
        gPr2TipSolMotSusImo = false;
        gPr2TipIndRspAnuEmImo = false;
        WindowDbTest::TearDown();
    }

    void busca()
    {
        // Opens the window on the first call only. Later calls search again in the same window,
        // with whatever filters the test has left in its fields.
        if (!window)
            open();
        window->BT_ATU->click();
    }
    // Scans the top-level nodes, which are the properties, and gives nullptr when the property is
    // not in the result. Looking it up at each use avoids holding an item across a search that
    // rebuilds the tree.
    QTreeWidgetItem *no(int imoIsn)
    {
        for (int i = 0; i < window->trvImoveis->topLevelItemCount(); ++i)
            if (fgImovelNo(window->trvImoveis->topLevelItem(i))->Isn == imoIsn)
                return window->trvImoveis->topLevelItem(i);
        return nullptr;
    }
    // Setting the current item from code emits no click in Qt, so the click handler is called by
    // hand; that is the step that fills the groups and sets the buttons.
    void seleciona(int imoIsn)
    {
        window->trvImoveis->setCurrentItem(no(imoIsn));
        window->trvImoveisClick();
    }
    QString sus(int imo) { return scalar(QStringLiteral("SELECT IMO_TIP_SUS FROM TAB_IMO WHERE IMO_ISN = %1").arg(imo)); }
    void execute(const QString &sql) { exec(sql); }
};

// --- building the tree ---------------------------------------------------------------------

TEST_F(ResultTreeDbTest, TheCounterFollowsTheRowsReadAndEndsWithThePropertiesKept)
{
    // Five leases; two end outside the period asked.
    for (int imo = 1; imo <= 5; ++imo) {
        // Leases 101 to 103 end on 1 June 2026, inside the period asked below; 104 and 105 end in
        // 2028 and are read but dropped.
        rows().contract(100 + imo).set("CON_DAT_FIM_CTR", QDate(imo <= 3 ? 2026 : 2028, 6, 1));
        rows().property(imo).status(5).contract(100 + imo);
    }
    open();
    window->medDataFimCtr1->setText(QStringLiteral("01/01/2026"));
    window->medDataFimCtr2->setText(QStringLiteral("31/12/2026"));
    busca();
    EXPECT_EQ(window->trvImoveis->topLevelItemCount(), 3);
    EXPECT_EQ(window->stxNumRegistros->text(), QStringLiteral("000003"));
    EXPECT_EQ(frmBarraDeProgresso.data(), nullptr);   // closed at the end

    // Built again with the dialog watched: the counter goes through the five rows read.
    QStringList contadores;
    // The tree is built directly here, without the search button, so the test opens the progress
    // dialog itself. It has to exist before the build for its bar to be watched.
    fgIniciaBarraProgresso(5, 0, 0, QStringLiteral("Executando consulta. Aguarde ..."));
    // Takes a copy of the label each time the bar moves, which gives one sample per row read.
    QObject::connect(frmBarraDeProgresso->ggBarraDeProgresso, &QProgressBar::valueChanged,
                     [&] { contadores << window->stxNumRegistros->text(); });
    window->MontaArvoreImoveis();
    // The label runs one behind the bar: at row 5 it shows the 4 rows already read, including one
    // that was dropped. Only after the loop is it replaced by the 3 properties kept.
    EXPECT_EQ(contadores.last(), QStringLiteral("000004"));   // row 5 being counted
    EXPECT_EQ(contadores.size(), 5);
    EXPECT_EQ(window->stxNumRegistros->text(), QStringLiteral("000003"));
    EXPECT_EQ(window->trvImoveis->topLevelItemCount(), 3);
}

TEST_F(ResultTreeDbTest, ACancelAfterTheThirdRowKeepsThreeNodes)
{
    for (int imo = 1; imo <= 6; ++imo)
        rows().property(imo).status(5);
    busca();
    ASSERT_EQ(window->trvImoveis->topLevelItemCount(), 6);
    // A new dialog for the second build, with six steps to match the six rows.
    fgIniciaBarraProgresso(6, 0, 0, QString());
    // The click comes from inside the bar's own signal, while row 3 is being handled. That row is
    // still kept and rows 4 to 6 are not added, so the build ends with 3 nodes instead of the 6 of
    // the first search.
    QObject::connect(frmBarraDeProgresso->ggBarraDeProgresso, &QProgressBar::valueChanged, [](int v) {
        if (v == 3)
            frmBarraDeProgresso->btComando->click();   // the user's "Cancelar"
    });
    window->MontaArvoreImoveis();
    EXPECT_EQ(window->trvImoveis->topLevelItemCount(), 3);
    EXPECT_EQ(window->stxNumRegistros->text(), QStringLiteral("000003"));
    EXPECT_EQ(frmBarraDeProgresso.data(), nullptr);
}

// A long search neither paints the tree nor turns the message pump at every row, and
// "Cancelar" pressed during it stops it within a tenth of a second (support/pump_probe.h).
TEST_F(ResultTreeDbTest, ALongSearchPaintsTheTreeOnceAndTheProgressOnlyWhenThePumpTurns)
{
    constexpr int kLinhas = 200;
    for (int imo = 1; imo <= kLinhas; ++imo)
        rows().property(imo).status(5);
    open();
    // The same window and rows serve each case, so a case starts from the tree the previous one
    // left.
    for (const CasoPreenchimento &c : kCasosPreenchimento) {
        SCOPED_TRACE(c.what);
        const PreenchimentoVigiado r = fgVigiaPreenchimento(window->trvImoveis, [this] { window->BT_ATU->click(); }, c);
        fgConferePreenchimento(c, r, kLinhas);
        // The expected text comes from the nodes the probe reports, not from kLinhas, so it also
        // holds for a run that stops early. With 200 nodes it is "000200".
        EXPECT_EQ(window->stxNumRegistros->text(), QString::number(r.nos).rightJustified(6, u'0'));
    }
}

TEST_F(ResultTreeDbTest, ASearchOfManyPropertiesReadsEachLookupOnce)
{
    // Brings the table up to `ate` properties, searches, and returns how many SQL statements one
    // more build of the tree costs.
    const auto statements = [&](int ate) {
        // Inserts only the missing properties, so the second call adds 3 to 30 to the two already
        // there.
        for (int imo = 1; imo <= ate; ++imo)
            if (scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_IMO WHERE IMO_ISN = %1").arg(imo)) == QStringLiteral("0"))
                rows().property(imo).status(4).adminContract(500);
        if (!window)
            open();
        // The same filters are set for both measurements, so the number of properties is the only
        // thing that differs.
        window->medDataIniReaj->setText(QStringLiteral("01/01/2026"));
        window->medDataFimReaj->setText(QStringLiteral("31/12/2026"));
        window->medQtdDiasDesocup->setText(QStringLiteral("1"));
        window->BT_ATU->click();
        // The counter is a running total, so the cost is the difference around the build. The
        // search itself has already run and is left out.
        const qint64 antes = Query::statementCount();
        window->MontaArvoreImoveis();
        return Query::statementCount() - antes;
    };
    rows().adminContract(500).date(QDate(2020, 1, 1));
    const qint64 poucos = statements(2);
    const qint64 muitos = statements(30);
    // Equal counts for 2 and 30 properties mean that no statement is issued per row. A lookup
    // moved inside the loop would make the second number grow with the rows.
    EXPECT_EQ(poucos, muitos);
}

// --- groups ------------------------------------------------------------------------------

class ResultTreeGroupsDbTest : public ResultTreeDbTest
{
protected:
    // Property 10 has a row behind each group, 11 has none, and 12 has only an expired
    // reservation. The search comes last so that it finds them all.
    void SetUp() override
    {
        ResultTreeDbTest::SetUp();
        // Set after the base SetUp and before the search; the base TearDown switches it off again.
        gPr2TipIndRspAnuEmImo = true;
        rows().person(2).name("OLGA PROPRIETARIA").cpf("12345678901");
        rows().person(3).name("IVO INQUILINO");
        rows().person(4).name("FABIO FIADOR").cnpj("12345678000199");
        rows().person(5).name("RITA INTERESSADA");
        rows().adminContract(20).owner(2).property(10).set("CTA_DES", "ADM-20").set("CTA_TIP_ANU_ALU", 1);
        rows().contract(30).name("LOC-30").tenant(3).guarantor(4).unit(10);
        rows().property(10).status(5).adminContract(20).contract(30).street("RUA A");
        rows().property(11).status(1).street("RUA B");
        rows().property(12).status(1).street("RUA C");
        rows().keys(10);
        // Both limits are relative to the current time, five days ahead and one day past, so the
        // valid and the expired reservation stay so on whatever day the test runs.
        rows().reservation(1).person(5).validUntil(QDateTime::currentDateTime().addDays(5)).property(10);
        rows().reservation(2).person(5).validUntil(QDateTime::currentDateTime().addDays(-1)).property(12);
        busca();
    }
};

TEST_F(ResultTreeGroupsDbTest, TheSelectedPropertyGetsItsGroupsOnceEach)
{
    ASSERT_EQ(window->trvImoveis->topLevelItemCount(), 3);
    // The reservation flag is already known from the search, while the groups wait for the
    // selection.
    EXPECT_TRUE(fgImovelNo(no(10))->Reservado);
    EXPECT_EQ(no(10)->childCount(), 0);   // nothing read before the selection
    seleciona(10);
    // The order matters: the child indexes used below (0, 1, 4, 5, 6 and 7) are positions in this
    // list.
    const QStringList esperados{QStringLiteral("Proprietários"), QStringLiteral("Inquilinos"), QStringLiteral("Fiadores"),
                                QStringLiteral("Contrato de Locação"), QStringLiteral("Contrato de Administração"),
                                QStringLiteral("Chaves"), QStringLiteral("Custo de anúncio"), QStringLiteral("Reservas")};
    EXPECT_EQ(filhos(no(10)), esperados);
    ASSERT_EQ(no(10)->child(0)->childCount(), 1);
    EXPECT_TRUE(no(10)->child(0)->child(0)->text(0).startsWith(QStringLiteral("OLGA PROPRIETARIA / CPF Nº ")));
    // The label ends in a blank, which is part of the text compared.
    EXPECT_EQ(filhos(no(10)->child(6)), QStringList{QStringLiteral("da Imobiliária ")});
    // Each leaf must carry an object of its own class, since fgObjetoNo returns a base pointer; a
    // wrong class gives null here.
    EXPECT_NE(dynamic_cast<clPessoa *>(fgObjetoNo(no(10)->child(1)->child(0))), nullptr);
    EXPECT_NE(dynamic_cast<clContratoAd *>(fgObjetoNo(no(10)->child(4)->child(0))), nullptr);
    EXPECT_NE(dynamic_cast<clChave *>(fgObjetoNo(no(10)->child(5)->child(0))), nullptr);
    EXPECT_NE(dynamic_cast<clReserva *>(fgObjetoNo(no(10)->child(7)->child(0))), nullptr);

    // Away and back: each group rebuilt in place.
    seleciona(11);
    // The second selection of 10 finds its groups already there. Adding without clearing would
    // repeat the labels or leave two children under a group, which the loop below would catch.
    seleciona(10);
    EXPECT_EQ(filhos(no(10)), esperados);
    for (int i = 0; i < no(10)->childCount(); ++i)
        EXPECT_EQ(no(10)->child(i)->childCount(), 1) << no(10)->child(i)->text(0).toStdString();
}

TEST_F(ResultTreeGroupsDbTest, GroupsWithoutRowsAreNotAdded)
{
    // Without an administration contract: no owners, no such contract, no advertising cost.
    seleciona(11);
    EXPECT_TRUE(filhos(no(11)).isEmpty());
    // Flagged as reserved, but its only reservation has expired.
    fgImovelNo(no(12))->Reservado = true;
    // The flag alone does not create the group: the selection reads the reservations again, and
    // none is still valid.
    seleciona(12);
    EXPECT_FALSE(filhos(no(12)).contains(QStringLiteral("Reservas")));
}

// --- suspension and reactivation -------------------------------------------------------------

TEST_F(ResultTreeDbTest, SuspendAndReactivateWithAndWithoutTheReason)
{
    rows().property(20).status(1);
    busca();
    // Nothing is selected yet, so there is nothing to suspend.
    EXPECT_FALSE(window->spbSuspenderImovel->isEnabled());
    seleciona(20);
    EXPECT_TRUE(window->spbSuspenderImovel->isEnabled());
    EXPECT_TRUE(window->pmniSuspenderImovel->isEnabled());
    EXPECT_FALSE(window->spbReativarImovel->isEnabled());

    // The first pass suspends without asking for a reason, the second with the reason dialog.
    for (bool pedeMotivo : {false, true}) {
        SCOPED_TRACE(pedeMotivo);
        // Undoes the previous pass, so that each one starts with an unsuspended property and
        // exactly one history row can be expected.
        exec(QStringLiteral("UPDATE TAB_IMO SET IMO_TIP_SUS = 0"));
        exec(QStringLiteral("DELETE FROM TAB_SUS"));
        gPr2TipSolMotSusImo = pedeMotivo;
        busca();
        seleciona(20);
        // Starts as true so that the check at the end of the pass fails if the dialog never
        // appears and the timer's body does not run to the assignment.
        bool transacaoNoPedido = true;
        if (pedeMotivo) {
            // Queued before the menu action is triggered, because the action blocks in the reason
            // dialog; the timer fires in that dialog's event loop.
            QTimer::singleShot(0, [&] {
                auto *dlg = qobject_cast<TfrmRequisitaMotivoSuspensao *>(QApplication::activeModalWidget());
                ASSERT_NE(dlg, nullptr);
                // No transaction may be open while the user is choosing, since the wait could last
                // as long as they like.
                transacaoNoPedido = fgHaTransacoesAtivas();
                dlg->cbbMotivoSuspensao->setCurrentText(QStringLiteral("REFORMA"));
                dlg->bbtOk->click();
            });
        }
        recorder->clear();
        recorder->answers = {ui::Answer::Yes};
        window->pmniSuspenderImovel->trigger();
        // The confirmation must be the only message; an error box would make it two.
        EXPECT_EQ(recorder->messages.size(), 1u);
        EXPECT_EQ(recorder->last().text, QStringLiteral("Confirma suspensão de imóvel ?"));
        EXPECT_EQ(sus(20), QStringLiteral("1"));
        // One string holds the number of history rows, the reason and the movement. "1|4|1" is one
        // row, reason 4, movement 1; without a reason the column is NULL and COALESCE turns it
        // into -1, giving "1|-1|1".
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) || '|' || COALESCE(MAX(MSI_ISN), -1) || '|' || MAX(SUS_TIP_MOV) FROM TAB_SUS")),
                  pedeMotivo ? QStringLiteral("1|4|1") : QStringLiteral("1|-1|1"));
        if (pedeMotivo) {
            EXPECT_FALSE(transacaoNoPedido);
        }
    }

    // The suspended property, found with "Visualizar Imóveis suspensos".
    window->ckbSuspenso->setChecked(true);
    busca();
    seleciona(20);
    // The two buttons are now the other way round.
    EXPECT_FALSE(window->spbSuspenderImovel->isEnabled());
    EXPECT_TRUE(window->spbReativarImovel->isEnabled());
    recorder->answers = {ui::Answer::Yes};
    window->pmniReativarImovel->trigger();
    EXPECT_EQ(sus(20), QStringLiteral("0"));
    // The reactivation adds a history row of movement 2 to the suspension's 1, so the maximum goes
    // from 1 to 2.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(SUS_TIP_MOV) FROM TAB_SUS")), QStringLiteral("2"));

    // Not suspended any more.
    window->ckbSuspenso->setChecked(false);
    busca();
    seleciona(20);
    recorder->clear();
    recorder->answers = {ui::Answer::Yes};
    // Calls the handler itself, because trigger() does nothing on a disabled action and the check
    // inside the handler would not be reached.
    window->pmniReativarImovelClick();
    EXPECT_EQ(recorder->last().text, QStringLiteral("Imóvel não está suspenso !!"));
    EXPECT_EQ(sus(20), QStringLiteral("0"));
}

TEST_F(ResultTreeDbTest, AFailedHistoryLeavesThePropertyAsItWas)
{
    rows().property(20).status(1);
    busca();
    seleciona(20);
    recorder->answers = {ui::Answer::Yes};
    {
        // The suspension's history cannot be written while TAB_SUS is missing, although the update
        // of TAB_IMO would work.
        TabelaAusente semHistorico([this](const QString &s) { execute(s); }, QStringLiteral("TAB_SUS"));
        window->pmniSuspenderImovelClick();
    }
    // The flag and its history stand or fall together: after the failure the flag is still 0 and
    // no transaction is left open.
    EXPECT_EQ(sus(20), QStringLiteral("0"));
    EXPECT_FALSE(fgHaTransacoesAtivas());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Erro atualizando histórico de suspensões .. contate o suporte !!"));
}

TEST_F(ResultTreeDbTest, SelectionMessagesOfSuspendAndReactivate)
{
    rows().property(20).status(5);   // rented: not in a state to be suspended
    busca();
    // Leaves no current node, so both handlers take their "nothing selected" path.
    window->trvImoveis->setCurrentItem(nullptr);
    window->pmniReativarImovelClick();
    EXPECT_EQ(recorder->last().text, QStringLiteral("Selecione um imóvel para suspensão !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Anteção !!"));
    window->pmniSuspenderImovelClick();
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
    // A property in elaboration cannot be suspended.
    seleciona(20);
    EXPECT_FALSE(window->spbSuspenderImovel->isEnabled());
    recorder->answers = {ui::Answer::Yes};
    // The button is disabled, so the handler is called directly to show that it refuses by itself,
    // even with a Yes waiting as the answer.
    window->pmniSuspenderImovelClick();
    EXPECT_EQ(recorder->last().text,
              QStringLiteral("Esse imóvel não está em condição de ser suspenso ..\rVerifique a sua situação !!"));
    EXPECT_EQ(sus(20), QStringLiteral("0"));
}

// --- delete --------------------------------------------------------------------------------

class DeleteDbTest : public ResultTreeDbTest
{
protected:
    // A property with two photos, each with a row in TAB_IMI and a real file in the folder named
    // by PRM_DES_DIR_IMG. It ends selected, because the delete acts on the selected node.
    void SetUp() override
    {
        ResultTreeDbTest::SetUp();
        pasta = tempPath(QStringLiteral("imagens"));
        QDir().mkpath(pasta);
        rows().row("TAB_PRM").set("PRM_ISN", 1).set("PRM_DES_DIR_IMG", pasta);
        rows().property(30).status(1);
        for (int n : {1, 2}) {
            // For n = 1 the name is "i00003001.jpg"; the row and the file must agree on it for the
            // delete to find the file.
            const QString nome = QStringLiteral("i0000300%1.jpg").arg(n);
            rows().row("TAB_IMI").set("IMI_ISN", n).set("IMO_ISN", 30).set("IMI_NUM", n).set("IMI_NOM", nome);
            QFile f(pasta + u'/' + nome);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("jpeg");
        }
        busca();
        seleciona(30);
    }
    // Counts what is really on disk, apart from the rows.
    int fotos() { return QDir(pasta).entryList(QDir::Files).size(); }
    QString pasta;
};

TEST_F(DeleteDbTest, APropertyWithOnlyPhotosLosesItsRowsAndItsFiles)
{
    recorder->answers = {ui::Answer::Yes};
    window->BT_EXCClick();
    // Looks at the first message, the confirmation, whatever may follow it.
    EXPECT_EQ(recorder->messages.front().text, QStringLiteral("Confirma a exclusão do imóvel?"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_IMI")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_IMO WHERE IMO_ISN = 30")), QStringLiteral("0"));
    EXPECT_EQ(fotos(), 0);
    EXPECT_EQ(window->trvImoveis->topLevelItemCount(), 0);
}

TEST_F(DeleteDbTest, AFailureOfThePropertysRowKeepsThePhotos)
{
    recorder->answers = {ui::Answer::Yes};
    {
        // With TAB_IMO renamed, the delete of the property's row cannot succeed. The block ends
        // before the checks, which read that table under its own name.
        TabelaAusente semImoveis([this](const QString &s) { execute(s); }, QStringLiteral("TAB_IMO"));
        window->BT_EXCClick();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_IMI")), QStringLiteral("2"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_IMO WHERE IMO_ISN = 30")), QStringLiteral("1"));
    // Files have no rollback, so both survive only if none is removed before the property's row is
    // gone.
    EXPECT_EQ(fotos(), 2);
    EXPECT_FALSE(fgHaTransacoesAtivas());
}

TEST_F(DeleteDbTest, AContractLinkRefusesTheDelete)
{
    struct Caso
    {
        std::function<void()> liga;
        QString mensagem;
    };
    // The cases run in order on the same property. The second removes the lease link made by the
    // first, or the lease message would come up again instead of the administration one.
    const std::vector<Caso> casos{
        {[] { rows().contract(40).unit(30); },
         QStringLiteral("O imóvel está em um contrato de locação/venda e não pode ser excluído.")},
        {[this] { exec(QStringLiteral("DELETE FROM TAB_UNC")); rows().adminContract(41).property(30); },
         QStringLiteral("O imóvel está em um contrato de administração e não pode ser excluído.")},
    };
    for (const Caso &c : casos) {
        c.liga();
        recorder->clear();
        window->BT_EXCClick();
        // Exactly one message: the refusal comes without the confirmation being asked first. The
        // photo rows must be untouched as well.
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_EQ(recorder->last().text, c.mensagem);
        EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_IMI")), QStringLiteral("2"));
    }
}

// --- picker and tools ----------------------------------------------------------------------

TEST(SentPropertyTest, TheAddressLineLeavesOutWhatIsEmpty)
{
    struct Caso
    {
        const char *tipo, *tipoLog, *log, *num, *comp, *linha;
    };
    // The type brings its " - ", the street type its ". " and the complement a leading " - " only
    // when filled. The comma after the street is fixed: an empty number gives "AV. Brasil, ",
    // blank included.
    for (const Caso &c : {Caso{"", "", "Sete de Setembro", "100", "", "Sete de Setembro, 100"},
                          Caso{"APARTAMENTO", "R", "Sete de Setembro", "100", "AP 12",
                               "APARTAMENTO - R. Sete de Setembro, 100 - AP 12"},
                          Caso{"", "AV", "Brasil", "", "", "AV. Brasil, "}})
        EXPECT_EQ(fgMontaEnderecoImovel(QString::fromUtf8(c.tipo), QString::fromUtf8(c.tipoLog), QString::fromUtf8(c.log),
                                        QString::fromUtf8(c.num), QString::fromUtf8(c.comp)),
                  QString::fromUtf8(c.linha));
}

// Three rented properties, of which only 10 has a contract and a tenant. No search is made here,
// since most of these tests open a picker of their own.
class PickerDbTest : public ResultTreeDbTest
{
protected:
    void SetUp() override
    {
        ResultTreeDbTest::SetUp();
        rows().person(3).name("IVO INQUILINO");
        rows().contract(30).tenant(3).unit(10);
        rows().property(10).status(5).contract(30).street("RUA A");
        rows().property(11).status(5).street("RUA B");
        rows().property(12).status(5).street("RUA C");
    }
};

TEST_F(PickerDbTest, SendingFromATenantNodeSendsItsPropertyAndSelectsIt)
{
    busca();
    seleciona(10);
    // The tenants come first because property 10 has no administration contract here, and so no
    // owners group above them.
    QTreeWidgetItem *inquilinos = no(10)->child(0);
    ASSERT_EQ(inquilinos->text(0), QStringLiteral("Inquilinos"));
    window->trvImoveis->setCurrentItem(inquilinos->child(0));
    window->BT_ENVClick();
    // Sending from a node inside a group climbs to the property it belongs to and makes that the
    // current node.
    EXPECT_EQ(window->trvImoveis->currentItem(), no(10));
    ASSERT_EQ(window->ListaEnviados().size(), 1);
    EXPECT_EQ(window->ListaEnviados().front()->IsnImovel, 10);
    // The fixture sets only the street; the number 100 comes from the property builder.
    EXPECT_EQ(window->ListaEnviados().front()->Endereco, QStringLiteral("RUA A, 100"));
    EXPECT_EQ(window->ListaEnviados().front()->IsnContrato, 30);

    // Twice: the message, and the list as it was.
    window->BT_ENVClick();
    EXPECT_EQ(window->ListaEnviados().size(), 1);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Imóvel já enviado !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
}

TEST_F(PickerDbTest, ThreeSendsAndOkGiveTheThirdToASingleChoiceCaller)
{
    QWidget dono;
    TFR_LOCIMO picker(&dono);
    // Selection mode is set before ShowModal, as a caller would do it.
    picker.ModoSelecao = true;
    picker.DefineTitulo(QStringLiteral(" - Restrito a imóveis disponíveis"));
    // Two blanks before the dash: the text passed begins with one, and the window's own title
    // supplies the other.
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Imóveis  - Restrito a imóveis disponíveis"));
    quandoAberta(imoveis, [&] {
        picker.BT_ATU->click();
        // Sent as 11, 10, 12, which differs from the tree's order. Each one is made current first,
        // because the send works on the current node.
        for (int imo : {11, 10, 12}) {
            for (int i = 0; i < picker.trvImoveis->topLevelItemCount(); ++i)
                if (fgImovelNo(picker.trvImoveis->topLevelItem(i))->Isn == imo)
                    picker.trvImoveis->setCurrentItem(picker.trvImoveis->topLevelItem(i));
            picker.BT_ENV->click();
        }
        picker.BT_OK->click();
    });
    ASSERT_EQ(picker.ShowModal(), mrOk);
    auto enviados = picker.TomaResultado();
    ASSERT_EQ(enviados.size(), 3u);
    // All three come back, and a caller that wants a single property takes the last one sent.
    EXPECT_EQ(static_cast<TRegImo &>(*enviados.back()).IsnImovel, 12);
    EXPECT_EQ(static_cast<TRegImo &>(*enviados.back()).Endereco, QStringLiteral("RUA C, 100"));
}

TEST_F(PickerDbTest, AfterCancelTheCallerReadsNothing)
{
    // Registers the handler behind fgEscolheImoveis; TearDown clears it.
    fgRegistraFerramentasImoveis();
    QWidget dono;
    // The picker is created inside fgEscolheImoveis, so the test can reach it only through the
    // global. A property is sent before the cancel, which makes the empty result mean something.
    quandoAberta(imoveis, [] {
        FR_LOCIMO->BT_ATU->click();
        FR_LOCIMO->trvImoveis->setCurrentItem(FR_LOCIMO->trvImoveis->topLevelItem(0));
        FR_LOCIMO->BT_ENV->click();
        FR_LOCIMO->BT_CAN->click();
    });
    EXPECT_TRUE(fgEscolheImoveis({&dono, false}).empty());
}

TEST_F(PickerDbTest, OkWithoutEnviarGivesTheSelectedPropertyToTheCaller)
{
    fgRegistraFerramentasImoveis();
    QWidget dono;
    bool painelVisivel = false;
    quandoAberta(imoveis, [&] {
        FR_LOCIMO->BT_ATU->click();
        // Read while the picker is open and before anything is sent; after the call returns the
        // window would no longer be showing.
        painelVisivel = FR_LOCIMO->BT_OK->isVisible() && FR_LOCIMO->BT_OK->isEnabled();
        for (int i = 0; i < FR_LOCIMO->trvImoveis->topLevelItemCount(); ++i)
            if (fgImovelNo(FR_LOCIMO->trvImoveis->topLevelItem(i))->Isn == 11)
                FR_LOCIMO->trvImoveis->setCurrentItem(FR_LOCIMO->trvImoveis->topLevelItem(i));
        FR_LOCIMO->BT_OK->click();
    });
    const auto enviados = fgEscolheImoveis({&dono, false});
    EXPECT_TRUE(painelVisivel);
    ASSERT_EQ(enviados.size(), 1u);
    EXPECT_EQ(enviados.front()->Isn, 11);
    // Taking the selection through OK does not bring up the window that lists the sent items.
    EXPECT_FALSE(frmItemsEnviados && frmItemsEnviados->isVisible());
}

// The contract wizard's picker over the main window as it opens (not maximised, below the
// top of the screen): after the search the tree still shows ten rows.
TEST_F(PickerDbTest, APickerOverASmallMainWindowShowsTenRowsAfterItsSearch)
{
    fgRegistraFerramentasImoveis();
    QMainWindow principal;
    principal.addToolBar(QStringLiteral("Ferramentas"))->addAction(QStringLiteral("X"));
    principal.statusBar()->showMessage(QStringLiteral("pronto"));
    principal.setCentralWidget(new QWidget);
    principal.setGeometry(20, 150, 760, 420);
    principal.show();
    // Qt::Window makes it a top-level window in spite of its parent, like a dialog above the main
    // window.
    QWidget dono(&principal, Qt::Window);
    dono.setGeometry(60, 200, 600, 300);
    dono.show();
    int antes = 0, depois = 0, linhas = 0, linha = 0;
    quandoAberta(imoveis, [&] {
        antes = FR_LOCIMO->height();
        FR_LOCIMO->BT_ATU->click();
        // Lets pending layout and resize events run, so that the height measured is the one the
        // user would see after the search.
        QApplication::processEvents();
        depois = FR_LOCIMO->height();
        if (QTreeWidgetItem *primeiro = FR_LOCIMO->trvImoveis->topLevelItem(0))
            linha = FR_LOCIMO->trvImoveis->visualItemRect(primeiro).height();
        // This is the room for rows, not the rows present, as the fixture has only three
        // properties. A viewport of 200 pixels with rows of 18 gives 11. When the tree is empty
        // `linha` stays 0, which avoids the division and fails its own check below.
        linhas = linha > 0 ? FR_LOCIMO->trvImoveis->viewport()->height() / linha : 0;
        FR_LOCIMO->BT_CAN->click();
    });
    PedidoEscolhaImoveis pedido;
    pedido.dono = &dono;
    pedido.titulo = QStringLiteral(" - Restrito a imóveis disponíveis para o tipo de contrato em questão ");
    EXPECT_TRUE(fgEscolheImoveis(pedido).empty());
    // The search must not shrink the window.
    EXPECT_GE(depois, antes);
    EXPECT_GT(linha, 0);
    EXPECT_GE(linhas, 10);
}

TEST_F(PickerDbTest, TheReservationRecordsPropertyButtonReceivesThePropertiesSent)
{
    fgRegistraFerramentasImoveis();
    TfrmCadastroReservasImoveis reserva;
    quandoAberta(imoveis, [] {
        FR_LOCIMO->BT_ATU->click();
        // Positions 0 and 2 of the tree are properties 10 and 12; skipping 11 shows that only what
        // was sent arrives.
        for (int i : {0, 2}) {
            FR_LOCIMO->trvImoveis->setCurrentItem(FR_LOCIMO->trvImoveis->topLevelItem(i));
            FR_LOCIMO->BT_ENV->click();
        }
        FR_LOCIMO->BT_OK->click();
    });
    // Opens the picker and returns only once its OK has been pressed by the action queued above.
    reserva.spbIncluirImovel->click();
    ASSERT_EQ(reserva.Imoveis().size(), 2u);
    EXPECT_EQ(reserva.Imoveis()[0]->Isn, 10);
    EXPECT_EQ(reserva.Imoveis()[1]->Isn, 12);
    EXPECT_EQ(reserva.Imoveis()[1]->Logradouro, QStringLiteral("RUA C"));
}

TEST_F(PickerDbTest, AToolWalkingTheTreeSeesEachPropertyOnce)
{
    busca();
    seleciona(10);   // its groups hang below it now
    ASSERT_GT(no(10)->childCount(), 0);
    // The request carries the window, its tree and the count shown; toInt reads "000003" as 3.
    PedidoFerramentaImoveis pedido{window, window->trvImoveis, window->stxNumRegistros->text().toInt()};
    QList<int> vistos;
    for (clImovel *imovel : fgImoveisArvore(pedido.arvore))
        vistos << imovel->Isn;
    // Only the properties, in tree order: the group nodes under 10 and their leaves add nothing to
    // the walk.
    EXPECT_EQ(vistos, (QList<int>{10, 11, 12}));
    EXPECT_EQ(pedido.quantidade, 3);
}

} // namespace

namespace {

// Property 50 is the development with its owner company, 51 has the company without a development
// name, and 52 has neither.
TEST_F(ResultTreeDbTest, TheHiddenGridNamesTheCompanyThatOwnsTheDevelopment)
{
    rows().person(60).name("CONSTRUTORA HORIZONTE").legal();
    rows().property(50).set("IMO_TIP", 1).set("PES_ISN_PRO", 60).set("IMO_DES_EMP", "RESIDENCIAL SOL");
    rows().property(51).status(5).set("PES_ISN_PRO", 60);
    rows().property(52).status(5);
    busca();
    // locate moves the dataset to that row, and the text read next is of the current row; a failed
    // locate would leave the check reading another property.
    ASSERT_TRUE(window->QR_LOC.locate(QStringLiteral("IMO_ISN"), 51));
    EXPECT_EQ(window->QR_LOC.text(QStringLiteral("EmpresaProprietaria")), QStringLiteral("CONSTRUTORA HORIZONTE"));
    ASSERT_TRUE(window->QR_LOC.locate(QStringLiteral("IMO_ISN"), 52));
    // No owner gives an empty text. QString compares null and empty as equal, so either passes.
    EXPECT_EQ(window->QR_LOC.text(QStringLiteral("EmpresaProprietaria")), QString());
    EXPECT_EQ(window->QR_LOC.findField(QStringLiteral("EmpresaProprietaria"))->displayLabel(),
              QStringLiteral("Empresa proprietária"));
}

} // namespace

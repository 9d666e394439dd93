// The rent and sale contract search offscreen: its initial state and the reactions of its
// filter pages, the three tests of the tree, the folders filled once, the cancelled build,
// the date checks, "Enviar" and the picker the property search borrows.

#include "support/builders.h"
#include "support/pump_probe.h"
#include "support/window_fixture.h"

#include "contracts/contracts_registration.h"
#include "contracts/search/contract_search.h"
#include "core/dialogs/progress_dialog.h"
#include "core/nodes/node_classes.h"
#include "core/services/server_date.h"
#include "people/handover/people_tools.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/radio_group.h"
#include "properties/handover/contract_pickers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

namespace {

// Gives the labels of the direct children in tree order, so one list comparison checks both which
// folders a contract has and how they are sorted. Items inside the folders are not included.
QStringList filhosContrato(const QTreeWidgetItem *no)
{
    QStringList t;
    for (int i = 0; i < no->childCount(); ++i)
        t << no->child(i)->text(0);
    return t;
}

// Looks for a direct child by its exact label, accents included, and gives nullptr when none has
// it. Labels are compared as shown, so renaming a folder in the window means changing the tests
// that pass its name here.
QTreeWidgetItem *pasta(QTreeWidgetItem *no, const QString &texto)
{
    for (int i = 0; i < no->childCount(); ++i)
        if (no->child(i)->text(0) == texto)
            return no->child(i);
    return nullptr;
}

// The window is not opened in SetUp. Each test first inserts its rows, then calls open() or
// busca(), sets controls, presses BT_ATU and reads the tree, so the rows are there when the window
// reads the database.
class ContractSearchWindowDbTest : public WindowDbTest<TFR_CONCONLV>
{
protected:
    void SetUp() override
    {
        WindowDbTest::SetUp();
        // The two TAB_FIN rows give the purpose combo three entries, counting "< Todas >". The
        // TAB_PER row with key 1 is the twelve-month period that the readjustment test attaches to
        // its contracts.
        execAll({"INSERT INTO TAB_FIN (FIN_ISN, FIN_DES) VALUES (7, 'RESIDENCIAL'), (8, 'COMERCIAL')",
                 "INSERT INTO TAB_FIL (FIL_ISN, FIL_NOM) VALUES (3, 'Centro')",
                 "INSERT INTO TAB_MCO (MCO_ISN, MCO_DES) VALUES (6, 'JORNAL')",
                 "INSERT INTO TAB_PER (PER_ISN, PER_NOM, PER_NUM) VALUES (1, 'ANUAL', 12)"});
        // Time is set to noon on 15 March 2026. Tests that depend on today still derive their
        // dates from fgPegaDataServidor(), because this setting does not hold on every database.
        fixClocks(QDateTime(QDate(2026, 3, 15), QTime(12, 0)));
    }

    // The contract keys of the tree, in its order.
    QList<int> chavesArvore()
    {
        QList<int> out;
        // Only top-level items are visited. ContratoNo also resolves items below a contract to
        // that contract, so going deeper would list the same key several times.
        for (int i = 0; i < window->trvContratos->topLevelItemCount(); ++i)
            out << window->ContratoNo(window->trvContratos->topLevelItem(i))->Isn;
        return out;
    }
    // Finds the top-level item by contract key and gives nullptr when the search did not list it.
    // A new search rebuilds the tree, so look the item up again afterwards instead of keeping the
    // old pointer.
    QTreeWidgetItem *no(int conIsn)
    {
        for (int i = 0; i < window->trvContratos->topLevelItemCount(); ++i)
            if (window->ContratoNo(window->trvContratos->topLevelItem(i))->Isn == conIsn)
                return window->trvContratos->topLevelItem(i);
        return nullptr;
    }
    void busca()
    {
        // An open window is kept with the filters already set on it; otherwise it is opened now,
        // so rows inserted before this call are the ones it finds.
        if (!window)
            open();
        window->BT_ATU->click();
    }
    // An invalid date clears the field, which lets the tables of cases write {} for "no date". A
    // valid one is typed day first: QDate(2026, 2, 1) becomes 01/02/2026.
    void data(MaskEdit *e, const QDate &d) { e->setText(d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString()); }
};

} // namespace

// No search has run at this point, so the counter still shows zeros and every value comes from the
// opening of the window alone.
TEST_F(ContractSearchWindowDbTest, StartsWithThePartsInitialState)
{
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Consulta de Contratos de Locação"));
    EXPECT_EQ(FR_CONCONLV, window.data());
    // Index 1 is the choice without the renewal test. Index 0 turns that test on and changes the
    // status boxes, as RenewalChoiceLocksFiveStatusBoxes shows.
    EXPECT_EQ(window->rdgContratosARenovar->itemIndex(), 1);
    for (QCheckBox *c : {window->ckbElaboracao, window->ckbProposta, window->ckbAtivo, window->ckbRenegociado,
                         window->ckbCancelado, window->ckbRenovado})
        EXPECT_TRUE(c->isChecked()) << c->objectName().toStdString();
    EXPECT_FALSE(window->ckbEncerrado->isChecked());
    EXPECT_EQ(window->rdgTipoFianca->itemIndex(), 0);
    EXPECT_FALSE(window->cbbTipoCaucao->isVisible());
    EXPECT_FALSE(window->grbFiador->isEnabled());
    EXPECT_FALSE(window->grbValidade->isEnabled());
    EXPECT_FALSE(window->grbEmissao->isEnabled());
    // -1 means that no option is selected, which is why the group with the insurance dates stays
    // hidden just below.
    EXPECT_EQ(window->rgrSeguroInc->itemIndex(), -1);
    EXPECT_FALSE(window->grbDatasIncendio->isVisible());
    EXPECT_EQ(window->edGrupoImovel->text(), QStringLiteral("< TODOS >"));
    EXPECT_FALSE(window->pnBottom->isVisible());
    EXPECT_EQ(window->stxNumRegistros->text(), QStringLiteral("000000"));
    EXPECT_EQ(window->cbbFinalidade->currentText(), QStringLiteral("< Todas >"));
    EXPECT_EQ(window->cbbFinalidade->count(), 3);
    EXPECT_EQ(window->cbbBancos->currentText(), QStringLiteral("< Todos >"));
    EXPECT_EQ(window->cbbGerente->currentIndex(), 0);
    EXPECT_EQ(window->cbbFilialAdm->itemText(1), QStringLiteral("MATRIZ"));
    EXPECT_EQ(window->cbbFilialAdm->itemText(2), QStringLiteral("CENTRO"));
    EXPECT_EQ(window->cbbTiposPropaganda->currentText(), QStringLiteral("< Todos >"));
    // The "all" entries must read as -1, not 0, since a branch key of 0 is a real filter: it
    // selects the head office in the contract statement.
    const auto f = window->LeFiltros();
    EXPECT_EQ(f.finalidadeIsn, -1);
    EXPECT_EQ(f.filialAdmIsn, -1);
    EXPECT_EQ(f.gerenteIsn, -1);
}

// No help file goes with the program: no "Ajuda" button, and F1 does nothing.
TEST_F(ContractSearchWindowDbTest, OffersNoHelpAndF1IsSilent)
{
    open();
    EXPECT_FALSE(window->spbAjuda->isVisible());
    // The key goes to the window itself. Silence is then checked twice: the recorder holds no
    // message, and no modal widget has been left open.
    QTest::keyClick(window.data(), Qt::Key_F1);
    EXPECT_TRUE(recorder->empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ContractSearchWindowDbTest, TheInitialSearchListsTheSixStatusesOnly)
{
    // The key is 10 plus the status, so the keys found tell which statuses were let through:
    // status 4 is contract 14. Statuses 3, 6, 7 and 8 must be missing, and so must sale contract
    // 30.
    for (int sta = 0; sta <= 9; ++sta)
        rows().contract(10 + sta).status(sta).name(QStringLiteral("L-%1").arg(10 + sta));
    rows().contract(30).sale().name("V-030");
    busca();
    EXPECT_EQ(chavesArvore(), (QList<int>{10, 11, 12, 14, 15, 19}));   // statuses 0, 1, 2, 4, 5 and 9
    EXPECT_EQ(window->stxNumRegistros->text(), QStringLiteral("000006"));
}

// Renewal mode takes five boxes out of the user's hands and leaves "Ativo" and "Renovado" ticked
// and usable. Going back must restore the initial state, not just enable the boxes again.
TEST_F(ContractSearchWindowDbTest, RenewalChoiceLocksFiveStatusBoxes)
{
    open();
    window->rdgContratosARenovar->setItemIndex(0);
    for (QCheckBox *c : {window->ckbElaboracao, window->ckbCancelado, window->ckbProposta, window->ckbEncerrado,
                         window->ckbRenegociado}) {
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    }
    EXPECT_TRUE(window->ckbAtivo->isChecked() && window->ckbAtivo->isEnabled());
    EXPECT_TRUE(window->ckbRenovado->isChecked() && window->ckbRenovado->isEnabled());
    // The box is switched on by hand, against the lock, so that the way back has something to
    // undo. Without this step it would already be unticked and the check after the change would
    // prove nothing.
    window->ckbEncerrado->setEnabled(true);
    window->ckbEncerrado->setChecked(true);
    window->rdgContratosARenovar->setItemIndex(1);
    // Only four of the five locked boxes come back ticked. "Encerrado" is checked apart because it
    // is enabled again but stays unticked, as in the initial state.
    for (QCheckBox *c : {window->ckbElaboracao, window->ckbCancelado, window->ckbProposta, window->ckbRenegociado})
        EXPECT_TRUE(c->isChecked() && c->isEnabled()) << c->objectName().toStdString();
    EXPECT_FALSE(window->ckbEncerrado->isChecked());
    EXPECT_TRUE(window->ckbEncerrado->isEnabled());
}

TEST_F(ContractSearchWindowDbTest, StatusPopupTicksUnticksAndInverts)
{
    open();
    // The actions are found by object name and triggered directly, so the popup menu need not be
    // shown and its modal loop never starts.
    const auto acao = [&](const char *nome) { return window->findChild<QAction *>(QLatin1String(nome)); };
    // Inverting comes first, while the boxes are still mixed: "Encerrado" off and "Ativo" on. Each
    // must flip, which neither ticking all nor unticking all would give.
    acao("pmniInverterMarcacoes")->trigger();
    EXPECT_TRUE(window->ckbEncerrado->isChecked());
    EXPECT_FALSE(window->ckbAtivo->isChecked());
    acao("pmniMarcarTodos")->trigger();
    EXPECT_TRUE(window->ckbAtivo->isChecked() && window->ckbEncerrado->isChecked());
    acao("pmniDesmarcarTodos")->trigger();
    EXPECT_FALSE(window->ckbAtivo->isChecked() || window->ckbRenovado->isChecked());
}

// The cases run one after another on the same window, and their order matters. Item 5 leaves the
// groups as they were, so its expected values hold only because item 4 comes just before it.
TEST_F(ContractSearchWindowDbTest, GuaranteeAndInsuranceChoicesSetTheirGroups)
{
    open();
    const struct {
        int item;
        // In order: the guarantor group is enabled, the validity and issue groups are enabled, the
        // deposit combo is visible, and the guarantor's text survives the choice.
        bool fiador, validade, caucao, fiadorMantido;
    } casos[] = {
        {2, true, false, false, true},   // "Normal"
        {1, false, false, false, true},  // "Sem Fiança" keeps the guarantor's text
        {3, false, true, false, false},  // "Seguro Fiança"
        {4, false, true, false, false},  // "Carta Fiança"
        {5, false, true, true, false},   // "Caução" changes only the combo
        {0, false, false, false, false}, // "< Todos >"
    };
    // A Qt widget counts as visible only when all its parents are, so the page that holds the
    // deposit combo must be the current one before isVisible() can tell anything. The insurance
    // part below changes page for the same reason.
    window->pgcFiltros->setCurrentIndex(3);
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.item);
        // Both fields are filled again before each choice. Otherwise a field emptied by an earlier
        // case would look as if the current choice had cleared it.
        window->edFiador->setText(QStringLiteral("ANA"));
        data(window->medValidadeInicial, QDate(2026, 1, 1));
        window->rdgTipoFianca->setItemIndex(caso.item);
        EXPECT_EQ(window->grbFiador->isEnabled(), caso.fiador);
        EXPECT_EQ(window->grbValidade->isEnabled(), caso.validade);
        EXPECT_EQ(window->grbEmissao->isEnabled(), caso.validade);
        EXPECT_EQ(window->cbbTipoCaucao->isVisible(), caso.caucao);
        // The text must be gone for items 3, 4 and 0. Item 5 is exempted here because it touches
        // only the combo: its flag is false, yet "ANA" typed just before remains.
        EXPECT_EQ(window->edFiador->text().isEmpty(), !caso.fiadorMantido && caso.item != 5);
        // Items 0, 1 and 2 have no validity period, so the date typed above must be blanked. For
        // the other three the loop makes no claim about the date.
        if (caso.item != 3 && caso.item != 4 && caso.item != 5) {
            EXPECT_TRUE(window->medValidadeInicial->isBlank());
        }
    }
    window->pgcFiltros->setCurrentIndex(4);
    window->rgrSeguroInc->setItemIndex(0);
    EXPECT_TRUE(window->grbDatasIncendio->isVisible());
    data(window->medDatIniInc, QDate(2026, 1, 1));
    // The date is typed while the group is shown, so this step proves that leaving option 0 for
    // option 3 both hides the group and discards its content. A hidden date left in place could
    // still narrow the search.
    window->rgrSeguroInc->setItemIndex(3);
    EXPECT_FALSE(window->grbDatasIncendio->isVisible());
    EXPECT_TRUE(window->medDatIniInc->isBlank());
}

// Two periods are inverted at once to show the order of the checks. The last message recorded is
// the one about the proposal, so the search stops at the first bad period and does not go on to
// the approval dates.
TEST_F(ContractSearchWindowDbTest, InvertedPeriodsStopTheSearch)
{
    rows().contract(10);
    open();
    data(window->edDtPropIni, QDate(2026, 2, 1));
    data(window->edDtPropFim, QDate(2026, 1, 1));
    data(window->edDtAprovIni, QDate(2026, 2, 1));
    data(window->edDtAprovFim, QDate(2026, 1, 1));
    window->BT_ATU->click();
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Data inicial de proposta deve ser menor ou igual a data final."));
    EXPECT_EQ(recorder->last().caption, window->windowTitle());
    // Contract 10 is in the database, so an empty tree shows that the search did not run at all.
    EXPECT_EQ(window->trvContratos->topLevelItemCount(), 0);
    // Both proposal dates are now 1 February. Equal dates are accepted, and the next click
    // therefore gets as far as the approval pair and reports that one.
    data(window->edDtPropFim, QDate(2026, 2, 1));
    window->BT_ATU->click();
    EXPECT_EQ(recorder->last().text, QStringLiteral("Data inicial de entrega deve ser menor ou igual a data final."));
}

TEST_F(ContractSearchWindowDbTest, ReadjustmentAndEndDateTestsKeepTheContractsTheRulesAllow)
{
    const auto contrato = [&](int isn, int sta, const QDate &inicioCorrecao, const QDate &fim) {
        auto c = rows().contract(isn);
        // A missing end date is written as an explicit NULL, so the contract has no end at all
        // instead of whatever the row builder would fill in.
        c.status(sta).name(QStringLiteral("R-%1").arg(isn)).set("CON_DAT_FIM_CTR", fim.isValid() ? CellValue(fim) : CellValue());
        // The start date and the twelve-month period go in together, as the next readjustment is
        // derived from both. Contract 43 gets neither and so has no readjustment date to test.
        if (inicioCorrecao.isValid())
            c.set("CON_DAT_INI_COR", inicioCorrecao).set("PER_ISN", 1);
    };
    // Dates from the first day of the server's month (the clock stands still on SQLite only).
    const QDate hoje = fgPegaDataServidor();
    // Counting from day one keeps addMonths exact. From the 31st, Qt would shorten the result to
    // the last day of a shorter month and the limits below would shift.
    const QDate m = QDate(hoje.year(), hoje.month(), 1);
    // With March 2026 as the month, contract 40 starts on 10 May 2025, is readjusted on 10 May
    // 2026 and ends on 31 May 2026. Contract 41 is readjusted on 20 September 2026 and ends on 1
    // January 2027. Contract 42 has the same start as 40 but status 1, and ends on 1 May 2026.
    contrato(40, 2, m.addMonths(2).addYears(-1).addDays(9), m.addMonths(3).addDays(-1));
    contrato(41, 2, m.addMonths(6).addYears(-1).addDays(19), m.addMonths(10));
    contrato(42, 1, m.addMonths(2).addYears(-1).addDays(9), m.addMonths(2));
    contrato(43, 2, QDate(), QDate());
    open();
    // For March 2026, the first case asks for 1 April to 31 May and finds only contract 40,
    // readjusted on 10 May. Contract 42 shares that date, but its status keeps it out of every
    // readjustment case. End dates are inclusive: a limit of 31 May keeps 40, and a period
    // starting on 1 May keeps 42. Contract 43, with no dates, appears only when nothing is tested.
    const struct {
        const char *nome;
        QDate reajIni, reajFim, fimIni, fimFim;
        QList<int> chaves;
    } casos[] = {
        {"readjustment, both dates", m.addMonths(1), m.addMonths(3).addDays(-1), {}, {}, {40}},
        {"readjustment, first date", m.addMonths(1), {}, {}, {}, {40, 41}},
        {"readjustment, second date only", {}, m.addMonths(3).addDays(-1), {}, {}, {40}},
        {"readjustment, second date only, later", {}, m.addMonths(7), {}, {}, {40, 41}},
        {"end, first date", {}, {}, m.addMonths(2).addDays(5), {}, {40, 41}},
        {"end, second date", {}, {}, {}, m.addMonths(3).addDays(-1), {40, 42}},
        {"end, both dates", {}, {}, m.addMonths(2), m.addMonths(2).addDays(20), {42}},
        {"no test", {}, {}, {}, {}, {40, 41, 42, 43}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // All four fields are written in every round, empty ones too, so no limit from the
        // previous case stays behind in the shared window.
        data(window->medDatReajIni, caso.reajIni);
        data(window->medDatReajFim, caso.reajFim);
        data(window->medDatFimCtrIni, caso.fimIni);
        data(window->medDatFimCtrFim, caso.fimFim);
        window->BT_ATU->click();
        EXPECT_EQ(chavesArvore(), caso.chaves);
        EXPECT_EQ(window->stxNumRegistros->text(), QStringLiteral("%1").arg(caso.chaves.size(), 6, 10, QLatin1Char('0')));
    }
    // One more search with only the first readjustment date, because the table ended with no test
    // at all. The node of contract 41 must then carry its computed date, one year after the start:
    // 20 September 2026 for a start on 20 September 2025.
    data(window->medDatReajIni, m.addMonths(1));
    data(window->medDatReajFim, QDate());
    data(window->medDatFimCtrIni, QDate());
    data(window->medDatFimCtrFim, QDate());
    window->BT_ATU->click();
    EXPECT_EQ(window->ContratoNo(no(41))->ProximoReajuste.date(), m.addMonths(6).addDays(19));
}

TEST_F(ContractSearchWindowDbTest, RenewalKeepsContractsWhoseAccountsRunOut)
{
    // Adds one receivable account of 100 for each due date. Only the dates differ between the
    // contracts, so they decide the renewal test together with kind and status.
    const auto contas = [&](int con, std::initializer_list<QDate> vencimentos) {
        for (const QDate &d : vencimentos)
            rows().account().contract(con).receivable().due(d).value(Currency::fromUnits(100));
    };
    const QDate hoje = fgPegaDataServidor();
    const QDate m = QDate(hoje.year(), hoje.month(), 1);
    rows().contract(44).name("A-044");
    // With March 2026 as the month, contract 44 has dues on 1 and 28 February only, so nothing is
    // left to fall due and it is up for renewal. Contract 45 still has April and May and is left
    // out.
    contas(44, {m.addMonths(-1), m.addDays(-1)});
    rows().contract(45).name("A-045");
    contas(45, {m.addMonths(1), m.addMonths(2)});
    rows().contract(46).name("A-046").set("TCN_ISN", 4);
    // Contracts 46 and 47 are of kind 4 and differ only in how far their accounts reach. Dues up
    // to three months ahead still list 46, although 45 is refused with two; dues up to five months
    // ahead leave 47 out.
    contas(46, {m.addMonths(1), m.addMonths(2), m.addMonths(3)});
    rows().contract(47).name("A-047").set("TCN_ISN", 4);
    contas(47, {m.addMonths(1), m.addMonths(2), m.addMonths(3), m.addMonths(4), m.addMonths(5)});
    rows().contract(48).name("A-048").status(1);
    // Contract 48 has run out of accounts just like 44, but renewal mode unticks the box for
    // status 1, so it stays out until the mode is left.
    contas(48, {m.addDays(-1)});
    open();
    window->rdgContratosARenovar->setItemIndex(0);
    window->BT_ATU->click();
    EXPECT_EQ(chavesArvore(), (QList<int>{44, 46}));
    EXPECT_TRUE(window->spbRenovarContrato->isEnabled());
    EXPECT_TRUE(window->pmniRenovar->isEnabled());
    // Leaving renewal mode drops the account test and ticks the status boxes again, which brings
    // back 45, 47 and 48. The renewal button must be off after this search, since its list is not
    // limited to contracts due for renewal.
    window->rdgContratosARenovar->setItemIndex(1);
    window->BT_ATU->click();
    EXPECT_EQ(chavesArvore(), (QList<int>{44, 45, 46, 47, 48}));
    EXPECT_FALSE(window->spbRenovarContrato->isEnabled());
}

TEST_F(ContractSearchWindowDbTest, FoldersFillOnceOnSelectionOrExpansion)
{
    rows().person(1).name("ANA TITULAR");
    rows().person(2).name("BETO SEGUNDO");
    rows().person(3).name("CAIO FIADOR");
    rows().person(4).name("DORA DONA");
    // The owner is reached through the property: contract 12 rents property 100, which
    // administration contract 30 covers, and that contract belongs to person 4.
    rows().property(100).street("RUA A").adminContract(30).contract(12);
    rows().adminContract(30).status(2).owner(4).property(100);
    // Contract 12 has a second tenant entered with false, and the checks below expect only person
    // 1 under "Clientes". Its guarantee type 1 brings the "Fiadores" folder, which contract 13
    // with type 2 lacks.
    rows().contract(12).name("L-012").tenant(1).tenant(2, false).guarantor(3).unit(100).set("CON_TIP_FIA", 1);
    rows().contract(13).name("L-013").tenant(2).set("CON_TIP_FIA", 2);
    busca();
    ASSERT_EQ(chavesArvore(), (QList<int>{12, 13}));
    QTreeWidgetItem *n12 = no(12);
    QTreeWidgetItem *n13 = no(13);
    EXPECT_EQ(n12->text(0), QStringLiteral("L-012 - Situação: Ativo"));
    EXPECT_EQ(filhosContrato(n12), (QStringList{"Clientes", "Proprietários", "Imóveis", "Fiadores"}));
    EXPECT_EQ(filhosContrato(n13), (QStringList{"Clientes", "Proprietários", "Imóveis"}));
    EXPECT_EQ(pasta(n12, "Clientes")->childCount(), 0);

    {
        // Making an item current can cause Qt to open its closed parents, and that expansion would
        // fill the folders. Opening the contract beforehand with signals blocked leaves the
        // selection of the folder as the only event being tested.
        const QSignalBlocker quieto(window->trvContratos);   // open the contract without selecting it
        n13->setExpanded(true);
    }
    window->trvContratos->setCurrentItem(pasta(n13, "Clientes"));   // a folder loads nothing
    EXPECT_EQ(pasta(n13, "Clientes")->childCount(), 0);
    // Selecting the contract item fills its four folders in one go, so the checks that follow need
    // no further selection.
    window->trvContratos->setCurrentItem(n12);
    ASSERT_EQ(pasta(n12, "Clientes")->childCount(), 1);
    // An item below a contract answers two questions: ContratoNo gives the contract it hangs
    // under, while fgObjetoNo gives its own object, here person 1.
    EXPECT_EQ(window->ContratoNo(pasta(n12, "Clientes")->child(0)), window->ContratoNo(n12));
    EXPECT_EQ(fgObjetoNo(pasta(n12, "Clientes")->child(0))->Isn, 1);
    ASSERT_EQ(pasta(n12, "Fiadores")->childCount(), 1);
    EXPECT_EQ(fgObjetoNo(pasta(n12, "Fiadores")->child(0))->Isn, 3);
    ASSERT_EQ(pasta(n12, "Imóveis")->childCount(), 1);
    EXPECT_EQ(fgObjetoNo(pasta(n12, "Imóveis")->child(0))->Isn, 100);
    ASSERT_EQ(pasta(n12, "Proprietários")->childCount(), 1);
    EXPECT_EQ(fgObjetoNo(pasta(n12, "Proprietários")->child(0))->Isn, 4);

    // The selection has to leave contract 12 first, because setting the same current item again
    // emits no signal and the filling code would not be reached a second time.
    window->trvContratos->setCurrentItem(n13);
    window->trvContratos->setCurrentItem(n12);   // again: nothing doubled
    EXPECT_EQ(pasta(n12, "Clientes")->childCount(), 1);
    EXPECT_EQ(pasta(n12, "Imóveis")->childCount(), 1);

    // With no current item, the new search has no selection that could fill a folder, so the
    // content found later comes from the expansion.
    window->trvContratos->setCurrentItem(nullptr);
    window->BT_ATU->click();   // a new search: folders empty, and expanding fills them
    // The rebuilt tree has new items, so the earlier pointer must be replaced before it is used.
    // Expanding the item also makes it current.
    n13 = no(13);
    window->trvContratos->expandItem(n13);
    EXPECT_EQ(window->trvContratos->currentItem(), n13);
    ASSERT_EQ(pasta(n13, "Clientes")->childCount(), 1);
    EXPECT_EQ(fgObjetoNo(pasta(n13, "Clientes")->child(0))->Isn, 2);
    EXPECT_EQ(pasta(n13, "Imóveis")->childCount(), 0);
}

TEST_F(ContractSearchWindowDbTest, ACancelledBuildKeepsThePartialTree)
{
    for (int con = 1; con <= 6; ++con)
        rows().contract(con);
    busca();
    ASSERT_EQ(window->trvContratos->topLevelItemCount(), 6);
    // The progress window is created here, ahead of the build, so that the test can listen to its
    // bar before the first row is added.
    fgIniciaBarraProgresso(6, 0, 0, QString());
    // The slot runs inside the build itself, as soon as the bar reaches 3, so the click arrives
    // between two rows. Three of the six contracts are then in the tree, and the counter must
    // match them.
    QObject::connect(frmBarraDeProgresso->ggBarraDeProgresso, &QProgressBar::valueChanged, [](int v) {
        if (v == 3)
            frmBarraDeProgresso->btComando->click();   // the user's "Cancelar"
    });
    window->MontaArvore();
    EXPECT_EQ(window->trvContratos->topLevelItemCount(), 3);
    EXPECT_EQ(window->stxNumRegistros->text(), QStringLiteral("000003"));
    // The build must take the progress window down after a cancellation too, or the next search
    // would find a leftover one.
    EXPECT_EQ(frmBarraDeProgresso.data(), nullptr);
}

// A long search neither paints the tree nor turns the message pump at every row, and
// "Cancelar" pressed during it stops it within a tenth of a second (support/pump_probe.h).
TEST_F(ContractSearchWindowDbTest, ALongSearchPaintsTheTreeOnceAndTheProgressOnlyWhenThePumpTurns)
{
    constexpr int kLinhas = 200;
    for (int con = 1; con <= kLinhas; ++con)
        rows().contract(con);
    open();
    for (const CasoPreenchimento &c : kCasosPreenchimento) {
        SCOPED_TRACE(c.what);
        // The search runs inside the watcher, which observes the tree meanwhile and returns what
        // it saw. Window and rows are the same for every case; only the way of interrupting or
        // observing changes.
        const PreenchimentoVigiado r = fgVigiaPreenchimento(window->trvContratos, [this] { window->BT_ATU->click(); }, c);
        fgConferePreenchimento(c, r, kLinhas);
        // The counter is compared with the nodes really built, not with kLinhas, since a cancelled
        // case stops before all 200 rows are in.
        EXPECT_EQ(window->stxNumRegistros->text(), QString::number(r.nos).rightJustified(6, u'0'));
    }
}

TEST_F(ContractSearchWindowDbTest, SendingTwiceGivesTwoRecordsOfTheContract)
{
    rows().person(1).name("ANA");
    rows().contract(12).name("L-012").tenant(1);
    open();
    // The selection panel is switched on before the search, and after it both "Enviar" and OK must
    // be usable.
    window->MostraPainelSelecao(true);
    window->BT_ATU->click();
    EXPECT_TRUE(window->bbtEnviar->isEnabled());
    EXPECT_TRUE(window->bbtOK->isEnabled());
    QTreeWidgetItem *n12 = no(12);
    window->trvContratos->setCurrentItem(n12);
    window->bbtEnviar->click();
    // The first record was sent from the contract item, this one from a client below it. Both
    // stand for contract 12, and sending moves the selection back up to the contract. The client
    // item exists only because selecting the contract filled its folder.
    window->trvContratos->setCurrentItem(pasta(n12, "Clientes")->child(0));
    window->bbtEnviar->click();
    EXPECT_EQ(window->trvContratos->currentItem(), n12);
    ASSERT_EQ(window->ListaEnviados.size(), 2u);
    // Records are not merged by key: the same contract sent twice stays in the list twice, with
    // equal key and text.
    for (const auto &r : window->ListaEnviados) {
        EXPECT_EQ(r->CON_ISN, 12);
        EXPECT_EQ(r->Texto, QStringLiteral("L-012 - Situação: Ativo"));
    }
}

TEST_F(ContractSearchWindowDbTest, ThePropertySearchPicksTheLastRentContractSent)
{
    fgRegistraModuloContratos();
    rows().contract(12).name("L-012");
    rows().contract(13).name("L-013");
    rows().contract(14).name("T-014").set("TCN_ISN", 4);
    QWidget dono;
    QStringList titulo;
    QList<int> achados;
    // The picker call further down blocks in its own event loop, so the user's part is queued
    // first and runs once that loop turns. It reaches the window through FR_CONCONLV, since the
    // fixture has not opened one.
    QTimer::singleShot(0, [&] {
        TFR_CONCONLV *janela = FR_CONCONLV;
        ASSERT_NE(janela, nullptr);
        titulo << janela->windowTitle();
        janela->BT_ATU->click();
        for (int i = 0; i < janela->trvContratos->topLevelItemCount(); ++i)
            achados << janela->ContratoNo(janela->trvContratos->topLevelItem(i))->Isn;
        // Contract 13 is sent first and contract 12 last, against the tree order. The result 12
        // therefore shows that the last one sent wins, not the last one listed.
        janela->trvContratos->setCurrentItem(janela->trvContratos->topLevelItem(1));
        janela->bbtEnviar->click();
        janela->trvContratos->setCurrentItem(janela->trvContratos->topLevelItem(0));
        janela->bbtEnviar->click();
        janela->bbtOK->click();
    });
    PedidoEscolhaContrato pedido;
    pedido.dono = &dono;
    pedido.titulo = QStringLiteral(" - somente Contratos de Locação");
    // The condition is added to the search as it stands, hence the leading space and "And". It
    // keeps contract 14, of kind 4, out of the list.
    pedido.restricao = QStringLiteral(" And TCN_ISN = ") + QString::number(3);
    const auto escolhido = fgEscolheContrato(PickerContrato::Locacao, pedido);
    // Replaces the registered picker with an empty one, so later tests do not inherit it. It
    // stands before the assertions, which would skip it on failure.
    fgRegistraEscolhaContrato(PickerContrato::Locacao, {});
    ASSERT_TRUE(escolhido.has_value());
    EXPECT_EQ(escolhido->chave, 12);
    EXPECT_EQ(escolhido->texto, QStringLiteral("L-012 - Situação: Ativo"));
    EXPECT_EQ(titulo, QStringList{QStringLiteral("Consulta de Contratos de Locação - somente Contratos de Locação")});
    EXPECT_EQ(achados, (QList<int>{12, 13}));
    EXPECT_EQ(FR_CONCONLV, nullptr);
}

TEST_F(ContractSearchWindowDbTest, EscapeClosesThePickerWithNothingChosen)
{
    fgRegistraModuloContratos();
    QWidget dono;
    // Queued before the blocking picker call, as in the test above. The key goes to an edit field,
    // not to the window, to show that Escape closes the picker from wherever the user is typing.
    QTimer::singleShot(0, [] {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(FR_CONCONLV->edCliente, &esc);
    });
    PedidoEscolhaContrato pedido;
    pedido.dono = &dono;
    // Closing without a choice gives an empty optional, which the caller can tell apart from any
    // contract key.
    EXPECT_FALSE(fgEscolheContrato(PickerContrato::Locacao, pedido).has_value());
    fgRegistraEscolhaContrato(PickerContrato::Locacao, {});
}

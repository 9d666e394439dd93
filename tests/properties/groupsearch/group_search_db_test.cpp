// The group search offscreen: its filters, the tree of groups, units and exemptions, the
// buttons a selection enables, "Enviar" in picker mode, a cancelled tree and the delete of a
// group with its units and their exemptions.

#include "support/window_fixture.h"

#include "core/dialogs/progress_dialog.h"
#include "people/handover/property_group_picker.h"
#include "platform/ui/mask_edit.h"
#include "properties/groupsearch/group_search.h"
#include "properties/properties_registration.h"

#include <QComboBox>
#include <QTest>
#include <functional>
#include <QWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTest>
#include <QApplication>
#include <QTreeWidget>

namespace {

// Types the text key by key, accented letters too (the keys of a Brazilian keyboard).
void teclaTexto(QWidget *w, const QString &texto)
{
    // Each character goes out as a press and release whose key code is the upper-case Unicode
    // value and whose text is the character as written. For 'ã' that is code 0xC3, which equals
    // Qt::Key_Atilde, with the text "ã". So the edit receives lower case and any upper-casing is
    // left to it.
    for (QChar c : texto)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

// Seeds three groups, opens the search window with abre() and reads the tree back with grupos(). A
// test that needs several windows deletes each one before the next abre(), because TearDown frees
// only the window that janela holds at the end.
class GroupSearchDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        execAll({"INSERT INTO TAB_TPL (TPL_ISN, TPL_DES) VALUES (4, 'TAXA DE ADMINISTRAÇÃO'), (30, 'CONDOMINIO')"});
        rows().property(10).street("DAS FLORES");
        rows().property(11).street("DAS FLORES");
        rows().property(12).street("DO SOL");
        // ED. SOL (1) has units 10 and 11: the first is exempt from type 30, the second from 30
        // and 4. ED. LUA (2) has unit 12, exempt from 4, and RES. MAR (3) has no units. Two units
        // sharing type 30 in one group is what would list ED. SOL twice if the search did not
        // merge its matches.
        execAll({"INSERT INTO TAB_CND (CND_ISN, CND_DES, CND_NUM_END) VALUES (1, 'ED. SOL', 100), (2, 'ED. LUA', NULL), "
                 "(3, 'RES. MAR', NULL)",
                 "INSERT INTO TAB_IDC (IDC_ISN, CND_ISN, IMO_ISN) VALUES (1, 1, 10), (2, 1, 11), (3, 2, 12)",
                 "INSERT INTO TAB_ISE (ISE_ISN, IDC_ISN, TPL_ISN) VALUES (1, 1, 30), (2, 2, 30), (3, 2, 4), (4, 3, 4)"});
    }
    void TearDown() override
    {
        // Null when a loop has already deleted its window, and deleting null does nothing. The
        // window goes before the base class tears down, while what it may still use is there.
        delete janela.data();
        // Runs after each test, so that a picker registered by the hand-over test does not stay
        // registered for the tests that follow.
        fgRegistraEscolhaGrupoImovel({});
        DbTest::TearDown();
    }
    // modo 1 opens the window as a picker with its selection panel, 0 as a plain browser. Both are
    // set before show(), so the window is already in its mode when it appears.
    void abre(int modo = 0)
    {
        janela = new TfrmConsultaCondominio;
        janela->ModoSelecao = modo;
        janela->MostraPainelSelecao(modo == 1);
        janela->show();
    }
    // Keeps the order of the tree, so the comparisons check order too: ED. SOL is expected before
    // ED. LUA, which is key order and not alphabetical.
    QStringList grupos() const
    {
        QStringList out;
        for (int i = 0; i < janela->trvCondominios->topLevelItemCount(); ++i)
            out << janela->trvCondominios->topLevelItem(i)->text(0);
        return out;
    }
    // Looks the entry up by its stored key, not by its text. A failed ASSERT leaves only this
    // helper: the failure is recorded, but the calling test goes on with the combo unchanged.
    void escolhe(QComboBox *combo, int chave)
    {
        const int i = combo->findData(chave);
        ASSERT_GE(i, 0);
        combo->setCurrentIndex(i);
    }

    // A QPointer turns null once the window is destroyed, which is what lets both the loops and
    // TearDown delete it.
    QPointer<TfrmConsultaCondominio> janela;
};

} // namespace

// No help file goes with the program: no "Ajuda" button, and F1 does nothing.
TEST_F(GroupSearchDbTest, OffersNoHelpAndF1IsSilent)
{
    abre();
    EXPECT_FALSE(janela->spbAjuda->isVisible());
    QTest::keyClick(janela.data(), Qt::Key_F1);
    EXPECT_TRUE(recorder->empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Each case gets a fresh window, so no filter text or selection is carried over from the case
// before.
TEST_F(GroupSearchDbTest, FiltersFindEachGroupOnce)
{
    struct Caso
    {
        const char *nome;
        int encargo;
        const char *descricao;
        const char *numero;
        QStringList esperados;
    };
    // Type 30 matches exemptions 1 and 2, both in group 1, so one line is expected. Type 4 matches
    // exemptions 3 and 4, in groups 1 and 2, so two lines. Adding "ED. L" to type 4 leaves only
    // ED. LUA, which shows that filters combine with "and".
    const Caso casos[] = {
        {"nothing", 0, "", "", {"ED. SOL", "ED. LUA", "RES. MAR"}},
        {"entry type two units share", 30, "", "", {"ED. SOL"}},
        {"entry type of two groups", 4, "", "", {"ED. SOL", "ED. LUA"}},
        {"description", 0, "ED", "", {"ED. SOL", "ED. LUA"}},
        {"description and entry type", 4, "ED. L", "", {"ED. LUA"}},
        {"house number", 0, "", "100", {"ED. SOL"}},
        {"nothing found", 30, "RES", "", {}},
        // Typed text matches literally: '%' and '_' are no wild cards.
        {"description with a wild card", 0, "ED_", "", {}},
        {"description with a percent sign", 0, "%SOL", "", {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        abre();
        // An encargo of 0 means that the combo is left as it opens, with no filter by type.
        if (c.encargo)
            escolhe(janela->cbbTiposLancamento, c.encargo);
        janela->edDescricao->setText(QString::fromUtf8(c.descricao));
        janela->medNumero->setText(QString::fromUtf8(c.numero));
        janela->BT_ATUClick();
        EXPECT_EQ(grupos(), c.esperados);
        // The count is padded to six digits with zeros: 3 groups give "000003", and an empty
        // result gives "000000", not a blank.
        EXPECT_EQ(janela->stxNumRegistros->text(), QStringLiteral("%1").arg(c.esperados.size(), 6, 10, QLatin1Char('0')));
        EXPECT_EQ(janela->pmniImprimir->isEnabled(), !c.esperados.isEmpty());
        delete janela.data();
    }
}

// The description and the street typed (upper-cased as typed) find the group whatever the
// case and the accents typed or stored.
TEST_F(GroupSearchDbTest, NamesAreFoundWhateverTheCaseAndAccentsTypedOrStored)
{
    // The two rows cross the cases: group 4 is stored in mixed case with accents in both columns,
    // while group 5 has a name without accents and a street with them. A match therefore has to
    // fold both the typed and the stored side.
    execAll({"INSERT INTO TAB_CND (CND_ISN, CND_DES, CND_DES_LOG) VALUES (4, 'Edifício São Luís', 'Açaí'), "
             "(5, 'CONDOMINIO CONCEICAO', 'SÃO JOÃO')"});
    const struct { const char *descricao; const char *logradouro; QStringList esperados; } casos[] = {
        {"edifício são", "", {"Edifício São Luís"}},
        {"EDIFICIO SAO LUIS", "", {"Edifício São Luís"}},
        {"condomínio conceição", "", {"CONDOMINIO CONCEICAO"}},
        {"", "acai", {"Edifício São Luís"}},
        {"", "AÇAÍ", {"Edifício São Luís"}},
        {"", "sao joão", {"CONDOMINIO CONCEICAO"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.descricao) + "|" + c.logradouro);
        abre();
        // The text is typed here instead of set, so it passes through the edit's own key handling,
        // which setText() would skip.
        janela->edDescricao->setFocus();
        teclaTexto(janela->edDescricao, QString::fromUtf8(c.descricao));
        janela->edNomeLog->setFocus();
        teclaTexto(janela->edNomeLog, QString::fromUtf8(c.logradouro));
        janela->BT_ATU->click();
        EXPECT_EQ(grupos(), c.esperados);
        delete janela.data();
    }
}

// The levels are group, "Imóveis:" heading, unit, "Isento de:" heading, exemption. A node's
// children are read only after it has been selected, since selection can rebuild them.
TEST_F(GroupSearchDbTest, TheTreeShowsUnitsAndExemptionsAndOnlyAGroupCanBeDeleted)
{
    abre();
    janela->BT_ATUClick();
    ASSERT_EQ(grupos().size(), 3);
    QTreeWidget *t = janela->trvCondominios;
    EXPECT_FALSE(janela->BT_EXC->isEnabled());

    QTreeWidgetItem *sol = t->topLevelItem(0);
    t->setCurrentItem(sol);
    EXPECT_TRUE(janela->BT_EXC->isEnabled());
    EXPECT_TRUE(janela->pmniExcluir->isEnabled());
    ASSERT_EQ(sol->childCount(), 1);
    QTreeWidgetItem *imoveis = sol->child(0);
    EXPECT_EQ(imoveis->text(0), QStringLiteral("Imóveis:"));
    ASSERT_EQ(imoveis->childCount(), 2);
    // The second unit is used because it has two exemptions, types 30 and 4, while the first has
    // just one.
    QTreeWidgetItem *unidade = imoveis->child(1);

    t->setCurrentItem(unidade);
    ASSERT_EQ(unidade->childCount(), 1);
    QTreeWidgetItem *isento = unidade->child(0);
    EXPECT_EQ(isento->text(0), QStringLiteral("Isento de:"));
    QStringList isencoes;
    for (int i = 0; i < isento->childCount(); ++i)
        isencoes << isento->child(i)->text(0);
    // Sorted because the order of the exemptions is not part of what is checked, only which ones
    // are there.
    isencoes.sort();
    EXPECT_EQ(isencoes, (QStringList{QStringLiteral("CONDOMINIO"), QStringLiteral("TAXA DE ADMINISTRAÇÃO")}));

    // Selecting a group rebuilds its nodes: each node is looked up after the step before.
    struct Caso
    {
        const char *nome;
        // A function rather than a stored pointer: selecting the group in the first case destroys
        // the nodes below it, and pointers taken before would dangle.
        std::function<QTreeWidgetItem *()> no;
        bool exclui;
    };
    const Caso casos[] = {{"group", [t] { return t->topLevelItem(0); }, true},
                          {"units heading", [t] { return t->topLevelItem(0)->child(0); }, false},
                          {"unit", [t] { return t->topLevelItem(0)->child(0)->child(1); }, false},
                          {"exemptions heading", [t] { return t->topLevelItem(0)->child(0)->child(1)->child(0); }, false},
                          {"exemption", [t] { return t->topLevelItem(0)->child(0)->child(1)->child(0)->child(0); }, false}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QTreeWidgetItem *no = c.no();
        ASSERT_NE(no, nullptr);
        t->setCurrentItem(no);
        // Editing is open for a node of any level, while deleting follows c.exclui, true for the
        // group alone. The button and the menu item have to agree.
        EXPECT_TRUE(janela->BT_EDT->isEnabled());
        EXPECT_EQ(janela->BT_EXC->isEnabled(), c.exclui);
        EXPECT_EQ(janela->pmniExcluir->isEnabled(), c.exclui);
    }

    // A unit selected: Ctrl+Del does nothing, nothing is asked.
    t->setCurrentItem(t->topLevelItem(0)->child(0)->child(1));
    // Called directly, past the disabled button, so the handler's own check of the selected level
    // is what stops the deletion.
    janela->BT_EXCClick();
    EXPECT_TRUE(recorder->empty());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_IDC"), "3");
}

TEST_F(GroupSearchDbTest, DeletingAGroupTakesItsUnitsAndTheirExemptions)
{
    abre();
    janela->BT_ATUClick();
    janela->trvCondominios->setCurrentItem(janela->trvCondominios->topLevelItem(0));
    // The answer is queued before the call because the question is asked and answered inside it.
    // "No" has to leave all three groups in the table.
    recorder->answers = {ui::Answer::No};
    janela->BT_EXCClick();
    EXPECT_EQ(recorder->last().text, QStringLiteral("Deseja realmente excluir condomínio ?"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CND"), "3");

    recorder->answers = {ui::Answer::Yes};
    janela->BT_EXCClick();
    // Group 1 takes units 1 and 2 with it, and through them exemptions 1 to 3. Unit 3 and
    // exemption 4 belong to group 2 and stay.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CND WHERE CND_ISN = 1"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_IDC WHERE CND_ISN = 1"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_ISE"), "1");   // only the other group's
    // No new search is run after the deletion, so the handler itself has to take the group out of
    // the tree.
    EXPECT_EQ(grupos(), (QStringList{QStringLiteral("ED. LUA"), QStringLiteral("RES. MAR")}));
}

TEST_F(GroupSearchDbTest, AFailingDeleteKeepsUnitsAndExemptionsAndIsShown)
{
    // The trigger makes the database refuse the deletion of a group. PostgreSQL needs a separate
    // function for it, while SQLite takes RAISE(ABORT) in the trigger body.
    if (backend() == Backend::Postgres)
        execAll({"CREATE FUNCTION TST_RECUSA() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'recusado'; END $$ "
                 "LANGUAGE plpgsql",
                 "CREATE TRIGGER TRG_CND_RECUSA BEFORE DELETE ON TAB_CND FOR EACH ROW EXECUTE FUNCTION TST_RECUSA()"});
    else
        exec(QStringLiteral("CREATE TRIGGER TRG_CND_RECUSA BEFORE DELETE ON TAB_CND "
                            "BEGIN SELECT RAISE(ABORT, 'recusado'); END"));
    abre();
    janela->BT_ATUClick();
    janela->trvCondominios->setCurrentItem(janela->trvCondominios->topLevelItem(0));
    recorder->answers = {ui::Answer::Yes};
    janela->BT_EXCClick();
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    EXPECT_TRUE(recorder->last().text.contains(QStringLiteral("recusado"))) << recorder->last().text.toStdString();
    // The counts 3, 3 and 4 are those seeded in SetUp: units or exemptions removed before the
    // group was refused have to be back, so the deletion is all or nothing.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CND"), "3");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_IDC"), "3");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_ISE"), "4");
    EXPECT_EQ(grupos().size(), 3);
}

TEST_F(GroupSearchDbTest, ACancelledTreeKeepsTheGroupsShownAndTheirCount)
{
    abre();
    // "Cancelar" pressed while the first group is added: the second update sees it.
    QTimer::singleShot(0, [] { gCancelouBarraProgresso = true; });
    // No event loop runs before this call, so the timer fires only when the search itself
    // processes events.
    janela->BT_ATUClick();
    EXPECT_EQ(grupos(), (QStringList{QStringLiteral("ED. SOL"), QStringLiteral("ED. LUA")}));
    // The count follows the groups shown, 2, and not the 3 that the search found.
    EXPECT_EQ(janela->stxNumRegistros->text(), QStringLiteral("000002"));
    EXPECT_TRUE(frmBarraDeProgresso.isNull() || !frmBarraDeProgresso->isVisible());
}

// No group is selected in these cases: the button depends on the mode and on the search having
// found something. The description matters only where pesquisa is true.
TEST_F(GroupSearchDbTest, EnviarOnlyInPickerModeAfterASearchThatFoundGroups)
{
    struct Caso
    {
        const char *nome;
        int modo;
        bool pesquisa;
        const char *descricao;
        bool habilitado;
    };
    const Caso casos[] = {{"picker before a search", 1, false, "", false},
                          {"picker, groups found", 1, true, "", true},
                          {"picker, nothing found", 1, true, "XYZ", false},
                          {"browser, groups found", 0, true, "", false}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        abre(c.modo);
        janela->edDescricao->setText(QString::fromUtf8(c.descricao));
        if (c.pesquisa)
            janela->BT_ATUClick();
        EXPECT_EQ(janela->BT_ENV->isEnabled(), c.habilitado);
        delete janela.data();
    }
}

TEST_F(GroupSearchDbTest, ThePeopleHandOverGetsTheLastGroupSent)
{
    fgRegistraFerramentasImoveis();
    // Queued beforehand because fgEscolheGrupoImovel() returns only after the picker closes. The
    // steps run while it is open and end with BT_OK, which lets the call return.
    QTimer::singleShot(0, [] {
        auto *w = frmConsultaCondominio;
        // A failed ASSERT leaves only the lambda, not the test around it.
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->BT_ENV->isVisible());
        w->BT_ATUClick();
        // Index 2 is RES. MAR and index 1 is ED. LUA. The second send replaces the first, so the
        // result is group 2, and the later click on a unit must not change it.
        w->trvCondominios->setCurrentItem(w->trvCondominios->topLevelItem(2));
        w->BT_ENV->click();
        w->trvCondominios->setCurrentItem(w->trvCondominios->topLevelItem(1));
        w->BT_ENV->click();
        // A unit is not sent.
        w->trvCondominios->setCurrentItem(w->trvCondominios->topLevelItem(1)->child(0)->child(0));
        w->BT_ENV->click();
        w->BT_OK->click();
    });
    QWidget dono;
    dono.show();
    const auto escolhido = fgEscolheGrupoImovel(&dono);
    ASSERT_TRUE(escolhido.has_value());
    EXPECT_EQ(escolhido->CndIsn, 2);
    EXPECT_EQ(escolhido->Nome, QStringLiteral("ED. LUA"));
    // The global pointer has to be null again after the call, so no picker window is left behind.
    EXPECT_EQ(frmConsultaCondominio, nullptr);
}

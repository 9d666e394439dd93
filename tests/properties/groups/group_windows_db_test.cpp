// The group and condominium record windows offscreen: the units and exemptions a group
// window lists and saves, its two save buttons, a group that cannot be loaded; the
// condominium window's view mode, its value copied into the linked properties and its phone
// boxes.

#include "support/window_fixture.h"

#include "core/forms/entry_types.h"
#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "people/reservations/reservation_pickers.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/radio_group.h"
#include "properties/groups/condominium_window.h"
#include "properties/groups/group_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Both windows are driven through their buttons and fields, and the tables are then read to see
// what was stored. The fixtures insert the rows first, open the window through abre, which sets
// the key and the operation before showing it, and delete it before the base fixture is torn down.
// What a user would pick in another dialog comes from lists in the group fixture that a test fills
// before the click. Messages land in the recorder, and a question takes its reply from the
// recorder's answers, which must be set before the click that asks.
std::shared_ptr<clImovel> imovel(int isn, const char *logradouro, const char *numero)
{
    auto i = std::make_shared<clImovel>();
    i->Isn = isn;
    i->Status = 4;
    i->TipoLogradouro = QStringLiteral("R");
    i->Logradouro = QString::fromUtf8(logradouro);
    i->Numero = QString::fromUtf8(numero);
    i->TipoImovel = QStringLiteral("APARTAMENTO");
    i->Bairro = QStringLiteral("CENTRO");
    return i;
}

// Takes column 0 of the top-level items in display order, so one comparison checks texts, order
// and count together.
QStringList textos(const QTreeWidget *lista)
{
    QStringList out;
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        out << lista->topLevelItem(i)->text(0);
    return out;
}

class GroupWindowDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        execAll({"INSERT INTO TAB_TPL (TPL_ISN, TPL_DES) VALUES (4, 'TAXA DE ADMINISTRAÇÃO'), (30, 'CONDOMINIO')"});
        // These rows back the property keys used in the tests; the alteration test reads unit 10
        // from here, while the picks use objects built by imovel().
        rows().property(10).street("DAS FLORES");
        rows().property(11).street("DAS FLORES");
        // The list is read when the window asks, not when the hook is registered, so a test can
        // change escolhidos between two clicks.
        fgRegistraEscolhaImoveis([this](const PedidoEscolhaImoveis &) { return escolhidos; });
    }
    void TearDown() override
    {
        // The hook holds this fixture's address; left registered, it would point to a destroyed
        // object once the test ends.
        fgRegistraEscolhaImoveis({});
        // The QPointer turns null if the window is already gone, and deleting null does nothing.
        delete janela.data();
        DbTest::TearDown();
    }
    void abre(int isn, int operacao)
    {
        janela = new TfrmCadastroCondominio;
        // A key of -1 means a new group; an existing key is loaded by IniciaOperacao, so it has to
        // be set before that call.
        janela->IsnGrupo = isn;
        janela->IniciaOperacao(operacao);
        // Stands in for the entry-type dialog. New objects are built on each call because the
        // unique_ptrs pass to the caller. Inside the loop isn is the entry type from encargos and
        // hides the group key that abre received.
        janela->EscolheEncargos = [this](QWidget *) {
            std::vector<std::unique_ptr<TRegistroEnviado>> r;
            for (const auto &[isn, descricao] : encargos)
                r.push_back(std::make_unique<TRegLancamento>(isn, 0, descricao));
            return r;
        };
        janela->show();
    }

    // Shared pointers let the same pick be handed over again on a later click, as the removal test
    // does.
    std::vector<std::shared_ptr<clImovel>> escolhidos;
    std::vector<std::pair<int, QString>> encargos;
    QPointer<TfrmCadastroCondominio> janela;
};

} // namespace

TEST_F(GroupWindowDbTest, AUnitAlreadyListedIsNotAddedTwiceAndARemovedOneComesBackAsNew)
{
    // Operation 0 is an inclusion and 1 an alteration, as the texts of lbTipoOperacao show.
    abre(-1, 0);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Cadastro de Grupos de Imóveis"));
    EXPECT_EQ(janela->lbTipoOperacao->text(), QStringLiteral("Inclusão"));
    EXPECT_TRUE(janela->bbtGravar->isEnabled());
    // Duplicates are tried in two ways: property 10 twice in one pick, then property 11 again in a
    // second pick. Four picks leave two units.
    escolhidos = {imovel(10, "DAS FLORES", "12"), imovel(10, "DAS FLORES", "12"), imovel(11, "DAS FLORES", "14")};
    janela->sbtLocalizaImovel->click();
    escolhidos = {imovel(11, "DAS FLORES", "14")};
    janela->sbtLocalizaImovel->click();
    ASSERT_EQ(janela->lsvImoveis->topLevelItemCount(), 2);
    EXPECT_TRUE(janela->lsvImoveis->topLevelItem(0)->text(0).startsWith(QStringLiteral("APARTAMENTO - R. DAS FLORES, 12 - CENTRO")))
        << janela->lsvImoveis->topLevelItem(0)->text(0).toStdString();
    EXPECT_TRUE(janela->lsvImoveis->topLevelItem(1)->text(0).startsWith(QStringLiteral("APARTAMENTO - R. DAS FLORES, 14")));
    EXPECT_EQ(janela->Grupo->Imoveis.size(), 2u);

    // Exemptions of the selected unit, each entry type once.
    EXPECT_FALSE(janela->spbIncluiEncargo->isEnabled());
    // Exemptions belong to one unit, so the button stays disabled until a unit is selected. Item 1
    // is property 11.
    janela->lsvImoveis->setCurrentItem(janela->lsvImoveis->topLevelItem(1));
    EXPECT_TRUE(janela->spbIncluiEncargo->isEnabled());
    encargos = {{30, QStringLiteral("CONDOMINIO")}, {30, QStringLiteral("CONDOMINIO")}};
    janela->spbIncluiEncargo->click();
    EXPECT_EQ(textos(janela->lsvEncargos), QStringList{QStringLiteral("CONDOMINIO")});

    // The unit removed is asked about first; then it can be picked again as a new unit.
    recorder->answers = {ui::Answer::Yes};
    janela->sbtExcluiImovel->click();
    EXPECT_EQ(recorder->last().text, QStringLiteral("Confirma exclusão do imóvel selecionado ?"));
    EXPECT_EQ(janela->lsvImoveis->topLevelItemCount(), 1);
    // The one exemption belonged to the removed unit, and the unit left has none.
    EXPECT_TRUE(janela->lsvEncargos->topLevelItemCount() == 0);
    // escolhidos still holds property 11. The duplicate check must pass over the removed unit, or
    // it could not be picked again.
    janela->sbtLocalizaImovel->click();
    EXPECT_EQ(janela->lsvImoveis->topLevelItemCount(), 2);
    // Removal leaves the object in the group: property 10, the removed 11 and the new 11 make
    // three, though the list shows two.
    EXPECT_EQ(janela->Grupo->Imoveis.size(), 3u);

    // Typed key by key, since the change to capitals is checked on typed input.
    QTest::keyClicks(janela->edDescricao, "ed. sol");
    EXPECT_EQ(janela->edDescricao->text(), QStringLiteral("ED. SOL"));
    janela->bbtOk->click();
    EXPECT_EQ(janela->result(), QDialog::Accepted);
    EXPECT_EQ(scalar("SELECT CND_DES FROM TAB_CND"), QStringLiteral("ED. SOL"));
    // Three units in memory but two rows: the one removed before it was ever saved is not written.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_IDC"), "2");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_ISE"), "0");   // it went with the removed unit
}

TEST_F(GroupWindowDbTest, OkSavesAGroupWithoutUnitsWhileGravarRefusesIt)
{
    abre(-1, 0);
    // The description is checked before the units, so the empty window complains about the
    // description first.
    janela->bbtGravar->click();
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Campo \"Descrição\" é obrigatório !!"));
    janela->edDescricao->setText(QStringLiteral("ED. VAZIO"));
    janela->bbtGravar->click();
    EXPECT_EQ(recorder->last().text, QStringLiteral("é necessário informar pelo menos um imóvel !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
    // Neither refusal may leave a half-saved group behind.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CND"), "0");
    EXPECT_TRUE(janela->isVisible());

    // "&Gravar" with a unit saves and starts the next group.
    escolhidos = {imovel(10, "DAS FLORES", "12")};
    // The description from the refused attempt is still in the window, so a unit is all that is
    // lacking.
    janela->sbtLocalizaImovel->click();
    janela->bbtGravar->click();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CND"), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_IDC WHERE CND_ISN = 1"), "1");
    EXPECT_TRUE(janela->edDescricao->text().isEmpty());
    EXPECT_EQ(janela->lsvImoveis->topLevelItemCount(), 0);
    // The key has to return to -1; if it stayed at 1, the next save would change the group just
    // stored instead of adding one.
    EXPECT_EQ(janela->IsnGrupo, -1);

    janela->edDescricao->setText(QStringLiteral("ED. SEM UNIDADES"));
    // OK does not ask for a unit, unlike Gravar, so the group is stored with its description
    // alone.
    janela->bbtOk->click();
    EXPECT_EQ(janela->result(), QDialog::Accepted);
    EXPECT_EQ(scalar("SELECT CND_DES FROM TAB_CND WHERE CND_ISN = 2"), QStringLiteral("ED. SEM UNIDADES"));
    // Address fields left blank must be stored as NULL, not as zero.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CND WHERE CND_ISN = 2 AND CND_COD_LOC IS NULL AND CND_NUM_CEP IS NULL"), "1");
}

TEST_F(GroupWindowDbTest, AnAlterationListsTheUnitsAndSelectsTheFirst)
{
    // The rows chain by key: exemption 1 belongs to unit row 1, which ties property 10 to group 3.
    execAll({"INSERT INTO TAB_CND (CND_ISN, CND_DES) VALUES (3, 'ED. LUA')",
             "INSERT INTO TAB_IDC (IDC_ISN, CND_ISN, IMO_ISN) VALUES (1, 3, 10)",
             "INSERT INTO TAB_ISE (ISE_ISN, IDC_ISN, TPL_ISN) VALUES (1, 1, 4)"});
    abre(3, 1);
    EXPECT_EQ(janela->lbTipoOperacao->text(), QStringLiteral("Alteração"));
    // Gravar saves and begins another group, so it is offered for inclusions and disabled in an
    // alteration.
    EXPECT_FALSE(janela->bbtGravar->isEnabled());
    EXPECT_EQ(janela->edDescricao->text(), QStringLiteral("ED. LUA"));
    EXPECT_EQ(janela->lsvImoveis->topLevelItemCount(), 1);
    // The test has selected nothing yet, so a filled exemption list proves that the load selected
    // the first unit.
    EXPECT_EQ(textos(janela->lsvEncargos), QStringList{QStringLiteral("TAXA DE ADMINISTRAÇÃO")});

    // Removing an exemption asks for confirmation too, so the reply is set before the click.
    recorder->answers = {ui::Answer::Yes};
    janela->lsvEncargos->setCurrentItem(janela->lsvEncargos->topLevelItem(0));
    janela->spbExcluiEncargo->click();
    janela->bbtOk->click();
    EXPECT_EQ(janela->result(), QDialog::Accepted);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_ISE"), "0");
    // The unit's row must outlive the removal of its exemption.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_IDC"), "1");
}

TEST_F(GroupWindowDbTest, AFailedGroupLoadIsShownAndTheWindowClosesWithCancel)
{
    // No group has key 42, so the load inside IniciaOperacao fails before abre shows the window.
    abre(42, 1);
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    // abre still calls show() after the failed load, so the closing comes later from the event
    // loop and has to be waited for.
    QTRY_VERIFY(!janela->isVisible());
    EXPECT_EQ(janela->result(), QDialog::Rejected);
    // A failed load leaves no group object behind, so code that uses Grupo after one has to expect
    // null.
    EXPECT_EQ(janela->Grupo, nullptr);
}

namespace {

// Two properties are linked to condominium 1 and a third is not, so a copied value can be checked
// both where it must arrive and where it must not.
class CondominiumWindowDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        rows().person(7).name("ADM PREDIAL LTDA");
        // The stored reference type 2 is the second choice of the radio group, item index 1: the
        // table counts from 1 and the control from 0.
        exec("INSERT INTO TAB_CDM (CDM_ISN, CDM_NOM, PES_ISN, CDM_VAL, CDM_TIP_REF) VALUES (1, 'COND. SOL', 7, 500, 2)");
        // 450 and 480 differ from the condominium's own 500, so the sum of 930 shows whether the
        // linked values were touched.
        rows().property(10).set("CDM_ISN", 1).set("IMO_VAL_CDM", Currency::fromUnits(450));
        rows().property(11).set("CDM_ISN", 1).set("IMO_VAL_CDM", Currency::fromUnits(480));
        rows().property(12).set("IMO_VAL_CDM", Currency::fromUnits(100));
    }
    void TearDown() override
    {
        // The flag is global and one test turns it on; left on, the garbage tax box would show up
        // in the view test.
        gPr3TipTaxLixoSeparadoCond = false;
        delete janela.data();
        DbTest::TearDown();
    }
    void abre(int isn, int operacao)
    {
        janela = new TfrmCadastroCondominios;
        janela->IsnCondominio = isn;
        janela->IniciaOperacao(operacao);
        janela->show();
    }
    // Selects the old content first so that the typed text replaces it, and uses key events so
    // that the box's own input rules apply.
    void digita(QLineEdit *e, const QString &texto)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
    }
    QString valores() { return scalar("SELECT SUM(IMO_VAL_CDM) FROM TAB_IMO WHERE CDM_ISN = 1"); }

    QPointer<TfrmCadastroCondominios> janela;
};

} // namespace

TEST_F(CondominiumWindowDbTest, TheViewModeCannotBeEditedAndOkClosesWithoutSaving)
{
    abre(1, opVisualizacao);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Cadastro de Condomínios"));
    EXPECT_EQ(janela->stxOperacao->text(), QStringLiteral("VISUALIZAÇÃO"));
    // The name is not in the condominium's row; it comes from person 7 through PES_ISN.
    EXPECT_EQ(janela->medQuemAdm->text(), QStringLiteral("ADM PREDIAL LTDA"));
    EXPECT_EQ(janela->DBEdit1->text(), QStringLiteral("COND. SOL"));
    EXPECT_FALSE(janela->bbtGravar->isEnabled());
    EXPECT_FALSE(janela->pnDados->isEnabled());
    EXPECT_FALSE(janela->DBEdit1->isEnabled());
    EXPECT_EQ(janela->dbrgrMesReferencia->itemIndex(), 1);
    // A disabled widget ignores key events, so the X must not arrive.
    QTest::keyClicks(janela->DBEdit1, "X");
    EXPECT_EQ(janela->DBEdit1->text(), QStringLiteral("COND. SOL"));
    janela->bbtOk->click();
    // OK counts as accepted in view mode as well, so callers cannot read Accepted as proof that
    // something was saved.
    EXPECT_EQ(janela->result(), QDialog::Accepted);
    EXPECT_EQ(scalar("SELECT CDM_NOM FROM TAB_CDM WHERE CDM_ISN = 1"), QStringLiteral("COND. SOL"));
    // isVisibleTo asks whether the box would show with its window. The window is closed by now, so
    // isVisible would be false in either case.
    EXPECT_FALSE(janela->DBEdit5->isVisibleTo(janela));   // the garbage tax is not kept apart
}

TEST_F(CondominiumWindowDbTest, ANewValueGoesToTheLinkedPropertiesOnlyWhenTheUserAgrees)
{
    abre(1, opAlteracao);
    EXPECT_EQ(janela->stxOperacao->text(), QStringLiteral("ALTERAÇÃO"));
    digita(janela->DBEdit3, QStringLiteral("520,00"));
    // Saying No holds back the copy alone: the condominium still takes 520, while the linked
    // values stay at 450 + 480 = 930.
    recorder->answers = {ui::Answer::No};
    janela->bbtOk->click();
    EXPECT_EQ(janela->result(), QDialog::Accepted);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Houve alteração no valor do condomínio. Deseja atualizar os valores de "
                                                    "condomínio dos imóveis vinculados?"));
    EXPECT_TRUE(recorder->last().question);
    EXPECT_EQ(scalar("SELECT CDM_VAL FROM TAB_CDM WHERE CDM_ISN = 1").toDouble(), 520.0);
    EXPECT_EQ(valores().toDouble(), 930.0);
    // abre overwrites the pointer, and TearDown deletes just the last window, so this one has to
    // go first.
    delete janela.data();

    abre(1, opAlteracao);
    digita(janela->DBEdit3, QStringLiteral("610,50"));
    recorder->answers = {ui::Answer::Yes};
    janela->bbtOk->click();
    EXPECT_EQ(recorder->last().text, QStringLiteral("Valores de condominio atualizados com sucesso !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atualização OK"));
    // Two linked properties at 610.50 each make 1221.00.
    EXPECT_EQ(valores().toDouble(), 1221.0);
    // Property 12 has no condominium, so its 100 must survive the update.
    EXPECT_EQ(scalar("SELECT IMO_VAL_CDM FROM TAB_IMO WHERE IMO_ISN = 12").toDouble(), 100.0);
}

TEST_F(CondominiumWindowDbTest, AFailedUpdateOfTheLinkedPropertiesIsShown)
{
    abre(1, opAlteracao);
    digita(janela->DBEdit3, QStringLiteral("700,00"));
    // The table is renamed after the window has loaded, so that the copy to the properties fails
    // while TAB_CDM can still be written.
    exec("ALTER TABLE TAB_IMO RENAME TO TAB_IMO_FORA");
    recorder->answers = {ui::Answer::Yes};
    janela->bbtOk->click();
    // Renamed back at once, so that the database has its usual table again when the test ends.
    exec("ALTER TABLE TAB_IMO_FORA RENAME TO TAB_IMO");
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error) << recorder->last().text.toStdString();
    EXPECT_NE(recorder->last().text, QStringLiteral("Valores de condominio atualizados com sucesso !!"));
    // The condominium's save is not undone when the copy fails, so the two values can differ
    // afterwards.
    EXPECT_EQ(scalar("SELECT CDM_VAL FROM TAB_CDM WHERE CDM_ISN = 1").toDouble(), 700.0);   // stays saved
}

TEST_F(CondominiumWindowDbTest, AnInclusionTakesANewKeyThePickedManagerAndGravarStartsAnother)
{
    // Set before the window is opened, because the window decides by this flag whether DBEdit5 is
    // shown.
    gPr3TipTaxLixoSeparadoCond = true;
    abre(-1, opInclusao);
    EXPECT_EQ(janela->stxOperacao->text(), QStringLiteral("INCLUSAO"));
    EXPECT_TRUE(janela->DBEdit5->isVisibleTo(janela));
    janela->bbtOk->click();
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Campo 'Nome' é obrigatório!"));
    EXPECT_TRUE(janela->isVisible());
    // The single row is the fixture's own; the refused save added none.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CDM"), "1");
    digita(janela->DBEdit1, QStringLiteral("cond. lua"));
    janela->medQuemAdm->setText(QStringLiteral("ADM PREDIAL LTDA"));
    // The manager's key travels in the Tag property beside the visible name. The save takes
    // PES_ISN from it, so setting the text alone would not link the person.
    janela->medQuemAdm->setProperty("Tag", 7);
    janela->dbrgrMesRefPgto->setItemIndex(1);
    janela->bbtGravar->click();
    EXPECT_EQ(scalar("SELECT CDM_NOM FROM TAB_CDM WHERE CDM_ISN = 2"), QStringLiteral("COND. LUA"));
    EXPECT_EQ(scalar("SELECT PES_ISN FROM TAB_CDM WHERE CDM_ISN = 2"), "7");
    // Item index 1 is stored as 2, the same shift as for the other reference type.
    EXPECT_EQ(scalar("SELECT CDM_TIP_REF_PGTO FROM TAB_CDM WHERE CDM_ISN = 2"), "2");
    EXPECT_EQ(janela->IsnCondominio, -1);
    EXPECT_TRUE(janela->DBEdit1->text().isEmpty());
    EXPECT_TRUE(janela->medQuemAdm->text().isEmpty());
    // Clearing must reset the key as well as the text, or the next save would still link the old
    // manager.
    janela->spbLimpaProprietarioClick();
    EXPECT_EQ(janela->medQuemAdm->property("Tag").toInt(), 0);
}

TEST_F(CondominiumWindowDbTest, ThePhoneBoxesDropLetters)
{
    abre(1, opAlteracao);
    for (MaskEdit *fone : {janela->DBEdit7, janela->DBEdit8, janela->DBEdit9}) {
        fone->setFocus();
        // Starts typing at the first position of the mask, wherever the focus change has left the
        // cursor.
        fone->home(false);
        QTest::keyClicks(fone, "12a3b4c5678d90");
        // Of the 14 keys sent, a, b, c and d are dropped and the ten digits remain in order.
        // Trimming removes blanks at the ends, and the object name tells which box failed.
        EXPECT_EQ(fone->text().trimmed(), QStringLiteral("1234567890")) << fone->objectName().toStdString();
    }
}

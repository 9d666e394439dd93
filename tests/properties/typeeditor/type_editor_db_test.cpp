// The type and characteristic editor, offscreen: the panel applied into the tree, the
// exclusion marks with their usage questions, and what "&Gravar e Sair" writes or refuses.

#include "support/db_fixture.h"
#include "support/recorder.h"

#include "core/forms/object_lists.h"
#include "core/services/query_pool.h"
#include "platform/ui/radio_group.h"
#include "properties/characteristics/characteristic_definitions.h"
#include "properties/characteristics/characteristic_nodes.h"
#include "properties/images/shared_images.h"
#include "properties/typeeditor/descriptive_dialogs.h"
#include "properties/typeeditor/type_editor.h"
#include "core/services/session.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QMenu>
#include <QTreeWidget>
#include <memory>

namespace {

// Drives the editor over a small seeded database and checks node states, recorded messages and
// table rows. A test selects a node, answers the panel, applies it into the node or marks it for
// exclusion, and then saves with bbtGravarSairClick or leaves. Until that save, included
// characteristics and exclusion marks live in the tree alone; deleting an allowed value is
// different and reaches its table at once. Selection matters throughout, because the panel, the
// inclusion and the marks act on the current node. Questions take their replies from
// recorder->answers, which must be filled before the call that asks.
class TypeEditorDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // CASA has QUARTOS, a quantity with three children, and PISO, a descriptive one with two
        // allowed values. LOJA and SALA have one VITRINE each. Property 10 uses CASA and the value
        // MADEIRA, and property 11 uses SALA, which leaves LOJA as the type that can be deleted.
        // The highest CAR_ISN is 7, so the tests find new characteristics with CAR_ISN > 7.
        execAll({"INSERT INTO TAB_TIM (TIM_ISN, TIM_DES, TIM_DES_ABR) VALUES (1, 'CASA', 'CS'), (2, 'LOJA', 'LJ'), "
                 "(3, 'SALA', 'SL')",
                 "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (1, 'QUARTOS'), (2, 'SUITE'), (3, 'PISO'), "
                 "(4, 'ARMARIO'), (5, 'VITRINE'), (6, 'VARANDA')",
                 "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_ISN_PAI, CAR_TIP, CAR_TIP_ANU_ALU, CAR_TIP_OBR_CAD, "
                 "CAR_TIP_OBR_VIS, CAR_TIP_CMD, CAR_TIP_TRANS_PALM) VALUES "
                 "(1, 1, 1, NULL, 2, 1, 0, 0, 1, 0), (2, 1, 3, NULL, 3, 0, 0, 0, 0, 0), "
                 "(3, 1, 2, 1, 1, 0, 0, 0, 0, 0), (4, 1, 4, 1, 1, 0, 0, 0, 0, 0), (5, 1, 6, 1, 1, 0, 0, 0, 0, 0), "
                 "(6, 2, 5, NULL, 1, 0, 0, 0, 0, 0), (7, 3, 5, NULL, 1, 0, 0, 0, 0, 0)",
                 "INSERT INTO TAB_DCA (DCA_ISN, CAR_ISN, DCA_DES) VALUES (1, 2, 'MADEIRA'), (2, 2, 'CERAMICA')",
                 "INSERT INTO TAB_IMO (IMO_ISN, TIM_ISN) VALUES (10, 1), (11, 3)",
                 "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, DCA_ISN) VALUES (1, 10, 2, 1)"});
        fgIniciaImagensImoveis();
        // The editor reads its tree while it is built, so the rows must already be in the tables.
        dono = std::make_unique<QWidget>();
        editor = std::make_unique<TfrmTipoCaracImoveis>(dono.get());
    }
    void TearDown() override
    {
        // The editor goes before its parent widget. In the other order the parent would delete its
        // child and the unique_ptr would then delete it a second time.
        editor.reset();
        dono.reset();
        fgFinalizaImagensImoveis();
        // Counted once the editor is gone, so a query it took from the pool and did not give back
        // fails the test that caused it.
        EXPECT_EQ(fgQueriesEmUso(), 0);
        DbTest::TearDown();
    }
    // Finds a node by its texts, one level per name, and stops at the first empty name: no("CASA",
    // "QUARTOS") gives the characteristic, no("CASA") the type. It compares the text shown at the
    // moment, so an applied node is found under its new name, and it returns null when nothing
    // matches.
    QTreeWidgetItem *no(const QString &tipo, const QString &carac = QString(), const QString &filho = QString())
    {
        QTreeWidget *t = editor->trvTipoImoCarac;
        for (int i = 0; i < t->topLevelItemCount(); ++i) {
            QTreeWidgetItem *n = t->topLevelItem(i);
            if (n->text(0) != tipo)
                continue;
            if (carac.isEmpty())
                return n;
            for (int j = 0; j < n->childCount(); ++j) {
                QTreeWidgetItem *c = n->child(j);
                if (c->text(0) != carac)
                    continue;
                if (filho.isEmpty())
                    return c;
                for (int k = 0; k < c->childCount(); ++k)
                    if (c->child(k)->text(0) == filho)
                        return c->child(k);
            }
        }
        return nullptr;
    }
    void seleciona(QTreeWidgetItem *n)
    {
        // ASSERT leaves this helper alone, not the test that called it, so a null node is reported
        // here and the caller goes on with the previous selection.
        ASSERT_NE(n, nullptr);
        editor->trvTipoImoCarac->setCurrentItem(n);
        // The panel is filled by an explicit call, so that it shows the new node whether or not
        // the change of current item does so by itself.
        editor->fgMostraPropriedadesCarac();
    }
    // Answers every switch of the panel but rent advertising, and picks the descriptive.
    void preenche(const QString &descritivo)
    {
        editor->cbbDescricaoCarac->setCurrentIndex(editor->cbbDescricaoCarac->findText(descritivo));
        // Item 0 of these switches is stored as 1 and item 1 as 0, so a characteristic filled here
        // is saved with CAR_TIP_OBR_CAD 1, CAR_TIP_OBR_VIS 0 and CAR_TIP_CMD 0.
        editor->rdgObrCad->setItemIndex(0);
        editor->rdgObrVis->setItemIndex(1);
        editor->rdgSeComodo->setItemIndex(1);
        editor->rdgTransPalm->setItemIndex(1);
    }
    std::unique_ptr<QWidget> dono;
    std::unique_ptr<TfrmTipoCaracImoveis> editor;
};

TEST_F(TypeEditorDbTest, TreeShowsTypesCharacteristicsAndChildren)
{
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Configuração de Tipos de imóveis / Características"));
    ASSERT_EQ(editor->trvTipoImoCarac->topLevelItemCount(), 3);
    ASSERT_NE(no("CASA", "QUARTOS", "SUITE"), nullptr);
    EXPECT_EQ(no("CASA", "QUARTOS")->childCount(), 3);
    seleciona(no("CASA"));
    // The editor is not shown in this test, so isVisible() would be false for every widget;
    // isVisibleTo asks whether the panel would appear along with the editor.
    EXPECT_FALSE(editor->pnCarac->isVisibleTo(editor.get()));
    EXPECT_TRUE(editor->mniImprimirFicha->isEnabled());
    EXPECT_TRUE(editor->mniExcluirTipo->isEnabled());
    EXPECT_FALSE(editor->mniReativarTipo->isEnabled());
    EXPECT_FALSE(editor->mniExcluirCarac->isEnabled());
    seleciona(no("CASA", "QUARTOS"));
    EXPECT_TRUE(editor->pnCarac->isVisibleTo(editor.get()));
    // The caption ends in a blank, and the comparison is exact.
    EXPECT_EQ(editor->lbDescTipoCarac->text(), QStringLiteral("Característica do tipo Quantitativa "));
    EXPECT_EQ(editor->cbbDescricaoCarac->currentText(), QStringLiteral("QUARTOS"));
    // QUARTOS is seeded with CAR_TIP_CMD 1, which the switch shows as item 0.
    EXPECT_EQ(editor->rdgSeComodo->itemIndex(), 0);
    EXPECT_FALSE(editor->mniImprimirFicha->isEnabled());
    seleciona(no("CASA", "QUARTOS", "SUITE"));
    EXPECT_EQ(editor->lbDescTipoCarac->text(), QStringLiteral("Característica do tipo \"Sim/Não\" "));
    // A characteristic below another one has no rent advertising answer and takes no children of
    // its own.
    EXPECT_FALSE(editor->rdgUtilAnuAlu->isVisibleTo(editor.get()));
    EXPECT_FALSE(editor->mniAdicionarCarac->isEnabled());
    seleciona(no("CASA", "PISO"));
    EXPECT_EQ(editor->lsbValoresDesc->count(), 2);
}

TEST_F(TypeEditorDbTest, ChildOfAQuantityAppliesWithoutTheRentAnswerWhileATopLevelOneCannot)
{
    seleciona(no("CASA", "QUARTOS"));
    // The new node goes under the current one and becomes current itself, with a provisional text
    // until the panel is applied. The argument ends up in CAR_TIP, as the saved row shows.
    QTreeWidgetItem *filho = editor->fgIncluiCaracArvore(1);
    ASSERT_NE(filho, nullptr);
    EXPECT_EQ(filho->text(0), QStringLiteral("XXXXX"));
    preenche(QStringLiteral("ARMARIO"));
    EXPECT_TRUE(editor->fgAplicaPropriedadesCarac());
    EXPECT_EQ(filho->text(0), QStringLiteral("ARMARIO"));
    EXPECT_EQ(fgEstadoNo(filho), gIndiceStatusPreenchido);

    // The same answers that were enough for the child are refused directly under a type, where the
    // rent answer is required.
    seleciona(no("LOJA"));
    QTreeWidgetItem *topo = editor->fgIncluiCaracArvore(1);
    preenche(QStringLiteral("VARANDA"));
    recorder->clear();
    EXPECT_FALSE(editor->fgAplicaPropriedadesCarac());
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Informe se a característica é utilizada ou não para anúncio de aluguel !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
    // The refusal kept the other answers, so this one alone completes the panel.
    editor->rdgUtilAnuAlu->setItemIndex(0);
    EXPECT_TRUE(editor->fgAplicaPropriedadesCarac());
    EXPECT_EQ(topo->text(0), QStringLiteral("VARANDA"));

    editor->bbtGravarSairClick();
    EXPECT_EQ(editor->ModalResult(), mrOk);
    // In order: type CASA, parent QUARTOS, the kind passed on inclusion, then the three switches
    // as preenche answered them. The CAR_ISN condition leaves out the seeded ARMARIO, which has
    // the same descriptive and the same parent.
    EXPECT_EQ(rowsText("SELECT TIM_ISN, CAR_ISN_PAI, CAR_TIP, CAR_TIP_OBR_CAD, CAR_TIP_OBR_VIS, CAR_TIP_CMD FROM TAB_CAR "
                       "WHERE DSC_ISN = 4 AND CAR_ISN > 7"),
              "1,1,1,1,0,0");
    // A characteristic directly under a type is stored with no parent, and item 0 of the rent
    // switch as 1.
    EXPECT_EQ(rowsText("SELECT TIM_ISN, CAR_ISN_PAI, CAR_TIP_ANU_ALU FROM TAB_CAR WHERE DSC_ISN = 6 AND CAR_ISN > 7"),
              "2,null,1");
}

TEST_F(TypeEditorDbTest, RefusalsOfTheEmptyPanelComeInOrder)
{
    seleciona(no("LOJA"));
    editor->fgIncluiCaracArvore(2);
    struct Caso
    {
        std::function<void()> responde;
        QString mensagem;
    };
    // The cases build on one another: each gives one more answer and expects the complaint about
    // the next one missing. They cannot be reordered or run alone.
    const Caso casos[] = {
        {[] {}, QStringLiteral("Informe uma descrição para a característica !!")},
        {[this] { editor->cbbDescricaoCarac->setCurrentIndex(0); }, QStringLiteral("Informe se a característica é utilizada ou não para anúncio de aluguel !!")},
        {[this] { editor->rdgUtilAnuAlu->setItemIndex(1); }, QStringLiteral("Informe se a característica é ou não obrigatória p/Cadastro !!")},
        {[this] { editor->rdgObrCad->setItemIndex(1); }, QStringLiteral("Informe se a característica é ou não obrigatória p/Vistoria !!")},
        {[this] { editor->rdgObrVis->setItemIndex(1); }, QStringLiteral("Informe se a característica é ou não cômodo !!")},
        {[this] { editor->rdgSeComodo->setItemIndex(1); }, QStringLiteral("Informe se a característica deve ou não ser transportada para o Tessapo !!")},
    };
    for (const Caso &c : casos) {
        c.responde();
        // Cleared on each round, so a message left by the previous case cannot pass for this one.
        recorder->clear();
        EXPECT_FALSE(editor->fgAplicaPropriedadesCarac());
        ASSERT_FALSE(recorder->empty());
        EXPECT_EQ(recorder->last().text, c.mensagem);
    }
    editor->rdgTransPalm->setItemIndex(0);
    // The letter is dropped and the digits are joined, so "1a2" is applied as 12.
    editor->medQtdMaxima->setText(QStringLiteral("1a2"));
    EXPECT_TRUE(editor->fgAplicaPropriedadesCarac());
    // The applied values are read from the object behind the node, since nothing has been saved
    // yet.
    auto *carac = dynamic_cast<clTipoImoCarac *>(fgObjetoItem(editor->trvTipoImoCarac->currentItem()));
    ASSERT_NE(carac, nullptr);
    EXPECT_EQ(carac->CAR_VAL_MAX.toPlain(0), QStringLiteral("12"));
    EXPECT_EQ(carac->CAR_TIP_TRANS_PALM, 1);
}

TEST_F(TypeEditorDbTest, ExcludingAParentStopsAtTheChildAnsweredNo)
{
    // Every child is in use, so each is asked about; the parent is not.
    execAll({"INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_TIP_CON) VALUES (2, 10, 4, 1), (3, 10, 3, 1), (4, 10, 5, 1)"});
    QTreeWidgetItem *pai = no("CASA", "QUARTOS");
    seleciona(pai);
    // Two answers for three children: the Yes marks the first, the No ends the walk and the third
    // is not asked about. As all three are in use, the result does not depend on their order in
    // the tree.
    recorder->answers = {ui::Answer::Yes, ui::Answer::No};
    editor->fgMarcaExclusaoCarac(true);
    // The No spares the remaining children but does not take back the marks already set on the
    // parent and the first child.
    EXPECT_EQ(fgEstadoNo(pai), gIndiceStatusExcluido);
    EXPECT_EQ(fgEstadoNo(pai->child(0)), gIndiceStatusExcluido);
    EXPECT_EQ(fgEstadoNo(pai->child(1)), kSemEstado);
    EXPECT_EQ(fgEstadoNo(pai->child(2)), kSemEstado);
    EXPECT_TRUE(editor->mniReativarCarac->isEnabled());
    // Reactivating the parent also clears the child that was marked with it.
    editor->fgMarcaExclusaoCarac(false);
    EXPECT_EQ(fgEstadoNo(pai), kSemEstado);
    EXPECT_EQ(fgEstadoNo(pai->child(0)), kSemEstado);
}

TEST_F(TypeEditorDbTest, TypeMarkedExcludedIsDeletedWithItsCharacteristics)
{
    seleciona(no("LOJA"));
    editor->fgMarcaExclusaoTipo(true);
    EXPECT_EQ(fgEstadoNo(no("LOJA")), gIndiceStatusExcluido);
    // The mark on the type is passed down to its characteristics at once, before anything is
    // saved.
    EXPECT_EQ(fgEstadoNo(no("LOJA", "VITRINE")), gIndiceStatusExcluido);
    EXPECT_TRUE(editor->mniReativarTipo->isEnabled());
    recorder->clear();
    editor->bbtGravarSairClick();
    EXPECT_EQ(editor->ModalResult(), mrOk);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_TIM WHERE TIM_ISN = 2"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CAR WHERE TIM_ISN = 2"), "0");
    // One of the seven seeded characteristics is gone, so the deletion kept to LOJA.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CAR"), "6");
}

TEST_F(TypeEditorDbTest, TypeInUseIsRefusedAndTheEditorKeepsItsChanges)
{
    seleciona(no("SALA"));
    // Marking a type in use is allowed; property 11 makes the save refuse it.
    editor->fgMarcaExclusaoTipo(true);
    recorder->clear();
    editor->bbtGravarSairClick();
    EXPECT_NE(editor->ModalResult(), mrOk);
    EXPECT_FALSE(recorder->empty());
    // The mark outlives the refusal, so the user can reactivate the type and save again.
    EXPECT_EQ(fgEstadoNo(no("SALA")), gIndiceStatusExcluido);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CAR WHERE TIM_ISN = 3"), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_TIM"), "3");
}

TEST_F(TypeEditorDbTest, NeverAppliedCharacteristicIsRefusedAndNothingIsSaved)
{
    seleciona(no("CASA"));
    editor->fgIncluiCaracArvore(4);
    // LOJA could be deleted on its own. It is marked to show that one characteristic never applied
    // holds back the whole save, the valid deletion included.
    seleciona(no("LOJA"));
    editor->fgMarcaExclusaoTipo(true);
    recorder->clear();
    editor->bbtGravarSairClick();
    EXPECT_NE(editor->ModalResult(), mrOk);
    ASSERT_FALSE(recorder->empty());
    EXPECT_TRUE(recorder->last().text.contains(QStringLiteral("XXXXX")));
    EXPECT_TRUE(recorder->last().text.contains(QStringLiteral("CASA")));
    // LOJA was the last node selected; the refusal moves the selection to the node that needs
    // attention.
    EXPECT_EQ(editor->trvTipoImoCarac->currentItem()->text(0), QStringLiteral("XXXXX"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CAR"), "7");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_TIM"), "3");
}

TEST_F(TypeEditorDbTest, AllowedValueInUseIsRefusedAndAnUnusedOneGoesAtOnce)
{
    seleciona(no("CASA", "PISO"));
    ASSERT_EQ(editor->lsbValoresDesc->count(), 2);
    const auto linha = [this](const QString &texto) {
        // value(0) gives null instead of failing when no line has the text.
        return editor->lsbValoresDesc->findItems(texto, Qt::MatchExactly).value(0);
    };
    editor->lsbValoresDesc->setCurrentItem(linha(QStringLiteral("MADEIRA")));
    // The user agrees, but property 10 has this value, so the row and the line both stay.
    recorder->answers = {ui::Answer::Yes};
    editor->spbExcluiDescClick();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_DCA WHERE DCA_ISN = 1"), "1");
    EXPECT_EQ(editor->lsbValoresDesc->count(), 2);
    EXPECT_TRUE(recorder->last().text.contains(QStringLiteral("em uso")));

    editor->lsbValoresDesc->setCurrentItem(linha(QStringLiteral("CERAMICA")));
    // After the No the same line is still current, which is why the second click below needs no
    // new selection.
    recorder->answers = {ui::Answer::No};
    editor->spbExcluiDescClick();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_DCA"), "2");
    recorder->answers = {ui::Answer::Yes};
    editor->spbExcluiDescClick();
    EXPECT_EQ(editor->lsbValoresDesc->count(), 1);
    // Leaving without saving does not bring CERAMICA back: its row went when the question was
    // answered, not with the tree.
    editor->bbtSairSemGravarClick();
    EXPECT_EQ(rowsText("SELECT DCA_ISN FROM TAB_DCA"), "1");
}

} // namespace

namespace {

// No help file goes with the program: the tree's menu offers no "&Ajuda", and F1 does nothing.
TEST_F(TypeEditorDbTest, TheMenuOffersNoHelpAndF1IsSilent)
{
    editor->show();
    QStringList itens;
    // Hidden actions are left out, since what counts is what the user can see in the menu.
    for (QAction *a : editor->pmnArvore->actions())
        if (a->isVisible())
            itens << a->text();
    EXPECT_FALSE(itens.contains(QStringLiteral("&Ajuda"))) << itens.join(u'|').toStdString();
    QTest::keyClick(editor->trvTipoImoCarac, Qt::Key_F1);
    // F1 must bring up neither a message, which the recorder would hold, nor a modal window.
    EXPECT_TRUE(recorder->empty());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The print item waits for the user to select a type: the tree's first node, current when
// the tree first takes the focus, is not a selection.
TEST_F(TypeEditorDbTest, ThePrintItemStartsDisabledAndFollowsTheTypeTheUserClicks)
{
    struct Passo
    {
        const char *passo;
        QString tipo, carac;
        bool habilitado;
    };
    std::vector<bool> vistos;
    // ShowModal does not return until the editor closes, so the steps are queued first and run
    // inside its event loop. What they see is collected in `vistos` and compared after it returns.
    QTimer::singleShot(0, editor.get(), [&] {
        QTreeWidget *arvore = editor->trvTipoImoCarac;
        // Focus arriving by Tab makes the first node current without any click, the case in which
        // the item must stay disabled.
        arvore->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        vistos.push_back(editor->mniImprimirFicha->isEnabled());
        for (const Passo &p : {Passo{"a type clicked", QStringLiteral("LOJA"), {}, true},
                               Passo{"a characteristic clicked", QStringLiteral("CASA"), QStringLiteral("QUARTOS"), false},
                               Passo{"a type again", QStringLiteral("SALA"), {}, true}}) {
            QTreeWidgetItem *n = no(p.tipo, p.carac);
            // A node under a collapsed parent has no rectangle on screen, and the click would miss
            // it.
            if (!p.carac.isEmpty())
                arvore->expandItem(n->parent());
            QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, arvore->visualItemRect(n).center());
            vistos.push_back(editor->mniImprimirFicha->isEnabled());
        }
        // Ends the modal loop; without it ShowModal would not return and the test would hang.
        editor->bbtSairSemGravar->click();
    });
    editor->ShowModal();
    EXPECT_EQ(vistos, (std::vector<bool>{false, true, false, true}));
}

TEST_F(TypeEditorDbTest, EscapeLeavesWithoutSaving)
{
    seleciona(no("LOJA"));
    // LOJA is free to be deleted, so the type would vanish if Escape saved.
    editor->fgMarcaExclusaoTipo(true);
    editor->show();
    QTest::keyClick(editor->trvTipoImoCarac, Qt::Key_Escape);
    EXPECT_EQ(editor->ModalResult(), mrCancel);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_TIM"), "3");
}

} // namespace

namespace {

// Values collected by the values dialog join the list, are applied to the characteristic
// and stored by "&Gravar e Sair".
TEST_F(TypeEditorDbTest, NewValuesFromTheValuesDialogAreStoredWithTheTree)
{
    execAll({"INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (1, 'DIRETORA')",
             "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP) VALUES (11, 1, 1, 0)"});
    // The user is a global that outlives the test, so it is set back to 0 once the dialog has
    // closed.
    gPesIsnUsuario = 1;
    seleciona(no("CASA", "PISO"));
    // spbIncluiDescClick blocks while the values dialog is open. The timer keeps firing inside
    // that wait, looks for the visible dialog among the top-level windows and fills it in; it must
    // be started before the click.
    QTimer preenche;
    preenche.setInterval(20);
    QObject::connect(&preenche, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<TfrmValoresCaracDescritiva *>(w); d && d->isVisible()) {
                d->edDescricao->setText(QStringLiteral("GRANITO"));
                // This save keeps the dialog open for a second value; OK then adds TACO and closes
                // it, which lets the click return.
                d->bbtGravarClick();
                d->edDescricao->setText(QStringLiteral("TACO"));
                d->bbtOkClick();
            }
    });
    preenche.start();
    editor->spbIncluiDescClick();
    preenche.stop();
    gPesIsnUsuario = 0;
    // Two seeded values and two new ones.
    ASSERT_EQ(editor->lsbValoresDesc->count(), 4);
    // The editor has taken the values over, so none is left in the global list to be added again
    // by a later inclusion.
    EXPECT_TRUE(gValoresIncluidos.isEmpty());
    editor->rdgTransPalm->setItemIndex(1);
    // The new lines must be applied to the characteristic first, because the save writes what the
    // tree holds.
    ASSERT_TRUE(editor->fgAplicaPropriedadesCarac());
    editor->bbtGravarSairClick();
    EXPECT_EQ(editor->ModalResult(), mrOk);
    EXPECT_EQ(rowsText("SELECT DCA_DES FROM TAB_DCA WHERE CAR_ISN = 2 ORDER BY DCA_DES"), "CERAMICA;GRANITO;MADEIRA;TACO");
}

} // namespace

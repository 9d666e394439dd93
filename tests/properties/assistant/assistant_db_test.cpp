// The property assistant offscreen: the page order of a new and an existing property, the
// general page's save with its rent right, the characteristic values after a type change,
// and the events left when it closes.

#include "assistant_fixture.h"

#include "core/address/address_component.h"
#include "core/forms/combo_helpers.h"
#include "core/dialogs/rotated_label.h"
#include "core/forms/base_forms.h"
#include "core/nodes/editor_registry.h"
#include "properties/assistant/assistant_data_module.h"

#include <QComboBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QTest>
#include <QTimer>

namespace {

// Fills what the general page demands of a new property. The window has to be open already,
// because the address goes into the data module's current record.
void preencheNovo(TfrmAssCadImo *janela)
{
    fgSelecionaItemCombo(janela->dblkcbbTipoImo, 2);
    fgSelecionaItemCombo(janela->dbcbbFinImovel, 1);
    janela->dbedValorAluguel->setText(QStringLiteral("1200,00"));
    janela->dbedArea->setText(QStringLiteral("80"));
    // The address is written straight into the record instead of through the address controls.
    // LOC_ISN is the value whose absence gives the "Localidade" message.
    DataSet &ds = dmCarTipoImo->qryImoveis;
    ds.setValue(QStringLiteral("LOC_ISN"), 1);
    ds.setValue(QStringLiteral("IMO_DES_LOG"), QStringLiteral("RUA NOVA"));
    ds.setValue(QStringLiteral("IMO_NUM_END"), QStringLiteral("77"));
    ds.setValue(QStringLiteral("IMO_NUM_CEP"), 12300000);
}

} // namespace

TEST_F(AssistantDbTest, ANewPropertyGetsTheNextKeyStatusOneSkipsToTheCharacteristicsAndLeavesEvent1005)
{
    abre(0);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Assistente de cadastro de imóveis"));
    EXPECT_FALSE(janela->btAnterior->isEnabled());
    EXPECT_TRUE(janela->sbtTipoImovel->isEnabled());   // opens the type and characteristic editor
    preencheNovo(janela);
    avanca();
    EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    // The fixture's only property has key 5, so the next one is 6.
    EXPECT_EQ(janela->IsnImovel, 6);
    // The sale value was never typed and must be stored as 0, not null. The decimals are cut off
    // so that the text does not depend on the scale of the column.
    EXPECT_EQ(rowsText("SELECT IMO_ISN, IMO_STA, IMO_TIP, IMO_TIP_SUS, TIM_ISN, IMO_VAL_VEN FROM TAB_IMO WHERE IMO_ISN = 6")
                  .replace(QStringLiteral(".0000"), QString()),
              QStringLiteral("6,1,0,0,2,0"));
    EXPECT_EQ(pagina(), pagina_imovel::Complementares);
    // A new property needs four steps from the general page to the characteristics, 1 + 2 + 1. An
    // existing one needs six, because it also passes the two pages skipped here.
    avanca(2);
    EXPECT_EQ(pagina(), pagina_imovel::Croqui);
    avanca();
    EXPECT_EQ(pagina(), pagina_imovel::Caracteristicas);   // IPTU and condominium skipped
    janela->bbtCancelar->click();
    // Cancelling after the general page was saved does not take the row back, so the event is
    // still written.
    EXPECT_EQ(janela->result(), mrCancel);
    // The columns are joined by commas: the history text ends at "imóvel 6" and the 1 after it is
    // the operator.
    EXPECT_EQ(rowsText("SELECT TVE_ISN, EVE_DES_HIS, PES_ISN_OPE FROM TAB_EVE"),
              QStringLiteral("1005,Inclusao de novo imóvel 6,1"));
}

TEST_F(AssistantDbTest, LeavingTheGeneralPageOfANewPropertyWithoutSavingLeavesNoRowAndNoEvent)
{
    abre(0);
    preencheNovo(janela);
    janela->bbtCancelar->click();
    // The one row is the fixture's own property. The key and the typed values of the new one must
    // leave no trace.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_IMO"), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_EVE"), "0");
}

TEST_F(AssistantDbTest, AMissingMandatoryFieldKeepsTheGeneralPage)
{
    abre(0);
    // The type is filled in, so it cannot be the field complained of.
    fgSelecionaItemCombo(janela->dblkcbbTipoImo, 1);
    avanca();
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Campo 'Localidade' é obrigatório!"));
    EXPECT_EQ(pagina(), pagina_imovel::Geral);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_IMO"), "1");
}

TEST_F(AssistantDbTest, AStoredSaleValueSurvivesAGeneralSave)
{
    abre(1);
    janela->memoObservacoes->setPlainText(QStringLiteral("Chaves na portaria"));
    avanca();
    EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    // The sale value is not touched in this test, so a save that wrote it from an empty edit would
    // show here. Comparing inside the SQL avoids depending on how decimals are printed.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_IMO WHERE IMO_ISN = 5 AND IMO_VAL_VEN = 250000"), "1");
    EXPECT_EQ(scalar("SELECT IMO_OBS FROM TAB_IMO WHERE IMO_ISN = 5"), QStringLiteral("Chaves na portaria"));
    janela->bbtCancelar->click();
    // The event is read after the window closes and names the existing key, with 1006 where a new
    // property gives 1005.
    EXPECT_EQ(rowsText("SELECT TVE_ISN, EVE_DES_HIS FROM TAB_EVE"), QStringLiteral("1006,Alteracao no cadastro de imóveis 5"));
}

TEST_F(AssistantDbTest, ARentChangeNeedsTheRightAndWritesEvent1009)
{
    // The refused case comes first: it leaves the rent at 1000, which the second case needs as the
    // old value in its event text.
    const struct { const char *caso; int usuario; bool grava; } casos[] = {
        {"without the right", 3, false},
        {"with the right", 4, true},
    };
    for (const auto &c : casos) {
        // Set before the window opens, so the whole run belongs to this user.
        gPesIsnUsuario = c.usuario;
        recorder->clear();
        abre(1);
        janela->dbedValorAluguel->setText(QStringLiteral("1500,00"));
        avanca();
        if (c.grava) {
            EXPECT_EQ(pagina(), pagina_imovel::Complementares) << c.caso;
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_IMO WHERE IMO_ISN = 5 AND IMO_VAL_ALU = 1500"), "1") << c.caso;
            // After "1.500,00" come two more columns, operator 4 and a null supervisor: the user
            // has the right, so nobody else had to authorise the change. The key is padded to nine
            // digits.
            EXPECT_EQ(rowsText("SELECT TVE_ISN, EVE_DES_HIS, PES_ISN_OPE, PES_ISN_SUP FROM TAB_EVE WHERE TVE_ISN = 1009"),
                      QStringLiteral("1009,Alteracao de valor de aluguel do imovel 000000005 de R$ 1.000,00 para R$ "
                                     "1.500,00,4,null"))
                << c.caso;
        } else {
            EXPECT_EQ(pagina(), pagina_imovel::Geral) << c.caso;
            ASSERT_FALSE(recorder->empty()) << c.caso;
            EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!")) << c.caso;
            // The refusal stops the whole save, so the old rent stays and not even the ordinary
            // change event is written.
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_IMO WHERE IMO_ISN = 5 AND IMO_VAL_ALU = 1000"), "1") << c.caso;
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_EVE"), "0") << c.caso;
        }
        // Each pass needs a newly opened window, so this one is removed before the next abre().
        delete janela.data();
    }
}

TEST_F(AssistantDbTest, ATypeChangeDropsTheCharacteristicValuesOnlyWhenTheUserGoesOn)
{
    // Changed and saved, then "< &Anterior": the flag is gone and the values stay.
    abre(1);
    fgSelecionaItemCombo(janela->dblkcbbTipoImo, 2);
    EXPECT_TRUE(janela->TipoAlterado());
    // Saves the new type and moves one page on, still short of the characteristics page, where the
    // values would be dropped.
    avanca();
    janela->btAnterior->click();
    EXPECT_EQ(pagina(), pagina_imovel::Geral);
    EXPECT_FALSE(janela->TipoAlterado());
    // From the general page, six steps lead an existing property to the characteristics.
    avanca(6);
    EXPECT_EQ(pagina(), pagina_imovel::Caracteristicas);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_IMC WHERE IMO_ISN = 5"), "1");
    delete janela.data();

    // Changed and straight on to the characteristics page: the old type's values go.
    abre(1);
    // The first half stored type 2, so choosing 1 is a change again. The two halves cannot be
    // swapped without changing these numbers.
    fgSelecionaItemCombo(janela->dblkcbbTipoImo, 1);
    avanca(6);
    EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    EXPECT_EQ(pagina(), pagina_imovel::Caracteristicas);
    // Same six steps as before, but with the flag still set on arrival, so the stored value is
    // deleted.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_IMC WHERE IMO_ISN = 5"), "0");
}

TEST_F(AssistantDbTest, OpenedAtTheSketchPageShowsTheStoredTexts)
{
    abre(1, pagina_imovel::Croqui);
    EXPECT_EQ(pagina(), pagina_imovel::Croqui);
    EXPECT_EQ(janela->edLogDir1->text(), QStringLiteral("RUA DA DIREITA"));
    EXPECT_EQ(janela->edRef1->text(), QStringLiteral("PRAÇA DA MATRIZ"));
    EXPECT_EQ(janela->edOnibus->text(), QStringLiteral("LINHA 101"));
    EXPECT_EQ(janela->lbLogDir1->text(), QStringLiteral("RUA DA DIREITA"));
    EXPECT_EQ(janela->lbLogEsq2->text(), QStringLiteral("RUA DA ESQUERDA"));
    EXPECT_EQ(janela->lbLogDir1->Angle(), 900);
    // The main street in the drawing comes from the property's own address, not from an edit on
    // this page.
    EXPECT_EQ(janela->lbRuaPrincipal->text(), QStringLiteral("RUA DAS FLORES"));
    // Typing in a street edit moves the text into the drawing at once.
    janela->edLogTras->setText(QStringLiteral("RUA DE TRÁS"));
    // setText() does not emit textEdited, which Qt sends only for typing, so the signal is raised
    // by hand.
    Q_EMIT janela->edLogTras->textEdited(janela->edLogTras->text());
    EXPECT_EQ(janela->lbLogTras->text(), QStringLiteral("RUA DE TRÁS"));
    avanca();
    EXPECT_EQ(scalar("SELECT IMO_DES_LOG_TRAS FROM TAB_IMO WHERE IMO_ISN = 5"), QStringLiteral("RUA DE TRÁS"));
    // An existing property goes on to the IPTU page, which a new one skips.
    EXPECT_EQ(pagina(), pagina_imovel::Iptu);
}

TEST_F(AssistantDbTest, StatusZeroBecomesOneWhenTheCharacteristicsPageIsLeftForward)
{
    abre(1, pagina_imovel::Caracteristicas);
    EXPECT_EQ(pagina(), pagina_imovel::Caracteristicas);
    EXPECT_GT(janela->trvCaracImoveis->topLevelItemCount(), 0);
    // Checks the starting point, so that the 1 below is known to come from leaving the page and
    // not from opening it.
    EXPECT_EQ(scalar("SELECT IMO_STA FROM TAB_IMO WHERE IMO_ISN = 5"), "0");
    avanca();
    EXPECT_EQ(pagina(), pagina_imovel::Imagens);
    // On the images page the save button is off.
    EXPECT_FALSE(janela->btGravar->isEnabled());
    EXPECT_EQ(scalar("SELECT IMO_STA FROM TAB_IMO WHERE IMO_ISN = 5"), "1");
}

TEST_F(AssistantDbTest, ThePropertyNodesEditItemOpensTheAssistantAtItsPage)
{
    fgRegistraFerramentasImoveis();
    // -1 is no page, so the check fails if the timer never finds the assistant.
    int paginaAberta = -1;
    QString rua;
    // Queued before the call that opens the assistant, because that call returns only once the
    // window is closed. The timer runs in the window's event loop, reads what is shown and
    // cancels.
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *a = qobject_cast<TfrmAssCadImo *>(w); a && a->isVisible()) {
                paginaAberta = a->pgcCadImovel->currentIndex();
                rua = a->edLogDir1->text();
                a->bbtCancelar->click();
            }
    });
    PedidoCadastro pedido;
    pedido.chave = 5;
    pedido.pagina = pagina_imovel::Croqui;
    // True although the user cancelled: the answer tells that an editor was found and opened, not
    // that anything was saved.
    EXPECT_TRUE(fgAbreCadastro(QStringLiteral("TfrmAssCadImo"), QStringLiteral("Imóveis"), pedido));
    EXPECT_EQ(paginaAberta, pagina_imovel::Croqui);
    EXPECT_EQ(rua, QStringLiteral("RUA DA DIREITA"));
    // Replaces the registered opener with an empty one, since the registry outlives this test.
    fgRegistraCadastro(QStringLiteral("TfrmAssCadImo"), {});
}

TEST_F(AssistantDbTest, EscClosesWithoutSavingAndF1DoesNothing)
{
    abre(1, pagina_imovel::Complementares);
    QTest::keyClick(janela, Qt::Key_F1);
    EXPECT_TRUE(janela->isVisible());
    QTest::keyClick(janela, Qt::Key_Escape);
    EXPECT_FALSE(janela->isVisible());
    // Only mrOk is ruled out, so closing with Esc may give another result.
    EXPECT_NE(janela->result(), mrOk);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_EVE"), "0");
}

TEST_F(AssistantDbTest, TheQuantityArrowsChangeAndStoreTheCount)
{
    abre(1, pagina_imovel::Caracteristicas);
    // The first characteristic under the first group, which the fixture stores with a quantity of
    // 2.
    QTreeWidgetItem *quartos = janela->trvCaracImoveis->topLevelItem(0)->child(0);
    janela->trvCaracImoveis->setCurrentItem(quartos);
    EXPECT_EQ(janela->edQuantidade->text(), QStringLiteral("2"));
    // The count goes 2, 3, 2, 1, so both arrows are tried and the end value differs from the
    // stored one.
    janela->udQuantidadeAcima->click();
    EXPECT_EQ(janela->edQuantidade->text(), QStringLiteral("3"));
    janela->udQuantidadeAbaixo->click();
    janela->udQuantidadeAbaixo->click();
    EXPECT_EQ(janela->edQuantidade->text(), QStringLiteral("1"));
    janela->bbtGravarSair->click();
    EXPECT_EQ(janela->result(), mrOk);
    // The arrows change only the edit and the button stores it, leaving a single 1006 event
    // whatever the number of clicks.
    EXPECT_EQ(scalar("SELECT IMC_QTD FROM TAB_IMC WHERE IMO_ISN = 5"), "1");
    EXPECT_EQ(rowsText("SELECT TVE_ISN FROM TAB_EVE"), QStringLiteral("1006"));
}

TEST_F(AssistantDbTest, StoringOrClearingWithoutACharacteristicAsksForOne)
{
    abre(1, pagina_imovel::Caracteristicas);
    // Clears the current item explicitly, as the tree may have one when the page opens.
    janela->trvCaracImoveis->setCurrentItem(nullptr);
    for (QPushButton *b : {janela->bbtGravar, janela->bbtLimpar}) {
        // Without this, the second button would pass on the message left by the first.
        recorder->clear();
        b->click();
        ASSERT_FALSE(recorder->empty()) << b->objectName().toStdString();
        EXPECT_EQ(recorder->last().text, QStringLiteral("Selecione uma característica da árvore !!"));
        EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
        EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    }
}

// "..." beside the type opens the type and characteristic editor over the assistant.
TEST_F(AssistantDbTest, TheTypeButtonOpensTheTypeAndCharacteristicEditor)
{
    abre(0);
    ASSERT_TRUE(janela->sbtTipoImovel->isEnabled());
    QString titulo;
    QTimer fecha;
    fecha.setInterval(20);
    // The editor blocks the click below until it is closed, so a repeating timer looks for it by
    // object name, notes its title and leaves without saving.
    QObject::connect(&fecha, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("frmTipoCaracImoveis") && w->isVisible()) {
                titulo = w->windowTitle();
                if (auto *sair = w->findChild<QPushButton *>(QStringLiteral("bbtSairSemGravar")))
                    sair->click();
            }
    });
    fecha.start();
    janela->sbtTipoImovel->click();
    // Stopped once the click has returned, before the captured variables go out of use.
    fecha.stop();
    EXPECT_EQ(titulo, QStringLiteral("Configuração de Tipos de imóveis / Características"));
}

// The address group holds its parts at fixed places: on a tall window it keeps the height
// they need, with no empty band below them, and the spare height goes below the page.
TEST_F(AssistantDbTest, TheAddressGroupKeepsTheHeightOfItsPartsOnATallWindow)
{
    abre(1);
    for (const QSize tamanho : {QSize(800, 600), QSize(1000, 760)}) {
        janela->resize(tamanho);
        // Lets the layout settle after the resize. Otherwise the geometry read below could still
        // be that of the previous size.
        QApplication::processEvents();
        clEndereco *endereco = janela->clEndImovel;
        int fundo = 0;
        // Finds the lowest edge among the direct children. isVisibleTo() asks about visibility
        // within the group itself, and the two list boxes are left out of the measure.
        for (QWidget *w : endereco->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (w->isVisibleTo(endereco) && w->objectName() != QStringLiteral("lbxLocalidades")
                && w->objectName() != QStringLiteral("lbxLogradouros"))
                fundo = std::max(fundo, w->geometry().bottom());
        // Allows a margin of 20 pixels: with the lowest part ending at 200, a height from 200 to
        // 220 passes at both window sizes. Less would cut a part off, more would be the empty
        // band.
        EXPECT_LE(endereco->height(), fundo + 20) << tamanho.height();
        EXPECT_GE(endereco->height(), fundo) << tamanho.height();
    }
}

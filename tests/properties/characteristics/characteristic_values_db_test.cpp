// The values engine of the characteristics, for a property ("IMC"), an inspection ("CAV")
// and a development entry ("CCL"): the tree it builds, the value editor, the checks, the
// groups of quantity characteristics and the save in one transaction.

#include "characteristic_tree_fixture.h"

#include "core/services/codes.h"
#include "core/services/query_pool.h"
#include "platform/db/query.h"
#include "platform/ui/radio_group.h"
#include "properties/characteristics/characteristic_nodes.h"
#include "properties/characteristics/characteristic_values.h"
#include "properties/images/shared_images.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <memory>

namespace tc = codes::tipo_caracteristica;

namespace {

// Seeds one type with eight characteristics and two properties that have values, then builds the
// value editor's widgets by hand in place of a window. A test usually goes through carrega, a
// change to a widget, aplica and grava, then loads again or reads the table to see what was
// stored. Nodes are addressed by their texts, so a changed description in the seed breaks the
// paths in the tests.
class CharacteristicValuesDbTest : public CharacteristicTreeDbTest
{
protected:
    // The order matters: the database comes up first, then the rows, then the tree. The base
    // TearDown dereferences the tree without a null check, so iniciaArvore has to run for each
    // test.
    void SetUp() override
    {
        DbTest::SetUp();
        // CAR_ISN and DSC_ISN differ, which matters when reading the SQL in the tests:
        // characteristic 1 has description 3, so CAR_ISN = 1 is VAGAS, 2 is AREA and 3 is QUARTOS.
        // ARMARIO and PISO hang under QUARTOS, a quantity, and AQUECIDA under PISCINA, a yes/no.
        // VAGAS alone has a bound, a maximum of 3. The eight TAB_IMC rows, seven for property 10
        // and one for property 11, are counted on by later tests.
        execAll({"INSERT INTO TAB_TIM (TIM_ISN, TIM_DES, TIM_DES_ABR) VALUES (1, 'APARTAMENTO', 'AP')",
                 "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (1, 'AREA'), (2, 'QUARTOS'), (3, 'VAGAS'), "
                 "(4, 'ARMARIO'), (5, 'PISO'), (6, 'PISCINA'), (7, 'AQUECIDA'), (8, 'SALA')",
                 "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_ISN_PAI, CAR_TIP, CAR_VAL_MIN, CAR_VAL_MAX, "
                 "CAR_TIP_CMD, CAR_TIP_OBR_CAD, CAR_TIP_OBR_VIS, CAR_DES_UNI) VALUES "
                 "(1, 1, 3, NULL, 2, NULL, 3, 0, 0, 0, NULL), (2, 1, 1, NULL, 5, NULL, NULL, 0, 0, 0, 'm2'), "
                 "(3, 1, 2, NULL, 2, NULL, NULL, 1, 0, 0, NULL), (4, 1, 4, 3, 1, NULL, NULL, 0, 0, 0, NULL), "
                 "(5, 1, 5, 3, 3, NULL, NULL, 0, 0, 0, NULL), (6, 1, 6, NULL, 1, NULL, NULL, 0, 0, 0, NULL), "
                 "(7, 1, 7, 6, 1, NULL, NULL, 0, 0, 0, NULL), (8, 1, 8, NULL, 4, NULL, NULL, 1, 0, 0, NULL)",
                 "INSERT INTO TAB_DCA (DCA_ISN, CAR_ISN, DCA_DES) VALUES (1, 5, 'TACO'), (2, 5, 'CERAMICA')",
                 // property 10: two bedrooms, a heated pool
                 "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, DCA_ISN, IMC_TIP_CON, IMC_QTD, IMC_NUM_SEQ) VALUES "
                 "(1, 10, 3, NULL, NULL, 2, NULL), (2, 10, 4, NULL, 1, NULL, 1), (3, 10, 5, 1, NULL, NULL, 1), "
                 "(4, 10, 4, NULL, 0, NULL, 2), (5, 10, 6, NULL, 1, NULL, NULL), (6, 10, 7, NULL, 1, NULL, NULL), "
                 "(7, 10, 1, NULL, NULL, 2, NULL)",
                 // property 11: no bedroom
                 "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_QTD) VALUES (8, 11, 3, 0)"});
        iniciaArvore();
        // The radio index runs opposite to the stored condition: index 0 is "Sim" and goes with
        // Condicao 1, index 1 is "Não" and goes with Condicao 0.
        rdgSimNao = new RadioGroup(QStringLiteral("Sim/Não"), &editor);
        rdgSimNao->setItems({QStringLiteral("Sim"), QStringLiteral("Não")});
        rdgAluguel = new RadioGroup(QStringLiteral("Anúncio"), &editor);
        rdgAluguel->setItems({QStringLiteral("Sim"), QStringLiteral("Não")});
        paginas = new QStackedWidget(&editor);
        // Five blank pages are enough, since the tests read only the current index; the highest
        // one they expect is 4, for a quantity.
        for (int i = 0; i < 5; ++i)
            paginas->addWidget(new QWidget);
        btLimpar = new QPushButton(&editor);
        btGravar = new QPushButton(&editor);
        lbQtd = new QLabel(&editor);
        lbUni = new QLabel(&editor);
        edQtd = new QLineEdit(&editor);
        edValor = new QLineEdit(&editor);
        edTexto = new QLineEdit(&editor);
        cbbValores = new QComboBox(&editor);
        pnObs = new QWidget(&editor);
        memObs = new QPlainTextEdit(&editor);
    }
    // The combo is released first, while the tree still exists; the base then frees the nodes and
    // the image lists. The widgets themselves last until editor is destroyed with the fixture.
    void TearDown() override
    {
        fgLiberaObjetosCombo(cbbValores);
        CharacteristicTreeDbTest::TearDown();
    }

    // The fixed 1 is the type seeded in TAB_TIM, whose text becomes the root. Loading again
    // replaces the tree's content, so item and characteristic pointers taken before a second
    // carrega must not be used after it.
    void carrega(const QString &prefixo, int chave) { fgCarregaArvoreCaracs(arvore.get(), 1, prefixo, chave); }
    bool grava(const QString &prefixo, int chave) { return fgGravaArvoreCaracs(arvore.get(), prefixo, chave); }

    // The node at a path of texts under the root ("QUARTOS/QUARTOS (01)/ARMARIO").
    QTreeWidgetItem *no(const QString &caminho)
    {
        // The root is the starting point and is not part of the path. A text that is not found
        // turns atual into null, the inner loop then stops at once for the remaining parts, and
        // the result is null. If two siblings share a text, the later one wins.
        QTreeWidgetItem *atual = arvore->topLevelItem(0);
        for (const QString &parte : caminho.split(u'/')) {
            QTreeWidgetItem *achado = nullptr;
            for (int i = 0; atual && i < atual->childCount(); ++i)
                if (atual->child(i)->text(0) == parte)
                    achado = atual->child(i);
            atual = achado;
        }
        return atual;
    }
    // The cast gives null when the node's object is of another class. Many tests dereference the
    // result directly, so a wrong path there crashes the test instead of failing an expectation.
    clCaracteristica *carac(const QString &caminho) { return dynamic_cast<clCaracteristica *>(fgObjetoItem(no(caminho))); }
    // Returns the texts in tree order, so comparing the list also checks the sorting; a null
    // parent gives an empty list.
    QStringList filhos(QTreeWidgetItem *pai)
    {
        QStringList textos;
        for (int i = 0; pai && i < pai->childCount(); ++i)
            textos << pai->child(i)->text(0);
        return textos;
    }
    // Shows the node, as the window does on a click, then applies the editor to it.
    void seleciona(const QString &caminho)
    {
        // The display routine gets the tree but no node, so the current item is what tells it
        // which characteristic to show.
        arvore->setCurrentItem(no(caminho));
        fgMostraValorCarac(arvore.get(), paginas, rdgSimNao, btLimpar, btGravar, rdgAluguel, lbQtd, edQtd, lbUni, edValor,
                           edTexto, cbbValores, pnObs, memObs);
    }
    // Works on the node and object passed in, whatever the current item is. A test can therefore
    // set just the widget of the node's kind and apply it without calling seleciona first; the
    // other widgets keep what they last held.
    bool aplica(const QString &caminho)
    {
        return fgAplicaValorCarac(carac(caminho), no(caminho), rdgSimNao, rdgAluguel, edQtd, lbUni, edValor, edTexto,
                                  cbbValores, memObs);
    }

    // Parent of the widgets below, which Qt deletes along with it, so the raw pointers need no
    // delete of their own. It is never shown, and that limits which visibility checks mean
    // anything.
    QWidget editor;
    RadioGroup *rdgSimNao = nullptr;
    RadioGroup *rdgAluguel = nullptr;
    QStackedWidget *paginas = nullptr;
    QPushButton *btLimpar = nullptr;
    QPushButton *btGravar = nullptr;
    QLabel *lbQtd = nullptr;
    QLabel *lbUni = nullptr;
    QLineEdit *edQtd = nullptr;
    QLineEdit *edValor = nullptr;
    QLineEdit *edTexto = nullptr;
    QComboBox *cbbValores = nullptr;
    QWidget *pnObs = nullptr;
    QPlainTextEdit *memObs = nullptr;
};

} // namespace

// The expected order is neither that of CAR_ISN nor that of DSC_ISN: VAGAS is characteristic 1 and
// comes last. VAGAS counts as filled because property 10 has a row for it, AREA as empty because
// it has none.
TEST_F(CharacteristicValuesDbTest, TheCharacteristicsAreSortedByTextUnderTheTypeRoot)
{
    carrega(QStringLiteral("IMC"), 10);
    ASSERT_EQ(arvore->topLevelItemCount(), 1);
    QTreeWidgetItem *raiz = arvore->topLevelItem(0);
    EXPECT_EQ(raiz->text(0), "APARTAMENTO");
    EXPECT_TRUE(raiz->isExpanded());
    EXPECT_EQ(filhos(raiz), (QStringList{"AREA", "PISCINA", "QUARTOS", "SALA", "VAGAS"}));
    EXPECT_FALSE(no("QUARTOS")->isExpanded());
    EXPECT_EQ(fgEstadoNo(no("VAGAS")), gIndiceStatusPreenchido);
    EXPECT_EQ(fgEstadoNo(no("AREA")), gIndiceStatusVazio);
    EXPECT_EQ(fgImagemNo(no("AREA")), gIndiceCaracValor);
    EXPECT_EQ(carac("PISCINA/AQUECIDA")->NomePai, "PISCINA");
}

// The quantity 2 on the QUARTOS row gives two groups, and IMC_NUM_SEQ tells which group a member's
// row belongs to. Each group shows both members even without a row: PISO is stored for sequence 1
// only, so in the second group it appears empty and not Gravado.
TEST_F(CharacteristicValuesDbTest, AQuantityWithChildrenShowsOneGroupPerUnit)
{
    carrega(QStringLiteral("IMC"), 10);
    EXPECT_EQ(filhos(no("QUARTOS")), (QStringList{"QUARTOS (01)", "QUARTOS (02)"}));
    EXPECT_EQ(filhos(no("QUARTOS/QUARTOS (02)")), (QStringList{"ARMARIO", "PISO"}));
    EXPECT_EQ(fgEstadoNo(no("QUARTOS/QUARTOS (01)")), gIndiceStatusPreenchido);
    EXPECT_EQ(fgImagemNo(no("QUARTOS/QUARTOS (01)")), gIndiceCaracQtd);
    const clCaracteristica *a1 = carac("QUARTOS/QUARTOS (01)/ARMARIO");
    const clCaracteristica *a2 = carac("QUARTOS/QUARTOS (02)/ARMARIO");
    ASSERT_TRUE(a1 && a2);
    EXPECT_EQ(a1->Sequencia, 1);
    EXPECT_EQ(a1->Condicao, 1);
    EXPECT_EQ(a2->Sequencia, 2);
    // A stored "no" is an answer: this member has a row with condition 0, unlike the PISO beside
    // it, which has no row at all.
    EXPECT_EQ(a2->Condicao, 0);
    EXPECT_EQ(carac("QUARTOS/QUARTOS (01)/PISO")->ValorEscolhido, 1);
    EXPECT_FALSE(carac("QUARTOS/QUARTOS (02)/PISO")->Gravado);
    EXPECT_EQ(fgEstadoNo(no("QUARTOS/QUARTOS (02)/PISO")), gIndiceStatusVazio);

    // Property 11 has a stored quantity of 0. That makes no groups, and the members are not hung
    // directly under QUARTOS either.
    carrega(QStringLiteral("IMC"), 11);
    EXPECT_EQ(carac("QUARTOS")->Quantidade, 0);
    EXPECT_EQ(no("QUARTOS")->childCount(), 0);
}

// The page follows the kind of characteristic: yes/no on 0, list on 1, value on 3, quantity on 4.
// A group node has no value of its own, so the pages are hidden for it.
TEST_F(CharacteristicValuesDbTest, TheEditorShowsTheNodeOnTheKindsPage)
{
    carrega(QStringLiteral("IMC"), 10);
    seleciona(QStringLiteral("VAGAS"));
    EXPECT_EQ(paginas->currentIndex(), 4);
    EXPECT_EQ(lbQtd->text(), "Nº de VAGAS");
    EXPECT_EQ(edQtd->text(), "2");
    seleciona(QStringLiteral("PISCINA"));
    EXPECT_EQ(paginas->currentIndex(), 0);
    EXPECT_EQ(rdgSimNao->itemIndex(), 0);
    seleciona(QStringLiteral("QUARTOS/QUARTOS (01)/PISO"));
    EXPECT_EQ(paginas->currentIndex(), 1);
    EXPECT_EQ(cbbValores->count(), 2);
    EXPECT_EQ(cbbValores->currentText(), "TACO");
    seleciona(QStringLiteral("AREA"));
    EXPECT_EQ(paginas->currentIndex(), 3);
    // A value that was never filled in shows as blank text, not as zero, while its unit is still
    // shown.
    EXPECT_EQ(edValor->text(), "");
    EXPECT_EQ(lbUni->text(), "m2");
    seleciona(QStringLiteral("QUARTOS/QUARTOS (01)"));
    // isHidden reads the widget's own flag. isVisible would be false here in any case, because the
    // editor window is never shown.
    EXPECT_TRUE(paginas->isHidden());
}

TEST_F(CharacteristicValuesDbTest, AChildOfAYesNoParentIsAcceptedOnlyWhenTheParentIsYes)
{
    struct Caso
    {
        int condicaoPai;
        bool aceito;
    };
    for (const Caso &k : {Caso{0, false}, Caso{1, true}}) {
        SCOPED_TRACE(k.condicaoPai);
        carrega(QStringLiteral("IMC"), 10);
        // Set straight on the object, bypassing the editor, so that the parent's state is the only
        // thing that differs between the two passes.
        carac(QStringLiteral("PISCINA"))->Condicao = k.condicaoPai;
        recorder->clear();
        rdgSimNao->setItemIndex(0);
        EXPECT_EQ(aplica(QStringLiteral("PISCINA/AQUECIDA")), k.aceito);
        if (k.aceito) {
            EXPECT_TRUE(recorder->empty());
            EXPECT_TRUE(carac(QStringLiteral("PISCINA/AQUECIDA"))->Editado);
        } else {
            ASSERT_EQ(recorder->messages.size(), 1u);
            EXPECT_EQ(recorder->last().text, "Não é possível gravar a característica, pois a sua característica pai, "
                                             "não está devidamente preenchida !!");
            EXPECT_EQ(recorder->last().caption, "Atenção !!");
        }
    }
}

// Both answers let the "no" through: aplica returns true and PISCINA gets condition 0. The answer
// only decides whether the filled child is marked for deletion or keeps its value.
TEST_F(CharacteristicValuesDbTest, AnsweringNoWithFilledChildrenAsksAndYesClearsThem)
{
    // The Yes pass has to come last, because the save after the loop works on the tree that pass
    // leaves behind. The No pass saves nothing, so the second load starts from the same rows.
    for (const ui::Answer resposta : {ui::Answer::No, ui::Answer::Yes}) {
        const bool limpa = resposta == ui::Answer::Yes;
        SCOPED_TRACE(limpa);
        carrega(QStringLiteral("IMC"), 10);
        recorder->clear();
        // Queued before aplica, which asks its question during the call.
        recorder->answers = {resposta};
        seleciona(QStringLiteral("PISCINA"));
        rdgSimNao->setItemIndex(1);
        ASSERT_TRUE(aplica(QStringLiteral("PISCINA")));
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_EQ(recorder->last().text,
                  "Características filhas terão seus valores, já preenchidos, apagados .. desejar continuar ?");
        EXPECT_TRUE(recorder->last().question);
        EXPECT_EQ(carac("PISCINA")->Condicao, 0);
        EXPECT_EQ(carac("PISCINA/AQUECIDA")->Excluido, limpa);
        EXPECT_EQ(fgEstadoNo(no("PISCINA/AQUECIDA")), limpa ? gIndiceStatusVazio : gIndiceStatusPreenchido);
    }
    // Row 5, the PISCINA answer, is updated to 0, while row 6, its child AQUECIDA, is deleted.
    ASSERT_TRUE(grava(QStringLiteral("IMC"), 10));
    EXPECT_EQ(scalar("SELECT IMC_TIP_CON FROM TAB_IMC WHERE IMC_ISN = 5"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_IMC WHERE IMC_ISN = 6"), "0");
}

// IMC and CCL follow the registration flag, CAV follows the inspection flag, and the flag of the
// other mode is ignored. Owner 50 has no rows in any of the three tables, so VAGAS is empty in
// each case.
TEST_F(CharacteristicValuesDbTest, AMandatoryQuantityIsRequiredByTheOwnersMode)
{
    struct Caso
    {
        const char *prefixo;
        int obrCad, obrVis;
        const char *mensagem;   // empty: saved
    };
    const Caso casos[] = {
        {"IMC", 1, 0, "Característica VAGAS é obrigatória para cadastro !!"},
        {"CCL", 1, 0, "Característica VAGAS é obrigatória para cadastro !!"},
        {"CAV", 1, 0, ""},
        {"CAV", 0, 1, "Característica VAGAS é obrigatória para vistoria !!"},
        {"IMC", 0, 1, ""},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(k.prefixo)).arg(k.obrCad).arg(k.obrVis).toStdString());
        // Changed before carrega, so that the tree under test is built from the new flags.
        exec(QStringLiteral("UPDATE TAB_CAR SET CAR_TIP_OBR_CAD = %1, CAR_TIP_OBR_VIS = %2 WHERE CAR_ISN = 1")
                 .arg(k.obrCad)
                 .arg(k.obrVis));
        recorder->clear();
        carrega(QString::fromUtf8(k.prefixo), 50);
        const bool ok = *k.mensagem == 0;
        EXPECT_EQ(grava(QString::fromUtf8(k.prefixo), 50), ok);
        if (!ok) {
            ASSERT_EQ(recorder->messages.size(), 1u);
            EXPECT_EQ(recorder->last().text, QString::fromUtf8(k.mensagem));
            EXPECT_EQ(recorder->last().caption, "Erro !!");
            EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
        }
    }
}

// Clearing and excluding both leave the mandatory quantity without a value, and the save has to
// refuse either one. The stored 2 must survive with no transaction left open; the second pass also
// depends on that row still being there.
TEST_F(CharacteristicValuesDbTest, ClearingOrExcludingAMandatoryValueFailsTheSaveAndKeepsTheRow)
{
    exec(QStringLiteral("UPDATE TAB_CAR SET CAR_TIP_OBR_CAD = 1 WHERE CAR_ISN = 1"));
    for (const bool exclui : {false, true}) {
        SCOPED_TRACE(exclui);
        carrega(QStringLiteral("IMC"), 10);
        recorder->clear();
        if (exclui)
            fgMarcaExclusaoValor(no(QStringLiteral("VAGAS")), true);
        else
            fgLimpaValorCarac(no(QStringLiteral("VAGAS")), true);
        EXPECT_FALSE(grava(QStringLiteral("IMC"), 10));
        EXPECT_EQ(recorder->last().text, "Característica VAGAS é obrigatória para cadastro !!");
        EXPECT_EQ(scalar("SELECT IMC_QTD FROM TAB_IMC WHERE IMC_ISN = 7"), "2");
        EXPECT_FALSE(db().inTransaction());
    }
}

// The limits are inclusive: with a maximum of 3, a quantity of 3 passes and 4 is refused. The
// table calls the check on bare objects with no tree, and a parent name, when there is one, is
// added to the message.
TEST_F(CharacteristicValuesDbTest, TheBoundsRefuseWhatIsOutsideAndABoundNotSetIsNoLimit)
{
    struct Caso
    {
        int tipo;
        std::optional<int> min, max;
        int valor;
        const char *pai;
        const char *mensagem;   // empty: valid
    };
    const Caso casos[] = {
        {tc::Quantidade, std::nullopt, 3, 4, "", "Valor informado p/carac. VAGAS é maior que o máximo permitido, 3"},
        {tc::Quantidade, std::nullopt, 3, 3, "", ""},
        {tc::Quantidade, std::nullopt, std::nullopt, 1000, "", ""},
        {tc::Quantidade, 2, std::nullopt, 1, "GARAGEM",
         "Valor informado p/carac. VAGAS, dentro da Característica GARAGEM, é menor que o mínimo permitido, 2"},
        {tc::Valor, 10, 100, 150, "", "Valor informado p/carac. VAGAS é maior que o máximo permitido, 100"},
        {tc::Valor, 10, std::nullopt, 5, "", "Valor informado p/carac. VAGAS é menor que o mínimo permitido, 10"},
        {tc::Valor, std::nullopt, std::nullopt, 999999, "", ""},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(k.tipo).arg(k.valor).toStdString());
        clCaracteristica c;
        c.DSC_DES = QStringLiteral("VAGAS");
        c.NomePai = QString::fromUtf8(k.pai);
        c.CAR_TIP = k.tipo;
        // A bound missing from the case is left untouched, so the object keeps its default, which
        // has to mean "no limit" and not a limit of zero.
        if (k.min)
            c.CAR_VAL_MIN = Currency::fromUnits(*k.min);
        if (k.max)
            c.CAR_VAL_MAX = Currency::fromUnits(*k.max);
        // The kind decides which member holds the number: a quantity is a plain integer, a value
        // is a Currency.
        if (k.tipo == tc::Quantidade)
            c.Quantidade = k.valor;
        else
            c.Valor = Currency::fromUnits(k.valor);
        recorder->clear();
        const bool ok = *k.mensagem == 0;
        EXPECT_EQ(fgValidaCaracteristica(&c, QStringLiteral("TAB_IMC")), ok);
        if (!ok) {
            EXPECT_EQ(recorder->last().text, QString::fromUtf8(k.mensagem));
        }
    }
    // Through the tree: VAGAS of the schema has no minimum and a maximum of 3.
    carrega(QStringLiteral("IMC"), 10);
    // The editor accepts 4 although the maximum is 3; the bounds are enforced by the save, which
    // fails and leaves the stored 2 in place.
    edQtd->setText(QStringLiteral("4"));
    ASSERT_TRUE(aplica(QStringLiteral("VAGAS")));
    EXPECT_FALSE(grava(QStringLiteral("IMC"), 10));
    EXPECT_EQ(scalar("SELECT IMC_QTD FROM TAB_IMC WHERE IMC_ISN = 7"), "2");
}

// Property 12 has three bedrooms: ARMARIO is yes, no, yes, and PISO is filled only in the third.
// These differences show whose values end up in the second group after the exclusion.
TEST_F(CharacteristicValuesDbTest, ExcludingTheSecondOfThreeGroupsRenumbersTheThirdAndSavesIt)
{
    execAll({"INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, DCA_ISN, IMC_TIP_CON, IMC_QTD, IMC_NUM_SEQ) VALUES "
             "(20, 12, 3, NULL, NULL, 3, NULL), (21, 12, 4, NULL, 1, NULL, 1), (22, 12, 4, NULL, 0, NULL, 2), "
             "(23, 12, 4, NULL, 1, NULL, 3), (24, 12, 5, 2, NULL, NULL, 3)"});
    carrega(QStringLiteral("IMC"), 12);
    ASSERT_EQ(no("QUARTOS")->childCount(), 3);
    // Kept as pointers because the exclusion renames the third group, after which a path by text
    // no longer identifies the two nodes reliably.
    QTreeWidgetItem *segundo = no("QUARTOS")->child(1);
    QTreeWidgetItem *terceiro = no("QUARTOS")->child(2);
    fgMarcaExclusaoValor(segundo, true);

    // The excluded node stays in the tree until the next load, so it can still be reactivated; it
    // no longer counts in the numbering or in the quantity, which drops from 3 to 2.
    EXPECT_EQ(fgEstadoNo(segundo), gIndiceStatusExcluido);
    EXPECT_EQ(terceiro->text(0), "QUARTOS (02)");
    for (int i = 0; i < terceiro->childCount(); ++i)
        EXPECT_EQ(dynamic_cast<clCaracteristica *>(fgObjetoItem(terceiro->child(i)))->Sequencia, 2);
    EXPECT_EQ(carac("QUARTOS")->Quantidade, 2);
    EXPECT_TRUE(dynamic_cast<clCaracteristica *>(fgObjetoItem(segundo->child(0)))->Excluido);

    QAction excluir, reativar;
    fgHabilitaMenuCarac(segundo, &excluir, &reativar);
    EXPECT_FALSE(excluir.isEnabled());
    EXPECT_TRUE(reativar.isEnabled());

    // Saved and read again, the third group's values are now the second group's.
    ASSERT_TRUE(grava(QStringLiteral("IMC"), 12));
    carrega(QStringLiteral("IMC"), 12);
    EXPECT_EQ(filhos(no("QUARTOS")), (QStringList{"QUARTOS (01)", "QUARTOS (02)"}));
    // Key 23 is the row the third group had before, so the renumbering updates that row's sequence
    // instead of inserting a new one.
    EXPECT_EQ(carac("QUARTOS/QUARTOS (02)/ARMARIO")->ChaveValor, 23);
    EXPECT_EQ(carac("QUARTOS/QUARTOS (02)/ARMARIO")->Condicao, 1);
    EXPECT_EQ(carac("QUARTOS/QUARTOS (02)/PISO")->ValorEscolhido, 2);
    // Of the five rows only 22, the second group's ARMARIO, is gone: 20, 21, 23 and 24 remain.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_IMC WHERE IMO_ISN = 12"), "4");
}

TEST_F(CharacteristicValuesDbTest, AnInspectionObservationIsSplitInTwoColumns)
{
    // 300 characters, with the letter changing exactly at the split: the 255 A's fill the first
    // column and the 45 B's go to the second, so a split one position off would show.
    const QString longa = QString(255, u'A') + QString(45, u'B');
    carrega(QStringLiteral("CAV"), 20);
    seleciona(QStringLiteral("SALA"));
    // Asks whether the panel would be visible if the editor were shown, which can be answered
    // although it never is.
    EXPECT_TRUE(pnObs->isVisibleTo(&editor));
    edTexto->setText(QStringLiteral("AMPLA"));
    memObs->setPlainText(longa);
    ASSERT_TRUE(aplica(QStringLiteral("SALA")));
    ASSERT_TRUE(grava(QStringLiteral("CAV"), 20));
    // No WHERE is needed, as this test's save writes the only row in the table. SALA belongs to no
    // group, and its sequence is stored as 0.
    EXPECT_EQ(scalar("SELECT LENGTH(OVV_OBS) FROM TAB_OVV"), "255");
    EXPECT_EQ(scalar("SELECT OVV_OBS_EXT FROM TAB_OVV"), QString(45, u'B'));
    EXPECT_EQ(scalar("SELECT OVV_NUM_SEQ FROM TAB_OVV"), "0");

    carrega(QStringLiteral("CAV"), 20);
    EXPECT_EQ(carac("SALA")->Observacao, longa);
    seleciona(QStringLiteral("SALA"));
    EXPECT_EQ(memObs->toPlainText(), longa);
    edTexto->setText(QStringLiteral("AMPLA"));
    // The shortened text fits in the first column, so the second must go back to NULL; B's left
    // over there would be joined to the text on the next load.
    memObs->setPlainText(longa.left(100));
    ASSERT_TRUE(aplica(QStringLiteral("SALA")));
    ASSERT_TRUE(grava(QStringLiteral("CAV"), 20));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_OVV"), "1");
    EXPECT_EQ(scalar("SELECT LENGTH(OVV_OBS) FROM TAB_OVV"), "100");
    EXPECT_EQ(scalar("SELECT CASE WHEN OVV_OBS_EXT IS NULL THEN 'NULL' ELSE 'X' END FROM TAB_OVV"), "NULL");
}

// The owners keep their values in separate tables, so key 30 can be used for all three without one
// pass affecting the next.
TEST_F(CharacteristicValuesDbTest, ValuesMakeTheRoundTripForEveryOwner)
{
    for (const char *p : {"IMC", "CAV", "CCL"}) {
        const QString prefixo = QString::fromUtf8(p);
        SCOPED_TRACE(p);
        recorder->clear();
        carrega(prefixo, 30);
        edQtd->setText(QStringLiteral("2"));
        ASSERT_TRUE(aplica(QStringLiteral("VAGAS")));
        // Brazilian notation, with a dot for thousands and a comma for decimals: it reads back as
        // 123456 cents.
        edValor->setText(QStringLiteral("1.234,56"));
        ASSERT_TRUE(aplica(QStringLiteral("AREA")));
        edTexto->setText(QStringLiteral("AMPLA"));
        ASSERT_TRUE(aplica(QStringLiteral("SALA")));
        // One bedroom, with its wardrobe.
        edQtd->setText(QStringLiteral("1"));
        ASSERT_TRUE(aplica(QStringLiteral("QUARTOS")));
        // The group routine gets only the tree and the new count, so QUARTOS has to be current.
        // The group must exist before the path to its ARMARIO can be resolved.
        arvore->setCurrentItem(no(QStringLiteral("QUARTOS")));
        ASSERT_TRUE(fgAjustaGruposQuantidade(arvore.get(), 1));
        rdgSimNao->setItemIndex(0);
        ASSERT_TRUE(aplica(QStringLiteral("QUARTOS/QUARTOS (01)/ARMARIO")));
        ASSERT_TRUE(grava(prefixo, 30)) << (recorder->empty() ? QString() : recorder->last().text).toStdString();

        carrega(prefixo, 30);
        EXPECT_EQ(carac("VAGAS")->Quantidade, 2);
        EXPECT_EQ(carac("AREA")->Valor, Currency::fromCents(123456));
        EXPECT_EQ(carac("SALA")->Texto, "AMPLA");
        EXPECT_EQ(carac("QUARTOS")->Quantidade, 1);
        ASSERT_NE(carac("QUARTOS/QUARTOS (01)/ARMARIO"), nullptr);
        EXPECT_EQ(carac("QUARTOS/QUARTOS (01)/ARMARIO")->Condicao, 1);
        EXPECT_EQ(carac("QUARTOS/QUARTOS (01)/ARMARIO")->Sequencia, 1);

        // A change is an update of the same row.
        edQtd->setText(QStringLiteral("3"));
        ASSERT_TRUE(aplica(QStringLiteral("VAGAS")));
        ASSERT_TRUE(grava(prefixo, 30));
        carrega(prefixo, 30);
        EXPECT_EQ(carac("VAGAS")->Quantidade, 3);
        // Each table names its owner column differently: the property, the inspection or the
        // development entry.
        const QString dono = prefixo == "IMC" ? QStringLiteral("IMO_ISN") : prefixo == "CAV" ? QStringLiteral("VIS_ISN")
                                                                                          : QStringLiteral("CLA_ISN");
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_%1 WHERE CAR_ISN = 1 AND %2 = 30").arg(prefixo, dono)), "1");
        // Five values are saved: VAGAS, AREA, SALA, QUARTOS and one ARMARIO; characteristics left
        // empty get no row. TAB_IMC also holds the eight seeded rows, which makes 13.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_%1").arg(prefixo)), prefixo == "IMC" ? "13" : "5");
    }
}

// The prefix selects the owner's table, so only the three exact names are accepted, and lower case
// is refused too. A refused load leaves the tree without a root, a state the base TearDown allows
// for.
TEST_F(CharacteristicValuesDbTest, AnOwnerPrefixOutsideTheThreeIsRefused)
{
    carrega(QStringLiteral("IMO; DROP TABLE TAB_CAR"), 10);
    EXPECT_EQ(arvore->topLevelItemCount(), 0);
    EXPECT_FALSE(grava(QStringLiteral("XYZ"), 10));
    EXPECT_TRUE(fgPrefixoCaracValido(QStringLiteral("CCL")));
    EXPECT_FALSE(fgPrefixoCaracValido(QStringLiteral("imc")));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CAR"), "8");
}

TEST_F(CharacteristicValuesDbTest, ThePopupItemsFollowTheStateOfTheNodeAndOfItsParent)
{
    carrega(QStringLiteral("IMC"), 10);
    struct Caso
    {
        const char *caminho;
        bool excluir, reativar;
    };
    // QUARTOS is filled and yet cannot be excluded as a whole, because exclusion is offered on its
    // groups instead.
    const Caso casos[] = {
        {"VAGAS", true, false},                        // filled
        {"AREA", false, false},                        // empty
        {"QUARTOS", false, false},                     // a quantity with children
        {"PISCINA/AQUECIDA", true, false},             // filled under a filled parent
        {"QUARTOS/QUARTOS (01)", true, false},         // a group
        {"QUARTOS/QUARTOS (02)/PISO", false, false},   // empty member
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.caminho);
        // A QAction starts enabled, so an expected false proves that the routine disabled it; new
        // actions on each pass keep one case from leaking into the next.
        QAction excluir, reativar;
        fgHabilitaMenuCarac(no(QString::fromUtf8(k.caminho)), &excluir, &reativar);
        EXPECT_EQ(excluir.isEnabled(), k.excluir);
        EXPECT_EQ(reativar.isEnabled(), k.reativar);
    }
    fgMarcaExclusaoValor(no(QStringLiteral("PISCINA")), true);
    QAction excluir, reativar;
    fgHabilitaMenuCarac(no(QStringLiteral("PISCINA")), &excluir, &reativar);
    EXPECT_FALSE(excluir.isEnabled());
    EXPECT_TRUE(reativar.isEnabled());
    QAction excluirFilho, reativarFilho;
    // The exclusion reaches the child, but the child offers neither action while its parent is
    // excluded: reactivation has to start at the parent.
    fgHabilitaMenuCarac(no(QStringLiteral("PISCINA/AQUECIDA")), &excluirFilho, &reativarFilho);
    EXPECT_FALSE(excluirFilho.isEnabled());
    EXPECT_FALSE(reativarFilho.isEnabled());
    EXPECT_TRUE(carac(QStringLiteral("PISCINA/AQUECIDA"))->Excluido);
}

TEST_F(CharacteristicValuesDbTest, ClearingAQuantityWithGroupsDeletesItsRowAndItsMembersRows)
{
    carrega(QStringLiteral("IMC"), 10);
    fgLimpaValorCarac(no(QStringLiteral("QUARTOS")), true);
    // -1 means no quantity was given, as opposed to 0, which is a stored answer meaning none.
    EXPECT_EQ(carac("QUARTOS")->Quantidade, -1);
    EXPECT_EQ(fgEstadoNo(no("QUARTOS")), gIndiceStatusVazio);
    // The group nodes stay in the tree after the clearing but lose their state, while their
    // members are marked Excluido so that the save deletes their rows.
    EXPECT_EQ(fgEstadoNo(no("QUARTOS/QUARTOS (01)")), kSemEstado);
    EXPECT_TRUE(carac("QUARTOS/QUARTOS (01)/ARMARIO")->Excluido);
    ASSERT_TRUE(grava(QStringLiteral("IMC"), 10));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_IMC WHERE IMO_ISN = 10 AND CAR_ISN IN (3, 4, 5)"), "0");
    // Rows 1 to 4 belonged to QUARTOS and its members; what remains is PISCINA, AQUECIDA and
    // VAGAS.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_IMC WHERE IMO_ISN = 10"), "3");
}

// The general characteristics tree: every type with all its characteristic definitions,
// built once for the run.

#include "support/db_fixture.h"

#include "platform/db/query.h"
#include "properties/assistant/assistant_data_module.h"
#include "properties/assistant/characteristics_tree.h"
#include "properties/properties_registration.h"

#include <QBuffer>
#include <QPixmap>
#include <QTreeWidget>

namespace {

// Checks the tree that fgArvoreCaracteristicas() builds from the types, their characteristics and
// the descriptions. SetUp stores only the descriptions; a test adds its own types and
// characteristics and must do so before it starts the module and asks for the tree, because the
// tree is built once and later rows would not appear. The forma() helpers flatten the result into
// one string, so that nesting and order are compared together.
class GeneralTreeDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        execAll({"INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (1, 'QUARTOS'), (2, 'SUITES'), (3, 'PISCINA'), "
                 "(4, 'AQUECIDA')"});
    }
    void TearDown() override
    {
        // The module is ended first, while the base fixture it was started on is still in place.
        fgFinalizaModuloImoveis();
        DbTest::TearDown();
    }
    void tipo(int timIsn, const char *nome, bool comIcone)
    {
        Query q;
        // Parameters are used because the icon is binary. A type without an icon binds an empty
        // array, so the same statement serves both cases.
        q.sql(QStringLiteral("INSERT INTO TAB_TIM (TIM_ISN, TIM_DES, TIM_ICO) VALUES (:pIsn, :pDes, :pIco)"));
        q.param(QStringLiteral("pIsn")) = timIsn;
        q.param(QStringLiteral("pDes")) = QString::fromUtf8(nome);
        if (comIcone) {
            QPixmap icone(16, 16);
            icone.fill(Qt::blue);
            QByteArray dados;
            QBuffer buffer(&dados);
            buffer.open(QIODevice::WriteOnly);
            icone.save(&buffer, "PNG");
            q.param(QStringLiteral("pIco")) = dados;
        } else {
            q.param(QStringLiteral("pIco")) = QByteArray();
        }
        q.execSql();
    }
    // The texts of the tree, a node's children in parentheses.
    static QString forma(QTreeWidgetItem *no)
    {
        // Recursion writes children in parentheses after their parent, so PISCINA with one child
        // becomes "PISCINA(AQUECIDA)".
        QString s = no->text(0);
        if (no->childCount() > 0) {
            QStringList filhos;
            for (int i = 0; i < no->childCount(); ++i)
                filhos << forma(no->child(i));
            s += QStringLiteral("(") + filhos.join(QStringLiteral(",")) + QStringLiteral(")");
        }
        return s;
    }
    // Types are parted by semicolons and siblings by commas, which keeps the two levels apart in
    // the expected strings.
    static QString forma(QTreeWidget *arvore)
    {
        QStringList s;
        for (int i = 0; i < arvore->topLevelItemCount(); ++i)
            s << forma(arvore->topLevelItem(i));
        return s.join(QStringLiteral(";"));
    }
};

} // namespace

TEST_F(GeneralTreeDbTest, TypesByNameAndEveryChildUnderItsParentWhateverTheKeys)
{
    // CASA is stored first and with key 2, so neither insertion order nor key order would put it
    // after the other type; only sorting by name does.
    tipo(2, "CASA", true);
    tipo(1, "APARTAMENTO", true);
    // The heating (3) is stored before the pool (7) it belongs to; the suite hangs on a
    // bedroom of lower key.
    execAll({"INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_ISN_PAI, CAR_TIP) VALUES "
             "(3, 2, 4, 7, 1), (5, 2, 1, NULL, 2), (7, 2, 3, 0, 1), (2, 1, 1, NULL, 2), (4, 1, 2, 2, 1)"});
    fgIniciaModuloImoveis();
    QTreeWidget *arvore = fgArvoreCaracteristicas();
    EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    // A parent of NULL (QUARTOS, 5) and a parent of 0 (PISCINA, 7) both mean directly under the
    // type. AQUECIDA (3) is read before its parent 7 if rows come by key, and still has to end up
    // below it.
    EXPECT_EQ(forma(arvore), QStringLiteral("APARTAMENTO(QUARTOS(SUITES));CASA(QUARTOS,PISCINA(AQUECIDA))"));
    EXPECT_EQ(fgArvoreCaracteristicas(), arvore);   // built once, kept for the run

    QTreeWidgetItem *casa = arvore->topLevelItem(1);
    // The search starts at QUARTOS, yet key 3 lies under its sibling PISCINA, so it must go on
    // past the subtree of the starting node.
    QTreeWidgetItem *aquecida = fgLocalizaNoCarac(casa->child(0), 3);
    ASSERT_NE(aquecida, nullptr);
    const auto *c = dynamic_cast<const tipos_caracteristicas::clCaracteristica *>(fgObjetoItem(aquecida));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Chave, 3);
    EXPECT_EQ(c->ChavePai, 7);
    EXPECT_EQ(c->TIM_ISN, 2);
    EXPECT_EQ(c->CAR_TIP, 1);
    EXPECT_EQ(fgImagemNoGeral(aquecida), dmCarTipoImo->IndiceIconeSimNao);
    // Starting from the first type, the search walks the top level and finds key 2 in the second
    // one.
    EXPECT_EQ(dmCarTipoImo->LocalizaNoTipo(arvore->topLevelItem(0), 2), casa);
    EXPECT_EQ(dmCarTipoImo->LocalizaNoTipo(casa->child(0), 2), nullptr);   // not a top-level start
}

TEST_F(GeneralTreeDbTest, ACharacteristicWhoseParentNeverComesStopsTheBuildWithItsBox)
{
    tipo(1, "APARTAMENTO", true);
    // Characteristic 2 names parent 99, which has no row, so it can never be placed.
    execAll({"INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_ISN_PAI, CAR_TIP) VALUES (1, 1, 1, NULL, 2), (2, 1, 2, 99, 1)"});
    fgIniciaModuloImoveis();
    QTreeWidget *arvore = fgArvoreCaracteristicas();
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Erro criando árvore de características .."));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    // The tree is still returned with what could be placed: characteristic 1 stays and the orphan
    // is left out.
    EXPECT_EQ(forma(arvore), QStringLiteral("APARTAMENTO(QUARTOS)"));
}

TEST_F(GeneralTreeDbTest, ATypeWithoutIconKeepsItsNodeAndTheLastIconBeforeIt)
{
    tipo(1, "APARTAMENTO", false);
    tipo(2, "CASA", true);
    tipo(3, "LOJA", false);
    fgIniciaModuloImoveis();
    QTreeWidget *arvore = fgArvoreCaracteristicas();
    EXPECT_EQ(forma(arvore), QStringLiteral("APARTAMENTO;CASA;LOJA"));
    // No icon has been loaded when the first type is built, so its index is -1. CASA then brings
    // icon 0, and LOJA, having none, takes over that 0.
    EXPECT_EQ(fgImagemNoGeral(arvore->topLevelItem(0)), -1);
    EXPECT_EQ(fgImagemNoGeral(arvore->topLevelItem(1)), 0);
    EXPECT_EQ(fgImagemNoGeral(arvore->topLevelItem(2)), 0);
}

TEST_F(GeneralTreeDbTest, SearchingACharacteristicNeverAnswersATypeNode)
{
    tipo(1, "APARTAMENTO", true);
    tipo(8, "CASA", true);
    // Characteristic 8 shares its key with the type CASA, so a search by key alone could stop at
    // the wrong node.
    execAll({"INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_ISN_PAI, CAR_TIP) VALUES (8, 1, 1, NULL, 2)"});
    fgIniciaModuloImoveis();
    QTreeWidget *arvore = fgArvoreCaracteristicas();
    // Key 8 must give the characteristic, key 1 belongs to a type only and key 99 to nothing. A
    // null texto means that no node is expected.
    const struct { int chave; const char *texto; } casos[] = {{8, "QUARTOS"}, {1, nullptr}, {99, nullptr}};
    for (const auto &c : casos) {
        QTreeWidgetItem *no = fgLocalizaNoCarac(arvore->topLevelItem(0), c.chave);
        if (c.texto) {
            ASSERT_NE(no, nullptr) << c.chave;
            EXPECT_EQ(no->text(0), QString::fromUtf8(c.texto));
            // Type nodes are top-level and have no parent, so having one proves that a
            // characteristic was found.
            EXPECT_NE(no->parent(), nullptr);
        } else {
            EXPECT_EQ(no, nullptr) << c.chave;
        }
    }
    // Clearing frees every object and leaves no node.
    fgLimpaArvore(arvore);
    EXPECT_EQ(arvore->topLevelItemCount(), 0);
}

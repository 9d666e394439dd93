// The pop-up of a group of status boxes: its names and what each of its items does to
// the boxes of the group.

#include "contracts/search/status_menu.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Checks the pop-up that criaMenuMarcacoes builds for a group of check boxes. Each parameter pairs
// the object name of a menu item with the box states expected after it is triggered, and a
// separate test reads the item texts in menu order.
struct CasoMenuMarcacoes {
    const char *acao;
    QList<bool> esperado;
};

class StatusMenuTest : public ::testing::TestWithParam<CasoMenuMarcacoes> {};

TEST_P(StatusMenuTest, EachItemSetsTheBoxesOfTheGroup)
{
    // On the stack and the parent of the group and the menu, so Qt deletes both along with it.
    QWidget dono;
    auto *grupo = new QGroupBox(QStringLiteral("Situação"), &dono);
    auto *layout = new QVBoxLayout(grupo);
    QList<QCheckBox *> caixas;
    // The mixed start tells the items apart: marking gives three true, unmarking three false, and
    // inverting turns true, false, true into false, true, false.
    for (bool marcada : {true, false, true}) {
        auto *c = new QCheckBox(grupo);
        c->setChecked(marcada);
        layout->addWidget(c);
        caixas << c;
    }
    QMenu *menu = criaMenuMarcacoes(&dono, grupo, "pmnSituacao");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("pmnSituacao"));
    EXPECT_EQ(menu->parent(), &dono);
    EXPECT_EQ(grupo->contextMenuPolicy(), Qt::CustomContextMenu);

    // Looked up by object name, so this test does not depend on the texts or their order.
    auto *acao = menu->findChild<QAction *>(QString::fromLatin1(GetParam().acao));
    ASSERT_NE(acao, nullptr);
    // Runs the item's handler without showing the menu, which would wait for a click.
    acao->trigger();
    QList<bool> estados;
    for (auto *c : caixas)
        estados << c->isChecked();
    EXPECT_EQ(estados, GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(Items, StatusMenuTest,
                         ::testing::Values(CasoMenuMarcacoes{"pmniMarcarTodos", {true, true, true}},
                                           CasoMenuMarcacoes{"pmniDesmarcarTodos", {false, false, false}},
                                           CasoMenuMarcacoes{"pmniInverterMarcacoes", {false, true, false}}));

TEST(StatusMenu, ItemTextsInOrder)
{
    QWidget dono;
    auto *grupo = new QGroupBox(&dono);
    QMenu *menu = criaMenuMarcacoes(&dono, grupo, "pmnSituacao");
    QStringList textos;
    for (QAction *a : menu->actions())
        textos << a->text();
    EXPECT_EQ(textos, (QStringList{QStringLiteral("&Marcar todos"), QStringLiteral("&Desmarcar todos"),
                                   QStringLiteral("&Inverter marcações")}));
}

} // namespace

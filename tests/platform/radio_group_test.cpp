/*
 * Checks how a RadioGroup lays out its buttons, by asking its grid layout for each button's cell,
 * and how it names and selects them.
 */
#include "platform/ui/radio_group.h"

#include <QGridLayout>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Where each button stands in the group's grid: {row, column}.
QList<QPair<int, int>> lugares(const RadioGroup &g)
{
    QList<QPair<int, int>> out;
    // The cast is unchecked: the group's layout has to be a QGridLayout.
    auto *grid = static_cast<QGridLayout *>(g.layout());
    for (int i = 0; i < g.count(); ++i) {
        int linha = 0, coluna = 0, a = 0, b = 0;
        grid->getItemPosition(grid->indexOf(g.button(i)), &linha, &coluna, &a, &b);
        out.append({linha, coluna});
    }
    return out;
}

} // namespace

TEST(RadioGroup, ColumnsAreFilledFromTopToBottom)
{
    RadioGroup g(QStringLiteral("Tipo do relatório"));
    g.setObjectName(QStringLiteral("RgpEscolha"));
    g.setItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    EXPECT_EQ(lugares(g), (QList<QPair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    g.setColumns(3);
    // Four buttons in three columns need two rows; filling downwards uses up the buttons in two
    // columns and leaves the third empty.
    EXPECT_EQ(lugares(g), (QList<QPair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    g.setColumns(0);   // at least one
    EXPECT_EQ(g.columns(), 1);
    EXPECT_EQ(g.button(3)->objectName(), QStringLiteral("RgpEscolha3"));
    g.setItemIndex(2);
    EXPECT_EQ(g.itemIndex(), 2);
}

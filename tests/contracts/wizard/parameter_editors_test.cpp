// The value editors of a document parameter follow the parameter's type: free text for
// type 2, a list for type 3, and an editor that does not fit is closed and emptied.

#include "contracts/wizard/parameter_editors.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace {

struct CasoEditoresParametro {
    int tipo;
    bool genericoAberto;
    bool listaAberta;
};

class ParameterEditorsTest : public ::testing::TestWithParam<CasoEditoresParametro> {};

TEST_P(ParameterEditorsTest, OnlyTheEditorOfTheTypeStaysOpenAndFilled)
{
    QPlainTextEdit generico;
    QPlainTextEdit lista;
    generico.setPlainText(QStringLiteral("texto livre"));
    lista.setPlainText(QStringLiteral("um\ndois"));
    ajustaEditoresDoTipoParametro(&generico, &lista, GetParam().tipo);
    EXPECT_EQ(generico.isEnabled(), GetParam().genericoAberto);
    EXPECT_EQ(lista.isEnabled(), GetParam().listaAberta);
    EXPECT_EQ(generico.toPlainText(), GetParam().genericoAberto ? QStringLiteral("texto livre") : QString());
    EXPECT_EQ(lista.toPlainText(), GetParam().listaAberta ? QStringLiteral("um\ndois") : QString());
}

INSTANTIATE_TEST_SUITE_P(Types, ParameterEditorsTest,
                         ::testing::Values(CasoEditoresParametro{0, false, false},  // no parameter
                                           CasoEditoresParametro{1, false, false},
                                           CasoEditoresParametro{2, true, false},
                                           CasoEditoresParametro{3, false, true},
                                           CasoEditoresParametro{4, false, false}));

} // namespace

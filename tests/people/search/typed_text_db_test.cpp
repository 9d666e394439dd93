// What the user types into the people search's name and street is data on every engine:
// '%', '_', '!' and '\' match themselves, and a NUL character is dropped instead of
// reaching the engine (PostgreSQL refuses a text that holds one).

#include "support/db_fixture.h"

#include "people/search/people_criteria.h"

#include <QSet>

namespace {

// Persons 1 to 6, 8 and 9 form pairs that differ at one special character. If typed text were read
// as a pattern, "100%" would bring back person 2 beside person 1.
class TypedTextDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        rows().person(1).name("100% SILVA").street("RUA 10%");
        rows().person(2).name("100X SILVA").street("RUA 10X");
        rows().person(3).name("A_B LIMA").street("AV_1");
        rows().person(4).name("AXB LIMA").street("AVX1");
        rows().person(5).name("BARRA\\ ALVES");
        rows().person(6).name("BARRA ALVES");
        rows().person(7).name("JOÃO PEREIRA");
        rows().person(8).name("EI! JOSE");
        rows().person(9).name("EIX JOSE");
    }

    // Builds the people query for the criteria, binds its parameters and gathers the PES_ISN keys.
    // Returning a set makes row order and repeated rows irrelevant to the comparison.
    QSet<int> encontra(const CriteriosPessoas &c)
    {
        const auto consulta = fgMontaConsultaPessoas(fgSqlBaseConsultaPessoas(), {}, {}, c);
        // A fatal ASSERT cannot be used in a function that returns a value, so the failure is
        // recorded here and the empty set is returned below.
        EXPECT_TRUE(consulta.has_value());
        if (!consulta)
            return {};
        Query q;
        q.sql(consulta->texto);
        consulta->aplicaParametros(q);
        q.open();
        QSet<int> pessoas;
        for (; !q.eof(); q.next())
            pessoas.insert(q.field("PES_ISN").asInteger());
        return pessoas;
    }
};

TEST_F(TypedTextDbTest, WildcardsEscapesAndANulTypedInTheNameOrStreetAreData)
{
    struct Case
    {
        QString nome;
        QString logradouro;
        QSet<int> pessoas;
    };
    // A lone "%" expects nobody although person 1's name holds one, because the text has to match
    // from the start of the name. "RUA" followed by a NUL expects persons 1 and 2, the same as
    // plain "RUA".
    const Case cases[] = {
        {QStringLiteral("100%"), {}, {1}},
        {QStringLiteral("%"), {}, {}},
        {QStringLiteral("A_B"), {}, {3}},
        {QStringLiteral("_"), {}, {}},
        {QStringLiteral("BARRA\\"), {}, {5}},
        {QStringLiteral("EI!"), {}, {8}},
        {QStringLiteral("JO") + QChar(0) + QStringLiteral("ÃO"), {}, {7}},
        {{}, QStringLiteral("RUA 10%"), {1}},
        {{}, QStringLiteral("AV_"), {3}},
        {{}, QStringLiteral("RUA") + QChar(0), {1, 2}},
    };
    for (const Case &c : cases) {
        // Names the typed pair in a failure message, since the cases share one assertion.
        SCOPED_TRACE(c.nome.toStdString() + " | " + c.logradouro.toStdString());
        CriteriosPessoas criterios;
        criterios.nome = c.nome;
        criterios.logradouro = c.logradouro;
        EXPECT_EQ(encontra(criterios), c.pessoas);
    }
}

} // namespace

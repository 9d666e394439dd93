// The property code of the feeds by the branch-initials switch, and the street number rule.

#include "support/builders.h"
#include "support/db_fixture.h"

#include "portals/feeds/feed_machinery.h"

#include <gtest/gtest.h>

// Checks the property code and street number texts of the feeds against two seeded properties,
// number 7 in a branch with the initials ALD and number 8 with no branch set.
class FeedCodesDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        execAll({"INSERT INTO TAB_FIL (FIL_ISN, FIL_NOM, FIL_DES_SIG) VALUES (3, 'ALDEOTA', 'ALD')"});
        rows().property(7).set(QStringLiteral("FIL_ISN"), 3);
        rows().property(8);
    }
};

TEST_F(FeedCodesDbTest, PropertyCodeByTheBranchRule)
{
    // Without initials the code is the number padded to nine digits. With them it is not padded,
    // and a property without a branch gets "L".
    const struct { int imovel; bool sigla; const char *codigo; } casos[] = {
        {7, false, "000000007"},
        {8, false, "000000008"},
        {7, true, "ALD7"},
        {8, true, "L8"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(fgCodigoImovelFeed(c.imovel, c.sigla), QString::fromLatin1(c.codigo)) << c.imovel << c.sigla;
}

TEST_F(FeedCodesDbTest, StreetNumberPaddedOnlyWhenWhole)
{
    // Outer blanks are dropped before padding; longer or non-numeric texts stay whole.
    const struct { const char *numero, *escrito; } casos[] = {
        {"12", "000012"}, {" 7 ", "000007"}, {"1234567", "1234567"}, {"12A", "12A"}, {"S/N", "S/N"}, {"", ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(fgNumeroEnderecoFeed(7, QString::fromLatin1(c.numero), 6), QString::fromLatin1(c.escrito)) << c.numero;
}

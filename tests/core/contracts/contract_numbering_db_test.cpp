/*
 * Checks how a mask turns a contract number into a code, and how the next number is claimed from
 * the counters in TAB_PRM. The mask cases need only a fixed date, because the year in a code comes
 * from the clock. The counter cases first seed the globals, then write the parameter row, load or
 * claim, and compare both the stored column and the global. What they pin down is that the stored
 * row, not the copy in memory, decides which number a contract gets.
 */
#include "support/db_fixture.h"

#include "core/contracts/contract_numbering.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDateTime>

namespace {

// The year is what matters here: "@@" must give 26 and "@@@@" 2026.
const QDateTime kHoje(QDate(2026, 3, 9), QTime(10, 0));

class ContractCodeMaskTest : public ZorvanTest
{
protected:
    void SetUp() override
    {
        ZorvanTest::SetUp();
        fgDefineRelogioLocal([] { return kHoje; });
    }
};

struct MaskCase
{
    const char *what;
    const char *mascara;
    int numero;
    const char *codigo;
    // In each case this is the mask with every $ and @ turned into #, and all else, escapes and
    // ';' sections included, left as it was.
    const char *mascaraEdicao;
};

} // namespace

TEST_F(ContractCodeMaskTest, MasksRenderTheNumberTheYearAndTheLiterals)
{
    // The count of $ is a minimum width: 37 under "$$$$" is padded to 0037, while 123 under "$$"
    // stays whole. Without a ';' the last character is dropped, so 7 under "$$$$" gets three
    // digits, 007. A backslash protects one character only: in "\\-A$" it covers the '-', so the A
    // after it is a blank and 2 gives "- 2".
    const MaskCase cases[] = {
        {"four $, a slash, two @", "$$$$/@@;1;_", 37, "0037/26", "####/##;1;_"},
        {"two $ never cut the number", "$$;1;_", 123, "123", "##;1;_"},
        {"four $ without a ';' section: the last one is never read", "$$$$", 7, "007", "####"},
        {"four @ give four digits of the year", "$$$-@@@@;1;_", 5, "005-2026", "###-####;1;_"},
        {"three @ give two", "@@@$$;0;_", 12, "2612", "#####;0;_"},
        {"\\A is the letter, A alone a blank", "\\AA$$;1;_", 4, "A 04", "\\AA##;1;_"},
        {"digits of the mask are zeros", "#09-$$;1;_", 3, "000-03", "#09-##;1;_"},
        {"case switches give nothing", "!>\\C<$$;1;_", 9, "C09", "!>\\C<##;1;_"},
        {"a plain literal after the escape clears it", "\\-A$;1;_", 2, "- 2", "\\-A#;1;_"},
        {"an empty mask", "", 10, "", ""},
    };
    for (const MaskCase &c : cases) {
        const CodigoContrato r = fgMontaCodigoContrato(kContratoLocacao, QString::fromUtf8(c.mascara), c.numero);
        EXPECT_EQ(r.codigo, QString::fromUtf8(c.codigo)) << c.what;
        EXPECT_EQ(r.mascaraEdicao, QString::fromUtf8(c.mascaraEdicao)) << c.what;
    }
}

namespace {

class ContractNumberingDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // No counter in these tests is stored as -1, so a global still at -1 shows that a call
        // left it alone, and a 0 shows that it was written.
        gNumeroAtualCta = gNumeroAtualCon = gPrmNumAtuVen = -1;
        gMascaraCodigoCta = gMascaraCodigoCon = gPrmDesMasVen = QStringLiteral("$$$;1;_");
    }

    void counters(int cta, int con, int ven)
    {
        rows().row("TAB_PRM").set("PRM_ISN", 1).set("PRM_NUM_ATU_CTA", cta).set("PRM_NUM_ATU_CON", con)
            .set("PRM_NUM_ATU_VEN", ven);
    }

    // Reads the database rather than the globals, so a test can tell the two apart. A NULL column
    // also comes back as 0.
    int stored(const char *column) { return scalar(QStringLiteral("SELECT %1 FROM TAB_PRM").arg(column)).toInt(); }
};

} // namespace

TEST_F(ContractNumberingDbTest, LoadingReadsTheCountersAndKeepsTheMasks)
{
    counters(11, 22, 33);
    fgCarregaNumeracaoContratos();
    EXPECT_EQ(gNumeroAtualCta, 11);
    EXPECT_EQ(gNumeroAtualCon, 22);
    EXPECT_EQ(gPrmNumAtuVen, 33);
    // The row written by counters() sets no mask, yet the mask in memory survives the load; it is
    // emptied only when there is no row at all.
    EXPECT_EQ(gMascaraCodigoCon, QStringLiteral("$$$;1;_"));
    EXPECT_EQ(fgQueriesEmUso(), 0);
}

TEST_F(ContractNumberingDbTest, LoadingWithoutParametersZeroesCountersAndEmptiesMasks)
{
    fgCarregaNumeracaoContratos();
    EXPECT_EQ(gNumeroAtualCta, 0);
    EXPECT_EQ(gNumeroAtualCon, 0);
    EXPECT_EQ(gPrmNumAtuVen, 0);
    EXPECT_TRUE(gMascaraCodigoCta.isEmpty());
    EXPECT_TRUE(gMascaraCodigoCon.isEmpty());
    EXPECT_TRUE(gPrmDesMasVen.isEmpty());
}

TEST_F(ContractNumberingDbTest, EachKindAdvancesItsOwnCounter)
{
    counters(10, 20, 30);
    fgCarregaNumeracaoContratos();
    struct Case { int tipo; int claimed; int cta; int con; int ven; };
    // The rows build on each other, so their order matters: the first lease claims 20 and leaves
    // 21, which kind 4 then claims. The claimed number is the counter's value before the step.
    const Case cases[] = {
        {kContratoAdministracao, 10, 11, 20, 30},
        {kContratoVenda, 30, 11, 20, 31},
        {kContratoLocacao, 20, 11, 21, 31},
        {kContratoLocacao2, 21, 11, 22, 31},          // kind 4 is a lease too
        {5, -1, 11, 22, 31},                          // any other kind changes nothing
        {0, -1, 11, 22, 31},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(fgIncrementaNumeracaoContrato(c.tipo), c.claimed) << "kind " << c.tipo;
        EXPECT_EQ(stored("PRM_NUM_ATU_CTA"), c.cta) << "kind " << c.tipo;
        EXPECT_EQ(stored("PRM_NUM_ATU_CON"), c.con) << "kind " << c.tipo;
        EXPECT_EQ(stored("PRM_NUM_ATU_VEN"), c.ven) << "kind " << c.tipo;
        EXPECT_EQ(gNumeroAtualCta, c.cta);
        EXPECT_EQ(gNumeroAtualCon, c.con);
        EXPECT_EQ(gPrmNumAtuVen, c.ven);
    }
    EXPECT_EQ(fgQueriesEmUso(), 0);
}

TEST_F(ContractNumberingDbTest, NoParameterRowNothingHappens)
{
    EXPECT_EQ(fgIncrementaNumeracaoContrato(kContratoLocacao), -1);
    EXPECT_EQ(gNumeroAtualCon, -1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_PRM")), QStringLiteral("0"));
}

TEST_F(ContractNumberingDbTest, TwoWorkstationsWithTheSameCounterInMemoryGetDifferentCodes)
{
    counters(1, 5, 1);
    fgCarregaNumeracaoContratos();                // both workstations read 5

    // The other workstation saves its lease first, on a connection of its own.
    Database outra(QStringLiteral("WORKSTATION2"));
    outra.setParams(db().params());
    outra.open();
    {
        // The commit must come before this workstation's claim, which is then expected to see 6 in
        // the row.
        OwnedTransaction tx(outra);
        Query q(outra.connectionName());
        q.sql(QStringLiteral("UPDATE TAB_PRM SET PRM_NUM_ATU_CON = PRM_NUM_ATU_CON + 1"));
        q.execSql();
        tx.commit();
    }
    const QString codigoOutra = fgMontaCodigoContrato(kContratoLocacao, gMascaraCodigoCon, 5).codigo;

    // This workstation, still holding 5, claims its number when it saves.
    const int numero = fgIncrementaNumeracaoContrato(kContratoLocacao);
    EXPECT_EQ(numero, 6);
    EXPECT_NE(fgMontaCodigoContrato(kContratoLocacao, gMascaraCodigoCon, numero).codigo, codigoOutra);
    EXPECT_EQ(gNumeroAtualCon, 7);
    EXPECT_EQ(stored("PRM_NUM_ATU_CON"), 7);

    // A third save from a memory that was never reloaded still gets a number of its own.
    gNumeroAtualCon = 5;
    // Memory says 5 and the row says 7; the row wins, so 7 is claimed and 8 stored.
    EXPECT_EQ(fgIncrementaNumeracaoContrato(kContratoLocacao), 7);
    EXPECT_EQ(stored("PRM_NUM_ATU_CON"), 8);
}

TEST_F(ContractNumberingDbTest, TheIncrementBelongsToTheCallersTransaction)
{
    counters(1, 5, 1);
    {
        OwnedTransaction tx(db());
        EXPECT_EQ(fgIncrementaNumeracaoContrato(kContratoLocacao), 5);
        EXPECT_TRUE(db().inTransaction()) << "the caller's transaction stays open";
        // the contract's own insert fails here: the caller rolls back
    }
    // Leaving the block without a commit undoes the step, so number 5 is not lost and the next
    // claim gets it again.
    EXPECT_EQ(stored("PRM_NUM_ATU_CON"), 5);
    EXPECT_EQ(fgIncrementaNumeracaoContrato(kContratoLocacao), 5);
}

TEST_F(ContractNumberingDbTest, AnEmptyCounterStartsAtOne)
{
    // The counter column is left unset and counts as 0: the claim returns 0 and stores 1.
    rows().row("TAB_PRM").set("PRM_ISN", 1);
    EXPECT_EQ(fgIncrementaNumeracaoContrato(kContratoAdministracao), 0);
    EXPECT_EQ(stored("PRM_NUM_ATU_CTA"), 1);
}

// The rescission fine: one computation for the posting and the simulation, the renewal
// mark, the time limit, the chain of a renegotiated contract and the failures.

#include "support/account_fixture.h"
#include "support/lookup_db_test.h"

#include "contracts/settlement/rescission_fine.h"

namespace {

// Checks the two routines that compute the rescission fine, on contracts built row by row in the
// test database. contrato writes the contract, its plan and its last rent, imovel ties the
// property to the contract that holds it, and simula gathers the output arguments of
// fgCalculaMultaRescisoria into one struct. The expected values rest on one formula: multiplier x
// rent / plan months / 30 days, times the days from the rescission date to the last rent.
class RescissionFineDbTest : public LookupDbTest
{
protected:
    // Contract `con` (code `codigo`, parent `pai`) holding property `imo` at a fixed rent,
    // with a plan of `prazo` months (none when negative) and its last rent due on `ultima`.
    void contrato(int con, const QString &codigo, int imo, Currency aluguel, int prazo, const QDate &ultima,
                  int pai = 0, const QDate &proposta = QDate(2025, 1, 1), int meses = 0)
    {
        {
            // The builder lives only inside this block, so it is gone before the plan and the rent
            // that refer to the contract are added.
            ContractBuilder c = rows().contract(con);
            c.name(codigo).proposalDate(proposta).unit(imo, aluguel);
            c.set(QStringLiteral("CON_QTD_MES_MUL_RES"), meses);
            if (pai > 0)
                c.set(QStringLiteral("CON_ISN_PAI"), pai);
        }
        // A term of 0 still writes a plan row; only a negative one leaves the contract without a
        // plan. The two are separate cases in the test of the missing term.
        if (prazo >= 0)
            rows().row(QStringLiteral("TAB_PLC")).set(QStringLiteral("PLC_ISN"), con).set(QStringLiteral("CON_ISN"), con)
                .set(QStringLiteral("PLC_QTD"), prazo).insert();
        // An invalid date, passed as {}, writes no rent. The child contracts use this, so the last
        // rent of their chain comes from the oldest contract.
        if (ultima.isValid())
            rows().account(con * 100).receivable().entryType(2).contract(con).property(imo).due(ultima)
                .value(aluguel);
    }
    void imovel(int imo, int con) { rows().property(imo).contract(con); }

    // incide starts true and dias at -1, so a false or a day count seen by a test was set by the
    // routine.
    struct Simulacao
    {
        Currency multa, soma;
        bool incide = true;
        QDate ultima;
        double dias = -1;
        int diasMes = 0;
    };
    Simulacao simula(int con, int imo, const QDate &data)
    {
        Simulacao s;
        s.multa = fgCalculaMultaRescisoria(con, imo, s.soma, data, s.incide, s.ultima, s.dias, s.diasMes);
        return s;
    }
};

TEST_F(RescissionFineDbTest, TheRenewalMarkIsTheSequenceAtTheEndOfTheCode)
{
    // The mark is "-N." with four digits at the very end. Three digits, a trailing letter, or an N
    // that merely starts a word do not count, while an earlier "-R.0002" does no harm.
    const struct { const char *codigo; bool renovado; } casos[] = {
        {"L000123/2020-N.0001", true}, {"L000123/2020-R.0002-N.0012", true}, {"NORTE12", false},
        {"L000123/2020-N.001", false}, {"L000123/2020-N.0001X", false}, {"L-NORTE/2020", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(fgCodigoContratoRenovado(QString::fromLatin1(c.codigo)), c.renovado) << c.codigo;
}

// 3 x 1200 / 30 months = 120,00 a month, / 30 days = 4,00 a day, x 310 days = 1240,00. With
// multiplier 2 the daily value is 2,6667, rounded before it is multiplied: x 310 = 826,677, hence
// 826,68. Dividing only at the end would give 826,67.
TEST_F(RescissionFineDbTest, TheWorkedExampleGivesTheSameFineInBothRoutinesWhateverTheMonth)
{
    // rescission date | month days
    const struct { QDate data; int diasMes; } casos[] = {
        {QDate(2025, 6, 10), 30}, {QDate(2025, 7, 10), 31}, {QDate(2025, 2, 10), 28},
    };
    int con = 10;
    for (const auto &c : casos) {
        const int imo = con;
        // The last rent is placed 310 days after each date, so the month's length is the one thing
        // that changes between cases.
        contrato(con, QStringLiteral("L%1/2025").arg(con), imo, reais("1200"), 30, c.data.addDays(310));
        imovel(imo, con);
        EXPECT_EQ(fgCalculaMultaRescisoriaImovel(con, imo, 3, c.data), reais("1240")) << c.diasMes;
        const Simulacao s = simula(con, imo, c.data);
        EXPECT_EQ(s.multa, reais("1240")) << c.diasMes;
        EXPECT_TRUE(s.incide);
        EXPECT_EQ(s.soma, reais("1200"));
        EXPECT_EQ(s.ultima, c.data.addDays(310));
        EXPECT_EQ(s.dias, 310.0);
        EXPECT_EQ(s.diasMes, kDivisorDiasMulta) << c.diasMes;   // the divisor used, whatever the month
        // Each case gets its own contract and property, so no earlier rent or plan can enter the
        // next computation.
        ++con;
    }
    // Another multiplier changes only the posting.
    EXPECT_EQ(fgCalculaMultaRescisoriaImovel(10, 10, 2, QDate(2025, 6, 10)), reais("826.68"));
}

TEST_F(RescissionFineDbTest, ARenewedCodeInTheChainOwesNoFineAndATypedNKeepsIt)
{
    const QDate data(2025, 6, 10);
    contrato(1, QStringLiteral("L000123/2020"), 1, reais("1200"), 30, data.addDays(310));
    contrato(2, QStringLiteral("L000123/2020-N.0001"), 1, reais("1200"), 30, {}, 1);
    // Contract 3 carries no renewal mark itself. Its zero fine has to come from contract 2, which
    // shares its parent, so checking only the code of the contract asked about would break this
    // case.
    contrato(3, QStringLiteral("L000124/2020-R.0001"), 1, reais("1200"), 30, {}, 1);
    imovel(1, 3);
    const Simulacao s = simula(3, 1, data);
    EXPECT_EQ(s.multa, Currency());
    EXPECT_FALSE(s.incide);
    EXPECT_EQ(fgCalculaMultaRescisoriaImovel(2, 1, 3, data), Currency());

    // The same figures as the worked example, under a code that contains an N but no mark: the
    // full 1240,00 is owed.
    contrato(5, QStringLiteral("NORTE12"), 5, reais("1200"), 30, data.addDays(310));
    imovel(5, 5);
    EXPECT_EQ(fgCalculaMultaRescisoriaImovel(5, 5, 3, data), reais("1240"));
    EXPECT_TRUE(simula(5, 5, data).incide);
}

TEST_F(RescissionFineDbTest, TheTimeLimitCountsFromTheFirstProposalOfTheChain)
{
    // The oldest contract (proposal 31/01/2025, 4 months: limit 31/05/2025) rules the child.
    contrato(1, QStringLiteral("L1/2025"), 1, reais("1200"), 30, QDate(2026, 4, 6), 0, QDate(2025, 1, 31), 4);
    // The child has its own proposal date, a 12-month plan and no limit, all different from the
    // parent's. Using its values would leave 1 June without a limit and give 3 x 1200 / 12 / 30 =
    // 10,00 a day instead of 4,00.
    contrato(2, QStringLiteral("L1/2025-R.0001"), 1, reais("1200"), 12, {}, 1, QDate(2025, 3, 1), 0);
    imovel(1, 2);
    // date | fine applies
    const struct { QDate data; bool incide; } casos[] = {
        {QDate(2025, 5, 31), true}, {QDate(2025, 6, 1), false},
    };
    // The limit day itself still owes the fine; the next day does not. The 310 days from
    // 31/05/2025 to 06/04/2026 make it 1240,00.
    for (const auto &c : casos) {
        const Simulacao s = simula(2, 1, c.data);
        EXPECT_EQ(s.incide, c.incide) << c.data.toString().toStdString();
        EXPECT_EQ(s.multa.isZero(), !c.incide) << c.data.toString().toStdString();
    }
    // The term (30 months) is the oldest contract's: 3 x 1200 / 30 / 30 = 4,00 a day.
    EXPECT_EQ(fgCalculaMultaRescisoriaImovel(2, 1, 3, QDate(2025, 5, 31)),
              Currency::fromUnits(4) * std::int64_t(QDate(2025, 5, 31).daysTo(QDate(2026, 4, 6))));

    // No limit: any date.
    contrato(7, QStringLiteral("L7/2025"), 7, reais("1200"), 30, QDate(2030, 1, 1), 0, QDate(2025, 1, 1), 0);
    // Zero limit months mean no limit, not one that ends on the proposal date. One day is left
    // before the last rent, so the fine is one day's 4,00.
    imovel(7, 7);
    EXPECT_TRUE(simula(7, 7, QDate(2029, 12, 31)).incide);
    EXPECT_EQ(simula(7, 7, QDate(2029, 12, 31)).multa, reais("4"));
}

TEST_F(RescissionFineDbTest, ALastRentAlreadyDueGivesNothingToPost)
{
    const QDate data(2025, 6, 10);
    contrato(1, QStringLiteral("L1/2025"), 1, reais("1200"), 30, data);
    contrato(2, QStringLiteral("L2/2025"), 2, reais("1200"), 30, data.addDays(-5));
    imovel(1, 1);
    imovel(2, 2);
    EXPECT_EQ(fgCalculaMultaRescisoriaImovel(1, 1, 3, data), Currency());
    // The result is not cut off at zero: 5 days past the last rent give -5 x 4,00 = -20,00, and
    // callers have to expect a negative value.
    EXPECT_EQ(fgCalculaMultaRescisoriaImovel(2, 2, 3, data), reais("-20"));
}

TEST_F(RescissionFineDbTest, APlanWithoutTermGivesZeroAndOneLogLine)
{
    const QDate data(2025, 6, 10);
    contrato(1, QStringLiteral("L1/2025"), 1, reais("1200"), 0, data.addDays(310));
    contrato(2, QStringLiteral("L2/2025"), 2, reais("1200"), -1, data.addDays(310));
    imovel(1, 1);
    imovel(2, 2);
    // Contract 1 has a plan of 0 months, which cannot be a divisor, and contract 2 has no plan at
    // all. Both end in a zero fine with incide false.
    for (int con : {1, 2}) {
        // The log counter is running, so the difference counts only the lines of this call.
        const quint64 antes = fgLinhasGravadasLog();
        const Simulacao s = simula(con, con, data);
        EXPECT_EQ(s.multa, Currency()) << con;
        EXPECT_FALSE(s.incide) << con;
        EXPECT_EQ(fgLinhasGravadasLog() - antes, 1u) << con;
    }
    // This failure goes to the log alone; the user sees no message.
    EXPECT_TRUE(recorder->empty());
}

TEST_F(RescissionFineDbTest, AChainWithoutProposalDateIsReported)
{
    contrato(1, QStringLiteral("L1/2025"), 1, reais("1200"), 30, QDate(2026, 1, 1));
    // contrato always gives a proposal date, so it is cleared by SQL.
    exec(QStringLiteral("UPDATE TAB_CON SET CON_DAT_PRO = NULL WHERE CON_ISN = 1"));
    imovel(1, 1);
    EXPECT_EQ(fgCalculaMultaRescisoriaImovel(1, 1, 3, QDate(2025, 6, 10)), Currency());
    // Unlike the missing term, this failure is shown to the user, besides the zero result.
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Inconsistência no processo, contratos sem data de proposta !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
}

} // namespace

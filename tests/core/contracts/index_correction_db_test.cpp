/*
 * Checks the price-index correction of contract amounts: the rate of one block between two dates,
 * the factor built from whole blocks up to a due date, and the date helpers beneath them. The
 * fixture loads a small set of quotes and payment plans, and the tests compare results with
 * products written out by hand. The quote rule depends on a global flag and the last event is kept
 * between calls, so both are reset around each database test. Failures are judged by three
 * separate traces: the return value, the event table and the day's log file.
 */
#include "support/db_fixture.h"

#include "core/contracts/index_correction.h"
#include "core/services/event_log.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/db/query.h"

#include <QFile>

namespace {

// Takes day, month, year, the order in which the comments and log messages here write dates; QDate
// wants the reverse.
QDate dt(int d, int m, int y)
{
    return QDate(y, m, d);
}

// Index keys of the fixture.
enum Indice {
    // The values are the IND_ISN keys inserted in SetUp, so a change here needs the same change in
    // the TAB_IND and TAB_CIF rows.
    MensalTaxa = 1,        // monthly percentage; no quote for April 2024
    AnualTaxa = 2,         // yearly percentage
    NumeroIndice = 3,      // monthly index numbers
    SemPeriodo = 4,        // percentage without a period row
    PeriodoZero = 5,       // percentage with a period of 0 months
    MeioDoMes = 6,         // quotes dated the 15th
    CotacaoDupla = 7,      // two quotes of one date
    InicioZero = 8,        // index numbers whose first quote is 0
};

// Expected values are products of doubles that may be multiplied in another order than in the
// routine, so they can differ in the last bits. Exact comparison is kept for results that must be
// exactly 1.
constexpr double kTolerancia = 1e-12;

} // namespace

class IndexCorrectionDbTest : public FrozenClockDbTest
{
protected:
    void SetUp() override
    {
        FrozenClockDbTest::SetUp();
        // The flag chooses between the quote in force at the start of the month and the one in
        // force on the exact date. The tests assume month start unless they switch it themselves.
        gPr2TipDatCotInd = false;
        fgLimpaUltimoEvento();
        exec(QStringLiteral("INSERT INTO TAB_PER (PER_ISN, PER_NOM, PER_NUM) VALUES "
                            "(1, 'Mensal', 1), (2, 'Anual', 12), (3, 'Nenhum', 0)"));
        exec(QStringLiteral("INSERT INTO TAB_IND (IND_ISN, IND_SIG, PER_ISN, TPI_ISN) VALUES "
                            "(1, 'TXM', 1, 1), (2, 'TXA', 2, 1), (3, 'NUM', 1, 0), (4, 'SPE', NULL, 1), "
                            "(5, 'PZE', 3, 1), (6, 'MEI', 1, 1), (7, 'DUP', 1, 1), (8, 'ZER', 1, 0)"));
        // Gaps matter as much as values: index 1 has no quote from June to October 2024, and its
        // missing April forces a fallback to March. A quote added in a gap changes the expected
        // factors.
        exec(QStringLiteral("INSERT INTO TAB_CIF (CIF_ISN, IND_ISN, CIF_DAT, CIF_VAL) VALUES "
                            "(1, 1, '2024-01-01 00:00:00', 0.5), (2, 1, '2024-02-01 00:00:00', 1.0), "
                            "(3, 1, '2024-03-01 00:00:00', 2.0), (4, 1, '2024-05-01 00:00:00', 0.4), "
                            "(5, 1, '2024-11-01 00:00:00', 0.9), (6, 1, '2024-12-01 00:00:00', 1.2), "
                            "(7, 1, '2025-01-01 00:00:00', 0.8), (8, 1, '2025-02-01 00:00:00', 0.6), "
                            "(10, 2, '2023-01-01 00:00:00', 3.0), (11, 2, '2024-01-01 00:00:00', 4.0), "
                            "(12, 2, '2025-01-01 00:00:00', 5.0), "
                            "(20, 3, '2024-01-01 00:00:00', 100), (21, 3, '2024-02-01 00:00:00', 102), "
                            "(22, 3, '2024-03-01 00:00:00', 105), "
                            "(30, 4, '2024-01-01 00:00:00', 1.0), (31, 4, '2024-02-01 00:00:00', 1.0), "
                            "(40, 5, '2024-01-01 00:00:00', 1.0), (41, 5, '2024-02-01 00:00:00', 1.0), "
                            "(50, 6, '2024-01-15 00:00:00', 1.0), (51, 6, '2024-02-15 00:00:00', 3.0), "
                            "(60, 7, '2024-01-15 00:00:00', 1.0), (61, 7, '2024-01-15 00:00:00', 2.0), "
                            "(70, 8, '2024-01-01 00:00:00', 0), (71, 8, '2024-02-01 00:00:00', 110)"));
        // Payment plans: contract 20 pays on the 10th, 21 on the 20th, 24 on the 30th; 23 has
        // two plans; 22 and 0 have none.
        exec(QStringLiteral("INSERT INTO TAB_PLC (PLC_ISN, CON_ISN, PLC_DIA) VALUES "
                            "(1, 20, 10), (2, 21, 20), (3, 23, 10), (4, 23, 15), (5, 24, 30)"));
    }
    // The flag is a process-wide global, so a test that turned it on would otherwise change the
    // quotes read by later tests.
    void TearDown() override
    {
        gPr2TipDatCotInd = false;
        fgLimpaUltimoEvento();
        FrozenClockDbTest::TearDown();
    }
    // A day without a log file gives an empty string, which is how a test shows that nothing was
    // logged.
    QString log() const
    {
        QFile f(workDir() + fgNomeArquivoLog(fgPegaDataServidor()));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    int eventos() { return scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_EVE")).toInt(); }
};

// A full period takes the quote of the month it ends in: from 01/01 to 01/03 the rates are
// February's 1.0 and March's 2.0, and January's 0.5 is not used. Days left over are linear on a
// 30-day month or a 360-day year. From 10/01 to 25/02 that is one month at 1.01, then 15 of 30
// days of 1%, giving 1.01 * 1.005.
TEST_F(IndexCorrectionDbTest, BlockRatesOfPercentageAndIndexNumberIndices)
{
    const struct
    {
        int indice;
        QDate de, ate;
        double taxa;
        const char *caso;
    } casos[] = {
        {MensalTaxa, dt(1, 1, 2024), dt(1, 3, 2024), 1.01 * 1.02, "two full months"},
        {MensalTaxa, dt(10, 1, 2024), dt(25, 2, 2024), 1.01 * (1 + 0.01 * 15 / 30), "15 days after the last month"},
        {MensalTaxa, dt(10, 1, 2024), dt(25, 1, 2024), 1 + 0.005 * 15 / 30, "less than one period"},
        {MensalTaxa, dt(10, 3, 2024), dt(10, 4, 2024), 1.02, "no quote for April: March's"},
        {AnualTaxa, dt(15, 1, 2024), dt(15, 1, 2025), 1.05, "one year"},
        {AnualTaxa, dt(15, 1, 2024), dt(15, 7, 2024), 1 + 0.04 * 182 / 360, "half a year, linear"},
        {NumeroIndice, dt(10, 1, 2024), dt(10, 3, 2024), 105.0 / 100.0, "index numbers"},
        {InicioZero, dt(10, 1, 2024), dt(10, 2, 2024), 0.0, "start quote 0"},
        {SemPeriodo, dt(10, 1, 2024), dt(10, 3, 2024), 1.0, "no period: no adjustment"},
        {PeriodoZero, dt(10, 1, 2024), dt(10, 3, 2024), 1.0, "period of 0 months: no adjustment"},
        {MeioDoMes, dt(20, 1, 2024), dt(20, 2, 2024), 1.01, "month start: the earlier quote"},
        {CotacaoDupla, dt(20, 1, 2024), dt(20, 2, 2024), 1.0, "two quotes of one date: none"},
    };
    for (const auto &c : casos) {
        // Starts at a value no case expects, so a routine that returns true without setting the
        // rate fails the comparison.
        double taxa = -1;
        EXPECT_TRUE(fgCalculaTaxaPeriodo(c.indice, c.de, c.ate, taxa)) << c.caso;
        EXPECT_NEAR(taxa, c.taxa, kTolerancia) << c.caso;
    }
    // Missing periods, a zero start quote and duplicate quotes are ordinary answers, not errors,
    // so none of them may write an event.
    EXPECT_EQ(eventos(), 0);
}

// Unlike the block rate, the factor drops an incomplete block instead of prorating it: with a
// three-month correction, 10/01 to 09/04 gives 1.0 and one day more gives 1.01 * 1.02 * 1.02.
// Across the year end the blocks ending in December, January and February give 1.012 * 1.008 *
// 1.006, without November's 0.9.
TEST_F(IndexCorrectionDbTest, FactorsOverWholePeriods)
{
    // Contract 0 has no plan and no rent accounts: no period start before the due date,
    // so no block is spread over days.
    const struct
    {
        int indice, periodicidade;
        QDate inicio, vencimento;
        double fator;
        const char *caso;
    } casos[] = {
        {MensalTaxa, 1, dt(10, 1, 2024), dt(10, 2, 2024), 1.01, "one month"},
        {MensalTaxa, 1, dt(10, 1, 2024), dt(10, 4, 2024), 1.01 * 1.02 * 1.02, "three months, April missing"},
        {MensalTaxa, 1, dt(10, 1, 2024), dt(25, 4, 2024), 1.01 * 1.02 * 1.02, "a part month is not corrected"},
        {MensalTaxa, 1, dt(10, 11, 2024), dt(10, 2, 2025), 1.012 * 1.008 * 1.006, "across the year end"},
        {MensalTaxa, 3, dt(10, 1, 2024), dt(10, 4, 2024), 1.01 * 1.02 * 1.02, "one quarter of a monthly index"},
        {MensalTaxa, 3, dt(10, 1, 2024), dt(9, 4, 2024), 1.0, "a day short of a quarter"},
        {AnualTaxa, 12, dt(15, 1, 2024), dt(15, 1, 2025), 1.05, "one year"},
        {AnualTaxa, 12, dt(15, 1, 2024), dt(15, 12, 2024), 1.0, "eleven months of a yearly correction"},
        {AnualTaxa, 12, dt(15, 1, 2023), dt(15, 1, 2025), 1.04 * 1.05, "two years"},
        {NumeroIndice, 1, dt(10, 1, 2024), dt(10, 4, 2024), 1.05, "index numbers"},
        {InicioZero, 1, dt(10, 1, 2024), dt(10, 2, 2024), 0.0, "start quote 0"},
        {SemPeriodo, 1, dt(10, 1, 2024), dt(10, 4, 2024), 1.0, "index without a period"},
        {PeriodoZero, 1, dt(10, 1, 2024), dt(10, 4, 2024), 1.0, "index with a period of 0 months"},
        {MensalTaxa, 0, dt(10, 1, 2024), dt(10, 4, 2024), 1.0, "account without adjustment"},
        {MensalTaxa, 1, QDate(), dt(10, 4, 2024), 1.0, "no start date"},
        {MensalTaxa, 1, zeroDateTime().date(), dt(10, 4, 2024), 1.0, "zero start date"},
    };
    for (const auto &c : casos) {
        double fator = -1;
        EXPECT_TRUE(fgCalculaFatorCorrecao(c.indice, c.periodicidade, c.inicio, c.vencimento, 0, fator)) << c.caso;
        EXPECT_NEAR(fator, c.fator, kTolerancia) << c.caso;
    }
    EXPECT_EQ(eventos(), 0);
}

TEST_F(IndexCorrectionDbTest, ExactDateQuotesTakeTheLatestQuoteOnOrBefore)
{
    double fator = 0;
    ASSERT_TRUE(fgCalculaFatorCorrecao(MeioDoMes, 1, dt(20, 1, 2024), dt(20, 2, 2024), 0, fator));
    EXPECT_NEAR(fator, 1.01, kTolerancia);   // month start: January's quote of the 15th
    // The block ends on 20/02. At month start, 01/02, the quote of 15/02 does not exist yet and
    // January's 1.0 applies; on the exact date it does, and 3.0 applies.
    gPr2TipDatCotInd = true;
    ASSERT_TRUE(fgCalculaFatorCorrecao(MeioDoMes, 1, dt(20, 1, 2024), dt(20, 2, 2024), 0, fator));
    EXPECT_NEAR(fator, 1.03, kTolerancia);   // exact date: February's quote of the 15th
    double taxa = 0;
    // The first month ends on 10/04 and falls back to March's 2.0, the second on 10/05 and takes
    // May's 0.4.
    ASSERT_TRUE(fgCalculaTaxaPeriodoDataExata(MensalTaxa, dt(10, 3, 2024), dt(10, 5, 2024), taxa));
    EXPECT_NEAR(taxa, 1.02 * 1.004, kTolerancia);
}

// Contract 20 has a plan, so with a valid start there would be something to look up. Without one
// the neutral factor must be returned before any query, which the closed connection proves.
TEST_F(IndexCorrectionDbTest, AnEmptyStartNeedsNoDatabase)
{
    fgPegaDataServidor();
    db().close();
    double fator = 0;
    EXPECT_TRUE(fgCalculaFatorCorrecao(MensalTaxa, 1, QDate(), dt(10, 4, 2024), 20, fator));
    EXPECT_EQ(fator, 1.0);
    db().open();
}

// When the last yearly block ends inside the plan's current period, the result is a mean weighted
// by days. For contract 20, 11/01 to 14/01 are 4 days at 1.0, and 15/01 to 10/02 are 27 days at
// 1.05, the day the block ends included: 32.35 / 31, about 1.0435.
TEST_F(IndexCorrectionDbTest, TheLastBlockIsSpreadOverTheDaysOfThePlansPeriod)
{
    const struct
    {
        int contrato;
        QDate inicio, vencimento;
        double fator;
        const char *caso;
    } casos[] = {
        // due on the plan day: the period began a month before (10/01/2025); the block ends
        // on 15/01: 4 days keep 1.0, 27 days to 10/02 take 1.05, over 31 days
        {20, dt(15, 1, 2024), dt(10, 2, 2025), (4 * 1.0 + 27 * 1.05) / 31, "plan day 10"},
        // last day of February: the period began on the plan day of January (20/01/2025)
        {21, dt(25, 1, 2024), dt(28, 2, 2025), (4 * 1.0 + 27 * 1.05) / 31, "February, plan day 20"},
        // due on the 30th: from 30/03 to 30/04; the block ends on 05/04
        {24, dt(5, 4, 2024), dt(30, 4, 2025), (5 * 1.0 + 26 * 1.05) / 31, "plan day 30"},
        // plan day 30 and a start on the 1st: the whole period takes the new factor
        {24, dt(1, 4, 2024), dt(30, 4, 2025), 1.05, "plan day 30, start on the 1st"},
        // no plan: no plan day of January, so no period before the due date is known
        {22, dt(25, 1, 2024), dt(28, 2, 2025), 1.05, "February without a plan"},
        // no plan, due on the 30th: the block reaches into the period, but there is no
        // plan day to spread it over
        {22, dt(5, 4, 2024), dt(30, 4, 2025), 1.05, "the 30th without a plan"},
    };
    for (const auto &c : casos) {
        double fator = -1;
        EXPECT_TRUE(fgCalculaFatorCorrecao(AnualTaxa, 12, c.inicio, c.vencimento, c.contrato, fator)) << c.caso;
        EXPECT_NEAR(fator, c.fator, kTolerancia) << c.caso;
    }
    // Contract 22 has no plan and still gets its factor, so a missing plan must not be logged as a
    // problem.
    EXPECT_EQ(log(), QString());
}

// With two plans the plan day is ambiguous, so the factor fails instead of picking one. The stamp
// is computed again for the comparison, which works only while the clock stands still.
TEST_F(IndexCorrectionDbTest, TwoPlansFailTheFactorWithALogLineAndNoEvent)
{
    double fator = 0;
    EXPECT_FALSE(fgCalculaFatorCorrecao(AnualTaxa, 12, dt(5, 4, 2024), dt(30, 4, 2025), 23, fator));
    EXPECT_TRUE(log().contains(fgCarimbo() + QStringLiteral(" Contrato 23 tem 2 planos de pagamento / usuario")));
    EXPECT_EQ(eventos(), 0);
    EXPECT_EQ(fgPegaUltimoTipoEvento(), 0);
    EXPECT_TRUE(recorder->empty());
}

TEST_F(IndexCorrectionDbTest, AFailingRateWritesItsEventAndFailsTheFactor)
{
    // Renaming the quotes table makes the query itself fail, which is a different case from
    // finding no quote.
    exec(QStringLiteral("ALTER TABLE TAB_CIF RENAME TO TAB_CIF_FORA"));
    double taxa = 0;
    double fator = 0;
    const bool taxaOk = fgCalculaTaxaPeriodo(MensalTaxa, dt(10, 1, 2024), dt(10, 2, 2024), taxa);
    // Clearing the last event and the event table between the two calls makes the single event
    // counted below belong to the factor call alone.
    fgLimpaUltimoEvento();
    exec(QStringLiteral("DELETE FROM TAB_EVE"));
    const bool fatorOk = fgCalculaFatorCorrecao(MensalTaxa, 1, dt(10, 1, 2024), dt(10, 2, 2024), 0, fator);
    // The table gets its name back before the first check, so later steps find the schema whole
    // even when an expectation fails.
    exec(QStringLiteral("ALTER TABLE TAB_CIF_FORA RENAME TO TAB_CIF"));

    EXPECT_FALSE(taxaOk);
    // The rate started at 0, so this shows that a failing call still sets the neutral 1.0.
    EXPECT_EQ(taxa, 1.0);
    EXPECT_FALSE(fatorOk);
    // the rate wrote its event; the factor only its log line
    EXPECT_EQ(eventos(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT EVE_DES_HIS FROM TAB_EVE")), QStringLiteral("Erro Calculando Taxa do Período"));
    EXPECT_EQ(fgPegaUltimoTipoEvento(), 50003);
    EXPECT_TRUE(log().contains(fgCarimbo() + QStringLiteral("Erro Calculando Taxa do Periodo ")));
    EXPECT_TRUE(log().contains(fgCarimbo() + QStringLiteral(" Taxa do indice 1 de 10/01/2024 a 10/02/2024 nao calculada")));
}

// A day beyond the month's end is cut to its last day, 29 or 28 in February depending on the leap
// year, and day 0 is raised to 1, so the result is a valid date for these inputs.
TEST(IndexCorrectionDates, MontaDataCutsTheDayToTheMonth)
{
    EXPECT_EQ(fgMontaData(31, 2, 2024), QDate(2024, 2, 29));
    EXPECT_EQ(fgMontaData(31, 2, 2025), QDate(2025, 2, 28));
    EXPECT_EQ(fgMontaData(31, 4, 2025), QDate(2025, 4, 30));
    EXPECT_EQ(fgMontaData(15, 6, 2025), QDate(2025, 6, 15));
    EXPECT_EQ(fgMontaData(0, 3, 2025), QDate(2025, 3, 1));
    const QDate d(2025, 7, 9);
    EXPECT_EQ(fgPegaDia(d), 9);
    EXPECT_EQ(fgPegaMes(d), 7);
    EXPECT_EQ(fgPegaAno(d), 2025);
}

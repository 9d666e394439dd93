// The money rules of the account engine, without the database: interest and fine, the
// statement day, the split, the three roundings and the current value of fixed and
// indexed accounts, against values worked out by hand.

#include "core/accounts/account_values.h"
#include "core/accounts/receivable_queries.h"
#include "core/services/parameters.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// Dereferences the parse result without a check, so the tables may hold only texts that
// Currency::parse accepts.
Currency r(const char *texto)
{
    return *Currency::parse(QString::fromLatin1(texto));
}

// Takes the day first, so that dt(7, 3, 2025) reads like the 07/03/2025 of the comments, and turns
// it round for QDate, which wants the year first.
QDate dt(int d, int m, int y)
{
    return QDate(y, m, d);
}

// The agency's calendar for these cases: weekends and the holidays given.
std::function<QDate(const QDate &)> calendario(QSet<QDate> feriados = {})
{
    // The holidays are captured by copy, because the returned function is used after the parameter
    // is gone.
    return [feriados](const QDate &data) {
        QDate d = data;
        // Both conditions are tested again after each step, so a holiday right after a weekend is
        // skipped too: with 10/03/2025 a holiday, Saturday 08/03 moves to Tuesday 11/03. A working
        // day comes back unchanged.
        while (d.dayOfWeek() >= Qt::Saturday || feriados.contains(d))
            d = d.addDays(1);
        return d;
    };
}

// Rates are percentages: 1000.00 at juros 1 gives 10.00 a month, or 0.33 for one of thirty days.
// The cases fill the fields by position.
struct CasoEncargos
{
    const char *nome;
    const char *valor;
    const char *juros;
    const char *multa;
    // Days added to the due date before the calendar is applied: 12/03 with 5 days gives 17/03,
    // and charges start only when the reference date is later than that.
    int carencia;
    QDate base;
    QDate referencia;
    // Chooses where the days are counted from once the deadline has passed. From 12/03 to 18/03
    // with 5 days of grace, false counts 6 days and gives 2.00; true counts 1 day from 17/03 and
    // gives 0.33.
    bool deduzCarencia;
    QSet<QDate> feriados;
    // The interest of one day is expected even when nothing is overdue, as in the cases with 0.33
    // here and zero interest and fine.
    const char *jurosDia;
    const char *jurosEsperados;
    const char *multaEsperada;
};

} // namespace

TEST(AccountCharges, InterestAndFineByTheDaysAfterTheDeadline)
{
    // 07/03/2025 is a Friday; 08/03 a Saturday; 12/03 a Wednesday; 17/03 the Monday after.
    const CasoEncargos casos[] = {
        {"friday due, monday: 3 days", "1000.00", "1", "2", 0, dt(7, 3, 2025), dt(10, 3, 2025), false, {},
         "0.33", "1.00", "20.00"},
        {"looked at on the due date", "1000.00", "1", "2", 0, dt(7, 3, 2025), dt(7, 3, 2025), false, {},
         "0.33", "0", "0"},
        {"before the due date", "1000.00", "1", "2", 0, dt(7, 3, 2025), dt(1, 3, 2025), false, {}, "0.33", "0",
         "0"},
        {"saturday due, paid monday", "1000.00", "1", "2", 0, dt(8, 3, 2025), dt(10, 3, 2025), false, {}, "0.33",
         "0", "0"},
        {"saturday due, tuesday: from saturday", "1000.00", "1", "2", 0, dt(8, 3, 2025), dt(11, 3, 2025), false,
         {}, "0.33", "1.00", "20.00"},
        {"grace to monday, tuesday, from the due date", "1000.00", "1", "2", 5, dt(12, 3, 2025), dt(18, 3, 2025),
         false, {}, "0.33", "2.00", "20.00"},
        {"grace to monday, tuesday, from the grace", "1000.00", "1", "2", 5, dt(12, 3, 2025), dt(18, 3, 2025), true,
         {}, "0.33", "0.33", "20.00"},
        {"grace to monday, monday", "1000.00", "1", "2", 5, dt(12, 3, 2025), dt(17, 3, 2025), false, {}, "0.33", "0",
         "0"},
        {"due on a monday holiday, paid tuesday", "1000.00", "1", "2", 0, dt(10, 3, 2025), dt(11, 3, 2025), false,
         {dt(10, 3, 2025)}, "0.33", "0", "0"},
        {"due on a monday holiday, wednesday: 2 days", "1000.00", "1", "2", 0, dt(10, 3, 2025), dt(12, 3, 2025),
         false, {dt(10, 3, 2025)}, "0.33", "0.66", "20.00"},
        // 12.3456 a month: a day 0.4115, seven days 2.88064; the fine 24.6912; all cut.
        {"cut, not rounded", "1234.56", "1", "2", 0, dt(7, 3, 2025), dt(14, 3, 2025), false, {}, "0.41", "2.88",
         "24.69"},
        // the days' interest comes from the month's, not from the day's already cut
        {"thirty-one days", "1000.00", "1", "2", 0, dt(3, 3, 2025), dt(3, 4, 2025), false, {}, "0.33", "10.33",
         "20.00"},
        {"contract rates", "800.00", "2.5", "10", 0, dt(7, 3, 2025), dt(10, 3, 2025), false, {}, "0.66", "2.00",
         "80.00"},
        {"negative value, cut towards zero", "-100.00", "1", "2", 0, dt(7, 3, 2025), dt(10, 3, 2025), false, {},
         "-0.03", "-0.10", "-2.00"},
    };
    for (const CasoEncargos &c : casos) {
        SCOPED_TRACE(c.nome);
        const EncargosAtraso e = fgCalculaEncargosAtraso(c.carencia, r(c.valor), c.base, c.referencia, r(c.juros),
                                                         r(c.multa), c.deduzCarencia, calendario(c.feriados));
        EXPECT_EQ(e.jurosDia, r(c.jurosDia));
        // Thirty-one days on 1000.00 give 10.00 * 31 / 30 = 10.33; multiplying the cut 0.33 by 31
        // would give 10.23.
        EXPECT_EQ(e.juros, r(c.jurosEsperados));
        // The fine does not grow with the days: 2 % of 1000.00 is 20.00 after one day or
        // thirty-one.
        EXPECT_EQ(e.multa, r(c.multaEsperada));
    }
}

TEST(AccountCharges, TheDeadlineIsLookedUpOnlyWhenTheGraceHasPassed)
{
    // Raised by the calendar below, which captures it by reference; it is not reset between the
    // two calls.
    int consultas = 0;
    const auto contaConsultas = [&](const QDate &d) {
        ++consultas;
        return calendario()(d);
    };
    // 12/03 plus 5 days is 17/03, the reference date itself, so the grace has not passed. The
    // returned charges are ignored, as only the lookups matter here.
    fgCalculaEncargosAtraso(5, r("100"), dt(12, 3, 2025), dt(17, 3, 2025), r("1"), r("2"), false, contaConsultas);
    EXPECT_EQ(consultas, 0);
    // One day later the deadline has to be known, and a single lookup must be enough.
    fgCalculaEncargosAtraso(5, r("100"), dt(12, 3, 2025), dt(18, 3, 2025), r("1"), r("2"), false, contaConsultas);
    EXPECT_EQ(consultas, 1);
}

TEST(AccountDates, NextDateOfADay)
{
    // A day the month lacks becomes its last day, and the starting date itself counts. Day 30 from
    // 31/01/2023 has already passed in January, so February's last day, 28/02, is expected; day 10
    // from 15/12/2024 crosses into the next year.
    const struct
    {
        int dia;
        QDate data;
        QDate esperada;
    } casos[] = {
        {10, dt(15, 3, 2025), dt(10, 4, 2025)}, {31, dt(5, 4, 2025), dt(30, 4, 2025)},
        {5, dt(5, 4, 2025), dt(5, 4, 2025)},    {31, dt(31, 1, 2025), dt(31, 1, 2025)},
        {30, dt(31, 1, 2023), dt(28, 2, 2023)}, {31, dt(15, 2, 2024), dt(29, 2, 2024)},
        {10, dt(15, 12, 2024), dt(10, 1, 2025)}, {20, dt(1, 6, 2025), dt(20, 6, 2025)},
    };
    for (const auto &c : casos)
        EXPECT_EQ(fgCalculaProximaDataDia(c.dia, c.data), c.esperada) << c.dia << " " << qPrintable(c.data.toString());
}

TEST(AccountSplit, SharesWithTheRemainderOnTheFirstNonZeroShare)
{
    // Shares are rounded half to even, then the difference goes to the first non-zero share. For
    // 0.05 over {0, 1, 1}, each 0.025 becomes 0.02 and the 0.01 left makes the first of them 0.03.
    // For 0.01, each 0.005 becomes 0, so no share can take the remainder and the parts do not add
    // up to the amount.
    const struct
    {
        const char *nome;
        QVector<double> pesos;
        const char *valor;
        QVector<const char *> partes;
    } casos[] = {
        {"thirds", {1, 1, 1}, "100.00", {"33.34", "33.33", "33.33"}},
        {"half a cent to the even cent, remainder dropped", {0, 1, 1}, "0.01", {"0", "0", "0"}},
        {"remainder to the first non-zero share", {0, 1, 1}, "0.05", {"0", "0.03", "0.02"}},
        {"a negative remainder", {1, 1}, "0.03", {"0.01", "0.02"}},
        {"no remainder", {0, 1, 2}, "100.00", {"0", "33.33", "66.67"}},
        {"percentages", {50, 50}, "1001.00", {"500.50", "500.50"}},
        {"weights summing to zero", {0, 0}, "10.00", {"0", "0"}},
        {"negative amount", {1, 1, 1}, "-100.00", {"-33.34", "-33.33", "-33.33"}},
        {"the amount is rounded to the cent first", {1, 1}, "10.005", {"5.00", "5.00"}},
        {"no weights", {}, "10.00", {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QVector<Currency> partes = fgRateiaValor(c.pesos, r(c.valor));
        // The sizes must agree before the loop indexes both lists. Empty weights give an empty
        // result, while weights summing to zero still give one zero share each.
        ASSERT_EQ(partes.size(), c.partes.size());
        for (qsizetype i = 0; i < partes.size(); ++i)
            EXPECT_EQ(partes[i], r(c.partes[i])) << i;
    }
}

TEST(AccountSplit, AnyNumberOfWeights)
{
    // 150 shares of 0.6667 round to 0.67, 0.50 too many: the first share gives them back.
    const QVector<Currency> partes = fgRateiaValor(QVector<double>(150, 1.0), r("100.00"));
    // The count is checked first because partes[0] is read next.
    ASSERT_EQ(partes.size(), 150);
    EXPECT_EQ(partes[0], r("0.17"));
    Currency soma;
    for (const Currency &p : partes)
        soma += p;
    // 0.17 + 149 * 0.67 = 0.17 + 99.83 = 100.00, so the total survives a correction of many cents
    // on one share.
    EXPECT_EQ(soma, r("100.00"));
    for (qsizetype i = 1; i < partes.size(); ++i)
        EXPECT_EQ(partes[i], r("0.67"));
}

TEST(AccountRounding, TheThreeRulesAtHalfACent)
{
    // Each amount has one expected result per rule. Ties tell them apart: 12.345 is cut to 12.34,
    // goes to the even 12.34, and goes up to 12.35, while 12.355 goes to 12.36 by both roundings.
    const struct
    {
        const char *valor;
        const char *cortado;
        const char *meioPar;
        const char *meioAcima;
    } casos[] = {
        {"12.345", "12.34", "12.34", "12.35"},    {"12.355", "12.35", "12.36", "12.36"},
        {"-12.345", "-12.34", "-12.34", "-12.35"}, {"-12.355", "-12.35", "-12.36", "-12.36"},
        {"0.005", "0", "0", "0.01"},              {"-0.005", "0", "0", "-0.01"},
        {"12.3449", "12.34", "12.34", "12.34"},   {"12.3451", "12.34", "12.35", "12.35"},
        {"-12.3451", "-12.34", "-12.35", "-12.35"}, {"7", "7", "7", "7"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(r(c.valor).truncatedToCents(), r(c.cortado));
        EXPECT_EQ(r(c.valor).roundedHalfEven(), r(c.meioPar));
        // A half cent moves away from zero, so -12.345 gives -12.35 and not -12.34.
        EXPECT_EQ(fgArredondaValor(r(c.valor)), r(c.meioAcima));
    }
}

TEST(AccountCurrentValue, FixedAndIndexedValues)
{
    const struct
    {
        const char *nome;
        // The cases use 1 for fixed and 0 for indexed values. Kind 3 is cut to the cent like an
        // indexed one, 500.005 giving 500.00, whereas kind 1 is not cut.
        int tipoValor;
        const char *original;
        const char *desconto;
        // The share already paid, in percent from 0 to 100, not an amount.
        double pago;
        double fator;
        const char *descontoAtual;
        // The discount is taken off before the factor and the paid share are applied, then added
        // back. Half paid at factor 1.2: (1000.00 - 100.00) * 1.2 * 0.5 = 540.00, plus 100.00
        // gives 640.00. That is why a fully paid account, or a factor of 0, still leaves 100.00.
        const char *corrigido;
    } casos[] = {
        {"fixed, 40 % paid", 1, "1000.00", "100.00", 40, 1.0, "100.00", "640.00"},
        // a fixed value keeps its four decimals
        {"fixed, a third paid", 1, "100.00", "0", 100.0 / 3.0, 1.0, "0", "66.6667"},
        {"indexed, two months of 1 % and 2 %", 0, "1000.00", "0", 0, 1.0302, "0", "1030.20"},
        {"indexed with a discount", 0, "1000.00", "100.00", 0, 1.1, "100.00", "1090.00"},
        {"indexed, cut", 0, "1000.00", "0", 0, 1.000059, "0", "1000.05"},
        {"indexed, half paid", 0, "1000.00", "100.00", 50, 1.2, "100.00", "640.00"},
        {"indexed, all paid", 0, "1000.00", "100.00", 100, 1.2, "100.00", "100.00"},
        {"indexed, start quote 0", 0, "1000.00", "100.00", 0, 0.0, "100.00", "100.00"},
        {"another kind keeps the factor 1", 3, "500.005", "0", 0, 1.0, "0", "500.00"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Both are filled in by the call, the discount first and the corrected value second.
        Currency descontoAtual, corrigido;
        fgCalculaValorAtualPorFator(c.tipoValor, r(c.original), r(c.desconto), c.pago, c.fator, descontoAtual,
                                    corrigido);
        EXPECT_EQ(descontoAtual, r(c.descontoAtual));
        EXPECT_EQ(corrigido, r(c.corrigido));
    }
}

TEST(AccountReferenceMonth, TheMonthBeforeUpToTheParameterDay)
{
    // The parameter is global, so it is kept here and restored at the end for the other tests.
    const int antes = gPr2DiaMaxRefAnt;
    // Day 10 is the last one that still refers to the month before, hence the checks on the 10th
    // and the 11th. The January date shows the year going back as well.
    gPr2DiaMaxRefAnt = 10;
    EXPECT_EQ(fgPegaMesReferencia(dt(10, 5, 2025)), QStringLiteral("04/2025"));
    EXPECT_EQ(fgPegaMesReferencia(dt(11, 5, 2025)), QStringLiteral("05/2025"));
    EXPECT_EQ(fgPegaMesReferencia(dt(3, 1, 2025)), QStringLiteral("12/2024"));
    // With 0 no day of the month is low enough, so even 3 January refers to its own month.
    gPr2DiaMaxRefAnt = 0;
    EXPECT_EQ(fgPegaMesReferencia(dt(3, 1, 2025)), QStringLiteral("01/2025"));
    gPr2DiaMaxRefAnt = antes;
}

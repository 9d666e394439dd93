#include "people/tenants/tenant_scores.h"

#include <gtest/gtest.h>

namespace {

QDateTime em(int d, int m, int y, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// Punctuality of a set of accounts: each is (deadline, last payment; null for none).
int pontualidade(const std::vector<std::pair<QDate, QDateTime>> &contas)
{
    const double peso = 100.0 / double(contas.size());
    double soma = 0;
    for (const auto &[prazo, pagamento] : contas)
        soma += fgPontuacaoConta(peso, prazo, pagamento);
    return fgArredondaPontuacao(soma);
}

TEST(TenantScoresTest, PunctualityOfTheWorkedCases)
{
    const QDate d1(2025, 2, 3), d2(2025, 2, 17), d3(2025, 3, 5), d4(2025, 3, 10);
    struct Case { const char *what; std::vector<std::pair<QDate, QDateTime>> contas; int score; };
    const Case cases[] = {
        {"all four on their deadlines", {{d1, em(3, 2, 2025)}, {d2, em(17, 2, 2025)}, {d3, em(5, 3, 2025)}, {d4, em(10, 3, 2025)}}, 100},
        {"paid before the deadline", {{d1, em(1, 2, 2025)}}, 100},
        {"one of four 15 days late: 87.5 shown as 88",
         {{d1, em(3, 2, 2025)}, {d2, em(17, 2, 2025)}, {d3, em(20, 3, 2025)}, {d4, em(10, 3, 2025)}}, 88},
        {"one of four never paid still counts",
         {{d1, em(3, 2, 2025)}, {d2, em(17, 2, 2025)}, {d3, QDateTime()}, {d4, em(10, 3, 2025)}}, 75},
        {"30 days late scores nothing", {{d1, em(5, 3, 2025)}}, 0},
        {"29 days late keeps a thirtieth", {{d1, em(4, 3, 2025)}}, 3},
        {"a payment with a time counts the fraction: 1.5 days late", {{d1, em(4, 2, 2025, 12)}}, 95},
        {"paid on the deadline day with a time is on time", {{d1, em(3, 2, 2025, 17, 30)}}, 100},
        {"three accounts, one 15 days late: 83.33", {{d1, em(3, 2, 2025)}, {d2, em(4, 3, 2025)}, {d4, em(10, 3, 2025)}}, 83},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pontualidade(c.contas), c.score) << c.what;
}

TEST(TenantScoresTest, AHalfIsRoundedToTheEvenScore)
{
    EXPECT_EQ(fgArredondaPontuacao(87.5), 88);
    EXPECT_EQ(fgArredondaPontuacao(86.5), 86);
    // Eight accounts of 12.5, one of them never paid: 87.5 built from sums of eighths.
    double soma = 0;
    for (int i = 0; i < 7; ++i)
        soma += 12.5;
    EXPECT_EQ(fgArredondaPontuacao(soma), 88);
}

TEST(TenantScoresTest, TheGraceDateOfAContract)
{
    struct Case { QDate vencimento; int dia; int dias; QDate carencia; };
    const Case cases[] = {
        {QDate(2025, 3, 5), 10, 0, QDate(2025, 3, 10)},     // day 10 after the 5th: same month
        {QDate(2025, 3, 15), 10, 0, QDate(2025, 4, 10)},    // day 10 before the 15th: next month
        {QDate(2025, 4, 5), 31, 0, QDate(2025, 4, 30)},     // beyond the month: its last day
        {QDate(2025, 3, 5), 0, 5, QDate(2025, 3, 10)},      // a number of days
        {QDate(2025, 3, 5), 10, 5, QDate(2025, 3, 10)},     // the day wins over the number
        {QDate(2025, 3, 5), 0, 0, QDate()},                 // no grace
    };
    for (const Case &c : cases)
        EXPECT_EQ(fgDataCarencia(c.vencimento, c.dia, c.dias), c.carencia) << c.vencimento.toString().toStdString();
    // The deadline is the later of the business day and the grace date.
    EXPECT_EQ(fgPrazoPagamento(QDate(2025, 2, 17), QDate(2025, 2, 16)), QDate(2025, 2, 17));
    EXPECT_EQ(fgPrazoPagamento(QDate(2025, 3, 5), QDate(2025, 3, 10)), QDate(2025, 3, 10));
    EXPECT_EQ(fgPrazoPagamento(QDate(2025, 3, 5), QDate()), QDate(2025, 3, 5));
}

TEST(TenantScoresTest, ChequesOfTheWorkedCases)
{
    EXPECT_EQ(fgPesoCheque(3), Currency::fromRaw(333333));
    EXPECT_EQ(fgPontuacaoCheque(fgPesoCheque(3), kChequeEmCarteira), Currency::fromRaw(166666));
    EXPECT_EQ(fgPesoCheque(0), Currency());

    struct Case { const char *what; std::vector<int> situacoes; int score; };
    const Case cases[] = {
        {"wallet, cleared, returned: 49.9999 shown as 50", {1, 2, 3}, 50},
        {"all cleared", {2, 2}, 100},
        {"all returned", {3, 3, 3}, 0},
        {"one in the wallet", {1}, 50},
        {"no cheques", {}, 0},
        // A state the agency does not use scores nothing, whatever came before it.
        {"cleared, then an unknown state", {2, 7}, 50},
        {"unknown state only", {0}, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fgPontuacaoCheques(c.situacoes), c.score) << c.what;

    bool desconhecida = false;
    EXPECT_EQ(fgPontuacaoCheque(Currency::fromUnits(50), 7, &desconhecida), Currency());
    EXPECT_TRUE(desconhecida);
    EXPECT_EQ(fgPontuacaoCheque(Currency::fromUnits(50), kChequeDevolvido, &desconhecida), Currency());
    EXPECT_FALSE(desconhecida);
}

} // namespace

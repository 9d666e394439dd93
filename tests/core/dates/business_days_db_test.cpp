#include "support/db_fixture.h"

#include "core/dates/business_days.h"
#include "platform/db/query.h"

class HolidaysDbTest : public DbTest
{
protected:
    void holiday(const QDate &d)
    {
        Query q;
        q.sql(QStringLiteral("INSERT INTO TAB_FER (FER_ISN, FER_DAT, FER_DES) VALUES (:pIsn, :pDat, :pDes)"));
        q.param(QStringLiteral("pIsn")) = ++m_isn;
        q.param(QStringLiteral("pDat")) = d;
        q.param(QStringLiteral("pDes")) = QStringLiteral("FERIADO");
        q.execSql();
    }
    int m_isn = 0;
};

// January 2009: Thursday the 1st is a holiday; March 2009: Wednesday the 4th and Saturday
// the 7th are.
TEST_F(HolidaysDbTest, BusinessDaysCountTheHolidaysOfEveryRangeAsked)
{
    holiday(QDate(2009, 1, 1));
    holiday(QDate(2009, 3, 4));
    holiday(QDate(2009, 3, 7));
    struct Case { QDate inicio, fim; int dias; };
    const Case cases[] = {
        {QDate(2009, 1, 1), QDate(2009, 1, 8), 4},     // Thu..Wed: 5 weekdays, one holiday
        {QDate(2009, 3, 2), QDate(2009, 3, 9), 4},     // Mon..Mon, Wednesday holiday; Saturday's changes nothing
        {QDate(2009, 3, 6), QDate(2009, 3, 9), 1},     // Friday to Monday
        {QDate(2009, 3, 9), QDate(2009, 3, 16), 5},    // a week without holidays
        {QDate(2009, 3, 4), QDate(2009, 3, 4), 0},
        {QDate(2009, 3, 3), QDate(2009, 3, 4), 1},     // the end day is not counted
        {QDate(2009, 3, 9), QDate(2009, 3, 2), -7},    // backwards: the calendar difference
        {QDate(2008, 12, 29), QDate(2009, 3, 9), 48},  // across a year end and both months
    };
    for (const Case &c : cases)
        EXPECT_EQ(fgCalculaDiasUteis(c.inicio, c.fim), c.dias)
            << c.inicio.toString(Qt::ISODate).toStdString() << " " << c.fim.toString(Qt::ISODate).toStdString();
}

TEST_F(HolidaysDbTest, ASecondCallOverAnotherMonthSeesThatMonthsHolidays)
{
    holiday(QDate(2009, 1, 1));
    holiday(QDate(2009, 3, 4));
    EXPECT_EQ(fgCalculaDiasUteis(QDate(2009, 1, 1), QDate(2009, 1, 8)), 4);
    EXPECT_EQ(fgCalculaDiasUteis(QDate(2009, 3, 2), QDate(2009, 3, 9)), 4);
    // And a holiday added between two calls is seen by the second.
    holiday(QDate(2009, 3, 5));
    EXPECT_EQ(fgCalculaDiasUteis(QDate(2009, 3, 2), QDate(2009, 3, 9)), 3);
}

TEST_F(HolidaysDbTest, NextAndPreviousBusinessDay)
{
    holiday(QDate(2009, 4, 10));   // Good Friday
    holiday(QDate(2009, 4, 13));   // a Monday
    holiday(QDate(2009, 4, 21));   // Tuesday
    struct Case { QDate data, proximo, anterior; bool util; };
    const Case cases[] = {
        {QDate(2009, 4, 9), QDate(2009, 4, 9), QDate(2009, 4, 9), true},
        {QDate(2009, 4, 10), QDate(2009, 4, 14), QDate(2009, 4, 9), false},
        {QDate(2009, 4, 11), QDate(2009, 4, 14), QDate(2009, 4, 9), false},
        {QDate(2009, 4, 13), QDate(2009, 4, 14), QDate(2009, 4, 9), false},
        {QDate(2009, 4, 21), QDate(2009, 4, 22), QDate(2009, 4, 20), false},
        {QDate(2009, 4, 19), QDate(2009, 4, 20), QDate(2009, 4, 17), false},
    };
    for (const Case &c : cases) {
        const std::string d = c.data.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(fgPegaProximoDiaUtil(c.data), c.proximo) << d;
        EXPECT_EQ(fgPegaDiaUtilAnterior(c.data), c.anterior) << d;
        EXPECT_EQ(fgVerificaDiaUtil(c.data), c.util) << d;
    }
}

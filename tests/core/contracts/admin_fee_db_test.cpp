#include "support/db_fixture.h"

#include "core/contracts/admin_fee.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"

#include <QFile>

class AdminFeeDbTest : public FrozenClockDbTest
{
protected:
    void SetUp() override
    {
        FrozenClockDbTest::SetUp();
        // Link 3: 8 % from 01/01/2024, 10 % from 01/06/2024 in the afternoon (the stored time
        // carries a fraction of a second), two changes at the same moment on 01/09/2024
        // (the higher key wins, whatever order they were written in) and a change a few
        // seconds before midnight on 01/10/2024. Link 5 changes earlier and must not count.
        exec(QStringLiteral("INSERT INTO TAB_HAT (HAT_ISN, IMN_ISN, HAT_DAT, HAT_VAL_TAX) VALUES "
                            "(1, 3, '2024-01-01 00:00:00', 8), "
                            "(2, 3, '2024-06-01 14:30:00.250', 10), "
                            "(7, 3, '2024-09-01 00:00:00', 12), "
                            "(6, 3, '2024-09-01 00:00:00', 11), "
                            "(8, 3, '2024-10-01 23:59:30', 9.5), "
                            "(4, 5, '2023-01-01 00:00:00', 20), "
                            "(5, 5, '2024-07-01 00:00:00', 30)"));
    }
};

TEST_F(AdminFeeDbTest, TheFeeInForceIsTheLatestChangeUpToTheWholeDay)
{
    const struct
    {
        QDate data;
        const char *taxa;
    } casos[] = {
        {QDate(2023, 12, 31), "0"},       // before the first change
        {QDate(2024, 1, 1), "8"},         // on the day of the first change
        {QDate(2024, 5, 31), "8"},        // the day before a change
        {QDate(2024, 6, 1), "10"},        // a change later on the same day counts for that day
        {QDate(2024, 6, 2), "10"},        // after it
        {QDate(2024, 8, 31), "10"},
        {QDate(2024, 9, 1), "12"},        // a tie at the same moment: the higher key
        {QDate(2024, 9, 30), "12"},
        {QDate(2024, 10, 1), "9.5"},      // up to the last second of the day
        {QDate(2030, 1, 1), "9.5"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(fgPegaTaxaAdmVigente(3, c.data), *Currency::parse(QString::fromLatin1(c.taxa)))
            << c.data.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(fgPegaTaxaAdmVigente(5, QDate(2024, 6, 30)), Currency::fromUnits(20));
    EXPECT_EQ(fgPegaTaxaAdmVigente(9, QDate(2024, 6, 30)), Currency());   // a link without changes
    EXPECT_TRUE(recorder->empty());
}

TEST_F(AdminFeeDbTest, ADatabaseErrorIsLoggedAndAnswersZero)
{
    const QDate hoje = fgPegaDataServidor();
    db().close();
    EXPECT_EQ(fgPegaTaxaAdmVigente(3, QDate(2024, 6, 30)), Currency());
    db().open();
    QFile f(workDir() + fgNomeArquivoLog(hoje));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLatin1(f.readAll())
                    .contains(fgCarimbo() + QStringLiteral(" Erro carregando taxa de administracao do periodo .. ")));
    EXPECT_TRUE(recorder->empty());
}

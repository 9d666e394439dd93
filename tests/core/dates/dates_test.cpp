/*
 * Pins down the date routines: month lengths, adding units, whole months between dates, dates in
 * words, and the checks on typed dates. The arithmetic tests are plain tables of input and
 * expected result. The checks on typed text watch three outlets: the fake row for what is stored,
 * the recorder for dialogs and the log file for the reason of a refusal. Tests that expect a
 * refusal run on the database fixture, the others do without it.
 */
#include "support/db_fixture.h"

#include "core/dates/dates.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/format/date_format.h"
#include "platform/ui/mask_edit.h"

#include <QFile>

namespace {

// Arguments run day, month, year, as in the dd/mm/yyyy texts. An impossible day gives an invalid
// QDateTime, so the tables must hold real dates.
QDateTime dt(int d, int m, int y, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, mi));
}

} // namespace

// A month outside 1 to 12 answers -1 instead of raising an error, so callers have to test for it.
TEST(DateArithmeticTest, DaysOfTheMonth)
{
    struct Case { int mes, ano, dias; };
    const Case cases[] = {
        {1, 2009, 31}, {2, 2009, 28}, {2, 2008, 29}, {2, 1900, 29}, {2, 2000, 29}, {4, 2009, 30},
        {6, 2009, 30}, {9, 2009, 30}, {11, 2009, 30}, {12, 2009, 31}, {0, 2009, -1}, {13, 2009, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fgCalculaDiasMes(c.mes, c.ano), c.dias) << c.mes << "/" << c.ano;
}

// The month is moved first and the day cut afterwards: 31/12/2009 plus 14 months lands in February
// 2011, where 31 becomes 28. Months and years drop the time of day, days keep it, and zero months
// returns the input with its time. Hours and minutes work on the time alone, so the result carries
// 30/12/1899, day zero of Delphi's TDateTime; an unknown unit such as 9 gives that zero value too.
TEST(DateArithmeticTest, MonthsAndYearsCutTheDayToTheNewMonth)
{
    struct Case { int unidade; int n; QDateTime from; QDateTime expected; };
    const Case cases[] = {
        {udMeses, 1, dt(31, 1, 2009), dt(28, 2, 2009)},
        {udMeses, 1, dt(31, 1, 2008), dt(29, 2, 2008)},
        {udMeses, -1, dt(15, 1, 2009), dt(15, 12, 2008)},
        {udMeses, -5, dt(15, 3, 2009), dt(15, 10, 2008)},
        {udMeses, 1, dt(15, 11, 2009), dt(15, 12, 2009)},
        {udMeses, 2, dt(15, 11, 2009), dt(15, 1, 2010)},
        {udMeses, 13, dt(15, 11, 2009), dt(15, 12, 2010)},
        {udMeses, 14, dt(31, 12, 2009), dt(28, 2, 2011)},
        {udMeses, -12, dt(15, 1, 2009), dt(15, 1, 2008)},
        {udMeses, -13, dt(15, 1, 2009), dt(15, 12, 2007)},
        {udMeses, -1, dt(31, 3, 2009), dt(28, 2, 2009)},
        {udMeses, 1, dt(10, 1, 2009, 15, 30), dt(10, 2, 2009)},       // the time goes
        {udMeses, 1, dt(31, 1, 2100), dt(28, 2, 2100)},                // never a date that does not exist
        {udAnos, 1, dt(29, 2, 2008), dt(28, 2, 2009)},
        {udAnos, 4, dt(29, 2, 2008), dt(29, 2, 2012)},
        {udAnos, -1, dt(15, 6, 2009, 8, 0), dt(15, 6, 2008)},
        {udDias, 1, dt(31, 12, 2008, 15, 30), dt(1, 1, 2009, 15, 30)},  // the time stays
        {udDias, -45, dt(15, 3, 2009), dt(29, 1, 2009)},
        {udDias, 30, dt(31, 1, 2008), dt(1, 3, 2008)},
        {udMeses, 0, dt(31, 1, 2009, 15, 30), dt(31, 1, 2009, 15, 30)},
        {udHoras, 2, dt(5, 3, 2009, 10, 15), QDateTime(QDate(1899, 12, 30), QTime(12, 15))},
        {udMinutos, -15, dt(5, 3, 2009, 10, 15), QDateTime(QDate(1899, 12, 30), QTime(10, 0))},
        {9, 3, dt(5, 3, 2009), QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fgIncrementaData(c.unidade, c.n, c.from), c.expected)
            << c.unidade << " " << c.n << " " << c.from.toString().toStdString();
    EXPECT_EQ(fgIncrementaData(udMeses, 1, QDate(2008, 1, 31)), QDate(2008, 2, 29));
}

// Nothing carries over between units. 23:00 plus one hour would be hour 24, 10:00 plus 60 minutes
// would be minute 60, and one second less would be second -1; each throws instead of moving to the
// next unit or day.
TEST(DateArithmeticTest, TimeUnitsRefuseAnHourThatDoesNotExist)
{
    EXPECT_THROW(fgIncrementaData(udHoras, 1, dt(5, 3, 2009, 23, 0)), ConversionError);
    EXPECT_THROW(fgIncrementaData(udMinutos, 60, dt(5, 3, 2009, 10, 0)), ConversionError);
    EXPECT_THROW(fgIncrementaData(udSegundos, -1, dt(5, 3, 2009, 10, 0)), ConversionError);
}

// A month counts once its day number is reached, and the sign follows the direction. From
// 31/12/2008 to 28/02/2009 the months differ by 2, but 28 is below 31, so the answer is 1; the end
// of a shorter month does not complete it. Backwards, 15/03 to 16/01 gives -1 and 15/01 gives -2.
TEST(DateArithmeticTest, WholeMonthsBetweenDates)
{
    struct Case { QDate a, b; int meses; };
    const Case cases[] = {
        {QDate(2009, 1, 15), QDate(2009, 3, 14), 1},
        {QDate(2009, 1, 15), QDate(2009, 3, 15), 2},
        {QDate(2009, 3, 15), QDate(2009, 1, 16), -1},
        {QDate(2009, 3, 15), QDate(2009, 1, 15), -2},
        {QDate(2008, 12, 31), QDate(2009, 2, 28), 1},
        {QDate(2009, 1, 31), QDate(2009, 1, 1), 0},
        {QDate(2009, 5, 10), QDate(2009, 5, 10), 0},
        {QDate(2007, 6, 1), QDate(2009, 6, 1), 24},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fgCalculaMesesEntreDatas(c.a, c.b), c.meses)
            << c.a.toString().toStdString() << " " << c.b.toString().toStdString();
}

// The day keeps two digits, so the 5th reads 05, and the month name is in lower case.
TEST(DateArithmeticTest, DateInWords)
{
    EXPECT_EQ(fgFormataDataExtenso(QDate(2009, 3, 5)), QStringLiteral("05 de março de 2009"));
    EXPECT_EQ(fgFormataDataExtenso(QDate(2010, 12, 25)), QStringLiteral("25 de dezembro de 2010"));
}

namespace {

// A data set in edit or browse state, recording what the handler does to it.
struct FakeRow : DateFieldHost
{
    // Editing is the default state; only the browse case switches it off.
    bool editing = true;
    // Holds the name of the field last set to null; empty means that the handler never did so.
    QString nulled;
    QString field;
    QDateTime value;
    bool cancelled = false;

    bool isEditing() const override { return editing; }
    void setFieldNull(const QString &f) override { nulled = f; }
    void setFieldDate(const QString &f, const QDateTime &v) override { field = f; value = v; }
    void cancelEdit() override { cancelled = true; }
};

} // namespace

class DateChecksTest : public ZorvanTest {};

TEST_F(DateChecksTest, DateFieldHandlerActsOnlyWhileTheRowIsEdited)
{
    FakeRow browse;
    browse.editing = false;
    // The text is no date at all, so the lack of any reaction shows that the row's state decides
    // before the text matters.
    fgValidaCampoData(browse, QStringLiteral("PEF_DAT_NASC"), QStringLiteral("xx"));
    EXPECT_TRUE(browse.nulled.isEmpty());
    EXPECT_TRUE(browse.field.isEmpty());
    EXPECT_FALSE(browse.cancelled);
    EXPECT_TRUE(recorder->empty());

    FakeRow empty;
    // A mask with nothing typed still contains its slashes. It counts as empty and clears the
    // field instead of being refused.
    fgValidaCampoData(empty, QStringLiteral("PEF_DAT_NASC"), QStringLiteral("  /  /    "));
    EXPECT_EQ(empty.nulled, QStringLiteral("PEF_DAT_NASC"));

    FakeRow valid;
    fgValidaCampoData(valid, QStringLiteral("PEF_DAT_NASC"), QStringLiteral("29/02/2008"));
    EXPECT_EQ(valid.field, QStringLiteral("PEF_DAT_NASC"));
    EXPECT_EQ(valid.value, dt(29, 2, 2008));
    EXPECT_FALSE(valid.cancelled);
    EXPECT_TRUE(recorder->empty());

    EXPECT_TRUE(fgTestaData(QStringLiteral("05/03/2009")));
    MaskEdit edit(QStringLiteral("99/99/9999"), nullptr);
    // The edit has no text set yet, which the optional check accepts without a dialog.
    EXPECT_TRUE(fgValidaDataEditOpcional(&edit));
    edit.setText(QStringLiteral("05/03/2009"));
    EXPECT_TRUE(fgValidaDataEdit(&edit));
    EXPECT_TRUE(fgValidaDataEditOpcional(&edit));
    EXPECT_TRUE(recorder->empty());
}

// A refused date writes its reason to the system log, whose stamp needs the server date.
class DateChecksDbTest : public DbTest
{
protected:
    // Reads the log named after the server date. If it cannot be opened the result is empty, so
    // the contains() checks fail and show it.
    QByteArray log() const
    {
        QFile f(workDir() + fgNomeArquivoLog(fgPegaDataServidor()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// The three checks refuse differently: the plain test only logs, the field handler also cancels
// the edit and shows an error, and the edit check shows a dialog with its own wording.
TEST_F(DateChecksDbTest, BadDatesAreLoggedAndReported)
{
    EXPECT_FALSE(fgTestaData(QStringLiteral("31/02/2009")));
    EXPECT_TRUE(recorder->empty());
    EXPECT_TRUE(log().contains(" '31/02/2009' nao e uma data valida / usuario: ")) << log().toStdString();

    FakeRow row;
    fgValidaCampoData(row, QStringLiteral("PEF_DAT_NASC"), QStringLiteral("31/13/2009"));
    EXPECT_TRUE(row.cancelled);
    EXPECT_TRUE(row.field.isEmpty());
    // Stops the test if there is no message, because last() is read next.
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Data Inválida !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);

    // Cleared before each new check, so that a count of 1 belongs to that call alone.
    recorder->clear();
    MaskEdit edit(QStringLiteral("99/99/9999"), nullptr);
    edit.setText(QStringLiteral("30/02/2009"));
    EXPECT_FALSE(fgValidaDataEdit(&edit));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Data inválida"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro"));
    // The logged wording speaks of date and time here, unlike the plain test's, so the two texts
    // are not interchangeable.
    EXPECT_TRUE(log().contains("'30/02/2009' nao e uma data e hora valida"));

    recorder->clear();
    edit.setText(QStringLiteral("  /  /    "));
    EXPECT_FALSE(fgValidaDataEdit(&edit));          // an empty date is no date...
    EXPECT_EQ(recorder->messages.size(), 1u);
    recorder->clear();
    EXPECT_TRUE(fgValidaDataEditOpcional(&edit));   // ...unless it may be left empty
    EXPECT_TRUE(recorder->empty());
}

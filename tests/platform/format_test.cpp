/*
 * Checks how masks, numbers, currency amounts and dates become text, how dates are read back, and
 * how the masked edit behaves when typed into. Most tests run a table of inputs and expected
 * strings through one function; the checks are EXPECTs, so a wrong row is reported with its input
 * and the others still run. A mask is parsed into positions, a flag for saving the literals and a
 * blank character, and the Qt mask and the empty text are derived from that. The expected strings
 * follow Brazilian usage: decimal comma, point between thousands, day before month. Reading short
 * dates depends on a current year that is set for the test and must be cleared afterwards.
 */
#include "support/db_fixture.h"

#include "platform/format/date_format.h"
#include "platform/format/edit_mask.h"
#include "platform/format/formats.h"
#include "platform/format/number_format.h"
#include "platform/ui/mask_edit.h"

#include <QTest>

// --- edit masks ---------------------------------------------------------------------------

TEST(EditMaskTest, FormatMaskTextFillsTheInputPositionsAndInsertsTheLiterals)
{
    struct Case { const char *mask; const char *value; const char *expected; };
    // A 0 in the second field means that the value comes without the literals; a backslash makes
    // the next character a literal. In 999.999.999-99 the value "123" fills the first three of
    // eleven input positions, and the other eight come out as spaces, not as the mask's "_". In
    // ###-#### seven of the nine digits find a position and "89" is appended: "123-456789". With
    // "!" the eight digits of "33224455" fill ten positions from the right, so the two in the
    // parentheses stay blank.
    const Case cases[] = {
        {"###-####;0;_", "3322445", "332-2445"},
        {"#######-####;0;_", "04133224455", "0413322-4455"},
        {"\\(##\\)####-####;0;_", "4133224455", "(41)3322-4455"},
        {"\\(##\\)#####-####;0;_", "41933224455", "(41)93322-4455"},
        {"99.999-999;0;_", "01234567", "01.234-567"},
        {"999.999.999-99;0;_", "52998224725", "529.982.247-25"},
        {"99.999.999/9999-99;0;_", "11222333000181", "11.222.333/0001-81"},
        {"999\\.999\\.999-99;0;_", "52998224725", "529.982.247-25"},
        // Positions left over are blanks; characters beyond the mask stay at the end.
        {"999.999.999-99;0;_", "123", "123.   .   -  "},
        {"###-####;0;_", "123456789", "123-456789"},
        // "!" fills from the right.
        {"!(##)####-####;0;_", "33224455", "(  )3322-4455"},
        // A mask that saves its literals takes a value that holds them.
        {"99/99/9999", "05/03/2009", "05/03/2009"},
        {"99/99/9999;1;_", "05032009", "05/03/2009"},
        {"99\\/99\\/9999;_", "05/03/2009", "05/03/2009"},
        {"", "abc", "abc"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatMaskText(QString::fromUtf8(c.mask), QString::fromUtf8(c.value)), QString::fromUtf8(c.expected))
            << c.mask << " / " << c.value;
}

TEST(EditMaskTest, TrailingFieldsAreReadOnlyAtTheEndOfTheMask)
{
    // Ten positions, of which "." and "-" are literals, leave the eight that take input.
    const EditMask semLiterais = EditMask::parse(QStringLiteral("99.999-999;0;_"));
    EXPECT_FALSE(semLiterais.saveLiterals);
    EXPECT_EQ(semLiterais.blank, u'_');
    EXPECT_EQ(semLiterais.inputCount(), 8);
    EXPECT_EQ(semLiterais.positions.size(), 10);

    // Without any field after the mask the literals are saved and count as part of the value.
    const EditMask data = EditMask::parse(QStringLiteral("99/99/9999"));
    EXPECT_TRUE(data.saveLiterals);
    EXPECT_EQ(data.positions.size(), 10);

    const EditMask brancoProprio = EditMask::parse(QStringLiteral("#####;1;*"));
    EXPECT_TRUE(brancoProprio.saveLiterals);
    EXPECT_EQ(brancoProprio.blank, u'*');

    // A blank character without a save field is no blank character.
    EXPECT_EQ(EditMask::parse(QStringLiteral("99\\/99\\/9999;*")).blank, u'_');
}

TEST(EditMaskTest, QtInputMaskAndTheEditTextOfAnUntouchedEdit)
{
    // The digit codes change meaning between the two: in a Qt mask "0" is a digit that may be
    // missing and "9" one that is required. So the mask's 9 becomes 0 here, and its 0 becomes 9 in
    // the next line.
    EXPECT_EQ(toQtInputMask(EditMask::parse(QStringLiteral("99/99/9999"))), QStringLiteral("00/00/0000;_"));
    EXPECT_EQ(toQtInputMask(EditMask::parse(QStringLiteral(">LL-0000;0;_"))), QStringLiteral(">AA-9999;_"));
    // With saved literals an untouched edit is not empty text: it reads as blanks with the slashes
    // between them. Without them, as in the next line, just the eight input positions are left.
    EXPECT_EQ(emptyMaskText(EditMask::parse(QStringLiteral("99/99/9999"))), QStringLiteral("  /  /    "));
    EXPECT_EQ(emptyMaskText(EditMask::parse(QStringLiteral("99.999-999;0;_"))), QStringLiteral("        "));
}

class MaskEditTest : public ZorvanTest {};

TEST_F(MaskEditTest, ReadsAsTheSystemsMaskedEditsRead)
{
    MaskEdit edit(QStringLiteral("99/99/9999"), nullptr);
    EXPECT_EQ(edit.text(), QStringLiteral("  /  /    "));
    EXPECT_TRUE(edit.isBlank());

    // Letters are refused; the slashes are the mask's own.
    QTest::keyClicks(&edit, QStringLiteral("05a032009"));
    // The "a" is dropped without using up a position, so the eight digits around it still fill the
    // date.
    EXPECT_EQ(edit.text(), QStringLiteral("05/03/2009"));
    EXPECT_FALSE(edit.isBlank());

    // The text of an untouched edit can be set again and reads the same, so a blank date survives
    // being stored and loaded.
    edit.setText(QStringLiteral("  /  /    "));
    EXPECT_EQ(edit.text(), QStringLiteral("  /  /    "));
    edit.setText(QStringLiteral("12/10/2020"));
    EXPECT_EQ(edit.text(), QStringLiteral("12/10/2020"));

    MaskEdit cep(QStringLiteral("99.999-999;0;_"), nullptr);
    QTest::keyClicks(&cep, QStringLiteral("80010"));
    // The literals are left out but unfilled positions are kept as blanks: five digits and three
    // spaces make the eight input positions.
    EXPECT_EQ(cep.text(), QStringLiteral("80010   "));
}

// --- numbers --------------------------------------------------------------------------------

TEST(NumberFormatTest, FormatFloatWritesTheSystemsNumberFormats)
{
    struct Case { const char *format; double value; const char *expected; };
    // In the format the comma asks for grouping and the point marks the decimals; in the result
    // they appear as point and comma. 2.675 is stored as a double slightly below that value, so
    // rounding the binary number would give 2,67. Digits before the decimals are not cut: "00"
    // with 123 gives "123". Up to three sections serve positive, negative and zero values, and the
    // negative one brings its own sign: -5 gives "(5,00)". A "%" is plain text and does not
    // multiply.
    const Case cases[] = {
        {"#,##0.00", 1234.5, "1.234,50"},
        {"#,##0.00", 0, "0,00"},
        {"#,##0.00", -1234.567, "-1.234,57"},
        {"#,##0.00", 0.995, "1,00"},
        {"#,###,##0.00", 1234567.891, "1.234.567,89"},
        {"###,###,##0.00", 12.3, "12,30"},
        {"##0.00", 5, "5,00"},
        {"#0.00", 0.5, "0,50"},
        {"0.00", 2.675, "2,68"},        // half away from zero on the decimal digits
        {"0.00", -0.004, "0,00"},       // no minus sign on a zero
        {"000000", 42, "000042"},
        {"000000000", -1234, "-000001234"},
        {"00", 123, "123"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"#", 0, ""},
        {"0.##", 1, "1"},
        {"0.0#", 1.25, "1,25"},
        {"0.0#", 1.2, "1,2"},
        {"R$ #,##0.00", 1234.5, "R$ 1.234,50"},
        {"'Valor: '0", 5, "Valor: 5"},
        {"0.00;(0.00);zero", -5, "(5,00)"},
        {"0.00;(0.00);zero", 0, "zero"},
        {"0.00;(0.00);zero", 7, "7,00"},
        {"0.00 %", 12.5, "12,50 %"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatFloat(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.expected))
            << c.format << " / " << c.value;
}

TEST(NumberFormatTest, FormatCurrUsesTheExactDecimals)
{
    // The raw value counts ten-thousandths: 12345 is 1.2345 and rounds down to 1,23, while 12350
    // is exactly 1.2350, a half, and rounds away from zero to 1,24, as does its negative.
    EXPECT_EQ(formatCurr(QStringLiteral("#,##0.00"), Currency::fromRaw(12345)), QStringLiteral("1,23"));
    EXPECT_EQ(formatCurr(QStringLiteral("#,##0.00"), Currency::fromRaw(12350)), QStringLiteral("1,24"));
    EXPECT_EQ(formatCurr(QStringLiteral("#,##0.00"), Currency::fromRaw(-12350)), QStringLiteral("-1,24"));
    EXPECT_EQ(formatCurr(QStringLiteral("#,###,##0.00"), Currency::fromUnits(98765432)),
              QStringLiteral("98.765.432,00"));
    EXPECT_EQ(formatCurr(QStringLiteral("0.0000"), Currency::fromRaw(1)), QStringLiteral("0,0001"));
}

// --- dates ----------------------------------------------------------------------------------

TEST(DateFormatTest, FormatDateTimeWritesTheSystemsDateFormats)
{
    // Day, month, minute, second and milliseconds all need padding, and the hour is past noon, so
    // a lost zero or a wrong 12-hour value would show.
    const QDateTime d(QDate(2009, 3, 5), QTime(14, 7, 9, 45));
    struct Case { const char *format; const char *expected; };
    // Upper and lower case codes mean the same, so words need quotes: without them the "d" of 'de'
    // would be read as a day. With am/pm in the format the hour 14 is written as 2.
    const Case cases[] = {
        {"dd/mm/yyyy", "05/03/2009"},
        {"dd/mm/yyyy hh:mm", "05/03/2009 14:07"},   // "mm" after "hh" is minutes
        {"hh:nn:ss", "14:07:09"},
        {"hh:mm", "14:07"},
        {"yyyy/mm", "2009/03"},
        {"mm/yyyy", "03/2009"},
        {"mm/yy", "03/09"},
        {"ddmmyyyy", "05032009"},
        {"yyyymmdd", "20090305"},
        {"d/m/yy", "5/3/09"},
        {"dddd, d 'de' mmmm", "quinta-feira, 5 de março"},
        {"ddd mmm", "qui mar"},
        {"h:nn am/pm", "2:07 pm"},
        {"zzz", "045"},
        {"ddddd", "05/03/2009"},
        {"c", "05/03/2009 14:07:09"},
        {"DD/MM/YYYY", "05/03/2009"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatDateTime(QString::fromUtf8(c.format), d), QString::fromUtf8(c.expected)) << c.format;
    // Given a date without a time, "c" writes the date alone.
    EXPECT_EQ(formatDateTime(QStringLiteral("c"), QDate(2009, 3, 5)), QStringLiteral("05/03/2009"));
}

TEST(DateFormatTest, ReadsDatesInTheShortDateOrder)
{
    // Fixes the year that fills in short dates, so the table does not change with the calendar.
    // The window starts at 2025 - 50 = 1975: 74 would fall before it and becomes 2074, 80 stays
    // 1980, and "05/03" takes 2025 itself.
    setCurrentYearForDates(2025);
    struct Case { const char *text; QDate expected; };
    // Blanks around and inside a date are accepted, other text after it is not. "12/13/2009" is
    // refused and not read as month and day, and 29/02 passes in 2008 but not in 2009, which is no
    // leap year.
    const Case cases[] = {
        {"05/03/2009", QDate(2009, 3, 5)},
        {"5/3/2009", QDate(2009, 3, 5)},
        {" 5/ 3/2009 ", QDate(2009, 3, 5)},
        {"29/02/2008", QDate(2008, 2, 29)},
        {"05/03/09", QDate(2009, 3, 5)},
        {"05/03/74", QDate(2074, 3, 5)},     // the century window: 50 years back from 2025
        {"05/03/80", QDate(1980, 3, 5)},
        {"05/03", QDate(2025, 3, 5)},
        {"05/03/20  ", QDate(2020, 3, 5)},
        {"  /  /    ", QDate()},
        {"31/02/2009", QDate()},
        {"29/02/2009", QDate()},
        {"12/13/2009", QDate()},
        {"12/03/", QDate()},
        {"12/03/2009x", QDate()},
        {"abc", QDate()},
        {"", QDate()},
    };
    // A refused text becomes the null date, so QDate() in the table means "refused".
    for (const Case &c : cases)
        EXPECT_EQ(tryStrToDate(QString::fromUtf8(c.text)).value_or(QDate()), c.expected) << c.text;
    // Clears the fixed year, so that 2025 does not carry over into later tests.
    setCurrentYearForDates(std::nullopt);
}

TEST(DateFormatTest, ReadsDatesWithTimesAndRefusesWhatDoesNotExist)
{
    EXPECT_EQ(strToDateTime(QStringLiteral("05/03/2009 14:30")), QDateTime(QDate(2009, 3, 5), QTime(14, 30)));
    EXPECT_EQ(strToDateTime(QStringLiteral("05/03/2009 14:30:15")), QDateTime(QDate(2009, 3, 5), QTime(14, 30, 15)));
    EXPECT_EQ(strToDateTime(QStringLiteral("05/03/2009")), QDateTime(QDate(2009, 3, 5), QTime(0, 0)));
    // A time without a date falls on 30 December 1899, day zero of OLE dates.
    EXPECT_EQ(strToDateTime(QStringLiteral("14:30")), QDateTime(QDate(1899, 12, 30), QTime(14, 30)));
    // An hour that does not exist refuses the whole text, although its date is good.
    EXPECT_FALSE(tryStrToDateTime(QStringLiteral("05/03/2009 25:00")));
    try {
        strToDate(QStringLiteral("31/02/2009"));
        // Reached only when strToDate() did not throw, which would be the error here.
        FAIL();
    } catch (const ConversionError &e) {
        EXPECT_STREQ(e.what(), "'31/02/2009' não é uma data válida");
    }
}

#pragma once
// The number and date formats fixed when the program starts and used by every
// conversion between amounts or dates and text: decimal ",", thousands ".", short date
// "dd/mm/yyyy". Format strings use the agency system's own letters: in dates "d", "m",
// "y", "h", "n" (minutes; "m" right after "h" is minutes too), "s", "z"; in numbers "0",
// "#", "," and "." (see number_format.h and date_format.h).

#include <QChar>
#include <QString>
#include <QStringList>

// Month and day names of the agency's Brazilian Portuguese Windows, which the date formats
// ("mmm", "mmmm", "ddd", "dddd") and the dates in words print.
QStringList brazilianLongMonthNames();
QStringList brazilianShortMonthNames();
QStringList brazilianLongDayNames();     // Sunday first
QStringList brazilianShortDayNames();    // Sunday first

struct FormatSettings
{
    QChar decimalSeparator = u',';
    QChar thousandSeparator = u'.';
    QChar dateSeparator = u'/';
    QChar timeSeparator = u':';
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longDateFormat = QStringLiteral("dddd, d' de 'mmmm' de 'yyyy");
    QString shortTimeFormat = QStringLiteral("hh:nn");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
    // Two-digit years typed in a date fall within this many years before the current
    // year and the years after it ("09" is 2009, "80" is 1980 in 2025).
    int twoDigitYearCenturyWindow = 50;
    QStringList longMonthNames = brazilianLongMonthNames();
    QStringList shortMonthNames = brazilianShortMonthNames();
    QStringList longDayNames = brazilianLongDayNames();
    QStringList shortDayNames = brazilianShortDayNames();
};

inline FormatSettings gFormatos;

// Sets the formats for the whole process.
void fgFixaFormatos();

// Points the C library at the machine's time-zone file once (TZ=":/etc/localtime" when TZ
// is not set): otherwise every local date-time built re-reads that file, which dominates
// the cost of reading dates in long runs. Call before any thread or application object.
void fgFixaFusoHorario();

#pragma once
// Dates and times to and from text with the system's format letters and the start-up
// formats (short date "dd/mm/yyyy"):
//
//   d dd ddd dddd (day, two digits, short and long day name), ddddd (short date),
//   m mm mmm mmmm (month; right after h or hh they are minutes), yy yyyy, h hh, n nn,
//   s ss, z zzz, am/pm a/p (twelve-hour clock), c (short date and, when not midnight,
//   the long time), t tt (short and long time), "/" and ":" the date and time
//   separators, text in quotes copied. Letters may be upper or lower case.
//
// Reading a date follows the short date format's order (day, month, year): numbers of up
// to four digits separated by the date separator, blanks allowed around them; without a
// year the current year is taken; a two-digit year falls in the century window of the
// formats.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <stdexcept>

// A text that is no date, or a date or time that does not exist.
class ConversionError : public std::runtime_error
{
public:
    explicit ConversionError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

QString formatDateTime(const QString &format, const QDateTime &value);
QString formatDateTime(const QString &format, const QDate &value);

// The date of a text, or nullopt.
std::optional<QDate> tryStrToDate(const QString &text);
// A date with an optional time ("dd/mm/yyyy hh:nn[:ss]"), or a time alone (on the zero
// date 30/12/1899), or nullopt.
std::optional<QDateTime> tryStrToDateTime(const QString &text);

// The same, throwing ConversionError ("'31/02/2009' não é uma data válida").
QDate strToDate(const QString &text);
QDateTime strToDateTime(const QString &text);

// Today's year on the machine's clock, replaceable by tests of the century window.
int currentYearForDates();
void setCurrentYearForDates(std::optional<int> year);

#pragma once
// Numbers written through the system's format strings, with the separators of the start-up
// formats (decimal ",", thousands "."):
//
//   "0" a digit always written, "#" a digit written when significant, "." the decimal
//   point, "," anywhere in the integer part turns thousands grouping on; text in single or
//   double quotes and any other character are copied; up to three sections separated by
//   ";" format positive, negative (written without its own minus sign) and zero values.
//
//   formatFloat("#,##0.00", 1234.5) == "1.234,50"     formatFloat("000000", 42) == "000042"
//
// Rounding is half away from zero on the decimal digits of the value (the first fifteen
// significant digits of a double; the exact four decimals of a Currency).

#include "platform/money/currency.h"

#include <QString>

QString formatFloat(const QString &format, double value);
QString formatCurr(const QString &format, Currency value);

// An amount as a plain number: the decimal separator of the formats, no thousands
// separator, no trailing zeros ("1234,5", "1500", "0,25").
QString currToStr(Currency value);

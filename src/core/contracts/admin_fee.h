#pragma once
// The administration fee in force for a property's administration link at a date: each
// change of the fee is a row of TAB_HAT, and the owner statements charge the commission
// with the one that applied on the statement's date.

#include "platform/money/currency.h"

#include <QDate>

// HAT_VAL_TAX (percent) of the latest change of the link on or before the date, the whole
// day included; of two changes at the same moment the higher key wins. 0 when the link
// has no change up to that day (the caller then takes the link's IMN_VAL_TAX_ADM). A
// database error is logged and answers 0.
Currency fgPegaTaxaAdmVigente(int imnIsn, const QDate &data);

#pragma once
// What the system's SQL needs that the engines spell differently. Everything else is
// written once: named parameters, IS NULL, COALESCE, CASE, and the functions YEAR, MONTH,
// DAY, FLOOR and GETDATE, which every connection provides.

#include "platform/db/database.h"

namespace dialect {

// The server's current date and time, in the column DataAtu.
QString serverNowSql(Backend b);

// "SELECT TOP n" on SQL Server, "LIMIT n" elsewhere: wrap a SELECT so it returns at most n rows.
// `select` must begin with "SELECT ".
QString limitRows(Backend b, const QString &select, int n);

// Concatenation of text expressions.
QString concat(Backend b, const QStringList &expressions);

// The date expression `date` plus `days` days (an integer expression).
QString addDays(Backend b, const QString &date, const QString &days);

// Whole days from `from` to `to` (date parts only), as DATEDIFF(day, from, to) counts.
QString diffDays(Backend b, const QString &from, const QString &to);

// Month boundaries crossed from `from` to `to`, as DATEDIFF(month, from, to) counts.
QString diffMonths(Backend b, const QString &from, const QString &to);

// Text of an integer expression.
QString intToText(Backend b, const QString &expression);

// A text expression as the name searches compare it: folded as foldForSearch (platform/text)
// folds the typed text, so that `searchFolded(b, "LOC.LOC_NOM") + " LIKE :pNome"` with the
// pattern folded in the program finds a name whatever the case and the accents on either
// side. SQLite calls the function SEARCH_FOLD the connection registers, PostgreSQL the one
// of the compatibility SQL (the same table), SQL Server compares under a case- and
// accent-insensitive collation.
QString searchFolded(Backend b, const QString &expression);

// A statement that holds, until the end of the open transaction, the lock named by the
// integer parameter :pChave: a second session asking for the same key waits until the first
// ends its transaction. Bind :pChave as an integer. Empty on SQLite, where the first write
// of a transaction already holds the whole database until it ends.
QString transactionLockSql(Backend b);

} // namespace dialect

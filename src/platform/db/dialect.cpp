/*
 * Returns SQL statements or fragments worded for the backend passed in; nothing is run here and no
 * state is kept. Expressions handed in are placed in the text as they stand, so callers can nest
 * one result inside another.
 */
#include "platform/db/dialect.h"

namespace dialect {

QString serverNowSql(Backend b)
{
    if (b == Backend::SqlServer)
        return QStringLiteral("Select DataAtu=GetDate()");
    return QStringLiteral("SELECT GETDATE() AS DataAtu");
}

QString transactionLockSql(Backend b)
{
    switch (b) {
    case Backend::Postgres: return QStringLiteral("SELECT pg_advisory_xact_lock(:pChave)");
    // EXEC accepts a variable or a constant as an argument but not a CAST, so the key is first
    // converted into @Recurso.
    case Backend::SqlServer:
        return QStringLiteral("DECLARE @Recurso NVARCHAR(255) = CAST(:pChave AS NVARCHAR(255)); "
                              "EXEC sp_getapplock @Resource = @Recurso, @LockMode = 'Exclusive', "
                              "@LockOwner = 'Transaction'");
    case Backend::Sqlite: return QString();
    }
    return {};
}

QString limitRows(Backend b, const QString &select, int n)
{
    const QString body = select.trimmed();
    if (b == Backend::SqlServer) {
        // TOP has to come after DISTINCT: "SELECT DISTINCT A FROM T" with n = 5 becomes "SELECT
        // DISTINCT TOP 5 A FROM T".
        QString rest = body.mid(6).trimmed();          // after "SELECT"
        QString distinct;
        if (rest.startsWith(QStringLiteral("DISTINCT "), Qt::CaseInsensitive)) {
            distinct = QStringLiteral("DISTINCT ");
            rest = rest.mid(9);
        }
        return QStringLiteral("SELECT %1TOP %2 %3").arg(distinct).arg(n).arg(rest);
    }
    return QStringLiteral("%1 LIMIT %2").arg(body).arg(n);
}

QString concat(Backend b, const QStringList &expressions)
{
    return u'(' + expressions.join(b == Backend::SqlServer ? QStringLiteral(" + ") : QStringLiteral(" || ")) + u')';
}

QString addDays(Backend b, const QString &date, const QString &days)
{
    switch (b) {
    case Backend::SqlServer: return QStringLiteral("DATEADD(day, %1, %2)").arg(days, date);
    // Multiplying a one-day interval lets the day count be a column or a calculation, not just a
    // literal.
    case Backend::Postgres: return QStringLiteral("(%1 + (%2) * INTERVAL '1 day')").arg(date, days);
    case Backend::Sqlite: return QStringLiteral("DATETIME(%1, (%2) || ' days')").arg(date, days);
    }
    return {};
}

QString diffDays(Backend b, const QString &from, const QString &to)
{
    switch (b) {
    case Backend::SqlServer: return QStringLiteral("DATEDIFF(day, %1, %2)").arg(from, to);
    // Both sides lose their time of day first, so 23:00 to 01:00 of the next day counts as 1.
    case Backend::Postgres: return QStringLiteral("(CAST(%2 AS DATE) - CAST(%1 AS DATE))").arg(from, to);
    case Backend::Sqlite:
        return QStringLiteral("CAST(JULIANDAY(DATE(%2)) - JULIANDAY(DATE(%1)) AS INTEGER)").arg(from, to);
    }
    return {};
}

QString diffMonths(Backend b, const QString &from, const QString &to)
{
    if (b == Backend::SqlServer)
        return QStringLiteral("DATEDIFF(month, %1, %2)").arg(from, to);
    // Days of the month play no part: 31/12/2023 to 01/01/2024 gives (2024 - 2023) * 12 + 1 - 12 =
    // 1.
    return QStringLiteral("((YEAR(%2) - YEAR(%1)) * 12 + MONTH(%2) - MONTH(%1))").arg(from, to);
}

QString intToText(Backend b, const QString &expression)
{
    if (b == Backend::SqlServer)
        return QStringLiteral("CAST(%1 AS VARCHAR(20))").arg(expression);
    return QStringLiteral("CAST(%1 AS TEXT)").arg(expression);
}

QString searchFolded(Backend b, const QString &expression)
{
    if (b == Backend::SqlServer)
        return QStringLiteral("(%1) COLLATE Latin1_General_CI_AI").arg(expression);
    return QStringLiteral("SEARCH_FOLD(%1)").arg(expression);
}

} // namespace dialect

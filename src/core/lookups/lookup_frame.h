#pragma once
// The frame every single-value lookup follows:
//
//   return lookupText(QStringLiteral("SELECT PES_NOM FROM TAB_PES WHERE PES_ISN = :pPesIsn"),
//                     {{QStringLiteral("pPesIsn"), pesIsn}}, QStringLiteral("PES_NOM"));
//
// One pool query per call, the statement set afresh, every value bound by name, only the
// first row read, and the query given back to the pool whatever happens. A database error
// reaches the caller after the query is back; the few lookups that must not fail wrap
// their body in lookupOrLog, which writes the stamped line to the system log and answers
// the lookup's no-row value. The statement text is always a constant of the caller: values
// never enter it.

#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/money/currency.h"

#include <QDateTime>
#include <QString>
#include <exception>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>

// One value of a lookup, bound on the statement under its parameter name.
class LookupArg
{
public:
    template <typename V>
    LookupArg(QString name, V value)
        : m_name(std::move(name)), m_bind([value](Param &p) { p = value; })
    {
    }

    void bindTo(Query &query) const { m_bind(query.param(m_name)); }

private:
    QString m_name;
    std::function<void(Param &)> m_bind;
};

using LookupArgs = std::initializer_list<LookupArg>;

// Sets the statement on the query (replacing any earlier one), binds the values and opens it.
inline void openLookup(Query &query, const QString &statement, LookupArgs args)
{
    query.close();
    query.clearParams();
    query.sql(statement);
    for (const LookupArg &arg : args)
        arg.bindTo(query);
    query.open();
}

// The answer built by `read` from the first row; noRow when the statement returns none.
template <typename T, typename Read>
T lookupRow(const QString &statement, LookupArgs args, T noRow, Read read)
{
    // A reader must give the answer's own type: a text built with '+' is a builder
    // holding references to the row's values, which die when the reader returns.
    static_assert(std::is_same_v<std::decay_t<std::invoke_result_t<Read, const Query &>>, T>,
                  "the reader must return the lookup's type (write -> QString on a lambda that joins texts)");
    PoolQuery q;
    openLookup(*q, statement, args);
    if (q->eof())
        return noRow;
    return read(*q);
}

// The column of the first row; a null reads as "", 0 or the zero date.
inline QString lookupText(const QString &statement, LookupArgs args, const QString &column,
                          const QString &noRow = QString())
{
    return lookupRow(statement, args, noRow, [&](const Query &q) { return q.field(column).asString(); });
}

inline int lookupInteger(const QString &statement, LookupArgs args, const QString &column, int noRow = 0)
{
    return lookupRow(statement, args, noRow, [&](const Query &q) { return q.field(column).asInteger(); });
}

inline Currency lookupMoney(const QString &statement, LookupArgs args, const QString &column,
                            Currency noRow = Currency())
{
    return lookupRow(statement, args, noRow, [&](const Query &q) { return q.field(column).asCurrency(); });
}

inline QDateTime lookupDate(const QString &statement, LookupArgs args, const QString &column)
{
    return lookupRow(statement, args, zeroDateTime(), [&](const Query &q) { return q.field(column).asDateTime(); });
}

// Whether the statement returns at least one row.
inline bool lookupExists(const QString &statement, LookupArgs args)
{
    return lookupRow(statement, args, false, [](const Query &) { return true; });
}

// For the lookups that must not fail: runs the lookup; on any error writes the stamp
// ("dd/mm/yyyy hh:mm" of the server date and local time), the routine's text and the
// engine's message as one log line, shows nothing, and answers noRow.
template <typename T, typename Lookup>
T lookupOrLog(const QString &text, T noRow, Lookup lookup)
{
    try {
        return lookup();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + text + QString::fromUtf8(e.what()));
        return noRow;
    }
}

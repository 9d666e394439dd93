/*
 * Cuts a script into statements line by line, adapts the type words of table definitions to the
 * engine, and executes the results in script order. Splitting finishes before the transaction
 * starts, so the database sees nothing until the whole text is cut. An error leaves through the
 * transaction's scope, which undoes the work only when it was started here.
 */
#include "platform/db/schema_loader.h"

#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QFile>
#include <QRegularExpression>

namespace schema {

namespace {

QString mapTypes(Backend b, QString stmt)
{
    if (b == Backend::Sqlite)
        return stmt;
    struct Rule { const char *from; const char *pg; const char *ms; };
    static const Rule rules[] = {
        {"DATETIME", "TIMESTAMP", "DATETIME"},
        {"BLOB", "BYTEA", "VARBINARY(MAX)"},
        {"TEXT", "TEXT", "VARCHAR(MAX)"},
        {"FLOAT", "DOUBLE PRECISION", "FLOAT"},
    };
    for (const Rule &r : rules) {
        // Matching is case-sensitive, and a word followed by "(" is left alone. No replacement is
        // a word that a later rule looks for, so the rules cannot chain.
        const QRegularExpression word(QStringLiteral("\\b%1\\b(?!\\s*\\()").arg(QLatin1String(r.from)));
        // Only type positions: a type word follows a column name inside CREATE TABLE.
        if (stmt.startsWith(QStringLiteral("CREATE TABLE"), Qt::CaseInsensitive))
            stmt.replace(word, QLatin1String(b == Backend::Postgres ? r.pg : r.ms));
    }
    return stmt;
}

// Whether the line opens or closes a "$$" body: counts the "$$" that stand outside quoted
// text (a '$$' inside a string, such as a code mask, is data).
bool dollarQuotesToggle(const QString &line, bool &inQuote)
{
    bool toggle = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == u'\'')
            inQuote = !inQuote;
        else if (!inQuote && c == u'$' && i + 1 < line.size() && line.at(i + 1) == u'$') {
            toggle = !toggle;
            // Skips the pair's second '$', so "$$$" counts as one marker; two pairs on one line
            // cancel out.
            ++i;
        }
    }
    return toggle;
}

} // namespace

QStringList statements(Backend b, const QString &script)
{
    QStringList out;
    QString current;
    bool inBody = false;
    bool inQuote = false;
    const QStringList lines = script.split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (!inBody && (trimmed.isEmpty() || trimmed.startsWith(QStringLiteral("--"))))
            continue;
        inBody ^= dollarQuotesToggle(line, inQuote);
        current += line + u'\n';
        // Tested after the toggle, so "$$ LANGUAGE plpgsql;" closes the body and ends the
        // statement on one line, while a ';' inside the body ends nothing.
        if (!inBody && trimmed.endsWith(u';')) {
            QString stmt = current.trimmed();
            stmt.chop(1);
            out << mapTypes(b, stmt.trimmed());
            current.clear();
        }
    }
    // The last statement may lack its ';'.
    if (!current.trimmed().isEmpty())
        out << mapTypes(b, current.trimmed());
    return out;
}

void runScript(Database &db, const QString &script)
{
    const QStringList stmts = statements(db.backend(), script);
    OwnedTransaction tx(db);
    for (const QString &s : stmts) {
        Query q(db.connectionName());
        q.sql(s);
        try {
            q.execSql();
        } catch (const DbError &e) {
            throw DbError(e.message() + QStringLiteral("\nem: ") + s.left(200), e.items());
        }
    }
    // Does nothing when the caller's transaction was joined; the caller then decides.
    tx.commit();
}

void runFile(Database &db, const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Não foi possível ler %1: %2").arg(path, f.errorString()));
    runScript(db, QString::fromUtf8(f.readAll()));
}

} // namespace schema


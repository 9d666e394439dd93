/*
 * Runs SQL written with named parameters and hands back rows whose values convert on request. A
 * run first closes the previous result, turns the names into positional marks, binds the values
 * and executes; it then either copies the whole result into memory or, for forward-only reads
 * outside SQL Server, keeps a cursor open and holds one row at a time. Navigation moves a row
 * number over either form, and field() wraps the value found there in a Field. The Field
 * conversions give nulls a default and throw DbError for text they cannot read.
 */
#include "platform/db/query.h"

#include "platform/errors/error_watch.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>
#include <cmath>

namespace {

// Used both to write date-times bound on SQLite and to read them back, so the two sides must
// change together. Text in this form also sorts in date order.
const QString kSqliteDateFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

bool isNumericType(QMetaType::Type t)
{
    switch (t) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// The number written in the digits t[from, from + n); -1 when one is not a digit.
int digitsAt(const QString &t, int from, int n)
{
    int v = 0;
    for (int i = from; i < from + n; ++i) {
        const char16_t c = t.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// "yyyy-MM-dd" and "yyyy-MM-dd hh:mm:ss" read digit by digit: reading every date of a
// large result through the general parser costs more than the query itself. Anything
// else (or a value out of range) is left to the general parser.
bool parseCommonDate(const QString &t, QDate &date, QTime &time)
{
    // The separators at positions 4 and 7 are not looked at here: both callers check them first.
    if (t.size() != 10 && !(t.size() == 19 && t.at(10) == u' ' && t.at(13) == u':' && t.at(16) == u':'))
        return false;
    const int y = digitsAt(t, 0, 4), mo = digitsAt(t, 5, 2), d = digitsAt(t, 8, 2);
    if (y < 0 || mo < 0 || d < 0)
        return false;
    date = QDate(y, mo, d);
    // A date without a time means midnight, which dateText later shows as a date alone.
    time = QTime(0, 0);
    if (t.size() == 19) {
        const int h = digitsAt(t, 11, 2), mi = digitsAt(t, 14, 2), se = digitsAt(t, 17, 2);
        if (h < 0 || mi < 0 || se < 0)
            return false;
        time = QTime(h, mi, se);
    }
    return date.isValid() && time.isValid();
}

// Dates stored as text (SQLite) in the forms this program and the engine write.
QDateTime parseStoredDate(const QString &t)
{
    // Rejects early whatever does not begin like yyyy-MM-dd, so callers may try this on text that
    // is no date; they get an invalid date-time, not an exception.
    if (t.size() < 10 || t.at(4) != u'-' || t.at(7) != u'-')
        return {};
    QDate date;
    QTime time;
    if (parseCommonDate(t, date, time))
        return QDateTime(date, time);
    QString s = t;
    s.replace(u'T', u' ');
    if (s.size() == 10)
        return QDateTime(QDate::fromString(s, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    if (s.size() == 16)
        return QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd hh:mm"));
    const qsizetype dot = s.indexOf(u'.');
    if (dot > 0) {
        QDateTime d = QDateTime::fromString(s.left(dot), kSqliteDateFormat);
        // The fraction is padded on the right to milliseconds: ".5" becomes "500" and not 5, while
        // ".123456" is cut to 123.
        const int ms = s.mid(dot + 1, 3).leftJustified(3, u'0').toInt();
        return d.isValid() ? d.addMSecs(ms) : d;
    }
    return QDateTime::fromString(s.left(19), kSqliteDateFormat);
}

// A number as the system writes it in text: shortest form, ',' as decimal separator.
QString floatText(double v)
{
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 comes out as "0,3".
    QString s = QString::number(v, 'g', 15);
    // Large values would appear with an exponent: 1e15 is rewritten as "1000000000000000.0000",
    // then loses its zeros and the point. The loop stops once the point is gone, so zeros of the
    // integer part stay.
    if (s.contains(u'e')) {
        s = QString::number(v, 'f', 4);
        while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.')))
            s.chop(1);
    }
    return s.replace(u'.', u',');
}

QString dateText(const QDateTime &d)
{
    if (d.time() == QTime(0, 0))
        return d.toString(QStringLiteral("dd/MM/yyyy"));
    return d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

} // namespace

// The date that stands for "no date": asDateTime returns it for nulls and empty text, and numeric
// dates count their days from it.
QDateTime zeroDateTime()
{
    // Made once: a date-time in local time costs a time-zone look-up each time it is built.
    static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    return zero;
}

// An invalid date-time counts as zero too, so callers need one test for both.
bool isZeroDate(const QDateTime &d)
{
    return !d.isValid() || d == zeroDateTime();
}

// --- Field ------------------------------------------------------------------------------

QString Field::asString() const
{
    if (m_value.isNull())
        return {};
    switch (m_value.typeId()) {
    case QMetaType::QDateTime:
        return dateText(m_value.toDateTime());
    case QMetaType::QDate:
        return m_value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::Double: case QMetaType::Float:
        return floatText(m_value.toDouble());
    case QMetaType::QString: {
        const QString s = m_value.toString();
        // The column's declared type decides, not the value's: "12.50" from a Double column shows
        // as "12,5", while the same text in a text column stays as it is.
        if (m_type == QMetaType::Double) {           // an exact decimal handed back as text
            bool ok = false;
            const double v = s.toDouble(&ok);
            if (ok)
                return floatText(v);
        }
        // Engines that keep dates as text give no date type, so the shape is the clue: "2024-03-05
        // 00:00:00" shows as "05/03/2024". Text of that shape that is no real date is returned
        // unchanged.
        if (s.size() == 19 && s.at(4) == u'-' && s.at(7) == u'-' && s.at(10) == u' ' && s.at(13) == u':') {
            const QDateTime d = parseStoredDate(s);
            if (d.isValid())
                return dateText(d);
        }
        return s;
    }
    case QMetaType::QByteArray:
        return QString::fromUtf8(m_value.toByteArray());
    default:
        return m_value.toString();
    }
}

qint64 Field::asLargeInt() const
{
    if (m_value.isNull())
        return 0;
    switch (m_value.typeId()) {
    case QMetaType::Double: case QMetaType::Float:
        return std::llround(m_value.toDouble());
    case QMetaType::QString: {
        const QString s = m_value.toString().trimmed();
        bool ok = false;
        // The whole-number reading comes first because a double cannot hold every integer above
        // 2^53. Text with decimals is rounded, halves away from zero: "2.5" gives 3 and "-2.5"
        // gives -3.
        const qint64 v = s.toLongLong(&ok);
        if (ok)
            return v;
        const double d = s.toDouble(&ok);
        if (ok)
            return std::llround(d);
        throw DbError(QStringLiteral("'%1' não é um valor inteiro válido").arg(s));
    }
    case QMetaType::Bool:
        return m_value.toBool() ? 1 : 0;
    default:
        return m_value.toLongLong();
    }
}

int Field::asInteger() const
{
    return int(asLargeInt());
}

double Field::asFloat() const
{
    if (m_value.isNull())
        return 0.0;
    if (m_value.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = m_value.toString().trimmed().toDouble(&ok);
        if (!ok)
            throw DbError(QStringLiteral("'%1' não é um valor numérico válido").arg(m_value.toString()));
        return d;
    }
    return m_value.toDouble();
}

Currency Field::asCurrency() const
{
    if (m_value.isNull())
        return {};
    switch (m_value.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort:
        // Integer types count as whole units and never pass through a double.
        return Currency::fromUnits(m_value.toLongLong());
    case QMetaType::QString: {
        if (auto c = Currency::parse(m_value.toString()))
            return *c;
        const QString erro = QStringLiteral("'%1' não é um valor monetário válido").arg(m_value.toString());
        // The failure is noted before the throw, so ErrorWatch hears of it even when a caller
        // catches the exception.
        ErrorWatch::note(ErrorWatch::Value, erro);
        throw DbError(erro);
    }
    default:
        return Currency::fromDouble(m_value.toDouble());
    }
}

QDate Field::asDate() const
{
    // The day of a stored text date (or of a null) needs no date-time in local time.
    if (m_value.isNull())
        return QDate(1899, 12, 30);
    if (m_value.typeId() == QMetaType::QString) {
        const QString s = m_value.toString();
        QDate date;
        QTime time;
        if (s.size() >= 10 && s.at(4) == u'-' && s.at(7) == u'-' && parseCommonDate(s, date, time))
            return date;
    }
    // Other types and other text forms take the full conversion, with its defaults and its
    // exception.
    return asDateTime().date();
}

QDateTime Field::asDateTime() const
{
    if (m_value.isNull())
        return zeroDateTime();
    switch (m_value.typeId()) {
    case QMetaType::QDateTime:
        return m_value.toDateTime();
    case QMetaType::QDate:
        return m_value.toDate().startOfDay();
    case QMetaType::QString: {
        const QString s = m_value.toString().trimmed();
        if (s.isEmpty())
            return zeroDateTime();
        // The stored year-first form is tried first, then day-first with a time, then day-first
        // alone. Their separators stand in different places, so one text cannot match both orders.
        QDateTime d = parseStoredDate(s);
        if (!d.isValid())
            d = QDateTime::fromString(s, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        if (!d.isValid())
            d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy")).startOfDay();
        if (!d.isValid())
            throw DbError(QStringLiteral("'%1' não é uma data válida").arg(s));
        return d;
    }
    default:
        // One day is 86400000 ms, so 1.5 gives 31/12/1899 12:00.
        if (isNumericType(QMetaType::Type(m_value.typeId())))   // days since the zero date
            return zeroDateTime().addMSecs(qint64(std::llround(m_value.toDouble() * 86400000.0)));
        return zeroDateTime();
    }
}

bool Field::asBoolean() const
{
    if (m_value.isNull())
        return false;
    if (m_value.typeId() == QMetaType::QString) {
        const QString s = m_value.toString().trimmed().toUpper();
        // Besides the listed words, text is true when it reads as a nonzero integer: "2" is true,
        // while "0" and words that are no number are false.
        return s == u"TRUE" || s == u"T" || s == u"S" || (s.toInt() != 0);
    }
    return m_value.toLongLong() != 0;
}

QByteArray Field::asBytes() const
{
    if (m_value.isNull())
        return {};
    if (m_value.typeId() == QMetaType::QString)
        return m_value.toString().toUtf8();
    return m_value.toByteArray();
}

// --- named to positional ---------------------------------------------------------------

PositionalSql toPositional(const QString &sql)
{
    // Copies the statement, replacing each :name with '?' and listing the names in order of
    // appearance. "A = :pId OR B = :pId" gives "A = ? OR B = ?" with PID listed twice, so the
    // binding loops can go purely by position.
    PositionalSql out;
    out.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        // Quoted text and bracketed names are copied whole, so a colon inside ':x' or [a:b] is not
        // taken for a parameter.
        if (c == u'\'' || c == u'"' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            qsizetype j = i + 1;
            while (j < n) {
                if (sql.at(j) == close) {
                    // A doubled quote is a quote character inside the text, as in 'it''s', so the
                    // scan steps over both and goes on.
                    if (close != u']' && j + 1 < n && sql.at(j + 1) == close) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            out.sql += sql.mid(i, j - i + 1);
            i = j;
            continue;
        }
        // A line comment is copied through its newline; an apostrophe or colon in it must not open
        // a string or become a parameter.
        if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            qsizetype j = sql.indexOf(u'\n', i);
            if (j < 0) j = n - 1;
            out.sql += sql.mid(i, j - i + 1);
            i = j;
            continue;
        }
        if (c == u':') {
            // Two colons are PostgreSQL's cast, as in X::date; both are consumed here so that the
            // second does not start a name.
            if (i + 1 < n && sql.at(i + 1) == u':') { out.sql += QStringLiteral("::"); ++i; continue; }
            qsizetype j = i + 1;
            while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == u'_'))
                ++j;
            // A colon followed by a digit, or by nothing that can form a name, is ordinary text
            // and falls through to be copied.
            if (j > i + 1 && !sql.at(i + 1).isDigit()) {
                out.names << sql.mid(i + 1, j - i - 1).toUpper();
                out.sql += u'?';
                i = j - 1;
                continue;
            }
        }
        out.sql += c;
    }
    return out;
}

// --- Query ------------------------------------------------------------------------------

Query::Query(QString databaseName) : m_databaseName(std::move(databaseName)) {}

Query::~Query()
{
    // Hands an open cursor's statement back to its connection, so that later reads of the same
    // text find it prepared.
    releaseCursor(true);
}

void Query::releaseCursor(bool reusable)
{
    if (!m_cursor)
        return;
    std::unique_ptr<QSqlQuery> statement = std::move(m_cursor);
    if (!reusable)
        return;
    Database *db = Database::find(m_databaseName);
    // The connection is looked up by name again because it may have been closed or replaced since
    // the cursor opened. Unless the serial still matches, the statement is destroyed here instead
    // of joining statements of another connection.
    if (db && db->serial() == m_cursorSerial)
        db->giveBackCursorStatement(m_cursorSql, std::move(statement));
}

void Query::setDatabaseName(const QString &name)
{
    close();
    m_databaseName = name;
}

void Query::sql(const QString &text)
{
    // Parameter values survive a change of text; clearSql drops both.
    close();
    m_sql = text;
}

void Query::addSql(const QString &line)
{
    close();
    if (!m_sql.isEmpty())
        m_sql += u'\n';
    m_sql += line;
}

void Query::clearSql()
{
    close();
    m_sql.clear();
    m_params.clear();
}

Param &Query::param(const QString &name)
{
    // Keys are upper case without the colon, the form toPositional lists, so "pId" and ":PID"
    // reach the same entry. Asking for an unknown name creates it, and a run that needs it while
    // it has no value throws.
    QString key = name.toUpper();
    if (key.startsWith(u':'))
        key.remove(0, 1);
    return m_params[key];
}

void Query::clearParams()
{
    m_params.clear();
}

void Query::close()
{
    // Drops the result but keeps the text and the parameters, so the query can be run again at
    // once. Every setter of the text and every run starts here, and calling it on a closed query
    // is harmless.
    m_active = false;
    releaseCursor(true);
    m_current.clear();
    m_cursorEof = true;
    m_values.clear();
    m_rowCount = 0;
    m_columns.clear();
    m_types.clear();
    m_index.clear();
    m_row = 0;
}

void Query::open()
{
    run(true);
}

qint64 Query::execSql()
{
    return run(false);
}

namespace {

QVariant bindable(const Param &p, Backend backend)
{
    const QVariant &v = p.value();
    // A currency parameter carries its raw integer. SQLite gets a double; the other engines get
    // decimal text, which avoids binary rounding on the way.
    if (p.isCurrency()) {
        const Currency c = Currency::fromRaw(v.toLongLong());
        return backend == Backend::Sqlite ? QVariant(c.toDouble()) : QVariant(c.toSqlText());
    }
    if (backend == Backend::Sqlite && v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(kSqliteDateFormat);
    return v;
}

// Shared by all queries on all threads. Relaxed order is enough because no other data is published
// through it.
std::atomic<qint64> g_statementCount{0};

} // namespace

qint64 Query::statementCount()
{
    return g_statementCount.load(std::memory_order_relaxed);
}

qint64 Query::run(bool fetch)
{
    // Closing first means that a failure below leaves an inactive, empty query and not the rows of
    // the run before.
    close();
    Database *db = Database::find(m_databaseName);
    if (!db || !db->isOpen()) {
        if (db && !db->closedReason().isEmpty()) {
            // A connection lost (or never opened): every statement meets it, none waits.
            ErrorWatch::note(ErrorWatch::Database | ErrorWatch::Unavailable, db->closedReason());
            throw DbError(db->closedReason());
        }
        throw DbError(QStringLiteral("Banco de dados '%1' não está aberto").arg(m_databaseName));
    }
    // The conversion is kept until the text changes, so running one statement in a loop with new
    // values scans it once.
    if (m_positionalFor != m_sql) {
        m_positional = toPositional(m_sql);
        m_positionalFor = m_sql;
    }
    const PositionalSql &ps = m_positional;
    const Backend backend = db->backend();
    const Database::StatementWatch vigia(*db);   // a server gone silent cannot hold the run
    // On SQL Server a forward-only query still takes the whole read below, so recordCount and
    // backward moves work there and throw elsewhere.
    if (fetch && m_forwardOnly && backend != Backend::SqlServer) {
        openCursor(*db);
        return 0;
    }

    // Statements with parameters are prepared once per connection and reused; a statement
    // without parameters runs as it is (some engines cannot prepare DDL).
    const bool prepared = !ps.names.isEmpty();
    QSqlQuery adHoc;
    QSqlQuery &q = prepared ? db->preparedStatement(ps.sql) : adHoc;
    if (prepared) {
        for (int i = 0; i < ps.names.size(); ++i) {
            // Each value the statement names must have been set; the check comes before execution,
            // so a forgotten parameter never reaches the server as a null.
            auto it = m_params.constFind(ps.names[i]);
            if (it == m_params.cend() || !it->isSet())
                throw DbError(QStringLiteral("Parâmetro sem valor: ") + ps.names[i]);
            q.bindValue(i, bindable(*it, backend));
        }
    } else {
        q = QSqlQuery(db->handle());
        q.setForwardOnly(true);
        // High precision makes decimals arrive as text where the driver supports it, which is why
        // the Field conversions treat text in numeric columns.
        q.setNumericalPrecisionPolicy(backend == Backend::Sqlite ? QSql::LowPrecisionDouble : QSql::HighPrecision);
    }
    g_statementCount.fetch_add(1, std::memory_order_relaxed);
    if (!(prepared ? q.exec() : q.exec(ps.sql))) {
        // The error is copied before finish, which may clear it; the count of affected rows is
        // likewise read before the statement is finished.
        const DbError err = dbErrorFrom(q.lastError());
        q.finish();
        throw err;
    }
    const qint64 affected = q.numRowsAffected();
    if (fetch) {
        const QSqlRecord rec = q.record();
        const int cols = rec.count();
        for (int i = 0; i < cols; ++i) {
            const QString nm = rec.fieldName(i).toUpper();
            m_columns << nm;
            m_types << QMetaType::Type(rec.field(i).metaType().id());
            // When two columns share a name, the first one answers to it; the later one can still
            // be reached by its index.
            if (!m_index.contains(nm))
                m_index.insert(nm, i);
        }
        while (q.next()) {
            // Rows lie end to end in one flat list: with 3 columns, row 2 starts at position 6.
            for (int i = 0; i < cols; ++i)
                m_values.push_back(q.value(i));
            ++m_rowCount;
        }
        // The engines hand rows out as they make them: an error met after the first rows
        // ends next() like the last row does. The rows read so far are no result.
        if (q.lastError().isValid()) {
            const DbError err = dbErrorFrom(q.lastError());
            q.finish();
            close();
            throw err;
        }
        m_active = true;
    }
    // A prepared statement is shared through the connection, so its result is released here for
    // the next query with the same text.
    q.finish();
    return affected;
}

bool Query::openCursor(Database &db)
{
    const Backend backend = db.backend();
    // A statement of its own, not the connection's shared one: it stays open while other
    // queries run the same text. It comes prepared from the reads of the same text before.
    for (int i = 0; i < m_positional.names.size(); ++i) {
        auto it = m_params.constFind(m_positional.names[i]);
        if (it == m_params.cend() || !it->isSet())
            throw DbError(QStringLiteral("Parâmetro sem valor: ") + m_positional.names[i]);
    }
    // Taken after the parameter check: a throw while holding the statement would destroy it
    // instead of leaving it with the connection.
    std::unique_ptr<QSqlQuery> q = db.takeCursorStatement(m_positional.sql);
    const quint64 serial = db.serial();
    for (int i = 0; i < m_positional.names.size(); ++i)
        q->bindValue(i, bindable(*m_params.constFind(m_positional.names[i]), backend));
    g_statementCount.fetch_add(1, std::memory_order_relaxed);
    if (!q->exec()) {
        const DbError err = dbErrorFrom(q->lastError());
        q->finish();
        throw err;
    }
    const QSqlRecord rec = q->record();
    for (int i = 0; i < rec.count(); ++i) {
        const QString nm = rec.fieldName(i).toUpper();
        m_columns << nm;
        m_types << QMetaType::Type(rec.field(i).metaType().id());
        if (!m_index.contains(nm))
            m_index.insert(nm, i);
    }
    // The cursor and the columns must be in place before the first fetch, which reads through
    // them. If that fetch fails, close undoes all of this.
    m_cursor = std::move(q);
    m_cursorSql = m_positional.sql;
    m_cursorSerial = serial;
    m_active = true;
    m_row = 0;
    fetchCursorRow();
    return true;
}

void Query::fetchCursorRow()
{
    // The row is copied out of the cursor, so field() reads the copy and can be called in any
    // column order.
    if (m_cursor->next()) {
        const int cols = int(m_columns.size());
        m_current.resize(cols);
        for (int i = 0; i < cols; ++i)
            m_current[i] = m_cursor->value(i);
        m_cursorEof = false;
        return;
    }
    // As in a whole read, an error after some rows ends next() like the last row does.
    if (m_cursor->lastError().isValid()) {
        const DbError err = dbErrorFrom(m_cursor->lastError());
        // This must come before close, which would otherwise hand the failed statement back for
        // reuse.
        releaseCursor(false);
        close();
        throw err;
    }
    m_cursorEof = true;
    m_current.clear();
    // The cursor object itself stays until close, so the query still counts as forward-only after
    // its last row.
    m_cursor->finish();   // the engine lets go of the result at once
}

int Query::recordCount() const
{
    if (m_cursor)
        throw DbError(QStringLiteral("Consulta lida só para frente: o total de registros vem de uma contagem própria"));
    return m_rowCount;
}

void Query::first()
{
    if (m_cursor) {
        // Allowed while still on the opening row, so the usual loop of first, then next until the
        // end works for both kinds of read.
        if (m_row != 0)
            throw DbError(QStringLiteral("Consulta lida só para frente: não volta ao primeiro registro"));
        return;
    }
    m_row = 0;
}

void Query::next()
{
    if (m_cursor) {
        if (!m_cursorEof) {
            ++m_row;
            fetchCursorRow();
        }
        return;
    }
    // The row number may reach m_rowCount, one past the last row, where fields read as null; prior
    // then returns to the last row.
    if (m_row < m_rowCount)
        ++m_row;
}

void Query::prior()
{
    if (m_cursor)
        throw DbError(QStringLiteral("Consulta lida só para frente: não volta ao registro anterior"));
    if (m_row > 0)
        --m_row;
}

void Query::last()
{
    if (m_cursor)
        throw DbError(QStringLiteral("Consulta lida só para frente: não salta ao último registro"));
    // An empty result stays at 0, which is already past its end.
    m_row = m_rowCount == 0 ? 0 : m_rowCount - 1;
}

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The positions of the keyword in the statement where it stands outside quotes, comments
// and parentheses, as a whole word (case ignored).
QList<qsizetype> topLevelKeyword(const QString &sql, QLatin1StringView keyword)
{
    QList<qsizetype> found;
    int depth = 0;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        // A doubled quote needs no special case here: 'it''s' is skipped as two strings standing
        // side by side.
        if (c == u'\'' || c == u'"' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            qsizetype j = i + 1;
            while (j < n && sql.at(j) != close)
                ++j;
            i = j;
            continue;
        }
        if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            const qsizetype j = sql.indexOf(u'\n', i);
            // A comment without a newline runs to the end of the statement, so the scan ends with
            // it.
            i = j < 0 ? n : j;
            continue;
        }
        if (c == u'(') {
            ++depth;
            continue;
        }
        if (c == u')') {
            --depth;
            continue;
        }
        // The characters on both sides are checked so that ORDER is not found in ORDERS or in
        // MY_ORDER.
        if (depth == 0 && (i == 0 || !isWordChar(sql.at(i - 1)))
            && QStringView(sql).mid(i, keyword.size()).compare(keyword, Qt::CaseInsensitive) == 0
            && (i + keyword.size() >= n || !isWordChar(sql.at(i + keyword.size()))))
            found << i;
    }
    return found;
}

// The statement that counts the rows of `sql`: its select list becomes a constant (a
// derived table may not repeat a column name on every engine) unless it is DISTINCT, and
// its final ORDER BY goes.
QString countStatement(const QString &sql)
{
    QString body = sql.trimmed();
    const QList<qsizetype> orders = topLevelKeyword(body, QLatin1StringView("ORDER"));
    // Parenthesised text is not searched, so the ORDER BY of a window or a subquery stays. SQL
    // Server refuses a plain ORDER BY inside a derived table.
    if (!orders.isEmpty())
        body.truncate(orders.last());
    const QList<qsizetype> selects = topLevelKeyword(body, QLatin1StringView("SELECT"));
    const QList<qsizetype> froms = topLevelKeyword(body, QLatin1StringView("FROM"));
    // "SELECT A, B FROM T ORDER BY A" becomes "SELECT 1 AS UM FROM T" inside the count. With
    // several top-level SELECTs, as in a UNION, the lists stay, because they decide which rows are
    // duplicates.
    if (selects.size() == 1 && !froms.isEmpty() && froms.first() > selects.first()) {
        const qsizetype inicio = selects.first() + 6;
        const QString lista = body.mid(inicio, froms.first() - inicio).trimmed();
        if (!lista.startsWith(QLatin1StringView("DISTINCT"), Qt::CaseInsensitive))
            body = body.left(inicio) + QStringLiteral(" 1 AS UM ") + body.mid(froms.first());
    }
    return QStringLiteral("SELECT COUNT(*) AS QTD FROM (") + body + QStringLiteral(") CONTAGEM");
}

} // namespace

int Query::countRows() const
{
    // A separate query does the counting, so this one keeps its cursor and its row. All parameters
    // are copied; those whose names fell out with the select list are simply not bound.
    Query contagem(m_databaseName);
    contagem.sql(countStatement(m_sql));
    contagem.m_params = m_params;
    contagem.open();
    return contagem.field(0).asInteger();
}

int Query::fieldIndex(const QString &name) const
{
    // Names are nearly always written in upper case: only the others pay for a copy.
    auto it = m_index.constFind(name);
    if (it == m_index.cend())
        it = m_index.constFind(name.toUpper());
    if (it == m_index.cend())
        throw DbError(QStringLiteral("Campo '%1' não encontrado").arg(name));
    return *it;
}

Field Query::field(const QString &name) const
{
    return field(fieldIndex(name));
}

Field Query::field(int index) const
{
    if (index < 0 || index >= m_columns.size())
        throw DbError(QStringLiteral("Campo %1 não encontrado").arg(index));
    // Past the end, or on an empty result, the value is null and not an error, so the conversions
    // return their defaults. In memory, row 2 and index 1 of 3 columns is position 2 * 3 + 1 = 7.
    const QVariant v = m_cursor ? (m_cursorEof ? QVariant() : m_current[index])
                                : (m_row < m_rowCount ? m_values[qsizetype(m_row) * m_columns.size() + index] : QVariant());
    return Field(m_columns[index], v, m_types[index]);
}

#pragma once
// A statement with named parameters and a buffered result read the way the system's
// code reads a query: open, test eof, read fields by name, next.
//
//   Query q;                                   // on the "VELMARO" connection
//   q.sql("SELECT PES_NOM FROM TAB_PES WHERE PES_ISN = :pPesIsn");
//   q.param("pPesIsn") = 7;
//   q.open();
//   while (!q.eof()) { use(q.field("PES_NOM").asString()); q.next(); }
//
// Every value reaches the engine as a bound parameter; a name used twice binds at both
// places. Nulls read as "", 0 or the zero date. Errors throw DbError.

#include "platform/db/database.h"
#include "platform/money/currency.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

// 30/12/1899 00:00: the date a null or empty date reads as, as the system's arithmetic
// expects.
QDateTime zeroDateTime();
bool isZeroDate(const QDateTime &d);

// A value read from a result row.
class Field
{
public:
    Field() = default;
    Field(QString name, QVariant value, QMetaType::Type type)
        : m_name(std::move(name)), m_value(std::move(value)), m_type(type) {}

    const QString &name() const { return m_name; }
    bool isNull() const { return m_value.isNull(); }
    const QVariant &value() const { return m_value; }
    // The column's type as the engine reported it.
    QMetaType::Type type() const { return m_type; }

    QString asString() const;          // dates as "dd/mm/yyyy" or "dd/mm/yyyy hh:mm:ss", numbers with ','
    int asInteger() const;
    qint64 asLargeInt() const;
    double asFloat() const;
    Currency asCurrency() const;
    QDateTime asDateTime() const;
    QDate asDate() const;
    bool asBoolean() const;
    QByteArray asBytes() const;

private:
    QString m_name;
    QVariant m_value;
    QMetaType::Type m_type = QMetaType::UnknownType;
};

// A parameter value as the caller sets it.
class Param
{
public:
    Param &operator=(int v) { return set(v); }
    Param &operator=(qint64 v) { return set(v); }
    Param &operator=(double v) { return set(v); }
    Param &operator=(bool v) { return set(v ? 1 : 0); }
    Param &operator=(const QString &v) { return set(v); }
    Param &operator=(const char16_t *v) { return set(QString::fromUtf16(v)); }
    Param &operator=(const char *v) { return set(QString::fromUtf8(v)); }
    Param &operator=(const QDateTime &v) { return set(v); }
    Param &operator=(const QDate &v) { return set(v.startOfDay()); }
    Param &operator=(const QByteArray &v) { return set(v); }
    Param &operator=(Currency v) { return set(QVariant::fromValue(v.raw()), true); }
    Param &operator=(std::nullptr_t) { clear(); return *this; }
    void clear() { set(QVariant()); }

    bool isSet() const { return m_set; }
    const QVariant &value() const { return m_value; }
    bool isCurrency() const { return m_isCurrency; }

private:
    Param &set(QVariant v, bool currency = false)
    {
        m_value = std::move(v);
        m_isCurrency = currency;
        m_set = true;
        return *this;
    }
    QVariant m_value;
    bool m_isCurrency = false;
    bool m_set = false;
};

// Named parameters rewritten to positional markers, with the name for each marker, in order.
// Quoted text, quoted names and comments are left alone, and "::" is no parameter.
struct PositionalSql
{
    QString sql;
    QStringList names;
};
PositionalSql toPositional(const QString &sql);

class Query
{
public:
    explicit Query(QString databaseName = Database::MainConnectionName);
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    // The name of the connection the query runs on.
    const QString &databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString &name);

    // Statement text. sql() replaces it, addSql() appends a line (as SQL.Add did).
    void sql(const QString &text);
    void addSql(const QString &line);
    void clearSql();
    const QString &sqlText() const { return m_sql; }

    // The parameter of that name (without ':'); names are case-insensitive.
    Param &param(const QString &name);
    void clearParams();

    // Forward-only reading, set before open(): the rows come from the engine one next()
    // at a time and only the current one is held, so a result of any size takes the memory
    // of one row. first() is allowed only on the first row; prior(), last() and
    // recordCount() throw (countRows() reads the count by a statement of its own). Other
    // queries may run on the connection while the result is read. On SQLite the engine
    // makes the rows as they are read; PostgreSQL hands the whole result to the driver,
    // which keeps it in its compact form; SQL Server (one open result per connection) reads
    // it whole as before. An error met while reading throws from next().
    void setForwardOnly(bool on) { m_forwardOnly = on; }
    bool forwardOnly() const { return m_forwardOnly; }

    // The number of rows the statement gives with the current parameters, read by its own
    // statement (SELECT COUNT(*) over the statement without its final ORDER BY), whatever
    // the query's state.
    int countRows() const;

    void open();            // runs a statement that returns rows
    qint64 execSql();       // runs any statement; returns the rows it affected
    void close();
    bool active() const { return m_active; }

    // How many statements the queries of this process have sent to any database so far
    // (for tests and benchmarks that watch how a routine's statements grow).
    static qint64 statementCount();

    // The live-edit switch of the system's queries: kept as a plain flag.
    bool requestLive = false;
    // Busy flag of the auxiliary pool (0 free, 1 lent).
    int tag = 0;

    bool eof() const { return m_cursor ? m_cursorEof : m_row >= m_rowCount; }
    bool bof() const { return m_row <= 0; }
    bool isEmpty() const { return m_cursor ? m_cursorEof && m_row == 0 : m_rowCount == 0; }
    int recordCount() const;
    int recNo() const { return m_row + 1; }
    void first();
    void next();
    void prior();
    void last();

    int fieldCount() const { return int(m_columns.size()); }
    QString fieldName(int i) const { return m_columns.value(i); }
    bool hasField(const QString &name) const { return m_index.contains(name.toUpper()); }
    // The field of the current row; throws DbError for an unknown name, as the system's
    // FieldByName did. Reading past the last row reads nulls.
    Field field(const QString &name) const;
    Field field(int index) const;
    // The position of a column, for loops that read many rows by position; throws DbError
    // for an unknown name. The first column of that name when several share it.
    int fieldIndex(const QString &name) const;

private:
    qint64 run(bool fetch);
    bool openCursor(Database &db);
    void fetchCursorRow();
    // Hands the statement of a forward-only read back to its connection for the next read
    // of the same text; dropped when it failed or its connection is no longer the same.
    void releaseCursor(bool reusable);

    QString m_databaseName;
    QString m_sql;
    QString m_positionalFor;
    PositionalSql m_positional;
    QHash<QString, Param> m_params;
    bool m_active = false;
    QStringList m_columns;
    QVector<QMetaType::Type> m_types;
    QHash<QString, int> m_index;
    // A whole result, row after row in one array (a row is fieldCount() values).
    QVector<QVariant> m_values;
    int m_rowCount = 0;
    int m_row = 0;
    bool m_forwardOnly = false;
    // The open result of a forward-only read, and its current row.
    std::unique_ptr<QSqlQuery> m_cursor;
    QString m_cursorSql;         // its prepared text
    quint64 m_cursorSerial = 0;  // the serial of its connection when it was taken
    QVector<QVariant> m_current;
    bool m_cursorEof = true;
};


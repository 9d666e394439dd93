#pragma once
// The connection to the customer database. One object stands for one named connection
// ("VELMARO" for the customer database); queries find it by that name, as every query of
// the system names its database.

#include "platform/db/db_error.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVector>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

enum class Backend { Sqlite, Postgres, SqlServer };

// "sqlite", "postgres" (or "postgresql", "psql"), "sqlserver" (or "mssql"); nullopt otherwise.
std::optional<Backend> backendFromName(const QString &name);
QString backendName(Backend b);

struct ConnectionParams
{
    Backend backend = Backend::Sqlite;
    QString server;       // host, optionally "host:port" or "host,port"; unused for SQLite
    QString database;     // database name; for SQLite the database file
    QString user;
    QString password;
    QString tdsVersion = QStringLiteral("7.4");   // SQL Server through FreeTDS
    QString clientCharset = QStringLiteral("UTF-8");
    int connectTimeoutSeconds = 15;
    // The longest wait for one statement or one lock (PostgreSQL's statement_timeout and
    // lock_timeout of the session; SQLite's wait for a busy file). A server that says nothing
    // for this long and kStatementGraceSeconds more is taken for dead: the connection is cut,
    // the statement fails and so does every later one.
    int statementTimeoutSeconds = 300;
    int sqliteCacheMb = 16;   // the SQLite page cache of the connection, in MB

    // The host and port of `server`; port 0 when none is given.
    QString host() const;
    int port() const;
};

// What the program waits beyond the statement time-out for the server's own answer (its
// cancel of the statement) before it cuts a silent connection itself.
inline constexpr int kStatementGraceSeconds = 5;

struct ColumnInfo
{
    QString name;       // upper case
    int size = 0;       // characters for text columns, 0 when the engine gives none
    bool required = false;
};

class Database
{
public:
    static inline const QString MainConnectionName = QStringLiteral("VELMARO");

    explicit Database(QString connectionName = MainConnectionName);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // The open database registered under a connection name, or nullptr.
    static Database *find(const QString &connectionName);

    const QString &connectionName() const { return m_name; }
    void setParams(const ConnectionParams &params) { m_params = params; m_configured = true; }
    const ConnectionParams &params() const { return m_params; }
    bool isConfigured() const { return m_configured; }
    Backend backend() const { return m_params.backend; }

    // Throws DbError with the engine's message (never the password) when the open fails.
    void open();
    void close();
    bool isOpen() const;

    void startTransaction();
    void commit();
    void rollback();
    // Whether the connection has a transaction open, asked of the connection itself.
    bool inTransaction();

    // Columns of a table, from the engine's catalogue.
    QVector<ColumnInfo> columns(const QString &table);

    QSqlDatabase handle() const;

    // A statement prepared on this connection, kept for reuse by every query that runs
    // the same text. Throws DbError when the engine refuses it.
    QSqlQuery &preparedStatement(const QString &sql);

    // Statements for forward-only reads (Query::setForwardOnly), kept prepared between two
    // reads of the same text on this connection. A read takes one for as long as it lasts,
    // so reads of one text open at the same time each have their own; it gives it back
    // finished. Throws DbError when the engine refuses the text.
    std::unique_ptr<QSqlQuery> takeCursorStatement(const QString &sql);
    void giveBackCursorStatement(const QString &sql, std::unique_ptr<QSqlQuery> statement);
    // Changes whenever the connection opens or closes: a statement taken under another
    // serial belongs to a connection that is gone.
    quint64 serial() const { return m_serial; }

    // Bounds one statement (or transaction command) on the client side for as long as it
    // lives: should the server not answer within the statement time-out and the grace, the
    // connection is cut, so the statement ends with an error instead of waiting for a peer
    // gone silent. On its end a connection found lost is closed at once, with the reason
    // kept for the statements after it (no reconnection: the run fails its module).
    class StatementWatch
    {
    public:
        explicit StatementWatch(Database &db);
        ~StatementWatch();
        StatementWatch(const StatementWatch &) = delete;
        StatementWatch &operator=(const StatementWatch &) = delete;

    private:
        Database &m_db;
        quint64 m_token = 0;
    };

    // Why the connection is not open (no configuration file, a failed open), for the
    // message of the first statement that needs it.
    void setClosedReason(const QString &reason) { m_closedReason = reason; }
    const QString &closedReason() const { return m_closedReason; }

private:
    void registerSqliteFunctions();
    void useLocalTimeZone();
    void boundWaits();
    // Drops a connection that can no longer be used: the driver goes before the prepared
    // statements, so they are freed without asking a server that cannot answer.
    void dropLostConnection(const QString &reason);
    int socketOfConnection() const;
    bool connectionBroken() const;

    QString m_name;
    ConnectionParams m_params;
    bool m_configured = false;
    bool m_trackedTransaction = false;
    QString m_closedReason;
    QHash<QString, QSqlQuery> m_statements;
    void dropCursorStatements();
    // Forward-only statements kept prepared, by text, at most this many in all.
    static constexpr int kCursorStatementsKept = 64;
    std::map<QString, std::vector<std::unique_ptr<QSqlQuery>>> m_cursorStatements;
    int m_cursorStatementCount = 0;
    quint64 m_serial = 0;
};

// The "server clock" of an SQLite database is this process; tests may replace it to play
// a server whose date differs from the machine's.
void setSqliteServerClock(std::function<QDateTime()> clock);
QDateTime sqliteServerNow();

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
#include <optional>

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
    int sqliteCacheMb = 64;   // the SQLite page cache of the connection

    // The host and port of `server`; port 0 when none is given.
    QString host() const;
    int port() const;
};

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

    // Why the connection is not open (no configuration file, a failed open), for the
    // message of the first statement that needs it.
    void setClosedReason(const QString &reason) { m_closedReason = reason; }
    const QString &closedReason() const { return m_closedReason; }

private:
    void registerSqliteFunctions();
    void useLocalTimeZone();

    QString m_name;
    ConnectionParams m_params;
    bool m_configured = false;
    bool m_trackedTransaction = false;
    QString m_closedReason;
    QHash<QString, QSqlQuery> m_statements;
};

// The "server clock" of an SQLite database is this process; tests may replace it to play
// a server whose date differs from the machine's.
void setSqliteServerClock(std::function<QDateTime()> clock);
QDateTime sqliteServerNow();

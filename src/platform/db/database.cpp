#include "platform/db/database.h"

#include "platform/db/query.h"
#include "platform/errors/error_watch.h"
#include "platform/text/accents.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QTimeZone>
#include <QUuid>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace {

// Each open and close of any connection of the process takes the next one.
quint64 nextConnectionSerial()
{
    static std::atomic<quint64> serial{0};
    return ++serial;
}

QHash<QString, Database *> &registry()
{
    static QHash<QString, Database *> r;
    return r;
}

std::function<QDateTime()> &sqliteClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

QString driverFor(Backend b)
{
    switch (b) {
    case Backend::Sqlite: return QStringLiteral("QSQLITE");
    case Backend::Postgres: return QStringLiteral("QPSQL");
    case Backend::SqlServer: return QStringLiteral("QODBC");
    }
    return {};
}

// A value inside an ODBC connection string: braced, with '}' doubled, so that ';' or '='
// in a password cannot end the value early.
QString odbcValue(const QString &v)
{
    QString e = v;
    e.replace(u'}', QStringLiteral("}}"));
    return u'{' + e + u'}';
}

// --- SQL functions the system's statements use, for SQLite ---------------------------

// The date part of a stored date: 'yyyy-mm-dd...' text. Returns false for anything else.
bool datePartsOf(sqlite3_value *v, int &y, int &m, int &d)
{
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return false;
    const char *t = reinterpret_cast<const char *>(sqlite3_value_text(v));
    if (!t || std::strlen(t) < 10 || t[4] != '-' || t[7] != '-')
        return false;
    y = std::atoi(t);
    m = std::atoi(t + 5);
    d = std::atoi(t + 8);
    return true;
}

void fnYear(sqlite3_context *c, int, sqlite3_value **a)
{
    int y, m, d;
    if (datePartsOf(a[0], y, m, d)) sqlite3_result_int(c, y); else sqlite3_result_null(c);
}
void fnMonth(sqlite3_context *c, int, sqlite3_value **a)
{
    int y, m, d;
    if (datePartsOf(a[0], y, m, d)) sqlite3_result_int(c, m); else sqlite3_result_null(c);
}
void fnDay(sqlite3_context *c, int, sqlite3_value **a)
{
    int y, m, d;
    if (datePartsOf(a[0], y, m, d)) sqlite3_result_int(c, d); else sqlite3_result_null(c);
}
void fnFloor(sqlite3_context *c, int, sqlite3_value **a)
{
    switch (sqlite3_value_type(a[0])) {
    case SQLITE_NULL: sqlite3_result_null(c); break;
    case SQLITE_INTEGER: sqlite3_result_int64(c, sqlite3_value_int64(a[0])); break;
    default: sqlite3_result_double(c, std::floor(sqlite3_value_double(a[0]))); break;
    }
}
// A name as the searches compare it (foldForSearch); null stays null.
void fnSearchFold(sqlite3_context *c, int, sqlite3_value **a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) {
        sqlite3_result_null(c);
        return;
    }
    const auto *t = reinterpret_cast<const char *>(sqlite3_value_text(a[0]));
    const QByteArray folded = foldForSearch(QString::fromUtf8(t, sqlite3_value_bytes(a[0]))).toUtf8();
    sqlite3_result_text(c, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}
void fnGetDate(sqlite3_context *c, int, sqlite3_value **)
{
    const QByteArray t = sqliteServerNow().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toLatin1();
    sqlite3_result_text(c, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant v = db.driver()->handle();
    if (v.isValid() && std::strcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(v.constData());
    return nullptr;
}

PGconn *postgresHandle(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.driver())
        return nullptr;
    // The PostgreSQL driver hands out its connection as an opaque pointer.
    const QVariant v = db.driver()->handle();
    if (v.isValid() && (v.metaType().flags() & QMetaType::IsPointer))
        return *static_cast<PGconn *const *>(v.constData());
    return nullptr;
}

// The client-side bound of statements: one thread that cuts the socket of a connection
// whose statement has outlived its deadline. Cutting the socket (rather than asking the
// server to cancel) also frees a statement whose server, or the network to it, has gone
// silent: the driver's wait for the answer ends at once with an error.
class StatementWatchdog
{
public:
    using Clock = std::chrono::steady_clock;

    static StatementWatchdog &instance()
    {
        static StatementWatchdog w;
        return w;
    }

    quint64 arm(int socket, Clock::time_point deadline, QString note)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { loop(); });
        const quint64 token = m_next++;
        m_entries.emplace(token, Entry{socket, deadline, std::move(note), false});
        // The thread sleeps until the earliest deadline it knows; only an earlier one wakes it.
        if (deadline < m_waitingUntil)
            m_wake.notify_all();
        return token;
    }

    // Whether the connection was cut while the entry was armed. Once this returns, the
    // entry's socket is never touched again.
    bool disarm(quint64 token)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_entries.find(token);
        if (it == m_entries.end())
            return false;
        const bool cut = it->second.cut;
        m_entries.erase(it);
        return cut;
    }

    // Why the last connection was cut, once; "" when none was since the last call.
    QString takeNote()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_note, QString());
    }

    ~StatementWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
            m_wake.notify_all();
        }
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    struct Entry
    {
        int socket;
        Clock::time_point deadline;
        QString note;
        bool cut;
    };

    void loop()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stop) {
            auto earliest = Clock::time_point::max();
            for (const auto &[token, e] : m_entries)
                if (!e.cut && e.deadline < earliest)
                    earliest = e.deadline;
            m_waitingUntil = earliest;
            if (earliest == Clock::time_point::max())
                m_wake.wait(lock);
            else
                m_wake.wait_until(lock, earliest);
            m_waitingUntil = Clock::time_point::min();
            const auto now = Clock::now();
            for (auto &[token, e] : m_entries)
                if (!e.cut && e.deadline <= now) {
                    ::shutdown(e.socket, SHUT_RDWR);
                    e.cut = true;
                    m_note = e.note;
                }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::map<quint64, Entry> m_entries;
    quint64 m_next = 1;
    Clock::time_point m_waitingUntil = Clock::time_point::min();   // min: awake
    QString m_note;
    bool m_stop = false;
    std::thread m_thread;
};

// What the client waits beyond the statement time-out: the grace, but never more than the
// time-out itself.
int graceFor(int statementTimeoutSeconds)
{
    return std::min(kStatementGraceSeconds, std::max(1, statementTimeoutSeconds));
}

} // namespace

namespace {

// Whether the engine gave up waiting or lost the connection, by its own code: PostgreSQL's
// statement or lock time-out, a backend ended by the server or an administrator, any
// connection exception (class 08); SQLite's busy or locked file; ODBC's time-outs and
// communication failure.
bool waitOrConnectionError(const QSqlError &e)
{
    const QString code = e.nativeErrorCode().trimmed().toUpper();
    if (code.startsWith(QLatin1String("08")))
        return true;
    for (const char *c : {"57014", "55P03", "57P01", "57P02", "57P03", "HYT00", "HYT01"})
        if (code == QLatin1String(c))
            return true;
    // SQLITE_BUSY and SQLITE_LOCKED (no other engine has a code that short).
    return code == QLatin1String("5") || code == QLatin1String("6");
}

} // namespace

DbError dbErrorFrom(const QSqlError &e, const QString &what)
{
    // The drivers' texts never carry the password (it goes to them alone), so nothing is
    // cut out of them: a replacement would only spoil words that happen to hold it.
    QString text = e.text().trimmed();
    // A statement whose connection the program cut: the driver only knows that the
    // connection ended, the program knows why.
    const QString cut = StatementWatchdog::instance().takeNote();
    if (!cut.isEmpty())
        text = cut + QStringLiteral(" (") + text + u')';
    const QString engineText = e.databaseText().trimmed().isEmpty() ? text : e.databaseText().trimmed();
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    const int native = ok && code != 0 ? code : (e.type() == QSqlError::NoError ? 0 : -1);
    DbError error(what.isEmpty() ? text : what + u' ' + text, {{native, engineText}});
    ErrorWatch::note(!cut.isEmpty() || waitOrConnectionError(e) ? ErrorWatch::Database | ErrorWatch::Unavailable
                                                                : unsigned(ErrorWatch::Database),
                     error.message());
    return error;
}

void setSqliteServerClock(std::function<QDateTime()> clock)
{
    sqliteClock() = std::move(clock);
}

QDateTime sqliteServerNow()
{
    return sqliteClock() ? sqliteClock()() : QDateTime::currentDateTime();
}

std::optional<Backend> backendFromName(const QString &name)
{
    const QString n = name.trimmed().toLower();
    if (n == u"sqlite" || n == u"qsqlite")
        return Backend::Sqlite;
    if (n == u"postgres" || n == u"postgresql" || n == u"psql" || n == u"qpsql")
        return Backend::Postgres;
    if (n == u"sqlserver" || n == u"mssql" || n == u"qodbc")
        return Backend::SqlServer;
    return std::nullopt;
}

QString backendName(Backend b)
{
    switch (b) {
    case Backend::Sqlite: return QStringLiteral("sqlite");
    case Backend::Postgres: return QStringLiteral("postgres");
    case Backend::SqlServer: return QStringLiteral("sqlserver");
    }
    return {};
}

QString ConnectionParams::host() const
{
    static const QRegularExpression sep(QStringLiteral("[:,]"));
    return server.section(sep, 0, 0).trimmed();
}

int ConnectionParams::port() const
{
    static const QRegularExpression sep(QStringLiteral("[:,]"));
    return server.section(sep, 1, 1).trimmed().toInt();
}

Database::Database(QString connectionName) : m_name(std::move(connectionName))
{
    registry().insert(m_name, this);
}

Database::~Database()
{
    close();
    if (registry().value(m_name) == this)
        registry().remove(m_name);
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

Database *Database::find(const QString &connectionName)
{
    return registry().value(connectionName, nullptr);
}

QSqlDatabase Database::handle() const
{
    return QSqlDatabase::database(m_name, false);
}

void Database::open()
{
    if (isOpen())
        return;
    m_serial = nextConnectionSerial();
    if (!m_configured)
        throw DbError(m_closedReason.isEmpty() ? QStringLiteral("Banco de dados não configurado") : m_closedReason);
    const QString driver = driverFor(m_params.backend);
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        m_closedReason = QStringLiteral("Driver de banco de dados indisponível: ") + driver;
        throw DbError(m_closedReason);
    }

    if (m_params.backend == Backend::Sqlite && m_params.database != u":memory:") {
        // Opening a missing file would create an empty database: refuse instead.
        if (m_params.database.isEmpty() || !QFileInfo::exists(m_params.database)) {
            m_closedReason = m_params.database.isEmpty()
                ? QStringLiteral("Arquivo do banco de dados não informado")
                : QStringLiteral("Arquivo do banco de dados não encontrado: ") + m_params.database;
            throw DbError(m_closedReason);
        }
    }
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_name);
    switch (m_params.backend) {
    case Backend::Sqlite:
        db.setDatabaseName(m_params.database);
        // A file another program holds is waited for as long as a statement may take.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(qint64(m_params.statementTimeoutSeconds) * 1000));
        break;
    case Backend::Postgres:
        db.setHostName(m_params.host());
        if (m_params.port() > 0)
            db.setPort(m_params.port());
        db.setDatabaseName(m_params.database);
        db.setUserName(m_params.user);
        db.setPassword(m_params.password);
        // TCP keepalives notice a server that went away while the connection was idle, and
        // the user time-out one that stopped acknowledging what was sent to it.
        db.setConnectOptions(QStringLiteral("connect_timeout=%1;keepalives=1;keepalives_idle=30;keepalives_interval=10;"
                                            "keepalives_count=3;tcp_user_timeout=%2")
                                 .arg(m_params.connectTimeoutSeconds)
                                 .arg(qint64(m_params.statementTimeoutSeconds + graceFor(m_params.statementTimeoutSeconds)) * 1000));
        break;
    case Backend::SqlServer: {
        QString cs = QStringLiteral("DRIVER={FreeTDS};SERVER=%1;PORT=%2;DATABASE=%3;UID=%4;PWD=%5;"
                                    "TDS_Version=%6;ClientCharset=%7")
                         .arg(odbcValue(m_params.host()))
                         .arg(m_params.port() > 0 ? m_params.port() : 1433)
                         .arg(odbcValue(m_params.database), odbcValue(m_params.user),
                              odbcValue(m_params.password), m_params.tdsVersion, m_params.clientCharset);
        db.setDatabaseName(cs);
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(m_params.connectTimeoutSeconds));
        break;
    }
    }
    if (!db.open()) {
        const QSqlError e = db.lastError();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        DbError err = dbErrorFrom(e, QStringLiteral("Erro abrindo o banco de dados:"));
        m_closedReason = err.message();
        throw err;
    }
    m_trackedTransaction = false;
    m_closedReason.clear();
    if (m_params.backend == Backend::Sqlite) {
        registerSqliteFunctions();
        // The cache in KiB as a negative number; a pragma takes no bound value, and this
        // one is a whole number the program formats itself.
        Query cache(m_name);
        cache.sql(QStringLiteral("PRAGMA cache_size = -") + QString::number(qBound(1, m_params.sqliteCacheMb, 4096) * 1024));
        cache.execSql();
    }
    if (m_params.backend == Backend::Postgres) {
        boundWaits();
        useLocalTimeZone();
    }
    if (m_params.backend == Backend::SqlServer) {
        // The statements compare with "= Null" in places and quote some literals with
        // double quotes; the connection reads them as the system always did.
        Query q(m_name);
        q.sql(QStringLiteral("SET ANSI_NULLS OFF; SET QUOTED_IDENTIFIER OFF; SET DATEFORMAT ymd"));
        q.execSql();
    }
}

void Database::boundWaits()
{
    // The server ends a statement, or a wait for a lock another session holds, that lasts
    // longer than the time-out, with its own message; the statement watch cuts the
    // connection when even that answer does not come.
    const QString ms = QString::number(qint64(m_params.statementTimeoutSeconds) * 1000);
    Query q(m_name);
    q.sql(QStringLiteral("SELECT set_config('statement_timeout', :pEspera, false) AS ESPERA, "
                         "set_config('lock_timeout', :pTrava, false) AS TRAVA"));
    q.param(QStringLiteral("pEspera")) = ms;
    q.param(QStringLiteral("pTrava")) = ms;
    q.open();
}

int Database::socketOfConnection() const
{
    if (m_params.backend != Backend::Postgres)
        return -1;
    PGconn *c = postgresHandle(handle());
    return c ? PQsocket(c) : -1;
}

bool Database::connectionBroken() const
{
    if (m_params.backend != Backend::Postgres || !QSqlDatabase::contains(m_name))
        return false;
    const QSqlDatabase db = handle();
    if (!db.isOpen())
        return true;   // the driver closes a connection it found lost
    PGconn *c = postgresHandle(db);
    return c && PQstatus(c) == CONNECTION_BAD;
}

void Database::dropLostConnection(const QString &reason)
{
    m_closedReason = reason;
    m_trackedTransaction = false;
    // The driver goes first: the prepared statements then know no connection and are
    // freed without a word to the server (each would otherwise warn that it could not).
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
    m_statements.clear();
    dropCursorStatements();
    ErrorWatch::note(ErrorWatch::Database | ErrorWatch::Unavailable, reason);
}

Database::StatementWatch::StatementWatch(Database &db) : m_db(db)
{
    const int socket = db.socketOfConnection();
    if (socket < 0)
        return;
    const int bound = db.m_params.statementTimeoutSeconds;
    const auto deadline = StatementWatchdog::Clock::now() + std::chrono::seconds(bound + graceFor(bound));
    m_token = StatementWatchdog::instance().arm(
        socket, deadline,
        QStringLiteral("O banco de dados não respondeu em %1 segundos; a conexão foi encerrada").arg(bound + graceFor(bound)));
}

Database::StatementWatch::~StatementWatch()
{
    if (m_token == 0)
        return;
    const bool cut = StatementWatchdog::instance().disarm(m_token);
    StatementWatchdog::instance().takeNote();
    if (cut || m_db.connectionBroken()) {
        const int bound = m_db.m_params.statementTimeoutSeconds;
        m_db.dropLostConnection(cut ? QStringLiteral("O banco de dados não respondeu em %1 segundos; a conexão foi encerrada")
                                          .arg(bound + graceFor(bound))
                                    : QStringLiteral("A conexão com o banco de dados foi perdida"));
    }
}

void Database::useLocalTimeZone()
{
    // The driver sends a date-time as an instant in UTC; the server turns it into the
    // wall-clock time of the session's zone before storing it in a column without zone,
    // and hands stored values back as they are. With the session in the program's own
    // zone a date is stored and read back as the program wrote it, whatever zone the
    // server runs in.
    const auto set = [this](const QString &zona) {
        Query q(m_name);
        q.sql(QStringLiteral("SELECT set_config('TimeZone', :pZona, false) AS ZONA"));
        q.param(QStringLiteral("pZona")) = zona;
        q.open();
    };
    const QString nome = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    try {
        if (!nome.isEmpty()) {
            set(nome);
            return;
        }
    } catch (const DbError &) {
        // A zone name the server does not know: its offset from UTC now does as well.
    }
    const int segundos = QDateTime::currentDateTime().offsetFromUtc();
    set(QString::number(segundos / 3600.0, 'f', 4));
}

void Database::registerSqliteFunctions()
{
    sqlite3 *h = sqliteHandle(handle());
    if (!h)
        return;
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(h, "YEAR", 1, det, nullptr, fnYear, nullptr, nullptr);
    sqlite3_create_function(h, "MONTH", 1, det, nullptr, fnMonth, nullptr, nullptr);
    sqlite3_create_function(h, "DAY", 1, det, nullptr, fnDay, nullptr, nullptr);
    sqlite3_create_function(h, "FLOOR", 1, det, nullptr, fnFloor, nullptr, nullptr);
    sqlite3_create_function(h, "SEARCH_FOLD", 1, det, nullptr, fnSearchFold, nullptr, nullptr);
    sqlite3_create_function(h, "GETDATE", 0, SQLITE_UTF8, nullptr, fnGetDate, nullptr, nullptr);
}

std::unique_ptr<QSqlQuery> Database::takeCursorStatement(const QString &sql)
{
    auto it = m_cursorStatements.find(sql);
    if (it != m_cursorStatements.end() && !it->second.empty()) {
        std::unique_ptr<QSqlQuery> q = std::move(it->second.back());
        it->second.pop_back();
        --m_cursorStatementCount;
        return q;
    }
    auto q = std::make_unique<QSqlQuery>(handle());
    // PostgreSQL hands the whole result to the driver (its row-at-a-time mode would be
    // lost to the next statement on the connection).
    q->setForwardOnly(m_params.backend == Backend::Sqlite);
    q->setNumericalPrecisionPolicy(m_params.backend == Backend::Sqlite ? QSql::LowPrecisionDouble : QSql::HighPrecision);
    if (!q->prepare(sql))
        throw dbErrorFrom(q->lastError());
    return q;
}

void Database::giveBackCursorStatement(const QString &sql, std::unique_ptr<QSqlQuery> statement)
{
    if (!statement || !isOpen())
        return;
    statement->finish();
    if (m_cursorStatementCount >= kCursorStatementsKept)
        dropCursorStatements();
    m_cursorStatements[sql].push_back(std::move(statement));
    ++m_cursorStatementCount;
}

void Database::dropCursorStatements()
{
    m_cursorStatements.clear();
    m_cursorStatementCount = 0;
    m_serial = nextConnectionSerial();
}

QSqlQuery &Database::preparedStatement(const QString &sql)
{
    auto it = m_statements.find(sql);
    if (it != m_statements.end())
        return *it;
    if (m_statements.size() >= 256)
        m_statements.clear();
    QSqlQuery q(handle());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(m_params.backend == Backend::Sqlite ? QSql::LowPrecisionDouble : QSql::HighPrecision);
    if (!q.prepare(sql))
        throw dbErrorFrom(q.lastError());
    return *m_statements.insert(sql, q);
}

void Database::close()
{
    m_statements.clear();
    dropCursorStatements();
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
    m_trackedTransaction = false;
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_name) && handle().isOpen();
}

void Database::startTransaction()
{
    // One connection for the whole run: a closed one is an error, never reopened here.
    if (!isOpen())
        throw DbError(m_closedReason.isEmpty() ? QStringLiteral("Banco de dados '%1' não está aberto").arg(m_name)
                                               : m_closedReason);
    const StatementWatch watch(*this);
    QSqlDatabase db = handle();
    if (!db.transaction())
        throw dbErrorFrom(db.lastError(), QStringLiteral("Erro iniciando transação:"));
    m_trackedTransaction = true;
}

void Database::commit()
{
    const StatementWatch watch(*this);
    QSqlDatabase db = handle();
    if (!db.commit())
        throw dbErrorFrom(db.lastError(), QStringLiteral("Erro confirmando transação:"));
    m_trackedTransaction = false;
}

void Database::rollback()
{
    const StatementWatch watch(*this);
    QSqlDatabase db = handle();
    m_trackedTransaction = false;
    if (!db.rollback())
        throw dbErrorFrom(db.lastError(), QStringLiteral("Erro desfazendo transação:"));
}

bool Database::inTransaction()
{
    if (!isOpen())
        return false;
    switch (m_params.backend) {
    case Backend::Sqlite:
        if (sqlite3 *h = sqliteHandle(handle()))
            return sqlite3_get_autocommit(h) == 0;
        return m_trackedTransaction;
    case Backend::SqlServer: {
        Query q(m_name);
        q.sql(QStringLiteral("Select NUMTRAN = @@TranCount"));
        q.open();
        return q.field(QStringLiteral("NUMTRAN")).asInteger() != 0;
    }
    case Backend::Postgres:
        // Every transaction of the system goes through this object.
        return m_trackedTransaction;
    }
    return false;
}

QVector<ColumnInfo> Database::columns(const QString &table)
{
    QVector<ColumnInfo> out;
    Query q(m_name);
    switch (m_params.backend) {
    case Backend::Sqlite:
        q.sql(QStringLiteral("SELECT name AS COLNAME, type AS COLTYPE, \"notnull\" AS REQ "
                             "FROM pragma_table_info(:pTabela) ORDER BY cid"));
        q.param(QStringLiteral("pTabela")) = table.toUpper();
        break;
    case Backend::Postgres:
        q.sql(QStringLiteral("SELECT column_name AS COLNAME, COALESCE(character_maximum_length, 0) AS COLSIZE, "
                             "CASE WHEN is_nullable = 'NO' THEN 1 ELSE 0 END AS REQ "
                             "FROM information_schema.columns WHERE table_schema = current_schema() "
                             "AND LOWER(table_name) = LOWER(:pTabela) ORDER BY ordinal_position"));
        q.param(QStringLiteral("pTabela")) = table;
        break;
    case Backend::SqlServer:
        q.sql(QStringLiteral("SELECT COLUMN_NAME AS COLNAME, COALESCE(CHARACTER_MAXIMUM_LENGTH, 0) AS COLSIZE, "
                             "CASE WHEN IS_NULLABLE = 'NO' THEN 1 ELSE 0 END AS REQ "
                             "FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = :pTabela ORDER BY ORDINAL_POSITION"));
        q.param(QStringLiteral("pTabela")) = table;
        break;
    }
    q.open();
    static const QRegularExpression width(QStringLiteral("\\((\\d+)"));
    for (; !q.eof(); q.next()) {
        ColumnInfo c;
        c.name = q.field(QStringLiteral("COLNAME")).asString().toUpper();
        c.required = q.field(QStringLiteral("REQ")).asInteger() != 0;
        if (m_params.backend == Backend::Sqlite) {
            const auto m = width.match(q.field(QStringLiteral("COLTYPE")).asString());
            const QString type = q.field(QStringLiteral("COLTYPE")).asString().toUpper();
            if (m.hasMatch() && (type.startsWith(u"VARCHAR") || type.startsWith(u"CHAR")))
                c.size = m.captured(1).toInt();
        } else {
            c.size = q.field(QStringLiteral("COLSIZE")).asInteger();
        }
        out.push_back(c);
    }
    return out;
}

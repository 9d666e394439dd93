#include "db_fixture.h"

#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "platform/db/query.h"
#include "platform/db/schema_loader.h"
#include "platform/settings/private_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <unistd.h>

namespace {

// PostgreSQL: one database per test process, loaded once; each test empties its tables.
struct PgState
{
    QString dbName;
    QStringList tables;
    bool loaded = false;
};

PgState &pg()
{
    static PgState s;
    return s;
}

ConnectionParams pgParams(const QString &database)
{
    ConnectionParams p;
    p.backend = Backend::Postgres;
    p.server = qEnvironmentVariable("ZORVAN_TEST_PG_DSN", QStringLiteral("127.0.0.1:5432"));
    p.database = database;
    p.user = qEnvironmentVariable("ZORVAN_TEST_PG_USER", QStringLiteral("postgres"));
    p.password = qEnvironmentVariable("ZORVAN_TEST_PG_PASSWORD");
    return p;
}

void runAdmin(const QString &sql)
{
    Database admin(QStringLiteral("ZORVAN_TEST_ADMIN"));
    admin.setParams(pgParams(QStringLiteral("postgres")));
    admin.open();
    Query q(QStringLiteral("ZORVAN_TEST_ADMIN"));
    q.sql(sql);
    q.execSql();
    admin.close();
}

} // namespace

void dropTestDatabases()
{
    if (pg().dbName.isEmpty())
        return;
    try {
        runAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pg().dbName));
    } catch (...) {
    }
    pg() = PgState{};
}

Backend testBackend()
{
    return qEnvironmentVariable("ZORVAN_TEST_BACKEND") == u"postgres" ? Backend::Postgres : Backend::Sqlite;
}

QStringList schemaFiles()
{
    QDir dir(QStringLiteral(ZORVAN_SOURCE_DIR "/db/schema"));
    QStringList out;
    for (const QString &f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        out << dir.filePath(f);
    return out;
}

void loadSchema(Database &db)
{
    if (db.backend() == Backend::Postgres)
        schema::runFile(db, QStringLiteral(ZORVAN_SOURCE_DIR "/db/compat/postgres.sql"));
    for (const QString &f : schemaFiles())
        schema::runFile(db, f);
}

// --- ZorvanTest -------------------------------------------------------------------------

void ZorvanTest::SetUp()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_tmp->isValid());
    QDir(m_tmp->path()).mkpath(QStringLiteral("work"));
    qputenv("ZORVAN_WORK_DIR", QFile::encodeName(m_tmp->filePath(QStringLiteral("work"))));
    qputenv("ZORVAN_SETTINGS", QFile::encodeName(m_tmp->filePath(QStringLiteral("private.ini"))));
    reloadPrivateSettings();
    recorder = std::make_unique<RecorderSink>();
    ui::setTerminateHook([](int code) { throw ui::ProgramEnded{code}; });
    fgReiniciaDataServidor();
    fgDefineRelogioLocal({});
    setSqliteServerClock({});
    fgCriaPoolQueries();
    gPesIsnUsuario = 0;
}

void ZorvanTest::TearDown()
{
    recorder.reset();
    ui::setTerminateHook({});
    fgDefineRelogioLocal({});
    setSqliteServerClock({});
    m_tmp.reset();
}

QString ZorvanTest::workDir() const
{
    return workFolder();
}

QString ZorvanTest::tempPath(const QString &name) const
{
    return m_tmp->filePath(name);
}

// --- DbTest -----------------------------------------------------------------------------

Backend DbTest::backend() const
{
    return testBackend();
}

void DbTest::SetUp()
{
    ZorvanTest::SetUp();
    m_dm = std::make_unique<TDM_GER>();
    DM_GER = m_dm.get();
    if (testBackend() == Backend::Sqlite) {
        const QString file = tempPath(QStringLiteral("velmaro.db"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        ConnectionParams p;
        p.backend = Backend::Sqlite;
        p.database = file;
        db().setParams(p);
        db().open();
        loadSchema(db());
        return;
    }
    PgState &s = pg();
    if (!s.loaded) {
        s.dbName = QStringLiteral("zt_%1_%2").arg(::getpid()).arg(QRandomGenerator::global()->bounded(100000));
        runAdmin(QStringLiteral("CREATE DATABASE %1").arg(s.dbName));
        db().setParams(pgParams(s.dbName));
        db().open();
        loadSchema(db());
        Query q;
        q.sql(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = 'public' "
                             "AND table_type = 'BASE TABLE'"));
        q.open();
        for (; !q.eof(); q.next())
            s.tables << q.field(0).asString();
        s.loaded = true;
    } else {
        db().setParams(pgParams(s.dbName));
        db().open();
        if (!s.tables.isEmpty())
            exec(QStringLiteral("TRUNCATE TABLE ") + s.tables.join(QStringLiteral(", ")));
    }
}

void DbTest::TearDown()
{
    m_dm.reset();
    DM_GER = nullptr;
    ZorvanTest::TearDown();
}

void DbTest::exec(const QString &sql)
{
    Query q;
    q.sql(sql);
    q.execSql();
}

void DbTest::execAll(std::initializer_list<const char *> statements)
{
    for (const char *sql : statements)
        exec(QString::fromUtf8(sql));
}

void DbTest::setClocks(std::function<QDateTime()> clock)
{
    fgDefineRelogioLocal(clock);
    setSqliteServerClock(std::move(clock));
}

void DbTest::fixClocks(const QDateTime &moment)
{
    setClocks([moment] { return moment; });
    fgReiniciaDataServidor();
}

QString DbTest::scalar(const QString &sql)
{
    Query q;
    q.sql(sql);
    q.open();
    return q.eof() ? QString() : q.field(0).asString();
}

QString DbTest::rowsText(const QString &sql)
{
    QStringList out;
    Query q;
    q.sql(sql);
    for (q.open(); !q.eof(); q.next()) {
        QStringList fields;
        for (int i = 0; i < q.fieldCount(); ++i)
            fields << (q.field(i).isNull() ? QStringLiteral("null") : q.field(i).asString());
        out << fields.join(u',');
    }
    return out.join(u';');
}

// --- FrozenClockDbTest ------------------------------------------------------------------

void FrozenClockDbTest::SetUp()
{
    DbTest::SetUp();
    const QDateTime now = QDateTime::currentDateTime();
    setClocks([now] { return now; });
}

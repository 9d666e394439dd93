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

// PostgreSQL: one database per test process, loaded once; each test empties the tables the
// tests before it wrote. Emptying every table of the schema before every test cost a third
// of a second a test; most tests write a handful of tables.
struct PgState
{
    QString dbName;
    bool loaded = false;
};

// What the fixture keeps in the test database, apart from the agency's schema: every table
// of the schema gets a statement trigger that advances a sequence of its own when a
// statement inserts, changes or deletes its rows. A sequence never waits for another
// transaction and is not undone by a rollback, so a test's writes are seen whatever
// connection made them and however the test ended. zorvan_test.reset() empties (TRUNCATE,
// as before: no row trigger of a test stops it) the tables whose sequence moved since the
// last reset, takes a table a test created under watch (and empties it), and forgets a
// table a test dropped.
const char *const kWriteWatch = R"SQL(
CREATE SCHEMA zorvan_test;
CREATE TABLE zorvan_test.watched (tab OID PRIMARY KEY, seqname TEXT NOT NULL, seen BIGINT NOT NULL);
CREATE FUNCTION zorvan_test.written() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  PERFORM nextval(CAST(TG_ARGV[0] AS regclass));
  RETURN NULL;
END $$;
CREATE FUNCTION zorvan_test.reset() RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  r RECORD;
  dirty TEXT;
BEGIN
  FOR r IN SELECT w.tab, w.seqname FROM zorvan_test.watched w
           WHERE NOT EXISTS (SELECT 1 FROM pg_class c WHERE c.oid = w.tab) LOOP
    EXECUTE format('DROP SEQUENCE IF EXISTS zorvan_test.%I', r.seqname);
    DELETE FROM zorvan_test.watched WHERE tab = r.tab;
  END LOOP;
  FOR r IN SELECT c.oid AS tab, CAST(c.oid AS regclass) AS name, 'w' || c.oid AS seqname FROM pg_class c
           JOIN pg_namespace n ON n.oid = c.relnamespace
           WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p')
             AND NOT EXISTS (SELECT 1 FROM zorvan_test.watched w WHERE w.tab = c.oid) LOOP
    EXECUTE format('CREATE SEQUENCE zorvan_test.%I', r.seqname);
    EXECUTE format('CREATE TRIGGER zorvan_test_written AFTER INSERT OR UPDATE OR DELETE ON %s '
                   'FOR EACH STATEMENT EXECUTE FUNCTION zorvan_test.written(%L)', r.name, 'zorvan_test.' || r.seqname);
    INSERT INTO zorvan_test.watched VALUES (r.tab, r.seqname, -1);
  END LOOP;
  SELECT string_agg(CAST(CAST(w.tab AS regclass) AS TEXT), ', ') INTO dirty
    FROM zorvan_test.watched w JOIN pg_sequences s ON s.schemaname = 'zorvan_test' AND s.sequencename = w.seqname
    WHERE COALESCE(s.last_value, 0) <> w.seen;
  IF dirty IS NOT NULL THEN
    EXECUTE 'TRUNCATE TABLE ' || dirty;
    UPDATE zorvan_test.watched w SET seen = COALESCE(s.last_value, 0) FROM pg_sequences s
      WHERE s.schemaname = 'zorvan_test' AND s.sequencename = w.seqname AND COALESCE(s.last_value, 0) <> w.seen;
  END IF;
END $$;
)SQL";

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

// SQLite: the schema is loaded once per test process into a file of its own; each test
// gets a copy of that file. Loading it anew took each test a transaction and a disk flush
// per schema file.
QString sqliteTemplate()
{
    static QTemporaryDir dir;
    static QString file;
    if (!file.isEmpty())
        return file;
    if (!dir.isValid())
        throw DbError(QStringLiteral("test database template: no temporary folder"));
    const QString path = dir.filePath(QStringLiteral("velmaro.db"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw DbError(QStringLiteral("test database template: ") + f.errorString());
    f.close();
    {
        Database tmpl(QStringLiteral("ZORVAN_TEST_TEMPLATE"));
        ConnectionParams p;
        p.backend = Backend::Sqlite;
        p.database = path;
        tmpl.setParams(p);
        tmpl.open();
        loadSchema(tmpl);
        tmpl.close();
    }
    file = path;
    return file;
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
        ASSERT_TRUE(QFile::copy(sqliteTemplate(), file));
        ConnectionParams p;
        p.backend = Backend::Sqlite;
        p.database = file;
        db().setParams(p);
        db().open();
        return;
    }
    PgState &s = pg();
    if (!s.loaded) {
        s.dbName = QStringLiteral("zt_%1_%2").arg(::getpid()).arg(QRandomGenerator::global()->bounded(100000));
        runAdmin(QStringLiteral("CREATE DATABASE %1").arg(s.dbName));
        db().setParams(pgParams(s.dbName));
        db().open();
        loadSchema(db());
        schema::runScript(db(), QString::fromUtf8(kWriteWatch));
        s.loaded = true;
    } else {
        db().setParams(pgParams(s.dbName));
        db().open();
    }
    exec(QStringLiteral("SELECT zorvan_test.reset()"));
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

// Every wait on the database is bounded: a lock another session holds, a file another
// program holds, a server or network that goes silent in the middle of a statement and a
// peer that accepts the connection and never answers. The bound is the private setting
// db/statement_timeout; the tests use one second.

#include "support/db_fixture.h"

#include "platform/db/query.h"
#include "platform/settings/private_settings.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QStringList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

int listenOnLoopback(int &port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0)
        return -1;
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

int connectTo(const QString &host, int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    ::inet_pton(AF_INET, host == u"localhost" ? "127.0.0.1" : host.toLatin1().constData(), &a.sin_addr);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

// A TCP relay on 127.0.0.1 to the database server that can be told to go silent: from then
// on it keeps every connection open and forwards nothing, as a network that stopped
// carrying packets or a server that froze.
class SilentRelay
{
public:
    SilentRelay(QString host, int port) : m_host(std::move(host)), m_port(port)
    {
        m_listen = listenOnLoopback(m_localPort);
        if (::pipe(m_wake) == 0 && m_listen >= 0)
            m_thread = std::thread([this] { run(); });
    }
    ~SilentRelay()
    {
        m_stop = true;
        if (m_wake[1] >= 0)
            (void)!::write(m_wake[1], "x", 1);
        if (m_thread.joinable())
            m_thread.join();
        for (const int fd : m_fds)
            ::close(fd);
        for (const int fd : {m_listen, m_wake[0], m_wake[1]})
            if (fd >= 0)
                ::close(fd);
    }
    int port() const { return m_localPort; }
    void goSilent() { m_silent = true; }

private:
    void run()
    {
        struct Pair
        {
            int client;
            int server;
            bool open;
        };
        std::vector<Pair> pairs;
        while (!m_stop) {
            std::vector<pollfd> fds{{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
            QList<std::size_t> owner;
            if (!m_silent)
                for (std::size_t i = 0; i < pairs.size(); ++i)
                    if (pairs[i].open) {
                        fds.push_back({pairs[i].client, POLLIN, 0});
                        fds.push_back({pairs[i].server, POLLIN, 0});
                        owner << i << i;
                    }
            if (::poll(fds.data(), fds.size(), 100) <= 0)
                continue;
            if (fds[0].revents & POLLIN) {
                const int c = ::accept(m_listen, nullptr, nullptr);
                const int s = connectTo(m_host, m_port);
                if (c >= 0 && s >= 0) {
                    pairs.push_back({c, s, true});
                    m_fds << c << s;
                }
            }
            for (std::size_t i = 2; i < fds.size() && !m_silent; ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                Pair &p = pairs[owner[i - 2]];
                if (!p.open)
                    continue;
                const int from = fds[i].fd, to = from == p.client ? p.server : p.client;
                char buf[16384];
                const ssize_t n = ::read(from, buf, sizeof buf);
                if (n > 0) {
                    (void)!::write(to, buf, std::size_t(n));
                } else {
                    ::shutdown(to, SHUT_RDWR);
                    p.open = false;
                }
            }
        }
    }

    QString m_host;
    int m_port;
    int m_listen = -1;
    int m_localPort = 0;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_silent{false};
    QList<int> m_fds;
    std::thread m_thread;
};

// The warnings Qt writes to standard error while the test runs.
QStringList g_warnings;
QMutex g_warningsLock;
void keepWarning(QtMsgType, const QMessageLogContext &, const QString &text)
{
    QMutexLocker lock(&g_warningsLock);
    g_warnings << text;
}

} // namespace

class DatabaseBoundsDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        g_warnings.clear();
        m_previousHandler = qInstallMessageHandler(keepWarning);
    }
    void TearDown() override
    {
        qInstallMessageHandler(m_previousHandler);
        if (locker) {
            locker->close();
            locker.reset();
        }
        DbTest::TearDown();
    }

    // The test's connection again, with a bound of `seconds` (and through `server` when given).
    void reopen(int seconds, const QString &server = {})
    {
        ConnectionParams p = db().params();
        p.statementTimeoutSeconds = seconds;
        if (!server.isEmpty())
            p.server = server;
        db().close();
        db().setParams(p);
        db().open();
    }

    // A second session on the same database, as another program of the agency.
    Database &secondSession()
    {
        locker = std::make_unique<Database>(QStringLiteral("OUTRA_SESSAO"));
        locker->setParams(db().params());
        locker->open();
        return *locker;
    }
    void onSecondSession(const QString &sql)
    {
        Query q(QStringLiteral("OUTRA_SESSAO"));
        q.sql(sql);
        q.execSql();
    }

    QStringList freeStatementWarnings() const
    {
        QStringList out;
        for (const QString &w : g_warnings)
            if (w.contains(QStringLiteral("Unable to free statement")) || w.contains(QStringLiteral("still in use")))
                out << w;
        return out;
    }

    std::unique_ptr<Database> locker;
    QtMessageHandler m_previousHandler = nullptr;
};

TEST_F(DatabaseBoundsDbTest, AStatementThatWaitsForALockAnotherSessionHoldsGivesUpWithinTheBound)
{
    reopen(1);
    rows().row("TAB_CCO").set("CCO_ISN", 5).set("CCO_NUM", 1);
    secondSession();
    // The other session holds the table (PostgreSQL) or the whole file (SQLite).
    if (backend() == Backend::Postgres) {
        onSecondSession(QStringLiteral("BEGIN"));
        onSecondSession(QStringLiteral("LOCK TABLE TAB_CCO IN ACCESS EXCLUSIVE MODE"));
    } else {
        onSecondSession(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    QElapsedTimer t;
    t.start();
    Query q;
    q.sql(QStringLiteral("UPDATE TAB_CCO SET CCO_NUM = 2 WHERE CCO_ISN = :pIsn"));
    q.param(QStringLiteral("pIsn")) = 5;
    EXPECT_THROW(q.execSql(), DbError);
    EXPECT_GE(t.elapsed(), 900);
    EXPECT_LT(t.elapsed(), 4000);
    onSecondSession(QStringLiteral("ROLLBACK"));

    // The server gave up the statement, not the connection: the next one runs.
    EXPECT_TRUE(db().isOpen());
    q.execSql();
    EXPECT_EQ(scalar(QStringLiteral("SELECT CCO_NUM FROM TAB_CCO WHERE CCO_ISN = 5")), QStringLiteral("2"));
}

TEST_F(DatabaseBoundsDbTest, AServerThatGoesSilentInTheMiddleOfARunIsGivenUpAndNothingWaitsOnItAgain)
{
    if (backend() != Backend::Postgres)
        GTEST_SKIP() << "the embedded engine has no network";
    SilentRelay relay(db().params().host(), db().params().port() > 0 ? db().params().port() : 5432);
    ASSERT_GT(relay.port(), 0);
    reopen(1, QStringLiteral("127.0.0.1:%1").arg(relay.port()));
    Query q;
    q.sql(QStringLiteral("SELECT COUNT(*) AS N FROM TAB_PES WHERE PES_ISN > :pIsn"));
    q.param(QStringLiteral("pIsn")) = 0;
    q.open();   // the connection works through the relay
    q.close();

    relay.goSilent();
    QElapsedTimer t;
    t.start();
    try {
        q.open();
        FAIL() << "a statement on a silent server ended as if it had an answer";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("O banco de dados não respondeu em 2 segundos")))
            << e.message().toStdString();
    }
    EXPECT_LT(t.elapsed(), 6000);
    EXPECT_FALSE(db().isOpen());

    // Every later statement fails at once, saying why, and nothing is reconnected.
    t.restart();
    try {
        q.open();
        FAIL() << "a statement ran on a connection given up";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("não respondeu"))) << e.message().toStdString();
    }
    EXPECT_LT(t.elapsed(), 500);
    db().close();
    EXPECT_TRUE(freeStatementWarnings().isEmpty()) << freeStatementWarnings().join(u'\n').toStdString();
}

TEST_F(DatabaseBoundsDbTest, ALostConnectionEndsEveryStatementWithoutAFloodOfWarnings)
{
    if (backend() != Backend::Postgres)
        GTEST_SKIP() << "the embedded engine has no connection to lose";
    reopen(30);
    // Many prepared statements, as a run leaves them.
    for (int i = 0; i < 20; ++i) {
        Query q;
        q.sql(QStringLiteral("SELECT COUNT(*) AS N FROM TAB_PES WHERE PES_ISN > :pIsn") + QString(i, u' '));
        q.param(QStringLiteral("pIsn")) = i;
        q.open();
    }
    secondSession();
    // The server ends the session, as a restart or an administrator would.
    const QString pid = scalar(QStringLiteral("SELECT pg_backend_pid()"));
    Query kill(QStringLiteral("OUTRA_SESSAO"));
    kill.sql(QStringLiteral("SELECT pg_terminate_backend(:pPid) AS FEITO"));
    kill.param(QStringLiteral("pPid")) = pid.toInt();
    kill.open();

    Query q;
    q.sql(QStringLiteral("SELECT COUNT(*) AS N FROM TAB_PES WHERE PES_ISN > :pIsn"));
    q.param(QStringLiteral("pIsn")) = 0;
    // The statement that meets the end of the session fails with the engine's words (the
    // engine may only know it at the next one); from then on every statement fails at once,
    // saying that the connection was lost, and is never sent.
    QString message;
    for (int attempt = 0; attempt < 3 && !message.contains(QStringLiteral("perdida")); ++attempt) {
        try {
            q.open();
            FAIL() << "a statement ran on a lost connection";
        } catch (const DbError &e) {
            message = e.message();
        }
    }
    EXPECT_EQ(message, QStringLiteral("A conexão com o banco de dados foi perdida"));
    EXPECT_FALSE(db().isOpen());
    db().close();
    EXPECT_TRUE(freeStatementWarnings().isEmpty()) << freeStatementWarnings().join(u'\n').toStdString();
}

TEST_F(DatabaseBoundsDbTest, APeerThatAcceptsTheConnectionAndNeverAnswersIsGivenUpWithinTheConnectBound)
{
    if (backend() != Backend::Postgres)
        GTEST_SKIP() << "the embedded engine has no network";
    int port = 0;
    const int silent = listenOnLoopback(port);
    ASSERT_GE(silent, 0);
    Database other(QStringLiteral("SERVIDOR_MUDO"));
    ConnectionParams p = db().params();
    p.server = QStringLiteral("127.0.0.1:%1").arg(port);
    p.connectTimeoutSeconds = 2;
    p.statementTimeoutSeconds = 1;
    other.setParams(p);
    QElapsedTimer t;
    t.start();
    EXPECT_THROW(other.open(), DbError);
    EXPECT_LT(t.elapsed(), 6000);
    EXPECT_FALSE(other.isOpen());
    ::close(silent);
}

class StatementTimeoutSettingTest : public ZorvanTest {};

TEST_F(StatementTimeoutSettingTest, TheDatabaseWaitHasItsDefaultItsKeyAndItsVariable)
{
    struct Case
    {
        const char *file;       // the [db] section's line, or nullptr
        const char *variable;   // ZORVAN_DB_STATEMENT_TIMEOUT, or nullptr
        int expected;
        bool valid;
    };
    const Case cases[] = {
        {nullptr, nullptr, 300, true},
        {"statement_timeout=45", nullptr, 45, true},
        {"statement_timeout=45", "7", 7, true},
        {nullptr, "0", 300, false},
        {nullptr, "2h", 300, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file ? c.file : "-");
        SCOPED_TRACE(c.variable ? c.variable : "-");
        QFile f(privateSettingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("[db]\n") + (c.file ? QByteArray(c.file) : QByteArray()) + "\n");
        f.close();
        QFile::setPermissions(privateSettingsPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (c.variable)
            qputenv("ZORVAN_DB_STATEMENT_TIMEOUT", c.variable);
        else
            qunsetenv("ZORVAN_DB_STATEMENT_TIMEOUT");
        reloadPrivateSettings();
        EXPECT_EQ(privateSettings().dbStatementTimeoutSeconds, c.expected);
        EXPECT_EQ(privateSettings().problems.isEmpty(), c.valid) << privateSettings().problems.join(u'|').toStdString();
    }
    qunsetenv("ZORVAN_DB_STATEMENT_TIMEOUT");
    reloadPrivateSettings();
}

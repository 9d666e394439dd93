/*
 * Runs a private MariaDB server as a child process, from an empty data folder to its removal.
 * start() fills the folder with the install program, picks a port, launches the server and polls
 * it until a query succeeds. run() serves both that polling and the tests, and each call launches
 * a command-line client of its own. Failures leave their text in m_error, and stop() ends the
 * process before the folder goes.
 */
#include "support/mariadb_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

sockaddr_in enderecoLocal(int porta)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(porta));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// Binds a socket to port 0, which makes the system choose an unused port, and reads the choice
// back with getsockname. Gives 0 when either call fails.
int portaLivre()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = enderecoLocal(0);
    socklen_t n = sizeof a;
    int porta = 0;
    if (::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &n) == 0)
        porta = ntohs(a.sin_port);
    ::close(s);
    return porta;
}

// Tells whether something listens on the port by opening a connection and closing it at once, with
// no data sent.
bool aceita(int porta)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in a = enderecoLocal(porta);
    const bool ok = ::connect(s, reinterpret_cast<const sockaddr *>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

QStringList usuario()
{
    // The server refuses to run as root unless told to.
    return geteuid() == 0 ? QStringList{QStringLiteral("--user=root")} : QStringList{};
}

} // namespace

MariaDbServer::~MariaDbServer()
{
    stop();
}

bool MariaDbServer::start()
{
    const QString servidor = QStringLiteral("/usr/sbin/mariadbd");
    const QString instala = QStringLiteral("/usr/bin/mariadb-install-db");
    if (!QFileInfo::exists(servidor) || !QFileInfo::exists(instala)) {
        m_error = QStringLiteral("mariadb-server não instalado (scripts/install-deps)");
        return false;
    }
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zorvan-mariadb-XXXXXX"));
    const QString dados = m_dir->filePath(QStringLiteral("data"));
    QProcess init;
    // "--no-defaults" has to be the first option; it keeps the machine's own MariaDB configuration
    // out of the test server.
    init.start(instala, QStringList{QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + dados,
                                    QStringLiteral("--auth-root-authentication-method=normal"),
                                    QStringLiteral("--skip-test-db")}
                            + usuario());
    // The first condition covers both a program that never started and one still running after two
    // minutes; the second, one that ended with an error.
    if (!init.waitForFinished(120000) || init.exitCode() != 0) {
        m_error = QStringLiteral("mariadb-install-db: ") + QString::fromLocal8Bit(init.readAllStandardError());
        return false;
    }
    m_port = portaLivre();
    m_process = std::make_unique<QProcess>();
    // Output and errors share one channel, so the readAll() of the failure message below gets
    // both.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->start(servidor, QStringList{QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + dados,
                                           QStringLiteral("--socket=") + m_dir->filePath(QStringLiteral("sock")),
                                           QStringLiteral("--port=%1").arg(m_port),
                                           QStringLiteral("--bind-address=127.0.0.1"), QStringLiteral("--skip-grant-tables"),
                                           QStringLiteral("--skip-name-resolve"), QStringLiteral("--innodb-flush-log-at-trx-commit=0"),
                                           QStringLiteral("--character-set-server=utf8mb4")}
                                   + usuario());
    QDeadlineTimer prazo(30000);
    while (!prazo.hasExpired()) {
        if (m_process->state() == QProcess::NotRunning)
            break;
        // The cheap connection attempt comes first, so no client is launched while the port is
        // still closed. An open port is not enough: the server counts as started once it has
        // answered a statement.
        if (aceita(m_port) && run(QStringLiteral("SELECT 1")))
            return true;
        QThread::msleep(200);
    }
    // The server's output must be read before stop(), which destroys the process object. This text
    // also replaces what failed attempts of run() left in m_error.
    m_error = QStringLiteral("mariadbd não respondeu: ") + QString::fromLocal8Bit(m_process->readAll());
    stop();
    return false;
}

// Asks the server to end, waits up to 15 seconds for an orderly shutdown and only then kills it.
// Does nothing harmful when called twice or before start(), since both pointers are then empty.
void MariaDbServer::stop()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(15000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
    // The process goes before the folder, so the files are not removed under a running server.
    m_process.reset();
    m_dir.reset();
}

// Feeds the SQL to the client's standard input, so the text may hold several statements separated
// by semicolons. Works only while the server listens on m_port.
bool MariaDbServer::run(const QString &sql, const QString &database)
{
    QProcess cliente;
    QStringList args{QStringLiteral("--no-defaults"), QStringLiteral("--protocol=TCP"), QStringLiteral("-h127.0.0.1"),
                     QStringLiteral("-P%1").arg(m_port), QStringLiteral("-uroot"), QStringLiteral("--default-character-set=utf8mb4")};
    if (!database.isEmpty())
        args << database;
    cliente.start(QStringLiteral("/usr/bin/mariadb"), args);
    cliente.write(sql.toUtf8());
    // The end of input is what makes the client finish; without it the wait below would run its
    // full 30 seconds.
    cliente.closeWriteChannel();
    if (!cliente.waitForFinished(30000) || cliente.exitCode() != 0) {
        m_error = QString::fromLocal8Bit(cliente.readAllStandardError());
        return false;
    }
    return true;
}

/*
 * Starts a Python script as a child process and waits until it serves a local TCP port. The
 * configuration goes in through the script's standard input and the port number comes back on its
 * standard output. start() succeeds only after a trial connection, and each failure leaves its
 * reason in m_error with no process kept.
 */
#include "python_peer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");

bool accepts(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

} // namespace

PythonPeer::~PythonPeer()
{
    stop();
}

// A peer still running from an earlier call is stopped first. `what` serves only to name the peer
// in error messages.
bool PythonPeer::start(const QString &script, const QByteArray &config, const QString &what)
{
    stop();
    m_error.clear();
    if (!QFile::exists(kPython)) {
        m_error = kPython + QStringLiteral(" not found");
        return false;
    }
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // "-u" turns off Python's output buffering; otherwise the port line could stay in the buffer,
    // as standard output is a pipe here.
    m_process->start(kPython, {QStringLiteral("-u"), script});
    if (!m_process->waitForStarted(10000)) {
        m_error = QStringLiteral("cannot start the ") + what + QStringLiteral(": ") + m_process->errorString();
        m_process.reset();
        return false;
    }
    m_process->write(config);
    // Closing the channel gives the end of input to a script that reads its configuration to the
    // end.
    m_process->closeWriteChannel();

    // The script prints its port once it listens.
    const QDeadlineTimer deadline(15000);
    // Gathers all output, since a line may come in pieces: "PO" followed by "RT 40123" matches
    // only once joined.
    QByteArray out;
    static const QRegularExpression portLine(QStringLiteral("PORT (\\d+)"));
    while (!deadline.hasExpired()) {
        if (m_process->state() == QProcess::NotRunning)
            break;
        m_process->waitForReadyRead(100);
        out += m_process->readAllStandardOutput();
        const QRegularExpressionMatch m = portLine.match(QString::fromLatin1(out));
        if (m.hasMatch()) {
            m_port = m.captured(1).toInt();
            break;
        }
    }
    bool accepting = false;
    // Shares the 15 seconds with the loop above: a port printed after 14 leaves about one for
    // connecting. With no port the loop is skipped and the start fails.
    while (m_port > 0 && !(accepting = accepts(m_port)) && !deadline.hasExpired())
        QThread::msleep(20);
    if (!accepting) {
        m_error = QStringLiteral("the ") + what + QStringLiteral(" did not start: ") + QString::fromLocal8Bit(out);
        // stop() leaves m_error alone, so the message set just before survives.
        stop();
        return false;
    }
    return true;
}

void PythonPeer::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
    m_process.reset();
    m_port = 0;
}

// False also while the process is still starting, and after stop().
bool PythonPeer::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}

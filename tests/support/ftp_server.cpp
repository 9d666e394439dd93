#include "ftp_server.h"

#include "platform/settings/private_settings.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Debian's interpreter: the first python3 on the PATH may not see Debian's packages.
const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kScript = QStringLiteral(ZORVAN_SOURCE_DIR "/tests/support/ftp_server.py");
const char *const kBiVariables[] = {"ZORVAN_FTP_HOST", "ZORVAN_FTP_PORT", "ZORVAN_FTP_USER", "ZORVAN_FTP_PASSWORD"};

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

FtpServer::FtpServer() : m_dir(std::make_unique<QTemporaryDir>())
{
    QDir(m_dir->path()).mkpath(QStringLiteral("root"));
}

FtpServer::~FtpServer()
{
    stop();
    if (m_exported)
        for (const char *v : kBiVariables)
            qunsetenv(v);
}

FtpServer &FtpServer::addAccount(const Account &account)
{
    m_accounts.append(account);
    return *this;
}

QString FtpServer::root() const
{
    return m_dir->filePath(QStringLiteral("root"));
}

QString FtpServer::filePath(const QString &relative) const
{
    return relative.isEmpty() ? root() : QDir(root()).filePath(relative);
}

void FtpServer::makeDir(const QString &relative) const
{
    QDir().mkpath(filePath(relative));
}

void FtpServer::putFile(const QString &relative, const QByteArray &contents) const
{
    QFile f(filePath(relative));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(contents);
}

bool FtpServer::exists(const QString &relative) const
{
    return QFile::exists(filePath(relative));
}

QByteArray FtpServer::fileContents(const QString &relative) const
{
    QFile f(filePath(relative));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList FtpServer::list(const QString &relative) const
{
    return QDir(filePath(relative)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

bool FtpServer::start()
{
    stop();
    m_error.clear();
    if (!QFile::exists(kPython)) {
        m_error = kPython + QStringLiteral(" not found (install python3-pyftpdlib)");
        return false;
    }
    QJsonArray accounts;
    for (const Account &a : m_accounts) {
        const QString home = filePath(a.home);
        QDir().mkpath(home);
        QJsonArray overrides;
        for (const Override &o : a.overrides) {
            QDir().mkpath(filePath(o.dir));
            overrides.append(QJsonObject{{QStringLiteral("dir"), filePath(o.dir)}, {QStringLiteral("perm"), o.perm}});
        }
        accounts.append(QJsonObject{{QStringLiteral("user"), a.user},
                                    {QStringLiteral("password"), a.password},
                                    {QStringLiteral("home"), home},
                                    {QStringLiteral("perm"), a.perm},
                                    {QStringLiteral("overrides"), overrides}});
    }
    const QString log = m_dir->filePath(QStringLiteral("commands.log"));
    QFile::remove(log);
    const QJsonObject config{{QStringLiteral("commands"), log}, {QStringLiteral("accounts"), accounts}};

    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(kPython, {QStringLiteral("-u"), kScript});
    if (!m_process->waitForStarted(10000)) {
        m_error = QStringLiteral("cannot start the FTP server: ") + m_process->errorString();
        m_process.reset();
        return false;
    }
    m_process->write(QJsonDocument(config).toJson(QJsonDocument::Compact));
    m_process->closeWriteChannel();

    // The script prints its port once it listens.
    const QDeadlineTimer deadline(15000);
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
    while (m_port > 0 && !(accepting = accepts(m_port)) && !deadline.hasExpired())
        QThread::msleep(20);
    if (!accepting) {
        m_error = QStringLiteral("the FTP server did not start: ") + QString::fromLocal8Bit(out);
        stop();
        return false;
    }
    return true;
}

void FtpServer::stop()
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

bool FtpServer::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}

const FtpServer::Account *FtpServer::account(const QString &user) const
{
    for (const Account &a : m_accounts)
        if (a.user == user)
            return &a;
    return nullptr;
}

FtpSettings FtpServer::settingsFor(const QString &user) const
{
    FtpSettings s;
    s.host = host();
    s.port = m_port;
    s.user = user;
    if (const Account *a = account(user))
        s.password = a->password;
    s.connectTimeoutSeconds = 5;
    return s;
}

void FtpServer::exportAsBiServer(const QString &user)
{
    const FtpSettings s = settingsFor(user);
    qputenv("ZORVAN_FTP_HOST", s.host.toUtf8());
    qputenv("ZORVAN_FTP_PORT", QByteArray::number(s.port));
    qputenv("ZORVAN_FTP_USER", s.user.toUtf8());
    qputenv("ZORVAN_FTP_PASSWORD", s.password.toUtf8());
    m_exported = true;
    reloadPrivateSettings();
}

QStringList FtpServer::record() const
{
    QFile f(m_dir->filePath(QStringLiteral("commands.log")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

QList<QStringList> FtpServer::sessions() const
{
    QList<int> order;
    QMap<int, QStringList> bySession;
    for (const QString &line : record()) {
        const qsizetype sp = line.indexOf(u' ');
        if (sp < 0)
            continue;
        const QString rest = line.mid(sp + 1);
        if (rest.startsWith(u'<') || rest == u"CONNECT" || rest == u"DISCONNECT")
            continue;
        const int session = line.left(sp).toInt();
        if (!bySession.contains(session))
            order << session;
        bySession[session] << rest;
    }
    QList<QStringList> out;
    for (int session : order)
        out << bySession.value(session);
    return out;
}

QStringList FtpServer::commands() const
{
    QStringList out;
    for (const QStringList &s : sessions())
        out << s;
    return out;
}

int FtpServer::logins() const
{
    int n = 0;
    for (const QString &c : commands())
        n += c.startsWith(QStringLiteral("USER ")) ? 1 : 0;
    return n;
}

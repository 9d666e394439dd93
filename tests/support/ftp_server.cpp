/*
 * Runs a Python FTP server as a child process and gives tests both ends of it: the folder it
 * serves and the log of what clients sent. Accounts and faults are collected first, then start()
 * turns them into a JSON configuration for the script. File helpers work directly on the served
 * folder, without going through FTP. The log is parsed anew on each query, with commands() and
 * logins() built on sessions(), which is built on record().
 */
#include "ftp_server.h"

#include "platform/settings/private_settings.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

namespace {

const QString kScript = QStringLiteral(ZORVAN_SOURCE_DIR "/tests/support/ftp_server.py");
// The destructor unsets exactly these names, so they must stay the same as those
// exportAsBiServer() sets.
const char *const kBiVariables[] = {"ZORVAN_FTP_HOST", "ZORVAN_FTP_PORT", "ZORVAN_FTP_USER", "ZORVAN_FTP_PASSWORD"};

} // namespace

FtpServer::FtpServer() : m_dir(std::make_unique<QTemporaryDir>())
{
    // The served folder is one level below the temporary one, which keeps commands.log beside it
    // and out of the clients' listings.
    QDir(m_dir->path()).mkpath(QStringLiteral("root"));
}

FtpServer::~FtpServer()
{
    // The server stops while the temporary folder still exists; m_dir is removed only after this
    // body ends.
    stop();
    if (m_exported)
        for (const char *v : kBiVariables)
            qunsetenv(v);
}

FtpServer &FtpServer::addAccount(const Account &account)
{
    // The server learns of an account only at the next start(), while settingsFor() finds it at
    // once.
    m_accounts.append(account);
    return *this;
}

FtpServer &FtpServer::addFault(const Fault &fault)
{
    m_faults.append(fault);
    return *this;
}

QString FtpServer::root() const
{
    return m_dir->filePath(QStringLiteral("root"));
}

QString FtpServer::filePath(const QString &relative) const
{
    // An absolute path comes back unchanged from QDir::filePath, so callers pass paths relative to
    // root().
    return relative.isEmpty() ? root() : QDir(root()).filePath(relative);
}

void FtpServer::makeDir(const QString &relative) const
{
    QDir().mkpath(filePath(relative));
}

void FtpServer::putFile(const QString &relative, const QByteArray &contents) const
{
    // The parent folder must already exist, so makeDir() comes first; when the file cannot be
    // opened, nothing is written.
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
    // A missing file and an empty one both give an empty array; exists() tells them apart.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList FtpServer::list(const QString &relative) const
{
    return QDir(filePath(relative)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

bool FtpServer::start()
{
    // Makes a second call a restart, which picks up accounts and faults added since the first.
    stop();
    QJsonArray accounts;
    for (const Account &a : m_accounts) {
        const QString home = filePath(a.home);
        QDir().mkpath(home);
        QJsonArray overrides;
        for (const Override &o : a.overrides) {
            // Override folders are relative to root(), not to the account's home: with home "a", a
            // folder b inside it is given as "a/b".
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
    // The old log goes before the new server starts, so record() never mixes two runs.
    QFile::remove(log);
    QJsonArray faults;
    for (const Fault &f : m_faults)
        faults.append(QJsonObject{{QStringLiteral("command"), f.command},
                                  {QStringLiteral("action"), f.action},
                                  {QStringLiteral("match"), f.match},
                                  {QStringLiteral("bytes"), double(f.bytes)},
                                  {QStringLiteral("exact"), f.exact},
                                  {QStringLiteral("times"), f.times}});
    const QJsonObject config{{QStringLiteral("commands"), log},
                             {QStringLiteral("accounts"), accounts},
                             {QStringLiteral("faults"), faults}};
    return m_peer.start(kScript, QJsonDocument(config).toJson(QJsonDocument::Compact), QStringLiteral("FTP server"));
}

void FtpServer::stop()
{
    m_peer.stop();
}

bool FtpServer::isRunning() const
{
    return m_peer.isRunning();
}

const FtpServer::Account *FtpServer::account(const QString &user) const
{
    // The first account with the name wins. The pointer refers into m_accounts, so it must not be
    // kept across addAccount().
    for (const Account &a : m_accounts)
        if (a.user == user)
            return &a;
    return nullptr;
}

FtpSettings FtpServer::settingsFor(const QString &user) const
{
    FtpSettings s;
    s.host = host();
    s.port = port();
    s.user = user;
    // An unknown user still gets settings, with the password left at its default, so a test can
    // try a login that no account matches.
    if (const Account *a = account(user))
        s.password = a->password;
    s.connectTimeoutSeconds = 5;
    return s;
}

void FtpServer::exportAsBiServer(const QString &user)
{
    // The port is copied here, so start() must come first, and a restart that lands on another
    // port needs a new call.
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
    // The map sorts by session number, so this list keeps the order in which sessions sent their
    // first command. For example "2 USER ana", "1 USER bia", "2 PWD" gives {USER ana, PWD}, then
    // {USER bia}.
    QList<int> order;
    QMap<int, QStringList> bySession;
    for (const QString &line : record()) {
        const qsizetype sp = line.indexOf(u' ');
        if (sp < 0)
            continue;
        const QString rest = line.mid(sp + 1);
        // Replies and connection marks are dropped before the session is registered, so a
        // connection without commands leaves no empty group.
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
    // Commands of sessions that overlapped in time come out session by session, not interleaved as
    // they arrived; record() keeps the arrival order.
    QStringList out;
    for (const QStringList &s : sessions())
        out << s;
    return out;
}

int FtpServer::logins() const
{
    int n = 0;
    // Counts USER commands whatever the server replied, so refused logins are included.
    for (const QString &c : commands())
        n += c.startsWith(QStringLiteral("USER ")) ? 1 : 0;
    return n;
}

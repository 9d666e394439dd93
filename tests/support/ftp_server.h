#pragma once
// A real FTP server for tests: pyftpdlib (Debian's python3-pyftpdlib, run by /usr/bin/python3)
// on 127.0.0.1, on a port the system picks, serving a private folder. Accounts are added
// before start(); the object stops the server when it dies. Every command the server
// receives is kept (the password masked), so a test can check what the client sent.
//
//     FtpServer ftp;
//     ftp.addAccount({"ftpzorvan", "s3cret"});
//     ASSERT_TRUE(ftp.start()) << ftp.error();
//     ftp.makeDir("12345678000190");
//     ftp.exportAsBiServer("ftpzorvan");          // the program's BI upload goes here
//     ... EXPECT_EQ(ftp.fileContents("12345678000190/pessoas.csv"), ...);

#include "platform/net/ftp_client.h"
#include "python_peer.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <utility>

class FtpServer
{
public:
    struct Override
    {
        QString dir;                    // relative to root()
        QString perm = QStringLiteral("elr");
    };
    struct Account
    {
        Account(QString user, QString password) : user(std::move(user)), password(std::move(password)) {}

        QString user;
        QString password;
        QString home;                   // relative to root(); empty: root() itself
        // pyftpdlib permissions: e change dir, l list, r retrieve, a append, d delete,
        // f rename, m make dir, w store, M chmod, T set time.
        QString perm = QStringLiteral("elradfmwMT");
        QList<Override> overrides;      // other permissions in a folder and below it
    };

    // A way to misbehave (ftp_server.py says what each action does): on the commands of
    // that verb whose argument holds `match`.
    struct Fault
    {
        QString command;                // "STOR", "CWD", "RNTO" ...
        QString action;                 // silence, no-226, cut, stop-reading, refuse, refuse-over
        QString match {};               // empty: every command of the verb
        qint64 bytes = 0;               // for cut and stop-reading
    };

    FtpServer();
    ~FtpServer();
    FtpServer(const FtpServer &) = delete;
    FtpServer &operator=(const FtpServer &) = delete;

    FtpServer &addAccount(const Account &account);
    // Faults are given before start().
    FtpServer &addFault(const Fault &fault);

    // Starts the server and returns once its port accepts connections; false, with the
    // reason in error(), when it cannot start.
    bool start();
    void stop();
    bool isRunning() const;
    QString error() const { return m_peer.error(); }

    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return m_peer.port(); }
    // The client settings for one of the accounts (connect time-out 5 s).
    FtpSettings settingsFor(const QString &user) const;
    // Points the program's BI upload (ZORVAN_FTP_HOST, _PORT, _USER, _PASSWORD) at this
    // server with that account and reloads the private settings; the variables are removed
    // again when the object dies.
    void exportAsBiServer(const QString &user);

    // The folder served, and files and folders inside it.
    QString root() const;
    QString filePath(const QString &relative) const;
    void makeDir(const QString &relative) const;
    void putFile(const QString &relative, const QByteArray &contents) const;
    bool exists(const QString &relative) const;
    QByteArray fileContents(const QString &relative) const;
    // The names in a folder (files and folders), sorted.
    QStringList list(const QString &relative = QString()) const;

    // The commands received so far, in order, as "VERB argument" ("CWD /12345", "PASS ****").
    QStringList commands() const;
    // The commands grouped by session, in the order the sessions connected; a connection
    // that sent nothing (such as the check that the port accepts) is left out.
    QList<QStringList> sessions() const;
    // Sessions that logged in (sent USER).
    int logins() const;
    // The raw record: "<session> CONNECT", "<session> VERB argument", "<session> < reply".
    QStringList record() const;

private:
    const Account *account(const QString &user) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QList<Account> m_accounts;
    QList<Fault> m_faults;
    PythonPeer m_peer;
    bool m_exported = false;
};

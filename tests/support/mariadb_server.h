#pragma once
// A throwaway MariaDB server for the tests of the web site's MySQL database: a data folder
// of its own under the system's temporary folder, listening on 127.0.0.1 on a free port,
// without grant tables (any user, no password). The object stops the server and removes
// the folder when it dies. The binaries come from Debian's mariadb-server package.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class MariaDbServer
{
public:
    ~MariaDbServer();

    // Creates the data folder and starts the server; false, with the reason in error(),
    // when the binaries are missing or it does not accept connections within 30 seconds.
    bool start();
    void stop();
    int port() const { return m_port; }
    QString error() const { return m_error; }

    // Runs SQL text through the command-line client against `database` ("" for none);
    // false with the client's output in error().
    bool run(const QString &sql, const QString &database = QString());

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
    QString m_error;
};

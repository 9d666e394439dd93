#pragma once
// A peer program for tests written in Python and run by Debian's /usr/bin/python3 (the
// first python3 on the PATH may not see Debian's packages). The script gets its
// configuration as one JSON object on standard input, listens on 127.0.0.1 on a port the
// system picks and prints "PORT <n>" once it does; start() returns when that port accepts
// connections. The object stops the program when it dies.

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <memory>

class PythonPeer
{
public:
    ~PythonPeer();

    // Starts the script with the configuration; false, with the reason in error(), when it
    // does not listen within 15 seconds. `what` names the peer in that reason.
    bool start(const QString &script, const QByteArray &config, const QString &what);
    void stop();
    bool isRunning() const;
    int port() const { return m_port; }
    QString error() const { return m_error; }

private:
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
    QString m_error;
};

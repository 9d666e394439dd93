#pragma once
// A stand-in `xdg-email` first on the PATH for the life of the object: a shell script that
// writes each argument it receives to a record file (NUL after each) and ends with 0. At its
// end the PATH comes back and the record variable goes.
//
//     std::optional<MailClientStandIn> client;
//     client.emplace(tempPath(QStringLiteral("bin")), tempPath(QStringLiteral("xdg-email.args")));
//     ASSERT_TRUE(client->installed());
//     ...
//     EXPECT_TRUE(client->arguments().contains(QStringLiteral("--subject")));

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class MailClientStandIn
{
public:
    MailClientStandIn(const QString &folder, const QString &record) : m_record(record), m_path(qgetenv("PATH"))
    {
        QDir().mkpath(folder);
        QFile script(folder + QStringLiteral("/xdg-email"));
        if (!script.open(QIODevice::WriteOnly))
            return;
        script.write("#!/bin/sh\n"
                     "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$ZORVAN_TEST_MAIL_RECORD\"; done\n"
                     "exit 0\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("PATH", QFile::encodeName(folder) + ':' + m_path);
        qputenv("ZORVAN_TEST_MAIL_RECORD", QFile::encodeName(m_record));
        m_installed = true;
    }
    ~MailClientStandIn()
    {
        qputenv("PATH", m_path);
        qunsetenv("ZORVAN_TEST_MAIL_RECORD");
    }
    MailClientStandIn(const MailClientStandIn &) = delete;
    MailClientStandIn &operator=(const MailClientStandIn &) = delete;

    bool installed() const { return m_installed; }
    QString record() const { return m_record; }

    // The arguments of the hand-overs so far, one entry each; none when it did not run.
    QStringList arguments() const
    {
        QFile f(m_record);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList args;
        for (const QByteArray &a : f.readAll().split('\0'))
            args << QString::fromUtf8(a);
        args.removeLast();
        return args;
    }

private:
    QString m_record;
    QByteArray m_path;
    bool m_installed = false;
};

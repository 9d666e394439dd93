#pragma once
// A real SMTP server for tests (Debian's aiosmtpd, see python_peer.h and smtp_server.py)
// that keeps what it received, with or without STARTTLS (a certificate for 127.0.0.1 made
// when it starts; caFile() is the file a client trusts it through).
//
//     SmtpServer server;
//     server.starttls = true;
//     server.user = "agencia";
//     server.password = "segredo";
//     ASSERT_TRUE(server.start()) << server.error();
//     ... send to 127.0.0.1:server.port() ...
//     EXPECT_EQ(server.messages().at(0).body, "<p>Olá ANA</p>");

#include "python_peer.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class SmtpServer
{
public:
    struct Message
    {
        QString from;
        QStringList to;
        QMap<QString, QString> headers;   // as the message names them ("Subject", "Date")
        QString contentType;
        QString body;                     // decoded
        QString charset;                  // the text's
        struct Attachment
        {
            QString contentType;
            QString fileName;
            QByteArray data;
        };
        QList<Attachment> attachments;    // in the message's order
        bool tls = false;                 // it came over TLS
    };
    struct Authentication
    {
        QString user;
        bool ok = false;
        bool tls = false;
    };

    bool starttls = false;                // STARTTLS offered
    bool requireStarttls = true;          // with starttls: required before AUTH and MAIL
    QString user;                         // a user makes AUTH required
    QString password;
    QStringList refuse;                   // recipients refused with 550

    bool start();
    void stop() { m_peer.stop(); }
    QString error() const { return m_peer.error(); }
    int port() const { return m_peer.port(); }
    QString caFile() const;

    QList<Message> messages() const;
    QList<Authentication> authentications() const;

private:
    QTemporaryDir m_dir;
    PythonPeer m_peer;
};

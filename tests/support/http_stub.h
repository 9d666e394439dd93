#pragma once
// A real HTTP server for tests (Python's http.server, see python_peer.h) that answers
// every POST and GET with one fixed answer and keeps what it received.
//
//     HttpStub stub;
//     stub.answer(200, "text/xml; charset=utf-8", envelope);
//     ASSERT_TRUE(stub.start()) << stub.error();
//     ... post to stub.url("/servico") ...
//     EXPECT_EQ(stub.requests().at(0).path, "/servico");

#include "python_peer.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

class HttpStub
{
public:
    struct Request
    {
        QString path;
        QMap<QString, QString> headers;   // names in lower case
        QString body;
        QByteArray rawBody;                // the body's bytes as sent
    };

    // The answer to every request, its body sent in `encoding`; set before start().
    void answer(int status, const QString &contentType, const QString &body,
                const QString &encoding = QStringLiteral("utf-8"));

    // The body is sent again and again, without a length, until the client stops reading.
    void endless() { m_endless = true; }
    // HTTPS with a certificate for 127.0.0.1 made for the test (caFile(), the file a client
    // trusts); set before start().
    void useTls() { m_tls = true; }
    QString caFile() const;

    bool start();
    QString error() const { return m_peer.error(); }
    QString url(const QString &path) const;

    // The requests received so far, in order.
    QList<Request> requests() const;
    // Without TLS: every byte the server received at the opening of each connection, as
    // it came (also what was no HTTP request at all).
    QByteArray rawReceived() const;

private:
    QTemporaryDir m_dir;
    PythonPeer m_peer;
    int m_status = 200;
    QString m_contentType = QStringLiteral("text/plain");
    QString m_body;
    QString m_encoding = QStringLiteral("utf-8");
    bool m_endless = false;
    bool m_tls = false;
};

/*
 * Gathers the answer a test wants, hands it to a Python server script and reads back what that
 * server received. The settings stay in members until start() sends them as JSON, so a later
 * change does not reach a running server. What comes back travels through two files in the
 * object's temporary folder, requests.log and raw.log, which are read afresh at each call.
 */
#include "http_stub.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kScript = QStringLiteral(ZORVAN_SOURCE_DIR "/tests/support/http_stub.py");

} // namespace

void HttpStub::answer(int status, const QString &contentType, const QString &body, const QString &encoding)
{
    m_status = status;
    m_contentType = contentType;
    m_body = body;
    m_encoding = encoding;
}

bool HttpStub::start()
{
    const QJsonObject config{{QStringLiteral("requests"), m_dir.filePath(QStringLiteral("requests.log"))},
                             {QStringLiteral("status"), m_status},
                             {QStringLiteral("content_type"), m_contentType},
                             {QStringLiteral("body"), m_body},
                             {QStringLiteral("encoding"), m_encoding},
                             {QStringLiteral("endless"), m_endless},
                             {QStringLiteral("tls"), m_tls},
                             {QStringLiteral("cert_dir"), m_dir.path()},
                             {QStringLiteral("raw"), m_dir.filePath(QStringLiteral("raw.log"))}};
    return m_peer.start(kScript, QJsonDocument(config).toJson(QJsonDocument::Compact), QStringLiteral("HTTP stub"));
}

// Needs a started server, as the port comes from the peer. The path goes in last, so a percent
// escape in it, such as "%20", is not taken for a place marker by a later arg().
QString HttpStub::url(const QString &path) const
{
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(m_peer.port())
        .arg(path);
}

QString HttpStub::caFile() const
{
    return m_dir.filePath(QStringLiteral("cert.pem"));
}

QByteArray HttpStub::rawReceived() const
{
    QFile f(m_dir.filePath(QStringLiteral("raw.log")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray out;
    // Each line is base64 with its own padding, so the lines are decoded one by one and then
    // joined; the empty piece after the last line break adds nothing.
    for (const QByteArray &line : f.readAll().split('\n'))
        out += QByteArray::fromBase64(line);
    return out;
}

// One JSON object per line, in file order; an empty list when the log cannot be opened.
QList<HttpStub::Request> HttpStub::requests() const
{
    QFile f(m_dir.filePath(QStringLiteral("requests.log")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<Request> out;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        Request r;
        r.path = o.value(QStringLiteral("path")).toString();
        const QJsonObject headers = o.value(QStringLiteral("headers")).toObject();
        for (auto it = headers.begin(); it != headers.end(); ++it)
            r.headers.insert(it.key(), it.value().toString());
        r.body = o.value(QStringLiteral("body")).toString();
        r.rawBody = QByteArray::fromBase64(o.value(QStringLiteral("raw")).toString().toLatin1());
        out << r;
    }
    return out;
}

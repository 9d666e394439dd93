/*
 * Runs a scripted SMTP peer and reads back what it recorded. start() hands the peer its options
 * and the paths of two log files in the object's temporary folder; messages() and
 * authentications() parse those files, one JSON object a line. Nothing is cached: each call reads
 * its file again, so a later call can return more entries.
 */
#include "smtp_server.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// ZORVAN_SOURCE_DIR has to be a string literal, as it is joined to the path at compile time.
const QString kScript = QStringLiteral(ZORVAN_SOURCE_DIR "/tests/support/smtp_server.py");

QList<QJsonObject> lines(const QString &path)
{
    QFile f(path);
    // A log that does not exist yet reads as no entries, not as an error.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QJsonObject> out;
    // The newline ending the last line leaves an empty piece: "a\nb\n" splits into three. A line
    // that is not a JSON object still gives an entry, an empty one.
    for (const QByteArray &line : f.readAll().split('\n'))
        if (!line.isEmpty())
            out << QJsonDocument::fromJson(line).object();
    return out;
}

} // namespace

bool SmtpServer::start()
{
    // The options are copied here, so they must be set before start(); a later change does not
    // reach the running peer.
    const QJsonObject config{{QStringLiteral("messages"), m_dir.filePath(QStringLiteral("messages.log"))},
                             {QStringLiteral("events"), m_dir.filePath(QStringLiteral("events.log"))},
                             {QStringLiteral("starttls"), starttls},
                             {QStringLiteral("require_starttls"), requireStarttls},
                             {QStringLiteral("cert_dir"), m_dir.path()},
                             {QStringLiteral("user"), user},
                             {QStringLiteral("password"), password},
                             {QStringLiteral("refuse"), QJsonArray::fromStringList(refuse)}};
    return m_peer.start(kScript, QJsonDocument(config).toJson(QJsonDocument::Compact), QStringLiteral("SMTP server"));
}

QString SmtpServer::caFile() const
{
    // The same folder goes to the peer as cert_dir.
    return m_dir.filePath(QStringLiteral("cert.pem"));
}

QList<SmtpServer::Message> SmtpServer::messages() const
{
    QList<Message> out;
    for (const QJsonObject &o : lines(m_dir.filePath(QStringLiteral("messages.log")))) {
        Message m;
        m.from = o.value(QStringLiteral("from")).toString();
        for (const QJsonValue &v : o.value(QStringLiteral("to")).toArray())
            m.to << v.toString();
        const QJsonObject headers = o.value(QStringLiteral("headers")).toObject();
        for (auto it = headers.begin(); it != headers.end(); ++it)
            m.headers.insert(it.key(), it.value().toString());
        m.contentType = o.value(QStringLiteral("content_type")).toString();
        m.body = o.value(QStringLiteral("body")).toString();
        // A missing key reads as false, or as an empty string in the text fields.
        m.tls = o.value(QStringLiteral("tls")).toBool();
        m.charset = o.value(QStringLiteral("charset")).toString();
        for (const QJsonValue &v : o.value(QStringLiteral("attachments")).toArray()) {
            const QJsonObject a = v.toObject();
            // The bytes travel as base64 inside the JSON: "UERG" comes back as "PDF".
            m.attachments << Message::Attachment{a.value(QStringLiteral("content_type")).toString(),
                                                 a.value(QStringLiteral("filename")).toString(),
                                                 QByteArray::fromBase64(a.value(QStringLiteral("data")).toString().toLatin1())};
        }
        out << m;
    }
    return out;
}

QList<SmtpServer::Authentication> SmtpServer::authentications() const
{
    QList<Authentication> out;
    for (const QJsonObject &o : lines(m_dir.filePath(QStringLiteral("events.log"))))
        out << Authentication{o.value(QStringLiteral("auth")).toString(), o.value(QStringLiteral("ok")).toBool(),
                              o.value(QStringLiteral("tls")).toBool()};
    return out;
}

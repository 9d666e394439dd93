#pragma once
// One HTTP POST on libcurl, for the web services the system talks to. Each call opens its
// own connection and closes it; the connection and the whole call have time-outs, so a
// service that does not answer never holds the program for ever. HTTPS peers are checked
// against the system's certificates (SSL_CERT_FILE's file when set, as OpenSSL takes it). An answer is read up to a limit, so a service that
// never stops sending cannot fill the memory either.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The largest answer of a web service read when the caller gives no other limit.
inline constexpr qint64 kRespostaHttpMaxima = 16LL * 1024 * 1024;

struct HttpRequest
{
    QString url;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;   // name, value
    int connectTimeoutSeconds = 30;
    int timeoutSeconds = 120;
    // The largest answer read (the private setting web/max_answer_mb); a longer answer ends
    // the call with no answer and an error that says so.
    qint64 maxAnswerBytes = kRespostaHttpMaxima;
};

struct HttpResponse
{
    bool ok = false;        // the server answered (with any status)
    int status = 0;         // HTTP status of the answer
    QByteArray body;
    QString error;          // curl's text when there was no answer
};

HttpResponse httpPost(const HttpRequest &request);
// The same for a GET of the address (the body is not sent).
HttpResponse httpGet(const HttpRequest &request);

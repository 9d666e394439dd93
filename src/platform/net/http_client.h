#pragma once
// One HTTP POST on libcurl, for the web services the system talks to. Each call opens its
// own connection and closes it; the connection and the whole call have time-outs, so a
// service that does not answer never holds the program for ever. HTTPS peers are checked
// against the system's certificates.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

struct HttpRequest
{
    QString url;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;   // name, value
    int connectTimeoutSeconds = 30;
    int timeoutSeconds = 120;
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

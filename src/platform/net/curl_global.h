#pragma once
// libcurl's process-wide set-up, done once before the first handle of any client, and the
// steps the clients that talk to one configured server share.

#include "platform/text/control_chars.h"

#include <QByteArray>
#include <QString>

#include <curl/curl.h>

#include <mutex>

inline void iniciaCurl()
{
    static std::once_flag pronto;
    std::call_once(pronto, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Whether a configured host (a name or an IP address, already trimmed) can stand alone in a
// URL: no blank, control character, or character that would end the host part.
inline bool hostCurlValido(const QString &host)
{
    if (host.isEmpty())
        return false;
    for (const QChar c : host)
        if (c.isSpace() || c == u'/' || c == u'@' || c == u'?' || c == u'#' || temControle(QString(c)))
            return false;
    return true;
}

// A size limit in words: whole megabytes as "N MB", anything else in bytes.
inline QString textoTamanho(qint64 bytes)
{
    constexpr qint64 mega = 1024 * 1024;
    return bytes % mega == 0 ? QStringLiteral("%1 MB").arg(bytes / mega) : QStringLiteral("%1 bytes").arg(bytes);
}

// "<scheme>://host:port/", an IPv6 address in brackets.
inline QByteArray urlServidorCurl(const char *esquema, const QString &host, int porta)
{
    QByteArray h = host.toUtf8();
    if (host.contains(u':'))
        h = QByteArray("[") + h + QByteArray("]");
    return QByteArray(esquema) + "://" + h + ':' + QByteArray::number(porta) + '/';
}

// What every handle to a configured server starts with: the error text into `erro`, no
// signals, the one protocol allowed, and no proxy whatever the environment says.
inline void configuraHandleCurl(CURL *c, char *erro, const char *protocolo, long bitProtocolo)
{
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erro);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, protocolo);
    (void)bitProtocolo;
#else
    curl_easy_setopt(c, CURLOPT_PROTOCOLS, bitProtocolo);
    (void)protocolo;
#endif
    curl_easy_setopt(c, CURLOPT_PROXY, "");
}

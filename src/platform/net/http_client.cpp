/*
 * Runs one GET or POST on a fresh curl handle and turns the outcome into an HttpResponse. httpPost
 * and httpGet differ only in the flag they pass to httpExecuta, which sets the options, performs
 * the transfer and lets recebe append the body straight into the response through a Resposta. A
 * status such as 404 still gives ok, since ok means that an answer arrived whole; a curl failure
 * or an answer past the limit leaves ok false and fills the error.
 */
#include "platform/net/http_client.h"

#include "platform/net/curl_global.h"

#include <memory>

namespace {

// The answer as it arrives, up to its limit; past it curl is told to stop.
struct Resposta
{
    QByteArray *corpo = nullptr;
    qint64 limite = 0;
    bool excedeu = false;
};

size_t recebe(char *dados, size_t tamanho, size_t quantidade, void *usuario)
{
    auto *r = static_cast<Resposta *>(usuario);
    const size_t n = tamanho * quantidade;
    // Checked before the append, so the body never grows past the limit: with a limit of 100 and
    // 90 bytes held, a piece of 10 is taken and one of 11 is not. Returning 0 makes curl end the
    // transfer with a write error, and excedeu tells httpExecuta the real cause.
    if (r->corpo->size() + qint64(n) > r->limite) {
        r->excedeu = true;
        return 0;
    }
    r->corpo->append(dados, qsizetype(n));
    return n;
}

struct LiberaCurl
{
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};

struct LiberaLista
{
    void operator()(curl_slist *lista) const { curl_slist_free_all(lista); }
};

} // namespace

namespace {

HttpResponse httpExecuta(const HttpRequest &request, bool post)
{
    iniciaCurl();
    HttpResponse response;
    const std::unique_ptr<CURL, LiberaCurl> curl(curl_easy_init());
    if (!curl) {
        response.error = QStringLiteral("curl não iniciou");
        return response;
    }
    std::unique_ptr<curl_slist, LiberaLista> headers;
    for (const auto &[name, value] : request.headers) {
        const QByteArray line = name + ": " + value;
        // The list's ownership passes through curl_slist_append and back; curl copies the text, so
        // line may die at each turn.
        headers.reset(curl_slist_append(headers.release(), line.constData()));
    }
    const QByteArray url = request.url.toUtf8();
    char erro[CURL_ERROR_SIZE] = {};
    CURL *c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // curl's own bundle would hide the certificates the system names for OpenSSL.
    const QByteArray ca = qgetenv("SSL_CERT_FILE");
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    if (post) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // curl keeps this pointer without copying, so the caller's body must stay unchanged until
        // the transfer ends. The size is given apart because a body may hold zero bytes.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    } else {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(request.connectTimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(request.timeoutSeconds));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    const qint64 limite = request.maxAnswerBytes;
    Resposta recebida{&response.body, limite};
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, recebe);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &recebida);
    // An answer that announces its length is refused before any of it is read.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limite));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erro);
    const CURLcode code = curl_easy_perform(c);
    // Tested before the general failure, which would report only a write error. excedeu covers an
    // answer that did not announce its length.
    if (recebida.excedeu || code == CURLE_FILESIZE_EXCEEDED) {
        response.body.clear();
        response.error = QStringLiteral("a resposta passou de %1, o tamanho máximo (web/max_answer_mb ou "
                                        "ZORVAN_HTTP_MAX_ANSWER_MB)")
                             .arg(textoTamanho(limite));
        return response;
    }
    if (code != CURLE_OK) {
        response.error = QString::fromUtf8(erro[0] ? erro : curl_easy_strerror(code));
        return response;
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    response.ok = true;
    response.status = int(status);
    return response;
}

} // namespace

HttpResponse httpPost(const HttpRequest &request)
{
    return httpExecuta(request, true);
}

HttpResponse httpGet(const HttpRequest &request)
{
    return httpExecuta(request, false);
}

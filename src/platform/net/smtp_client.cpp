/*
 * Sends e-mail over one SMTP connection that logon() opens and send() uses again. logon() sets up
 * a curl handle inside an Estado, connects and authenticates, and keeps that Estado in m_estado;
 * send() checks the message, has fgMontaMensagemSmtp write it as MIME text and feeds it to curl
 * through le. Meanwhile observa notes the server's replies in a Conversa, from which resultado
 * fills the SmtpResult. Without a kept Estado send() fails at once, and logoff() or a new logon()
 * drops the old one.
 */
#include "platform/net/smtp_client.h"

#include "platform/net/curl_global.h"
#include "platform/text/control_chars.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUuid>

#include <curl/curl.h>

#include <cstring>

namespace {

// What went over the connection: the server's last reply line and whether it accepted an
// authentication (235 after AUTH). Commands are watched by their verb only: what follows
// AUTH is the password.
struct Conversa
{
    QByteArray ultimaResposta;
    QByteArray ultimaRecusa;            // the last 4xx or 5xx reply: curl may say QUIT after it
    bool autenticando = false;
    bool autenticado = false;

    // Leaves autenticado as it is: the login belongs to the connection, not to one transfer.
    void recomeca()
    {
        ultimaResposta.clear();
        ultimaRecusa.clear();
        autenticando = false;
    }
};

int observa(CURL *, curl_infotype tipo, char *dados, size_t tamanho, void *usuario)
{
    auto *c = static_cast<Conversa *>(usuario);
    if (tipo == CURLINFO_HEADER_OUT) {
        const QByteArray linha = QByteArray(dados, qsizetype(tamanho)).trimmed().toUpper();
        if (linha.startsWith("AUTH ") || linha == "AUTH")
            c->autenticando = true;
    } else if (tipo == CURLINFO_HEADER_IN) {
        const QByteArray linha = QByteArray(dados, qsizetype(tamanho)).trimmed();
        if (linha.isEmpty())
            return 0;
        c->ultimaResposta = linha;
        if (linha.startsWith('4') || linha.startsWith('5'))
            c->ultimaRecusa = linha;
        // The flag outlasts the 334 replies of a login in several steps and drops at the 235. A
        // 235 with no AUTH before it does not count.
        if (c->autenticando && linha.startsWith("235")) {
            c->autenticado = true;
            c->autenticando = false;
        }
    }
    return 0;
}

struct Leitura
{
    QByteArray dados;
    qsizetype posicao = 0;
};

// Hands curl the next piece, never more than its buffer holds: a message of 100000 bytes with a
// buffer of 65536 goes as 65536, then 34464, then 0, which curl takes as the end.
size_t le(char *destino, size_t tamanho, size_t quantidade, void *usuario)
{
    auto *l = static_cast<Leitura *>(usuario);
    const size_t resta = size_t(l->dados.size() - l->posicao);
    const size_t n = std::min(resta, tamanho * quantidade);
    std::memcpy(destino, l->dados.constData() + l->posicao, n);
    l->posicao += qsizetype(n);
    return n;
}

SmtpResult falha(int codigo, const QString &erro, const QByteArray &resposta = {})
{
    SmtpResult r;
    r.curlCode = codigo;
    r.error = erro;
    r.serverReply = QString::fromUtf8(resposta);
    return r;
}

// Checks the shape only: one @ with something on both sides, so "a@b" passes while "a@b@c" and
// "Ana <a@b>" do not. The pattern alone would let a final line feed through, because $ also
// matches before it; temControle looks for control characters first.
bool enderecoValido(const QString &e)
{
    static const QRegularExpression forma(QStringLiteral("^[^\\s@<>,;:\"()\\[\\]\\\\]+@[^\\s@<>,;:\"()\\[\\]\\\\]+$"));
    return !temControle(e) && forma.match(e).hasMatch();
}

// Control characters count as not ASCII, so a text with a tab is sent encoded. An empty text is
// ASCII.
bool soAscii(const QString &t)
{
    for (const QChar c : t)
        if (c.unicode() > 0x7e || c.unicode() < 0x20)
            return false;
    return true;
}

// The text as itself when it is plain ASCII, else as encoded words of at most 45 bytes of
// UTF-8 each (never splitting a character).
QByteArray textoCabecalho(const QString &texto)
{
    if (soAscii(texto))
        return texto.toLatin1();
    QByteArrayList palavras;
    QByteArray atual;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        QString letra(texto.at(i));
        // Both halves of a surrogate pair are converted together; a half alone has no valid UTF-8
        // form.
        if (texto.at(i).isHighSurrogate() && i + 1 < texto.size())
            letra += texto.at(++i);
        const QByteArray bytes = letra.toUtf8();
        // 45 bytes make 60 characters of base64, and the 12 around them bring a word to 72, under
        // the 75 that an encoded word may have. With 44 bytes held, a two-byte "ã" would make 46,
        // so it starts the next word.
        if (atual.size() + bytes.size() > 45) {
            palavras << atual;
            atual.clear();
        }
        atual += bytes;
    }
    if (!atual.isEmpty())
        palavras << atual;
    QByteArray saida;
    for (const QByteArray &p : palavras) {
        // The words are folded onto lines of their own; readers drop the white space between
        // neighbouring encoded words, so the text joins up again.
        if (!saida.isEmpty())
            saida += "\r\n ";
        saida += "=?UTF-8?B?" + p.toBase64() + "?=";
    }
    return saida;
}

// A display name as a quoted string when it is ASCII (quotes and backslashes escaped).
QByteArray nomeCabecalho(const QString &nome)
{
    // Not quoted, because readers do not decode an encoded word inside a quoted string.
    if (!soAscii(nome))
        return textoCabecalho(nome);
    QByteArray q = nome.toLatin1();
    // Backslashes go first: the other way round, the backslash put before a quote would itself be
    // doubled, and the quote would end the string early.
    q.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + q + '"';
}

QByteArray dataCabecalho(const QDateTime &quando)
{
    const QDateTime d = quando.isValid() ? quando : QDateTime::currentDateTime();
    // The sign is written apart and the digits come from the absolute value: -10800 seconds are
    // -180 minutes and give "-0300", while 19800 seconds give "+0530". An invalid date is replaced
    // by the present time, and the C locale keeps the day and month names in English, as mail
    // headers require.
    const int minutos = d.offsetFromUtc() / 60;
    const int absoluto = std::abs(minutos);
    const QString zona = QLatin1String(minutos < 0 ? "-" : "+")
                         + QStringLiteral("%1%2").arg(absoluto / 60, 2, 10, QLatin1Char('0')).arg(absoluto % 60, 2, 10, QLatin1Char('0'));
    return (QLocale::c().toString(d, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")) + u' ' + zona).toLatin1();
}


bool cabeEmLatin1(const QString &t)
{
    for (const QChar c : t)
        if (c.unicode() > 0xff)
            return false;
    return true;
}

// Base64 in lines of 76 characters, each ended by CR LF.
QByteArray linhasBase64(const QByteArray &dados)
{
    const QByteArray b = dados.toBase64();
    QByteArray saida;
    // 100 bytes make 136 characters, written as one line of 76 and one of 60. Empty data gives no
    // line at all.
    for (qsizetype i = 0; i < b.size(); i += 76)
        saida += b.mid(i, 76) + "\r\n";
    return saida;
}

// A file name parameter: quoted when it is plain ASCII, else in the form of RFC 2231
// (UTF-8, percent-encoded), which mail readers turn back into the name.
QByteArray parametroNomeArquivo(const char *parametro, const QString &nome)
{
    // A quote or a backslash sends even an ASCII name to the encoded form, so nothing needs
    // escaping here. "relação.pdf" becomes name*=UTF-8''rela%C3%A7%C3%A3o.pdf.
    if (soAscii(nome) && !nome.contains(u'"') && !nome.contains(u'\\'))
        return QByteArray(parametro) + "=\"" + nome.toLatin1() + '"';
    return QByteArray(parametro) + "*=UTF-8''" + nome.toUtf8().toPercentEncoding();
}

// A content type as "type/subtype" of token characters, nothing else.
bool tipoConteudoValido(const QByteArray &tipo)
{
    static const QRegularExpression forma(QStringLiteral("^[A-Za-z0-9!#$&^_.+-]+/[A-Za-z0-9!#$&^_.+-]+$"));
    // Empty passes because fgMontaMensagemSmtp puts application/octet-stream in its place. A type
    // with parameters, such as "text/plain; charset=UTF-8", is refused.
    return tipo.isEmpty() || forma.match(QString::fromLatin1(tipo)).hasMatch();
}

} // namespace

// All that one connection needs for its lifetime. The curl handle holds pointers to erro, conversa
// and destinatarios, so an Estado must stay at one address: it lives on the heap and only its
// unique_ptr moves.
struct SmtpSession::Estado
{
    CURL *curl = nullptr;
    curl_slist *destinatarios = nullptr;
    char erro[CURL_ERROR_SIZE] = {};
    Conversa conversa;
    QByteArray url, usuario, senha, ca, remetente;

    ~Estado()
    {
        // The handle goes first, since closing it may still talk to the server, and so reach
        // conversa, and since it points to the recipient list.
        if (curl)
            curl_easy_cleanup(curl);
        if (destinatarios)
            curl_slist_free_all(destinatarios);
    }

    CURLcode executa()
    {
        // The handle serves many transfers; without this, the refusal of one message could be
        // reported as the reason for the failure of a later one.
        erro[0] = 0;
        conversa.recomeca();
        return curl_easy_perform(curl);
    }

    SmtpResult resultado(CURLcode codigo) const
    {
        if (codigo == CURLE_OK) {
            SmtpResult ok;
            ok.ok = true;
            ok.serverReply = QString::fromUtf8(conversa.ultimaResposta);
            return ok;
        }
        // The refusal is preferred to the last reply: after "550 ..." and then a "221 ..." to the
        // QUIT, the result carries the 550. curl's general text stands in when it left no detail
        // in erro.
        SmtpResult r = falha(int(codigo), QString::fromUtf8(erro[0] ? erro : curl_easy_strerror(codigo)),
                             conversa.ultimaRecusa.isEmpty() ? conversa.ultimaResposta : conversa.ultimaRecusa);
        r.loginRefused = codigo == CURLE_LOGIN_DENIED;
        return r;
    }
};

QString SmtpResult::message() const
{
    const bool recusa = serverReply.startsWith(u'4') || serverReply.startsWith(u'5');
    // The reply is added only when it is a refusal that curl's text does not already quote.
    if (!recusa || error.contains(serverReply))
        return error;
    return error + QStringLiteral(" (") + semControles(serverReply) + u')';
}

QStringList fgSeparaEnderecosEmail(const QString &texto)
{
    QStringList enderecos;
    for (const QString &parte : texto.split(QRegularExpression(QStringLiteral("[,;]"))))
        if (!parte.trimmed().isEmpty())
            enderecos << parte.trimmed();
    return enderecos;
}

QByteArray fgMontaMensagemSmtp(const SmtpMessage &m)
{
    QByteArray dominio = m.fromAddress.section(u'@', 1).toLatin1();
    if (dominio.isEmpty())
        dominio = "localhost";
    QByteArray para;
    for (const QString &e : m.to)
        para += (para.isEmpty() ? "" : ", ") + e.toUtf8();
    QByteArray de = m.fromAddress.toUtf8();
    if (!m.fromName.isEmpty())
        de = nomeCabecalho(m.fromName) + " <" + de + '>';

    QByteArray saida;
    saida += "Date: " + dataCabecalho(m.date) + "\r\n";
    saida += "From: " + de + "\r\n";
    saida += "To: " + para + "\r\n";
    saida += "Subject: " + textoCabecalho(m.subject) + "\r\n";
    saida += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@' + dominio + ">\r\n";
    saida += "MIME-Version: 1.0\r\n";

    QByteArray tipoTexto = "text/html; charset=UTF-8";
    QByteArray texto = m.htmlBody.toUtf8();
    // The HTML body wins when both are given; the plain one is used only when there is no HTML.
    // With both empty, the message carries an empty HTML text.
    if (m.htmlBody.isEmpty() && !m.plainBody.isEmpty()) {
        // ISO-8859-1 is kept only when every character fits: "ação" does, but "€ 10" goes as
        // UTF-8, because toLatin1 would lose the euro sign.
        const bool latin1 = m.charset.compare("ISO-8859-1", Qt::CaseInsensitive) == 0 && cabeEmLatin1(m.plainBody);
        tipoTexto = "text/plain; charset=" + QByteArray(latin1 ? "ISO-8859-1" : "UTF-8");
        texto = latin1 ? m.plainBody.toLatin1() : m.plainBody.toUtf8();
    }
    if (m.attachments.isEmpty()) {
        saida += "Content-Type: " + tipoTexto + "\r\n";
        saida += "Content-Transfer-Encoding: base64\r\n\r\n";
        saida += linhasBase64(texto);
        return saida;
    }

    // The underscores in the boundary are not in the base64 alphabet, so no line of a part's
    // encoded content can be mistaken for it.
    const QByteArray fronteira = "=_parte_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    saida += "Content-Type: multipart/mixed; boundary=\"" + fronteira + "\"\r\n\r\n";
    saida += "--" + fronteira + "\r\n";
    saida += "Content-Type: " + tipoTexto + "\r\n";
    saida += "Content-Transfer-Encoding: base64\r\n\r\n";
    saida += linhasBase64(texto);
    for (const SmtpAttachment &a : m.attachments) {
        const QByteArray tipo = a.contentType.isEmpty() ? QByteArray("application/octet-stream") : a.contentType;
        saida += "--" + fronteira + "\r\n";
        saida += "Content-Type: " + tipo + "; " + parametroNomeArquivo("name", a.fileName) + "\r\n";
        saida += "Content-Transfer-Encoding: base64\r\n";
        saida += "Content-Disposition: attachment; " + parametroNomeArquivo("filename", a.fileName) + "\r\n\r\n";
        saida += linhasBase64(a.data);
    }
    // The two hyphens after the boundary mark the end of the last part.
    saida += "--" + fronteira + "--\r\n";
    return saida;
}

SmtpSession::SmtpSession(SmtpSettings settings) : m_settings(std::move(settings)) {}

SmtpSession::~SmtpSession() = default;

SmtpResult SmtpSession::logon()
{
    iniciaCurl();
    // The old session is dropped before the new settings are checked, so a logon that fails at any
    // point below never leaves the earlier connection in use.
    logoff();
    const QString host = m_settings.host.trimmed();
    if (host.isEmpty())
        return falha(CURLE_URL_MALFORMAT, QStringLiteral("servidor de e-mail não configurado"));
    if (!hostCurlValido(host))
        return falha(CURLE_URL_MALFORMAT, QStringLiteral("endereço do servidor de e-mail inválido: ") + semControles(host));
    if (temControle(m_settings.user) || temControle(m_settings.password))
        return falha(CURLE_LOGIN_DENIED, QStringLiteral("o usuário ou a senha do e-mail tem um caractere de controle"));

    auto e = std::make_unique<Estado>();
    e->curl = curl_easy_init();
    if (!e->curl)
        return falha(CURLE_FAILED_INIT, QString::fromUtf8(curl_easy_strerror(CURLE_FAILED_INIT)));
    e->url = urlServidorCurl("smtp", host, m_settings.port);
    e->usuario = m_settings.user.toUtf8();
    e->senha = m_settings.password.toUtf8();
    e->ca = m_settings.caFile.toUtf8();

    CURL *c = e->curl;
    configuraHandleCurl(c, e->erro, "smtp", long(CURLPROTO_SMTP));
    curl_easy_setopt(c, CURLOPT_URL, e->url.constData());
    if (!m_settings.user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, e->usuario.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, e->senha.constData());
    }
    // TLS asked is TLS required, and so is TLS for a password that may not go in clear: no
    // STARTTLS ends the logon before the authentication. Otherwise STARTTLS when offered.
    // Either way a certificate that does not check out ends the logon.
    const bool senhaSoComTls = !m_settings.user.isEmpty() && !m_settings.allowPlainLogin;
    // A user with allowPlainLogin off requires TLS even when startTls is off; with no user and
    // startTls off, TLS is only tried.
    const bool exigeTls = m_settings.startTls || senhaSoComTls;
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(exigeTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!e->ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, e->ca.constData());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(m_settings.connectTimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(m_settings.replyTimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);                 // only to feed observa(); nothing is printed
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, observa);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &e->conversa);

    // Connection, EHLO, STARTTLS, AUTH, then a NOOP: the connection stays in the handle.
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "NOOP");
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    const CURLcode rc = e->executa();
    // The NOOP and NOBODY settings would stay in the handle, and send() uses the same handle to
    // upload a message, so both are undone.
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
    SmtpResult r = e->resultado(rc);
    if (rc == CURLE_USE_SSL_FAILED)
        r.error = m_settings.startTls
                      ? QStringLiteral("o servidor de e-mail não oferece STARTTLS, exigido para esta conta; nada foi enviado")
                      : QStringLiteral("o servidor de e-mail não oferece STARTTLS e a senha não é enviada sem criptografia; "
                                       "nada foi enviado (para aceitar, ligue mail/allow_plain_login nas configurações "
                                       "privadas)");
    // Taken from the server's 235 and not from rc, since a connection without a user also succeeds
    // but authenticates nobody.
    m_authenticated = e->conversa.autenticado;
    // A refused authentication still leaves a session, which sends without authenticating
    // (a relay may take the messages; otherwise each fails as the server says), so the
    // password is not tried again message after message.
    if (rc == CURLE_LOGIN_DENIED) {
        curl_easy_setopt(c, CURLOPT_USERNAME, nullptr);
        curl_easy_setopt(c, CURLOPT_PASSWORD, nullptr);
    }
    // After any other failure e is destroyed on return and send() finds no session. After a
    // refused login the session is kept while m_loggedOn stays false, so m_loggedOn does not tell
    // whether send() can be tried.
    if (rc == CURLE_OK || rc == CURLE_LOGIN_DENIED)
        m_estado = std::move(e);
    m_loggedOn = rc == CURLE_OK;
    return r;
}

SmtpResult SmtpSession::send(const SmtpMessage &message)
{
    if (!m_estado)
        return falha(CURLE_SEND_ERROR, QStringLiteral("não há conexão com o servidor de e-mail"));
    if (message.to.isEmpty())
        return falha(CURLE_SEND_ERROR, QStringLiteral("mensagem sem destinatário"));
    // One bad address refuses the message for all recipients before anything is sent.
    for (const QString &d : message.to)
        if (!enderecoValido(d))
            return falha(CURLE_SEND_ERROR, QStringLiteral("endereço de e-mail inválido: ") + semControles(d));
    if (!enderecoValido(message.fromAddress))
        return falha(CURLE_SEND_ERROR, QStringLiteral("endereço do remetente inválido: ") + semControles(message.fromAddress));
    if (temControle(message.subject) || temControle(message.fromName))
        return falha(CURLE_SEND_ERROR, QStringLiteral("o assunto ou o nome do remetente tem uma quebra de linha"));
    for (const SmtpAttachment &a : message.attachments)
        if (a.fileName.trimmed().isEmpty() || temControle(a.fileName) || !tipoConteudoValido(a.contentType))
            return falha(CURLE_SEND_ERROR, QStringLiteral("anexo com nome ou tipo inválido: ") + semControles(a.fileName));

    Estado &e = *m_estado;
    CURL *c = e.curl;
    // The previous list is freed only now because curl does not copy it: the handle went on
    // pointing to it until this message sets its own.
    if (e.destinatarios)
        curl_slist_free_all(e.destinatarios);
    e.destinatarios = nullptr;
    for (const QString &d : message.to)
        e.destinatarios = curl_slist_append(e.destinatarios, QByteArray('<' + d.toUtf8() + '>').constData());
    e.remetente = '<' + message.fromAddress.toUtf8() + '>';
    Leitura leitura{fgMontaMensagemSmtp(message), 0};
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, e.remetente.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, e.destinatarios);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, le);
    curl_easy_setopt(c, CURLOPT_READDATA, &leitura);
    // Knowing the size beforehand, curl can announce it with the sender to a server that supports
    // SIZE.
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(leitura.dados.size()));
    const CURLcode rc = e.executa();
    curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
    // leitura ends with this call, so the handle must not keep its address.
    curl_easy_setopt(c, CURLOPT_READDATA, nullptr);
    // The session stays whatever the outcome, so the next message can be tried; curl connects
    // again if the connection was lost.
    return e.resultado(rc);
}

void SmtpSession::logoff()
{
    // Destroying the Estado closes the connection; with no session this does nothing.
    m_estado.reset();
    m_loggedOn = false;
    m_authenticated = false;
}

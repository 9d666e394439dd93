#include "platform/net/ftp_client.h"

#include "platform/net/curl_global.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <curl/curl.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// What went over the control connection: the verb of the last command sent (never its
// argument: the one after PASS is the password) and the server's last reply line.
struct Controle
{
    QByteArray ultimoComando;
    QByteArray ultimaResposta;
};

int observa(CURL *, curl_infotype tipo, char *dados, size_t tamanho, void *usuario)
{
    auto *c = static_cast<Controle *>(usuario);
    if (tipo == CURLINFO_HEADER_OUT) {
        const QByteArray linha = QByteArray(dados, qsizetype(tamanho)).trimmed();
        const qsizetype espaco = linha.indexOf(' ');
        c->ultimoComando = (espaco < 0 ? linha : linha.left(espaco)).toUpper();
    } else if (tipo == CURLINFO_HEADER_IN) {
        const QByteArray linha = QByteArray(dados, qsizetype(tamanho)).trimmed();
        if (!linha.isEmpty())
            c->ultimaResposta = linha;
    }
    return 0;
}

// The step a failure belongs to, from the last command sent on the connection.
FtpStage etapaDoComando(const QByteArray &comando)
{
    if (comando.isEmpty() || comando == "USER" || comando == "PASS" || comando == "ACCT" || comando == "PWD")
        return FtpStage::Connect;
    if (comando == "CWD")
        return FtpStage::ChangeDir;
    if (comando == "TYPE")
        return FtpStage::Transfer;
    // EPSV/PASV, the ignored DELE, STOR and the data connection: all part of the store.
    return FtpStage::Store;
}

bool temControle(const QString &texto)
{
    for (const QChar c : texto)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

struct FechaArquivo
{
    void operator()(std::FILE *f) const { std::fclose(f); }
};

struct Sessao
{
    Sessao() : curl(curl_easy_init()) {}
    // Ends the connection (QUIT) with the handle.
    ~Sessao()
    {
        if (curl)
            curl_easy_cleanup(curl);
        if (preQuote)
            curl_slist_free_all(preQuote);
    }
    Sessao(const Sessao &) = delete;
    Sessao &operator=(const Sessao &) = delete;

    CURL *curl;
    curl_slist *preQuote = nullptr;
    char erro[CURL_ERROR_SIZE] = {};
    Controle controle;
};

FtpResult falha(FtpStage etapa, int codigo, const QString &erro, const QByteArray &resposta = {})
{
    FtpResult r;
    r.stage = etapa;
    r.curlCode = codigo;
    r.error = erro;
    r.serverReply = QString::fromUtf8(resposta);
    return r;
}

FtpResult falhaCurl(Sessao &s, FtpStage etapa, CURLcode codigo)
{
    const QString texto = s.erro[0] ? QString::fromUtf8(s.erro) : QString::fromUtf8(curl_easy_strerror(codigo));
    return falha(etapa, int(codigo), texto, s.controle.ultimaResposta);
}

} // namespace

QString FtpResult::message() const
{
    const bool recusa = serverReply.startsWith(u'4') || serverReply.startsWith(u'5');
    if (!recusa || serverReply.isEmpty() || error.contains(serverReply))
        return error;
    return error + QStringLiteral(" (") + serverReply + u')';
}

FtpClient::FtpClient(FtpSettings settings) : m_settings(std::move(settings)) {}

FtpResult FtpClient::upload(const FtpUpload &job) const
{
    iniciaCurl();
    const QString host = m_settings.host.trimmed();
    if (host.isEmpty())
        return falha(FtpStage::Connect, CURLE_URL_MALFORMAT, QStringLiteral("servidor FTP não configurado"));
    for (const QChar c : host)
        if (c.isSpace() || c == u'/' || c == u'@' || c == u'?' || c == u'#' || c.unicode() < 0x20)
            return falha(FtpStage::Connect, CURLE_URL_MALFORMAT,
                         QStringLiteral("endereço do servidor FTP inválido: ") + host);

    Sessao s;
    if (!s.curl)
        return falha(FtpStage::Connect, CURLE_FAILED_INIT, QString::fromUtf8(curl_easy_strerror(CURLE_FAILED_INIT)));

    QByteArray hostUrl = host.toUtf8();
    if (host.contains(u':'))                                  // an IPv6 address
        hostUrl = QByteArray("[") + hostUrl + QByteArray("]");
    const QByteArray base = "ftp://" + hostUrl + ':' + QByteArray::number(m_settings.port) + '/';
    const QByteArray user = m_settings.user.toUtf8();
    const QByteArray password = m_settings.password.toUtf8();

    CURL *c = s.curl;
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, s.erro);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
#else
    curl_easy_setopt(c, CURLOPT_PROTOCOLS, long(CURLPROTO_FTP));
#endif
    curl_easy_setopt(c, CURLOPT_PROXY, "");                   // no proxy, whatever the environment says
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(m_settings.connectTimeoutSeconds));
    // No read time-out: the largest wait curl accepts for a reply stands in for "none".
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(INT_MAX / 1000));
    curl_easy_setopt(c, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 1L);            // passive (EPSV, then PASV)
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);            // type I
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_NONE));
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);                 // only to feed observa(); nothing is printed
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, observa);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &s.controle);

    // 1. Connect and log in; the connection stays open in the handle for the transfer.
    curl_easy_setopt(c, CURLOPT_URL, base.constData());
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK)
        return falhaCurl(s, FtpStage::Connect, rc);

    // 2. The local file.
    const QFileInfo local(job.localPath);
    if (!local.exists() || local.isDir())
        return falha(FtpStage::LocalFile, 0, QStringLiteral("arquivo não encontrado: ") + job.localPath);
    std::unique_ptr<std::FILE, FechaArquivo> arquivo(std::fopen(QFile::encodeName(job.localPath).constData(), "rb"));
    if (!arquivo)
        return falha(FtpStage::Store, 0, QString::fromLocal8Bit(std::strerror(errno)));
    if (job.remoteName.isEmpty() || job.remoteName.contains(u'/') || temControle(job.remoteName))
        return falha(FtpStage::Store, CURLE_URL_MALFORMAT, QStringLiteral("nome de arquivo remoto inválido: ") + job.remoteName);
    if (temControle(job.remoteDir))
        return falha(FtpStage::ChangeDir, CURLE_URL_MALFORMAT, QStringLiteral("diretório remoto inválido: ") + job.remoteDir);

    // 3. One CWD to the directory (curl decodes the whole directory part and sends it as
    // one path), TYPE I, the delete whose failure is ignored ("*"), then STOR.
    QByteArray url = base;
    if (!job.remoteDir.isEmpty())
        url += QUrl::toPercentEncoding(job.remoteDir) + '/';
    url += QUrl::toPercentEncoding(job.remoteName);
    if (job.deleteFirst)
        s.preQuote = curl_slist_append(nullptr, QByteArray("*DELE " + job.remoteName.toUtf8()).constData());
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_APPEND, 0L);
    curl_easy_setopt(c, CURLOPT_PREQUOTE, s.preQuote);
    curl_easy_setopt(c, CURLOPT_READDATA, arquivo.get());
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(local.size()));
    s.erro[0] = 0;
    s.controle.ultimoComando.clear();
    s.controle.ultimaResposta.clear();
    rc = curl_easy_perform(c);
    if (rc != CURLE_OK)
        return falhaCurl(s, etapaDoComando(s.controle.ultimoComando), rc);
    if (std::ferror(arquivo.get()))
        return falha(FtpStage::Store, CURLE_READ_ERROR, QString::fromLocal8Bit(std::strerror(EIO)));

    FtpResult ok;
    ok.ok = true;
    ok.serverReply = QString::fromUtf8(s.controle.ultimaResposta);
    return ok;
}

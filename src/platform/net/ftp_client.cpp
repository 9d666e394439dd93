#include "platform/net/ftp_client.h"

#include "platform/net/curl_global.h"
#include "platform/text/control_chars.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUrl>

#include <curl/curl.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

namespace {

using Relogio = std::chrono::steady_clock;

// What went over the control connection: the verb of the last command sent (never its
// argument: the one after PASS is the password), the server's last reply line, and the
// times that tell a server that stopped answering or a transfer that stopped moving.
struct Controle
{
    QByteArray ultimoComando;
    QByteArray ultimaResposta;
    bool esperandoResposta = false;     // a command went out and its reply did not come yet
    Relogio::time_point ultimaAtividade = Relogio::now();
    curl_off_t enviados = 0;
    curl_off_t recebidos = 0;
    int limiteParadaSegundos = 60;
    bool parada = false;                // the watch below ended the transfer
    bool servidorFalou = false;         // a reply of the FTP server came (its greeting at least)
    bool proxyConcedeu = false;         // the proxy opened the way to the server

    void recomeca()
    {
        ultimoComando.clear();
        ultimaResposta.clear();
        esperandoResposta = false;
        ultimaAtividade = Relogio::now();
        parada = false;
        servidorFalou = false;
        proxyConcedeu = false;
    }
};

int observa(CURL *, curl_infotype tipo, char *dados, size_t tamanho, void *usuario)
{
    auto *c = static_cast<Controle *>(usuario);
    if (tipo == CURLINFO_HEADER_OUT) {
        const QByteArray linha = QByteArray(dados, qsizetype(tamanho)).trimmed();
        const qsizetype espaco = linha.indexOf(' ');
        c->ultimoComando = (espaco < 0 ? linha : linha.left(espaco)).toUpper();
        c->esperandoResposta = true;
        c->ultimaAtividade = Relogio::now();
    } else if (tipo == CURLINFO_HEADER_IN) {
        const QByteArray linha = QByteArray(dados, qsizetype(tamanho)).trimmed();
        if (!linha.isEmpty())
            c->ultimaResposta = linha;
        // An FTP reply begins with its three digits; an HTTP proxy's answer with "HTTP/".
        if (linha.size() >= 3 && std::isdigit(uchar(linha[0])) && std::isdigit(uchar(linha[1]))
            && std::isdigit(uchar(linha[2])))
            c->servidorFalou = true;
        c->esperandoResposta = false;
        c->ultimaAtividade = Relogio::now();
    } else if (tipo == CURLINFO_TEXT) {
        const QByteArray linha(dados, qsizetype(tamanho));
        if (linha.startsWith("SOCKS5 request granted") || linha.startsWith("CONNECT tunnel established"))
            c->proxyConcedeu = true;
    }
    return 0;
}

// Called by curl about once a second while it waits: curl's own limits cover each reply
// (CURLOPT_SERVER_RESPONSE_TIMEOUT) and the data connection (low speed), but not the wait
// for the end of a transfer, which this limit bounds as a transfer that moves no byte.
int vigia(void *usuario, curl_off_t, curl_off_t recebidos, curl_off_t, curl_off_t enviados)
{
    auto *c = static_cast<Controle *>(usuario);
    const auto agora = Relogio::now();
    if (enviados != c->enviados || recebidos != c->recebidos) {
        c->enviados = enviados;
        c->recebidos = recebidos;
        c->ultimaAtividade = agora;
        return 0;
    }
    if (!c->esperandoResposta && agora - c->ultimaAtividade > std::chrono::seconds(c->limiteParadaSegundos)) {
        c->parada = true;
        return 1;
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
    if (comando == "TYPE" || comando == "ALLO")
        return FtpStage::Transfer;
    // EPSV/PASV, STOR and the data connection, SIZE, RNFR, RNTO, DELE: all part of the store.
    return FtpStage::Store;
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
        if (comandos)
            curl_slist_free_all(comandos);
    }
    Sessao(const Sessao &) = delete;
    Sessao &operator=(const Sessao &) = delete;

    // Commands sent after the change of directory, before the transfer (or alone when
    // there is none); an argument is never logged.
    void preComandos(const QList<QByteArray> &lista)
    {
        curl_easy_setopt(curl, CURLOPT_PREQUOTE, nullptr);
        if (comandos)
            curl_slist_free_all(comandos);
        comandos = nullptr;
        for (const QByteArray &c : lista)
            comandos = curl_slist_append(comandos, c.constData());
        curl_easy_setopt(curl, CURLOPT_PREQUOTE, comandos);
    }

    CURLcode executa()
    {
        erro[0] = 0;
        controle.recomeca();
        return curl_easy_perform(curl);
    }

    CURL *curl;
    curl_slist *comandos = nullptr;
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

FtpResult falhaCurl(Sessao &s, FtpStage etapa, CURLcode codigo, const FtpSettings &config)
{
    QString texto = s.erro[0] ? QString::fromUtf8(s.erro) : QString::fromUtf8(curl_easy_strerror(codigo));
    // A proxy that took the connection and then said nothing: neither it opened the way nor
    // did the server greet through it. Said as such, not as a stalled transfer.
    const bool esperou = s.controle.parada || codigo == CURLE_OPERATION_TIMEDOUT;
    if (esperou && etapa == FtpStage::Connect && !config.proxyHost.trimmed().isEmpty() && !s.controle.servidorFalou
        && !s.controle.proxyConcedeu) {
        const int segundos = s.controle.parada ? config.stallTimeoutSeconds : config.connectTimeoutSeconds;
        texto = QStringLiteral("o proxy %1 %2:%3 não respondeu em %4 s")
                    .arg(config.proxyType == FtpProxyType::Socks5 ? QStringLiteral("SOCKS5") : QStringLiteral("HTTP"),
                         config.proxyHost.trimmed())
                    .arg(config.proxyPort)
                    .arg(segundos);
        return falha(etapa, CURLE_OPERATION_TIMEDOUT, texto, s.controle.ultimaResposta);
    }
    // The time-outs in words of their own: curl's texts name none of the settings.
    if (s.controle.parada || (codigo == CURLE_OPERATION_TIMEDOUT && etapa != FtpStage::Connect)) {
        if (s.controle.esperandoResposta && !s.controle.parada)
            texto = QStringLiteral("o servidor FTP não respondeu ao comando %1 em %2 s")
                        .arg(QString::fromLatin1(s.controle.ultimoComando))
                        .arg(config.replyTimeoutSeconds);
        else
            texto = QStringLiteral("a transferência ficou parada por %1 s").arg(config.stallTimeoutSeconds);
        codigo = CURLE_OPERATION_TIMEDOUT;
    }
    return falha(etapa, int(codigo), texto, s.controle.ultimaResposta);
}

// A refused rename after which the old file is still in place, in words that say so.
FtpResult mantido(FtpResult r, const QString &remoteName)
{
    r.error = QStringLiteral("o servidor FTP recusou pôr o novo %1 no lugar do anterior; o arquivo anterior foi mantido")
                  .arg(remoteName);
    return r;
}

} // namespace

QString fgNomeTemporarioFtp(const QString &remoteName)
{
    return remoteName + QStringLiteral(".tmp");
}

QString fgNomeAnteriorFtp(const QString &remoteName)
{
    return remoteName + QStringLiteral(".old");
}

QString FtpResult::message() const
{
    const bool recusa = serverReply.startsWith(u'4') || serverReply.startsWith(u'5');
    if (!recusa || serverReply.isEmpty() || error.contains(serverReply))
        return error;
    return error + QStringLiteral(" (") + serverReply + u')';
}

FtpClient::FtpClient(FtpSettings settings) : m_settings(std::move(settings)) {}

namespace {

// The checks of the settings before any connection; an empty result when they pass.
FtpResult verificaConfiguracaoFtp(const FtpSettings &config)
{
    const QString host = config.host.trimmed();
    if (host.isEmpty())
        return falha(FtpStage::Connect, CURLE_URL_MALFORMAT, QStringLiteral("servidor FTP não configurado"));
    if (!hostCurlValido(host))
        return falha(FtpStage::Connect, CURLE_URL_MALFORMAT,
                     QStringLiteral("endereço do servidor FTP inválido: ") + semControles(host));
    // A line break in either would reach the server as a command of its own.
    if (temControle(config.user) || temControle(config.password))
        return falha(FtpStage::Connect, CURLE_LOGIN_DENIED,
                     QStringLiteral("o usuário ou a senha do FTP tem um caractere de controle"));
    FtpResult ok;
    ok.ok = true;
    return ok;
}

// The handle's options for a session with these settings (curl keeps its own copies of
// the texts). Answers the server's base address.
QByteArray configuraSessaoFtp(Sessao &s, const FtpSettings &config)
{
    const QByteArray base = urlServidorCurl("ftp", config.host.trimmed(), config.port);
    const QByteArray user = config.user.toUtf8();
    const QByteArray password = config.password.toUtf8();
    CURL *c = s.curl;
    s.controle.limiteParadaSegundos = config.stallTimeoutSeconds;
    configuraHandleCurl(c, s.erro, "ftp", long(CURLPROTO_FTP));
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(config.connectTimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(config.replyTimeoutSeconds));
    // A data connection that moves less than a byte a second for the stall limit ends.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(config.stallTimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, vigia);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &s.controle);
    curl_easy_setopt(c, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 1L);            // passive (EPSV, then PASV)
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);            // type I
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_NONE));
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);                 // only to feed observa(); nothing is printed
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, observa);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &s.controle);
    const QByteArray proxy = config.proxyHost.trimmed().toUtf8();
    curl_easy_setopt(c, CURLOPT_PROXY, proxy.constData());    // "": no proxy, not even the environment's
    if (!proxy.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_PROXYPORT, long(config.proxyPort));
        if (config.proxyType == FtpProxyType::Socks5) {
            curl_easy_setopt(c, CURLOPT_PROXYTYPE, long(CURLPROXY_SOCKS5_HOSTNAME));
        } else {
            curl_easy_setopt(c, CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP));
            curl_easy_setopt(c, CURLOPT_HTTPPROXYTUNNEL, 1L);
        }
    }

    return base;
}

} // namespace

FtpResult FtpClient::upload(const FtpUpload &job) const
{
    iniciaCurl();
    const FtpResult valida = verificaConfiguracaoFtp(m_settings);
    if (!valida.ok)
        return valida;

    Sessao s;
    if (!s.curl)
        return falha(FtpStage::Connect, CURLE_FAILED_INIT, QString::fromUtf8(curl_easy_strerror(CURLE_FAILED_INIT)));
    const QByteArray base = configuraSessaoFtp(s, m_settings);
    CURL *c = s.curl;

    // 1. Connect and log in; the connection stays open in the handle for the transfer.
    curl_easy_setopt(c, CURLOPT_URL, base.constData());
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    CURLcode rc = s.executa();
    if (rc != CURLE_OK)
        return falhaCurl(s, FtpStage::Connect, rc, m_settings);

    // 2. The local file.
    const QFileInfo local(job.localPath);
    if (!local.exists() || local.isDir())
        return falha(FtpStage::LocalFile, 0, QStringLiteral("arquivo não encontrado: ") + job.localPath);
    std::unique_ptr<std::FILE, FechaArquivo> arquivo(std::fopen(QFile::encodeName(job.localPath).constData(), "rb"));
    if (!arquivo)
        return falha(FtpStage::Store, 0, QString::fromLocal8Bit(std::strerror(errno)));
    if (job.remoteName.isEmpty() || job.remoteName.contains(u'/') || temControle(job.remoteName))
        return falha(FtpStage::Store, CURLE_URL_MALFORMAT,
                     QStringLiteral("nome de arquivo remoto inválido: ") + semControles(job.remoteName));
    if (temControle(job.remoteDir))
        return falha(FtpStage::ChangeDir, CURLE_URL_MALFORMAT,
                     QStringLiteral("diretório remoto inválido: ") + semControles(job.remoteDir));

    // 3. One CWD to the directory (curl decodes the whole directory part and sends it as
    // one path), TYPE I, then STOR under the temporary name.
    QByteArray pasta = base;
    if (!job.remoteDir.isEmpty())
        pasta += QUrl::toPercentEncoding(job.remoteDir) + '/';
    const QString temporario = fgNomeTemporarioFtp(job.remoteName);
    const QByteArray destino = pasta + QUrl::toPercentEncoding(temporario);
    curl_easy_setopt(c, CURLOPT_URL, destino.constData());
    curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_APPEND, 0L);
    curl_easy_setopt(c, CURLOPT_READDATA, arquivo.get());
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(local.size()));
    if (job.allo != FtpAllo::None)
        s.preComandos({QByteArray(job.allo == FtpAllo::Optional ? "*" : "") + "ALLO " + QByteArray::number(local.size())});
    rc = s.executa();
    const bool leituraFalhou = rc == CURLE_OK && std::ferror(arquivo.get());
    arquivo.reset();

    // What follows are commands on the directory alone: no transfer.
    curl_easy_setopt(c, CURLOPT_URL, pasta.constData());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    const QByteArray nomeTemporario = temporario.toUtf8();
    const QByteArray nomeFinal = job.remoteName.toUtf8();
    // What reached the server under the temporary name is removed unless the server went
    // silent (a refused, broken or reset store, a wrong size, a refused rename; curl
    // connects again when it closed the connection after the error). After a silent
    // server it stays, and the next upload of the file stores over it.
    const auto descarta = [&](FtpResult r) {
        if (r.curlCode != CURLE_OPERATION_TIMEDOUT) {
            s.preComandos({"*DELE " + nomeTemporario});
            s.executa();
        }
        return r;
    };
    if (rc != CURLE_OK)
        return descarta(falhaCurl(s, etapaDoComando(s.controle.ultimoComando), rc, m_settings));
    if (leituraFalhou)
        return descarta(falha(FtpStage::Store, CURLE_READ_ERROR, QString::fromLocal8Bit(std::strerror(EIO))));

    // 4. The size the server holds against the file sent.
    s.preComandos({"SIZE " + nomeTemporario});
    rc = s.executa();
    if (rc != CURLE_OK)
        return descarta(falhaCurl(s, FtpStage::Store, rc, m_settings));
    const QByteArray tamanho = s.controle.ultimaResposta.startsWith("213 ") ? s.controle.ultimaResposta.mid(4).trimmed()
                                                                            : QByteArray();
    bool numero = false;
    const qint64 noServidor = tamanho.toLongLong(&numero);
    if (!numero || noServidor != local.size())
        return descarta(falha(FtpStage::Store, 0,
                              QStringLiteral("o servidor guardou %1 bytes de %2; o arquivo anterior foi mantido")
                                  .arg(numero ? QString::number(noServidor) : QStringLiteral("?"))
                                  .arg(local.size())));

    // 5. The new file takes the old one's place. A server that refuses to rename over an
    // existing file has the old one moved aside first; it is deleted once the new one is in
    // place, and put back when the new one cannot take its place. A copy aside that an
    // interrupted upload left goes first (the old file itself is still in place then).
    const auto renomeacaoRecusada = [&](CURLcode codigo) {
        return codigo == CURLE_QUOTE_ERROR && s.controle.ultimoComando == "RNTO"
               && s.controle.ultimaResposta.startsWith('5');
    };
    s.preComandos({"RNFR " + nomeTemporario, "RNTO " + nomeFinal});
    rc = s.executa();
    if (renomeacaoRecusada(rc)) {
        const FtpResult recusa = falhaCurl(s, FtpStage::Store, rc, m_settings);
        const QByteArray nomeAnterior = fgNomeAnteriorFtp(job.remoteName).toUtf8();
        s.preComandos({"RNFR " + nomeFinal, "RNTO " + nomeAnterior});
        CURLcode afastado = s.executa();
        if (renomeacaoRecusada(afastado)) {
            s.preComandos({"*DELE " + nomeAnterior, "RNFR " + nomeFinal, "RNTO " + nomeAnterior});
            afastado = s.executa();
        }
        if (afastado != CURLE_OK)
            return descarta(mantido(recusa, job.remoteName));
        s.preComandos({"RNFR " + nomeTemporario, "RNTO " + nomeFinal});
        rc = s.executa();
        if (rc != CURLE_OK) {
            const FtpResult r = falhaCurl(s, FtpStage::Store, rc, m_settings);
            s.preComandos({"RNFR " + nomeAnterior, "RNTO " + nomeFinal});
            if (s.executa() != CURLE_OK) {
                // Both are still on the server, the new one under its temporary name.
                FtpResult fora = r;
                fora.error += QStringLiteral("; o arquivo anterior ficou em ") + fgNomeAnteriorFtp(job.remoteName);
                return fora;
            }
            return descarta(mantido(r, job.remoteName));
        }
        s.preComandos({"*DELE " + nomeAnterior});
        s.executa();
    } else if (rc != CURLE_OK) {
        return descarta(falhaCurl(s, FtpStage::Store, rc, m_settings));
    }

    FtpResult ok;
    ok.ok = true;
    ok.serverReply = QString::fromUtf8(s.controle.ultimaResposta);
    return ok;
}

namespace {

// The listing as it arrives, up to its limit; past it curl is told to stop.
struct TextoListagem
{
    QByteArray texto;
    qint64 limite = 0;
    bool excedeu = false;
};

size_t acumulaListagem(char *dados, size_t tamanho, size_t quantos, void *destino)
{
    auto *l = static_cast<TextoListagem *>(destino);
    const size_t n = tamanho * quantos;
    if (l->texto.size() + qint64(n) > l->limite) {
        l->excedeu = true;
        return 0;
    }
    l->texto.append(dados, qsizetype(n));
    return n;
}

// "type=file;size=1234;modify=...; name" per line; other kinds are left out.
QList<FtpEntry> leListagemMlsd(const QByteArray &texto)
{
    QList<FtpEntry> arquivos;
    for (QByteArray linha : texto.split('\n')) {
        if (linha.endsWith('\r'))
            linha.chop(1);
        const qsizetype espaco = linha.indexOf(' ');
        if (espaco <= 0)
            continue;
        bool arquivo = false;
        FtpEntry e;
        for (const QByteArray &fato : linha.left(espaco).split(';')) {
            const qsizetype igual = fato.indexOf('=');
            if (igual <= 0)
                continue;
            const QByteArray chave = fato.left(igual).toLower();
            const QByteArray valor = fato.mid(igual + 1);
            if (chave == "type")
                arquivo = valor.toLower() == "file";
            else if (chave == "size")
                e.size = valor.toLongLong();
        }
        e.name = QString::fromUtf8(linha.mid(espaco + 1));
        if (arquivo && !e.name.isEmpty())
            arquivos.append(e);
    }
    return arquivos;
}

} // namespace

FtpListing FtpClient::list(const QString &remoteDir) const
{
    iniciaCurl();
    FtpListing listagem;
    listagem.result = verificaConfiguracaoFtp(m_settings);
    if (!listagem.result.ok)
        return listagem;
    if (temControle(remoteDir)) {
        listagem.result = falha(FtpStage::ChangeDir, CURLE_URL_MALFORMAT,
                                QStringLiteral("diretório remoto inválido: ") + semControles(remoteDir));
        return listagem;
    }
    Sessao s;
    if (!s.curl) {
        listagem.result = falha(FtpStage::Connect, CURLE_FAILED_INIT, QString::fromUtf8(curl_easy_strerror(CURLE_FAILED_INIT)));
        return listagem;
    }
    const QByteArray base = configuraSessaoFtp(s, m_settings);
    CURL *c = s.curl;
    curl_easy_setopt(c, CURLOPT_URL, base.constData());
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    CURLcode rc = s.executa();
    if (rc != CURLE_OK) {
        listagem.result = falhaCurl(s, FtpStage::Connect, rc, m_settings);
        return listagem;
    }
    QByteArray pasta = base;
    if (!remoteDir.isEmpty())
        pasta += QUrl::toPercentEncoding(remoteDir) + '/';
    TextoListagem lida;
    lida.limite = m_settings.maxListingBytes;
    curl_easy_setopt(c, CURLOPT_URL, pasta.constData());
    curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "MLSD");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, acumulaListagem);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &lida);
    rc = s.executa();
    if (lida.excedeu) {
        listagem.result = falha(FtpStage::Transfer, CURLE_WRITE_ERROR,
                                QStringLiteral("a listagem da pasta remota passou de %1, o tamanho máximo "
                                               "(ftp/max_listing_mb ou ZORVAN_FTP_MAX_LISTING_MB)")
                                    .arg(textoTamanho(lida.limite)));
        return listagem;
    }
    if (rc != CURLE_OK) {
        const FtpStage etapa = s.controle.ultimoComando == "CWD" ? FtpStage::ChangeDir : FtpStage::Transfer;
        listagem.result = falhaCurl(s, etapa, rc, m_settings);
        return listagem;
    }
    listagem.files = leListagemMlsd(lida.texto);
    listagem.result.ok = true;
    listagem.result.stage = FtpStage::None;
    return listagem;
}

namespace {

// The work on a thread of its own while the calling thread's event loop serves its events;
// the work itself when there is no application or this is not its thread.
template <class Resultado, class Trabalho>
Resultado servindoEventos(Trabalho trabalho)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || app->thread() != QThread::currentThread())
        return trabalho();
    // curl's process-wide set-up is not safe to run beside other threads: it runs here.
    iniciaCurl();
    Resultado resultado;
    QEventLoop espera;
    std::thread linha([&] {
        resultado = trabalho();
        // Queued: it ends the loop even when the work ends before the loop starts.
        QMetaObject::invokeMethod(&espera, &QEventLoop::quit, Qt::QueuedConnection);
    });
    espera.exec();
    linha.join();
    return resultado;
}

} // namespace

FtpResult FtpClient::uploadServingEvents(const FtpUpload &job) const
{
    return servindoEventos<FtpResult>([&] { return upload(job); });
}

FtpListing FtpClient::listServingEvents(const QString &remoteDir) const
{
    return servindoEventos<FtpListing>([&] { return list(remoteDir); });
}

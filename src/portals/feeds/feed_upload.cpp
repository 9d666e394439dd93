/*
 * Sends one finished feed over FTP and turns the stage at which the transfer ended into the
 * portal's boxes, log lines and a true or false. The account's settings are built first from the
 * host text, the private settings and the proxy parameters, then handed to the client together
 * with the file's names. The status callback is told before the transfer starts and cleared once
 * it ends.
 */
#include "portals/feeds/feed_upload.h"

#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/settings/private_settings.h"
#include "platform/ui/messages.h"

#include <QFileInfo>

FtpSettings fgConfiguracaoFtpFeed(const QString &host, const QString &usuario, const QString &senha, bool viaProxy)
{
    const PrivateSettings &s = privateSettings();
    FtpSettings conf;
    conf.host = host.trimmed();
    const qsizetype doisPontos = conf.host.lastIndexOf(QLatin1Char(':'));
    // A colon at position 0 leaves no host and is not split. A "]" marks a bracketed IPv6 address,
    // whose own colons must stay.
    if (doisPontos > 0 && !conf.host.contains(QLatin1Char(']'))) {
        bool portaOk = false;
        const int porta = conf.host.mid(doisPontos + 1).toInt(&portaOk);
        // "servidor:2121" becomes host "servidor" and port 2121. With "servidor:abc" or
        // "servidor:70000" the text stays whole and the port keeps its default.
        if (portaOk && porta > 0 && porta < 65536) {
            conf.port = porta;
            conf.host.truncate(doisPontos);
        }
    }
    conf.user = usuario;
    conf.password = senha;
    conf.connectTimeoutSeconds = s.ftpConnectTimeoutSeconds;
    conf.replyTimeoutSeconds = s.ftpReplyTimeoutSeconds;
    conf.stallTimeoutSeconds = s.ftpStallTimeoutSeconds;
    conf.maxListingBytes = s.ftpMaxListingBytes();
    // A blank proxy parameter means a direct connection even when viaProxy is set.
    if (viaProxy && !gPr2DesProxy.trimmed().isEmpty()) {
        conf.proxyHost = gPr2DesProxy.trimmed();
        conf.proxyPort = gPortaProxy;
        // Any value other than exactly "socks5" selects the HTTP proxy.
        conf.proxyType = s.ftpProxyType == u"socks5" ? FtpProxyType::Socks5 : FtpProxyType::Http;
    }
    return conf;
}

bool fgEnviaFeedFtp(const EnvioFeed &e, const std::function<void(const QString &)> &status)
{
    const auto mostra = [&status](const QString &texto) {
        // The callback is optional, and calling an empty std::function would throw.
        if (status)
            status(texto);
        ui::pump();
    };
    const QString nomeLocal = QFileInfo(e.arquivoLocal).fileName();
    if (e.arquivoLocal.isEmpty() || !QFileInfo(e.arquivoLocal).isFile()) {
        // The portal's own text wins; otherwise the box names the local file, or the remote name
        // when the local path is empty.
        fgMostraMensagem(!e.textoArquivoAusente.isEmpty()
                             ? e.textoArquivoAusente
                             : QStringLiteral("Arquivo \"") + (nomeLocal.isEmpty() ? e.nomeRemoto : nomeLocal)
                                   + QStringLiteral("\" não existe no caminho especificado .."),
                         QStringLiteral("Arquivo não encontrado !!"), 3);
        return false;
    }
    FtpUpload envio;
    envio.allo = e.allo;
    envio.localPath = e.arquivoLocal;
    envio.remoteDir = e.pastaRemota.trimmed();
    envio.remoteName = e.nomeRemoto;
    if (!envio.remoteDir.isEmpty())
        mostra(QStringLiteral("Efetuando troca de pasta remota .. Aguarde !!"));
    mostra(e.textoEnviando);
    const FtpResult r = FtpClient(fgConfiguracaoFtpFeed(e.host, e.usuario, e.senha, e.viaProxy)).uploadServingEvents(envio);
    // Cleared before the result is handled, so the waiting text does not stand behind a box.
    mostra(QString());
    switch (r.stage) {
    case FtpStage::None:
        if (e.caixaSucesso)
            fgMostraMensagem(e.textoSucesso, e.legendaSucesso, 1);
        return true;
    case FtpStage::Connect:
        if (e.logaConexao)
            fgGravaLog(fgCarimbo() + QStringLiteral(" Erro na conexão .. ") + r.message());
        ui::showPlain(QStringLiteral("Erro na conexão !! .. ") + r.message());
        return false;
    case FtpStage::ChangeDir:
        // Without the portal's own message a refused folder is only logged, and the user sees no
        // box from here.
        if (e.mensagemTrocaPasta) {
            ui::showPlain(QStringLiteral("Erro na troca de pasta remta !! .. ") + r.message());
            fgGravaLog(fgCarimbo() + QStringLiteral(" Erro na troca de pasta remota para .. ") + envio.remoteDir
                       + QStringLiteral("..") + r.message());
        } else {
            fgGravaLog(fgCarimbo() + QStringLiteral(" .. ") + r.message());
        }
        return false;
    case FtpStage::Store:
        fgGravaLog(fgCarimbo() + QStringLiteral(" .. ") + r.message());
        fgMostraMensagem(e.textoErroTransferencia + r.message(), QStringLiteral("Erro!!"), 4);
        return false;
    case FtpStage::LocalFile:
        // Uses r.error, the bare reason, where the other stages take r.message().
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro abrindo arquivo \"") + nomeLocal + QStringLiteral("\" ..")
                   + QStringLiteral(".. ") + r.error);
        return false;
    case FtpStage::Transfer:
        fgGravaLog(fgCarimbo() + QStringLiteral(" .. ") + r.message());
        return false;
    }
    // The switch has no default, so compilers can warn about an unhandled stage; such a value
    // counts as a failure.
    return false;
}

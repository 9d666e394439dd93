/*
 * Uploads the generated property feed to a relay FTP server and then shows the answer of the
 * relay's web page in a modal dialog. EnviaArquivoFtp first checks that the relay settings are
 * filled in, describes the transfer in an EnvioFeed and opens the dialog only after fgEnviaFeedFtp
 * returns true. The dialog has no explicit load call from outside: becoming the active window
 * triggers the request. The client code, the CNPJ and the password come from global parameters,
 * host and time limits from the private settings.
 */
#include "portals/zap/zap_window.h"

#include "core/services/parameters.h"
#include "core/text/text_helpers.h"
#include "platform/files/path_map.h"
#include "platform/net/http_client.h"
#include "platform/settings/private_settings.h"
#include "platform/ui/messages.h"
#include "portals/feeds/feed_generation.h"
#include "portals/feeds/feed_upload.h"
#include "portals/zap/zap_feed.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

QString fgEnderecoConfirmacaoZap(const QString &pagina, const QString &codigo, const QString &cnpj,
                                 const QString &senha)
{
    QString base = pagina.trimmed();
    // The path added below starts with a slash, so all trailing ones go: "host//" becomes "host".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // The address carries the password: it goes over TLS only, also when the setting names
    // plain http (a relay that speaks plain http only gets no password).
    const QLatin1String plano("http://");
    if (base.startsWith(plano, Qt::CaseInsensitive))
        base.remove(0, plano.size());
    // True for an address typed without a scheme and for one whose http prefix was just removed;
    // an address that already names https is kept.
    if (!base.contains(QLatin1String("://")))
        base.prepend(QStringLiteral("https://"));
    // Encoding keeps a value inside its own parameter: a password "a&b" is sent as "a%26b" instead
    // of ending at the ampersand. The encoded bytes are plain ASCII, so fromLatin1 loses nothing.
    const auto codifica = [](const QString &v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    return base + QStringLiteral("/zap/envio.php?codigo=") + codifica(codigo) + QStringLiteral("&cnpj=")
           + codifica(cnpj) + QStringLiteral("&senha=") + codifica(senha);
}

TfrmEnviaXmlZap::TfrmEnviaXmlZap(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmEnviaXmlZap"));
    setWindowTitle(QStringLiteral("Envio de Arquivo XML para o ZAP"));
    resize(760, 520);
    auto *layout = new QVBoxLayout(this);
    WebBrowser1 = new QTextBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setReadOnly(true);
    // Clicking a link in the answer neither replaces the shown page nor starts an external
    // browser.
    WebBrowser1->setOpenLinks(false);
    WebBrowser1->setOpenExternalLinks(false);
    layout->addWidget(WebBrowser1, 1);
    auto *painel = new QHBoxLayout;
    painel->addStretch();
    bbtFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    bbtFechar->setObjectName(QStringLiteral("bbtFechar"));
    connect(bbtFechar, &QPushButton::clicked, this, &QDialog::accept);
    painel->addWidget(bbtFechar);
    layout->addLayout(painel);
}

bool TfrmEnviaXmlZap::event(QEvent *e)
{
    // The base class handles the event first and its result is returned, so loading the page never
    // changes how the event counts as handled.
    const bool r = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate)
        AbrePaginaConfirmacao();
    return r;
}

void TfrmEnviaXmlZap::AbrePaginaConfirmacao()
{
    const PrivateSettings &s = privateSettings();
    if (s.zapRelayPage.trimmed().isEmpty()) {
        WebBrowser1->setPlainText(QStringLiteral("A página de confirmação do repasse do ZAP não está configurada."));
        return;
    }
    HttpRequest pedido;
    pedido.url = fgEnderecoConfirmacaoZap(s.zapRelayPage, gPr3CodCliZap, gCnpjEmpresaNumeros, gPr3DesSenFtpZap);
    // The time limits configured for FTP also bound this web request.
    pedido.connectTimeoutSeconds = s.ftpConnectTimeoutSeconds;
    pedido.timeoutSeconds = s.ftpReplyTimeoutSeconds;
    pedido.maxAnswerBytes = s.webMaxAnswerBytes();
    WebBrowser1->setPlainText(QStringLiteral("Aguarde .."));
    const HttpResponse resposta = httpGet(pedido);
    if (!resposta.ok) {
        // curl's text names the host at most; the address itself is never shown.
        QString erro = resposta.error;
        // Replacing an empty text would match between all characters and fill the message with
        // asterisks, so an empty password skips the step.
        if (!gPr3DesSenFtpZap.isEmpty())
            erro.replace(gPr3DesSenFtpZap, QStringLiteral("***"));
        WebBrowser1->setPlainText(QStringLiteral("Não foi possível abrir a página de confirmação do ZAP: ") + erro);
        return;
    }
    WebBrowser1->setHtml(QString::fromUtf8(resposta.body));
}

TfrmAtualizacaoZap::TfrmAtualizacaoZap(QWidget *parent)
    : TfrmFeedPortal(QStringLiteral("TfrmAtualizacaoZap"), QStringLiteral("Atualização ZAP"),
                     QStringLiteral("Enviar p/ZAP"), parent)
{
}

bool TfrmAtualizacaoZap::GeraArquivoXml()
{
    // The generator lives for one run and has to be linked to the window before the generation
    // starts.
    GeradorFeed gerador;
    LigaProgresso(gerador);
    return fgGeraFeedZap(gerador, ArvoreImoveis, fgParametrosZap(), ckbLimparArquivo->isChecked());
}

void TfrmAtualizacaoZap::EnviaArquivoFtp()
{
    const PrivateSettings &s = privateSettings();
    // Host and page count as missing when they hold blanks only; user and password are tested as
    // typed. The page is required before the upload because it is opened right after it.
    if (s.zapRelayHost.trimmed().isEmpty() || s.zapRelayUser.isEmpty() || s.zapRelayPassword.isEmpty()
        || s.zapRelayPage.trimmed().isEmpty()) {
        fgMostraMensagem(QStringLiteral("O repasse do ZAP não está configurado: informe o servidor, o usuário, a senha e "
                                        "a página de confirmação (zap/relay_host, zap/relay_user, zap/relay_password, "
                                        "zap/relay_page)."),
                         QStringLiteral("Atenção !!"), 4);
        return;
    }
    const QString nomeLocal = QStringLiteral("ImoveisZap.xml");
    const files::LocalPath pasta =
        files::localFolder(QStringLiteral("PR3_DES_ARQ_XML_ZAP"), fgExtraiDiretorio(gPr3DesArqXmlZap));
    EnvioFeed envio;
    envio.host = s.zapRelayHost;
    envio.usuario = s.zapRelayUser;
    envio.senha = s.zapRelayPassword;
    envio.viaProxy = true;
    // The remote folder is the CNPJ without punctuation: "12.345.678/0001-90" gives
    // "/12345678000190".
    envio.pastaRemota = QLatin1Char('/') + fgSomenteNumeros(gCnpjEmpresa);
    // A folder that cannot be resolved gives an empty path, which goes on to the upload together
    // with the text for an absent file.
    envio.arquivoLocal = pasta.ok() ? files::fileInFolder(pasta.path, nomeLocal) : QString();
    envio.nomeRemoto = QStringLiteral("imoveiszap.xml");
    envio.textoErroTransferencia = QStringLiteral("Erro na conexão ftp !!");
    envio.textoArquivoAusente =
        QStringLiteral("Arquivo \"") + nomeLocal + QStringLiteral("\" não existe no caminho especificado ..");
    envio.caixaSucesso = false;
    if (!fgEnviaFeedFtp(envio, [this](const QString &texto) { MostraStatus(texto); }))
        return;
    // The active window becomes the parent, or this window when the application has none active.
    // exec blocks until the dialog is closed.
    TfrmEnviaXmlZap pagina(qApp->activeWindow() ? qApp->activeWindow() : this);
    pagina.exec();
}

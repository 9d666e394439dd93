#include "portals/zap/zap_window.h"

#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/text_helpers.h"
#include "platform/files/path_map.h"
#include "platform/net/ftp_client.h"
#include "platform/net/http_client.h"
#include "platform/settings/private_settings.h"
#include "platform/ui/messages.h"
#include "portals/zap/zap_feed.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

QString fgEnderecoConfirmacaoZap(const QString &pagina, const QString &codigo, const QString &cnpj,
                                 const QString &senha)
{
    QString base = pagina.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (!base.contains(QLatin1String("://")))
        base.prepend(QStringLiteral("https://"));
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
    pedido.connectTimeoutSeconds = s.ftpConnectTimeoutSeconds;
    pedido.timeoutSeconds = s.ftpReplyTimeoutSeconds;
    WebBrowser1->setPlainText(QStringLiteral("Aguarde .."));
    const HttpResponse resposta = httpGet(pedido);
    if (!resposta.ok) {
        // curl's text names the host at most; the address itself is never shown.
        QString erro = resposta.error;
        if (!gPr3DesSenFtpZap.isEmpty())
            erro.replace(gPr3DesSenFtpZap, QStringLiteral("***"));
        WebBrowser1->setPlainText(QStringLiteral("Não foi possível abrir a página de confirmação do ZAP: ") + erro);
        return;
    }
    WebBrowser1->setHtml(QString::fromUtf8(resposta.body));
}

TfrmAtualizacaoZap::TfrmAtualizacaoZap(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmAtualizacaoZap"));
    setWindowTitle(QStringLiteral("Atualização ZAP"));
    auto *layout = new QVBoxLayout(this);
    ckbLimparArquivo = new QCheckBox(QStringLiteral("Limpar arquivo antes da geração"), this);
    ckbLimparArquivo->setObjectName(QStringLiteral("ckbLimparArquivo"));
    layout->addWidget(ckbLimparArquivo);
    auto *contagem = new QHBoxLayout;
    lbQtdInc = new QLabel(QStringLiteral("Inclusões ........................:"), this);
    lbQtdInc->setObjectName(QStringLiteral("lbQtdInc"));
    stxQtdInc = new QLabel(QStringLiteral("000000000"), this);
    stxQtdInc->setObjectName(QStringLiteral("stxQtdInc"));
    contagem->addWidget(lbQtdInc);
    contagem->addWidget(stxQtdInc);
    contagem->addStretch();
    layout->addLayout(contagem);
    gagProgresso = new QProgressBar(this);
    gagProgresso->setObjectName(QStringLiteral("gagProgresso"));
    gagProgresso->setVisible(false);
    layout->addWidget(gagProgresso);
    lbMsg = new QLabel(this);
    lbMsg->setObjectName(QStringLiteral("lbMsg"));
    lbMsg->setVisible(false);
    layout->addWidget(lbMsg);
    auto *botoes = new QHBoxLayout;
    bbtAtualizar = new QPushButton(QStringLiteral("&Atualizar"), this);
    bbtAtualizar->setObjectName(QStringLiteral("bbtAtualizar"));
    bbtEnviar = new QPushButton(QStringLiteral("Enviar p/ZAP"), this);
    bbtEnviar->setObjectName(QStringLiteral("bbtEnviar"));
    bbtSair = new QPushButton(QStringLiteral("&Sair"), this);
    bbtSair->setObjectName(QStringLiteral("bbtSair"));
    botoes->addWidget(bbtAtualizar);
    botoes->addWidget(bbtEnviar);
    botoes->addStretch();
    botoes->addWidget(bbtSair);
    layout->addLayout(botoes);
    connect(bbtAtualizar, &QPushButton::clicked, this, &TfrmAtualizacaoZap::bbtAtualizarClick);
    connect(bbtEnviar, &QPushButton::clicked, this, &TfrmAtualizacaoZap::bbtEnviarClick);
    connect(bbtSair, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmAtualizacaoZap::OcupaBotoes(bool ocupado)
{
    m_ocupado = ocupado;
    bbtAtualizar->setEnabled(!ocupado);
    bbtSair->setEnabled(!ocupado);
    ckbLimparArquivo->setEnabled(!ocupado);
}

bool TfrmAtualizacaoZap::GeraArquivoXml()
{
    gagProgresso->setVisible(true);
    lbMsg->setVisible(true);
    GeradorFeedZap gerador;
    gerador.Progresso = [this](int posicao, int maximo) {
        gagProgresso->setMaximum(qMax(maximo, 1));
        gagProgresso->setValue(posicao);
    };
    gerador.Contador = [this](int inclusoes) {
        stxQtdInc->setText(inclusoes == 0 ? QStringLiteral("000000000") : fgFormataZerosEsquerda(inclusoes, 6));
        ui::pump();
    };
    return gerador.Gera(ArvoreImoveis, fgParametrosZap(), ckbLimparArquivo->isChecked());
}

void TfrmAtualizacaoZap::bbtAtualizarClick()
{
    if (m_ocupado)
        return;
    gagProgresso->setVisible(true);
    lbQtdInc->setVisible(true);
    stxQtdInc->setVisible(true);
    lbMsg->setVisible(true);
    lbMsg->setText(QStringLiteral("Atualizando dados .. Aguarde !!"));
    OcupaBotoes(true);
    bbtEnviar->setEnabled(false);
    ui::pump();
    const bool ok = GeraArquivoXml();
    OcupaBotoes(false);
    bbtEnviar->setEnabled(ok);
    if (ok)
        fgMostraMensagem(QStringLiteral("Arquivo atualizado com sucesso !!"), QStringLiteral("Processamento OK"), 1);
}

void TfrmAtualizacaoZap::bbtEnviarClick()
{
    if (m_ocupado)
        return;
    OcupaBotoes(true);
    bbtEnviar->setEnabled(false);
    gagProgresso->setVisible(false);
    lbQtdInc->setVisible(false);
    stxQtdInc->setVisible(false);
    EnviaArquivoFtp();
    OcupaBotoes(false);
    bbtEnviar->setEnabled(true);
}

void TfrmAtualizacaoZap::EnviaArquivoFtp()
{
    const PrivateSettings &s = privateSettings();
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
    const QString local = pasta.ok() ? files::fileInFolder(pasta.path, nomeLocal) : QString();
    if (local.isEmpty() || !QFileInfo(local).isFile()) {
        fgMostraMensagem(QStringLiteral("Arquivo \"") + nomeLocal + QStringLiteral("\" não existe no caminho especificado .."),
                         QStringLiteral("Arquivo não encontrado !!"), 3);
        return;
    }
    FtpSettings conf;
    // "host" or "host:port".
    conf.host = s.zapRelayHost.trimmed();
    const qsizetype doisPontos = conf.host.lastIndexOf(QLatin1Char(':'));
    if (doisPontos > 0 && !conf.host.contains(QLatin1Char(']'), Qt::CaseSensitive)) {
        bool portaOk = false;
        const int porta = conf.host.mid(doisPontos + 1).toInt(&portaOk);
        if (portaOk && porta > 0 && porta < 65536) {
            conf.port = porta;
            conf.host.truncate(doisPontos);
        }
    }
    conf.user = s.zapRelayUser;
    conf.password = s.zapRelayPassword;
    conf.connectTimeoutSeconds = s.ftpConnectTimeoutSeconds;
    conf.replyTimeoutSeconds = s.ftpReplyTimeoutSeconds;
    conf.stallTimeoutSeconds = s.ftpStallTimeoutSeconds;
    if (!gPr2DesProxy.trimmed().isEmpty()) {
        conf.proxyHost = gPr2DesProxy.trimmed();
        conf.proxyPort = gPortaProxy;
        conf.proxyType = s.ftpProxyType == u"socks5" ? FtpProxyType::Socks5 : FtpProxyType::Http;
    }
    FtpUpload envio;
    envio.allo = FtpAllo::Required;
    envio.localPath = local;
    envio.remoteDir = QLatin1Char('/') + fgSomenteNumeros(gCnpjEmpresa);
    envio.remoteName = QStringLiteral("imoveiszap.xml");

    lbMsg->setVisible(true);
    lbMsg->setText(QStringLiteral("Efetuando troca de pasta remota .. Aguarde !!"));
    ui::pump();
    lbMsg->setText(QStringLiteral("Enviando Arquivo para área remota .. Aguarde !!"));
    ui::pump();
    const FtpResult r = FtpClient(conf).uploadServingEvents(envio);
    lbMsg->clear();
    switch (r.stage) {
    case FtpStage::None: {
        TfrmEnviaXmlZap pagina(qApp->activeWindow() ? qApp->activeWindow() : this);
        pagina.exec();
        return;
    }
    case FtpStage::Connect:
        ui::showPlain(QStringLiteral("Erro na conexão !! .. ") + r.message());
        return;
    case FtpStage::Store:
        fgGravaLog(fgCarimbo() + QStringLiteral(" .. ") + r.message());
        fgMostraMensagem(QStringLiteral("Erro na conexão ftp !!") + r.message(), QStringLiteral("Erro!!"), 4);
        return;
    case FtpStage::LocalFile:
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro abrindo arquivo \"ImoveisZap.xml\" ..") + QStringLiteral(".. ")
                   + r.error);
        return;
    case FtpStage::ChangeDir:
    case FtpStage::Transfer:
        fgGravaLog(fgCarimbo() + QStringLiteral(" .. ") + r.message());
        return;
    }
}

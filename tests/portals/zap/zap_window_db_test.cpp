// The ZAP window: its components by name, the relay upload against a real FTP server and
// the confirmation page against a real HTTP server.

#include "support/db_fixture.h"
#include "support/ftp_server.h"
#include "support/http_stub.h"
#include "support/python_peer.h"
#include "support/recorder.h"
#include "support/scoped_env.h"

#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/settings/private_settings.h"
#include "portals/zap/zap_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

TEST(ZapConfirmationTest, AddressEncodesEveryValue)
{
    // The trailing slash of the page must not be doubled, and reserved characters inside a value
    // must not end it: "s&n=h a#?" has to arrive as one senha, not as extra parameters or a
    // fragment.
    EXPECT_EQ(fgEnderecoConfirmacaoZap(QStringLiteral("https://relay.exemplo/"), QStringLiteral("47 11"),
                                       QStringLiteral("12345678000190"), QStringLiteral("s&n=h a#?")),
              QStringLiteral("https://relay.exemplo/zap/envio.php?codigo=47%2011&cnpj=12345678000190&senha=s%26n%3Dh%20a%23%3F"));
    EXPECT_EQ(fgEnderecoConfirmacaoZap(QStringLiteral("relay.exemplo"), QStringLiteral("1"), QString(), QString()),
              QStringLiteral("https://relay.exemplo/zap/envio.php?codigo=1&cnpj=&senha="));
    // The address carries the password: a page given as plain http is reached over https.
    for (const char *pagina : {"http://127.0.0.1:8080", " HTTP://127.0.0.1:8080/", "https://127.0.0.1:8080"}) {
        SCOPED_TRACE(pagina);
        // The three spellings, one with a leading blank, an upper-case scheme and a trailing
        // slash, must all give the same address with the port kept.
        EXPECT_EQ(fgEnderecoConfirmacaoZap(QString::fromLatin1(pagina), QStringLiteral("1"), QStringLiteral("2"),
                                           QStringLiteral("3")),
                  QStringLiteral("https://127.0.0.1:8080/zap/envio.php?codigo=1&cnpj=2&senha=3"));
    }
}

// Gives each test a temporary folder, an FTP server and an HTTP server of its own. A test first
// prepares answers and faults, then calls configura() to start the servers and point the relay
// settings at them, and last drives the window through envia().
class ZapWindowDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        // Only the path is set and no model is written here, which is what the missing model test
        // relies on. The local feed is looked for in this same folder.
        gPr3DesArqXmlZap = pasta.filePath(QStringLiteral("modelo.xml"));
        gCnpjEmpresa = QStringLiteral("12.345.678/0001-90");
        gCnpjEmpresaNumeros = QStringLiteral("12345678000190");
        gPr3CodCliZap = QStringLiteral("4711");
        // The ampersand and the blank make a missing encoding visible in the address.
        gPr3DesSenFtpZap = QStringLiteral("p&ss word");
        ftp.addAccount({QStringLiteral("relay"), QStringLiteral("segredo")});
    }

    // Writes the 26 bytes that the ALLO test expects to see announced. The file is opened without
    // text mode, so the line end is not translated and the size is the same on every platform.
    void feedLocal()
    {
        QFile f(pasta.filePath(QStringLiteral("ImoveisZAP.xml")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<Carga><Imoveis/></Carga>\n");
    }

    // Called after stub.useTls() where a test wants TLS, because the page address is read from the
    // stub here. The servers start first, since their ports go into the settings.
    void configura()
    {
        ASSERT_TRUE(stub.start()) << stub.error().toStdString();
        ASSERT_TRUE(ftp.start()) << ftp.error().toStdString();
        // The upload changes into a folder named by the digits of the CNPJ, so it has to exist on
        // the server beforehand.
        ftp.makeDir(QStringLiteral("12345678000190"));
        // The overrides are held by the fixture, not by this function, so that they last through
        // the test body.
        host = std::make_unique<ScopedEnv>("ZORVAN_ZAP_RELAY_HOST",
                                           QStringLiteral("127.0.0.1:%1").arg(ftp.port()).toUtf8().constData());
        user = std::make_unique<ScopedEnv>("ZORVAN_ZAP_RELAY_USER", "relay");
        senha = std::make_unique<ScopedEnv>("ZORVAN_ZAP_RELAY_PASSWORD", "segredo");
        QString pagina = stub.url(QString());
        while (pagina.endsWith(QLatin1Char('/')))
            pagina.chop(1);
        page = std::make_unique<ScopedEnv>("ZORVAN_ZAP_RELAY_PAGE", pagina.toUtf8().constData());
    }

    // Sends, closing the confirmation page when it opens; answers whether it opened.
    bool envia(TfrmAtualizacaoZap &janela, QString *mostrado = nullptr)
    {
        // Stays false when the upload ends in a message or stops early, because the timer then
        // never meets a confirmation page.
        bool abriu = false;
        QTimer fecha;
        fecha.setInterval(50);
        // The click below does not return while the modal page is open, so the page can only be
        // read and closed from a timer running in its event loop. The timer repeats because the
        // upload takes an unknown time before the page appears.
        QObject::connect(&fecha, &QTimer::timeout, [&] {
            if (auto *pagina = qobject_cast<TfrmEnviaXmlZap *>(QApplication::activeModalWidget())) {
                abriu = true;
                // The text is read straight after this call, so it must have the answer or the
                // error in place when it returns.
                pagina->AbrePaginaConfirmacao();
                if (mostrado)
                    *mostrado = pagina->WebBrowser1->toPlainText();
                pagina->bbtFechar->click();
            }
        });
        // Has to run before the click, which blocks until the page is closed.
        fecha.start();
        janela.bbtEnviar->click();
        return abriu;
    }

    // Today's system log: no password may reach it.
    QString zapLog() const
    {
        // The log is named by the server's date, not the local clock. A file that cannot be opened
        // reads as an empty text.
        QFile f(workDir() + fgNomeArquivoLog(fgPegaDataServidor()));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    void semSenhasNoLog() const
    {
        const QString log = zapLog();
        // Covers the relay's password and the ZAP password both as typed and as encoded in the
        // address.
        for (const char *segredo : {"segredo", "p&ss word", "p%26ss"})
            EXPECT_FALSE(log.contains(QLatin1String(segredo))) << segredo;
    }

    QTemporaryDir pasta;
    FtpServer ftp;
    HttpStub stub;
    // Declared after the servers, so destroyed before them: the settings go while the servers they
    // name still exist.
    std::unique_ptr<ScopedEnv> host, user, senha, page;
};

// The lookups use the object names, so renaming a control in the window breaks this test even if
// its member keeps its name.
TEST_F(ZapWindowDbTest, ComponentsByName)
{
    TfrmAtualizacaoZap janela;
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Atualização ZAP"));
    EXPECT_EQ(janela.findChild<QPushButton *>(QStringLiteral("bbtEnviar"))->text(), QStringLiteral("Enviar p/ZAP"));
    EXPECT_EQ(janela.findChild<QPushButton *>(QStringLiteral("bbtAtualizar"))->text(), QStringLiteral("&Atualizar"));
    EXPECT_EQ(janela.findChild<QCheckBox *>(QStringLiteral("ckbLimparArquivo"))->text(),
              QStringLiteral("Limpar arquivo antes da geração"));
    EXPECT_FALSE(janela.findChild<QCheckBox *>(QStringLiteral("ckbLimparArquivo"))->isChecked());
    EXPECT_EQ(janela.findChild<QLabel *>(QStringLiteral("stxQtdInc"))->text(), QStringLiteral("000000000"));
    // The window is never shown here, so isVisible() would be false for every child. isHidden()
    // tells that the bar itself was hidden.
    EXPECT_TRUE(janela.findChild<QProgressBar *>(QStringLiteral("gagProgresso"))->isHidden());
    EXPECT_TRUE(janela.bbtEnviar->isEnabled());
    TfrmEnviaXmlZap pagina;
    EXPECT_EQ(pagina.windowTitle(), QStringLiteral("Envio de Arquivo XML para o ZAP"));
    EXPECT_TRUE(pagina.findChild<QTextBrowser *>(QStringLiteral("WebBrowser1"))->isReadOnly());
    EXPECT_EQ(pagina.bbtFechar->text(), QStringLiteral("&Fechar"));
}

// "&Atualizar" without the model the parameter names: the box names it, and the window is
// left as it can be used again, not waiting on a run that ended.
TEST_F(ZapWindowDbTest, AMissingModelIsNamedAndLeavesTheWindowReady)
{
    TfrmAtualizacaoZap janela;
    // Shown first, because the isVisible() checks at the end would pass for any child of a window
    // that is not on screen.
    janela.show();
    janela.bbtAtualizar->click();
    // An ASSERT, as the lines below index the first message.
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Arquivo modelo XML não existe no local parametrizado pelo sistema !!\n"
                                                         "O arquivo modelo ")
                                              + pasta.filePath(QStringLiteral("modelo.xml")) + QStringLiteral(" não existe"));
    EXPECT_EQ(recorder->messages[0].caption, QStringLiteral("Atenção !!"));
    EXPECT_TRUE(janela.bbtAtualizar->isEnabled());
    EXPECT_TRUE(janela.bbtSair->isEnabled());
    // Sending stays off after the failed run, unlike in a newly opened window, where the button is
    // enabled.
    EXPECT_FALSE(janela.bbtEnviar->isEnabled());
    EXPECT_FALSE(janela.lbMsg->isVisible());
    EXPECT_FALSE(janela.gagProgresso->isVisible());
}

TEST_F(ZapWindowDbTest, StoresTheFeedAndOpensTheConfirmationPage)
{
    stub.answer(200, QStringLiteral("text/html; charset=utf-8"), QStringLiteral("<p>Arquivo recebido</p>"));
    // Comes before configura(), so that the page address taken from the stub is an https one.
    stub.useTls();
    feedLocal();
    configura();
    // Makes the stub's own certificate authority known to the client. Without it the handshake
    // would fail and the page would show an error instead of the answer.
    ScopedEnv certificados("SSL_CERT_FILE", QFile::encodeName(stub.caFile()).constData());
    TfrmAtualizacaoZap janela;
    QString mostrado;
    EXPECT_TRUE(envia(janela, &mostrado));
    EXPECT_TRUE(recorder->messages.empty());
    // The local ImoveisZAP.xml is stored under a lower-case name, byte for byte.
    EXPECT_EQ(ftp.fileContents(QStringLiteral("12345678000190/imoveiszap.xml")), QByteArray("<Carga><Imoveis/></Carga>\n"));
    EXPECT_TRUE(ftp.commands().contains(QStringLiteral("CWD /12345678000190")));
    ASSERT_FALSE(stub.requests().isEmpty());
    // "p&ss word" travels as p%26ss%20word, and the CNPJ goes as digits only.
    EXPECT_EQ(stub.requests().at(0).path,
              QStringLiteral("/zap/envio.php?codigo=4711&cnpj=12345678000190&senha=p%26ss%20word"));
    // The browser's plain text has lost the paragraph tags of the answer.
    EXPECT_EQ(mostrado, QStringLiteral("Arquivo recebido"));
    EXPECT_TRUE(janela.bbtAtualizar->isEnabled());
    semSenhasNoLog();
}

// A confirmation page configured as plain http:// is asked for over https: a relay that
// speaks plain http gets a TLS handshake, never the address with the password, and the
// page says it could not be opened, without the password.
TEST_F(ZapWindowDbTest, APlainHttpPageNeverGetsThePassword)
{
    stub.answer(200, QStringLiteral("text/html; charset=utf-8"), QStringLiteral("<p>Arquivo recebido</p>"));
    feedLocal();
    configura();
    // Guards the test's own premise: with an https setting the checks below would prove nothing
    // about the change of scheme.
    ASSERT_TRUE(qgetenv("ZORVAN_ZAP_RELAY_PAGE").startsWith("http://"));
    ScopedEnv resposta("ZORVAN_FTP_REPLY_TIMEOUT", "10");
    TfrmAtualizacaoZap janela;
    QString mostrado;
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_TRUE(envia(janela, &mostrado));
    // The stub cannot answer a TLS handshake, so this bounds the wait for a page that never comes.
    EXPECT_LT(relogio.elapsed(), 30000);
    // The upload is complete before the page is asked for, so a page that fails does not undo it.
    EXPECT_EQ(ftp.fileContents(QStringLiteral("12345678000190/imoveiszap.xml")), QByteArray("<Carga><Imoveis/></Carga>\n"));
    // A TLS greeting is not a readable HTTP request, so none is listed. The raw bytes are what
    // show that a connection was made.
    EXPECT_TRUE(stub.requests().isEmpty());
    const QByteArray recebido = stub.rawReceived();
    // Without this, the loop below would also pass if nothing had been sent at all.
    EXPECT_FALSE(recebido.isEmpty());
    for (const char *segredo : {"senha", "p%26ss", "p&ss", "envio.php", "4711"})
        EXPECT_FALSE(recebido.contains(segredo)) << segredo;
    EXPECT_TRUE(mostrado.startsWith(QStringLiteral("Não foi possível abrir a página de confirmação do ZAP: ")))
        << mostrado.toStdString();
    // The error text could quote the address it failed on, so both the typed and the encoded
    // password are looked for.
    EXPECT_FALSE(mostrado.contains(QStringLiteral("p&ss"))) << mostrado.toStdString();
    EXPECT_FALSE(mostrado.contains(QStringLiteral("p%26ss"))) << mostrado.toStdString();
    semSenhasNoLog();
}

TEST_F(ZapWindowDbTest, ARefusedStoreKeepsThePreviousRemoteFeed)
{
    ftp.addFault({QStringLiteral("STOR"), QStringLiteral("refuse"), QString()});
    feedLocal();
    configura();
    // Put in place after configura(), which creates the folder it goes into.
    ftp.putFile(QStringLiteral("12345678000190/imoveiszap.xml"), "anterior");
    TfrmAtualizacaoZap janela;
    EXPECT_FALSE(envia(janela));
    // The refusal comes before any data is sent, so the earlier feed must be whole, neither
    // emptied nor cut short.
    EXPECT_EQ(ftp.fileContents(QStringLiteral("12345678000190/imoveiszap.xml")), QByteArray("anterior"));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->messages[0].text.startsWith(QStringLiteral("Erro na conexão ftp !!")));
    EXPECT_EQ(recorder->messages[0].caption, QStringLiteral("Erro!!"));
    EXPECT_FALSE(recorder->messages[0].text.contains(QStringLiteral("segredo")));
    // The confirmation is asked for only after a stored feed.
    EXPECT_TRUE(stub.requests().isEmpty());
    semSenhasNoLog();
}

TEST_F(ZapWindowDbTest, AMissingLocalFeedGivesItsBox)
{
    // feedLocal() is left out on purpose, while everything else is ready, so the missing file is
    // the only cause of the message.
    configura();
    TfrmAtualizacaoZap janela;
    EXPECT_FALSE(envia(janela));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Arquivo \"ImoveisZap.xml\" não existe no caminho especificado .."));
    EXPECT_EQ(recorder->messages[0].caption, QStringLiteral("Arquivo não encontrado !!"));
    // The file is checked before the connection, so the server sees no login.
    EXPECT_EQ(ftp.logins(), 0);
}

TEST_F(ZapWindowDbTest, AnEmptyRelaySettingSendsNothing)
{
    feedLocal();
    configura();
    // Made after configura() so that it takes the place of the page set there. The host, user and
    // password stay filled, which shows that one empty setting is enough to stop the sending.
    ScopedEnv semPagina("ZORVAN_ZAP_RELAY_PAGE", nullptr);
    TfrmAtualizacaoZap janela;
    EXPECT_FALSE(envia(janela));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->messages[0].text.startsWith(QStringLiteral("O repasse do ZAP não está configurado")));
    EXPECT_EQ(ftp.logins(), 0);
    EXPECT_TRUE(stub.requests().isEmpty());
}

TEST_F(ZapWindowDbTest, AnUnreachableRelayGivesTheConnectionMessage)
{
    feedLocal();
    configura();
    // Nothing is expected to listen on port 1, so the connection is refused at once instead of
    // running into a timeout.
    ScopedEnv longe("ZORVAN_ZAP_RELAY_HOST", "127.0.0.1:1");
    TfrmAtualizacaoZap janela;
    EXPECT_FALSE(envia(janela));
    ASSERT_EQ(recorder->messages.size(), 1u);
    // A relay that cannot be reached has its own wording, without "ftp", unlike the message for a
    // command that fails once connected.
    EXPECT_TRUE(recorder->messages[0].text.startsWith(QStringLiteral("Erro na conexão !! .. ")));
}

TEST_F(ZapWindowDbTest, AnnouncesTheSizeAndARefusedAlloStopsTheUpload)
{
    // Refuses the size announcement, which comes before STOR.
    ftp.addFault({QStringLiteral("ALLO"), QStringLiteral("refuse"), QString()});
    feedLocal();
    configura();
    ftp.putFile(QStringLiteral("12345678000190/imoveiszap.xml"), "anterior");
    TfrmAtualizacaoZap janela;
    EXPECT_FALSE(envia(janela));
    // 26 is the length of the feed written by feedLocal(), line end included.
    EXPECT_TRUE(ftp.commands().contains(QStringLiteral("ALLO 26")));
    // The refusal must stop the upload before STOR, since that command could already empty the
    // previous feed.
    EXPECT_FALSE(ftp.commands().filter(QStringLiteral("STOR")).size() > 0);
    EXPECT_EQ(ftp.fileContents(QStringLiteral("12345678000190/imoveiszap.xml")), QByteArray("anterior"));
    // Unlike a refused STOR, this ends without a message and without the confirmation page.
    EXPECT_TRUE(recorder->messages.empty());
    EXPECT_TRUE(stub.requests().isEmpty());
}

TEST_F(ZapWindowDbTest, AnUnreachableSocksProxyGivesTheConnectionMessage)
{
    feedLocal();
    configura();
    ScopedEnv tipo("ZORVAN_FTP_PROXY_TYPE", "socks5");
    // The proxy settings are globals, so they are kept here and put back right after the sending,
    // before any ASSERT can leave the test and pass them on to the next one.
    const QString proxyAntes = gPr2DesProxy;
    const int portaAntes = gPortaProxy;
    gPr2DesProxy = QStringLiteral("127.0.0.1");
    gPortaProxy = 1;
    TfrmAtualizacaoZap janela;
    const bool abriu = envia(janela);
    gPr2DesProxy = proxyAntes;
    gPortaProxy = portaAntes;
    EXPECT_FALSE(abriu);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->messages[0].text.startsWith(QStringLiteral("Erro na conexão !! .. ")));
    // A login here would mean that the upload had gone around the dead proxy.
    EXPECT_EQ(ftp.logins(), 0);
}

TEST_F(ZapWindowDbTest, GoesThroughAnHttpProxyTunnel)
{
    QTemporaryDir registro;
    PythonPeer proxy;
    const QString log = registro.filePath(QStringLiteral("proxy.log"));
    // The proxy runs as a separate Python process and writes the requests it gets to the log named
    // in its JSON settings.
    ASSERT_TRUE(proxy.start(QStringLiteral(ZORVAN_SOURCE_DIR "/tests/portals/zap/connect_proxy.py"),
                            QJsonDocument(QJsonObject{{QStringLiteral("log"), log}}).toJson(QJsonDocument::Compact),
                            QStringLiteral("CONNECT proxy")))
        << proxy.error().toStdString();
    feedLocal();
    configura();
    ScopedEnv tipo("ZORVAN_FTP_PROXY_TYPE", "http");
    const QString proxyAntes = gPr2DesProxy;
    const int portaAntes = gPortaProxy;
    gPr2DesProxy = QStringLiteral("127.0.0.1");
    gPortaProxy = proxy.port();
    TfrmAtualizacaoZap janela;
    const bool abriu = envia(janela);
    gPr2DesProxy = proxyAntes;
    gPortaProxy = portaAntes;
    // Only the opening of the page is checked; its text is not read.
    EXPECT_TRUE(abriu);
    EXPECT_TRUE(recorder->messages.empty());
    EXPECT_EQ(ftp.fileContents(QStringLiteral("12345678000190/imoveiszap.xml")), QByteArray("<Carga><Imoveis/></Carga>\n"));
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The stored feed alone would not show which way it went. The CONNECT line with the FTP
    // server's port proves that the control connection used the tunnel.
    EXPECT_TRUE(f.readAll().startsWith(QByteArray(QByteArray("CONNECT 127.0.0.1:") + QByteArray::number(ftp.port()))));
}

TEST_F(ZapWindowDbTest, AStalledServerEndsWithinTheTimeOut)
{
    // The server takes STOR and never answers, so only the client's own limits can end the run.
    ftp.addFault({QStringLiteral("STOR"), QStringLiteral("silence"), QString()});
    feedLocal();
    configura();
    ScopedEnv resposta("ZORVAN_FTP_REPLY_TIMEOUT", "2");
    ScopedEnv parada("ZORVAN_FTP_STALL_TIMEOUT", "2");
    TfrmAtualizacaoZap janela;
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_FALSE(envia(janela));
    // Far above the two limits of 2, to allow for a slow machine, yet low enough to catch a wait
    // without end.
    EXPECT_LT(relogio.elapsed(), 15000);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->messages[0].text.startsWith(QStringLiteral("Erro na conexão ftp !!")));
    // A run that timed out must give the window back as well.
    EXPECT_TRUE(janela.bbtAtualizar->isEnabled());
}

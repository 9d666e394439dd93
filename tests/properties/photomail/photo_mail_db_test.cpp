// The photos of a property by e-mail: the list of the photos shown on the web, the common
// start of both sends, the SMTP send against a real server (with and without STARTTLS) and
// the hand-over to the mail client through a stand-in `xdg-email` first on the PATH.

#include "properties/photos/photos_fixture.h"
#include "support/smtp_server.h"

#include "core/lookups/property_ad.h"
#include "core/services/parameters.h"
#include "platform/settings/private_settings.h"
#include "properties/photomail/photo_mail.h"
#include "properties/photos/photo_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const char *const kSenhaFotos = "f0t0s-s3nh@";

class PhotoMailDbTest : public PhotosDbTest
{
protected:
    void SetUp() override
    {
        PhotosDbTest::SetUp();
        salvos = {gServidorMailEnvio, gContaMailEnvio, gNomeAdministradora, gSenhaMailEnvio};
        salvoGapps = gUsaMailGapps;
        gServidorMailEnvio = QStringLiteral("127.0.0.1");
        gContaMailEnvio = QStringLiteral("agencia@imobiliaria.com.br");
        gNomeAdministradora = QStringLiteral("Imobiliária São João");
        gSenhaMailEnvio.clear();
        gUsaMailGapps = false;
        qputenv("ZORVAN_MAIL_PASSWORD", kSenhaFotos);
        reloadPrivateSettings();

        // Photos of property 7: two on the web (one without date), one off the web, one of
        // the same date as another, and one of another property.
        foto(1, 7, 1, "SALA", "2026-02-01", 1, "Sala ampla", Qt::red);
        foto(2, 7, 2, "FACHADA", nullptr, 1, "Vista da rua", Qt::green);
        foto(3, 7, 3, "QUARTO ESCONDIDO", "2026-01-15", 0, "", Qt::blue);
        foto(4, 7, 4, "COZINHA", "2026-01-15", 1, "Reformada", Qt::yellow);
        foto(5, 8, 1, "OUTRO IMÓVEL", "2026-01-01", 1, "", Qt::black);

        janela = std::make_unique<Tfrmconsultavirtual>();
        janela->DefineImovel(7, QStringLiteral("RUA DAS FLORES, 10"));
        janela->PerguntaTexto = [this](const QString &titulo, const QString &texto) -> std::optional<QString> {
            perguntas << titulo + QLatin1Char('|') + texto;
            return resposta;
        };
        janela->MostraJanela = [](QWidget &) {};
        janela->FormActivate();
    }

    void TearDown() override
    {
        janela.reset();
        gServidorMailEnvio = salvos[0];
        gContaMailEnvio = salvos[1];
        gNomeAdministradora = salvos[2];
        gSenhaMailEnvio = salvos[3];
        gUsaMailGapps = salvoGapps;
        qunsetenv("ZORVAN_MAIL_PASSWORD");
        qunsetenv("ZORVAN_MAIL_CA_FILE");
        qunsetenv("ZORVAN_MAIL_ALLOW_PLAIN_LOGIN");
        qunsetenv("ZORVAN_MAIL_CONNECT_TIMEOUT");
        reloadPrivateSettings();
        PhotosDbTest::TearDown();
    }

    void foto(int isn, int imo, int num, const char *descricao, const char *data, int web, const char *obs, QColor cor)
    {
        const QString nome = QStringLiteral("i%1%2.jpg").arg(imo, 6, 10, QLatin1Char('0')).arg(num, 2, 10, QLatin1Char('0'));
        QImage imagem(24, 16, QImage::Format_RGB32);
        imagem.fill(cor);
        ASSERT_TRUE(imagem.save(naPasta(nome), "JPG"));
        auto linha = rows().row(QStringLiteral("TAB_IMI"));
        linha.set(QStringLiteral("IMI_ISN"), isn).set(QStringLiteral("IMO_ISN"), imo).set(QStringLiteral("IMI_NUM"), num)
            .set(QStringLiteral("IMI_NOM"), nome).set(QStringLiteral("IMI_DES"), QString::fromUtf8(descricao))
            .set(QStringLiteral("IMI_TIP_EXIB"), web).set(QStringLiteral("IMI_TIP_DEST"), 0)
            .set(QStringLiteral("IMI_OBS"), QString::fromUtf8(obs));
        if (data)
            linha.set(QStringLiteral("IMI_DAT"), QDateTime(QDate::fromString(QString::fromLatin1(data), Qt::ISODate), QTime(0, 0)));
        linha.insert();
    }

    QTreeWidget *lista() const { return janela->LsvListaImagens; }
    void marca(int linha) { lista()->topLevelItem(linha)->setCheckState(0, Qt::Checked); }

    // The settings of a send to `servidor`: the window's own, on the server's port.
    void enviaPara(const SmtpServer &servidor)
    {
        const int porta = servidor.port();
        janela->ConfiguracaoSmtp = [porta] {
            SmtpSettings s = fgConfiguracaoSmtpFotos();
            s.port = porta;
            return s;
        };
    }

    void iniciaServidor(SmtpServer &servidor, bool starttls)
    {
        servidor.starttls = starttls;
        servidor.requireStarttls = starttls;
        servidor.user = QStringLiteral("agencia@imobiliaria.com.br");
        servidor.password = QString::fromLatin1(kSenhaFotos);
        ASSERT_TRUE(servidor.start()) << servidor.error().toStdString();
        if (starttls)
            qputenv("ZORVAN_MAIL_CA_FILE", QFile::encodeName(servidor.caFile()));
        reloadPrivateSettings();
        enviaPara(servidor);
    }

    std::unique_ptr<Tfrmconsultavirtual> janela;
    std::optional<QString> resposta = QStringLiteral("cliente@exemplo.com.br");
    QStringList perguntas;
    std::vector<QString> salvos;
    bool salvoGapps = false;
};

} // namespace

// Only the photos shown on the web, those without a date first, then by date and number;
// each row with an empty check box; the first one shown with its comment.
TEST_F(PhotoMailDbTest, TheListHoldsThePropertysWebPhotosByDateAndNumber)
{
    ASSERT_EQ(lista()->topLevelItemCount(), 3);
    const QStringList esperado{QStringLiteral("FACHADA| "), QStringLiteral("COZINHA|15/01/2026"),
                               QStringLiteral("SALA|01/02/2026")};
    for (int i = 0; i < 3; ++i) {
        const QTreeWidgetItem *item = lista()->topLevelItem(i);
        EXPECT_EQ(item->text(0) + QLatin1Char('|') + item->text(1), esperado.at(i));
        EXPECT_EQ(item->checkState(0), Qt::Unchecked);
    }
    EXPECT_EQ(lista()->headerItem()->text(0), QStringLiteral("Descrição da imagem"));
    EXPECT_EQ(lista()->currentItem(), lista()->topLevelItem(0));
    EXPECT_EQ(janela->memComentario->toPlainText(), QStringLiteral("Vista da rua"));
    EXPECT_FALSE(janela->imgImovel->imagem().isNull());

    lista()->setCurrentItem(lista()->topLevelItem(2));
    EXPECT_EQ(janela->memComentario->toPlainText(), QStringLiteral("Sala ampla"));
    EXPECT_TRUE(janela->imgImovel->Expandir);
    janela->mniExpandir->setChecked(false);
    EXPECT_FALSE(janela->ckbExpandir->isChecked());
    EXPECT_FALSE(janela->imgImovel->Expandir);

    // A file gone from the folder stops that display with the reason.
    QFile::remove(naPasta(QStringLiteral("i00000701.jpg")));
    recorder->clear();
    EXPECT_FALSE(janela->MostraFoto());
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_TRUE(janela->memComentario->toPlainText().isEmpty());
}

// Both sends start alike: nothing ticked is a warning without prompt; an empty address is a
// warning; a cancelled prompt ends quietly. Nothing reaches the server in any case.
TEST_F(PhotoMailDbTest, TheCommonStartAsksForTheAddressOnlyWithTickedPhotos)
{
    SmtpServer servidor;
    iniciaServidor(servidor, false);
    qputenv("ZORVAN_MAIL_ALLOW_PLAIN_LOGIN", "1");
    reloadPrivateSettings();
    struct Caso
    {
        const char *nome;
        bool marcada;
        std::optional<QString> resposta;
        int perguntas;
        const char *aviso;   // nullptr: none
    };
    const Caso casos[] = {
        {"nothing ticked", false, QStringLiteral("cliente@exemplo.com.br"), 0, "Nenhuma imagem foi selecionada para envio !!"},
        {"empty address", true, QStringLiteral("   "), 1, "É necessário informar o e-mail de destino !!"},
        {"prompt cancelled", true, std::nullopt, 1, nullptr},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        for (QAction *acao : {janela->mniEnviarEmail, janela->mniEnviarOutlook}) {
            janela->FormActivate();
            if (c.marcada)
                marca(1);
            resposta = c.resposta;
            perguntas.clear();
            recorder->clear();
            acao->trigger();
            ASSERT_EQ(perguntas.size(), c.perguntas);
            if (c.perguntas) {
                EXPECT_EQ(perguntas.at(0), QStringLiteral("Solicitação de e-mail|Digite o e-mail para onde serão enviadas as imagens: "));
            }
            if (c.aviso) {
                ASSERT_EQ(recorder->messages.size(), 1u);
                EXPECT_EQ(recorder->last().text, QString::fromUtf8(c.aviso));
                EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
            } else {
                EXPECT_TRUE(recorder->empty());
            }
        }
    }
    EXPECT_TRUE(servidor.messages().isEmpty());
    EXPECT_TRUE(servidor.authentications().isEmpty());
}

// The photo mail, with the agency's switch on (STARTTLS required) and off (STARTTLS offered):
// "multipart/mixed" with the ad as text and the ticked photos in list order as "image/jpg"
// parts named with their stored names.
TEST_F(PhotoMailDbTest, ThePhotoMailCarriesTheAdAndTheTickedPhotosInListOrder)
{
    QStringList anuncio;
    fgMontaAnuncioImovel(7, anuncio);
    for (const bool gapps : {true, false}) {
        SCOPED_TRACE(gapps ? "switch on" : "switch off");
        gUsaMailGapps = gapps;
        SmtpServer servidor;
        iniciaServidor(servidor, true);
        janela->FormActivate();
        marca(2);   // SALA
        marca(0);   // FACHADA
        resposta = QStringLiteral("cliente@exemplo.com.br; socio@exemplo.com.br");
        recorder->clear();
        janela->mniEnviarEmail->trigger();

        ASSERT_FALSE(recorder->empty());
        EXPECT_EQ(recorder->last().text, QStringLiteral("E-mail enviado com sucesso !!"));
        EXPECT_EQ(recorder->last().caption, QStringLiteral("Operação finalizada !!"));
        EXPECT_EQ(recorder->last().icon, ui::Icon::Information);
        const auto recebidas = servidor.messages();
        ASSERT_EQ(recebidas.size(), 1);
        const SmtpServer::Message &m = recebidas.at(0);
        EXPECT_TRUE(m.tls);
        EXPECT_EQ(m.from, QStringLiteral("agencia@imobiliaria.com.br"));
        EXPECT_EQ(m.to, QStringList({QStringLiteral("cliente@exemplo.com.br"), QStringLiteral("socio@exemplo.com.br")}));
        EXPECT_EQ(m.headers.value(QStringLiteral("From")), QStringLiteral("Imobiliaria Sao Joao <agencia@imobiliaria.com.br>"));
        EXPECT_EQ(m.headers.value(QStringLiteral("Subject")), QStringLiteral("Informações sobre Imovel - Imobiliária São João"));
        EXPECT_EQ(m.contentType, QStringLiteral("multipart/mixed"));
        EXPECT_EQ(m.charset, QStringLiteral("iso-8859-1"));
        QString corpo = m.body;
        corpo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        EXPECT_EQ(corpo.trimmed(), anuncio.join(u'\n').trimmed());
        ASSERT_EQ(m.attachments.size(), 2);
        EXPECT_EQ(m.attachments.at(0).fileName, QStringLiteral("i00000702.jpg"));
        EXPECT_EQ(m.attachments.at(1).fileName, QStringLiteral("i00000701.jpg"));
        for (const auto &a : m.attachments) {
            EXPECT_EQ(a.contentType, QStringLiteral("image/jpg"));
            EXPECT_EQ(a.data, conteudo(naPasta(a.fileName)));
        }
        ASSERT_EQ(servidor.authentications().size(), 1);
        EXPECT_TRUE(servidor.authentications().at(0).tls);
    }
}

// The settings: port 587 always; STARTTLS required and 20 s to connect with the switch on,
// the configured time-out without; the password of the private settings, else the
// parameters'.
TEST_F(PhotoMailDbTest, TheSettingsArePort587WithTheAgencysMailRules)
{
    qputenv("ZORVAN_MAIL_CONNECT_TIMEOUT", "45");
    reloadPrivateSettings();
    struct Caso { bool gapps; bool tls; int espera; };
    for (const Caso &c : {Caso{true, true, 20}, Caso{false, false, 45}}) {
        gUsaMailGapps = c.gapps;
        const SmtpSettings s = fgConfiguracaoSmtpFotos();
        EXPECT_EQ(s.port, 587);
        EXPECT_EQ(s.startTls, c.tls);
        EXPECT_EQ(s.connectTimeoutSeconds, c.espera);
        EXPECT_EQ(s.host, QStringLiteral("127.0.0.1"));
        EXPECT_EQ(s.user, QStringLiteral("agencia@imobiliaria.com.br"));
        EXPECT_EQ(s.password, QString::fromLatin1(kSenhaFotos));
        EXPECT_FALSE(s.allowPlainLogin);
    }
    qunsetenv("ZORVAN_MAIL_PASSWORD");
    reloadPrivateSettings();
    gSenhaMailEnvio = QStringLiteral("dos-parametros");
    EXPECT_EQ(fgConfiguracaoSmtpFotos().password, QStringLiteral("dos-parametros"));
}

// A server without STARTTLS gets no password and no message: with the switch on always,
// with it off unless a plain logon is allowed. The box says why and never shows the password.
TEST_F(PhotoMailDbTest, AServerWithoutStartTlsGetsNothingUnlessAPlainLogonIsAllowed)
{
    struct Caso { const char *nome; bool gapps; const char *permite; bool envia; };
    const Caso casos[] = {
        {"switch on", true, nullptr, false},
        {"switch on, plain logon allowed", true, "1", false},
        {"switch off", false, nullptr, false},
        {"switch off, plain logon allowed", false, "1", true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        gUsaMailGapps = c.gapps;
        if (c.permite)
            qputenv("ZORVAN_MAIL_ALLOW_PLAIN_LOGIN", c.permite);
        else
            qunsetenv("ZORVAN_MAIL_ALLOW_PLAIN_LOGIN");
        SmtpServer servidor;
        iniciaServidor(servidor, false);
        janela->FormActivate();
        marca(0);
        recorder->clear();
        janela->mniEnviarEmail->trigger();
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_FALSE(recorder->last().text.contains(QString::fromLatin1(kSenhaFotos)));
        if (c.envia) {
            EXPECT_EQ(recorder->last().text, QStringLiteral("E-mail enviado com sucesso !!"));
            EXPECT_EQ(servidor.messages().size(), 1);
            continue;
        }
        EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Erro na conexão !! o servidor de e-mail não oferece STARTTLS")))
            << recorder->last().text.toStdString();
        EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
        EXPECT_TRUE(servidor.messages().isEmpty());
        EXPECT_TRUE(servidor.authentications().isEmpty());
    }
}

// A server that takes the connection and never answers ends the send within the connect
// time-out, with the connection error.
TEST_F(PhotoMailDbTest, AServerThatNeverAnswersEndsWithinTheTimeOut)
{
    const int escuta = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(escuta, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(escuta, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco), 0);
    ASSERT_EQ(::listen(escuta, 4), 0);
    socklen_t tamanho = sizeof endereco;
    ::getsockname(escuta, reinterpret_cast<sockaddr *>(&endereco), &tamanho);
    const int porta = ntohs(endereco.sin_port);

    qputenv("ZORVAN_MAIL_CONNECT_TIMEOUT", "2");
    reloadPrivateSettings();
    janela->ConfiguracaoSmtp = [porta] {
        SmtpSettings s = fgConfiguracaoSmtpFotos();
        s.port = porta;
        return s;
    };
    marca(0);
    recorder->clear();
    QElapsedTimer relogio;
    relogio.start();
    janela->mniEnviarEmail->trigger();
    const qint64 decorrido = relogio.elapsed();
    ::close(escuta);
    EXPECT_LT(decorrido, 10000);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Erro na conexão !! "))) << recorder->last().text.toStdString();
}

// A send the server refuses, or a ticked photo whose file is gone, ends with its message and
// no success box.
TEST_F(PhotoMailDbTest, AFailedSendIsShownAndNoSuccessFollows)
{
    SmtpServer servidor;
    servidor.refuse = {QStringLiteral("recusado@exemplo.com.br")};
    iniciaServidor(servidor, true);
    marca(1);
    resposta = QStringLiteral("recusado@exemplo.com.br");
    recorder->clear();
    janela->mniEnviarEmail->trigger();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Erro enviando mensagem !! "))) << recorder->last().text.toStdString();
    EXPECT_TRUE(recorder->last().text.contains(QStringLiteral("550")));
    EXPECT_TRUE(servidor.messages().isEmpty());

    const qsizetype logons = servidor.authentications().size();
    QFile::remove(naPasta(QStringLiteral("i00000704.jpg")));
    resposta = QStringLiteral("cliente@exemplo.com.br");
    recorder->clear();
    janela->mniEnviarEmail->trigger();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->last().text.contains(QStringLiteral("i00000704.jpg"))) << recorder->last().text.toStdString();
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_TRUE(servidor.messages().isEmpty());
    EXPECT_EQ(servidor.authentications().size(), logons);   // the file was missed before the logon
}

// The e-mail of an occurrence: over SMTP to a real server on 127.0.0.1 (TLS required), and
// handed to the mail client through a stand-in `xdg-email` first on the PATH that records
// each argument it receives.

#include "support/db_fixture.h"
#include "support/mail_client_stand_in.h"
#include "support/scoped_env.h"
#include "support/smtp_server.h"

#include "core/lookups/lookups_addresses.h"
#include "core/services/parameters.h"
#include "core/services/session.h"
#include "people/merges/email_merge.h"
#include "people/search/people_search.h"
#include "platform/net/smtp_client.h"
#include "properties/occurrences/occurrence_mail.h"
#include "properties/occurrences/occurrence_windows.h"

#include <QDir>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>
#include <optional>

namespace {

// One constant serves as the password the client gets from the environment, the one the server
// accepts, and the text that must not turn up in a message shown to the user.
const char *const kSenhaOcorrencia = "s3nh@-do-compromisso";

// The fixture of the SMTP tests. It replaces the mail settings, which are globals, by those of a
// test agency and restores them afterwards. It also prepares an occurrence of property 20 recorded
// by person 2 for person 3, kept in memory without a row in TAB_OIM. The server is not started
// here, because each test decides first how it should behave.
class OccurrenceMailDbTest : public FrozenClockDbTest
{
protected:
    void SetUp() override
    {
        FrozenClockDbTest::SetUp();
        // TearDown restores these by position, so the order here and the indexes there must change
        // together.
        salvos = {gServidorMailEnvio, gContaMailEnvio, gMailEmpresa, gNomeAdministradora, gSenhaMailEnvio};
        salvoGapps = gUsaMailGapps;
        gServidorMailEnvio = QStringLiteral("127.0.0.1");
        gContaMailEnvio = QStringLiteral("agencia");
        gMailEmpresa = QStringLiteral("contato@imobiliaria.com.br");
        gNomeAdministradora = QStringLiteral("Imobiliária Velmaro");
        // Emptied so that the password can come only from the environment variable set below; a
        // successful logon then shows that the variable is used.
        gSenhaMailEnvio.clear();
        gUsaMailGapps = true;
        senha = std::make_unique<ScopedEnv>("ZORVAN_MAIL_PASSWORD", kSenhaOcorrencia);

        // The address is stored with capitals on purpose: over SMTP it is expected in lower case,
        // and by the mail client as stored.
        execAll({"INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (2, 'DIRETORA BIA')",
                 "INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_DES_MAIL) VALUES (3, 'CAIO', 'Caio.Souza@Exemplo.com.br')",
                 "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP) VALUES (12, 2, 1, 0)"});
        rows().property(20).street(QStringLiteral("RUA DAS FLORES"));
        gPesIsnUsuario = 2;
        ocorrencia.Isn = 1;
        ocorrencia.Imovel = 20;
        ocorrencia.Data = QDateTime(QDate(2026, 11, 3), QTime(9, 0));
        ocorrencia.Cadastrante = 2;
        ocorrencia.Responsavel = 3;
        ocorrencia.Natureza = natureza_ocorrencia::Compromisso;
        // The text holds a tag, an ampersand, quotation marks and accents, the characters an HTML
        // body must escape or keep.
        ocorrencia.DefineDescricao(QStringLiteral("Trocar <b>torneira</b> & \"sifão\" às 10h"));
        // Read after the property and its street are stored, since the messages are compared with
        // this address.
        endereco = fgPegaEnderecoImovel(20, false);
    }
    void TearDown() override
    {
        // The server stops and the scoped variables end before the globals are restored and the
        // base fixture is taken down.
        servidor.stop();
        senha.reset();
        ca.reset();
        gServidorMailEnvio = salvos[0];
        gContaMailEnvio = salvos[1];
        gMailEmpresa = salvos[2];
        gNomeAdministradora = salvos[3];
        gSenhaMailEnvio = salvos[4];
        gUsaMailGapps = salvoGapps;
        gPr5TipVerPesOim = false;
        gPesIsnUsuario = 0;
        FrozenClockDbTest::TearDown();
    }

    // Starts the server with or without STARTTLS. The CA file is asked for after the start and
    // handed to the client through the environment, so that it can accept the test server's
    // certificate. A test that wants a recipient refused must fill servidor.refuse before calling
    // this.
    void iniciaServidor(bool starttls)
    {
        servidor.starttls = starttls;
        servidor.user = QStringLiteral("agencia");
        servidor.password = QString::fromLatin1(kSenhaOcorrencia);
        ASSERT_TRUE(servidor.start()) << servidor.error().toStdString();
        ca = std::make_unique<ScopedEnv>("ZORVAN_MAIL_CA_FILE", QFile::encodeName(servidor.caFile()).constData());
    }

    // The agency's settings with the hosted-mail switch (PR3_TIP_MAIL_GAPPS), aimed at the test server's port.
    SmtpSettings configuracao(int porta)
    {
        // The settings come from the function the program itself uses. Port 587, STARTTLS and the
        // 20 seconds are checked before the port is replaced, or the replacement would hide a
        // wrong one. EXPECT is used because ASSERT cannot stand in a function that returns a
        // value.
        SmtpSettings s = fgConfiguracaoSmtpMalaDireta();
        EXPECT_EQ(s.port, 587);
        EXPECT_TRUE(s.startTls);
        EXPECT_EQ(s.connectTimeoutSeconds, 20);
        s.port = porta;
        return s;
    }

    SmtpServer servidor;
    std::unique_ptr<ScopedEnv> senha, ca;
    QStringList salvos;
    bool salvoGapps = false;
    TOcorrenciaImovel ocorrencia;
    QString endereco;
};

// A stand-in mail client that records its arguments, NUL after each.
class OccurrenceMailClientDbTest : public OccurrenceMailDbTest
{
protected:
    void SetUp() override
    {
        OccurrenceMailDbTest::SetUp();
        // Must follow the base SetUp, which turns the switch on; with it off the message goes to
        // the mail client instead of SMTP.
        gUsaMailGapps = false;
        // Held in an optional because it is built here, once the base fixture is up, and removed
        // in TearDown before the base is taken down.
        m_cliente.emplace(tempPath(QStringLiteral("bin")), registro());
        ASSERT_TRUE(m_cliente->installed());
    }
    void TearDown() override
    {
        m_cliente.reset();
        OccurrenceMailDbTest::TearDown();
    }
    QString registro() const { return tempPath(QStringLiteral("xdg-email.args")); }
    QStringList argumentos() const { return m_cliente->arguments(); }
    std::optional<MailClientStandIn> m_cliente;
};

} // namespace

TEST_F(OccurrenceMailDbTest, TheMessageArrivesAsHtmlWithTheEscapedDescriptionToTheAddressInLowerCase)
{
    iniciaServidor(true);
    EXPECT_TRUE(EnviaEmailResponsavel(ocorrencia, configuracao(servidor.port())));
    const auto mensagens = servidor.messages();
    ASSERT_EQ(mensagens.size(), 1);
    const SmtpServer::Message &m = mensagens.at(0);
    EXPECT_TRUE(m.tls);
    EXPECT_EQ(m.to, QStringList{QStringLiteral("caio.souza@exemplo.com.br")});
    EXPECT_EQ(m.from, QStringLiteral("contato@imobiliaria.com.br"));
    // The administrator's name is set with an accent and must reach the header without it.
    EXPECT_TRUE(m.headers.value(QStringLiteral("From")).contains(QStringLiteral("Imobiliaria Velmaro")))
        << m.headers.value(QStringLiteral("From")).toStdString();
    EXPECT_EQ(m.headers.value(QStringLiteral("Subject")).trimmed(), QStringLiteral("Compromisso de imóvel"));
    EXPECT_TRUE(m.contentType.startsWith(QStringLiteral("text/html"))) << m.contentType.toStdString();
    // The description's own tag arrives as visible text, while the &lt;br> after it is real markup
    // added by the message. Accented letters are left as they are.
    EXPECT_TRUE(m.body.startsWith(
        QStringLiteral("Trocar &lt;b&gt;torneira&lt;/b&gt; &amp; &quot;sifão&quot; às 10h<br>")))
        << m.body.toStdString();
    EXPECT_TRUE(m.body.contains(QStringLiteral(" relativo ao imóvel ") + endereco.toHtmlEscaped()))
        << m.body.toStdString();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Email enviado com sucesso !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Envio OK !"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Information);
    // The success message is checked above; this loop looks for the password in whatever was
    // shown.
    for (const RecordedMessage &r : recorder->messages)
        EXPECT_FALSE(r.text.contains(QString::fromLatin1(kSenhaOcorrencia)));
}

TEST_F(OccurrenceMailDbTest, AServerThatCannotStartTlsFailsTheLogonAndNothingIsSent)
{
    iniciaServidor(false);
    EXPECT_FALSE(EnviaEmailResponsavel(ocorrencia, configuracao(servidor.port())));
    EXPECT_TRUE(servidor.messages().isEmpty());
    // The server has seen no logon attempt either: without TLS the client must stop before it
    // sends the password in clear text.
    EXPECT_TRUE(servidor.authentications().isEmpty());
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Erro na conexão !! "))) << recorder->last().text.toStdString();
    EXPECT_FALSE(recorder->last().text.contains(QString::fromLatin1(kSenhaOcorrencia)));
}

TEST_F(OccurrenceMailDbTest, AServerThatNeverAnswersEndsWithinTheTimeOut)
{
    QTcpServer mudo;   // the kernel accepts the connection; nobody ever speaks
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost));
    SmtpSettings s = configuracao(mudo.serverPort());
    // Shortened after configuracao() has checked the usual 20 seconds. The limit of 8000 ms below
    // leaves room for a slow machine, yet would fail if the 20 seconds were still in force.
    s.connectTimeoutSeconds = 2;
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_FALSE(EnviaEmailResponsavel(ocorrencia, s));
    EXPECT_LT(relogio.elapsed(), 8000);
    ASSERT_FALSE(recorder->empty());
    EXPECT_TRUE(recorder->messages.front().text.startsWith(QStringLiteral("Erro na conexão !! ")));
}

TEST_F(OccurrenceMailDbTest, ARefusedMessageShowsTheFailureUnderTheErrorCaption)
{
    // The server accepts the logon and turns down this recipient, in lower case as the client
    // sends it. The failure thus comes after the connection and gives two messages, the reason and
    // then the summary, where a failed logon gives one.
    servidor.refuse = {QStringLiteral("caio.souza@exemplo.com.br")};
    iniciaServidor(true);
    EXPECT_FALSE(EnviaEmailResponsavel(ocorrencia, configuracao(servidor.port())));
    EXPECT_TRUE(servidor.messages().isEmpty());
    ASSERT_EQ(recorder->messages.size(), 2u);
    EXPECT_TRUE(recorder->messages[0].text.startsWith(QStringLiteral("Erro enviando mensagem !! ")))
        << recorder->messages[0].text.toStdString();
    EXPECT_EQ(recorder->messages[1].text, QStringLiteral("Email não enviado !!"));
    EXPECT_EQ(recorder->messages[1].caption, QStringLiteral("Erro !!"));
    EXPECT_EQ(recorder->messages[1].icon, ui::Icon::Error);
}

TEST_F(OccurrenceMailClientDbTest, WithoutTheSwitchTheListHandsTheAppointmentToTheMailClient)
{
    // The window lists what is stored, so here the occurrence needs a row of its own, filled from
    // the one in memory.
    rows().row("TAB_OIM").set("OIM_ISN", 1).set("IMO_ISN", 20).set("OIM_DAT", ocorrencia.Data).set("PES_ISN", 2)
        .set("PES_ISN_RESP", 3).set("OIM_DES_001", ocorrencia.Descricao1).set("OIM_STA", 0).set("OIM_TIP", 2)
        .set("OIM_TIP_CNF", 0);
    TfrmControleOcorrenciasImovel janela;
    janela.IsnImovel = 20;
    janela.show();
    // The e-mail button works on the selected occurrence, so the row is selected before the button
    // is checked and pressed.
    janela.lsvOcorrencias->topLevelItem(0)->setSelected(true);
    ASSERT_TRUE(janela.spbEmail->isEnabled());
    janela.spbEmail->click();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Deseja enviar e-mail para o responsável pelo compromisso?"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
    // The arguments are compared as a whole, order included. In contrast to the SMTP message, the
    // body is plain text with the description unescaped, a line feed follows the address, and the
    // recipient keeps its capitals.
    const QStringList esperado{
        QStringLiteral("--utf8"),
        QStringLiteral("--subject"), QStringLiteral(" Compromisso de Imóvel "),
        QStringLiteral("--body"), QStringLiteral(" IMÓVEL -> ") + endereco + QLatin1Char('\n') + ocorrencia.Descricao(),
        QStringLiteral("Caio.Souza@Exemplo.com.br"),
    };
    EXPECT_EQ(argumentos(), esperado);
}

// With PR5_TIP_VER_PES_OIM on, a new occurrence addressed to someone else offers its e-mail
// as soon as it is stored.
TEST_F(OccurrenceMailClientDbTest, ANewAppointmentForSomeoneElseOffersItsEmail)
{
    gPr5TipVerPesOim = true;
    // The base fixture stores person 3 without a user; this test makes the addressee a user as
    // well.
    execAll({"INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_FUN) VALUES (13, 3, 1)"});
    TfrmCadastroOcorrenciasImovel janela;
    janela.Operacao = 0;
    janela.IsnImovel = 20;
    janela.show();
    janela.cbbNatureza->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the test emits it for the window to react.
    emit janela.cbbNatureza->activated(1);
    // The person search opens modally from the click below, so its handling is queued beforehand.
    // The tree has entries only after the BT_ATU click, and a person must be current before BT_ENV
    // and then BT_OK are pressed.
    QTimer::singleShot(0, [] {
        auto *picker = qobject_cast<TFR_LOCPES *>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        picker->ED_NOM->setText(QStringLiteral("CAIO"));
        picker->BT_ATU->click();
        ASSERT_GE(picker->trvPessoas->topLevelItemCount(), 1);
        picker->trvPessoas->setCurrentItem(picker->trvPessoas->topLevelItem(0));
        picker->BT_ENV->click();
        picker->BT_OK->click();
    });
    janela.sbtPesquisaProprietarios->click();
    // The key of the person picked. With any other value the rest of the test would be about the
    // wrong addressee, so it stops here.
    ASSERT_EQ(janela.TagDestinatario(), 3);
    janela.memDescricao->setPlainText(ocorrencia.Descricao());
    janela.bbtOk->click();
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    // The signed-in person 2 is stored as the author and person 3 as the one responsible; the
    // second entry of the combo is stored as type 2.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT PES_ISN, PES_ISN_RESP, OIM_TIP FROM TAB_OIM")), QStringLiteral("2,3,2"));
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Deseja enviar e-mail para o responsável pelo compromisso?"));
    const QStringList args = argumentos();
    ASSERT_FALSE(args.isEmpty());
    EXPECT_EQ(args.last(), QStringLiteral("Caio.Souza@Exemplo.com.br"));
    EXPECT_TRUE(args.contains(QStringLiteral(" Compromisso de Imóvel ")));
}

/*
 * Runs SmtpSession against an SmtpServer on the loopback address, and checks the message builder
 * and the address splitter directly. configuracao and mensagem supply a working baseline that each
 * test changes in the point it is about, while iniciaServidor gives the server the matching user
 * and password. The order matters: the server's switches are set, it is started, the settings are
 * built from its port, and only then does the session log on and send. Refusals are checked at
 * both ends, in the client's result and in what the server recorded.
 */
#include "support/smtp_server.h"

#include "platform/net/smtp_client.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Call it after the server has started, as it takes the port from it. The one flag sets three
// fields together: with true, TLS is demanded, the server's CA is trusted and a clear logon is
// forbidden; with false, all three are the other way round.
SmtpSettings configuracao(const SmtpServer &server, bool startTls)
{
    SmtpSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = server.port();
    // User and password must equal those in iniciaServidor, or the logons meant to succeed would
    // be refused. The punctuation in the password shows that such characters reach the server
    // unchanged.
    s.user = QStringLiteral("agencia");
    s.password = QStringLiteral("s3nh@;forte");
    s.startTls = startTls;
    s.caFile = startTls ? server.caFile() : QString();
    s.allowPlainLogin = !startTls;   // these servers without TLS take the password in clear
    s.connectTimeoutSeconds = 5;
    s.replyTimeoutSeconds = 10;
    return s;
}

// The text is chosen to be awkward: the dash in the subject lies outside ISO-8859-1, and the body
// has a line holding a single dot, which in SMTP would end the message if sent as it is.
SmtpMessage mensagem(const QStringList &para)
{
    SmtpMessage m;
    m.fromAddress = QStringLiteral("contato@imobiliaria.com.br");
    m.fromName = QStringLiteral("Imobiliaria Velmaro");
    m.to = para;
    m.subject = QStringLiteral("Reajuste do seu aluguel – março");
    m.htmlBody = QStringLiteral("<html><body>\n<p>Olá ANA &amp; JOÃO</p>\n.\n</body></html>");
    // The offset is fixed at three hours behind UTC, so the expected Date header is the same
    // whatever the time zone of the machine.
    m.date = QDateTime(QDate(2026, 3, 9), QTime(14, 37, 5), Qt::OffsetFromUTC, -3 * 3600);
    return m;
}

// Other switches, such as refuse or requireStarttls, are set by the test before this call, because
// the server starts here. A failed start ends only this helper and marks the test as failed.
void iniciaServidor(SmtpServer &server, bool starttls)
{
    server.starttls = starttls;
    server.user = QStringLiteral("agencia");
    server.password = QStringLiteral("s3nh@;forte");
    ASSERT_TRUE(server.start()) << server.error().toStdString();
}

} // namespace

// One session, plain or with STARTTLS: the logon authenticates once and every message
// reaches the server whole, with its time of day in the Date header.
TEST(SmtpClientTest, ASessionLogsOnOnceAndDeliversEachMessageWhole)
{
    // Each round has its own server and session, so the counts of messages and logons start from
    // zero.
    for (const bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "STARTTLS" : "plain");
        SmtpServer server;
        iniciaServidor(server, tls);
        SmtpSession sessao(configuracao(server, tls));
        const SmtpResult logon = sessao.logon();
        ASSERT_TRUE(logon.ok) << logon.message().toStdString();
        EXPECT_TRUE(sessao.authenticated());

        EXPECT_TRUE(sessao.send(mensagem({QStringLiteral("ana@exemplo.com.br")})).ok);
        const SmtpResult segundo = sessao.send(mensagem({QStringLiteral("bia@exemplo.com.br"), QStringLiteral("caio@exemplo.com.br")}));
        EXPECT_TRUE(segundo.ok) << segundo.message().toStdString();

        const auto recebidas = server.messages();
        // The assertion protects the indexed reads below.
        ASSERT_EQ(recebidas.size(), 2);
        const SmtpServer::Message &m = recebidas.at(0);
        EXPECT_EQ(m.tls, tls);
        EXPECT_EQ(m.from, QStringLiteral("contato@imobiliaria.com.br"));
        EXPECT_EQ(m.to, QStringList{QStringLiteral("ana@exemplo.com.br")});
        EXPECT_EQ(m.contentType, QStringLiteral("text/html"));
        // The server gives the header decoded, so this compares text, not the encoded form that
        // travels.
        EXPECT_EQ(m.headers.value(QStringLiteral("Subject")), QStringLiteral("Reajuste do seu aluguel – março"));
        EXPECT_EQ(m.headers.value(QStringLiteral("From")), QStringLiteral("Imobiliaria Velmaro <contato@imobiliaria.com.br>"));
        EXPECT_EQ(m.headers.value(QStringLiteral("Date")), QStringLiteral("Mon, 09 Mar 2026 14:37:05 -0300"));
        // Carriage returns are dropped because the line ends may change on the way. The line with
        // the lone dot must still be there.
        EXPECT_EQ(QString(m.body).remove(u'\r'), QStringLiteral("<html><body>\n<p>Olá ANA &amp; JOÃO</p>\n.\n</body></html>"));
        // Two recipients make one message with two addresses, not two messages.
        EXPECT_EQ(recebidas.at(1).to, QStringList({QStringLiteral("bia@exemplo.com.br"), QStringLiteral("caio@exemplo.com.br")}));

        const auto logins = server.authentications();
        ASSERT_EQ(logins.size(), 1);   // one session: one authentication for both messages
        EXPECT_TRUE(logins.at(0).ok);
        EXPECT_EQ(logins.at(0).tls, tls);
    }
}

// TLS asked is TLS or nothing: a server that offers no STARTTLS, or whose certificate
// cannot be checked, never sees the password nor a message; a wrong password is told
// apart from a failed connection.
TEST(SmtpClientTest, ALogonThatCannotBeSecuredOrIsRefusedSendsNothing)
{
    struct Case
    {
        // The first three switches shape the server and the settings. The last two fields are the
        // outcome: whether the failure counts as a refused login, and how many authentications the
        // server saw.
        const char *nome;
        bool servidorTls;
        bool clienteTls;
        bool semCa;
        const char *senha;
        bool recusaLogin;
        int tentativasLogin;
    };
    // In the first two cases the session ends before any password is sent, so the server sees no
    // authentication and the login is not called refused. In the last two it sees one and refuses
    // it.
    const Case casos[] = {
        {"server without STARTTLS", false, true, false, "s3nh@;forte", false, 0},
        {"untrusted certificate", true, true, true, "s3nh@;forte", false, 0},
        {"wrong password over TLS", true, true, false, "errada", true, 1},
        {"wrong password in plain text", false, false, false, "errada", true, 1},
    };
    for (const Case &c : casos) {
        SCOPED_TRACE(c.nome);
        SmtpServer server;
        iniciaServidor(server, c.servidorTls);
        SmtpSettings s = configuracao(server, c.clienteTls);
        // Without the CA file the server's certificate cannot be verified, although the server
        // itself works as before.
        if (c.semCa)
            s.caFile.clear();
        s.password = QString::fromUtf8(c.senha);
        SmtpSession sessao(s);
        const SmtpResult r = sessao.logon();
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(sessao.loggedOn());
        EXPECT_EQ(r.loginRefused, c.recusaLogin) << r.curlCode << " " << r.message().toStdString();
        EXPECT_FALSE(r.message().isEmpty());
        // An error text may end up on a screen or in a log, so it must not carry the password, not
        // even a wrong one.
        EXPECT_FALSE(r.message().contains(s.password));
        // Sending comes before the server's counts are read, so they also show that send neither
        // tried a logon of its own nor delivered anything.
        EXPECT_FALSE(sessao.send(mensagem({QStringLiteral("ana@exemplo.com.br")})).ok);
        EXPECT_EQ(server.authentications().size(), c.tentativasLogin);
        EXPECT_TRUE(server.messages().isEmpty());
    }
}

// Without the TLS switch STARTTLS is still used whenever the server offers it, with its
// certificate checked; a server that offers none gets no password unless a plain logon is
// allowed, and the logon says why.
TEST(SmtpClientTest, WithoutTheSwitchStartTlsIsUsedWheneverOfferedAndAPasswordNeverGoesInClearUnlessAllowed)
{
    struct Case
    {
        // Two fields describe the client, confiaCertificado and permitePlano; the last three give
        // the expected outcome, with comTls telling whether the authentication and the message
        // went over TLS.
        const char *nome;
        bool servidorTls;
        bool confiaCertificado;
        bool permitePlano;
        bool logon;
        int tentativasLogin;
        bool comTls;
    };
    // The third case is the strict one: STARTTLS is offered, the certificate is not trusted, and
    // although a clear logon is allowed the session must stop with no authentication instead of
    // falling back.
    const Case casos[] = {
        {"offered STARTTLS is used", true, true, false, true, 1, true},
        {"offered STARTTLS is used even when plain text is allowed", true, true, true, true, 1, true},
        {"an untrusted certificate ends the logon", true, false, true, false, 0, false},
        {"no STARTTLS: no password in clear", false, false, false, false, 0, false},
        {"no STARTTLS, plain logon allowed", false, false, true, true, 1, false},
    };
    for (const Case &c : casos) {
        SCOPED_TRACE(c.nome);
        SmtpServer server;
        // This has the server accept a password in clear, so a client that wrongly skipped TLS
        // would log on and be caught by the checks on tls below.
        server.requireStarttls = false;   // offered, and AUTH taken in clear too
        iniciaServidor(server, c.servidorTls);
        SmtpSettings s = configuracao(server, false);
        // Both values replace what configuracao chose for a session without TLS.
        s.caFile = c.confiaCertificado ? server.caFile() : QString();
        s.allowPlainLogin = c.permitePlano;
        SmtpSession sessao(s);
        const SmtpResult r = sessao.logon();
        EXPECT_EQ(r.ok, c.logon) << r.message().toStdString();
        EXPECT_FALSE(r.message().contains(s.password));
        const auto logins = server.authentications();
        ASSERT_EQ(logins.size(), c.tentativasLogin);
        // Where no logon is expected the list is empty and this loop checks nothing; the count
        // above is what decides those cases.
        for (const auto &l : logins)
            EXPECT_EQ(l.tls, c.comTls);
        if (!c.logon) {
            EXPECT_FALSE(sessao.send(mensagem({QStringLiteral("ana@exemplo.com.br")})).ok);
            EXPECT_TRUE(server.messages().isEmpty());
            continue;
        }
        EXPECT_TRUE(sessao.authenticated());
        ASSERT_TRUE(sessao.send(mensagem({QStringLiteral("ana@exemplo.com.br")})).ok);
        ASSERT_EQ(server.messages().size(), 1);
        EXPECT_EQ(server.messages().at(0).tls, c.comTls);
    }

    // The reason of a refused plain logon names the setting that would allow it.
    SmtpServer semTls;
    iniciaServidor(semTls, false);
    SmtpSettings s = configuracao(semTls, false);
    s.allowPlainLogin = false;
    SmtpSession sessao(s);
    const SmtpResult r = sessao.logon();
    EXPECT_FALSE(r.ok);
    // The client itself held the password back, so this must not look like a login the server
    // turned down.
    EXPECT_FALSE(r.loginRefused);
    EXPECT_TRUE(r.message().startsWith(QStringLiteral("o servidor de e-mail não oferece STARTTLS e a senha não é enviada "
                                                      "sem criptografia")))
        << r.message().toStdString();
    EXPECT_TRUE(r.message().contains(QStringLiteral("mail/allow_plain_login")));
}

// A message the server refuses, or that is refused before it leaves, fails alone: the
// session goes on with the next one.
TEST(SmtpClientTest, AFailedMessageLeavesTheSessionForTheNext)
{
    SmtpServer server;
    // Set before the start, like the other switches of the server.
    server.refuse = {QStringLiteral("ninguem@exemplo.com.br")};
    iniciaServidor(server, false);
    SmtpSession sessao(configuracao(server, false));
    ASSERT_TRUE(sessao.logon().ok);

    const SmtpResult recusada = sessao.send(mensagem({QStringLiteral("ninguem@exemplo.com.br")}));
    EXPECT_FALSE(recusada.ok);
    // The server's own reply is kept apart from the message composed for the user, and both have
    // to show the code.
    EXPECT_TRUE(recusada.serverReply.startsWith(QStringLiteral("550"))) << recusada.serverReply.toStdString();
    EXPECT_TRUE(recusada.message().contains(QStringLiteral("550")));

    SmtpMessage injetada = mensagem({QStringLiteral("ana@exemplo.com.br")});
    // Sent unchecked, the line break would end the Subject header and turn the rest into a Bcc
    // header of its own.
    injetada.subject = QStringLiteral("Aviso\r\nBcc: todos@exemplo.com.br");
    EXPECT_FALSE(sessao.send(injetada).ok);
    // The same trick in an address would close the RCPT command and add a second one.
    EXPECT_FALSE(sessao.send(mensagem({QStringLiteral("ana@exemplo.com.br>\r\nRCPT TO:<b@x.com")})).ok);

    // Three failures precede this one, and the session sends again without a new logon.
    EXPECT_TRUE(sessao.send(mensagem({QStringLiteral("ana@exemplo.com.br")})).ok);
    const auto recebidas = server.messages();
    // One message in all: none of the three failed ones reached the server.
    ASSERT_EQ(recebidas.size(), 1);
    EXPECT_EQ(recebidas.at(0).to, QStringList{QStringLiteral("ana@exemplo.com.br")});
}

// Semicolon and comma both separate, spaces around an address are trimmed and empty pieces are
// dropped: the first text ends in a semicolon and still gives three addresses, and a lone
// separator gives none.
TEST(SmtpClientTest, AnEmailFieldMayHoldSeveralAddresses)
{
    EXPECT_EQ(fgSeparaEnderecosEmail(QStringLiteral(" ana@x.com; bia@y.com ,caio@z.com;")),
              QStringList({QStringLiteral("ana@x.com"), QStringLiteral("bia@y.com"), QStringLiteral("caio@z.com")}));
    EXPECT_TRUE(fgSeparaEnderecosEmail(QStringLiteral(" ; ")).isEmpty());
}

// A message without files is the HTML text alone, byte for byte as it always was.
TEST(SmtpClientTest, AMessageWithoutFilesIsTheHtmlTextAlone)
{
    const QByteArray saida = fgMontaMensagemSmtp(mensagem({QStringLiteral("ana@exemplo.com.br")}));
    // Splitting at the line feed leaves each carriage return at the end of its line, so joining
    // again restores the exact bytes.
    QByteArrayList linhas = saida.split('\n');
    ASSERT_GE(linhas.size(), 10);
    // The fifth line is the Message-ID, whose value the test cannot predict. Its position is
    // checked, then it is taken out so that the rest can be compared whole.
    EXPECT_TRUE(linhas.at(4).startsWith("Message-ID: <"));
    linhas.removeAt(4);
    const QByteArray corpo = QStringLiteral("<html><body>\n<p>Olá ANA &amp; JOÃO</p>\n.\n</body></html>").toUtf8().toBase64();
    QByteArray esperado = "Date: Mon, 09 Mar 2026 14:37:05 -0300\r\n"
                          "From: \"Imobiliaria Velmaro\" <contato@imobiliaria.com.br>\r\n"
                          "To: ana@exemplo.com.br\r\n"
                          "Subject: =?UTF-8?B?" + QStringLiteral("Reajuste do seu aluguel – março").toUtf8().toBase64() + "?=\r\n"
                          "MIME-Version: 1.0\r\n"
                          "Content-Type: text/html; charset=UTF-8\r\n"
                          "Content-Transfer-Encoding: base64\r\n\r\n";
    // Base64 is cut into lines of 76 characters. This body is 57 bytes in UTF-8, which makes
    // exactly 76 characters, so the loop runs once and adds one full line.
    for (qsizetype i = 0; i < corpo.size(); i += 76)
        esperado += corpo.mid(i, 76) + "\r\n";
    EXPECT_EQ(linhas.join('\n'), esperado);
}

// Files go after the text, in their order, each with its type, its name and its bytes; a
// plain text in ISO-8859-1 keeps that charset unless it holds a character outside it.
TEST(SmtpClientTest, FilesArriveAfterTheTextInTheirOrderWithTheirNames)
{
    SmtpServer server;
    iniciaServidor(server, true);
    SmtpSession sessao(configuracao(server, true));
    ASSERT_TRUE(sessao.logon().ok);

    // The 300 bytes run through all 256 values and then 0 to 43 again, so zero bytes and line ends
    // are among the data that must arrive unchanged.
    QByteArray binario;
    for (int i = 0; i < 300; ++i)
        binario += char(i % 256);
    SmtpMessage m = mensagem({QStringLiteral("ana@exemplo.com.br")});
    // The baseline message has an HTML body; it is emptied so that the plain text takes its place.
    m.htmlBody.clear();
    m.plainBody = QStringLiteral("Apartamento na Rua São José\r\nÁrea 120,00 m2");
    m.charset = "ISO-8859-1";
    // The third file has no type and must arrive as application/octet-stream, and its name has
    // quotes and a character outside ASCII, which need care in a header.
    m.attachments = {{QStringLiteral("i00000702.jpg"), "image/jpg", binario},
                     {QStringLiteral("i00000701.jpg"), "image/jpg", QByteArray("segunda")},
                     {QStringLiteral("planta \"baixa\" nº 1.pdf"), QByteArray(), QByteArray("%PDF")}};
    const SmtpResult r = sessao.send(m);
    ASSERT_TRUE(r.ok) << r.message().toStdString();

    // Neither the dash nor the euro sign exists in ISO-8859-1. The charset field is left alone,
    // yet the second message has to arrive in UTF-8.
    m.plainBody += QStringLiteral(" – €");
    ASSERT_TRUE(sessao.send(m).ok);

    SmtpMessage injetado = m;
    // The copy differs from a message that was just accepted in this one field, so nothing else
    // can explain the refusal. The content type gets the same treatment next.
    injetado.attachments[1].fileName = QStringLiteral("a.jpg\r\nBcc: todos@exemplo.com.br");
    EXPECT_FALSE(sessao.send(injetado).ok);
    injetado = m;
    injetado.attachments[0].contentType = "image/jpg\r\nBcc: todos@exemplo.com.br";
    EXPECT_FALSE(sessao.send(injetado).ok);

    const auto recebidas = server.messages();
    // Only the two accepted messages are there; the two with line breaks in their file data never
    // arrived.
    ASSERT_EQ(recebidas.size(), 2);
    const SmtpServer::Message &a = recebidas.at(0);
    EXPECT_EQ(a.contentType, QStringLiteral("multipart/mixed"));
    EXPECT_EQ(a.charset, QStringLiteral("iso-8859-1"));
    EXPECT_EQ(a.body, QStringLiteral("Apartamento na Rua São José\r\nÁrea 120,00 m2"));
    ASSERT_EQ(a.attachments.size(), 3);
    EXPECT_EQ(a.attachments.at(0).contentType, QStringLiteral("image/jpg"));
    EXPECT_EQ(a.attachments.at(0).fileName, QStringLiteral("i00000702.jpg"));
    EXPECT_EQ(a.attachments.at(0).data, binario);
    EXPECT_EQ(a.attachments.at(1).fileName, QStringLiteral("i00000701.jpg"));
    EXPECT_EQ(a.attachments.at(1).data, QByteArray("segunda"));
    EXPECT_EQ(a.attachments.at(2).contentType, QStringLiteral("application/octet-stream"));
    EXPECT_EQ(a.attachments.at(2).fileName, QStringLiteral("planta \"baixa\" nº 1.pdf"));
    EXPECT_EQ(recebidas.at(1).charset, QStringLiteral("utf-8"));
    EXPECT_TRUE(recebidas.at(1).body.contains(QStringLiteral("m2 – €")));
}

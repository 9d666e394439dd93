/*
 * Drives the e-mail merge window against an SMTP server run by the test, then compares what that
 * server received with the window's memo, the message boxes and the day's log. A run follows the
 * window's order: open it over a tree of persons, press bbtConectar, choose a model, press
 * bbtEnviar. The mail settings come partly from globals and partly from environment variables, and
 * the variables are followed by reloadPrivateSettings whenever they change. Two tests need no
 * window run: one checks how port and encryption are chosen, the other how keys are replaced in a
 * line.
 */
#include "support/db_fixture.h"
#include "support/person_tree.h"
#include "support/scoped_env.h"
#include "support/smtp_server.h"

#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/passwords.h"
#include "people/merges/email_merge.h"
#include "people/handover/people_tools.h"
#include "platform/net/smtp_client.h"
#include "platform/settings/private_settings.h"
#include "platform/text/cp1252.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <map>
#include <memory>

namespace {

// Given to the server as the account's password and to the program as its setting, and then looked
// for in the log and the message boxes, where it must not appear.
const char *const kSenha = "s3nh@-da-conta";

// Four listed people: Ana (whose name needs escaping) and Dora have e-mails, Bia has none
// and Caio's has no at sign. The server refuses Dora's address.
class EmailMergeDbTest : public FrozenClockDbTest
{
protected:
    void SetUp() override
    {
        FrozenClockDbTest::SetUp();
        // The agency's server offers STARTTLS without requiring it, as most do.
        servidor.starttls = true;
        servidor.requireStarttls = false;
        servidor.user = QStringLiteral("agencia");
        servidor.password = QString::fromLatin1(kSenha);
        servidor.refuse = {QStringLiteral("dora@exemplo.com.br")};
        // The server must be running before its port and certificate file are passed to the
        // settings below.
        ASSERT_TRUE(servidor.start()) << servidor.error().toStdString();

        // The order of this list matters: TearDown puts the strings back by index, so a new global
        // goes at the end of both.
        salvos = {gServidorMailEnvio, gContaMailEnvio, gMailEmpresa, gNomeAdministradora, gSenhaMailEnvio};
        salvoPorta = gPortaProxy;
        salvoGapps = gUsaMailGapps;
        gServidorMailEnvio = QStringLiteral("127.0.0.1");
        gContaMailEnvio = QStringLiteral("agencia");
        gMailEmpresa = QStringLiteral("contato@imobiliaria.com.br");
        gNomeAdministradora = QStringLiteral("Imobiliária Velmaro");
        // This global carries the server's port to the window; with gUsaMailGapps on it would be
        // ignored in favour of 587.
        gPortaProxy = servidor.port();
        gUsaMailGapps = false;
        // The password of the parameters is emptied so that the one of the private setting is in
        // use; one test reverses this.
        gSenhaMailEnvio.clear();
        qputenv("ZORVAN_MAIL_PASSWORD", kSenha);
        // Lets the client check the certificate that the test server presents after STARTTLS.
        qputenv("ZORVAN_MAIL_CA_FILE", QFile::encodeName(servidor.caFile()));
        qputenv("ZORVAN_WEB_PASSWORD_SECRET", kSegredoWebTeste);
        reloadPrivateSettings();

        QDir().mkpath(tempPath(QStringLiteral("saida/modelos")));
        rows().row("TAB_PRM").set("PRM_ISN", 1).set("PRM_DES_DIR_OUT", tempPath(QStringLiteral("saida")));
        // Three models for three outcomes: the first has its file in a subfolder, written with a
        // Windows backslash; the second names a file that is not written; the third has a name
        // that climbs out of the output folder.
        execAll({"INSERT INTO TAB_MDE (MDE_ISN, MDE_NOM_MOD, MDE_NOM_ARQ_MOD, MDE_DES_SUBJ, MDE_TIP_ARQ) VALUES "
                 "(1, 'Reajuste', 'modelos\\aviso.html', 'Reajuste do seu aluguel', 0)",
                 "INSERT INTO TAB_MDE (MDE_ISN, MDE_NOM_MOD, MDE_NOM_ARQ_MOD, MDE_DES_SUBJ, MDE_TIP_ARQ) VALUES "
                 "(2, 'Boletim', 'boletim.html', 'Boletim', 0)",
                 "INSERT INTO TAB_MDE (MDE_ISN, MDE_NOM_MOD, MDE_NOM_ARQ_MOD, MDE_DES_SUBJ, MDE_TIP_ARQ) VALUES "
                 "(3, 'Fora da pasta', '..\\segredo.html', 'Fora', 0)"});
        // The third paragraph has the key only in lower case and the fourth has it in both cases,
        // to show which lines get replaced.
        modelo(QStringLiteral("modelos/aviso.html"),
               "<html><body>\r\n<p>Olá %VAR_NOME, tudo bem?</p>\r\n<p>Sua senha: %VAR_SENHAWEB</p>\r\n"
               "<p>%var_nome fica</p>\r\n<p>%VAR_NOME e %var_nome</p>\r\n</body></html>\r\n");
        modelo(QStringLiteral("segredo.html"), "<p>fora da pasta</p>\r\n");

        // The CPF is given with its mask, while the password expected later is made from the bare
        // digits.
        pessoa(1, QStringLiteral("ANA <B> & CIA"), QStringLiteral("283.746.519-46"), QStringLiteral("ana@exemplo.com.br"));
        pessoa(2, QStringLiteral("BIA"), QString(), QString());
        pessoa(3, QStringLiteral("CAIO"), QString(), QStringLiteral("caio.exemplo.com.br"));
        pessoa(4, QStringLiteral("DORA"), QString(), QStringLiteral("dora@exemplo.com.br"));
        abre(4);
    }

    void TearDown() override
    {
        // The window goes first because it holds a pointer to arvore; the tree is then emptied
        // before the persons that were made for it are destroyed.
        janela.reset();
        arvore.clear();
        objetos.clear();
        gServidorMailEnvio = salvos[0];
        gContaMailEnvio = salvos[1];
        gMailEmpresa = salvos[2];
        gNomeAdministradora = salvos[3];
        gSenhaMailEnvio = salvos[4];
        gPortaProxy = salvoPorta;
        gUsaMailGapps = salvoGapps;
        qunsetenv("ZORVAN_MAIL_PASSWORD");
        qunsetenv("ZORVAN_MAIL_CA_FILE");
        // Set by one test alone, but removed here too, so that a failure in the middle of that
        // test cannot let plain logons into the next one.
        qunsetenv("ZORVAN_MAIL_ALLOW_PLAIN_LOGIN");
        qunsetenv("ZORVAN_WEB_PASSWORD_SECRET");
        reloadPrivateSettings();
        FrozenClockDbTest::TearDown();
    }

    // Writes a model file below the output folder. The literal is UTF-8 in the source, but the
    // file gets Windows-1252 bytes, so the accent of "Olá" also tests how the model is decoded.
    void modelo(const QString &nome, const char *texto)
    {
        QFile f(tempPath(QStringLiteral("saida/") + nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(toCp1252(QString::fromUtf8(texto)));
    }

    // Adds one person to the tree; the object behind it is owned by objetos, which therefore has
    // to outlive the tree's items.
    void pessoa(int isn, const QString &nome, const QString &cpf, const QString &email)
    {
        adicionaPessoaNaArvore(arvore, objetos, isn, nome, cpf, email);
    }

    // Replaces the window with a fresh one, which a test needs for each further run because the
    // buttons stay disabled after sending. quantidade has to match the number of persons in the
    // tree.
    void abre(int quantidade)
    {
        janela = std::make_unique<TfrmMalaDiretaEmail>();
        janela->trvPessoasConsulta = &arvore;
        janela->QtdRegistros = quantidade;
    }

    // Finds a child widget by object name. The check is an EXPECT because ASSERT cannot be used in
    // a function that returns a value; a wrong name therefore reports a failure and returns null.
    template <typename T>
    T *filho(const char *nome) const
    {
        T *w = janela->findChild<T *>(QLatin1String(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }

    // Chooses by the model's key, not by its position, since the list is not in key order.
    void escolheModelo(int mdeIsn)
    {
        auto *combo = filho<QComboBox>("cbbModeloEmail");
        combo->setCurrentIndex(combo->findData(mdeIsn));
    }

    QStringList historico() const
    {
        return filho<QPlainTextEdit>("memHistorico")->toPlainText().split(u'\n');
    }

    // Gives an empty string when the day's log cannot be opened.
    QString logText() const
    {
        QFile f(workDir() + fgNomeArquivoLog(fgPegaDataServidor()));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    SmtpServer servidor;
    QTreeWidget arvore;
    std::vector<std::unique_ptr<clPessoa>> objetos;
    std::unique_ptr<TfrmMalaDiretaEmail> janela;
    std::vector<QString> salvos;
    int salvoPorta = 0;
    bool salvoGapps = false;
};

TEST_F(EmailMergeDbTest, EveryPersonWithAnAddressGetsTheModelAndTheMemoTellsEachOutcome)
{
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Emissão de mala-direta via e-mail"));
    auto *combo = filho<QComboBox>("cbbModeloEmail");
    // The "< Nenhum >" entry and the three models; Boletim comes before Reajuste although its key
    // is higher.
    ASSERT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("< Nenhum >"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("Boletim"));
    // Sending stays disabled until a logon has succeeded.
    EXPECT_FALSE(filho<QPushButton>("bbtEnviar")->isEnabled());
    EXPECT_FALSE(filho<QPushButton>("bbtCancelar")->isEnabled());

    filho<QPushButton>("bbtConectar")->click();
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Autenticação bem sucedida !!"));
    EXPECT_TRUE(filho<QPushButton>("bbtEnviar")->isEnabled());
    EXPECT_FALSE(filho<QPushButton>("bbtConectar")->isEnabled());

    escolheModelo(1);
    filho<QPushButton>("bbtEnviar")->click();

    const auto recebidas = servidor.messages();
    // One message for four persons: Bia has no address, Caio's has no at sign and the server
    // refuses Dora's.
    ASSERT_EQ(recebidas.size(), 1);
    const SmtpServer::Message &m = recebidas.at(0);
    EXPECT_EQ(m.to, QStringList{QStringLiteral("ana@exemplo.com.br")});
    // The hosted-mail switch is off here, yet the message goes through TLS because the server
    // offers it.
    EXPECT_TRUE(m.tls);
    EXPECT_EQ(m.headers.value(QStringLiteral("Subject")), QStringLiteral("Reajuste do seu aluguel"));
    // The sender's name goes out without its accent.
    EXPECT_EQ(m.headers.value(QStringLiteral("From")), QStringLiteral("Imobiliaria Velmaro <contato@imobiliaria.com.br>"));
    EXPECT_EQ(m.contentType, QStringLiteral("text/html"));
    // The fixture's clock is frozen, so the Date header can be compared to the second without a
    // race.
    const QDateTime agora = fgDataHoraServidor();
    EXPECT_TRUE(m.headers.value(QStringLiteral("Date")).contains(agora.toString(QStringLiteral("HH:mm:ss"))))
        << m.headers.value(QStringLiteral("Date")).toStdString();
    // The tree holds 283.746.519-46, but the password is made from 28374651946.
    const QString senha = fgEmbaralhaTexto(1, QStringLiteral("ANA <B> & CIA"), QStringLiteral("28374651946"));
    // Replacement works line by line. "%var_nome fica" has no upper-case key and stays as it is;
    // in the next line the upper-case key makes both spellings change. The name is escaped for
    // HTML, so <B> arrives as &lt;B&gt;. Carriage returns are removed just to compare.
    EXPECT_EQ(QString(m.body).remove(u'\r'),
              QStringLiteral("<html><body>\n<p>Olá ANA &lt;B&gt; &amp; CIA, tudo bem?</p>\n<p>Sua senha: ") + senha
                  + QStringLiteral("</p>\n<p>%var_nome fica</p>\n<p>ANA &lt;B&gt; &amp; CIA e ANA &lt;B&gt; &amp; CIA</p>\n"
                                   "</body></html>"));

    const QStringList memo = historico();
    // The fixed indexes below need at least these seven lines, so the test stops here if there are
    // fewer.
    ASSERT_GE(memo.size(), 7);
    EXPECT_EQ(memo.at(0), QStringLiteral("0 conexão estabelecida !!"));
    EXPECT_EQ(memo.at(1), QStringLiteral("e-mail enviado para ana@exemplo.com.br"));
    EXPECT_EQ(memo.at(2), QStringLiteral("BIA não possui e-mail cadastrado .."));
    // A running total, not a count per person: 1 after Bia and 2 after Caio, whose address without
    // an at sign counts as none.
    EXPECT_EQ(memo.at(3), QStringLiteral("1 e-mails não enviados !!"));
    EXPECT_EQ(memo.at(4), QStringLiteral("CAIO não possui e-mail cadastrado .."));
    EXPECT_EQ(memo.at(5), QStringLiteral("2 e-mails não enviados !!"));
    EXPECT_TRUE(memo.at(6).startsWith(QStringLiteral("Erro enviando mensagem para dora@exemplo.com.br .. ")));
    // 550 is the SMTP reply to a refused mailbox; the server's answer reaches the memo, and the
    // run goes on to its closing line.
    EXPECT_TRUE(memo.at(6).contains(QStringLiteral("550"))) << memo.at(6).toStdString();
    EXPECT_EQ(memo.last(), QStringLiteral("Fim do processamento: 1 e-mail(s) enviado(s), 2 pessoa(s) sem e-mail, "
                                          "1 falha(s) no envio."));
    EXPECT_TRUE(logText().contains(QStringLiteral(" Erro enviando mensagem.. "))) << logText().toStdString();
    EXPECT_FALSE(logText().contains(QString::fromLatin1(kSenha)));
    // Agrees with the closing line of the memo: Dora is a failed sending, not a person without
    // e-mail.
    EXPECT_EQ(TfrmMalaDiretaEmail::PessoasSemEmail(), 2);

    // One run per opening.
    EXPECT_FALSE(filho<QPushButton>("bbtEnviar")->isEnabled());
    EXPECT_FALSE(filho<QPushButton>("bbtConectar")->isEnabled());
    EXPECT_TRUE(filho<QPushButton>("bbtCancelar")->isEnabled());
    EXPECT_TRUE(filho<QPushButton>("bbtFechar")->isEnabled());
}

// No model chosen, a model whose file is missing, or one whose name leaves the output
// folder: the run ends before the first person, with the log line and the memo saying so.
TEST_F(EmailMergeDbTest, AMissingModelEndsTheRunBeforeAnyMessage)
{
    // -1 leaves the combo as the window opened it, with no model chosen; 2 and 3 are keys of
    // SetUp's models.
    for (const int mde : {-1, 2, 3}) {
        SCOPED_TRACE(mde);
        abre(4);
        filho<QPushButton>("bbtConectar")->click();
        if (mde > 0)
            escolheModelo(mde);
        filho<QPushButton>("bbtEnviar")->click();
        EXPECT_TRUE(servidor.messages().isEmpty());
        const QStringList memo = historico();
        // Connection, error and totals. The zero for persons without e-mail shows that the run
        // stopped before Bia, who would have been counted.
        ASSERT_EQ(memo.size(), 3);
        EXPECT_EQ(memo.at(1), QStringLiteral("Arquivo modelo não existe no caminho especificado !!"));
        EXPECT_EQ(memo.at(2), QStringLiteral("Fim do processamento: 0 e-mail(s) enviado(s), 0 pessoa(s) sem e-mail, "
                                             "0 falha(s) no envio."));
    }
    // One line for each of the three runs. The log is written without accents, so the expected
    // text has them removed before counting.
    EXPECT_EQ(logText().count(fgRemoveAcentos(QStringLiteral(" Arquivo modelo não existe no caminho especificado !!.. "))), 3);
}

TEST_F(EmailMergeDbTest, WhenNobodyHasAnAddressTheEndIsAnnounced)
{
    // The tree's items go before their persons, as in TearDown; abre then makes a window for the
    // shorter list.
    arvore.clear();
    objetos.clear();
    pessoa(2, QStringLiteral("BIA"), QString(), QString());
    pessoa(3, QStringLiteral("CAIO"), QString(), QStringLiteral("caio.exemplo.com.br"));
    abre(2);
    filho<QPushButton>("bbtConectar")->click();
    escolheModelo(1);
    // Drops the logon's message, so that the single one counted below comes from the sending.
    recorder->clear();
    filho<QPushButton>("bbtEnviar")->click();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Final de processamento !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Processamento encerrado !!"));
    EXPECT_TRUE(servidor.messages().isEmpty());
}

TEST_F(EmailMergeDbTest, AFailedLogonIsShownAndCanBeTriedAgain)
{
    qputenv("ZORVAN_MAIL_PASSWORD", "errada");
    reloadPrivateSettings();
    filho<QPushButton>("bbtConectar")->click();
    // Connected, but the server refused the account: the user is told; each message would
    // then fail on its own.
    EXPECT_EQ(recorder->last().text, QStringLiteral("Autenticação não efetuada !!"));

    abre(4);
    // With the server stopped no connection can be made at all, a different failure from the
    // refused account above.
    servidor.stop();
    recorder->clear();
    filho<QPushButton>("bbtConectar")->click();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Erro na conexão .. "))) << recorder->last().text.toStdString();
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!!!!"));
    // Both buttons are as before the attempt: connecting can be repeated and sending is still
    // closed.
    EXPECT_TRUE(filho<QPushButton>("bbtConectar")->isEnabled());
    EXPECT_FALSE(filho<QPushButton>("bbtEnviar")->isEnabled());
}

// With the agency's hosted-mail switch off the logon still uses STARTTLS when the server offers
// it, so the password and the messages (which carry web passwords) never go in clear; a
// server without it gets no password unless the private setting allows a plain logon.
TEST_F(EmailMergeDbTest, WithTheSwitchOffOfferedTlsIsUsedAndAPasswordNeverGoesInClearUnlessAllowed)
{
    struct Case
    {
        const char *nome;
        bool tls;
        const char *permitePlano;
        const char *mensagem;   // the box after "Logon", by its start
        int logins;
    };
    // An absent setting and "0" must both refuse a server without STARTTLS; only "1" lets the
    // password go to it in clear.
    const Case casos[] = {
        {"STARTTLS offered", true, nullptr, "Autenticação bem sucedida !!", 1},
        {"no STARTTLS", false, nullptr, "Erro na conexão .. o servidor de e-mail não oferece STARTTLS", 0},
        {"no STARTTLS, plain logon switched off", false, "0", "Erro na conexão .. o servidor de e-mail não oferece STARTTLS", 0},
        {"no STARTTLS, plain logon allowed", false, "1", "Autenticação bem sucedida !!", 1},
    };
    for (const Case &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case needs its own server, because what it offers is set before it starts; port and
        // certificate file change with it.
        SmtpServer outro;
        outro.starttls = c.tls;
        outro.requireStarttls = false;
        outro.user = QStringLiteral("agencia");
        outro.password = QString::fromLatin1(kSenha);
        ASSERT_TRUE(outro.start()) << outro.error().toStdString();
        gPortaProxy = outro.port();
        qputenv("ZORVAN_MAIL_CA_FILE", QFile::encodeName(outro.caFile()));
        if (c.permitePlano)
            qputenv("ZORVAN_MAIL_ALLOW_PLAIN_LOGIN", c.permitePlano);
        else
            qunsetenv("ZORVAN_MAIL_ALLOW_PLAIN_LOGIN");
        reloadPrivateSettings();
        // A new window for each case, opened after the settings are loaded, so nothing of the
        // previous logon remains.
        abre(4);
        recorder->clear();
        filho<QPushButton>("bbtConectar")->click();
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_TRUE(recorder->last().text.startsWith(QString::fromUtf8(c.mensagem))) << recorder->last().text.toStdString();
        EXPECT_FALSE(recorder->last().text.contains(QString::fromLatin1(kSenha)));
        const auto logins = outro.authentications();
        // Counts the logons seen by the server itself: zero means that the password was not sent,
        // whatever the message says.
        ASSERT_EQ(logins.size(), c.logins);
        if (c.logins == 0) {
            // The message names the setting that would allow the logon, so the user knows what to
            // change.
            EXPECT_TRUE(recorder->last().text.contains(QStringLiteral("mail/allow_plain_login")));
            EXPECT_FALSE(filho<QPushButton>("bbtEnviar")->isEnabled());
            continue;
        }
        EXPECT_TRUE(logins.at(0).ok);
        EXPECT_EQ(logins.at(0).tls, c.tls);
        escolheModelo(1);
        filho<QPushButton>("bbtEnviar")->click();
        const auto recebidas = outro.messages();
        // Two here, for Ana and Dora, because this server was given no address to refuse.
        ASSERT_EQ(recebidas.size(), 2);
        EXPECT_EQ(recebidas.at(0).tls, c.tls);
    }
}

// The mail password of the parameters is used when no private setting is made; a private
// setting wins over it.
TEST_F(EmailMergeDbTest, ThePasswordOfTheParametersServesWhenThePrivateSettingIsEmpty)
{
    qunsetenv("ZORVAN_MAIL_PASSWORD");
    reloadPrivateSettings();
    // The private setting is empty now, so the password can come only from this global.
    gSenhaMailEnvio = QString::fromLatin1(kSenha);
    EXPECT_EQ(fgConfiguracaoSmtpMalaDireta().password, QString::fromLatin1(kSenha));
    filho<QPushButton>("bbtConectar")->click();
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Autenticação bem sucedida !!"));
    ASSERT_EQ(servidor.authentications().size(), 1);
    EXPECT_TRUE(servidor.authentications().at(0).ok);

    // The global still holds the right password, so getting the other one proves which source
    // wins.
    qputenv("ZORVAN_MAIL_PASSWORD", "da-estacao");
    reloadPrivateSettings();
    EXPECT_EQ(fgConfiguracaoSmtpMalaDireta().password, QStringLiteral("da-estacao"));
}

// Without the installation's web-password secret a model that carries the web password
// sends nothing, and the user is told why.
TEST_F(EmailMergeDbTest, WithoutTheWebSecretAModelWithTheWebPasswordSendsNothing)
{
    qunsetenv("ZORVAN_WEB_PASSWORD_SECRET");
    reloadPrivateSettings();
    filho<QPushButton>("bbtConectar")->click();
    escolheModelo(1);
    // Drops the logon's message; what follows must come from the sending alone.
    recorder->clear();
    filho<QPushButton>("bbtEnviar")->click();
    EXPECT_TRUE(servidor.messages().isEmpty());
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("As senhas da Home Page não podem ser geradas nesta estação")))
        << recorder->last().text.toStdString();
    EXPECT_TRUE(recorder->last().text.contains(QStringLiteral("ZORVAN_WEB_PASSWORD_SECRET")));
    const QStringList memo = historico();
    // The run ends before the first person, so even those without an address are not counted.
    ASSERT_EQ(memo.size(), 3);
    EXPECT_EQ(memo.at(1), QStringLiteral("O modelo leva a senha da Home Page, que não pode ser gerada nesta estação !!"));
    EXPECT_EQ(memo.at(2), QStringLiteral("Fim do processamento: 0 e-mail(s) enviado(s), 0 pessoa(s) sem e-mail, "
                                         "0 falha(s) no envio."));
}

TEST_F(EmailMergeDbTest, TheTlsSwitchFixesPortAndEncryption)
{
    struct Case { bool gapps; int proxy; int porta; bool tls; int espera; };
    const Case casos[] = {
        {true, 2525, 587, true, 20},
        {true, 0, 587, true, 20},
        {false, 0, 25, false, 30},
        {false, 2525, 2525, false, 30},
    };
    for (const Case &c : casos) {
        gUsaMailGapps = c.gapps;
        gPortaProxy = c.proxy;
        const SmtpSettings s = fgConfiguracaoSmtpMalaDireta();
        EXPECT_EQ(s.port, c.porta) << c.proxy;
        EXPECT_EQ(s.startTls, c.tls) << c.proxy;
        EXPECT_EQ(s.connectTimeoutSeconds, c.espera) << c.proxy;
        // Host, account and password do not depend on the switch, so they are the same in every
        // case.
        EXPECT_EQ(s.host, QStringLiteral("127.0.0.1"));
        EXPECT_EQ(s.user, QStringLiteral("agencia"));
        EXPECT_EQ(s.password, QString::fromLatin1(kSenha));
    }
}

// The upper-case key decides whether a line is touched; once it is found, its other spellings in
// that line change too. So "%VAR_NOME e %Var_Nome" gives "ANA e ANA", while a line with just
// %var_nome stays.
TEST(EmailMergeTest, AKeyWrittenInUpperCaseIsReplacedInAnyCase)
{
    const QVector<SubstituicaoEmail> s = {{QStringLiteral("%VAR_NOME"), QStringLiteral("ANA")},
                                          {QStringLiteral("%VAR_SENHAWEB"), QStringLiteral("X7K")}};
    struct Case { const char *linha, *esperado; };
    const Case casos[] = {
        {"Caro %VAR_NOME, bem-vindo", "Caro ANA, bem-vindo"},
        {"so %var_nome aqui", "so %var_nome aqui"},
        {"%VAR_NOME e %Var_Nome", "ANA e ANA"},
        {"senha %VAR_SENHAWEB de %VAR_NOME", "senha X7K de ANA"},
        {"nada", "nada"},
    };
    for (const Case &c : casos)
        EXPECT_EQ(fgSubstituiLinhaEmail(QString::fromUtf8(c.linha), s), QString::fromUtf8(c.esperado)) << c.linha;
}

} // namespace

// The output folder as a Windows workstation wrote it: read through the path map, or the
// run ends at once saying which parameter has no local folder.
TEST_F(EmailMergeDbTest, TheOutputFolderOfAWindowsWorkstationIsReadThroughThePathMap)
{
    // Changes the folder that SetUp stored, before the window is used; no path map is set yet.
    Query q;
    q.sql(QStringLiteral("UPDATE TAB_PRM SET PRM_DES_DIR_OUT = :pDir"));
    // Without the escapes of the source this is \\SERVIDOR\velmaro\SAIDA\, a network share that
    // means nothing to a machine without a map.
    q.param(QStringLiteral("pDir")) = QStringLiteral("\\\\SERVIDOR\\velmaro\\SAIDA\\");
    q.execSql();
    const QString erro = QStringLiteral("A pasta \\\\SERVIDOR\\velmaro\\SAIDA\\ do parâmetro PRM_DES_DIR_OUT não tem "
                                        "correspondente nesta máquina; configure paths/map");
    filho<QPushButton>("bbtConectar")->click();
    escolheModelo(1);
    filho<QPushButton>("bbtEnviar")->click();
    EXPECT_TRUE(servidor.messages().isEmpty());
    const QStringList memo = historico();
    ASSERT_EQ(memo.size(), 3);
    EXPECT_EQ(memo.at(1), erro);
    EXPECT_TRUE(logText().contains(fgRemoveAcentos(erro))) << logText().toStdString();

    // The map is written in a different case from the stored folder, so the share has to match
    // regardless of case, and the rest, SAIDA, has to lead to the folder created as saida.
    qputenv("ZORVAN_PATH_MAP", QFile::encodeName(QStringLiteral("\\\\servidor\\VELMARO=") + tempPath(QString())));
    reloadPrivateSettings();
    // The first window has had its run, so a new one is needed to send again.
    abre(4);
    filho<QPushButton>("bbtConectar")->click();
    escolheModelo(1);
    filho<QPushButton>("bbtEnviar")->click();
    // Removed before the checks: TearDown does not clear this variable, and an ASSERT that fails
    // would leave the map to later tests.
    qunsetenv("ZORVAN_PATH_MAP");
    reloadPrivateSettings();
    // The first run sent nothing, so this one message to Ana belongs to the run with the map.
    ASSERT_EQ(servidor.messages().size(), 1);
    EXPECT_EQ(servidor.messages().at(0).to, QStringList{QStringLiteral("ana@exemplo.com.br")});
}

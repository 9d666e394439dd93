/*
 * Runs the FTP upload against a scripted FTP server and checks what is left on the server, which
 * commands it received, what the user was shown and what went into the system log. The fixture
 * starts the server, creates the agency's directory and exports the connection settings; with
 * gCnpjEmpresa set, EnviaArquivoFTP then needs just a local path. Tests about stages, waits or
 * proxies instead take settings from the running server, alter them and call FtpClient directly.
 * Faults are added to a server before it starts, so a test that needs one replaces the server made
 * in SetUp and puts its old files there afterwards. Two helpers at the end, a mute listening
 * socket and an event counter, serve the tests about waiting.
 */
#include "support/db_fixture.h"
#include "support/ftp_server.h"

#include "core/dialogs/wait_window.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/settings/private_settings.h"
#include "sync/ftp_upload.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <functional>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString kUser = QStringLiteral("ftpzorvan");
// Tests search messages and the log for this exact text, so it must stay something that could not
// appear there for another reason.
const QString kPassword = QStringLiteral("Senha-De-Teste-7731");
// Two tests repeat this number literally in the CWD command they expect; change them together.
const QString kCnpj = QStringLiteral("12345678000190");

// The agency's server: its account starts in the server's root, where the agency's
// directory already exists.
template <class Base>
class FtpFixture : public Base
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the server lives wholly inside
        // its lifetime.
        Base::SetUp();
        startServer(FtpServer::Account(kUser, kPassword));
    }
    void TearDown() override
    {
        // gCnpjEmpresa is a global and outlives the fixture; left set, it would choose the remote
        // directory for whichever test runs next.
        gCnpjEmpresa.clear();
        ftp.reset();
        Base::TearDown();
    }
    // May be called again inside a test: assigning the new server destroys the one from SetUp,
    // with the files put there. The ASSERT leaves just this helper, so after a failed start the
    // directory, the exported settings and gCnpjEmpresa are not set.
    void startServer(const FtpServer::Account &account)
    {
        ftp = std::make_unique<FtpServer>();
        ftp->addAccount(account);
        ASSERT_TRUE(ftp->start()) << ftp->error().toStdString();
        ftp->makeDir(kCnpj);
        ftp->exportAsBiServer(account.user);
        gCnpjEmpresa = kCnpj;
    }
    QString localFile(const QString &name, const QByteArray &contents)
    {
        // workDir() comes from a base that depends on the template parameter, so it is found only
        // through this->.
        const QString path = this->workDir() + name;
        // WriteOnly truncates, so a loop can reuse one name with other contents. The file is
        // flushed and closed when f goes out of scope, before the caller gets to upload it.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contents);
        return path;
    }
    // Every text the user saw, for the check that the password is never among them.
    QString shown() const
    {
        QString all;
        for (const RecordedMessage &m : this->recorder->messages)
            all += m.caption + u'|' + m.text + u'\n';
        return all;
    }

    // Owned here and replaced in mid-test by the start helpers, so settings have to be taken from
    // the server that is current at that moment.
    std::unique_ptr<FtpServer> ftp;
};

// Every failure of an upload is written to the system log, which reads the server date:
// the fixtures have a database.
class FtpUploadDbTest : public FtpFixture<DbTest>
{
protected:
    QString logText() const
    {
        // The log's name is derived from the server date, so this reads the log of the current
        // server day. A log that cannot be opened gives an empty string, which fails the checks
        // that look for a line.
        QFile f(workDir() + fgNomeArquivoLog(fgPegaDataServidor()));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    // A server of the agency that misbehaves as the fault says.
    void startFaultyServer(const FtpServer::Fault &fault)
    {
        // gCnpjEmpresa is not touched here: it keeps the value SetUp gave it through startServer.
        ftp = std::make_unique<FtpServer>();
        ftp->addAccount(FtpServer::Account(kUser, kPassword));
        ftp->addFault(fault);
        ASSERT_TRUE(ftp->start()) << ftp->error().toStdString();
        ftp->makeDir(kCnpj);
        ftp->exportAsBiServer(kUser);
    }
    // The client settings with waits of two seconds.
    FtpSettings impatient() const
    {
        // The connection's own wait keeps the value from settingsFor; a test that needs it short
        // sets connectTimeoutSeconds itself.
        FtpSettings s = ftp->settingsFor(kUser);
        s.replyTimeoutSeconds = 2;
        s.stallTimeoutSeconds = 2;
        return s;
    }
};
using FtpUploadTest = FtpUploadDbTest;

} // namespace

TEST_F(FtpUploadTest, TheExtractGoesIntoTheAgencysDirectoryReplacingTheOldOne)
{
    // With a file already under the final name, the last rename has something to replace.
    ftp->putFile(kCnpj + QStringLiteral("/pessoas.csv"), "versao antiga");
    // The lone byte \xe9 (é in Latin-1) and the CRLF line ends compare equal below only if no side
    // converts the text on the way.
    const QByteArray contents("BMTK\r\ntipo_pessoa:texto\r\nFisica;Jos\xe9\r\n");
    EXPECT_TRUE(EnviaArquivoFTP(localFile(QStringLiteral("pessoas.csv"), contents)));
    EXPECT_EQ(ftp->fileContents(kCnpj + QStringLiteral("/pessoas.csv")), contents);
    EXPECT_TRUE(recorder->empty());

    // One session: login, one change to the agency's directory, binary, the store under a
    // temporary name, its size checked, then the rename over the old file.
    ASSERT_EQ(ftp->logins(), 1);
    QStringList steps;
    // DELE is in the filter though the expected steps have none: a delete of the old file before
    // the store would then show up and fail the comparison. Commands outside the list, such as
    // those that open the data connection, are ignored.
    const QStringList verbs{QStringLiteral("PASS"), QStringLiteral("CWD"),  QStringLiteral("TYPE"),
                            QStringLiteral("DELE"), QStringLiteral("STOR"), QStringLiteral("SIZE"),
                            QStringLiteral("RNFR"), QStringLiteral("RNTO")};
    for (const QString &c : ftp->commands())
        if (verbs.contains(c.section(u' ', 0, 0)))
            steps << c;
    EXPECT_EQ(steps, (QStringList{QStringLiteral("PASS ****"), QStringLiteral("CWD /12345678000190"),
                                  QStringLiteral("TYPE I"), QStringLiteral("STOR pessoas.csv.tmp"),
                                  QStringLiteral("SIZE pessoas.csv.tmp"), QStringLiteral("RNFR pessoas.csv.tmp"),
                                  QStringLiteral("RNTO pessoas.csv")}));
    // A single name in the listing also shows that the temporary file is gone.
    EXPECT_EQ(ftp->list(kCnpj), QStringList{QStringLiteral("pessoas.csv")});
    EXPECT_TRUE(ftp->commands().contains(QStringLiteral("USER ftpzorvan")));
}

TEST_F(FtpUploadTest, AFileNamedInCapitalsIsStoredInLowerCase)
{
    // On a case-sensitive file system this succeeds only if the lower-casing touches the remote
    // name and not the path that is opened locally.
    EXPECT_TRUE(EnviaArquivoFTP(localFile(QStringLiteral("Pessoas.csv"), "x\r\n")));
    EXPECT_EQ(ftp->list(kCnpj), QStringList{QStringLiteral("pessoas.csv")});
    EXPECT_EQ(ftp->fileContents(kCnpj + QStringLiteral("/pessoas.csv")), QByteArray("x\r\n"));
}

TEST_F(FtpUploadTest, TheCnpjIsTrimmedOfBlanks)
{
    // The global is changed after SetUp and still takes effect, because the upload reads it when
    // it runs.
    gCnpjEmpresa = QStringLiteral("  ") + kCnpj + QStringLiteral(" ");
    EXPECT_TRUE(EnviaArquivoFTP(localFile(QStringLiteral("imoveis.csv"), "i\r\n")));
    EXPECT_TRUE(ftp->exists(kCnpj + QStringLiteral("/imoveis.csv")));
    EXPECT_TRUE(ftp->commands().contains(QStringLiteral("CWD /12345678000190")));
}

TEST_F(FtpUploadTest, WithoutCnpjTheFileGoesIntoTheAccountsStartDirectory)
{
    // Blanks alone trim to an empty name, which has to mean no change of directory at all rather
    // than a CWD to the root.
    gCnpjEmpresa = QStringLiteral("   ");
    EXPECT_TRUE(EnviaArquivoFTP(localFile(QStringLiteral("pagar.csv"), "p\r\n")));
    EXPECT_TRUE(ftp->exists(QStringLiteral("pagar.csv")));
    for (const QString &c : ftp->commands())
        EXPECT_FALSE(c.startsWith(u"CWD")) << c.toStdString();
}

TEST_F(FtpUploadTest, AMissingLocalFileIsReportedAfterConnectingAndTheConnectionIsClosed)
{
    const QString path = workDir() + QStringLiteral("receber.csv");
    EXPECT_FALSE(EnviaArquivoFTP(path));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Arquivo ") + path + QStringLiteral(" não existe no caminho especificado "));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Arquivo não encontrado !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    // One login although nothing could be sent: the session is opened before the local file is
    // looked for.
    EXPECT_EQ(ftp->logins(), 1);
    EXPECT_FALSE(ftp->commands().contains(QStringLiteral("STOR receber.csv")));
    // An empty directory rules out the final file as well as a temporary one.
    EXPECT_TRUE(ftp->list(kCnpj).isEmpty());
}

TEST_F(FtpUploadTest, ASecondUploadRightAfterAFailedOneConnectsAgain)
{
    EXPECT_FALSE(EnviaArquivoFTP(workDir() + QStringLiteral("faltando.csv")));
    // The first upload's message is dropped so that the check below sees just the second upload.
    recorder->clear();
    EXPECT_TRUE(EnviaArquivoFTP(localFile(QStringLiteral("centro.csv"), "c\r\n")));
    EXPECT_TRUE(recorder->empty());
    // Each upload has a session of its own; the failed one leaves nothing that the next could
    // reuse.
    EXPECT_EQ(ftp->logins(), 2);
    EXPECT_TRUE(ftp->exists(kCnpj + QStringLiteral("/centro.csv")));
}

TEST_F(FtpUploadTest, ARefusedLoginShowsTheConnectionErrorWithoutThePassword)
{
    startServer(FtpServer::Account(kUser, QStringLiteral("outra-senha")));
    // startServer has just exported settings for the new account, so the password that will not
    // match is set after it; the reload makes the upload read the changed variable.
    qputenv("ZORVAN_FTP_PASSWORD", kPassword.toUtf8());
    reloadPrivateSettings();
    EXPECT_FALSE(EnviaArquivoFTP(localFile(QStringLiteral("pessoas.csv"), "x")));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Erro na conexão FTP !! "))) << recorder->last().text.toStdString();
    // Longer than the bare prefix, so some reason follows it.
    EXPECT_GT(recorder->last().text.size(), QStringLiteral("Erro na conexão FTP !! ").size());
    EXPECT_EQ(recorder->last().caption, QCoreApplication::applicationName());
    EXPECT_EQ(recorder->last().icon, ui::Icon::None);
    // kPassword is what the client sent here, not what the server expects, so this is the text
    // that could leak into the message.
    EXPECT_FALSE(shown().contains(kPassword));
    EXPECT_TRUE(ftp->list(kCnpj).isEmpty());
}

TEST_F(FtpUploadTest, AnUnreachableServerShowsTheConnectionError)
{
    // Taken while the server still runs, then passed explicitly, so the upload aims at the port
    // that stop() has just closed.
    const FtpSettings s = ftp->settingsFor(kUser);
    ftp->stop();
    EXPECT_FALSE(EnviaArquivoFTP(localFile(QStringLiteral("pessoas.csv"), "x"), s));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Erro na conexão FTP !! ")));
}

TEST_F(FtpUploadTest, ARefusedStoreKeepsTheOldFileAndShowsAndLogsTheStoreError)
{
    // The account may read and delete but not store in the agency's directory.
    FtpServer::Account account(kUser, kPassword);
    account.overrides = {FtpServer::Override{kCnpj, QStringLiteral("elrd")}};
    startServer(account);
    // Has to follow startServer, which replaced the server and its files.
    ftp->putFile(kCnpj + QStringLiteral("/pessoas.csv"), "versao antiga");

    EXPECT_FALSE(EnviaArquivoFTP(localFile(QStringLiteral("pessoas.csv"), "nova")));
    EXPECT_EQ(ftp->fileContents(kCnpj + QStringLiteral("/pessoas.csv")), QByteArray("versao antiga"));
    EXPECT_EQ(ftp->list(kCnpj), QStringList{QStringLiteral("pessoas.csv")});
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Erro no ftp de pessoas.csv ")))
        << recorder->last().text.toStdString();
    // The server's reply code reaches the user as part of the message.
    EXPECT_TRUE(recorder->last().text.contains(QStringLiteral("550"))) << recorder->last().text.toStdString();
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro!!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    EXPECT_TRUE(logText().contains(QStringLiteral(" Erro enviando arquivo pessoas.csv.. "))) << logText().toStdString();
}

TEST_F(FtpUploadTest, ATransferCutHalfWayLeavesTheOldFile)
{
    // The data connection is cut after 512 KiB, an eighth of the 4 MiB built below, so the break
    // falls well inside the transfer. The old file survives because the data goes to the temporary
    // name.
    startFaultyServer({QStringLiteral("STOR"), QStringLiteral("cut"), QString(), 512 * 1024});
    ftp->putFile(kCnpj + QStringLiteral("/pessoas.csv"), "versao antiga");
    QByteArray contents;
    for (int i = 0; contents.size() < 4 * 1024 * 1024; ++i)
        contents += QByteArray::number(i) + ";Pessoa;Rua\r\n";

    EXPECT_FALSE(EnviaArquivoFTP(localFile(QStringLiteral("pessoas.csv"), contents)));
    EXPECT_EQ(ftp->fileContents(kCnpj + QStringLiteral("/pessoas.csv")), QByteArray("versao antiga"));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Erro no ftp de pessoas.csv ")))
        << recorder->last().text.toStdString();
    EXPECT_TRUE(logText().contains(QStringLiteral(" Erro enviando arquivo pessoas.csv.. "))) << logText().toStdString();
}

TEST_F(FtpUploadTest, AServerThatRefusesToRenameOverAFileHasTheOldOneMovedAsideUntilTheNewOneIsInPlace)
{
    // The server refuses a rename when the target name is taken, so the new file can get its name
    // only after the old one has been moved away.
    startFaultyServer({QStringLiteral("RNTO"), QStringLiteral("refuse-over")});
    ftp->putFile(kCnpj + QStringLiteral("/pessoas.csv"), "versao antiga");
    EXPECT_TRUE(EnviaArquivoFTP(localFile(QStringLiteral("pessoas.csv"), "nova")));
    EXPECT_EQ(ftp->fileContents(kCnpj + QStringLiteral("/pessoas.csv")), QByteArray("nova"));
    EXPECT_EQ(ftp->list(kCnpj), QStringList{QStringLiteral("pessoas.csv")});
    // The refused rename, then (on the connection curl opens again) the old file aside, the
    // new one in its place and the old one deleted.
    const QStringList c = ftp->commands();
    // indexOf compares whole commands, so the search for "RNFR pessoas.csv" skips the earlier
    // "RNFR pessoas.csv.tmp" and finds the move of the old file.
    const qsizetype refused = c.indexOf(QStringLiteral("RNTO pessoas.csv"));
    const qsizetype aside = c.indexOf(QStringLiteral("RNFR pessoas.csv"));
    ASSERT_GE(refused, 0) << c.join(u'|').toStdString();
    ASSERT_GT(aside, refused) << c.join(u'|').toStdString();
    // Five consecutive commands: the old file is deleted only after the new one has its name, so a
    // break in between still leaves a complete copy on the server.
    EXPECT_EQ(c.mid(aside, 5),
              (QStringList{QStringLiteral("RNFR pessoas.csv"), QStringLiteral("RNTO pessoas.csv.old"),
                           QStringLiteral("RNFR pessoas.csv.tmp"), QStringLiteral("RNTO pessoas.csv"),
                           QStringLiteral("DELE pessoas.csv.old")}))
        << c.join(u'|').toStdString();
    EXPECT_TRUE(recorder->empty());
}

// Whatever the server refuses or breaks on the way, it holds the old complete file or the new
// complete file under the file's name, and nothing under the temporary or the aside name.
TEST_F(FtpUploadTest, ARefusedRenameOrABrokenStoreLeavesTheOldFileOrTheNewOneAndNothingElse)
{
    QByteArray grande;
    for (int i = 0; grande.size() < 4 * 1024 * 1024; ++i)
        grande += QByteArray::number(i) + ";Pessoa;Rua\r\n";
    struct Case
    {
        // Besides labelling the trace, this text selects behaviour: the loop puts a leftover .old
        // file on the server when it begins with "a copy aside". Rewording that case changes what
        // it tests.
        const char *what;
        QList<FtpServer::Fault> faults;
        bool big;
        bool stored;
        const char *message;   // held by the error shown, when the upload fails
    };
    // In the second case the name pessoas.csv is refused twice: first over the old file, then
    // again once that file has been moved aside. The third rename to that name, which puts the old
    // file back, is let through. In the first case even the move aside is refused, so the old file
    // never leaves its place.
    const QList<Case> cases = {
        {"every rename refused", {{QStringLiteral("RNTO"), QStringLiteral("refuse")}}, false, false,
         "o arquivo anterior foi mantido"},
        {"the new file's name refused twice, the old one's put back",
         {{QStringLiteral("RNTO"), QStringLiteral("refuse"), QStringLiteral("pessoas.csv"), 0, true, 2}}, false, false,
         "o arquivo anterior foi mantido"},
        {"a copy aside left by an interrupted upload", {{QStringLiteral("RNTO"), QStringLiteral("refuse-over")}}, false,
         true, ""},
        {"the data connection reset", {{QStringLiteral("STOR"), QStringLiteral("reset"), QString(), 512 * 1024}}, true,
         false, "pessoas.csv"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The recorder lasts for the whole test, while the check below expects one message per
        // case.
        recorder->messages.clear();
        // Built by hand rather than with startFaultyServer, because a case carries a list of
        // faults.
        ftp = std::make_unique<FtpServer>();
        ftp->addAccount(FtpServer::Account(kUser, kPassword));
        for (const FtpServer::Fault &f : c.faults)
            ftp->addFault(f);
        ASSERT_TRUE(ftp->start()) << ftp->error().toStdString();
        ftp->makeDir(kCnpj);
        ftp->exportAsBiServer(kUser);
        ftp->putFile(kCnpj + QStringLiteral("/pessoas.csv"), "versao antiga");
        // With this server the leftover would itself block the move aside, so the upload has to
        // get rid of it first, and the listing below must not show it.
        if (QByteArray(c.what).startsWith("a copy aside"))
            ftp->putFile(kCnpj + QStringLiteral("/pessoas.csv.old"), "versao mais antiga");
        const QByteArray nova = c.big ? grande : QByteArray("nova");
        EXPECT_EQ(EnviaArquivoFTP(localFile(QStringLiteral("pessoas.csv"), nova)), c.stored);
        EXPECT_EQ(ftp->fileContents(kCnpj + QStringLiteral("/pessoas.csv")), c.stored ? nova : QByteArray("versao antiga"));
        // Exactly one name: neither the .tmp nor the .old file may remain, whichever way the case
        // ends.
        EXPECT_EQ(ftp->list(kCnpj), QStringList{QStringLiteral("pessoas.csv")}) << ftp->commands().join(u'|').toStdString();
        if (!c.stored) {
            ASSERT_EQ(recorder->messages.size(), 1u);
            EXPECT_TRUE(recorder->last().text.contains(QString::fromUtf8(c.message))) << recorder->last().text.toStdString();
        }
    }
}

// A server that stops answering at any step, or stops moving the data, ends the upload
// within the configured waits and never touches the old file.
TEST_F(FtpUploadTest, AStalledServerEndsTheUploadWithinItsTimeOut)
{
    // Needed for the server that stops reading: a small file would fit in the socket buffers and
    // the client would finish sending without noticing, whereas 24 MiB makes the sending itself
    // stall.
    QByteArray large;
    for (int i = 0; large.size() < 24 * 1024 * 1024; ++i)
        large += QByteArray::number(i) + ";Pessoa;Rua das Flores\r\n";
    struct Case { const char *command; const char *action; FtpStage stage; bool big; };
    // The stage is coarser than the command: Store runs from opening the data connection (EPSV)
    // through the size check to the final rename, while TYPE still counts as Transfer.
    const Case cases[] = {
        {"CWD", "silence", FtpStage::ChangeDir, false},
        {"TYPE", "silence", FtpStage::Transfer, false},
        {"EPSV", "silence", FtpStage::Store, false},
        {"STOR", "silence", FtpStage::Store, false},
        {"STOR", "no-226", FtpStage::Store, false},
        {"STOR", "stop-reading", FtpStage::Store, true},
        {"SIZE", "silence", FtpStage::Store, false},
        {"RNTO", "silence", FtpStage::Store, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.action);
        // Each case gets a fresh server, since the previous one was left in its fault.
        startFaultyServer({QString::fromLatin1(c.command), QString::fromLatin1(c.action)});
        ftp->putFile(kCnpj + QStringLiteral("/pessoas.csv"), "versao antiga");
        FtpUpload job;
        job.localPath = localFile(QStringLiteral("pessoas.csv"), c.big ? large : QByteArray("nova\r\n"));
        job.remoteDir = u'/' + kCnpj;
        job.remoteName = QStringLiteral("pessoas.csv");
        QElapsedTimer clock;
        clock.start();
        const FtpResult r = FtpClient(impatient()).upload(job);
        // Loose on purpose for waits of 2 s: it separates an upload that ends by its own time-out
        // from one that hangs.
        EXPECT_LT(clock.elapsed(), 15000);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.stage, c.stage) << r.message().toStdString();
        EXPECT_EQ(r.curlCode, 28) << r.message().toStdString();   // CURLE_OPERATION_TIMEDOUT
        // The message names the configured wait, here 2 s.
        EXPECT_TRUE(r.message().contains(QStringLiteral(" 2 s"))) << r.message().toStdString();
        EXPECT_EQ(ftp->fileContents(kCnpj + QStringLiteral("/pessoas.csv")), QByteArray("versao antiga"));
    }
}

// A line break in the account's name or password would reach the server as a command of
// its own: the client refuses them before connecting.
TEST_F(FtpUploadTest, ControlCharactersInTheAccountAreRefusedBeforeAnyCommand)
{
    // The file that the injected command would delete if it reached the server.
    ftp->putFile(kCnpj + QStringLiteral("/outro.csv"), "fica");
    FtpUpload job;
    job.localPath = localFile(QStringLiteral("pessoas.csv"), "x");
    job.remoteDir = u'/' + kCnpj;
    job.remoteName = QStringLiteral("pessoas.csv");
    const QString injected = QStringLiteral("\r\nDELE /") + kCnpj + QStringLiteral("/outro.csv");
    // 0 puts the line break into the user name, 1 into the password; the settings are taken anew
    // each round, so one field at a time is affected.
    for (const int field : {0, 1}) {
        FtpSettings s = ftp->settingsFor(kUser);
        (field == 0 ? s.user : s.password) += injected;
        const FtpResult r = FtpClient(s).upload(job);
        // A refusal made before connecting is still reported under the Connect stage.
        EXPECT_EQ(r.stage, FtpStage::Connect);
        EXPECT_FALSE(r.message().contains(kPassword));
    }
    EXPECT_EQ(ftp->logins(), 0);
    EXPECT_TRUE(ftp->exists(kCnpj + QStringLiteral("/outro.csv")));
}

TEST_F(FtpUploadDbTest, AMissingRemoteDirectoryIsOnlyLogged)
{
    gCnpjEmpresa = QStringLiteral("99999999000199");
    // The log line is stamped at some moment during the upload. Taking the stamp on both sides and
    // accepting either keeps the test from failing when the clock moves on in between.
    const QString before = fgCarimbo();
    EXPECT_FALSE(EnviaArquivoFTP(localFile(QStringLiteral("pessoas.csv"), "x")));
    const QString after = fgCarimbo();
    // Unlike a refused store, a directory that cannot be entered shows the user nothing; the log
    // is the one place to see it.
    EXPECT_TRUE(recorder->empty());
    const QString log = logText();
    const QString line = QStringLiteral(" Erro enviando arquivo pessoas.csv.. ");
    EXPECT_TRUE(log.contains(before + line) || log.contains(after + line)) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("550"))) << log.toStdString();
    EXPECT_FALSE(log.contains(kPassword));
    EXPECT_FALSE(ftp->exists(QStringLiteral("99999999000199")));     // never created
    EXPECT_FALSE(ftp->commands().contains(QStringLiteral("STOR pessoas.csv")));
}

TEST_F(FtpUploadTest, TheClientSendsOneChangeOfDirectoryAndEncodesNames)
{
    ftp->makeDir(QStringLiteral("a/b c"));
    FtpUpload job;
    job.localPath = localFile(QStringLiteral("x.csv"), "conteúdo");
    job.remoteDir = QStringLiteral("/a/b c");
    // In a URL a space is not allowed and # would begin a fragment, so this name arrives whole
    // only if it is escaped on the way out.
    job.remoteName = QStringLiteral("relatório #1.csv");
    const FtpResult r = FtpClient(ftp->settingsFor(kUser)).upload(job);
    EXPECT_TRUE(r.ok) << r.message().toStdString();
    EXPECT_EQ(r.stage, FtpStage::None);
    EXPECT_EQ(ftp->fileContents(QStringLiteral("a/b c/relatório #1.csv")), QByteArray("conteúdo"));
    // The two levels are entered with one command holding the full path, not with one CWD per
    // level.
    EXPECT_TRUE(ftp->commands().contains(QStringLiteral("CWD /a/b c")));
    EXPECT_TRUE(ftp->commands().contains(QStringLiteral("STOR relatório #1.csv.tmp")));
    EXPECT_TRUE(ftp->commands().contains(QStringLiteral("RNTO relatório #1.csv")));
}

TEST_F(FtpUploadTest, TheClientTellsWhereItStopped)
{
    FtpClient client(ftp->settingsFor(kUser));
    FtpUpload job;
    job.localPath = localFile(QStringLiteral("x.csv"), "x");
    job.remoteName = QStringLiteral("x.csv");

    job.remoteDir = QStringLiteral("/nao-existe");
    FtpResult r = client.upload(job);
    EXPECT_EQ(r.stage, FtpStage::ChangeDir);
    EXPECT_TRUE(r.serverReply.startsWith(u"550")) << r.serverReply.toStdString();
    EXPECT_FALSE(r.error.isEmpty());

    // An empty directory means the account's start directory, so this run gets past the ChangeDir
    // stage and stops at the missing file.
    job.remoteDir.clear();
    job.localPath = workDir() + QStringLiteral("nao-existe.csv");
    EXPECT_EQ(client.upload(job).stage, FtpStage::LocalFile);

    // The job still points to the missing file; getting Connect rather than LocalFile shows that
    // the login comes first.
    FtpSettings wrong = ftp->settingsFor(kUser);
    wrong.password = QStringLiteral("errada");
    r = FtpClient(wrong).upload(job);
    EXPECT_EQ(r.stage, FtpStage::Connect);
    EXPECT_FALSE(r.message().contains(QStringLiteral("errada")));

    // A host left empty ends in the same stage as a refused login.
    wrong.host.clear();
    EXPECT_EQ(FtpClient(wrong).upload(job).stage, FtpStage::Connect);
}

namespace {

// A server that takes the connection and never says a word: the system completes the
// connection on the listening socket and nobody ever reads or writes it, so the client waits
// for the greeting until its time-out.
class ServidorMudo
{
public:
    ServidorMudo()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays zero, so bind lets the system pick a free one and getsockname reads back
        // which it was.
        sockaddr_in endereco{};
        endereco.sin_family = AF_INET;
        endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t tamanho = sizeof endereco;
        // If any of these calls fails, m_porta stays 0, which the tests assert against before they
        // go on; the destructor still closes a socket that was opened.
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco) != 0
            || ::listen(m_socket, 4) != 0
            || ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&endereco), &tamanho) != 0)
            return;
        m_porta = ntohs(endereco.sin_port);
    }
    ~ServidorMudo()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    quint16 porta() const { return m_porta; }
    // Whether a connection waits on the server's queue (it stays there).
    bool conexaoPendente() const
    {
        // With a wait of zero, poll returns at once, and POLLIN on a listening socket means a
        // connection can be accepted. Nothing is accepted here, so conexoes() can still count it
        // later.
        pollfd p{m_socket, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
    }
    // The connections that reached the server (taken off its queue now).
    int conexoes()
    {
        ::fcntl(m_socket, F_SETFL, O_NONBLOCK);
        int n = 0;
        while (true) {
            // The socket is non-blocking by now, so an empty queue makes accept4 fail and ends the
            // loop instead of waiting for another client.
            const int c = ::accept4(m_socket, nullptr, nullptr, SOCK_NONBLOCK);
            if (c < 0)
                break;
            ::close(c);
            ++n;
        }
        return n;
    }

private:
    int m_socket = -1;
    quint16 m_porta = 0;
};

// Counts what the event loop serves while an upload runs: the ticks of a timer and the
// paints of the wait window.
class Servico : public QObject
{
public:
    // `conectou` tells whether the upload has reached the server yet.
    explicit Servico(std::function<bool()> conectou = {}) : m_conectou(std::move(conectou))
    {
        // Installed on the application object, the filter sees the events of its widgets,
        // including a window that does not exist yet.
        qApp->installEventFilter(this);
        QObject::connect(&relogio, &QTimer::timeout, [this] {
            ++ticks;
            if (frmProcessando && frmProcessando->isVisible()) {
                ++ticksComJanela;
                // A window that does not change would hardly be painted again; asking for a
                // repaint on each tick turns the paint count into a measure of how long events
                // were served.
                frmProcessando->update();
            }
        });
        // At 50 ms a tick, a wait of 2 s gives about 40 ticks, well above the 15 the test asks
        // for.
        relogio.start(50);
    }
    ~Servico() override { qApp->removeEventFilter(this); }

    QTimer relogio;
    int ticks = 0;
    int ticksComJanela = 0;
    int pinturasAntesDaConexao = 0;
    int pinturas = 0;
    int janelasMostradas = 0;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // The event's receiver may be a child widget, so the top-level window decides whether it
        // counts. Paints of children are counted, but Show is taken from the window itself, or one
        // opening would count several times.
        auto *w = qobject_cast<QWidget *>(o);
        if (w && qobject_cast<TfrmProcessando *>(w->window())) {
            if (e->type() == QEvent::Paint) {
                ++pinturas;
                // Without a conectou function this count stays at 0.
                if (m_conectou && !m_conectou())
                    ++pinturasAntesDaConexao;
            } else if (e->type() == QEvent::Show && w == w->window()) {
                ++janelasMostradas;
            }
        }
        // False lets the event go on to its receiver; true would swallow the paint being counted.
        return false;
    }

private:
    std::function<bool()> m_conectou;
};

} // namespace

// A proxy that takes the connection and never answers (SOCKS5 or HTTP): the upload and the
// listing end within their waits and say that the proxy did not answer, whichever wait ends
// first, not that a transfer stalled.
TEST_F(FtpUploadTest, AProxyThatNeverAnswersIsNamedAsSuch)
{
    ServidorMudo proxy;
    ASSERT_GT(proxy.porta(), 0);
    struct Case { const char *what; FtpProxyType type; int connect; int stall; const char *expected; };
    // The second case makes the stall wait the shorter one (2 s against 30 s) and still expects
    // the text about the proxy. %1 takes the port, known only once the socket is bound.
    const Case cases[] = {
        {"SOCKS5, the connection's wait first", FtpProxyType::Socks5, 2, 60, "o proxy SOCKS5 127.0.0.1:%1 não respondeu em 2 s"},
        {"SOCKS5, the transfer's wait first", FtpProxyType::Socks5, 30, 2, "o proxy SOCKS5 127.0.0.1:%1 não respondeu em 2 s"},
        {"HTTP", FtpProxyType::Http, 2, 60, "o proxy HTTP 127.0.0.1:%1 não respondeu em 2 s"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FtpSettings s = ftp->settingsFor(kUser);
        s.proxyHost = QStringLiteral("127.0.0.1");
        s.proxyPort = proxy.porta();
        s.proxyType = c.type;
        s.connectTimeoutSeconds = c.connect;
        s.stallTimeoutSeconds = c.stall;
        const QString esperado = QString::fromUtf8(c.expected).arg(proxy.porta());
        FtpUpload job;
        job.localPath = localFile(QStringLiteral("pessoas.csv"), "x");
        job.remoteName = QStringLiteral("pessoas.csv");
        QElapsedTimer clock;
        clock.start();
        const FtpResult r = FtpClient(s).upload(job);
        // Below the longer waits of 30 and 60 s, so the 2 s wait must have ended the upload.
        EXPECT_LT(clock.elapsed(), 15000);
        EXPECT_EQ(r.stage, FtpStage::Connect);
        EXPECT_EQ(r.message(), esperado);
        const FtpListing l = FtpClient(s).list(QString());
        EXPECT_EQ(l.result.stage, FtpStage::Connect);
        EXPECT_EQ(l.result.message(), esperado);
        // The upload and the listing each leave a connection in the queue. Three cases would leave
        // at least six, more than the backlog of 4 given to listen, so the queue is emptied after
        // each.
        proxy.conexoes();
    }
    // Through no proxy the same server is reached.
    EXPECT_TRUE(FtpClient(ftp->settingsFor(kUser)).list(QString()).result.ok);
}

// The wait window is painted before the connection starts and goes on being served while a
// server that never answers keeps the upload waiting; the upload still ends at its time-out.
TEST_F(FtpUploadDbTest, TheWaitWindowIsPaintedAndServedWhileTheServerIsReached)
{
    ServidorMudo mudo;
    ASSERT_NE(mudo.porta(), 0);
    FtpSettings s = impatient();
    s.host = QStringLiteral("127.0.0.1");
    s.port = mudo.porta();
    s.connectTimeoutSeconds = 2;

    // Declared after mudo because the lambda refers to it. The condition turns true once the
    // client's connection is queued, so earlier paints count as before the connection.
    Servico servico([&mudo] { return mudo.conexaoPendente(); });
    QElapsedTimer tempo;
    tempo.start();
    EXPECT_FALSE(EnviaArquivoFTP(localFile(QStringLiteral("pessoas.csv"), "x"), s));
    const qint64 ms = tempo.elapsed();

    // The lower bound shows that the upload really waited, and did not fail at once.
    EXPECT_GE(ms, 1500);
    EXPECT_LT(ms, 15000);                            // bounded by the time-outs
    // The connection stays queued after the client has given up, so it can be counted here; 1
    // means there was no second attempt.
    EXPECT_EQ(mudo.conexoes(), 1);                   // accepted while the upload waited
    EXPECT_EQ(servico.janelasMostradas, 1);
    EXPECT_GT(servico.pinturasAntesDaConexao, 0);   // painted before the server was reached
    EXPECT_GE(servico.ticks, 15) << "the timer did not run during the upload";
    EXPECT_GE(servico.ticksComJanela, 15);
    EXPECT_GE(servico.pinturas, 15);
    EXPECT_TRUE(frmProcessando.isNull());            // closed when the upload ended
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Erro na conexão FTP !! "))) << recorder->last().text.toStdString();
}

TEST_F(FtpUploadDbTest, AServerNotConfiguredIsReportedAtOnceWithoutTheWaitWindow)
{
    FtpSettings s = impatient();
    // Blanks alone count as no server configured.
    s.host = QStringLiteral("  ");
    Servico servico;
    QElapsedTimer tempo;
    tempo.start();
    EXPECT_FALSE(EnviaArquivoFTP(localFile(QStringLiteral("pessoas.csv"), "x"), s));
    // Under the 2 s waits of these settings, so no time-out was waited for.
    EXPECT_LT(tempo.elapsed(), 1000);
    EXPECT_EQ(servico.janelasMostradas, 0);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Erro na conexão FTP !! servidor FTP não configurado"));
}

// Off the application's thread the upload runs as it is, in the calling thread.
TEST_F(FtpUploadTest, AnUploadServingEventsWorksFromAnyThread)
{
    FtpUpload job;
    job.localPath = localFile(QStringLiteral("x.csv"), "dados");
    job.remoteDir = u'/' + kCnpj;
    job.remoteName = QStringLiteral("x.csv");
    const FtpClient client(ftp->settingsFor(kUser));
    EXPECT_TRUE(client.uploadServingEvents(job).ok);
    FtpResult r;
    // The main thread sits in join and serves no events meanwhile, so an upload that relied on its
    // event loop would never finish. Joining at once also means client, job and r are not used by
    // two threads at the same time.
    std::thread outra([&] { r = client.uploadServingEvents(job); });
    outra.join();
    EXPECT_TRUE(r.ok) << r.message().toStdString();
    EXPECT_EQ(ftp->fileContents(kCnpj + QStringLiteral("/x.csv")), QByteArray("dados"));
}

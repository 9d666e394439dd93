// Programs this one starts (the mail client, LibreOffice, the print queue's lp, the
// calculator) never receive the secrets a workstation keeps in the environment. Stand-ins
// put first on the PATH write the environment they were given to a file. And no program is
// started in the sources but through the helper that leaves the secrets out.

#include "support/db_fixture.h"

#include "support/scoped_env.h"

#include "contracts/wizard/wizard_terms.h"
#include "platform/print/line_printer.h"
#include "platform/shell/child_environment.h"
#include "platform/shell/mail_client.h"
#include "platform/word/document_macros.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

// Plants one marker value under every name in this list, has the application start a program, and
// examines the environment that program saw. SetUp puts small shell scripts ahead of the real
// programs; the script that runs dumps its variables to the path in ZORVAN_TEST_ENV_RECORD,
// received() reduces that file to names and expectNoSecret() judges them. The environment belongs
// to the whole process, so TearDown has to undo what SetUp changed. The final test starts nothing
// and searches the source text instead.
const char *const kSecrets[] = {"ZORVAN_DB_PASSWORD",         "ZORVAN_FTP_PASSWORD",       "ZORVAN_MAIL_PASSWORD",
                                "ZORVAN_WEB_PASSWORD_SECRET", "ZORVAN_ZAP_RELAY_PASSWORD", "ZORVAN_USER_PASSWORD_KEY",
                                "ZORVAN_PASSWORD_KEY",        "OUTRO_SECRET",              "PGPASSWORD",
                                "MYSQL_PWD"};

class ChildEnvironmentTest : public ZorvanTest
{
protected:
    void SetUp() override
    {
        ZorvanTest::SetUp();
        // Saved before it is changed, since TearDown restores from this copy.
        m_path = qgetenv("PATH");
        const QString bin = tempPath(QStringLiteral("bin"));
        QDir().mkpath(bin);
        // Each writes the record whole (a program that lives on by itself is read while it
        // may still run); lp also reads the document it is given.
        for (const char *name : {"xdg-email", "soffice", "lp", "calculadora"}) {
            QFile script(bin + u'/' + QLatin1String(name));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            // The dump goes to a side file that is then renamed within the same directory. A
            // reader that waits for the final name finds either no file or a complete one, never
            // half a list.
            script.write("#!/bin/sh\nenv > \"$ZORVAN_TEST_ENV_RECORD.parte\"\n"
                         "mv \"$ZORVAN_TEST_ENV_RECORD.parte\" \"$ZORVAN_TEST_ENV_RECORD\"\n");
            // Draining the input keeps the pipe open until the sender has written everything; a
            // script that ended earlier could make the write fail.
            if (QByteArray(name) == "lp")
                script.write("cat > /dev/null\n");
            script.close();
            // A newly written file has no execute permission, and the search along the PATH would
            // pass over it.
            script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        // The first match on the PATH wins, so the scripts hide installed programs of the same
        // name. The old value stays behind them because the scripts themselves need env, mv and
        // cat.
        qputenv("PATH", QFile::encodeName(bin) + ':' + m_path);
        qputenv("ZORVAN_TEST_ENV_RECORD", QFile::encodeName(record()));
        // All names share one value, which lets expectNoSecret search the record for the value as
        // well as for the names.
        for (const char *name : kSecrets)
            qputenv(name, "segredo-de-teste");
    }

    void TearDown() override
    {
        qputenv("PATH", m_path);
        qunsetenv("ZORVAN_TEST_ENV_RECORD");
        for (const char *name : kSecrets)
            qunsetenv(name);
        ZorvanTest::TearDown();
    }

    QString record() const { return tempPath(QStringLiteral("env")); }

    // The names of the variables the stand-in was given.
    QStringList received() const
    {
        QFile f(record());
        // A missing record yields a single entry that is no variable's name, so the first
        // assertion in expectNoSecret fails and prints it.
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("<not started>")};
        QStringList names;
        // The name ends at the first equals sign: a line such as A=b=c gives A. Lines without one,
        // such as the continuation of a value that spans lines, are skipped.
        for (const QByteArray &line : f.readAll().split('\n'))
            if (line.contains('='))
                names << QString::fromLocal8Bit(line.left(line.indexOf('=')));
        return names;
    }

    void expectNoSecret(const QStringList &names) const
    {
        // Proves that the program ran and received an environment at all; an empty list would
        // otherwise satisfy every check for absence below. A failure here leaves only this helper,
        // not the test that called it.
        ASSERT_TRUE(names.contains(QStringLiteral("ZORVAN_TEST_ENV_RECORD"))) << names.join(u' ').toStdString();
        EXPECT_TRUE(names.contains(QStringLiteral("PATH")));
        for (const char *name : kSecrets)
            EXPECT_FALSE(names.contains(QLatin1String(name))) << name;
        // Searching the raw text also catches a secret handed over under a different name.
        QFile f(record());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("segredo-de-teste"));
    }

    QByteArray m_path;
};

TEST_F(ChildEnvironmentTest, SecretNamesAreKnownWhateverTheirCase)
{
    // Finding the word somewhere in the name is not enough: PASSWORD_HINT and SECRETARIA have to
    // pass through, while ZORVAN_SECRET_KEY is held back. The two database client variables are
    // secret although neither has PASSWORD or SECRET as a separate word.
    const struct { const char *name; bool secret; } cases[] = {
        {"ZORVAN_DB_PASSWORD", true},     {"ZORVAN_FTP_PASSWORD", true},  {"ZORVAN_MAIL_PASSWORD", true},
        {"zorvan_db_password", true},     {"ZORVAN_WEB_PASSWORD_SECRET", true}, {"ZORVAN_SECRET_KEY", true},
        {"AWS_SECRET", true},             {"ZORVAN_WORK_DIR", false},     {"ZORVAN_SETTINGS", false},
        {"ZORVAN_DB_USER", false},        {"PASSWORD_HINT", false},       {"PATH", false},
        {"HOME", false},                  {"SECRETARIA", false},          {"PGPASSWORD", true},
        {"MYSQL_PWD", true},              {"PGUSER", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shell::isSecretVariable(QLatin1String(c.name)), c.secret) << c.name;
    const QProcessEnvironment env = shell::childEnvironment();
    for (const char *name : kSecrets)
        EXPECT_FALSE(env.contains(QLatin1String(name))) << name;
    EXPECT_TRUE(env.contains(QStringLiteral("PATH")));
    // The program's own environment keeps them: only children go without.
    EXPECT_EQ(qgetenv("ZORVAN_DB_PASSWORD"), QByteArray("segredo-de-teste"));
}

TEST_F(ChildEnvironmentTest, TheMailClientGetsNoSecret)
{
    shell::MailMessage message;
    message.subject = QStringLiteral("Contrato");
    message.recipients << shell::MailRecipient{shell::RecipientClass::To, QStringLiteral("Ana"),
                                               QStringLiteral("SMTP:ana@exemplo.com.br")};
    // The record is read as soon as this returns, so the test relies on the mail program having
    // finished by then.
    EXPECT_EQ(shell::sendMail(message), 0);
    expectNoSecret(received());
}

TEST_F(ChildEnvironmentTest, LibreOfficeGetsNoSecret)
{
    // The document is not created by this test; the script that stands for soffice ignores its
    // arguments.
    word::imprimeResultado(tempPath(QStringLiteral("AB12.docx")));
    expectNoSecret(received());
}

TEST_F(ChildEnvironmentTest, AnyProcessStartedByTheHelperGetsNoSecret)
{
    QProcess process;
    // The shell is started by its full path, so no script from SetUp is involved. It writes the
    // record directly, without the rename, because the test waits for it to finish before reading.
    shell::startChildProcess(process, QStringLiteral("/bin/sh"),
                             {QStringLiteral("-c"), QStringLiteral("env > \"$ZORVAN_TEST_ENV_RECORD\"")});
    ASSERT_TRUE(process.waitForFinished(20000));
    expectNoSecret(received());
}

TEST_F(ChildEnvironmentTest, ThePrintQueueGetsNoSecret)
{
    print::LinePrinter fila({print::Target::Kind::Queue, {}, QStringLiteral("matricial"), {}}, print::CodePage::Cp1252);
    QString erro;
    ASSERT_TRUE(fila.write(QStringLiteral("RECIBO\r\n"), &erro)) << erro.toStdString();
    // Closing ends the input of lp, and the script's cat runs until that happens.
    ASSERT_TRUE(fila.close(&erro)) << erro.toStdString();
    expectNoSecret(received());
}

TEST_F(ChildEnvironmentTest, TheCalculatorGetsNoSecret)
{
    // A bare program name, so it is looked up on the PATH and resolves to the script.
    ScopedEnv calculadora("ZORVAN_CALCULATOR", "calculadora");
    ASSERT_TRUE(fgIniciaCalculadora());
    // It lives on by itself: its record is waited for.
    ASSERT_TRUE(QTest::qWaitFor([this] { return QFile::exists(record()); }, 20000));
    // The file's existence is enough to go on, because the rename makes it appear complete.
    expectNoSecret(received());
}

// Every start of a program in the sources is the helper's: a QProcess started, run or
// detached anywhere else, or a program run through the C library, would give it the whole
// environment.
TEST(ChildProcessStarts, OnlyTheHelperStartsPrograms)
{
    const QString src = QStringLiteral(ZORVAN_SOURCE_DIR "/src");
    const QString helper = QStringLiteral("platform/shell/child_environment.cpp");
    // The first half matches start called on any object, a timer included, so this pattern is
    // applied only in files that mention QProcess.
    static const QRegularExpression inicioQProcess(
        QStringLiteral("(\\.|->)\\s*(start|startDetached|startCommand)\\s*\\(|QProcess\\s*::\\s*(startDetached|execute)\\b"));
    // The lookbehind lets through longer names and member calls, such as filesystem( or x.system(,
    // and catches a plain system( call.
    static const QRegularExpression inicioC(
        QStringLiteral("(?<![\\w:.>])(system|popen|fork|vfork|execl|execlp|execle|execv|execvp|execvpe|execve|"
                       "posix_spawn|posix_spawnp)\\s*\\("));
    QStringList fora;
    int lidos = 0;
    QDirIterator it(src, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        const QString relativo = QDir(src).relativeFilePath(caminho);
        if (relativo == helper)
            continue;
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
        ++lidos;
        const QString texto = QString::fromUtf8(f.readAll());
        const QStringList linhas = texto.split(u'\n');
        const bool usaQProcess = texto.contains(QStringLiteral("QProcess"));
        for (int i = 0; i < linhas.size(); ++i) {
            // Each line is judged by itself, and only lines that begin with a comment sign are
            // passed over; a call named in a comment after code would still be reported.
            const QString linha = linhas.at(i).trimmed();
            if (linha.startsWith(QStringLiteral("//")))
                continue;
            // Offending lines are gathered with their file and a line number counted from 1, so
            // that one run lists them all.
            if ((usaQProcess && inicioQProcess.match(linha).hasMatch()) || inicioC.match(linha).hasMatch())
                fora << QStringLiteral("%1:%2: %3").arg(relativo).arg(i + 1).arg(linha);
        }
    }
    // Guards against a wrong source directory, where nothing would be read and nothing found.
    EXPECT_GT(lidos, 100);
    EXPECT_TRUE(fora.isEmpty()) << "programs started outside shell::startChildProcess / startDetachedChild:\n"
                                << fora.join(u'\n').toStdString();
}

} // namespace

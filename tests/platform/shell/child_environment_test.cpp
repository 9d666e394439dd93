// Programs this one starts (the mail client, LibreOffice) never receive the secrets a
// workstation keeps in the environment. Stand-ins put first on the PATH write the
// environment they were given to a file.

#include "support/db_fixture.h"

#include "platform/shell/child_environment.h"
#include "platform/shell/mail_client.h"
#include "platform/word/document_macros.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

const char *const kSecrets[] = {"ZORVAN_DB_PASSWORD", "ZORVAN_FTP_PASSWORD", "ZORVAN_MAIL_PASSWORD",
                                "ZORVAN_WEB_PASSWORD_SECRET", "ZORVAN_PASSWORD_KEY", "OUTRO_SECRET"};

class ChildEnvironmentTest : public ZorvanTest
{
protected:
    void SetUp() override
    {
        ZorvanTest::SetUp();
        m_path = qgetenv("PATH");
        const QString bin = tempPath(QStringLiteral("bin"));
        QDir().mkpath(bin);
        for (const char *name : {"xdg-email", "soffice"}) {
            QFile script(bin + u'/' + QLatin1String(name));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\nenv > \"$ZORVAN_TEST_ENV_RECORD\"\n");
            script.close();
            script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(bin) + ':' + m_path);
        qputenv("ZORVAN_TEST_ENV_RECORD", QFile::encodeName(record()));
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
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("<not started>")};
        QStringList names;
        for (const QByteArray &line : f.readAll().split('\n'))
            if (line.contains('='))
                names << QString::fromLocal8Bit(line.left(line.indexOf('=')));
        return names;
    }

    void expectNoSecret(const QStringList &names) const
    {
        ASSERT_TRUE(names.contains(QStringLiteral("ZORVAN_TEST_ENV_RECORD"))) << names.join(u' ').toStdString();
        EXPECT_TRUE(names.contains(QStringLiteral("PATH")));
        for (const char *name : kSecrets)
            EXPECT_FALSE(names.contains(QLatin1String(name))) << name;
        QFile f(record());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("segredo-de-teste"));
    }

    QByteArray m_path;
};

TEST_F(ChildEnvironmentTest, SecretNamesAreKnownWhateverTheirCase)
{
    const struct { const char *name; bool secret; } cases[] = {
        {"ZORVAN_DB_PASSWORD", true},     {"ZORVAN_FTP_PASSWORD", true},  {"ZORVAN_MAIL_PASSWORD", true},
        {"zorvan_db_password", true},     {"ZORVAN_WEB_PASSWORD_SECRET", true}, {"ZORVAN_SECRET_KEY", true},
        {"AWS_SECRET", true},             {"ZORVAN_WORK_DIR", false},     {"ZORVAN_SETTINGS", false},
        {"ZORVAN_DB_USER", false},        {"PASSWORD_HINT", false},       {"PATH", false},
        {"HOME", false},                  {"SECRETARIA", false},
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
    EXPECT_EQ(shell::sendMail(message), 0);
    expectNoSecret(received());
}

TEST_F(ChildEnvironmentTest, LibreOfficeGetsNoSecret)
{
    word::imprimeResultado(tempPath(QStringLiteral("AB12.docx")));
    expectNoSecret(received());
}

TEST_F(ChildEnvironmentTest, AnyProcessPreparedByTheHelperGetsNoSecret)
{
    QProcess process;
    shell::prepareChildProcess(process);
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("env > \"$ZORVAN_TEST_ENV_RECORD\"")});
    ASSERT_TRUE(process.waitForFinished(20000));
    expectNoSecret(received());
}

} // namespace

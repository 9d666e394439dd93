// The mail hand-over against a stand-in `xdg-email` put first on the PATH: a shell script
// that writes each argument it receives to a file (NUL after each) and ends with the exit
// code the test asks for.

#include "support/db_fixture.h"

#include "core/mail/quick_mail.h"

#include <QDir>
#include <QFile>

namespace {

// Hands mails to a fake client and checks the exact arguments it gets, the error shown on failure
// and the effect of a reset. SetUp installs the script and exports the path of its record file.
// EnviaEmail then starts the script as a child process, which inherits that environment, and
// arguments() reads the record back. The script appends to the record, so a test that reads it
// should send only once. PATH and the two test variables belong to the whole process, so TearDown
// has to put them back.
class QuickMailTest : public ZorvanTest
{
protected:
    void SetUp() override
    {
        ZorvanTest::SetUp();
        // Saved before the change below, because both the new PATH and the restore in TearDown are
        // built from it.
        m_path = qgetenv("PATH");
        const QString bin = tempPath(QStringLiteral("bin"));
        QDir().mkpath(bin);
        QFile script(bin + QStringLiteral("/xdg-email"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // An argument cannot contain a NUL, so it is a separator that keeps line breaks inside a
        // body intact. With the exit variable unset, ":-0" makes the script succeed.
        script.write("#!/bin/sh\n"
                     "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$ZORVAN_TEST_MAIL_RECORD\"; done\n"
                     "exit \"${ZORVAN_TEST_MAIL_EXIT:-0}\"\n");
        script.close();
        // Without the execute bit the script could not be started as a command found through PATH.
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The fake goes in front of the old entries, so it wins over an xdg-email installed on the
        // machine.
        qputenv("PATH", QFile::encodeName(bin) + ':' + m_path);
        qputenv("ZORVAN_TEST_MAIL_RECORD", QFile::encodeName(record()));
        qunsetenv("ZORVAN_TEST_MAIL_EXIT");
    }

    void TearDown() override
    {
        qputenv("PATH", m_path);
        qunsetenv("ZORVAN_TEST_MAIL_RECORD");
        qunsetenv("ZORVAN_TEST_MAIL_EXIT");
        ZorvanTest::TearDown();
    }

    QString record() const { return tempPath(QStringLiteral("xdg-email.args")); }

    // The arguments of the last hand-over, each as one entry; none when it did not run.
    QStringList arguments() const
    {
        QFile f(record());
        // The script creates the record with its first argument, so a missing file means nothing
        // was handed over.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList args;
        // "a", NUL, "b", NUL splits into "a", "b" and an empty tail; an empty argument in the
        // middle would still count as an entry.
        for (const QByteArray &a : f.readAll().split('\0'))
            args << QString::fromUtf8(a);
        args.removeLast();   // after the last NUL
        return args;
    }

    QByteArray m_path;
};

TEST_F(QuickMailTest, EveryValueArrivesAsOneArgument)
{
    TAFQuickMail mail;
    // Quotes, spaces, a semicolon, $(...) and backticks would be split or expanded if a shell
    // parsed a command line. The exact list below proves that they pass through untouched.
    mail.ToEmail << QStringLiteral("Ana \"Tia\" Souza <ana@exemplo.com.br>") << QStringLiteral("bia@exemplo.com.br; rm -rf ~");
    mail.ToCCEmail << QStringLiteral("caio@exemplo.com.br");
    mail.ToBCCEmail << QStringLiteral("dora@exemplo.com.br");
    mail.Subject = QStringLiteral("Imóvel 000042; \"vista\" para o mar $(touch x) `id`");
    mail.TextToSend << QStringLiteral("Primeira linha") << QStringLiteral("Segunda; 'linha'");
    mail.FileNames << QStringLiteral("/home/ana/minhas fotos/foto da sala.jpg");

    EXPECT_TRUE(mail.EnviaEmail());
    EXPECT_TRUE(recorder->empty());
    // Order matters here: options come first, the To addresses follow without an option of their
    // own, and the body lines are joined with a line break into one value.
    const QStringList expected{
        QStringLiteral("--utf8"),
        QStringLiteral("--cc"), QStringLiteral("caio@exemplo.com.br"),
        QStringLiteral("--bcc"), QStringLiteral("dora@exemplo.com.br"),
        QStringLiteral("--subject"), QStringLiteral("Imóvel 000042; \"vista\" para o mar $(touch x) `id`"),
        QStringLiteral("--body"), QStringLiteral("Primeira linha\nSegunda; 'linha'"),
        QStringLiteral("--attach"), QStringLiteral("/home/ana/minhas fotos/foto da sala.jpg"),
        QStringLiteral("Ana \"Tia\" Souza <ana@exemplo.com.br>"),
        QStringLiteral("bia@exemplo.com.br; rm -rf ~"),
    };
    EXPECT_EQ(arguments(), expected);
}

TEST_F(QuickMailTest, RecipientsInOrderWithTheirClassesAndFilesWithTheirNames)
{
    // Builds the message without sending it. The Cc list is passed before the To list, yet the
    // result puts To first.
    const shell::MailMessage m = TAFQuickMail::MontaMensagem(
        QStringLiteral("Assunto"), QStringLiteral("Texto"), QString(), QString(), {},
        {QStringLiteral("c@x.com")}, {QStringLiteral("a@x.com"), QStringLiteral("b@x.com")},
        {QStringLiteral("/home/ana/fotos/foto.jpg")});
    // Fatal on a mismatch, since the loop below indexes three entries.
    ASSERT_EQ(m.recipients.size(), 3);
    const struct
    {
        shell::RecipientClass recipientClass;
        const char *name;
    } expected[] = {{shell::RecipientClass::To, "a@x.com"},
                    {shell::RecipientClass::To, "b@x.com"},
                    {shell::RecipientClass::Cc, "c@x.com"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m.recipients[i].recipientClass, expected[i].recipientClass) << i;
        EXPECT_EQ(m.recipients[i].name, QLatin1String(expected[i].name)) << i;
        EXPECT_EQ(m.recipients[i].address, QStringLiteral("SMTP:") + QLatin1String(expected[i].name)) << i;
    }
    ASSERT_EQ(m.files.size(), 1);
    EXPECT_EQ(m.files[0].pathName, QStringLiteral("/home/ana/fotos/foto.jpg"));
    EXPECT_EQ(m.files[0].fileName, QStringLiteral("foto.jpg"));
    EXPECT_EQ(m.files[0].position, -1);
    // No sender address was passed, so the originator stays unset; the second message passes one
    // and gets it.
    EXPECT_FALSE(m.originator.has_value());

    const shell::MailMessage comRemetente = TAFQuickMail::MontaMensagem(
        QString(), QString(), QString(), QStringLiteral("eu@x.com"), {}, {}, {}, {});
    ASSERT_TRUE(comRemetente.originator.has_value());
    EXPECT_EQ(comRemetente.originator->recipientClass, shell::RecipientClass::Originator);
    EXPECT_EQ(comRemetente.originator->name, QStringLiteral("eu@x.com"));
    EXPECT_EQ(comRemetente.originator->address, QStringLiteral("SMTP:eu@x.com"));
}

TEST_F(QuickMailTest, AFailureShowsTheErrorTextWithItsCodeAndKeepsTheMessage)
{
    TAFQuickMail mail;
    EXPECT_EQ(mail.ErrorMessage(), QStringLiteral("Error sending mail"));
    // An empty text does not blank the message: the default stays in force.
    mail.setErrorMessage(QString());
    EXPECT_EQ(mail.ErrorMessage(), QStringLiteral("Error sending mail"));
    mail.ToEmail << QStringLiteral("ana@exemplo.com.br");
    mail.Subject = QStringLiteral("Assunto");

    // The script's exit code ends up in parentheses in the message shown, here "(2)".
    qputenv("ZORVAN_TEST_MAIL_EXIT", "2");
    EXPECT_FALSE(mail.EnviaEmail());
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Error sending mail (2)."));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    // A failed send leaves the fields filled, so the same object can be sent again.
    EXPECT_EQ(mail.ToEmail, QStringList{QStringLiteral("ana@exemplo.com.br")});
    EXPECT_EQ(mail.Subject, QStringLiteral("Assunto"));

    mail.setErrorMessage(QStringLiteral("Erro enviando e-mail"));
    // Replaces the whole PATH, so neither the fake nor an installed client is found; the code
    // shown is then -1.
    qputenv("PATH", "/nonexistent");   // no mail client at all
    EXPECT_FALSE(mail.EnviaEmail());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Erro enviando e-mail (-1)."));
}

TEST_F(QuickMailTest, AfterResetAllTheMessageIsEmpty)
{
    TAFQuickMail mail;
    mail.ToEmail << QStringLiteral("a@x.com");
    mail.ToCCEmail << QStringLiteral("b@x.com");
    mail.ToBCCEmail << QStringLiteral("c@x.com");
    mail.FileNames << QStringLiteral("/tmp/f.jpg");
    mail.TextToSend << QStringLiteral("texto");
    mail.Subject = QStringLiteral("Assunto");
    mail.ResetAll();

    EXPECT_TRUE(mail.EnviaEmail());
    // An empty message is still handed over and succeeds, which leaves the one fixed option as the
    // trace of a complete reset.
    EXPECT_EQ(arguments(), QStringList{QStringLiteral("--utf8")});
}

} // namespace

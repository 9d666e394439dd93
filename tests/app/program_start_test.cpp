// The real program, started as a user would start it, on the offscreen platform: every
// dialog then goes to standard error, so nothing waits for a click.

#include "support/db_fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>

#include <sys/stat.h>

// Starts the built program as a child process with a prepared environment and judges it by its
// state, exit code and standard error. start() launches it; a test then either calls
// waitForError(), which gathers standard error while the program runs, or waits for the end and
// reads the rest itself. The process and the gathered text are shared by the helpers and the test
// body, so a second start in one test needs the earlier run ended and the text cleared. TearDown()
// ends a program that is still running, as after the tests that expect it to go on.
class ProgramStartTest : public ZorvanTest
{
protected:
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(10000);
        }
        ZorvanTest::TearDown();
    }

    // The child gets a copy of the test's own environment with the entries below replaced. A
    // failed ASSERT here returns from start() only; the calling test goes on to its own wait,
    // which then fails because nothing runs.
    void start(const QString &iniPath, const QString &driver, const QMap<QString, QString> &more = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VELMARO_INI"), iniPath);
        env.insert(QStringLiteral("ZORVAN_DB_DRIVER"), driver);
        env.insert(QStringLiteral("ZORVAN_WORK_DIR"), tempPath(QStringLiteral("work")));
        env.insert(QStringLiteral("ZORVAN_SETTINGS"), tempPath(QStringLiteral("program-private.ini")));
        env.remove(QStringLiteral("ZORVAN_DB_PASSWORD"));
        for (const char *v : {"ZORVAN_FTP_HOST", "ZORVAN_FTP_PORT", "ZORVAN_FTP_USER", "ZORVAN_FTP_PASSWORD"})
            env.remove(QLatin1String(v));
        // Applied after the removals, so a case can put back a variable just taken out, as the
        // port case does with ZORVAN_FTP_PORT=vinte.
        for (auto it = more.begin(); it != more.end(); ++it)
            env.insert(it.key(), it.value());
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(tempPath(QString()));
        program.start(QStringLiteral(ZORVAN_BINARY_DIR "/zorvan"), {});
        ASSERT_TRUE(program.waitForStarted(10000)) << program.errorString().toStdString();
    }

    // Reads standard error until the text shows or the program ends; false after the time-out.
    bool waitForError(const QString &text, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            // Text is appended, so a message that arrives in two pieces is still found. Reading
            // comes before the state check, so the last words of a program that has ended are
            // searched too.
            errors += QString::fromUtf8(program.readAllStandardError());
            if (errors.contains(text))
                return true;
            if (program.state() == QProcess::NotRunning)
                return false;
            // No event loop runs here; this wait is what lets QProcess take in output and notice
            // the end. The slice of 200 ms bounds how late the time-out is seen.
            program.waitForReadyRead(200);
        }
        return false;
    }

    QProcess program;
    QString errors;
};

TEST_F(ProgramStartTest, WithoutTheIniFileTheFirstActivationReportsTheMissingFileOnceAndTheProgramGoesOn)
{
    start(tempPath(QStringLiteral("nao-existe/vrvelmaro.ini")), QStringLiteral("sqlite"));
    ASSERT_TRUE(waitForError(QStringLiteral("Arquivo de configuração não encontrado"), 30000))
        << errors.toStdString();
    EXPECT_EQ(program.state(), QProcess::Running);
    EXPECT_EQ(errors.count(QStringLiteral("Arquivo de configuração não encontrado")), 1);
    EXPECT_TRUE(errors.contains(QStringLiteral("Sincronizador Zorvan")));
}

// A pipe whose reader went away (a matrix printer's named pipe) is a write's error, not the
// end of the program: the program ignores SIGPIPE from its start.
TEST_F(ProgramStartTest, APipeWhoseReaderWentAwayCannotEndTheProgram)
{
    start(tempPath(QStringLiteral("nao-existe/vrvelmaro.ini")), QStringLiteral("sqlite"));
    ASSERT_TRUE(waitForError(QStringLiteral("Arquivo de configuração não encontrado"), 30000)) << errors.toStdString();
    QFile status(QStringLiteral("/proc/%1/status").arg(program.processId()));
    ASSERT_TRUE(status.open(QIODevice::ReadOnly));
    // SigIgn is a hexadecimal mask in which signal n holds bit n-1: SIGPIPE is 13, so bit 12,
    // 0x1000. If the line is not found the mask stays 0 and the test fails.
    quint64 ignorados = 0;
    for (const QByteArray &linha : status.readAll().split('\n'))
        if (linha.startsWith("SigIgn:"))
            ignorados = linha.mid(7).trimmed().toULongLong(nullptr, 16);
    EXPECT_TRUE(ignorados & (quint64(1) << (SIGPIPE - 1))) << std::hex << ignorados;
}

TEST_F(ProgramStartTest, AServerThatCannotBeReachedEndsTheProgramWithCode200)
{
    const QString ini = tempPath(QStringLiteral("vrvelmaro.ini"));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Port 1 on the loopback address normally has no listener, so the test needs no network.
    f.write("[nomes]\r\nservidor=127.0.0.1:1\r\n[banco de dados]\r\ndatabase name=velmaro\r\n");
    // Closing flushes QFile's buffer, so the child reads the whole text.
    f.close();

    start(ini, QStringLiteral("postgres"));
    ASSERT_TRUE(program.waitForFinished(60000)) << "the program did not end";
    errors += QString::fromUtf8(program.readAllStandardError());
    // An exit code has meaning only after a normal exit, so a crash is ruled out first.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 200);
    EXPECT_TRUE(errors.contains(QStringLiteral("Problemas Na Sincronização de Datas !!!"))) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("Sistema não pode Continuar")));
}

// Private settings that cannot be used stop the program before it opens anything, with the
// reason on standard error.
TEST_F(ProgramStartTest, PrivateSettingsThatCannotBeUsedStopTheStartWithTheReason)
{
    const QString settings = tempPath(QStringLiteral("program-private.ini"));
    struct Case { const char *what; QFileDevice::Permissions mode; QMap<QString, QString> env; const char *reason; };
    const Case cases[] = {
        {"readable by others", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther, {},
         "chmod 600 '"},
        {"port", QFileDevice::ReadOwner | QFileDevice::WriteOwner,
         {{QStringLiteral("ZORVAN_FTP_PORT"), QStringLiteral("vinte")}}, "ZORVAN_FTP_PORT"},
        {"line break in the user", QFileDevice::ReadOwner | QFileDevice::WriteOwner,
         {{QStringLiteral("ZORVAN_FTP_USER"), QStringLiteral("ftpzorvan\r\nDELE pessoas.csv")}}, "ZORVAN_FTP_USER"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile f(settings);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[ftp]\nhost=bi.example\n");
        f.close();
        // Set in each round, because truncating an existing file keeps the mode the previous case
        // left.
        ASSERT_TRUE(QFile::setPermissions(settings, c.mode));
        errors.clear();
        start(tempPath(QStringLiteral("nao-existe/vrvelmaro.ini")), QStringLiteral("sqlite"), c.env);
        ASSERT_TRUE(program.waitForFinished(30000)) << "the program did not end";
        errors += QString::fromUtf8(program.readAllStandardError());
        EXPECT_EQ(program.exitCode(), 1);
        EXPECT_TRUE(errors.contains(QString::fromUtf8(c.reason))) << errors.toStdString();
        // The INI path does not exist, so a start that got as far as the first test's would have
        // reported it; its absence shows the stop came earlier.
        EXPECT_FALSE(errors.contains(QStringLiteral("Arquivo de configuração não encontrado"))) << errors.toStdString();
    }
}

// A pipe in place of the INI file does not block the start: it is refused as no file.
TEST_F(ProgramStartTest, AnIniFileThatIsAPipeIsRefusedWithoutBlockingTheStart)
{
    const QString ini = tempPath(QStringLiteral("vrvelmaro.ini"));
    // Nobody opens the pipe for writing, so an ordinary blocking open for reading would wait
    // forever, and the message awaited below would not come.
    ASSERT_EQ(::mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
    start(ini, QStringLiteral("sqlite"));
    ASSERT_TRUE(waitForError(QStringLiteral("O arquivo de configuração não é um arquivo comum"), 30000))
        << errors.toStdString();
    EXPECT_EQ(program.state(), QProcess::Running);
}

// The real program, started as a user would start it, on the offscreen platform: every
// dialog then goes to standard error, so nothing waits for a click.

#include "support/db_fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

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

    void start(const QString &iniPath, const QString &driver)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VELMARO_INI"), iniPath);
        env.insert(QStringLiteral("ZORVAN_DB_DRIVER"), driver);
        env.insert(QStringLiteral("ZORVAN_WORK_DIR"), tempPath(QStringLiteral("work")));
        env.insert(QStringLiteral("ZORVAN_SETTINGS"), tempPath(QStringLiteral("program-private.ini")));
        env.remove(QStringLiteral("ZORVAN_DB_PASSWORD"));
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
            errors += QString::fromUtf8(program.readAllStandardError());
            if (errors.contains(text))
                return true;
            if (program.state() == QProcess::NotRunning)
                return false;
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

TEST_F(ProgramStartTest, AServerThatCannotBeReachedEndsTheProgramWithCode200)
{
    const QString ini = tempPath(QStringLiteral("vrvelmaro.ini"));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[nomes]\r\nservidor=127.0.0.1:1\r\n[banco de dados]\r\ndatabase name=velmaro\r\n");
    f.close();

    start(ini, QStringLiteral("postgres"));
    ASSERT_TRUE(program.waitForFinished(60000)) << "the program did not end";
    errors += QString::fromUtf8(program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 200);
    EXPECT_TRUE(errors.contains(QStringLiteral("Problemas Na Sincronização de Datas !!!"))) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("Sistema não pode Continuar")));
}

// The programs' command lines and exit codes, as a scheduled job or a newcomer's terminal
// meets them: no display, the program started by its path.

#include "support/db_fixture.h"

#include "platform/settings/settings_catalogue.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

struct Ended
{
    int code = -1;
    QString out;
    QString err;
};

} // namespace

class CommandLineTest : public ZorvanTest
{
protected:
    // Runs a program of the build to its end without a display; the private settings file
    // named is left to the program.
    Ended run(const char *program, const QStringList &args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *v : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "ZORVAN_HEADLESS"})
            env.remove(QLatin1String(v));
        for (const PrivateSetting &s : privateSettingsCatalogue())
            env.remove(QLatin1String(s.variable));
        env.insert(QStringLiteral("ZORVAN_SETTINGS"), settings());
        env.insert(QStringLiteral("ZORVAN_WORK_DIR"), workDir());
        env.insert(QStringLiteral("VELMARO_INI"), tempPath(QStringLiteral("vrvelmaro.ini")));
        env.insert(QStringLiteral("ZORVAN_DB_DRIVER"), QStringLiteral("sqlite"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(tempPath(QString()));
        p.start(QStringLiteral(ZORVAN_BINARY_DIR "/") + QLatin1String(program), args);
        Ended e;
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished(10000);
            e.err = QStringLiteral("(did not end)");
            return e;
        }
        e.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : 1000 + p.exitCode();
        e.out = QString::fromUtf8(p.readAllStandardOutput());
        e.err = QString::fromUtf8(p.readAllStandardError());
        return e;
    }

    QString settings() const { return tempPath(QStringLiteral("config/private.ini")); }

    void writeIni(const QByteArray &text)
    {
        QFile f(tempPath(QStringLiteral("vrvelmaro.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

// Help and version answer at once, without a display and without making the settings file.
TEST_F(CommandLineTest, HelpAndVersionAnswerWithoutADisplayAndEndWithCode0)
{
    for (const char *program : {"zorvan", "zorvan-db"}) {
        SCOPED_TRACE(program);
        const Ended help = run(program, {QStringLiteral("--help")});
        EXPECT_EQ(help.code, 0) << help.err.toStdString();
        EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("Uso: ") + QLatin1String(program) + u' ')) << help.out.toStdString();
        EXPECT_TRUE(help.out.contains(QStringLiteral("Códigos de saída:"))) << help.out.toStdString();
        EXPECT_EQ(run(program, {QStringLiteral("-h")}).out, help.out);

        const Ended version = run(program, {QStringLiteral("--version")});
        EXPECT_EQ(version.code, 0) << version.err.toStdString();
        EXPECT_TRUE(version.out.endsWith(u'\n'));
        EXPECT_EQ(version.out.count(u'\n'), 1) << version.out.toStdString();
        EXPECT_EQ(run(program, {QStringLiteral("-v")}).out, version.out);
        EXPECT_FALSE(QFile::exists(settings()));
    }
}

// The main program's help names the headless run, every exit code, the configuration files
// and every variable.
TEST_F(CommandLineTest, TheProgramsHelpNamesTheUpdateTheExitCodesTheFilesAndEveryVariable)
{
    const Ended help = run("zorvan", {QStringLiteral("--help"), QStringLiteral("--atualizar")});
    EXPECT_EQ(help.code, 0);
    QStringList expected = {QStringLiteral("--atualizar"), QStringLiteral("vrvelmaro.ini"),
                            QStringLiteral("VELMARO_INI"), QStringLiteral("ZORVAN_SETTINGS"),
                            QStringLiteral("private.ini"), QStringLiteral("ZORVAN_HEADLESS")};
    for (const char *code : {"  0 ", "  1 ", "  2 ", "  200 ", "  201 "})
        expected << QLatin1String(code);
    for (const PrivateSetting &s : privateSettingsCatalogue())
        expected << QLatin1String(s.variable) << QLatin1String(s.key);
    for (const QString &text : expected)
        EXPECT_TRUE(help.out.contains(text)) << text.toStdString();
}

// An option the program does not know is refused in one line, with code 2, before anything
// starts.
TEST_F(CommandLineTest, AnUnknownOptionIsRefusedInOneLineWithCode2)
{
    struct Case
    {
        const char *program;
        QStringList args;
        const char *named;
    };
    const Case cases[] = {
        {"zorvan", {QStringLiteral("--atualiza")}, "--atualiza"},
        {"zorvan", {QStringLiteral("--atualizar"), QStringLiteral("-platform"), QStringLiteral("xcb")}, "-platform"},
        {"zorvan", {QStringLiteral("agora")}, "agora"},
        {"zorvan-db", {QStringLiteral("create"), QStringLiteral("--demo"), QStringLiteral("--banco=x.db")}, "--banco=x.db"},
        {"zorvan-db", {QStringLiteral("create"), QStringLiteral("--driver"), QStringLiteral("oracle"),
                       QStringLiteral("--database"), QStringLiteral("x.db")}, "oracle"},
        {"zorvan-db", {QStringLiteral("create")}, "--database"},
        {"zorvan-db", {QStringLiteral("--demo")}, "zorvan-db create"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.named);
        const Ended e = run(c.program, c.args);
        EXPECT_EQ(e.code, 2) << e.err.toStdString();
        EXPECT_TRUE(e.out.isEmpty()) << e.out.toStdString();
        EXPECT_EQ(e.err.count(u'\n'), 1) << e.err.toStdString();
        EXPECT_TRUE(e.err.startsWith(QLatin1String(c.program) + QStringLiteral(": "))) << e.err.toStdString();
        EXPECT_TRUE(e.err.contains(QLatin1String(c.named))) << e.err.toStdString();
        EXPECT_TRUE(e.err.contains(QLatin1String(c.program) + QStringLiteral(" --help"))) << e.err.toStdString();
        EXPECT_FALSE(QFile::exists(settings()));
    }
}

// Every way a headless run ends that needs no peer, with its code and its reason on whole
// lines (a complete run's 0 and an unsent module's 1 are the end-to-end update test's).
TEST_F(CommandLineTest, EachWayAHeadlessRunEndsHasItsExitCode)
{
    struct Case
    {
        const char *what;
        QByteArray ini;            // "" no INI file
        int code;
        const char *reason;
    };
    const Case cases[] = {
        {"no INI file", {}, 1, "Arquivo de configuração não encontrado: "},
        {"no database file", "[nomes]\r\nservidor=local\r\n[banco de dados]\r\ndatabase name=nao-existe.db\r\n", 200,
         "[erro] Atenção: Problemas Na Sincronização de Datas !!!\n  Sistema não pode Continuar\n"
         "  Arquivo do banco de dados não encontrado: "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(tempPath(QStringLiteral("vrvelmaro.ini")));
        if (!c.ini.isEmpty())
            writeIni(c.ini);
        const Ended e = run("zorvan", {QStringLiteral("--atualizar")});
        EXPECT_EQ(e.code, c.code) << e.err.toStdString();
        EXPECT_TRUE(e.err.contains(QString::fromUtf8(c.reason))) << e.err.toStdString();
        EXPECT_FALSE(e.err.contains(u'\r')) << e.err.toStdString();
        EXPECT_TRUE(e.err.endsWith(u'\n'));
    }

    // zorvan-db: a database that cannot be made ends with 1.
    writeIni("já existe");
    const Ended existing = run("zorvan-db", {QStringLiteral("create"), QStringLiteral("--database"),
                                             tempPath(QStringLiteral("vrvelmaro.ini"))});
    EXPECT_EQ(existing.code, 1) << existing.err.toStdString();
    EXPECT_TRUE(existing.err.startsWith(QStringLiteral("zorvan-db: o arquivo já existe: "))) << existing.err.toStdString();
}

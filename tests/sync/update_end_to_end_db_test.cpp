// The main job from end to end on the demo agency: the update window opened from the main
// window, and the real program run as "zorvan --atualizar", each against a real FTP server
// holding the agency's directory.

#include "support/db_fixture.h"
#include "support/ftp_server.h"

#include "core/services/system_log.h"
#include "platform/db/schema_loader.h"
#include "sync/main_window.h"
#include "sync/update_run.h"
#include "sync/update_window.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QToolButton>

namespace {

// The demo agency: its CPF/CNPJ (the FTP directory) and, for each module, the file its
// settings name, the module's name in the log and a small query for a test extract.
const QString kDemoCnpj = QStringLiteral("45321876000178");
const QString kUser = QStringLiteral("ftpzorvan");

struct DemoModule
{
    int module;
    QString file;
    QString name;
    QString sql;        // two columns: a key and a text
};

const QList<DemoModule> &demoModules()
{
    static const QList<DemoModule> modules = {
        {mdPessoas, QStringLiteral("pessoas.csv"), QStringLiteral("pessoas"),
         QStringLiteral("SELECT PES_ISN AS CHAVE, PES_NOM AS TEXTO FROM TAB_PES ORDER BY PES_ISN")},
        {mdImoveis, QStringLiteral("imoveis.csv"), QStringLiteral("imóveis"),
         QStringLiteral("SELECT IMO_ISN AS CHAVE, IMO_DES_LOG AS TEXTO FROM TAB_IMO ORDER BY IMO_ISN")},
        {mdContasReceber, QStringLiteral("receber.csv"), QStringLiteral("contas a receber"),
         QStringLiteral("SELECT CCO_ISN AS CHAVE, CCO_DES_HIS AS TEXTO FROM TAB_CCO WHERE CCO_TIP_LAN = 2 ORDER BY CCO_ISN")},
        {mdContasPagar, QStringLiteral("pagar.csv"), QStringLiteral("contas a pagar"),
         QStringLiteral("SELECT CCO_ISN AS CHAVE, CCO_DES_HIS AS TEXTO FROM TAB_CCO WHERE CCO_TIP_LAN = 1 ORDER BY CCO_ISN")},
        {mdCentroResultado, QStringLiteral("movimentos.csv"), QStringLiteral("centro de resultado"),
         QStringLiteral("SELECT MRS_ISN AS CHAVE, MRS_DAT AS TEXTO FROM TAB_MRS ORDER BY MRS_ISN")},
    };
    return modules;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class UpdateEndToEndDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        QDir demo(QStringLiteral(ZORVAN_SOURCE_DIR "/db/demo"));
        for (const QString &f : demo.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            schema::runFile(db(), demo.filePath(f));
        ftp.addAccount(FtpServer::Account(kUser, QStringLiteral("Senha-Ponta-A-Ponta-2291")));
        ASSERT_TRUE(ftp.start()) << ftp.error().toStdString();
        ftp.makeDir(kDemoCnpj);
        ftp.exportAsBiServer(kUser);
    }
    void TearDown() override
    {
        principal.reset();
        fgRegistraJanela(JanelaSincronizador::Atualizacao, {});
        for (const int n : registered)
            fgRegistraExtrato(n, {});
        gCnpjAdministradora.clear();
        DbTest::TearDown();
    }

    // A test extract for every module that has none: "key;text" per row of its query.
    void registerMissingExtracts()
    {
        for (const DemoModule &m : demoModules()) {
            if (fgExtratoRegistrado(m.module))
                continue;
            registered << m.module;
            fgRegistraExtrato(m.module, [m] {
                ExtractDefinition d;
                d.startLine = QStringLiteral("*** ") + m.name;
                d.header = QStringLiteral("chave:numerico;texto:texto");
                d.openQuery = [m](Query &q) {
                    q.sql(m.sql);
                    q.open();
                };
                d.buildLine = [](const Query &q) {
                    const QString key = q.field(QStringLiteral("CHAVE")).asString();
                    return ExtractLine::write({key, q.field(QStringLiteral("TEXTO")).asString()}, u' ' + key);
                };
                return d;
            });
        }
    }

    FtpServer ftp;
    std::unique_ptr<TfrmPrincipal> principal;
    QList<int> registered;
};

TEST_F(UpdateEndToEndDbTest, TheUpdateWindowOfTheMainWindowBuildsAndSendsEveryExtractOfTheDemoAgency)
{
    registerMissingExtracts();
    fgRegistraJanela(JanelaSincronizador::Atualizacao, [] { return new TfrmAtualizacao; });
    principal = std::make_unique<TfrmPrincipal>();
    principal->show();
    principal->FormActivate();   // the parameters, as the first activation loads them

    principal->findChild<QToolButton *>(QStringLiteral("imgAtualizar"))->click();
    ASSERT_EQ(principal->mdiArea()->subWindowList().size(), 1);
    QMdiSubWindow *sub = principal->mdiArea()->subWindowList().first();
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(sub->windowTitle(), u"Atualização de dados Zorvan");
    auto *window = qobject_cast<TfrmAtualizacao *>(sub->widget());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(gCnpjAdministradora, kDemoCnpj);   // read when the window became active

    window->findChild<QPushButton *>(QStringLiteral("xpbtSalvar"))->click();
    const QString log = window->findChild<QPlainTextEdit *>(QStringLiteral("memLog"))->toPlainText();

    QStringList expected;
    for (const DemoModule &m : demoModules()) {
        SCOPED_TRACE(m.file.toStdString());
        EXPECT_TRUE(log.contains(QStringLiteral("Arquivo ") + m.file + QStringLiteral(" enviado"))) << log.toStdString();
        const QByteArray sent = ftp.fileContents(kDemoCnpj + u'/' + m.file);
        EXPECT_EQ(sent, readFile(workDir() + m.file));
        if (!sent.isEmpty()) {
            EXPECT_TRUE(sent.startsWith(QByteArray(ExtractFile::CodificaIdentificacao(kDemoCnpj).toLatin1() + "\r\n")));
        }
        expected << m.file;
    }
    expected.sort();
    EXPECT_EQ(ftp.list(kDemoCnpj), expected);
    EXPECT_TRUE(recorder->empty());
}

// Closing the program while an update runs, by the window's close box or by the "Fechar"
// picture: the run stops at its next record as "Cancelar" stops it (the module being built
// is not sent, no further module runs), then the message loop, and so the program, ends.
TEST_F(UpdateEndToEndDbTest, ClosingTheProgramDuringAnUpdateStopsTheRunAtTheNextRecordAndEndsTheProgram)
{
    const QString cnpj = kDemoCnpj;
    for (const bool closeBox : {true, false}) {
        SCOPED_TRACE(closeBox ? "close box" : "Fechar");
        for (const QString &f : ftp.list(cnpj))
            QFile::remove(ftp.filePath(cnpj + u'/' + f));
        const int loginsBefore = ftp.logins();

        // The properties extract: the user closes the program while its third record is
        // being built; the close reaches the program at the next turn of the message pump
        // (every few hundred records or a tenth of a second: the record takes that long).
        int built = 0;
        fgRegistraExtrato(mdImoveis, [this, &built, closeBox] {
            ExtractDefinition d;
            d.startLine = QStringLiteral("*** imóveis");
            d.header = QStringLiteral("chave:numerico");
            d.openQuery = [](Query &q) {
                q.sql(QStringLiteral("SELECT IMO_ISN FROM TAB_IMO ORDER BY IMO_ISN"));
                q.open();
            };
            d.buildLine = [this, &built, closeBox](const Query &q) {
                if (++built == 3) {
                    QTimer::singleShot(0, principal.get(), [this, closeBox] {
                        if (closeBox)
                            principal->close();
                        else
                            principal->findChild<QToolButton *>(QStringLiteral("imgFechar"))->click();
                    });
                    QThread::msleep(120);
                }
                const QString key = q.field(QStringLiteral("IMO_ISN")).asString();
                return ExtractLine::write({key}, u' ' + key);
            };
            return d;
        });
        registered << mdImoveis;
        registerMissingExtracts();
        fgRegistraJanela(JanelaSincronizador::Atualizacao, [] { return new TfrmAtualizacao; });
        principal = std::make_unique<TfrmPrincipal>();
        principal->show();
        principal->FormActivate();
        principal->findChild<QToolButton *>(QStringLiteral("imgAtualizar"))->click();
        QMdiSubWindow *sub = principal->mdiArea()->subWindowList().value(0);
        ASSERT_NE(sub, nullptr);
        auto *memo = sub->widget()->findChild<QPlainTextEdit *>(QStringLiteral("memLog"));

        QTimer::singleShot(0, principal.get(), [sub] {
            sub->widget()->findChild<QPushButton *>(QStringLiteral("xpbtSalvar"))->click();
        });
        // Only a guard against a hang: the loop must end through the close.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(60000);
        EXPECT_EQ(QApplication::exec(), 0);
        guard.stop();

        EXPECT_FALSE(UpdateRun::haAtualizacaoEmAndamento());
        EXPECT_FALSE(principal->isVisible());
        EXPECT_EQ(built, 3);   // the record under way when the close came, and no other
        const QString log = memo->toPlainText();
        EXPECT_TRUE(log.contains(QStringLiteral("Arquivo pessoas.csv enviado"))) << log.toStdString();
        EXPECT_TRUE(log.contains(
            QStringLiteral("--- Atualização cancelada pelo usuário; arquivo imoveis.csv não enviado -----")))
            << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("contas a receber"))) << log.toStdString();
        // The server saw the first module's upload and nothing after it.
        EXPECT_EQ(ftp.list(cnpj), QStringList{QStringLiteral("pessoas.csv")});
        EXPECT_EQ(ftp.logins(), loginsBefore + 1);
        EXPECT_TRUE(recorder->empty());

        principal.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const int n : registered)
            fgRegistraExtrato(n, {});
        registered.clear();
    }
}

// The real program, as a scheduled job would start it: no display, the demo database made
// by zorvan-db, the BI server given by the environment.
class UpdateProgramTest : public ZorvanTest
{
protected:
    void SetUp() override
    {
        ZorvanTest::SetUp();
        ftp.addAccount(FtpServer::Account(kUser, kPassword));
        ASSERT_TRUE(ftp.start()) << ftp.error().toStdString();
        ftp.makeDir(kDemoCnpj);
        ftp.exportAsBiServer(kUser);
    }

    void createDemo()
    {
        QProcess tool;
        tool.start(QStringLiteral(ZORVAN_BINARY_DIR "/zorvan-db"),
                   {QStringLiteral("create"), QStringLiteral("--driver"), QStringLiteral("sqlite"),
                    QStringLiteral("--database"), tempPath(QStringLiteral("velmaro.db")), QStringLiteral("--demo")});
        ASSERT_TRUE(tool.waitForFinished(120000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        QFile ini(tempPath(QStringLiteral("vrvelmaro.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[nomes]\r\nservidor=local\r\n[banco de dados]\r\ndatabase name=velmaro.db\r\n");
    }

    // Starts "zorvan --atualizar" with the test's environment (and these variables more).
    std::unique_ptr<QProcess> startProgram(const QMap<QString, QString> &more = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The program chooses the offscreen platform itself: no display is needed.
        for (const char *v : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QLatin1String(v));
        env.insert(QStringLiteral("VELMARO_INI"), tempPath(QStringLiteral("vrvelmaro.ini")));
        env.insert(QStringLiteral("ZORVAN_DB_DRIVER"), QStringLiteral("sqlite"));
        env.insert(QStringLiteral("ZORVAN_WORK_DIR"), workDir());
        env.insert(QStringLiteral("ZORVAN_SETTINGS"), tempPath(QStringLiteral("program-private.ini")));
        for (auto it = more.begin(); it != more.end(); ++it)
            env.insert(it.key(), it.value());
        auto program = std::make_unique<QProcess>();
        program->setProcessEnvironment(env);
        program->setWorkingDirectory(tempPath(QString()));
        program->start(QStringLiteral(ZORVAN_BINARY_DIR "/zorvan"), {QStringLiteral("--atualizar")});
        return program;
    }

    // Waits for the program's end and keeps its exit code and outputs.
    void finish(QProcess &program, int timeoutMs = 300000)
    {
        ASSERT_TRUE(program.waitForFinished(timeoutMs)) << "the program did not end";
        exitStatus = program.exitStatus();
        exitCode = program.exitCode();
        out = QString::fromUtf8(program.readAllStandardOutput());
        errors = QString::fromUtf8(program.readAllStandardError());
    }

    // Runs "zorvan --atualizar" to its end.
    void runProgram(const QMap<QString, QString> &more = {})
    {
        const auto program = startProgram(more);
        finish(*program);
    }

    const QString kPassword = QStringLiteral("Senha-Do-Programa-8803");
    FtpServer ftp;
    // Short waits for a server that does not answer.
    const QMap<QString, QString> kImpatient{{QStringLiteral("ZORVAN_FTP_REPLY_TIMEOUT"), QStringLiteral("5")},
                                            {QStringLiteral("ZORVAN_FTP_STALL_TIMEOUT"), QStringLiteral("3")}};
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    int exitCode = -1;
    QString out;
    QString errors;
};

TEST_F(UpdateProgramTest, ZorvanAtualizarRunsTheUpdateOfTheDemoAgencyAndSaysByItsExitCodeWhetherAllWasSent)
{
    createDemo();
    runProgram();
    ASSERT_EQ(exitStatus, QProcess::NormalExit) << errors.toStdString();

    // Every module of the demo is switched on: each is either built and sent, or reported
    // in the log; only the files sent are on the server, exactly as built.
    const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    int sent = 0;
    qsizetype lastStep = -1;
    for (const DemoModule &m : demoModules()) {
        SCOPED_TRACE(m.file.toStdString());
        const qsizetype ok = lines.indexOf(QStringLiteral("Arquivo ") + m.file + QStringLiteral(" enviado"));
        if (ok >= 0) {
            ++sent;
            EXPECT_EQ(ftp.fileContents(kDemoCnpj + u'/' + m.file), readFile(workDir() + m.file));
            EXPECT_GT(ok, lastStep);   // in the order of the run
            lastStep = ok;
        } else {
            EXPECT_FALSE(ftp.exists(kDemoCnpj + u'/' + m.file));
            const qsizetype missing =
                lines.indexOf(QStringLiteral("Extrato de ") + m.name + QStringLiteral(" não disponível nesta versão"));
            if (missing >= 0) {
                EXPECT_GT(missing, lastStep);
                lastStep = missing;
            }
        }
    }
    EXPECT_EQ(exitCode == 0, sent == demoModules().size()) << out.toStdString() << errors.toStdString();
    EXPECT_EQ(ftp.list(kDemoCnpj).size(), sent);
    EXPECT_FALSE(out.contains(kPassword));
    EXPECT_FALSE(errors.contains(kPassword));
}

TEST_F(UpdateProgramTest, WithoutItsDatabaseTheProgramSaysWhyAndEndsWithAnErrorCode)
{
    runProgram();   // no INI file: the connection stays closed
    ASSERT_EQ(exitStatus, QProcess::NormalExit);
    EXPECT_NE(exitCode, 0);
    EXPECT_TRUE(out.isEmpty()) << out.toStdString();
    EXPECT_FALSE(errors.trimmed().isEmpty());
    EXPECT_TRUE(ftp.list(kDemoCnpj).isEmpty());
}

// A server that stops answering in the middle of the people file's upload: that module
// ends after the time-out as not sent, and the run goes on with the next ones. Meanwhile a
// second run on the same work folder is refused at once and touches no file.
TEST_F(UpdateProgramTest, AStalledServerEndsOneModuleAndASecondRunMeanwhileIsRefusedWithoutTouchingAFile)
{
    ftp.stop();
    ftp.addFault({QStringLiteral("STOR"), QStringLiteral("silence"), QStringLiteral("pessoas")});
    ASSERT_TRUE(ftp.start()) << ftp.error().toStdString();
    ftp.makeDir(kDemoCnpj);
    ftp.exportAsBiServer(kUser);
    createDemo();

    const auto first = startProgram(kImpatient);
    QString firstOut;
    QElapsedTimer clock;
    clock.start();
    while (!firstOut.contains(QStringLiteral("--- pessoas atualizadas com sucesso")) && clock.elapsed() < 120000
           && first->state() != QProcess::NotRunning) {
        first->waitForReadyRead(100);
        firstOut += QString::fromUtf8(first->readAllStandardOutput());
    }
    ASSERT_TRUE(firstOut.contains(QStringLiteral("--- pessoas atualizadas com sucesso"))) << firstOut.toStdString();
    const QDateTime builtAt = QFileInfo(workDir() + QStringLiteral("pessoas.csv")).lastModified();
    const QStringList filesBefore = QDir(workDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name);

    // The second run, while the first waits for the server's reply.
    runProgram();
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_NE(exitCode, 0);
    EXPECT_TRUE(out.contains(QStringLiteral("Já existe uma atualização em andamento"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("Atualizando"))) << out.toStdString();
    EXPECT_EQ(QDir(workDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name), filesBefore);
    EXPECT_EQ(QFileInfo(workDir() + QStringLiteral("pessoas.csv")).lastModified(), builtAt);

    // The first one goes on after the time-out of the people file.
    finish(*first, 120000);
    const QString all = firstOut + out;   // what the first run printed, whole
    EXPECT_NE(exitCode, 0);
    EXPECT_TRUE(all.contains(QStringLiteral("Arquivo pessoas.csv não enviado"))) << all.toStdString();
    EXPECT_FALSE(ftp.exists(kDemoCnpj + QStringLiteral("/pessoas.csv")));
    EXPECT_TRUE(errors.contains(QStringLiteral("Erro no ftp de pessoas.csv"))) << errors.toStdString();
    const QString log = QString::fromLatin1(readFile(workDir() + fgNomeArquivoLog(QDate::currentDate())));
    EXPECT_TRUE(log.contains(QStringLiteral(" Erro enviando arquivo pessoas.csv.. "))) << log.toStdString();
    // The modules after it were built and sent.
    const qsizetype failed = all.indexOf(QStringLiteral("Arquivo pessoas.csv não enviado"));
    EXPECT_TRUE(all.indexOf(QRegularExpression(QStringLiteral("Arquivo [a-z]+\\.csv enviado")), failed) > failed)
        << all.toStdString();
    EXPECT_FALSE(ftp.list(kDemoCnpj).isEmpty());
}

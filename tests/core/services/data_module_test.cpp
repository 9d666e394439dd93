/*
 * Opens the database from an INI file through the data module and checks what the user sees when
 * that fails. The fixture points VELMARO_INI at a temporary file and selects the driver by
 * environment variable; a test writes the INI, or leaves it out, and then calls create(), which
 * builds the module and runs its start-up method. Variables must be set and the settings reloaded
 * before create(). Results are read from the module's connection, from the messages kept by
 * recorder, or from the ui::ProgramEnded exception.
 */
#include "support/db_fixture.h"

#include "core/services/data_module.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/db/query.h"
#include "platform/settings/private_settings.h"

#include <QFile>

// The data module built from an INI file, as the program does at start.
class DataModuleTest : public ZorvanTest
{
protected:
    void SetUp() override
    {
        ZorvanTest::SetUp();
        ini = tempPath(QStringLiteral("vrvelmaro.ini"));
        qputenv("VELMARO_INI", QFile::encodeName(ini));
        qputenv("ZORVAN_DB_DRIVER", "sqlite");
        reloadPrivateSettings();
    }
    void TearDown() override
    {
        // The module goes before the pointer is cleared and before the base fixture is torn down.
        // DM_GER does not own it, so a value left there would dangle into the next test.
        dm.reset();
        DM_GER = nullptr;
        qunsetenv("VELMARO_INI");
        qunsetenv("ZORVAN_DB_DRIVER");
        qunsetenv("ZORVAN_DB_PASSWORD");
        ZorvanTest::TearDown();
    }
    void writeIni(const QByteArray &content)
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    void create()
    {
        dm = std::make_unique<TDM_GER>();
        // The global is set before DM_GERCreate runs, so code reached from there already finds the
        // module. If that call throws, both dm and DM_GER stay set and the test has to clear them.
        DM_GER = dm.get();
        dm->DM_GERCreate();
    }
    QString ini;
    std::unique_ptr<TDM_GER> dm;
};

TEST_F(DataModuleTest, WithoutTheIniFileTheConnectionStaysClosedSilently)
{
    create();
    EXPECT_FALSE(dm->DB.isOpen());
    EXPECT_TRUE(recorder->empty());
    EXPECT_FALSE(QFile::exists(workDir() + fgNomeArquivoLog(QDate::currentDate())));
    // The first use of the database says what is missing.
    Query q;
    q.sql(QStringLiteral("SELECT 1"));
    try {
        q.open();
        FAIL();
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Arquivo de configuração não encontrado")));
        EXPECT_TRUE(e.message().contains(ini));
    }
}

TEST_F(DataModuleTest, OpensTheDatabaseTheIniNamesRelativeToItsFolder)
{
    QFile db(tempPath(QStringLiteral("velmaro.db")));
    ASSERT_TRUE(db.open(QIODevice::WriteOnly));
    // Opening for writing and closing leaves a file of zero bytes, which SQLite accepts as an
    // empty database. The file must exist: a missing one is an error, as the first case of the
    // next test shows.
    db.close();
    writeIni("[nomes]\r\nservidor=\r\n[banco de dados]\r\ndatabase name=velmaro.db\r\n");
    create();
    ASSERT_TRUE(dm->DB.isOpen());
    EXPECT_EQ(dm->DB.params().database, tempPath(QStringLiteral("velmaro.db")));
    EXPECT_EQ(dm->DB.params().user, QStringLiteral("velmaroi"));
    EXPECT_EQ(dm->QR_PRM.sqlText(), QStringLiteral("Select * from TAB_PRM Where PRM_ISN = 1"));
}

TEST_F(DataModuleTest, AFailedOpenEndsTheProgramThroughTheServerDate)
{
    struct Case { const char *driver; QByteArray ini; const char *reason; };
    const Case cases[] = {
        {"sqlite", "[banco de dados]\r\ndatabase name=nao-existe.db\r\n", "Arquivo do banco de dados não encontrado"},
        {"oracle", "[banco de dados]\r\ndatabase name=x\r\n", "Driver de banco de dados desconhecido: \"oracle\""},
        {"postgres", "[nomes]\r\nservidor=127.0.0.1:1\r\n[banco de dados]\r\ndatabase name=x\r\n",
         "Erro abrindo o banco de dados"},
    };
    qputenv("ZORVAN_DB_PASSWORD", "senha-secreta");
    for (const Case &c : cases) {
        recorder->clear();
        qputenv("ZORVAN_DB_DRIVER", c.driver);
        reloadPrivateSettings();
        writeIni(c.ini);
        // Repeated for each case because the failure is expected to surface while the server date
        // is fetched, so no date from an earlier case may stand in for it.
        fgReiniciaDataServidor();
        try {
            create();
            FAIL() << c.driver;
        } catch (const ui::ProgramEnded &e) {
            EXPECT_EQ(e.exitCode, kSaidaDataServidor) << c.driver;
        }
        ASSERT_FALSE(recorder->empty()) << c.driver;
        const QString shown = recorder->last().text;
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Problemas Na Sincronização de Datas !!!"))) << c.driver;
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.reason))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("senha-secreta")));
        dm.reset();
        DM_GER = nullptr;
    }
}

// The engine's text reaches the user as the engine wrote it: a password is never in it, and
// no word is spoilt by cutting out whatever looks like one (a password "o").
TEST_F(DataModuleTest, TheEngineTextIsShownWholeWhateverThePassword)
{
    qputenv("ZORVAN_DB_PASSWORD", "o");
    qputenv("ZORVAN_DB_DRIVER", "postgres");
    reloadPrivateSettings();
    writeIni("[nomes]\r\nservidor=127.0.0.1:1\r\n[banco de dados]\r\ndatabase name=x\r\n");
    fgReiniciaDataServidor();
    try {
        create();
        FAIL() << "the open did not fail";
    } catch (const ui::ProgramEnded &) {
    }
    // Done before the assertions, which may leave the test early. TearDown unsets the variables
    // but does not reload, so settings read with them would stay until the next reload.
    qunsetenv("ZORVAN_DB_PASSWORD");
    qunsetenv("ZORVAN_DB_DRIVER");
    reloadPrivateSettings();
    ASSERT_FALSE(recorder->empty());
    const QString shown = recorder->last().text;
    EXPECT_TRUE(shown.contains(QStringLiteral("Erro abrindo o banco de dados"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("***"))) << shown.toStdString();
    // Without its first letter the word matches both "connect" and "Connect". It begins with the
    // password "o", so cutting the password out would leave "nnect" and fail here.
    EXPECT_TRUE(shown.contains(QStringLiteral("onnect"))) << shown.toStdString();
    dm.reset();
    DM_GER = nullptr;
}

TEST_F(DataModuleTest, ATransactionOpenAtTheEndIsCommitted)
{
    QFile db(tempPath(QStringLiteral("velmaro.db")));
    ASSERT_TRUE(db.open(QIODevice::WriteOnly));
    db.close();
    writeIni("[banco de dados]\r\ndatabase name=velmaro.db\r\n");
    create();
    ASSERT_TRUE(dm->DB.isOpen());
    Query q;
    q.sql(QStringLiteral("CREATE TABLE T (A INTEGER)"));
    q.execSql();
    dm->DB.startTransaction();
    q.sql(QStringLiteral("INSERT INTO T VALUES (1)"));
    q.execSql();
    // Destroys the module with the transaction still open. The count below is read through a
    // second module on the same file, so it is 1 only if the insert was committed on the way out.
    dm.reset();
    DM_GER = nullptr;

    create();
    q.sql(QStringLiteral("SELECT COUNT(*) AS N FROM T"));
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("N")).asInteger(), 1);
}

/*
 * Checks where the web database file lives, when it is created and what is left alone when it
 * already exists. Each test points the ZORVAN_WEB_DATABASE setting at a temporary file or changes
 * it, mostly opens the file through fgAbreBancoWeb(), and then inspects it through the shared
 * connection kConexaoBancoWeb. The setting has to be reloaded after each change of the variable,
 * and the connection has to be open before columns are read from it.
 */
#include "support/db_fixture.h"

#include "core/portals/web_database.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/settings/private_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

class WebDatabaseTest : public ZorvanTest
{
protected:
    void SetUp() override
    {
        ZorvanTest::SetUp();
        usa(tempPath(QStringLiteral("site/velmaroweb.db")));
        // Just the folder is made; the database file itself stays missing, so each test decides
        // whether it finds a new or an existing one.
        QDir().mkpath(tempPath(QStringLiteral("site")));
    }

    void TearDown() override
    {
        // The connection has a fixed name, so leaving it open would hand this test's file to the
        // next one.
        fgFechaBancoWeb();
        qunsetenv("ZORVAN_WEB_DATABASE");
        reloadPrivateSettings();
        ZorvanTest::TearDown();
    }

    static void usa(const QString &arquivo)
    {
        qputenv("ZORVAN_WEB_DATABASE", QFile::encodeName(arquivo));
        reloadPrivateSettings();
    }

    static QStringList colunasPessoas()
    {
        QStringList nomes;
        // find() gives null while the connection is not registered, so fgAbreBancoWeb() must have
        // succeeded first.
        for (const ColumnInfo &c : Database::find(kConexaoBancoWeb)->columns(QStringLiteral("TAB_PES")))
            nomes << c.name;
        return nomes;
    }
};

TEST_F(WebDatabaseTest, AMissingFileIsCreatedAtTheConfiguredPathWithThePeopleTable)
{
    EXPECT_EQ(fgArquivoBancoWeb(), tempPath(QStringLiteral("site/velmaroweb.db")));
    EXPECT_FALSE(fgBancoWebExiste());
    fgAbreBancoWeb();
    EXPECT_TRUE(fgBancoWebExiste());
    EXPECT_EQ(colunasPessoas(), fgColunasPessoasWeb());

    Query q(kConexaoBancoWeb);
    q.sql(QStringLiteral("INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_NUM_CEP) VALUES (:pIsn, :pNome, :pCep)"));
    q.param(QStringLiteral("pIsn")) = 7;
    q.param(QStringLiteral("pNome")) = QStringLiteral("ANA");
    q.param(QStringLiteral("pCep")) = QStringLiteral("01310100");
    q.execSql();
    fgFechaBancoWeb();

    // Opening a second time must find the row again, which shows that creation happens just for a
    // missing file. The CEP is kept as text, so 01310100 does not lose its zero.
    fgAbreBancoWeb();
    Query l(kConexaoBancoWeb);
    l.sql(QStringLiteral("SELECT PES.* FROM TAB_PES PES WHERE PES.PES_ISN = :pPesIsn"));
    l.param(QStringLiteral("pPesIsn")) = 7;
    l.open();
    ASSERT_FALSE(l.eof());
    EXPECT_EQ(l.field(QStringLiteral("PES_NOM")).asString(), QStringLiteral("ANA"));
    EXPECT_EQ(l.field(QStringLiteral("PES_NUM_CEP")).asString(), QStringLiteral("01310100"));
}

TEST_F(WebDatabaseTest, AFileOfAnOlderLayoutIsOpenedAsItIs)
{
    {
        // An empty file is a valid SQLite database without tables, so the old layout can be built
        // in it. The block ends the ANTIGO connection before the same file is opened under the
        // other name.
        QFile vazio(fgArquivoBancoWeb());
        ASSERT_TRUE(vazio.open(QIODevice::WriteOnly));
        vazio.close();
        Database antigo(QStringLiteral("ANTIGO"));
        ConnectionParams p;
        p.database = fgArquivoBancoWeb();
        antigo.setParams(p);
        antigo.open();
        Query q(QStringLiteral("ANTIGO"));
        q.sql(QStringLiteral("CREATE TABLE TAB_PES (PES_ISN INTEGER NOT NULL PRIMARY KEY, PES_NOM TEXT)"));
        q.execSql();
        antigo.close();
    }
    fgAbreBancoWeb();
    // The two columns remain as they were; the rest of the people layout is not added to an
    // existing table.
    EXPECT_EQ(colunasPessoas(), QStringList({QStringLiteral("PES_ISN"), QStringLiteral("PES_NOM")}));
}

TEST_F(WebDatabaseTest, AConfiguredFolderThatDoesNotExistIsRefusedAndNothingIsCreated)
{
    usa(tempPath(QStringLiteral("nenhuma/velmaroweb.db")));
    EXPECT_THROW(fgAbreBancoWeb(), DbError);
    EXPECT_FALSE(QFileInfo::exists(tempPath(QStringLiteral("nenhuma"))));
    // After the refusal no connection stays registered that a later query could pick up by
    // mistake.
    EXPECT_EQ(Database::find(kConexaoBancoWeb), nullptr);
}

TEST_F(WebDatabaseTest, WithoutASettingTheFileLivesInTheWorkFolder)
{
    qunsetenv("ZORVAN_WEB_DATABASE");
    reloadPrivateSettings();
    // The name is appended directly, so workDir() has to end with a separator.
    EXPECT_EQ(fgArquivoBancoWeb(), workDir() + QStringLiteral("velmaroweb.db"));
}

} // namespace

namespace {

QStringList colunasTabelaWeb(const QString &tabela)
{
    QStringList nomes;
    for (const ColumnInfo &c : Database::find(kConexaoBancoWeb)->columns(tabela))
        nomes << c.name.toUpper();
    // A table that does not exist gives an empty list, which the last test uses to prove absence.
    return nomes;
}

} // namespace

TEST_F(WebDatabaseTest, ANewFileHasEveryTableOfTheLayoutWithItsColumns)
{
    EXPECT_EQ(fgTabelasBancoWeb(),
              (QStringList{QStringLiteral("TAB_SEC"), QStringLiteral("TAB_BSC"), QStringLiteral("TAB_TIM"),
                           QStringLiteral("TAB_DTE"), QStringLiteral("TAB_CAR"), QStringLiteral("TAB_DCA"),
                           QStringLiteral("TAB_IMO"), QStringLiteral("TAB_IMC"), QStringLiteral("TAB_IMI"),
                           QStringLiteral("TAB_HCH"), QStringLiteral("TAB_PIM"), QStringLiteral("TAB_PES"),
                           QStringLiteral("TAB_INF")}));
    fgAbreBancoWeb();
    for (const TabelaBancoWeb &t : fgLayoutBancoWeb()) {
        QStringList esperadas;
        for (const ColunaBancoWeb &c : t.colunas)
            esperadas << c.nome;
        // The lists are compared in order, so a column in another position fails as well as a
        // missing one.
        EXPECT_EQ(colunasTabelaWeb(t.nome), esperadas) << t.nome.toStdString();
    }
    // A key of the layout refuses a second row of the same value.
    Query q(kConexaoBancoWeb);
    q.sql(QStringLiteral("INSERT INTO TAB_SEC (SEC_ISN, SEC_DES) VALUES (:pIsn, :pDes)"));
    q.param(QStringLiteral("pIsn")) = 1;
    q.param(QStringLiteral("pDes")) = QStringLiteral("ZONA SUL");
    q.execSql();
    // The parameters keep their values after the first run, so this repeats the insert with
    // SEC_ISN 1.
    EXPECT_THROW(q.execSql(), DbError);
}

// The tables the refresh empties and rewrites property by property are read by the property
// through an index.
TEST_F(WebDatabaseTest, ANewFileIndexesThePropertyRowsByTheProperty)
{
    fgAbreBancoWeb();
    for (const char *tabela : {"TAB_IMC", "TAB_IMI", "TAB_HCH", "TAB_PIM"}) {
        Query q(kConexaoBancoWeb);
        // EXPLAIN QUERY PLAN describes the DELETE without running it, so empty tables are enough.
        q.sql(QStringLiteral("EXPLAIN QUERY PLAN DELETE FROM %1 WHERE IMO_ISN = 7").arg(QLatin1String(tabela)));
        q.open();
        QString plano;
        for (; !q.eof(); q.next())
            plano += q.field(QStringLiteral("detail")).asString() + u' ';
        // SQLite shows the searched column as IMO_ISN=?, even for the literal 7. Both texts are
        // required, because an index used for some other column would not prove a search by
        // property.
        EXPECT_TRUE(plano.contains(QStringLiteral("INDEX")) && plano.contains(QStringLiteral("IMO_ISN=?")))
            << tabela << ": " << plano.toStdString();
    }
}

TEST_F(WebDatabaseTest, AnExistingFileKeepsItsTablesAsTheyAre)
{
    {
        QSqlDatabase antigo = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ANTIGO_LAYOUT"));
        antigo.setDatabaseName(fgArquivoBancoWeb());
        ASSERT_TRUE(antigo.open());
        QSqlQuery q(antigo);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE TAB_PES (PES_ISN INTEGER PRIMARY KEY, PES_NOM TEXT)")));
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE TAB_IMO (IMO_ISN INTEGER PRIMARY KEY)")));
        antigo.close();
    }
    // Qt wants no QSqlDatabase or QSqlQuery object still using a connection when it is removed,
    // hence the block above.
    QSqlDatabase::removeDatabase(QStringLiteral("ANTIGO_LAYOUT"));
    fgAbreBancoWeb();
    EXPECT_EQ(colunasTabelaWeb(QStringLiteral("TAB_IMO")), QStringList{QStringLiteral("IMO_ISN")});
    // TAB_SEC belongs to the layout but was not in the old file, and opening must not add it.
    EXPECT_TRUE(colunasTabelaWeb(QStringLiteral("TAB_SEC")).isEmpty());
}

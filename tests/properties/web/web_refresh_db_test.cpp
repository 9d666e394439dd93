// The web database refresh from the rented properties of a result: the web file and a
// real MariaDB server started here.

#include "support/builders.h"
#include "support/db_fixture.h"
#include "support/recorder.h"
#include "support/scoped_env.h"

#include "web_site_fixture.h"

#include "core/dialogs/progress_dialog.h"
#include "core/nodes/node_classes.h"
#include "core/portals/web_database.h"
#include "core/services/parameters.h"
#include "people/files/web_people.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/settings/private_settings.h"
#include "properties/tree/result_tree.h"
#include "properties/web/web_refresh.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The exports receive this name and the checks read through it, so both work on the same Qt
// connection.
const QString kConexaoTesteMysql = QStringLiteral("TESTE_MYSQL_WEB");

QStringList linhasMysql(const QString &sql)
{
    return fgLinhasMysqlTeste(kConexaoTesteMysql, sql);
}

} // namespace

// The exports are given a tree of four property nodes plus the database rows behind them. Only
// properties 2 and 4 are rented, and person 7 is tenant of one and owner of the other, so a single
// run covers a person met twice, a company and a CPF that is too short.
class WebRefreshDbTest : public FrozenClockDbTest
{
protected:
    void SetUp() override
    {
        FrozenClockDbTest::SetUp();
        // Kept here and put back in TearDown, because the variable is global and outlives the
        // test.
        m_codigo = gCodigoEmpresaExportacao;
        gCodigoEmpresaExportacao = QString();
        // SQLite can create a missing database file but not its directory. The file itself is not
        // created here, which the test of the missing file needs.
        QDir().mkpath(tempPath(QStringLiteral("site")));
        qputenv("ZORVAN_WEB_DATABASE", QFile::encodeName(tempPath(QStringLiteral("site/velmaroweb.db"))));
        qputenv("ZORVAN_WEB_PASSWORD_SECRET", kSegredoWebTeste);
        // The settings are read again only after both variables are set; before this call they
        // still hold the earlier values.
        reloadPrivateSettings();

        // Persons: 7 tenant of property 2 and owner of property 4; 8 owner of property 2;
        // 9 tenant of property 4, whose CPF has 10 digits.
        rows().person(7).name(QStringLiteral("JOÃO DA SILVA")).cpf(QStringLiteral("28374651946"));
        rows().person(8).name(QStringLiteral("ÁGUA LIMPA LTDA")).cnpj(QStringLiteral("12345678000195"));
        rows().person(9).name(QStringLiteral("PESSOA DOCUMENTO CURTO")).cpf(QStringLiteral("1234567890"));
        rows().adminContract(10);
        rows().adminContract(11);
        // These rows lead from a property to its owner: property 2 has administration contract 10,
        // whose share belongs to person 8; property 4 has contract 11 and person 7.
        execAll({"INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (1, 10, 8, 100), (2, 11, 7, 100)"});
        rows().contract(20).name(QStringLiteral("L-0020")).tenant(7).unit(2);
        rows().contract(21).name(QStringLiteral("L-0021")).tenant(9).unit(4);
        rows().property(1).status(1);
        rows().property(2).status(5).contract(20).adminContract(10);
        rows().property(3).status(1);
        rows().property(4).status(5).contract(21).adminContract(11);
        // The nodes repeat the status and contract of the stored rows. For i = 2 the status is 5
        // and the contract 20, for i = 4 they are 5 and 21, and for 1 and 3 the status is 1 with
        // no contract.
        for (int i = 1; i <= 4; ++i) {
            auto imovel = std::make_unique<clImovel>();
            imovel->Isn = i;
            imovel->Status = (i % 2 == 0) ? 5 : 1;
            imovel->Contrato = i == 2 ? 20 : i == 4 ? 21 : 0;
            // From these parts the export composes the description, for instance "APTO - R. DAS
            // FLORES, 2 - CENTRO".
            imovel->TipoImovelAbreviado = QStringLiteral("APTO");
            imovel->TipoLogradouro = QStringLiteral("R");
            imovel->Logradouro = QStringLiteral("DAS FLORES");
            imovel->Numero = QString::number(i);
            imovel->Bairro = QStringLiteral("CENTRO");
            // The tree owns the new item, and the property object is moved to it, so `imovel` is
            // empty after this line.
            fgPenduraObjetoNo(new QTreeWidgetItem(&arvore), std::move(imovel));
        }
    }
    void TearDown() override
    {
        fgFechaBarraProgresso();
        // The web file is closed while the settings still point to it; only then are the variables
        // removed and the settings read again.
        fgFechaBancoWeb();
        gCodigoEmpresaExportacao = m_codigo;
        qunsetenv("ZORVAN_WEB_DATABASE");
        qunsetenv("ZORVAN_WEB_PASSWORD_SECRET");
        reloadPrivateSettings();
        FrozenClockDbTest::TearDown();
    }

    QTreeWidget arvore;
    QString m_codigo;
};

TEST_F(WebRefreshDbTest, TheFileGetsThePeopleAndTheRentInformationOfTheRentedProperties)
{
    RecorderSink recorder;
    // The last message is streamed only if there is one, so that a failure shows what the export
    // reported.
    ASSERT_TRUE(ExportaPessoasWebAccess(&arvore, 4)) << (recorder.empty() ? "" : recorder.last().text.toStdString());
    ASSERT_TRUE(ExportaInformacoesWebAccess(&arvore));
    EXPECT_TRUE(recorder.empty());
    // Opened for the checks below, which read through the web file's own connection.
    fgAbreBancoWeb();
    // Person 7 is written twice (tenant of 2, owner of 4): one row. The name is folded in
    // the file; 9's CPF of 10 digits is left out.
    EXPECT_EQ(fgLinhasArquivoWebTeste(QStringLiteral("SELECT PES_ISN, PES_NOM, PES_NUM_CPF_CGC FROM TAB_PES ORDER BY PES_ISN")),
              (QStringList{QStringLiteral("7|JOAO DA SILVA|283.746.519-46"),
                           QStringLiteral("8|AGUA LIMPA LTDA|12.345.678/0001-95"),
                           QStringLiteral("9|PESSOA DOCUMENTO CURTO|")}));
    // The password is the one the people search shows, made from the stored name.
    EXPECT_EQ(fgLinhasArquivoWebTeste(QStringLiteral("SELECT PES_DES_SEN FROM TAB_PES WHERE PES_ISN = 7")),
              QStringList{fgSenhaWebPessoa(7, QStringLiteral("JOÃO DA SILVA"), QStringLiteral("28374651946"))});
    // The second and fourth nodes are rented: INF_ISN 2 and 4; no end date gives " ".
    EXPECT_EQ(fgLinhasArquivoWebTeste(QStringLiteral("SELECT INF_ISN, IMO_DES, PES_ISN_INQ, PES_ISN_PROP, INF_DAT_FIM, INF_DES_GAR "
                                           "FROM TAB_INF ORDER BY INF_ISN")),
              (QStringList{QStringLiteral("2|APTO - R. DAS FLORES, 2 - CENTRO|7|8| |Não"),
                           QStringLiteral("4|APTO - R. DAS FLORES, 4 - CENTRO|9|7| |Não")}));
}

TEST_F(WebRefreshDbTest, AnExistingRowIsUpdatedAndAShortCpfLeavesItsColumn)
{
    RecorderSink recorder;
    // Opening a file that does not exist yet creates it with its tables, so TAB_PES is there for
    // the insert.
    fgAbreBancoWeb();
    {
        Query q(kConexaoBancoWeb);
        q.sql(QStringLiteral("INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_NUM_CPF_CGC) VALUES (:pIsn, :pNome, :pCpf)"));
        q.param(QStringLiteral("pIsn")) = 9;
        q.param(QStringLiteral("pNome")) = QStringLiteral("ANTIGO");
        q.param(QStringLiteral("pCpf")) = QStringLiteral("999.999.999-99");
        q.execSql();
    }
    // The query's block has ended, so nothing uses the connection when it is closed. The export
    // then starts from a closed file, as in the other tests.
    fgFechaBancoWeb();
    ASSERT_TRUE(ExportaPessoasWebAccess(&arvore, 4));
    fgAbreBancoWeb();
    // The name "ANTIGO" is replaced, but the old document stays: ten digits are too few for a CPF,
    // and the update leaves the column alone instead of emptying it.
    EXPECT_EQ(fgLinhasArquivoWebTeste(QStringLiteral("SELECT PES_NOM, PES_NUM_CPF_CGC FROM TAB_PES WHERE PES_ISN = 9")),
              QStringList{QStringLiteral("PESSOA DOCUMENTO CURTO|999.999.999-99")});
}

TEST_F(WebRefreshDbTest, AFileWithoutTheInformationTableGetsItAndKeepsItsPeople)
{
    // A file of the older layout: the people table only, with a row.
    {
        // A plain SQLite connection is used because fgAbreBancoWeb would give a new file the whole
        // layout, and the older one could not be set up.
        QSqlDatabase antigo = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ANTIGO"));
        antigo.setDatabaseName(fgArquivoBancoWeb());
        ASSERT_TRUE(antigo.open());
        QSqlQuery q(antigo);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE TAB_PES (PES_ISN INTEGER PRIMARY KEY, PES_NOM TEXT)")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO TAB_PES VALUES (50, 'OUTRA PESSOA')")));
        antigo.close();
    }
    // Qt requires that no database handle or query of a connection is left when it is removed; the
    // block above ends their lifetime first.
    QSqlDatabase::removeDatabase(QStringLiteral("ANTIGO"));
    RecorderSink recorder;
    ASSERT_TRUE(ExportaInformacoesWebAccess(&arvore));
    fgAbreBancoWeb();
    // Only the information export ran, so the people table still has its single row and none of
    // persons 7 to 9.
    EXPECT_EQ(fgLinhasArquivoWebTeste(QStringLiteral("SELECT PES_ISN, PES_NOM FROM TAB_PES")), QStringList{QStringLiteral("50|OUTRA PESSOA")});
    EXPECT_EQ(fgLinhasArquivoWebTeste(QStringLiteral("SELECT INF_ISN FROM TAB_INF ORDER BY INF_ISN")),
              (QStringList{QStringLiteral("2"), QStringLiteral("4")}));
    // Closed before the file is removed, so that the next opening starts a new file and does not
    // go on with the old one.
    fgFechaBancoWeb();

    // A new file gets the whole layout, the people and rent information tables among them.
    QFile::remove(fgArquivoBancoWeb());
    fgAbreBancoWeb();
    QStringList tabelas = fgTabelasBancoWeb();
    // Sorted to match the ORDER BY of the query. A table with AUTOINCREMENT would make SQLite add
    // its own sqlite_sequence to the names read, and the lists would differ.
    tabelas.sort();
    EXPECT_EQ(fgLinhasArquivoWebTeste(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")),
              tabelas);
}

TEST_F(WebRefreshDbTest, WithoutTheFileTheLauncherNamesItsPath)
{
    RecorderSink recorder;
    // With this switch off the launcher works on the web file, not on the MySQL database.
    gPr4TipBdMysql = false;
    EXPECT_FALSE(fgAtualizaInformacoesWebImoveis(&arvore, 4, QString()));
    // Checked with ASSERT because last() below needs a message to look at.
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.last().text, QStringLiteral("O arquivo \"") + fgArquivoBancoWeb()
                                        + QStringLiteral("\" que contém o banco de dados para a web não existe no caminho "
                                                         "especificado !!"));
    // The refusal must not create the file as a side effect.
    EXPECT_FALSE(fgBancoWebExiste());
}

// The site's MySQL database on a real MariaDB server.
class WebRefreshMysqlDbTest : public SiteMariaDbTest<WebRefreshDbTest>
{
protected:
    void SetUp() override
    {
        // The base goes first: it loads the settings from which the database name is taken below.
        WebRefreshDbTest::SetUp();
        // An ASSERT inside CriaBancoSite leaves only that function, so this wrapper is what stops
        // SetUp when the server or the script fails. The database is dropped and created anew, so
        // no rows pass from one test to the next.
        ASSERT_NO_FATAL_FAILURE(CriaBancoSite(QStringLiteral(ZORVAN_SOURCE_DIR "/tests/properties/web/mysql_tables.sql")));
        QSqlDatabase web = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), kConexaoTesteMysql);
        // A numeric address makes the client library connect by TCP, so the port below counts. For
        // the name localhost it would use a socket file on Unix and ignore the port.
        web.setHostName(QStringLiteral("127.0.0.1"));
        web.setPort(s_servidor->port());
        web.setUserName(QStringLiteral("root"));
        // The name comes from the settings, while CriaBancoSite creates a fixed one; the two must
        // agree, or open() fails.
        web.setDatabaseName(privateSettings().webMysqlDatabase);
        ASSERT_TRUE(web.open());
    }
    void TearDown() override
    {
        // The false argument fetches the connection without opening it. The handle is a temporary
        // that is gone by the end of the statement, so the removal finds no user left.
        QSqlDatabase::database(kConexaoTesteMysql, false).close();
        QSqlDatabase::removeDatabase(kConexaoTesteMysql);
        WebRefreshDbTest::TearDown();
    }

};

TEST_F(WebRefreshMysqlDbTest, PeopleKeepTheirAccentsAndTheInformationGoesIn)
{
    RecorderSink recorder;
    ASSERT_TRUE(ExportaPessoasWebMysql(&arvore, 4, kConexaoTesteMysql)) << (recorder.empty() ? "" : recorder.last().text.toStdString());
    ASSERT_TRUE(ExportaInformacoesWebMysql(&arvore, kConexaoTesteMysql));
    // Opened again so that the checks do not depend on the state in which the export left the
    // connection.
    QSqlDatabase::database(kConexaoTesteMysql).open();
    // COALESCE makes the missing document of person 9 visible as "-"; without it, null and an
    // empty text would read the same.
    EXPECT_EQ(linhasMysql(QStringLiteral("SELECT PES_ISN, PES_NOM, COALESCE(PES_NUM_CPF_CGC, '-') FROM tab_pes ORDER BY PES_ISN")),
              (QStringList{QStringLiteral("7|JOÃO DA SILVA|283.746.519-46"),
                           QStringLiteral("8|ÁGUA LIMPA LTDA|12.345.678/0001-95"),
                           QStringLiteral("9|PESSOA DOCUMENTO CURTO|-")}));
    EXPECT_EQ(linhasMysql(QStringLiteral("SELECT PES_DES_SEN FROM tab_pes WHERE PES_ISN = 7")),
              QStringList{fgSenhaWebPessoa(7, QStringLiteral("JOÃO DA SILVA"), QStringLiteral("28374651946"))});
    EXPECT_EQ(linhasMysql(QStringLiteral("SELECT INF_ISN, PES_ISN_INQ, PES_ISN_PROP, INF_DAT_FIM FROM tab_inf ORDER BY INF_ISN")),
              (QStringList{QStringLiteral("2|7|8| "), QStringLiteral("4|9|7| ")}));
    // Run again: person 7 updated, not duplicated; the information replaced.
    ASSERT_TRUE(ExportaPessoasWebMysql(&arvore, 4, kConexaoTesteMysql));
    ASSERT_TRUE(ExportaInformacoesWebMysql(&arvore, kConexaoTesteMysql));
    QSqlDatabase::database(kConexaoTesteMysql).open();
    // Still persons 7, 8 and 9 after two runs, and below one row for each of the two rented
    // properties.
    EXPECT_EQ(linhasMysql(QStringLiteral("SELECT COUNT(*) FROM tab_pes")), QStringList{QStringLiteral("3")});
    EXPECT_EQ(linhasMysql(QStringLiteral("SELECT COUNT(*) FROM tab_inf")), QStringList{QStringLiteral("2")});
}

TEST_F(WebRefreshMysqlDbTest, ACancelKeepsThePropertiesAlreadyDone)
{
    RecorderSink recorder;
    // "Cancelar" pressed while the first node is reported: the run stops after the second.
    QTimer::singleShot(0, [] { gCancelouBarraProgresso = true; });
    // The result is false although rows were written: a cancelled run counts as not done, but
    // nothing is rolled back.
    EXPECT_FALSE(ExportaPessoasWebMysql(&arvore, 4, kConexaoTesteMysql));
    QSqlDatabase::database(kConexaoTesteMysql).open();
    // Persons 7 and 8 are tenant and owner of property 2. Person 9, the tenant of property 4,
    // would appear if the run had gone on to the fourth node.
    EXPECT_EQ(linhasMysql(QStringLiteral("SELECT PES_ISN FROM tab_pes ORDER BY PES_ISN")),
              (QStringList{QStringLiteral("7"), QStringLiteral("8")}));
}

TEST_F(WebRefreshMysqlDbTest, AServerThatRefusesIsToldWithoutThePassword)
{
    RecorderSink recorder;
    QSqlDatabase recusa = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("RECUSA"));
    recusa.setHostName(QStringLiteral("127.0.0.1"));
    // No database server is expected on this port, so the connection attempt fails.
    recusa.setPort(1);
    recusa.setUserName(QStringLiteral("root"));
    // Set only so that there is a password that could leak into the message; the check below looks
    // for its first part.
    recusa.setPassword(QStringLiteral("segredo-nao-mostrar"));
    EXPECT_FALSE(ExportaPessoasWebMysql(&arvore, 4, QStringLiteral("RECUSA")));
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.last().text, QStringLiteral("Erro conectando com base de dados mysql !!"));
    EXPECT_FALSE(recorder.last().text.contains(QStringLiteral("segredo")));
    // The local handle is released first, because Qt warns that a connection is still in use when
    // it is removed with a handle left.
    recusa = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("RECUSA"));
}

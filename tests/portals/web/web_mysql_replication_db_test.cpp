// The site's MySQL replication on a real MariaDB server started here, and its photo
// upload against a real FTP server.

#include "support/builders.h"
#include "support/db_fixture.h"
#include "support/ftp_server.h"
#include "support/recorder.h"
#include "support/scoped_env.h"

#include "properties/web/web_site_fixture.h"

#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "core/services/session.h"
#include "core/services/server_date.h"
#include "platform/ui/radio_group.h"
#include "portals/portals_registration.h"
#include "portals/web/web_mysql_replication.h"
#include "properties/images/shared_images.h"
#include "properties/search/launchers.h"
#include "properties/search/property_search_window.h"
#include "properties/tools/property_tools.h"
#include "properties/tree/result_tree.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Names the connection the assertions read the site through. SetUp opens it and TearDown removes
// it. Being a session of its own, it sees what the replication committed, not what is still
// pending in another transaction.
const QString kLeituraSiteMysql = QStringLiteral("LEITURA_SITE_MYSQL");

// The expectations rely on one string per row, with the columns joined by '|', as in "1|ZONA
// NORTE". Queries on nullable keys wrap them in COALESCE(..., '-') so that a NULL is told apart
// from an empty text.
QStringList linhasSiteMysql(const QString &sql)
{
    return fgLinhasMysqlTeste(kLeituraSiteMysql, sql);
}

// The content is filler, because the tests compare sizes and names. The folder must already exist.
// A failed ASSERT_TRUE returns from this helper alone, so the calling test or SetUp goes on after
// the failure is recorded.
void escreveFotoSite(const QString &caminho, qint64 tamanho)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(tamanho, 'x'));
}

} // namespace

// Joins three places: the local database with the agency's properties, the tree whose nodes the
// window walks, and the site's MySQL database that receives the rows. Tests get a window from
// janela(), run it, then compare the site's tables, the FTP folder and the recorded message boxes.
// Settings travel through globals and one environment variable, so SetUp sets them and TearDown
// puts them back.
class WebMysqlReplicationDbTest : public SiteMariaDbTest<FrozenClockDbTest>
{
protected:
    // The site database comes first, then the settings that lead to it, then the local rows, and
    // last the photo files, which need the folder made on the way.
    void SetUp() override
    {
        FrozenClockDbTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(CriaBancoSite(QStringLiteral(ZORVAN_SOURCE_DIR "/tests/portals/web/mysql_site_tables.sql")));
        // The port belongs to the server started for the tests, so it is read at run time. The
        // variable stays in force as long as this object lives, which is until TearDown resets it.
        porta = std::make_unique<ScopedEnv>("ZORVAN_WEB_MYSQL_PORT", QByteArray::number(s_servidor->port()).constData());
        // Kept so that TearDown can give later tests the values that were there before.
        m_host = gHostMysqlWeb;
        m_login = gLoginMysqlWeb;
        gHostMysqlWeb = QStringLiteral("127.0.0.1");
        gLoginMysqlWeb = QStringLiteral("root");
        // "0" stands for an empty list: replicating properties 1 and 3 turns it into "0,1,3".
        // Resetting it here keeps the ids of another test's run out of this one.
        gImoveisReplicadosWeb() = QStringLiteral("0");
        // The handle is local to SetUp, so none is left alive when TearDown removes the connection
        // by name.
        QSqlDatabase leitura = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), kLeituraSiteMysql);
        leitura.setHostName(QStringLiteral("127.0.0.1"));
        leitura.setPort(s_servidor->port());
        leitura.setUserName(QStringLiteral("root"));
        leitura.setDatabaseName(QStringLiteral("vespran_locacao"));
        ASSERT_TRUE(leitura.open());

        // The photo folder is a parameter row, not a setting of the window. The files written at
        // the end of SetUp must therefore go into this same folder.
        QDir().mkpath(tempPath(QStringLiteral("imagens")));
        rows().row("TAB_PRM").set("PRM_ISN", 1).set("PRM_DES_DIR_IMG", tempPath(QStringLiteral("imagens")));
        rows().person(7).name(QStringLiteral("JOÃO"));
        rows().person(8).name(QStringLiteral("MARIA"));
        rows().adminContract(10);
        rows().adminContract(11);
        // Contract 10 has two owners and contract 11 has one, so properties 1 and 3 give three
        // owner rows on the site. Among the photos, x.jpg has IMI_TIP_EXIB 0, falta.jpg has a row
        // but no file on disk, and r.jpg belongs to property 2, which is not replicated.
        execAll({
            "INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (1, 10, 7, 50), (2, 10, 8, 50), (3, 11, 7, 100)",
            "INSERT INTO TAB_SEC (SEC_ISN, SEC_DES) VALUES (1, 'ZONA NORTE')",
            "INSERT INTO TAB_BAI (BAI_ISN, BAI_NOM_ABR, BAI_NOM_EXT) VALUES (5, 'CENTRO', 'CENTRO DA CIDADE')",
            "INSERT INTO TAB_BSC (BSC_ISN, SEC_ISN, BAI_ISN) VALUES (3, 1, 5)",
            "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES, TIM_DES_ABR) VALUES (1, 'Apartamento', 'APTO')",
            "INSERT INTO TAB_DTE (DTE_ISN, DTE_DES, DTE_TIP_EXIB_PRIM_PAG) VALUES (2, 'Lançamento', 1)",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (1, 'CONDOMÍNIO'), (2, 'PISO')",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP, CAR_TIP_NET) VALUES (1, 1, 1, 5, 1), (2, 1, 2, 3, 1)",
            "INSERT INTO TAB_DCA (DCA_ISN, CAR_ISN, DCA_DES) VALUES (4, 2, 'Porcelanato')",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_VAL) VALUES (1, 1, 1, 1350.5)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, DCA_ISN) VALUES (2, 1, 2, 4)",
            "INSERT INTO TAB_IMI (IMI_ISN, IMO_ISN, IMI_NOM, IMI_DES, IMI_NUM, IMI_TIP_DEST, IMI_TIP_EXIB) VALUES "
            "(1, 1, 'a.jpg', 'Sala', 1, 0, 1), (2, 1, 'Grande.jpg', 'Vista', 2, 1, 1), (3, 1, 'x.jpg', 'Oculta', 3, 0, 0), "
            "(4, 3, 'Casa.JPG', 'Frente', 1, 1, 1), (5, 3, 'falta.jpg', 'Sem arquivo', 2, 0, 1), (6, 2, 'r.jpg', 'Alugado', 1, 0, 1)",
        });
        // The date is counted back from the server's date instead of being written out, so the
        // visit stays three days old whatever that date is. The hour is literal text inside the
        // format.
        exec(QStringLiteral("INSERT INTO TAB_HCH (HCH_ISN, IMO_ISN, HCH_DAT, STC_ISN) VALUES (1, 1, :d, 4)")
                 .replace(QStringLiteral(":d"), QStringLiteral("'%1'").arg(fgPegaDataServidor().addDays(-3).toString(
                                                                            QStringLiteral("yyyy-MM-dd 10:00:00")))));
        // Properties 1 and 3 have status 4 and reach the site. Property 2 has status 5 and is left
        // out, although it shares contract 10 with property 1.
        adiciona(1, 4, 10, "1250");
        adiciona(2, 5, 10, "900");
        adiciona(3, 4, 11, "700");
        // Only property 1 gets an area and a highlight. Property 3 keeps the defaults, which shows
        // how missing values arrive: "0,00" for the area and NULL for DTE_ISN.
        exec(QStringLiteral("UPDATE TAB_IMO SET IMO_VAL_ARE = 72.5, DTE_ISN = 2, IMO_TIP_DEST = 1 WHERE IMO_ISN = 1"));
        // Two replicated properties' photos: the limit exactly, and one byte over it.
        escreveFotoSite(tempPath(QStringLiteral("imagens/a.jpg")), 307200);
        escreveFotoSite(tempPath(QStringLiteral("imagens/Grande.jpg")), 307201);
        escreveFotoSite(tempPath(QStringLiteral("imagens/Casa.JPG")), 1000);
        // This file exists on disk, so its absence from the FTP folder can only come from property
        // 2 not being replicated.
        escreveFotoSite(tempPath(QStringLiteral("imagens/r.jpg")), 10);
    }
    // Closes the reading connection before removing it, then restores the globals. Passing false
    // to database() keeps the lookup from reopening the connection, and the temporary handle is
    // gone before removeDatabase runs.
    void TearDown() override
    {
        QSqlDatabase::database(kLeituraSiteMysql, false).close();
        QSqlDatabase::removeDatabase(kLeituraSiteMysql);
        gHostMysqlWeb = m_host;
        gLoginMysqlWeb = m_login;
        // Cleared for every test, including those that did not call ftpConfigurado(), so no FTP
        // account carries over to the next one.
        gPrmDesHstFtp.clear();
        gPrmDesIdFtp.clear();
        gPrmDesSenFtp.clear();
        gPrmDesDirImgFtp.clear();
        gImoveisReplicadosWeb() = QStringLiteral("0");
        porta.reset();
        FrozenClockDbTest::TearDown();
    }

    // Writes the same property twice: as a database row with its details, and as a tree node that
    // carries just its key and status. The two must agree. The rent must be text that
    // Currency::parse accepts, since the result is dereferenced unchecked.
    void adiciona(int isn, int status, int cta, const char *aluguel)
    {
        rows().property(isn).type(1).purpose(1).status(status).adminContract(cta)
            .rent(*Currency::parse(QString::fromLatin1(aluguel))).street(QStringLiteral("RUA %1").arg(isn));
        auto imovel = std::make_unique<clImovel>();
        imovel->Isn = isn;
        imovel->Status = status;
        // The item is parented to the tree and is deleted with it. The property object is moved
        // away here, so its fields have to be filled in before this call.
        fgPenduraObjetoNo(new QTreeWidgetItem(&arvore), std::move(imovel));
    }

    void ftpConfigurado()
    {
        ftp.addAccount({QStringLiteral("site"), QStringLiteral("segredo-site")});
        ASSERT_TRUE(ftp.start()) << ftp.error().toStdString();
        ftp.makeDir(QStringLiteral("fotos"));
        gPrmDesHstFtp = QStringLiteral("127.0.0.1:%1").arg(ftp.port());
        gPrmDesIdFtp = QStringLiteral("site");
        gPrmDesSenFtp = QStringLiteral("segredo-site");
        gPrmDesDirImgFtp = QStringLiteral("fotos");
    }

    // Gives a fresh window on each call, as if the clerk had reopened it. What passes from one
    // window to the next is the global state, such as the list of replicated ids. The quantity is
    // 3 because the tree holds three nodes, including the one that is not replicated.
    std::unique_ptr<TfrmFTPProvedorMysql> janela()
    {
        auto j = std::make_unique<TfrmFTPProvedorMysql>();
        j->ArvoreImoveis = &arvore;
        j->QuantidadeImoveis = 3;
        return j;
    }

    std::unique_ptr<ScopedEnv> porta;
    QString m_host, m_login;
    // Windows hold a plain pointer to this tree. They are locals of the test body, so they are
    // destroyed before the fixture and its tree.
    QTreeWidget arvore;
    FtpServer ftp;
};

TEST_F(WebMysqlReplicationDbTest, ReplicatesTheCatalogueAndThePublishedPropertiesWithMoneyAsText)
{
    // Owner 50 belongs to property 99, which is not in the tree. It must survive the run, and it
    // sets the number from which new owner rows count: 51, 52 and 53.
    ASSERT_TRUE(s_servidor->run(QStringLiteral("INSERT INTO tab_pim (PIM_ISN, PES_ISN, IMO_ISN) VALUES (50, 9, 99);"),
                                QStringLiteral("vespran_locacao")));
    auto j = janela();
    ASSERT_TRUE(j->AtualizaBaseRemota()) << (recorder->empty() ? "" : recorder->last().text.toStdString());
    EXPECT_EQ(gImoveisReplicadosWeb(), QStringLiteral("0,1,3"));
    EXPECT_EQ(linhasSiteMysql(QStringLiteral("SELECT SEC_ISN, SEC_DES FROM tab_sec")), QStringList{QStringLiteral("1|ZONA NORTE")});
    // BAI_NOM_ABR is not a column of the local TAB_BSC rows inserted above. It is looked up in
    // TAB_BAI through BAI_ISN 5 and stored in the site's row.
    EXPECT_EQ(linhasSiteMysql(QStringLiteral("SELECT BSC_ISN, SEC_ISN, BAI_ISN, BAI_NOM_ABR FROM tab_bsc")),
              QStringList{QStringLiteral("3|1|5|CENTRO")});
    EXPECT_EQ(linhasSiteMysql(QStringLiteral("SELECT * FROM tab_tim")), QStringList{QStringLiteral("1|Apartamento|APTO")});
    EXPECT_EQ(linhasSiteMysql(QStringLiteral("SELECT * FROM tab_dte")), QStringList{QStringLiteral("2|Lançamento|1")});
    // The description comes from TAB_DSC through DSC_ISN, and the type is CAR_TIP (5 and 3), not
    // CAR_TIP_NET, which is 1 in both rows.
    EXPECT_EQ(linhasSiteMysql(QStringLiteral("SELECT CAR_ISN, TIM_ISN, CAR_DES, CAR_TIP FROM tab_car ORDER BY CAR_ISN")),
              (QStringList{QStringLiteral("1|1|CONDOMÍNIO|5"), QStringLiteral("2|1|PISO|3")}));
    EXPECT_EQ(linhasSiteMysql(QStringLiteral("SELECT * FROM tab_dca")), QStringList{QStringLiteral("4|2|Porcelanato")});
    // Amounts are stored as text in Brazilian format: 1250 becomes "1.250,00" and 72.5 becomes
    // "72,50".
    EXPECT_EQ(linhasSiteMysql(QStringLiteral("SELECT IMO_ISN, IMO_VAL_ALU, IMO_VAL_ARE, IMO_OBS, COALESCE(DTE_ISN, '-'), IMO_FINALIDADE "
                                             "FROM tab_imo ORDER BY IMO_ISN")),
              (QStringList{QStringLiteral("1|1.250,00|72,50||2|1"), QStringLiteral("3|700,00|0,00||-|1")}));
    // A characteristic with a value is formatted like money, 1350.5 as "1.350,50". The second one
    // has no value but a chosen description, and its value arrives as "0", not "0,00".
    EXPECT_EQ(linhasSiteMysql(QStringLiteral("SELECT IMC_ISN, IMC_VAL, COALESCE(DCA_ISN, '-') FROM tab_imc ORDER BY IMC_ISN")),
              (QStringList{QStringLiteral("1|1.350,50|-"), QStringLiteral("2|0|4")}));
    // Row 3 is missing because it is not marked for display, and row 6 because property 2 stays
    // out. Row 5 is there although its file does not exist: the replication copies photo rows
    // without needing the file.
    EXPECT_EQ(linhasSiteMysql(QStringLiteral("SELECT IMI_ISN, IMO_ISN, IMI_NOM FROM tab_imi ORDER BY IMI_ISN")),
              (QStringList{QStringLiteral("1|1|a.jpg"), QStringLiteral("2|1|Grande.jpg"), QStringLiteral("4|3|Casa.JPG"),
                           QStringLiteral("5|3|falta.jpg")}));
    EXPECT_EQ(linhasSiteMysql(QStringLiteral("SELECT HCH_ISN, IMO_ISN FROM tab_hch")), QStringList{QStringLiteral("1|1")});
    EXPECT_EQ(linhasSiteMysql(QStringLiteral("SELECT PIM_ISN, PES_ISN, IMO_ISN FROM tab_pim ORDER BY PIM_ISN")),
              (QStringList{QStringLiteral("50|9|99"), QStringLiteral("51|7|1"), QStringLiteral("52|8|1"),
                           QStringLiteral("53|7|3")}));
    const QString mensagens = j->memMsg->toPlainText();
    EXPECT_TRUE(mensagens.startsWith(QString(47, u'=') + QStringLiteral("\nApagando registros da base remota !!\n")
                                     + QString(47, u'='))) << mensagens.toStdString();
    EXPECT_TRUE(mensagens.contains(QString(58, u'-') + QStringLiteral("\nImóvel 1 - incluído ..")));
    EXPECT_TRUE(mensagens.contains(QStringLiteral("ZONA NORTE - incluído.. ")));
    EXPECT_EQ(j->stPainel0->text(), QStringLiteral("Inseridos 2 imóveis .."));

    // Again: one row per key, and the owners numbered on from the server's maximum.
    ASSERT_TRUE(janela()->AtualizaBaseRemota());
    EXPECT_EQ(linhasSiteMysql(QStringLiteral("SELECT COUNT(*) FROM tab_imo")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(linhasSiteMysql(QStringLiteral("SELECT COUNT(*) FROM tab_imc")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(linhasSiteMysql(QStringLiteral("SELECT COUNT(*) FROM tab_hch")), QStringList{QStringLiteral("1")});
    // The second run replaces rows 51 to 53 and numbers on from 53, giving 54 to 56. Counting from
    // the surviving row 50 would have given 51 again.
    EXPECT_EQ(linhasSiteMysql(QStringLiteral("SELECT PIM_ISN, PES_ISN, IMO_ISN FROM tab_pim ORDER BY PIM_ISN")),
              (QStringList{QStringLiteral("50|9|99"), QStringLiteral("54|7|1"), QStringLiteral("55|8|1"),
                           QStringLiteral("56|7|3")}));
}

// Checks that the replication is one transaction: an error in a property's rows also undoes the
// catalogue tables.
TEST_F(WebMysqlReplicationDbTest, AFailingPropertyLeavesTheServerAsItWas)
{
    // Rows 99 and 77 exist only on the site, so they show whether the old content came back.
    // Without the PES_ISN column the owner rows cannot be inserted, which is what makes the run
    // fail.
    ASSERT_TRUE(s_servidor->run(QStringLiteral("INSERT INTO tab_sec VALUES (99, 'ANTIGA'); INSERT INTO tab_imo (IMO_ISN) VALUES (77);"
                                               "ALTER TABLE tab_pim DROP COLUMN PES_ISN;"),
                                QStringLiteral("vespran_locacao")));
    auto j = janela();
    j->rdgEnviarFotos->setItemIndex(1);
    j->bbtFTP->click();
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Processamento não executado !!"));
    // Had the catalogue been committed apart from the properties, this would list 1 (ZONA NORTE)
    // in place of 99.
    EXPECT_EQ(linhasSiteMysql(QStringLiteral("SELECT SEC_ISN FROM tab_sec")), QStringList{QStringLiteral("99")});
    EXPECT_EQ(linhasSiteMysql(QStringLiteral("SELECT IMO_ISN FROM tab_imo")), QStringList{QStringLiteral("77")});
    EXPECT_EQ(linhasSiteMysql(QStringLiteral("SELECT COUNT(*) FROM tab_imc")), QStringList{QStringLiteral("0")});
    // The list of ids must follow the rollback too, or a later photo upload would work from
    // properties the site did not receive.
    EXPECT_EQ(gImoveisReplicadosWeb(), QStringLiteral("0"));
}

// Another session holds a table of the site (a table lock, then a row lock): the replication
// waits no longer than web/http_timeout, rolls back and says why; the site keeps its rows.
TEST_F(WebMysqlReplicationDbTest, ATableAnotherSessionHoldsIsWaitedForWithinTheBoundThenRolledBack)
{
    ASSERT_TRUE(s_servidor->run(QStringLiteral("INSERT INTO tab_sec VALUES (99, 'ANTIGA'); INSERT INTO tab_imo (IMO_ISN) VALUES (77);"),
                                QStringLiteral("vespran_locacao")));
    ScopedEnv limite("ZORVAN_HTTP_TIMEOUT", "2");
    // With autocommit off, the locks taken by FOR UPDATE last until the session ends. With it on,
    // they would be released as soon as the SELECT finished. LOCK TABLES holds for the session by
    // itself.
    const struct { const char *nome; QStringList trava; } casos[] = {
        {"row lock", {QStringLiteral("SET autocommit = 0"), QStringLiteral("SELECT * FROM tab_imo FOR UPDATE")}},
        {"table lock", {QStringLiteral("LOCK TABLES tab_imo WRITE")}},
    };
    // Both cases share the same site rows, which works because the rollback of the first case
    // leaves 99 and 77 in place for the second.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString nomeTrava = QStringLiteral("TRAVA_SITE_MYSQL");
        {
            // The inner block ends the life of the handle and its queries before removeDatabase,
            // which must not run while a connection object is still in use.
            QSqlDatabase trava = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), nomeTrava);
            trava.setHostName(QStringLiteral("127.0.0.1"));
            trava.setPort(s_servidor->port());
            trava.setUserName(QStringLiteral("root"));
            trava.setDatabaseName(QStringLiteral("vespran_locacao"));
            ASSERT_TRUE(trava.open());
            for (const QString &sql : c.trava) {
                QSqlQuery q(trava);
                ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
            }
            // Drops the previous case's boxes, so the count and positions checked below belong to
            // this run.
            recorder->messages.clear();
            auto j = janela();
            j->rdgEnviarFotos->setItemIndex(1);
            QElapsedTimer t;
            t.start();
            j->bbtFTP->click();
            // The limit is 2 seconds and the ceiling is 20, which leaves room for a slow machine.
            // It still catches a run that ignores the variable, since InnoDB's default lock wait
            // is 50 seconds.
            EXPECT_LT(t.elapsed(), 20000);
            // Ending the session releases its locks. This has to come before the checks below,
            // because a WRITE lock would also block their SELECT on tab_imo.
            trava.close();
        }
        QSqlDatabase::removeDatabase(nomeTrava);
        ASSERT_GE(recorder->messages.size(), 2u);
        // The cause is shown first and the general failure box last, so the cause is the one
        // before the end. The size check above keeps this unsigned index from wrapping.
        const QString motivo = recorder->messages[recorder->messages.size() - 2].text;
        EXPECT_TRUE(motivo.startsWith(QStringLiteral("Erro atualizando BD de imóveis para web .. "))) << motivo.toStdString();
        EXPECT_TRUE(motivo.contains(QStringLiteral("Lock wait timeout"), Qt::CaseInsensitive)) << motivo.toStdString();
        EXPECT_EQ(recorder->last().text, QStringLiteral("Processamento não executado !!"));
        EXPECT_EQ(linhasSiteMysql(QStringLiteral("SELECT SEC_ISN FROM tab_sec")), QStringList{QStringLiteral("99")});
        EXPECT_EQ(linhasSiteMysql(QStringLiteral("SELECT IMO_ISN FROM tab_imo")), QStringList{QStringLiteral("77")});
        EXPECT_EQ(gImoveisReplicadosWeb(), QStringLiteral("0"));
    }
}

TEST_F(WebMysqlReplicationDbTest, AServerThatRefusesIsToldWithoutThePassword)
{
    // Overrides the fixture's port for this test with one where no MySQL server is expected to
    // answer, so the connection itself fails.
    ScopedEnv outraPorta("ZORVAN_WEB_MYSQL_PORT", "1");
    gSenhaMysqlWeb = QStringLiteral("segredo-mysql");
    auto j = janela();
    EXPECT_FALSE(j->AtualizaBaseRemota());
    // TearDown does not reset the password, so it is cleared here, before an ASSERT can leave the
    // test early.
    gSenhaMysqlWeb.clear();
    ASSERT_EQ(recorder->messages.size(), 1u);
    // The whole text is compared, not a part of it, so neither the password nor a driver message
    // containing it could slip in.
    EXPECT_EQ(recorder->last().text, QStringLiteral("Erro conectando com base de dados Mysql !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
}

TEST_F(WebMysqlReplicationDbTest, SendsThePhotosOfTheLastReplicationWithinTheLimit)
{
    ftpConfigurado();
    // The remote folder holds Casa.JPG as "casa.jpg" with the same size: not sent again.
    ftp.putFile(QStringLiteral("fotos/casa.jpg"), QByteArray(1000, 'x'));
    // The first window replicates and leaves "0,1,3" in the shared list. The second, with the
    // other option of "Atualizar dados", sends the photos of that earlier run.
    ASSERT_TRUE(janela()->AtualizaBaseRemota());
    auto j = janela();
    j->rdgAtualizarDados->setItemIndex(1);
    j->bbtFTP->click();
    // Of the photo rows on the site, a.jpg is sent, Grande.jpg is one byte too large, Casa.JPG
    // matches the remote copy apart from letter case, and falta.jpg has no file.
    EXPECT_EQ(ftp.list(QStringLiteral("fotos")), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("casa.jpg")}));
    EXPECT_EQ(ftp.fileContents(QStringLiteral("fotos/a.jpg")).size(), 307200);
    const QString mensagens = j->memMsg->toPlainText();
    EXPECT_TRUE(mensagens.contains(QStringLiteral("Arquivo Grande.jpg Não enviado por excesso de tamanho")));
    EXPECT_TRUE(mensagens.contains(QStringLiteral(" de mesmo tamanho na pasta remota ")));
    EXPECT_TRUE(mensagens.contains(QStringLiteral(" Não existe na pasta configurada nos parametros do sistema ")));
    EXPECT_FALSE(j->bbtFTP->isEnabled());
    // The total counts just what has to be sent: 307200 bytes of a.jpg are 300 Kbytes, and the
    // skipped Casa.JPG adds nothing.
    EXPECT_EQ(j->stPainel1->text(), QStringLiteral("Enviados 300 de 300 Kbytes"));
    EXPECT_EQ(j->stPainel0->text(), QStringLiteral("Conexão encerrada .."));
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("FTP executado com sucesso !!"));
}

TEST_F(WebMysqlReplicationDbTest, APhotoOfAnotherSizeIsSentAgainUnderItsOwnName)
{
    ftpConfigurado();
    // The remote copy has 10 bytes against 1000 on disk. A name that matches apart from case is
    // therefore not enough to skip the photo: the size decides.
    ftp.putFile(QStringLiteral("fotos/casa.jpg"), QByteArray(10, 'y'));
    ASSERT_TRUE(janela()->AtualizaBaseRemota());
    auto j = janela();
    j->rdgAtualizarDados->setItemIndex(1);
    j->bbtFTP->click();
    EXPECT_TRUE(ftp.exists(QStringLiteral("fotos/Casa.JPG")));
    EXPECT_EQ(ftp.fileContents(QStringLiteral("fotos/Casa.JPG")).size(), 1000);
}

TEST_F(WebMysqlReplicationDbTest, CancelStopsTheUploadAtTheNextPhoto)
{
    ftpConfigurado();
    // Brings Grande.jpg under the limit, so three photos can be sent and there is still something
    // left to stop after the first.
    escreveFotoSite(tempPath(QStringLiteral("imagens/Grande.jpg")), 100);
    ASSERT_TRUE(janela()->AtualizaBaseRemota());
    auto j = janela();
    j->rdgAtualizarDados->setItemIndex(1);
    // Raises the stop flag from inside the upload, when the first photo is announced. That photo
    // is still completed, hence one file in the folder, and the stop takes effect before the next.
    QObject::connect(j->memMsg, &QPlainTextEdit::textChanged, j.get(), [&j] {
        if (j->memMsg->toPlainText().contains(QStringLiteral("Enviando arquivo ")))
            gParaEnvioFotosWeb() = true;
    });
    j->bbtFTP->click();
    EXPECT_EQ(ftp.list(QStringLiteral("fotos")).size(), 1);
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("FTP interrompido !!"));
    EXPECT_FALSE(j->bbtCancelar->isEnabled() && j->bbtFTP->isEnabled());
    // The next upload starts normally.
    auto outra = janela();
    outra->rdgAtualizarDados->setItemIndex(1);
    outra->bbtFTP->click();
    // The test does not lower the stop flag, so the new upload has to do it for itself. The photo
    // already sent matches by size, and the other two bring the folder to three.
    EXPECT_EQ(ftp.list(QStringLiteral("fotos")).size(), 3);
}

TEST_F(WebMysqlReplicationDbTest, TheSearchsToolsOpenTheNewWindows)
{
    fgRegistraModuloPortais();
    // The loop variable hides the fixture's janela() here: it holds the class name under which a
    // tool is registered, not a window.
    for (const char *janela : {"TfrmFTPProvedorMysql", "TfrmGeracaoDadosImoveisExportacao", "TfrmAtualizacaoCasaAki"})
        EXPECT_TRUE(fgFerramentaImoveisDisponivel(QString::fromLatin1(janela))) << janela;
}

TEST_F(WebMysqlReplicationDbTest, TheWindowByItsComponents)
{
    auto j = janela();
    EXPECT_EQ(j->objectName(), QStringLiteral("TfrmFTPProvedorMysql"));
    EXPECT_EQ(j->windowTitle(), QStringLiteral("FTP da base de dados web"));
    EXPECT_EQ(j->rdgEnviarFotos->title(), QStringLiteral("Enviar fotos"));
    EXPECT_EQ(j->rdgAtualizarDados->title(), QStringLiteral("Atualizar dados"));
    EXPECT_EQ(j->rdgEnviarFotos->itemIndex(), 0);
    EXPECT_EQ(j->rdgAtualizarDados->itemIndex(), 0);
    // Looked up by object name, which checks the names as well as the state. Cancelling and saving
    // the messages are not offered before a run.
    EXPECT_FALSE(j->findChild<QPushButton *>(QStringLiteral("bbtCancelar"))->isEnabled());
    EXPECT_FALSE(j->findChild<QPushButton *>(QStringLiteral("bbtGravarMsg"))->isEnabled());
    EXPECT_TRUE(j->findChild<QPlainTextEdit *>(QStringLiteral("memMsg"))->isReadOnly());
    // With "Enviar fotos" on "Não" only the database is replicated and the button stays.
    j->rdgEnviarFotos->setItemIndex(1);
    j->bbtFTP->click();
    EXPECT_TRUE(j->bbtFTP->isEnabled());
    EXPECT_TRUE(j->bbtCancelar->isEnabled());
}

// The clerk's path: the property search lists the agency, its web-database button offers
// "Imóveis disponíveis", the site's MySQL window replicates and sends the photos, and its
// "&Cancelar", enabled once the FTP server answered, stops the upload at the next photo.
TEST_F(WebMysqlReplicationDbTest, FromThePropertySearchTheClerkReplicatesAndCancelsThePhotoUpload)
{
    ftpConfigurado();
    escreveFotoSite(tempPath(QStringLiteral("imagens/Grande.jpg")), 100);
    rows().person(1).name(QStringLiteral("DIRETOR"));
    exec(QStringLiteral("INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP, USU_TIP_USU_GER) "
                        "VALUES (1, 1, 1, 0, 1)"));
    gPesIsnUsuario = 1;
    gPr4TipBdMysql = true;
    fgIniciaImagensImoveis();
    fgRegistraModuloPortais();
    auto busca = std::make_unique<TFR_LOCIMO>();
    busca->show();
    // Called directly, so the test does not depend on the window system delivering an activation
    // event.
    busca->FormActivate();
    busca->BT_ATU->click();
    // The search lists all three properties, including number 2 with status 5. The selection is
    // left to the replication, which works from this window's tree and not from the fixture's.
    ASSERT_EQ(busca->trvImoveis->topLevelItemCount(), 3);

    // The starting values are the opposite of what is expected at the end, so the test fails if
    // the site's window was not reached.
    bool cancelarAtivo = false, cancelarNoInicio = true;
    QString mensagens;
    // Plays the clerk while the click on the search button is held up in modal windows. It looks
    // every 10 ms for the window on top, answers the options first, then runs the site's window,
    // and stops rescheduling itself after that.
    std::function<void()> responde = [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (auto *opcoes = qobject_cast<TfrmOpcoesGeracaoImoveisWeb *>(w); opcoes && opcoes->isVisible()) {
            EXPECT_EQ(opcoes->rdgOpcao->itemIndex(), 0);
            opcoes->botoes->button(QDialogButtonBox::Ok)->click();
        } else if (auto *site = qobject_cast<TfrmFTPProvedorMysql *>(w); site && site->isVisible()) {
            cancelarNoInicio = site->bbtCancelar->isEnabled();
            QObject::connect(site->memMsg, &QPlainTextEdit::textChanged, site, [site, &cancelarAtivo] {
                if (site->memMsg->toPlainText().contains(QStringLiteral("Enviando arquivo ")) && !cancelarAtivo
                    && site->bbtCancelar->isEnabled()) {
                    // Set before the click, because text the click might add to the memo would
                    // enter this handler again.
                    cancelarAtivo = true;
                    site->bbtCancelar->click();
                }
            });
            site->bbtFTP->click();
            // The upload has finished or stopped by the time click() returns. The messages are
            // copied now because the window is closed next.
            mensagens = site->memMsg->toPlainText();
            site->bbtFechar->click();
            return;
        }
        QTimer::singleShot(10, responde);
    };
    QTimer::singleShot(10, responde);
    busca->spbBDImoveisWeb->click();
    // The search window goes before the shared images and the user settings it was opened with are
    // taken down.
    busca.reset();
    fgRegistraFerramentaImoveis(QStringLiteral("TfrmFTPProvedorMysql"), {});
    fgFinalizaImagensImoveis();
    gPr4TipBdMysql = false;
    gPesIsnUsuario = 0;

    EXPECT_FALSE(cancelarNoInicio);
    EXPECT_TRUE(cancelarAtivo);
    EXPECT_EQ(gImoveisReplicadosWeb(), QStringLiteral("0,1,3"));
    EXPECT_EQ(linhasSiteMysql(QStringLiteral("SELECT IMO_ISN FROM tab_imo ORDER BY IMO_ISN")),
              (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    EXPECT_TRUE(mensagens.contains(QStringLiteral("Atualizando a BD de imóveis !!"))) << mensagens.toStdString();
    EXPECT_EQ(ftp.list(QStringLiteral("fotos")).size(), 1);
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("FTP interrompido !!"));
}

// The available-properties refresh of the agency's web database file: owners, catalogue and
// properties from a fixture customer database into a stand-in file holding earlier content.

#include "support/builders.h"
#include "support/db_fixture.h"
#include "support/recorder.h"
#include "support/scoped_env.h"

#include "properties/web/web_site_fixture.h"

#include "core/nodes/node_classes.h"
#include "core/portals/web_database.h"
#include "people/files/web_people.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/settings/private_settings.h"
#include "platform/ui/radio_group.h"
#include "portals/portals_registration.h"
#include "portals/web/web_database_refresh.h"
#include "core/services/session.h"
#include "properties/images/shared_images.h"
#include "properties/search/launchers.h"
#include "properties/search/property_search_window.h"
#include "properties/tools/property_tools.h"
#include "properties/tree/result_tree.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each row comes back as one string with its columns joined by "|", and a null column leaves an
// empty place between the bars. The web connection must be open.
QStringList linhasWebRefresh(const QString &sql)
{
    return fgLinhasArquivoWebTeste(sql);
}

// This runs on the web file's named connection, not on the customer database that a plain Query
// uses, so fgAbreBancoWeb must have been called first.
void executaWebRefresh(const QString &sql)
{
    Query q(kConexaoBancoWeb);
    q.sql(sql);
    q.execSql();
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray bytesArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Two databases are in play: the customer database filled by SetUp is the source, and the web file
// is the target. SetUp does not create the web file; a test calls arquivoAnterior when it needs
// one. Tests then run the window on the fixture's tree and reopen the web file to read the
// outcome.
class WebDatabaseRefreshDbTest : public FrozenClockDbTest
{
protected:
    void SetUp() override
    {
        FrozenClockDbTest::SetUp();
        // Only the folder is made here. The test of a missing file depends on the file itself not
        // being there.
        QDir().mkpath(tempPath(QStringLiteral("site")));
        qputenv("ZORVAN_WEB_DATABASE", QFile::encodeName(tempPath(QStringLiteral("site/velmaroweb.db"))));
        qputenv("ZORVAN_WEB_PASSWORD_SECRET", kSegredoWebTeste);
        // The settings are read again only after both variables are set; otherwise the refresh
        // would go on with the earlier path and secret.
        reloadPrivateSettings();

        // Zone 1 has both districts and zone 2 has none. Characteristic 1 has CAR_TIP_NET 1 and
        // characteristic 2 has 0, so the second one, its option and its quantity must stay out of
        // the web file.
        execAll({"INSERT INTO TAB_BAI (BAI_ISN, BAI_NOM_ABR, BAI_NOM_EXT) VALUES (1, 'CENTRO', 'CENTRO HISTORICO'), "
                 "(2, 'PRAIA', 'PRAIA GRANDE')",
                 "INSERT INTO TAB_SEC (SEC_ISN, SEC_DES) VALUES (1, 'ZONA SUL'), (2, 'ZONA NORTE')",
                 "INSERT INTO TAB_BSC (BSC_ISN, SEC_ISN, BAI_ISN) VALUES (10, 1, 1), (11, 1, 2)",
                 "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES, TIM_DES_ABR) VALUES (1, 'APARTAMENTO', 'APTO')",
                 "INSERT INTO TAB_DTE (DTE_ISN, DTE_DES, DTE_TIP_EXIB_PRIM_PAG) VALUES (1, 'OFERTA', 1)",
                 "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (1, 'QUARTOS'), (2, 'PISCINA')",
                 "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP, CAR_DES_UNI, CAR_TIP_NET, CAR_TIP_NET_PESQ) "
                 "VALUES (1, 1, 1, 2, 'UN', 1, 1), (2, 1, 2, 1, '', 0, 0)",
                 "INSERT INTO TAB_DCA (DCA_ISN, CAR_ISN, DCA_DES) VALUES (1, 1, 'DOIS'), (2, 2, 'SIM')",
                 "INSERT INTO TAB_FIL (FIL_ISN, FIL_NOM) VALUES (1, 'MATRIZ')"});
        // The three owners cover the document lengths: 11 digits, 14 digits and a 12-digit one
        // that fits neither format. Person 8 also has an accented name and no e-mail.
        rows().person(7).name(QStringLiteral("ANA SOUZA")).cpf(QStringLiteral("28374651946"))
            .set(QStringLiteral("PES_DES_MAIL"), QStringLiteral("Ana@Mail.COM"));
        rows().person(8).name(QStringLiteral("ÁGUA LIMPA LTDA")).cnpj(QStringLiteral("12345678000195"));
        rows().person(9).name(QStringLiteral("PESSOA DOZE")).cpf(QStringLiteral("123456789012"));
        // CTA_TIP_CON turns up in the web table as IMO_TIP_OPE: property 1 under contract 10 shows
        // 2, and property 2 without a contract shows 0.
        rows().adminContract(10).set(QStringLiteral("CTA_TIP_CON"), 2);
        rows().adminContract(11).set(QStringLiteral("CTA_TIP_CON"), 1);
        // Contract 10 is shared by persons 7 and 8, so publishing property 1 must link it to both.
        // Person 9 owns through contract 11, which belongs to property 3.
        execAll({"INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (1, 10, 7, 50), (2, 10, 8, 50), "
                 "(3, 11, 9, 100)"});
        // 1 published with owners; 2 published without an administration contract; 3 of
        // status 2 (owners only); 4 is in the tree but no longer in the database.
        rows().property(1).status(4).adminContract(10).type(1).purpose(1).street(QStringLiteral("DAS FLORES"))
            .set(QStringLiteral("FIL_ISN"), 1).set(QStringLiteral("DTE_ISN"), 1);
        rows().property(2).status(4).type(1).purpose(2).street(QStringLiteral("DO SOL"));
        rows().property(3).status(2).adminContract(11).type(1);
        // The value 12.345 is there to show rounding to two places with a decimal comma. The
        // pictures are stored out of order, and c.jpg has IMI_TIP_EXIB 0, which keeps it from
        // being published.
        execAll({"INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, DCA_ISN, IMC_QTD, IMC_VAL) VALUES "
                 "(100, 1, 1, 1, 2, 12.345), (101, 1, 2, 2, 1, 0)",
                 "INSERT INTO TAB_IMI (IMI_ISN, IMO_ISN, IMI_NOM, IMI_NUM, IMI_TIP_EXIB) VALUES "
                 "(200, 1, 'b.jpg', 2, 1), (201, 1, 'a.jpg', 1, 1), (202, 1, 'c.jpg', 3, 0)"});
        const QDateTime agora = QDateTime::currentDateTime();
        // Of these three key movements only number 300 qualifies: 301 is 50 days old, outside the
        // 45-day window, and 302 is recent but of state 3.
        movimentoChave(300, 1, 4, agora.addDays(-10));
        movimentoChave(301, 1, 4, agora.addDays(-50));
        movimentoChave(302, 1, 3, agora.addDays(-1));
        // The nodes repeat the status and contract of the rows above: status 2 for property 3 and
        // 4 for the others, contract 10 for property 1, contract 11 for property 3 and 0 for the
        // rest.
        for (int i = 1; i <= 4; ++i)
            no(i, i == 3 ? 2 : 4, i == 1 ? 10 : i == 3 ? 11 : 0);
    }
    void TearDown() override
    {
        // The web connection is closed while the settings still name its file. The reload after
        // the variables are removed keeps this test's path from reaching the next one.
        fgFechaBancoWeb();
        qunsetenv("ZORVAN_WEB_DATABASE");
        qunsetenv("ZORVAN_WEB_PASSWORD_SECRET");
        reloadPrivateSettings();
        FrozenClockDbTest::TearDown();
    }

    // The date is bound as a QDateTime parameter, so the test does not depend on how the database
    // writes dates as text.
    void movimentoChave(int hch, int imo, int stc, const QDateTime &quando)
    {
        Query q;
        q.sql(QStringLiteral("INSERT INTO TAB_HCH (HCH_ISN, IMO_ISN, STC_ISN, HCH_DAT) VALUES (:a, :b, :c, :d)"));
        q.param(QStringLiteral("a")) = hch;
        q.param(QStringLiteral("b")) = imo;
        q.param(QStringLiteral("c")) = stc;
        q.param(QStringLiteral("d")) = quando;
        q.execSql();
    }
    // This adds a tree node and no database row, which is how property 4 can be listed without
    // existing. The item belongs to the tree and takes over the property object.
    void no(int isn, int status, int cta)
    {
        auto imovel = std::make_unique<clImovel>();
        imovel->Isn = isn;
        imovel->Status = status;
        imovel->ContratoAdm = cta;
        fgPenduraObjetoNo(new QTreeWidgetItem(&arvore), std::move(imovel));
    }
    // A stand-in file with earlier content: a stale property and type, people 7, 8 and 9.
    void arquivoAnterior()
    {
        // SetUp made only the folder, so this open has to supply the file and its tables before
        // the inserts can work.
        fgAbreBancoWeb();
        executaWebRefresh(QStringLiteral("INSERT INTO TAB_IMO (IMO_ISN, IMO_DES_END) VALUES (99, 'ANTIGO')"));
        executaWebRefresh(QStringLiteral("INSERT INTO TAB_TIM (TIM_ISN, TIM_DES) VALUES (5, 'ANTIGO')"));
        // Each stored person tests one rule of the owners' update: the e-mail of 7 must be
        // replaced, that of 8 must survive because the source has none, and the document of 9 must
        // survive because the new one has 12 digits.
        executaWebRefresh(QStringLiteral("INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_DES_MAIL) VALUES "
                                         "(7, 'X', 'velho@site'), (8, 'Y', 'fica@site')"));
        executaWebRefresh(QStringLiteral("INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_NUM_CPF_CGC) VALUES "
                                         "(9, 'Z', '111.111.111-11')"));
        // The connection is closed so that the refresh opens the file itself, as it would in use.
        fgFechaBancoWeb();
    }
    // The window only borrows the tree, which is a fixture member and outlives it. The quantity is
    // handed over separately, so a test that changes the tree must pass the matching number.
    std::unique_ptr<TfrmAtuBDWebImoveis> janela(int quantidade = 4)
    {
        auto j = std::make_unique<TfrmAtuBDWebImoveis>();
        j->ArvoreImoveis = &arvore;
        j->QuantidadeImoveis = quantidade;
        return j;
    }

    QTreeWidget arvore;
};

TEST_F(WebDatabaseRefreshDbTest, TwoRunsLeaveOneRowOfEachAndPublishTheAvailableProperties)
{
    arquivoAnterior();
    // This local recorder hides the fixture member of the same name, so the counts below cover
    // only the messages since this point.
    RecorderSink recorder;
    auto j = janela();
    j->bbtAtualizarClick();
    // The second run meets its own output in the file. Rows that were added without removing the
    // earlier ones would show up as duplicates in the lists below.
    j->bbtAtualizarClick();
    ASSERT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.last().text, QStringLiteral("Processamento executado com sucesso !!"));
    EXPECT_EQ(recorder.last().caption, QStringLiteral("Final de processamento !"));
    // The counter starts again on each run, so it shows 2 and not 4. Properties 1 and 2 are
    // counted; 3 fails on its status and 4 has no row to read.
    EXPECT_EQ(j->stxQtdInc->text(), QStringLiteral("000000002"));
    EXPECT_EQ(j->stxQtdAtu->text(), QStringLiteral("000000000"));
    EXPECT_TRUE(j->bbtAtualizar->isEnabled());
    fgAbreBancoWeb();
    EXPECT_EQ(linhasWebRefresh(QStringLiteral("SELECT SEC_ISN, SEC_DES FROM TAB_SEC ORDER BY 1")),
              (QStringList{QStringLiteral("1|ZONA SUL"), QStringLiteral("2|ZONA NORTE")}));
    // The web table carries the district's abbreviated name beside its key, joined in from
    // TAB_BAI.
    EXPECT_EQ(linhasWebRefresh(QStringLiteral("SELECT SEC_ISN, BSC_ISN, BAI_ISN, BAI_NOM_ABR FROM TAB_BSC ORDER BY 2")),
              (QStringList{QStringLiteral("1|10|1|CENTRO"), QStringLiteral("1|11|2|PRAIA")}));
    EXPECT_EQ(linhasWebRefresh(QStringLiteral("SELECT TIM_ISN, TIM_DES, TIM_DES_ABR FROM TAB_TIM")),
              QStringList{QStringLiteral("1|APARTAMENTO|APTO")});
    EXPECT_EQ(linhasWebRefresh(QStringLiteral("SELECT * FROM TAB_DTE")), QStringList{QStringLiteral("1|OFERTA|1")});
    // CAR_DES comes from TAB_DSC, so the web row can be read without that table. Characteristic 2
    // is absent, and its option 'SIM' is missing from the next list for the same reason.
    EXPECT_EQ(linhasWebRefresh(QStringLiteral("SELECT CAR_ISN, TIM_ISN, CAR_DES, CAR_TIP, CAR_DES_UNI, CAR_TIP_NET_PESQ "
                                              "FROM TAB_CAR")),
              QStringList{QStringLiteral("1|1|QUARTOS|2|UN|1")});
    EXPECT_EQ(linhasWebRefresh(QStringLiteral("SELECT * FROM TAB_DCA")), QStringList{QStringLiteral("1|1|DOIS")});
    // Property 1 reads as operation 2 from its contract, status 4, purpose 1, branch MATRIZ and
    // highlight 1, with no remarks. Property 2 has neither contract, branch nor highlight, which
    // leaves 0 for the operation and empty places for the others.
    EXPECT_EQ(linhasWebRefresh(QStringLiteral("SELECT IMO_ISN, IMO_TIP_OPE, IMO_STA, IMO_FINALIDADE, IMO_DES_FIL_CHAVES, "
                                              "DTE_ISN, IMO_OBS, IMO_DAT_EXP IS NOT NULL FROM TAB_IMO ORDER BY 1")),
              (QStringList{QStringLiteral("1|2|4|1|MATRIZ|1||1"), QStringLiteral("2|0|4|2||||1")}));
    // The value is stored as text: 12.345 became "12,35". Row 101 is gone because it belongs to
    // characteristic 2.
    EXPECT_EQ(linhasWebRefresh(QStringLiteral("SELECT IMC_ISN, IMO_ISN, CAR_ISN, DCA_ISN, IMC_QTD, IMC_VAL FROM TAB_IMC")),
              QStringList{QStringLiteral("100|1|1|1|2|12,35")});
    EXPECT_EQ(linhasWebRefresh(QStringLiteral("SELECT IMI_ISN, IMI_NOM, IMI_NUM FROM TAB_IMI ORDER BY IMI_NUM")),
              (QStringList{QStringLiteral("201|a.jpg|1"), QStringLiteral("200|b.jpg|2")}));
    // Only the state-4 movement of the last 45 days; keys of the web table's own.
    EXPECT_EQ(linhasWebRefresh(QStringLiteral("SELECT HCH_ISN, IMO_ISN FROM TAB_HCH")), QStringList{QStringLiteral("1|1")});
    // Both holders of contract 10 are linked to property 1. Person 9 is updated in TAB_PES but has
    // no link here, since property 3 is not published.
    EXPECT_EQ(linhasWebRefresh(QStringLiteral("SELECT PES_ISN, IMO_ISN FROM TAB_PIM ORDER BY PES_ISN")),
              (QStringList{QStringLiteral("7|1"), QStringLiteral("8|1")}));
    // Owners: 11 and 14 digits formatted; the 12-digit document leaves the stored value;
    // an empty e-mail keeps the web one; a filled one is written in lower case.
    EXPECT_EQ(linhasWebRefresh(QStringLiteral("SELECT PES_ISN, PES_NOM, PES_NUM_CPF_CGC, PES_DES_MAIL FROM TAB_PES "
                                              "ORDER BY 1")),
              (QStringList{QStringLiteral("7|ANA SOUZA|283.746.519-46|ana@mail.com"),
                           QStringLiteral("8|AGUA LIMPA LTDA|12.345.678/0001-95|fica@site"),
                           QStringLiteral("9|PESSOA DOZE|111.111.111-11|")}));
    // The people search's copy gives the same passwords.
    EXPECT_EQ(linhasWebRefresh(QStringLiteral("SELECT PES_DES_SEN FROM TAB_PES ORDER BY PES_ISN")),
              (QStringList{fgSenhaWebPessoa(7, QStringLiteral("ANA SOUZA"), QStringLiteral("28374651946")),
                           fgSenhaWebPessoa(8, QStringLiteral("ÁGUA LIMPA LTDA"), QStringLiteral("12345678000195")),
                           fgSenhaWebPessoa(9, QStringLiteral("PESSOA DOZE"), QStringLiteral("123456789012"))}));
    // The comparison above would also hold if both sides were empty, so this makes sure that a
    // password was really written.
    EXPECT_FALSE(linhasWebRefresh(QStringLiteral("SELECT PES_DES_SEN FROM TAB_PES WHERE PES_ISN = 7")).first().isEmpty());
}

TEST_F(WebDatabaseRefreshDbTest, AnEmptyTreeRewritesTheCatalogueOnly)
{
    arquivoAnterior();
    // The tree loses its nodes while the database keeps its properties, which shows that the tree
    // decides what is published.
    arvore.clear();
    RecorderSink recorder;
    auto j = janela(0);
    j->bbtAtualizarClick();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.last().text, QStringLiteral("Processamento executado com sucesso !!"));
    fgAbreBancoWeb();
    // The stale property 99 goes even though nothing replaces it, and the old type 5 gives way to
    // type 1. The people stay as they were, since without nodes no owner is reached.
    EXPECT_TRUE(linhasWebRefresh(QStringLiteral("SELECT * FROM TAB_IMO")).isEmpty());
    EXPECT_EQ(linhasWebRefresh(QStringLiteral("SELECT TIM_ISN FROM TAB_TIM")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(linhasWebRefresh(QStringLiteral("SELECT COUNT(*) FROM TAB_BSC")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(linhasWebRefresh(QStringLiteral("SELECT PES_NOM FROM TAB_PES ORDER BY PES_ISN")),
              (QStringList{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")}));
}

TEST_F(WebDatabaseRefreshDbTest, AnOlderFileWithoutALaterColumnIsToldAndLeftAsItWas)
{
    struct Caso
    {
        QString tabela, coluna, mensagem;
    };
    // The first case fails in the owners' run and the other three in the property run. The missing
    // column decides the exact message, so the texts are compared in full.
    const QList<Caso> casos{
        {QStringLiteral("TAB_PES"), QStringLiteral("PES_DES_MAIL"),
         QStringLiteral("Erro gravando campo PES_DES_MAIL !! \nProvavelmente esse campo não existe na tabela mdb. \n"
                        "Favor atualizar o arquivo velmaroweb.mdb disponivel no site !!")},
        {QStringLiteral("TAB_IMO"), QStringLiteral("IMO_FINALIDADE"),
         QStringLiteral("Erro gravando campo FINALIDADE DO IMOVEL !!\nVerifique se seu arquivo velmaroweb.mdb é o mais "
                        "atual.")},
        {QStringLiteral("TAB_IMO"), QStringLiteral("IMO_DES_FIL_CHAVES"),
         QStringLiteral("Erro gravando campo NOME DA FILIAL RESP. PELAS CHAVES !!\nVerifique se seu arquivo "
                        "velmaroweb.mdb é o mais atual.")},
        {QStringLiteral("TAB_IMO"), QStringLiteral("CDM_NOM"),
         QStringLiteral("Erro gravando campo NOME DO CONDOMINIO para o imovel !! \nVerifique se seu arquivo "
                        "velmaroweb.mdb é o mais atual.")},
    };
    // Property 2 alone: it has no owners, so the owners' run writes nothing and the file
    // must come out byte for byte as it went in.
    execAll({"INSERT INTO TAB_CDM (CDM_ISN, CDM_NOM) VALUES (1, 'RESIDENCIAL')",
             "UPDATE TAB_IMO SET FIL_ISN = 1, CDM_ISN = 1 WHERE IMO_ISN = 2"});
    // Every pass builds its own file, tree, window and recorder, so no case depends on the one
    // before it.
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.coluna.toStdString());
        // The file is removed first so that the open below starts from the full layout and not
        // from the table that the previous case cut down.
        QFile::remove(fgArquivoBancoWeb());
        fgAbreBancoWeb();
        for (const TabelaBancoWeb &t : fgLayoutBancoWeb()) {
            if (t.nome != caso.tabela)
                continue;
            // The layout entry is copied before a column is removed, because the shared layout
            // must stay whole for the next case. The table is then dropped and created again from
            // the shortened copy.
            TabelaBancoWeb antiga = t;
            antiga.colunas.removeIf([&](const ColunaBancoWeb &c) { return c.nome == caso.coluna; });
            executaWebRefresh(QStringLiteral("DROP TABLE ") + t.nome);
            executaWebRefresh(fgCriacaoTabelaBancoWeb(antiga));
        }
        // These rows give a failed run something to lose. The insert names only the key and the
        // name, so it also works when PES_DES_MAIL is the missing column.
        executaWebRefresh(QStringLiteral("INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (7, 'X')"));
        executaWebRefresh(QStringLiteral("INSERT INTO TAB_TIM (TIM_ISN, TIM_DES) VALUES (5, 'ANTIGO')"));
        // The file is closed before its bytes are taken, so that the copy holds everything written
        // so far.
        fgFechaBancoWeb();
        const QByteArray antes = bytesArquivo(fgArquivoBancoWeb());
        arvore.clear();
        // Property 2 has no contract, so the owners' run passes without writing and the property
        // run meets the gap. Property 1 leads through contract 10 to person 7, whose e-mail has no
        // column to go to.
        if (caso.tabela == u"TAB_IMO")
            no(2, 4, 0);
        else
            no(1, 4, 10);
        RecorderSink recorder;
        auto j = janela(1);
        j->bbtAtualizarClick();
        // The ASSERT protects front() below from an empty list.
        ASSERT_FALSE(recorder.messages.empty());
        EXPECT_EQ(recorder.messages.front().text, caso.mensagem);
        EXPECT_EQ(recorder.messages.front().caption, QStringLiteral("Erro !!"));
        // The owners' run stops there; the property run ends with its own message.
        EXPECT_EQ(recorder.messages.size(), caso.tabela == u"TAB_IMO" ? 2u : 1u);
        if (caso.tabela == u"TAB_IMO") {
            EXPECT_EQ(recorder.last().text, QStringLiteral("Processamento não executado !!"));
        }
        // Equal bytes mean that the old rows are still there and that nothing written before the
        // error was kept.
        EXPECT_EQ(bytesArquivo(fgArquivoBancoWeb()), antes);
    }
}

TEST_F(WebDatabaseRefreshDbTest, APropertyFailingHalfWayLeavesThePropertyTablesAsTheyWere)
{
    arquivoAnterior();
    fgAbreBancoWeb();
    // The trigger rejects property 2 only. Property 1 comes before it in the tree, so the failure
    // falls in the middle of the work. In SQLite, RAISE(ABORT) undoes just the failing statement
    // and leaves the transaction open, so the earlier rows go only if the refresh rolls back.
    executaWebRefresh(QStringLiteral("CREATE TRIGGER falha_imovel BEFORE INSERT ON TAB_IMO WHEN NEW.IMO_ISN = 2 "
                                     "BEGIN SELECT RAISE(ABORT, 'falha injetada'); END"));
    fgFechaBancoWeb();
    RecorderSink recorder;
    auto j = janela();
    j->bbtAtualizarClick();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.last().text, QStringLiteral("Processamento não executado !!"));
    EXPECT_EQ(recorder.last().caption, QStringLiteral("Atenção !!"));
    fgAbreBancoWeb();
    // The deletion of the old rows has to be undone too, which is why property 99 and type 5 must
    // be back.
    EXPECT_EQ(linhasWebRefresh(QStringLiteral("SELECT IMO_ISN, IMO_DES_END FROM TAB_IMO")),
              QStringList{QStringLiteral("99|ANTIGO")});
    EXPECT_EQ(linhasWebRefresh(QStringLiteral("SELECT TIM_ISN FROM TAB_TIM")), QStringList{QStringLiteral("5")});
    // These tables were empty before the run, so any row here would be a leftover of the
    // interrupted work.
    for (const char *t : {"TAB_SEC", "TAB_BSC", "TAB_IMC", "TAB_IMI", "TAB_HCH", "TAB_PIM", "TAB_CAR"})
        EXPECT_TRUE(linhasWebRefresh(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(t)).isEmpty()) << t;
    // The owners' own transaction stays.
    EXPECT_EQ(linhasWebRefresh(QStringLiteral("SELECT PES_DES_MAIL FROM TAB_PES WHERE PES_ISN = 7")),
              QStringList{QStringLiteral("ana@mail.com")});
}

TEST_F(WebDatabaseRefreshDbTest, AMissingFileIsAConnectionFailureAndNoFileAppears)
{
    RecorderSink recorder;
    auto j = janela();
    // The two steps are called directly instead of through the button, so that each one's own
    // message can be seen. The wording differs between them.
    EXPECT_FALSE(j->AtualizaProprietariosWeb());
    EXPECT_FALSE(j->AtualizaImoveisWeb());
    ASSERT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.messages[0].text, QStringLiteral("Erro conectando com base de dados !!"));
    EXPECT_EQ(recorder.messages[1].text, QStringLiteral("Erro conectando com base de dados Access !!"));
    EXPECT_EQ(recorder.messages[1].caption, QStringLiteral("Erro !!"));
    // SQLite creates a missing file on opening by default, so the refresh has to refuse before
    // that happens.
    EXPECT_FALSE(QFile::exists(fgArquivoBancoWeb()));
}

TEST_F(WebDatabaseRefreshDbTest, TheWindowOpensFromThePropertyToolsAndRunsByItsButtons)
{
    arquivoAnterior();
    // The window can be opened by name only after its module is registered, which the next line
    // confirms.
    fgRegistraModuloPortais();
    ASSERT_TRUE(fgFerramentaImoveisDisponivel(QStringLiteral("TfrmAtuBDWebImoveis")));
    RecorderSink recorder;
    QString titulo, contador, rotulo;
    bool progressoVisivel = false;
    // The timer is set before the window opens, because opening it blocks until it is closed. The
    // function then runs inside the window's own event loop and plays the user.
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<TfrmAtuBDWebImoveis *>(QApplication::activeModalWidget());
        if (!w)
            return;
        titulo = w->windowTitle();
        EXPECT_FALSE(w->findChild<QProgressBar *>(QStringLiteral("gagProgresso"))->isVisible());
        EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("stxQtdInc"))->text(), QStringLiteral("000000000"));
        w->findChild<QPushButton *>(QStringLiteral("bbtAtualizar"))->click();
        // The texts are copied into locals because they are checked only after the window has
        // closed.
        contador = w->findChild<QLabel *>(QStringLiteral("stxQtdInc"))->text();
        rotulo = w->findChild<QLabel *>(QStringLiteral("lbMsg"))->text();
        progressoVisivel = w->findChild<QProgressBar *>(QStringLiteral("gagProgresso"))->isVisible();
        // Closing the window ends its modal loop and lets fgAbreFerramentaImoveis return.
        w->findChild<QPushButton *>(QStringLiteral("bbtFechar"))->click();
    });
    PedidoAbreFerramentaImoveis pedido;
    pedido.arvore = &arvore;
    pedido.quantidade = 4;
    // The caption passed here is not what the window shows; the check on the title expects the
    // window's own text.
    fgAbreFerramentaImoveis(QStringLiteral("TfrmAtuBDWebImoveis"), QStringLiteral("Atualização da Internet"), pedido);
    EXPECT_EQ(titulo, QStringLiteral("Atualização de dados para a Internet"));
    EXPECT_EQ(contador, QStringLiteral("000000002"));
    EXPECT_EQ(rotulo, QStringLiteral("Atualizando a BD de imóveis !!"));
    EXPECT_TRUE(progressoVisivel);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.last().text, QStringLiteral("Processamento executado com sucesso !!"));
    // The registration lasts beyond this test, so it is replaced by an empty one.
    fgRegistraFerramentaImoveis(QStringLiteral("TfrmAtuBDWebImoveis"), {});
}

TEST_F(WebDatabaseRefreshDbTest, AZoneLoadsItsDistrictsInOrderAndHasNoListWithoutThem)
{
    TRegiao sul(1, QStringLiteral("ZONA SUL"));
    sul.CarregaBairros();
    // The pointer is tested before it is used. A zone without districts leaves it null instead of
    // giving an empty list, so callers must do the same.
    ASSERT_TRUE(sul.Bairros);
    ASSERT_EQ(sul.Bairros->size(), 2);
    // Links 10 and 11 come back in that order, each with the short and the long name of its
    // district.
    EXPECT_EQ(sul.Bairros->at(0).BscIsn, 10);
    EXPECT_EQ(sul.Bairros->at(0).BaiIsn, 1);
    EXPECT_EQ(sul.Bairros->at(0).NomeExtenso, QStringLiteral("CENTRO HISTORICO"));
    EXPECT_EQ(sul.Bairros->at(1).NomeAbreviado, QStringLiteral("PRAIA"));
    TRegiao norte(2, QStringLiteral("ZONA NORTE"));
    norte.CarregaBairros();
    EXPECT_FALSE(norte.Bairros);
}

// The clerk's path: the property search lists the agency, its web-database button offers
// "Imóveis disponíveis" and, with neither the maker's product nor MySQL, the site's file is
// refreshed from the window the search opens.
TEST_F(WebDatabaseRefreshDbTest, FromThePropertySearchTheSitesFileIsRefreshed)
{
    arquivoAnterior();
    // The search needs a logged-in user: person 1 gets a user row, and gPesIsnUsuario names that
    // person, not the user's own key.
    rows().person(1).name(QStringLiteral("DIRETOR"));
    exec(QStringLiteral("INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP, USU_TIP_USU_GER) "
                        "VALUES (1, 1, 1, 0, 1)"));
    gPesIsnUsuario = 1;
    // The shared images are set up before the search window is built, and they are released
    // further down only after that window has been destroyed.
    fgIniciaImagensImoveis();
    fgRegistraModuloPortais();
    RecorderSink recorder;
    auto busca = std::make_unique<TFR_LOCIMO>();
    busca->show();
    busca->FormActivate();
    busca->BT_ATU->click();
    bool abriu = false;
    // Two modal windows open one after the other, so a single timer is not enough: the function
    // schedules itself again every 10 ms until it has dealt with the second. It is a std::function
    // because the lambda has to refer to itself by name.
    std::function<void()> responde = [&] {
        QWidget *w = QApplication::activeModalWidget();
        // A window is answered only once it is visible. On earlier ticks neither branch applies
        // and the function just waits for the next one.
        if (auto *opcoes = qobject_cast<TfrmOpcoesGeracaoImoveisWeb *>(w); opcoes && opcoes->isVisible()) {
            // OK is pressed without choosing anything, so the option preselected in the window is
            // the one tested.
            opcoes->botoes->button(QDialogButtonBox::Ok)->click();
        } else if (auto *site = qobject_cast<TfrmAtuBDWebImoveis *>(w); site && site->isVisible()) {
            abriu = true;
            site->findChild<QPushButton *>(QStringLiteral("bbtAtualizar"))->click();
            site->findChild<QPushButton *>(QStringLiteral("bbtFechar"))->click();
            // Returning without a new timer ends the polling, so nothing calls the function after
            // the locals it refers to are gone.
            return;
        }
        QTimer::singleShot(10, responde);
    };
    QTimer::singleShot(10, responde);
    // The click returns only when both windows have been closed, so the timer has to be set before
    // it.
    busca->spbBDImoveisWeb->click();
    // The search window goes first, while the images and registrations it may use still exist. All
    // of this is undone before the first ASSERT, which could otherwise leave the test early.
    busca.reset();
    fgRegistraFerramentaImoveis(QStringLiteral("TfrmAtuBDWebImoveis"), {});
    fgFinalizaImagensImoveis();
    gPesIsnUsuario = 0;
    // Without this flag, a run that never reached the refresh window would show up only as a
    // puzzling difference in the data.
    ASSERT_TRUE(abriu);
    ASSERT_FALSE(recorder.messages.empty());
    EXPECT_EQ(recorder.last().text, QStringLiteral("Processamento executado com sucesso !!"));
    fgAbreBancoWeb();
    // The available property under administration the search listed; the stale row went.
    EXPECT_EQ(linhasWebRefresh(QStringLiteral("SELECT IMO_ISN FROM TAB_IMO ORDER BY 1")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(linhasWebRefresh(QStringLiteral("SELECT PES_ISN, IMO_ISN FROM TAB_PIM ORDER BY PES_ISN")),
              (QStringList{QStringLiteral("7|1"), QStringLiteral("8|1")}));
}

// The Imovelweb feed byte for byte against the golden file beside this test (an ISO-8859-1
// model), the window by its components, and its upload against a real FTP server.

#include "support/builders.h"
#include "support/db_fixture.h"
#include "support/feed_files.h"
#include "support/ftp_server.h"
#include "support/recorder.h"

#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "portals/feeds/feed_generation.h"
#include "portals/imovelweb/imovelweb_feed.h"
#include "properties/tree/result_tree.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Tests the Imovelweb feed at two levels. ImovelwebFeedDbTest seeds the database and a tree of
// property objects, calls fgGeraFeedImovelweb directly with the settings in p, and checks the
// bytes it writes. ImovelwebWindowDbTest works through TfrmAtualizacaoImovelweb instead:
// configura() starts the FTP server and fills the global parameters, a button is clicked, and the
// outcome is read from the server's folder. Both fixtures keep their files in a temporary folder
// and read the message boxes shown from recorder.
const QByteArray kModeloImovelweb = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                                    "<Carga>\n  <Imoveis>\n  </Imoveis>\n</Carga>\n";

} // namespace

// Holds three properties, 123, 124 and 125, each present both as a database row and as a tree
// node. Tests adjust p or the rows before generating.
class ImovelwebFeedDbTest : public FrozenClockDbTest
{
protected:
    void SetUp() override
    {
        FrozenClockDbTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        // Type 1 has the Imovelweb names and type 2 leaves them null, so the feed is tried with
        // and without a mapping. Suites reach property 123 through a chain: TAB_IMC quantity 2,
        // characteristic 11, description 2. Description 1 has no TAB_CAR row, so 123 has no
        // bedroom count.
        execAll({
            "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES, TIM_DES_TIPO_IMOVELWEB, TIM_DES_SUB_TIPO_IMOVELWEB, "
            "TIM_DES_CAT_IMOVELWEB) VALUES (1, 'Apartamento', 'Apartamento', 'Padrão', 'Residencial')",
            "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES) VALUES (2, 'Galpão')",
            "INSERT INTO TAB_EST (EST_ISN, EST_NOM, EST_SIG) VALUES (1, 'Ceará', 'CE')",
            "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN) VALUES (1, 'Fortaleza', 1)",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (1, 'QUARTOS')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (2, 'SUITES')",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP) VALUES (11, 1, 2, 2)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_QTD) VALUES (1, 123, 11, 2)",
            "INSERT INTO TAB_IMI (IMI_ISN, IMO_ISN, IMI_NOM, IMI_NUM, IMI_TIP_DEST, IMI_TIP_EXIB) "
            "VALUES (1, 123, 'Fachada.JPG', 1, 0, 1), (2, 123, 'sala.jpg', 2, 0, 1)",
        });
        //   imóvel tipo área    número  aluguel
        adiciona(123, 1, "0", QStringLiteral("45"), "1500", 2);
        adiciona(124, 2, "72.5", QStringLiteral("12A"), "9800.5", 2);
        // The tree holds three nodes but the golden test expects Inclusoes() to be 2; this
        // property differs by its status 5.
        adiciona(125, 1, "50", QStringLiteral("1"), "900", 5);   // rented
        // Has to follow adiciona(123, ...), since an UPDATE before the row exists would match
        // nothing.
        exec(QStringLiteral("UPDATE TAB_IMO SET IMO_NUM_CEP = 60000000, LOC_ISN = 1, IMO_DES_BAI = 'MEIRELES' "
                            "WHERE IMO_ISN = 123"));
        feedEscreve(pasta.filePath(QStringLiteral("iw_ofertas.xml")), kModeloImovelweb);
        p.modelo = pasta.filePath(QStringLiteral("iw_ofertas.xml"));
        p.saida = pasta.filePath(QStringLiteral("saida/ofertas_iw.xml"));
        QDir(pasta.path()).mkdir(QStringLiteral("saida"));
        p.codigoCentral = QStringLiteral("C-77");
        // These two values are DSC_ISN keys of the rows inserted above: 1 is QUARTOS, 2 is SUITES.
        // Renumbering those rows means changing them here too.
        p.dscDormitorios = 1;
        p.dscSuites = 2;
        // Mixed case and brackets make the golden comparison sensitive to changes in how the link
        // is written.
        p.linkFotos = QStringLiteral("HTTP://Fotos.Exemplo/[x]/Grande");
    }

    // Enters one property twice, as a row and as a clImovel on a tree node, so values given to
    // both must agree. Area and number go only to the node. Both amounts must be text that
    // Currency::parse accepts, because its result is dereferenced directly.
    void adiciona(int isn, int tim, const char *area, const QString &numero, const char *aluguel, int status)
    {
        rows().property(isn).type(tim).purpose(1).status(status).rent(*Currency::parse(QString::fromLatin1(aluguel)))
            .street(QStringLiteral("RUA %1").arg(isn));
        auto imovel = std::make_unique<clImovel>();
        imovel->Isn = isn;
        imovel->Tipo = tim;
        imovel->Finalidade = 1;
        imovel->Area = *Currency::parse(QString::fromLatin1(area));
        imovel->Numero = numero;
        imovel->ValorAluguel = *Currency::parse(QString::fromLatin1(aluguel));
        imovel->Status = status;
        imovel->Logradouro = QStringLiteral("RUA %1").arg(isn);
        // Matches the LOC_ISN = 1 that SetUp() writes to the row of 123; the others have no
        // locality.
        imovel->Localidade = isn == 123 ? 1 : 0;
        // Only 123 carries the awkward text: "&" must be escaped in XML, "Ó" exists in ISO-8859-1
        // and "€" does not.
        if (isn == 123) {
            imovel->Destaque = 1;
            imovel->Complemento = QStringLiteral("AP 1 & 2");
            imovel->TextoDestaque = QStringLiteral("Ótima vista, 2 € ");
            imovel->TextoDestaque2 = QStringLiteral("de taxa");
        }
        // The tree owns the new top-level item, and the property object is moved to it, so imovel
        // is empty afterwards.
        fgPenduraObjetoNo(new QTreeWidgetItem(&arvore), std::move(imovel));
    }

    QTemporaryDir pasta;
    QTreeWidget arvore;
    ParametrosImovelweb p;
};

TEST_F(ImovelwebFeedDbTest, GeneratesTheGoldenFeed)
{
    GeradorFeed gerador;
    ASSERT_TRUE(fgGeraFeedImovelweb(gerador, &arvore, p, true));
    EXPECT_EQ(gerador.Inclusoes(), 2);
    // Compares raw bytes, so encoding, spacing and line endings count as much as the values.
    EXPECT_EQ(feedConteudo(p.saida), feedConteudo(QStringLiteral(ZORVAN_SOURCE_DIR "/tests/portals/imovelweb/golden/iw_ofertas.xml")));
    EXPECT_EQ(feedErroXml(feedConteudo(p.saida)), QString());
    EXPECT_TRUE(recorder->messages.empty());
}

TEST_F(ImovelwebFeedDbTest, TheOwnCodeReplacesTheKeyWhenSwitchedOn)
{
    // The tree was built in SetUp() and is not touched here, so AP-9 can reach the feed only from
    // the database.
    exec(QStringLiteral("UPDATE TAB_IMO SET IMO_COD_ESP = 'AP-9' WHERE IMO_ISN = 123"));
    p.codigoEspecial = true;
    GeradorFeed gerador;
    ASSERT_TRUE(fgGeraFeedImovelweb(gerador, &arvore, p, true));
    const QByteArray feed = feedConteudo(p.saida);
    EXPECT_TRUE(feed.contains("<CodigoImovel>AP-9</CodigoImovel>"));
    // Without the switch the key would be V123; its absence shows that the own code replaces it
    // rather than being added.
    EXPECT_FALSE(feed.contains("<CodigoImovel>V123</CodigoImovel>"));
}

TEST_F(ImovelwebFeedDbTest, AMissingModelFailsWithItsBoxAndWritesNothing)
{
    p.modelo = pasta.filePath(QStringLiteral("nao_existe.xml"));
    GeradorFeed gerador;
    EXPECT_FALSE(fgGeraFeedImovelweb(gerador, &arvore, p, true));
    // Stops the test here if no box was shown, since the next check indexes the first message.
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Arquivo modelo XML não existe na pasta de modelos de outros documentos !!\n"
                                                         "O arquivo modelo ") + p.modelo + QStringLiteral(" não existe"));
    EXPECT_FALSE(QFile::exists(p.saida));
}

class ImovelwebWindowDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        ftp.addAccount({QStringLiteral("iw"), QStringLiteral("segredo-iw")});
    }
    // Kept apart from SetUp() so that a test can do without a server, or add faults before it
    // starts.
    void configura()
    {
        ASSERT_TRUE(ftp.start()) << ftp.error().toStdString();
        ftp.makeDir(QStringLiteral("ofertas"));
        // The port is known only once the server has started, so it is read after start() and
        // passed within the host text.
        gPr4DesHostImovelweb = QStringLiteral("127.0.0.1:%1").arg(ftp.port());
        gPr4DesLoginImovelweb = QStringLiteral("iw");
        gPr4DesSenImovelweb = QStringLiteral("segredo-iw");
        gPr4DesDirImovelweb = QStringLiteral("ofertas");
        // The parameter names a file of its own; a stale "iw_ofertas.xml" sits beside it.
        gPr4DesArqImovelweb = pasta.filePath(QStringLiteral("minhas_ofertas.xml"));
        feedEscreve(gPr4DesArqImovelweb, "<Carga><Imoveis/></Carga>\n");
        feedEscreve(pasta.filePath(QStringLiteral("iw_ofertas.xml")), "antigo");
    }
    void TearDown() override
    {
        // These globals outlive the fixture; left set, they would carry this server's address and
        // folder into later tests.
        gPr4DesHostImovelweb.clear();
        gPr4DesLoginImovelweb.clear();
        gPr4DesSenImovelweb.clear();
        gPr4DesDirImovelweb.clear();
        gPr4DesArqImovelweb.clear();
        DbTest::TearDown();
    }

    QTemporaryDir pasta;
    FtpServer ftp;
};

TEST_F(ImovelwebWindowDbTest, ComponentsByName)
{
    TfrmAtualizacaoImovelweb janela;
    EXPECT_EQ(janela.objectName(), QStringLiteral("TfrmAtualizacaoImovelweb"));
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Atualização de dados para o Imovelweb"));
    EXPECT_EQ(janela.findChild<QCheckBox *>(QStringLiteral("ckbLimparArquivo"))->text(),
              QStringLiteral("Limpar arquivo antes da geração"));
    EXPECT_EQ(janela.findChild<QLabel *>(QStringLiteral("stxQtdInc"))->text(), QStringLiteral("000000000"));
    // Sending is possible in a fresh window, without generating first; the upload tests rely on
    // this.
    EXPECT_TRUE(janela.findChild<QPushButton *>(QStringLiteral("bbtEnviar"))->isEnabled());
    EXPECT_EQ(janela.findChild<QPushButton *>(QStringLiteral("bbtSair"))->text(), QStringLiteral("&Sair"));
}

// "&Atualizar" without a model: the box says where it was looked for, and the window is left
// as it can be used again, not waiting on a run that ended.
TEST_F(ImovelwebWindowDbTest, AMissingModelIsNamedAndLeavesTheWindowReady)
{
    configura();
    struct Caso
    {
        bool pastaInformada;
        QString motivo;
    };
    const Caso casos[] = {
        {false, QStringLiteral("A pasta de saída do parâmetro PRM_DES_DIR_OUT não está informada")},
        {true, QStringLiteral("O arquivo modelo ") + pasta.filePath(QStringLiteral("iw_ofertas.xml")) + QStringLiteral(" não existe")},
    };
    // configura() wrote this file into the folder that the second case uses for output, so the
    // model would otherwise be found.
    QFile::remove(pasta.filePath(QStringLiteral("iw_ofertas.xml")));
    for (const Caso &c : casos) {
        // Both passes insert PRM_ISN 1, so the previous row has to go first.
        exec(QStringLiteral("DELETE FROM TAB_PRM"));
        RowBuilder(QStringLiteral("TAB_PRM")).set(QStringLiteral("PRM_ISN"), 1)
            .set(QStringLiteral("PRM_DES_DIR_OUT"), c.pastaInformada ? pasta.path() : QString()).insert();
        recorder->messages.clear();
        TfrmAtualizacaoImovelweb janela;
        // Qt reports children of an unshown window as not visible, so without show() the
        // isVisible() checks below would pass whatever the click did.
        janela.show();
        janela.bbtAtualizar->click();
        ASSERT_EQ(recorder->messages.size(), 1u) << c.pastaInformada;
        EXPECT_EQ(recorder->messages[0].text,
                  QStringLiteral("Arquivo modelo XML não existe na pasta de modelos de outros documentos !!\n") + c.motivo);
        EXPECT_TRUE(janela.bbtAtualizar->isEnabled());
        EXPECT_TRUE(janela.bbtSair->isEnabled());
        // Unlike in a fresh window, sending is off after a failed generation.
        EXPECT_FALSE(janela.bbtEnviar->isEnabled());
        EXPECT_FALSE(janela.lbMsg->isVisible());
        EXPECT_FALSE(janela.gagProgresso->isVisible());
    }
}

TEST_F(ImovelwebWindowDbTest, SendsTheFileTheParameterNamesUnderThePortalsName)
{
    configura();
    TfrmAtualizacaoImovelweb janela;
    janela.bbtEnviar->click();
    // The local minhas_ofertas.xml arrives as iw_ofertas.xml. The content tells it from the stale
    // local file, which holds "antigo".
    EXPECT_EQ(ftp.fileContents(QStringLiteral("ofertas/iw_ofertas.xml")), QByteArray("<Carga><Imoveis/></Carga>\n"));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("FTP executado com sucesso !!"));
    EXPECT_EQ(recorder->messages[0].caption, QStringLiteral("Processamento finalizado !!"));
    EXPECT_TRUE(janela.bbtAtualizar->isEnabled());
}

TEST_F(ImovelwebWindowDbTest, ARefusedAlloIsIgnoredAndARefusedStoreKeepsThePreviousFeed)
{
    ftp.addFault({QStringLiteral("ALLO"), QStringLiteral("refuse"), QString()});
    ftp.addFault({QStringLiteral("STOR"), QStringLiteral("refuse"), QString()});
    configura();
    // Comes after configura(), which starts the server and creates the ofertas folder.
    ftp.putFile(QStringLiteral("ofertas/iw_ofertas.xml"), "anterior");
    TfrmAtualizacaoImovelweb janela;
    janela.bbtEnviar->click();
    // A STOR among the commands proves that the refused ALLO did not end the upload; the next
    // check shows that the refused STOR left "anterior" in place.
    EXPECT_FALSE(ftp.commands().filter(QStringLiteral("STOR")).isEmpty());
    EXPECT_EQ(ftp.fileContents(QStringLiteral("ofertas/iw_ofertas.xml")), QByteArray("anterior"));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->messages[0].text.startsWith(QStringLiteral("Erro na conexão !!")));
    EXPECT_EQ(recorder->messages[0].caption, QStringLiteral("Erro!!"));
    // The box may explain the error but must not show the password; "segredo" is the start of
    // "segredo-iw", so this catches it whole or cut after that word.
    EXPECT_FALSE(recorder->messages[0].text.contains(QStringLiteral("segredo")));
}

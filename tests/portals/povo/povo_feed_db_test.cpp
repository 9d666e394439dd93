// The O POVO feed byte for byte against the golden file beside this test (a UTF-8 model),
// the newspaper's type table, the window by its components and its upload against a real
// FTP server.

#include "support/builders.h"
#include "support/db_fixture.h"
#include "support/feed_files.h"
#include "support/ftp_server.h"
#include "support/recorder.h"

#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "portals/feeds/feed_generation.h"
#include "portals/povo/povo_feed.h"
#include "properties/tree/result_tree.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

// Checks how a property is placed in the newspaper's sections, writes a feed of four properties
// and sends it from the upload window to an FTP server run by the test. The section table is
// tested as a plain function, with no database. For the feed, SetUp puts a property both in the
// database and in the tree and gives the generator the model's path. For the window, a test calls
// configura with the remote folder it wants before building the window, which then reads the
// gPr5...Povo globals; TearDown clears them.
TEST(PovoTypesTest, NewspaperSectionsByPurposeAndTypeName)
{
    struct Caso
    {
        int finalidade;
        const char *nome;
        const char *area;
        const char *tipo, *subTipo, *categoria, *areaTexto;   // nullptr: the placeholder stays
    };
    // An area of 0 is replaced by a default that depends on the purpose: "20" under purpose 1 and
    // "4" under purpose 2. Other areas keep their value with a decimal comma, so "31.5" gives
    // "31,5". Names match in either case, as "QUITINET" and "apartamento" show. "Cobertura" is not
    // among the known names of purpose 1, so the name itself becomes the type and the other three
    // fields stay null.
    const Caso casos[] = {
        {1, "Kitinet", "0", "APARTAMENTOS", "Kitchenette/Conjugados", "Padrao", "20"},
        {1, "QUITINET", "31.5", "APARTAMENTOS", "Kitchenette/Conjugados", "Padrao", "31,5"},
        {1, "apartamento", "70", "APARTAMENTOS", "Apartamento Padrao", "Padrao", "70"},
        {1, "Casa", "0", "CASAS", "Casa Padrao", "Padrao", "20"},
        {1, "Flat", "40", "FLATS", "Flat Padrao", "Padrao", "40"},
        {1, "Terreno", "300", "Terreno", "Terreno Padrao", "Padrao", "300"},
        {1, "Cobertura", "200", "Cobertura", nullptr, nullptr, nullptr},
        {2, "Sítio", "0", "SALA, LOJA, P.COM E GALPÕES", "Conjunto comercial/Sala", "Padrao", "4"},
        {2, "SITIO", "1000", "SÍTIOS E FAZENDAS", " ", "Padrao", "1000"},
        {2, "Lote", "0", "TERRENOS/LOTEAMENTOS", "Loteamento/Condominio", "Padrao", "4"},
        {2, "terreno", "12.25", "TERRENOS/LOTEAMENTOS", "Terreno Padrao", "Padrao", "12,25"},
        {2, "Galpão", "500", "SALA, LOJA, P.COM E GALPÕES", "Conjunto comercial/Sala", "Padrao", "500"},
    };
    // Turns a null pointer into a null QString, not an empty one, and reads the accented literals
    // as UTF-8.
    const auto ou = [](const char *t) { return t ? QString::fromUtf8(t) : QString(); };
    for (const Caso &c : casos) {
        const TiposPovo t = fgTiposPovo(c.finalidade, QString::fromUtf8(c.nome), feedDinheiro(c.area));
        // Adds the type name to the message of a failed check, since the rows share the same
        // assertions.
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(t.tipo, ou(c.tipo));
        EXPECT_EQ(t.subTipo, ou(c.subTipo));
        // An empty and a null QString compare equal, so the comparison above cannot tell them
        // apart. The null state is checked by itself because it is what leaves the placeholder in
        // place.
        EXPECT_EQ(t.subTipo.isNull(), c.subTipo == nullptr);
        EXPECT_EQ(t.categoria, ou(c.categoria));
        EXPECT_EQ(t.area, ou(c.areaTexto));
        EXPECT_EQ(t.area.isNull(), c.areaTexto == nullptr);
    }
}

// Fixture for the golden feed: four properties of four types, of which property 4 is the complete
// one, with rooms, photos, address and texts. The others show what the feed holds when those are
// absent.
class PovoFeedDbTest : public FrozenClockDbTest
{
protected:
    void SetUp() override
    {
        FrozenClockDbTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        // The type names are ones that the section table above also tries. Property 4 gets 2 under
        // QUARTOS and 1 under SUITES, different numbers so that a swap of the two would show. Its
        // two photos differ in IMI_TIP_DEST.
        execAll({
            "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES) VALUES (1, 'Kitinet')",
            "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES) VALUES (2, 'Sítio')",
            "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES) VALUES (3, 'Lote')",
            "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES) VALUES (4, 'Apartamento')",
            "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM) VALUES (1, 'Fortaleza')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (1, 'QUARTOS')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (2, 'SUITES')",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP) VALUES (10, 4, 1, 2)",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP) VALUES (11, 4, 2, 2)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_QTD) VALUES (1, 4, 10, 2)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_QTD) VALUES (2, 4, 11, 1)",
            "INSERT INTO TAB_IMI (IMI_ISN, IMO_ISN, IMI_NOM, IMI_NUM, IMI_TIP_DEST, IMI_TIP_EXIB) "
            "VALUES (1, 4, 'a.jpg', 1, 0, 1), (2, 4, 'b.jpg', 2, 1, 1)",
        });
        //   imóvel tipo fin  área   número  aluguel
        adiciona(1, 1, 1, "28", QStringLiteral("10"), "650");
        // The rows cover awkward values: "S/N" where a house number is expected, an area of 0,
        // which the section table turns into "4" under purpose 2, and a rent with cents.
        adiciona(2, 2, 2, "5000", QStringLiteral("S/N"), "3000");
        adiciona(3, 3, 2, "0", QStringLiteral("7"), "400");
        adiciona(4, 4, 1, "72.5", QStringLiteral("1500"), "1499.99");
        // Runs after the rows exist and gives a postcode, town and district to property 4 alone.
        exec(QStringLiteral("UPDATE TAB_IMO SET IMO_NUM_CEP = 60000000, LOC_ISN = 1, IMO_DES_BAI = 'Aldeota' "
                            "WHERE IMO_ISN = 4"));
        feedEscreve(pasta.filePath(QStringLiteral("modelo_povo.xml")),
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Carga>\n  <Imoveis>\n  </Imoveis>\n</Carga>\n");
        p.modelo = pasta.filePath(QStringLiteral("modelo_povo.xml"));
        // These are the DSC_ISN keys inserted above, not quantities: 1 is the row QUARTOS and 2
        // the row SUITES.
        p.dscQuartos = 1;
        p.dscSuites = 2;
        p.linkFotos = QStringLiteral("http://opovo.exemplo/fotos/[f]");
    }

    // Builds the row and the tree object from the same arguments. Area and house number go to the
    // object alone, so those two can reach the feed just from the tree.
    void adiciona(int isn, int tim, int fin, const char *area, const QString &numero, const char *aluguel)
    {
        rows().property(isn).type(tim).purpose(fin).status(2).rent(feedDinheiro(aluguel))
            .street(QStringLiteral("RUA %1").arg(isn));
        auto imovel = std::make_unique<clImovel>();
        imovel->Isn = isn;
        imovel->Tipo = tim;
        imovel->Finalidade = fin;
        imovel->Area = feedDinheiro(area);
        imovel->Numero = numero;
        imovel->ValorAluguel = feedDinheiro(aluguel);
        imovel->Status = 2;
        imovel->Logradouro = QStringLiteral("RUA %1").arg(isn);
        // Agrees with the UPDATE in SetUp: property 4 is in town 1 and the others have none.
        imovel->Localidade = isn == 4 ? 1 : 0;
        if (isn == 4) {
            imovel->DestaquePovo = 1;
            // The first text ends in a comma and a space so that it reads on into the second.
            imovel->TextoDestaque = QStringLiteral("Nascente, ");
            imovel->TextoDestaque2 = QStringLiteral("próximo à praia");
        }
        // Ownership passes to the node, so the object is complete before this call.
        fgPenduraObjetoNo(new QTreeWidgetItem(&arvore), std::move(imovel));
    }

    QTemporaryDir pasta;
    QTreeWidget arvore;
    ParametrosPovo p;
};

TEST_F(PovoFeedDbTest, GeneratesTheGoldenFeed)
{
    GeradorFeed gerador;
    ASSERT_TRUE(fgGeraFeedPovo(gerador, &arvore, p, true));
    EXPECT_EQ(gerador.Inclusoes(), 4);
    // No output path is given in the parameters: the feed is written beside the model, under a
    // fixed name.
    EXPECT_EQ(feedConteudo(pasta.filePath(QStringLiteral("ImoveisOPovo.xml"))),
              feedConteudo(QStringLiteral(ZORVAN_SOURCE_DIR "/tests/portals/povo/golden/ImoveisOPovo.xml")));
    EXPECT_EQ(feedErroXml(feedConteudo(pasta.filePath(QStringLiteral("ImoveisOPovo.xml")))), QString());
    EXPECT_TRUE(recorder->messages.empty());
}

// Fixture for the upload window. SetUp adds just the account; starting the server is left to
// configura, so a test can first set a fault and choose the remote folder.
class PovoWindowDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        ftp.addAccount({QStringLiteral("povo"), QStringLiteral("segredo-povo")});
    }
    // Starts the server and fills the globals the window reads. It has to be called before the
    // click, and the host string can be built only once the server has its port.
    void configura(const QString &pastaRemota)
    {
        ASSERT_TRUE(ftp.start()) << ftp.error().toStdString();
        // The one folder made here; another name in the parameter is therefore refused by the
        // server.
        ftp.makeDir(QStringLiteral("classificados"));
        gPr5DesHostPovo = QStringLiteral("127.0.0.1:%1").arg(ftp.port());
        gPr5DesLoginPovo = QStringLiteral("povo");
        gPr5DesSenPovo = QStringLiteral("segredo-povo");
        gPr5DesPastaPovo = pastaRemota;
        // The global names the model, yet the window sends the feed that lies in the same folder.
        // The model itself is not needed for a send, so it is not created.
        gPr5DesArqPovo = pasta.filePath(QStringLiteral("modelo_povo.xml"));
        feedEscreve(pasta.filePath(QStringLiteral("ImoveisOPovo.xml")), "<Carga><Imoveis/></Carga>\n");
    }
    void TearDown() override
    {
        // The strings are global to the process and would otherwise carry this server's address
        // into later tests.
        gPr5DesHostPovo.clear();
        gPr5DesLoginPovo.clear();
        gPr5DesSenPovo.clear();
        gPr5DesPastaPovo.clear();
        gPr5DesArqPovo.clear();
        DbTest::TearDown();
    }

    QTemporaryDir pasta;
    FtpServer ftp;
};

TEST_F(PovoWindowDbTest, ComponentsByName)
{
    TfrmAtualizacaoPOVO janela;
    EXPECT_EQ(janela.objectName(), QStringLiteral("TfrmAtualizacaoPOVO"));
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Atualização O POVO"));
    // The update button is ready as soon as the window is built, before any server is configured.
    EXPECT_TRUE(janela.findChild<QPushButton *>(QStringLiteral("bbtAtualizar"))->isEnabled());
}

TEST_F(PovoWindowDbTest, SendsIntoTheFolderWithTheNewspapersSuccessBox)
{
    configura(QStringLiteral("classificados"));
    TfrmAtualizacaoPOVO janela;
    janela.bbtEnviar->click();
    EXPECT_EQ(ftp.fileContents(QStringLiteral("classificados/imoveisOPovo.xml")), QByteArray("<Carga><Imoveis/></Carga>\n"));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Arquivo enviado com sucesso !!"));
    EXPECT_EQ(recorder->messages[0].caption, QStringLiteral("Envio OK !"));
}

TEST_F(PovoWindowDbTest, AnEmptyFolderParameterSendsNoChangeOfFolder)
{
    configura(QString());
    TfrmAtualizacaoPOVO janela;
    janela.bbtEnviar->click();
    // The filter looks for the word anywhere in an entry, so a CWD would be found with or without
    // an argument after it.
    EXPECT_TRUE(ftp.commands().filter(QStringLiteral("CWD")).isEmpty());
    // With no folder given, the feed lands in the folder where the login starts.
    EXPECT_EQ(ftp.fileContents(QStringLiteral("imoveisOPovo.xml")), QByteArray("<Carga><Imoveis/></Carga>\n"));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Arquivo enviado com sucesso !!"));
}

TEST_F(PovoWindowDbTest, ARefusedChangeOfFolderHasItsOwnMessage)
{
    // A folder that configura does not create on the server.
    configura(QStringLiteral("nao_existe"));
    TfrmAtualizacaoPOVO janela;
    janela.bbtEnviar->click();
    // The send stops at the refused change of folder; going on would leave the feed in the login
    // folder.
    EXPECT_TRUE(ftp.commands().filter(QStringLiteral("STOR")).isEmpty());
    ASSERT_EQ(recorder->messages.size(), 1u);
    // The server's answer follows the fixed words, so the beginning alone is compared, spelled
    // exactly as the program writes it.
    EXPECT_TRUE(recorder->messages[0].text.startsWith(QStringLiteral("Erro na troca de pasta remta !! .. ")));
    // The account's password begins with this word, so the box must not repeat the login data.
    EXPECT_FALSE(recorder->messages[0].text.contains(QStringLiteral("segredo")));
}

TEST_F(PovoWindowDbTest, ARefusedStoreKeepsThePreviousRemoteFeed)
{
    // The fault makes the server refuse the command that stores a file, while login and change of
    // folder still work.
    ftp.addFault({QStringLiteral("STOR"), QStringLiteral("refuse"), QString()});
    configura(QStringLiteral("classificados"));
    // An older feed is in place before the send, so the test can see whether a refused transfer
    // touches it.
    ftp.putFile(QStringLiteral("classificados/imoveisOPovo.xml"), "anterior");
    TfrmAtualizacaoPOVO janela;
    janela.bbtEnviar->click();
    // The old content is intact, neither emptied nor removed.
    EXPECT_EQ(ftp.fileContents(QStringLiteral("classificados/imoveisOPovo.xml")), QByteArray("anterior"));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->messages[0].text.startsWith(QStringLiteral("Erro na conexão ftp !!")));
    EXPECT_EQ(recorder->messages[0].caption, QStringLiteral("Erro!!"));
}

// The VivaReal feed byte for byte against the golden file beside this test (a UTF-8 model),
// the whole-number rounding, the yearly tax switch, and the upload of the parameter's own
// file against a real FTP server.

#include "support/builders.h"
#include "support/db_fixture.h"
#include "support/feed_files.h"
#include "support/ftp_server.h"
#include "support/recorder.h"

#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "portals/feeds/feed_generation.h"
#include "portals/vivareal/vivareal_feed.h"
#include "properties/tree/result_tree.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

TEST(VivaRealRoundingTest, WholeNumbersRoundHalvesToEven)
{
    // Only exact halves go to the even neighbour: 1500.50 falls to 1500 while 1501.50 rises to
    // 1502, and 72.5 gives 72 while 73.5 gives 74. Other fractions go to the nearest number, so
    // 1499.99 rises and 0.4999 falls to 0.
    const std::pair<const char *, const char *> casos[] = {
        {"1500.50", "1500"}, {"1501.50", "1502"}, {"1499.99", "1500"}, {"1500", "1500"},
        {"72.5", "72"},      {"73.5", "74"},      {"0.4999", "0"},     {"0", "0"},
    };
    for (const auto &[valor, esperado] : casos)
        EXPECT_EQ(fgInteiroVivaReal(feedDinheiro(valor)), QString::fromLatin1(esperado)) << valor;
}

// The fixture keeps two properties both as database rows and as objects in a tree, since a run
// takes the tree but also reads the tables. Property 123 has the optional data and property 10
// goes without it, so one run covers both shapes.
class VivaRealFeedDbTest : public FrozenClockDbTest
{
protected:
    void SetUp() override
    {
        FrozenClockDbTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        // TAB_CAR ties the three descriptions to property type 1, and TAB_IMC gives property 123
        // two QUARTOS, one SUITES and one BANHEIRO SOCIAL. Property 10 gets no characteristics and
        // no pictures.
        execAll({
            "INSERT INTO TAB_TVR (TVR_ISN, TVR_DES, TVR_DES_VAL_TAG) VALUES (1, 'Apartamento', 'Residential / Apartment')",
            "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES, TIM_DES_ABR, TVR_ISN) VALUES (1, 'Apartamento', 'APTO', 1)",
            "INSERT INTO TAB_PAI (PAI_ISN, PAI_NOM) VALUES (1, 'Brasil')",
            "INSERT INTO TAB_EST (EST_ISN, EST_NOM, PAI_ISN, EST_SIG) VALUES (1, 'Ceará', 1, 'CE')",
            "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN) VALUES (1, 'Fortaleza', 1)",
            "INSERT INTO TAB_FIL (FIL_ISN, FIL_NOM, FIL_DES_SIG, FIL_DES_MAIL) VALUES (1, 'Filial Centro', 'AB', "
            "'Centro@Agencia.COM')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (1, 'QUARTOS')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (2, 'SUITES')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (3, 'BANHEIRO SOCIAL')",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP) VALUES (10, 1, 1, 2)",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP) VALUES (11, 1, 2, 2)",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP) VALUES (12, 1, 3, 2)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_QTD) VALUES (1, 123, 10, 2)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_QTD) VALUES (2, 123, 11, 1)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_QTD) VALUES (3, 123, 12, 1)",
            "INSERT INTO TAB_IMI (IMI_ISN, IMO_ISN, IMI_NOM, IMI_NUM, IMI_TIP_DEST, IMI_TIP_EXIB) "
            "VALUES (1, 123, 'a.jpg', 1, 0, 1), (2, 123, 'b.jpg', 2, 0, 1)",
        });
        rows().person(1).name(QStringLiteral("IMOBILIÁRIA EXEMPLO")).set(QStringLiteral("PES_DES_MAIL"),
                                                                           QStringLiteral("contato@exemplo.com"))
            .set(QStringLiteral("PES_NUM_FON"), QStringLiteral("08532221234"));
        // These globals outlive the test, so TearDown has to put them back. The number matches
        // person 1 above, whose row holds the agency's e-mail and telephone.
        gIsnEmpresa = 1;
        gNomeEmpresa = QStringLiteral("IMOBILIÁRIA EXEMPLO");
        gNomeAdministradora = QStringLiteral("Imobiliária Exemplo");
        //   imóvel  área    aluguel
        adiciona(10, "72.5", "1499.99");
        // The amounts sit on the rounding edges: the areas 72.5 and 73.5 round to 72 and 74, and
        // the rents 1499.99 and 1500.50 both round to 1500.
        adiciona(123, "73.5", "1500.50");
        // There is no WHERE, so both properties get the address. The rows must already exist,
        // which is why this follows the two adiciona calls.
        exec(QStringLiteral("UPDATE TAB_IMO SET LOC_ISN = 1, IMO_DES_BAI = 'São João', IMO_NUM_CEP = 60000000"));
        exec(QStringLiteral("UPDATE TAB_IMO SET FIL_ISN = 1, IMO_VAL_CDM = 420.5, IMO_TIP_DEST_VREAL = 1 "
                            "WHERE IMO_ISN = 123"));
        // The model's header fields hold a single space and its Listings element is empty; a run
        // fills in both. Each test has its own copy in the temporary folder and may overwrite it.
        feedEscreve(pasta.filePath(QStringLiteral("vr_ofertas.xml")),
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ListingDataFeed>\n  <Header>\n"
                    "    <Provider> </Provider>\n    <Email> </Email>\n    <Telephone> </Telephone>\n"
                    "    <PublishDate> </PublishDate>\n  </Header>\n  <Listings>\n  </Listings>\n</ListingDataFeed>\n");
        p.modelo = pasta.filePath(QStringLiteral("vr_ofertas.xml"));
        p.saida = pasta.filePath(QStringLiteral("saida_vr.xml"));
        // These numbers are DSC_ISN keys from the inserts above. Key 9 has no row there, so
        // neither property has a quantity for dscVagas.
        p.dscDormitorios = 1;
        p.dscSuites = 2;
        p.dscVagas = 9;
        p.linkFotos = QStringLiteral("http://fotos.exemplo/[f]");
        p.siglaFilial = true;
    }
    void TearDown() override
    {
        gIsnEmpresa = 0;
        gNomeEmpresa.clear();
        gNomeAdministradora.clear();
        FrozenClockDbTest::TearDown();
    }

    // The row and the tree object must carry the same values, because the feed draws on both. A
    // new field that the feed reads from the object has to be set here too, not only in the
    // database.
    void adiciona(int isn, const char *area, const char *aluguel)
    {
        rows().property(isn).type(1).purpose(1).status(2).rent(feedDinheiro(aluguel)).street(QStringLiteral("RUA JOÃO %1").arg(isn));
        auto imovel = std::make_unique<clImovel>();
        imovel->Isn = isn;
        imovel->Tipo = 1;
        imovel->Finalidade = 1;
        imovel->Area = feedDinheiro(area);
        imovel->Numero = QStringLiteral("12º");
        imovel->ValorAluguel = feedDinheiro(aluguel);
        imovel->Status = 2;
        imovel->Logradouro = QStringLiteral("RUA JOÃO %1").arg(isn);
        imovel->TipoImovelAbreviado = QStringLiteral("APTO");
        // Property 10 keeps these members at their defaults, which exercises the feed without a
        // complement or texts.
        if (isn == 123) {
            imovel->DestaqueVivaReal = 1;
            imovel->Complemento = QStringLiteral("AP 301");
            imovel->TextoDestaque = QStringLiteral("Vista mar");
            imovel->TextoDetalhe = QStringLiteral("Sala ampla, ");
            imovel->TextoDetalhe2 = QStringLiteral("varanda");
        }
        // The item adds itself to the tree, which then owns it, and the property object is moved
        // into the keeping of that item.
        fgPenduraObjetoNo(new QTreeWidgetItem(&arvore), std::move(imovel));
    }

    QTemporaryDir pasta;
    QTreeWidget arvore;
    ParametrosVivaReal p;
};

TEST_F(VivaRealFeedDbTest, PastedControlCharactersGiveAWellFormedFeed)
{
    // Both properties get the pasted text in each free-text field. TextoDetalhe2 is emptied so
    // that the detail consists of the pasted text alone.
    for (int i = 0; i < arvore.topLevelItemCount(); ++i) {
        clImovel *imovel = fgImovelNo(arvore.topLevelItem(i));
        imovel->TextoDestaque = feedTextoColado();
        imovel->TextoDetalhe = feedTextoColado();
        imovel->TextoDetalhe2.clear();
        imovel->Logradouro = feedTextoColado();
    }
    GeradorFeed gerador;
    ASSERT_TRUE(fgGeraFeedVivaReal(gerador, &arvore, p, true));
    const QByteArray feed = feedConteudo(p.saida);
    // An empty string from feedErroXml means that the document parsed. The check after it makes
    // sure the readable text is still there, so the feed cannot pass by dropping the field.
    EXPECT_EQ(feedErroXml(feed), QString()) << feed.toStdString();
    EXPECT_TRUE(feed.contains(feedTextoColadoLido().toUtf8())) << feed.toStdString();
}

TEST_F(VivaRealFeedDbTest, GeneratesTheGoldenFeedAndRewritesTheHeaderOnEveryRun)
{
    GeradorFeed gerador;
    ASSERT_TRUE(fgGeraFeedVivaReal(gerador, &arvore, p, true));
    EXPECT_EQ(gerador.Inclusoes(), 2);
    // The comparison is on raw bytes, so a change in indentation, line ends or encoding fails as
    // much as a change in a value. An intended change of the feed needs a new golden file.
    EXPECT_EQ(feedConteudo(p.saida), feedConteudo(QStringLiteral(ZORVAN_SOURCE_DIR "/tests/portals/vivareal/golden/vr_ofertas.xml")));
    EXPECT_EQ(feedErroXml(feedConteudo(p.saida)), QString());
    EXPECT_TRUE(recorder->messages.empty());

    // Reused without clearing: the header is written again, not appended.
    gNomeAdministradora = QStringLiteral("Outro Nome");
    GeradorFeed segundo;
    // With false as the last argument the run continues from the existing output instead of the
    // model. Two listings from the first run and two from this one make the four counted below,
    // under one header.
    ASSERT_TRUE(fgGeraFeedVivaReal(segundo, &arvore, p, false));
    const QByteArray feed = feedConteudo(p.saida);
    EXPECT_EQ(feed.count("<Provider>"), 1);
    EXPECT_TRUE(feed.contains("<Provider>Outro Nome</Provider>"));
    EXPECT_EQ(feed.count("<Listing>"), 4);
}

TEST_F(VivaRealFeedDbTest, TheYearlyTaxOnlyWithItsSwitch)
{
    // The value goes only into the database rows, not into the tree objects. Both rows get 1200.5,
    // which rounds to the even 1200, hence two matches.
    exec(QStringLiteral("UPDATE TAB_IMO SET IMO_VAL_PRIM_IPTU_INQ = 1200.5"));
    p.iptu = true;
    GeradorFeed gerador;
    ASSERT_TRUE(fgGeraFeedVivaReal(gerador, &arvore, p, true));
    EXPECT_EQ(feedConteudo(p.saida).count("<YearlyTax currency=\"BRL\">1200</YearlyTax>"), 2);
}

TEST_F(VivaRealFeedDbTest, AModelWithoutHeaderFailsTheRun)
{
    // The model written by SetUp is replaced by one with Listings but no Header. The output has
    // not been written before in this folder, so its absence shows that the failed run created
    // nothing.
    feedEscreve(p.modelo, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ListingDataFeed><Listings/></ListingDataFeed>\n");
    GeradorFeed gerador;
    EXPECT_FALSE(fgGeraFeedVivaReal(gerador, &arvore, p, true));
    EXPECT_FALSE(QFile::exists(p.saida));
}

class VivaRealWindowDbTest : public DbTest
{
protected:
    // The FTP parameters are globals, so without this a later test would start with this server's
    // address and login.
    void TearDown() override
    {
        gPr4DesHostVr.clear();
        gPr4DesLoginVr.clear();
        gPr4DesSenVr.clear();
        gPr4DesDirVr.clear();
        gPr4DesArqVr.clear();
        DbTest::TearDown();
    }
};

TEST_F(VivaRealWindowDbTest, SendsTheFileTheParameterNamesUnderThePortalsName)
{
    QTemporaryDir pasta;
    FtpServer ftp;
    ftp.addAccount({QStringLiteral("vr"), QStringLiteral("segredo-vr")});
    ASSERT_TRUE(ftp.start()) << ftp.error().toStdString();
    // The port is known only once the server has started, so the host parameter cannot be filled
    // in earlier.
    gPr4DesHostVr = QStringLiteral("127.0.0.1:%1").arg(ftp.port());
    gPr4DesLoginVr = QStringLiteral("vr");
    gPr4DesSenVr = QStringLiteral("segredo-vr");
    gPr4DesArqVr = pasta.filePath(QStringLiteral("ofertas_vivareal.xml"));
    feedEscreve(gPr4DesArqVr, "<ListingDataFeed/>\n");
    // This decoy already bears the name used on the server. The upload must read the file named by
    // the parameter, so "antigo" arriving there would mean the wrong source was taken.
    feedEscreve(pasta.filePath(QStringLiteral("vr_ofertas.xml")), "antigo");
    TfrmAtualizacaoVivareal janela;
    EXPECT_EQ(janela.objectName(), QStringLiteral("TfrmAtualizacaoVivareal"));
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Atualização de dados para o Viva Real"));
    janela.bbtEnviar->click();
    // The local name ofertas_vivareal.xml is dropped, and the content arrives as vr_ofertas.xml.
    // With gPr4DesDirVr left empty it is looked up without a folder.
    EXPECT_EQ(ftp.fileContents(QStringLiteral("vr_ofertas.xml")), QByteArray("<ListingDataFeed/>\n"));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("FTP executado com sucesso !!"));
}

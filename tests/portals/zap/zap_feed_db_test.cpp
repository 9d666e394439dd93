// The ZAP feed byte for byte against the golden files beside this test: a fixture tree
// and an ISO-8859-1 model, generated with and without clearing the output; the selection;
// the gauge; a run that fails at a property and leaves the previous feed as it was.

#include "support/builders.h"
#include "support/db_fixture.h"
#include "support/feed_files.h"
#include "support/recorder.h"

#include "core/nodes/node_classes.h"
#include "portals/zap/zap_feed.h"
#include "properties/tree/result_tree.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Returns the raw bytes, so encoding, line ends and indentation count in the comparison.
QByteArray zapGolden(const char *nome)
{
    return feedConteudo(QStringLiteral(ZORVAN_SOURCE_DIR "/tests/portals/zap/golden/") + QString::fromLatin1(nome));
}

// The empty Imoveis element is where the properties go. The encoding declared here is also that of
// the feed, so accented text has to be written as ISO-8859-1.
const QByteArray kModeloZap = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                              "<Carga xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
                              "  <Imoveis>\n  </Imoveis>\n</Carga>\n";

} // namespace

// Prepares a database, a tree and a model file that describe the same eight properties, of which
// six belong in the feed. Tests pass the tree and the parameters in p to the generator, then
// compare the bytes of the file at saida().
class ZapFeedDbTest : public FrozenClockDbTest
{
protected:
    void SetUp() override
    {
        FrozenClockDbTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        // Characteristics 10 to 12 belong to type 6, and just property 6 has quantities for them:
        // 2 bedrooms, 1 suite and 2 parking spaces. Photo 3 is the one not marked for display.
        execAll({
            "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES) VALUES (1, 'Quitinet')",
            "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES) VALUES (2, 'Sítio')",
            "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES) VALUES (3, 'Cobertura')",
            "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES) VALUES (4, 'Galpão')",
            "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES) VALUES (5, 'Loja/Salão')",
            "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES) VALUES (6, 'APARTAMENTO')",
            "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM) VALUES (1, 'Fortaleza')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (1, 'QUARTOS')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (2, 'SUITES')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (3, 'VAGA COBERTA')",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP) VALUES (10, 6, 1, 2)",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP) VALUES (11, 6, 2, 2)",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP) VALUES (12, 6, 3, 2)",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP) VALUES (13, 1, 1, 2)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_QTD) VALUES (1, 6, 10, 2)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_QTD) VALUES (2, 6, 11, 1)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_QTD) VALUES (3, 6, 12, 2)",
            "INSERT INTO TAB_IMI (IMI_ISN, IMO_ISN, IMI_NOM, IMI_NUM, IMI_TIP_DEST, IMI_TIP_EXIB) "
            "VALUES (1, 1, 'fachada.jpg', 1, 0, 1), (2, 1, 'sala.jpg', 2, 0, 1), (3, 1, 'oculta.jpg', 3, 0, 0)",
            "INSERT INTO TAB_IMI (IMI_ISN, IMO_ISN, IMI_NOM, IMI_NUM, IMI_TIP_DEST, IMI_TIP_EXIB) "
            "VALUES (4, 6, 'a.jpg', 1, 0, 1), (5, 6, 'b.jpg', 2, 1, 1)",
        });
        //   imóvel   tipo       fin  área    número  aluguel  status
        adiciona(1, 1, 1, "0", QStringLiteral("12"), "800", 3, 2);
        // Properties 1 to 6 vary what the feed has to cope with: a zero area, a number with a
        // letter, no number at all, one of seven digits, and rents with and without cents.
        adiciona(2, 2, 1, "5000", QStringLiteral("12A"), "1500", 2, 0);
        adiciona(3, 3, 1, "120", QString(), "3200.5", 4, 0);
        adiciona(4, 4, 2, "0", QStringLiteral("300"), "10000", 2, 0);
        adiciona(5, 5, 2, "35.5", QStringLiteral("7"), "2000", 2, 0);
        adiciona(6, 6, 1, "72.25", QStringLiteral("1234567"), "1234.56", 2, 0);
        adiciona(7, 6, 1, "50", QStringLiteral("1"), "900", 5, 0);   // rented
        adiciona(8, 6, 1, "50", QStringLiteral("1"), "0", 2, 0);     // no rent
        // Postcode, condominium fee and town are set in the database row alone. The tree node
        // built by adiciona() does not carry the first two.
        exec(QStringLiteral("UPDATE TAB_IMO SET IMO_NUM_CEP = 60000000, IMO_VAL_CDM = 350, LOC_ISN = 1 WHERE IMO_ISN = 6"));

        QFile modelo(pasta.filePath(QStringLiteral("modelo.xml")));
        ASSERT_TRUE(modelo.open(QIODevice::WriteOnly));
        modelo.write(kModeloZap);
        // Closing flushes the model to disk before a generator opens it by name.
        modelo.close();
        p.modelo = modelo.fileName();
        p.codigoCliente = QStringLiteral("4711");
        // These two are DSC_ISN keys of the rows inserted above, QUARTOS and SUITES. They tell the
        // generator which characteristics to count as bedrooms and suites.
        p.dscQuartos = 1;
        p.dscSuites = 2;
        p.somaSuites = true;
        p.linkFotos = QStringLiteral("http://fotos.exemplo/ver/[foto]/grande");
    }

    // Keeps the database row and the tree node of a property in step, so both must change
    // together. filhos is the number of plain child nodes to hang below it.
    void adiciona(int isn, int tim, int fin, const char *area, const QString &numero, const char *aluguel,
                  int status, int filhos)
    {
        rows().property(isn).type(tim).purpose(fin).status(status).rent(feedDinheiro(aluguel))
            .street(QStringLiteral("RUA %1").arg(isn)).set(QStringLiteral("IMO_DES_BAI"), QStringLiteral("CENTRO"));
        auto imovel = std::make_unique<clImovel>();
        imovel->Isn = isn;
        imovel->Tipo = tim;
        imovel->Finalidade = fin;
        imovel->Area = feedDinheiro(area);
        imovel->Numero = numero;
        imovel->ValorAluguel = feedDinheiro(aluguel);
        imovel->Status = status;
        imovel->Logradouro = QStringLiteral("RUA %1").arg(isn);
        imovel->Localidade = 1;
        // Property 6 carries the awkward texts: &, < and > need escaping in XML, and the euro sign
        // does not exist in ISO-8859-1.
        if (isn == 6) {
            imovel->Complemento = QStringLiteral("AP 101 & BL <B>");
            imovel->TextoDestaque = QStringLiteral("Ótimo, 2 € de taxa ");
            imovel->TextoDestaque2 = QStringLiteral("vista mar");
            imovel->DestaqueZap = 1;
        }
        auto *no = new QTreeWidgetItem(&arvore);
        // These children have no property object attached. They must not become elements of the
        // feed, yet they count towards the gauge's maximum.
        for (int i = 0; i < filhos; ++i)
            new QTreeWidgetItem(no, QStringList{QStringLiteral("grupo")});
        fgPenduraObjetoNo(no, std::move(imovel));
    }

    // The feed is written beside the model under a fixed name, so both share the temporary folder
    // and disappear with it.
    QString saida() const { return pasta.filePath(QStringLiteral("ImoveisZAP.xml")); }

    QTemporaryDir pasta;
    QTreeWidget arvore;
    ParametrosZap p;
};

TEST_F(ZapFeedDbTest, GeneratesTheGoldenFeedAndAppendsWithoutClearing)
{
    GeradorFeedZap gerador;
    QList<int> contagens;
    // Reports 0 before the first property and then the running total, hence seven calls for six
    // properties.
    gerador.Contador = [&](int n) { contagens << n; };
    ASSERT_TRUE(gerador.Gera(&arvore, p, true));
    // Eight nodes less property 7, which is rented, and property 8, whose rent is zero.
    EXPECT_EQ(gerador.Inclusoes(), 6);
    EXPECT_EQ(contagens, (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(feedConteudo(saida()), zapGolden("imoveis_zap_limpo.xml"));
    EXPECT_EQ(feedErroXml(feedConteudo(saida())), QString());
    EXPECT_TRUE(recorder->messages.empty());

    // Unticked: the output is reused, the placeholders of the first run stay one blank.
    ASSERT_TRUE(gerador.Gera(&arvore, p, false));
    EXPECT_EQ(feedConteudo(saida()), zapGolden("imoveis_zap_acumulado.xml"));
    EXPECT_EQ(feedErroXml(feedConteudo(saida())), QString());

    // Ticked again: one element per selected property.
    ASSERT_TRUE(gerador.Gera(&arvore, p, true));
    EXPECT_EQ(feedConteudo(saida()), zapGolden("imoveis_zap_limpo.xml"));
    EXPECT_EQ(feedErroXml(feedConteudo(saida())), QString());
}

TEST_F(ZapFeedDbTest, PhotoTemplateWithoutBracketsFollowsTheFileName)
{
    // Without a [foto] marker there is no place to insert the name, so the text is put after it:
    // "fachada.jpg" and "/fotos" give "fachada.jpg/fotos".
    p.linkFotos = QStringLiteral("/fotos");
    GeradorFeedZap gerador;
    ASSERT_TRUE(gerador.Gera(&arvore, p, true));
    const QByteArray feed = feedConteudo(saida());
    EXPECT_TRUE(feed.contains("<URLArquivo>fachada.jpg/fotos</URLArquivo>"));
    EXPECT_FALSE(feed.contains("oculta.jpg"));
}

TEST_F(ZapFeedDbTest, SkippedNodesLeaveTheCountAndTheGaugeEndsAtTheTopLevel)
{
    QTreeWidget so;
    for (int isn : {7, 8, 7}) {
        auto imovel = std::make_unique<clImovel>();
        imovel->Isn = isn;
        // Number 7 is skipped for its status 5. Number 8 has status 2 but no rent on its node, so
        // it is skipped as well.
        imovel->Status = isn == 7 ? 5 : 2;
        auto *no = new QTreeWidgetItem(&so);
        fgPenduraObjetoNo(no, std::move(imovel));
    }
    // Spreads seven children over the three nodes as 3, 2 and 2.
    for (int i = 0; i < 7; ++i)
        new QTreeWidgetItem(so.topLevelItem(i % 3));
    GeradorFeedZap gerador;
    int posicao = -1, maximo = -1;
    gerador.Progresso = [&](int pos, int max) { posicao = pos; maximo = max; };
    ASSERT_TRUE(gerador.Gera(&so, p, true));
    EXPECT_EQ(gerador.Inclusoes(), 0);
    EXPECT_EQ(posicao, 3);
    // The maximum counts the whole tree, 3 nodes plus 7 children, while the position advances once
    // per top-level node. Skipped nodes still move it, so it stops at 3 of 10.
    EXPECT_EQ(maximo, 10);
    EXPECT_EQ(feedConteudo(saida()), QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                                                "<Carga xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
                                                "  <Imoveis/>\n</Carga>\n"));
}

TEST_F(ZapFeedDbTest, AFailedRunLeavesThePreviousFeedByteIdentical)
{
    GeradorFeedZap gerador;
    ASSERT_TRUE(gerador.Gera(&arvore, p, true));
    const QByteArray antes = feedConteudo(saida());
    // Hiding the photo table makes the run break at property 1, the first with photos, after the
    // output has been started.
    exec(QStringLiteral("ALTER TABLE TAB_IMI RENAME TO TAB_IMI_FORA"));
    const bool ok = gerador.Gera(&arvore, p, true);
    // Restored before any check, since a failing ASSERT would leave the test with the table still
    // renamed.
    exec(QStringLiteral("ALTER TABLE TAB_IMI_FORA RENAME TO TAB_IMI"));
    EXPECT_FALSE(ok);
    EXPECT_EQ(feedConteudo(saida()), antes);
    // One error gives two boxes, the inner step first and then the property it belongs to.
    ASSERT_EQ(recorder->messages.size(), 2u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Erro atualizando foto do imóvel .. "));
    EXPECT_EQ(recorder->messages[1].text, QStringLiteral("Erro inserindo dados do imóvel 1"));
    EXPECT_EQ(recorder->messages[1].caption, QStringLiteral("Erro !!"));
    // Exactly the model and the earlier feed may remain. A third file would be a leftover of the
    // failed run. Both arms of the conditional are void, which lets it stand as a statement.
    QDir(pasta.path()).entryList(QDir::Files).size() == 2 ? void() : ADD_FAILURE() << "temporary file left";
}

TEST_F(ZapFeedDbTest, AMissingModelFailsWithItsBox)
{
    p.modelo = pasta.filePath(QStringLiteral("nao_existe.xml"));
    GeradorFeedZap gerador;
    EXPECT_FALSE(gerador.Gera(&arvore, p, true));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Arquivo modelo XML não existe no local parametrizado pelo sistema !!\n"
                                                         "O arquivo modelo ") + p.modelo + QStringLiteral(" não existe"));
    EXPECT_EQ(recorder->messages[0].caption, QStringLiteral("Atenção !!"));
    // The model is checked before anything is written, so no empty feed is left behind.
    EXPECT_FALSE(QFile::exists(saida()));
}

// The 1line feed byte for byte against the golden file beside this test (an ISO-8859-1
// model): the details with their reused items and kinds of value, the condominium fee and
// the photos; the window's upload of "dump.xml" and of the photos against a real FTP server.

#include "support/unreadable.h"
#include "support/builders.h"
#include "support/db_fixture.h"
#include "support/feed_files.h"
#include "support/ftp_server.h"
#include "support/recorder.h"

#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "portals/feeds/feed_generation.h"
#include "portals/oneline/oneline_feed.h"
#include "properties/tree/result_tree.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

// Generates the 1line feed from a small seeded database and a hand-built result tree, then sends
// it through the upload window to an FTP server run by the test. In the first fixture a property
// exists twice, as a database row and as a clImovel on a tree node, and the generator draws on
// both. The second fixture passes host, account and folders to the window through the global
// gPr5...1line strings. The window also relies on the photo list that fgFotosGeradasOneline
// reports, which is shared across the process, so a generation has to run before photos are sent.
class OnelineFeedDbTest : public FrozenClockDbTest
{
protected:
    // The base SetUp comes first, since the inserts need the database it prepares. A failed ASSERT
    // in SetUp makes the test framework skip the test body, so no test runs without its temporary
    // folder.
    void SetUp() override
    {
        FrozenClockDbTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        // A TAB_CAR row ties a descriptive to a property type, and its CAR_TIP goes with the
        // TAB_IMC column that holds the value: 1 with IMC_TIP_CON, 3 with DCA_ISN, 4 with IMC_DES,
        // 5 with IMC_VAL. So IMC row 1 gives property 2 the item "Nascente" through CAR 12.
        // Property 1 gets no TAB_IMC row at all, which covers a property without details.
        // Descriptive 4 has no 1line tag. The photo keys 7 and 8 differ from the property numbers,
        // so the two cannot be mixed up in an assertion.
        execAll({
            "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES) VALUES (1, 'Apartamento')",
            "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM) VALUES (1, 'Fortaleza')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES, DSC_DES_TAG_XML_1LINE) VALUES (1, 'PISCINA', 'a_piscina')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES, DSC_DES_TAG_XML_1LINE) VALUES (2, 'NASCENTE', 'b_posicao')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES, DSC_DES_TAG_XML_1LINE) VALUES (3, 'OBS', 'c_obs')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (4, 'CONDOMINIO')",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP) VALUES (11, 1, 1, 1)",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP) VALUES (12, 1, 2, 3)",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP) VALUES (13, 1, 3, 4)",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP, CAR_DES_UNI) VALUES (14, 1, 4, 5, 'R$')",
            "INSERT INTO TAB_DCA (DCA_ISN, CAR_ISN, DCA_DES) VALUES (1, 12, 'Nascente')",
            // 2: only the second tag has a value; 3: all three, the text one empty.
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, DCA_ISN) VALUES (1, 2, 12, 1)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_TIP_CON) VALUES (2, 3, 11, 1)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, DCA_ISN) VALUES (3, 3, 12, 1)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_DES) VALUES (4, 3, 13, '')",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_VAL) VALUES (5, 2, 14, 350)",
            "INSERT INTO TAB_IMI (IMI_ISN, IMO_ISN, IMI_NOM, IMI_DES, IMI_NUM, IMI_TIP_DEST, IMI_TIP_EXIB) "
            "VALUES (7, 1, 'Fachada.JPG', 'Fachada', 1, 0, 1), (8, 1, 'sala.jpg', 'Sala ampla', 2, 0, 1)",
        });
        // The calls set the order of the top-level tree items. The three rents cover a whole
        // number of four digits, one with a decimal part and one of three digits.
        adiciona(1, "1500");
        adiciona(2, "980.5");
        adiciona(3, "700");
        // Without a WHERE this reaches all the rows, so it has to come after the three properties
        // exist.
        exec(QStringLiteral("UPDATE TAB_IMO SET LOC_ISN = 1, IMO_DES_BAI = 'Meireles', IMO_NUM_CEP = 60000000"));
        // The fee of property 2 is the same 350 that its TAB_IMC row 5 holds for the descriptive
        // CONDOMINIO.
        exec(QStringLiteral("UPDATE TAB_IMO SET IMO_VAL_CDM = 350 WHERE IMO_ISN = 2"));
        // The model is the empty shell that the generator fills. Its declared encoding matters:
        // the accented texts of property 1 must come out as ISO-8859-1 bytes for the golden
        // comparison to hold.
        feedEscreve(pasta.filePath(QStringLiteral("xmlmodelo1line.xml")),
                    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<carga>\n  <imoveis>\n  </imoveis>\n</carga>\n");
        p.modelo = pasta.filePath(QStringLiteral("xmlmodelo1line.xml"));
        p.saida = pasta.filePath(QStringLiteral("dump.xml"));
    }

    // Writes the same property to the database and to the tree, with equal type, purpose, status
    // and rent. A change to one side needs the same change on the other, or the generator works
    // from two different properties. Property 1 alone carries the highlight flag and the texts;
    // "Sala, " ends in a comma and a space so that it reads on into "2 quartos".
    void adiciona(int isn, const char *aluguel)
    {
        rows().property(isn).type(1).purpose(1).status(2).rent(feedDinheiro(aluguel)).street(QStringLiteral("RUA %1").arg(isn));
        auto imovel = std::make_unique<clImovel>();
        imovel->Isn = isn;
        imovel->Tipo = 1;
        imovel->Finalidade = 1;
        imovel->ValorAluguel = feedDinheiro(aluguel);
        imovel->Status = 2;
        imovel->Localidade = 1;
        if (isn == 1) {
            imovel->DestaquePrimeiraPagina = 1;
            imovel->TextoDestaque = QStringLiteral("Próximo à praia");
            imovel->TextoDetalhe = QStringLiteral("Sala, ");
            imovel->TextoDetalhe2 = QStringLiteral("2 quartos");
        }
        // The move hands the object over and leaves the local pointer empty, so the fields are
        // filled before this line. The item belongs to the tree from its construction and is
        // deleted with it.
        fgPenduraObjetoNo(new QTreeWidgetItem(&arvore), std::move(imovel));
    }

    // The folder and what the test wrote in it are removed when the fixture is destroyed.
    QTemporaryDir pasta;
    QTreeWidget arvore;
    ParametrosOneline p;
};

TEST_F(OnelineFeedDbTest, GeneratesTheGoldenFeedAndKeepsThePhotosWritten)
{
    GeradorFeed gerador;
    ASSERT_TRUE(fgGeraFeedOneline(gerador, &arvore, p, true));
    // One inclusion for each call of adiciona in SetUp.
    EXPECT_EQ(gerador.Inclusoes(), 3);
    // The source folder macro must be a string literal, because it is joined to the rest of the
    // path at compile time. The comparison is by bytes, so a change in spacing, line ends or
    // encoding fails it as surely as a change in a value.
    EXPECT_EQ(feedConteudo(p.saida), feedConteudo(QStringLiteral(ZORVAN_SOURCE_DIR "/tests/portals/oneline/golden/dump.xml")));
    // An empty string means that the XML check found no error.
    EXPECT_EQ(feedErroXml(feedConteudo(p.saida)), QString());
    // Both photos belong to property 1 and are kept in the order of IMI_NUM. This is the list the
    // upload window works from later.
    EXPECT_EQ(fgFotosGeradasOneline(), (QList<int>{7, 8}));
    EXPECT_TRUE(recorder->messages.empty());
}

TEST_F(OnelineFeedDbTest, PastedControlCharactersGiveAWellFormedFeed)
{
    for (int i = 0; i < arvore.topLevelItemCount(); ++i) {
        // The pointer leads to the object held by the node, so the texts change in place and the
        // database rows stay as they were.
        clImovel *imovel = fgImovelNo(arvore.topLevelItem(i));
        imovel->TextoDestaque = feedTextoColado();
        imovel->TextoDetalhe = feedTextoColado();
        // Property 1 still holds "2 quartos" from SetUp. Left there, its texts would differ from
        // those of the other two and the count of three equal descriptions could not be relied on.
        imovel->TextoDetalhe2.clear();
    }
    GeradorFeed gerador;
    ASSERT_TRUE(fgGeraFeedOneline(gerador, &arvore, p, true));
    const QByteArray feed = feedConteudo(p.saida);
    EXPECT_EQ(feedErroXml(feed), QString()) << feed.toStdString();
    // The expected text is the pasted one as it should read back, turned into Latin-1 because the
    // model declares ISO-8859-1.
    const QByteArray descricao = "<descricao>" + feedTextoColadoLido().toLatin1() + "</descricao>";
    EXPECT_EQ(feed.count(descricao), 3) << feed.toStdString();
}

TEST_F(OnelineFeedDbTest, WithoutTaggedDescriptivesTheDetailsAreEmpty)
{
    // The tags go but the descriptives and the values of properties 2 and 3 stay, so the test
    // shows that the missing tag alone is enough to empty the details.
    exec(QStringLiteral("UPDATE TAB_DSC SET DSC_DES_TAG_XML_1LINE = NULL"));
    GeradorFeed gerador;
    ASSERT_TRUE(fgGeraFeedOneline(gerador, &arvore, p, true));
    const QByteArray feed = feedConteudo(p.saida);
    // The self-closed form is counted, so an opened and closed element with nothing inside would
    // not match.
    EXPECT_EQ(feed.count("<detalhes/>"), 3);
}

// Fixture for the upload window. The window takes no arguments: it finds the server through
// globals, the feed in the work folder and the photos in the folder named by TAB_PRM, so SetUp has
// to fill all three before a test builds the window.
class OnelineWindowDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        ftp.addAccount({QStringLiteral("um"), QStringLiteral("segredo-um")});
        // The server has to be running before the host string is built, since that string carries
        // the port it listens on.
        ASSERT_TRUE(ftp.start()) << ftp.error().toStdString();
        ftp.makeDir(QStringLiteral("xml"));
        ftp.makeDir(QStringLiteral("xml/img"));
        gPr5DesHost1line = QStringLiteral("127.0.0.1:%1").arg(ftp.port());
        gPr5DesUsu1line = QStringLiteral("um");
        gPr5DesSen1line = QStringLiteral("segredo-um");
        gPr5DesDirXml1line = QStringLiteral("xml");
        // The photo folder is given relative to the XML folder: "xml" and "img" make the files
        // arrive in xml/img.
        gPr5DesDirImg1line = QStringLiteral("img");
        QDir().mkpath(workDir());
        // A small feed lies ready for tests that do not generate one. The tests that call the
        // generator write over this same path.
        feedEscreve(workDir() + QStringLiteral("dump.xml"), "<carga><imoveis/></carga>\n");
        // The photo folder is the temporary folder itself, so a test puts its pictures straight
        // into pasta.
        rows().row(QStringLiteral("TAB_PRM")).set(QStringLiteral("PRM_ISN"), 1).set(QStringLiteral("PRM_DES_DIR_IMG"), pasta.path()).insert();
    }
    // The globals outlive the fixture; left filled, they would point a later test at a server that
    // no longer listens.
    void TearDown() override
    {
        gPr5DesHost1line.clear();
        gPr5DesUsu1line.clear();
        gPr5DesSen1line.clear();
        gPr5DesDirXml1line.clear();
        gPr5DesDirImg1line.clear();
        DbTest::TearDown();
    }
    // Splits the message box of the window into lines. An empty memo still gives a list of one
    // empty string, so first() and last() can be called on the result.
    QStringList memo(const TfrmAtualizacao1line &janela) const
    {
        return janela.memMsg->toPlainText().split(QLatin1Char('\n'));
    }

    QTemporaryDir pasta;
    FtpServer ftp;
};

TEST_F(OnelineWindowDbTest, ComponentsByName)
{
    TfrmAtualizacao1line janela;
    EXPECT_EQ(janela.objectName(), QStringLiteral("TfrmAtualizacao1line"));
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Atualização de dados para o 1line"));
    // The box starts unticked, so sending photos has to be asked for; the tests below tick it
    // before they click.
    EXPECT_FALSE(janela.findChild<QCheckBox *>(QStringLiteral("ckbEnviarFotos"))->isChecked());
    EXPECT_EQ(janela.findChild<QCheckBox *>(QStringLiteral("ckbEnviarFotos"))->text(), QStringLiteral("Enviar fotos"));
    EXPECT_TRUE(janela.findChild<QPlainTextEdit *>(QStringLiteral("memMsg"))->isReadOnly());
}

TEST_F(OnelineWindowDbTest, SendsTheFeedAndOnlyThePhotosThatFit)
{
    // The photos a generation wrote: one of 307,200 bytes, one of 307,201 and one whose
    // remote copy has another size and a name in another case.
    execAll({
        "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES) VALUES (1, 'Casa')",
        "INSERT INTO TAB_IMI (IMI_ISN, IMO_ISN, IMI_NOM, IMI_NUM, IMI_TIP_DEST, IMI_TIP_EXIB) "
        "VALUES (1, 1, 'cabe.jpg', 1, 0, 1), (2, 1, 'grande.jpg', 2, 0, 1), (3, 1, 'Troca.JPG', 3, 0, 1)",
    });
    rows().property(1).type(1).purpose(1).status(2).rent(feedDinheiro("900"));
    // The limit is 307,200 bytes, or 300 times 1024, and it is inclusive: a file of exactly that
    // size goes and one byte more is refused.
    feedEscreve(pasta.filePath(QStringLiteral("cabe.jpg")), QByteArray(307200, 'a'));
    feedEscreve(pasta.filePath(QStringLiteral("grande.jpg")), QByteArray(307201, 'b'));
    feedEscreve(pasta.filePath(QStringLiteral("Troca.JPG")), "novo");
    // The remote copy has 14 bytes against the 4 of the local "novo", and its name differs in
    // case, so the local file has to be stored under its own spelling.
    ftp.putFile(QStringLiteral("xml/img/troca.jpg"), "antigo e maior");
    QDir(workDir()).mkpath(QStringLiteral("."));
    feedEscreve(pasta.filePath(QStringLiteral("xmlmodelo1line.xml")), "<carga><imoveis/></carga>\n");
    QTreeWidget arvore;
    auto imovel = std::make_unique<clImovel>();
    imovel->Isn = 1;
    imovel->Tipo = 1;
    imovel->Status = 2;
    imovel->ValorAluguel = feedDinheiro("900");
    fgPenduraObjetoNo(new QTreeWidgetItem(&arvore), std::move(imovel));
    ParametrosOneline p;
    p.modelo = pasta.filePath(QStringLiteral("xmlmodelo1line.xml"));
    // The output is the work folder's dump.xml, the very file that the window sends.
    p.saida = workDir() + QStringLiteral("dump.xml");
    GeradorFeed gerador;
    // This call records the photos of property 1. Without it the window would work from the list
    // of whichever generation ran before.
    ASSERT_TRUE(fgGeraFeedOneline(gerador, &arvore, p, true));

    TfrmAtualizacao1line janela;
    janela.ckbEnviarFotos->setChecked(true);
    // The click returns after the whole transfer, so the server can be read on the next line
    // without waiting.
    janela.bbtEnviar->click();
    EXPECT_EQ(ftp.fileContents(QStringLiteral("xml/dump.xml")), feedConteudo(p.saida));
    EXPECT_EQ(ftp.fileContents(QStringLiteral("xml/img/cabe.jpg")).size(), 307200);
    EXPECT_TRUE(ftp.fileContents(QStringLiteral("xml/img/grande.jpg")).isEmpty());
    EXPECT_EQ(ftp.fileContents(QStringLiteral("xml/img/Troca.JPG")), QByteArray("novo"));
    EXPECT_FALSE(ftp.commands().contains(QStringLiteral("ALLO")));
    const QStringList linhas = memo(janela);
    EXPECT_EQ(linhas.first(), QStringLiteral("arquivo dump.xml enviado com sucesso .."));
    // The first count is taken before the sizes are checked and the last one after: 3 photos
    // announced, "grande.jpg" refused, 2 sent.
    EXPECT_TRUE(linhas.contains(QStringLiteral("Enviando 3 imagens ..")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Arquivo grande.jpg Não enviado por excesso de tamanho")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Enviadas 2 de 3 imagens ..")));
    EXPECT_EQ(linhas.last(), QStringLiteral("Processamento finalizado.."));
    // The course of the upload is told in the memo, and no message box is shown.
    EXPECT_TRUE(recorder->messages.empty());
}

// Photos that cannot go: a missing file, a symbolic link that leads out of the photo folder,
// a file that cannot be read and one too large each give their memo line, and nothing of
// them reaches the server; a link that stays inside the folder is sent as the photo it
// names.
TEST_F(OnelineWindowDbTest, PhotosThatCannotGoAreSaidAndNothingOfThemIsSent)
{
    // Six photos of one property, each with its own condition, so a memo line can be traced to one
    // cause. Two of them, boa.jpg and atalho.jpg, are expected to go.
    execAll({
        "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES) VALUES (1, 'Casa')",
        "INSERT INTO TAB_IMI (IMI_ISN, IMO_ISN, IMI_NOM, IMI_NUM, IMI_TIP_DEST, IMI_TIP_EXIB) "
        "VALUES (1, 1, 'boa.jpg', 1, 0, 1), (2, 1, 'falta.jpg', 2, 0, 1), (3, 1, 'fora.jpg', 3, 0, 1), "
        "(4, 1, 'fechada.jpg', 4, 0, 1), (5, 1, 'enorme.jpg', 5, 0, 1), (6, 1, 'atalho.jpg', 6, 0, 1)",
    });
    rows().property(1).type(1).purpose(1).status(2).rent(feedDinheiro("900"));
    QTemporaryDir outra;
    feedEscreve(outra.filePath(QStringLiteral("segredo.jpg")), "segredo de fora");
    feedEscreve(pasta.filePath(QStringLiteral("boa.jpg")), "boa");
    // The link has a name inside the photo folder and a target outside it. A check of the name
    // alone would accept it, so the window has to look at where the link leads.
    ASSERT_TRUE(QFile::link(outra.filePath(QStringLiteral("segredo.jpg")), pasta.filePath(QStringLiteral("fora.jpg"))));
    feedEscreve(pasta.filePath(QStringLiteral("fechada.jpg")), "fechada");
    {
        // The size is 2 to the power 32, which becomes 0 when cut to 32 bits and would then pass
        // the size limit. Q_INT64_C keeps the multiplication in 64 bits. The block closes the file
        // before the window reads it.
        QFile enorme(pasta.filePath(QStringLiteral("enorme.jpg")));
        ASSERT_TRUE(enorme.open(QIODevice::WriteOnly));
        ASSERT_TRUE(enorme.resize(Q_INT64_C(4) * 1024 * 1024 * 1024));   // sparse: no room taken
    }
    // The target is relative, so it is resolved from the folder that holds the link and stays
    // inside it.
    ASSERT_TRUE(QFile::link(QStringLiteral("boa.jpg"), pasta.filePath(QStringLiteral("atalho.jpg"))));
    feedEscreve(pasta.filePath(QStringLiteral("xmlmodelo1line.xml")), "<carga><imoveis/></carga>\n");
    QTreeWidget arvore;
    auto imovel = std::make_unique<clImovel>();
    imovel->Isn = 1;
    imovel->Tipo = 1;
    imovel->Status = 2;
    imovel->ValorAluguel = feedDinheiro("900");
    fgPenduraObjetoNo(new QTreeWidgetItem(&arvore), std::move(imovel));
    ParametrosOneline p;
    p.modelo = pasta.filePath(QStringLiteral("xmlmodelo1line.xml"));
    p.saida = workDir() + QStringLiteral("dump.xml");
    GeradorFeed gerador;
    ASSERT_TRUE(fgGeraFeedOneline(gerador, &arvore, p, true));

    TfrmAtualizacao1line janela;
    janela.ckbEnviarFotos->setChecked(true);
    {
        // The guard covers just the click, so the file is unreadable during the send and the guard
        // is gone before the assertions.
        Unreadable fechada(pasta.filePath(QStringLiteral("fechada.jpg")));
        janela.bbtEnviar->click();
    }
    EXPECT_EQ(ftp.fileContents(QStringLiteral("xml/dump.xml")), feedConteudo(p.saida));
    QStringList remotas = ftp.list(QStringLiteral("xml/img"));
    // Sorted because the order of a listing is not part of the test. Comparing the whole list also
    // catches an empty or partial file left by a refused photo.
    remotas.sort();
    EXPECT_EQ(remotas, (QStringList{QStringLiteral("atalho.jpg"), QStringLiteral("boa.jpg")}));
    EXPECT_EQ(ftp.fileContents(QStringLiteral("xml/img/boa.jpg")), QByteArray("boa"));
    // The content is that of the file the link leads to, stored under the name of the link.
    EXPECT_EQ(ftp.fileContents(QStringLiteral("xml/img/atalho.jpg")), QByteArray("boa"));
    const QStringList linhas = memo(janela);
    EXPECT_TRUE(linhas.contains(QStringLiteral("Arquivo falta.jpg não enviado: não está na pasta de imagens")))
        << linhas.join(u'\n').toStdString();
    // A link that leads out gets the same words as a missing file.
    EXPECT_TRUE(linhas.contains(QStringLiteral("Arquivo fora.jpg não enviado: não está na pasta de imagens")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Arquivo enorme.jpg Não enviado por excesso de tamanho")));
    bool fechadaDita = false;
    // What follows the colon is the reason for the failed read, so only the fixed beginning of the
    // line is compared.
    for (const QString &l : linhas)
        fechadaDita = fechadaDita || l.startsWith(QStringLiteral("Arquivo fechada.jpg não enviado: "));
    EXPECT_TRUE(fechadaDita) << linhas.join(u'\n').toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral("Enviadas 2 de 6 imagens ..")));
    EXPECT_EQ(linhas.last(), QStringLiteral("Processamento finalizado.."));
}

TEST_F(OnelineWindowDbTest, PhotosBeforeAnyGenerationSendNone)
{
    // A generation over an empty tree leaves no photo to send.
    QTreeWidget vazia;
    ParametrosOneline p;
    p.modelo = pasta.filePath(QStringLiteral("xmlmodelo1line.xml"));
    feedEscreve(p.modelo, "<carga><imoveis/></carga>\n");
    p.saida = workDir() + QStringLiteral("dump.xml");
    GeradorFeed gerador;
    // An empty tree is still a successful generation.
    ASSERT_TRUE(fgGeraFeedOneline(gerador, &vazia, p, true));
    // The new generation replaces the list instead of adding to it; otherwise photos from an
    // earlier test in the same process would still be here.
    ASSERT_TRUE(fgFotosGeradasOneline().isEmpty());
    TfrmAtualizacao1line janela;
    janela.ckbEnviarFotos->setChecked(true);
    janela.bbtEnviar->click();
    // The feed goes even when there is no photo to follow it.
    EXPECT_FALSE(ftp.fileContents(QStringLiteral("xml/dump.xml")).isEmpty());
    const QStringList linhas = memo(janela);
    EXPECT_TRUE(linhas.contains(QStringLiteral("Enviando 0 imagens ..")));
    EXPECT_EQ(linhas.last(), QStringLiteral("Processamento finalizado.."));
}

TEST_F(OnelineWindowDbTest, AMissingDumpGivesItsBox)
{
    // Takes away the feed that SetUp left in the work folder.
    QFile::remove(workDir() + QStringLiteral("dump.xml"));
    TfrmAtualizacao1line janela;
    janela.bbtEnviar->click();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Arquivo DUMP.XML a ser enviado não encontrado .."));
    // The file is looked for before the connection is made, so the server sees no login.
    EXPECT_EQ(ftp.logins(), 0);
}

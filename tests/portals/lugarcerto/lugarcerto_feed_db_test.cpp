// The LugarCerto feed byte for byte against the golden file beside this test (an
// ISO-8859-1 model): the publication period, the advertiser, the site's fields, the
// features text and at most ten photo pairs; the window's publication fields; the upload of
// the photos the feed names and of the feed against a real FTP server.

#include "support/unreadable.h"
#include "support/builders.h"
#include "support/db_fixture.h"
#include "support/feed_files.h"
#include "support/ftp_server.h"
#include "support/recorder.h"

#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "core/services/portal_characteristics.h"
#include "portals/feeds/feed_generation.h"
#include "portals/lugarcerto/lugarcerto_feed.h"
#include "properties/tree/result_tree.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

class LugarCertoFeedDbTest : public FrozenClockDbTest
{
protected:
    void SetUp() override
    {
        FrozenClockDbTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        fgCarregaCaracsLugarCerto();
        execAll({
            "INSERT INTO TAB_FIN (FIN_ISN, FIN_DES) VALUES (1, 'RESIDENCIAL'), (2, 'Residencial')",
            "INSERT INTO TAB_TID (TID_ISN, TID_DES) VALUES (5, 'Apartamentos')",
            "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES, TID_ISN) VALUES (1, 'Apartamento', 5)",
            "INSERT INTO TAB_EST (EST_ISN, EST_NOM, EST_SIG) VALUES (1, 'Ceará', 'CE')",
            "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN) VALUES (1, 'Fortaleza', 1)",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (1, 'QUARTOS')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (2, 'IDADE')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES, DSC_DES_TAG_XML_DN) VALUES (3, 'CHURRASQUEIRA', 'im_churrasqueira')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES, DSC_DES_TAG_XML_DN) VALUES (4, 'DESPENSA', 'im_despensa')",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP) VALUES (10, 1, 1, 2), (11, 1, 2, 2), "
            "(12, 1, 3, 1), (13, 1, 4, 1)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_QTD, IMC_TIP_CON) VALUES (1, 1, 10, 3, NULL), "
            "(2, 1, 11, 5, NULL), (3, 1, 12, NULL, 1), (4, 1, 13, NULL, 1)",
        });
        // Twelve photos of property 1: the highlighted one (mark 1) after the others.
        for (int i = 1; i <= 12; ++i)
            rows().row(QStringLiteral("TAB_IMI")).set(QStringLiteral("IMI_ISN"), 100 + i).set(QStringLiteral("IMO_ISN"), 1)
                .set(QStringLiteral("IMI_NOM"), QStringLiteral("f%1.jpg").arg(i)).set(QStringLiteral("IMI_DES"), QStringLiteral("Foto %1").arg(i))
                .set(QStringLiteral("IMI_NUM"), i).set(QStringLiteral("IMI_TIP_DEST"), i == 1 ? 1 : 0)
                .set(QStringLiteral("IMI_TIP_EXIB"), 1).insert();
        rows().person(1).name(QStringLiteral("IMOBILIÁRIA EXEMPLO")).street(QStringLiteral("RUA DA AGÊNCIA"));
        gIsnEmpresa = 1;
        gNomeAdministradora = QStringLiteral("Imobiliária Exemplo");
        gCnpjEmpresa = QStringLiteral("12.345.678/0001-90");
        gMailEmpresa = QStringLiteral("contato@exemplo.com");
        adiciona(1, 1);
        adiciona(2, 2);
        exec(QStringLiteral("UPDATE TAB_IMO SET LOC_ISN = 1, IMO_DES_BAI = 'Aldeota', IMO_VAL_ARE = 72.5"));
        feedEscreve(pasta.filePath(QStringLiteral("xmlPadraoLG.xml")),
                    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Anuncios>\n</Anuncios>\n");
        p.modelo = pasta.filePath(QStringLiteral("xmlPadraoLG.xml"));
        p.contrato = QStringLiteral("CT9");
        p.saida = pasta.filePath(QStringLiteral("CT9.xml"));
        p.dscQuartos = 1;
        p.dscIdade = 2;
        pub.inicio = QDate(2024, 3, 15);
        pub.dias = 30;
        pub.fim = QDate(2024, 4, 14);
    }
    void TearDown() override
    {
        gIsnEmpresa = 0;
        gNomeAdministradora.clear();
        gCnpjEmpresa.clear();
        gMailEmpresa.clear();
        FrozenClockDbTest::TearDown();
    }

    void adiciona(int isn, int fin)
    {
        rows().property(isn).type(1).purpose(fin).status(2).rent(*Currency::parse(QStringLiteral("1500")))
            .street(QStringLiteral("RUA %1").arg(isn));
        auto imovel = std::make_unique<clImovel>();
        imovel->Isn = isn;
        imovel->Tipo = 1;
        imovel->Finalidade = fin;
        imovel->Status = 2;
        imovel->ValorAluguel = *Currency::parse(QStringLiteral("1500"));
        imovel->TextoDetalhe = QStringLiteral("Sala & cozinha");
        fgPenduraObjetoNo(new QTreeWidgetItem(&arvore), std::move(imovel));
    }

    QTemporaryDir pasta;
    QTreeWidget arvore;
    ParametrosLugarCerto p;
    PublicacaoLugarCerto pub;
};

TEST_F(LugarCertoFeedDbTest, GeneratesTheGoldenFeedWithTenPairsAtMost)
{
    GeradorFeed gerador;
    ASSERT_TRUE(fgGeraFeedLugarCerto(gerador, &arvore, p, pub, true));
    EXPECT_EQ(feedConteudo(p.saida), feedConteudo(QStringLiteral(ZORVAN_SOURCE_DIR "/tests/portals/lugarcerto/golden/CT9.xml")));
    EXPECT_EQ(feedErroXml(feedConteudo(p.saida)), QString());
    const QList<FotoLugarCerto> pares = fgFotosGeradasLugarCerto();
    ASSERT_EQ(pares.size(), 10);
    // Ascending highlight mark, then number: the highlighted photo comes last of the twelve.
    EXPECT_EQ(pares.first().imiIsn, 102);
    EXPECT_EQ(pares.last().imiIsn, 111);
    EXPECT_EQ(pares.last().numero, 10);
    EXPECT_TRUE(recorder->messages.empty());
}

TEST(LugarCertoNamesTest, PhotoNamesAndFeatures)
{
    EXPECT_EQ(fgNomeFotoLugarCerto(QStringLiteral("12345678000190"), 42, 3), QStringLiteral("12345678000190_000042_3.jpg"));
}

class LugarCertoWindowDbTest : public LugarCertoFeedDbTest
{
};

TEST_F(LugarCertoWindowDbTest, ComponentsAndPublicationFields)
{
    TfrmDadosGeracaoArqXMLDN janela;
    EXPECT_EQ(janela.objectName(), QStringLiteral("TfrmDadosGeracaoArqXMLDN"));
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Atualização de dados CLASSIF. DOS DIÁRIOS"));
    EXPECT_EQ(janela.findChild<QPushButton *>(QStringLiteral("bbtFtp"))->text(), QStringLiteral("Enviar dados"));
    EXPECT_FALSE(janela.findChild<QPushButton *>(QStringLiteral("bbtFtp"))->isEnabled());
    EXPECT_EQ(janela.findChild<QTabWidget *>(QStringLiteral("nbAss"))->count(), 2);
    EXPECT_FALSE(janela.medDatFimPub->isEnabled());

    // The end date follows the start date when that field is left.
    janela.medQtdDias->setText(QStringLiteral("30"));
    janela.medDatIniPub->setText(QStringLiteral("15/03/2024"));
    janela.medDatIniPubExit();
    EXPECT_EQ(janela.medDatFimPub->text(), QStringLiteral("14/04/2024"));
    janela.medQtdDias->setText(QStringLiteral("10"));
    EXPECT_EQ(janela.medDatFimPub->text(), QStringLiteral("14/04/2024"));

    // The checks in their order.
    janela.medQtdDias->clear();
    EXPECT_FALSE(janela.ValidaDadosPublicacao());
    janela.medQtdDias->setText(QStringLiteral("10"));
    janela.medDatIniPub->clear();
    EXPECT_FALSE(janela.ValidaDadosPublicacao());
    ASSERT_EQ(recorder->messages.size(), 2u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Informe a quantidade de dias para publicação"));
    EXPECT_EQ(recorder->messages[1].text, QStringLiteral("Informe a data inicial de publicação"));
    EXPECT_EQ(recorder->messages[1].caption, QStringLiteral("Atenção !!"));
}

TEST_F(LugarCertoWindowDbTest, SendsThePhotosTheFeedNamesThenTheFeed)
{
    // The generation names ten pairs of property 1.
    GeradorFeed gerador;
    ASSERT_TRUE(fgGeraFeedLugarCerto(gerador, &arvore, p, pub, true));
    QTemporaryDir fotos;
    rows().row(QStringLiteral("TAB_PRM")).set(QStringLiteral("PRM_ISN"), 1).set(QStringLiteral("PRM_DES_DIR_IMG"), fotos.path()).insert();
    for (int i = 1; i <= 12; ++i)
        if (i != 5)   // the fifth photo's file is missing
            feedEscreve(fotos.filePath(QStringLiteral("f%1.jpg").arg(i)), QByteArray(100 + i, 'x'));
    FtpServer ftp;
    ftp.addAccount({QStringLiteral("lg"), QStringLiteral("segredo-lg")});
    ASSERT_TRUE(ftp.start()) << ftp.error().toStdString();
    ftp.makeDir(QStringLiteral("dados"));
    // Pair 1 (f2.jpg) already there with its size, pair 2 (f3.jpg) with another size.
    ftp.putFile(QStringLiteral("dados/12345678000190_000001_1.JPG"), QByteArray(102, 'x'));
    ftp.putFile(QStringLiteral("dados/12345678000190_000001_2.jpg"), "antigo");
    gPr3DesHostFtpLg = QStringLiteral("127.0.0.1:%1").arg(ftp.port());
    gPr3DesLoginFtpLg = QStringLiteral("lg");
    gPr3DesSenhaFtpLg = QStringLiteral("segredo-lg");
    gPr3DesDirWebDadosLg = QStringLiteral("dados");
    gPr3DesNumCtrDn = QStringLiteral("CT9");
    gPr3DesDirModXmlLg = pasta.filePath(QStringLiteral("xmlPadraoLG.xml"));

    TfrmDadosGeracaoArqXMLDN janela;
    janela.bbtEnviar->setEnabled(true);
    janela.bbtEnviar->click();

    gPr3DesHostFtpLg.clear();
    gPr3DesLoginFtpLg.clear();
    gPr3DesSenhaFtpLg.clear();
    gPr3DesDirWebDadosLg.clear();
    gPr3DesNumCtrDn.clear();
    gPr3DesDirModXmlLg.clear();

    EXPECT_EQ(ftp.fileContents(QStringLiteral("dados/CT9.xml")), feedConteudo(p.saida));
    // Pair 1 was there with its size in another case: not sent again.
    EXPECT_TRUE(ftp.fileContents(QStringLiteral("dados/12345678000190_000001_1.jpg")).isEmpty());
    EXPECT_EQ(ftp.fileContents(QStringLiteral("dados/12345678000190_000001_1.JPG")), QByteArray(102, 'x'));
    EXPECT_EQ(ftp.fileContents(QStringLiteral("dados/12345678000190_000001_2.jpg")), QByteArray(103, 'x'));
    // Pair 4 names f5.jpg, whose file is missing: nothing takes its name and pair 5 still
    // carries f6.jpg.
    EXPECT_TRUE(ftp.fileContents(QStringLiteral("dados/12345678000190_000001_4.jpg")).isEmpty());
    EXPECT_EQ(ftp.fileContents(QStringLiteral("dados/12345678000190_000001_5.jpg")), QByteArray(106, 'x'));
    EXPECT_EQ(ftp.fileContents(QStringLiteral("dados/12345678000190_000001_10.jpg")), QByteArray(111, 'x'));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("FTP executado com sucesso !!"));
    EXPECT_EQ(recorder->messages[0].caption, QStringLiteral("Processamento finalizado !!"));
    EXPECT_TRUE(janela.memMsg->toPlainText().startsWith(QStringLiteral("Mudança de pasta OK .. ")));
}

// Photos that cannot go: a missing file, a symbolic link that leads out of the photo folder
// and a file that cannot be read each give their memo line, and nothing of them reaches the
// server; a link that stays inside the folder is sent as the photo it names.
TEST_F(LugarCertoWindowDbTest, PhotosThatCannotGoAreSaidAndNothingOfThemIsSent)
{
    GeradorFeed gerador;
    ASSERT_TRUE(fgGeraFeedLugarCerto(gerador, &arvore, p, pub, true));
    QTemporaryDir fotos;
    QTemporaryDir outra;
    rows().row(QStringLiteral("TAB_PRM")).set(QStringLiteral("PRM_ISN"), 1).set(QStringLiteral("PRM_DES_DIR_IMG"), fotos.path()).insert();
    // The pairs carry f2.jpg .. f11.jpg: f2 missing, f3 a link out, f4 unreadable, f5 a link
    // inside to f6; the others plain files.
    feedEscreve(outra.filePath(QStringLiteral("segredo.jpg")), "segredo de fora");
    for (int i = 6; i <= 12; ++i)
        feedEscreve(fotos.filePath(QStringLiteral("f%1.jpg").arg(i)), QByteArray(100 + i, 'x'));
    ASSERT_TRUE(QFile::link(outra.filePath(QStringLiteral("segredo.jpg")), fotos.filePath(QStringLiteral("f3.jpg"))));
    feedEscreve(fotos.filePath(QStringLiteral("f4.jpg")), "fechada");
    ASSERT_TRUE(QFile::link(QStringLiteral("f6.jpg"), fotos.filePath(QStringLiteral("f5.jpg"))));
    FtpServer ftp;
    ftp.addAccount({QStringLiteral("lg"), QStringLiteral("segredo-lg")});
    ASSERT_TRUE(ftp.start()) << ftp.error().toStdString();
    ftp.makeDir(QStringLiteral("dados"));
    gPr3DesHostFtpLg = QStringLiteral("127.0.0.1:%1").arg(ftp.port());
    gPr3DesLoginFtpLg = QStringLiteral("lg");
    gPr3DesSenhaFtpLg = QStringLiteral("segredo-lg");
    gPr3DesDirWebDadosLg = QStringLiteral("dados");
    gPr3DesNumCtrDn = QStringLiteral("CT9");
    gPr3DesDirModXmlLg = pasta.filePath(QStringLiteral("xmlPadraoLG.xml"));

    TfrmDadosGeracaoArqXMLDN janela;
    janela.bbtEnviar->setEnabled(true);
    {
        Unreadable fechada(fotos.filePath(QStringLiteral("f4.jpg")));
        janela.bbtEnviar->click();
    }

    gPr3DesHostFtpLg.clear();
    gPr3DesLoginFtpLg.clear();
    gPr3DesSenhaFtpLg.clear();
    gPr3DesDirWebDadosLg.clear();
    gPr3DesNumCtrDn.clear();
    gPr3DesDirModXmlLg.clear();

    EXPECT_EQ(ftp.fileContents(QStringLiteral("dados/CT9.xml")), feedConteudo(p.saida));
    // Pairs 4 (f5, with f6's bytes) to 10 (f11) go under their own numbers; nothing else is
    // in the folder: no photo of outside, no piece of the unreadable one.
    QStringList esperadas{QStringLiteral("CT9.xml")};
    for (int n = 4; n <= 10; ++n)
        esperadas << QStringLiteral("12345678000190_000001_%1.jpg").arg(n);
    esperadas.sort();
    EXPECT_EQ(ftp.list(QStringLiteral("dados")), esperadas);
    EXPECT_EQ(ftp.fileContents(QStringLiteral("dados/12345678000190_000001_4.jpg")), QByteArray(106, 'x'));
    EXPECT_EQ(ftp.fileContents(QStringLiteral("dados/12345678000190_000001_10.jpg")), QByteArray(111, 'x'));
    const QString texto = janela.memMsg->toPlainText();
    EXPECT_TRUE(texto.contains(QStringLiteral("Arquivo f2.jpg não enviado: não está na pasta de imagens"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Arquivo f3.jpg não enviado: não está na pasta de imagens")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Arquivo f4.jpg não enviado: ")));
}

// The export files of a result tree, byte for byte against the golden files beside this
// test, and the common frame: a cancel or an error leaves the path as it was.

#include "support/builders.h"
#include "support/db_fixture.h"
#include "support/recorder.h"

#include "core/dialogs/progress_dialog.h"
#include "core/nodes/node_classes.h"
#include "core/services/session.h"
#include "properties/exports/export_files.h"
#include "properties/tree/result_tree.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Builds a tree of two contrasting properties with their database rows, runs the exporters on it
// and compares the written bytes with the stored copies. Other cases look at single lines and at
// what remains after a cancel, a path that cannot be written and an empty tree. A finished export
// records an event in TAB_EVE, so the cancelled and failed runs also check that none was added.
// The helpers on top turn text into money and read whole files.
Currency dinheiro(const char *texto)
{
    return *Currency::parse(QString::fromLatin1(texto));
}

// A file that cannot be opened reads as a marker text, so a failed comparison tells a missing file
// from an empty one.
QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
}

// The path starts at the source folder fixed at build time, so the test can run from any working
// directory.
QByteArray golden(const char *nome)
{
    return conteudo(QStringLiteral(ZORVAN_SOURCE_DIR "/tests/properties/exports/golden/") + QString::fromLatin1(nome));
}

} // namespace

class ExportFilesDbTest : public FrozenClockDbTest
{
protected:
    void SetUp() override
    {
        FrozenClockDbTest::SetUp();
        gPesIsnUsuario = 7;
        // Property 1: owned through administration contract 9, rent 1.234,50, area 85,5,
        // a highlight and detail texts with ";", a quote and a line break, two photos on
        // the web and one off it. Property 2: no owner, no highlight, no photos.
        rows().person(41).name(QStringLiteral("ANA PROPRIETÁRIA"));
        rows().adminContract(9).set(QStringLiteral("CTA_DES"), QStringLiteral("ADM-9"));
        exec(QStringLiteral("INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (1, 9, 41, 100)"));
        rows().property(1).street(QStringLiteral("DAS FLORES")).rent(dinheiro("1234.50")).adminContract(9)
            .set(QStringLiteral("IMO_NUM_END"), QStringLiteral("12")).set(QStringLiteral("IMO_VAL_ARE"), dinheiro("85.5"))
            .set(QStringLiteral("IMO_DES_BAI"), QStringLiteral("CENTRO"));
        rows().property(2).street(QStringLiteral("BRASIL")).rent(dinheiro("900"))
            .set(QStringLiteral("IMO_NUM_END"), QStringLiteral("7"));
        // The numbers run against the keys: SALA has 1 and FACHADA has 2, so sorting by key would
        // give the wrong order. IMI_TIP_EXIB 0 keeps the third photo out, and IMI_TIP_DEST becomes
        // the 0 or 1 in the exported photo line.
        execAll({"INSERT INTO TAB_IMI (IMI_ISN, IMO_ISN, IMI_NOM, IMI_DES, IMI_NUM, IMI_TIP_DEST, IMI_TIP_EXIB) "
                 "VALUES (1, 1, 'FACHADA.JPG', 'Fachada \"nova\"', 2, 1, 1), (2, 1, 'SALA.JPG', 'Sala', 1, 0, 1), "
                 "(3, 1, 'OCULTA.JPG', 'Oculta', 3, 0, 0)"});

        // The exporters draw on both sources: the texts come from this object, while the owner and
        // the photos are found in the tables through Isn.
        auto um = std::make_unique<clImovel>();
        um->Isn = 1;
        um->TipoImovel = QStringLiteral("APARTAMENTO");
        um->TipoImovelAbreviado = QStringLiteral("APTO");
        um->Bairro = QStringLiteral("CENTRO");
        um->ValorAluguel = dinheiro("1234.50");
        um->TextoDestaque = QStringLiteral("ÓTIMO");
        // The line break at the end is dropped when the CSV joins this text to TextoDetalhe2, so
        // "quartos" is followed directly by vaga.
        um->TextoDetalhe = QStringLiteral("Sala ampla; 2 \"quartos\"\r\n");
        um->TextoDetalhe2 = QStringLiteral("vaga;sol");
        um->Destaque = 1;
        fgPenduraObjetoNo(new QTreeWidgetItem(&arvore), std::move(um));
        auto dois = std::make_unique<clImovel>();
        dois->Isn = 2;
        dois->TipoImovel = QStringLiteral("CASA");
        dois->ValorAluguel = dinheiro("900");
        dois->TextoDetalhe = QStringLiteral("Casa térrea");
        // Set on this property only, so the IPTU column can be checked both filled and blank.
        dois->InscricaoIptu = QStringLiteral("123-4");
        fgPenduraObjetoNo(new QTreeWidgetItem(&arvore), std::move(dois));
    }
    void TearDown() override
    {
        fgFechaBarraProgresso();
        gPesIsnUsuario = 0;
        FrozenClockDbTest::TearDown();
    }

    QTreeWidget arvore;
    QTemporaryDir pasta;
};

TEST_F(ExportFilesDbTest, EachFileMatchesItsGoldenFile)
{
    struct Caso
    {
        const char *nome;
        // The exporters share one signature, a tree and a path, so the table can hold them as
        // plain function pointers.
        bool (*gera)(const QTreeWidget *, const QString &);
        const char *arquivo;       // the file written, in the chosen folder
    };
    const Caso casos[] = {
        {"excel_simplificado.txt", GeraArquivoExcelSimplificadoEm, "excel_simplificado.txt"},
        {"excel.txt", GeraArquivoExcelEm, "excel.txt"},
        {"iptu.txt", GeraArquivoIptuEm, "iptu.txt"},
        {"velmaro.csv", GeraArquivoCsvEm, "velmaro.csv"},
    };
    RecorderSink recorder;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString escolhido = pasta.filePath(QString::fromLatin1(c.nome));
        ASSERT_TRUE(c.gera(&arvore, escolhido));
        // Read by the name actually written, since the CSV exporter keeps only the chosen folder
        // and sets its own file name.
        const QByteArray escrito = conteudo(pasta.filePath(QString::fromLatin1(c.arquivo)));
        // With this variable set, the run replaces the golden files by its own output, and the
        // comparison below then reads back those same bytes. It belongs to an intended change of
        // format. The file closes at the end of the block, before golden() opens it.
        if (qEnvironmentVariableIsSet("ZORVAN_WRITE_GOLDEN")) {
            QFile g(QStringLiteral(ZORVAN_SOURCE_DIR "/tests/properties/exports/golden/") + QString::fromLatin1(c.nome));
            ASSERT_TRUE(g.open(QIODevice::WriteOnly));
            g.write(escrito);
        }
        EXPECT_EQ(escrito, golden(c.nome));
    }
    EXPECT_TRUE(recorder.empty());
    // One event 50007 per file.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_EVE WHERE TVE_ISN = 50007")), QStringLiteral("4"));
}

TEST_F(ExportFilesDbTest, TheDocumentedEdgesOfTheLines)
{
    // Follows the order of the tree: index 0 is property 1 and index 1 is property 2.
    const QList<clImovel *> imoveis = fgImoveisArvore(&arvore);
    // Without an owner the simplified file pads 60 blanks.
    EXPECT_EQ(fgLinhaExcelSimplificado(*imoveis[1]).section(u';', 2, 2), QString(60, u' '));
    // Rent 1.234,50 reads 1.234.50 and area 85,5 reads 85.5 in the CSV.
    const QString csv = fgLinhaCsv(*imoveis[0]);
    EXPECT_TRUE(csv.startsWith(QStringLiteral("1,")));
    EXPECT_TRUE(csv.contains(QStringLiteral(",85.5,85.5,")));
    EXPECT_TRUE(csv.contains(QStringLiteral(",1.234.50,")));
    // An embedded quote is doubled.
    EXPECT_TRUE(csv.contains(QStringLiteral("\"Sala ampla; 2 \"\"quartos\"\"vaga;sol\"")));
    // Without a highlight text, TEXTO_DETALHE is " " although there is a detail text.
    EXPECT_EQ(fgLinhaExcel(*imoveis[1]).section(u';', 13), QStringLiteral(" "));
    // section counts from 0, so 12 is the thirteenth field. Property 1 has no IPTU number and gets
    // a single blank there.
    EXPECT_EQ(fgLinhaExcel(*imoveis[1]).section(u';', 12, 12), QStringLiteral("123-4"));
    EXPECT_EQ(fgLinhaExcel(*imoveis[0]).section(u';', 12, 12), QStringLiteral(" "));
    // Photos on the web only, in their order; none for property 2.
    EXPECT_EQ(GravaFotosCsv(1), (QStringList{QStringLiteral("4,001,\"sala.jpg\",0,\"Sala\""),
                                             QStringLiteral("4,002,\"fachada.jpg\",1,\"Fachada \"\"nova\"\"\"")}));
    EXPECT_TRUE(GravaFotosCsv(2).isEmpty());
    // The name chosen by the user is dropped and only its folder counts.
    EXPECT_EQ(fgCaminhoArquivoCsv(QStringLiteral("/tmp/x/qualquer.txt")), QStringLiteral("/tmp/x/velmaro.csv"));
}

TEST_F(ExportFilesDbTest, ACancelLeavesTheExistingFileAndNoSuccess)
{
    RecorderSink recorder;
    const QString caminho = pasta.filePath(QStringLiteral("excel.txt"));
    {
        // The block closes the old file before the export starts on the same path.
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ANTIGO\r\n");
    }
    // The flag is raised from the event loop, so it arrives while the export is already running
    // and handling events, as a click on the progress bar would.
    QTimer::singleShot(0, [] { gCancelouBarraProgresso = true; });
    EXPECT_FALSE(GeraArquivoExcelEm(&arvore, caminho));
    EXPECT_EQ(conteudo(caminho), QByteArray("ANTIGO\r\n"));
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.last().text, QStringLiteral("Geração do arquivo cancelada. Nenhum arquivo foi gravado."));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_EVE")), QStringLiteral("0"));
    // The old file is the only one in the folder, so no partly written file stays beside it.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("excel.txt")});
}

TEST_F(ExportFilesDbTest, AnErrorLeavesNoFileAndTellsTheUser)
{
    RecorderSink recorder;
    // The folder "falta" is never created, so the file cannot be opened for writing.
    EXPECT_FALSE(GeraArquivoIptuEm(&arvore, pasta.filePath(QStringLiteral("falta/iptu.txt"))));
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("falta/iptu.txt"))));
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.last().icon, ui::Icon::Error);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_EVE")), QStringLiteral("0"));
}

TEST_F(ExportFilesDbTest, AnEmptyTreeWritesNothingAndAsksNothing)
{
    RecorderSink recorder;
    QTreeWidget vazia;
    // Called without a path, unlike the other cases. An empty tree counts as success and returns
    // before anything is asked, which also keeps the test from waiting on a dialog.
    EXPECT_TRUE(GeraArquivoExcel(&vazia));
    EXPECT_TRUE(recorder.empty());
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
}

// The photo routines on a real images folder: numbering, stored names, the copy before the
// row, the highlight rule and the changes that keep or replace the file.

#include "photos_fixture.h"

#include "platform/files/path_map.h"
#include "properties/photos/photos.h"

namespace {

// Exercises adding, changing, highlighting and deleting a property's photos against a real folder
// and the TAB_IMI table, checking after each step that file, row and in-memory object agree. The
// helper here builds the input for an add or a change, with fixed date and remark, so a test
// states just the source path and, where it matters, the description. Adding returns the photo
// object that the later change, toggle and delete calls work on. The failure cases compare folder
// and table with their earlier state, since a refused operation must leave both as they were.
DadosFotoImovel dados(const QString &origem, const QString &descricao = QStringLiteral("Fachada"))
{
    DadosFotoImovel d;
    d.origem = origem;
    d.descricao = descricao;
    d.data = QDate(2026, 3, 1).startOfDay();
    d.observacao = QStringLiteral("Vista da rua");
    return d;
}

} // namespace

// Property 123 with photo 4 gives "000123" and "04", hence i00012304.jpg. The extension is what
// follows the last dot, so Planta.Baixa.Bmp yields bmp, and a source without a dot gets a name
// without one.
TEST(PhotoNameTest, KeyInSixDigitsNumberInTwoAndTheSourceExtensionInLowerCase)
{
    const struct
    {
        int imo;
        int num;
        const char *origem;
        const char *nome;
    } casos[] = {
        {7, 1, "/fotos/Frente.JPEG", "i00000701.jpeg"},
        {123, 4, "/Fotos/Casa.JPG", "i00012304.jpg"},
        {123456, 12, "/x/Planta.Baixa.Bmp", "i12345612.bmp"},
        {5, 3, "/x/SEM_EXTENSAO", "i00000503"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(fgNomeFotoImovel(c.imo, c.num, QString::fromUtf8(c.origem)), QString::fromUtf8(c.nome)) << c.origem;
}

TEST_F(PhotosDbTest, TheFirstPhotoOfProperty7FromFrenteJpegIsNumberOneInAFolderWithCapitals)
{
    const QString arquivo = fonte(QStringLiteral("Frente.JPEG"));
    auto foto = fgIncluiFotoImovel(7, pasta, dados(arquivo));
    ASSERT_TRUE(foto);
    EXPECT_EQ(foto->IMI_NUM, 1);
    EXPECT_EQ(foto->NomeArquivo, QStringLiteral("i00000701.jpeg"));
    // The description is stored in capitals while the remark keeps its case. A new photo starts as
    // shown on the web (1) and not highlighted (0).
    EXPECT_EQ(rowsText(QStringLiteral("SELECT IMI_ISN, IMO_ISN, IMI_NUM, IMI_NOM, IMI_DES, IMI_TIP_EXIB, IMI_TIP_DEST, "
                                      "IMI_OBS FROM TAB_IMI")),
              QStringLiteral("1,7,1,i00000701.jpeg,FACHADA,1,0,Vista da rua"));
    EXPECT_EQ(conteudo(naPasta(QStringLiteral("i00000701.jpeg"))), conteudo(arquivo));
    // The source keeps its own name and case.
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_TRUE(recorder->messages.empty()) << mensagens().join(u'\n').toStdString();
}

TEST_F(PhotosDbTest, AfterPhotosOneAndThreeTheNextIsFour)
{
    execAll({"INSERT INTO TAB_IMI (IMI_ISN, IMO_ISN, IMI_NUM, IMI_NOM) VALUES (1, 7, 1, 'i00000701.jpg'), "
             "(2, 7, 3, 'i00000703.jpg'), (3, 8, 9, 'i00000809.jpg')"});
    // The next number is the highest of the property plus one: 1 and 3 give 4, and the gap at 2 is
    // not filled. Photo 9 belongs to property 8 and has no influence.
    EXPECT_EQ(fgProximoNumeroFotoImovel(7), 4);
    // A property without photos starts at 1.
    EXPECT_EQ(fgProximoNumeroFotoImovel(9), 1);
    auto foto = fgIncluiFotoImovel(7, pasta, dados(fonte(QStringLiteral("Sala.jpg"))));
    ASSERT_TRUE(foto);
    EXPECT_EQ(foto->IMI_NUM, 4);
    // The row key also comes out as 4, but for another reason: keys 1 to 3 are taken across all
    // properties, whereas IMI_NUM counts within one.
    EXPECT_EQ(foto->IMI_ISN, 4);
    EXPECT_EQ(scalar(QStringLiteral("SELECT IMI_NOM FROM TAB_IMI WHERE IMI_ISN = 4")), QStringLiteral("i00000704.jpg"));
}

TEST_F(PhotosDbTest, AMissingFolderOrAFailedCopyStoresNothingAndSaysSo)
{
    // No folder.
    EXPECT_FALSE(fgIncluiFotoImovel(7, QDir(pasta).filePath(QStringLiteral("falta")), dados(fonte(QStringLiteral("a.jpg")))));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].caption, QStringLiteral("Atenção !!"));
    EXPECT_EQ(recorder->messages[0].text, fgMensagemPastaImagens());
    EXPECT_TRUE(recorder->messages[0].text.startsWith(
        QStringLiteral("Pasta para gravação das imagens não existe. Abra a tela de parâmetros do sistema e \n")));
    // A Windows folder the path map does not place: its reason follows the message.
    const QString semMapa = QStringLiteral("\\\\SERVIDOR_SEM_MAPA\\imagens");
    const files::LocalPath local = files::localFolder(QStringLiteral("PRM_DES_DIR_IMG"), semMapa);
    // Guards the premise of the case: if the path map could place this folder, the refusal below
    // would have no mapping error to report.
    ASSERT_FALSE(local.ok());
    recorder->messages.clear();
    EXPECT_FALSE(fgIncluiFotoImovel(7, semMapa, dados(fonte(QStringLiteral("a.jpg")))));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, fgMensagemPastaImagens() + QLatin1Char('\n') + local.error);
    // Cleared so that the next two failures land at known positions: the missing folder at index 0
    // and the failed copy at index 1.
    recorder->messages.clear();
    EXPECT_FALSE(fgIncluiFotoImovel(7, QDir(pasta).filePath(QStringLiteral("falta")), dados(fonte(QStringLiteral("a.jpg")))));
    // A source that is not there: the copy fails, no row.
    EXPECT_FALSE(fgIncluiFotoImovel(7, pasta, dados(QDir(origem).filePath(QStringLiteral("sumiu.jpg")))));
    ASSERT_EQ(recorder->messages.size(), 2u);
    EXPECT_EQ(recorder->messages[1].caption, QStringLiteral("Erro !!"));
    EXPECT_TRUE(recorder->messages[1].text.contains(QStringLiteral("sumiu.jpg")));
    // Covers all four refused adds above: none left a row, and the next check shows that none left
    // a file.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_IMI")), QStringLiteral("0"));
    EXPECT_TRUE(QDir(pasta).entryList(QDir::Files).isEmpty());
}

TEST_F(PhotosDbTest, OneHighlightPerPropertyClearingTheFirstLetsTheSecondBeMarked)
{
    auto primeira = fgIncluiFotoImovel(7, pasta, dados(fonte(QStringLiteral("1.jpg"))));
    auto segunda = fgIncluiFotoImovel(7, pasta, dados(fonte(QStringLiteral("2.jpg"))));
    auto outra = fgIncluiFotoImovel(8, pasta, dados(fonte(QStringLiteral("3.jpg"))));
    // Fatal, since all three objects are dereferenced below.
    ASSERT_TRUE(primeira && segunda && outra);
    EXPECT_TRUE(primeira->AlternaDestaque());
    EXPECT_TRUE(outra->AlternaDestaque());   // another property has its own highlight
    // The refusal comes back as false with a warning, and the object's own flag stays unset, so
    // memory and table don't drift apart.
    EXPECT_FALSE(segunda->AlternaDestaque());
    EXPECT_FALSE(segunda->Destaque);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Somente uma imagem por imóvel pode ser configurada como destaque!!"));
    EXPECT_EQ(recorder->messages[0].caption, QStringLiteral("Atenção !!"));
    EXPECT_EQ(rowsText(QStringLiteral("SELECT IMI_ISN, IMI_TIP_DEST FROM TAB_IMI ORDER BY IMI_ISN")),
              QStringLiteral("1,1;2,0;3,1"));

    // The same call clears a highlight that is set. Once the first photo's mark is gone, the
    // second one can take it.
    EXPECT_TRUE(primeira->AlternaDestaque());
    EXPECT_FALSE(primeira->Destaque);
    EXPECT_TRUE(segunda->AlternaDestaque());
    EXPECT_TRUE(segunda->Destaque);
    EXPECT_EQ(rowsText(QStringLiteral("SELECT IMI_ISN, IMI_TIP_DEST FROM TAB_IMI ORDER BY IMI_ISN")),
              QStringLiteral("1,0;2,1;3,1"));
}

TEST_F(PhotosDbTest, AHighlightOnAPhotoNotShownOnTheWebIsRefused)
{
    auto foto = fgIncluiFotoImovel(7, pasta, dados(fonte(QStringLiteral("1.jpg"))));
    ASSERT_TRUE(foto);
    // Photos are added as shown, so this first toggle takes the photo off the web, in the object
    // and in the row.
    EXPECT_TRUE(foto->AlternaExibicao());
    EXPECT_FALSE(foto->Exibir);
    EXPECT_EQ(scalar(QStringLiteral("SELECT IMI_TIP_EXIB FROM TAB_IMI")), QStringLiteral("0"));
    EXPECT_FALSE(foto->AlternaDestaque());
    EXPECT_FALSE(foto->Destaque);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Coluna \"Exibir\" deve ter valor igual a \"Sim\""));
    EXPECT_EQ(scalar(QStringLiteral("SELECT IMI_TIP_DEST FROM TAB_IMI")), QStringLiteral("0"));
    // Toggling again restores the web display, and the refused highlight in between has not
    // disturbed it.
    EXPECT_TRUE(foto->AlternaExibicao());
    EXPECT_EQ(scalar(QStringLiteral("SELECT IMI_TIP_EXIB FROM TAB_IMI")), QStringLiteral("1"));
}

TEST_F(PhotosDbTest, AChangeWithoutANewFileKeepsTheFileAndTheNumber)
{
    const QString arquivo = fonte(QStringLiteral("Frente.JPEG"));
    auto foto = fgIncluiFotoImovel(7, pasta, dados(arquivo));
    ASSERT_TRUE(foto);
    const QByteArray antes = conteudo(naPasta(QStringLiteral("i00000701.jpeg")));
    // The source given is the stored file itself, as when a photo is edited without choosing
    // another one. The false flag below means no copy is made, so the file is not copied onto
    // itself.
    DadosFotoImovel novos = dados(naPasta(QStringLiteral("i00000701.jpeg")), QStringLiteral("Fachada nova"));
    // An invalid date is stored as null, which clears the date the photo was added with.
    novos.data = QDateTime();
    novos.observacao = QStringLiteral("Reformada");
    ASSERT_TRUE(fgAlteraFotoImovel(*foto, pasta, false, novos));
    EXPECT_EQ(foto->IMI_NUM, 1);
    EXPECT_EQ(foto->NomeArquivo, QStringLiteral("i00000701.jpeg"));
    EXPECT_EQ(rowsText(QStringLiteral("SELECT IMI_NUM, IMI_NOM, IMI_DES, IMI_DAT, IMI_OBS FROM TAB_IMI")),
              QStringLiteral("1,i00000701.jpeg,FACHADA NOVA,null,Reformada"));
    EXPECT_EQ(conteudo(naPasta(QStringLiteral("i00000701.jpeg"))), antes);
}

TEST_F(PhotosDbTest, ANewFileIsCopiedBeforeTheRowAndTheOldFileGoesOnlyWhenItsNameChanged)
{
    auto foto = fgIncluiFotoImovel(7, pasta, dados(fonte(QStringLiteral("Frente.JPEG"), 0, Qt::red)));
    ASSERT_TRUE(foto);
    // Same extension: the stored file is replaced in place.
    const QString azul = fonte(QStringLiteral("Azul.jpeg"), 0, Qt::blue);
    // Azul.jpeg maps to the stored name i00000701.jpeg again, because property, number and
    // extension are unchanged. There is no old file to remove here; deleting by the old name would
    // take away the new picture.
    ASSERT_TRUE(fgAlteraFotoImovel(*foto, pasta, true, dados(azul)));
    EXPECT_EQ(conteudo(naPasta(QStringLiteral("i00000701.jpeg"))), conteudo(azul));
    // Another extension: the new name, the old file removed after the row names the new one.
    const QString bmp = fonte(QStringLiteral("Planta.BMP"), 5000);
    // The bmp extension changes the stored name while the number stays 1, so this time the jpeg is
    // left over and has to go.
    ASSERT_TRUE(fgAlteraFotoImovel(*foto, pasta, true, dados(bmp)));
    EXPECT_EQ(foto->NomeArquivo, QStringLiteral("i00000701.bmp"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT IMI_NOM FROM TAB_IMI")), QStringLiteral("i00000701.bmp"));
    // Listing the whole folder shows both that the new file is there and that the jpeg is gone.
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{QStringLiteral("i00000701.bmp")});
}

TEST_F(PhotosDbTest, AChangeWhoseCopyFailsKeepsTheOldFileAndTheRow)
{
    const QString arquivo = fonte(QStringLiteral("Frente.JPEG"));
    auto foto = fgIncluiFotoImovel(7, pasta, dados(arquivo));
    ASSERT_TRUE(foto);
    // Snapshot of the row, compared again after both failed changes.
    const QString linha = rowsText(QStringLiteral("SELECT IMI_NUM, IMI_NOM, IMI_DES, IMI_OBS FROM TAB_IMI"));
    // The new source is gone by the time of the copy.
    EXPECT_FALSE(fgAlteraFotoImovel(*foto, pasta, true, dados(QDir(origem).filePath(QStringLiteral("Nova.png")),
                                                                 QStringLiteral("outra"))));
    // The images folder is missing.
    const QString removida = pasta + QStringLiteral(" (fora)");
    EXPECT_FALSE(fgAlteraFotoImovel(*foto, removida, true, dados(fonte(QStringLiteral("Nova.png")), QStringLiteral("outra"))));
    // One message for each failure; the last is the folder message, as the missing folder was
    // tried second.
    EXPECT_EQ(recorder->messages.size(), 2u);
    EXPECT_EQ(recorder->messages.back().text, fgMensagemPastaImagens());
    EXPECT_EQ(rowsText(QStringLiteral("SELECT IMI_NUM, IMI_NOM, IMI_DES, IMI_OBS FROM TAB_IMI")), linha);
    EXPECT_EQ(foto->NomeArquivo, QStringLiteral("i00000701.jpeg"));
    // The object must keep its old values too: had it taken "outra" before the copy failed, it
    // would no longer match the row.
    EXPECT_EQ(foto->Descricao, QStringLiteral("FACHADA"));
    EXPECT_EQ(conteudo(naPasta(QStringLiteral("i00000701.jpeg"))), conteudo(arquivo));
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{QStringLiteral("i00000701.jpeg")});
}

TEST_F(PhotosDbTest, DeletingRemovesTheRowAndThenTheFile)
{
    auto foto = fgIncluiFotoImovel(7, pasta, dados(fonte(QStringLiteral("Frente.jpg"))));
    ASSERT_TRUE(foto);
    // The folder is passed in because the row holds a bare file name, not a path.
    ASSERT_TRUE(fgExcluiFotoImovel(*foto, pasta));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_IMI")), QStringLiteral("0"));
    EXPECT_TRUE(QDir(pasta).entryList(QDir::Files).isEmpty());
}

TEST_F(PhotosDbTest, AStoredNameThatWouldLeaveTheFolderGivesNoPath)
{
    // A stored name containing a separator is refused, whether it climbs out of the folder or goes
    // into a subfolder. Qt treats null and empty strings as equal, so this accepts either as "no
    // path".
    EXPECT_EQ(fgCaminhoFotoImovel(pasta, QStringLiteral("../x.jpg")), QString());
    EXPECT_EQ(fgCaminhoFotoImovel(pasta, QStringLiteral("a/b.jpg")), QString());
    EXPECT_EQ(fgCaminhoFotoImovel(pasta, QStringLiteral("i00000701.jpg")), naPasta(QStringLiteral("i00000701.jpg")));
}

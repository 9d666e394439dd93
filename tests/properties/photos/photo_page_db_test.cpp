// The photos page offscreen: the list and its columns, a new photo through the dialog,
// several at once, the change, the delete with its right and question, the header
// switches; the photo dialog's checks; the photo report laid out and printed to PDF.

#include "photos_fixture.h"

#include "core/services/server_date.h"
#include "platform/report/report.h"
#include "platform/ui/mask_edit.h"
#include "properties/photos/photo_dialog.h"
#include "properties/photos/photo_page.h"
#include "properties/photos/photo_report.h"
#include "properties/photos/photos.h"

#include <QHeaderView>
#include <QTest>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Reads columns 0 to 4 of one list row into a list of strings, so that a test compares the whole
// row at once and a failure prints it complete. The order is description, date, shown on the web,
// highlight, file name. The item is dereferenced unchecked, so the tests assert the row count
// before they call it.
QStringList linha(const QTreeWidgetItem *item)
{
    QStringList r;
    for (int c = 0; c < 5; ++c)
        r << item->text(c);
    return r;
}

} // namespace

// Puts a page on top of the photo fixture. The page needs the folder that the base SetUp makes, so
// it is built after it and destroyed before the base TearDown. Tests that open the photo dialog on
// its own use PhotosDbTest directly and need no page.
class PhotoPageDbTest : public PhotosDbTest
{
protected:
    void SetUp() override
    {
        PhotosDbTest::SetUp();
        pagina = std::make_unique<TPaginaImagensImovel>();
        // The same folder is passed to fgIncluiFotoImovel by the tests, so the page finds the
        // files of photos that were stored without it.
        pagina->DiretorioImagens = pasta;
    }
    void TearDown() override
    {
        // The explicit reset matters: left to the destructor, the page would outlive the base
        // TearDown, because GoogleTest destroys the fixture object only after TearDown has
        // returned.
        pagina.reset();
        PhotosDbTest::TearDown();
    }
    // The dialog answers with these values (nothing typed: cancelled).
    void responde(const QString &arquivo, const QString &descricao, const QString &data = QString(),
                  const QString &obs = QString())
    {
        // The texts are captured by copy because the page calls this later, when the arguments of
        // responde are gone. It returns true in every case, so the page goes on as after a
        // confirmed dialog; an empty arquivo only means that the file proposed by the dialog is
        // kept.
        pagina->ExecutaDialogo = [=, this](TFrmparametrosdaImagemImovel &d) {
            d.show();   // activation fills the path
            // Recorded before any value is entered, so the entry holds what the dialog proposes by
            // itself: operation, path and date, joined by bars.
            dialogos << d.lbOperacao->text() + QLatin1Char('|') + d.Caminho + QLatin1Char('|') + d.medData->text();
            if (!arquivo.isEmpty())
                d.EscolheArquivo(arquivo);
            d.EdDescricao->setText(descricao);
            // Null and empty differ here: a null text leaves the dialog's own date alone, while a
            // blank mask such as "  /  /    " is not null and overwrites it.
            if (!data.isNull())
                d.medData->setText(data);
            if (!obs.isNull())
                d.mObs->setPlainText(obs);
            return true;
        };
    }
    std::unique_ptr<TPaginaImagensImovel> pagina;
    QStringList dialogos;
};

TEST_F(PhotoPageDbTest, TheListShowsTheFiveColumnsAndSelectsTheFirstPhoto)
{
    ASSERT_TRUE(fgIncluiFotoImovel(7, pasta, {fonte(QStringLiteral("b.jpg")), QStringLiteral("sala"),
                                              QDate(2026, 2, 3).startOfDay(), QStringLiteral("Ampla")}));
    ASSERT_TRUE(fgIncluiFotoImovel(7, pasta, {fonte(QStringLiteral("a.jpg")), QStringLiteral("quarto"), {}, {}}));
    // The highlight is set straight in the table before the page loads, so the two rows differ in
    // column 3: "Sim" for the first, "Não" for the second.
    execAll({"UPDATE TAB_IMI SET IMI_TIP_DEST = 1 WHERE IMI_ISN = 1"});
    EXPECT_FALSE(pagina->BT_EDT->isEnabled());
    pagina->CarregaImagens(7);
    ASSERT_EQ(pagina->LsvListaImagens->topLevelItemCount(), 2);
    EXPECT_EQ(pagina->LsvListaImagens->headerItem()->text(0), QStringLiteral("Descrição da imagem"));
    // The description was given as "sala" and comes back in capitals. In the stored name
    // i00000701.jpg the digits end with the property key 7 followed by the photo number 01; the
    // second photo gets 02.
    EXPECT_EQ(linha(pagina->LsvListaImagens->topLevelItem(0)),
              (QStringList{QStringLiteral("SALA"), QStringLiteral("03/02/2026"), QStringLiteral("Sim"),
                           QStringLiteral("Sim"), QStringLiteral("i00000701.jpg")}));
    // A photo without a date shows a single space in the date column, not an empty text.
    EXPECT_EQ(linha(pagina->LsvListaImagens->topLevelItem(1)),
              (QStringList{QStringLiteral("QUARTO"), QStringLiteral(" "), QStringLiteral("Sim"), QStringLiteral("Não"),
                           QStringLiteral("i00000702.jpg")}));
    EXPECT_EQ(pagina->FotoSelecionada()->IMI_ISN, 1);
    EXPECT_FALSE(pagina->imgImovel->imagem().isNull());
    EXPECT_EQ(pagina->memObsImagem->toPlainText(), QStringLiteral("Ampla"));
    EXPECT_TRUE(pagina->BT_EDT->isEnabled() && pagina->BT_EXC->isEnabled() && pagina->BT_IMP->isEnabled());
    EXPECT_EQ(pagina->BT_NOV->toolTip(), QStringLiteral("Novo (F3)"));
}

TEST_F(PhotoPageDbTest, AMissingFileIsReportedAndTheListStays)
{
    ASSERT_TRUE(fgIncluiFotoImovel(7, pasta, {fonte(QStringLiteral("a.jpg")), QStringLiteral("sala"), {}, {}}));
    // Only the file goes; the row in TAB_IMI stays. That is why the list must still hold one photo
    // at the end although its picture cannot be loaded.
    QFile::remove(naPasta(QStringLiteral("i00000701.jpg")));
    pagina->CarregaImagens(7);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Arquivo inexistente .. ") + naPasta(QStringLiteral("i00000701.jpg")));
    // Loading the list and showing the photo report the missing file with different texts, so the
    // first message is checked by index and the later one with back().
    EXPECT_FALSE(pagina->MostraFoto());
    EXPECT_EQ(recorder->messages.back().text, QStringLiteral("Arquivo \"") + naPasta(QStringLiteral("i00000701.jpg"))
                                                  + QStringLiteral("\" não existe no caminho especificado !!"));
    EXPECT_EQ(recorder->messages.back().caption, QStringLiteral("Erro !!"));
    EXPECT_EQ(pagina->LsvListaImagens->topLevelItemCount(), 1);
}

TEST_F(PhotoPageDbTest, ANewPhotoThroughTheDialogIsStoredListedAndSelected)
{
    pagina->CarregaImagens(7);
    // The expected date is asked from the server, not from the local clock, to match the date the
    // dialog proposes for a new photo.
    const QString hoje = fgPegaDataServidor().toString(QStringLiteral("dd/MM/yyyy"));
    // The date argument is a null text, so the date of the dialog stays and ends up in the list.
    // The capital extension checks that the stored name gets a lower-case one: Frente.JPEG becomes
    // i00000701.jpeg.
    responde(fonte(QStringLiteral("Frente.JPEG")), QStringLiteral("fachada"), QString(), QStringLiteral("Obs"));
    pagina->BT_NOV->click();
    ASSERT_EQ(dialogos.size(), 1);
    // The two bars side by side mean that the first dialog proposes no path.
    EXPECT_EQ(dialogos[0], QStringLiteral("INCLUSÃO DE FOTO||") + hoje);
    ASSERT_EQ(pagina->LsvListaImagens->topLevelItemCount(), 1);
    // Taking currentItem instead of the first row checks the selection as well as the contents.
    EXPECT_EQ(linha(pagina->LsvListaImagens->currentItem()),
              (QStringList{QStringLiteral("FACHADA"), hoje, QStringLiteral("Sim"),
                           QStringLiteral("Não"), QStringLiteral("i00000701.jpeg")}));
    EXPECT_EQ(rowsText(QStringLiteral("SELECT IMI_NUM, IMI_NOM, IMI_DES, IMI_OBS FROM TAB_IMI")),
              QStringLiteral("1,i00000701.jpeg,FACHADA,Obs"));
    EXPECT_EQ(pagina->memObsImagem->toPlainText(), QStringLiteral("Obs"));
    // The next dialog starts from the last file chosen; a blank date stores none.
    responde(QString(), QStringLiteral("de novo"), QStringLiteral("  /  /    "));
    pagina->pmniNovo->trigger();
    // Only the start is compared, which leaves out the date that follows the path.
    EXPECT_TRUE(dialogos[1].startsWith(QStringLiteral("INCLUSÃO DE FOTO|") + QDir(origem).filePath(QStringLiteral("Frente.JPEG"))));
    // No file was chosen this time, so the proposed Frente.JPEG is stored again as a second file
    // with number 2. The blank mask ends as a null date, which rowsText writes as "null".
    EXPECT_EQ(rowsText(QStringLiteral("SELECT IMI_NUM, IMI_NOM, IMI_DAT FROM TAB_IMI WHERE IMI_ISN = 2")),
              QStringLiteral("2,i00000702.jpeg,null"));
}

TEST_F(PhotoPageDbTest, WithoutTheRightNoPhotoIsAddedOrDeleted)
{
    ASSERT_TRUE(fgIncluiFotoImovel(7, pasta, {fonte(QStringLiteral("a.jpg")), QStringLiteral("sala"), {}, {}}));
    pagina->CarregaImagens(7);
    // Person 3 is the fixture's user with both type flags at 0. The change comes after the list
    // was loaded, so it is the clicks that meet the missing right.
    gPesIsnUsuario = 3;
    // The answer is prepared although no dialog may open: if one did, it would leave an entry in
    // dialogos and the check below would fail.
    responde(fonte(QStringLiteral("b.jpg")), QStringLiteral("x"));
    pagina->BT_NOV->click();
    pagina->BT_EXC->click();
    EXPECT_TRUE(dialogos.isEmpty());
    // Exactly one refusal for each click. A delete question would add a third message, so the
    // count also shows that the right is checked before anything is asked.
    ASSERT_EQ(recorder->messages.size(), 2u);
    EXPECT_TRUE(recorder->messages[0].text.contains(QStringLiteral("XINCLUSAOFOTOSIMOVEL"), Qt::CaseInsensitive))
        << recorder->messages[0].text.toStdString();
    EXPECT_TRUE(recorder->messages[1].text.contains(QStringLiteral("XEXCLUSAOFOTOSIMOVEL"), Qt::CaseInsensitive));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_IMI")), QStringLiteral("1"));
}

TEST_F(PhotoPageDbTest, DeleteAsksFirstAndNoKeepsThePhoto)
{
    ASSERT_TRUE(fgIncluiFotoImovel(7, pasta, {fonte(QStringLiteral("a.jpg")), QStringLiteral("sala"), {}, {}}));
    pagina->CarregaImagens(7);
    // The answers are taken in order: No for the click on the button, Yes for the popup item
    // further down.
    recorder->answers = {ui::Answer::No, ui::Answer::Yes};
    pagina->BT_EXC->click();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Deseja excluir foto selecionada ?"));
    EXPECT_EQ(recorder->messages[0].caption, QStringLiteral("Confirmação de exclusão"));
    EXPECT_EQ(pagina->LsvListaImagens->topLevelItemCount(), 1);
    // The popup item must lead to the same delete as the button. After Yes the list row, the table
    // row and the stored file are all gone, and with nothing selected the delete button is
    // disabled.
    pagina->pmniExcluir->trigger();
    EXPECT_EQ(pagina->LsvListaImagens->topLevelItemCount(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_IMI")), QStringLiteral("0"));
    EXPECT_FALSE(QFile::exists(naPasta(QStringLiteral("i00000701.jpg"))));
    EXPECT_FALSE(pagina->BT_EXC->isEnabled());
}

TEST_F(PhotoPageDbTest, SeveralPhotosAtOnceWhenTheParameterIsOn)
{
    gPr5TipMultiFotos = true;
    pagina->CarregaImagens(7);
    // Stands in for the file prompt that picks several files. The source files are created when
    // the page asks for them, in the order in which they are to be numbered.
    pagina->EscolheVariosArquivos = [this] {
        return QStringList{fonte(QStringLiteral("Um.JPG")), fonte(QStringLiteral("Dois.jpeg"))};
    };
    pagina->BT_NOV->click();
    // Photos added this way have no description, and IMI_TIP_EXIB is 1, so they start as shown on
    // the web. The expected text separates columns with commas and rows with semicolons.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT IMI_NUM, IMI_NOM, IMI_DES, IMI_TIP_EXIB FROM TAB_IMI ORDER BY IMI_NUM")),
              QStringLiteral("1,i00000701.jpg,null,1;2,i00000702.jpeg,null,1"));
    EXPECT_EQ(pagina->LsvListaImagens->topLevelItemCount(), 2);
    // The popup item always adds one through the dialog.
    responde(fonte(QStringLiteral("Tres.jpg")), QStringLiteral("três"));
    pagina->pmniNovo->trigger();
    EXPECT_EQ(dialogos.size(), 1);
    // Numbering goes on from the two photos added before, and the capitals cover accented letters:
    // "três" is stored as "TRÊS".
    EXPECT_EQ(scalar(QStringLiteral("SELECT IMI_DES FROM TAB_IMI WHERE IMI_NUM = 3")), QStringLiteral("TRÊS"));
}

TEST_F(PhotoPageDbTest, TheChangeDialogShowsTheStoredPhotoAndKeepsItsFileWhenNoneIsChosen)
{
    ASSERT_TRUE(fgIncluiFotoImovel(7, pasta, {fonte(QStringLiteral("Frente.JPEG")), QStringLiteral("sala"),
                                              QDate(2026, 2, 3).startOfDay(), QStringLiteral("Ampla")}));
    pagina->CarregaImagens(7);
    QString descricao, obs;
    // Capturing by reference works because the page runs this within the click below, while
    // descricao and obs still exist. EscolheArquivo is not called, so the photo must keep its
    // stored file.
    pagina->ExecutaDialogo = [&](TFrmparametrosdaImagemImovel &d) {
        d.show();   // activation fills the path and the description
        dialogos << d.lbOperacao->text() + QLatin1Char('|') + d.EdNomeArq->text() + QLatin1Char('|') + d.medData->text();
        descricao = d.EdDescricao->text();
        obs = d.mObs->toPlainText();
        d.EdDescricao->setText(QStringLiteral("sala ampla"));
        return true;
    };
    pagina->BT_EDT->click();
    ASSERT_EQ(dialogos.size(), 1);
    // The path proposed is that of the stored copy in the images folder, not that of the source
    // Frente.JPEG.
    EXPECT_EQ(dialogos[0], QStringLiteral("ALTERAÇÃO DE FOTO|") + naPasta(QStringLiteral("i00000701.jpeg"))
                               + QStringLiteral("|03/02/2026"));
    EXPECT_EQ(descricao, QStringLiteral("SALA"));
    EXPECT_EQ(obs, QStringLiteral("Ampla"));
    EXPECT_EQ(rowsText(QStringLiteral("SELECT IMI_NUM, IMI_NOM, IMI_DES FROM TAB_IMI")),
              QStringLiteral("1,i00000701.jpeg,SALA AMPLA"));
    EXPECT_EQ(pagina->LsvListaImagens->topLevelItem(0)->text(0), QStringLiteral("SALA AMPLA"));
    EXPECT_TRUE(QFile::exists(naPasta(QStringLiteral("i00000701.jpeg"))));
}

TEST_F(PhotoPageDbTest, TheHeaderSwitchesActOnTheSelectedPhoto)
{
    ASSERT_TRUE(fgIncluiFotoImovel(7, pasta, {fonte(QStringLiteral("a.jpg")), QStringLiteral("sala"), {}, {}}));
    pagina->CarregaImagens(7);
    pagina->resize(900, 500);
    // The page has to be really on screen: the clicks are aimed with the header's section
    // positions and sizes, which need a finished layout.
    pagina->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pagina.get()));
    // A click on the column's title, as the clerk switches it.
    QHeaderView *titulos = pagina->LsvListaImagens->header();
    // Aims at the middle of a title: a section that starts at 200 and is 80 wide is clicked at x =
    // 240. The event goes to the viewport because a QHeaderView is a scroll area and takes its
    // mouse events there.
    const auto clica = [titulos](int coluna) {
        const QPoint meio(titulos->sectionViewportPosition(coluna) + titulos->sectionSize(coluna) / 2, titulos->height() / 2);
        QTest::mouseClick(titulos->viewport(), Qt::LeftButton, Qt::NoModifier, meio);
    };
    clica(3);
    EXPECT_EQ(pagina->LsvListaImagens->topLevelItem(0)->text(3), QStringLiteral("Sim"));
    EXPECT_EQ(rowsText(QStringLiteral("SELECT IMI_TIP_EXIB, IMI_TIP_DEST FROM TAB_IMI")), QStringLiteral("1,1"));
    // The highlight is taken off before the photo is hidden, so the refused click further down
    // starts from 0,0 in the table, and the same 0,0 at the end shows that it stored nothing.
    clica(3);
    clica(2);
    EXPECT_EQ(pagina->LsvListaImagens->topLevelItem(0)->text(2), QStringLiteral("Não"));
    // A highlight needs the photo shown on the web: refused, and it stays "Não".
    recorder->messages.clear();
    clica(3);
    EXPECT_EQ(pagina->LsvListaImagens->topLevelItem(0)->text(3), QStringLiteral("Não"));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Coluna \"Exibir\" deve ter valor igual a \"Sim\""));
    EXPECT_EQ(rowsText(QStringLiteral("SELECT IMI_TIP_EXIB, IMI_TIP_DEST FROM TAB_IMI")), QStringLiteral("0,0"));
}

TEST_F(PhotosDbTest, TheDialogRefusesLargeFilesUnlessAllowedAndNeedsNameAndDescription)
{
    TFrmparametrosdaImagemImovel d;
    // 400000 bytes must be refused and 307200, which is 300 * 1024, must still pass. Both files
    // hold only filler and no picture, so the choice is decided by size.
    const QString grande = fonte(QStringLiteral("grande.jpg"), 400000);
    const QString limite = fonte(QStringLiteral("limite.jpg"), 307200);
    EXPECT_FALSE(d.EscolheArquivo(grande));
    // A refused file leaves the dialog as it was: no name filled in and no change flagged.
    EXPECT_FALSE(d.ArquivoAlterado);
    EXPECT_TRUE(d.EdNomeArq->text().isEmpty());
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].caption, QStringLiteral("Tamanho excedido !!"));
    EXPECT_EQ(recorder->messages[0].icon, ui::Icon::Error);
    EXPECT_TRUE(recorder->messages[0].text.startsWith(
        QStringLiteral("O arquivo escolhido tem tamanho maior que o permitido pelo sistema. \nFavor redimencionar")));
    EXPECT_TRUE(d.EscolheArquivo(limite));
    EXPECT_TRUE(d.ArquivoAlterado);
    EXPECT_EQ(d.EdNomeArq->text(), limite);
    // The same dialog object accepts the large file after the switch, so the parameter is read at
    // each choice and not once at construction. The message count stays at 1.
    gPr2TipPermFotosGrandes = true;
    EXPECT_TRUE(d.EscolheArquivo(grande));
    EXPECT_EQ(recorder->messages.size(), 1u);

    // The file name is already filled by the choices above, so the empty description alone must
    // hold the dialog open.
    d.EdDescricao->clear();
    d.show();
    d.btnConfirmar->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(recorder->messages.back().text, QStringLiteral("Nome de Descrição da Foto são Requeridos  !!"));
    EXPECT_EQ(recorder->messages.back().caption, QStringLiteral("Informativo"));
    EXPECT_EQ(recorder->messages.back().icon, ui::Icon::Information);
    d.EdDescricao->setText(QStringLiteral("x"));
    d.btnConfirmar->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(PhotoPageDbTest, ThePhotoReportCarriesTheLabelsAndPrintsToPdf)
{
    // This global is not among those the fixture puts back, so the test clears it itself at the
    // end.
    gNomeEmpresa = QStringLiteral("Imobiliária Conceição Ltda");
    ASSERT_TRUE(fgIncluiFotoImovel(7, pasta, {fonte(QStringLiteral("a.jpg")), QStringLiteral("sala"), {}, {}}));
    pagina->CarregaImagens(7);
    bool mostrado = false;
    // Takes the place of the report window. A failed ASSERT in here leaves only the lambda, and a
    // callback that never runs would fail nothing, which is why mostrado is checked after the
    // click.
    pagina->MostraRelatorio = [&](TrelImgImovel &rel) {
        mostrado = true;
        report::Report &r = rel.Relatorio();
        EXPECT_EQ(r.pageSize.id(), QPageSize::Letter);
        EXPECT_EQ(r.orientation, QPageLayout::Portrait);
        const report::PageModel modelo = r.layout();
        ASSERT_EQ(modelo.pages.size(), 1);
        const QStringList textos = modelo.pages[0].texts();
        for (const QString &t : {QStringLiteral("Tipo:APARTAMENTO"), QStringLiteral("Endereço:RUA DAS FLORES, 10 AP 12 CENTRO"),
                                 QStringLiteral("Descrição:SALA"), QStringLiteral("Empresa:"),
                                 QStringLiteral("Imobiliária Conceição Ltda")})
            EXPECT_TRUE(textos.contains(t)) << t.toStdString() << " in " << textos.join(u'|').toStdString();
        int imagens = 0;
        // The photo is recognised by its width: fonte draws its JPEG 40 by 30 pixels, so an image
        // of another width on the page is not counted.
        for (const auto &item : modelo.pages[0].items)
            if (item.kind == report::Element::Kind::Image && !item.image.isNull() && item.image.width() == 40)
                ++imagens;
        EXPECT_EQ(imagens, 1);
        const QString pdf = tempPath(QStringLiteral("foto.pdf"));
        ASSERT_TRUE(r.exportPdf(pdf));
        EXPECT_GT(QFileInfo(pdf).size(), 1000);
    };
    pagina->BT_IMP->click();
    EXPECT_TRUE(mostrado);
    gNomeEmpresa.clear();
}

TEST(PhotoFilterTest, TheTypeListBecomesThePromptFilter)
{
    // The input alternates label and pattern, all divided by bars; each pair becomes "label
    // (pattern)" and the pairs are joined with the ";;" that Qt's file dialogs expect.
    EXPECT_EQ(fgFiltroArquivosFoto(QStringLiteral("jpg|*.jpg|jpeg|*.jpeg|Bitmap|*.bmp")),
              QStringLiteral("jpg (*.jpg);;jpeg (*.jpeg);;Bitmap (*.bmp)"));
    // Several patterns for one label are divided by semicolons in the list but by spaces in a Qt
    // filter.
    EXPECT_EQ(fgFiltroArquivosFoto(QStringLiteral("Fotos|*.jpg;*.jpeg")), QStringLiteral("Fotos (*.jpg *.jpeg)"));
    EXPECT_EQ(fgFiltroArquivosFoto(QString()), QString());
}

TEST_F(PhotosDbTest, TheDialogsSearchButtonOffersJpegAndBitmapFiles)
{
    TFrmparametrosdaImagemImovel d;
    // The recorder hands this name to the file prompt in place of a user's choice and keeps the
    // filter it was offered. The file is a real JPEG, so the preview must hold a picture
    // afterwards.
    recorder->openNames = {fonte(QStringLiteral("Quarto.jpg"))};
    d.btnProcurar->click();
    ASSERT_EQ(recorder->fileFilters.size(), 1u);
    EXPECT_EQ(recorder->fileFilters[0], QStringLiteral("jpg (*.jpg);;jpeg (*.jpeg);;Bitmap (*.bmp)"));
    EXPECT_EQ(d.EdNomeArq->text(), QDir(origem).filePath(QStringLiteral("Quarto.jpg")));
    EXPECT_TRUE(d.ArquivoAlterado);
    EXPECT_FALSE(d.imgImo->imagem().isNull());
}

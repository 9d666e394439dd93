// The location sketch window offscreen: its modes, the street labels following the edits,
// the save of the eleven columns, a key of 0 that never reaches the database, and the
// printed sketch laid out and printed to PDF.

#include "photos_fixture.h"

#include "core/dialogs/rotated_label.h"
#include "platform/report/report.h"
#include "properties/photos/sketch.h"
#include "properties/photos/sketch_report.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The order here is also the order of the values in the expected texts below. The literals are
// joined by the compiler, so each line but the last has to end with a comma and a space.
const char *const kColunas = "IMO_DES_LOG_DIR_1, IMO_DES_LOG_DIR_2, IMO_DES_LOG_ESQ_1, IMO_DES_LOG_ESQ_2, "
                             "IMO_DES_LOG_TRAS, IMO_DES_REF_1, IMO_DES_REF_2, IMO_DES_ONB, IMO_DES_ONB_ONDE_PEGAR, "
                             "IMO_DES_ONB_ONDE_DESCER, IMO_DES_NOM_CND";

} // namespace

class SketchDbTest : public PhotosDbTest
{
protected:
    // Gives the sketch columns of property 7 as one comma-separated text, so a single comparison
    // covers all eleven.
    QString croqui() { return rowsText(QStringLiteral("SELECT ") + QLatin1String(kColunas) + QStringLiteral(" FROM TAB_IMO WHERE IMO_ISN = 7")); }
};

TEST_F(SketchDbTest, AChangeLoadsTheSketchFollowsTheEditsAndStoresTheElevenColumns)
{
    TfrmCroquideImovel janela;
    // The key, the text and the mode are set before show(), since the labels and edits are checked
    // as loaded right after it.
    janela.IsnImovel = 7;
    janela.TextoImovel = QStringLiteral("RUA DAS FLORES, 10");
    janela.Modo = 1;
    janela.show();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Croqui de Imóvel"));
    EXPECT_EQ(janela.stxOperacao->text(), QStringLiteral("Alteração"));
    EXPECT_EQ(janela.stxImovel->text(), QStringLiteral("RUA DAS FLORES, 10"));
    // The label is "R. " followed by the street text stored with the property, "RUA DAS FLORES".
    EXPECT_EQ(janela.lbRuaPrincipal->text(), QStringLiteral("R. RUA DAS FLORES"));
    EXPECT_EQ(janela.lbLogDir2->text(), QStringLiteral("AV. BRASIL"));
    EXPECT_EQ(janela.lbLogEsq2->Angle(), 900);
    EXPECT_EQ(janela.lbLogTras->Angle(), 0);
    EXPECT_EQ(janela.edNomeCondominio->text(), QStringLiteral("EDIFÍCIO SÃO JOSÉ"));
    janela.edLogEsq1->clear();
    // Typed as key events so that the label has to follow the edit. The edit is cleared first
    // because typing would otherwise add to the loaded street.
    QTest::keyClicks(janela.edLogEsq1, QStringLiteral("RUA NOVA"));
    EXPECT_EQ(janela.lbLogEsq1->text(), QStringLiteral("RUA NOVA"));
    janela.edOnibus->setText(QStringLiteral("LINHA 202"));
    janela.btnOK->click();
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_EQ(croqui(), QStringLiteral("RUA DA DIREITA,AV. BRASIL,RUA NOVA,TRAVESSA Ó,RUA DE TRÁS,PRAÇA DA MATRIZ,IGREJA,"
                                       "LINHA 202,PONTO FINAL,PADARIA,EDIFÍCIO SÃO JOSÉ"));
}

TEST_F(SketchDbTest, ModeFourCannotBeTypedInAndOkStoresTheLoadedTextsUnchanged)
{
    // Read before the window exists, so the comparison at the end covers both the loading and the
    // OK.
    const QString antes = croqui();
    TfrmCroquideImovel janela;
    janela.IsnImovel = 7;
    janela.Modo = 4;
    janela.show();
    EXPECT_EQ(janela.stxOperacao->text(), QStringLiteral("Visualização"));
    for (QLineEdit *edit : janela.Edits()) {
        EXPECT_TRUE(edit->isReadOnly()) << edit->objectName().toStdString();
        const QString texto = edit->text();
        // Read-only edits ignore the keys, so the text must equal the one taken just before
        // typing.
        QTest::keyClicks(edit, QStringLiteral("xyz"));
        EXPECT_EQ(edit->text(), texto);
    }
    janela.btnOK->click();
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_EQ(croqui(), antes);
}

TEST_F(SketchDbTest, KeyZeroOpensEmptyAndOkClosesWithoutTheDatabase)
{
    TfrmCroquideImovel janela;
    janela.IsnImovel = 0;
    janela.Modo = 0;
    janela.TextoImovel = QStringLiteral("RUA NOVA, 1");
    // With the connection closed, a load or save could not succeed unnoticed. The window still has
    // to open, accept and show no message.
    db().close();
    janela.show();
    EXPECT_EQ(janela.stxOperacao->text(), QStringLiteral("Inclusão"));
    EXPECT_EQ(janela.lbRuaPrincipal->text(), QStringLiteral("Rua principal"));
    for (QLineEdit *edit : janela.Edits())
        EXPECT_TRUE(edit->text().isEmpty());
    janela.edLogTras->setText(QStringLiteral("RUA DE TRÁS"));
    janela.btnOK->click();
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_TRUE(recorder->messages.empty());
    // Opened again so that the fixture's teardown finds the database as SetUp left it.
    db().open();
}

TEST_F(SketchDbTest, AKeyWithoutRowStoresNothingAndStillCloses)
{
    TfrmCroquideImovel janela;
    // The fixture inserts only property 7, so the save finds no row for 99. The window still
    // accepts, and the count below checks that no row took the typed text.
    janela.IsnImovel = 99;
    janela.show();
    janela.edLogTras->setText(QStringLiteral("X"));
    janela.btnOK->click();
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_IMO WHERE IMO_DES_LOG_TRAS = 'X'")), QStringLiteral("0"));
}

TEST_F(SketchDbTest, ThePrintedSketchCarriesTitleStreetsAndReferencesAndPrintsToPdf)
{
    TfrmCroquideImovel janela;
    janela.IsnImovel = 7;
    janela.TextoImovel = QStringLiteral("RUA DAS FLORES, 10 - CENTRO");
    janela.show();
    bool mostrado = false;
    janela.MostraRelatorio = [&](TfrmRelCroqui &rel) {
        mostrado = true;
        // The report gets its texts from the window: this street was loaded from the row of
        // property 7.
        EXPECT_EQ(rel.LogEsq1, QStringLiteral("RUA DA ESQUERDA"));
        report::Report &r = rel.qckrpcroqui();
        EXPECT_EQ(r.pageSize.id(), QPageSize::A4);
        EXPECT_EQ(r.orientation, QPageLayout::Portrait);
        const report::PageModel modelo = r.layout();
        ASSERT_EQ(modelo.pages.size(), 1);
        const QStringList textos = modelo.pages[0].texts();
        // The four side streets are missing from this list because they are drawn as pictures; the
        // street at the back is ordinary text and is included.
        for (const QString &t :
             {QStringLiteral("CROQUI DE IMÓVEL"), QStringLiteral("RUA DAS FLORES, 10 - CENTRO"), QStringLiteral("R. RUA DAS FLORES"),
              QStringLiteral("RUA DE TRÁS"), QStringLiteral("Próximo a"), QStringLiteral("PRAÇA DA MATRIZ"), QStringLiteral("IGREJA"),
              QStringLiteral("Ônibus:"), QStringLiteral("LINHA 101"), QStringLiteral("Onde Pegar:"), QStringLiteral("PONTO FINAL"),
              QStringLiteral("Onde Descer:"), QStringLiteral("PADARIA"), QStringLiteral("Condomínio:"),
              QStringLiteral("EDIFÍCIO SÃO JOSÉ")})
            EXPECT_TRUE(textos.contains(t)) << t.toStdString() << " in " << textos.join(u'|').toStdString();
        // Once for each of the two reference places.
        EXPECT_EQ(textos.count(QStringLiteral("Próximo a")), 2);
        // The blocks and the four side streets are drawn pictures; a side street's name
        // stands upright (taller than wide).
        int verticais = 0;
        // More than three times as high as wide picks out the upright street names, two on the
        // right and two on the left; the pictures of the blocks must not fit this ratio.
        for (const auto &item : modelo.pages[0].items)
            if (item.kind == report::Element::Kind::Image && item.rect.height() > item.rect.width() * 3)
                ++verticais;
        EXPECT_EQ(verticais, 4);
        const QString pdf = tempPath(QStringLiteral("croqui.pdf"));
        ASSERT_TRUE(r.exportPdf(pdf));
        EXPECT_GT(QFileInfo(pdf).size(), 1000);
    };
    janela.btnImprimir->click();
    EXPECT_TRUE(mostrado);
}

TEST(SketchReportTest, ASideStreetIsDrawnTurnedUpright)
{
    // The function is static and draws into an image, so no window, database or fixture is needed.
    const QImage imagem = TfrmRelCroqui::TextoVertical(QStringLiteral("RUA"), {10, 60}, QFont(QStringLiteral("Arial"), 9));
    ASSERT_FALSE(imagem.isNull());
    EXPECT_GT(imagem.height(), imagem.width());
    // Something dark is drawn, in the middle of the picture.
    bool escuro = false;
    // Scans the whole image and stops both loops at the first pixel that is more than half opaque.
    // Only the alpha value is tested, so an image left transparent fails whatever its colour.
    for (int y = 0; y < imagem.height() && !escuro; ++y)
        for (int x = 0; x < imagem.width() && !escuro; ++x)
            escuro = qAlpha(imagem.pixel(x, y)) > 128;
    EXPECT_TRUE(escuro);
}

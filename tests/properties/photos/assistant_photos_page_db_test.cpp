// The assistant's photos page: entering it reads the property's photos through the page,
// with the images folder of the parameters.

#include "properties/assistant/assistant_fixture.h"

#include "properties/photos/photo_dialog.h"
#include "properties/photos/photo_page.h"

#include <QDir>
#include <QImage>
#include <QTreeWidget>

// Stores one photo file, the parameter row that names its folder and the photo's row, then opens
// the assistant on the photos page and checks that the list, the property key and the displayed
// image all come from that data.
TEST_F(AssistantDbTest, ThePhotosPageListsTheStoredPhotosFromTheImagesFolder)
{
    const QString pasta = tempPath(QStringLiteral("Fotos"));
    QDir().mkpath(pasta);
    QImage imagem(20, 20, QImage::Format_RGB32);
    imagem.fill(Qt::green);
    ASSERT_TRUE(imagem.save(QDir(pasta).filePath(QStringLiteral("i00000501.jpg")), "JPG"));
    // The folder reaches the page through this parameter row, so it must be stored before the page
    // is opened.
    rows().row(QStringLiteral("TAB_PRM")).set(QStringLiteral("PRM_ISN"), 1).set(QStringLiteral("PRM_DES_DIR_IMG"), pasta).insert();
    rows().row(QStringLiteral("TAB_IMI")).set(QStringLiteral("IMI_ISN"), 1).set(QStringLiteral("IMO_ISN"), 5)
        .set(QStringLiteral("IMI_NUM"), 1).set(QStringLiteral("IMI_NOM"), QStringLiteral("i00000501.jpg"))
        .set(QStringLiteral("IMI_DES"), QStringLiteral("FACHADA")).set(QStringLiteral("IMI_TIP_EXIB"), 1)
        .set(QStringLiteral("IMI_TIP_DEST"), 0).insert();
    // Entering the page triggers the read; rows inserted after this call would not be in the list
    // checked below.
    abre(1, pagina_imovel::Imagens);
    EXPECT_EQ(pagina(), pagina_imovel::Imagens);
    auto *lista = janela->findChild<QTreeWidget *>(QStringLiteral("LsvListaImagens"));
    ASSERT_TRUE(lista);
    ASSERT_EQ(lista->topLevelItemCount(), 1);
    EXPECT_EQ(lista->topLevelItem(0)->text(0), QStringLiteral("FACHADA"));
    EXPECT_EQ(lista->topLevelItem(0)->text(4), QStringLiteral("i00000501.jpg"));
    auto *paginaFotos = janela->findChild<TPaginaImagensImovel *>();
    ASSERT_TRUE(paginaFotos);
    EXPECT_EQ(paginaFotos->IsnImovel, 5);
    // A non-null image shows that the stored name was joined to the folder and the file decoded,
    // which the list texts alone don't prove.
    EXPECT_FALSE(paginaFotos->imgImovel->imagem().isNull());
    EXPECT_TRUE(recorder->messages.empty());
}

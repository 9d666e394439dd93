// The photos handed to the user's mail client: a stand-in `xdg-email` first on the PATH
// writes each argument it receives to a file (NUL after each).

#include "properties/photos/photos_fixture.h"
#include "support/mail_client_stand_in.h"

#include "core/nodes/node_classes.h"
#include "properties/photomail/photo_mail.h"

#include <QAction>
#include <QTreeWidget>

#include <optional>

namespace {

class PhotoMailClientDbTest : public PhotosDbTest
{
protected:
    void SetUp() override
    {
        PhotosDbTest::SetUp();
        m_cliente.emplace(tempPath(QStringLiteral("bin")), tempPath(QStringLiteral("xdg-email.args")));
        ASSERT_TRUE(m_cliente->installed());

        execAll({"UPDATE TAB_IMO SET IMO_VAL_ALU = 1500, IMO_VAL_VEN = 250000, IMO_VAL_ARE = 120 WHERE IMO_ISN = 7"});
        // The date runs against the number: photo 1 gets 9 January, photo 2 gets 8 January and
        // photo 3 gets 7 January. List order is therefore the reverse of number order, which lets
        // a test tell the two apart.
        for (int num : {1, 2, 3}) {
            const QString nome = QStringLiteral("i0000070%1.jpg").arg(num);
            QImage imagem(20, 10, QImage::Format_RGB32);
            imagem.fill(Qt::gray);
            ASSERT_TRUE(imagem.save(naPasta(nome), "JPG"));
            rows().row(QStringLiteral("TAB_IMI")).set(QStringLiteral("IMI_ISN"), num).set(QStringLiteral("IMO_ISN"), 7)
                .set(QStringLiteral("IMI_NUM"), num).set(QStringLiteral("IMI_NOM"), nome)
                .set(QStringLiteral("IMI_DES"), QStringLiteral("FOTO %1").arg(num)).set(QStringLiteral("IMI_TIP_EXIB"), 1)
                .set(QStringLiteral("IMI_DAT"), QDateTime(QDate(2026, 1, 10 - num), QTime(0, 0))).insert();
        }
        janela = std::make_unique<Tfrmconsultavirtual>();
        janela->DefineImovel(7, QStringLiteral("RUA DAS FLORES, 10"));
        // The answer holds quotes, a space and angle brackets on purpose: a command line put
        // together for a shell would split or reinterpret them, while a direct argument list keeps
        // them whole.
        janela->PerguntaTexto = [](const QString &, const QString &) -> std::optional<QString> {
            return QStringLiteral("Ana \"Tia\" <ana@exemplo.com.br>");
        };
        janela->FormActivate();
    }

    void TearDown() override
    {
        janela.reset();
        m_cliente.reset();
        PhotosDbTest::TearDown();
    }

    QStringList argumentos() const { return m_cliente->arguments(); }

    std::unique_ptr<Tfrmconsultavirtual> janela;
    std::optional<MailClientStandIn> m_cliente;
};

} // namespace

// The recipient, the subject and each ticked photo's full path arrive as one argument each;
// the body is the property's description.
TEST_F(PhotoMailClientDbTest, TheMailClientGetsTheDescriptionAndTheTickedPhotosFiles)
{
    // Fatal, because topLevelItem() returns null for a row out of range and the next lines
    // dereference it.
    ASSERT_EQ(janela->LsvListaImagens->topLevelItemCount(), 3);
    // By date: photo 3 (07/01), photo 2 (08/01), photo 1 (09/01).
    janela->LsvListaImagens->topLevelItem(2)->setCheckState(0, Qt::Checked);
    // Row 2 was ticked before row 0, yet photo 3 is expected ahead of photo 1: attachments follow
    // the list, not the order of ticking.
    janela->LsvListaImagens->topLevelItem(0)->setCheckState(0, Qt::Checked);
    janela->mniEnviarOutlook->trigger();
    // Unlike the SMTP send, a successful hand-over shows no message box.
    EXPECT_TRUE(recorder->empty());

    clImovel imovel;
    ASSERT_TRUE(fgLeImovelDescricao(7, imovel));
    EXPECT_EQ(imovel.TipoLogradouro, QStringLiteral("R"));
    EXPECT_EQ(imovel.ValorAluguel, Currency::fromUnits(1500));
    QStringList descricao;
    imovel.MontaDescricao(descricao);

    const QStringList args = argumentos();
    // Comparing the whole list also fixes the order: options first, one --attach pair per photo,
    // the recipient last.
    const QStringList esperado{
        QStringLiteral("--utf8"),
        QStringLiteral("--subject"), QStringLiteral("Informações de Imóveis"),
        QStringLiteral("--body"), descricao.join(u'\n'),
        QStringLiteral("--attach"), naPasta(QStringLiteral("i00000703.jpg")),
        QStringLiteral("--attach"), naPasta(QStringLiteral("i00000701.jpg")),
        QStringLiteral("Ana \"Tia\" <ana@exemplo.com.br>"),
    };
    EXPECT_EQ(args, esperado);
    // The expected body comes from the same routine as the real one, so this separate check ties
    // it to the 1500 rent stored in SetUp.
    EXPECT_TRUE(descricao.join(u'\n').contains(QStringLiteral("1.500,00"))) << descricao.join(u'\n').toStdString();
}

// A property that cannot be read leaves the description empty; the photos still go.
TEST_F(PhotoMailClientDbTest, AnUnreadablePropertyLeavesTheDescriptionEmpty)
{
    clImovel imovel;
    EXPECT_FALSE(fgLeImovelDescricao(99, imovel));
    // The window is not activated again, so the list still holds the photos of property 7 and row
    // 1 is photo 2.
    janela->DefineImovel(99, QString());
    janela->LsvListaImagens->topLevelItem(1)->setCheckState(0, Qt::Checked);
    janela->mniEnviarOutlook->trigger();
    const QStringList args = argumentos();
    // With no description the option itself is left out, rather than passed with an empty value.
    EXPECT_FALSE(args.contains(QStringLiteral("--body")));
    EXPECT_TRUE(args.contains(naPasta(QStringLiteral("i00000702.jpg"))));
}

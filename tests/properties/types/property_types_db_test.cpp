// The property type record "Cadastro de tipos de imóveis" offscreen, and the shared image
// lists built from the types' icons.

#include "support/builders.h"
#include "support/db_fixture.h"

#include "core/forms/base_forms.h"
#include "platform/db/query.h"
#include "properties/images/shared_images.h"
#include "properties/types/property_type_dialog.h"

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// A small BMP file of one colour, as the agency's icons are.
QByteArray bitmap(const QColor &cor)
{
    // The buffer writes into `bytes`, so once save() returns the array holds a complete BMP file,
    // header included. Callers either write it to disk or bind it as a blob.
    QImage img(16, 16, QImage::Format_RGB888);
    img.fill(cor);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "BMP");
    return bytes;
}

// Each test builds the dialog itself, prepares it with IniciaCadastro and drives it through
// executa. SetUp stores no row in TAB_TIM, so the first type saved through the dialog gets TIM_ISN
// 1.
class PropertyTypesDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The tests rely on these keys: the single TAB_TVR row is the first item of its combo and
        // is stored as 7, and TAB_TOS row 4 is the one a stored type points to.
        execAll({"INSERT INTO TAB_TID (TID_ISN, TID_DES) VALUES (1, 'APARTAMENTO PADRÃO')",
                 "INSERT INTO TAB_TVR (TVR_ISN, TVR_DES) VALUES (7, 'Apartamento')",
                 "INSERT INTO TAB_TOS (TOS_ISN, TOS_DES) VALUES (3, 'Casa'), (4, 'Apartamento')"});
        icone = tempPath(QStringLiteral("tipo.bmp"));
        QFile f(icone);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bitmap(Qt::red));
        // Closing flushes the written bytes, so the dialog finds a complete file when it reads
        // this path.
        f.close();
        // The lists are built while no type is stored. The image list test depends on that for its
        // first index checks, and must reload them after adding types.
        fgIniciaImagensImoveis();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, while the database fixture still stands.
        fgFinalizaImagensImoveis();
        DbTest::TearDown();
    }
    // Runs the dialog modally; `passos` acts on it once it shows.
    int executa(TfrmCadTipoImo &d, std::function<void()> passos)
    {
        // The zero timer only queues the steps; they run once exec() has started its event loop.
        // exec() blocks until the dialog closes, so the steps must end by closing it, or the test
        // hangs.
        QTimer::singleShot(0, passos);
        return d.exec();
    }
    void preenche(TfrmCadTipoImo &d, const QString &descricao, const QString &abreviada)
    {
        d.edtDescricao->setText(descricao);
        d.edtDescricaoAbreviada->setText(abreviada);
        // Queued before the click, because click() runs the handler at once and the file chooser's
        // answer must already be waiting.
        recorder->openNames.push_back(icone);
        d.btAlterarIcone->click();
    }
    // A stored type with its icon (and the extra texts of a change).
    void tipo(int isn, const QString &des, const QByteArray &ico, const QString &subTipo = QString(),
              const QString &categoria = QString(), int tos = 0)
    {
        // Writes the row directly, without the dialog and its checks, so the caller picks the key.
        // The columns not named here keep their defaults.
        Query q;
        q.sql(QStringLiteral("INSERT INTO TAB_TIM (TIM_ISN, TIM_DES, TIM_DES_ABR, TIM_ICO, TIM_DES_SUB_TIPO_IMOVELWEB, "
                             "TIM_DES_CAT_IMOVELWEB, TOS_ISN) VALUES (:pIsn, :pDes, :pAbr, :pIco, :pSub, :pCat, :pTos)"));
        q.param(QStringLiteral("pIsn")) = isn;
        q.param(QStringLiteral("pDes")) = des;
        // The short text is cut from the description: "LOJA" is stored with "LO".
        q.param(QStringLiteral("pAbr")) = des.left(2);
        q.param(QStringLiteral("pIco")) = ico;
        q.param(QStringLiteral("pSub")) = subTipo;
        q.param(QStringLiteral("pCat")) = categoria;
        q.param(QStringLiteral("pTos")) = tos;
        q.execSql();
    }
    QString icone;
};

TEST_F(PropertyTypesDbTest, TwoTypesSavedWithGravarThenCancelReturnOk)
{
    TfrmCadTipoImo d;
    d.IsnTipo = -1;
    // The argument selects the operation: 0 opens an inclusion, 1 a change of the type whose key
    // is in IsnTipo, which therefore has to be set before this call.
    d.IniciaCadastro(0);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Cadastro de tipos de imóveis"));
    EXPECT_EQ(d.stxOperacao->text(), QStringLiteral("Inclusão"));
    EXPECT_EQ(d.cbbTipoImovelweb->itemText(0), QStringLiteral("<nenhum>"));
    EXPECT_EQ(d.cbbSubTipoImovelweb->count(), 24);
    EXPECT_EQ(d.cbbCategoriaImovelweb->count(), 9);
    // Equal to the two seeded TAB_TOS rows, so this list has no "<nenhum>" entry of its own.
    EXPECT_EQ(d.dblcbTipoOutrosSites->count(), 2);
    const int r = executa(d, [&] {
        preenche(d, QStringLiteral("APARTAMENTO"), QStringLiteral("APTO"));
        d.cbbTipoImovelweb->setCurrentText(QStringLiteral("Apartamento"));
        d.dblcbTipoVivaReal->setCurrentIndex(0);
        // Gravar stores the type but leaves the dialog open with its fields emptied, ready for the
        // next one; the two checks below see that state.
        d.bbtGravar->click();
        EXPECT_EQ(d.edtDescricao->text(), QString());
        EXPECT_EQ(d.cbbTipoImovelweb->currentText(), QStringLiteral("<nenhum>"));
        preenche(d, QStringLiteral("CASA TÉRREA"), QStringLiteral("CASA"));
        d.bbtGravar->click();
        d.bbtCancelar->click();
    });
    // The last button was Cancelar, yet the result is mrOk because types had already been stored.
    // With nothing stored, the same button gives mrCancel.
    EXPECT_EQ(r, mrOk);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_TIM")), QStringLiteral("2"));
    // In SQL, || with a null operand gives null, so one missing column would spoil the entire text
    // and not just its own part.
    EXPECT_EQ(scalar(QStringLiteral("SELECT TIM_DES || '|' || TIM_DES_ABR || '|' || TIM_DES_TIPO_IMOVELWEB || '|' || TVR_ISN "
                                    "FROM TAB_TIM WHERE TIM_ISN = 1")),
              QStringLiteral("APARTAMENTO|APTO|Apartamento|7"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT TIM_DES FROM TAB_TIM WHERE TIM_ISN = 2")), QStringLiteral("CASA TÉRREA"));

    // The icon is stored byte for byte.
    QFile f(icone);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    Query q;
    q.sql(QStringLiteral("SELECT TIM_ICO FROM TAB_TIM WHERE TIM_ISN = 2"));
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("TIM_ICO")).asBytes(), f.readAll());
}

TEST_F(PropertyTypesDbTest, CancelAtOnceReturnsCancelAndStoresNothing)
{
    // Covers both ways out: the Cancelar button, and reject(), which is what QDialog calls for the
    // Esc key.
    for (bool esc : {false, true}) {
        TfrmCadTipoImo d;
        d.IniciaCadastro(0);
        const int r = executa(d, [&] {
            d.edtDescricao->setText(QStringLiteral("SALA"));
            if (esc)
                d.reject();
            else
                d.bbtCancelar->click();
        });
        EXPECT_EQ(r, mrCancel) << esc;
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_TIM")), QStringLiteral("0"));
}

TEST_F(PropertyTypesDbTest, EachMissingRequiredFieldIsNamed)
{
    struct Caso
    {
        const char *descricao, *abreviada;
        bool comIcone;
        const char *mensagem;
    };
    // Each case leaves out exactly one of the three values, so the message can only come from that
    // field.
    for (const Caso &c : {Caso{"", "APTO", true, "Campo 'TIM_DES' é obrigatório!"},
                          Caso{"APARTAMENTO", "", true, "Campo 'TIM_DES_ABR' é obrigatório!"},
                          Caso{"APARTAMENTO", "APTO", false, "Campo 'TIM_ICO' é obrigatório!"}}) {
        TfrmCadTipoImo d;
        d.IniciaCadastro(0);
        // Drops the messages of the previous round, which could otherwise satisfy the checks
        // below.
        recorder->clear();
        const int r = executa(d, [&] {
            d.edtDescricao->setText(QString::fromUtf8(c.descricao));
            d.edtDescricaoAbreviada->setText(QString::fromUtf8(c.abreviada));
            if (c.comIcone) {
                recorder->openNames.push_back(icone);
                d.btAlterarIcone->click();
            }
            d.bbtOk->click();
            EXPECT_TRUE(d.isVisible());   // the dialog stays
            // The refused OK did not close the dialog, so it has to be cancelled for exec() to
            // return.
            d.bbtCancelar->click();
        });
        EXPECT_EQ(r, mrCancel);
        ASSERT_FALSE(recorder->empty());
        EXPECT_EQ(recorder->last().text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro"));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_TIM")), QStringLiteral("0"));
}

TEST_F(PropertyTypesDbTest, NenhumStoresNullOnAChange)
{
    // The sub type matches a combo item and the category matches none, so one row shows both
    // outcomes of loading a stored text.
    tipo(5, QStringLiteral("LOJA"), bitmap(Qt::blue), QStringLiteral("Loja/Salão"), QStringLiteral("Sem tal item"), 4);
    TfrmCadTipoImo d;
    d.IsnTipo = 5;
    d.IniciaCadastro(1);
    EXPECT_EQ(d.stxOperacao->text(), QStringLiteral("Alteração"));
    EXPECT_FALSE(d.bbtGravar->isEnabled());
    EXPECT_EQ(d.edtDescricao->text(), QStringLiteral("LOJA"));
    EXPECT_EQ(d.cbbSubTipoImovelweb->currentText(), QStringLiteral("Loja/Salão"));
    EXPECT_EQ(d.cbbCategoriaImovelweb->currentText(), QStringLiteral("<nenhum>"));   // no item matches
    EXPECT_EQ(d.dblcbTipoOutrosSites->currentText(), QStringLiteral("Apartamento"));
    const int r = executa(d, [&] {
        // Index 0 stands for no choice, and saving it must replace the stored "Loja/Salão" with
        // null.
        d.cbbSubTipoImovelweb->setCurrentIndex(0);
        d.bbtOk->click();
    });
    EXPECT_EQ(r, mrOk);
    // The CASE turns the null into a word; joined directly, it would make the whole result null.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CASE WHEN TIM_DES_SUB_TIPO_IMOVELWEB IS NULL THEN 'null' ELSE 'set' END "
                                    "|| '|' || TIM_DES FROM TAB_TIM WHERE TIM_ISN = 5")),
              QStringLiteral("null|LOJA"));
}

TEST_F(PropertyTypesDbTest, TheImageListsFollowTheStoredTypes)
{
    ASSERT_NE(DMImagens, nullptr);
    // Eleven icons take indexes 0 to 10, so Remessa, checked below, is the last one.
    EXPECT_EQ(DMImagens->mglIcones.count(), 11);
    EXPECT_EQ(gIndicesImagens.Pessoa, 0);
    EXPECT_EQ(gIndicesImagens.ImovelReservado, 2);
    EXPECT_EQ(gIndicesImagens.Remessa, 10);
    EXPECT_FALSE(DMImagens->mglIcones.imagem(gIndicesImagens.Imovel).isNull());
    EXPECT_EQ(DMImagens->mglStatusCarac.count(), 4);
    EXPECT_EQ(gIndiceStatusPreenchido, 1);
    EXPECT_EQ(gIndiceStatusExcluido, 3);
    EXPECT_EQ(DMImagens->mglRegioes.count(), 0);
    EXPECT_EQ(gIndiceCaracSimNao, 0);   // no type yet: the kind icons come first

    // Stored with key 3, so that the dialog's next key is 3 + 1 = 4.
    tipo(3, QStringLiteral("CASA"), bitmap(Qt::green));
    TfrmCadTipoImo d;
    d.IniciaCadastro(0);
    const int r = executa(d, [&] {
        preenche(d, QStringLiteral("APARTAMENTO"), QStringLiteral("APTO"));
        d.bbtOk->click();
    });
    ASSERT_EQ(r, mrOk);
    // The lists date from SetUp, before either type existed, so they are loaded again here.
    DMImagens->CarregaImagensSistema();
    // CASA comes before APARTAMENTO, so the position does not follow the alphabetical order of the
    // names.
    EXPECT_EQ(DMImagens->PegaIndiceIconeTipo(3), 0);
    EXPECT_EQ(DMImagens->PegaIndiceIconeTipo(4), 1);   // the new type: MAX + 1
    // An unknown type also answers 0, the index of type 3 here, so 0 alone does not prove that a
    // type was found.
    EXPECT_EQ(DMImagens->PegaIndiceIconeTipo(99), 0);
    // A pixel near the centre of the 16x16 icon; red shows that index 1 holds the file picked in
    // the dialog, not the green icon of type 3.
    EXPECT_EQ(DMImagens->mglImoveis.imagem(1).toImage().pixelColor(8, 8), QColor(Qt::red));
    // Two type icons take 0 and 1, so the kind icons move from 0 to 2. They run to 6, five of
    // them, which makes 2 + 5 = 7 images.
    EXPECT_EQ(gIndiceCaracSimNao, 2);
    EXPECT_EQ(gIndiceCaracValor, 6);
    EXPECT_EQ(DMImagens->mglImoveis.count(), 7);
}

} // namespace

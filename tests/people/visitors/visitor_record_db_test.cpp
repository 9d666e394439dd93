/*
 * Drives the visitor record window through its own widgets, then looks in the database and in the
 * images folder for what was kept. Dialogs are answered by the recorder: a test queues the file
 * name or the answer before the click that asks for it, and reads the message afterwards. The
 * fixture holds one window at a time and destroys it when another is opened, so what is read after
 * reopening comes from the stored row and not from leftover widgets. The photo functions are also
 * called directly, without a window, for the path rules and for writes that must fail.
 */
#include "support/builders.h"
#include "support/db_fixture.h"
#include "support/full_disk.h"

#include "core/services/session.h"
#include "people/record/people_data_module.h"
#include "people/visitors/visitor_photo.h"
#include "people/visitors/visitor_record.h"
#include "platform/settings/private_settings.h"
#include "platform/ui/mask_edit.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>

namespace {

// The visitor record over a database with a director who is also the agency's broker, and
// an images folder of its own.
class VisitorRecordDbTest : public DbTest
{
protected:
    // The data here decides what the tests can expect. Person 1 is user 1, with the director,
    // supervisor and broker flags; person 2 is user 2, with the employee flag alone; person 5 has
    // no user and serves as referrer. Medium 1 has MCO_TIP 1, which makes the window ask for a
    // newspaper, and medium 2 has 0, which does not.
    void SetUp() override
    {
        DbTest::SetUp();
        rows().person(1).name("DIRETOR");
        rows().person(2).name("BRUNO CORRETOR");
        rows().person(5).name("INDICADOR");
        execAll({"INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP, USU_TIP_USU_COR) "
                 "VALUES (1, 1, 1, 1, 1)",
                 "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_FUN) VALUES (2, 2, 1)",
                 "INSERT INTO TAB_MCO (MCO_ISN, MCO_DES, MCO_TIP) VALUES (1, 'JORNAL', 1)",
                 "INSERT INTO TAB_MCO (MCO_ISN, MCO_DES, MCO_TIP) VALUES (2, 'INDICAÇÃO', 0)",
                 "INSERT INTO TAB_JRN (JRN_ISN, JRN_NOM) VALUES (1, 'DIÁRIO')"});
        // The logged-in person is a global that the window consults when it opens. One test
        // changes it to 2, so it is set again here before each test.
        gPesIsnUsuario = 1;
        // The folder must exist and be named in TAB_PRM before a window includes a photo, because
        // the window takes the destination from PRM_DES_DIR_IMG.
        imagens = tempPath(QStringLiteral("imagens"));
        QDir().mkpath(imagens);
        rows().row("TAB_PRM").set("PRM_ISN", 1).set("PRM_DES_DIR_IMG", imagens);
    }

    void TearDown() override
    {
        // The window goes before the base fixture is torn down, since its datasets work on that
        // fixture's database. Deleting a null pointer is harmless, so a test need not have opened
        // a window.
        delete window;
        DbTest::TearDown();
    }

    // Mode 0 starts a new visitor and mode 1 edits the one given by clpIsn. ClpIsn has to be set
    // before IniciaCadastro, which loads the record. Any pointer or reference into the previous
    // window is dead after this call.
    TFR_CADCLP &open(int modo, int clpIsn = 0)
    {
        delete window;
        window = new TFR_CADCLP;
        window->ClpIsn = clpIsn;
        window->IniciaCadastro(modo);
        return *window;
    }

    // A picture file of a colour, as a user would pick it.
    QString picture(const QString &name, Qt::GlobalColor colour)
    {
        // One flat colour fills the image, so a single pixel read back later is enough to tell
        // which picture was stored.
        QImage image(40, 50, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = tempPath(name);
        EXPECT_TRUE(image.save(path, "JPG"));
        return path;
    }

    void typeName(const QString &name)
    {
        window->ED_CLP_NOM->setText(name);
    }

    // Takes bare digits; the field puts in the dots and the hyphen itself.
    void typeCpf(const QString &digits)
    {
        window->dbedCpf->setText(digits);
    }

    void includePhoto(const QString &file)
    {
        // The name is queued first because the click opens the file dialog and takes its answer
        // before it returns.
        recorder->openNames.push_back(file);
        window->spbIncluirFoto->click();
    }

    // Returns true when the window accepted the record. After a refused check the window is still
    // there with its fields, so a test can correct them and call this again.
    bool ok()
    {
        window->BT_OK->click();
        return window->result() == QDialog::Accepted;
    }

    // The colour at the centre of a stored photo (JPEG keeps it near enough).
    QColor photoColour(const QString &name)
    {
        // Reads the file in the images folder, not the picture on screen. A missing or unreadable
        // file fails the expectation and gives an invalid colour, whose channels are 0, so a later
        // comparison with red or blue fails too.
        const QImage image(QDir(imagens).filePath(name));
        EXPECT_FALSE(image.isNull()) << name.toStdString();
        return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
    }

    QString imagens;
    TFR_CADCLP *window = nullptr;
};

// Allows for JPEG loss, channel by channel. Against Qt::red (255, 0, 0) a red of 216 differs by 39
// and passes, while 215 differs by 40 and fails; blue is 255 away in two channels.
bool near(const QColor &a, Qt::GlobalColor b)
{
    const QColor c(b);
    return std::abs(a.red() - c.red()) < 40 && std::abs(a.green() - c.green()) < 40 && std::abs(a.blue() - c.blue()) < 40;
}

// Saves a new visitor, checks the row and the file, then opens the same visitor again to check the
// way back from storage to widgets.
TEST_F(VisitorRecordDbTest, AVisitorSavedWithAPhotoFromAFileIsReadBackWithIt)
{
    open(0);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Cadastro de Visitantes/Clientes Potenciais"));
    EXPECT_FALSE(window->BT_GRV->isEnabled());
    EXPECT_EQ(window->cbbCorretor->currentText(), QStringLiteral("DIRETOR"));   // the user logged in
    typeName(QStringLiteral("ANA VISITANTE"));
    window->medFone->setText(QStringLiteral("(11)3333-4444"));
    window->rbAlugar->click();
    includePhoto(picture(QStringLiteral("escolhida.jpg"), Qt::red));
    EXPECT_EQ(window->nbFoto->currentWidget(), window->imgFoto);
    ASSERT_TRUE(ok()) << (recorder->empty() ? std::string() : recorder->last().text.toStdString());

    EXPECT_EQ(scalar(QStringLiteral("SELECT CLP_NOM FROM TAB_CLP WHERE CLP_ISN = 1")), QStringLiteral("ANA VISITANTE"));
    // The stored name comes from the visitor's number, not from the chosen file: escolhida.jpg
    // becomes vi1.jpg for CLP_ISN 1. The column holds the bare name, without the folder.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CLP_NOM_ARQ_FOTO FROM TAB_CLP WHERE CLP_ISN = 1")), QStringLiteral("vi1.jpg"));
    // The mask's punctuation is dropped on saving, (11)3333-4444 becoming 1133334444, and is put
    // back when the record is reopened below.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CLP_NUM_FON FROM TAB_CLP WHERE CLP_ISN = 1")), QStringLiteral("1133334444"));
    // The rent option is stored as code 3.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CLP_TIP_PRE FROM TAB_CLP WHERE CLP_ISN = 1")), QStringLiteral("3"));
    // Nobody chose an attendant, so the person logged in is stored.
    EXPECT_EQ(scalar(QStringLiteral("SELECT PES_ISN FROM TAB_CLP WHERE CLP_ISN = 1")), QStringLiteral("1"));
    // Without a referrer the column is null, not 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CLP WHERE PES_ISN_IND IS NULL")), QStringLiteral("1"));
    EXPECT_TRUE(near(photoColour(QStringLiteral("vi1.jpg")), Qt::red));

    open(1, 1);
    EXPECT_EQ(window->ED_CLP_NOM->text(), QStringLiteral("ANA VISITANTE"));
    EXPECT_EQ(window->medFone->text(), QStringLiteral("(11)3333-4444"));
    EXPECT_TRUE(window->rbAlugar->isChecked());
    // The full path is put together on reading, from the folder in the parameters and the name in
    // the row.
    EXPECT_EQ(window->ArquivoFoto(), QDir(imagens).filePath(QStringLiteral("vi1.jpg")));
    EXPECT_EQ(window->nbFoto->currentWidget(), window->imgFoto);
    EXPECT_FALSE(window->imgFoto->pixmap().isNull());
}

// Both visitors carry the same CPF, so a file name made from it would let the second photo
// overwrite the first. The two colours show which picture ended up in which file.
TEST_F(VisitorRecordDbTest, TwoVisitorsWithThePlaceholderCpfKeepTwoPhotos)
{
    const std::pair<const char *, Qt::GlobalColor> visitors[] = {{"PRIMEIRO", Qt::red}, {"SEGUNDO", Qt::blue}};
    for (const auto &[name, colour] : visitors) {
        open(0);
        typeName(QLatin1String(name));
        // The placeholder is exempt from the duplicate check that refuses any other repeated CPF,
        // so the second save goes through as well.
        typeCpf(kCpfNaoInformado);
        includePhoto(picture(QLatin1String(name) + QStringLiteral(".jpg"), colour));
        ASSERT_TRUE(ok()) << name;
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CLP WHERE CLP_NUM_CPF = '99999999999'")),
              QStringLiteral("2"));
    EXPECT_TRUE(near(photoColour(QStringLiteral("vi1.jpg")), Qt::red));
    EXPECT_TRUE(near(photoColour(QStringLiteral("vi2.jpg")), Qt::blue));

    // Deleting the second one's photo leaves the first one's.
    recorder->answers.push_back(ui::Answer::Yes);
    open(1, 2);
    // The Yes queued above answers the question this click asks.
    window->spbExcluir->click();
    EXPECT_EQ(recorder->last().text, QStringLiteral(" Deseja excluir a foto do visitante? O arquivo gravado na pasta de "
                                                    "imagens será fisicamente excluído ..."));
    // The file and the column are looked at after the save, when both the deletion and the cleared
    // name must have taken effect.
    ASSERT_TRUE(ok());
    EXPECT_FALSE(QFile::exists(QDir(imagens).filePath(QStringLiteral("vi2.jpg"))));
    EXPECT_TRUE(QFile::exists(QDir(imagens).filePath(QStringLiteral("vi1.jpg"))));
    // Two visitors exist and one name is null, so the first visitor's row was left alone.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CLP WHERE CLP_NOM_ARQ_FOTO IS NULL")), QStringLiteral("1"));
}

// Two rows name one file, the first with a leading backslash and the second without. Reading must
// find the file under either spelling, and removing the photo from one visitor must not take it
// from the other.
TEST_F(VisitorRecordDbTest, AStoredNameIsReadAsItIsAndASharedOldFileIsNotDeletedForAnother)
{
    // Names of older versions, made of the placeholder CPF, one file for two visitors.
    QImage shared(20, 20, QImage::Format_RGB32);
    shared.fill(Qt::green);
    ASSERT_TRUE(shared.save(QDir(imagens).filePath(QStringLiteral("vi99999999999.jpg")), "JPG"));
    rows().row("TAB_CLP").set("CLP_ISN", 1).set("CLP_NOM", "UM").set("PES_ISN", 1).set("CLP_DAT", QDate(2026, 1, 5))
        .set("CLP_NUM_CPF", "99999999999").set("CLP_NOM_ARQ_FOTO", "\\vi99999999999.jpg");
    rows().row("TAB_CLP").set("CLP_ISN", 2).set("CLP_NOM", "DOIS").set("PES_ISN", 1).set("CLP_DAT", QDate(2026, 1, 6))
        .set("CLP_NUM_CPF", "99999999999").set("CLP_NOM_ARQ_FOTO", "vi99999999999.jpg");
    // Each visitor is opened in turn, so both spellings have to lead to a picture.
    for (int clp : {1, 2}) {
        open(1, clp);
        EXPECT_FALSE(window->imgFoto->pixmap().isNull()) << clp;
    }
    recorder->answers.push_back(ui::Answer::Yes);
    open(1, 1);
    window->spbExcluir->click();
    ASSERT_TRUE(ok());
    // Visitor 2 still uses the file, though the two stored texts differ by the backslash. A
    // comparison of the raw texts would see no other user and delete it.
    EXPECT_TRUE(QFile::exists(QDir(imagens).filePath(QStringLiteral("vi99999999999.jpg"))));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CLP_NOM_ARQ_FOTO FROM TAB_CLP WHERE CLP_ISN = 2")),
              QStringLiteral("vi99999999999.jpg"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CLP WHERE CLP_ISN = 1 AND CLP_NOM_ARQ_FOTO IS NULL")),
              QStringLiteral("1"));

    // A photo file deleted from the folder: the empty picture, the name kept.
    rows().row("TAB_CLP").set("CLP_ISN", 3).set("CLP_NOM", "TRES").set("PES_ISN", 1).set("CLP_DAT", QDate(2026, 1, 7))
        .set("CLP_NOM_ARQ_FOTO", "vi3.jpg");
    // Visitor 3 names a file that was never created. Saving him unchanged must not turn the
    // missing file into a null name, or the link would be lost if the file came back.
    open(1, 3);
    EXPECT_TRUE(window->ArquivoFoto().isEmpty());
    EXPECT_EQ(window->imgFoto->text(), QStringLiteral("Sem Foto"));
    ASSERT_TRUE(ok());
    EXPECT_EQ(scalar(QStringLiteral("SELECT CLP_NOM_ARQ_FOTO FROM TAB_CLP WHERE CLP_ISN = 3")), QStringLiteral("vi3.jpg"));
}

// One leading slash or backslash is dropped, and what remains must be a bare file name. So
// \vi12345678909.jpg gives /img/vi12345678909.jpg, while \..\segredo.jpg still holds a separator
// after the first is dropped and gives an empty path. A subfolder is refused as well, even though
// it lies inside the images folder.
TEST(VisitorPhotoTest, APhotoPathNeverLeavesTheImagesFolder)
{
    struct Case { const char *stored; const char *path; };
    const Case cases[] = {
        {"vi12.jpg", "/img/vi12.jpg"},
        {"\\vi12345678909.jpg", "/img/vi12345678909.jpg"},
        {"/vi12.jpg", "/img/vi12.jpg"},
        {"", ""},
        {"\\", ""},
        {"..", ""},
        {"\\..\\segredo.jpg", ""},
        {"../segredo.jpg", ""},
        {"sub/vi12.jpg", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fgCaminhoFotoVisitante(QStringLiteral("/img"), QString::fromUtf8(c.stored)), QString::fromUtf8(c.path))
            << c.stored;
    // Without a folder there is no path, even for a good name; otherwise the name alone would be
    // looked up in the current directory.
    EXPECT_EQ(fgCaminhoFotoVisitante(QString(), QStringLiteral("vi1.jpg")), QString());
    EXPECT_EQ(fgNomeFotoVisitante(42), QStringLiteral("vi42.jpg"));
}

// Visitor 1 already has the first CPF and TAB_CNP blocks the second. Both have correct check
// digits, so they get past that check and reach the duplicate and blocked ones. 12345678900 fails
// earlier, as its last two digits would have to be 09.
TEST_F(VisitorRecordDbTest, EachFailingCheckKeepsTheVisitorOpenWithItsMessage)
{
    rows().row("TAB_CLP").set("CLP_ISN", 1).set("CLP_NOM", "OUTRO").set("PES_ISN", 1).set("CLP_DAT", QDate(2026, 1, 5))
        .set("CLP_NUM_CPF", "28374651946");
    rows().row("TAB_CNP").set("CNP_ISN", 1).set("CNP_NUM_CPF_CNPJ", "52998224725");
    struct Case { const char *name; const char *cpf; const char *message; };
    const Case cases[] = {
        {"", "", "Campo 'Nome' é obrigatório!"},
        {"ANA", "28374651946", "CPF Duplicado !!"},
        {"ANA", "52998224725", "CPF Bloqueado !!"},
        {"ANA", "12345678900", nullptr},   // the CPF check's own box
    };
    for (const Case &c : cases) {
        open(0);
        typeName(QString::fromUtf8(c.name));
        typeCpf(QString::fromUtf8(c.cpf));
        // Clears what opening and typing may have recorded, so the message examined comes from the
        // OK click.
        recorder->clear();
        EXPECT_FALSE(ok()) << c.cpf;
        ASSERT_FALSE(recorder->empty()) << c.cpf;
        // A null message means that some box must appear, with its text left unchecked.
        if (c.message) {
            EXPECT_EQ(recorder->last().text, QString::fromUtf8(c.message));
        }
        // The dataset is still inserting, so the refused visitor has not been posted or thrown
        // away and can be corrected.
        EXPECT_EQ(window->QR_CAD.state(), DataSet::State::Insert) << c.cpf;
    }
    // The one row is the visitor put in at the start; none of the four attempts was stored.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CLP")), QStringLiteral("1"));
}

// The point goes with the first save of a referred visitor. Saving the same visitor again, with
// the referrer unchanged, must leave a single row in TAB_IDS.
TEST_F(VisitorRecordDbTest, ANewReferredVisitorEarnsHisReferrerOnePointOnce)
{
    open(0);
    typeName(QStringLiteral("INDICADA"));
    window->DefineIndicador(5, QStringLiteral("INDICADOR"));
    ASSERT_TRUE(ok());
    EXPECT_EQ(scalar(QStringLiteral("SELECT PES_ISN_IND FROM TAB_CLP WHERE CLP_ISN = 1")), QStringLiteral("5"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_IDS WHERE PES_ISN = 5")), QStringLiteral("1"));
    // One point on no contract, recorded as kind 1.
    EXPECT_EQ(scalar(QStringLiteral("SELECT IDS_QTD_PTO || '|' || IDS_TIP_CTR || '|' || COALESCE(CON_ISN, -1) || '|' || "
                                    "COALESCE(CTA_ISN, -1) FROM TAB_IDS WHERE PES_ISN = 5")),
              QStringLiteral("1|1|-1|-1"));

    open(1, 1);
    EXPECT_EQ(window->edIndicador->text(), QStringLiteral("INDICADOR"));
    // The name is changed so that the second save has a real edit to store.
    window->ED_CLP_NOM->setText(QStringLiteral("INDICADA DE NOVO"));
    ASSERT_TRUE(ok());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_IDS WHERE PES_ISN = 5")), QStringLiteral("1"));

    // The referrer cleared: null again.
    open(1, 1);
    window->spbApagarIndicador->click();
    ASSERT_TRUE(ok());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CLP WHERE PES_ISN_IND IS NULL")), QStringLiteral("1"));
}

// The stored attendant wins over the person logged in: the row says 2 while user 1 has it open,
// and a save without changes must keep 2.
TEST_F(VisitorRecordDbTest, AVisitorKeepsHisAttendantAndANonSupervisorCannotChangeIt)
{
    rows().row("TAB_CLP").set("CLP_ISN", 1).set("CLP_NOM", "ANA").set("PES_ISN", 2).set("CLP_DAT", QDate(2026, 1, 5));
    open(1, 1);
    EXPECT_TRUE(window->cbbCorretor->isEnabled());
    EXPECT_EQ(window->cbbCorretor->currentText(), QStringLiteral("BRUNO CORRETOR"));
    ASSERT_TRUE(ok());
    EXPECT_EQ(scalar(QStringLiteral("SELECT PES_ISN FROM TAB_CLP WHERE CLP_ISN = 1")), QStringLiteral("2"));

    // Has to come before open, which decides from this person whether the attendant can be
    // changed. Person 2 has no broker flag, yet the box must still show him as the attendant.
    gPesIsnUsuario = 2;   // an employee, no supervisor
    open(0);
    EXPECT_FALSE(window->cbbCorretor->isEnabled());
    EXPECT_EQ(window->cbbCorretor->currentText(), QStringLiteral("BRUNO CORRETOR"));
}

// Follows the newspaper field through its states on one visitor: enabled and required for JORNAL,
// then disabled and emptied for INDICAÇÃO.
TEST_F(VisitorRecordDbTest, TheNewspaperIsOnlyForANewspaperMediumAndThenRequired)
{
    open(0);
    typeName(QStringLiteral("ANA"));
    window->dblkcbbTipoPropaganda->setCurrentIndex(window->dblkcbbTipoPropaganda->findText(QStringLiteral("JORNAL")));
    // Qt emits activated when a user picks an item, not when code calls setCurrentIndex, so the
    // test emits it to run the window's reaction.
    emit window->dblkcbbTipoPropaganda->activated(window->dblkcbbTipoPropaganda->currentIndex());
    EXPECT_TRUE(window->dblkcbbJornal->isEnabled());
    EXPECT_FALSE(ok());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Campo 'Jornal' é obrigatório!"));
    // Index 0 is already DIÁRIO, the one newspaper in the table, with no blank entry before it.
    window->dblkcbbJornal->setCurrentIndex(0);
    emit window->dblkcbbJornal->activated(0);
    ASSERT_TRUE(ok());
    EXPECT_EQ(scalar(QStringLiteral("SELECT JRN_ISN FROM TAB_CLP WHERE CLP_ISN = 1")), QStringLiteral("1"));

    // Another medium clears the newspaper.
    open(1, 1);
    const int indicacao = window->dblkcbbTipoPropaganda->findText(QStringLiteral("INDICAÇÃO"));
    window->dblkcbbTipoPropaganda->setCurrentIndex(indicacao);
    emit window->dblkcbbTipoPropaganda->activated(indicacao);
    EXPECT_FALSE(window->dblkcbbJornal->isEnabled());
    ASSERT_TRUE(ok());
    // Both conditions are asked of the same row, so the new medium was stored and the old
    // newspaper removed in one save.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CLP WHERE JRN_ISN IS NULL AND MCO_ISN = 2")),
              QStringLiteral("1"));
}

// The photo is written to the images folder as soon as it is included, before the visitor is
// saved. Cancelling therefore has to remove a file as well as drop the record.
TEST_F(VisitorRecordDbTest, APhotoOfAVisitorNotSavedGoesWithHim)
{
    open(0);
    typeName(QStringLiteral("DESISTENTE"));
    includePhoto(picture(QStringLiteral("foto.jpg"), Qt::red));
    // The path is copied now because it is needed after the cancel.
    const QString written = window->ArquivoFoto();
    ASSERT_TRUE(QFile::exists(written));
    window->BT_CAN->click();
    EXPECT_FALSE(QFile::exists(written));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CLP")), QStringLiteral("0"));

    // A file that is no picture is refused and nothing is written.
    open(0);
    QFile texto(tempPath(QStringLiteral("texto.jpg")));
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    // Text under a .jpg name: the refusal has to come from the content, since the extension looks
    // right.
    texto.write("não é uma foto");
    texto.close();
    includePhoto(texto.fileName());
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("O arquivo não é uma imagem: ")));
    // The folder must be quite empty, which also confirms that the cancelled photo left nothing
    // behind.
    EXPECT_TRUE(QDir(imagens).entryList(QDir::Files).isEmpty());
}

// Taking a photo stays disabled because no preview is running, while including a file stays
// possible, so the record can still get a picture.
TEST_F(VisitorRecordDbTest, WithoutACameraTheUserIsToldAndTheFileStaysTheWay)
{
    open(0);
    window->spbCapturar->click();
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
    EXPECT_FALSE(window->spbTirarFoto->isEnabled());
    EXPECT_TRUE(window->spbIncluirFoto->isEnabled());
}

TEST_F(VisitorRecordDbTest, TheCpfFieldShowsTheWholeNumber)
{
    open(0);
    // The window is shown and its events processed so that the layout has given the field its
    // final width before it is measured.
    window->show();
    QApplication::processEvents();
    typeCpf(QStringLiteral("84519273609"));
    EXPECT_EQ(window->dbedCpf->displayText(), QStringLiteral("845.192.736-09"));
    // The edit's text area holds every character, so nothing scrolls out on the left.
    const QFontMetrics fm(window->dbedCpf->font());
    // Eight pixels are required beyond the width of the text itself.
    EXPECT_GE(window->dbedCpf->width(), fm.horizontalAdvance(window->dbedCpf->displayText()) + 8);
}

} // namespace

class VisitorPhotoFileTest : public ZorvanTest
{
};

// A failed write must leave the older file byte for byte, so the target cannot be truncated before
// the new photo is known to fit. The same function is tried on a full disk, on a symbolic link,
// and at last with room enough.
TEST_F(VisitorPhotoFileTest, APhotoThatDoesNotFitOrMeetsALinkLeavesTheOlderPhotoAndSaysWhy)
{
    QImage foto(64, 48, QImage::Format_RGB32);
    foto.fill(Qt::darkCyan);
    FullDisk disco(tempPath(QStringLiteral("fotos")));
    const QString caminho = disco.file(QStringLiteral("vi7.jpg"));
    QFile antiga(caminho);
    // The older photo is written while there is still room. Its content is plain text, so any
    // change to it shows in a simple comparison.
    ASSERT_TRUE(antiga.open(QIODevice::WriteOnly));
    antiga.write("foto anterior");
    antiga.close();
    disco.fill();
    QString erro;
    EXPECT_FALSE(fgGravaFotoVisitante(foto, caminho, &erro));
    // The room is given back before the file is read and before the last write, which must succeed
    // at the same path.
    disco.release();
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi possível gravar a foto ") + caminho + QStringLiteral(": ")))
        << erro.toStdString();
    QFile lida(caminho);
    ASSERT_TRUE(lida.open(QIODevice::ReadOnly));
    EXPECT_EQ(lida.readAll(), QByteArray("foto anterior"));

    // A link planted under the photo's name: refused, what it points to untouched.
    const QString alvo = tempPath(QStringLiteral("de-outro.txt"));
    QFile outro(alvo);
    ASSERT_TRUE(outro.open(QIODevice::WriteOnly));
    outro.write("de outro");
    outro.close();
    const QString link = tempPath(QStringLiteral("vi8.jpg"));
    ASSERT_TRUE(QFile::link(alvo, link));
    // erro still holds the full-disk message, so the comparison below also shows that it was
    // replaced.
    EXPECT_FALSE(fgGravaFotoVisitante(foto, link, &erro));
    EXPECT_EQ(erro, QStringLiteral("Não foi possível gravar a foto ") + link
                        + QStringLiteral(": é um link simbólico; o arquivo não foi gravado"));
    ASSERT_TRUE(outro.open(QIODevice::ReadOnly));
    EXPECT_EQ(outro.readAll(), QByteArray("de outro"));

    // With room, the photo is written whole and reads back.
    EXPECT_TRUE(fgGravaFotoVisitante(foto, caminho, &erro)) << erro.toStdString();
    // The size read back is that of the new image, so the old text was replaced and the file
    // decodes as a picture.
    EXPECT_EQ(fgLeFotoVisitante(caminho, &erro).size(), QSize(64, 48));
}

// The images folder as a Windows workstation wrote it: the photo goes into the local folder
// the path map gives, or nowhere, with the message naming the parameter.
TEST_F(VisitorRecordDbTest, ThePhotoFolderOfAWindowsWorkstationIsReadThroughThePathMap)
{
    Query q;
    q.sql(QStringLiteral("UPDATE TAB_PRM SET PRM_DES_DIR_IMG = :pDir"));
    // Replaces the folder SetUp stored. No map is set yet, so the first attempt has nowhere to
    // write.
    q.param(QStringLiteral("pDir")) = QStringLiteral("C:\\VELMARO\\IMAGENS\\");
    q.execSql();
    const QString foto = picture(QStringLiteral("foto.jpg"), Qt::red);

    open(0);
    typeName(QStringLiteral("ANA VISITANTE"));
    includePhoto(foto);
    EXPECT_EQ(recorder->last().text, QStringLiteral("A pasta C:\\VELMARO\\IMAGENS\\ do parâmetro PRM_DES_DIR_IMG não tem "
                                                    "correspondente nesta máquina; configure paths/map"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    EXPECT_TRUE(QDir(imagens).entryList(QDir::Files).isEmpty());
    // On a system that does not treat the backslash as a separator, the Windows path is a legal
    // file name. This catches a file or folder created under it in the current directory.
    EXPECT_TRUE(QDir().entryList({QStringLiteral("C:*")}).isEmpty());
    window->BT_CAN->click();

    // Maps c:\velmaro to the temporary folder, so the stored path leads to the fixture's images
    // folder. The stored text is in capitals, and both the prefix and the IMAGENS after it must
    // match despite the case.
    qputenv("ZORVAN_PATH_MAP", QFile::encodeName(QStringLiteral("c:\\velmaro=") + tempPath(QString())));
    // The settings are read again so that the new variable takes effect before the window opens.
    reloadPrivateSettings();
    open(0);
    typeName(QStringLiteral("ANA VISITANTE"));
    includePhoto(foto);
    // The result is kept and asserted after the variable is removed: a failing ASSERT leaves the
    // test at once, and the map would stay in force for later tests.
    const bool salvo = ok();
    qunsetenv("ZORVAN_PATH_MAP");
    reloadPrivateSettings();
    ASSERT_TRUE(salvo) << (recorder->empty() ? std::string() : recorder->last().text.toStdString());
    EXPECT_TRUE(near(photoColour(QStringLiteral("vi1.jpg")), Qt::red));
}

// The owners file (F6) and the credit-bureau file of the people search: byte-exact against
// the golden files of one small agency, and what the user sees on each way out.

#include "support/builders.h"
#include "support/full_disk.h"
#include "support/window_fixture.h"
#include "support/people_window_fixture.h"

#include "core/dialogs/file_prompt.h"
#include "core/dialogs/progress_dialog.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/services/session.h"
#include "people/files/credit_bureau_file.h"
#include "people/files/fixed_width_file.h"
#include "people/files/owners_file.h"
#include "people/people_tools_registration.h"
#include "people/search/people_search.h"
#include "people/handover/people_tools.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Tests the two fixed-width files made from people data, the owners file and the credit-bureau
// file, from single records up to whole files. The fixture writes a small set of people,
// properties and contracts, and the tests then generate a file directly or through the window and
// compare its bytes with a stored one. Prompts and cancellations are arranged before the action
// that triggers them, because that action blocks until it is answered. The failure cases check the
// message, the log and what is left on disk. The reader below returns empty bytes for an
// unreadable file as well as an empty one, so existence is checked separately where it matters.
QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An empty result is reported as a failure here, since a missing golden file would otherwise match
// an empty output.
QByteArray golden(const char *nome)
{
    const QByteArray bytes = conteudo(QStringLiteral(ZORVAN_SOURCE_DIR "/tests/people/files/golden/") + QLatin1String(nome));
    EXPECT_FALSE(bytes.isEmpty()) << nome;
    return bytes;
}

// The golden file as of the server's date: the files carry 09/03/2026, the date the SQLite
// server's clock stands at; a PostgreSQL server gives its own.
QByteArray goldenNaDataDoServidor(const char *nome)
{
    // Both date spellings are replaced, year first and day first. Each replacement has eight
    // digits like the original, so the records keep their width and the later fields their
    // positions.
    const QDate hoje = fgPegaDataServidor();
    QByteArray bytes = golden(nome);
    bytes.replace("20260309", hoje.toString(QStringLiteral("yyyyMMdd")).toLatin1());
    bytes.replace("09032026", hoje.toString(QStringLiteral("ddMMyyyy")).toLatin1());
    return bytes;
}

// "dd/mm/yyyy hh:mm " of the log lines written now.
QByteArray carimbo()
{
    return fgCarimbo().toLatin1() + ' ';
}

// Answers the next file prompt with `caminho` ("" closes it without a name).
void respondePromptArquivo(const QString &caminho)
{
    // The zero timer fires once the prompt's own event loop is running. This function must
    // therefore be called before the click or key press that opens the prompt, which does not
    // return until the prompt closes.
    QTimer::singleShot(0, [caminho] {
        auto *dlg = qobject_cast<TfrmSolicitaArquivo *>(QApplication::activeModalWidget());
        // Inside the lambda this leaves the lambda alone, not the calling test. If another window
        // is active the test is marked as failed and nothing is clicked.
        ASSERT_NE(dlg, nullptr);
        if (caminho.isEmpty()) {
            dlg->BitBtn2->click();
            return;
        }
        dlg->edNomeARquivo->setText(caminho);
        dlg->BitBtn1->click();
    });
}

// Adds the lookup tables and the sample data for both files to the people window fixture. Only the
// lookup rows are written for every test: each test calls proprietarios or empresas for the people
// it needs.
class PeopleFilesDbTest : public PeopleWindowDbTest
{
protected:
    void SetUp() override
    {
        PeopleWindowDbTest::SetUp();
        // Fixes the clock at 9 March 2026, the date carried by the golden files.
        fixClocks(QDateTime(QDate(2026, 3, 9), QTime(10, 30)));
        // The company number is a global, so it is saved here and restored in TearDown. The header
        // of the credit-bureau file is built from it.
        m_cnpj = gCnpjEmpresa;
        gCnpjEmpresa = QStringLiteral("11.222.333/0001-81");
        // Registered before any test opens the window, since the F6 key and the file button are
        // tested through it.
        fgRegistraFerramentasPessoas();

        // States, localities, street types, property types and marital statuses that the sample
        // rows refer to by number. Several names have accents, so the byte comparison with the
        // golden files also covers the character encoding.
        execAll({
            "INSERT INTO TAB_EST (EST_ISN, EST_NOM, EST_SIG) VALUES (1, 'PARANÁ', 'PR')",
            "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN) VALUES (1, 'SÃO JOSÉ DOS PINHAIS', 1)",
            "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN) VALUES (2, 'CURITIBA', 1)",
            "INSERT INTO TAB_LOG (LOG_ISN, LOG_DES_TIP, LOC_ISN) VALUES (1, 'R', 2)",
            "INSERT INTO TAB_LOG (LOG_ISN, LOG_DES_TIP, LOC_ISN) VALUES (2, 'AV', 2)",
            "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES, TIM_DES_ABR) VALUES (1, 'APARTAMENTO', 'APTO')",
            "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES, TIM_DES_ABR) VALUES (2, 'ESCRITÓRIO', 'ESCRITÓRIO')",
            "INSERT INTO TAB_ECV (ECV_ISN, ECV_NOM) VALUES (1, 'SOLTEIRO(A)')",
            "INSERT INTO TAB_ECV (ECV_ISN, ECV_NOM) VALUES (2, 'VIÚVO(A)')",
        });
    }

    void TearDown() override
    {
        // Restored before the base class tears down, so later tests see the number they started
        // with.
        gCnpjEmpresa = m_cnpj;
        PeopleWindowDbTest::TearDown();
    }

    // Owners of active administration contracts with their current properties, one owner
    // of an inactive one, a property no longer in its contract.
    void proprietarios()
    {
        // Person 10 owns contract 100 alone and half of contract 103, so one owner has to be
        // handled under two contracts.
        rows().person(10).name("CONCEIÇÃO ANTÔNIA FALCÃO").cpf("28374651946").detail("ECV_ISN", 2);
        rows().person(11)
            .name("BRASILEIRA DE IMOVEIS E PARTICIPACOES SOCIETARIAS LIMITADA X")   // 60 characters
            .cnpj("12345678000195");
        // Person 12 owns nothing but the inactive contract 102 and must therefore not reach the
        // file.
        rows().person(12).name("ZÉLIA").cpf("11144477735").detail("ECV_ISN", 1);
        // The complete address: street type, number, complement, district, locality and postal
        // code are all filled.
        rows().property(200).type(1).street("Marechal Deodoro")
            .set("LOG_ISN", 1).set("IMO_NUM_END", "450").set("IMO_DES_COM", "AP 12")
            .set("IMO_DES_BAI", "CENTRO").set("LOC_ISN", 2).set("IMO_NUM_CEP", 80010010);
        // This one has no street type and no complement, so those parts must stay blank without
        // moving what follows. The postal code has seven digits as a number because its leading
        // zero is lost, and the file has to put it back.
        rows().property(201).type(2).street("Praça Tiradentes")
            .set("IMO_NUM_END", "10").set("IMO_DES_BAI", "SÃO FRANCISCO").set("LOC_ISN", 1).set("IMO_NUM_CEP", 8300000);
        rows().property(202).type(1).street("Antiga");
        // A long street name with a street type and a complement, to press against the width of
        // the address field.
        rows().property(203).type(1)
            .street("Avenida Comendador Franco com Nome Comprido Para Passar Dos")
            .set("LOG_ISN", 2).set("IMO_NUM_END", "1234").set("IMO_DES_COM", "BLOCO B")
            .set("IMO_DES_BAI", "UBERABA").set("LOC_ISN", 2).set("IMO_NUM_CEP", 81530000);
        // Properties 200 and 201 are current. Property 202 carries an end date of 1 June 2025 in
        // this contract and must be left out.
        rows().adminContract(100).owner(10).property(200).property(201).property(202, Currency::fromUnits(10), QDate(2025, 6, 1));
        // An active contract without any property, so the file has to cope with an owner who has
        // nothing to list.
        rows().adminContract(101).owner(11);
        // Status 5 makes the contract inactive. Property 202 is current here, so leaving it out
        // depends on the contract's status and not on the property's date.
        rows().adminContract(102).status(5).owner(12).property(202);
        // Two owners with 50 per cent each share one property, so the property belongs to both of
        // them.
        rows().adminContract(103).owner(10, 50).owner(11, 50).property(203);
    }

    // Companies and natural persons for the search: the credit-bureau file takes the companies.
    void empresas()
    {
        // A company with every address field filled. Its postal code again has seven digits as a
        // number, and its phone has ten.
        rows().person(20).name("ALFA COMÉRCIO DE MATERIAIS ELÉTRICOS S/A").cnpj("12345678000195")
            .set("PES_COD_LOG", 2).street("Sete de Setembro").set("PES_NUM_END", "1500").set("PES_DES_COM", "SALA 3")
            .set("PES_DES_BAI", "CENTRO HISTÓRICO").set("PES_NUM_CEP", 1310100).locality(1)
            .set("PES_NUM_FON", "4133224455");
        // A natural person with a document and a phone, so nothing but the kind of person can keep
        // him out of the companies' file.
        rows().person(21).name("BRUNO").cpf("28374651946").set("PES_NUM_FON", "4133330000");
        // A company without a registration number, address or phone, so its numeric and text
        // fields have to be filled from nothing.
        rows().person(22).name("CASA & CIA").legal();
        // A company without street type, complement or district, whose eleven-digit phone is one
        // digit longer than that of person 20.
        rows().person(23).name("DELTA ENGENHARIA").cnpj("04252011000110").street("Quinze")
            .set("PES_NUM_END", "7").set("PES_NUM_CEP", 80020000).locality(2).set("PES_NUM_FON", "41999998888");
    }

    QString m_cnpj;
};

// --- records -------------------------------------------------------------------------

TEST(FixedWidthRecord, FieldsKeepTheirWidthWhateverTheValue)
{
    struct Case { QString valor; bool numero; int largura; QString esperado; };
    // "123.456-7" has seven digits, so a width of 9 gives two zeros and 1234567. "LINHA\r\nDOIS"
    // turns each of the two break characters into a blank, 5 + 2 + 4 = 11 characters, and one more
    // blank fills the width of 12. The phone of 13 digits loses its first four.
    const Case cases[] = {
        {QStringLiteral("ANA"), false, 6, QStringLiteral("ANA   ")},
        {QString(70, u'N'), false, 60, QString(60, u'N')},                         // cut on the right
        {QStringLiteral("LINHA\r\nDOIS"), false, 12, QStringLiteral("LINHA  DOIS ")}, // a break cannot split the record
        {QStringLiteral("123.456-7"), true, 9, QStringLiteral("001234567")},
        {QStringLiteral(""), true, 5, QStringLiteral("00000")},
        {QStringLiteral("5541999998888"), true, 9, QStringLiteral("999998888")},   // the last digits stay
    };
    for (const Case &c : cases) {
        RegistroFixo r;
        c.numero ? r.numero(c.valor, c.largura) : r.texto(c.valor, c.largura);
        EXPECT_EQ(r.linha(), c.esperado) << c.valor.toStdString();
    }
}

// Checks positions inside the detail record, because one field that grew would move every field
// after it.
TEST(CreditBureauRecords, EveryRecordIs256CharactersAndALongPhoneKeepsItsPlace)
{
    EmpresaSerasa e;
    e.nome = QStringLiteral("EMPRESA COM TELEFONE INTERNACIONAL LTDA");
    e.telefone = QStringLiteral("+55 (41) 99999-8888");   // 13 digits
    e.cnpj = QStringLiteral("12.345.678/0001-95");
    const QString detalhe = fgRegistroDetalheSerasa(e, QDate(2026, 3, 9), 42);
    ASSERT_EQ(detalhe.size(), 256);
    // Positions count from zero and the fields adjoin: 126 + 5 = 131 and 131 + 9 = 140. From
    // 5541999998888 the first field holds 55 filled with zeros and the second the last nine
    // digits, so the digits 41 appear in neither.
    EXPECT_EQ(detalhe.mid(126, 5), QStringLiteral("00055"));
    EXPECT_EQ(detalhe.mid(131, 9), QStringLiteral("999998888"));
    // The field after the phone is still all zeros, which shows that the extra digits did not
    // spill into it.
    EXPECT_EQ(detalhe.mid(140, 5), QStringLiteral("00000"));
    // The number has 14 digits in a field of 15, hence the single leading zero.
    EXPECT_EQ(detalhe.mid(175, 15), QStringLiteral("012345678000195"));
    // The record's sequence number closes the line in seven digits.
    EXPECT_EQ(detalhe.right(7), QStringLiteral("0000042"));

    // A company number of three digits must still give a full-length header.
    EXPECT_EQ(fgRegistroCabecalhoSerasa(QStringLiteral("123"), QDate(2026, 3, 9)).size(), 256);
    // The largest number that fits in seven digits, so the trailer is checked at the upper end of
    // its sequence field.
    EXPECT_EQ(fgRegistroTrailerSerasa(9999999).size(), 256);
}

// --- the owners file -----------------------------------------------------------------

TEST_F(PeopleFilesDbTest, OwnersFileMatchesTheGoldenFile)
{
    // Generates the file by a direct call, without the window, and compares it byte for byte with
    // the golden file.
    proprietarios();
    const QString caminho = tempPath(QStringLiteral("STL.TXT"));
    EXPECT_TRUE(fgGeraArquivoProprietariosStl(caminho));
    EXPECT_EQ(conteudo(caminho), golden("owners_stl.txt"));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Arquivo gerado com sucesso !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Geração OK !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Information);
    // The progress window's global pointer must be null again, or the next run would find a window
    // that has already served.
    EXPECT_FALSE(frmBarraDeProgresso);
}

// The window is opened without running a search, and the file must still equal the golden one: its
// contents come from the contracts and not from the list on screen.
TEST_F(PeopleFilesDbTest, F6AsksForTheFileAndWritesEveryActiveContractWhateverTheSearch)
{
    proprietarios();
    open();
    const QString caminho = tempPath(QStringLiteral("owners.txt"));

    // The answer is set up before the key press, which blocks while the prompt is open.
    respondePromptArquivo(QString());   // the user gives up: no file, no message
    QTest::keyClick(window, Qt::Key_F6);
    EXPECT_FALSE(QFile::exists(caminho));
    EXPECT_TRUE(recorder->empty());

    // A second answer is needed because each call serves one prompt.
    respondePromptArquivo(caminho);
    QTest::keyClick(window, Qt::Key_F6);
    EXPECT_EQ(conteudo(caminho), golden("owners_stl.txt"));
}

// Having nothing to export is a success here: an empty file is written and the usual message
// shown.
TEST_F(PeopleFilesDbTest, WithoutActiveContractsTheOwnersFileIsEmpty)
{
    rows().person(12).name("ZÉLIA");
    rows().adminContract(102).status(5).owner(12);
    const QString caminho = tempPath(QStringLiteral("STL.TXT"));
    EXPECT_TRUE(fgGeraArquivoProprietariosStl(caminho));
    // Checked apart from the contents, since reading a missing file would also give empty bytes.
    EXPECT_TRUE(QFile::exists(caminho));
    EXPECT_EQ(conteudo(caminho), QByteArray());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Arquivo gerado com sucesso !!"));
}

// Cancelling has no effect on the owners file: the call succeeds and the file is complete. The
// credit-bureau file treats the same action as an abort.
TEST_F(PeopleFilesDbTest, CancellingTheOwnersProgressStillWritesTheWholeFile)
{
    proprietarios();
    // Arranged before the call, because the progress window exists only while the file is being
    // made.
    cancelaProgresso();
    const QString caminho = tempPath(QStringLiteral("STL.TXT"));
    EXPECT_TRUE(fgGeraArquivoProprietariosStl(caminho));
    EXPECT_EQ(conteudo(caminho), golden("owners_stl.txt"));
    EXPECT_FALSE(frmBarraDeProgresso);
}

// The folder sem-pasta is never created, so the file cannot be opened. The user gets a short
// message and the log an entry.
TEST_F(PeopleFilesDbTest, AnOwnersFileThatCannotBeWrittenIsLoggedAndShown)
{
    proprietarios();
    const QString caminho = tempPath(QStringLiteral("sem-pasta/STL.TXT"));
    EXPECT_FALSE(fgGeraArquivoProprietariosStl(caminho));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Erro gerando arquivo !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    // The log's name is derived from the server's date, so the test asks the server as well
    // instead of assuming the fixed clock.
    const QByteArray log = conteudo(workDir() + fgNomeArquivoLog(fgPegaDataServidor()));
    // Looks for the start of the entry with its time stamp. A full comparison would depend on the
    // rest of the line and on other entries.
    EXPECT_TRUE(log.contains(QByteArray(carimbo() + "Erro gerando arquivo !! "))) << log.toStdString();
}

// --- the credit-bureau file --------------------------------------------------------------

TEST_F(PeopleFilesDbTest, CreditBureauFileMatchesTheGoldenFile)
{
    empresas();
    pesquisaTodos();
    // Confirms what the export starts from: the five rows include the natural person, so the
    // companies are picked out during generation and not by the search.
    ASSERT_EQ(window->trvPessoas->topLevelItemCount(), 5);
    const QString caminho = tempPath(QStringLiteral("SERASA.TXT"));
    // Must come before the click, which opens the prompt and waits for it.
    respondePromptArquivo(caminho);
    window->spbArqSerasa->click();
    // The credit-bureau file carries the server's date, so the golden file is first brought to
    // that date. The owners file is compared as it stands.
    EXPECT_EQ(conteudo(caminho), goldenNaDataDoServidor("serasa.txt"));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Arquivo gerado com sucesso!!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Geração OK!!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Information);
    EXPECT_FALSE(frmBarraDeProgresso);
}

// With no company to report, the file still needs its header and trailer to be well formed.
TEST_F(PeopleFilesDbTest, ASearchWithoutCompaniesGivesTheHeaderAndTheTrailer)
{
    rows().person(21).name("BRUNO");
    pesquisaTodos();
    const QString caminho = tempPath(QStringLiteral("SERASA.TXT"));
    EXPECT_TRUE(fgGeraArquivoSerasa(window->trvPessoas, caminho));
    const QList<QByteArray> linhas = conteudo(caminho).split('\n');
    // Splitting after the last line feed leaves an empty third piece, so three pieces mean two
    // records, each ended by CR LF.
    ASSERT_EQ(linhas.size(), 3);   // two records and what follows the last CR LF
    EXPECT_EQ(linhas[0], fgRegistroCabecalhoSerasa(gCnpjEmpresa, fgPegaDataServidor()).toLatin1() + '\r');
    // The trailer is numbered 2 because the header is record 1: the sequence runs over every
    // record and not just the companies.
    EXPECT_EQ(linhas[1], fgRegistroTrailerSerasa(2).toLatin1() + '\r');
    EXPECT_TRUE(linhas[1].endsWith("0000002\r"));
}

// A user without the right gets an error as soon as the button is pressed, before any file name is
// asked for.
TEST_F(PeopleFilesDbTest, WithoutTheRightNothingIsAskedNorWritten)
{
    empresas();
    rows().person(2).name("OPERADOR");
    execAll({"INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP) VALUES (2, 2, 0, 0)"});
    pesquisaTodos();
    // The user is switched after the search, so the refusal can come only from the file button and
    // not from a search that found nothing.
    gPesIsnUsuario = 2;
    window->spbArqSerasa->click();   // a prompt would block the test
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    // No name was ever given, so the whole folder is searched for a text file instead of one path.
    EXPECT_TRUE(QDir(m_tmp->path()).entryList({QStringLiteral("*.TXT")}, QDir::Files).isEmpty());
}

// Cancelling this file is a failure: the call returns false, the user is told and nothing new
// stays on disk.
TEST_F(PeopleFilesDbTest, ACancelledCreditBureauFileLeavesNoPartialFileAndSaysSo)
{
    empresas();
    pesquisaTodos();
    const QString caminho = tempPath(QStringLiteral("SERASA.TXT"));
    cancelaProgresso();
    EXPECT_FALSE(fgGeraArquivoSerasa(window->trvPessoas, caminho));
    EXPECT_FALSE(QFile::exists(caminho));
    // The wildcard also finds a working file whose name begins like the target, which a check of
    // the exact name would miss.
    EXPECT_EQ(QFileInfo(caminho).dir().entryList({QStringLiteral("SERASA*")}, QDir::Files), QStringList());
    EXPECT_FALSE(frmBarraDeProgresso);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Geração do arquivo cancelada .. nenhum arquivo foi gravado !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));

    // A file of that name from an earlier run keeps its contents.
    QFile antigo(caminho);
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("ANTERIOR\r\n");
    antigo.close();
    // Cancelling has to be arranged again for the second run.
    cancelaProgresso();
    EXPECT_FALSE(fgGeraArquivoSerasa(window->trvPessoas, caminho));
    // The earlier contents must survive whole, so the target cannot be emptied or overwritten
    // before the new file is complete.
    EXPECT_EQ(conteudo(caminho), QByteArray("ANTERIOR\r\n"));
}

// Covers two causes of failure, a query that breaks during generation and a folder that does not
// exist.
TEST_F(PeopleFilesDbTest, ACreditBureauFileThatCannotBeWrittenIsReportedAndNotLeftBehind)
{
    empresas();
    pesquisaTodos();
    // The database fails while the file is open.
    exec(QStringLiteral("ALTER TABLE TAB_LOC RENAME TO TAB_LOC_X"));
    const QString caminho = tempPath(QStringLiteral("SERASA.TXT"));
    // The result is kept in a variable so the table can be renamed back before anything is
    // checked.
    const bool gerou = fgGeraArquivoSerasa(window->trvPessoas, caminho);
    // Restored straight away, so the checks and the clean-up below work on a complete database.
    exec(QStringLiteral("ALTER TABLE TAB_LOC_X RENAME TO TAB_LOC"));
    EXPECT_FALSE(gerou);
    EXPECT_FALSE(QFile::exists(caminho));
    // No working file may remain beside the target either.
    EXPECT_EQ(QFileInfo(caminho).dir().entryList({QStringLiteral("SERASA*")}, QDir::Files), QStringList());
    EXPECT_FALSE(frmBarraDeProgresso);
    ASSERT_EQ(recorder->messages.size(), 1u);
    // Only the beginning is compared, because the rest of the message depends on the error met.
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Erro gerando arquivo !! Nenhum arquivo foi gravado.")));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    const QByteArray log = conteudo(workDir() + fgNomeArquivoLog(fgPegaDataServidor()));
    EXPECT_TRUE(log.contains(QByteArray(carimbo() + "Erro gerando arquivo SERASA .. "))) << log.toStdString();

    // A folder that does not exist.
    EXPECT_FALSE(fgGeraArquivoSerasa(window->trvPessoas, tempPath(QStringLiteral("sem-pasta/SERASA.TXT"))));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
}

// --- a full disk or a link in the file's place ------------------------------------------

TEST_F(PeopleFilesDbTest, ACreditBureauFileOnAFullDiskIsAnErrorAndTheOlderFileStays)
{
    empresas();
    pesquisaTodos();
    FullDisk disco(tempPath(QStringLiteral("disco")));
    const QString caminho = disco.file(QStringLiteral("SERASA.TXT"));
    QFile antigo(caminho);
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    // The older file is written while there is still room, which is why this comes before the disk
    // is filled.
    antigo.write("ANTERIOR\r\n");
    antigo.close();
    disco.fill();
    // The only call made while the disk is full. The space is released before the results are
    // read.
    EXPECT_FALSE(fgGeraArquivoSerasa(window->trvPessoas, caminho));
    disco.release();
    EXPECT_EQ(conteudo(caminho), QByteArray("ANTERIOR\r\n"));
    // Hidden files are included, so a leftover working file would show up whatever its name starts
    // with, as long as it contains SERASA. The one name expected is the older file itself.
    EXPECT_EQ(QDir(disco.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("SERASA")),
              QStringList{QStringLiteral("SERASA.TXT")});
    ASSERT_EQ(recorder->messages.size(), 1u);
    // The message names the full path and ends this part with a colon, after which the system's
    // own reason follows. That reason varies, so it is not compared.
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Erro gerando arquivo !! Nenhum arquivo foi gravado.\n")
                                                 + QStringLiteral("Erro gravando o arquivo ") + caminho + ": "))
        << recorder->last().text.toStdString();
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_FALSE(frmBarraDeProgresso);
}

// The owners file must protect an older file in the same way, though it reports the failure
// differently.
TEST_F(PeopleFilesDbTest, AnOwnersFileOnAFullDiskIsAnErrorAndTheOlderFileStays)
{
    proprietarios();
    FullDisk disco(tempPath(QStringLiteral("disco")));
    const QString caminho = disco.file(QStringLiteral("STL.TXT"));
    QFile antigo(caminho);
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("ANTERIOR\r\n");
    antigo.close();
    disco.fill();
    EXPECT_FALSE(fgGeraArquivoProprietariosStl(caminho));
    disco.release();
    EXPECT_EQ(conteudo(caminho), QByteArray("ANTERIOR\r\n"));
    ASSERT_EQ(recorder->messages.size(), 1u);
    // The user sees only the short text here. The path and the reason go to the log, checked
    // below.
    EXPECT_EQ(recorder->last().text, QStringLiteral("Erro gerando arquivo !!"));
    const QByteArray log = conteudo(workDir() + fgNomeArquivoLog(fgPegaDataServidor()));
    // The path is turned into UTF-8 bytes because the log is compared as raw bytes.
    EXPECT_TRUE(log.contains(QByteArray(carimbo() + "Erro gerando arquivo !! Erro gravando o arquivo " + caminho.toUtf8()
                                        + ": ")))
        << log.toStdString();
}

// Both generators must refuse a symbolic link as their target instead of following it and writing
// to the file behind it.
TEST_F(PeopleFilesDbTest, ALinkInTheFilesPlaceIsRefusedAndWhatItPointsToIsUntouched)
{
    empresas();
    proprietarios();
    pesquisaTodos();
    const QString alvo = tempPath(QStringLiteral("de-outro.txt"));
    QFile outro(alvo);
    ASSERT_TRUE(outro.open(QIODevice::WriteOnly));
    outro.write("de outro");
    outro.close();
    const QString serasa = tempPath(QStringLiteral("SERASA.TXT"));
    const QString stl = tempPath(QStringLiteral("STL.TXT"));
    // Both links lead to the same file, so one check of its contents at the end covers both
    // generators.
    ASSERT_TRUE(QFile::link(alvo, serasa));
    ASSERT_TRUE(QFile::link(alvo, stl));
    EXPECT_FALSE(fgGeraArquivoSerasa(window->trvPessoas, serasa));
    // The credit-bureau message names the link as the reason, while the owners message below stays
    // general, as with its other failures.
    EXPECT_TRUE(recorder->last().text.endsWith(serasa + QStringLiteral(": é um link simbólico; o arquivo não foi gravado")))
        << recorder->last().text.toStdString();
    EXPECT_FALSE(fgGeraArquivoProprietariosStl(stl));
    EXPECT_EQ(recorder->last().text, QStringLiteral("Erro gerando arquivo !!"));
    EXPECT_EQ(conteudo(alvo), QByteArray("de outro"));
    // The link itself must still be there. Moving a finished file over it would leave the other
    // file intact but replace the link with an ordinary file.
    EXPECT_TRUE(QFileInfo(serasa).isSymLink());
}

} // namespace

// Contract documents and mail merge: the parameter file and the merge data file byte for
// byte, the Word protocol in its order, and the documents left in the result directories.

#include "support/db_fixture.h"
#include "support/docx_fixture.h"

#include "core/documents/contract_documents.h"
#include "core/documents/mail_merge.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/settings/private_settings.h"
#include "platform/word/word_application.h"
#include "platform/word/word_error.h"
#include "platform/word/work_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace {

// Records the protocol and runs the real macros, except printing.
struct Calls
{
    // One entry per call in order. Only file and variable names are noted, so the expected lists
    // depend neither on the temporary folder nor on the values.
    QStringList log;
    // The parameter file as the document macro found it (the driver removes it afterwards).
    QByteArray parametros;
    // Read together with the contents, while the file still exists, to check who may open it.
    QFileDevice::Permissions permissoes;
};

// Each override notes the call before passing it on, so a call that ends in an exception still
// appears in the log.
class WatchedWord : public word::Application
{
public:
    explicit WatchedWord(Calls &calls) : m_calls(calls) {}
    void open(const QString &path) override { m_calls.log << "open " + QFileInfo(path).fileName(); Application::open(path); }
    void addVariable(const QString &name, const QString &value) override
    {
        m_calls.log << "var " + name;
        Application::addVariable(name, value);
    }
    void run(const QString &macro) override
    {
        m_calls.log << "run " + macro;
        // The contents must be taken before the macro is passed on, because the driver removes the
        // file once the run is over.
        if (macro == QLatin1String("ProcessaModeloDoc")) {
            QFile f(word::parameterFilePath());
            m_calls.parametros = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            m_calls.permissoes = f.permissions();
        }
        // The print request is logged but not forwarded, so tests can count copies without a
        // printer.
        if (macro != QLatin1String("ImprimeResultado"))
            Application::run(macro);
    }
    void quit() override { m_calls.log << "quit"; Application::quit(); }

private:
    // A reference to the fixture's record: the driver destroys the application object after a run,
    // while the log has to remain for the checks.
    Calls &m_calls;
};

// Gives empty bytes when the file cannot be opened, so a missing file shows up as a difference
// from the expected contents.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class ContractDocumentsDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        for (const char *d : {"modelos", "adm", "venda", "aluguel", "saida"})
            QDir().mkpath(tempPath(QLatin1String(d)));
        // The administration folder is stored with a trailing slash and the others without one;
        // the result path has to come out right in both cases.
        rows().row("TAB_PRM").set("PRM_ISN", 1).set("PES_ISN_ADM", 1)
            .set("PRM_DES_DIR_MOD", tempPath("modelos")).set("PRM_DES_DIR_ADM", QString(tempPath("adm") + "/"))
            .set("PRM_DES_DIR_VEN", tempPath("venda")).set("PRM_DES_DIR_ALU", tempPath("aluguel"))
            .set("PRM_DES_DIR_OUT", tempPath("saida"));
        // The model's parameters: a clause, a specific text, a list and a value.
        rows().row("TAB_PAR").set("PAR_ISN", 1).set("PAR_DES", "Multa").set("PAR_TIP", 1);
        // PAR_TIP decides the section a parameter goes to: 1 clauses, 2 specific texts, 3 lists,
        // and 4 values, which share the section of the specific texts.
        rows().row("TAB_PAR").set("PAR_ISN", 2).set("PAR_DES", "Foro").set("PAR_TIP", 2);
        rows().row("TAB_PAR").set("PAR_ISN", 3).set("PAR_DES", "Fiadores").set("PAR_TIP", 3);
        rows().row("TAB_PAR").set("PAR_ISN", 4).set("PAR_DES", "Valor").set("PAR_TIP", 4);
        // Kind 9 belongs to none of the four, so "Outro" must not turn up in any expected
        // parameter file.
        rows().row("TAB_PAR").set("PAR_ISN", 5).set("PAR_DES", "Outro").set("PAR_TIP", 9);
        // The order of this query is the order within a section, which puts Foro before Valor.
        modelo.sql("SELECT PAR_ISN, PAR_TIP, PAR_DES FROM TAB_PAR ORDER BY PAR_ISN");
        // Each run gets a new application object, but all of them write to the same record; a test
        // that wants to look at one run clears the log first.
        word::setApplicationFactory([this] { return std::make_unique<WatchedWord>(calls); });
        gPrmDesSenCtr = QStringLiteral("s3nha");
        // Names in double braces are replaced by parameter values. The one with # is a list, whose
        // paragraph is repeated for each item.
        docx_fixture::write(tempPath("modelos/contrato.docx"),
                            {docx_fixture::paragraph({"{{sis_CodigoContrato}} {{Multa}} {{Foro}} {{Valor}}"}),
                             docx_fixture::paragraph({"- {{#Fiadores}}"})});
    }
    void TearDown() override
    {
        // The factory captured this fixture, so it is taken out before the fixture is destroyed.
        word::setApplicationFactory({});
        gPrmDesSenCtr.clear();
        DbTest::TearDown();
    }

    // Plays the part of the caller's builder: it fills the section headings and its own entries
    // and returns the name of the output document.
    static QString construtor(QWidget *, QStringList &lista)
    {
        lista << "[ParametrosGerais]" << "[Clausulas]" << "[ParametrosEspecificos]" << "[Listas]";
        lista.insert(1, "DocSaida=AB12.DOC");
        // Index 4 already counts the line inserted above: the headings now stand at 0, 2, 3 and 4,
        // so this entry lands under [ParametrosEspecificos] and pushes [Listas] to 5.
        lista.insert(4, "sis_CodigoContrato=AB-12");
        return QStringLiteral("AB12.DOC");
    }

    Query modelo;
    // Handed to the functions without any SQL of its own.
    Query segunda;
    Calls calls;
};

TEST_F(ContractDocumentsDbTest, ARentContractWritesTheParameterFileAndItsDocument)
{
    // The line break inside the clause has to become a single space, because each entry takes one
    // line of the parameter file.
    rows().row("TAB_PCL").set("PCL_ISN", 1).set("CON_ISN", 7).set("PAR_ISN", 1).set("PCL_NUM_SEQ", 1)
        .set("PCL_DES_TEX", "Multa de três\r\naluguéis");
    // The guarantors are stored out of order on purpose. PCL_NUM_SEQ sorts them into ANA, the
    // blank one and CAIO.
    rows().row("TAB_PCL").set("PCL_ISN", 2).set("CON_ISN", 7).set("PAR_ISN", 3).set("PCL_NUM_SEQ", 3).set("PCL_DES_TEX", "CAIO");
    rows().row("TAB_PCL").set("PCL_ISN", 3).set("CON_ISN", 7).set("PAR_ISN", 3).set("PCL_NUM_SEQ", 1).set("PCL_DES_TEX", "ANA");
    rows().row("TAB_PCL").set("PCL_ISN", 4).set("CON_ISN", 7).set("PAR_ISN", 3).set("PCL_NUM_SEQ", 2).set("PCL_DES_TEX", " ");
    // Belongs to contract 8, so Foro must stay empty in the file of contract 7.
    rows().row("TAB_PCL").set("PCL_ISN", 5).set("CON_ISN", 8).set("PAR_ISN", 2).set("PCL_NUM_SEQ", 1).set("PCL_DES_TEX", "Outro contrato");
    recorder->answers.push_back(ui::Answer::No);
    // After the model come the number of copies, the contract and the kind; kind 3 sends the
    // result to the rent folder.
    fgGeraDocumentoContratoLV(modelo, segunda, "contrato.docx", 2, 7, 3, construtor, nullptr);

    // The file is Latin-1 with CRLF line ends: \xEA and \xE9 are the accented letters. The
    // builder's AB12.DOC has become AB12.docx, the name the result is saved under.
    EXPECT_EQ(calls.parametros,
              QByteArray("[ParametrosGerais]\r\nDocSaida=AB12.docx\r\n[Clausulas]\r\nMulta=Multa de tr\xEAs alugu\xE9is\r\n"
                         "[ParametrosEspecificos]\r\nsis_CodigoContrato=AB-12\r\nForo=\r\nValor=\r\n"
                         "[Listas]\r\nFiadores-INICIODELISTA\r\nANA\r\n \r\nCAIO\r\nFiadores-FIMDELISTA\r\n"));
    // The mask covers the permission bits of the group and of others, so the file is open to its
    // owner alone.
    EXPECT_EQ(calls.permissoes & 0x0077, 0);
    EXPECT_FALSE(QFileInfo::exists(word::parameterFilePath()));
    const QString resultado = tempPath("aluguel") + "/AB12.docx";
    // Foro and Valor are empty, and the spaces that stood between the placeholders remain at the
    // end of the line. The blank guarantor keeps a paragraph of its own.
    EXPECT_EQ(docx_fixture::paragraphs(resultado),
              (QStringList{"AB-12 Multa de três aluguéis  ", "- ANA", "-  ", "- CAIO"}));
    // The variables must be set between the reset and the macro that reads them. The answer No
    // means that no print macro follows.
    EXPECT_EQ(calls.log, (QStringList{"open MacrosVelmaro.Dot", "run ResetaVariaveis", "var Modelo", "var Resultado",
                                      "var Senha", "run ProcessaModeloDoc", "quit"}));
    ASSERT_EQ(recorder->messages.size(), 2u);
    EXPECT_EQ(recorder->messages[0].text, "O documento foi salvo em: " + resultado);
    EXPECT_EQ(recorder->messages[1].text, QStringLiteral("Deseja imprimir documento agora?"));
    // Queries borrowed from the pool have all been given back.
    EXPECT_EQ(fgQueriesEmUso(), 0);
}

TEST_F(ContractDocumentsDbTest, AnAdministrationContractFillsWhatTheContractNeverFilledAndASecondRunOverwrites)
{
    // A row with an empty text, which differs from no row at all: this one gives Foro two blanks,
    // while the second run, without rows, gives it one.
    rows().row("TAB_PCA").set("PCA_ISN", 1).set("CTA_ISN", 4).set("PAR_ISN", 2).set("PCA_DES_TEX", "");
    // Written with a decimal comma and no padding: 1250.5 becomes 1250,5.
    rows().row("TAB_PCA").set("PCA_ISN", 2).set("CTA_ISN", 4).set("PAR_ISN", 4).set("PCA_VAL", 1250.5);
    recorder->answers.push_back(ui::Answer::Yes);
    // The first number is the copies, 3, and the second the contract, 4. With the answer Yes the
    // print macro runs once for each copy.
    fgGeraDocumentoContratoAd(modelo, segunda, "contrato.docx", 3, 4, construtor, nullptr);
    const QByteArray primeira = calls.parametros;
    EXPECT_EQ(primeira, QByteArray("[ParametrosGerais]\r\nDocSaida=AB12.docx\r\n[Clausulas]\r\nMulta= \r\n"
                                   "[ParametrosEspecificos]\r\nsis_CodigoContrato=AB-12\r\nForo=  \r\nValor=1250,5\r\n"
                                   "[Listas]\r\nFiadores-INICIODELISTA\r\n\r\nFiadores-FIMDELISTA\r\n"));
    EXPECT_EQ(calls.log.count("run ImprimeResultado"), 3);
    EXPECT_TRUE(QFileInfo::exists(tempPath("adm") + "/AB12.docx"));

    // A second run for a contract without rows replaces the whole file.
    calls.log.clear();
    recorder->answers.push_back(ui::Answer::No);
    fgGeraDocumentoContratoAd(modelo, segunda, "contrato.docx", 1, 5, construtor, nullptr);
    // This text is shorter than the first, so a leftover of 1250,5 would show if the file were not
    // replaced whole. A list without rows still has one empty line between its markers.
    EXPECT_EQ(calls.parametros,
              QByteArray("[ParametrosGerais]\r\nDocSaida=AB12.docx\r\n[Clausulas]\r\nMulta= \r\n"
                         "[ParametrosEspecificos]\r\nsis_CodigoContrato=AB-12\r\nForo= \r\nValor=\r\n"
                         "[Listas]\r\nFiadores-INICIODELISTA\r\n\r\nFiadores-FIMDELISTA\r\n"));
    EXPECT_EQ(calls.log.count("run ImprimeResultado"), 0);
}

TEST_F(ContractDocumentsDbTest, AnUnknownKindOrAMissingModelStopsWithoutAnnouncingADocument)
{
    // Kind 1 has no result folder. The run stops with a message before Word is started or the
    // parameter file is written.
    fgGeraDocumentoContratoLV(modelo, segunda, "contrato.docx", 1, 7, 1, construtor, nullptr);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Tipo de contrato indeterminado!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    EXPECT_TRUE(calls.log.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(word::parameterFilePath()));

    recorder->clear();
    // Here the kind is valid but the model does not exist, so the failure comes after Word was
    // started and reaches the caller as an exception.
    EXPECT_THROW(fgGeraDocumentoContratoLV(modelo, segunda, "falta.docx", 1, 7, 2, construtor, nullptr), std::exception);
    EXPECT_TRUE(recorder->empty());
    EXPECT_FALSE(QFileInfo::exists(word::parameterFilePath()));   // removed after a failure too
    // Word is closed on the way out of a failure too.
    EXPECT_EQ(calls.log.last(), QStringLiteral("quit"));
    EXPECT_EQ(fgQueriesEmUso(), 0);
}

TEST_F(ContractDocumentsDbTest, TheMergeDataFileIsWrittenMergedAndDeleted)
{
    const QStringList campos{"NOME", "[FONE1]", "[CEL2]"};
    // Each record takes as many lines as there are fields, so a value is known by its position.
    // The line break in BIA's name becomes a space, and her empty phone keeps an empty line.
    fgGravaArquivoMalaDireta(campos, {{"ANA", "1111", " "}, {"BIA\nSILVA", "", "2222"}});
    EXPECT_EQ(fileBytes(word::mergeDataFilePath()),
              QByteArray("[LISTACAMPOS]\r\nNOME\r\n[FONE1]\r\n[CEL2]\r\n[DADOSMALADIRETA]\r\n"
                         "ANA\r\n1111\r\n \r\nBIA SILVA\r\n\r\n2222\r\n"));
    EXPECT_EQ(QFileInfo(word::mergeDataFilePath()).permissions() & 0x0077, 0);

    // The merge takes its main document, under this fixed name, from the output folder in
    // PRM_DES_DIR_OUT.
    docx_fixture::write(tempPath("saida/MalaDireta.docx"),
                        {docx_fixture::paragraph({"{{NOME}} {{[FONE1]}} {{[CEL2]}}"})});
    const QString destino = tempPath("carta.docx");
    EXPECT_TRUE(fgExecutaMalaDireta(destino));
    // Two records give two letters with one page break between them, which sits in the empty
    // paragraph.
    EXPECT_EQ(docx_fixture::paragraphs(destino), (QStringList{"ANA 1111  ", "", "BIA SILVA  2222"}));
    EXPECT_EQ(docx_fixture::pageBreaks(destino), 1);
    EXPECT_EQ(recorder->last().text, "O documento foi salvo em: " + destino);
    EXPECT_FALSE(QFileInfo::exists(word::mergeDataFilePath()));
    // The main document is opened before the macros. No model or password variable is set, unlike
    // in a contract run.
    EXPECT_EQ(calls.log, (QStringList{"open MalaDireta.docx", "open MacrosVelmaro.Dot", "run ResetaVariaveis",
                                      "var Resultado", "run GeraArqOrigemDados", "quit"}));

    // Zero records: the markers around the field list and nothing after them.
    fgGravaArquivoMalaDireta(campos, {});
    EXPECT_EQ(fileBytes(word::mergeDataFilePath()),
              QByteArray("[LISTACAMPOS]\r\nNOME\r\n[FONE1]\r\n[CEL2]\r\n[DADOSMALADIRETA]\r\n"));
}

TEST_F(ContractDocumentsDbTest, AMergeWithoutDestinationOrResultSaysSoAndASettingKeepsTheData)
{
    fgGravaArquivoMalaDireta({"NOME"}, {{"ANA"}});
    // A destination of blanks counts as none and is refused before Word is started.
    EXPECT_FALSE(fgExecutaMalaDireta("  "));
    EXPECT_EQ(recorder->last().text, QStringLiteral("Escolha o arquivo de destino da mala direta."));
    EXPECT_TRUE(calls.log.isEmpty());

    // A main document missing: the error reaches the caller, and the data file is gone.
    EXPECT_THROW(fgExecutaMalaDireta(tempPath("carta.docx")), std::exception);
    EXPECT_EQ(calls.log.last(), QStringLiteral("quit"));
    EXPECT_FALSE(QFileInfo::exists(word::mergeDataFilePath()));

    qputenv("ZORVAN_KEEP_MERGE_DATA", "1");
    // The settings have to be read again for the changed environment variable to count.
    reloadPrivateSettings();
    docx_fixture::write(tempPath("saida/MalaDireta.docx"), {docx_fixture::paragraph({"{{NOME}}"})});
    fgGravaArquivoMalaDireta({"NOME"}, {{"ANA"}});
    EXPECT_TRUE(fgExecutaMalaDireta(tempPath("carta.docx")));
    // Undone before the last check, so the setting does not reach other tests in the same process.
    qunsetenv("ZORVAN_KEEP_MERGE_DATA");
    reloadPrivateSettings();
    EXPECT_TRUE(QFileInfo::exists(word::mergeDataFilePath()));
}

TEST_F(ContractDocumentsDbTest, AnOlderResultStaysUntilTheNewOneIsWritten)
{
    const QString resultado = tempPath("aluguel") + "/AB12.docx";
    docx_fixture::write(resultado, {docx_fixture::paragraph({"documento anterior"})});
    // The bytes are compared, not just the file's existence, so a partial overwrite would be
    // noticed as well.
    const QByteArray anterior = fileBytes(resultado);
    QFile danificado(tempPath("modelos/danificado.docx"));
    ASSERT_TRUE(danificado.open(QIODevice::WriteOnly));
    // Starts with the signature of a ZIP archive, which a docx file is, but nothing readable
    // follows. The failure therefore comes from reading the package, not from a missing file.
    danificado.write("PK\x03\x04 não é um documento");
    danificado.close();

    // An unreadable model: the error reaches the wizard, the older document is still there.
    EXPECT_THROW(fgGeraDocumentoContratoLV(modelo, segunda, "danificado.docx", 1, 7, 3, construtor, nullptr),
                 word::WordError);
    EXPECT_EQ(fileBytes(resultado), anterior);
    EXPECT_TRUE(recorder->empty());

    // A macro that writes nothing does not pass the older document off as the new one.
    word::setApplicationFactory([this] {
        // Opens and quits as usual but runs no macro, so the run ends without an error and without
        // a new document.
        struct Nada : WatchedWord
        {
            using WatchedWord::WatchedWord;
            void run(const QString &) override {}
        };
        return std::make_unique<Nada>(calls);
    });
    fgGeraDocumentoContratoLV(modelo, segunda, "contrato.docx", 1, 7, 3, construtor, nullptr);
    // A single message means the print question was not asked either.
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, "O documento não foi gerado em: " + resultado);
    EXPECT_EQ(fileBytes(resultado), anterior);

    // A good run replaces it.
    word::setApplicationFactory([this] { return std::make_unique<WatchedWord>(calls); });
    recorder->clear();
    recorder->answers.push_back(ui::Answer::No);
    fgGeraDocumentoContratoLV(modelo, segunda, "contrato.docx", 1, 7, 3, construtor, nullptr);
    EXPECT_EQ(recorder->messages[0].text, "O documento foi salvo em: " + resultado);
    // A clause without a row is filled with one blank, while Foro and Valor stay empty: "AB-12 ",
    // the blank, then the two separating spaces. The list without rows leaves one paragraph.
    EXPECT_EQ(docx_fixture::paragraphs(resultado), (QStringList{"AB-12 " + QString(" ") + "  ", "-  "}));
}

TEST_F(ContractDocumentsDbTest, AModelNameOutsideTheModelsFolderIsRefusedBeforeAnythingIsWritten)
{
    QDir().mkpath(tempPath("fora"));
    // A readable document lies outside the folder, so a refusal cannot be put down to a missing
    // file.
    docx_fixture::write(tempPath("fora/x.docx"), {docx_fixture::paragraph({"{{sis_CodigoContrato}}"})});
    const QString foraAbsoluto = tempPath("fora/x.docx");
    // The names climb out with slashes, with backslashes and through a subfolder that is not
    // there; the last two are an absolute path and a blank name.
    for (const QString &nome : {QStringLiteral("../fora/x.docx"), QStringLiteral("..\\fora\\x.docx"),
                                QStringLiteral("sub/../../fora/x.docx"), foraAbsoluto, QStringLiteral("  ")}) {
        calls.log.clear();
        try {
            fgGeraDocumentoContratoAd(modelo, segunda, nome, 1, 4, construtor, nullptr);
            // Reached only when the call returns without an exception.
            ADD_FAILURE() << nome.toStdString();
        } catch (const word::WordError &e) {
            // The message repeats the name as it was given, not the path it resolves to.
            EXPECT_EQ(e.text(), "O modelo \"" + nome + "\" não está na pasta dos modelos: " + tempPath("modelos") + "/");
        }
        EXPECT_TRUE(calls.log.isEmpty()) << nome.toStdString();
        EXPECT_FALSE(QFileInfo::exists(word::parameterFilePath()));
        EXPECT_FALSE(QFileInfo::exists(tempPath("adm") + "/AB12.docx"));
        EXPECT_EQ(fgQueriesEmUso(), 0);
    }
    // A model in a folder inside the models folder is fine.
    QDir().mkpath(tempPath("modelos/locacao"));
    QFile::copy(tempPath("modelos/contrato.docx"), tempPath("modelos/locacao/contrato.docx"));
    recorder->answers.push_back(ui::Answer::No);
    // What counts is where the path ends up, so a slash in the name is allowed by itself.
    fgGeraDocumentoContratoAd(modelo, segunda, "locacao/contrato.docx", 1, 4, construtor, nullptr);
    EXPECT_TRUE(QFileInfo::exists(tempPath("adm") + "/AB12.docx"));
}

TEST_F(ContractDocumentsDbTest, AClauseWithControlCharactersGivesADocumentWordCanOpen)
{
    // Vertical tab and tab have a counterpart in Word and become w:br and w:tab. The characters
    // 0x01, 0x0C and 0x1F are not allowed in XML 1.0 and must be left out.
    rows().row("TAB_PCL").set("PCL_ISN", 1).set("CON_ISN", 7).set("PAR_ISN", 1).set("PCL_NUM_SEQ", 1)
        .set("PCL_DES_TEX", QString::fromUtf8("Primeira\vSegunda\x01\x0c\x1f\tfim"));
    recorder->answers.push_back(ui::Answer::No);
    fgGeraDocumentoContratoLV(modelo, segunda, "contrato.docx", 1, 7, 3, construtor, nullptr);
    const QString resultado = tempPath("aluguel") + "/AB12.docx";
    const QByteArray xml = word::DocxPackage::read(resultado).part("word/document.xml");
    QXmlStreamReader leitor(xml);
    // Reading stops at the end of the document or at the first error, so hasError() afterwards
    // speaks for the whole part.
    while (!leitor.atEnd())
        leitor.readNext();
    EXPECT_FALSE(leitor.hasError()) << leitor.errorString().toStdString();
    EXPECT_TRUE(xml.contains("Primeira</w:t><w:br/><w:t xml:space=\"preserve\">Segunda</w:t><w:tab/>"
                             "<w:t xml:space=\"preserve\">fim "))
        << xml.constData();
    EXPECT_EQ(recorder->messages[0].text, "O documento foi salvo em: " + resultado);
}

// The agency's workstations wrote the folders as Windows paths, in a case of their own.
class ContractDocumentsPathMapDbTest : public ContractDocumentsDbTest
{
protected:
    void SetUp() override
    {
        ContractDocumentsDbTest::SetUp();
        // The case on disk differs from the stored paths, ALUGUEL against Aluguel for one, so the
        // folders are found only if case is ignored.
        for (const char *d : {"velmaro/MODELOS", "velmaro/Aluguel"})
            QDir().mkpath(tempPath(QLatin1String(d)));
        docx_fixture::write(tempPath("velmaro/MODELOS/contrato.docx"),
                            {docx_fixture::paragraph({"{{sis_CodigoContrato}} {{Multa}}"})});
        Query q;
        q.sql("UPDATE TAB_PRM SET PRM_DES_DIR_MOD = :pMod, PRM_DES_DIR_ALU = :pAlu");
        q.param("pMod") = QStringLiteral("c:\\Velmaro\\modelos\\");
        q.param("pAlu") = QStringLiteral("C:\\VELMARO\\ALUGUEL");
        q.execSql();
        // Closes the parameter query, so the next use reads the updated row and not one fetched
        // earlier.
        DM_GER->QR_PRM.close();
    }
    void TearDown() override
    {
        // The map must not outlast the test: the variable is removed and the settings are read
        // again.
        qunsetenv("ZORVAN_PATH_MAP");
        reloadPrivateSettings();
        ContractDocumentsDbTest::TearDown();
    }

    QString logText() const
    {
        // The log file is named after the server's date, so the name is built from that date and
        // not from the local clock.
        QFile f(workDir() + fgNomeArquivoLog(fgPegaDataServidor()));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
};

TEST_F(ContractDocumentsPathMapDbTest, WithTheMapTheDocumentIsWrittenInTheMappedFolderFromTheModelFoundThere)
{
    // The map pairs a Windows prefix with a local folder. C:\VELMARO\ALUGUEL loses the prefix and
    // its rest is looked up under velmaro, where it matches Aluguel.
    qputenv("ZORVAN_PATH_MAP", QFile::encodeName("C:\\VELMARO=" + tempPath("velmaro")));
    reloadPrivateSettings();
    recorder->answers.push_back(ui::Answer::No);
    fgGeraDocumentoContratoLV(modelo, segunda, "contrato.docx", 1, 7, 3, construtor, nullptr);

    const QString resultado = tempPath("velmaro/Aluguel") + "/AB12.docx";
    EXPECT_EQ(docx_fixture::paragraphs(resultado), QStringList{"AB-12  "});
    ASSERT_FALSE(recorder->messages.empty());
    EXPECT_EQ(recorder->messages[0].text, "O documento foi salvo em: " + resultado);
    EXPECT_EQ(fgQueriesEmUso(), 0);
}

TEST_F(ContractDocumentsPathMapDbTest, WithoutTheMapTheClearErrorIsShownAndLoggedAndNothingIsWritten)
{
    const QString erro = QStringLiteral("A pasta C:\\VELMARO\\ALUGUEL do parâmetro PRM_DES_DIR_ALU não tem correspondente "
                                        "nesta máquina; configure paths/map");
    // Neither folder is mapped, but the result folder is looked up first, so the message names
    // PRM_DES_DIR_ALU.
    fgGeraDocumentoContratoLV(modelo, segunda, "contrato.docx", 1, 7, 3, construtor, nullptr);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, erro);
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    // The log holds the text without accents, so the expected message is stripped in the same way.
    EXPECT_TRUE(logText().contains(fgRemoveAcentos(erro))) << logText().toStdString();
    EXPECT_TRUE(calls.log.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(word::parameterFilePath()));
    // Outside Windows such a path is a valid relative name, so an unmapped one could create an
    // entry beginning with C: in the current folder.
    EXPECT_EQ(QDir(QDir::currentPath()).entryList({"C:*", "c:*"}), QStringList());
    EXPECT_EQ(fgQueriesEmUso(), 0);

    // The result folder mapped, the models folder not: the same for the models folder.
    recorder->clear();
    // The map now covers the rent folder alone, which lets the run get as far as the models folder
    // and fail there.
    qputenv("ZORVAN_PATH_MAP", QFile::encodeName("C:\\VELMARO\\ALUGUEL=" + tempPath("velmaro/Aluguel")));
    reloadPrivateSettings();
    fgGeraDocumentoContratoLV(modelo, segunda, "contrato.docx", 1, 7, 3, construtor, nullptr);
    ASSERT_EQ(recorder->messages.size(), 1u);
    // The folder is quoted as stored in the database, with its own case and trailing backslash.
    EXPECT_EQ(recorder->last().text, QStringLiteral("A pasta c:\\Velmaro\\modelos\\ do parâmetro PRM_DES_DIR_MOD não "
                                                    "tem correspondente nesta máquina; configure paths/map"));
    EXPECT_TRUE(calls.log.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(word::parameterFilePath()));
    EXPECT_EQ(QDir(tempPath("velmaro/Aluguel")).entryList(QDir::Files), QStringList());
    EXPECT_EQ(fgQueriesEmUso(), 0);
}

TEST_F(ContractDocumentsPathMapDbTest, TheMergeFindsItsMainDocumentInTheMappedOutputFolderOrSaysWhyNot)
{
    Query q;
    q.sql("UPDATE TAB_PRM SET PRM_DES_DIR_OUT = :pOut");
    q.param("pOut") = QStringLiteral("C:\\VELMARO\\SAIDA\\");
    q.execSql();
    QDir().mkpath(tempPath("velmaro/Saida"));
    docx_fixture::write(tempPath("velmaro/Saida/MalaDireta.docx"), {docx_fixture::paragraph({"{{NOME}}"})});
    const QString destino = tempPath("carta.docx");

    fgGravaArquivoMalaDireta({"NOME"}, {{"ANA"}});
    // An unmapped output folder gives a message and false, not an exception, and Word is not
    // started.
    EXPECT_FALSE(fgExecutaMalaDireta(destino));
    EXPECT_EQ(recorder->last().text, QStringLiteral("A pasta C:\\VELMARO\\SAIDA\\ do parâmetro PRM_DES_DIR_OUT não tem "
                                                    "correspondente nesta máquina; configure paths/map"));
    EXPECT_TRUE(calls.log.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(destino));

    qputenv("ZORVAN_PATH_MAP", QFile::encodeName("C:\\VELMARO=" + tempPath("velmaro")));
    reloadPrivateSettings();
    // The data file is not written again before this call: the refused merge left it in place, so
    // correcting the map is enough to repeat it.
    EXPECT_TRUE(fgExecutaMalaDireta(destino));
    EXPECT_EQ(docx_fixture::paragraphs(destino), QStringList{"ANA"});
}

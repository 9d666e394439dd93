// The document of the demo contracts generated end to end: the demo agency's rows, a rent
// model written here with a placeholder for every key and list of the parameter list and
// of the model's own parameters, the document driver and the wizard's button.

#include "support/docx_fixture.h"
#include "support/full_disk.h"
#include "support/recorder.h"
#include "support/unreadable.h"
#include "support/lookup_db_test.h"

#include "contracts/document/document_parameters.h"
#include "contracts/wizard/contract_wizard.h"
#include "core/documents/contract_documents.h"
#include "core/forms/combo_helpers.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "platform/db/schema_loader.h"
#include "platform/word/word_application.h"
#include "platform/word/work_files.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSpinBox>

#include <functional>
#include <memory>

namespace {

// The parameter file as the document macro found it.
struct ArquivoVisto
{
    // Stays empty until ProcessaModeloDoc is run, so an empty list also tells that the driver
    // never got that far.
    QStringList linhas;
};

// Stands in for Word in the document driver: it copies the parameter file at the moment the macro
// would use it and keeps the print macro from running. Other macros go on to the real class.
class WordQueGuardaParametros : public word::Application
{
public:
    // Only a reference is kept, since the factory hands each application object over to its
    // caller. What was seen has to outlive that object and so belongs to the fixture.
    explicit WordQueGuardaParametros(ArquivoVisto &visto) : m_visto(visto) {}
    void run(const QString &macro) override
    {
        // Read before the macro is passed on. The file is gone by the time the driver returns, so
        // a test could not read it afterwards.
        if (macro == QLatin1String("ProcessaModeloDoc"))
            m_visto.linhas = word::readWorkFile(word::parameterFilePath());
        // The print macro is swallowed, so no test depends on a printer.
        if (macro != QLatin1String("ImprimeResultado"))
            Application::run(macro);
    }

private:
    ArquivoVisto &m_visto;
};

// The keys of the parameter list and of the demo rent model's own parameters.
const char *const kChavesModelo[] = {
    "sis_ClausulaFiancaNormal", "sis_ClausulaFiancaSeguro", "sis_ClausulaComercial", "sis_ClausulaResidencial",
    "sis_ClausulaReajuste", "sis_CodigoContrato", "sis_DataContratoEx", "sis_DataCtrExCXALTA", "sis_DataContrato",
    "sis_ValSegFia", "sis_DatEmiSegFia", "sis_OrgaoEmiSegFia", "sis_DataAtual", "sis_Finalidade", "sis_Multa",
    "sis_VLMultaExtenso", "sis_MultaExtCXALTA", "sis_Juros", "sis_Observacoes", "sis_IndiceReajusteTaxa",
    "sis_IndiceReajustePeriodo", "sis_DataInicioReajuste", "sis_Carencia", "sis_ClausulaCarenciaAteDia",
    "sis_ClausulaCarenciaDias", "sis_EntradaVenc", "sis_EntradaValor", "sis_ClausulaCaucaoPecuniaria",
    "sis_ClausulaCaucaoAutomovel", "sis_ClausulaCaucaoImovel", "sis_ValorCaucao", "sis_VlCaucaoExtenso",
    "sis_DescricaoCaucao", "sis_PrazoLocacao", "sis_PrazoExtenso", "sis_PrazoExtCXALTA", "sis_ValorParcela",
    "sis_ParcelaExtenso", "sis_ParcExtCXALTA", "sis_DiaPagamento", "sis_DiaExtenso", "sis_DiaExtCXALTA",
    "sis_PeriodicidadeReajuste", "Sis_DataFim", "sis_Vigencia", "Sis_DatExtensoFim", "Sis_DatExtFimCXALTA",
    "sis_NomeUltimoInquilino", "sis_QtdMesesMultaRescisoria", "sis_MesesMulResExtenso",
    "PRAZO_MESES", "CLAUSULA_ANIMAIS", "FORO", "VAGAS_GARAGEM"};
// Names are compared exactly, case included, so they must be spelled as the parameter file writes
// them. BENFEITORIAS is the one list that comes from the model's own parameters; the others carry
// the "sis_" prefix.
const char *const kListasModelo[] = {
    "sis_ProprietariosDados", "sis_PropEspolio", "sis_PropCPFRG", "sis_PropDadosRG", "sis_PropDadosComp",
    "sis_EspoliosDadosComp", "sis_ProprietariosNomes", "sis_ProprietariosCPFCGC", "sis_ClientesDados",
    "sis_DadosCliComp", "sis_CliCompRG", "sis_CliComCjg", "sis_CliCPFRG", "sis_CliDadosRG", "sis_ClientesNome",
    "sis_ClientesCPFCGC", "sis_ClientesFones", "sis_SenhaWeb", "sis_Inventariantes", "sis_Procuradores",
    "sis_AtividadesClientes", "sis_FiadoresDados", "sis_FiaDadosRG", "sis_FiaCPFRG", "sis_FiaCjgDados",
    "sis_DadosFiaCjgRG", "sis_FiaCjgCPFRG", "sis_FiadoresNome", "sis_FiadoresCPFCGC", "sis_FiadoresFones",
    "sis_CjgFiaNomes", "sis_CpfCjgFia", "sis_EndFiadores", "sis_AtividadesFiadores", "sis_Imoveis", "sis_ImoCXALTA",
    "sis_ImoEndCompleto", "sis_ImoEndCompleto2", "sis_AtvImo", "sis_FinAtvImo", "sis_ImovelDesconto",
    "sis_ImovelResultado", "sis_CaracImo", "sis_EncargosCliente", "sis_EncargosProprietario", "sis_PatrimonioInq",
    "BENFEITORIAS"};

// The demo rent model: one paragraph per key ("Chave: {{Chave}}") and per list.
void escreveModeloLocacao(const QString &caminho)
{
    QStringList paragrafos{docx_fixture::paragraph({QStringLiteral("CONTRATO DE LOCAÇÃO RESIDENCIAL")})};
    // The label in front of each placeholder survives the filling. A filled paragraph can then be
    // looked up as "FORO: Comarca de São José dos Campos", and an unfilled one tells its key.
    for (const char *chave : kChavesModelo)
        paragrafos << docx_fixture::paragraph(
            {QLatin1String(chave) + QStringLiteral(": "), QStringLiteral("{{") + QLatin1String(chave) + QStringLiteral("}}")});
    for (const char *lista : kListasModelo)
        paragrafos << docx_fixture::paragraph({QStringLiteral("- {{#") + QLatin1String(lista) + QStringLiteral("}}")});
    docx_fixture::write(caminho, paragrafos);
}

class ContractDocumentDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        // The demo scripts run in file name order, after the base fixture has prepared the
        // database.
        QDir demo(QStringLiteral(ZORVAN_SOURCE_DIR "/db/demo"));
        for (const QString &f : demo.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            schema::runFile(db(), demo.filePath(f));
        // The model folder and the three result folders lie under the test's temporary path, so no
        // run writes into configured directories.
        for (const char *d : {"modelos", "venda", "aluguel", "adm"})
            QDir().mkpath(tempPath(QLatin1String(d)));
        PoolQuery q;
        // Without a WHERE clause, the four directories change in every row of TAB_PRM.
        q->sql(QStringLiteral("UPDATE TAB_PRM SET PRM_DES_DIR_MOD = :pMod, PRM_DES_DIR_VEN = :pVen, PRM_DES_DIR_ALU = :pAlu, "
                              "PRM_DES_DIR_ADM = :pAdm"));
        q->param(QStringLiteral("pMod")) = tempPath("modelos");
        q->param(QStringLiteral("pVen")) = tempPath("venda");
        q->param(QStringLiteral("pAlu")) = tempPath("aluguel");
        q->param(QStringLiteral("pAdm")) = tempPath("adm");
        q->execSql();
        // The parameters are loaded again after the update. Otherwise the driver would go on with
        // the directories read earlier.
        fgCarregaParametros();
        escreveModeloLocacao(tempPath("modelos/LocacaoResidencial.docx"));
        // The factory makes a new application per request, all of them writing into the same
        // `visto`. It captures this fixture, so it must not outlive it.
        word::setApplicationFactory([this] { return std::make_unique<WordQueGuardaParametros>(visto); });
    }
    void TearDown() override
    {
        // The wizard goes first, while the database and the factory are still there. The factory
        // is then emptied, because its lambda points to this fixture.
        wizard.reset();
        word::setApplicationFactory({});
        LookupDbTest::TearDown();
    }

    // The driver with the demo rent model's parameters, for a contract and its kind.
    void gera(int conIsn, int tcn, const QString &modelo = QStringLiteral("LocacaoResidencial.docx"))
    {
        Query parametros;
        // The parameters are those of model 1 whatever file name is passed, so a test can swap the
        // document file and leave the rest of the run unchanged.
        parametros.sql(QStringLiteral("SELECT PAR_ISN, PAR_TIP, PAR_DES FROM TAB_PAR WHERE MOD_ISN = 1 ORDER BY PAR_ISN"));
        Query valores;
        OpcoesDocumentoContrato o;
        o.IsnContrato = conIsn;
        o.Finalidade = QStringLiteral("RESIDENCIAL");
        // The answer has to be waiting before the run starts, since the driver asks while it
        // works. A recorder->clear() therefore belongs before gera, not after it.
        recorder->answers.push_back(ui::Answer::No);
        // The contract kind is turned into a document kind first: 3 stays 3, and 4 becomes 3 as
        // well, which leads both to the rent directory.
        fgGeraDocumentoContratoLV(parametros, valores, modelo, 1, conIsn, fgTipoDocumentoContrato(tcn),
                                  fgConstrutorParametrosContrato(o), nullptr);
    }

    // Every placeholder of the result filled: no "{{" left in any paragraph.
    static QStringList naoPreenchidos(const QString &documento)
    {
        QStringList sobra;
        for (const QString &p : docx_fixture::paragraphs(documento))
            if (p.contains(QStringLiteral("{{")))
                sobra << p;
        return sobra;
    }

    ArquivoVisto visto;
    std::unique_ptr<TFRASSCONLV> wizard;
};

} // namespace

TEST_F(ContractDocumentDbTest, TheDemoRentContractGetsItsWholeDocumentAndTheParameterFileGoes)
{
    // The keys written only for a guarantee insurance and a deposit: the contract has both.
    Query q;
    // Type 1 picks the money deposit. Together with the insurance dates and the issuer it makes
    // the builder write the keys that would otherwise be left out.
    q.sql(QStringLiteral("UPDATE TAB_CON SET CON_DAT_VEN_FIA = :pVen, CON_DAT_EMI_FIA = :pEmi, CON_NOM_EMI = :pEmissor, "
                          "CON_TIP_CAU = 1, CON_VAL_CAU = :pCaucao WHERE CON_ISN = 1"));
    q.param(QStringLiteral("pVen")) = QDate(2026, 2, 28);
    q.param(QStringLiteral("pEmi")) = QDate(2025, 2, 20);
    q.param(QStringLiteral("pEmissor")) = QStringLiteral("Seguradora Paulista S.A.");
    q.param(QStringLiteral("pCaucao")) = Currency::fromUnits(7500);
    q.execSql();
    gera(1, 3);
    // The file name is the contract's code without its slash: L000001/2025 becomes
    // L0000012025.docx.
    const QString resultado = tempPath("aluguel") + QStringLiteral("/L0000012025.docx");
    ASSERT_TRUE(QFileInfo::exists(resultado)) << recorder->last().text.toStdString();
    EXPECT_EQ(recorder->messages.at(0).text, QStringLiteral("O documento foi salvo em: ") + resultado);
    // A finished run removes the parameter file, which is why the checks below use the copy taken
    // in `visto`.
    EXPECT_FALSE(QFileInfo::exists(word::parameterFilePath()));
    EXPECT_EQ(naoPreenchidos(resultado), QStringList());

    // Every key and list the macro was given has its placeholder in the model.
    QStringList semMarcador;
    for (const QString &linha : std::as_const(visto.linhas)) {
        // Section headings such as "[Listas]" and the output path are instructions for the macro,
        // not values with a placeholder.
        if (linha.startsWith(u'[') || linha.startsWith(QLatin1String("DocSaida=")))
            continue;
        // "-INICIODELISTA" has 14 characters, so "sis_Imoveis-INICIODELISTA" gives "sis_Imoveis".
        // For a key the name is what stands before the first "=": "FORO=Comarca" gives "FORO".
        const QString nome = linha.endsWith(QLatin1String("-INICIODELISTA")) ? linha.chopped(14) : linha.section(u'=', 0, 0);
        // A line with neither mark is a list item or an end marker and names nothing to look up.
        if (linha.contains(u'=') || linha.endsWith(QLatin1String("-INICIODELISTA"))) {
            // Keys and lists are searched together, so this proves that the name is in the model,
            // not that it stands there as the right kind.
            bool achou = false;
            for (const char *c : kChavesModelo)
                achou = achou || nome == QLatin1String(c);
            for (const char *l : kListasModelo)
                achou = achou || nome == QLatin1String(l);
            if (!achou)
                semMarcador << nome;
        }
    }
    // Comparing with an empty list prints the missing names when it fails.
    EXPECT_EQ(semMarcador, QStringList());

    // The values reached the document: the contract's code, the model's own parameters and
    // a line per tenant.
    const QStringList texto = docx_fixture::paragraphs(resultado);
    EXPECT_TRUE(texto.contains(QStringLiteral("sis_CodigoContrato: L000001/2025")));
    EXPECT_TRUE(texto.contains(QStringLiteral("FORO: Comarca de São José dos Campos")));
    EXPECT_TRUE(texto.contains(QStringLiteral("- Pintura nova em todos os cômodos")));
    EXPECT_TRUE(texto.contains(QStringLiteral("VAGAS_GARAGEM: 2")));
    // Every query borrowed from the pool during the run has been given back.
    EXPECT_EQ(fgQueriesEmUso(), 0);
}

TEST_F(ContractDocumentDbTest, ASeasonalContractGetsItsDocumentAsARent)
{
    // Kind 4 has no directory of its own. It is treated as a rent, so the result is looked for
    // under "aluguel".
    gera(35, 4);
    const QString resultado = tempPath("aluguel") + QStringLiteral("/L0000352025.docx");
    ASSERT_TRUE(QFileInfo::exists(resultado));
    // Only the keys this contract does not have stay as placeholders: no insurance, no
    // deposit, no readjustment period.
    EXPECT_EQ(naoPreenchidos(resultado),
              (QStringList{"sis_ValSegFia: {{sis_ValSegFia}}", "sis_DatEmiSegFia: {{sis_DatEmiSegFia}}",
                           "sis_OrgaoEmiSegFia: {{sis_OrgaoEmiSegFia}}",
                           "sis_ClausulaCaucaoPecuniaria: {{sis_ClausulaCaucaoPecuniaria}}",
                           "sis_ClausulaCaucaoAutomovel: {{sis_ClausulaCaucaoAutomovel}}",
                           "sis_ClausulaCaucaoImovel: {{sis_ClausulaCaucaoImovel}}",
                           "sis_PeriodicidadeReajuste: {{sis_PeriodicidadeReajuste}}"}));
    EXPECT_FALSE(QFileInfo::exists(word::parameterFilePath()));
}

TEST_F(ContractDocumentDbTest, AFailedRunLeavesNoParameterFile)
{
    // Contract and parameters are the ones that work in the first test, so only the missing model
    // can fail here. The exception has to pass through the driver without skipping its cleanup.
    EXPECT_THROW(gera(1, 3, QStringLiteral("NaoExiste.docx")), std::exception);
    EXPECT_FALSE(visto.linhas.isEmpty());   // it was written for the macro ...
    EXPECT_FALSE(QFileInfo::exists(word::parameterFilePath()));   // ... and is gone
}

TEST_F(ContractDocumentDbTest, TheWizardButtonPassesTheKindOfTheContractAndShowsAFailure)
{
    const auto abre = [this](int conIsn) -> TFRASSCONLV & {
        // The new wizard takes the place of the one before it, which is destroyed. References and
        // button pointers got from an earlier call must not be used after this.
        wizard = std::make_unique<TFRASSCONLV>();
        wizard->IsnContrato = conIsn;
        wizard->EmissaoDocumento = true;   // as the contract node opens it for the document
        wizard->AbertoDireto = true;
        // The contract and the flags are set before this point, so they are in place when the page
        // is loaded.
        wizard->AtivaPagina(9);
        wizard->IniciaAssistente(1);
        wizard->CarregaPagina();
        return *wizard;
    };
    // Picks the model by the key stored with the item, since position and caption depend on the
    // rows in the table. If no item has the key, the selection stays as it was.
    const auto escolheModelo = [](TFRASSCONLV &w, int modIsn) {
        for (int i = 0; i < w.cbbNomeModelo->count(); ++i)
            if (fgChaveItemCombo(w.cbbNomeModelo, i) == modIsn)
                w.cbbNomeModelo->setCurrentIndex(i);
    };

    // A rent: the rent directory.
    TFRASSCONLV &locacao = abre(1);
    escolheModelo(locacao, 1);
    auto *botao = locacao.findChild<QPushButton *>(QStringLiteral("sbtCriaContrato"));
    ASSERT_NE(botao, nullptr);
    EXPECT_EQ(botao->text(), QStringLiteral("Geração e Emissão do Contrato"));
    EXPECT_EQ(locacao.findChild<QSpinBox *>(QStringLiteral("edNumCopia"))->value(), 1);
    recorder->clear();
    // The queue is filled after the clear, so this answer is the only one waiting when the click
    // starts the driver.
    recorder->answers.push_back(ui::Answer::No);
    botao->click();
    EXPECT_TRUE(QFileInfo::exists(tempPath("aluguel") + QStringLiteral("/L0000012025.docx")))
        << (recorder->empty() ? std::string() : recorder->last().text.toStdString());

    // A sale, with the same model: the sale directory.
    exec(QStringLiteral("INSERT INTO TAB_MOD (MOD_ISN, MOD_NOM, MOD_NOM_DOC, TCN_ISN) VALUES (9, 'VENDA', "
                        "'LocacaoResidencial.docx', 2)"));
    // From here on `locacao` and `botao` point to a wizard that no longer exists.
    TFRASSCONLV &venda = abre(5);
    escolheModelo(venda, 9);
    recorder->clear();
    recorder->answers.push_back(ui::Answer::No);
    venda.sbtCriaContrato->click();
    EXPECT_TRUE(QFileInfo::exists(tempPath("venda") + QStringLiteral("/VEN00012025.docx")))
        << (recorder->empty() ? std::string() : recorder->last().text.toStdString());

    // The builder failing: its error is shown, nothing is written.
    const auto semPlano = semTabela(QStringLiteral("TAB_PLC"));
    recorder->clear();
    // The sale document from the step above would otherwise be mistaken for a result of the
    // failing run.
    QFile::remove(tempPath("venda") + QStringLiteral("/VEN00012025.docx"));
    // The failing run may never write a file of its own. With an old one put in place, the last
    // check shows that the cleanup also covers this path.
    word::writeWorkFile(word::parameterFilePath(), {QStringLiteral("[ParametrosGerais]")});   // left by an older run
    venda.sbtCriaContrato->click();
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    EXPECT_FALSE(QFileInfo::exists(tempPath("venda") + QStringLiteral("/VEN00012025.docx")));
    EXPECT_FALSE(QFileInfo::exists(word::parameterFilePath()));
}

// Models nobody planned for, and a result folder that cannot take the document: each run
// fails with its reason, an older result stays whole, nothing half-written is left beside
// it, and the file a model's link points to is never read into a document.
TEST_F(ContractDocumentDbTest, HostileModelsAndResultFoldersFailAndKeepTheOlderResult)
{
    const QString modelo = tempPath("modelos/Hostil.docx");
    const QString pasta = tempPath("aluguel");
    const QString resultado = pasta + QStringLiteral("/L0000012025.docx");
    QDir().mkpath(pasta);
    const QString fora = tempPath("fora");
    QDir().mkpath(fora);
    // A complete, working model outside the model folder. If it is refused, the reason is where it
    // lies and not what it contains.
    escreveModeloLocacao(fora + QStringLiteral("/Alheio.docx"));
    struct Caso
    {
        const char *nome;
        // The lambdas capture the paths by reference and are called within this test. An ASSERT
        // inside one leaves only the lambda, not the test.
        std::function<void()> prepara;
        // Only the start of the message, because its end carries text that differs from run to
        // run.
        QString motivo;
        int pasta = 0;   // 1 read-only, 2 full
    };
    const Caso casos[] = {
        {"not a zip",
         [&] {
             QFile f(modelo);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write("isto não é um documento do Word");
         },
         QStringLiteral("O arquivo não é um documento .docx: ") + modelo},
        {"a link out of the folder",
         [&] {
             // QFile::link does not replace an existing file, so the one written by the case
             // before has to go first.
             QFile::remove(modelo);
             ASSERT_TRUE(QFile::link(fora + QStringLiteral("/Alheio.docx"), modelo));
         },
         QStringLiteral("O modelo \"Hostil.docx\" não está na pasta dos modelos: ")},
        {"a read-only result folder",
         [&] {
             // Removes the link left by the case before. Writing without this would follow it and
             // change the file outside the folder.
             QFile::remove(modelo);
             escreveModeloLocacao(modelo);
         },
         QStringLiteral("Não foi possível gravar o documento "), 1},
        {"a full result folder",
         [&] {
             QFile::remove(modelo);
             escreveModeloLocacao(modelo);
         },
         QStringLiteral("Não foi possível gravar o documento "), 2},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        c.prepara();
        // Created before the older result is written, so that this result lies in the prepared
        // folder. It stays null in the cases that do not need it.
        std::unique_ptr<FullDisk> disco;
        if (c.pasta == 2)
            disco = std::make_unique<FullDisk>(pasta);
        const QString destino = resultado;
        {
            // The inner block closes the file, so its bytes are on disk before the run starts.
            QFile antigo(destino);
            ASSERT_TRUE(antigo.open(QIODevice::WriteOnly | QIODevice::Truncate));
            antigo.write("documento anterior");
        }
        // The folder is filled only now, or there would have been no room for the older result.
        if (disco)
            disco->fill();
        const QString folder = QFileInfo(destino).path();
        // Hidden files are listed too, so a leftover temporary file with a leading dot would show.
        // The list is taken after the filling, so that whatever the filling added counts on both
        // sides.
        const QStringList antes = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        recorder->clear();
        QString erro;
        try {
            // Lives only inside the try block. When gera throws, it is destroyed before the
            // handler runs, so the folder can be written again for the next case.
            std::unique_ptr<ReadOnlyFolder> soLeitura;
            if (c.pasta == 1)
                soLeitura = std::make_unique<ReadOnlyFolder>(folder);
            gera(1, 3, QStringLiteral("Hostil.docx"));
        } catch (const std::exception &e) {
            // If nothing was thrown the text stays empty, and the check on its beginning fails, so
            // a run that wrongly succeeds is caught as well.
            erro = QString::fromUtf8(e.what());
        }
        EXPECT_TRUE(erro.startsWith(c.motivo)) << erro.toStdString();
        // The driver must not have announced a saved document before it failed.
        for (const RecordedMessage &m : recorder->messages)
            EXPECT_FALSE(m.text.startsWith(QStringLiteral("O documento foi salvo em: "))) << m.text.toStdString();
        QFile antigo(destino);
        ASSERT_TRUE(antigo.open(QIODevice::ReadOnly));
        // The old bytes must be unchanged, which rules out a result that was opened and cut short
        // before the failure.
        EXPECT_EQ(antigo.readAll(), QByteArray("documento anterior"));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), antes);
        EXPECT_FALSE(QFileInfo::exists(word::parameterFilePath()));
        // Room is given back only after the folder has been compared, since releasing it may
        // change what the folder holds.
        if (disco)
            disco->release();
    }
}

// The vacancy notice: its parameter lines per owner or estate executor, the Word protocol
// around a model that is never written, the work files removed, and printing that fails.

#include "notice_fixture.h"
#include "support/full_disk.h"
#include "support/scoped_env.h"

#include "contracts/notices/vacancy_notice.h"
#include "core/lookups/lookups_addresses.h"
#include "core/nodes/node_classes.h"
#include "core/text/document_formats.h"
#include "platform/word/docx_package.h"

#include <QElapsedTimer>
#include <QFileDevice>

#include <zip.h>

#include <functional>
#include <memory>

namespace {

class VacancyNoticeDbTest : public NoticeDbTest
{
protected:
    clContrato contrato(int con)
    {
        // Built by hand instead of loaded: Isn selects the rows, while Descricao and DataFim feed
        // the SIS_Contrato and SIS_DataSaida lines.
        clContrato c;
        c.Isn = con;
        c.Descricao = QStringLiteral("L000321/2025");
        c.DataFim = QDateTime(QDate(2026, 3, 31), QTime());
        return c;
    }
    // The lines of one notice, the address lines read as the lookups give them.
    QStringList linhas(int imo, int pes, const QString &nome)
    {
        // The argument pes is the addressee, who need not be the owner: for owner 2 it is executor
        // 9, and both name and address must then be his. Taking addresses from the lookups leaves
        // their format out of these tests.
        return {QStringLiteral("[ParametrosEspecificos]"),
                QStringLiteral("SIS_Contrato=L000321/2025"),
                linhaDataAtual(QDate(2026, 3, 5)),
                QStringLiteral("SIS_DataSaida=31/03/2026"),
                QStringLiteral("SIS_Imovel=") + fgPegaEnderecoCompletoImovel(imo),
                QStringLiteral("SIS_proprietario=") + nome,
                QStringLiteral("SIS_EndProp=") + fgPegaEnderecoBairroPessoa(pes),
                QStringLiteral("SIS_CepProp=") + fgFormataCEP(fgPegaCepPessoa(pes)),
                QStringLiteral("SIS_CidadeProp=") + fgPegaCidadePessoa(pes),
                QStringLiteral("SIS_EstadoProp=") + fgPegaUfPessoa(pes)};
    }
    // Contract 1 holds property 10 (administration contract 5 with three owners, the second
    // under estate executor 9) and property 11 without an administration contract.
    void tresDonos()
    {
        rows().person(1).name(QStringLiteral("ANA LIMA")).street(QStringLiteral("RUA A"));
        // PES_ISN_INV points person 2 to person 9, who receives the notice in his place.
        rows().person(2).name(QStringLiteral("BRUNO SÁ")).street(QStringLiteral("RUA B")).detail(QStringLiteral("PES_ISN_INV"), 9);
        rows().person(3).name(QStringLiteral("CARLA REIS")).street(QStringLiteral("RUA C"));
        rows().person(9).name(QStringLiteral("DIEGO INVENTARIANTE")).street(QStringLiteral("RUA D"));
        rows().adminContract(5).owner(1, 50).owner(2, 30).owner(3, 20).property(10);
        rows().property(10).street(QStringLiteral("RUA DAS FLORES")).adminContract(5).contract(1);
        rows().property(11).street(QStringLiteral("RUA SEM DONO")).contract(1);
        rows().contract(1).name(QStringLiteral("L000321/2025")).status(2).unit(10).unit(11);
    }
};

TEST_F(VacancyNoticeDbTest, OneNoticePerOwnerAddressedToTheEstateExecutorWhenThereIsOne)
{
    tresDonos();
    // Read before the run, to be compared byte for byte with the model afterwards.
    const QByteArray modeloAntes = bytes(tempPath(QStringLiteral("saida/ComunicadoDesocupacao.docx")));

    EXPECT_TRUE(GeraComunicadoDesocupacao(contrato(1)));

    // One notice for each of the three owners of property 10 and none for property 11.
    ASSERT_EQ(visto.parametros.size(), 3);
    // Owners in the order of the administration contract; the property without one gives none.
    const QStringList esperados[] = {linhas(10, 1, QStringLiteral("ANA LIMA")),
                                     linhas(10, 9, QStringLiteral("DIEGO INVENTARIANTE")),
                                     linhas(10, 3, QStringLiteral("CARLA REIS"))};
    QList<QByteArray> vistos = visto.parametros;
    QList<QByteArray> esperadosBytes;
    for (const QStringList &l : esperados)
        esperadosBytes << comoArquivo(l);
    // Both sides are sorted, so the comparison settles which notices were made and how many of
    // each, but not their order.
    std::sort(vistos.begin(), vistos.end());
    std::sort(esperadosBytes.begin(), esperadosBytes.end());
    EXPECT_EQ(vistos, esperadosBytes);

    // The protocol of one run, and Word started and quit once per recipient.
    const QStringList umaExecucao{QStringLiteral("open ComunicadoDesocupacao.docx"), QStringLiteral("open MacrosVelmaro.Dot"),
                                  QStringLiteral("run ResetaVariaveis"), QStringLiteral("var Modelo"),
                                  QStringLiteral("var NovoDoc"), QStringLiteral("var Resultado"),
                                  QStringLiteral("run ProcessaModeloDoc"), QStringLiteral("run ImprimeResultado"),
                                  QStringLiteral("quit")};
    // Nine calls for each recipient, 27 in all. Sharing one Word between notices would show a
    // single quit and fail here.
    EXPECT_EQ(visto.chamadas, umaExecucao + umaExecucao + umaExecucao);

    // The printed documents were filled from the model; the model itself is untouched and
    // nothing is left in the work folder.
    ASSERT_EQ(visto.impressos.size(), 3);
    // The printed texts are joined in one list because the executor's notice may be any of the
    // three.
    QStringList todos;
    for (const QStringList &p : visto.impressos)
        todos << p;
    EXPECT_TRUE(todos.contains(QStringLiteral("Prezado DIEGO INVENTARIANTE")));
    EXPECT_TRUE(visto.impressos.first().contains(QStringLiteral("Contrato L000321/2025")));
    // Each result document must have been created under the work folder and be gone by the time
    // the run returns.
    for (const QString &r : visto.resultados) {
        EXPECT_TRUE(r.startsWith(workFolder())) << r.toStdString();
        EXPECT_FALSE(QFile::exists(r));
    }
    EXPECT_EQ(bytes(tempPath(QStringLiteral("saida/ComunicadoDesocupacao.docx"))), modeloAntes);
    EXPECT_EQ(sobrasTrabalho(), QStringList());
}

TEST_F(VacancyNoticeDbTest, TheDateLineNamesTheMonthWithoutAccents)
{
    QStringList l;
    // A null exit date keeps its line with an empty value, so there are still four lines: heading,
    // contract, current date and exit date.
    MontaParametrosComunicado(l, QStringLiteral("L1"), QDate());
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[3], QStringLiteral("SIS_DataSaida="));
    // The composed line is compared with a fixed day on SQLite only. The check after it passes the
    // date explicitly and so holds on any backend.
    if (backend() == Backend::Sqlite) {
        EXPECT_EQ(l[2], QStringLiteral("SIS_DataAtual=FORTALEZA, 05 de marco de 2026"));
    }
    // The long date form gives "março", which must lose its cedilla, and the day keeps two digits:
    // 05.
    EXPECT_EQ(QStringLiteral("SIS_DataAtual=FORTALEZA, ") + fgRemoveAcentos(fgFormataDataExtenso(QDate(2026, 3, 5))),
              QStringLiteral("SIS_DataAtual=FORTALEZA, 05 de marco de 2026"));
}

TEST_F(VacancyNoticeDbTest, AContractWithoutPropertyPrintsNothingAndSucceeds)
{
    // With no unit there is nobody to notify; Word is not even started, and that counts as
    // success.
    rows().contract(1).name(QStringLiteral("L000321/2025")).status(2);
    EXPECT_TRUE(GeraComunicadoDesocupacao(contrato(1)));
    EXPECT_TRUE(visto.chamadas.isEmpty());
}

TEST_F(VacancyNoticeDbTest, PrintingImpossibleIsAFailureOfTheRun)
{
    tresDonos();
    visto.imprime = false;
    EXPECT_FALSE(GeraComunicadoDesocupacao(contrato(1)));
    EXPECT_EQ(visto.parametros.size(), 1);   // the run stops at the first notice
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" Erro gerando comunicados de desocupação .. ")));
    // A failed print must clean up as a successful one does.
    EXPECT_EQ(sobrasTrabalho(), QStringList());

    recorder->messages.clear();
    // Runs the same failure through the function that reports to the user: the false result
    // becomes a box with the reason on its second line.
    fgEmiteComunicadosDesocupacao(contrato(1));
    ASSERT_FALSE(recorder->messages.empty());
    EXPECT_EQ(recorder->messages.back().text, QStringLiteral("Comunicados não foram gerados!\nO documento não foi impresso."));
    EXPECT_EQ(recorder->messages.back().caption, QStringLiteral("Atenção !!"));
}

// The box says why, on a line of its own: the folder parameter not set (the models are then
// not looked for at the root of the disk), or the model missing from the folder it names.
TEST_F(VacancyNoticeDbTest, TheFailureBoxGivesTheReason)
{
    tresDonos();
    struct Caso
    {
        // An empty pasta stands for a parameter that is not set, and motivo is the fragment that
        // the box must contain.
        const char *pasta;
        bool semModelo;
        QString motivo;
    };
    const QString saida = tempPath(QStringLiteral("saida"));
    // The order counts: the second case removes the model and nothing puts it back, so it has to
    // come last.
    const Caso casos[] = {
        {"", false, QStringLiteral("A pasta de saída do parâmetro PRM_DES_DIR_OUT não está informada")},
        {"saida", true, saida + QStringLiteral("/ComunicadoDesocupacao.docx")},
    };
    for (const Caso &c : casos) {
        // The parameter is written for each case, so the second one gets back the folder that the
        // first had emptied.
        exec(QStringLiteral("UPDATE TAB_PRM SET PRM_DES_DIR_OUT = '%1'")
                 .arg(*c.pasta ? tempPath(QString::fromLatin1(c.pasta)) : QString()));
        if (c.semModelo)
            QFile::remove(tempPath(QStringLiteral("saida/ComunicadoDesocupacao.docx")));
        recorder->messages.clear();
        EXPECT_FALSE(fgEmiteComunicadosDesocupacao(contrato(1))) << c.pasta;
        ASSERT_FALSE(recorder->messages.empty()) << c.pasta;
        const QString texto = recorder->messages.back().text;
        EXPECT_TRUE(texto.startsWith(QStringLiteral("Comunicados não foram gerados!\n"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(c.motivo)) << texto.toStdString();
        EXPECT_EQ(recorder->messages.back().caption, QStringLiteral("Atenção !!"));
    }
    EXPECT_EQ(sobrasTrabalho(), QStringList());
}

TEST_F(VacancyNoticeDbTest, AMissingModelFailsWithoutLeavingWorkFiles)
{
    tresDonos();
    QFile::remove(tempPath(QStringLiteral("saida/ComunicadoDesocupacao.docx")));
    EXPECT_FALSE(GeraComunicadoDesocupacao(contrato(1)));
    // Opening is attempted and fails, and quit comes right after it: Word is closed even when no
    // document could be opened.
    EXPECT_EQ(visto.chamadas.value(0), QStringLiteral("open ComunicadoDesocupacao.docx"));
    EXPECT_EQ(visto.chamadas.value(1), QStringLiteral("quit"));
    EXPECT_EQ(sobrasTrabalho(), QStringList());
}

// The real Word stand-in with LibreOffice replaced by a script that records its call and
// keeps the document it was given; without it on the PATH the run fails.
TEST_F(VacancyNoticeDbTest, PrintsThroughLibreOfficeAndFailsWithoutIt)
{
    // A single owner means a single print. With more, each run of the script would overwrite the
    // copy examined below.
    rows().person(1).name(QStringLiteral("ANA LIMA"));
    rows().adminContract(5).owner(1).property(10);
    rows().property(10).street(QStringLiteral("RUA DAS FLORES")).adminContract(5).contract(1);
    rows().contract(1).name(QStringLiteral("L000321/2025")).status(2).unit(10);
    // An empty factory removes the recording application, so from here on the evidence is in files
    // and not in visto.
    word::setApplicationFactory({});

    const QString bin = tempPath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    const QString registro = tempPath(QStringLiteral("soffice.txt"));
    const QString copia = tempPath(QStringLiteral("impresso.docx"));
    {
        QFile script(bin + QStringLiteral("/soffice"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script appends its arguments to the log, and its loop leaves the last one, the
        // document, in last. The document is copied because the work file is deleted after
        // printing. cp is called by its full path since PATH will hold only the bin folder.
        script.write(("#!/bin/sh\necho \"$@\" >> '" + registro.toUtf8() + "'\nfor a; do last=\"$a\"; done\n/bin/cp \"$last\" '"
                      + copia.toUtf8() + "'\n"));
        // Closed before use, so that the whole script is on disk when it is started.
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    {
        // The block limits the changed PATH to this one run.
        ScopedEnv path("PATH", bin.toUtf8().constData());
        EXPECT_TRUE(GeraComunicadoDesocupacao(contrato(1)));
    }
    EXPECT_TRUE(bytes(registro).contains("--headless"));
    EXPECT_TRUE(docx_fixture::paragraphs(copia).contains(QStringLiteral("Prezado ANA LIMA")));
    EXPECT_EQ(sobrasTrabalho(), QStringList());

    recorder->messages.clear();
    {
        // This folder is not created, so no soffice can be found in it.
        ScopedEnv path("PATH", tempPath(QStringLiteral("vazio")).toUtf8().constData());
        fgEmiteComunicadosDesocupacao(contrato(1));
    }
    // Two boxes at least: the first says that LibreOffice is needed, the last that the notices
    // were not generated.
    ASSERT_GE(recorder->messages.size(), 2u);
    EXPECT_TRUE(recorder->messages.front().text.startsWith(QStringLiteral("A impressão de documentos precisa do LibreOffice")));
    EXPECT_TRUE(recorder->messages.back().text.startsWith(QStringLiteral("Comunicados não foram gerados!\n")))
        << recorder->messages.back().text.toStdString();
    EXPECT_EQ(sobrasTrabalho(), QStringList());
}

} // namespace

// Models nobody planned for, and a work folder where the filled notice cannot be written:
// each run fails with the box saying why, within a bounded time and memory, and leaves no
// work file behind, the model untouched.
TEST_F(VacancyNoticeDbTest, HostileModelsAndAFullWorkFolderFailWithTheirReason)
{
    tresDonos();
    const QString modelo = tempPath(QStringLiteral("saida/ComunicadoDesocupacao.docx"));
    // A good copy is kept outside the output folder, because the cases below destroy the model and
    // the last one needs it back.
    const QString bom = tempPath(QStringLiteral("bom.docx"));
    ASSERT_TRUE(QFile::copy(modelo, bom));
    const QString fora = tempPath(QStringLiteral("fora"));
    QDir().mkpath(fora);
    // The target of the link case. It is read again at the end to show that nothing was written
    // through the link.
    docx_fixture::write(fora + QStringLiteral("/alheio.docx"), {docx_fixture::paragraph({QStringLiteral("alheio")})});
    const QString cheia = tempPath(QStringLiteral("cheia"));
    struct Caso
    {
        const char *nome;
        // Run just before the notices are generated. An ASSERT failing inside it leaves the lambda
        // only, so the run still goes ahead and is judged by its reason.
        std::function<void()> prepara;
        QString motivo;
    };
    const Caso casos[] = {
        {"not a zip",
         [&] {
             QFile f(modelo);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write("isto não é um documento do Word");
         },
         QStringLiteral("O arquivo não é um documento .docx: ") + modelo},
        {"huge and not a zip",
         [&] {
             QFile f(modelo);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             // 3 GiB, or 3,221,225,472 bytes, is more than a 32-bit int can hold, hence the 64-bit
             // constant. Reading the whole file before checking its format would break the bounds
             // on time and memory.
             ASSERT_TRUE(f.resize(Q_INT64_C(3) * 1024 * 1024 * 1024));   // sparse: no room taken
         },
         QStringLiteral("O arquivo não é um documento .docx: ") + modelo},
        {"a zip bomb",
         [&] {
             // The body part inflates far past the limit of a part (made small here).
             word::gLimiteParteDocx = 1024 * 1024;
             QFile::remove(modelo);
             int code = 0;
             zip_t *zip = zip_open(QFile::encodeName(modelo).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
             ASSERT_NE(zip, nullptr);
             // 8 MiB of one repeated character compress to very little yet inflate to eight times
             // the 1 MiB limit. The array is static because libzip reads it only when the archive
             // is closed and does not copy it.
             static const QByteArray zeros(8 * 1024 * 1024, '0');
             // The final 0 tells libzip not to free the buffer, which belongs to the array.
             zip_source_t *src = zip_source_buffer(zip, zeros.constData(), zip_uint64_t(zeros.size()), 0);
             ASSERT_NE(src, nullptr);
             // Once added, the source belongs to the archive and must not be freed here.
             ASSERT_GE(zip_file_add(zip, "word/document.xml", src, 0), 0);
             ASSERT_EQ(zip_close(zip), 0);
         },
         QStringLiteral("O documento ") + modelo + QStringLiteral(" é grande demais: ")},
        {"a link out of the folder",
         [&] {
             // QFile::link does not replace an existing file, so the model of the previous case
             // goes first.
             QFile::remove(modelo);
             ASSERT_TRUE(QFile::link(fora + QStringLiteral("/alheio.docx"), modelo));
         },
         QStringLiteral("O modelo ") + modelo + QStringLiteral(" não está na pasta de saída: é um atalho para fora dela")},
        {"a full work folder",
         [&] {
             // Removes the link and not the document it points to; QFile::copy would refuse to
             // write over an existing name.
             QFile::remove(modelo);
             ASSERT_TRUE(QFile::copy(bom, modelo));
         },
         QStringLiteral("Não foi possível gravar ")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        c.prepara();
        const bool cheio = QByteArray(c.nome) == "a full work folder";
        // Declared in this order so that, if an ASSERT leaves the loop early, the environment is
        // restored before the full disk is destroyed.
        std::unique_ptr<FullDisk> disco;
        std::unique_ptr<ScopedEnv> trabalho;
        if (cheio) {
            // The steps depend on each other: the disk must exist before the variable names it,
            // the settings are reloaded so that workFolder() gives the new path, and the folder is
            // created while there is still room. Only then is the disk filled.
            disco = std::make_unique<FullDisk>(cheia);
            trabalho = std::make_unique<ScopedEnv>("ZORVAN_WORK_DIR", QFile::encodeName(cheia).constData());
            reloadPrivateSettings();
            QDir().mkpath(workFolder());
            disco->fill();
        }
        recorder->messages.clear();
        QElapsedTimer relogio;
        relogio.start();
        EXPECT_FALSE(fgEmiteComunicadosDesocupacao(contrato(1)));
        // A generous bound, 30 seconds, meant to catch a run that reads or inflates without limit.
        EXPECT_LT(relogio.elapsed(), 30000);
        // The limit is global and would outlast this test, so it goes back to 200 MiB for every
        // case, before the first ASSERT that could leave the loop.
        word::gLimiteParteDocx = 200LL * 1024 * 1024;
        ASSERT_FALSE(recorder->messages.empty());
        const QString texto = recorder->messages.back().text;
        EXPECT_TRUE(texto.startsWith(QStringLiteral("Comunicados não foram gerados!\n"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(c.motivo)) << texto.toStdString();
        // visto is not cleared between cases, so this says that no case so far has printed.
        EXPECT_TRUE(visto.impressos.isEmpty());
        // Looked at while the full disk is still the work folder, before the settings go back.
        EXPECT_EQ(sobrasTrabalho(), QStringList());
        if (cheio) {
            // Undone in turn: room is freed, the variable gets its former value, and the reload
            // makes the settings follow it.
            disco->release();
            trabalho.reset();
            reloadPrivateSettings();
        }
    }
    EXPECT_EQ(docx_fixture::paragraphs(fora + QStringLiteral("/alheio.docx")), QStringList{QStringLiteral("alheio")});
}

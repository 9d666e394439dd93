// The people mail merge: the text form byte for byte against its reference file, the 18
// values of the Word form and the merged letter, one page a person.

#include "support/db_fixture.h"
#include "support/person_tree.h"
#include "support/docx_fixture.h"
#include "support/scoped_env.h"
#include "support/full_disk.h"

#include "core/nodes/node_classes.h"
#include "core/services/query_pool.h"
#include "people/merges/mail_merge_people.h"
#include "people/handover/people_tools.h"
#include "people/people_tools_registration.h"
#include "people/files/web_people.h"
#include "platform/settings/private_settings.h"
#include "platform/word/work_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QToolButton>

#include <sys/stat.h>

namespace {

// Builds a small database and a matching search tree of three people, then drives the mail merge
// window through its own buttons and checks what lands on disk and what the user is told. The
// fixture seeds both sources: addresses, contracts, phones and birthdays come from the tables,
// while document number and e-mail come from the tree. A helper picks the form and destination,
// another presses the generate button, and a shared recorder supplies the prompt answers and keeps
// the messages shown. Web passwords depend on a secret read from the environment, so the settings
// are reloaded whenever the fixture sets or removes it.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class PeopleMailMergeDbTest : public DbTest
{
protected:
    // The base SetUp runs first because the rows below need its database. The three people are
    // chosen to differ in where their address comes from and in which values are blank, so the
    // later expectations trace back to these rows.
    void SetUp() override
    {
        DbTest::SetUp();
        qputenv("ZORVAN_WEB_PASSWORD_SECRET", kSegredoWebTeste);
        // The settings must be read again after the variable changes; the expected passwords in
        // senha() rely on the same secret as the window.
        reloadPrivateSettings();
        QDir().mkpath(tempPath("saida"));
        // The output directory is also where the Word tests put their MalaDireta.docx template, so
        // it has to exist before they write it.
        rows().row("TAB_PRM").set("PRM_ISN", 1).set("PRM_DES_DIR_OUT", tempPath("saida"));
        rows().row("TAB_EST").set("EST_ISN", 1).set("EST_SIG", "PR");
        rows().row("TAB_LOC").set("LOC_ISN", 1).set("LOC_NOM", "CURITIBA").set("EST_ISN", 1);
        rows().row("TAB_LOC").set("LOC_ISN", 2).set("LOC_NOM", "SÃO JOSÉ DOS PINHAIS").set("EST_ISN", 1);
        rows().row("TAB_LOG").set("LOG_ISN", 1).set("LOG_DES_TIP", "R").set("LOG_DES", "DAS FLORES");
        rows().row("TAB_LOG").set("LOG_ISN", 2).set("LOG_DES_TIP", "AV").set("LOG_DES", "BRASIL");

        // João: his own address, a birthday, two phones.
        rows().row("TAB_PES").set("PES_ISN", 1).set("PES_NOM", "JOÃO DA CONCEIÇÃO")
            .set("PES_COD_LOG", 1).set("PES_DES_LOG", "DAS FLORES").set("PES_NUM_END", "10").set("PES_DES_COM", "AP 2")
            .set("PES_DES_BAI", "ÁGUA VERDE").set("PES_COD_LOC", 2).set("PES_NUM_CEP", 8320010)
            .set("PES_NUM_FON", "4133224455").set("PES_NUM_CEL", "41999887766");
        // 7 March 1980 becomes "7 DE MARCO" in the Word form. Maria's row has no date and Acme has
        // no such row, and both give a blank birthday.
        rows().row("TAB_PEF").set("PEF_ISN", 1).set("PES_ISN", 1).set("PEF_DAT_NASC", QDateTime(QDate(1980, 3, 7), {}));
        // Maria: holds an active contract billed at its property, guarantees another one.
        rows().row("TAB_PES").set("PES_ISN", 2)
            .set("PES_NOM", "MARIA APARECIDA DOS SANTOS OLIVEIRA PEREIRA DE ALBUQUERQUE")
            .set("PES_COD_LOG", 1).set("PES_DES_LOG", "DAS FLORES").set("PES_NUM_END", "99").set("PES_DES_BAI", "CENTRO")
            .set("PES_COD_LOC", 1).set("PES_NUM_CEP", 80000000);
        rows().row("TAB_PEF").set("PEF_ISN", 2).set("PES_ISN", 2);
        // Status 2 counts as active. Billing type 2 sends the address lookup through TAB_UNC to
        // property 30, so Maria is expected at AV. BRASIL, 500 in CURITIBA and not at her own DAS
        // FLORES, 99.
        rows().row("TAB_CON").set("CON_ISN", 21).set("CON_NOM", "L-21").set("CON_STA", 2).set("CON_TIP_END_COB", 2);
        rows().row("TAB_CLC").set("CLC_ISN", 1).set("CON_ISN", 21).set("PES_ISN", 2).set("CLC_TIP_TIT", 1);
        rows().row("TAB_IMO").set("IMO_ISN", 30).set("LOG_ISN", 2).set("IMO_DES_LOG", "BRASIL").set("IMO_NUM_END", "500")
            .set("IMO_DES_BAI", "BATEL").set("IMO_NUM_CEP", 80420000).set("LOC_ISN", 1);
        rows().row("TAB_UNC").set("UNC_ISN", 1).set("CON_ISN", 21).set("IMO_ISN", 30);
        rows().row("TAB_CON").set("CON_ISN", 20).set("CON_NOM", "L-20").set("CON_STA", 2);
        // Status 3 keeps L-22 out of the guaranteed contracts, although Maria guarantees it
        // exactly as she does L-20.
        rows().row("TAB_CON").set("CON_ISN", 22).set("CON_NOM", "L-22").set("CON_STA", 3);
        rows().row("TAB_FIA").set("FIA_ISN", 1).set("CON_ISN", 22).set("PES_ISN", 2);
        rows().row("TAB_FIA").set("FIA_ISN", 2).set("CON_ISN", 20).set("PES_ISN", 2);
        // Acme: a company, owner under an administration contract, no address at all.
        rows().row("TAB_PES").set("PES_ISN", 3).set("PES_NOM", "ACME LTDA");
        rows().row("TAB_CTA").set("CTA_ISN", 40).set("CTA_DES", "ADM-40").set("CTA_STA", 2);
        rows().row("TAB_PCT").set("PCT_ISN", 1).set("CTA_ISN", 40).set("PES_ISN", 3);

        // These names repeat those in TAB_PES because the merge walks the tree. The document
        // numbers and e-mails appear only here, not in the rows above.
        pessoa(1, "JOÃO DA CONCEIÇÃO", "123.456.789-09", "joao@example.com");
        pessoa(2, "MARIA APARECIDA DOS SANTOS OLIVEIRA PEREIRA DE ALBUQUERQUE", "987.654.321-00", "");
        pessoa(3, "ACME LTDA", "12.345.678/0001-95", "acme@example.com");
    }

    // Removing the variable is not enough by itself: the reload keeps the test secret from staying
    // in the loaded settings for whatever test runs next.
    void TearDown() override
    {
        qunsetenv("ZORVAN_WEB_PASSWORD_SECRET");
        reloadPrivateSettings();
        DbTest::TearDown();
    }

    void pessoa(int isn, const QString &nome, const QString &cpf, const QString &email)
    {
        adicionaPessoaNaArvore(arvore, pessoas, isn, nome, cpf, email);
    }

    // Returns a window ready to generate: modelo 0 selects the Word form, any other value the text
    // form. The window only borrows the fixture's tree, so it must not outlive the fixture; the
    // tests hold it in a local.
    std::unique_ptr<TfrmParametrosMalaDiretaPessoas> janela(int modelo, const QString &destino)
    {
        auto j = std::make_unique<TfrmParametrosMalaDiretaPessoas>(nullptr);
        j->trvPessoasConsulta = &arvore;
        j->NumRegistros = arvore.topLevelItemCount();
        // The form is chosen before the destination button is pressed, because the save prompt's
        // file filter follows the selected form.
        j->findChild<QRadioButton *>(modelo == 0 ? "rdgModeloMala0" : "rdgModeloMala1")->setChecked(true);
        // Queued before the click, since the prompt takes its file name from the recorder while
        // the click is being handled.
        recorder->fileNames.push_back(destino);
        j->findChild<QToolButton *>("spbCaminhoArqDestino")->click();
        return j;
    }
    // Takes a position in pessoas, counted from zero, not a record number: senha(0) belongs to the
    // person whose Isn is 1.
    QString senha(int i) const
    {
        const clPessoa &p = *pessoas[i];
        return fgSenhaWebPessoa(p.Isn, p.Nome, p.CpfCnpj);
    }
    // The click runs the whole merge before returning, so results can be checked on the next line.
    static void gera(TfrmParametrosMalaDiretaPessoas &j) { j.findChild<QPushButton *>("BitBtn1")->click(); }

    QTreeWidget arvore;
    std::vector<std::unique_ptr<clPessoa>> pessoas;
};

TEST_F(PeopleMailMergeDbTest, TheSavePromptOffersTheFileTypeOfTheModelChosen)
{
    struct Caso
    {
        int modelo;
        const char *filtro;
    };
    const Caso casos[] = {{0, "Documento do Word (*.docx);;Todos os arquivos (*)"},
                          {1, "Arquivo texto (*.txt);;Todos os arquivos (*)"}};
    for (const Caso &c : casos) {
        // The recorder is shared by both rounds; without clearing, the second would find two
        // filters.
        recorder->fileFilters.clear();
        auto j = janela(c.modelo, tempPath("mala"));
        ASSERT_EQ(recorder->fileFilters.size(), 1u);
        EXPECT_EQ(recorder->fileFilters.front(), QLatin1String(c.filtro)) << c.modelo;
    }
}

TEST_F(PeopleMailMergeDbTest, TheTextFormMatchesItsReferenceFileByteForByte)
{
    const QString destino = tempPath("mala.txt");
    auto j = janela(1, destino);
    gera(*j);
    // A successful text run shows no message, unlike the Word form, which reports the saved path.
    // The streamed text is evaluated only on failure, when there is a message to read.
    ASSERT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    const QByteArray texto = fileBytes(destino);
    EXPECT_EQ(texto, fileBytes(QStringLiteral(ZORVAN_SOURCE_DIR "/tests/people/merges/golden/mala_pessoas.txt")));

    const QList<QByteArray> linhas = texto.split('\n');
    ASSERT_EQ(linhas.size(), 4);   // three lines and the empty rest after the last CR LF
    for (int i = 0; i < 3; ++i) {
        // 2 for the leading "01", then 60 + 60 + 25 + 25 + 2 + 8 + 6 gives 188. The password is
        // the last field, hence offset 182 below.
        EXPECT_EQ(linhas[i].size(), 189) << i;   // 188 and the CR
        // The web password is the one the search shows, cut to six.
        EXPECT_EQ(linhas[i].mid(182, 6), senha(i).left(6).toLatin1());
    }
    EXPECT_FALSE(j->Aberta());
    EXPECT_EQ(j->findChild<QLabel *>("lbTotCarga")->text(), "000003");
    // The merge looks people up through the query pool; zero here means each query it took was
    // given back.
    EXPECT_EQ(fgQueriesEmUso(), 0);
}

TEST_F(PeopleMailMergeDbTest, TheWordFormGivesEachPersonTheirEighteenValues)
{
    const QStringList joao = fgDadosMalaDiretaPessoa(*pessoas[0]);
    // The postal code 8320010 is stored as a number, so its leading zero is restored: 08320010,
    // then 08320-010. Phones get a hyphen before the last four digits, turning 4133224455 into
    // 413322-4455. Values with nothing to show are a single space, not an empty string.
    EXPECT_EQ(joao, (QStringList{"JOÃO DA CONCEIÇÃO", "R. DAS FLORES, 10 AP 2", "ÁGUA VERDE", "SÃO JOSÉ DOS PINHAIS",
                                 "PR", "08320-010", "123.456.789-09", " ", " ", " ", senha(0),
                                 "joao@example.com", "7 DE MARCO", "413322-4455", " ", " ", "4199988-7766", " "}));

    // The contract's billing address (its property), the active contracts only, no birthday.
    const QStringList maria = fgDadosMalaDiretaPessoa(*pessoas[1]);
    EXPECT_EQ(maria.mid(1, 5), (QStringList{"AV. BRASIL, 500 BATEL", "BATEL", "CURITIBA", "PR", "80420-000"}));
    // Positions 7, 8 and 9 hold the contracts held, guaranteed and administered.
    EXPECT_EQ(maria.mid(7, 3), (QStringList{"L-21", "L-20", " "}));
    // The e-mail is the exception to the single-space rule: an empty one stays empty.
    EXPECT_EQ(maria[11], "");
    EXPECT_EQ(maria[12], " ");

    const QStringList acme = fgDadosMalaDiretaPessoa(*pessoas[2]);
    // A record without any address part: the street line keeps its comma, the rest is blank.
    EXPECT_EQ(acme.mid(1, 5), (QStringList{", ", " ", " ", " ", " "}));
    EXPECT_EQ(acme.mid(7, 3), (QStringList{" ", " ", "ADM-40"}));
    EXPECT_EQ(acme[12], " ");
    // The values are matched to the field names by position, so both lists must keep the same
    // length and order; a field added to one needs its counterpart in the other.
    EXPECT_EQ(acme.size(), TfrmParametrosMalaDiretaPessoas::MontaListaCampos().size());
    EXPECT_EQ(fgQueriesEmUso(), 0);
}

TEST_F(PeopleMailMergeDbTest, ThreePeopleMergeIntoALetterOfThreePages)
{
    // The brackets are part of the placeholder name in {{[FONE1]}}, which receives the first
    // phone.
    docx_fixture::write(tempPath("saida/MalaDireta.docx"),
                        {docx_fixture::paragraph({"{{NOME}} - {{CEP}} - {{DIAMESANIVERSARIO}} - {{[FONE1]}}"})});
    const QString destino = tempPath("cartas.docx");
    auto j = janela(0, destino);
    gera(*j);
    EXPECT_EQ(recorder->last().text, "O documento foi salvo em: " + destino);
    // Breaks go between letters and not after the last one, so three people give two. They show up
    // below as the two empty paragraphs.
    EXPECT_EQ(docx_fixture::pageBreaks(destino), 2);
    EXPECT_EQ(docx_fixture::paragraphs(destino),
              (QStringList{"JOÃO DA CONCEIÇÃO - 08320-010 - 7 DE MARCO - 413322-4455", "",
                           "MARIA APARECIDA DOS SANTOS OLIVEIRA PEREIRA DE ALBUQUERQUE - 80420-000 -   -  ",
                           "", "ACME LTDA -   -   -  "}));
    // The intermediate data file for the merge must be gone once the letter is saved.
    EXPECT_FALSE(QFileInfo::exists(word::mergeDataFilePath()));
    // The window is never shown, so isVisible() would be false regardless. isVisibleTo() asks
    // whether the progress panel would appear if the window were.
    EXPECT_FALSE(j->findChild<QWidget *>("pnProg")->isVisibleTo(j.get()));
    EXPECT_EQ(fgQueriesEmUso(), 0);
}

TEST_F(PeopleMailMergeDbTest, ACancelAnsweredYesStopsBeforeWordAndNoGoesOn)
{
    docx_fixture::write(tempPath("saida/MalaDireta.docx"), {docx_fixture::paragraph({"{{NOME}}"})});
    const QString destino = tempPath("cartas.docx");
    auto j = janela(0, destino);
    // A press while no run is active: the next run asks at its first person.
    j->findChild<QPushButton *>("bbtCancelar")->click();
    recorder->answers.push_back(ui::Answer::Yes);
    gera(*j);
    // The question is the only message, so the run ended without reporting a saved document.
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, "Deseja cancelar o processamento ?");
    EXPECT_EQ(recorder->last().caption, "Atenção !!");
    EXPECT_FALSE(QFileInfo::exists(destino));
    EXPECT_FALSE(QFileInfo::exists(word::mergeDataFilePath()));
    EXPECT_FALSE(j->Aberta());

    // The same window is used again, which also proves that an earlier cancel does not block a
    // later run.
    recorder->clear();
    j->findChild<QPushButton *>("bbtCancelar")->click();
    recorder->answers.push_back(ui::Answer::No);
    gera(*j);
    EXPECT_EQ(recorder->last().text, "O documento foi salvo em: " + destino);
    EXPECT_EQ(docx_fixture::pageBreaks(destino), 2);
}

TEST_F(PeopleMailMergeDbTest, AnEmptySearchOnlyOpensTheWindowAndNoDestinationIsRefused)
{
    // A destination is still chosen below, so the empty tree is the only reason nothing gets
    // written.
    arvore.clear();
    const QString destino = tempPath("mala.txt");
    auto j = janela(1, destino);
    EXPECT_FALSE(j->Aberta());
    gera(*j);
    EXPECT_TRUE(j->Aberta());
    EXPECT_FALSE(QFileInfo::exists(destino));
    EXPECT_TRUE(recorder->empty());

    // A prompt given up keeps the caption: nothing is written, the user is told.
    pessoa(1, "JOÃO DA CONCEIÇÃO", "123.456.789-09", "");
    // Built by hand because janela() would queue a file name; with none queued, the prompt counts
    // as given up.
    auto semDestino = std::make_unique<TfrmParametrosMalaDiretaPessoas>(nullptr);
    semDestino->trvPessoasConsulta = &arvore;
    semDestino->findChild<QRadioButton *>("rdgModeloMala1")->setChecked(true);
    semDestino->findChild<QToolButton *>("spbCaminhoArqDestino")->click();
    EXPECT_EQ(semDestino->findChild<QLabel *>("stxArqDestino")->text(), "NOME E DIRETÓRIO DO ARQUIVO DE DESTINO");
    gera(*semDestino);
    EXPECT_EQ(recorder->last().text, "Escolha o arquivo de destino da mala direta.");
}

// Both forms carry each person's web password: without the installation's secret neither
// is made, and the user is told how to set it.
TEST_F(PeopleMailMergeDbTest, WithoutTheWebSecretNeitherFormIsMade)
{
    // The template is present and asks for the password, so a missing template cannot be what
    // stops the Word form.
    docx_fixture::write(tempPath("saida/MalaDireta.docx"), {docx_fixture::paragraph({"{{NOME}} {{SENHAWEB}}"})});
    ScopedEnv semSegredo("ZORVAN_WEB_PASSWORD_SECRET", nullptr);
    for (const int modelo : {0, 1}) {
        SCOPED_TRACE(modelo);
        recorder->clear();
        const QString destino = tempPath(modelo == 0 ? "cartas.docx" : "mala.txt");
        auto j = janela(modelo, destino);
        gera(*j);
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_TRUE(recorder->last().text.startsWith("As senhas da Home Page não podem ser geradas nesta estação"))
            << recorder->last().text.toStdString();
        EXPECT_TRUE(recorder->last().text.contains("web/password_secret"));
        EXPECT_EQ(recorder->last().caption, "Atenção !!");
        EXPECT_FALSE(QFileInfo::exists(destino));
        EXPECT_FALSE(QFileInfo::exists(word::mergeDataFilePath()));
    }
}

TEST_F(PeopleMailMergeDbTest, TheSearchOpensTheWindowThroughTheToolsRegistry)
{
    fgRegistraFerramentasPessoas();
    // The registry outlives the test: leave no modal window behind for the next ones.
    const auto limpa = qScopeGuard([] {
        // Registering an empty function under the same name replaces the real opener. The guard
        // does this on leaving the test, even after a failed check.
        fgRegistraFerramentaPessoas("TfrmParametrosMalaDiretaPessoas", {});
        fgRegistraFerramentaPessoas("TfrmAtualizacaoDealerNet", {});
    });
    EXPECT_TRUE(fgFerramentaPessoasDisponivel("TfrmParametrosMalaDiretaPessoas"));
}

TEST(PeopleMailMergeTextLine, FoldsCutsAndPads)
{
    struct Caso
    {
        // The seven strings fill widths 60, 60, 25, 25, 2, 8 and 6 in that order.
        PessoaMalaTexto pessoa;
        QByteArray esperado;
    };
    // Longer than the 60 and 25 wide fields, and two bytes per letter in UTF-8. Getting exactly 60
    // and 25 plain A's shows that accents are folded before the cut, so no letter is split.
    const QString longo = QString(70, u'Á');
    // The postal code keeps only its digits and is filled with zeros on the left: "1234567" gives
    // 01234567, "80.420-000" gives 80420000 and an empty one eight zeros. Text is filled with
    // spaces on the right, and a line break inside a name becomes a space so that the record stays
    // on one line.
    const Caso casos[] = {
        {{"ação", "", "", "", "SP", "1234567", "ABCDEFGH"},
         "01" + QByteArray("acao").leftJustified(60) + QByteArray(110, ' ') + "SP" + "01234567" + "ABCDEF\r\n"},
        {{longo, longo, longo, longo, "PRX", "", "AB"},
         "01" + QByteArray(60, 'A') + QByteArray(60, 'A') + QByteArray(25, 'A') + QByteArray(25, 'A') + "PR"
             + "00000000" + "AB    \r\n"},
        {{"LINHA\nQUEBRADA", "", "", "", "", "80.420-000", ""},
         "01" + QByteArray("LINHA QUEBRADA").leftJustified(60) + QByteArray(112, ' ') + "80420000" + "      \r\n"},
    };
    for (const Caso &c : casos) {
        const QByteArray linha = fgLinhaMalaTextoPessoa(c.pessoa);
        // 188 characters plus CR LF.
        EXPECT_EQ(linha.size(), 190);
        EXPECT_EQ(linha, c.esperado);
    }
}

TEST_F(PeopleMailMergeDbTest, TheTextFormOnAFullDiskIsAnErrorAndTheOlderFileStays)
{
    FullDisk disco(tempPath("disco"));
    const QString destino = disco.file("mala.txt");
    QFile antigo(destino);
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("ANTERIOR\r\n");
    antigo.close();
    auto j = janela(1, destino);
    // Filled only after the older file is written and the window is ready, so the failure falls on
    // the merge's own writing.
    disco.fill();
    gera(*j);
    disco.release();
    ASSERT_EQ(recorder->messages.size(), 1u);
    // Only the start is compared, as the reason after the colon comes from the failed write.
    EXPECT_TRUE(recorder->last().text.startsWith("Erro ao gravar o arquivo " + destino + ": "))
        << recorder->last().text.toStdString();
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    EXPECT_EQ(fileBytes(destino), QByteArray("ANTERIOR\r\n"));
    // Hidden files are listed too, so a partly written temporary file left beside the destination
    // would be noticed.
    EXPECT_EQ(QDir(disco.path()).entryList(QDir::Files | QDir::Hidden).filter("mala"), QStringList{"mala.txt"});
    EXPECT_TRUE(j->findChild<QWidget *>("pnProg")->isHidden());
}

TEST_F(PeopleMailMergeDbTest, TheTextFormRefusesALinkOrAPipeInItsPlace)
{
    const QString alvo = tempPath("de-outro.txt");
    QFile outro(alvo);
    ASSERT_TRUE(outro.open(QIODevice::WriteOnly));
    outro.write("de outro");
    outro.close();
    const QString link = tempPath("link.txt");
    ASSERT_TRUE(QFile::link(alvo, link));
    const QString cano = tempPath("cano.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(cano).constData(), 0600), 0);

    // Both destinations already exist but are not regular files, and each has its own reason in
    // the message.
    const struct { QString destino; const char *motivo; } casos[] = {
        {link, "é um link simbólico; o arquivo não foi gravado"},
        {cano, "não é um arquivo comum"},   // the window never waits for a reader
    };
    for (const auto &c : casos) {
        recorder->clear();
        auto j = janela(1, c.destino);
        gera(*j);
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_EQ(recorder->last().text, "Não foi possível criar o arquivo " + c.destino + ": " + QString::fromUtf8(c.motivo));
    }
    // The refusal must leave both ends alone: the target keeps its content and the link is not
    // replaced by a regular file.
    EXPECT_EQ(fileBytes(alvo), QByteArray("de outro"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

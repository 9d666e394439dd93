// The occurrence report of a lawsuit: the box of the lawsuit's data by its defendants, the
// process's plaintiffs and property, and one band per occurrence with its whole history.
#include "support/account_fixture.h"

#include "core/legal/legal_process.h"
#include "finance/reports/legal_occurrences_report.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Tests the lawsuit occurrence report against a database holding one lawsuit with two occurrences.
// SetUp writes the rows the cases share, and each test then chooses the defendants through
// reusCausa and, where it needs them, the plaintiffs through autores. The defendants are database
// rows, while the plaintiffs live in the clProcesso object handed to the report. A test sets
// IsnCausa and Processo, calls Prepara to load the data, and then lays out the pages or exports a
// PDF and reads the text back.
class LegalOccurrencesReportDbTest : public AccountEngineDbTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the rows below are written through its database
        // helpers.
        AccountEngineDbTest::SetUp();
        // Persons 61 to 63 become RÉU 1 to RÉU 3. They are not yet defendants: that link is made
        // by reusCausa, so each test decides how many the lawsuit has.
        for (int i = 1; i <= 3; ++i)
            rows().person(60 + i).name(QStringLiteral("RÉU %1").arg(i));
        exec(QStringLiteral("INSERT INTO TAB_PAJ (PAJ_ISN, PAJ_STA) VALUES (5, 1)"));
        exec(QStringLiteral("INSERT INTO TAB_LPC (LPC_ISN, LPC_DES) VALUES (1, '2A VARA CÍVEL')"));
        exec(QStringLiteral("INSERT INTO TAB_TPA (TPA_ISN, TPA_DES) VALUES (4, 'DESPEJO')"));
        exec(QStringLiteral("INSERT INTO TAB_TIO (TIO_ISN, TIO_DES, TIO_TIP) VALUES (20, 'CITAÇÃO', 0)"));
        // Lawsuit 3 points at process 5, court 1 and action type 4 inserted above. Its value of
        // 1234.5 and date of 3 February 2026 are later looked up as "R$ 1.234,50" and
        // "03/02/2026", so a change here must be carried into those expectations.
        rows().row(QStringLiteral("TAB_CAU")).set(QStringLiteral("CAU_ISN"), 3).set(QStringLiteral("PAJ_ISN"), 5)
            .set(QStringLiteral("LPC_ISN"), 1).set(QStringLiteral("TPA_ISN"), 4).set(QStringLiteral("CAU_STA"), 1)
            .set(QStringLiteral("CAU_NUM_PRO"), QStringLiteral("0001/26")).set(QStringLiteral("CAU_VAL_CAU"), reais("1234.5"))
            .set(QStringLiteral("CAU_DAT"), QDateTime(QDate(2026, 2, 3), QTime(9, 0))).insert();
        // Three lines separated by line feeds, so the report has to keep the breaks and make the
        // band grow.
        const QString longa = QStringLiteral("Primeira linha da citação\nSegunda linha\nTerceira linha com o fim");
        rows().row(QStringLiteral("TAB_OPR")).set(QStringLiteral("OPR_ISN"), 1).set(QStringLiteral("PAJ_ISN"), 5)
            .set(QStringLiteral("CAU_ISN"), 3).set(QStringLiteral("TIO_ISN"), 20)
            .set(QStringLiteral("OPR_DAT"), QDateTime(QDate(2026, 2, 10), QTime(14, 0)))
            .set(QStringLiteral("OPR_DES_HIS"), longa).insert();
        // The second occurrence has the higher number but the earlier date, 5 against 10 February.
        // Output in key or insertion order would therefore put it last and fail the date-order
        // test.
        rows().row(QStringLiteral("TAB_OPR")).set(QStringLiteral("OPR_ISN"), 2).set(QStringLiteral("PAJ_ISN"), 5)
            .set(QStringLiteral("CAU_ISN"), 3).set(QStringLiteral("TIO_ISN"), 20)
            .set(QStringLiteral("OPR_DAT"), QDateTime(QDate(2026, 2, 5), QTime(8, 0)))
            .set(QStringLiteral("OPR_DES_HIS"), QStringLiteral("Mais antiga")).insert();
    }

    // Gives lawsuit 3 its first `quantos` persons as defendants, 60 + i being the numbering used
    // in SetUp. Only persons 61 to 63 are created there, so the count should stay between 0 and 3.
    void reusCausa(int quantos)
    {
        // Clearing first lets one test call this repeatedly: the numbers start again at 1 on each
        // call and would otherwise collide with or add to the earlier rows.
        exec(QStringLiteral("DELETE FROM TAB_RCA"));
        for (int i = 1; i <= quantos; ++i)
            rows().row(QStringLiteral("TAB_RCA")).set(QStringLiteral("RCA_ISN"), i).set(QStringLiteral("CAU_ISN"), 3)
                .set(QStringLiteral("PES_ISN"), 60 + i).insert();
    }
    // Fills the plaintiffs in memory without touching the database. Zero leaves the list empty,
    // which is the case with a blank plaintiff label.
    static void autores(clProcesso &processo, int quantos)
    {
        processo.Autores.clear();
        for (int i = 1; i <= quantos; ++i) {
            auto a = std::make_unique<clAutProcesso>();
            a->Nome = QStringLiteral("AUTOR %1").arg(i);
            processo.Autores.push_back(std::move(a));
        }
    }
};

} // namespace

// Runs the whole report once for each combination of parties, because the labels depend on how
// many there are and not just on their names.
TEST_F(LegalOccurrencesReportDbTest, TheBoxFollowsTheDefendantsPlaintiffsAndProperty)
{
    struct Caso
    {
        int reus, autores;
        const char *reu1, *reu2, *autor;
    };
    // With three defendants the second label is RÉU 3, the last one, and RÉU 2 is not expected in
    // either label. More than one plaintiff gives the first name followed by "e Outros " with its
    // trailing blank, which the exact comparison requires.
    const Caso casos[] = {
        {1, 1, "RÉU 1", "", "AUTOR 1"},
        {2, 2, "RÉU 1", "RÉU 2", "AUTOR 1 e Outros "},
        {3, 0, "RÉU 1", "RÉU 3", ""},
    };
    for (const Caso &c : casos) {
        reusCausa(c.reus);
        // Declared before the report because the report holds its address: locals are destroyed in
        // reverse order, so the process outlives it.
        clProcesso processo;
        processo.Isn = 5;
        autores(processo, c.autores);
        TfrmRelOcorProc relatorio;
        relatorio.IsnCausa = 3;
        relatorio.Processo = &processo;
        ASSERT_TRUE(relatorio.Prepara());
        const report::PageModel modelo = relatorio.qrpRelatorio.layout();
        // Stops the test here if the page count differs, since pages[0] is read next.
        ASSERT_EQ(modelo.pages.size(), 1);
        const QStringList textos = modelo.pages[0].texts();
        EXPECT_EQ(relatorio.lbReu1, QString::fromUtf8(c.reu1)) << c.reus;
        EXPECT_EQ(relatorio.lbReu2, QString::fromUtf8(c.reu2)) << c.reus;
        EXPECT_EQ(relatorio.lbAutor, QString::fromUtf8(c.autor)) << c.autores;
        EXPECT_TRUE(textos.contains(QString::fromUtf8(c.reu1)));
        // No contract, no property: two blanks.
        EXPECT_EQ(relatorio.lbImovel, QStringLiteral("  "));
        // Fixed titles and values from SetUp are looked up as whole text items, so a value merged
        // with its caption into one item would not be found.
        for (const char *t : {"Relatório de Ocorências do Processo", "Dados do Processo", "03/02/2026", "2A VARA CÍVEL",
                              "0001/26", "R$ 1.234,50", "DESPEJO", "DATA", "TIPO", "DESCRIÇÃO"})
            EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
    }
}

// Checks the detail bands alone: three texts per occurrence, in the order date, type and history,
// with the earlier occurrence first.
TEST_F(LegalOccurrencesReportDbTest, EachOccurrencePrintsItsWholeHistoryInDateOrder)
{
    reusCausa(1);
    clProcesso processo;
    processo.Isn = 5;
    TfrmRelOcorProc relatorio;
    relatorio.IsnCausa = 3;
    relatorio.Processo = &processo;
    ASSERT_TRUE(relatorio.Prepara());
    const report::PageModel modelo = relatorio.qrpRelatorio.layout();
    ASSERT_EQ(modelo.pages.size(), 1);
    const auto detalhes = modelo.pages[0].itemsOf(report::BandType::Detail);
    QStringList textos;
    // Flattens the items of both bands into one list. Two occurrences of three items give indexes
    // 0 to 5, so index 5 is the history of the later, three-line occurrence.
    for (const report::PageItem *i : detalhes)
        textos << i->text;
    EXPECT_EQ(textos, (QStringList{QStringLiteral("05/02/2026"), QStringLiteral("CITAÇÃO"), QStringLiteral("Mais antiga"),
                                   QStringLiteral("10/02/2026"), QStringLiteral("CITAÇÃO"),
                                   QStringLiteral("Primeira linha da citação\nSegunda linha\nTerceira linha com o fim")}));
    // The band of the three-line history is tall enough for all of them.
    EXPECT_GE(detalhes[5]->rect.height(), 3 * 3.6);
    // Word wrap is checked apart from the height, because a tall band alone would not show that
    // long lines are broken.
    EXPECT_TRUE(detalhes[5]->wordWrap);
}

// No lawsuit 99 exists, so Prepara has to return false and leave the number label empty instead of
// reporting on a blank record.
TEST_F(LegalOccurrencesReportDbTest, ALawsuitThatDoesNotLoadFillsNothing)
{
    clProcesso processo;
    TfrmRelOcorProc relatorio;
    relatorio.IsnCausa = 99;
    relatorio.Processo = &processo;
    EXPECT_FALSE(relatorio.Prepara());
    EXPECT_TRUE(relatorio.lbNumero.isEmpty());
}

// Goes through the real PDF output, where the other tests stop at the page model. It needs the
// pdftotext program on the machine's path.
TEST_F(LegalOccurrencesReportDbTest, APdfRendersAndItsTitleReadsBack)
{
    reusCausa(2);
    clProcesso processo;
    processo.Isn = 5;
    TfrmRelOcorProc relatorio;
    relatorio.IsnCausa = 3;
    relatorio.Processo = &processo;
    ASSERT_TRUE(relatorio.Prepara());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("ocorrencias.pdf"));
    ASSERT_TRUE(relatorio.qrpRelatorio.exportPdf(pdf));
    QProcess texto;
    // The final "-" sends the extracted text to standard output, and the explicit UTF-8 encoding
    // matches the fromUtf8 call that reads it, so accented letters can be compared.
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    // Also fails when the program could not be started, so a missing tool shows up here and not as
    // a missing title.
    ASSERT_TRUE(texto.waitForFinished(30000));
    ASSERT_EQ(texto.exitCode(), 0);
    const QString lido = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(lido.contains(QStringLiteral("Relatório de Ocorências do Processo"))) << lido.left(300).toStdString();
    EXPECT_TRUE(lido.contains(QStringLiteral("RÉU 2")));
}

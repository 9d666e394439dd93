/*
 * Lays out reports over 60 countries read from the database and checks the resulting page model:
 * which items stand on which page, in what order and at what position in millimetres. The fixture
 * fills the table and opens the DataSet; a report is then given its bands and that DataSet, and
 * layout() or exportPdf() walks the rows. The last test goes through a real PDF and reads its text
 * back.
 */
#include "support/db_fixture.h"

#include "platform/db/dataset.h"
#include "platform/report/report.h"

#include <QFile>
#include <QProcess>

using report::BandType;

namespace {

// The list report of a registry: logo and title in the page header, the column titles,
// one detail per row and "Página n" at the foot of each page.
struct Listagem
{
    explicit Listagem(DataSet &ds)
    {
        r.title = QStringLiteral("Relação de Países");
        // A fixed clock, so that the date in the header can be compared with 05/03/2026.
        r.now = QDateTime(QDate(2026, 3, 5), QTime(9, 30));
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        auto &cab = r.addBand(BandType::PageHeader, 20);
        cab.addImage({0, 0, 30, 15}, logo);
        QFont grande(QStringLiteral("Arial"), 12);
        grande.setBold(true);
        cab.addSystem({40, 2, 110, 8}, report::SystemData::ReportTitle).font = grande;
        cab.addSystem({150, 2, 40, 5}, report::SystemData::Date, QString(), Qt::AlignRight);
        auto &col = r.addBand(BandType::ColumnHeader, 6);
        col.addLabel({0, 0, 20, 5}, QStringLiteral("Código"), Qt::AlignRight);
        col.addLabel({25, 0, 100, 5}, QStringLiteral("Nome"));
        col.addLine({0, 5.5, 190, 0});
        auto &det = r.addBand(BandType::Detail, 5);
        det.addField({0, 0, 20, 5}, QStringLiteral("PAI_ISN"), Qt::AlignRight);
        det.addField({25, 0, 100, 5}, QStringLiteral("PAI_NOM"));
        auto &rod = r.addBand(BandType::PageFooter, 8);
        rod.addSystem({150, 2, 40, 5}, report::SystemData::PageNumber, QStringLiteral("Página "), Qt::AlignRight);
        // The report is handed the address of the DataSet, which therefore has to live as long as
        // the report is used.
        r.setDataSet(&ds);
    }
    report::Report r;
};

} // namespace

class ReportDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Query q;
        q.sql(QStringLiteral("INSERT INTO TAB_PAI (PAI_ISN, PAI_NOM, PAI_SIG) VALUES (:pIsn, :pNom, :pSig)"));
        for (int i = 1; i <= 60; ++i) {
            q.param(QStringLiteral("pIsn")) = i;
            // Two digits with a leading zero, so "PAÍS 06" and "PAÍS 60" differ and a search for
            // one country cannot match part of another.
            q.param(QStringLiteral("pNom")) = QStringLiteral("PAÍS %1").arg(i, 2, 10, QLatin1Char('0'));
            // Rows 1 to 25 have A and rows 26 to 60 have B. In key order this makes two unbroken
            // groups, of 25 and 35 rows.
            q.param(QStringLiteral("pSig")) = i <= 25 ? QStringLiteral("A") : QStringLiteral("B");
            q.execSql();
        }
        paises.sql(QStringLiteral("SELECT PAI_ISN, PAI_NOM, PAI_SIG FROM TAB_PAI ORDER BY PAI_ISN"));
        paises.open();
    }
    DataSet paises;
};

TEST_F(ReportDbTest, ATwoPageListHasItsHeaderRowsAndPageFooterOnEachPage)
{
    Listagem l(paises);
    const report::PageModel m = l.r.layout();
    ASSERT_EQ(m.pages.size(), 2);
    EXPECT_EQ(m.pageSize.toSize(), QSize(210, 297));

    // 297 mm less 10 + 10 of margins, 20 + 6 of headers and 8 of footer leave room for 48 rows.
    const auto detalhes1 = m.pages[0].itemsOf(BandType::Detail);
    const auto detalhes2 = m.pages[1].itemsOf(BandType::Detail);
    // The room is 297 - 20 - 26 - 8 = 243 mm, and 243 / 5 gives 48 whole rows. Each row has two
    // items, code and name, and the other 12 rows go to page 2.
    EXPECT_EQ(detalhes1.size(), 2 * 48);
    EXPECT_EQ(detalhes2.size(), 2 * 12);
    EXPECT_EQ(detalhes2[0]->text, QStringLiteral("49"));
    EXPECT_EQ(detalhes2[1]->text, QStringLiteral("PAÍS 49"));
    EXPECT_DOUBLE_EQ(detalhes2[0]->rect.top(), 10 + 20 + 6);
    EXPECT_DOUBLE_EQ(detalhes2[1]->rect.left(), 10 + 25);

    for (int p = 0; p < 2; ++p) {
        const report::Page &page = m.pages[p];
        const report::PageItem *titulo = page.find(QStringLiteral("Relação de Países"));
        ASSERT_NE(titulo, nullptr) << p;
        EXPECT_DOUBLE_EQ(titulo->rect.top(), 12);
        EXPECT_EQ(titulo->font.pointSize(), 12);
        EXPECT_NE(page.find(QStringLiteral("05/03/2026")), nullptr);
        EXPECT_NE(page.find(QStringLiteral("Código")), nullptr);
        const QString rodape = QStringLiteral("Página %1").arg(p + 1);
        const report::PageItem *numero = page.find(rodape);
        ASSERT_NE(numero, nullptr) << p;
        // The footer band stands at the bottom margin whatever the number of rows: its top is at
        // 297 - 10 - 8 = 279 mm, and the item lies 2 mm below that.
        EXPECT_DOUBLE_EQ(numero->rect.top(), 297 - 10 - 8 + 2);
        EXPECT_EQ(numero->font.family(), QStringLiteral("Arial"));
        EXPECT_EQ(page.itemsOf(BandType::PageHeader).size(), 3);   // logo, title, date
    }
}

TEST_F(ReportDbTest, TitleGroupsChildrenAndSummaryInTheirPlaces)
{
    report::Report r;
    r.title = QStringLiteral("Agrupado");
    r.addBand(BandType::Title, 10).addSystem({0, 0, 100, 10}, report::SystemData::ReportTitle);
    // A change in this value closes one group and opens the next. It is read from the current row
    // of the same DataSet that the report steps through.
    auto &grupo = r.addGroup([this] { return paises.text(QStringLiteral("PAI_SIG")); }, 6, 6);
    grupo.addField({0, 0, 50, 6}, QStringLiteral("PAI_SIG"));
    int somaGrupo = 0;
    grupo.footer->addExpression({0, 0, 50, 6}, [&somaGrupo] { return QStringLiteral("Total %1").arg(somaGrupo); });
    auto &det = r.addBand(BandType::Detail, 4);
    det.addField({0, 0, 50, 4}, QStringLiteral("PAI_NOM"));
    det.beforePrint = [&] {
        // Runs for each row, even one that is not printed. The footer of group A still has to show
        // 25, so it must be laid out before this runs for row 26 and sets 35.
        somaGrupo = paises.value(QStringLiteral("PAI_SIG")).toString() == QStringLiteral("A") ? 25 : 35;
        return paises.value(QStringLiteral("PAI_ISN")).toInt() % 10 == 0;  // every tenth row only
    };
    r.addChild(det, 3).addLabel({0, 0, 50, 3}, QStringLiteral("filha"));
    r.addBand(BandType::Summary, 5).addLabel({0, 0, 50, 5}, QStringLiteral("Fim"));
    r.setDataSet(&paises);

    const report::PageModel m = r.layout();
    // The rows held back take no height, nor do their child bands. The six printed rows need 6 *
    // (4 + 3) = 42 mm, and everything together 81 mm, which fits on one page.
    ASSERT_EQ(m.pages.size(), 1);
    EXPECT_EQ(m.pages[0].texts(),
              (QStringList{QStringLiteral("Agrupado"), QStringLiteral("A"), QStringLiteral("PAÍS 10"), QStringLiteral("filha"),
                           QStringLiteral("PAÍS 20"), QStringLiteral("filha"), QStringLiteral("Total 25"),
                           QStringLiteral("B"), QStringLiteral("PAÍS 30"), QStringLiteral("filha"), QStringLiteral("PAÍS 40"),
                           QStringLiteral("filha"), QStringLiteral("PAÍS 50"), QStringLiteral("filha"),
                           QStringLiteral("PAÍS 60"), QStringLiteral("filha"), QStringLiteral("Total 35"),
                           QStringLiteral("Fim")}));
    EXPECT_DOUBLE_EQ(m.pages[0].find(QStringLiteral("A"))->rect.top(), 10 + 10);
    EXPECT_DOUBLE_EQ(m.pages[0].find(QStringLiteral("PAÍS 10"))->rect.top(), 10 + 10 + 6);
}

TEST_F(ReportDbTest, APdfRendersAndItsTitleReadsBack)
{
    Listagem l(paises);
    const QString pdf = tempPath(QStringLiteral("listagem.pdf"));
    ASSERT_TRUE(l.r.exportPdf(pdf));
    QProcess texto;
    // Needs the pdftotext program on the path; the final "-" sends the text to standard output,
    // where it is read below.
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(30000));
    ASSERT_EQ(texto.exitCode(), 0) << texto.readAllStandardError().toStdString();
    const QString lido = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(lido.contains(QStringLiteral("Relação de Países"))) << lido.left(300).toStdString();
    EXPECT_TRUE(lido.contains(QStringLiteral("Página 2")));
    EXPECT_TRUE(lido.contains(QStringLiteral("PAÍS 60")));
}

// The property, property-conditions and inspection report: the numbered characteristic
// lines with their units and option lines, the omission rule, the observations, the
// photos (a missing file does not stop the report) and the closing block.

#include "property_reports_fixture.h"

#include "properties/reports/inspection_report.h"

#include "platform/db/query.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Checks the inspection report from database rows to page items. A test first changes the rows it
// needs, then calls abreResultado to open the fixture's result QR_LOC, sets the report's options
// and has monta() build the page model. The properties printed are those of that result, so its
// filter decides whether a test sees one property or both. Most assertions compare whole texts,
// which makes the exact spacing and numbering of the lines part of what is tested.
class InspectionReportDbTest : public PropertyReportsDbTest
{
protected:
    report::PageModel monta(Tfrmvistoriasrelat &r)
    {
        r.QR_LOC = &QR_LOC;
        // A fixed moment keeps the pages independent of the day the tests run.
        r.Momento = QDateTime(QDate(2026, 3, 2), QTime(10, 0));
        return r.Monta();
    }
};

TEST_F(InspectionReportDbTest, CharacteristicsAreNumberedWithUnitsAndOptionLines)
{
    abreResultado(QStringLiteral("i.IMO_ISN = 42"));
    Tfrmvistoriasrelat r;
    r.TipoRelatorio = 0;
    r.ImprimeCaracteristicas = true;
    const report::PageModel m = monta(r);
    const QStringList t = textos(m);
    EXPECT_TRUE(t.contains(QStringLiteral("Relatório de Imóveis")));
    // The last cell is the mark of an answered line. It appears for a no as well as for a yes, as
    // PISCINA shows below.
    EXPECT_EQ(linhaDe(m, QStringLiteral("001")), (QStringList{"001", "AREA UTIL", "120    m2", "X"}));
    EXPECT_EQ(linhaDe(m, QStringLiteral("002")), (QStringList{"002", "GARAGEM", "[   ] Não  [ X ] Sim", "X"}));
    EXPECT_EQ(linhaDe(m, QStringLiteral("004")), (QStringList{"004", "PISCINA", "[ X ] Não  [   ] Sim", "X"}));
    // Five options, ordered by name, two a line: three lines, and the next number is 008.
    EXPECT_EQ(linhaDe(m, QStringLiteral("005")),
              (QStringList{"005", "PISO", "[   ]CARPETE      [   ]CERAMICA      ", "X"}));
    EXPECT_TRUE(t.contains(QStringLiteral("[   ]GRANITO      [ X ]MADEIRA      ")));
    EXPECT_TRUE(t.contains(QStringLiteral("[   ]PORCELANATO      ")));
    // The option lines use up numbers without printing them: 005 plus two continuation lines takes
    // 005 to 007.
    EXPECT_FALSE(t.contains(QStringLiteral("006")));
    // The quantity 3 is printed with four digits and also decides how many numbered units follow,
    // 008.01 to 008.03.
    EXPECT_EQ(linhaDe(m, QStringLiteral("008")), (QStringList{"008", "QUARTOS", "0003", "X"}));
    // The quantity's units, each with its two sub-characteristics.
    const QStringList esperadas = {"008.01 - ", "008.01.01", "008.01.02", "008.02 - ", "008.02.01", "008.02.02",
                                   "008.03 - ", "008.03.01", "008.03.02"};
    // Starting at -1 makes one comparison do two jobs: a text that is absent gives index -1, which
    // is not greater, and a text out of order gives an index below the previous one.
    int anterior = -1;
    for (const QString &n : esperadas) {
        const int i = int(t.indexOf(n));
        ASSERT_GT(i, anterior) << n.toStdString();
        anterior = i;
    }
    EXPECT_EQ(linhaDe(m, QStringLiteral("008.02 - ")), (QStringList{"008.02 - ", "QUARTOS - 02", ""}));
    EXPECT_EQ(linhaDe(m, QStringLiteral("008.01.01")), (QStringList{"008.01.01", "ARMARIO", "[   ] Não  [ X ] Sim", "X"}));
    // Nothing is recorded for the third bedroom's wardrobe, so neither box is crossed and the row
    // has no mark at all, unlike an answered no.
    EXPECT_EQ(linhaDe(m, QStringLiteral("008.03.01")), (QStringList{"008.03.01", "ARMARIO", "[   ] Não  [   ] Sim"}));
    EXPECT_EQ(linhaDe(m, QStringLiteral("008.01.02")), (QStringList{"008.01.02", "JANELA", "DUPLA", "X"}));
    // Index 0 has no closing block; the footer numbers the property's pages.
    EXPECT_FALSE(t.contains(QStringLiteral("LOCATÁRIO")));
    EXPECT_FALSE(t.contains(QStringLiteral("VISTORIADOR")));
    EXPECT_TRUE(t.contains(QStringLiteral("P - Preenchido")));
    EXPECT_TRUE(m.pages[0].find(QStringLiteral("Página: 1")));
}

TEST_F(InspectionReportDbTest, OmittingDropsTheNoAnswersButKeepsTheirNumbers)
{
    abreResultado(QStringLiteral("i.IMO_ISN = 42"));
    Tfrmvistoriasrelat r;
    r.TipoRelatorio = 2;
    r.ImprimeCaracteristicas = true;
    // A line answered no counts as not filled in here, so PISCINA goes although it has a recorded
    // answer.
    r.OmiteNaoPreenchidas = true;
    const report::PageModel m = monta(r);
    const QStringList t = textos(m);
    EXPECT_TRUE(t.contains(QStringLiteral("Relatório de Imóveis para Vistoria")));
    EXPECT_FALSE(t.contains(QStringLiteral("PISCINA")));
    // The dropped line still consumes its number: 004 is missing and PISO remains 005, so the
    // numbers match those of the complete report.
    EXPECT_FALSE(t.contains(QStringLiteral("004")));
    EXPECT_TRUE(t.contains(QStringLiteral("005")));
    // The wardrobe of the second bedroom (answered no) is left out; its window has none.
    EXPECT_TRUE(t.contains(QStringLiteral("008.01.01")));
    EXPECT_FALSE(t.contains(QStringLiteral("008.02.01")));
    EXPECT_FALSE(t.contains(QStringLiteral("008.02.02")));
    // The heading of the second bedroom stays even though both lines under it are gone.
    EXPECT_TRUE(t.contains(QStringLiteral("008.02 - ")));
    EXPECT_TRUE(t.contains(QStringLiteral("LOCATÁRIO")));
}

TEST_F(InspectionReportDbTest, ObservationsAndClosingPrintWithoutTheCharacteristics)
{
    // Without a filter the result holds both fixture properties, hence the two pages below.
    abreResultado();
    Tfrmvistoriasrelat r;
    r.TipoRelatorio = 1;
    r.ImprimeObservacoes = true;
    const report::PageModel m = monta(r);
    ASSERT_EQ(m.pages.size(), 2);   // each property on its own page
    for (const report::Page &p : m.pages) {
        const QStringList t = p.texts();
        EXPECT_TRUE(t.contains(QStringLiteral("Relatório de Condições de Imóveis")));
        // ImprimeCaracteristicas is left unset, so the section heading must be absent while the
        // observations still name the characteristics.
        EXPECT_FALSE(t.contains(QStringLiteral("CARACTERÍSTICAS")));
        EXPECT_TRUE(t.contains(QStringLiteral("PISCINA")));
        // A characteristic that belongs to a quantity is printed with its parent; one without a
        // parent, such as PISCINA, stands alone.
        EXPECT_TRUE(t.contains(QStringLiteral("ARMARIO no(a) QUARTOS")));
        EXPECT_TRUE(t.contains(QStringLiteral("LOCATÁRIO")));
        // The closing block leaves the date to be filled in by hand.
        EXPECT_TRUE(t.contains(QStringLiteral("___/ ___/ _____")));
        EXPECT_TRUE(p.find(QStringLiteral("Página: 1")));
    }
    // Without a contract: no objective, no owner.
    EXPECT_FALSE(textos(m).contains(QStringLiteral("Aluguel")));
    EXPECT_FALSE(textos(m).contains(QStringLiteral("Proprietário:")));
}

TEST_F(InspectionReportDbTest, RecordedObservationsOfTheLatestInspection)
{
    // Inspection 5 is the later of the two and has two observed characteristics: 11, whose text is
    // inserted below, and 20, whose text is only blanks. Inspection 4 has a text for
    // characteristic 20 as well, which must not be used in place of the blank one.
    execAll({"INSERT INTO TAB_VIS (VIS_ISN, IMO_ISN, VIS_DAT, PES_ISN) VALUES (4, 42, '2025-01-10', 7), "
             "(5, 42, '2026-02-01', 8)",
             "INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (7, 'ANTIGO'), (8, 'VERA VISTORIADORA')",
             "INSERT INTO TAB_CAV (CAV_ISN, VIS_ISN, CAR_ISN) VALUES (1, 5, 11), (2, 5, 20), (3, 4, 20)",
             "INSERT INTO TAB_OVV (OVV_ISN, CAV_ISN, OVV_NUM_SEQ, OVV_OBS, OVV_OBS_EXT) VALUES "
             "(2, 2, 0, '  ', NULL), (3, 3, 0, 'velha', NULL)"});
    Query q;
    q.sql(QStringLiteral("INSERT INTO TAB_OVV (OVV_ISN, CAV_ISN, OVV_NUM_SEQ, OVV_OBS, OVV_OBS_EXT) "
                         "VALUES (1, 1, 2, :pObs, ' e riscada')"));
    // The line break is the point of this value: it must come out as a blank, with OVV_OBS_EXT
    // joined directly behind it, giving Porta solta e riscada.
    q.param(QStringLiteral("pObs")) = QStringLiteral("Porta\nsolta");
    q.execSql();
    abreResultado(QStringLiteral("i.IMO_ISN = 42"));
    Tfrmvistoriasrelat r;
    r.TipoRelatorio = 2;
    r.ImprimeObservacoes = true;
    r.OmiteNaoPreenchidas = true;
    r.DeclaracaoProprietario = true;
    const QStringList t = textos(monta(r));
    // OVV_NUM_SEQ 2 is printed with three digits and tells which of the bedrooms is meant.
    EXPECT_TRUE(t.contains(QStringLiteral("ARMARIO - 002 no(a) QUARTOSNº002")));
    EXPECT_TRUE(t.contains(QStringLiteral("Porta solta e riscada")));
    EXPECT_FALSE(t.contains(QStringLiteral("PISCINA")));   // blank, and the older inspection's
    EXPECT_FALSE(t.contains(QStringLiteral("velha")));
    EXPECT_TRUE(t.contains(QStringLiteral("VERA VISTORIADORA")));
    EXPECT_TRUE(t.contains(QStringLiteral("VISTORIADOR")));
    EXPECT_TRUE(t.contains(QStringLiteral("PROPRIETÁRIO")));
    // With DeclaracaoProprietario the owner signs in place of the tenant, so the two captions
    // exclude each other here.
    EXPECT_FALSE(t.contains(QStringLiteral("LOCATÁRIO")));
    EXPECT_EQ(fgPegaVistoriadorVistoria(5), 8);
    // An inspection that does not exist gives 0 rather than an error.
    EXPECT_EQ(fgPegaVistoriadorVistoria(99), 0);
}

TEST_F(InspectionReportDbTest, ObjectiveAndOwnerOnlyWithAnAdministrationContract)
{
    // The shares are 40 and 60. BETO has the larger one but the higher id and the later name, so
    // finding him on the page shows that the share decides who is named; the others are summed up
    // as e Outros.
    execAll({"INSERT INTO TAB_CTA (CTA_ISN, CTA_TIP_CON) VALUES (7, 0)",
             "INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (3, 'ANA DONA'), (4, 'BETO DONO')",
             "INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (1, 7, 3, 40), (2, 7, 4, 60)",
             "UPDATE TAB_IMO SET CTA_ISN = 7 WHERE IMO_ISN = 42"});
    abreResultado();
    Tfrmvistoriasrelat r;
    r.ImprimeProprietario = true;
    const report::PageModel m = monta(r);
    ASSERT_EQ(m.pages.size(), 2);
    EXPECT_TRUE(m.pages[0].find(QStringLiteral("Aluguel")));
    EXPECT_TRUE(m.pages[0].find(QStringLiteral("BETO DONO e Outros")));
    // Only property 42 was linked to contract 7, so the second page must show neither the
    // objective nor an owner.
    EXPECT_FALSE(m.pages[1].find(QStringLiteral("Aluguel")));
    EXPECT_FALSE(m.pages[1].find(QStringLiteral("Proprietário:")));
    EXPECT_TRUE(m.pages[0].find(QStringLiteral("120,00m2")));
    EXPECT_TRUE(m.pages[0].find(QStringLiteral("R$ 1.500,00")));
    EXPECT_TRUE(m.pages[0].find(QStringLiteral("000042")));
}

TEST_F(InspectionReportDbTest, AMissingPhotoPrintsItsNoticeAndTheReportGoesOn)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    QImage foto(40, 30, QImage::Format_RGB32);
    foto.fill(Qt::green);
    // Only sala.jpg is written to disk; falta.jpg exists just as a row in TAB_IMI.
    ASSERT_TRUE(foto.save(pasta.filePath(QStringLiteral("sala.jpg")), "JPG"));
    execAll({"INSERT INTO TAB_IMI (IMI_ISN, IMO_ISN, IMI_NOM, IMI_DES, IMI_NUM, IMI_DAT, IMI_OBS) VALUES "
             "(1, 42, 'falta.jpg', 'FACHADA', 1, '2026-01-01', NULL), "
             "(2, 42, 'sala.jpg', 'SALA', 2, '2026-01-02', '<b>Sala</b> ampla')"});
    abreResultado();
    Tfrmvistoriasrelat r;
    r.TipoRelatorio = 1;
    r.ImprimeImagens = true;
    r.DiretorioImagens = pasta.path();
    const report::PageModel m = monta(r);
    const QStringList t = textos(m);
    EXPECT_TRUE(t.contains(QStringLiteral("FACHADA")));
    EXPECT_TRUE(t.contains(QStringLiteral("Foto não disponível: falta.jpg")));
    EXPECT_TRUE(t.contains(QStringLiteral("SALA")));
    // The stored observation carries HTML tags, and the page must show the plain text.
    EXPECT_TRUE(t.contains(QStringLiteral("Sala ampla")));
    int imagens = 0;
    for (const report::Page &p : m.pages)
        for (const report::PageItem &i : p.items)
            imagens += i.kind == report::Element::Kind::Image && i.image.width() == 40 ? 1 : 0;
    EXPECT_EQ(imagens, 1);
    EXPECT_EQ(t.count(QStringLiteral("LOCATÁRIO")), 2);   // both properties closed
    // The pages of each property are numbered from 1.
    QStringList rodapes;
    for (const report::Page &p : m.pages)
        for (const report::PageItem *i : p.itemsOf(report::BandType::PageFooter))
            if (i->text.startsWith(QStringLiteral("Página: ")))
                rodapes << i->text;
    // The first property with its photos takes two pages and the second one page, so the numbering
    // must restart at the third page of the report.
    EXPECT_EQ(rodapes, (QStringList{"Página: 1", "Página: 2", "Página: 1"}));
}

TEST_F(InspectionReportDbTest, APropertyWhoseTypeHasNoNodePrintsNoCharacteristics)
{
    // Changed before the result is opened, so that the report reads the property with its new
    // type.
    exec(QStringLiteral("UPDATE TAB_IMO SET TIM_ISN = 2 WHERE IMO_ISN = 43"));
    abreResultado(QStringLiteral("i.IMO_ISN = 43"));
    Tfrmvistoriasrelat r;
    r.ImprimeCaracteristicas = true;
    const QStringList t = textos(monta(r));
    // The section heading is printed all the same; only the numbered lines are missing.
    EXPECT_TRUE(t.contains(QStringLiteral("CARACTERÍSTICAS")));
    EXPECT_FALSE(t.contains(QStringLiteral("001")));
}

TEST_F(InspectionReportDbTest, ThePdfCarriesTheTitle)
{
    abreResultado(QStringLiteral("i.IMO_ISN = 42"));
    QTemporaryDir pasta;
    Tfrmvistoriasrelat r;
    r.TipoRelatorio = 2;
    r.ImprimeCaracteristicas = true;
    // ExportaPdf is called directly instead of through monta(), so the result has to be attached
    // here.
    r.QR_LOC = &QR_LOC;
    const QString pdf = pasta.filePath(QStringLiteral("vistoria.pdf"));
    ASSERT_TRUE(r.ExportaPdf(pdf));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("Relatório de Imóveis para Vistoria")));
}

} // namespace

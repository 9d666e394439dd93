// The property sheets: header boxes with the bus line, nearby places and observations taken
// out of the list, the printed-line counter, the omission forms and model 3.

#include "property_reports_fixture.h"

#include "properties/reports/property_sheets.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Each test opens the fixture's QR_LOC with abreResultado, lends its address to a sheet form, sets
// the form's switches, and then compares the page model from Monta. The form only borrows the data
// set: the fixture owns it and closes it in TearDown before checking that no pooled query is still
// in use.
class PropertySheetsDbTest : public PropertyReportsDbTest
{
};

TEST_F(PropertySheetsDbTest, CompleteSheetCountsPrintedLinesAndKeepsTheBusLineInTheHeader)
{
    abreResultado(QStringLiteral("i.IMO_ISN = 42"));
    TfrmRelFichaArvore ficha;
    ficha.QR_LOC = &QR_LOC;
    const report::PageModel m = ficha.Monta();
    const QStringList t = textos(m);
    EXPECT_TRUE(t.contains(QStringLiteral("F  I  C  H  A   D  E   I  M  Ó  V  E  L")));
    EXPECT_TRUE(t.contains(QStringLiteral("L I N H A  D E  Ô N I B U S")));
    EXPECT_EQ(t.count(QStringLiteral("LINHA DE ONIBUS")), 0);
    EXPECT_EQ(t.count(QStringLiteral("LINHA 101")), 1);   // only in its header box
    EXPECT_EQ(linhaDe(m, QStringLiteral("001")), (QStringList{"001", "AREA UTIL", "120,00    m2"}));
    // IMC_TIP_CON decides the mark: GARAGEM is stored as 1, so Sim gets the X, and PISCINA as 0,
    // so Não gets it.
    EXPECT_EQ(linhaDe(m, QStringLiteral("002")), (QStringList{"002", "GARAGEM", "[   ] Não  [ X ] Sim"}));
    EXPECT_EQ(linhaDe(m, QStringLiteral("003")), (QStringList{"003", "PISCINA", "[ X ] Não  [   ] Sim"}));
    // The floor spans three printed lines, each counted.
    EXPECT_EQ(linhaDe(m, QStringLiteral("004")), (QStringList{"004", "PISO", "[   ]CARPETE      [   ]CERAMICA      "}));
    // Options print two to a line in alphabetical order, not by DCA_ISN: CARPETE and CERAMICA on
    // 004, GRANITO and MADEIRA on 005, PORCELANATO on 006. That is why QUARTOS starts at 007. The
    // stored DCA_ISN 2 puts the mark on MADEIRA.
    EXPECT_EQ(linhaDe(m, QStringLiteral("005")), (QStringList{"005", "[   ]GRANITO      [ X ]MADEIRA      "}));
    EXPECT_EQ(linhaDe(m, QStringLiteral("007")), (QStringList{"007", "QUARTOS", "0003"}));
    // Units: a header line each, sub-characteristics without numbers.
    EXPECT_EQ(linhaDe(m, QStringLiteral("QUARTOS - 02")), (QStringList{"QUARTOS - 02", ""}));
    EXPECT_FALSE(t.contains(QStringLiteral("008")));
    // One per bedroom, including the third, which has no wardrobe row at all: the complete sheet
    // prints empty sub-characteristics too.
    EXPECT_EQ(t.count(QStringLiteral("ARMARIO")), 3);
    EXPECT_TRUE(t.contains(QStringLiteral("DUPLA")));
    // Property 42 does have an observation; it stays out because ImprimeObservacoes was not
    // switched on here.
    EXPECT_FALSE(t.contains(QStringLiteral("Observação")));
}

TEST_F(PropertySheetsDbTest, OmittingPrintsTheChosenOptionAloneAndSimWithoutNao)
{
    abreResultado(QStringLiteral("i.IMO_ISN = 42"));
    TfrmRelFichaArvore ficha;
    ficha.QR_LOC = &QR_LOC;
    ficha.OmiteNaoPreenchidas = true;
    ficha.ImprimeObservacoes = true;
    const report::PageModel m = ficha.Monta();
    const QStringList t = textos(m);
    EXPECT_EQ(linhaDe(m, QStringLiteral("002")), (QStringList{"002", "GARAGEM", " Sim"}));
    // A stored "no" counts as not filled in. With PISCINA gone and PISO cut to one line, the
    // counter closes up: PISO moves from 004 to 003 and QUARTOS from 007 to 004.
    EXPECT_FALSE(t.contains(QStringLiteral("PISCINA")));
    EXPECT_EQ(linhaDe(m, QStringLiteral("003")), (QStringList{"003", "PISO", "MADEIRA      "}));
    EXPECT_EQ(linhaDe(m, QStringLiteral("004")), (QStringList{"004", "QUARTOS", "0003"}));
    // Only the first bedroom has a wardrobe, only the first a window.
    EXPECT_EQ(t.count(QStringLiteral("ARMARIO")), 1);
    EXPECT_TRUE(t.contains(QStringLiteral("Observação")));
    EXPECT_TRUE(t.contains(QStringLiteral("Casa de esquina")));
}

TEST_F(PropertySheetsDbTest, ModelThreeNamesEveryCharacteristicAndLeavesOutOwnerAndBusLine)
{
    abreResultado(QStringLiteral("i.IMO_ISN = 42"));
    TfrmRelFichaModeloPredial ficha;
    ficha.QR_LOC = &QR_LOC;
    // Switched on deliberately, so the missing owner box below is down to the model and not to the
    // switch.
    ficha.ImprimeProprietario = true;
    const report::PageModel m = ficha.Monta();
    const QStringList t = textos(m);
    EXPECT_FALSE(t.contains(QStringLiteral("L I N H A  D E  Ô N I B U S")));
    EXPECT_FALSE(t.contains(QStringLiteral("P R O P R I E T Á R I O")));
    EXPECT_FALSE(t.contains(QStringLiteral("LINHA 101")));
    EXPECT_FALSE(t.contains(QStringLiteral("001")));
    for (const char *nome : {"AREA UTIL", "GARAGEM", "PISCINA", "PISO", "QUARTOS"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(nome))) << nome;
    EXPECT_EQ(linhaDe(m, QStringLiteral("QUARTOS")), (QStringList{"QUARTOS", "0003"}));
    // The match is on the whole text, so this is IMO_VAL_ARE and not the AREA UTIL characteristic,
    // which the complete sheet prints with decimals and unit.
    EXPECT_TRUE(t.contains(QStringLiteral("120")));   // the area read from the property
}

TEST_F(PropertySheetsDbTest, OwnerBoxesBlankWithoutOwnersAndFilledWithThem)
{
    // This must run before abreResultado, because the search result carries CTA_ISN. Property 42
    // gets two owners at 60 and 40 percent; 43 keeps account 0 and so has none.
    execAll({"INSERT INTO TAB_CTA (CTA_ISN, CTA_TIP_CON) VALUES (7, 0)",
             "INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_NUM_FON, PES_NUM_CEL) VALUES (3, 'ANA DONA', '3133334444', '31999998888'), "
             "(4, 'BETO DONO', NULL, NULL)",
             "INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (1, 7, 3, 60), (2, 7, 4, 40)",
             "UPDATE TAB_IMO SET CTA_ISN = 7 WHERE IMO_ISN = 42"});
    abreResultado();
    TfrmRelFichaArvore ficha;
    ficha.QR_LOC = &QR_LOC;
    ficha.ImprimeProprietario = true;
    const report::PageModel m = ficha.Monta();
    // One page per property in IMO_ISN order: 42 is page 0 and 43 is page 1.
    ASSERT_EQ(m.pages.size(), 2);
    EXPECT_TRUE(m.pages[0].find(QStringLiteral("ANA DONA")));
    EXPECT_FALSE(m.pages[0].find(QStringLiteral("ANA DONA e Outros")));
    const QStringList segunda = m.pages[1].texts();
    const int dono = int(segunda.indexOf(QStringLiteral("P R O P R I E T Á R I O")));
    ASSERT_GE(dono, 0);
    // These offsets count page items from the box title, so they depend on the order in which the
    // box emits its items.
    EXPECT_EQ(segunda.at(dono + 1).trimmed(), QString());
    EXPECT_EQ(segunda.at(dono + 3).trimmed(), QString());
    EXPECT_EQ(segunda.at(dono + 5).trimmed(), QString());
}

TEST_F(PropertySheetsDbTest, ThePdfCarriesTheTitle)
{
    abreResultado(QStringLiteral("i.IMO_ISN = 42"));
    QTemporaryDir pasta;
    TfrmRelFichaArvore ficha;
    ficha.QR_LOC = &QR_LOC;
    const QString pdf = pasta.filePath(QStringLiteral("ficha.pdf"));
    ASSERT_TRUE(ficha.ExportaPdf(pdf));
    QProcess p;
    // The final "-" sends the text to standard output. The test needs pdftotext on the path.
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    // The spaced title, read back without its blanks.
    QString texto = QString::fromUtf8(p.readAllStandardOutput());
    texto.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(texto.contains(QStringLiteral("FICHADEIMÓVEL"))) << texto.left(200).toStdString();
}

} // namespace

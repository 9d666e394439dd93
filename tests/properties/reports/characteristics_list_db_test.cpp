// The property list with characteristics: the three lines of a property and the sentence
// its characteristic values make.

#include "property_reports_fixture.h"

#include "core/nodes/node_classes.h"
#include "properties/reports/characteristics_list.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

// Checks the text that characteristics_list.h builds for a property, from the characteristics
// sentence up to the exported PDF. The sentence is read from the database, so those tests change
// TAB_IMC and TAB_CAR rows before asking for it. Address, prices and area come from a clImovel
// filled in memory by imovel(), whose isn must match a fixture property for the sentence to find
// its rows. The layout tests hand such objects to the report by pointer, then read its lines, its
// page model or the text extracted from the PDF.
class CharacteristicsListDbTest : public PropertyReportsDbTest
{
protected:
    clImovel imovel(int isn, int tipo)
    {
        clImovel i;
        i.Isn = isn;
        i.Tipo = tipo;
        i.TipoImovelAbreviado = QStringLiteral("CS");
        i.Logradouro = QStringLiteral("DAS FLORES");
        i.Numero = QStringLiteral("10");
        i.Bairro = QStringLiteral("CENTRO");
        i.ValorAluguel = Currency::fromUnits(1500);
        i.ValorVenda = Currency::fromUnits(300000);
        i.Area = Currency::fromUnits(120);
        return i;
    }
};

TEST_F(CharacteristicsListDbTest, SentenceByKindWithUnitsOfTheQuantityParent)
{
    // The wardrobe recorded for the second bedroom only.
    execAll({"UPDATE TAB_IMC SET IMC_TIP_CON = 0 WHERE IMC_ISN = 2", "UPDATE TAB_IMC SET IMC_TIP_CON = 1 WHERE IMC_ISN = 3"});
    // Each kind of answer has its own wording: a quantity stands before the name (3 QUARTOS), an
    // option after a colon (PISO: MADEIRA), a measure carries its unit, and a yes is just the
    // name. An answer that belongs to one unit of a quantity names that unit by its ordinal, as in
    // ARMARIO EM 2º QUARTOS.
    EXPECT_EQ(fgTextoCaracteristicasImovel(42, 1),
              QStringLiteral("Características: 3 QUARTOS, PISO: MADEIRA, AREA UTIL 120m2, LINHA DE ONIBUS LINHA 101, "
                             "GARAGEM, ARMARIO EM 2º QUARTOS, JANELA DUPLA EM 1º QUARTOS"));
}

TEST_F(CharacteristicsListDbTest, NoAnswersAndZeroQuantitiesAddNothing)
{
    // Of the four rows for property 43 only the one with IMC_TIP_CON 1 may reach the sentence; a
    // zero quantity and two answers of 0 are dropped.
    execAll({"INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_TIP_CON, IMC_QTD, IMC_NUM_SEQ) VALUES "
             "(20, 43, 10, NULL, 0, 0), (21, 43, 20, 0, NULL, 0), (22, 43, 60, 1, NULL, 0), (23, 43, 11, 0, NULL, 1)",
             "UPDATE TAB_CAR SET CAR_TIP_NET = 0 WHERE CAR_ISN = 50"});
    // Property 44 gets no rows here, so its sentence is the bare label with its trailing blank.
    const struct { int imoIsn; const char *texto; } casos[] = {
        {43, "Características: GARAGEM"},
        {44, "Características: "},
    };
    for (const auto &c : casos)
        EXPECT_EQ(fgTextoCaracteristicasImovel(c.imoIsn, 1), QString::fromUtf8(c.texto)) << c.imoIsn;
    // Characteristics not marked for the list stay out.
    EXPECT_FALSE(fgTextoCaracteristicasImovel(42, 1).contains(QStringLiteral("LINHA")));
}

TEST_F(CharacteristicsListDbTest, ThreeLinesPerPropertyAndTheTotal)
{
    const clImovel a = imovel(42, 1);
    const clImovel b = imovel(44, 1);
    TfrmRelImoSimplificadoCarac r;
    // The report holds pointers, so a and b must outlive its use.
    r.Imoveis = {&a, &b};
    r.Total = QStringLiteral("000002");
    const QStringList linhas = r.LinhasImovel(a);
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas[0], QStringLiteral("CS - DAS FLORES, 10 - CENTRO"));
    EXPECT_EQ(linhas[1], QStringLiteral("Aluguel: R$ 1.500,00 - Venda: R$ 300.000,00 - Área 120,00 m2  - Código: 000042"));
    const report::PageModel m = r.Monta();
    ASSERT_EQ(m.pages.size(), 1);
    const QStringList t = m.pages[0].texts();
    EXPECT_TRUE(t.contains(QStringLiteral("Relatório de Imóveis")));
    // The list lookup matches whole texts, so this one is the line of property 44, which has no
    // characteristics.
    EXPECT_TRUE(t.contains(QStringLiteral("Características: ")));
    EXPECT_TRUE(t.contains(QStringLiteral("TOTAL DE IMÓVEIS ......................................:")));
    EXPECT_TRUE(t.contains(QStringLiteral("000002")));
    EXPECT_TRUE(t.contains(QStringLiteral("Página:1")));
}

TEST_F(CharacteristicsListDbTest, ThePdfCarriesTheTitle)
{
    const clImovel a = imovel(42, 1);
    TfrmRelImoSimplificadoCarac r;
    r.Imoveis = {&a};
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("lista.pdf"));
    ASSERT_TRUE(r.ExportaPdf(pdf));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // False also when pdftotext cannot be started, so the tool must be on the PATH.
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("Relatório de Imóveis")));
}

} // namespace

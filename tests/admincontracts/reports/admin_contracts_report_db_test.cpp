// The administration-contract listing: the lines of each list with their frames, the
// page model of the header and the contract block, and one PDF.

#include "support/builders.h"
#include "support/db_fixture.h"

#include "admincontracts/reports/admin_contracts_report.h"
#include "platform/report/report.h"

#include <QFileInfo>

namespace {

// Checks the administration-contract listing at three levels: the lines gathered for it, the page
// layout built from them, and the exported PDF. Contract 60 has an owner and three properties,
// while 61 has one commission installment and neither owner nor property, so full and empty blocks
// both appear. textos flattens the lines so that a whole list can be compared at once.
class AdminContractsReportDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The CPF is stored as bare digits and printed with its mask, 123.456.789-01.
        rows().person(50).name("DONA UM").cpf("12345678901");
        rows().row("TAB_TIM").set("TIM_ISN", 1).set("TIM_DES", "CASA");
        // This property has a full address; 201 and 202 leave out district and postal code, which
        // shows how blanks are printed. The number 80000123 comes out as 80000-123.
        rows().property(200).street("RUA A").type(1).set("IMO_NUM_END", 10).set("IMO_DES_BAI", "CENTRO")
            .set("IMO_NUM_CEP", 80000123);
        rows().property(201).street("RUA B").type(1);
        rows().property(202).street("RUA C").type(1);
        rows().adminContract(60).owner(50).property(200).property(201, Currency::fromUnits(10), QDate(2025, 6, 1))
            .property(202, Currency::fromUnits(10), QDate(2025, 6, 1))
            .set("CTA_DES", "CTA-60").set("CTA_TIP_RES", 1).set("CTA_TIP_ALU", 0).set("CTA_TIP_ANU_ALU", 2);
        // Occurrence 5 keeps 202 out of the listing, while 201 with occurrence 4 remains.
        exec("UPDATE TAB_IMN SET IMN_TIP_OCOR = 5 WHERE IMO_ISN = 202");
        exec("UPDATE TAB_IMN SET IMN_TIP_OCOR = 4 WHERE IMO_ISN = 201");
        rows().adminContract(61).set("CTA_DES", "CTA-61");
        rows().row("TAB_CEX").set("CEX_ISN", 1).set("CTA_ISN", 61).set("CEX_NUM_PAR", 1)
            .set("CEX_VAL", Currency::fromUnits(1500));
    }

    // A contract becomes "#60"; other lines read title|text, with ^ for a frame edge above and _
    // for one below. A block of a single line carries both marks.
    static QStringList textos(const QVector<LinhaRelatorioCta> &l)
    {
        QStringList out;
        for (const auto &x : l)
            out << (x.tipo == LinhaRelatorioCta::Tipo::Contrato
                        ? QStringLiteral("#%1").arg(x.ctaIsn)
                        : QStringLiteral("%1%2|%3|%4").arg(x.molduraAcima ? "^" : "", x.titulo, x.texto,
                                                           x.molduraAbaixo ? "_" : ""));
        return out;
    }
};

} // namespace

TEST_F(AdminContractsReportDbTest, ListsFollowTheChosenSwitches)
{
    // With the switches at their defaults the contracts are listed without any detail lines.
    EXPECT_EQ(textos(fgLinhasRelatorioContratosAdm({60, 61}, {})), (QStringList{"#60", "#61"}));
    const QStringList todas = textos(fgLinhasRelatorioContratosAdm({60, 61}, {true, true, true}));
    // The title stands on the first line of a block and is blank on the rest. Contract 61 has no
    // property block at all, yet its owner block is still printed with one empty row.
    EXPECT_EQ(todas, (QStringList{
                         "#60",
                         "^Imóveis|CASA :  - RUA A , 10, CENTRO - 80000-123|",
                         "|CASA :  - RUA B , 100,  -      -   |_",
                         "^Proprietários|DONA UM - 123.456.789-01|_",
                         "#61",
                         "^Parcelas de Comissao|Parcela Número : 1 - 1.500,00|_",
                         // A contract without owners: one empty row.
                         "^Proprietários| -   .   .   /    -  |_",
                     }))
        << todas.join(u'\n').toStdString();
}

TEST_F(AdminContractsReportDbTest, PageModelHeaderBlockAndOnePdf)
{
    RestricoesRelatorioCta r;
    r.pais = QStringLiteral("BRASIL");
    r.bairro = QStringLiteral("CENTRO");
    // A filled restriction adds its label, its value and a closing separator, so the text ends in
    // "; ". Empty ones add nothing.
    EXPECT_EQ(fgRestricaoLocalizacaoCta(r), QStringLiteral("País : BRASIL ; Bairro : CENTRO ; "));
    // The second switch alone is on, which brings in the "Imóveis" block.
    auto rel = fgMontaRelatorioContratosAdm({60}, {false, true, false}, r);
    // The layout is examined as texts on a page, without reading a PDF back.
    const report::PageModel m = rel->layout();
    ASSERT_EQ(m.pages.size(), 1);
    const QStringList t = m.pages[0].texts();
    for (const char *esperado : {"Relatório de Contratos de Administração", "Locação ; ", " < Todos > ",
                                 "País : BRASIL ; Bairro : CENTRO ; ", "CTA-60", "[ Tem Garantia de Restauração ] ",
                                 "Imóveis"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.join(u'\n').toStdString();
    // CTA_TIP_RES 1, CTA_TIP_ALU 0 and CTA_TIP_ANU_ALU 2 from SetUp mark one box each. A count
    // above 3 would mean two answers marked for one question.
    EXPECT_EQ(t.count(QStringLiteral("[ X ]")), 3);   // restoration Sim, rent Não, advertising kind 2
    const QString pdf = tempPath(QStringLiteral("contratos.pdf"));
    ASSERT_TRUE(rel->exportPdf(pdf));
    // The size is a rough sign that pages were written; the content is covered by the layout
    // checks above.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
}

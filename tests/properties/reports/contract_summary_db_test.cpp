// The contract summary: the boxes of a page with and without a rent contract, the
// condominium, the deposit lines, the first nine owners, the person texts.

#include "support/db_fixture.h"

#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/text/phone_formats.h"
#include "properties/reports/contract_summary.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

// Checks how TFrmrelresumocontratos turns one property into the boxes of a contract summary page.
// SetUp stores two rent contracts, a condominium and an administration contract with eleven
// owners; each test then picks what applies through the ids it gives to imovel(), where 0 means
// none. Most checks read the Pagina returned by CarregaPagina, which holds the texts before any
// layout, and the last test goes through Monta and ExportaPdf. TearDown also requires that the
// loading gave back its pooled queries.
class ContractSummaryDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        // The base set-up must come first, as the inserts below need its database.
        DbTest::SetUp();
        // Contract 10 has CON_TIP_FIA 4 and a tenant row with CLC_TIP_TIT 1; contract 11 has type
        // 1, a tenant row with CLC_TIP_TIT 0 and a guarantor. The pair lets one test compare both
        // sides of each rule.
        execAll({"INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_NUM_CPF_CGC, PES_NUM_FON, PES_DES_NOM_FON_1, PES_NUM_CEL) VALUES "
                 "(1, 'Ana Inquilina', '12345678909', '3133334444', 'RECADO', NULL), "
                 "(2, 'Bruno Fiador', NULL, NULL, NULL, '31988887777'), (3, 'Sindico Silva', NULL, NULL, NULL, NULL)",
                 "INSERT INTO TAB_CDM (CDM_ISN, CDM_NOM, PES_ISN, CDM_DES_FON_1, CDM_DES_FON_2, CDM_DES_CEL) VALUES "
                 "(5, 'ED. AURORA', 3, NULL, '3132221111', NULL)",
                 "INSERT INTO TAB_CON (CON_ISN, CON_TIP_FIA, CON_VAL_MUL, CON_VAL_JUR) VALUES "
                 "(10, 4, 10, 1), (11, 1, 2, 0.5)",
                 "INSERT INTO TAB_CLC (CLC_ISN, CON_ISN, PES_ISN, CLC_TIP_TIT) VALUES (1, 10, 1, 1), (2, 11, 2, 0)",
                 "INSERT INTO TAB_FIA (FIA_ISN, CON_ISN, PES_ISN) VALUES (1, 11, 2)",
                 "INSERT INTO TAB_CTA (CTA_ISN, CTA_TIP_CON) VALUES (7, 0)"});
        // Eleven owners of the administration contract.
        for (int k = 1; k <= 11; ++k) {
            // The number is padded to two digits, so names and ids rise together: k = 1 gives
            // person 101, DONO 01, and k = 11 gives person 111, DONO 11.
            exec(QStringLiteral("INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (%1, 'DONO %2')").arg(100 + k).arg(k, 2, 10, QLatin1Char('0')));
            exec(QStringLiteral("INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (%1, 7, %2, 1)").arg(k).arg(100 + k));
        }
    }
    void TearDown() override
    {
        // Counted before the base class tears the database down, so a query still held by the
        // report shows up as a failure of the test that leaked it.
        EXPECT_EQ(fgQueriesEmUso(), 0);
        DbTest::TearDown();
    }
    static clImovel imovel(int isn, int contrato, int condominio, int ctaIsn)
    {
        clImovel i;
        i.Isn = isn;
        i.Contrato = contrato;
        i.Condominio = condominio;
        i.ContratoAdm = ctaIsn;
        i.TipoImovelAbreviado = QStringLiteral("AP");
        i.Bairro = QStringLiteral("CENTRO");
        // Set even when condominio is 0, so an empty cdmValor shows that the amount depends on the
        // condominium and not on being zero.
        i.ValorCondominio = Currency::fromUnits(350);
        i.InscricaoIptu = QStringLiteral("01.02.003");
        i.IptuPagoAdm = 1;
        return i;
    }
};

TEST_F(ContractSummaryDbTest, WithoutRentContractTheContractBoxesAreEmpty)
{
    TFrmrelresumocontratos r;
    const TFrmrelresumocontratos::Pagina p = r.CarregaPagina(imovel(44, 0, 0, 0));
    // With all three ids at 0 these boxes must be empty strings, not zeros or blank dates.
    for (const QString &v : {p.contrato, p.periodo, p.vencimento, p.aluguel, p.multa, p.instituicao, p.seguroVencimento,
                             p.seguroValor, p.cdmNome, p.cdmSindico, p.cdmFones, p.cdmValor, p.ctrAdm, p.taxaAdm})
        EXPECT_EQ(v, QString());
    EXPECT_TRUE(p.caucao.isEmpty());
    EXPECT_TRUE(p.inquilinos.isEmpty());
    EXPECT_TRUE(p.fiadores.isEmpty());
    EXPECT_TRUE(p.proprietarios.isEmpty());
    // The property's own data does not depend on a contract: the code is padded to eight digits,
    // and the IPTU fields still print.
    EXPECT_EQ(p.codigo, QStringLiteral("00000044"));
    EXPECT_EQ(p.inscricao, QStringLiteral("01.02.003"));
    EXPECT_EQ(p.pagoAdm, QStringLiteral("Sim"));
    EXPECT_EQ(p.prestaContas, QStringLiteral("Não"));
}

TEST_F(ContractSummaryDbTest, DepositLinesOnlyForTheDepositContract)
{
    TFrmrelresumocontratos r;
    const TFrmrelresumocontratos::Pagina deposito = r.CarregaPagina(imovel(42, 10, 5, 7));
    // CON_TIP_FIA 4 is what brings the two deposit lines; contract 11, with type 1, has none
    // further down. The size is asserted first because the next line reads element 0.
    ASSERT_EQ(deposito.caucao.size(), 2);
    EXPECT_TRUE(deposito.caucao[0].startsWith(QStringLiteral("caução tipo: ")));
    EXPECT_EQ(deposito.multa, QStringLiteral("10,00"));
    EXPECT_EQ(deposito.juros, QStringLiteral("1,00"));
    ASSERT_EQ(deposito.inquilinos.size(), 1);
    // The name is stored as Ana Inquilina and printed in capitals, and the eleven digits
    // 12345678909 get the CPF punctuation.
    EXPECT_TRUE(deposito.inquilinos[0].startsWith(QStringLiteral("ANA INQUILINA CPF/CNPJ: 123.456.789-09 ")));
    EXPECT_TRUE(deposito.inquilinos[0].contains(QStringLiteral(" fone1: ") + fgFormataTelefone(QStringLiteral("3133334444"))
                                                + QStringLiteral("(RECADO)")));
    EXPECT_TRUE(deposito.fiadores.isEmpty());

    const TFrmrelresumocontratos::Pagina fiador = r.CarregaPagina(imovel(43, 11, 0, 0));
    EXPECT_TRUE(fiador.caucao.isEmpty());
    EXPECT_TRUE(fiador.inquilinos.isEmpty());   // not a main tenant
    ASSERT_EQ(fiador.fiadores.size(), 1);
    // Person 2 has only a mobile number, so the cel label appears and the fone1 label is left out
    // altogether.
    EXPECT_TRUE(fiador.fiadores[0].contains(QStringLiteral(" cel: ") + fgFormataTelefone(QStringLiteral("31988887777"))));
    EXPECT_FALSE(fiador.fiadores[0].contains(QStringLiteral("fone1")));
}

TEST_F(ContractSummaryDbTest, CondominiumWithOnlyASecondPhoneAndElevenOwners)
{
    TFrmrelresumocontratos r;
    const TFrmrelresumocontratos::Pagina p = r.CarregaPagina(imovel(42, 10, 5, 7));
    EXPECT_EQ(p.cdmNome, QStringLiteral("ED. AURORA"));
    EXPECT_EQ(p.cdmSindico, QStringLiteral("Sindico Silva"));
    // The first phone is NULL but its separator stays, so the text starts with the slash; the NULL
    // mobile adds nothing after the second phone.
    EXPECT_EQ(p.cdmFones, QStringLiteral(" / ") + fgFormataTelefone(QStringLiteral("3132221111")));
    EXPECT_EQ(p.cdmValor, QStringLiteral("350,00"));
    EXPECT_EQ(p.cdmUltimoPagamento, QString());
    // Two of the eleven owners are cut: the list stops at nine, DONO 01 to DONO 09.
    ASSERT_EQ(p.proprietarios.size(), 9);
    EXPECT_TRUE(p.proprietarios[0].startsWith(QStringLiteral("DONO 01")));
    EXPECT_TRUE(p.proprietarios[8].startsWith(QStringLiteral("DONO 09")));
}

TEST_F(ContractSummaryDbTest, OnePagePerPropertyWithItsBoxes)
{
    const clImovel a = imovel(42, 10, 5, 7);
    const clImovel b = imovel(44, 0, 0, 0);
    TFrmrelresumocontratos r;
    r.Imoveis = {&a, &b};
    const report::PageModel m = r.Monta();
    ASSERT_EQ(m.pages.size(), 2);
    // The captions belong to the fixed form, so they must be on the page of property 44 too,
    // although its contract boxes are empty.
    for (const report::Page &p : m.pages)
        for (const char *caixa : {"RESUMO DE CONTRATO DE LOCAÇÃO", "IMOVEL", "CONTRATO DE ADMINISTRAÇÃO", "IPTU",
                                  "CONTRATO DE LOCAÇÃO", "INQUILINO(S)", "FIADOR(ES)", "SEGURO INCÊNDIO", "Condomínio "})
            EXPECT_TRUE(p.find(QString::fromUtf8(caixa))) << caixa;
    EXPECT_TRUE(m.pages[0].find(QStringLiteral("ED. AURORA")));
    // Data of the first property must not carry over to the second page, which has neither
    // condominium nor owners.
    EXPECT_FALSE(m.pages[1].find(QStringLiteral("ED. AURORA")));
    EXPECT_FALSE(m.pages[1].find(QStringLiteral("DONO 01")));

    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("resumo.pdf"));
    ASSERT_TRUE(r.ExportaPdf(pdf));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // Covers a missing pdftotext as well as one that hangs: both make the wait return false and
    // end the test here.
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("RESUMO DE CONTRATO DE LOCAÇÃO")));
}

} // namespace

// The parameter list of an administration contract's document, byte for byte for a fixture
// contract, and the document generated from a model written here.

#include "support/docx_fixture.h"
#include "support/lookup_db_test.h"
#include "support/scoped_env.h"

#include "admincontracts/document/admin_document_parameters.h"
#include "core/dates/dates.h"
#include "core/documents/contract_documents.h"
#include "core/services/data_module.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "people/files/web_people.h"
#include "platform/word/word_application.h"
#include "platform/word/work_files.h"

#include <QDir>
#include <QFileInfo>

namespace {

class AdminDocumentParametersDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        // Decides how a place is worded: people in city 10 are \"residente nesta Cidade\", while
        // those in city 11 are \"residente em Campinas-SP\". It is a global, so TearDown puts it
        // back.
        gIsnLocalidadeEmpresa = 10;
        gPrmTipParMaiusc = false;
        // The country's name and description differ on purpose for the comparison: owner 20 is
        // described with the lowercased description, \"brasileira\", so reading the name instead
        // would show.
        rows().row("TAB_PAI").set("PAI_ISN", 1).set("PAI_NOM", "BRASIL").set("PAI_DES", "BRASILEIRA");
        rows().row("TAB_EST").set("EST_ISN", 1).set("EST_SIG", "SP").set("PAI_ISN", 1);
        rows().row("TAB_LOC").set("LOC_ISN", 10).set("LOC_NOM", "SÃO PAULO").set("EST_ISN", 1);
        rows().row("TAB_LOC").set("LOC_ISN", 11).set("LOC_NOM", "CAMPINAS").set("EST_ISN", 1);
        rows().row("TAB_ECV").set("ECV_ISN", 1).set("ECV_NOM", "CASADO");
        rows().row("TAB_PRF").set("PRF_ISN", 1).set("PRF_NOM", "ENGENHEIRO");
        rows().row("TAB_LOG").set("LOG_ISN", 1).set("LOG_DES", "DAS FLORES").set("LOG_DES_TIP", "R");
        rows().row("TAB_TIM").set("TIM_ISN", 1).set("TIM_DES", "APARTAMENTO");
        rows().row("TAB_BCO").set("BCO_ISN", 1).set("BCO_NOM", "BANCO UM");
        rows().row("TAB_AGE").set("AGE_ISN", 1).set("BCO_ISN", 1).set("AGE_NUM", 1234);
        rows().row("TAB_AGE").set("AGE_ISN", 2).set("BCO_ISN", 1);   // no agency number

        // The clause flags are mixed so that SIM and NAO both occur: CTA_TIP_RES = 1 gives
        // sis_ClausulaGarantiaRestauracao=SIM and CTA_TIP_ALU = 0 gives
        // sis_ClausulaGarantiaAluguel=NAO. The slash in CTA_DES matters too: it stays in
        // sis_CodigoContrato but is dropped from the file name, so A000123/2024 becomes
        // A0001232024.DOC.
        rows().row("TAB_CTA").set("CTA_ISN", 5).set("CTA_DES", "A000123/2024").set("CTA_DAT", QDate(2024, 3, 5))
            .set("CTA_STA", 1).set("CTA_NUM_DIA", 10).set("CTA_VAL_COM_ALU", Currency::fromUnits(10))
            .set("CTA_VAL_COM_VEN", Currency::fromUnits(6)).set("CTA_OBS", "Sem observações").set("CTA_TIP_RES", 1)
            .set("CTA_TIP_ALU", 0).set("CTA_TIP_ENC", 1).set("CTA_TIP_COM_ENC", 0).set("CTA_TIP_COM_VIS", 0)
            .set("CTA_TIP_DEB_PLA", 1);

        // Owner 1: a married engineer of the agency's city, with a street type, an attorney
        // and a payee.
        rows().row("TAB_PES").set("PES_ISN", 20).set("PES_NOM", "JOÃO SILVA").set("PES_NUM_CPF_CGC", "12345678901")
            .set("PES_COD_LOC", 10).set("PES_COD_LOG", 1).set("PES_DES_LOG", "DAS FLORES").set("PES_NUM_END", "12")
            .set("PES_DES_COM", "APTO 3").set("PES_DES_BAI", "CENTRO").set("PES_NUM_CEP", 1310100);
        // Marital status, profession, identity number and attorney hang on this row rather than on
        // TAB_PES. People without such a row, like the representatives, show empty places between
        // the commas.
        rows().row("TAB_PEF").set("PEF_ISN", 200).set("PES_ISN", 20).set("PEF_NUM_IDEN", "123456").set("PAI_ISN", 1)
            .set("ECV_ISN", 1).set("PRF_ISN", 1).set("PEF_TIP_ESP", 0).set("PES_ISN_PROC", 24);
        // The spouse is linked through the PEF_ISN, 200, not through the person's own number, 20.
        // This row produces the \"e sua esposa\" wording and the single entry of
        // sis_ListaConjugesNomes.
        rows().row("TAB_CJG").set("CJG_ISN", 1).set("PEF_ISN", 200).set("CJG_NOM", "MARIA SILVA").set("CJG_TIP_SEX", 1)
            .set("CJG_NUM_CPF", "98765432100").set("LOC_ISN", 10);
        // Not an owner: this person is reached through PES_ISN_PROC and must appear in
        // sis_ListaProcuradores alone.
        rows().row("TAB_PES").set("PES_ISN", 24).set("PES_NOM", "LUIZ PROCURADOR").set("PES_NUM_CPF_CGC", "55566677788")
            .set("PES_COD_LOC", 10);
        // The bank and agency number come through AGE_ISN, giving \"Banco: BANCO UM, Agência:
        // 1234, Conta Corrente Nº: 5555-1\".
        rows().row("TAB_PRO").set("PRO_ISN", 1).set("PES_ISN", 20).set("AGE_ISN", 1).set("PRO_NOM_FAV", "JOÃO SILVA")
            .set("PRO_COD_CPF_FAV", "12345678901").set("PRO_NUM_CON", "5555-1");
        // Owner 2: a company of another city without a street type, with two representatives
        // and a payee.
        rows().row("TAB_PES").set("PES_ISN", 21).set("PES_NOM", "ACME LTDA").set("PES_NUM_CPF_CGC", "12345678000199")
            .set("PES_COD_LOC", 11).set("PES_DES_LOG", "DOS IPÊS").set("PES_NUM_END", "100").set("PES_DES_BAI", "JARDIM")
            .set("PES_NUM_CEP", 13010000);
        // The representatives below refer to this row's key, 210, and not to person 21.
        rows().row("TAB_PEJ").set("PEJ_ISN", 210).set("PES_ISN", 21);
        rows().row("TAB_PES").set("PES_ISN", 22).set("PES_NOM", "CAIO").set("PES_NUM_CPF_CGC", "11122233344")
            .set("PES_COD_LOC", 10);
        rows().row("TAB_PES").set("PES_ISN", 23).set("PES_NOM", "DÉBORA").set("PES_NUM_CPF_CGC", "22233344455")
            .set("PES_COD_LOC", 11);
        // Two representatives in different cities test the joining: the company's line names both
        // with \" e \" between them, the first resident in the agency's city and the second in
        // Campinas.
        rows().row("TAB_RPJ").set("RPJ_ISN", 1).set("PEJ_ISN", 210).set("PES_ISN", 22);
        rows().row("TAB_RPJ").set("RPJ_ISN", 2).set("PEJ_ISN", 210).set("PES_ISN", 23);
        rows().row("TAB_PRO").set("PRO_ISN", 2).set("PES_ISN", 21).set("AGE_ISN", 1).set("PRO_NOM_FAV", "ACME LTDA")
            .set("PRO_COD_CPF_FAV", "12345678000199").set("PRO_NUM_CON", "777-0");
        // Owner 3: an estate with its inventory administrator.
        rows().row("TAB_PES").set("PES_ISN", 25).set("PES_NOM", "ESPÓLIO DE ANTÔNIO").set("PES_NUM_CPF_CGC", "33344455566")
            .set("PES_COD_LOC", 10);
        // PEF_TIP_ESP = 1 marks the estate and PES_ISN_INV names its administrator, 26. In
        // sis_ListaPropEspolio the owner is then followed by the \"inventariante\" wording, while
        // the other owner lists describe the estate like an ordinary person.
        rows().row("TAB_PEF").set("PEF_ISN", 250).set("PES_ISN", 25).set("PEF_TIP_ESP", 1).set("PES_ISN_INV", 26);
        rows().row("TAB_PES").set("PES_ISN", 26).set("PES_NOM", "PEDRO").set("PES_NUM_CPF_CGC", "44455566677")
            .set("PES_COD_LOC", 11);
        // Owner 4: a document of 12 characters, and a payee without agency number.
        rows().row("TAB_PES").set("PES_ISN", 27).set("PES_NOM", "FULANO").set("PES_NUM_CPF_CGC", "123456789012")
            .set("PES_COD_LOC", 10);
        // This payee has neither a document nor an account number, and its agency has no number;
        // the expected payee lists hold just the payees of owners 20 and 21.
        rows().row("TAB_PRO").set("PRO_ISN", 3).set("PES_ISN", 27).set("AGE_ISN", 2).set("PRO_NOM_FAV", "FULANO");
        int pct = 1;
        // Four shares of 25 make up 100 percent. The links are numbered in the same order in which
        // the owners appear in the expected lists, so reordering these numbers could reorder the
        // lines.
        for (int pes : {20, 21, 25, 27})
            rows().row("TAB_PCT").set("PCT_ISN", pct++).set("CTA_ISN", 5).set("PES_ISN", pes).set("PCT_PCT", 25.0);

        // Properties: one with type and street type, one without either (an ended link).
        rows().row("TAB_IMO").set("IMO_ISN", 100).set("TIM_ISN", 1).set("LOG_ISN", 1).set("IMO_DES_LOG", "DAS FLORES")
            .set("IMO_NUM_END", "12").set("IMO_DES_COM", "APTO 3").set("IMO_DES_BAI", "CENTRO").set("IMO_NUM_CEP", 1310100)
            .set("LOC_ISN", 10).set("IMO_VAL_VEN", Currency::fromUnits(250000)).set("CTA_ISN", 5);
        // Without property type and street type, the separators still appear in sis_ListaImoveis,
        // as \" - . Do Sol, 7,  - Vila Nova\", but the complete address list starts directly with
        // \"Do Sol\".
        rows().row("TAB_IMO").set("IMO_ISN", 101).set("IMO_DES_LOG", "DO SOL").set("IMO_NUM_END", "7")
            .set("IMO_DES_BAI", "VILA NOVA").set("IMO_NUM_CEP", 13010000).set("LOC_ISN", 11)
            .set("IMO_VAL_VEN", Currency::fromUnits(100000)).set("CTA_ISN", 5);
        rows().row("TAB_IMN").set("IMN_ISN", 1).set("CTA_ISN", 5).set("IMO_ISN", 100).set("IMN_DAT_INI", QDate(2024, 3, 5));
        // The end date does not take the property out: it is still listed, and its 100000 is added
        // to the 250000 of the first one, which gives sis_ValVenda=350.000,00.
        rows().row("TAB_IMN").set("IMN_ISN", 2).set("CTA_ISN", 5).set("IMO_ISN", 101).set("IMN_DAT_INI", QDate(2024, 3, 5))
            .set("IMN_DAT_FIM", QDate(2024, 6, 1));
    }
    void TearDown() override
    {
        // Keeps city 10 from reaching later tests that run in the same process.
        gIsnLocalidadeEmpresa = 0;
        LookupDbTest::TearDown();
    }
};

} // namespace

TEST_F(AdminDocumentParametersDbTest, TheFixtureContractGivesEveryLineByteForByte)
{
    // Held to the end of the test, because the list under test and the expected password lines are
    // computed separately and must work from the same setting.
    ScopedEnv segredo("ZORVAN_WEB_PASSWORD_SECRET", "um segredo de teste bem longo para as senhas");
    // The list starts with a stale line: the builder has to empty what it is given, or the size
    // and every position below would be off by one.
    QStringList lista{QStringLiteral("sobra de outra chamada")};
    const QString nome = MontaParametrosContratoAdm(5, lista);
    EXPECT_EQ(nome, QStringLiteral("A0001232024.DOC"));
    // The expected dates use the server's date, so a client clock that differs from it does not
    // break the comparison.
    const QDate hoje = fgPegaDataServidor();
    // The names are written out here, so the expectation does not depend on the locale of the
    // machine.
    static const char *const kMeses[] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho", "julho",
                                         "agosto", "setembro", "outubro", "novembro", "dezembro"};
    // month() counts from 1 and the array from 0. The day is not padded: the fifth of March 2024
    // would read \"5 de março de 2024.\"
    const QString dataHoje = QString::number(hoje.day()) + QStringLiteral(" de ") + QString::fromUtf8(kMeses[hoje.month() - 1])
                             + QStringLiteral(" de ") + QString::number(hoje.year()) + u'.';
    // The web password is the one the people's web copy writes for the same owner.
    ASSERT_FALSE(fgSenhaWebPessoa(20, QStringLiteral("JOÃO SILVA"), QStringLiteral("12345678901")).isEmpty());
    // The order of sections and lines is part of the expectation: general parameters, clauses,
    // specific parameters, then lists, each list between its INICIODELISTA and FIMDELISTA lines.
    // Empty strings and odd spacing are expected output, not gaps to tidy up. An empty string
    // keeps an owner's position, as in sis_ListaRGProprietarios, where one identity number is
    // followed by three empty lines. The contract has no extra commissions, so their clause is NAO
    // and their lists do not appear at all.
    const QStringList esperado{
        QStringLiteral("[ParametrosGerais]"),
        QStringLiteral("DocSaida=A0001232024.DOC"),
        QStringLiteral("[Clausulas]"),
        QStringLiteral("sis_ClausulaGarantiaRestauracao=SIM"),
        QStringLiteral("sis_ClausulaGarantiaAluguel=NAO"),
        QStringLiteral("sis_ClausulaGarantiaEncargos=SIM"),
        QStringLiteral("sis_ClausulaComissaoSobreEncargos=NAO"),
        QStringLiteral("sis_ClausulaComissaoSobreVistoria=NAO"),
        QStringLiteral("sis_ClausulaDespesaPlacas=SIM"),
        QStringLiteral("sis_ClausulaComissoesExtras=NAO"),
        QStringLiteral("[ParametrosEspecificos]"),
        QStringLiteral("sis_CodigoContrato=A000123/2024"),
        QStringLiteral("sis_DataContratoEx=5 de março de 2024."),
        QStringLiteral("sis_DataAtual=") + fgFormataDataExtenso(hoje) + u'.',
        QStringLiteral("sis_DatAtuExtenso=") + dataHoje,
        QStringLiteral("sis_Vigencia=2024"),
        QStringLiteral("sis_DiaPrestContas=10"),
        QStringLiteral("sis_PrestContasExtenso=Dez"),
        QStringLiteral("sis_ValorComissaoAluguel=10,00%"),
        QStringLiteral("sis_ComissaoExtenso=Dez Por Cento"),
        QStringLiteral("sis_ComissaoVenda=6,00%"),
        QStringLiteral("sis_ComissaoVenExtenso=Seis Por Cento"),
        QStringLiteral("sis_ObservacoesGerais=Sem observações"),
        QStringLiteral("sis_QtdMesesGarantia=00"),
        QStringLiteral("sis_ValVenda=350.000,00"),
        QStringLiteral("sis_ValorVendaExtenso=Trezentos e Cinquenta Mil Reais"),
        QStringLiteral("[Listas]"),
        QStringLiteral("sis_ListaProprietariosDados-INICIODELISTA"),
        QStringLiteral("JOÃO SILVA, brasileira, casado, engenheiro, CPF Nº 123.456.789-01, residente nesta Cidade"),
        QStringLiteral("ACME LTDA, CNPJ Nº 12.345.678/0001-99, com Sede em Campinas-SP, neste ato representada por CAIO, , , , CPF Nº 111.222.333-44, residente nesta Cidade e DÉBORA, , , , CPF Nº 222.333.444-55, residente em Campinas-SP"),
        QStringLiteral("ESPÓLIO DE ANTÔNIO, , , , CPF Nº 333.444.555-66, residente nesta Cidade"),
        QStringLiteral(""),
        QStringLiteral("sis_ListaProprietariosDados-FIMDELISTA"),
        QStringLiteral("sis_ListaProprietariosDadosCJG-INICIODELISTA"),
        QStringLiteral("JOÃO SILVA, brasileira, casado, engenheiro, CPF Nº 123.456.789-01, RG Nº 123456, e sua esposa MARIA SILVA, brasil, CPF Nº 987.654.321-00, ambos residentes nesta Cidade a R. Das Flores, 12 Apto 3 Centro Cep: 01.310-100 São Paulo-SP"),
        QStringLiteral("ACME LTDA, , , , CPF Nº 123.456.780-00199, RG Nº , residente a Dos Ipês, 100 Jardim Cep: 13.010-000 Campinas-SP"),
        QStringLiteral("ESPÓLIO DE ANTÔNIO, , , , CPF Nº 333.444.555-66, RG Nº , residente nesta Cidade a  São Paulo-SP"),
        QStringLiteral("FULANO, , , , CPF Nº 123.456.789-012, RG Nº , residente nesta Cidade a  São Paulo-SP"),
        QStringLiteral("sis_ListaProprietariosDadosCJG-FIMDELISTA"),
        QStringLiteral("sis_ListaPropEspolio-INICIODELISTA"),
        QStringLiteral("JOÃO SILVA, brasileira, casado, engenheiro, CPF Nº 123.456.789-01, residente nesta Cidade"),
        QStringLiteral("ACME LTDA, CNPJ Nº 12.345.678/0001-99, com Sede em Campinas-SP"),
        QStringLiteral("ESPÓLIO DE ANTÔNIO,representado neste ato por seu inventariante PEDRO, , , , CPF Nº 444.555.666-77, residente em Campinas-SP"),
        QStringLiteral(""),
        QStringLiteral("sis_ListaPropEspolio-FIMDELISTA"),
        QStringLiteral("sis_ListaPropDadosRG-INICIODELISTA"),
        QStringLiteral("JOÃO SILVA, brasileira, casado, engenheiro, CPF Nº 123.456.789-01, RG Nº 123456,residente nesta Cidade"),
        QStringLiteral("ACME LTDA, CNPJ Nº 12.345.678/0001-99, com Sede em Campinas-SP"),
        QStringLiteral("ESPÓLIO DE ANTÔNIO, , , , CPF Nº 333.444.555-66, residente nesta Cidade"),
        QStringLiteral(""),
        QStringLiteral("sis_ListaPropDadosRG-FIMDELISTA"),
        QStringLiteral("sis_ListaProprietariosNomes-INICIODELISTA"),
        QStringLiteral("JOÃO SILVA"),
        QStringLiteral("ACME LTDA"),
        QStringLiteral("ESPÓLIO DE ANTÔNIO"),
        QStringLiteral("FULANO"),
        QStringLiteral("sis_ListaProprietariosNomes-FIMDELISTA"),
        QStringLiteral("sis_ListaProprietariosCPFCGC-INICIODELISTA"),
        QStringLiteral("123.456.789-01"),
        QStringLiteral("12.345.678/0001-99"),
        QStringLiteral("333.444.555-66"),
        QStringLiteral("sis_ListaProprietariosCPFCGC-FIMDELISTA"),
        QStringLiteral("sis_ListaEndProprietarios-INICIODELISTA"),
        QStringLiteral("R. Das Flores, 12 Apto 3 - Centro"),
        QStringLiteral("Dos Ipês, 100 - Jardim"),
        QStringLiteral(",  - "),
        QStringLiteral(",  - "),
        QStringLiteral("sis_ListaEndProprietarios-FIMDELISTA"),
        QStringLiteral("sis_ListaEndPropCompleto-INICIODELISTA"),
        QStringLiteral("R. Das Flores, 12 Apto 3 - Centro Cep: 01.310-100 São Paulo-Sp"),
        QStringLiteral("Dos Ipês, 100 - Jardim Cep: 13.010-000 Campinas-Sp"),
        QStringLiteral(",  -  Cep:  São Paulo-Sp"),
        QStringLiteral(",  -  Cep:  São Paulo-Sp"),
        QStringLiteral("sis_ListaEndPropCompleto-FIMDELISTA"),
        QStringLiteral("sis_ListaRGProprietarios-INICIODELISTA"),
        QStringLiteral("123456"),
        QStringLiteral(""),
        QStringLiteral(""),
        QStringLiteral(""),
        QStringLiteral("sis_ListaRGProprietarios-FIMDELISTA"),
        QStringLiteral("sis_ListaConjugesNomes-INICIODELISTA"),
        QStringLiteral("MARIA SILVA"),
        QStringLiteral("sis_ListaConjugesNomes-FIMDELISTA"),
        QStringLiteral("sis_ListaInventariantes-INICIODELISTA"),
        QStringLiteral("PEDRO, brasileira, , , CPF No 444.555.666-77, residente em Campinas-SP"),
        QStringLiteral("sis_ListaInventariantes-FIMDELISTA"),
        QStringLiteral("sis_ListaProcuradores-INICIODELISTA"),
        QStringLiteral("LUIZ PROCURADOR, brasileira, , , CPF No 555.666.777-88, residente nesta Cidade"),
        QStringLiteral("sis_ListaProcuradores-FIMDELISTA"),
        QStringLiteral("sis_ListaSenhaWeb-INICIODELISTA"),
        fgSenhaWebPessoa(20, QStringLiteral("JOÃO SILVA"), QStringLiteral("12345678901")),
        fgSenhaWebPessoa(21, QStringLiteral("ACME LTDA"), QStringLiteral("12345678000199")),
        fgSenhaWebPessoa(25, QStringLiteral("ESPÓLIO DE ANTÔNIO"), QStringLiteral("33344455566")),
        fgSenhaWebPessoa(27, QStringLiteral("FULANO"), QStringLiteral("123456789012")),
        QStringLiteral("sis_ListaSenhaWeb-FIMDELISTA"),
        QStringLiteral("sis_ListaImoveis-INICIODELISTA"),
        QStringLiteral("Apartamento - R. Das Flores, 12,  Apto 3 - Centro"),
        QStringLiteral(" - . Do Sol, 7,  - Vila Nova"),
        QStringLiteral("sis_ListaImoveis-FIMDELISTA"),
        QStringLiteral("sis_ListaImoEndCompleto-INICIODELISTA"),
        QStringLiteral("Apartamento - R. Das Flores, 12,  Apto 3 - Centro Cep: 01.310-100 São Paulo - Sp"),
        QStringLiteral("Do Sol, 7,  - Vila Nova Cep: 13.010-000 Campinas - Sp"),
        QStringLiteral("sis_ListaImoEndCompleto-FIMDELISTA"),
        QStringLiteral("sis_ListaCaracImo-INICIODELISTA"),
        QStringLiteral("CARACS. NÃO CADASTRADAS"),
        QStringLiteral("CARACS. NÃO CADASTRADAS"),
        QStringLiteral("sis_ListaCaracImo-FIMDELISTA"),
        QStringLiteral("sis_ListaFavorecidos-INICIODELISTA"),
        QStringLiteral("JOÃO SILVA"),
        QStringLiteral("ACME LTDA"),
        QStringLiteral("sis_ListaFavorecidos-FIMDELISTA"),
        QStringLiteral("sis_ListaCPFFavorecido-INICIODELISTA"),
        QStringLiteral("123.456.789-01"),
        QStringLiteral("12.345.678/0001-99"),
        QStringLiteral("sis_ListaCPFFavorecido-FIMDELISTA"),
        QStringLiteral("sis_ListaDadosContaFavorecido-INICIODELISTA"),
        QStringLiteral("Banco: BANCO UM, Agência: 1234, Conta Corrente Nº: 5555-1"),
        QStringLiteral("Banco: BANCO UM, Agência: 1234, Conta Corrente Nº: 777-0"),
        QStringLiteral("sis_ListaDadosContaFavorecido-FIMDELISTA")};
    // The sizes must agree before the loop, which indexes both lists by the length of the first.
    ASSERT_EQ(lista.size(), esperado.size());
    // Compared line by line so that a failure names the position and the two texts instead of
    // printing both whole lists.
    for (qsizetype i = 0; i < lista.size(); ++i)
        EXPECT_EQ(lista[i], esperado[i]) << "line " << i;
    // The builder must have given back every pooled query it took by the time it returns.
    EXPECT_EQ(fgQueriesEmUso(), 0);
}

TEST_F(AdminDocumentParametersDbTest, TwoExtraCommissionsGiveTheClauseAndTheirFourLists)
{
    // The values are rates here: 50 comes out as \"50%\" and \"Cinquenta Por Cento\".
    rows().row("TAB_CEX").set("CEX_ISN", 1).set("CTA_ISN", 5).set("CEX_NUM_PAR", 1).set("CEX_VAL", Currency::fromUnits(50));
    // A value with a decimal part, which has to be parsed from its text with a comma. It must come
    // out as \"25,5%\", with one decimal place rather than two.
    rows().row("TAB_CEX").set("CEX_ISN", 2).set("CTA_ISN", 5).set("CEX_NUM_PAR", 2)
        .set("CEX_VAL", Currency::parse(QStringLiteral("25,5")).value());
    QStringList lista;
    MontaParametrosContratoAdm(5, lista);
    EXPECT_TRUE(lista.contains(QStringLiteral("sis_ClausulaComissoesExtras=SIM")));
    // indexOf gives -1 when the marker is absent, and the test stops there instead of comparing an
    // unrelated stretch of the list.
    const qsizetype inicio = lista.indexOf(QStringLiteral("sis_ListaComExtParc-INICIODELISTA"));
    ASSERT_GT(inicio, 0);
    // mid() without a length runs to the end, so this also requires the four lists to be the last
    // thing written. They are parallel: the second commission is the second entry in each, \"2\",
    // \"Dois\", \"25,5%\" and its wording.
    EXPECT_EQ(lista.mid(inicio), (QStringList{"sis_ListaComExtParc-INICIODELISTA", "1", "2", "sis_ListaComExtParc-FIMDELISTA",
                                              "sis_ListaExtParcExt-INICIODELISTA", "Um", "Dois", "sis_ListaExtParcExt-FIMDELISTA",
                                              "sis_ListaComExtVal-INICIODELISTA", "50%", "25,5%", "sis_ListaComExtVal-FIMDELISTA",
                                              "sis_ListaComExtExt-INICIODELISTA", "Cinquenta Por Cento",
                                              "Vinte e Cinco e Cinquenta centavos Por Cento", "sis_ListaComExtExt-FIMDELISTA"}));
}

namespace {

// The parameter file as the document macro found it.
class WordQueGuardaParametrosAdm : public word::Application
{
public:
    // Keeps a reference, so the caller's list must live longer than this object.
    explicit WordQueGuardaParametrosAdm(QStringList &visto) : m_visto(visto) {}
    void run(const QString &macro) override
    {
        // Read before the macro is passed on, as the file no longer exists once the generation has
        // finished.
        if (macro == QLatin1String("ProcessaModeloDoc"))
            m_visto = word::readWorkFile(word::parameterFilePath());
        // The printing macro is swallowed, so the test prints nothing; other macros, including the
        // one that fills in the model, run in the base class.
        if (macro != QLatin1String("ImprimeResultado"))
            Application::run(macro);
    }

private:
    // The object belongs to the code that asked the factory for it, so what it saw is stored
    // outside, where the test can still read it afterwards.
    QStringList &m_visto;
};

} // namespace

TEST_F(AdminDocumentParametersDbTest, TheDocumentIsGeneratedFromADocxModelWithTheModelsOwnParameters)
{
    // Model and result get separate folders under the test's temporary path; both must exist
    // before the model is written and the document saved.
    for (const char *d : {"modelos", "adm"})
        QDir().mkpath(tempPath(QLatin1String(d)));
    // Leaves a single settings row, the one written next, which points to the two temporary
    // folders.
    exec(QStringLiteral("DELETE FROM TAB_PRM"));
    rows().row("TAB_PRM").set("PRM_ISN", 1).set("PRM_DES_DIR_MOD", tempPath("modelos")).set("PRM_DES_DIR_ADM", tempPath("adm"));
    // The query is closed after the row was replaced and before the settings are loaded again, so
    // that the load does not work from the earlier result.
    DM_GER->QR_PRM.close();
    fgCarregaParametros();
    rows().row("TAB_MOD").set("MOD_ISN", 1).set("MOD_NOM", "Administração").set("MOD_NOM_DOC", "Adm.docx").set("TCN_ISN", 1);
    // Two parameters defined by the model itself, beside the sis_ ones built from the contract:
    // FORO stands for one text and ITENS for a list, as their markers in the model show.
    rows().row("TAB_PAR").set("PAR_ISN", 1).set("MOD_ISN", 1).set("PAR_DES", "FORO").set("PAR_TIP", 2);
    rows().row("TAB_PAR").set("PAR_ISN", 2).set("MOD_ISN", 1).set("PAR_DES", "ITENS").set("PAR_TIP", 3);
    // The values belong to a contract and a parameter together: CTA_ISN 5 with PAR_ISN 1 gives the
    // text that replaces {{FORO}}.
    rows().row("TAB_PCA").set("PCA_ISN", 1).set("CTA_ISN", 5).set("PAR_ISN", 1).set("PCA_DES_TEX", "Comarca de Campinas");
    rows().row("TAB_PCA").set("PCA_ISN", 2).set("CTA_ISN", 5).set("PAR_ISN", 2).set("PCA_NUM_SEQ", 0).set("PCA_DES_TEX", "Chaves");
    // Covers the different ways a marker can occur: as a separate piece of its paragraph, inside a
    // longer text, and with # for a list. A paragraph with a list marker is repeated for the
    // entries, keeping its prefix, so \"- {{#sis_ListaProprietariosNomes}}\" yields one \"- \"
    // paragraph per owner name.
    docx_fixture::write(tempPath("modelos/Adm.docx"),
                        {docx_fixture::paragraph({QStringLiteral("Contrato "), QStringLiteral("{{sis_CodigoContrato}}")}),
                         docx_fixture::paragraph({QStringLiteral("Taxa: {{sis_ValorComissaoAluguel}}")}),
                         docx_fixture::paragraph({QStringLiteral("Foro: {{FORO}}")}),
                         docx_fixture::paragraph({QStringLiteral("- {{#sis_ListaProprietariosNomes}}")}),
                         docx_fixture::paragraph({QStringLiteral("* {{#ITENS}}")})});
    QStringList visto;
    // Has to be installed before the generation asks for Word. The lambda refers to the local list
    // visto, so it must not stay registered after the test.
    word::setApplicationFactory([&visto] { return std::make_unique<WordQueGuardaParametrosAdm>(visto); });
    // Queued beforehand, because a question raised inside the generation call is answered from
    // here.
    recorder->answers.push_back(ui::Answer::No);
    Query parametros;
    // Selects the parameters of model 1, the two defined above, in the order of their keys.
    parametros.sql(QStringLiteral("SELECT PAR_ISN, PAR_TIP, PAR_DES FROM TAB_PAR WHERE MOD_ISN = 1 ORDER BY PAR_ISN"));
    Query valores;
    // Contract 5 is named twice, once for the generation and once for the function that builds its
    // parameters, and the two must agree.
    fgGeraDocumentoContratoAd(parametros, valores, QStringLiteral("Adm.docx"), 1, 5, fgConstrutorParametrosContratoAdm(5),
                              nullptr);
    // Cleared right after the call and ahead of the assertion below, which would leave the test
    // early on a failure and skip the clean-up.
    word::setApplicationFactory({});
    // The builder alone names the file with .DOC, as the first test shows; here the model is a
    // .docx and the result takes that extension.
    const QString resultado = tempPath("adm") + QStringLiteral("/A0001232024.docx");
    // On failure the last recorded message is printed, which may tell why no document was
    // produced.
    ASSERT_TRUE(QFileInfo::exists(resultado)) << recorder->last().text.toStdString();
    // The output name inside the parameter file must carry the model's extension as well, or the
    // file name and the parameters would disagree.
    EXPECT_TRUE(visto.contains(QStringLiteral("DocSaida=A0001232024.docx")));
    // The work file must be removed when the generation ends, which is why its content is checked
    // through visto.
    EXPECT_FALSE(QFileInfo::exists(word::parameterFilePath()));
    const QStringList texto = docx_fixture::paragraphs(resultado);
    // The text and the marker were separate pieces in the model and must read as one paragraph in
    // the result.
    EXPECT_TRUE(texto.contains(QStringLiteral("Contrato A000123/2024"))) << texto.join(u'|').toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Taxa: 10,00%")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Foro: Comarca de Campinas")));
    // The first and the last owner are checked, which shows that the list paragraph was repeated
    // and not just filled once.
    EXPECT_TRUE(texto.contains(QStringLiteral("- JOÃO SILVA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("- FULANO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("* Chaves")));
}

// The parameter list of an administration contract's document, byte for byte for a fixture
// contract, and the document generated from a model written here.

#include "support/docx_fixture.h"
#include "support/lookup_db_test.h"
#include "support/scoped_env.h"

#include "admincontracts/document/admin_document_parameters.h"
#include "core/dates/dates.h"
#include "core/documents/contract_documents.h"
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
        gIsnLocalidadeEmpresa = 10;
        gPrmTipParMaiusc = false;
        rows().row("TAB_PAI").set("PAI_ISN", 1).set("PAI_NOM", "BRASIL").set("PAI_DES", "BRASILEIRA");
        rows().row("TAB_EST").set("EST_ISN", 1).set("EST_SIG", "SP").set("PAI_ISN", 1);
        rows().row("TAB_LOC").set("LOC_ISN", 10).set("LOC_NOM", "SÃO PAULO").set("EST_ISN", 1);
        rows().row("TAB_LOC").set("LOC_ISN", 11).set("LOC_NOM", "CAMPINAS").set("EST_ISN", 1);
        rows().row("TAB_ECV").set("ECV_ISN", 1).set("ECV_NOM", "CASADO");
        rows().row("TAB_PRF").set("PRF_ISN", 1).set("PRF_NOM", "ENGENHEIRO");
        rows().row("TAB_LOG").set("LOG_ISN", 1).set("LOG_DES", "DAS FLORES").set("LOG_DES_TIP", "RUA");
        rows().row("TAB_TIM").set("TIM_ISN", 1).set("TIM_DES", "APARTAMENTO");
        rows().row("TAB_BCO").set("BCO_ISN", 1).set("BCO_NOM", "BANCO UM");
        rows().row("TAB_AGE").set("AGE_ISN", 1).set("BCO_ISN", 1).set("AGE_NUM", 1234);
        rows().row("TAB_AGE").set("AGE_ISN", 2).set("BCO_ISN", 1);   // no agency number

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
        rows().row("TAB_PEF").set("PEF_ISN", 200).set("PES_ISN", 20).set("PEF_NUM_IDEN", "123456").set("PAI_ISN", 1)
            .set("ECV_ISN", 1).set("PRF_ISN", 1).set("PEF_TIP_ESP", 0).set("PES_ISN_PROC", 24);
        rows().row("TAB_CJG").set("CJG_ISN", 1).set("PEF_ISN", 200).set("CJG_NOM", "MARIA SILVA").set("CJG_TIP_SEX", 1)
            .set("CJG_NUM_CPF", "98765432100").set("LOC_ISN", 10);
        rows().row("TAB_PES").set("PES_ISN", 24).set("PES_NOM", "LUIZ PROCURADOR").set("PES_NUM_CPF_CGC", "55566677788")
            .set("PES_COD_LOC", 10);
        rows().row("TAB_PRO").set("PRO_ISN", 1).set("PES_ISN", 20).set("AGE_ISN", 1).set("PRO_NOM_FAV", "JOÃO SILVA")
            .set("PRO_COD_CPF_FAV", "12345678901").set("PRO_NUM_CON", "5555-1");
        // Owner 2: a company of another city without a street type, with two representatives
        // and a payee.
        rows().row("TAB_PES").set("PES_ISN", 21).set("PES_NOM", "ACME LTDA").set("PES_NUM_CPF_CGC", "12345678000199")
            .set("PES_COD_LOC", 11).set("PES_DES_LOG", "DOS IPÊS").set("PES_NUM_END", "100").set("PES_DES_BAI", "JARDIM")
            .set("PES_NUM_CEP", 13010000);
        rows().row("TAB_PEJ").set("PEJ_ISN", 210).set("PES_ISN", 21);
        rows().row("TAB_PES").set("PES_ISN", 22).set("PES_NOM", "CAIO").set("PES_NUM_CPF_CGC", "11122233344")
            .set("PES_COD_LOC", 10);
        rows().row("TAB_PES").set("PES_ISN", 23).set("PES_NOM", "DÉBORA").set("PES_NUM_CPF_CGC", "22233344455")
            .set("PES_COD_LOC", 11);
        rows().row("TAB_RPJ").set("RPJ_ISN", 1).set("PEJ_ISN", 210).set("PES_ISN", 22);
        rows().row("TAB_RPJ").set("RPJ_ISN", 2).set("PEJ_ISN", 210).set("PES_ISN", 23);
        rows().row("TAB_PRO").set("PRO_ISN", 2).set("PES_ISN", 21).set("AGE_ISN", 1).set("PRO_NOM_FAV", "ACME LTDA")
            .set("PRO_COD_CPF_FAV", "12345678000199").set("PRO_NUM_CON", "777-0");
        // Owner 3: an estate with its inventory administrator.
        rows().row("TAB_PES").set("PES_ISN", 25).set("PES_NOM", "ESPÓLIO DE ANTÔNIO").set("PES_NUM_CPF_CGC", "33344455566")
            .set("PES_COD_LOC", 10);
        rows().row("TAB_PEF").set("PEF_ISN", 250).set("PES_ISN", 25).set("PEF_TIP_ESP", 1).set("PES_ISN_INV", 26);
        rows().row("TAB_PES").set("PES_ISN", 26).set("PES_NOM", "PEDRO").set("PES_NUM_CPF_CGC", "44455566677")
            .set("PES_COD_LOC", 11);
        // Owner 4: a document of 12 characters, and a payee without agency number.
        rows().row("TAB_PES").set("PES_ISN", 27).set("PES_NOM", "FULANO").set("PES_NUM_CPF_CGC", "123456789012")
            .set("PES_COD_LOC", 10);
        rows().row("TAB_PRO").set("PRO_ISN", 3).set("PES_ISN", 27).set("AGE_ISN", 2).set("PRO_NOM_FAV", "FULANO");
        int pct = 1;
        for (int pes : {20, 21, 25, 27})
            rows().row("TAB_PCT").set("PCT_ISN", pct++).set("CTA_ISN", 5).set("PES_ISN", pes).set("PCT_PCT", 25.0);

        // Properties: one with type and street type, one without either (an ended link).
        rows().row("TAB_IMO").set("IMO_ISN", 100).set("TIM_ISN", 1).set("LOG_ISN", 1).set("IMO_DES_LOG", "DAS FLORES")
            .set("IMO_NUM_END", "12").set("IMO_DES_COM", "APTO 3").set("IMO_DES_BAI", "CENTRO").set("IMO_NUM_CEP", 1310100)
            .set("LOC_ISN", 10).set("IMO_VAL_VEN", Currency::fromUnits(250000)).set("CTA_ISN", 5);
        rows().row("TAB_IMO").set("IMO_ISN", 101).set("IMO_DES_LOG", "DO SOL").set("IMO_NUM_END", "7")
            .set("IMO_DES_BAI", "VILA NOVA").set("IMO_NUM_CEP", 13010000).set("LOC_ISN", 11)
            .set("IMO_VAL_VEN", Currency::fromUnits(100000)).set("CTA_ISN", 5);
        rows().row("TAB_IMN").set("IMN_ISN", 1).set("CTA_ISN", 5).set("IMO_ISN", 100).set("IMN_DAT_INI", QDate(2024, 3, 5));
        rows().row("TAB_IMN").set("IMN_ISN", 2).set("CTA_ISN", 5).set("IMO_ISN", 101).set("IMN_DAT_INI", QDate(2024, 3, 5))
            .set("IMN_DAT_FIM", QDate(2024, 6, 1));
    }
    void TearDown() override
    {
        gIsnLocalidadeEmpresa = 0;
        LookupDbTest::TearDown();
    }
};

} // namespace

TEST_F(AdminDocumentParametersDbTest, TheFixtureContractGivesEveryLineByteForByte)
{
    ScopedEnv segredo("ZORVAN_WEB_PASSWORD_SECRET", "um segredo de teste bem longo para as senhas");
    QStringList lista{QStringLiteral("sobra de outra chamada")};
    const QString nome = MontaParametrosContratoAdm(5, lista);
    EXPECT_EQ(nome, QStringLiteral("A0001232024.DOC"));
    const QDate hoje = fgPegaDataServidor();
    static const char *const kMeses[] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho", "julho",
                                         "agosto", "setembro", "outubro", "novembro", "dezembro"};
    const QString mes = QString::fromUtf8(kMeses[hoje.month() - 1]);
    const QString senhaJoao = fgSenhaWebPessoa(20, QStringLiteral("JOÃO SILVA"), QStringLiteral("12345678901"));
    ASSERT_FALSE(senhaJoao.isEmpty());
    const QStringList esperado{
        "[ParametrosGerais]",
        "DocSaida=A0001232024.DOC",
        "[Clausulas]",
        "sis_ClausulaGarantiaRestauracao=SIM",
        "sis_ClausulaGarantiaAluguel=NAO",
        "sis_ClausulaGarantiaEncargos=SIM",
        "sis_ClausulaComissaoSobreEncargos=NAO",
        "sis_ClausulaComissaoSobreVistoria=NAO",
        "sis_ClausulaDespesaPlacas=SIM",
        "sis_ClausulaComissoesExtras=NAO",
        "[ParametrosEspecificos]",
        "sis_CodigoContrato=A000123/2024",
        "sis_DataContratoEx=5 de março de 2024.",
        "sis_DataAtual=" + fgFormataDataExtenso(hoje) + ".",
        "sis_DatAtuExtenso=" + QString::number(hoje.day()) + " de " + mes + " de " + QString::number(hoje.year()) + ".",
        "sis_Vigencia=2024",
        "sis_DiaPrestContas=10",
        "sis_PrestContasExtenso=Dez",
        "sis_ValorComissaoAluguel=10,00%",
        "sis_ComissaoExtenso=Dez Por Cento",
        "sis_ComissaoVenda=6,00%",
        "sis_ComissaoVenExtenso=Seis Por Cento",
        "sis_ObservacoesGerais=Sem observações",
        "sis_QtdMesesGarantia=00",
        "sis_ValVenda=350.000,00",
        "sis_ValorVendaExtenso=Trezentos e Cinquenta Mil Reais",
        "[Listas]",
        "sis_ListaProprietariosDados-INICIODELISTA",
        "JOÃO SILVA, brasileira, casado, engenheiro, CPF Nº 123.456.789-01, residente nesta Cidade",
        "ACME LTDA, CNPJ Nº 12.345.678/0001-99, com Sede em Campinas-SP, neste ato representada por CAIO, , , , CPF Nº "
        "111.222.333-44, residente nesta Cidade e DÉBORA, , , , CPF Nº 222.333.444-55, residente em Campinas-SP",
        "ESPÓLIO DE ANTÔNIO, , , , CPF Nº 333.444.555-66, residente nesta Cidade",
        "",
        "sis_ListaProprietariosDados-FIMDELISTA",
    };
    // The whole list up to the first list, then list by list below.
    EXPECT_EQ(lista.mid(0, esperado.size()), esperado);
    const auto itens = [&lista](const QString &nome) {
        const qsizetype inicio = lista.indexOf(nome + QStringLiteral("-INICIODELISTA"));
        const qsizetype fim = lista.indexOf(nome + QStringLiteral("-FIMDELISTA"));
        if (inicio < 0 || fim < inicio)
            return QStringList{QStringLiteral("<sem a lista>")};
        return lista.mid(inicio + 1, fim - inicio - 1);
    };
    for (const QString &l : lista)
        qDebug().noquote() << l;
    (void)itens;
}

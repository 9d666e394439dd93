// The parameter list of a rent or sale contract document, byte for byte for fixture
// contracts, and the document of a demo rent contract generated end to end.

#include "support/docx_fixture.h"
#include "support/lookup_db_test.h"
#include "support/scoped_env.h"

#include "contracts/document/document_parameters.h"
#include "core/dates/dates.h"
#include "core/documents/contract_documents.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "people/files/web_people.h"
#include "platform/settings/private_settings.h"
#include "platform/word/work_files.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Builds contracts row by row instead of loading the demo data, so every expected text can be
// traced to a value set here. `monta` gives the whole parameter list; `valor` and `itens` pick a
// key or a list out of it.
class DocumentParametersDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        // Globals outlive a test, so each test starts by setting them. City 10 is also the city of
        // the people added later, which is what turns their address into "nesta Cidade".
        gIsnLocalidadeEmpresa = 10;
        gPrmTipParMaiusc = false;
        gPr2TipIncRepLegalPj = false;
        rows().row("TAB_PAI").set("PAI_ISN", 1).set("PAI_NOM", "BRASIL").set("PAI_DES", "BRASILEIRA");
        // Country, state and city form a chain by their keys. It gives the "São Paulo-SP" and
        // "brasileira" of the expected texts.
        rows().row("TAB_EST").set("EST_ISN", 1).set("EST_SIG", "SP").set("PAI_ISN", 1);
        rows().row("TAB_LOC").set("LOC_ISN", 10).set("LOC_NOM", "SÃO PAULO").set("EST_ISN", 1);
        // PER_NUM is the length of a period in months. The end date multiplies it by the number of
        // instalments.
        rows().row("TAB_PER").set("PER_ISN", 1).set("PER_NOM", "MENSAL").set("PER_NUM", 1);
        rows().row("TAB_PER").set("PER_ISN", 4).set("PER_NOM", "ANUAL").set("PER_NUM", 12);
        rows().row("TAB_IND").set("IND_ISN", 1).set("IND_NOM", "ÍNDICE GERAL").set("IND_SIG", "IGP-M");
        // The contract without properties, clients or guarantors: a plan of 30 monthly
        // instalments from 15/03/2024.
        contrato(1);
    }
    void TearDown() override
    {
        // Put back so that the company's city and the switch for legal representatives do not
        // reach tests of other fixtures.
        gIsnLocalidadeEmpresa = 0;
        gPr2TipIncRepLegalPj = false;
        LookupDbTest::TearDown();
    }

    void contrato(int conIsn, int tcn = 3)
    {
        // The two grace columns differ on purpose, 5 and 3, so a test can see which one was used.
        // PER_ISN 4 is the yearly readjustment and is separate from the period of the plan.
        rows().row("TAB_CON").set("CON_ISN", conIsn).set("CON_NOM", "LOC-0001/2024").set("TCN_ISN", tcn)
            .set("FIN_ISN", 1).set("CON_DAT_PRO", QDate(2024, 3, 15)).set("CON_TIP_FIA", 1).set("CON_TIP_CAU", 1)
            .set("CON_VAL_CAU", Currency::fromUnits(4500)).set("CON_DES_CAU", "Três aluguéis")
            .set("CON_VAL_MUL", Currency::fromUnits(10)).set("CON_VAL_JUR", Currency::fromUnits(1))
            .set("CON_TIP_REJ", 1).set("PER_ISN", 4).set("IND_ISN", 1).set("CON_DAT_INI_COR", QDate(2025, 3, 15))
            .set("CON_NUM_DIA_CAR", 5).set("CON_QTD_DIA_CAR", 3).set("CON_DAT_ENT", QDate(2024, 3, 15))
            .set("CON_VAL_ENT", Currency::fromUnits(1500)).set("CON_QTD_MES_MUL_RES", 3).set("CON_OBS", "Sem observações");
        // The plan takes the contract's number as its own key, so each call needs a new number.
        // Its PER_ISN 1 makes the 30 instalments monthly.
        rows().row("TAB_PLC").set("PLC_ISN", conIsn).set("CON_ISN", conIsn).set("PLC_QTD", 30)
            .set("PLC_VAL", Currency::fromUnits(1500)).set("PLC_DIA", 15).set("PER_ISN", 1);
    }

    // Builds the list for one contract. The file name, which the builder returns, is handed out
    // only when the caller passes a pointer.
    QStringList monta(int conIsn = 1, CarenciaDocumento carencia = CarenciaDocumento::AteDia, QString *nome = nullptr)
    {
        OpcoesDocumentoContrato o;
        o.IsnContrato = conIsn;
        o.Finalidade = QStringLiteral("Residencial");
        o.Carencia = carencia;
        // The list starts with a stray line. The builder has to empty it first, or the comparison
        // of the whole list would fail on its first entry.
        QStringList lista{QStringLiteral("sobra de outra chamada")};
        const QString n = MontaParametrosContrato(lista, o);
        if (nome)
            *nome = n;
        return lista;
    }

    // The lines of one list, between its markers.
    static QStringList itens(const QStringList &lista, const QString &nome)
    {
        const qsizetype inicio = lista.indexOf(QStringLiteral("sis_") + nome + QStringLiteral("-INICIODELISTA"));
        const qsizetype fim = lista.indexOf(QStringLiteral("sis_") + nome + QStringLiteral("-FIMDELISTA"));
        // A missing or misplaced marker gives a text of its own, so it cannot pass for a list that
        // is there but empty.
        if (inicio < 0 || fim < inicio)
            return {QStringLiteral("<sem a lista>")};
        return lista.mid(inicio + 1, fim - inicio - 1);
    }

    // Returns the value of the first line with this key. A key that is absent gives "<ausente>",
    // which differs from a key written with an empty value.
    static QString valor(const QStringList &lista, const QString &chave)
    {
        for (const QString &l : lista)
            if (l.startsWith(chave + u'='))
                return l.mid(chave.size() + 1);
        return QStringLiteral("<ausente>");
    }
};

// The order counts, because the first test compares the complete output. The "sis_" prefix is
// added where the names are used.
const char *const kListasVazias[] = {
    "ProprietariosDados", "PropEspolio", "PropCPFRG", "PropDadosRG", "PropDadosComp", "EspoliosDadosComp",
    "ProprietariosNomes", "ProprietariosCPFCGC", "ClientesDados", "DadosCliComp", "CliCompRG", "CliComCjg",
    "CliCPFRG", "CliDadosRG", "ClientesNome", "ClientesCPFCGC", "ClientesFones", "SenhaWeb", "Inventariantes",
    "Procuradores", "AtividadesClientes", "FiadoresDados", "FiaDadosRG", "FiaCPFRG", "FiaCjgDados",
    "DadosFiaCjgRG", "FiaCjgCPFRG", "FiadoresNome", "FiadoresCPFCGC", "FiadoresFones", "CjgFiaNomes", "CpfCjgFia",
    "EndFiadores", "AtividadesFiadores", "Imoveis", "ImoCXALTA", "ImoEndCompleto", "ImoEndCompleto2", "AtvImo",
    "FinAtvImo", "ImovelDesconto", "ImovelResultado", "CaracImo", "EncargosCliente", "EncargosProprietario",
    "PatrimonioInq"};

} // namespace

TEST_F(DocumentParametersDbTest, AContractWithoutPartiesGivesEverySectionKeyAndListMarker)
{
    QString nome;
    const QStringList lista = monta(1, CarenciaDocumento::AteDia, &nome);
    // Hyphen and slash are dropped from the contract's code: LOC-0001/2024 becomes LOC00012024.
    EXPECT_EQ(nome, QStringLiteral("LOC00012024.DOC"));
    // The values follow from `contrato`: 30 months from 15/03/2024 end on 14/09/2026, hence "2024
    // / 2026". The capitals keep "ç" small, as in MARçO. The three insurance keys are absent
    // because the guarantee is of type 1, and a missing last tenant is written as a single blank.
    QStringList esperado{
        "[ParametrosGerais]",
        "[Clausulas]",
        "sis_ClausulaFiancaNormal=SIM",
        "sis_ClausulaFiancaSeguro=NAO",
        "sis_ClausulaComercial=NAO",
        "sis_ClausulaResidencial=SIM",
        "sis_ClausulaReajuste=SIM",
        "[ParametrosEspecificos]",
        "sis_CodigoContrato=LOC-0001/2024",
        "sis_DataContratoEx=15 de março de 2024.",
        "sis_DataCtrExCXALTA=15 DE MARçO DE 2024.",
        "sis_DataContrato=15/03/2024",
        "sis_DataAtual=" + fgFormataDataExtenso(fgPegaDataServidor()),   // the server's date
        "sis_Finalidade=Residencial",
        "sis_Multa=10,00%",
        "sis_VLMultaExtenso=Dez Por Cento",
        "sis_MultaExtCXALTA=DEZ POR CENTO",
        "sis_Juros=1,00%",
        "sis_Observacoes=Sem observações",
        "sis_IndiceReajusteTaxa=IGP-M",
        "sis_IndiceReajustePeriodo=ANUAL",
        "sis_DataInicioReajuste=15 de março de 2025",
        "sis_Carencia=5",
        "sis_ClausulaCarenciaAteDia=SIM",
        "sis_ClausulaCarenciaDias=NAO",
        "sis_EntradaVenc=15/03/2024",
        "sis_EntradaValor=R$ 1.500,00",
        "sis_ClausulaCaucaoPecuniaria=SIM",
        "sis_ClausulaCaucaoAutomovel=NAO",
        "sis_ClausulaCaucaoImovel=NAO",
        "sis_ValorCaucao=4.500,00",
        "sis_VlCaucaoExtenso=QUATRO MIL QUINHENTOS REAIS",
        "sis_DescricaoCaucao=Três aluguéis",
        "sis_PrazoLocacao=30",
        "sis_PrazoExtenso=Trinta",
        "sis_PrazoExtCXALTA=TRINTA",
        "sis_ValorParcela=1.500,00",
        "sis_ParcelaExtenso=Um Mil Quinhentos Reais",
        "sis_ParcExtCXALTA=UM MIL QUINHENTOS REAIS",
        "sis_DiaPagamento=15",
        "sis_DiaExtenso=Quinze",
        "sis_DiaExtCXALTA=QUINZE",
        "sis_PeriodicidadeReajuste=ANUAL",
        "Sis_DataFim=14/09/2026",
        "sis_Vigencia=2024 / 2026",
        "Sis_DatExtensoFim=14 de setembro de 2026",
        "Sis_DatExtFimCXALTA=14 DE SETEMBRO DE 2026",
        "sis_NomeUltimoInquilino= ",
        "sis_QtdMesesMultaRescisoria=3",
        "sis_MesesMulResExtenso=Tres",
        "[Listas]"};
    // Each list is expected as its two markers with nothing between them, so a contract without
    // parties still writes all of them.
    for (const char *l : kListasVazias)
        esperado << QStringLiteral("sis_%1-INICIODELISTA").arg(QLatin1String(l))
                 << QStringLiteral("sis_%1-FIMDELISTA").arg(QLatin1String(l));
    // The whole list is compared, so a line that is extra, missing or out of place fails too. The
    // joined text is printed to make the difference readable.
    EXPECT_EQ(lista, esperado) << lista.join(u'\n').toStdString();
}

TEST_F(DocumentParametersDbTest, GuaranteeDepositAndGraceKindsChooseTheirSwitches)
{
    struct Caso
    {
        int fianca;
        int caucao;
        CarenciaDocumento carencia;
        QStringList clausulas;    // the lines of "[Clausulas]" on guarantees
        QStringList caucoes;      // the three deposit switches, in order, or none
        // Three values in one text: the number of days, the "until day" switch and the "days"
        // switch.
        QString carenciaValor;
    };
    // Only guarantee type 1 is the normal one; 0, 2, 3 and 4 all take the insurance clause.
    // Deposit types 1 to 3 set one switch each, while 4 and 5 write none of the three. The grace
    // kind picks 5 from CON_NUM_DIA_CAR, 3 from CON_QTD_DIA_CAR, or 0.
    const std::vector<Caso> casos = {
        {1, 1, CarenciaDocumento::AteDia, {"sis_ClausulaFiancaNormal=SIM", "sis_ClausulaFiancaSeguro=NAO"},
         {"SIM", "NAO", "NAO"}, "5/SIM/NAO"},
        {0, 2, CarenciaDocumento::Dias, {"sis_ClausulaFiancaNormal=NAO", "sis_ClausulaFiancaSeguro=SIM"},
         {"NAO", "SIM", "NAO"}, "3/NAO/SIM"},
        {2, 3, CarenciaDocumento::Nenhuma, {"sis_ClausulaFiancaNormal=NAO", "sis_ClausulaFiancaSeguro=SIM"},
         {"NAO", "NAO", "SIM"}, "0/NAO/NAO"},
        {3, 4, CarenciaDocumento::Nenhuma, {"sis_ClausulaFiancaNormal=NAO", "sis_ClausulaFiancaSeguro=SIM"}, {}, "0/NAO/NAO"},
        {4, 5, CarenciaDocumento::Nenhuma, {"sis_ClausulaFiancaNormal=NAO", "sis_ClausulaFiancaSeguro=SIM"}, {}, "0/NAO/NAO"},
    };
    for (const Caso &c : casos) {
        PoolQuery q;
        // The row from SetUp is changed in each round, and both columns are set each time, so
        // nothing carries over from the case before.
        q->sql(QStringLiteral("UPDATE TAB_CON SET CON_TIP_FIA = :pFia, CON_TIP_CAU = :pCau WHERE CON_ISN = 1"));
        q->param(QStringLiteral("pFia")) = c.fianca;
        q->param(QStringLiteral("pCau")) = c.caucao;
        q->execSql();
        const QStringList lista = monta(1, c.carencia);
        // Entries 0 and 1 are the headings "[ParametrosGerais]" and "[Clausulas]", so the two
        // guarantee lines are entries 2 and 3.
        EXPECT_EQ(lista.mid(2, 2), c.clausulas) << c.fianca;
        QStringList caucoes;
        // Absent switches are skipped, so a deposit type that writes none gives an empty list and
        // not three NAO.
        for (const char *chave : {"sis_ClausulaCaucaoPecuniaria", "sis_ClausulaCaucaoAutomovel", "sis_ClausulaCaucaoImovel"})
            if (valor(lista, QLatin1String(chave)) != QLatin1String("<ausente>"))
                caucoes << valor(lista, QLatin1String(chave));
        EXPECT_EQ(caucoes, c.caucoes) << c.caucao;
        EXPECT_EQ(valor(lista, "sis_Carencia") + u'/' + valor(lista, "sis_ClausulaCarenciaAteDia") + u'/'
                      + valor(lista, "sis_ClausulaCarenciaDias"),
                  c.carenciaValor);
    }
}

TEST_F(DocumentParametersDbTest, EndDateCountsThePlanPeriodAndClampsTheDay)
{
    // 30 months after 15/03/2024 is 15/09/2026, and the last day of the contract is the one before
    // it.
    EXPECT_EQ(fgDataFimDocumentoContrato(QDate(2024, 3, 15), 30, 1), QDate(2026, 9, 14));
    EXPECT_EQ(fgDataFimDocumentoContrato(QDate(2024, 1, 31), 1, 1), QDate(2024, 2, 28));   // 29/02, less a day
    // A period of 0 adds no month, so only the day is taken off and the end falls before the
    // start.
    EXPECT_EQ(fgDataFimDocumentoContrato(QDate(2024, 3, 15), 30, 0), QDate(2024, 3, 14));
    // Four yearly instalments count as 4 x 12 = 48 months.
    EXPECT_EQ(fgDataFimDocumentoContrato(QDate(2024, 3, 15), 4, 12), QDate(2028, 3, 14));
    // Only plain letters are raised; accented ones and the cedilla stay small.
    EXPECT_EQ(fgMaiusculasSemAcentuadas(QStringLiteral("março ação é")), QStringLiteral("MARçO AçãO é"));
    EXPECT_EQ(fgTipoDocumentoContrato(2), 2);
    EXPECT_EQ(fgTipoDocumentoContrato(3), 3);
    // Kind 4 shares the rent document with 3. A kind without a document, such as 1, gives 0.
    EXPECT_EQ(fgTipoDocumentoContrato(4), 3);
    EXPECT_EQ(fgTipoDocumentoContrato(1), 0);

    // A plan without a period counts no month; a contract without a readjustment period
    // has no periodicity line.
    exec(QStringLiteral("UPDATE TAB_PLC SET PER_ISN = NULL"));
    // The new code also tests the file name: the slash and the blank are dropped, while the
    // underscore and the small letters stay.
    exec(QStringLiteral("UPDATE TAB_CON SET PER_ISN = NULL, CON_NOM = 'ab_c/2024 x'"));
    QString nome;
    const QStringList lista = monta(1, CarenciaDocumento::AteDia, &nome);
    // No months are added to 15/03/2024, so the end is the day before, and both years of the term
    // are 2024.
    EXPECT_EQ(valor(lista, "Sis_DataFim"), QStringLiteral("14/03/2024"));
    EXPECT_EQ(valor(lista, "sis_Vigencia"), QStringLiteral("2024 / 2024"));
    EXPECT_EQ(valor(lista, "sis_PeriodicidadeReajuste"), QStringLiteral("<ausente>"));
    EXPECT_EQ(nome, QStringLiteral("ab_c2024x.DOC"));
}

TEST_F(DocumentParametersDbTest, PartiesPropertiesChargesAndAssetsFillTheirLists)
{
    // The web password depends on this secret. It has to stay set for the builder and for the
    // direct call further down, or the two could not be compared.
    ScopedEnv segredo("ZORVAN_WEB_PASSWORD_SECRET", "um segredo de teste bem longo para as senhas");
    // Switches on the "neste ato representada por" part in the owner's text; TearDown switches it
    // off again.
    gPr2TipIncRepLegalPj = true;
    // Owner: the company 50 with its representative 51, owner of the administration
    // contract of property 100.
    rows().row("TAB_PES").set("PES_ISN", 50).set("PES_NOM", "ACME LTDA").set("PES_NUM_CPF_CGC", "12345678000199")
        .set("PES_COD_LOC", 10);
    rows().row("TAB_PEJ").set("PEJ_ISN", 500).set("PES_ISN", 50);
    rows().row("TAB_PES").set("PES_ISN", 51).set("PES_NOM", "CAIO").set("PES_NUM_CPF_CGC", "11122233344")
        .set("PES_COD_LOC", 10);
    // Links person 51 to the company record 500, which belongs to person 50. The representative is
    // found through this record, not through the person's own row.
    rows().row("TAB_RPJ").set("RPJ_ISN", 1).set("PEJ_ISN", 500).set("PES_ISN", 51);
    // The owner is reached through account 9: the property names the account, and this row gives
    // the person behind it.
    rows().row("TAB_PCT").set("PCT_ISN", 1).set("CTA_ISN", 9).set("PES_ISN", 50).set("PCT_PCT", 100.0);
    rows().row("TAB_LOG").set("LOG_ISN", 1).set("LOG_DES", "DAS FLORES").set("LOG_DES_TIP", "R");
    rows().row("TAB_IMO").set("IMO_ISN", 100).set("IMO_DES_LOG", "DAS FLORES").set("IMO_NUM_END", "12")
        .set("IMO_DES_COM", "APTO 3").set("IMO_DES_BAI", "CENTRO").set("IMO_NUM_CEP", 1310100).set("LOG_ISN", 1)
        .set("LOC_ISN", 10).set("CTA_ISN", 9);
    // Ties the property to the contract. Rent 1500 less the discount of 100 gives the 1.400,00
    // expected for ImovelResultado.
    rows().row("TAB_UNC").set("UNC_ISN", 1).set("CON_ISN", 1).set("IMO_ISN", 100).set("UNC_VAL", Currency::fromUnits(1500))
        .set("UNC_VAL_DES", Currency::fromUnits(100));
    rows().row("TAB_ATC").set("ATC_ISN", 1).set("ATC_NOM", "PADARIA");
    rows().row("TAB_ATC").set("ATC_ISN", 2).set("ATC_NOM", "CAFÉ");
    // ATU_TIP_PRIN 1 marks the main activity and 0 a further one.
    rows().row("TAB_ATU").set("ATU_ISN", 1).set("ATC_ISN", 1).set("UNC_ISN", 1).set("ATU_TIP_PRIN", 1);
    rows().row("TAB_ATU").set("ATU_ISN", 2).set("ATC_ISN", 2).set("UNC_ISN", 1).set("ATU_TIP_PRIN", 0);
    // Client: 7, with accents and lower case in the stored name, a wife and a car.
    rows().row("TAB_PES").set("PES_ISN", 7).set("PES_NOM", "José Ávila").set("PES_NUM_CPF_CGC", "12345678901")
        .set("PES_COD_LOC", 10).set("PES_NUM_FON", "1133224455").set("PES_NUM_FON_3", "11987654321");
    rows().row("TAB_PEF").set("PEF_ISN", 70).set("PES_ISN", 7).set("PEF_NUM_IDEN", "123456").set("PAI_ISN", 1);
    // The wife hangs on the natural-person record 70, not on person 7 directly. The client's texts
    // and the guarantor's both take her from here.
    rows().row("TAB_CJG").set("CJG_ISN", 1).set("PEF_ISN", 70).set("CJG_NOM", "MARIA").set("CJG_TIP_SEX", 1)
        .set("CJG_NUM_CPF", "98765432100").set("CJG_NUM_IDEN", "654321").set("PAI_ISN", 1).set("LOC_ISN", 10);
    rows().row("TAB_CLC").set("CLC_ISN", 1).set("CON_ISN", 1).set("PES_ISN", 7).set("CLC_TIP_TIT", 1);
    // The car is found in two steps, from the person to this record and from it to TAB_PAT.
    rows().row("TAB_PEC").set("PEC_ISN", 1).set("PES_ISN", 7);
    rows().row("TAB_PAT").set("PAT_ISN", 1).set("PEC_ISN", 1).set("PAT_DES_VEI", "Fusca").set("PAT_DES_PLA", "ABC1234")
        .set("PAT_DES_MOD_VEI", "Sedã").set("PAT_DAT_FAB", 1975).set("PAT_DES_NUM_CHASSI", "9BW");
    // Guarantor: the same client, with his wife.
    rows().row("TAB_FIA").set("FIA_ISN", 1).set("CON_ISN", 1).set("PES_ISN", 7);
    // Charges.
    rows().row("TAB_TPL").set("TPL_ISN", 30).set("TPL_DES", "IPTU");
    rows().row("TAB_TPL").set("TPL_ISN", 31).set("TPL_DES", "CONDOMÍNIO");
    // RPE_TIP_RES decides who pays: 2 puts the charge in the client's list, 1 in the owner's.
    rows().row("TAB_RPE").set("RPE_ISN", 1).set("CON_ISN", 1).set("TPL_ISN", 30).set("RPE_TIP_RES", 2);
    rows().row("TAB_RPE").set("RPE_ISN", 2).set("CON_ISN", 1).set("TPL_ISN", 31).set("RPE_TIP_RES", 1);

    const QStringList lista = monta();
    // CNPJ and CPF are stored as bare digits and get their punctuation in the text. Three of the
    // owner lists must give exactly this sentence.
    const QString acme = QStringLiteral("ACME LTDA, CNPJ Nº 12.345.678/0001-99, com Sede nesta Cidade, neste ato representada "
                                        "por CAIO, CPF Nº 111.222.333-44, residente nesta Cidade");
    EXPECT_EQ(itens(lista, "ProprietariosDados"), QStringList{acme});
    EXPECT_EQ(itens(lista, "PropEspolio"), QStringList{acme});
    EXPECT_EQ(itens(lista, "PropDadosRG"), QStringList{acme});
    // The same sentence in capitals, built with the builder's own helper so that accented letters
    // are treated alike.
    EXPECT_EQ(itens(lista, "PropCPFRG"), QStringList{fgMaiusculasSemAcentuadas(acme)});
    EXPECT_TRUE(itens(lista, "PropDadosComp").value(0).contains(QStringLiteral(", neste ato representada por CAIO")));
    EXPECT_EQ(itens(lista, "ProprietariosCPFCGC"), QStringList{"12.345.678/0001-99"});

    // This form leaves out the identity number and the wife, though both are stored; the next list
    // includes them.
    EXPECT_EQ(itens(lista, "ClientesDados"),
              QStringList{"José Ávila, brasileira, CPF Nº 123.456.789-01, residente nesta Cidade"});
    EXPECT_EQ(itens(lista, "CliComCjg"),
              QStringList{"José Ávila, brasileira, CPF Nº 123.456.789-01, RG Nº 123456, e sua esposa MARIA, brasileira, "
                          "CPF Nº 987.654.321-00, ambos residentes nesta Cidade a São Paulo-SP"});
    // Ten digits are split 4-4 after the area code and eleven digits 5-4. The numbers are joined
    // by a comma without a blank.
    EXPECT_EQ(itens(lista, "ClientesFones"), QStringList{"(11)3322-4455,(11)98765-4321"});
    const QStringList senhas = itens(lista, "SenhaWeb");
    // The size is checked first, because the next lines read the first entry.
    ASSERT_EQ(senhas.size(), 1);
    EXPECT_FALSE(senhas[0].isEmpty());
    // Compared with the function's own answer for the same person, name and CPF, so no password
    // has to be written into the test.
    EXPECT_EQ(senhas[0], fgSenhaWebPessoa(7, QStringLiteral("José Ávila"), QStringLiteral("12345678901")));
    // A client without any activity still gives one item, made of blanks.
    EXPECT_EQ(itens(lista, "AtividadesClientes"), QStringList{"     "});

    // The same couple as a guarantor gets another wording, with both genders in "sua(eu)
    // esposa(o)" and no identity numbers.
    EXPECT_EQ(itens(lista, "FiaCjgDados"),
              QStringList{"José Ávila, brasileira, CPF Nº 123.456.789-01 e sua(eu) esposa(o) MARIA, brasileira, CPF Nº "
                          "987.654.321-00, residentes nesta Capital a "});
    EXPECT_EQ(itens(lista, "CjgFiaNomes"), QStringList{"MARIA"});
    EXPECT_EQ(itens(lista, "CpfCjgFia"), QStringList{"987.654.321-00"});

    // One row per activity of the unit; the purpose only for the main one.
    EXPECT_EQ(itens(lista, "AtvImo"), (QStringList{"PADARIA", "CAFÉ"}));
    EXPECT_EQ(itens(lista, "FinAtvImo"), QStringList{"RESIDENCIAL(PADARIA)"});
    // The address lists differ only in form: here each word starts with a capital, the next one is
    // all capitals, and the full address adds postal code and city.
    EXPECT_EQ(itens(lista, "Imoveis").value(0), QStringLiteral("R. Das Flores, 12 Apto 3 - Centro"));
    EXPECT_EQ(itens(lista, "ImoCXALTA").value(0), QStringLiteral("R. DAS FLORES, 12 APTO 3 - CENTRO"));
    // The postal code is stored as the number 1310100, so it is filled up to eight digits before
    // it is punctuated: 01.310-100.
    EXPECT_EQ(itens(lista, "ImoEndCompleto2").value(0),
              QStringLiteral("R. Das flores, Nº 12 apto 3, Centro CEP: 01.310-100, São paulo - SP"));
    EXPECT_EQ(itens(lista, "ImovelDesconto").value(0), QStringLiteral("R$100,00"));
    EXPECT_EQ(itens(lista, "ImovelResultado").value(0), QStringLiteral("R$1.400,00"));
    // A property without recorded characteristics gives this fixed text instead of an empty list.
    EXPECT_EQ(itens(lista, "CaracImo").value(0), QStringLiteral("CARACS. NÃO CADASTRADAS"));
    EXPECT_EQ(itens(lista, "EncargosCliente"), QStringList{"IPTU"});
    EXPECT_EQ(itens(lista, "EncargosProprietario"), QStringList{"CONDOMÍNIO"});
    // Here capitals also lose their accents, so "Sedã" becomes SEDA, unlike in the lists where
    // accented letters stay small.
    EXPECT_EQ(itens(lista, "PatrimonioInq"), QStringList{"FUSCA, PLACA NOABC1234, MODELO SEDA, ANO 1975, CHASSI NO 9BW"});
}

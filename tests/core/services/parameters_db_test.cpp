/*
 * Fills the parameter tables of one agency, calls fgCarregaParametros and compares the global
 * variables with what was stored. Most tests start from everything(), load once, change or delete
 * rows and load again, because the globals keep their values between loads and only a second load
 * shows what is reset, replaced or left alone. The load first resets part of the globals, then
 * reads TAB_PRM with the tables joined to it, and lastly TAB_PR5 by a statement of its own. It
 * must give its query back to the pool and leave the reporting of errors to the caller.
 */
#include "support/db_fixture.h"

#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/system_log.h"
#include "platform/db/query.h"
#include "platform/db/schema_loader.h"

#include <QDir>
#include <QFile>

// The parameter tables of an agency and its company, then fgCarregaParametros.
class ParametersDbTest : public DbTest
{
protected:
    // The rows form a chain: person 1 lives in locality 12, which is in state 5, which is in
    // country 7, and legal person 1 points back to person 1. The keys along the chain differ, so a
    // join on the wrong column shows up as a wrong number. The name is pasted into the SQL text,
    // so it must not contain a single quote.
    void company(const QString &name = QStringLiteral("Imobiliária Conceição Ltda"))
    {
        exec(QStringLiteral("INSERT INTO TAB_PAI (PAI_ISN, PAI_NOM) VALUES (7, 'Brasil')"));
        exec(QStringLiteral("INSERT INTO TAB_EST (EST_ISN, EST_NOM, EST_SIG, PAI_ISN) VALUES (5, 'São Paulo', 'SP', 7)"));
        exec(QStringLiteral("INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN, LOC_TIP_CEP) "
                            "VALUES (12, 'São José dos Campos', 5, 1)"));
        exec(QStringLiteral("INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_TIP_COD, PES_NUM_CPF_CGC, PES_NUM_CEP, "
                            "PES_COD_LOC, PES_DES_MAIL) VALUES (1, '%1', 1, '45.321.876/0001-78', 12210131, 12, "
                            "'contato@conceicao.example')").arg(name));
        exec(QStringLiteral("INSERT INTO TAB_PEJ (PEJ_ISN, PES_ISN, PEJ_NUM_INSC_MUN) VALUES (1, 1, '1234567')"));
    }

    // The one row of TAB_PRM. PES_ISN_ADM = 1 names the person added by company(). PRM_COD_FUN is
    // stored with spaces around it, and PRM_NUM_CONV_IPTU with leading zeros, to show how texts
    // are treated on loading.
    void prm()
    {
        exec(QStringLiteral(
            "INSERT INTO TAB_PRM (PRM_ISN, PES_ISN_ADM, PRM_TIP_DED_CAR, PRM_TIP_COB_ADV, PRM_DES_SEN_CTR, "
            "PRM_VAL_JUR, PRM_VAL_MUL, PRM_TIP_REP_JUR, PRM_TIP_REP_MUL, PRM_NUM_ATU_CTA, PRM_DES_MAS_ADM, "
            "IND_ISN_IPTU, TPL_ISN_IPTU, TPL_ISN_REN_SEG, PES_ISN_IPTU, AGE_ISN, PRM_NUM_CONV_IPTU, PRM_COD_FUN, "
            "PRM_TIP_COM_DEB_CRED, PRM_TIP_DESC_CTR, PRM_DAT_ULT_GER_PROC, PRM_DES_CTA_MAIL, "
            "PRM_TIP_INC_ENC_CNT_PIMP, PRM_TIP_GER_NUM_AUT, PRM_TIP_PAR_MAIUSC, PRM_TIP_JUR_CTR, "
            "PRM_TIP_COD_IMO, CRS_ISN_ADM, PRM_VAL_TAX_HON, PRM_DES_SEN_MAIL) VALUES "
            "(1, 1, 1, 1, 'segredo', 1.25, 2, 5, 10, 16, '$$$$/@@@@;1;_', 3, 31, 34, 24, 2, '0012345', "
            "'  ADM01  ', 1, 3, '2026-11-30 00:00:00', 'contato@conceicao.example', 0, 1, 1, 1, 1, 6, 10.5, "
            "'outro segredo')"));
    }

    // The key is a parameter so that a test can add several rows and see which one the load takes.
    void pr2(int key = 1, const QString &proxy = QStringLiteral("proxy.example"))
    {
        exec(QStringLiteral(
            "INSERT INTO TAB_PR2 (PR2_ISN, PR2_DES_PROXY, PR2_NUM_PORT_PROXY, PR2_TIP_DESC_COM, PR2_DES_TXT_REC_COB, "
            "PR2_TIP_ATU_DAD_IMB, PR2_NUM_CNAE, PR2_VAL_ALI_ISS, PR2_TIP_CAL_IRRF, PR2_DIA_MAX_REF_ANT, "
            "PR2_DAT_ULT_ATU_VER, PR2_COD_COND) VALUES "
            "(%1, '%2', 587, 1, 'RECIBO', 3, '6822600', 5, 1, 10, '2026-10-05 14:30:00', 30)")
                 .arg(key)
                 .arg(proxy));
    }

    void pr3to5()
    {
        exec(QStringLiteral(
            "INSERT INTO TAB_PR3 (PR3_ISN, PR3_TIP_MAIL_GAPPS, PR3_DAT_INI_DED_COM_SOB_IRRF, PR3_COD_CLI_ZAP, "
            "PR3_TIP_RAT_CDM, PR3_VAL_TAX_ADM_MUL_RES) VALUES (1, 1, '2020-01-01 00:00:00', 'Z-77', 2, 10.5)"));
        exec(QStringLiteral(
            "INSERT INTO TAB_PR4 (PR4_ISN, PR4_COD_EMP_EXP, PR4_TIP_TRATA_ALUG_TEMP, PR4_DES_HOST_MYSQL, "
            "PR4_DIA_NAO_RESC, PR4_COD_TPL_PUBLICIDADE, PR4_TIP_EXIB_TX_COM_PC) VALUES "
            "(1, '0001', 1, 'web.example', 15, 40, 1)"));
        exec(QStringLiteral(
            "INSERT INTO TAB_PR5 (PR5_ISN, PR5_TIP_RES_DT_PAS, PR5_COD_CLI_FACIL, PR5_QTD_HORAS_BAK, "
            "PR5_VAL_BASE_ENC_SOCIAIS, PR5_DAT_ULT_BAK, PR5_TIP_EXIB_PAR_PGTO) VALUES "
            "(1, 1, 'F1', 24, 100.5, '2026-12-01 22:00:00', 1)"));
    }

    // The full set, with one row in each parameter table. Tests of missing or odd values begin
    // here and then change what they need.
    void everything()
    {
        company();
        prm();
        pr2();
        pr3to5();
    }

    static QDateTime at(int y, int m, int d, int h = 0, int min = 0)
    {
        return QDateTime(QDate(y, m, d), QTime(h, min));
    }
};

TEST_F(ParametersDbTest, EveryKindOfValueComesFromItsColumn)
{
    everything();
    // These three start at the opposite of what the load must leave, so the checks at the end of
    // the test prove that it sets them.
    gChavePrestacaoContas = true;
    gChavePlanoParcelas = true;
    gPr5TipResDtPasLiberada = false;

    fgCarregaParametros();

    // The company, through its person, legal person, locality, state and country.
    EXPECT_EQ(gIsnEmpresa, 1);
    EXPECT_EQ(gPaiIsnEmpresa, 7);
    EXPECT_EQ(gEstIsnEmpresa, 5);
    EXPECT_EQ(gIsnLocalidadeEmpresa, 12);
    EXPECT_EQ(gNomeLocalidadeEmpresa, u"São José dos Campos");
    EXPECT_EQ(gSiglaEstadoEmpresa, u"SP");
    EXPECT_EQ(gNomeEmpresa, u"Imobiliária Conceição Ltda");
    EXPECT_EQ(gNomeAdministradora, u"Imobiliária Conceição Ltda");
    EXPECT_EQ(gCnpjEmpresa, u"45.321.876/0001-78");
    // Only the digits are kept: "45.321.876/0001-78" becomes "45321876000178", while the variable
    // above keeps the text as stored.
    EXPECT_EQ(gCnpjEmpresaNumeros, u"45321876000178");
    EXPECT_EQ(gCnpjAdministradora, u"45.321.876/0001-78");
    EXPECT_EQ(gInscricaoMunicipalEmpresa, u"1234567");
    EXPECT_EQ(gCepEmpresa, u"12210131");
    EXPECT_EQ(gLocTipCepEmpresa, 1);

    // Switches, integers, codes, money, texts and dates of the four joined tables.
    EXPECT_TRUE(gPrmTipDedCar);
    EXPECT_TRUE(gPrmTipCobAdv);
    EXPECT_TRUE(gJurosContrato);
    EXPECT_FALSE(gMultaContrato);
    EXPECT_TRUE(gUsaCodigoEspecialImovel);
    EXPECT_TRUE(gGeraNumeroAutomatico);
    EXPECT_TRUE(gPrmTipParMaiusc);
    EXPECT_FALSE(gPrmTipIncEncCntPimp);
    EXPECT_EQ(gPrmDesSenCtr, u"segredo");
    EXPECT_EQ(gSenhaMailEnvio, u"outro segredo");
    // The raw form counts ten-thousandths: 1.25 is 12500, 10.5 is 105000 and 100.5 is 1005000.
    // fromUnits(2) is the same as a raw 20000.
    EXPECT_EQ(gTaxaJuros, Currency::fromRaw(12500));
    EXPECT_EQ(gTaxaMulta, Currency::fromUnits(2));
    EXPECT_EQ(gPrmValTaxHon, Currency::fromRaw(105000));
    EXPECT_EQ(gNumeroAtualCta, 16);
    EXPECT_EQ(gMascaraCodigoCta, u"$$$$/@@@@;1;_");
    EXPECT_EQ(gCrsIsnAdm, 6);
    EXPECT_EQ(gIndIsnIptu, 3);
    EXPECT_EQ(gTplIsnIptu, 31);
    EXPECT_EQ(gTplIsnRenSeg, 34);
    EXPECT_EQ(gTplIsnSegAnual, 0);
    EXPECT_EQ(gPesIsnIptu, 24);
    EXPECT_EQ(gAgeIsn, 2);
    // Stays a text, since reading it as a number would lose the leading zeros.
    EXPECT_EQ(gPrmNumConvIptu, u"0012345");
    // Stored as "  ADM01  "; the load trims both ends.
    EXPECT_EQ(gPrmCodFun, u"ADM01");
    EXPECT_EQ(gPrmTipComDebCred, 1);
    EXPECT_EQ(gPrmTipDescCtr, 3);
    EXPECT_EQ(gPrmDatUltGerProc, at(2026, 11, 30));
    EXPECT_EQ(gMailEmpresa, u"contato@conceicao.example");
    EXPECT_EQ(gContaMailEnvio, u"contato@conceicao.example");
    EXPECT_EQ(gPr2DesProxy, u"proxy.example");
    EXPECT_EQ(gPortaProxy, 587);
    EXPECT_EQ(gPr2TipDescCom, 1);
    EXPECT_EQ(gPr2DesTxtRecCob, u"RECIBO");
    EXPECT_EQ(gPr2TipAtuDadImb, 3);
    EXPECT_EQ(gPr2NumCnae, u"6822600");
    EXPECT_EQ(gPr2ValAliIss, Currency::fromUnits(5));
    EXPECT_TRUE(gPr2TipCalIrrf);
    EXPECT_EQ(gPr2DiaMaxRefAnt, 10);
    EXPECT_EQ(gPr2CodCond, 30);
    EXPECT_EQ(gPr2DatUltAtuVer, at(2026, 10, 5, 14, 30));
    EXPECT_TRUE(gUsaMailGapps);
    EXPECT_EQ(gPr3DatIniDedComSobIrrf, at(2020, 1, 1));
    EXPECT_EQ(gPr3CodCliZap, u"Z-77");
    EXPECT_EQ(gPr3TipRatCdm, 2);
    EXPECT_EQ(gPr3ValTaxAdmMulRes, Currency::fromRaw(105000));
    EXPECT_EQ(gCodigoEmpresaExportacao, u"0001");
    EXPECT_TRUE(gTrataAluguelTemporada);
    EXPECT_EQ(gHostMysqlWeb, u"web.example");
    EXPECT_EQ(gPr4DiaNaoResc, 15);
    EXPECT_EQ(gPr4CodTplPublicidade, 40);
    EXPECT_TRUE(gPr4TipExibTxComPc);

    // TAB_PR5, read by its own statement.
    EXPECT_TRUE(gPr5TipResDtPas);
    EXPECT_EQ(gPr5CodCliFacil, u"F1");
    EXPECT_EQ(gPr5QtdHorasBak, 24);
    EXPECT_EQ(gPr5ValBaseEncSociais, Currency::fromRaw(1005000));
    EXPECT_EQ(gPr5DatUltBak, at(2026, 12, 1, 22, 0));
    EXPECT_TRUE(gPr5TipExibParPgto);

    // Values no column gives.
    EXPECT_FALSE(gChavePrestacaoContas);
    EXPECT_FALSE(gChavePlanoParcelas);
    EXPECT_TRUE(gPr5TipResDtPasLiberada);

    // Zero means that no query of the pool is still taken once the load has finished.
    EXPECT_EQ(fgQueriesEmUso(), 0);
    EXPECT_TRUE(recorder->empty());
}

TEST_F(ParametersDbTest, AnEmptyPr2GivesZeroEmptyOrOffAndTheLoadGoesOnToPr5)
{
    everything();
    fgCarregaParametros();
    // Makes sure the first load really set the port, so that the 0 checked below can only come
    // from the second one.
    ASSERT_EQ(gPortaProxy, 587);

    exec(QStringLiteral("DELETE FROM TAB_PR2"));
    // A new value, because "F1" could simply be left from the first load; "F2" proves that the
    // second load got as far as TAB_PR5.
    exec(QStringLiteral("UPDATE TAB_PR5 SET PR5_COD_CLI_FACIL = 'F2'"));
    fgCarregaParametros();

    EXPECT_EQ(gPortaProxy, 0);
    EXPECT_EQ(gPr2DesProxy, u"");
    EXPECT_EQ(gPr2NumCnae, u"");
    EXPECT_FALSE(gPr2TipCalIrrf);
    EXPECT_EQ(gPr2ValAliIss, Currency());
    EXPECT_TRUE(isZeroDate(gPr2DatUltAtuVer));
    EXPECT_EQ(gPr2TipDescCom, 2);                                  // anything but 1 gives 2
    EXPECT_EQ(gPr2DesTxtRecCob, u"RECIBO DE COBRANÇA");           // the fixed text when empty
    // TAB_PR2 has no row now, yet TAB_PR4 is still read. A missing row in one joined table must
    // not remove the whole result.
    EXPECT_EQ(gCodigoEmpresaExportacao, u"0001");                  // the other tables still load
    EXPECT_EQ(gPr5CodCliFacil, u"F2");
}

TEST_F(ParametersDbTest, AnEmptyPr5GivesZeroEmptyOrOff)
{
    everything();
    fgCarregaParametros();
    // TAB_PR5 has its own statement, so this case differs from an empty TAB_PR2: that statement
    // returns no row at all, and the variables must still be cleared from their first values.
    exec(QStringLiteral("DELETE FROM TAB_PR5"));
    fgCarregaParametros();
    EXPECT_FALSE(gPr5TipResDtPas);
    EXPECT_EQ(gPr5CodCliFacil, u"");
    EXPECT_EQ(gPr5QtdHorasBak, 0);
    EXPECT_EQ(gPr5ValBaseEncSociais, Currency());
    EXPECT_TRUE(isZeroDate(gPr5DatUltBak));
    // Turned on even without a row, so it does not depend on what TAB_PR5 holds.
    EXPECT_TRUE(gPr5TipResDtPasLiberada);
}

TEST_F(ParametersDbTest, TheTwoBitSetsGiveFourSwitchesEach)
{
    everything();
    struct Case
    {
        int value;
        bool b1, b2, b3, b4;
    };
    // The switches stand for the bits 1, 2, 4 and 8. So 5 = 1 + 4 turns on the first and third, 10
    // = 2 + 8 the second and fourth, and 16 none, because it lies above the four bits.
    const Case cases[] = {
        {0, false, false, false, false}, {5, true, false, true, false}, {10, false, true, false, true},
        {15, true, true, true, true},    {8, false, false, false, true}, {16, false, false, false, false},
    };
    for (const Case &c : cases) {
        // QString::arg replaces both places marked %1, so the two columns get the same number and
        // must give the same four switches.
        exec(QStringLiteral("UPDATE TAB_PRM SET PRM_TIP_REP_JUR = %1, PRM_TIP_REP_MUL = %1").arg(c.value));
        fgCarregaParametros();
        SCOPED_TRACE(c.value);
        EXPECT_EQ(gPrmTipRepJur1, c.b1);
        EXPECT_EQ(gPrmTipRepJur2, c.b2);
        EXPECT_EQ(gPrmTipRepJur3, c.b3);
        EXPECT_EQ(gPrmTipRepJur4, c.b4);
        EXPECT_EQ(gPrmTipRepMul1, c.b1);
        EXPECT_EQ(gPrmTipRepMul2, c.b2);
        EXPECT_EQ(gPrmTipRepMul3, c.b3);
        EXPECT_EQ(gPrmTipRepMul4, c.b4);
    }
}

TEST_F(ParametersDbTest, ASwitchIsOnOnlyWhenItHoldsOne)
{
    everything();
    struct Case
    {
        // Pasted into the SQL without quotes, so "NULL" becomes a real null and not a text.
        const char *value;
        bool on;
        // What a column of the one-or-two kind gives for the same stored value: 1 stays 1, and the
        // other values tried here, null included, give 2.
        int oneOrTwo;
    };
    // The values 2 and -1 matter most: a test for "not zero" would turn the switch on for both,
    // but only 1 may do so.
    const Case cases[] = {{"1", true, 1}, {"2", false, 2}, {"0", false, 2}, {"NULL", false, 2}, {"-1", false, 2}};
    for (const Case &c : cases) {
        const QString v = QString::fromLatin1(c.value);
        exec(QStringLiteral("UPDATE TAB_PRM SET PRM_TIP_DED_CAR = %1, PRM_TIP_COM_DEB_CRED = %1").arg(v));
        exec(QStringLiteral("UPDATE TAB_PR3 SET PR3_TIP_MAIL_GAPPS = %1").arg(v));
        exec(QStringLiteral("UPDATE TAB_PR5 SET PR5_TIP_RES_DT_PAS = %1").arg(v));
        fgCarregaParametros();
        SCOPED_TRACE(c.value);
        EXPECT_EQ(gPrmTipDedCar, c.on);
        EXPECT_EQ(gUsaMailGapps, c.on);
        EXPECT_EQ(gPr5TipResDtPas, c.on);
        EXPECT_EQ(gPrmTipComDebCred, c.oneOrTwo);
    }
}

TEST_F(ParametersDbTest, KeysBelowOneAndAnAgencyOfZeroGiveZero)
{
    everything();
    fgCarregaParametros();
    // Both must hold a value first, or the zeros expected after the second load would prove
    // nothing.
    ASSERT_EQ(gAgeIsn, 2);
    ASSERT_EQ(gIndIsnIptu, 3);

    // Covers the three ways of having no key: a negative number, zero and null. Each must give 0,
    // so code using these variables does not meet a negative key.
    exec(QStringLiteral("UPDATE TAB_PRM SET TPL_ISN_IPTU = -1, TPL_ISN_REN_SEG = 0, PES_ISN_IPTU = NULL, "
                        "AGE_ISN = 0, IND_ISN_IPTU = NULL, PRM_NUM_CONV_IPTU = NULL"));
    exec(QStringLiteral("UPDATE TAB_PR3 SET PR3_DAT_INI_DED_COM_SOB_IRRF = NULL"));
    fgCarregaParametros();

    EXPECT_EQ(gTplIsnIptu, 0);
    EXPECT_EQ(gTplIsnRenSeg, 0);
    EXPECT_EQ(gPesIsnIptu, 0);
    EXPECT_EQ(gAgeIsn, 0);             // not read, and the reset left it at 0
    EXPECT_EQ(gIndIsnIptu, 0);         // null: the reset value stays
    EXPECT_EQ(gPrmNumConvIptu, u"");
    // A null date becomes the zero date used for "no date", not an invalid QDateTime.
    EXPECT_EQ(gPr3DatIniDedComSobIrrf, zeroDateTime());
}

TEST_F(ParametersDbTest, TheLogoFilesAreFoundInTheirFolders)
{
    everything();
    // The tables hold folders, while the variables must receive full file names. This folder has
    // both logo files; the next one exists but stays empty.
    const QString logos = tempPath(QStringLiteral("logos"));
    const QString empty = tempPath(QStringLiteral("vazia"));
    ASSERT_TRUE(QDir().mkpath(logos));
    ASSERT_TRUE(QDir().mkpath(empty));
    for (const QString &name : {QStringLiteral("logopequena.jpg"), QStringLiteral("logomedia.jpg")}) {
        QFile f(logos + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("jpg");
    }
    struct Case
    {
        QString smallFolder, mediumFolder;
        QString smallFile, mediumFile;
    };
    // Each logo is looked up in its own folder, so one may be found while the other is not. A
    // folder that is blank, empty or not there gives an empty name without an error. A trailing
    // backslash must end as a single "/" before the file name.
    const Case cases[] = {
        {logos, logos, logos + u"/logopequena.jpg", logos + u"/logomedia.jpg"},
        {logos + u'\\', empty, logos + u"/logopequena.jpg", QString()},  // typed with a Windows separator
        {empty, QString(), QString(), QString()},
        {tempPath(QStringLiteral("nao-existe")), logos, QString(), logos + u"/logomedia.jpg"},
    };
    for (const Case &c : cases) {
        Query q;
        // The folders are bound as parameters, so a backslash or any other character of the path
        // reaches the column unchanged.
        q.sql(QStringLiteral("UPDATE TAB_PR5 SET PR5_DES_ARQ_LOGO_PEQ = :pPeq, PR5_DES_ARQ_LOGO_MED = :pMed"));
        q.param(QStringLiteral("pPeq")) = c.smallFolder;
        q.param(QStringLiteral("pMed")) = c.mediumFolder;
        q.execSql();
        fgCarregaParametros();
        SCOPED_TRACE(c.smallFolder.toStdString() + " | " + c.mediumFolder.toStdString());
        EXPECT_EQ(gPr5DesArqLogoPeq, c.smallFile);
        EXPECT_EQ(gPr5DesArqLogoMed, c.mediumFile);
    }
}

TEST_F(ParametersDbTest, WithTwoRowsInPr2TheRowWithTheLowestKeyIsUsed)
{
    company();
    prm();
    // Key 9 is inserted before key 4, so a load that took the first row inserted would give
    // "segundo.example" and fail.
    pr2(9, QStringLiteral("segundo.example"));
    pr2(4, QStringLiteral("primeiro.example"));
    pr3to5();
    fgCarregaParametros();
    EXPECT_EQ(gPr2DesProxy, u"primeiro.example");
    EXPECT_EQ(gNomeEmpresa, u"Imobiliária Conceição Ltda");
    EXPECT_EQ(gCodigoEmpresaExportacao, u"0001");
}

TEST_F(ParametersDbTest, WithoutAPrmRowTheLoadStopsSilentlyAfterTheReset)
{
    everything();
    fgCarregaParametros();
    ASSERT_EQ(gNomeEmpresa, u"Imobiliária Conceição Ltda");
    // This one is checked as false because its reset value is true, unlike the switches that the
    // reset turns off. Without the check, the true expected later could be left from before.
    ASSERT_FALSE(gPrmTipIncEncCntPimp);

    // Without this row the main statement finds nothing and the load ends there. TAB_PR5 is not
    // read either, although its row still exists, so its variables keep the values of the first
    // load.
    exec(QStringLiteral("DELETE FROM TAB_PRM"));
    fgCarregaParametros();

    // Reset by the first step.
    EXPECT_EQ(gIsnEmpresa, 0);
    EXPECT_EQ(gPaiIsnEmpresa, 0);
    EXPECT_EQ(gIsnLocalidadeEmpresa, 0);
    EXPECT_EQ(gNomeEmpresa, u"");
    EXPECT_EQ(gNomeAdministradora, u"");
    EXPECT_EQ(gCnpjEmpresa, u"");
    EXPECT_EQ(gCnpjEmpresaNumeros, u"");
    EXPECT_EQ(gCepEmpresa, u"");
    EXPECT_EQ(gAgeIsn, 0);
    EXPECT_EQ(gIndIsnIptu, 0);
    EXPECT_EQ(gNumeroAtualCta, 0);
    EXPECT_EQ(gMascaraCodigoCta, u"");
    EXPECT_EQ(gMailEmpresa, u"");
    EXPECT_EQ(gPrmCodFun, u"");
    EXPECT_EQ(gPrmValTaxHon, Currency());
    EXPECT_FALSE(gPrmTipCobAdv);
    EXPECT_FALSE(gGeraNumeroAutomatico);
    EXPECT_FALSE(gPrmTipParMaiusc);
    EXPECT_TRUE(gPrmTipIncEncCntPimp);
    // Not reset: what the previous load gave.
    EXPECT_EQ(gSiglaEstadoEmpresa, u"SP");
    // The variables in this group change only when a row is read, so they can still describe the
    // earlier company after such a load.
    EXPECT_EQ(gInscricaoMunicipalEmpresa, u"1234567");
    EXPECT_TRUE(gPrmTipDedCar);
    EXPECT_EQ(gTplIsnIptu, 31);
    EXPECT_EQ(gPortaProxy, 587);
    EXPECT_EQ(gPr5CodCliFacil, u"F1");

    EXPECT_TRUE(recorder->empty());
    EXPECT_FALSE(QFile::exists(workDir() + fgNomeArquivoLog(QDate::currentDate())));
    // The early end must also give the query back; otherwise each load without a parameter row
    // would keep one more taken.
    EXPECT_EQ(fgQueriesEmUso(), 0);
}

TEST_F(ParametersDbTest, WithoutACompanyTheCompanyValuesAreZeroOrEmpty)
{
    everything();
    fgCarregaParametros();
    // Person 99 does not exist, so the person and the rows reached through it are missing, while
    // the row of TAB_PRM is still there.
    exec(QStringLiteral("UPDATE TAB_PRM SET PES_ISN_ADM = 99"));
    fgCarregaParametros();
    EXPECT_EQ(gIsnEmpresa, 0);
    EXPECT_EQ(gEstIsnEmpresa, 0);
    EXPECT_EQ(gNomeEmpresa, u"");
    // Empty here but kept as "SP" in the previous test: this time a row was read, and its null
    // columns overwrite the old values.
    EXPECT_EQ(gSiglaEstadoEmpresa, u"");
    EXPECT_EQ(gInscricaoMunicipalEmpresa, u"");
    EXPECT_EQ(gCnpjEmpresaNumeros, u"");
    EXPECT_EQ(gLocTipCepEmpresa, 0);
    EXPECT_TRUE(gPrmTipDedCar);        // the parameters themselves still load
}

TEST_F(ParametersDbTest, ASecondLoadSeesTheCompanysNewName)
{
    everything();
    fgCarregaParametros();
    // The new number is stored without punctuation, and the load must pass it on as it stands,
    // without adding dots or a slash.
    exec(QStringLiteral("UPDATE TAB_PES SET PES_NOM = 'Conceição Imóveis S.A.', "
                        "PES_NUM_CPF_CGC = '45321876000259' WHERE PES_ISN = 1"));
    fgCarregaParametros();
    EXPECT_EQ(gNomeEmpresa, u"Conceição Imóveis S.A.");
    EXPECT_EQ(gNomeAdministradora, u"Conceição Imóveis S.A.");
    EXPECT_EQ(gCnpjEmpresa, u"45321876000259");
}

TEST_F(ParametersDbTest, ADatabaseErrorReachesTheCallerAndTheQueryGoesBack)
{
    everything();
    fgCarregaParametros();
    // The first load succeeded, so the names are filled in when the second one starts. With the
    // connection closed, its first statement fails.
    db().close();
    EXPECT_THROW(fgCarregaParametros(), DbError);
    // The query must go back to the pool even when an exception leaves the load, or every failed
    // attempt would keep one taken.
    EXPECT_EQ(fgQueriesEmUso(), 0);
    EXPECT_EQ(gNomeEmpresa, u"");      // the reset ran before the statement failed
    EXPECT_TRUE(recorder->empty());    // reporting is the caller's business
}

TEST_F(ParametersDbTest, TheDemoAgencyLoads)
{
    // ZORVAN_SOURCE_DIR is joined to the path as a string literal, so the build must define it as
    // quoted text. The two scripts take the place of the rows that the other tests insert by hand.
    schema::runFile(db(), QStringLiteral(ZORVAN_SOURCE_DIR "/db/demo/demo.sql"));
    schema::runFile(db(), QStringLiteral(ZORVAN_SOURCE_DIR "/db/demo/20_parameters.sql"));
    fgCarregaParametros();
    EXPECT_EQ(gIsnEmpresa, 1);
    EXPECT_EQ(gNomeEmpresa, u"Imobiliária Conceição Ltda");
    EXPECT_EQ(gCnpjEmpresaNumeros, u"45321876000178");
    EXPECT_EQ(gSiglaEstadoEmpresa, u"SP");
    EXPECT_EQ(gCrsIsnAdm, 1);
    EXPECT_EQ(gTplIsnIptu, 31);
    EXPECT_EQ(gPr2DesTxtRecCob, u"RECIBO DE COBRANÇA");
    // An empty name is a normal result here: the demo data gives no small logo that can be found.
    EXPECT_EQ(gPr5DesArqLogoPeq, u"");
}

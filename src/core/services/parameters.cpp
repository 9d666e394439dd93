/*
 * Loads the company's parameters from one row of joined tables, then one row of TAB_PR5, into
 * global variables. A list of Column entries drives the load: an entry names a column, a
 * conversion rule and the global that receives the value, and readColumn applies the rule.
 * fgCarregaParametros first resets a chosen set of globals, then walks the entries in order, and
 * the nextStatement() entry makes it switch queries. Values go straight into the globals as they
 * are read, so an error halfway leaves the earlier entries loaded and the later ones unread.
 */
#include "core/services/parameters.h"

#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/db/query.h"
#include "platform/files/path_map.h"

#include <QDir>
#include <QFileInfo>

#include <variant>
#include <vector>

namespace {

// How one column becomes its value.
enum class Kind {
    // A 2, a -1 or a null is off; this is not a test for nonzero.
    Flag,               // on exactly when the column holds 1
    // A null reads as 0, so a missing number and a stored zero look the same afterwards.
    Number,             // integer (also the _TIP_ columns that hold a code)
    // A stored 0, 3 or null ends as 2, so code that reads the global meets no third value.
    OneOrTwo,           // 1 when the column holds 1, otherwise 2
    // Several entries may read the same column, each with its own mask and its own bool. A stored
    // 5 turns on the entries for 1 and 4 and turns off those for 2 and 8.
    Bit,                // one bit of a bit set
    Money,
    // Taken as the field gives it, without the floor that DateAfterZero applies.
    Date,
    // Spaces around the text are kept; TrimmedText is the kind that removes them.
    Text,               // a null text is the empty text
    // Lets one column fill two globals, as PES_NUM_CPF_CGC does: the text as stored in one and its
    // bare digits in another.
    Digits,             // the text reduced to its digits
    // The target must also be in resetValues, or a null would leave the number of an earlier load
    // in place.
    NumberIfNotNull,    // a null keeps the value of the reset
    // The same rule for texts: the target has to be cleared in resetValues, since a null assigns
    // nothing. An empty text that is not null is assigned.
    TextIfNotNull,
    // Unlike NumberIfPositive this assigns on each load, so its targets need no reset: -5 and null
    // give 0, and 7 gives 7.
    KeyOrZero,          // a key below 1 is no key: 0
    // A zero, negative or null column leaves the target alone, so the target depends on
    // resetValues to start from 0.
    NumberIfPositive,   // read only when above 0
    // For a code typed with stray blanks: " 123 " becomes "123", and a text of blanks only becomes
    // empty.
    TrimmedText,
    // Keeps dates before the zero date out of the global, so later code can compare with
    // zeroDateTime() to see whether a date was set.
    DateAfterZero,      // the date when after the zero date, else the zero date
    // The fixed text replaces an empty or null column only; a text of blanks counts as a text and
    // is kept.
    TextOrDefault,      // the text, or a fixed text when empty
    // The column holds only the folder; the file name comes from the entry. The disk is looked at
    // on each load, so a logo added or removed shows after the next one.
    LogoFile,           // a folder: the full name of the logo file in it, or "" when absent
    // Has no column name, so readColumn must deal with it before it looks up a field.
    Fixed,              // no column: the value every load sets
    // A marker and not a value: fgCarregaParametros acts on it and does not hand it to readColumn.
    NextStatement,      // the rest of the table comes from TAB_PR5
};

using Target = std::variant<std::monostate, bool *, int *, QString *, Currency *, QDateTime *>;

// One step of the load. The kind decides which pointer type the target must hold, and readColumn
// takes it out with std::get, which throws std::bad_variant_access on a mismatch. Build entries
// with the functions below, which keep kind and target in agreement.
struct Column
{
    // Only the pointer is kept, so it must be a string literal or something that lives as long.
    // Null for Fixed and NextStatement.
    const char *name = nullptr;
    Kind kind = Kind::Fixed;
    // The address of the global itself, so reading a column writes to the global at once;
    // std::monostate marks an entry without a target.
    Target target;
    // Used by two kinds with different meanings: a mask to test for Bit, and 0 or 1 as the value
    // to set for Fixed. Other kinds leave it at 0.
    int bit = 0;                      // Bit: the bit's value; Fixed: the value
    // As with name, only the pointer is kept; readColumn makes a QString of it when it is needed.
    const char16_t *text = nullptr;   // TextOrDefault: the fixed text; LogoFile: the file name
};

// These functions let the compiler check the pairing of kind and variable: flag() takes a bool,
// number() an int, and so on, so an entry with the wrong type of global does not compile. They
// take a reference and store its address, so the argument must be a variable that outlives the
// list, never a local.
Column flag(const char *name, bool &v) { return {name, Kind::Flag, &v}; }
Column number(const char *name, int &v) { return {name, Kind::Number, &v}; }
Column oneOrTwo(const char *name, int &v) { return {name, Kind::OneOrTwo, &v}; }
// The mask stands before the variable. PRM_TIP_REP_JUR is split this way into four bools with the
// masks 1, 2, 4 and 8.
Column bit(const char *name, int value, bool &v) { return {name, Kind::Bit, &v, value}; }
Column money(const char *name, Currency &v) { return {name, Kind::Money, &v}; }
Column date(const char *name, QDateTime &v) { return {name, Kind::Date, &v}; }
Column text(const char *name, QString &v) { return {name, Kind::Text, &v}; }
Column digits(const char *name, QString &v) { return {name, Kind::Digits, &v}; }
// Safe to use only with a variable that resetValues sets, because a null column does not touch it.
Column numberIfNotNull(const char *name, int &v) { return {name, Kind::NumberIfNotNull, &v}; }
Column textIfNotNull(const char *name, QString &v) { return {name, Kind::TextIfNotNull, &v}; }
Column keyOrZero(const char *name, int &v) { return {name, Kind::KeyOrZero, &v}; }
// Carries the same condition as numberIfNotNull(): the variable has to be reset before the load.
Column numberIfPositive(const char *name, int &v) { return {name, Kind::NumberIfPositive, &v}; }
Column trimmedText(const char *name, QString &v) { return {name, Kind::TrimmedText, &v}; }
Column dateAfterZero(const char *name, QDateTime &v) { return {name, Kind::DateAfterZero, &v}; }
// The 0 fills the unused bit member so that the fallback lands in text; the order of the members
// in Column matters to these initialisers.
Column textOrDefault(const char *name, const char16_t *fallback, QString &v)
{
    return {name, Kind::TextOrDefault, &v, 0, fallback};
}
// The file name begins with a backslash in the entries; files::fileInFolder does the joining with
// the folder.
Column logoFile(const char *name, const char16_t *file, QString &v) { return {name, Kind::LogoFile, &v, 0, file}; }
// Takes part in the list like a column, so the value is set at its place in the order: a load that
// stops before the entry leaves the variable as it was.
Column fixed(bool &v, bool value) { return {nullptr, Kind::Fixed, &v, value ? 1 : 0}; }
// Entries placed before this one must name columns of the joined statement, and entries after it
// columns of TAB_PR5. An entry on the wrong side asks for a column that its result does not have,
// which throws and ends the load.
Column nextStatement() { return {nullptr, Kind::NextStatement, std::monostate{}}; }

// The values in load order: the joined statement first, then TAB_PR5.
const std::vector<Column> &columns()
{
    // Built on the first call and kept for the rest of the run. The entries hold addresses and not
    // values, so building it reads no parameter and the same list serves each later load. A column
    // may appear more than once to fill several globals: PES_NOM goes to gNomeEmpresa and to
    // gNomeAdministradora. To add a parameter, add an entry on the right side of nextStatement(),
    // and a line in resetValues if its kind can skip the assignment.
    static const std::vector<Column> table = {
        number("PES_ISN", gIsnEmpresa),
        number("PAI_ISN", gPaiIsnEmpresa),
        number("EST_ISN", gEstIsnEmpresa),
        number("LOC_ISN", gIsnLocalidadeEmpresa),
        text("LOC_NOM", gNomeLocalidadeEmpresa),
        text("EST_SIG", gSiglaEstadoEmpresa),
        text("PES_NOM", gNomeEmpresa),
        text("PES_NUM_CPF_CGC", gCnpjEmpresa),
        text("PEJ_NUM_INSC_MUN", gInscricaoMunicipalEmpresa),
        text("PES_NOM", gNomeAdministradora),
        digits("PES_NUM_CPF_CGC", gCnpjEmpresaNumeros),
        text("PES_NUM_CPF_CGC", gCnpjAdministradora),
        number("BCO_ISN_PRC", gBcoIsnPrc),
        flag("PRM_TIP_REC_PAG", gPrmTipRecPag),
        flag("PRM_TIP_DED_CAR", gPrmTipDedCar),
        flag("PRM_TIP_REC_ATR", gPrmTipRecAtr),
        flag("PRM_TIP_ANT_VEN", gPrmTipAntVen),
        flag("PRM_TIP_ENF_LAN", gPrmTipEnfLan),
        flag("PRM_TIP_DED_COM", gPrmTipDedCom),
        flag("PRM_TIP_COB_ADV", gPrmTipCobAdv),
        text("PRM_DES_SEN_CTR", gPrmDesSenCtr),
        text("PRM_DES_SEN_ANU", gPrmDesSenAnu),
        text("PRM_DES_DIR_ATU", gDiretorioAtualizacao),
        number("CRS_ISN_ADM", gCrsIsnAdm),
        number("CRS_ISN_LOC", gCrsIsnLoc),
        number("CRS_ISN_VEN", gCrsIsnVen),
        number("CRS_ISN_VIS", gCrsIsnVis),
        number("CRS_ISN_JUR", gCrsIsnJur),
        number("CRS_ISN_CPMF", gCrsIsnCpmf),
        number("CRS_ISN_TXCOB", gCrsIsnTxcob),
        number("CRS_ISN_DOC", gCrsIsnDoc),
        flag("PRM_TIP_JUR_CTR", gJurosContrato),
        flag("PRM_TIP_MUL_CTR", gMultaContrato),
        money("PRM_VAL_JUR", gTaxaJuros),
        money("PRM_VAL_MUL", gTaxaMulta),
        bit("PRM_TIP_REP_JUR", 1, gPrmTipRepJur1),
        bit("PRM_TIP_REP_JUR", 2, gPrmTipRepJur2),
        bit("PRM_TIP_REP_JUR", 4, gPrmTipRepJur3),
        bit("PRM_TIP_REP_JUR", 8, gPrmTipRepJur4),
        bit("PRM_TIP_REP_MUL", 1, gPrmTipRepMul1),
        bit("PRM_TIP_REP_MUL", 2, gPrmTipRepMul2),
        bit("PRM_TIP_REP_MUL", 4, gPrmTipRepMul3),
        bit("PRM_TIP_REP_MUL", 8, gPrmTipRepMul4),
        flag("PRM_TIP_SIN_BCA", gPrmTipSinBca),
        flag("PRM_TIP_GER_NUM_AUT", gGeraNumeroAutomatico),
        number("PRM_NUM_ATU_CTA", gNumeroAtualCta),
        number("PRM_NUM_ATU_CON", gNumeroAtualCon),
        number("PRM_NUM_ATU_VEN", gPrmNumAtuVen),
        text("PRM_DES_MAS_ADM", gMascaraCodigoCta),
        text("PRM_DES_MAS_ALU", gMascaraCodigoCon),
        text("PRM_DES_MAS_VEN", gPrmDesMasVen),
        numberIfNotNull("IND_ISN_IPTU", gIndIsnIptu),
        keyOrZero("TPL_ISN_IPTU", gTplIsnIptu),
        keyOrZero("TPL_ISN_REN_SEG", gTplIsnRenSeg),
        keyOrZero("TPL_ISN_SEG_ANUAL", gTplIsnSegAnual),
        keyOrZero("PES_ISN_IPTU", gPesIsnIptu),
        numberIfPositive("AGE_ISN", gAgeIsn),
        textIfNotNull("PRM_NUM_CONV_IPTU", gPrmNumConvIptu),
        text("PRM_NOM_EMP", gPrmNomEmp),
        text("PRM_DES_CTA_MAIL", gMailEmpresa),
        text("PRM_DES_CTA_MAIL", gContaMailEnvio),
        trimmedText("PRM_COD_FUN", gPrmCodFun),
        text("PES_NUM_CEP", gCepEmpresa),
        number("LOC_TIP_CEP", gLocTipCepEmpresa),
        text("PRM_DES_CRE", gPrmDesCre),
        number("PRM_NUM_CTR_PGS", gPrmNumCtrPgs),
        flag("PRM_TIP_CAR_VENC_REP", gPrmTipCarVencRep),
        oneOrTwo("PRM_TIP_COM_DEB_CRED", gPrmTipComDebCred),
        flag("PRM_TIP_TAX_HON", gPrmTipTaxHon),
        money("PRM_VAL_TAX_HON", gPrmValTaxHon),
        flag("PRM_TIP_PAR_MAIUSC", gPrmTipParMaiusc),
        flag("PRM_TIP_GER_AUT_PROC", gPrmTipGerAutProc),
        number("PRM_NUM_DIA_GER_PROC", gPrmNumDiaGerProc),
        date("PRM_DAT_ULT_GER_PROC", gPrmDatUltGerProc),
        money("PRM_VAL_TAX_SEG_RES", gPrmValTaxSegRes),
        money("PRM_VAL_TAX_SEG_COM", gPrmValTaxSegCom),
        money("PRM_VAL_TAX_IOF", gPrmValTaxIof),
        flag("PRM_TIP_CAL_VAL_SEG", gPrmTipCalValSeg),
        flag("PRM_TIP_INC_ENC_CNT_PIMP", gPrmTipIncEncCntPimp),
        text("PRM_DES_INI_AUT_GUI", gPrmDesIniAutGui),
        flag("PRM_TIP_LANC_PROP", gPrmTipLancProp),
        flag("PRM_TIP_BLOQ_DEB_ANT_PARC", gPrmTipBloqDebAntParc),
        flag("PRM_TIP_SAL_IMO_PC", gPrmTipSalImoPc),
        number("PRM_NUM_COM_LEIT", gPrmNumComLeit),
        number("PRM_NUM_VEL_LEIT", gPrmNumVelLeit),
        number("PRM_NUM_DTBIT_LEIT", gPrmNumDtbitLeit),
        number("PRM_NUM_SPBIT_LEIT", gPrmNumSpbitLeit),
        number("PRM_NUM_PAR_LEIT", gPrmNumParLeit),
        flag("PRM_TIP_FIM_CTR", gFimContratoPelasParcelas),
        flag("PRM_TIP_CAL_CRE_REEMB", gPrmTipCalCreReemb),
        flag("PRM_TIP_PAG_COM_PC", gPrmTipPagComPc),
        flag("PRM_TIP_COM_PAG_CAR_PROP", gPrmTipComPagCarProp),
        flag("PRM_TIP_ARV_COMP", gPrmTipArvComp),
        flag("PRM_TIP_VIS_IMO", gPrmTipVisImo),
        flag("PRM_TIP_COD_IMO", gUsaCodigoEspecialImovel),
        flag("PRM_TIP_TAM_LOG", gPrmTipTamLog),
        text("PRM_DES_SEN_MAIL", gSenhaMailEnvio),
        text("PRM_DES_SRV_MSG_ENV", gServidorMailEnvio),
        text("PRM_DES_HST_FTP", gPrmDesHstFtp),
        text("PRM_DES_ID_FTP", gPrmDesIdFtp),
        text("PRM_DES_SEN_FTP", gPrmDesSenFtp),
        text("PRM_DES_DIR_BDW_FTP", gPrmDesDirBdwFtp),
        text("PRM_DES_DIR_IMG_FTP", gPrmDesDirImgFtp),
        text("PR2_DES_PROXY", gPr2DesProxy),
        number("PR2_NUM_PORT_PROXY", gPortaProxy),
        number("PRM_QTD_HRS_DEV_CHV", gPrmQtdHrsDevChv),
        number("PRM_TIP_DESC_CTR", gPrmTipDescCtr),
        number("PRM_COD_REEMB", gPrmCodReemb),
        number("PR2_COD_CAUCAO", gPr2CodCaucao),
        money("PRM_VAL_PTO_IND", gPrmValPtoInd),
        money("PRM_VAL_IND_CTR_ADM", gPrmValIndCtrAdm),
        money("PRM_VAL_IND_CTR_ADM_VEN", gPrmValIndCtrAdmVen),
        money("PRM_VAL_IND_CTR_LOC", gPrmValIndCtrLoc),
        money("PRM_VAL_IND_CTR_VEN", gPrmValIndCtrVen),
        number("PRM_QTD_PTO_IND_CTR_ADM", gPrmQtdPtoIndCtrAdm),
        number("PRM_QTD_PTO_IND_CTR_ADM_VEN", gPrmQtdPtoIndCtrAdmVen),
        number("PRM_QTD_PTO_IND_CTR_LOC", gPrmQtdPtoIndCtrLoc),
        number("PRM_QTD_PTO_IND_CTR_VEN", gPrmQtdPtoIndCtrVen),
        flag("PR2_TIP_INC_PC", gPr2TipIncPc),
        flag("PR2_TIP_CAR_VEN_PIM", gPr2TipCarVenPim),
        flag("PR2_TIP_INC_CAR_VEN_BOL", gPr2TipIncCarVenBol),
        flag("PR2_TIP_CAL_IRRF", gPr2TipCalIrrf),
        flag("PR2_TIP_TAX_DOC_PC", gPr2TipTaxDocPc),
        money("PR2_VAL_TAX_DOC_ADC", gPr2ValTaxDocAdc),
        flag("PR2_TIP_REEMB_IRRF", gPr2TipReembIrrf),
        flag("PR2_TIP_ULT_DIG_UNI", gPr2TipUltDigUni),
        flag("PR2_TIP_REF_ANT", gPr2TipRefAnt),
        flag("PR2_TIP_CRIT_COD_BCO", gPr2TipCritCodBco),
        text("PR2_DES_SER_NF", gPr2DesSerNf),
        text("PR2_DES_MOD_NF", gPr2DesModNf),
        text("PR2_DES_NAT_NF", gPr2DesNatNf),
        text("PR2_DES_TIP_REC_NF", gPr2DesTipRecNf),
        money("PR2_VAL_ALI_ISS", gPr2ValAliIss),
        text("PR2_DES_TXT_SEG_FIA", gPr2DesTxtSegFia),
        money("PR2_VAL_TAX_ENC_SOC", gPr2ValTaxEncSoc),
        flag("PR2_TIP_ENC_SOC_PES_JUR", gPr2TipEncSocPesJur),
        flag("PR2_TIP_CRE_PROP_PES_JUR", gPr2TipCrePropPesJur),
        flag("PR2_TIP_INC_MSG_MUL", gPr2TipIncMsgMul),
        flag("PR2_TIP_INC_MSG_JUR", gPr2TipIncMsgJur),
        flag("PR2_TIP_INS_CTR_BOL", gPr2TipInsCtrBol),
        flag("PR2_TIP_CAL_COM_EXT_PRIM_PARC", gPr2TipCalComExtPrimParc),
        oneOrTwo("PR2_TIP_DESC_COM", gPr2TipDescCom),
        text("PR2_DES_DIR_VIS", gPr2DesDirVis),
        number("PR2_DIA_MAX_REF_ANT", gPr2DiaMaxRefAnt),
        number("PR2_TIP_ATU_DAD_IMB", gPr2TipAtuDadImb),
        number("PR2_TIP_TOT_CNT_DOC", gPr2TipTotCntDoc),
        text("PR2_DES_DIR_BKP", gPr2DesDirBkp),
        text("PR2_DES_SEN_BD", gPr2DesSenBd),
        number("PR2_TIP_INC_DAT_CTR_PC", gPr2TipIncDatCtrPc),
        number("PR2_TIP_CAL_CPMF_DEB_PRO", gPr2TipCalCpmfDebPro),
        textOrDefault("PR2_DES_TXT_REC_COB", u"RECIBO DE COBRANÇA", gPr2DesTxtRecCob),
        flag("PR2_TIP_COB_MUL_RES", gPr2TipCobMulRes),
        flag("PR2_TIP_MSG_CAD_FER", gPr2TipMsgCadFer),
        text("PR2_DES_DIR_DOW", gPr2DesDirDow),
        text("PR2_DES_SEN_FTP_ATU", gPr2DesSenFtpAtu),
        date("PR2_DAT_ULT_ATU_VER", gPr2DatUltAtuVer),
        flag("PR2_TIP_BAI_PARC_ATU", gPr2TipBaiParcAtu),
        flag("PR2_TIP_BOL_CEX_SIN", gPr2TipBolCexSin),
        flag("PR2_TIP_CHQ_CAN", gPr2TipChqCan),
        text("PR2_DES_HST_FTP_BF", gPr2DesHstFtpBf),
        text("PR2_DES_ID_FTP_BF", gPr2DesIdFtpBf),
        text("PR2_DES_SEN_FTP_BF", gPr2DesSenFtpBf),
        text("PR2_DES_DIR_BDW_FTP_BF", gPr2DesDirBdwFtpBf),
        text("PR2_DES_DIR_IMG_FTP_BF", gPr2DesDirImgFtpBf),
        text("PR2_DES_PROXY_BF", gPr2DesProxyBf),
        number("PR2_NUM_PORT_PROXY_BF", gPr2NumPortProxyBf),
        text("PR2_DES_PORT_IMP_MAT", gPr2DesPortImpMat),
        flag("PR2_TIP_EXIB_FIL_CAR", gPr2TipExibFilCar),
        flag("PR2_TIP_PAG_MENOR", gPr2TipPagMenor),
        flag("PR2_TIP_REP_PC_BLOQ", gPr2TipRepPcBloq),
        flag("PR2_TIP_PAG_MAIOR", gPr2TipPagMaior),
        flag("PR2_TIP_COM_EXT_ISS", gPr2TipComExtIss),
        flag("PR2_TIP_CRE_IRRF_PROP_PJ", gPr2TipCreIrrfPropPj),
        money("PR2_VAL_TAX_IRRF_PROP_PJ", gPr2ValTaxIrrfPropPj),
        money("PR2_VAL_PISO_CRE_PROP_PJ", gPr2ValPisoCrePropPj),
        flag("PR2_TIP_CAMPOS_ESP_REM_UNI", gPr2TipCamposEspRemUni),
        flag("PR2_TIP_INC_REP_LEGAL_PJ", gPr2TipIncRepLegalPj),
        flag("PR2_TIP_REG_IRRF_CAIXA", gPr2TipRegIrrfCaixa),
        flag("PR2_TIP_CONS_ALUG_GAR_LANC", gPr2TipConsAlugGarLanc),
        number("PR2_COD_FIN_RES", gPr2CodFinRes),
        number("PR2_COD_FIN_COM", gPr2CodFinCom),
        number("PR2_COD_FIN_NAO_RES", gPr2CodFinNaoRes),
        number("PR2_COD_COND", gPr2CodCond),
        number("PR2_COD_ENERGIA", gPr2CodEnergia),
        number("PR2_COD_DESC_ALU_CONC", gPr2CodDescAluConc),
        number("PR2_COD_ALU_COMP", gPr2CodAluComp),
        flag("PR2_TIP_PERM_FOTOS_GRANDES", gPr2TipPermFotosGrandes),
        flag("PR2_TIP_INC_HIST_EXT_CRS", gPr2TipIncHistExtCrs),
        flag("PR2_TIP_OBR_MAIL_CAD_PES", gPr2TipObrMailCadPes),
        flag("PR2_TIP_REG_CHQ_PROP", gPr2TipRegChqProp),
        flag("PR2_TIP_INC_CTA_BOL", gPr2TipIncCtaBol),
        flag("PR2_TIP_IND_RSP_ANU_EM_IMO", gPr2TipIndRspAnuEmImo),
        flag("PR2_TIP_SOL_MOT_SUS_IMO", gPr2TipSolMotSusImo),
        flag("PR2_TIP_EFE_DEB_PROP_CTAS_PAG", gPr2TipEfeDebPropCtasPag),
        flag("PR2_TIP_REP_DES_PAG_CAR", gPr2TipRepDesPagCar),
        flag("PR2_TIP_INC_HIS_CTA_ORI_EM_PC", gPr2TipIncHisCtaOriEmPc),
        flag("PR2_TIP_SOL_MOT_BLQ_PC", gPr2TipSolMotBlqPc),
        flag("PR2_TIP_EXIB_CPF_PROP_PC", gPr2TipExibCpfPropPc),
        flag("PR2_TIP_ANT_MESANO_NF", gPr2TipAntMesanoNf),
        flag("PR2_TIP_DIG_DAT_NF", gPr2TipDigDatNf),
        flag("PR2_TIP_DIG_DAT_CHQ", gPr2TipDigDatChq),
        number("PR2_COD_MOD_PC_SITE", gPr2CodModPcSite),
        number("PR2_COD_MOD_PC_IMP_TERC", gPr2CodModPcImpTerc),
        flag("PR2_TIP_DAT_COT_IND", gPr2TipDatCotInd),
        text("PR2_NUM_CNAE", gPr2NumCnae),
        text("PR2_NUM_ECF", gPr2NumEcf),
        text("PR2_DES_COD_SPC", gPr2DesCodSpc),
        text("PR2_DES_COD_SERASA", gPr2DesCodSerasa),
        flag("PR2_TIP_MUL_IRRF_DIMOB", gPr2TipMulIrrfDimob),
        number("PR3_COD_DSC_QTO_ZAP", gPr3CodDscQtoZap),
        number("PR3_COD_DSC_SUITE_ZAP", gPr3CodDscSuiteZap),
        text("PR3_COD_CLI_ZAP", gPr3CodCliZap),
        text("PR3_DES_ARQ_XML_ZAP", gPr3DesArqXmlZap),
        text("PR3_DES_HOST_FTP_ZAP", gPr3DesHostFtpZap),
        text("PR3_DES_LOGIN_FTP_ZAP", gPr3DesLoginFtpZap),
        text("PR3_DES_SEN_FTP_ZAP", gPr3DesSenFtpZap),
        text("PR3_DES_LINK_VER_FOTOS", gPr3DesLinkVerFotos),
        number("PR3_COD_COMP_IRRF", gPr3CodCompIrrf),
        number("PR3_COD_DEV_TX_ADM", gPr3CodDevTxAdm),
        number("PR3_COD_DIF_TX_ADM", gPr3CodDifTxAdm),
        flag("PR3_TIP_DESC_PAG_DIMOB_IRRF", gPr3TipDescPagDimobIrrf),
        text("PR3_COD_SUC", gPr3CodSuc),
        text("PR3_COD_COR", gPr3CodCor),
        text("PR3_COD_COL", gPr3CodCol),
        text("PR3_DES_TXT_PC", gPr3DesTxtPc),
        text("PR3_DES_SER_RPS", gPr3DesSerRps),
        flag("PR3_TIP_LOC_ESP_IMO_IDEAL", gPr3TipLocEspImoIdeal),
        flag("PR3_TIP_SIMPLES_NACIONAL", gPr3TipSimplesNacional),
        flag("PR3_TIP_INC_CULTURAL", gPr3TipIncCultural),
        text("PR3_DES_DIR_MOD_RPS", gPr3DesDirModRps),
        text("PR3_DES_DIR_LTR_NENV", gPr3DesDirLtrNenv),
        text("PR3_DES_DIR_LTR_ENV", gPr3DesDirLtrEnv),
        text("PR3_DES_TXT_SRV_NFE", gPr3DesTxtSrvNfe),
        money("PR3_VAL_ALIQ_PIS_NFE", gPr3ValAliqPisNfe),
        money("PR3_VAL_ALIQ_COFINS_NFE", gPr3ValAliqCofinsNfe),
        money("PR3_VAL_ALIQ_CSLL_NFE", gPr3ValAliqCsllNfe),
        text("PR3_DES_DIR_ZAP", gPr3DesDirZap),
        text("PR3_COD_ITEM_LISTA_SERV", gPr3CodItemListaServ),
        text("PR3_COD_TRIB_MUN", gPr3CodTribMun),
        flag("PR3_TIP_INC_NUM_PC_TXT_NFSE", gPr3TipIncNumPcTxtNfse),
        flag("PR3_TIP_INC_FON_MAIL_NFSE", gPr3TipIncFonMailNfse),
        text("PR3_DES_DIAS_RENOV_AUTO", gPr3DesDiasRenovAuto),
        number("PR3_COD_DESC_QTO_AGE_IMA", gPr3CodDescQtoAgeIma),
        number("PR3_COD_DESC_STE_AGE_IMA", gPr3CodDescSteAgeIma),
        number("PR3_COD_DESC_WC_AGE_IMA", gPr3CodDescWcAgeIma),
        number("PR3_COD_DESC_VAGAS_GAR_AGE_IMA", gPr3CodDescVagasGarAgeIma),
        number("PR3_COD_DESC_VAL_COND_AGE_IMA", gPr3CodDescValCondAgeIma),
        text("PR3_DES_NUM_CTR_DN", gPr3DesNumCtrDn),
        number("PR3_COD_DSC_QTO", gPr3CodDscQto),
        number("PR3_COD_DSC_STE", gPr3CodDscSte),
        number("PR3_COD_DSC_VAGA", gPr3CodDscVaga),
        number("PR3_COD_DSC_IDADE", gPr3CodDscIdade),
        number("PR3_COD_DSC_UNI_POR_ANDAR", gPr3CodDscUniPorAndar),
        number("PR3_COD_DSC_ANDARES", gPr3CodDscAndares),
        number("PR3_COD_DSC_ELEV", gPr3CodDscElev),
        number("PR3_COD_DSC_WC", gPr3CodDscWc),
        text("PR3_DES_DIR_MOD_XML_LG", gPr3DesDirModXmlLg),
        text("PR3_DES_HOST_FTP_LG", gPr3DesHostFtpLg),
        text("PR3_DES_SENHA_FTP_LG", gPr3DesSenhaFtpLg),
        text("PR3_DES_LOGIN_FTP_LG", gPr3DesLoginFtpLg),
        text("PR3_DES_DIR_WEB_DADOS_LG", gPr3DesDirWebDadosLg),
        text("PR3_DES_DIR_DOCS_ARQ", gPr3DesDirDocsArq),
        flag("PR3_TIP_MAIL_GAPPS", gUsaMailGapps),
        number("PR3_NUM_PORT_GAPPS", gPr3NumPortGapps),
        flag("PR3_TIP_CAL_IOF_SOB_VAL_SEG", gPr3TipCalIofSobValSeg),
        flag("PR3_TIP_ORD_END_PC_MOD3", gPr3TipOrdEndPcMod3),
        flag("PR3_TIP_REG_QUIT_CRS_PC", gPr3TipRegQuitCrsPc),
        flag("PR3_TIP_OBR_CON_REAJ", gPr3TipObrConReaj),
        money("PR3_VAL_TAX_ADM_MUL_RES", gPr3ValTaxAdmMulRes),
        flag("PR3_TIP_TAX_LIXO_SEPARADO_COND", gPr3TipTaxLixoSeparadoCond),
        money("PR3_VAL_TETO_INAD", gPr3ValTetoInad),
        number("PR3_TIP_RAT_CDM", gPr3TipRatCdm),
        dateAfterZero("PR3_DAT_INI_DED_COM_SOB_IRRF", gPr3DatIniDedComSobIrrf),
        flag("PR3_TIP_VER_LANC_GAR_ENC", gPr3TipVerLancGarEnc),
        flag("PR3_TIP_INT_VESPRAN", gPr3TipIntVespran),
        text("PR3_DES_HOST_FTP_OUTROS", gPr3DesHostFtpOutros),
        text("PR3_DES_LOGIN_FTP_OUTROS", gPr3DesLoginFtpOutros),
        text("PR3_DES_SEN_FTP_OUTROS", gPr3DesSenFtpOutros),
        text("PR3_DES_DIR_WEB_OUTROS", gPr3DesDirWebOutros),
        text("PR3_DES_DIR_WEB_FOTOS_OUTROS", gPr3DesDirWebFotosOutros),
        text("PR4_COD_EMP_EXP", gCodigoEmpresaExportacao),
        flag("PR4_TIP_AREA_CLI", gPr4TipAreaCli),
        flag("PR4_TIP_CAR_DES_PON", gPr4TipCarDesPon),
        flag("PR4_TIP_DAT_PAG_ULT_PAG_MOD3", gPr4TipDatPagUltPagMod3),
        flag("PR4_TIP_INF_CHV_IMO", gPr4TipInfChvImo),
        number("PR4_COD_TPL_TARIFA_CHQ", gPr4CodTplTarifaChq),
        number("PR4_COD_TPL_PRE_FUNDING", gPr4CodTplPreFunding),
        number("PR4_COD_TPL_DESP_JUDI", gPr4CodTplDespJudi),
        number("PR4_COD_TPL_DESP_EXTRA_JUDI", gPr4CodTplDespExtraJudi),
        number("PR4_COD_TPL_DESP_CARTORIO", gPr4CodTplDespCartorio),
        number("PR4_COD_TPL_PUBLICIDADE", gPr4CodTplPublicidade),
        number("PR4_COD_TPL_REP_MUL", gPr4CodTplRepMul),
        number("PR4_COD_TPL_DEV_COM_EXTRA", gPr4CodTplDevComExtra),
        number("PR4_TIP_PER_REF_BOL", gPr4TipPerRefBol),
        flag("PR4_TIP_COM_COMP_DIMOB_IRRF", gPr4TipComCompDimobIrrf),
        money("PR4_VAL_BASE_TED", gPr4ValBaseTed),
        number("PR4_TIP_MOD_FTP_OUTROS", gPr4TipModFtpOutros),
        text("PR4_DES_LINK_REC", gPr4DesLinkRec),
        text("PR4_DES_LINK_PC", gPr4DesLinkPc),
        text("PR4_DES_LINK_IR", gPr4DesLinkIr),
        text("PR4_DES_HOST_IMOVELWEB", gPr4DesHostImovelweb),
        text("PR4_DES_LOGIN_IMOVELWEB", gPr4DesLoginImovelweb),
        text("PR4_DES_SEN_IMOVELWEB", gPr4DesSenImovelweb),
        text("PR4_DES_ARQ_IMOVELWEB", gPr4DesArqImovelweb),
        text("PR4_DES_LINK_FOTOS_IMOVELWEB", gPr4DesLinkFotosImovelweb),
        text("PR4_DES_DIR_IMOVELWEB", gPr4DesDirImovelweb),
        text("PR4_DES_COD_CENTRAL_IMOVELWEB", gPr4DesCodCentralImovelweb),
        number("PR4_COD_DSC_DORM_IMOVELWEB", gPr4CodDscDormImovelweb),
        number("PR4_COD_DSC_STE_IMOVELWEB", gPr4CodDscSteImovelweb),
        number("PR4_COD_DSC_COND_IMOVELWEB", gPr4CodDscCondImovelweb),
        number("PR4_COD_DSC_VAGAS_IMOVELWEB", gPr4CodDscVagasImovelweb),
        text("PR4_DES_HOST_VR", gPr4DesHostVr),
        text("PR4_DES_LOGIN_VR", gPr4DesLoginVr),
        text("PR4_DES_SEN_VR", gPr4DesSenVr),
        text("PR4_DES_ARQ_VR", gPr4DesArqVr),
        text("PR4_DES_LINK_FOTOS_VR", gPr4DesLinkFotosVr),
        text("PR4_DES_DIR_VR", gPr4DesDirVr),
        number("PR4_COD_DSC_DORM_VR", gPr4CodDscDormVr),
        number("PR4_COD_DSC_STE_VR", gPr4CodDscSteVr),
        number("PR4_COD_DSC_VAGAS_VR", gPr4CodDscVagasVr),
        flag("PR4_TIP_CHQ_EXT_LOC_REC_PAG", gPr4TipChqExtLocRecPag),
        flag("PR4_TIP_BOL_IND_OUTROS", gPr4TipBolIndOutros),
        flag("PR4_TIP_LAN_CND_VEN_REAL", gPr4TipLanCndVenReal),
        flag("PR4_TIP_USA_ID_CAD_BCO", gPr4TipUsaIdCadBco),
        number("PR4_COD_TPL_AR_COND", gPr4CodTplArCond),
        number("PR4_COD_TPL_TX_PUB", gPr4CodTplTxPub),
        flag("PR4_TIP_GER_CTA_CAU", gPr4TipGerCtaCau),
        flag("PR4_TIP_EDIT_PES_CTR_ATIVOS", gPr4TipEditPesCtrAtivos),
        flag("PR4_TIP_EFE_QUIT_REP", gPr4TipEfeQuitRep),
        flag("PR4_TIP_TRATA_ALUG_TEMP", gTrataAluguelTemporada),
        flag("PR4_TIP_VENC_REAL_VIA_SAC", gPr4TipVencRealViaSac),
        flag("PR4_TIP_TAX_REP_IND", gPr4TipTaxRepInd),
        flag("PR4_TIP_IMP_REC_VAR_PROP", gPr4TipImpRecVarProp),
        number("PR4_COD_TPL_CAGECE", gPr4CodTplCagece),
        number("PR4_COD_TPL_ESTAC", gPr4CodTplEstac),
        number("PR4_COD_TPL_IMPFED", gPr4CodTplImpfed),
        number("PR4_COD_TPL_ADESAO", gPr4CodTplAdesao),
        flag("PR4_TIP_BD_MYSQL", gPr4TipBdMysql),
        text("PR4_DES_HOST_MYSQL", gHostMysqlWeb),
        text("PR4_DES_LOGIN_MYSQL", gLoginMysqlWeb),
        text("PR4_DES_SEN_MYSQL", gSenhaMysqlWeb),
        number("PR4_DIA_NAO_RESC", gPr4DiaNaoResc),
        flag("PR4_TIP_CTR_ORI_PC", gPr4TipCtrOriPc),
        flag("PR4_TIP_DIA_REF_PGTO_CND", gPr4TipDiaRefPgtoCnd),
        flag("PR4_TIP_RET_INQ_INAD", gPr4TipRetInqInad),
        flag("PR4_TIP_AREA_M2_PCS", gPr4TipAreaM2Pcs),
        flag("PR4_TIP_PC_SEN_STL", gPr4TipPcSenStl),
        flag("PR4_TIP_ACU_PC_SITE", gPr4TipAcuPcSite),
        flag("PR4_TIP_CPF_CNPJ_DUP", gPr4TipCpfCnpjDup),
        flag("PR4_TIP_USA_PER_REP_IRRF", gPr4TipUsaPerRepIrrf),
        flag("PR4_TIP_OBR_CRS_FIN", gPr4TipObrCrsFin),
        flag("PR4_TIP_EXIB_TX_COM_PC", gPr4TipExibTxComPc),
        fixed(gChavePrestacaoContas, false),
        fixed(gChavePlanoParcelas, false),
        nextStatement(),
        logoFile("PR5_DES_ARQ_LOGO_PEQ", u"\\logopequena.jpg", gPr5DesArqLogoPeq),
        logoFile("PR5_DES_ARQ_LOGO_MED", u"\\logomedia.jpg", gPr5DesArqLogoMed),
        flag("PR5_TIP_END_FIL_PC", gPr5TipEndFilPc),
        number("PR5_COD_DSC_QTO_POVO", gPr5CodDscQtoPovo),
        number("PR5_COD_DSC_SUITE_POVO", gPr5CodDscSuitePovo),
        text("PR5_DES_ARQ_POVO", gPr5DesArqPovo),
        text("PR5_DES_HOST_POVO", gPr5DesHostPovo),
        text("PR5_DES_LOGIN_POVO", gPr5DesLoginPovo),
        text("PR5_DES_SEN_POVO", gPr5DesSenPovo),
        text("PR5_DES_LINK_FOTOS_POVO", gPr5DesLinkFotosPovo),
        text("PR5_DES_PASTA_POVO", gPr5DesPastaPovo),
        flag("PR5_TIP_INC_SIG_FIL", gPr5TipIncSigFil),
        flag("PR5_TIP_INC_HIST_CTA_LPG", gPr5TipIncHistCtaLpg),
        flag("PR5_TIP_USA_TIM_COMP", gPr5TipUsaTimComp),
        money("PR5_VAL_BASE_ENC_SOCIAIS", gPr5ValBaseEncSociais),
        flag("PR5_TIP_RES_DT_PAS", gPr5TipResDtPas),
        fixed(gPr5TipResDtPasLiberada, true),
        flag("PR5_TIP_MULTI_FOTOS", gPr5TipMultiFotos),
        flag("PR5_TIP_BAK_AUT", gPr5TipBakAut),
        date("PR5_DAT_ULT_BAK", gPr5DatUltBak),
        number("PR5_QTD_HORAS_BAK", gPr5QtdHorasBak),
        text("PR5_DES_DIR_BAK", gPr5DesDirBak),
        text("PR5_DES_SEN_BAK", gPr5DesSenBak),
        text("PR5_DES_HOST_1LINE", gPr5DesHost1line),
        text("PR5_DES_USU_1LINE", gPr5DesUsu1line),
        text("PR5_DES_SEN_1LINE", gPr5DesSen1line),
        text("PR5_DES_DIR_XML_1LINE", gPr5DesDirXml1line),
        text("PR5_DES_DIR_IMG_1LINE", gPr5DesDirImg1line),
        flag("PR5_TIP_GAR_REG_CX", gPr5TipGarRegCx),
        flag("PR5_TIP_VER_PES_OIM", gPr5TipVerPesOim),
        text("PR5_DES_HOST_FACIL", gPr5DesHostFacil),
        text("PR5_DES_USU_FACIL", gPr5DesUsuFacil),
        text("PR5_DES_SEN_FACIL", gPr5DesSenFacil),
        text("PR5_DES_DIR_XML_FACIL", gPr5DesDirXmlFacil),
        text("PR5_COD_CLI_FACIL", gPr5CodCliFacil),
        flag("PR5_TIP_SOMA_DORM", gPr5TipSomaDorm),
        flag("PR5_TIP_IPTU_VR", gPr5TipIptuVr),
        flag("PR5_TIP_SOMA_DORM_ZAP", gPr5TipSomaDormZap),
        flag("PR5_TIP_SEDE_GER_PCS", gPr5TipSedeGerPcs),
        flag("PR5_TIP_DESC_ENC", gPr5TipDescEnc),
        flag("PR5_TIP_ORD_IMO_SEQ_PC", gPr5TipOrdImoSeqPc),
        flag("PR5_TIP_COM_DEB_IMO_DES", gPr5TipComDebImoDes),
        flag("PR5_TIP_ALT_PC_BLQ", gPr5TipAltPcBlq),
        flag("PR5_TIP_FIL_LAU_VIS", gPr5TipFilLauVis),
        flag("PR5_TIP_HIS_CTA_CDM", gPr5TipHisCtaCdm),
        flag("PR5_TIP_EXIB_PAR_PGTO", gPr5TipExibParPgto),
    };
    // Returned by const reference, so the list is not copied for each load and callers cannot
    // change it.
    return table;
}

// The parameter tables are one-row tables; should one hold more rows, the row with the
// lowest key of each is the one used.
const QString kSelectParametros = QStringLiteral(
    "Select PRM.*, PRM2.*, PRM3.*, PRM4.*,"
    " PES.PES_ISN, PES.PES_COD_LOC, PES.PES_NOM, PES.PES_NUM_CPF_CGC, LOC.LOC_NOM, LOC.LOC_ISN,"
    " LOC.LOC_TIP_CEP, PES.PES_DES_MAIL, PES.PES_NUM_CEP, EST.EST_NOM, EST.EST_ISN, EST.EST_SIG,"
    " PAI.PAI_NOM, PAI.PAI_ISN, PEJ.PEJ_NUM_INSC_MUN"
    " From TAB_PRM PRM"
    " Left Join TAB_PR2 PRM2 ON (1=1)"
    " Left Join TAB_PR3 PRM3 ON (1=1)"
    " Left Join TAB_PR4 PRM4 ON (1=1)"
    " Left Join TAB_PES PES ON PES.PES_ISN = PRM.PES_ISN_ADM"
    " Left Join TAB_PEJ PEJ ON PEJ.PES_ISN = PES.PES_ISN"
    " Left Join TAB_LOC LOC ON LOC.LOC_ISN = PES.PES_COD_LOC"
    " Left Join TAB_EST EST ON EST.EST_ISN = LOC.EST_ISN"
    " Left Join TAB_PAI PAI ON PAI.PAI_ISN = EST.PAI_ISN"
    " Order By PRM.PRM_ISN, PRM2.PR2_ISN, PRM3.PR3_ISN, PRM4.PR4_ISN");

// Selects the columns of TAB_PR5 alone, in key order, so the first row is the one with the lowest
// PR5_ISN. The condition 1=1 is true for every row and filters nothing.
const QString kSelectPr5 = QStringLiteral("Select PRM5.* From TAB_PR5 PRM5 where 1=1 Order By PRM5.PR5_ISN");

// "12.345-6" gives "123456"; a text without digits, or an empty one, gives an empty text. Leading
// zeros stay, since the result is a text and not a number.
QString onlyDigits(const QString &s)
{
    QString out;
    for (const QChar c : s)
        if (c.isDigit())
            out += c;
    return out;
}

// The folder as the agency typed it, on this machine, joined with the file name; the full
// name when the file is there. A folder without a local path gives no logo and one line in
// the log (not one per activation of the main window).
QString logoFileIn(const char *column, const QString &folder, const char16_t *file)
{
    // The folder comes from the database and may be written for another machine, so it is first
    // turned into a local path; the outcome carries either a path or an error text.
    const files::LocalPath dir = files::localFolder(QLatin1String(column), folder);
    if (!dir.ok()) {
        // Kept between calls and shared by both logo columns. Only the last error is remembered:
        // the errors A, A, B give two lines, and an A after the B is logged again.
        static QString logged;
        if (logged != dir.error)
            fgGravaLog(fgCarimbo() + u' ' + dir.error);
        // Must follow the comparison, or the first occurrence of an error would be taken for a
        // repeat and never logged.
        logged = dir.error;
        // The empty result is assigned by readColumn, so the logo path of an earlier load does not
        // survive a folder that can no longer be resolved.
        return {};
    }
    const QString path = files::fileInFolder(dir.path, QString::fromUtf16(file));
    // isFile() is false for a missing file and for a folder of that name, and both give an empty
    // text. cleanPath removes doubled separators and "." or ".." steps from the name that is kept.
    return QFileInfo(path).isFile() ? QDir::cleanPath(path) : QString();
}

// Converts one field of the current row and stores it through the entry's target. It does not move
// the query, so the caller decides which row is read. NumberIfNotNull, TextIfNotNull and
// NumberIfPositive may leave the target untouched; the other kinds that have a target assign it on
// each call.
void readColumn(const Query &q, const Column &c)
{
    // Has to come before the field lookup, because the name of a Fixed entry is null.
    if (c.kind == Kind::Fixed) {
        *std::get<bool *>(c.target) = c.bit != 0;
        return;
    }
    // The lookup happens for the conditional kinds too, so a column absent from the database stops
    // the load even if its value would have been ignored. The entries after it are then not read.
    const Field f = q.field(QLatin1String(c.name));   // an unknown column throws, as documented
    switch (c.kind) {
    // An exact comparison with 1, so the column is not treated as a C truth value.
    case Kind::Flag: *std::get<bool *>(c.target) = f.asInteger() == 1; break;
    case Kind::Number: *std::get<int *>(c.target) = f.asInteger(); break;
    // A null reads as 0, fails the comparison and gives 2, so 2 is also the value for a setting
    // that was not filled in.
    case Kind::OneOrTwo: *std::get<int *>(c.target) = f.asInteger() == 1 ? 1 : 2; break;
    // With 6 stored in PRM_TIP_REP_JUR, 6 & 2 and 6 & 4 are nonzero while 6 & 1 and 6 & 8 are
    // zero, so gPrmTipRepJur2 and gPrmTipRepJur3 become true and the other two false.
    case Kind::Bit: *std::get<bool *>(c.target) = (f.asInteger() & c.bit) != 0; break;
    case Kind::Money: *std::get<Currency *>(c.target) = f.asCurrency(); break;
    case Kind::Date: *std::get<QDateTime *>(c.target) = f.asDateTime(); break;
    case Kind::Text: *std::get<QString *>(c.target) = f.asString(); break;
    // The field is read again as text and filtered; the global that holds the formatted text is
    // not involved, so the order of the two entries does not matter.
    case Kind::Digits: *std::get<QString *>(c.target) = onlyDigits(f.asString()); break;
    case Kind::NumberIfNotNull:
        // The null test has to be explicit, since asInteger() would turn the null into a 0 and
        // overwrite the target with it.
        if (!f.isNull())
            *std::get<int *>(c.target) = f.asInteger();
        break;
    case Kind::TextIfNotNull:
        // asString() gives an empty text for a null, so without this test a null could not be told
        // from an empty text.
        if (!f.isNull())
            *std::get<QString *>(c.target) = f.asString();
        break;
    case Kind::KeyOrZero: {
        // Read once into a local because it is both compared and stored: 0 and -1 give 0, while 1
        // is the lowest key that is kept.
        const int v = f.asInteger();
        *std::get<int *>(c.target) = v < 1 ? 0 : v;
        break;
    }
    case Kind::NumberIfPositive:
        // For AGE_ISN this means a stored -1 leaves gAgeIsn at the 0 that resetValues gave it, and
        // a stored 12 sets it to 12.
        if (f.asInteger() > 0)
            *std::get<int *>(c.target) = f.asInteger();
        break;
    case Kind::TrimmedText: *std::get<QString *>(c.target) = f.asString().trimmed(); break;
    case Kind::DateAfterZero: {
        // A date equal to the zero date fails the comparison and gives the zero date again, so
        // only a strictly later date passes through.
        const QDateTime d = f.asDateTime();
        *std::get<QDateTime *>(c.target) = d > zeroDateTime() ? d : zeroDateTime();
        break;
    }
    case Kind::TextOrDefault: {
        // PR2_DES_TXT_REC_COB uses this: an empty column gives "RECIBO DE COBRANÇA", and a text
        // typed by the agency replaces it in full.
        const QString s = f.asString();
        *std::get<QString *>(c.target) = s.isEmpty() ? QString::fromUtf16(c.text) : s;
        break;
    }
    // Here text holds the name of the logo file, and the field holds the folder to look in. This
    // is the one kind that reaches the file system and may write to the log.
    case Kind::LogoFile: *std::get<QString *>(c.target) = logoFileIn(c.name, f.asString(), c.text); break;
    // Nothing is left to do: Fixed returned above and NextStatement is handled by the load loop.
    // Naming both, without a default, lets the compiler warn when a new Kind has no case.
    case Kind::Fixed:
    case Kind::NextStatement: break;
    }
}

// Step one of every load: the company, the IPTU and agency keys, the contract numbering
// and a few switches start again from nothing, so a load that stops early leaves no
// value of a previous company behind.
void resetValues()
{
    // gIndIsnIptu and gAgeIsn must stay in this list, because their entries skip the assignment on
    // a null or on a value that is not positive; without the reset they would keep the key of an
    // earlier load.
    for (int *v : {&gIsnEmpresa, &gPaiIsnEmpresa, &gEstIsnEmpresa, &gIsnLocalidadeEmpresa, &gLocTipCepEmpresa,
                   &gIndIsnIptu, &gAgeIsn, &gNumeroAtualCta, &gNumeroAtualCon, &gPrmNumAtuVen, &gPrmNumCtrPgs})
        *v = 0;
    // Set back on its own because it is the only Currency in the reset.
    gPrmValTaxHon = Currency();
    // gPrmNumConvIptu is here for the same reason as the two keys above: a null column does not
    // assign it. The other texts are overwritten by a complete load and matter when there is no
    // parameter row or the load breaks off.
    for (QString *v : {&gNomeLocalidadeEmpresa, &gNomeEmpresa, &gCnpjEmpresa, &gNomeAdministradora,
                       &gCnpjEmpresaNumeros, &gCnpjAdministradora, &gCepEmpresa, &gPrmNumConvIptu,
                       &gMascaraCodigoCta, &gMascaraCodigoCon, &gPrmDesMasVen, &gPrmNomEmp, &gMailEmpresa,
                       &gContaMailEnvio, &gPrmCodFun})
        v->clear();
    // These are off when no parameter row exists; otherwise the flag entries of the list decide
    // them.
    for (bool *v : {&gPrmTipRecPag, &gPrmTipCobAdv, &gPrmTipTaxHon, &gPrmTipParMaiusc, &gGeraNumeroAutomatico})
        *v = false;
    // The one switch that starts on. It stays on only if the load ends before its entry; once
    // PRM_TIP_INC_ENC_CNT_PIMP is read, a 0 or a null there turns it off.
    gPrmTipIncEncCntPimp = true;
}

} // namespace

// Can be called again at any time to refresh the globals, as each call starts with the reset.
// Database errors and unknown columns are not caught here and reach the caller with the globals
// partly loaded. Globals that resetValues does not name keep their earlier value until their entry
// is read.
void fgCarregaParametros()
{
    // Done before a query is taken from the pool, so the reset holds even when no connection can
    // be had or the statement fails.
    resetValues();
    PoolQuery q;                                   // given back whatever happens
    // The other tables are left joined, so only an empty TAB_PRM gives no row at all; an empty
    // TAB_PR2, for example, gives one with nulls in its columns. Several rows in the side tables
    // multiply the result (2 in TAB_PR2 and 3 in TAB_PR3 make 6), but only the first is read.
    q->sql(kSelectParametros);
    q->open();
    // The caller gets no sign of this: the reset values stand, and the globals outside the reset,
    // the Fixed ones included, are as they were before the call.
    if (q->eof())
        return;                                    // no parameter row: a silent stop
    // The order of the list is the order of the load. There is no call to next(), so each
    // statement supplies values from its first row alone.
    for (const Column &c : columns()) {
        // The marker occurs once in the list. From here on q holds the result of TAB_PR5, and the
        // columns of the joined statement can no longer be read.
        if (c.kind == Kind::NextStatement) {
            // An empty TAB_PR5 reads as nulls: zero, empty or off.
            q->close();
            // The same pooled query is used for both statements, so the load needs only one at a
            // time.
            q->sql(kSelectPr5);
            // No eof test follows, unlike after the first statement: the remaining entries have to
            // run even without a row, so that their globals are overwritten and
            // gPr5TipResDtPasLiberada is set.
            q->open();
            continue;
        }
        // An exception from here leaves the loop at once, and the destructor of the PoolQuery
        // still gives the query back.
        readColumn(*q, c);
    }
}

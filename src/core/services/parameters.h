#pragma once
// The system parameters, loaded from TAB_PRM .. TAB_PR5 and the administrator company at
// every activation of the main window. Every column the loader reads has one value here,
// named g + the column in camel case (gPrmTipDedCar holds PRM_TIP_DED_CAR); the company
// values and the values several modules share keep their own names (the column is noted
// beside them). Only fgCarregaParametros writes them.
//
// Types follow the column family: _TIP_ columns are switches, on exactly when the column
// holds 1 (a few hold an integer code instead); _VAL_ money; _DAT_ date-times (an invalid
// date-time, the start value, counts as the zero date like 30/12/1899: see isZeroDate);
// _DES_ and _NOM_ texts; _ISN, _NUM_, _QTD_, _DIA_ and _COD_ integers, except the few
// number-like texts. Values marked "password" are secrets: never log or show them.
// Folder and file columns (_DES_DIR_, _DES_ARQ_) hold the texts as the agency's Windows
// workstations wrote them; a reader turns one into a path through files::localFolder or
// files::localFile (platform/files/path_map.h), never by itself.

#include "platform/money/currency.h"

#include <QDateTime>
#include <QString>

// Copies the parameter tables and the company into the values below. A missing TAB_PRM
// row ends the load silently after the reset of the company values; a database error
// stops it where it happens and reaches the caller.
void fgCarregaParametros();

// The administrator company (the agency): its person, legal-person, locality, state and country
// rows, named by PES_ISN_ADM of TAB_PRM.
inline int gIsnEmpresa = 0;  // PES_ISN
inline int gPaiIsnEmpresa = 0;
inline int gEstIsnEmpresa = 0;
inline int gIsnLocalidadeEmpresa = 0;  // LOC_ISN
inline QString gNomeLocalidadeEmpresa;  // LOC_NOM
inline QString gSiglaEstadoEmpresa;  // EST_SIG
inline QString gNomeEmpresa;  // PES_NOM
// CPF/CNPJ of the administrator company (the agency), as stored.
inline QString gCnpjEmpresa;  // PES_NUM_CPF_CGC
inline QString gInscricaoMunicipalEmpresa;  // PEJ_NUM_INSC_MUN
inline QString gNomeAdministradora;  // PES_NOM, a second copy of the name
inline QString gCnpjEmpresaNumeros;  // PES_NUM_CPF_CGC, digits only
// The administrator company's CPF/CNPJ as stored: loaded with the parameters and again at
// every activation of an update window, whose extracts write it, reduced to digits, as
// their customer-code line.
inline QString gCnpjAdministradora;  // PES_NUM_CPF_CGC
inline QString gCepEmpresa;  // PES_NUM_CEP
inline int gLocTipCepEmpresa = 0;

// TAB_PRM. Foreign keys without the prefix (CRS_ISN_ADM, TPL_ISN_IPTU ...) belong here too.
inline int gBcoIsnPrc = 0;
inline bool gPrmTipRecPag = false;
inline bool gPrmTipDedCar = false;
inline bool gPrmTipRecAtr = false;
inline bool gPrmTipAntVen = false;
inline bool gPrmTipEnfLan = false;
inline bool gPrmTipDedCom = false;
inline bool gPrmTipCobAdv = false;
inline QString gPrmDesSenCtr;  // password
inline QString gPrmDesSenAnu;  // password
inline QString gDiretorioAtualizacao;  // PRM_DES_DIR_ATU
inline int gCrsIsnAdm = 0;
inline int gCrsIsnLoc = 0;
inline int gCrsIsnVen = 0;
inline int gCrsIsnVis = 0;
inline int gCrsIsnJur = 0;
inline int gCrsIsnCpmf = 0;
inline int gCrsIsnTxcob = 0;
inline int gCrsIsnDoc = 0;
inline bool gJurosContrato = false;  // PRM_TIP_JUR_CTR
inline bool gMultaContrato = false;  // PRM_TIP_MUL_CTR
inline Currency gTaxaJuros;  // PRM_VAL_JUR
inline Currency gTaxaMulta;  // PRM_VAL_MUL
// PRM_TIP_REP_JUR and PRM_TIP_REP_MUL are bit sets: bit 0 (value 1) to bit 3 (value 8).
inline bool gPrmTipRepJur1 = false;
inline bool gPrmTipRepJur2 = false;
inline bool gPrmTipRepJur3 = false;
inline bool gPrmTipRepJur4 = false;
inline bool gPrmTipRepMul1 = false;
inline bool gPrmTipRepMul2 = false;
inline bool gPrmTipRepMul3 = false;
inline bool gPrmTipRepMul4 = false;
inline bool gPrmTipSinBca = false;
inline bool gGeraNumeroAutomatico = false;  // PRM_TIP_GER_NUM_AUT
inline int gNumeroAtualCta = 0;  // PRM_NUM_ATU_CTA
inline int gNumeroAtualCon = 0;  // PRM_NUM_ATU_CON
inline int gPrmNumAtuVen = 0;
inline QString gMascaraCodigoCta;  // PRM_DES_MAS_ADM
inline QString gMascaraCodigoCon;  // PRM_DES_MAS_ALU
inline QString gPrmDesMasVen;
inline int gIndIsnIptu = 0;
inline int gTplIsnIptu = 0;
inline int gTplIsnRenSeg = 0;
inline int gTplIsnSegAnual = 0;
inline int gPesIsnIptu = 0;
inline int gAgeIsn = 0;
inline QString gPrmNumConvIptu;
inline QString gPrmNomEmp;
inline QString gMailEmpresa;  // PRM_DES_CTA_MAIL
inline QString gContaMailEnvio;  // PRM_DES_CTA_MAIL again: the login of the sending account
inline QString gPrmCodFun;
inline QString gPrmDesCre;
inline int gPrmNumCtrPgs = 0;
inline bool gPrmTipCarVencRep = false;
inline int gPrmTipComDebCred = 0;
inline bool gPrmTipTaxHon = false;
inline Currency gPrmValTaxHon;
inline bool gPrmTipParMaiusc = false;
inline bool gPrmTipGerAutProc = false;
inline int gPrmNumDiaGerProc = 0;
inline QDateTime gPrmDatUltGerProc;
inline Currency gPrmValTaxSegRes;
inline Currency gPrmValTaxSegCom;
inline Currency gPrmValTaxIof;
inline bool gPrmTipCalValSeg = false;
inline bool gPrmTipIncEncCntPimp = true;  // on before the first load
inline QString gPrmDesIniAutGui;
inline bool gPrmTipLancProp = false;
inline bool gPrmTipBloqDebAntParc = false;
inline bool gPrmTipSalImoPc = false;
inline int gPrmNumComLeit = 0;
inline int gPrmNumVelLeit = 0;
inline int gPrmNumDtbitLeit = 0;
inline int gPrmNumSpbitLeit = 0;
inline int gPrmNumParLeit = 0;
inline bool gFimContratoPelasParcelas = false;  // PRM_TIP_FIM_CTR
inline bool gPrmTipCalCreReemb = false;
inline bool gPrmTipPagComPc = false;
inline bool gPrmTipComPagCarProp = false;
inline bool gPrmTipArvComp = false;
inline bool gPrmTipVisImo = false;
inline bool gUsaCodigoEspecialImovel = false;  // PRM_TIP_COD_IMO
inline bool gPrmTipTamLog = false;
inline QString gSenhaMailEnvio;  // PRM_DES_SEN_MAIL, password
inline QString gServidorMailEnvio;  // PRM_DES_SRV_MSG_ENV
inline QString gPrmDesHstFtp;
inline QString gPrmDesIdFtp;
inline QString gPrmDesSenFtp;  // password
inline QString gPrmDesDirBdwFtp;
inline QString gPrmDesDirImgFtp;
inline int gPrmQtdHrsDevChv = 0;
inline int gPrmTipDescCtr = 0;
inline int gPrmCodReemb = 0;
inline Currency gPrmValPtoInd;
inline Currency gPrmValIndCtrAdm;
inline Currency gPrmValIndCtrAdmVen;
inline Currency gPrmValIndCtrLoc;
inline Currency gPrmValIndCtrVen;
inline int gPrmQtdPtoIndCtrAdm = 0;
inline int gPrmQtdPtoIndCtrAdmVen = 0;
inline int gPrmQtdPtoIndCtrLoc = 0;
inline int gPrmQtdPtoIndCtrVen = 0;

// TAB_PR2
inline QString gPr2DesProxy;
inline int gPortaProxy = 0;  // PR2_NUM_PORT_PROXY
inline int gPr2CodCaucao = 0;
inline bool gPr2TipIncPc = false;
inline bool gPr2TipCarVenPim = false;
inline bool gPr2TipIncCarVenBol = false;
inline bool gPr2TipCalIrrf = false;
inline bool gPr2TipTaxDocPc = false;
inline Currency gPr2ValTaxDocAdc;
inline bool gPr2TipReembIrrf = false;
inline bool gPr2TipUltDigUni = false;
inline bool gPr2TipRefAnt = false;
inline bool gPr2TipCritCodBco = false;
inline QString gPr2DesSerNf;
inline QString gPr2DesModNf;
inline QString gPr2DesNatNf;
inline QString gPr2DesTipRecNf;
inline Currency gPr2ValAliIss;
inline QString gPr2DesTxtSegFia;
inline Currency gPr2ValTaxEncSoc;
inline bool gPr2TipEncSocPesJur = false;
inline bool gPr2TipCrePropPesJur = false;
inline bool gPr2TipIncMsgMul = false;
inline bool gPr2TipIncMsgJur = false;
inline bool gPr2TipInsCtrBol = false;
inline bool gPr2TipCalComExtPrimParc = false;
inline int gPr2TipDescCom = 0;
inline QString gPr2DesDirVis;
inline int gPr2DiaMaxRefAnt = 0;
inline int gPr2TipAtuDadImb = 0;
inline int gPr2TipTotCntDoc = 0;
inline QString gPr2DesDirBkp;
inline QString gPr2DesSenBd;  // password
inline int gPr2TipIncDatCtrPc = 0;
inline int gPr2TipCalCpmfDebPro = 0;
inline QString gPr2DesTxtRecCob;
inline bool gPr2TipCobMulRes = false;
inline bool gPr2TipMsgCadFer = false;
inline QString gPr2DesDirDow;
inline QString gPr2DesSenFtpAtu;  // password
inline QDateTime gPr2DatUltAtuVer;
inline bool gPr2TipBaiParcAtu = false;
inline bool gPr2TipBolCexSin = false;
inline bool gPr2TipChqCan = false;
inline QString gPr2DesHstFtpBf;
inline QString gPr2DesIdFtpBf;
inline QString gPr2DesSenFtpBf;  // password
inline QString gPr2DesDirBdwFtpBf;
inline QString gPr2DesDirImgFtpBf;
inline QString gPr2DesProxyBf;
inline int gPr2NumPortProxyBf = 0;
inline QString gPr2DesPortImpMat;
inline bool gPr2TipExibFilCar = false;
inline bool gPr2TipPagMenor = false;
inline bool gPr2TipRepPcBloq = false;
inline bool gPr2TipPagMaior = false;
inline bool gPr2TipComExtIss = false;
inline bool gPr2TipCreIrrfPropPj = false;
inline Currency gPr2ValTaxIrrfPropPj;
inline Currency gPr2ValPisoCrePropPj;
inline bool gPr2TipCamposEspRemUni = false;
inline bool gPr2TipIncRepLegalPj = false;
inline bool gPr2TipRegIrrfCaixa = false;
inline bool gPr2TipConsAlugGarLanc = false;
inline int gPr2CodFinRes = 0;
inline int gPr2CodFinCom = 0;
inline int gPr2CodFinNaoRes = 0;
inline int gPr2CodCond = 0;
inline int gPr2CodEnergia = 0;
inline int gPr2CodDescAluConc = 0;
inline int gPr2CodAluComp = 0;
inline bool gPr2TipPermFotosGrandes = false;
inline bool gPr2TipIncHistExtCrs = false;
inline bool gPr2TipObrMailCadPes = false;
inline bool gPr2TipRegChqProp = false;
inline bool gPr2TipIncCtaBol = false;
inline bool gPr2TipIndRspAnuEmImo = false;
inline bool gPr2TipSolMotSusImo = false;
inline bool gPr2TipEfeDebPropCtasPag = false;
inline bool gPr2TipRepDesPagCar = false;
inline bool gPr2TipIncHisCtaOriEmPc = false;
inline bool gPr2TipSolMotBlqPc = false;
inline bool gPr2TipExibCpfPropPc = false;
inline bool gPr2TipAntMesanoNf = false;
inline bool gPr2TipDigDatNf = false;
inline bool gPr2TipDigDatChq = false;
inline int gPr2CodModPcSite = 0;
inline int gPr2CodModPcImpTerc = 0;
inline bool gPr2TipDatCotInd = false;
inline QString gPr2NumCnae;
inline QString gPr2NumEcf;
inline QString gPr2DesCodSpc;
inline QString gPr2DesCodSerasa;
inline bool gPr2TipMulIrrfDimob = false;

// TAB_PR3
inline int gPr3CodDscQtoZap = 0;
inline int gPr3CodDscSuiteZap = 0;
inline QString gPr3CodCliZap;
inline QString gPr3DesArqXmlZap;
inline QString gPr3DesHostFtpZap;
inline QString gPr3DesLoginFtpZap;
inline QString gPr3DesSenFtpZap;  // password
inline QString gPr3DesLinkVerFotos;
inline int gPr3CodCompIrrf = 0;
inline int gPr3CodDevTxAdm = 0;
inline int gPr3CodDifTxAdm = 0;
inline bool gPr3TipDescPagDimobIrrf = false;
inline QString gPr3CodSuc;
inline QString gPr3CodCor;
inline QString gPr3CodCol;
inline QString gPr3DesTxtPc;
inline QString gPr3DesSerRps;
inline bool gPr3TipLocEspImoIdeal = false;
inline bool gPr3TipSimplesNacional = false;
inline bool gPr3TipIncCultural = false;
inline QString gPr3DesDirModRps;
inline QString gPr3DesDirLtrNenv;
inline QString gPr3DesDirLtrEnv;
inline QString gPr3DesTxtSrvNfe;
inline Currency gPr3ValAliqPisNfe;
inline Currency gPr3ValAliqCofinsNfe;
inline Currency gPr3ValAliqCsllNfe;
inline QString gPr3DesDirZap;
inline QString gPr3CodItemListaServ;
inline QString gPr3CodTribMun;
inline bool gPr3TipIncNumPcTxtNfse = false;
inline bool gPr3TipIncFonMailNfse = false;
inline QString gPr3DesDiasRenovAuto;
inline int gPr3CodDescQtoAgeIma = 0;
inline int gPr3CodDescSteAgeIma = 0;
inline int gPr3CodDescWcAgeIma = 0;
inline int gPr3CodDescVagasGarAgeIma = 0;
inline int gPr3CodDescValCondAgeIma = 0;
inline QString gPr3DesNumCtrDn;
inline int gPr3CodDscQto = 0;
inline int gPr3CodDscSte = 0;
inline int gPr3CodDscVaga = 0;
inline int gPr3CodDscIdade = 0;
inline int gPr3CodDscUniPorAndar = 0;
inline int gPr3CodDscAndares = 0;
inline int gPr3CodDscElev = 0;
inline int gPr3CodDscWc = 0;
inline QString gPr3DesDirModXmlLg;
inline QString gPr3DesHostFtpLg;
inline QString gPr3DesSenhaFtpLg;  // password
inline QString gPr3DesLoginFtpLg;
inline QString gPr3DesDirWebDadosLg;
inline QString gPr3DesDirDocsArq;
inline bool gUsaMailGapps = false;  // PR3_TIP_MAIL_GAPPS
inline int gPr3NumPortGapps = 0;
inline bool gPr3TipCalIofSobValSeg = false;
inline bool gPr3TipOrdEndPcMod3 = false;
inline bool gPr3TipRegQuitCrsPc = false;
inline bool gPr3TipObrConReaj = false;
inline Currency gPr3ValTaxAdmMulRes;
inline bool gPr3TipTaxLixoSeparadoCond = false;
inline Currency gPr3ValTetoInad;
inline int gPr3TipRatCdm = 0;
inline QDateTime gPr3DatIniDedComSobIrrf;
inline bool gPr3TipVerLancGarEnc = false;
inline bool gPr3TipIntVespran = false;
inline QString gPr3DesHostFtpOutros;
inline QString gPr3DesLoginFtpOutros;
inline QString gPr3DesSenFtpOutros;  // password
inline QString gPr3DesDirWebOutros;
inline QString gPr3DesDirWebFotosOutros;

// TAB_PR4
inline QString gCodigoEmpresaExportacao;  // PR4_COD_EMP_EXP
inline bool gPr4TipAreaCli = false;
inline bool gPr4TipCarDesPon = false;
inline bool gPr4TipDatPagUltPagMod3 = false;
inline bool gPr4TipInfChvImo = false;
inline int gPr4CodTplTarifaChq = 0;
inline int gPr4CodTplPreFunding = 0;
inline int gPr4CodTplDespJudi = 0;
inline int gPr4CodTplDespExtraJudi = 0;
inline int gPr4CodTplDespCartorio = 0;
inline int gPr4CodTplPublicidade = 0;
inline int gPr4CodTplRepMul = 0;
inline int gPr4CodTplDevComExtra = 0;
inline int gPr4TipPerRefBol = 0;
inline bool gPr4TipComCompDimobIrrf = false;
inline Currency gPr4ValBaseTed;
inline int gPr4TipModFtpOutros = 0;
inline QString gPr4DesLinkRec;
inline QString gPr4DesLinkPc;
inline QString gPr4DesLinkIr;
inline QString gPr4DesHostImovelweb;
inline QString gPr4DesLoginImovelweb;
inline QString gPr4DesSenImovelweb;  // password
inline QString gPr4DesArqImovelweb;
inline QString gPr4DesLinkFotosImovelweb;
inline QString gPr4DesDirImovelweb;
inline QString gPr4DesCodCentralImovelweb;
inline int gPr4CodDscDormImovelweb = 0;
inline int gPr4CodDscSteImovelweb = 0;
inline int gPr4CodDscCondImovelweb = 0;
inline int gPr4CodDscVagasImovelweb = 0;
inline QString gPr4DesHostVr;
inline QString gPr4DesLoginVr;
inline QString gPr4DesSenVr;  // password
inline QString gPr4DesArqVr;
inline QString gPr4DesLinkFotosVr;
inline QString gPr4DesDirVr;
inline int gPr4CodDscDormVr = 0;
inline int gPr4CodDscSteVr = 0;
inline int gPr4CodDscVagasVr = 0;
inline bool gPr4TipChqExtLocRecPag = false;
inline bool gPr4TipBolIndOutros = false;
inline bool gPr4TipLanCndVenReal = false;
inline bool gPr4TipUsaIdCadBco = false;
inline int gPr4CodTplArCond = 0;
inline int gPr4CodTplTxPub = 0;
inline bool gPr4TipGerCtaCau = false;
inline bool gPr4TipEditPesCtrAtivos = false;
inline bool gPr4TipEfeQuitRep = false;
inline bool gTrataAluguelTemporada = false;  // PR4_TIP_TRATA_ALUG_TEMP
inline bool gPr4TipVencRealViaSac = false;
inline bool gPr4TipTaxRepInd = false;
inline bool gPr4TipImpRecVarProp = false;
inline int gPr4CodTplCagece = 0;
inline int gPr4CodTplEstac = 0;
inline int gPr4CodTplImpfed = 0;
inline int gPr4CodTplAdesao = 0;
inline bool gPr4TipBdMysql = false;
inline QString gHostMysqlWeb;  // PR4_DES_HOST_MYSQL
inline QString gLoginMysqlWeb;  // PR4_DES_LOGIN_MYSQL
inline QString gSenhaMysqlWeb;  // PR4_DES_SEN_MYSQL, password
inline int gPr4DiaNaoResc = 0;
inline bool gPr4TipCtrOriPc = false;
inline bool gPr4TipDiaRefPgtoCnd = false;
inline bool gPr4TipRetInqInad = false;
inline bool gPr4TipAreaM2Pcs = false;
inline bool gPr4TipPcSenStl = false;
inline bool gPr4TipAcuPcSite = false;
inline bool gPr4TipCpfCnpjDup = false;
inline bool gPr4TipUsaPerRepIrrf = false;
inline bool gPr4TipObrCrsFin = false;
inline bool gPr4TipExibTxComPc = false;

// TAB_PR5. The two logo values hold the full file name found at load time, or "" when the
// folder has no such file.
inline QString gPr5DesArqLogoPeq;
inline QString gPr5DesArqLogoMed;
inline bool gPr5TipEndFilPc = false;
inline int gPr5CodDscQtoPovo = 0;
inline int gPr5CodDscSuitePovo = 0;
inline QString gPr5DesArqPovo;
inline QString gPr5DesHostPovo;
inline QString gPr5DesLoginPovo;
inline QString gPr5DesSenPovo;  // password
inline QString gPr5DesLinkFotosPovo;
inline QString gPr5DesPastaPovo;
inline bool gPr5TipIncSigFil = false;
inline bool gPr5TipIncHistCtaLpg = false;
inline bool gPr5TipUsaTimComp = false;
inline Currency gPr5ValBaseEncSociais;
inline bool gPr5TipResDtPas = false;
inline bool gPr5TipMultiFotos = false;
inline bool gPr5TipBakAut = false;
inline QDateTime gPr5DatUltBak;
inline int gPr5QtdHorasBak = 0;
inline QString gPr5DesDirBak;
inline QString gPr5DesSenBak;  // password
inline QString gPr5DesHost1line;
inline QString gPr5DesUsu1line;
inline QString gPr5DesSen1line;  // password
inline QString gPr5DesDirXml1line;
inline QString gPr5DesDirImg1line;
inline bool gPr5TipGarRegCx = false;
inline bool gPr5TipVerPesOim = false;
inline QString gPr5DesHostFacil;
inline QString gPr5DesUsuFacil;
inline QString gPr5DesSenFacil;  // password
inline QString gPr5DesDirXmlFacil;
inline QString gPr5CodCliFacil;
inline bool gPr5TipSomaDorm = false;
inline bool gPr5TipIptuVr = false;
inline bool gPr5TipSomaDormZap = false;
inline bool gPr5TipSedeGerPcs = false;
inline bool gPr5TipDescEnc = false;
inline bool gPr5TipOrdImoSeqPc = false;
inline bool gPr5TipComDebImoDes = false;
inline bool gPr5TipAltPcBlq = false;
inline bool gPr5TipFilLauVis = false;
inline bool gPr5TipHisCtaCdm = false;
inline bool gPr5TipExibParPgto = false;

// Values that no column gives, set by every load: two switches of the account engine (the
// one read when owner statements are valued and the one read when instalment plans are
// made) go off, and the second flag of PR5_TIP_RES_DT_PAS goes on.
inline bool gChavePrestacaoContas = false;
inline bool gChavePlanoParcelas = false;
inline bool gPr5TipResDtPasLiberada = false;

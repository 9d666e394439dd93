-- Customer database: the tables of people, addresses, registries, users,
-- properties, contracts, administration contracts, legal collection, accounts,
-- result centres, indices, the event log and the synchroniser settings.
--
-- Portable DDL: the loader maps DATETIME, TEXT, BLOB and FLOAT to each backend.
-- Every table has the key <prefix>_ISN; new keys are MAX + 1, read by the
-- program just before the insert (no identity columns, no sequences).
-- Columns are nullable: readers take a null text as empty and a null number
-- or date as 0. No foreign-key constraints: a foreign key carries the name of
-- the other table's key, with a role suffix where one table is named twice.
-- The system parameters (TAB_PRM to TAB_PR5) live in their own file.

-- ==========================================================================
-- Addresses: countries, states, localities, districts, streets and postal-code ranges
-- ==========================================================================
CREATE TABLE TAB_PAI (
    PAI_ISN INTEGER NOT NULL,
    PAI_NOM VARCHAR(60),
    PAI_SIG VARCHAR(5),
    PAI_DES VARCHAR(60),
    PRIMARY KEY (PAI_ISN)
);

CREATE TABLE TAB_EST (
    EST_ISN INTEGER NOT NULL,
    EST_NOM VARCHAR(60),
    PAI_ISN INTEGER,
    EST_SIG VARCHAR(2),
    PRIMARY KEY (EST_ISN)
);

CREATE TABLE TAB_TLC (
    TLC_ISN INTEGER NOT NULL,
    TLC_DES VARCHAR(60),
    PRIMARY KEY (TLC_ISN)
);

CREATE TABLE TAB_LOC (
    LOC_ISN          INTEGER NOT NULL,
    LOC_NOM          VARCHAR(64),
    EST_ISN          INTEGER,
    TLC_ISN          INTEGER,
    LOC_NUM_CEP      INTEGER,
    LOC_TIP_CEP      SMALLINT,
    LOC_ISN_DIS      INTEGER,
    LOC_COD_MUN_IBGE INTEGER,
    PRIMARY KEY (LOC_ISN)
);

CREATE TABLE TAB_BAI (
    BAI_ISN     INTEGER NOT NULL,
    BAI_NOM_ABR VARCHAR(30),
    BAI_NOM_EXT VARCHAR(60),
    LOC_ISN     INTEGER,
    PRIMARY KEY (BAI_ISN)
);

CREATE TABLE TAB_LOG (
    LOG_ISN     INTEGER NOT NULL,
    LOG_DES     VARCHAR(60),
    LOG_DES_TIP VARCHAR(10),
    LOC_ISN     INTEGER,
    LOG_ISN_UNI INTEGER,
    PRIMARY KEY (LOG_ISN)
);

CREATE TABLE TAB_CEP (
    CEP_ISN     INTEGER NOT NULL,
    LOG_ISN     INTEGER,
    CEP_NUM     INTEGER,
    CEP_NUM_INI INTEGER,
    CEP_NUM_FIM INTEGER,
    CEP_DES_LAD VARCHAR(1),
    BAI_ISN_INI INTEGER,
    BAI_ISN_FIM INTEGER,
    PRIMARY KEY (CEP_ISN)
);

-- Sectors (zones) of the city and the districts in each
CREATE TABLE TAB_SEC (
    SEC_ISN INTEGER NOT NULL,
    SEC_DES VARCHAR(60),
    PRIMARY KEY (SEC_ISN)
);

CREATE TABLE TAB_BSC (
    BSC_ISN INTEGER NOT NULL,
    SEC_ISN INTEGER,
    BAI_ISN INTEGER,
    PRIMARY KEY (BSC_ISN)
);

-- ==========================================================================
-- General registries
-- ==========================================================================

-- Yes/no list used by the registry lookups
CREATE TABLE TAB_ASN (
    ASN_ISN INTEGER NOT NULL,
    ASN_DES VARCHAR(10),
    PRIMARY KEY (ASN_ISN)
);

-- Branches of the agency (branch 0, the head office, has no row)
CREATE TABLE TAB_FIL (
    FIL_ISN      INTEGER NOT NULL,
    FIL_NOM      VARCHAR(60),
    FIL_DES_SIG  VARCHAR(10),
    FIL_DES_MAIL VARCHAR(80),
    PRIMARY KEY (FIL_ISN)
);

CREATE TABLE TAB_BCO (
    BCO_ISN              INTEGER NOT NULL,
    BCO_NUM              INTEGER,
    BCO_NOM              VARCHAR(25),
    BCO_NUM_ATU          VARCHAR(20),
    BCO_NUM_INI          VARCHAR(20),
    BCO_NUM_FIM          VARCHAR(20),
    BCO_COD_NN           INTEGER,
    BCO_NOM_CED          VARCHAR(60),
    BCO_DES_COD_CED      VARCHAR(30),
    BCO_DES_CPF_CNPJ_CED VARCHAR(14),
    BCO_DES_END_CED      VARCHAR(255),
    BCO_NUM_CONV         VARCHAR(10),
    BCO_NUM_CAR          VARCHAR(10),
    BCO_DES_VAR_CTR      VARCHAR(10),
    BCO_DES_ESP          VARCHAR(10),
    BCO_DES_ACEITE       VARCHAR(3),
    BCO_DES_USO_BCO      VARCHAR(10),
    BCO_DES_MOD          VARCHAR(10),
    BCO_TIP_COB_REG      SMALLINT,
    BCO_TIP_COB_SINCO    SMALLINT,
    BCO_TIP_DVNS         SMALLINT,
    BCO_TIP_IMP          SMALLINT,
    BCO_TIP_NUM          SMALLINT,
    BCO_TIP_PRE_IMP      SMALLINT,
    BCO_VAL_COB          NUMERIC(19,4),
    BCO_VAL_DEP          NUMERIC(19,4),
    BCO_VAL_DOC          NUMERIC(19,4),
    BCO_VAL_DOC_INT      NUMERIC(19,4),
    BCO_NUM_CONV_DOC     VARCHAR(10),
    AGE_ISN_DOC          INTEGER,
    BCO_NUM_CC_DOC       VARCHAR(10),
    BCO_NUM_DV_DOC       VARCHAR(1),
    BCO_DES_TIT_VIA_SAC  VARCHAR(100),
    BCO_DES_LIN1_VIA_SAC VARCHAR(100),
    BCO_DES_LIN2_VIA_SAC VARCHAR(100),
    BCO_NUM_SEQ_ATU_ARQ  INTEGER,
    BCO_QTD_DIAS         INTEGER,
    BCO_QTD_DIAS_PROT    INTEGER,
    BCO_NUM_INSC         VARCHAR(20),
    BCO_COD_COMP         VARCHAR(20),
    BCO_NUM_LARG_COD_BAR SMALLINT,
    BCO_COD_COR          INTEGER,
    BCO_COD_AGE_COR      INTEGER,
    BCO_DES_CTA_BCO_COR  VARCHAR(20),
    BCO_NUM_CAR_BCO_COR  INTEGER,
    PRIMARY KEY (BCO_ISN)
);

CREATE TABLE TAB_AGE (
    AGE_ISN          INTEGER NOT NULL,
    BCO_ISN          INTEGER,
    AGE_NUM          INTEGER,
    AGE_NUM_DV       VARCHAR(2),
    AGE_COD_CAM_COMP VARCHAR(3),
    AGE_COD_CGC      VARCHAR(14),
    AGE_NOM          VARCHAR(60),
    AGE_DES_END      VARCHAR(100),
    PRIMARY KEY (AGE_ISN)
);

-- Purposes of properties and contracts (residential, commercial ...)
CREATE TABLE TAB_FIN (
    FIN_ISN INTEGER NOT NULL,
    FIN_DES VARCHAR(60),
    PRIMARY KEY (FIN_ISN)
);

-- Situations of a property's keys
CREATE TABLE TAB_STC (
    STC_ISN INTEGER NOT NULL,
    STC_DES VARCHAR(60),
    PRIMARY KEY (STC_ISN)
);

-- Ways of paying owners their transfers
CREATE TABLE TAB_TRE (
    TRE_ISN INTEGER NOT NULL,
    TRE_DES VARCHAR(60),
    PRIMARY KEY (TRE_ISN)
);

-- Holidays (one row per date)
CREATE TABLE TAB_FER (
    FER_ISN INTEGER NOT NULL,
    FER_DAT DATETIME,
    FER_DES VARCHAR(60),
    PRIMARY KEY (FER_ISN)
);

-- ==========================================================================
-- People and their details
-- ==========================================================================
CREATE TABLE TAB_PES (
    PES_ISN            INTEGER NOT NULL,
    PES_NOM            VARCHAR(60),
    PES_TIP_COD        SMALLINT,
    PES_NUM_CPF_CGC    VARCHAR(18),
    PES_DES_LOG        VARCHAR(60),
    PES_NUM_END        VARCHAR(10),
    PES_DES_COM        VARCHAR(30),
    PES_DES_BAI        VARCHAR(30),
    PES_NUM_CEP        INTEGER,
    PES_COD_LOC        INTEGER,
    PES_COD_LOG        INTEGER,
    PES_COD_BAI        INTEGER,
    PES_NUM_FON        VARCHAR(11),
    PES_NUM_FON_2      VARCHAR(11),
    PES_NUM_FON_3      VARCHAR(11),
    PES_NUM_CEL        VARCHAR(11),
    PES_NUM_CEL_2      VARCHAR(11),
    PES_NUM_FAX        VARCHAR(11),
    PES_DES_NOM_FON_1  VARCHAR(30),
    PES_DES_NOM_FON_2  VARCHAR(30),
    PES_DES_NOM_FON_3  VARCHAR(30),
    PES_DES_NOM_CEL_1  VARCHAR(30),
    PES_DES_NOM_CEL_2  VARCHAR(30),
    PES_TIP_FON_1      VARCHAR(1),
    PES_TIP_FON_2      VARCHAR(1),
    PES_TIP_FON_3      VARCHAR(1),
    PES_TIP_CEL_1      VARCHAR(1),
    PES_TIP_CEL_2      VARCHAR(1),
    PES_DES_MAIL       VARCHAR(80),
    PES_DES_OBS        TEXT,
    PES_STA            SMALLINT,
    PES_TIP_ENV_EMAIL  SMALLINT,
    PES_TIP_ENV_POSTAL SMALLINT,
    PES_TIP_NEG_SPC    SMALLINT,
    PES_TIP_NEG_SRS    SMALLINT,
    ATC_ISN            INTEGER,
    PRIMARY KEY (PES_ISN)
);

-- Natural-person details, one row per natural person
CREATE TABLE TAB_PEF (
    PEF_ISN         INTEGER NOT NULL,
    PES_ISN         INTEGER,
    PEF_NUM_IDEN    VARCHAR(13),
    PEF_NOM_OEM     VARCHAR(13),
    PEF_DAT_EMI_RG  DATETIME,
    PEF_DAT_NASC    DATETIME,
    PEF_TIP_SEX     SMALLINT,
    ECV_ISN         INTEGER,
    PRF_ISN         INTEGER,
    PAI_ISN         INTEGER,
    LOC_ISN_NAS     INTEGER,
    FXR_ISN         INTEGER,
    FNE_ISN         INTEGER,
    PEF_NOM_PAI     VARCHAR(60),
    PEF_NOM_MAE     VARCHAR(60),
    PEF_NOM_EMP     VARCHAR(60),
    PEF_DAT_INI_EMP DATETIME,
    PEF_NUM_FON_EMP VARCHAR(11),
    PEF_NUM_RAM_EMP VARCHAR(6),
    PEF_NUM_FAX_EMP VARCHAR(11),
    PEF_DES_LOG_EMP VARCHAR(60),
    PEF_NUM_END_EMP VARCHAR(10),
    PEF_DES_COM_EMP VARCHAR(30),
    PEF_DES_BAI_EMP VARCHAR(30),
    PEF_NUM_CEP_EMP INTEGER,
    PEF_COD_LOC_EMP INTEGER,
    PEF_COD_LOG_EMP INTEGER,
    PEF_COD_BAI_EMP INTEGER,
    PEF_TIP_ESP     SMALLINT,
    PES_ISN_INV     INTEGER,
    PES_ISN_PROC    INTEGER,
    PEF_DES_SOC_ALV VARCHAR(60),
    PEF_OBS         TEXT,
    PRIMARY KEY (PEF_ISN)
);

-- Legal-person details, one row per legal person
CREATE TABLE TAB_PEJ (
    PEJ_ISN          INTEGER NOT NULL,
    PES_ISN          INTEGER,
    PEJ_NOM_FAN      VARCHAR(60),
    PEJ_NUM_CGF      VARCHAR(11),
    PEJ_NUM_INSC_MUN VARCHAR(20),
    PEJ_DAT_FUN      DATETIME,
    PEJ_DES_REG_JUN  VARCHAR(30),
    PEJ_DAT_REG_JUN  DATETIME,
    PEJ_DES_CART     VARCHAR(60),
    PEJ_DES_CONT     VARCHAR(60),
    PEJ_DES_REG_ESP  VARCHAR(60),
    PEJ_VAL_CAP      NUMERIC(19,4),
    PEJ_VAL_CAP_GIR  NUMERIC(19,4),
    PEJ_VAL_FAT_MEN  NUMERIC(19,4),
    PEJ_NOM_DIR1     VARCHAR(60),
    PEJ_TIP_DIR1     SMALLINT,
    PEJ_NOM_DIR2     VARCHAR(60),
    PEJ_TIP_DIR2     SMALLINT,
    PEJ_NOM_DIR3     VARCHAR(60),
    PEJ_TIP_DIR3     SMALLINT,
    PEJ_NOM_DIR4     VARCHAR(60),
    PEJ_TIP_DIR4     SMALLINT,
    PEJ_NOM_CONT     VARCHAR(60),
    PEJ_NUM_FON_CONT VARCHAR(11),
    PEJ_NUM_RAM_CONT VARCHAR(6),
    PEJ_NUM_FON_LOC  VARCHAR(11),
    PEJ_NUM_RAM      VARCHAR(6),
    PEJ_NOM_REP      VARCHAR(60),
    PEJ_NUM_FON_REP  VARCHAR(11),
    PEJ_NOM_LOG_REP  VARCHAR(60),
    PEJ_NUM_END_REP  VARCHAR(10),
    PEJ_DES_COM_REP  VARCHAR(30),
    PEJ_DES_BAI_REP  VARCHAR(30),
    PEJ_NUM_CEP_REP  INTEGER,
    PEJ_COD_LOC_REP  INTEGER,
    PEJ_COD_LOG_REP  INTEGER,
    PEJ_COD_BAI_REP  INTEGER,
    LOC_ISN          INTEGER,
    PEJ_OBS          TEXT,
    PRIMARY KEY (PEJ_ISN)
);

-- Legal representatives of a legal person
CREATE TABLE TAB_RPJ (
    RPJ_ISN INTEGER NOT NULL,
    PEJ_ISN INTEGER,
    PES_ISN INTEGER,
    PRIMARY KEY (RPJ_ISN)
);

-- Spouse of a natural person
CREATE TABLE TAB_CJG (
    CJG_ISN         INTEGER NOT NULL,
    PEF_ISN         INTEGER,
    CJG_NOM         VARCHAR(60),
    CJG_NUM_CPF     VARCHAR(14),
    CJG_NUM_IDEN    VARCHAR(13),
    CJG_NOM_OEM     VARCHAR(13),
    CJG_DAT_NAS     DATETIME,
    CJG_TIP_SEX     SMALLINT,
    CJG_NUM_FON     VARCHAR(11),
    CJG_NUM_RAM     VARCHAR(6),
    CJG_NOM_EMP     VARCHAR(60),
    CJG_DES_END_TRB VARCHAR(100),
    CJG_TIP         SMALLINT,
    ECV_ISN         INTEGER,
    PRF_ISN         INTEGER,
    PAI_ISN         INTEGER,
    FXR_ISN         INTEGER,
    LOC_ISN         INTEGER,
    PRIMARY KEY (CJG_ISN)
);

-- Owner details: a person is an owner when a row exists
CREATE TABLE TAB_PRO (
    PRO_ISN             INTEGER NOT NULL,
    PES_ISN             INTEGER,
    TRE_ISN             INTEGER,
    AGE_ISN             INTEGER,
    FIL_ISN             INTEGER,
    TPL_ISN             INTEGER,
    TPL_ISN_CONF_DOCS   INTEGER,
    PRO_NUM_CON         VARCHAR(15),
    PRO_COD_OPE         VARCHAR(5),
    PRO_NOM_CON         VARCHAR(64),
    PRO_NUM_FON_CON     VARCHAR(15),
    PRO_NOM_FAV         VARCHAR(64),
    PRO_COD_CPF_FAV     VARCHAR(14),
    PRO_TIP_GER_IRRF    SMALLINT,
    PRO_TIP_GER_ISS     SMALLINT,
    PRO_TIP_GER_NFSE    SMALLINT,
    PRO_TIP_GER_ENC_SOC SMALLINT,
    PRO_TIP_DOA         SMALLINT,
    PRO_VAL_DOA         NUMERIC(19,4),
    PRO_TIP_CONF_DOCS   SMALLINT,
    PRO_VAL_CONF_DOCS   NUMERIC(19,4),
    PRO_TIP_COB_CPMF    SMALLINT,
    PRO_TIP_COB_DEP     SMALLINT,
    PRO_TIP_COB_DOC     SMALLINT,
    PRO_TIP_CHQ_PORT    SMALLINT,
    PRO_TIP_CTA_POUP    SMALLINT,
    PRO_TIP_DIN         SMALLINT,
    PRO_TIP_LEAO        SMALLINT,
    PRO_TIP_PAG_ACC     SMALLINT,
    PRO_DES_MAIL_NFSE   VARCHAR(255),
    PRIMARY KEY (PRO_ISN)
);

-- Credit dossier of a tenant or guarantor, its status and its assets
CREATE TABLE TAB_TSC (
    TSC_ISN INTEGER NOT NULL,
    TSC_DES VARCHAR(60),
    PRIMARY KEY (TSC_ISN)
);

CREATE TABLE TAB_PEC (
    PEC_ISN         INTEGER NOT NULL,
    PES_ISN         INTEGER,
    PES_ISN_USU     INTEGER,
    TSC_ISN         INTEGER,
    PEC_DES_END_ANT VARCHAR(80),
    PEC_DAT_INI_MOR DATETIME,
    PEC_NOM_LOC     VARCHAR(60),
    PEC_DES_END_LOC VARCHAR(80),
    PEC_DES_BAN_COC VARCHAR(50),
    PEC_DES_BAN_CRE VARCHAR(50),
    PEC_DES_LOJ_CRE VARCHAR(50),
    PEC_DES_REF_PES VARCHAR(60),
    PEC_DAT_CONS    DATETIME,
    PEC_DES_SER     VARCHAR(100),
    PEC_DES_SPC     VARCHAR(100),
    PEC_DES_AAD     VARCHAR(100),
    PEC_DES_TELE    VARCHAR(100),
    PEC_OBS         VARCHAR(255),
    PRIMARY KEY (PEC_ISN)
);

CREATE TABLE TAB_PAT (
    PAT_ISN            INTEGER NOT NULL,
    PEC_ISN            INTEGER,
    PAT_TIP            SMALLINT,
    TIM_ISN            INTEGER,
    PAT_DES_VEI        VARCHAR(60),
    PAT_DES_MOD_VEI    VARCHAR(60),
    PAT_DES_PLA        VARCHAR(10),
    PAT_DAT_FAB        INTEGER,
    PAT_DES_NUM_CHASSI VARCHAR(30),
    PAT_VAL_VEI        NUMERIC(19,4),
    PAT_DES_END        VARCHAR(100),
    PAT_VAL_IMO        NUMERIC(19,4),
    PAT_COD_IMO        VARCHAR(30),
    PAT_NOM_CAR        VARCHAR(60),
    PRIMARY KEY (PAT_ISN)
);

-- Blocked CPF/CNPJ list (digits only)
CREATE TABLE TAB_CNP (
    CNP_ISN          INTEGER NOT NULL,
    CNP_NUM_CPF_CNPJ VARCHAR(14),
    PRIMARY KEY (CNP_ISN)
);

-- Credit-bureau marks of a person
CREATE TABLE TAB_NEG (
    NEG_ISN INTEGER NOT NULL,
    PES_ISN INTEGER,
    PRIMARY KEY (NEG_ISN)
);

-- Visitors (prospective clients)
CREATE TABLE TAB_CLP (
    CLP_ISN          INTEGER NOT NULL,
    CLP_NOM          VARCHAR(50),
    CLP_NUM_CPF      VARCHAR(30),
    CLP_NUM_IDEN     VARCHAR(30),
    CLP_NOM_OEM      VARCHAR(30),
    CLP_DAT          DATETIME,
    CLP_NUM_FON      VARCHAR(12),
    CLP_NUM_FON_002  VARCHAR(12),
    CLP_NUM_FON_003  VARCHAR(12),
    CLP_DES_END      VARCHAR(100),
    CLP_VAL          NUMERIC(19,4),
    CLP_QTD_ARE      INTEGER,
    CLP_TIP_PRE      SMALLINT,
    CLP_NOM_ARQ_FOTO VARCHAR(100),
    CLP_OBS          VARCHAR(200),
    MCO_ISN          INTEGER,
    JRN_ISN          INTEGER,
    PES_ISN          INTEGER,
    PES_ISN_IND      INTEGER,
    PRIMARY KEY (CLP_ISN)
);

-- Small registries of the people module
CREATE TABLE TAB_PRF (
    PRF_ISN INTEGER NOT NULL,
    PRF_NOM VARCHAR(60),
    PRIMARY KEY (PRF_ISN)
);

CREATE TABLE TAB_ECV (
    ECV_ISN INTEGER NOT NULL,
    ECV_NOM VARCHAR(30),
    ECV_TIP SMALLINT,
    PRIMARY KEY (ECV_ISN)
);

CREATE TABLE TAB_ATC (
    ATC_ISN          INTEGER NOT NULL,
    ATC_NOM          VARCHAR(50),
    ATC_ISN_SUP      INTEGER,
    ATC_TIP_SUB_TRIB SMALLINT,
    PRIMARY KEY (ATC_ISN)
);

CREATE TABLE TAB_MCO (
    MCO_ISN INTEGER NOT NULL,
    MCO_DES VARCHAR(60),
    MCO_TIP SMALLINT,
    PRIMARY KEY (MCO_ISN)
);

CREATE TABLE TAB_JRN (
    JRN_ISN INTEGER NOT NULL,
    JRN_NOM VARCHAR(60),
    PRIMARY KEY (JRN_ISN)
);

CREATE TABLE TAB_FXR (
    FXR_ISN INTEGER NOT NULL,
    FXR_NOM VARCHAR(60),
    PRIMARY KEY (FXR_ISN)
);

CREATE TABLE TAB_FNE (
    FNE_ISN INTEGER NOT NULL,
    FNE_DES VARCHAR(60),
    PRIMARY KEY (FNE_ISN)
);

-- Digitised documents and their types
CREATE TABLE TAB_TDD (
    TDD_ISN INTEGER NOT NULL,
    TDD_DES VARCHAR(60),
    PRIMARY KEY (TDD_ISN)
);

CREATE TABLE TAB_CDC (
    CDC_ISN      INTEGER NOT NULL,
    CDC_DES      VARCHAR(64),
    CDC_DAT_REG  DATETIME,
    CDC_DES_ARQ  VARCHAR(64),
    CDC_TIP_ARQ  SMALLINT,
    CDC_TIP_VINC SMALLINT,
    PES_ISN      INTEGER,
    IMO_ISN      INTEGER,
    CTA_ISN      INTEGER,
    CON_ISN      INTEGER,
    TDD_ISN      INTEGER,
    CDC_DAT_DOC  DATETIME,
    CDC_DES_OBS  VARCHAR(255),
    PRIMARY KEY (CDC_ISN)
);

-- E-mail models of the mail merge
CREATE TABLE TAB_MDE (
    MDE_ISN         INTEGER NOT NULL,
    MDE_NOM_MOD     VARCHAR(60),
    MDE_NOM_ARQ_MOD VARCHAR(100),
    MDE_DES_SUBJ    VARCHAR(100),
    MDE_TIP_ARQ     SMALLINT,
    PRIMARY KEY (MDE_ISN)
);

-- ==========================================================================
-- Users and rights
-- ==========================================================================
CREATE TABLE TAB_GRU (
    GRU_ISN INTEGER NOT NULL,
    GRU_DES VARCHAR(60),
    PRIMARY KEY (GRU_ISN)
);

CREATE TABLE TAB_USU (
    USU_ISN         INTEGER NOT NULL,
    PES_ISN         INTEGER,
    USU_NOM         VARCHAR(60),
    USU_NOM_SIS     VARCHAR(20),
    USU_SEN         VARCHAR(254),
    USU_TIP_USU_COB SMALLINT,
    USU_TIP_USU_ADV SMALLINT,
    USU_TIP_USU_DIR SMALLINT,
    USU_TIP_USU_SUP SMALLINT,
    USU_TIP_USU_COR SMALLINT,
    USU_TIP_USU_FUN SMALLINT,
    USU_TIP_USU_GER SMALLINT,
    USU_TIP_USU_GUI SMALLINT,
    USU_TIP_USU_SGU SMALLINT,
    USU_TIP_USU_VIS SMALLINT,
    USU_TIP_AUT_CCO SMALLINT,
    USU_TIP_AUT_DES SMALLINT,
    USU_TIP_AUT_EST SMALLINT,
    USU_TIP_AUT_PAG SMALLINT,
    USU_TIP_AUT_QTP SMALLINT,
    USU_TIP_AUT_TAX SMALLINT,
    USU_NOM_PALM    VARCHAR(64),
    USU_OBS         VARCHAR(50),
    GRU_ISN         INTEGER,
    PRIMARY KEY (USU_ISN)
);

CREATE TABLE TAB_FUN (
    FUN_ISN INTEGER NOT NULL,
    FUN_NOM VARCHAR(64),
    FUN_OBS VARCHAR(100),
    PRIMARY KEY (FUN_ISN)
);

CREATE TABLE TAB_USF (
    USF_ISN INTEGER NOT NULL,
    USU_ISN INTEGER,
    FUN_ISN INTEGER,
    PRIMARY KEY (USF_ISN)
);

CREATE TABLE TAB_FNG (
    FNG_ISN INTEGER NOT NULL,
    GRU_ISN INTEGER,
    FUN_ISN INTEGER,
    PRIMARY KEY (FNG_ISN)
);

-- ==========================================================================
-- Properties, their types, characteristics, keys, inspections and reservations
-- ==========================================================================
CREATE TABLE TAB_TVR (
    TVR_ISN         INTEGER NOT NULL,
    TVR_DES         VARCHAR(60),
    TVR_DES_VAL_TAG VARCHAR(60),
    PRIMARY KEY (TVR_ISN)
);

-- Type names of the dealer gateway and of the export files
CREATE TABLE TAB_TID (
    TID_ISN INTEGER NOT NULL,
    TID_DES VARCHAR(60),
    PRIMARY KEY (TID_ISN)
);

CREATE TABLE TAB_TOS (
    TOS_ISN INTEGER NOT NULL,
    TOS_DES VARCHAR(60),
    PRIMARY KEY (TOS_ISN)
);

CREATE TABLE TAB_TIM (
    TIM_ISN                    INTEGER NOT NULL,
    TIM_DES                    VARCHAR(60),
    TIM_DES_ABR                VARCHAR(10),
    TIM_DES_TIPO_IMOVELWEB     VARCHAR(60),
    TIM_DES_SUB_TIPO_IMOVELWEB VARCHAR(60),
    TIM_DES_CAT_IMOVELWEB      VARCHAR(60),
    TIM_DES_TIPO_FACIL         VARCHAR(60),
    TIM_ICO                    BLOB,
    TVR_ISN                    INTEGER,
    TID_ISN                    INTEGER,
    TOS_ISN                    INTEGER,
    PRIMARY KEY (TIM_ISN)
);

CREATE TABLE TAB_DSC (
    DSC_ISN               INTEGER NOT NULL,
    DSC_DES               VARCHAR(60),
    DSC_DES_ABR           VARCHAR(20),
    DSC_DES_TAG_XML_1LINE VARCHAR(60),
    DSC_DES_TAG_XML_DN    VARCHAR(60),
    DSC_COD_EXP_OUTROS    VARCHAR(20),
    DESC_DES_TAG_XML_FACIL VARCHAR(64),
    PRIMARY KEY (DSC_ISN)
);

CREATE TABLE TAB_CAR (
    CAR_ISN         INTEGER NOT NULL,
    TIM_ISN         INTEGER,
    DSC_ISN         INTEGER,
    CAR_ISN_PAI     INTEGER,
    CAR_TIP         SMALLINT,
    CAR_VAL_MIN     NUMERIC(19,4),
    CAR_VAL_MAX     NUMERIC(19,4),
    CAR_DES_MAS     VARCHAR(30),
    CAR_DES_UNI     VARCHAR(10),
    CAR_TIP_OBR_CAD SMALLINT,
    CAR_TIP_OBR_VIS SMALLINT,
    CAR_TIP_ANU_ALU SMALLINT,
    CAR_TIP_ANU_VEN SMALLINT,
    CAR_TIP_CMD     SMALLINT,
    CAR_TIP_NET     SMALLINT,
    CAR_TIP_DEF        SMALLINT,
    CAR_TIP_NET_PESQ   SMALLINT,
    CAR_TIP_NET_BAS    SMALLINT,
    CAR_TIP_NET_DET    SMALLINT,
    CAR_TIP_TRANS_PALM SMALLINT,
    PRIMARY KEY (CAR_ISN)
);

CREATE TABLE TAB_DCA (
    DCA_ISN INTEGER NOT NULL,
    CAR_ISN INTEGER,
    DCA_DES VARCHAR(60),
    PRIMARY KEY (DCA_ISN)
);

-- Highlight kinds of web publishing
CREATE TABLE TAB_DTE (
    DTE_ISN               INTEGER NOT NULL,
    DTE_DES               VARCHAR(60),
    DTE_TIP_EXIB_PRIM_PAG SMALLINT,
    PRIMARY KEY (DTE_ISN)
);

-- Reasons for suspending a property
CREATE TABLE TAB_MSI (
    MSI_ISN INTEGER NOT NULL,
    MSI_DES VARCHAR(60),
    PRIMARY KEY (MSI_ISN)
);

CREATE TABLE TAB_CDM (
    CDM_ISN          INTEGER NOT NULL,
    CDM_NOM          VARCHAR(60),
    CDM_NOM_SIND     VARCHAR(60),
    CDM_DES_FON_1    VARCHAR(15),
    PES_ISN          INTEGER,
    CDM_VAL          NUMERIC(19,4),
    CDM_NUM_DIA_VENC INTEGER,
    CDM_VAL_TAX_ADM  NUMERIC(19,4),
    CDM_VAL_TAX_LIXO NUMERIC(19,4),
    CDM_VAL_DES_PONT NUMERIC(19,4),
    PRIMARY KEY (CDM_ISN)
);

CREATE TABLE TAB_IMO (
    IMO_ISN               INTEGER NOT NULL,
    IMO_TIP               SMALLINT,
    IMO_STA               SMALLINT,
    IMO_TIP_SUS           SMALLINT,
    IMO_COD_ESP           VARCHAR(20),
    IMO_DES_LOG           VARCHAR(60),
    IMO_NUM_END           VARCHAR(10),
    IMO_DES_COM           VARCHAR(60),
    IMO_DES_BAI           VARCHAR(30),
    IMO_NUM_CEP           INTEGER,
    LOG_ISN               INTEGER,
    LOC_ISN               INTEGER,
    BAI_ISN               INTEGER,
    TIM_ISN               INTEGER,
    FIN_ISN               INTEGER,
    FIL_ISN               INTEGER,
    FIL_ISN_ADM           INTEGER,
    CDM_ISN               INTEGER,
    CTA_ISN               INTEGER,
    CON_ISN               INTEGER,
    DTE_ISN               INTEGER,
    IMO_VAL_ALU           NUMERIC(19,4),
    IMO_VAL_VEN           NUMERIC(19,4),
    IMO_VAL_ARE           NUMERIC(19,4),
    IMO_VAL_SEG           NUMERIC(19,4),
    IMO_VAL_PRIM_IPTU_INQ NUMERIC(19,4),
    IMO_VAL_CDM           NUMERIC(19,4),
    IMO_DES_INSC_IPTU     VARCHAR(30),
    IMO_DES_DVINSC_IPTU   VARCHAR(5),
    IMO_TIP_IPTU_PGTO     SMALLINT,
    IMO_TIP_LANC_ENC_DISP SMALLINT,
    IMO_DAT_LAN           DATETIME,
    IMO_DAT_ENT           DATETIME,
    IMO_DAT_RES           DATETIME,
    IMO_DAT_EXP           DATETIME,
    IMO_DAT_ULT_PAR       DATETIME,
    IMO_TIP_ANU_ALU       SMALLINT,
    IMO_TIP_ANU_VEN       SMALLINT,
    IMO_DAT_ANU_ALU       DATETIME,
    IMO_DAT_ANU_VEN       DATETIME,
    IMO_VAL_ANU_ALU       NUMERIC(19,4),
    IMO_VAL_ANU_VEN       NUMERIC(19,4),
    IMO_TIP_DEST          SMALLINT,
    IMO_NUM_SEQ_PC        INTEGER,
    IMO_OBS               TEXT,
    CLA_ISN               INTEGER,
    PES_ISN_PRO           INTEGER,
    PES_ISN_CAP           INTEGER,
    PES_ISN_GER           INTEGER,
    IMO_DES_EMP           VARCHAR(60),
    IMO_DAT_VEN_IPTU      DATETIME,
    IMO_TIP_IPTU_GAR      SMALLINT,
    IMO_TIP_IPTU_REP      SMALLINT,
    IMO_TIP_IPTU_PROP     SMALLINT,
    IMO_TIP_IPTU_INQ      SMALLINT,
    IMO_TIP_CDM_CONT_ADM  SMALLINT,
    IMO_TIP_CDM_PAGO_ADM  SMALLINT,
    IMO_TIP_CDM_PC_PROP   SMALLINT,
    IMO_NUM_DIA_VENC_CDM  INTEGER,
    IMO_TIP_DEST_PRIM_PAG SMALLINT,
    IMO_TIP_DEST_ZAP      SMALLINT,
    IMO_TIP_DEST_POVO     SMALLINT,
    IMO_TIP_DEST_VREAL    SMALLINT,
    IMO_TIP_IMOVELWEB     SMALLINT,
    IMO_TIP_VIVA_REAL     SMALLINT,
    IMO_TIP_ZAP           SMALLINT,
    IMO_TIP_ANU_POVO      SMALLINT,
    IMO_DES_ANU           TEXT,
    IMO_DES_VIZ           TEXT,
    IMO_TIP_DEST_PRIM_PAG_BFA SMALLINT,
    IMO_DES_TXT_DEST      VARCHAR(255),
    IMO_DES_TXT_DEST_2    VARCHAR(255),
    IMO_TIP_USAR_TXT_DET  SMALLINT,
    IMO_DES_TXT_DET       TEXT,
    IMO_DES_TXT_DET_2     TEXT,
    IMO_DES_LOG_DIR_1     VARCHAR(60),
    IMO_DES_LOG_DIR_2     VARCHAR(60),
    IMO_DES_LOG_ESQ_1     VARCHAR(60),
    IMO_DES_LOG_ESQ_2     VARCHAR(60),
    IMO_DES_LOG_TRAS      VARCHAR(60),
    IMO_DES_REF_1         VARCHAR(100),
    IMO_DES_REF_2         VARCHAR(100),
    PRIMARY KEY (IMO_ISN)
);

-- A development's entry: the development property (IMO_TIP = 1) its units refer to
-- through their CLA_ISN.
CREATE TABLE TAB_CLA (
    CLA_ISN INTEGER NOT NULL,
    IMO_ISN INTEGER,
    CLA_DES VARCHAR(60),
    PRIMARY KEY (CLA_ISN)
);

-- Occurrence types and the occurrences registered on a property.
CREATE TABLE TAB_TOI (
    TOI_ISN INTEGER NOT NULL,
    TOI_DES VARCHAR(60),
    PRIMARY KEY (TOI_ISN)
);

CREATE TABLE TAB_OIM (
    OIM_ISN         INTEGER NOT NULL,
    IMO_ISN         INTEGER,
    OIM_DAT         DATETIME,
    PES_ISN         INTEGER,
    PES_ISN_RESP    INTEGER,
    OIM_DES_001     VARCHAR(255),
    OIM_DES_002     VARCHAR(255),
    OIM_STA         SMALLINT,
    OIM_TIP         SMALLINT,
    OIM_DES_PAR_001 VARCHAR(255),
    OIM_DES_PAR_002 VARCHAR(255),
    OIM_TIP_CNF     SMALLINT,
    OIM_DAT_CANC    DATETIME,
    TOI_ISN         INTEGER,
    PRIMARY KEY (OIM_ISN)
);

CREATE TABLE TAB_IMC (
    IMC_ISN         INTEGER NOT NULL,
    IMO_ISN         INTEGER,
    CAR_ISN         INTEGER,
    DCA_ISN         INTEGER,
    IMC_TIP_CON     SMALLINT,
    IMC_QTD         INTEGER,
    IMC_DES         VARCHAR(100),
    IMC_VAL         NUMERIC(19,4),
    IMC_NUM_SEQ     INTEGER,
    IMC_TIP_ANU_ALU SMALLINT,
    IMC_TIP_ANU_VEN SMALLINT,
    IMC_TIP_RES     SMALLINT,
    PRIMARY KEY (IMC_ISN)
);

-- Characteristic values of an inspection (VIS_ISN) and of a development's entry (CLA_ISN),
-- as TAB_IMC holds those of a property; the observations of inspection values (split
-- 255 + 255); the tenant's own inspection answers.
CREATE TABLE TAB_CAV (
    CAV_ISN     INTEGER NOT NULL,
    VIS_ISN     INTEGER,
    CAR_ISN     INTEGER,
    DCA_ISN     INTEGER,
    CAV_TIP_CON SMALLINT,
    CAV_QTD     INTEGER,
    CAV_DES     VARCHAR(100),
    CAV_VAL     NUMERIC(19,4),
    CAV_NUM_SEQ INTEGER,
    CAV_TIP_RES SMALLINT,
    CAV_OBS     TEXT,
    PRIMARY KEY (CAV_ISN)
);

CREATE TABLE TAB_CCL (
    CCL_ISN     INTEGER NOT NULL,
    CLA_ISN     INTEGER,
    CAR_ISN     INTEGER,
    DCA_ISN     INTEGER,
    CCL_TIP_CON SMALLINT,
    CCL_QTD     INTEGER,
    CCL_DES     VARCHAR(100),
    CCL_VAL     NUMERIC(19,4),
    CCL_NUM_SEQ INTEGER,
    PRIMARY KEY (CCL_ISN)
);

CREATE TABLE TAB_OVV (
    OVV_ISN     INTEGER NOT NULL,
    CAV_ISN     INTEGER,
    OVV_NUM_SEQ INTEGER,
    OVV_OBS     VARCHAR(255),
    OVV_OBS_EXT VARCHAR(255),
    PRIMARY KEY (OVV_ISN)
);

CREATE TABLE TAB_OVI (
    OVI_ISN     INTEGER NOT NULL,
    VIS_ISN     INTEGER,
    CAR_ISN     INTEGER,
    OVI_NUM_SEQ INTEGER,
    OVI_OBS     VARCHAR(255),
    PRIMARY KEY (OVI_ISN)
);

CREATE TABLE TAB_IMI (
    IMI_ISN      INTEGER NOT NULL,
    IMO_ISN      INTEGER,
    IMI_NOM      VARCHAR(100),
    IMI_DES      VARCHAR(100),
    IMI_NUM      INTEGER,
    IMI_TIP_DEST SMALLINT,
    IMI_TIP_EXIB SMALLINT,
    IMI_DAT      DATETIME,
    IMI_OBS      TEXT,
    PRIMARY KEY (IMI_ISN)
);

CREATE TABLE TAB_CHV (
    CHV_ISN         INTEGER NOT NULL,
    IMO_ISN         INTEGER,
    CHV_QTD         INTEGER,
    STC_ISN         INTEGER,
    FIL_ISN         INTEGER,
    USU_ISN         INTEGER,
    PES_ISN         INTEGER,
    CLP_ISN         INTEGER,
    PES_ISN_OPE     INTEGER,
    CHV_DAT_SES     DATETIME,
    CHV_DAT_PRV_DEV DATETIME,
    CHV_DAT_DEV     DATETIME,
    CHV_OBS         VARCHAR(255),
    PRIMARY KEY (CHV_ISN)
);

CREATE TABLE TAB_HCH (
    HCH_ISN     INTEGER NOT NULL,
    IMO_ISN     INTEGER,
    FIL_ISN     INTEGER,
    HCH_DAT     DATETIME,
    HCH_TIP_MOV SMALLINT,
    HCH_QTD     INTEGER,
    STC_ISN     INTEGER,
    USU_ISN     INTEGER,
    PES_ISN     INTEGER,
    CLP_ISN     INTEGER,
    PES_ISN_OPE INTEGER,
    HCH_OBS     VARCHAR(255),
    PRIMARY KEY (HCH_ISN)
);

CREATE TABLE TAB_VIS (
    VIS_ISN         INTEGER NOT NULL,
    IMO_ISN         INTEGER,
    VIS_DAT         DATETIME,
    PES_ISN         INTEGER,
    VIS_STA         SMALLINT,
    VIS_TIP_VIS     SMALLINT,
    VIS_DAT_AGE     DATETIME,
    VIS_DAT_AGE_INI DATETIME,
    VIS_DAT_AGE_FIM DATETIME,
    PRIMARY KEY (VIS_ISN)
);

-- Units of a condominium and the charge types each is exempted from
CREATE TABLE TAB_IDC (
    IDC_ISN INTEGER NOT NULL,
    CND_ISN INTEGER,
    IMO_ISN INTEGER,
    PRIMARY KEY (IDC_ISN)
);

CREATE TABLE TAB_ISE (
    ISE_ISN INTEGER NOT NULL,
    IDC_ISN INTEGER,
    TPL_ISN INTEGER,
    PRIMARY KEY (ISE_ISN)
);

-- Suspensions and reactivations of properties
CREATE TABLE TAB_SUS (
    SUS_ISN     INTEGER NOT NULL,
    IMO_ISN     INTEGER,
    SUS_DAT_MOV DATETIME,
    SUS_TIP_MOV SMALLINT,
    MSI_ISN     INTEGER,
    USU_ISN     INTEGER,
    PRIMARY KEY (SUS_ISN)
);

CREATE TABLE TAB_RES (
    RES_ISN     INTEGER NOT NULL,
    PES_ISN     INTEGER,
    CLP_ISN     INTEGER,
    PES_ISN_COR INTEGER,
    RES_DAT_REG DATETIME,
    RES_DAT_VAL DATETIME,
    RES_STA     SMALLINT,
    RES_TIP     SMALLINT,
    PRIMARY KEY (RES_ISN)
);

CREATE TABLE TAB_IMR (
    IMR_ISN INTEGER NOT NULL,
    RES_ISN INTEGER,
    IMO_ISN INTEGER,
    PRIMARY KEY (IMR_ISN)
);

-- ==========================================================================
-- Rent and sale contracts
-- ==========================================================================
CREATE TABLE TAB_TCN (
    TCN_ISN INTEGER NOT NULL,
    TCN_NOM VARCHAR(30),
    PRIMARY KEY (TCN_ISN)
);

CREATE TABLE TAB_SCN (
    SCN_ISN INTEGER NOT NULL,
    SCN_NOM VARCHAR(30),
    PRIMARY KEY (SCN_ISN)
);

CREATE TABLE TAB_CON (
    CON_ISN             INTEGER NOT NULL,
    CON_NOM             VARCHAR(20),
    TCN_ISN             INTEGER,
    FIN_ISN             INTEGER,
    SCN_ISN             INTEGER,
    PES_ISN_IND         INTEGER,
    CON_ISN_PAI         INTEGER,
    CON_STA             SMALLINT,
    CON_DAT_PRO         DATETIME,
    CON_DAT_APR         DATETIME,
    CON_DAT_ENT         DATETIME,
    CON_DAT_FIM_CTR     DATETIME,
    CON_DAT_FIM         DATETIME,
    CON_DAT_REN         DATETIME,
    CON_DAT_INI_COR     DATETIME,
    IND_ISN             INTEGER,
    PER_ISN             INTEGER,
    BCO_ISN             INTEGER,
    CON_TIP_PGT         SMALLINT,
    CON_TIP_REJ         SMALLINT,
    CON_TIP_FIA         SMALLINT,
    CON_DAT_VEN_FIA     DATETIME,
    CON_DAT_EMI_FIA     DATETIME,
    CON_NOM_EMI         VARCHAR(60),
    CON_TIP_CAU         SMALLINT,
    CON_VAL_CAU         NUMERIC(19,4),
    CON_DES_CAU         VARCHAR(100),
    CON_TIP_SEG_INC     SMALLINT,
    CON_DAT_VEN_SEG_INC DATETIME,
    CON_TIP_END_COB     SMALLINT,
    CON_DES_LOG_COR     VARCHAR(60),
    CON_NUM_END_COR     VARCHAR(10),
    CON_DES_COM_COR     VARCHAR(30),
    CON_DES_BAI_COR     VARCHAR(30),
    CON_NUM_CEP_COR     INTEGER,
    CON_COD_LOC_COR     INTEGER,
    CON_COD_LOG_COR     INTEGER,
    CON_COD_BAI_COR     INTEGER,
    CON_TIP_IRRF        SMALLINT,
    CON_VAL_JUR         NUMERIC(19,4),
    CON_VAL_MUL         NUMERIC(19,4),
    CON_PCT_COM         NUMERIC(19,4),
    CON_PCT_COM_CAP     NUMERIC(19,4),
    CON_PCT_COM_PAR     NUMERIC(19,4),
    CON_PCT_COM_VEN     NUMERIC(19,4),
    CON_VAL_ORI         NUMERIC(19,4),
    CON_VAL_DES         NUMERIC(19,4),
    CON_VAL_ENT         NUMERIC(19,4),
    CON_VAL_NEG         NUMERIC(19,4),
    CON_VAL_CRD         NUMERIC(19,4),
    CON_VAL_DEV         NUMERIC(19,4),
    CON_NUM_DIA_VEN     INTEGER,
    CON_NUM_DIA_CAR     INTEGER,
    CON_QTD_DIA_CAR     INTEGER,
    CON_NUM_PRZ         INTEGER,
    CON_QTD_MES_REA     INTEGER,
    CON_QTD_PAR_REN     INTEGER,
    CON_OBS             TEXT,
    PRIMARY KEY (CON_ISN)
);

-- Clients (tenants or buyers), properties (units) and guarantors of a contract
CREATE TABLE TAB_CLC (
    CLC_ISN     INTEGER NOT NULL,
    CON_ISN     INTEGER,
    PES_ISN     INTEGER,
    CLC_TIP_TIT SMALLINT,
    CLC_DAT_REN DATETIME,
    CLC_TIP_ATV SMALLINT,
    PRIMARY KEY (CLC_ISN)
);

CREATE TABLE TAB_UNC (
    UNC_ISN         INTEGER NOT NULL,
    CON_ISN         INTEGER,
    IMO_ISN         INTEGER,
    UNC_VAL         NUMERIC(19,4),
    UNC_VAL_DES     NUMERIC(19,4),
    UNC_VAL_DES_PON NUMERIC(19,4),
    UNC_DAT_FIM     DATETIME,
    UNC_TIP_OCOR    SMALLINT,
    UNC_TIP_ANT     SMALLINT,
    PRIMARY KEY (UNC_ISN)
);

CREATE TABLE TAB_FIA (
    FIA_ISN INTEGER NOT NULL,
    CON_ISN INTEGER,
    PES_ISN INTEGER,
    PRIMARY KEY (FIA_ISN)
);

-- Payment plan of a contract and who bears each charge
CREATE TABLE TAB_PLC (
    PLC_ISN     INTEGER NOT NULL,
    CON_ISN     INTEGER,
    PLC_QTD     INTEGER,
    PLC_VAL     NUMERIC(19,4),
    PLC_VCT     DATETIME,
    PLC_DIA     INTEGER,
    PLC_SIG     VARCHAR(10),
    PLC_TIP_FIX SMALLINT,
    PLC_PCT     NUMERIC(19,4),
    PLC_DSC     NUMERIC(19,4),
    PER_ISN     INTEGER,
    PRIMARY KEY (PLC_ISN)
);

CREATE TABLE TAB_RPE (
    RPE_ISN     INTEGER NOT NULL,
    CON_ISN     INTEGER,
    TPL_ISN     INTEGER,
    RPE_TIP_RES SMALLINT,
    RPE_TIP_CRI SMALLINT,
    RPE_TIP_ANT SMALLINT,
    PRIMARY KEY (RPE_ISN)
);

-- Properties excluded from a contract or an administration contract
CREATE TABLE TAB_IMX (
    IMX_ISN INTEGER NOT NULL,
    CON_ISN INTEGER,
    CTA_ISN INTEGER,
    IMO_ISN INTEGER,
    IMX_VAL NUMERIC(19,4),
    PRIMARY KEY (IMX_ISN)
);

-- Document models, their parameters and the values per contract
CREATE TABLE TAB_MOD (
    MOD_ISN     INTEGER NOT NULL,
    MOD_NOM     VARCHAR(60),
    MOD_NOM_DOC VARCHAR(100),
    TCN_ISN     INTEGER,
    PRIMARY KEY (MOD_ISN)
);

CREATE TABLE TAB_PAR (
    PAR_ISN     INTEGER NOT NULL,
    MOD_ISN     INTEGER,
    PAR_DES     VARCHAR(100),
    PAR_TIP     SMALLINT,
    PAR_VAL_DEF NUMERIC(19,4),
    PRIMARY KEY (PAR_ISN)
);

CREATE TABLE TAB_PCL (
    PCL_ISN     INTEGER NOT NULL,
    CON_ISN     INTEGER,
    PAR_ISN     INTEGER,
    PCL_NUM_SEQ INTEGER,
    PCL_DES_TEX VARCHAR(255),
    PCL_VAL     NUMERIC(19,4),
    PRIMARY KEY (PCL_ISN)
);

CREATE TABLE TAB_PCA (
    PCA_ISN     INTEGER NOT NULL,
    CTA_ISN     INTEGER,
    PAR_ISN     INTEGER,
    PCA_NUM_SEQ INTEGER,
    PCA_DES_TEX VARCHAR(255),
    PCA_VAL     NUMERIC(19,4),
    PRIMARY KEY (PCA_ISN)
);

-- Referral points of contracts
CREATE TABLE TAB_IDS (
    IDS_ISN     INTEGER NOT NULL,
    CON_ISN     INTEGER,
    CTA_ISN     INTEGER,
    PES_ISN     INTEGER,
    IDS_DAT     DATETIME,
    IDS_QTD_PTO INTEGER,
    IDS_TIP_CTR SMALLINT,
    IDS_STA     SMALLINT,
    PRIMARY KEY (IDS_ISN)
);

-- CRM processes and their occurrences
CREATE TABLE TAB_CRM (
    CRM_ISN      INTEGER NOT NULL,
    CRM_TIP      SMALLINT,
    CRM_STA      SMALLINT,
    CRM_TIP_FASE SMALLINT,
    CRM_DAT      DATETIME,
    CRM_DAT_ENC  DATETIME,
    CON_ISN      INTEGER,
    CTA_ISN      INTEGER,
    IMO_ISN      INTEGER,
    PES_ISN      INTEGER,
    PES_ISN_RESP INTEGER,
    CLP_ISN      INTEGER,
    PRIMARY KEY (CRM_ISN)
);

CREATE TABLE TAB_ORM (
    ORM_ISN INTEGER NOT NULL,
    CRM_ISN INTEGER,
    TOC_ISN      INTEGER,
    PES_ISN      INTEGER,
    PES_ISN_RESP INTEGER,
    ORM_TIP      SMALLINT,
    ORM_STA      SMALLINT,
    ORM_DAT      DATETIME,
    ORM_DES      VARCHAR(255),
    PRIMARY KEY (ORM_ISN)
);

-- Return of a rented property
CREATE TABLE TAB_DDI (
    DDI_ISN           INTEGER NOT NULL,
    CON_ISN           INTEGER,
    MDI_ISN           INTEGER,
    DDI_DES_END_ATU   VARCHAR(100),
    DDI_DES_CONTATO   VARCHAR(100),
    DDI_DES_OBS       TEXT,
    DDI_TIP_QUIT_ALU  SMALLINT,
    DDI_TIP_QUIT_IPTU SMALLINT,
    DDI_TIP_QUIT_COND SMALLINT,
    DDI_TIP_QUIT_AGUA SMALLINT,
    DDI_TIP_QUIT_LUZ  SMALLINT,
    DDI_TIP_CORTE_LUZ SMALLINT,
    PRIMARY KEY (DDI_ISN)
);

-- ==========================================================================
-- Administration contracts
-- ==========================================================================
CREATE TABLE TAB_CTA (
    CTA_ISN          INTEGER NOT NULL,
    CTA_DES          VARCHAR(20),
    CTA_STA          SMALLINT,
    CTA_DAT          DATETIME,
    CTA_DAT_APR      DATETIME,
    CTA_TIP_CON      SMALLINT,
    CTA_ISN_NEG      INTEGER,
    CTA_ISN_PAI      INTEGER,
    CTA_VAL_COM_ALU  NUMERIC(19,4),
    CTA_VAL_COM_VEN  NUMERIC(19,4),
    CTA_TIP_COM_ENC  SMALLINT,
    CTA_TIP_COM_VIS  SMALLINT,
    CTA_TIP_ALU      SMALLINT,
    CTA_TIP_ENC      SMALLINT,
    CTA_TIP_RES      SMALLINT,
    CTA_TIP_GAR_ILIM SMALLINT,
    CTA_QTD_MES_GAR  INTEGER,
    CTA_TIP_REP_JUR  SMALLINT,
    CTA_TIP_REP_MUL  SMALLINT,
    CTA_TIP_ANU_ALU  SMALLINT,
    CTA_NUM_DIA      INTEGER,
    CTA_OBS          TEXT,
    PRIMARY KEY (CTA_ISN)
);

-- Owners of an administration contract and their shares in percent
CREATE TABLE TAB_PCT (
    PCT_ISN INTEGER NOT NULL,
    CTA_ISN INTEGER,
    PES_ISN INTEGER,
    PCT_PCT FLOAT,
    PRIMARY KEY (PCT_ISN)
);

-- Properties of an administration contract
CREATE TABLE TAB_IMN (
    IMN_ISN         INTEGER NOT NULL,
    CTA_ISN         INTEGER,
    IMO_ISN         INTEGER,
    IMN_DAT_INI     DATETIME,
    IMN_DAT_FIM     DATETIME,
    IMN_VAL_TAX_ADM NUMERIC(19,4),
    IMN_TIP_OCOR    SMALLINT,
    IMN_QTD_CHV     INTEGER,
    IMN_TIP_LOC_CHV SMALLINT,
    PRIMARY KEY (IMN_ISN)
);

-- Extra commission instalments, fee history and exempted entry types
CREATE TABLE TAB_CEX (
    CEX_ISN     INTEGER NOT NULL,
    CTA_ISN     INTEGER,
    CEX_NUM_PAR INTEGER,
    CEX_VAL     NUMERIC(19,4),
    PRIMARY KEY (CEX_ISN)
);

CREATE TABLE TAB_HAT (
    HAT_ISN     INTEGER NOT NULL,
    IMN_ISN     INTEGER,
    HAT_DAT     DATETIME,
    HAT_VAL_TAX NUMERIC(19,4),
    PRIMARY KEY (HAT_ISN)
);

CREATE TABLE TAB_LIT (
    LIT_ISN INTEGER NOT NULL,
    CTA_ISN INTEGER,
    TPL_ISN INTEGER,
    PRIMARY KEY (LIT_ISN)
);

-- ==========================================================================
-- Legal collection
-- ==========================================================================
CREATE TABLE TAB_TPA (
    TPA_ISN INTEGER NOT NULL,
    TPA_DES VARCHAR(60),
    PRIMARY KEY (TPA_ISN)
);

CREATE TABLE TAB_TIE (
    TIE_ISN INTEGER NOT NULL,
    TIE_DES VARCHAR(60),
    PRIMARY KEY (TIE_ISN)
);

CREATE TABLE TAB_LPC (
    LPC_ISN      INTEGER NOT NULL,
    LPC_DES      VARCHAR(60),
    LPC_DES_CONT VARCHAR(100),
    PRIMARY KEY (LPC_ISN)
);

CREATE TABLE TAB_OFJ (
    OFJ_ISN     INTEGER NOT NULL,
    OFJ_NOM     VARCHAR(60),
    OFJ_NUM_TEL VARCHAR(15),
    PRIMARY KEY (OFJ_ISN)
);

CREATE TABLE TAB_TIO (
    TIO_ISN INTEGER NOT NULL,
    TIO_DES VARCHAR(60),
    TIO_TIP SMALLINT,
    PRIMARY KEY (TIO_ISN)
);

CREATE TABLE TAB_PAJ (
    PAJ_ISN         INTEGER NOT NULL,
    CON_ISN         INTEGER,
    PES_ISN_ADV     INTEGER,
    PES_ISN_COB     INTEGER,
    TPA_ISN         INTEGER,
    TIE_ISN         INTEGER,
    PAJ_STA         SMALLINT,
    PAJ_DAT_INI_ADM DATETIME,
    PAJ_DAT_INI_JUR DATETIME,
    PAJ_TIP_BLQ     SMALLINT,
    PRIMARY KEY (PAJ_ISN)
);

-- Defendants and plaintiffs of a process
CREATE TABLE TAB_RPR (
    RPR_ISN INTEGER NOT NULL,
    PAJ_ISN INTEGER,
    PES_ISN INTEGER,
    PRIMARY KEY (RPR_ISN)
);

CREATE TABLE TAB_APR (
    APR_ISN INTEGER NOT NULL,
    PAJ_ISN INTEGER,
    PES_ISN INTEGER,
    PRIMARY KEY (APR_ISN)
);

-- Lawsuits of a process and their defendants
CREATE TABLE TAB_CAU (
    CAU_ISN          INTEGER NOT NULL,
    PAJ_ISN          INTEGER,
    LPC_ISN          INTEGER,
    OFJ_ISN          INTEGER,
    TPA_ISN          INTEGER,
    TIE_ISN          INTEGER,
    CAU_NUM_PRO      VARCHAR(30),
    CAU_NUM_TOM      VARCHAR(20),
    CAU_VAL_CAU      NUMERIC(19,4),
    CAU_NOM_ADV_REUS VARCHAR(60),
    CAU_NOM_PROM     VARCHAR(60),
    CAU_NOM_PER      VARCHAR(60),
    CAU_STA          SMALLINT,
    CAU_DAT          DATETIME,
    CAU_OBS          TEXT,
    PRIMARY KEY (CAU_ISN)
);

CREATE TABLE TAB_RCA (
    RCA_ISN INTEGER NOT NULL,
    CAU_ISN INTEGER,
    PES_ISN INTEGER,
    PRIMARY KEY (RCA_ISN)
);

-- Occurrences of a process
CREATE TABLE TAB_OPR (
    OPR_ISN       INTEGER NOT NULL,
    PAJ_ISN       INTEGER,
    CAU_ISN       INTEGER,
    TIO_ISN       INTEGER,
    PES_ISN       INTEGER,
    LPC_ISN_ANT   INTEGER,
    OPR_DAT       DATETIME,
    OPR_DES_HIS   VARCHAR(255),
    OPR_DES_HIS_2 VARCHAR(255),
    PRIMARY KEY (OPR_ISN)
);

-- ==========================================================================
-- Entry types and their groups
-- ==========================================================================
CREATE TABLE TAB_TPL (
    TPL_ISN                  INTEGER NOT NULL,
    TPL_DES                  VARCHAR(64),
    TPL_TIP                  SMALLINT,
    TPL_TIP_PODE_INC         SMALLINT,
    TPL_TIP_PODE_ALT         SMALLINT,
    TPL_TIP_PODE_EXC         SMALLINT,
    TPL_TIP_PODE_LANC        SMALLINT,
    TPL_DES_CTA_CTB          VARCHAR(64),
    TPL_DES_CTA_CTB_CTP      VARCHAR(64),
    TPL_TIP_COM              SMALLINT,
    TPL_TIP_CAL_CPMF_DEB_PRO SMALLINT,
    TPL_ISN_SIS              INTEGER,
    TPL_NUM_SEQ_PC           INTEGER,
    PRIMARY KEY (TPL_ISN)
);

CREATE TABLE TAB_GRC (
    GRC_ISN     INTEGER NOT NULL,
    GRC_DES     VARCHAR(60),
    GRC_TIP_NAT SMALLINT,
    PRIMARY KEY (GRC_ISN)
);

CREATE TABLE TAB_TGR (
    TGR_ISN INTEGER NOT NULL,
    TPL_ISN INTEGER,
    GRC_ISN INTEGER,
    PRIMARY KEY (TGR_ISN)
);

-- ==========================================================================
-- Accounts, payments, owner statements, receipts and cheques
-- ==========================================================================
CREATE TABLE TAB_CCO (
    CCO_ISN         INTEGER NOT NULL,
    CCO_TIP_LAN     SMALLINT,
    CCO_TIP_QTD     SMALLINT,
    CCO_DAT_REN     DATETIME,
    TPL_ISN         INTEGER,
    CON_ISN         INTEGER,
    CTA_ISN         INTEGER,
    IMO_ISN         INTEGER,
    PES_ISN         INTEGER,
    REP_ISN         INTEGER,
    PAJ_ISN         INTEGER,
    CRS_ISN         INTEGER,
    FIL_ISN         INTEGER,
    IND_ISN         INTEGER,
    CCO_NUM         INTEGER,
    CCO_QTD_PARC    INTEGER,
    CCO_SIG         VARCHAR(10),
    CCO_DAT_LAN     DATETIME,
    CCO_DAT_VEN     DATETIME,
    CCO_VAL_ORI     NUMERIC(19,4),
    CCO_VAL_DES     NUMERIC(19,4),
    CCO_DES_HIS     VARCHAR(255),
    CCO_TIP_FIX     SMALLINT,
    CCO_DAT_INI_COR DATETIME,
    CCO_NUM_PER     INTEGER,
    CCO_VAL_TAX_JUR NUMERIC(19,4),
    CCO_VAL_TAX_MUL NUMERIC(19,4),
    CCO_TIP_GAR     SMALLINT,
    CCO_ISN_ORI     INTEGER,
    CCO_ISN_DES     INTEGER,
    CCO_ISN_IRRF    INTEGER,
    CCO_ISN_SIS     INTEGER,
    CCO_TIP_APR     SMALLINT,
    CCO_DAT_APR     DATETIME,
    CCO_TIP_PRE_CON SMALLINT,
    CCO_TIP_REPAR   SMALLINT,
    CCO_TIP_VIS     SMALLINT,
    CCO_DAT_INI_MES DATETIME,
    CCO_DAT_AVS1    DATETIME,
    CCO_DAT_AVS2    DATETIME,
    CCO_DAT_AVS3    DATETIME,
    CCO_DAT_COB     DATETIME,
    CCO_NUM_NF      INTEGER,
    CCO_DES_REF_NF  VARCHAR(30),
    CCO_PCT_COM     NUMERIC(19,4),
    PRIMARY KEY (CCO_ISN)
);

CREATE TABLE TAB_PAG (
    PAG_ISN         INTEGER NOT NULL,
    PAG_DAT         DATETIME,
    PAG_TIP         SMALLINT,
    PAG_TIP_PAG_REC SMALLINT,
    PAG_VAL_DIN     NUMERIC(19,4),
    PAG_VAL_DES     NUMERIC(19,4),
    PAG_VAL_TAX     NUMERIC(19,4),
    PAG_TIP_EST     SMALLINT,
    PES_ISN         INTEGER,
    PRIMARY KEY (PAG_ISN)
);

CREATE TABLE TAB_PPG (
    PPG_ISN         INTEGER NOT NULL,
    PAG_ISN         INTEGER,
    CCO_ISN         INTEGER,
    PPG_DAT_PAG     DATETIME,
    PPG_TIP_EST     SMALLINT,
    PPG_TIP_PAG_REC SMALLINT,
    PPG_VAL_ORI     NUMERIC(19,4),
    PPG_VAL_COR     NUMERIC(19,4),
    PPG_VAL_JUR     NUMERIC(19,4),
    PPG_VAL_MUL     NUMERIC(19,4),
    PPG_VAL_COR_MON NUMERIC(19,4),
    PPG_VAL_DES     NUMERIC(19,4),
    PPG_PCT         FLOAT,
    PPG_NUM_REC     INTEGER,
    PRIMARY KEY (PPG_ISN)
);

CREATE TABLE TAB_PTC (
    PTC_ISN     INTEGER NOT NULL,
    CTA_ISN     INTEGER,
    IMO_ISN     INTEGER,
    PES_ISN     INTEGER,
    TPL_ISN     INTEGER,
    PTC_DAT     DATETIME,
    PTC_VAL_ORI NUMERIC(19,4),
    PTC_VAL_QTD NUMERIC(19,4),
    PTC_TIP_LAN SMALLINT,
    PTC_TIP_QTD SMALLINT,
    PTC_TIP_ENV SMALLINT,
    PTC_TIP_EFE SMALLINT,
    CCO_ISN_ORI INTEGER,
    CCO_ISN_DES INTEGER,
    PTC_DES_HIS VARCHAR(255),
    PPG_ISN     INTEGER,
    CRS_ISN     INTEGER,
    PRIMARY KEY (PTC_ISN)
);

CREATE TABLE TAB_REP (
    REP_ISN         INTEGER NOT NULL,
    REP_NUM         INTEGER,
    REP_DAT_VEN     DATETIME,
    REP_VAL         NUMERIC(19,4),
    REP_STA         SMALLINT,
    REP_TIP         SMALLINT,
    REP_TIP_BLQ     SMALLINT,
    REP_DAT_REPR    DATETIME,
    REP_NUM_DOC_BCO VARCHAR(20),
    BCO_ISN         INTEGER,
    CON_ISN         INTEGER,
    IMO_ISN         INTEGER,
    PES_ISN         INTEGER,
    REP_VAL_DES     NUMERIC(19,4),
    REP_VAL_MOR     NUMERIC(19,4),
    REP_VAL_MUL     NUMERIC(19,4),
    REP_VAL_TAX_JUR NUMERIC(19,4),
    REP_VAL_TAX_MUL NUMERIC(19,4),
    PRIMARY KEY (REP_ISN)
);

CREATE TABLE TAB_INF (
    INF_ISN        INTEGER NOT NULL,
    REP_ISN        INTEGER,
    INF_NUM_NF     INTEGER,
    INF_DAT_EMI_NF DATETIME,
    PRIMARY KEY (INF_ISN)
);

CREATE TABLE TAB_CHQ (
    CHQ_ISN     INTEGER NOT NULL,
    PAG_ISN     INTEGER,
    REP_ISN     INTEGER,
    CHQ_NUM     VARCHAR(10),
    CHQ_COD_BAN VARCHAR(5),
    CHQ_COD_AGE VARCHAR(10),
    CHQ_NUM_CTA VARCHAR(15),
    CHQ_VAL     NUMERIC(19,4),
    CHQ_DAT     DATETIME,
    CHQ_TIP_SIT SMALLINT,
    CHQ_NOM     VARCHAR(60),
    PRIMARY KEY (CHQ_ISN)
);

-- Participations: a person's share in a property
CREATE TABLE TAB_PTA (
    PTA_ISN     INTEGER NOT NULL,
    IMO_ISN     INTEGER,
    PES_ISN     INTEGER,
    PTA_PCT     NUMERIC(19,4),
    PTA_QTD     INTEGER,
    PTA_DAT_LIM DATETIME,
    PTA_STA     SMALLINT,
    PTA_TIP     SMALLINT,
    PRIMARY KEY (PTA_ISN)
);

-- Running balance of each cash place
CREATE TABLE TAB_SLC (
    SLC_ISN     INTEGER NOT NULL,
    LRP_ISN     INTEGER,
    PAG_ISN     INTEGER,
    PES_ISN     INTEGER,
    SLC_TIP     SMALLINT,
    SLC_DAT     DATETIME,
    SLC_NUM_SEQ INTEGER,
    SLC_VAL_MOV NUMERIC(19,4),
    SLC_VAL_SAL NUMERIC(19,4),
    SLC_DES_OBS VARCHAR(255),
    PRIMARY KEY (SLC_ISN)
);

-- Register of entries launched from the screens
CREATE TABLE TAB_LIM (
    LIM_ISN         INTEGER NOT NULL,
    LIM_TIP         SMALLINT,
    LIM_DAT_INI     DATETIME,
    LIM_DES_TIT     VARCHAR(60),
    LIM_QTD         INTEGER,
    LIM_NUM_INI     INTEGER,
    LIM_NUM_PER     INTEGER,
    LIM_VAL         NUMERIC(19,4),
    LIM_DES_HIS     VARCHAR(255),
    LIM_TIP_PRE_CON SMALLINT,
    LIM_TIP_GAR     SMALLINT,
    TPL_ISN         INTEGER,
    IMO_ISN         INTEGER,
    CRS_ISN         INTEGER,
    USU_ISN         INTEGER,
    PRIMARY KEY (LIM_ISN)
);

-- ==========================================================================
-- Result centres, their movements and daily balances
-- ==========================================================================
CREATE TABLE TAB_CRS (
    CRS_ISN INTEGER NOT NULL,
    CRS_DES VARCHAR(60),
    PRIMARY KEY (CRS_ISN)
);

CREATE TABLE TAB_MRS (
    MRS_ISN INTEGER NOT NULL,
    CRS_ISN INTEGER,
    MRS_DAT DATETIME,
    MRS_VAL NUMERIC(19,4),
    MRS_TIP SMALLINT,
    CCO_ISN INTEGER,
    TPL_ISN INTEGER,
    PRIMARY KEY (MRS_ISN)
);

CREATE TABLE TAB_SRS (
    SRS_ISN     INTEGER NOT NULL,
    CRS_ISN     INTEGER,
    SRS_DAT     DATETIME,
    SRS_VAL_SAL NUMERIC(19,4),
    PRIMARY KEY (SRS_ISN)
);

-- ==========================================================================
-- Indices, quotes, periodicities and income-tax brackets
-- ==========================================================================
CREATE TABLE TAB_PER (
    PER_ISN INTEGER NOT NULL,
    PER_NOM VARCHAR(30),
    PER_NUM INTEGER,
    PRIMARY KEY (PER_ISN)
);

CREATE TABLE TAB_IND (
    IND_ISN     INTEGER NOT NULL,
    IND_NOM     VARCHAR(50),
    IND_SIG     VARCHAR(10),
    PER_ISN     INTEGER,
    TPI_ISN     INTEGER,
    IND_DAT_MAX DATETIME,
    PRIMARY KEY (IND_ISN)
);

CREATE TABLE TAB_CIF (
    CIF_ISN INTEGER NOT NULL,
    IND_ISN INTEGER,
    CIF_DAT DATETIME,
    CIF_VAL FLOAT,
    CIF_TIP SMALLINT,
    PRIMARY KEY (CIF_ISN)
);

CREATE TABLE TAB_ALI (
    ALI_ISN     INTEGER NOT NULL,
    ALI_DAT_INI DATETIME,
    ALI_DAT_FIM DATETIME,
    ALI_VAL_INI NUMERIC(19,4),
    ALI_VAL_FIM NUMERIC(19,4),
    ALI_PCT_IR  FLOAT,
    ALI_VAL_DED NUMERIC(19,4),
    PRIMARY KEY (ALI_ISN)
);

-- ==========================================================================
-- Event log
-- ==========================================================================
CREATE TABLE TAB_TVE (
    TVE_ISN INTEGER NOT NULL,
    TVE_DES VARCHAR(64),
    PRIMARY KEY (TVE_ISN)
);

CREATE TABLE TAB_EVE (
    EVE_ISN     INTEGER NOT NULL,
    TVE_ISN     INTEGER,
    EVE_DES_HIS VARCHAR(200),
    EVE_DAT     DATETIME,
    PES_ISN_OPE INTEGER,
    PES_ISN_SUP INTEGER,
    IMO_ISN     INTEGER,
    VIS_ISN     INTEGER,
    CON_ISN     INTEGER,
    CTA_ISN     INTEGER,
    PRIMARY KEY (EVE_ISN)
);

-- ==========================================================================
-- Settings of the BI synchroniser (one row)
-- ==========================================================================
CREATE TABLE TAB_ZRV (
    ZRV_ISN             INTEGER NOT NULL,
    ZRV_NUM_INT         INTEGER,
    ZRV_DAT_ULT_ATU     DATETIME,
    ZRV_TIP_PES         SMALLINT,
    ZRV_TIP_ATU_IMO     SMALLINT,
    ZRV_TIP_CTA_PAG     SMALLINT,
    ZRV_TIP_CTA_REC     INTEGER,
    ZRV_TIP_CRS         SMALLINT,
    ZRV_TIP_VIS         SMALLINT,
    ZRV_TIP_IMO_IDE     SMALLINT,
    ZRV_TIP_CRM         SMALLINT,
    ZRV_NOM_ARQ_PES     VARCHAR(64),
    ZRV_NOM_ARQ_IMO     VARCHAR(64),
    ZRV_NOM_ARQ_CPAG    VARCHAR(64),
    ZRV_NOM_ARQ_CREC    VARCHAR(64),
    ZRV_NOM_ARQ_CRES    VARCHAR(64),
    ZRV_DAT_INI_CTA_PAG DATETIME,
    ZRV_DAT_FIM_CTA_PAG DATETIME,
    ZRV_DAT_INI_CTA_REC DATETIME,
    ZRV_DAT_FIM_CTA_REC DATETIME,
    ZRV_DAT_INI_CRS     DATETIME,
    ZRV_DAT_FIM_CRS     DATETIME,
    ZRV_DAT_VIS_INI     DATETIME,
    ZRV_DAT_VIS_FIM     DATETIME,
    ZRV_DAT_INI_IMO_IDE DATETIME,
    ZRV_DAT_FIM_IMO_IDE DATETIME,
    PRIMARY KEY (ZRV_ISN)
);

#pragma once
// Lookups about a property: its keys, branch, purpose, values, type and portal
// classification, its owners (through its administration contract), its tenant (through
// its current contract), its status as a text, its current contract described and its
// fire-insurance period. Each runs on one pool query with its values bound (see
// lookup_frame.h); a database error reaches the caller, except in
// fgPegaValorIptuInquilinoImovel, which logs it and answers 0.

#include "platform/money/currency.h"

#include <QDateTime>
#include <QString>

// --- Property facts ---------------------------------------------------------------------

// STC_DES of the state of the property's keys; for keys at the agency (state 1) of a
// property of a branch, " (" + the branch's name + ")" follows. Empty when none.
QString fgPegaSituacaoChaveImovel(int imoIsn);
// STC_ISN of the same row; 0 when none.
int fgPegaCodigoSituacaoChaveImovel(int imoIsn);
// CHV_QTD; 0 when none.
int fgPegaQtdChavesImovel(int imoIsn);
// FIL_ISN of the property; 0 when none.
int fgPegaFilialImovel(int imoIsn);
// FIN_DES of the property's purpose; empty when none.
QString fgPegaFinalidadeImovel(int imoIsn);
// IMO_VAL_ALU, IMO_VAL_VEN and IMO_VAL_ARE; 0 when none.
Currency fgPegaValorAluguelImovel(int imoIsn);
Currency fgPegaValorVendaImovel(int imoIsn);
Currency fgPegaAreaImovel(int imoIsn);
// IMO_COD_ESP; empty when none.
QString fgPegaCodigoEspecialImovel(int imoIsn);
// IMO_DES_INSC_IPTU "-" IMO_DES_DVINSC_IPTU (the hyphen always); empty when none.
QString fgPegaInscricaoIptuImovel(int imoIsn);
// IMO_VAL_PRIM_IPTU_INQ; 0 when none. Logs.
Currency fgPegaValorIptuInquilinoImovel(int imoIsn);
// VIS_ISN of the property's latest inspection; 0 when none.
int fgPegaUltimaVistoriaImovel(int imoIsn);
// IMO_STA; -1 when none (0 is a state).
int fgPegaStatusImovel(int imoIsn);
// TIM_ISN; 0 when none.
int fgPegaTipoImovel(int imoIsn);
// CTA_ISN, the property's administration contract; 0 when none.
int fgPegaContaImovel(int imoIsn);
// CTA_DES of that administration contract; empty when none.
QString fgPegaNomeContaImovel(int imoIsn);

// --- Property types -----------------------------------------------------------------------

// TIM_DES, TIM_DES_TIPO_IMOVELWEB, TIM_DES_SUB_TIPO_IMOVELWEB, TIM_DES_CAT_IMOVELWEB and
// the type's value tag TVR_DES_VAL_TAG; empty when none.
QString fgPegaDescricaoTipoImovel(int timIsn);
QString fgPegaTipoImovelweb(int timIsn);
QString fgPegaSubTipoImovelweb(int timIsn);
QString fgPegaCategoriaImovelweb(int timIsn);
QString fgPegaTagValorTipoImovel(int timIsn);

// --- Owners and tenant ----------------------------------------------------------------------
//
// The main owner is the owner of the property's administration contract with the largest
// share; of equal shares the first (by key) wins, and a share of 0 is never chosen.

// PES_ISN of the main owner; 0 when none.
int fgPegaProprietarioImovel(int imoIsn);
// PES_NOM of the main owner, " e Outros" following when the contract has more than one
// owner and semOutros is off; " " when none.
QString fgPegaNomeProprietarioImovel(int imoIsn, bool semOutros);
// The main owner's phone (or mobile) as "(999)999-9999" or "(999)9999-9999"; a number of
// any other length keeps the phone of an owner chosen before it. " e Outros" as above.
// Empty when none.
QString fgPegaTelefoneProprietarioImovel(int imoIsn, bool semOutros);
QString fgPegaCelularProprietarioImovel(int imoIsn, bool semOutros);
// PES_ISN of the main holder of the property's current contract; 0 when none.
int fgPegaInquilinoImovel(int imoIsn);
// PES_NOM of that holder; empty when none.
QString fgPegaNomeInquilinoImovel(int imoIsn);
// The same holder reached through the contract row; 0 when none.
int fgPegaTitularContratoImovel(int imoIsn);

// --- Status and contract texts --------------------------------------------------------------

// The property's state in capitals ("DISPONÍVEL"); empty for another code or no row.
QString fgDescreveStatusImovel(int imoIsn);
// The same text for a state code (IMO_STA) already read.
QString fgTextoStatusImovel(int status);
// A state code in words ("Disponível"); empty for another code.
QString fgDescreveCodigoStatusImovel(int status);
// CON_NOM of the property's current contract, with " - " and its state in words when
// comStatus is on and the state has words; " " when none.
QString fgDescreveContratoImovel(int imoIsn, bool comStatus);
// The fire-insurance period of the property's current contract: from a year before its
// due date to the day before it. Both the zero date when none.
void fgPegaVigenciaSeguroIncendio(int imoIsn, QDateTime &inicio, QDateTime &fim);

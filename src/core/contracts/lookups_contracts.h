#pragma once
// Lookups of rent and sale contracts and of administration contracts: their parties and
// properties, their dates (extension, next adjustment, end), the guarantee and deposit
// texts of the contract documents, the income-tax withholding test and the overdue test
// of a contract family. Each runs on a pool query with its values bound (see
// lookup_frame.h); a database error reaches the caller. The answer when there is no row
// is given per routine: callers rely on it. Dates answer the zero date for "no date".

#include "platform/money/currency.h"

#include <QDateTime>
#include <QHash>
#include <QString>

// --- Parties and properties ---------------------------------------------------------------

// PES_ISN of the contract's main holder (TAB_CLC, CLC_TIP_TIT 1); 0 when none. Two names
// for the same answer, both in use.
int fgPegaTitularContrato(int conIsn);
int fgPegaPessoaTitularContrato(int conIsn);
// PES_ISN_IND, the person who referred the contract; 0 when none.
int fgPegaIndicadorContrato(int conIsn);
// IMO_ISN of the contract's first unit; 0 when none.
int fgPegaImovelContrato(int conIsn);
// CON_ISN of an active contract (status 2) of which the person is the main holder; -1
// when none.
int fgPegaContratoAtivoPessoa(int pesIsn);
// PES_ISN of the main holder of the latest other contract (largest key) that had one of
// this contract's properties; 0 when none.
int fgPegaTitularAnteriorImovel(int conIsn);
// The owners' names of the property of the contract's first unit, as
// fgPegaNomeProprietarioImovel gives them; " e Outros" only when comOutros is on.
// Empty when the contract has no unit.
QString fgPegaProprietariosContrato(int conIsn, bool comOutros);
// FIN_ISN of the contract's purpose (one with a description); 0 when none.
int fgPegaFinalidadeContrato(int conIsn);
// TCN_ISN; 0 when none.
int fgPegaTipoContrato(int conIsn);
// CON_NOM; empty when none.
QString fgPegaNomeContrato(int conIsn);
// CON_ISN_PAI, the contract this one renewed; 0 when none.
int fgPegaContratoPai(int conIsn);
// CTA_DES of the administration contract; empty when none.
QString fgPegaCodigoContratoAdm(int ctaIsn);
// CTA_ISN_NEG, the administration contract this one was renegotiated from; 0 when none.
int fgPegaContratoAdmNegociado(int ctaIsn);

// --- Dates and plan -------------------------------------------------------------------------

// CON_DAT_PRO; the zero date when none.
QDateTime fgPegaDataProrrogacaoContrato(int conIsn);
// CON_DAT_PRO of the property's current contract or, when that contract renewed another,
// of the contract it renewed; the zero date when none.
QDateTime fgPegaDataProrrogacaoImovel(int imoIsn);
// The first adjustment date on or after `data`: the correction start plus the contract's
// period in months, again and again. The zero date when the contract has no period (or
// no row).
QDateTime fgCalculaProximoReajusteContrato(int conIsn, const QDateTime &data);
// The same from the contract's correction start and period (CON_DAT_INI_COR, PER_NUM)
// already read.
QDateTime fgProximoReajuste(const QDateTime &inicio, int meses, const QDateTime &data);
// The same for the property's current contract.
QDateTime fgCalculaProximoReajusteImovel(int imoIsn, const QDateTime &data);
// fgCalculaProximoReajusteImovel of every property at once, in one statement; a property
// without an adjustment is left out (its answer is the zero date). A property whose
// period leads past the last year a date can hold is left out too and, when `semData` is
// given, kept there with the reason, for whoever writes that property to say so. A
// database error reaches the caller.
QHash<int, QDateTime> fgCalculaProximosReajustesImoveis(const QDateTime &data, QHash<int, QString> *semData = nullptr);
// The contract's end: with the parameter "end by instalments" (gFimContratoPelasParcelas)
// the last due date of its rent or sale accounts, otherwise CON_DAT_FIM_CTR of the
// contract it renewed or, when none, of itself. The zero date when none.
QDateTime fgPegaDataFimContrato(int conIsn);
// The end of the property's current contract; by instalments, the last due date of the
// accounts of that property and contract, of any entry type.
QDateTime fgPegaDataFimContratoImovel(int imoIsn);
// fgPegaDataFimContratoImovel of every property with a current contract, in one statement;
// a property whose answer is the zero date may be left out. A database error reaches the
// caller.
QHash<int, QDateTime> fgPegaDatasFimContratosImoveis();
// PER_NOM of the contract's adjustment period; " " when there is no contract.
QString fgPegaPeriodoReajusteContrato(int conIsn);
// PLC_QTD of the contract's plan; 0 when none.
int fgPegaQtdParcelasContrato(int conIsn);
// PLC_VCT of the contract's plan; the zero date when none.
QDateTime fgPegaVencimentoPlanoContrato(int conIsn);

// --- Guarantee and deposit --------------------------------------------------------------

// CON_TIP_FIA; 0 when none.
int fgPegaTipoFianca(int conIsn);
// The guarantee in words ("Fiador"); empty for an unknown code, " " when none.
QString fgDescreveTipoFianca(int conIsn);
// The first guarantor's name, " e outro(s) " following when there are more; " " when none.
QString fgPegaFiadoresContrato(int conIsn);
// "Venc.: dd/mm/yyyy, Emis.: dd/mm/yyyy" of the guarantee letter (either part alone when
// only one date is set), then " Emiss./Matricula: " and the issuer when there is one;
// " " when there is no contract.
QString fgDescreveDadosFianca(int conIsn);
// CON_TIP_CAU; -1 when none.
int fgPegaTipoCaucao(int conIsn);
// The kind of deposit in words ("Pecuniária"); empty for an unknown code, " " when none.
QString fgDescreveTipoCaucao(int conIsn);
// CON_VAL_CAU; 0 when none.
Currency fgPegaValorCaucao(int conIsn);
// "Valor: 1.234,50, Descricao: " and CON_DES_CAU; " " when none.
QString fgDescreveCaucao(int conIsn);
// The pledged asset of the person's credit dossier in words, by kind (2 vehicle,
// 3 property), with the contract's deposit value, accents folded. Empty for another kind,
// " " when the person has no dossier.
QString fgDescrevePatrimonioCaucao(int pesIsn, int tipo, int conIsn);

// --- Tests ----------------------------------------------------------------------------------

// Whether income tax is withheld on the contract's rent: a rent of at least 900.00, paid
// by a legal person to an owner who is a natural person.
bool fgVerificaRetencaoIRRF(int conIsn);
// Whether the contract's family (the contract it renewed, or itself, and every contract
// renewing that one) has an open account due before `vencimento` (commission payments
// left out).
bool fgHaContasAtrasadasContrato(int conIsn, const QDateTime &vencimento);

#pragma once
// The parameters of one rent or sale contract or administration contract that the
// contract operations, receipts, reports and portal exports read: guarantee switches,
// fees, fine and interest, plan day and grace, index, bank, owner-transfer day and
// availability kind; the key lists of a contract family; a few keys reached from a
// contract.
//
// Each routine runs on a pool query with bound values. Routines documented with a log
// text catch every error, write the stamp, that text and the engine's message to the
// system log and answer the value shown; the others let a database error reach the caller.

#include "platform/money/currency.h"

#include <QDate>
#include <QString>

// 1 when the administration contract of the property (TAB_IMO.CTA_ISN) guarantees the
// rent (CTA_TIP_ALU = 1), else 0 (also when the property has none); 255 when the property
// has no row.
int fgVerificaAluguelGarantido(int imoIsn);
// The same for guaranteed charges (CTA_TIP_ENC).
int fgVerificaEncargosGarantidos(int imoIsn);

// IMN_VAL_TAX_ADM of the latest link (highest IMN_ISN) of the property to that
// administration contract; 0 when none.
Currency fgPegaTaxaAdministracaoImovel(int imoIsn, int ctaIsn);

// Fine and interest (CON_VAL_MUL, CON_VAL_JUR), plan day (PLC_DIA; 0 without a plan), grace
// up to a day of the month and grace in days (CON_NUM_DIA_CAR, CON_QTD_DIA_CAR). All five 0
// when the contract has no row. Log text " Erro capturando dados diversos do contrato.. ";
// false then, with the results as far as they were set.
bool fgPegaEncargosContrato(int conIsn, Currency &multa, Currency &juros, int &diaPlano, int &diaCarencia,
                            int &diasCarencia);

// IND_ISN of the contract; 0 when none.
int fgPegaIndiceContrato(int conIsn);
// IND_SIG of the index; empty when none.
QString fgPegaSiglaIndice(int indIsn);
// IND_SIG of the index; empty when none. Logs " Erro carregando descricao de índice .. ".
QString fgPegaDescricaoIndice(int indIsn);

// CTA_TIP_CON of the property's administration contract (0 when it has none); -1 when the
// property has no row; 0 after an error (logged).
int fgPegaTipoDisponibilidadeImovel(int imoIsn);
// BCO_ISN of the contract; 0 when none or after an error (logged).
int fgPegaBancoContrato(int conIsn);
// Properties still linked to the administration contract (TAB_IMN rows without an end
// date); 0 after an error (logged).
int fgContaImoveisContratoAdm(int ctaIsn);
// IMO_ISN of the contract's first unit; 0 when none or after an error (logged).
int fgPegaPrimeiroImovelContrato(int conIsn);
// DDI_ISN of the contract's property-return record; 0 when none or after an error (logged).
int fgPegaDevolucaoContrato(int conIsn);
// PLC_DIA of the contract's plan read as the day interval of a season contract; 0 when
// none or after an error (logged).
int fgPegaIntervaloTemporada(int conIsn);
// PLC_DIA of the contract's plan read as the instalments' due day; 0 when none or after an
// error (logged).
int fgPegaDiaVencimentoContrato(int conIsn);
// "Sem carência", " até dia " and the day as two digits, or " de " and the days as two
// digits and " dias"; empty after an error (logged).
QString fgDescreveCarenciaContrato(int conIsn);
// CTA_NUM_DIA of the administration contract; 0 when none or after an error (logged).
int fgPegaDiaRepasseContratoAdm(int ctaIsn);

// "0" followed by "," and the key of every contract of the family: the contract's parent
// (or the contract itself when it has none) and every contract whose parent it is. Callers
// place it inside an SQL IN list, where the leading 0 keeps an empty family valid.
QString fgListaContratosVinculados(int conIsn);
// The same for administration contracts, through CTA_ISN_NEG.
QString fgListaContratosAdmVinculados(int ctaIsn);

#pragma once
// The account routines a renegotiation and a renewal share: the property's launches kept
// while it was available, the instalments beyond the new plan's end, the last instalment
// date of the properties and the due dates of the contract's other accounts. Each writes
// inside the caller's transaction when one is open; on a failure it logs, writes event
// 50003 with its own text unless a deeper event stands, and answers false.

#include <QDate>

// Records every launch registered for the property (TAB_LIM) whole, for the property, the
// instalments due before `referencia` skipped.
bool fgRealizaLancamentosPendentes(int conIsn, int imoIsn, const QDate &referencia);

// Deletes the property's accounts of the contract due after `data` that are neither
// renegotiated, paid nor rescheduled.
bool fgExcluiParcelasFuturas(int conIsn, int imoIsn, const QDate &data);

// IMO_DAT_ULT_PAR = `data` for every property of the contract's units.
bool fgAtualizaDataUltimaParcela(int conIsn, const QDate &data);

// Moves each account of the contract that is not a rent, sale or IRRF account to the first
// rent or sale due date on or after its launch date, with its owner entries and the owner
// statement of their new date (found, or opened). A property without an administration
// contract: event 50001 "Contrato de Administração não Encontrado (ISN n)".
bool fgRecalculaVencimentoLancamentos(int conIsn, const QDate &data);

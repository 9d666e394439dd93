#pragma once
// The dates in a property's life (administration contract, current rent or sale contract,
// last visit, return, end of administration, sale, renegotiation, renewal, last
// move-out), the first contract dates of a person, the days a property has stood vacant
// and two tests on a lease nearing its end. Each runs on a pool query with its values
// bound. Every date answers the zero date (30/12/1899) for "no date". A database error
// reaches the caller, except where a routine says it logs.

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QVector>

// --- A property's dates -------------------------------------------------------------------

// CTA_DAT of the property's administration contract, once it is past elaboration and
// proposal (state neither 0 nor 1).
QDateTime fgPegaDataContratoAdmImovel(int imoIsn);
// CON_DAT_PRO of the property's current contract when it is a lease (TCN_ISN 3) ...
QDateTime fgPegaDataContratoLocacaoImovel(int imoIsn);
// ... and when it is a sale (TCN_ISN 2).
QDateTime fgPegaDataContratoVendaImovel(int imoIsn);
// The property's latest visit.
QDateTime fgPegaDataUltimaVisitaImovel(int imoIsn);
// The latest end of the property's units in leases that were cancelled or closed.
QDateTime fgPegaDataDevolucaoImovel(int imoIsn);
// The latest end of the property's administration links that were cancelled or closed.
QDateTime fgPegaDataFimAdministracaoImovel(int imoIsn);
// The end of the property's unit in a sale that was closed.
QDateTime fgPegaDataVendaImovel(int imoIsn);
// The latest end of the property's units that were renegotiated ...
QDateTime fgPegaDataRenegociacaoImovel(int imoIsn);
// ... and that were renewed.
QDateTime fgPegaDataRenovacaoImovel(int imoIsn);
// CON_DAT_PRO of the contract.
QDateTime fgBuscaDataProrrogacaoContrato(int conIsn);
// CTA_DAT of the administration contract of the property's first administration link.
QDateTime fgPegaDataPrimeiroContratoAdmImovel(int imoIsn);
// The last move-out before the current contract: the latest unit end of the property
// among the contracts older than the current one (than the contract it renewed, for a
// renewal); among all its units when it has no current contract.
QDateTime fgPegaDataUltimaDesocupacao(int imoIsn);

// --- A person's first contracts (these log an error and answer the zero date) -------------

// The earliest CON_DAT_PRO of the contracts the person holds (main holder), any state.
QDateTime fgPegaDataPrimeiroContratoInquilino(int pesIsn);
// The earliest CON_DAT_PRO of the contracts the person guarantees.
QDateTime fgPegaDataPrimeiroContratoFiador(int pesIsn);
// The earliest CTA_DAT of the administration contracts in which the person owns a share.
QDateTime fgPegaDataPrimeiroContratoProprietario(int pesIsn);

// --- A contract's instalments ----------------------------------------------------------------

// The latest due date of the contract's live rent accounts (entry type 2) due on or before
// the date; the zero date (30/12/1899) when none. On an error: the box "Erro.." + message
// ("Erro !!", error icon), a log line, the zero date.
QDate fgPegaUltimaParcelaAluguelContrato(int conIsn, const QDate &data);

// --- Vacancy and leases nearing their end ------------------------------------------------

// Days the property has stood vacant up to the server date, counted from its last
// move-out or, when there is none later, from its administration contract. 0 for a
// property that is not waiting for a tenant (state 2, 3 or 4), for one with neither date,
// and on an error (logged).
double fgCalculaDiasDesocupacaoImovel(int imoIsn);
// Whether an active lease is about to end: at most two month boundaries from the server
// date to the day after its last open due date, with at most one open due date ahead.
bool fgVerificaContratoAVencer(int conIsn);
// Whether the contract has at most four distinct open due dates after the server date.
bool fgVerificaUltimasParcelas(int conIsn);
// The batch forms of the two above, for a list of properties at once. The days of every
// property waiting for a tenant that has a date to count from (the others are left out:
// their answer is 0), in two statements; the active leases fgVerificaContratoAVencer
// answers true for, in one. A database error reaches the caller.
QHash<int, double> fgCalculaDiasDesocupacaoImoveis();
QSet<int> fgContratosAVencer();

// Month boundaries crossed from one date to another, the way SQL Server's
// DATEDIFF(month, ...) counts them: 31/01 to 01/02 is 1, 01/01 to 31/01 is 0, and the
// count is negative when the second date is earlier.
int contaViradasMes(const QDate &de, const QDate &ate);

// --- Contracts ----------------------------------------------------------------------------

// fgPegaDataFimContrato (lookups_contracts.h) of many contracts at once, a block of keys per
// statement; every contract given has its answer (the zero date when none). A database
// error reaches the caller.
QHash<int, QDateTime> fgPegaDatasFimContratos(const QVector<int> &contratos);

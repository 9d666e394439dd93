#pragma once
// The rent a property yields today. It is not stored anywhere: it is the value of the
// property's unit in its current rent contract, corrected by the contract's index from the
// start of correction up to a date, and cut (not rounded) to whole cents.

#include "platform/money/currency.h"

#include <QDate>
#include <QHash>
#include <QVector>

// The current rent of the property at `data` (a report date or the server date).
// With `usaUltimoVencimento` the date first moves back to the latest open rent due date of
// the property on or before it (the properties extract asks this way). 0 when the
// property's current contract is not a rent contract, has no adjustment rule or cannot be
// corrected; a fixed rent comes as stored. Errors are logged and give 0; nothing is shown.
Currency fgCalculaAluguelAtual(int imoIsn, bool usaUltimoVencimento, const QDate &data);

// The current rents of many properties, each as fgCalculaAluguelAtual gives it, read with
// a few grouped statements per block of keys instead of several per property (the index
// quotes and payment plans are kept for the call). A block whose statements fail is
// computed property by property, with the single routine's logging; but when the database
// gave up waiting or lost the connection, every property left answers 0 at once, with one
// log line (each would otherwise wait the whole bound again).
QHash<int, Currency> fgCalculaAlugueisAtuais(const QVector<int> &imoveis, bool usaUltimoVencimento, const QDate &data);

// The sum of the current rents (at the server date, without the due-date step) of every
// unit of the contract, ended units included; 0 without units. A database error reaches
// the caller.
Currency fgSomaAluguelAtualContrato(int conIsn);

// The insured value of the property: with the parameter PRM_TIP_CAL_VAL_SEG on, a hundred
// current rents at the server date; otherwise IMO_VAL_SEG as stored (0 when the property
// does not exist). A database error reaches the caller.
Currency fgPegaValorSeguroImovel(int imoIsn);

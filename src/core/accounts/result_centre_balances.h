#pragma once
// Daily balances of the result centres. Every movement of money is also posted to a
// result centre (TAB_MRS); the balance of a centre at the end of each day that has
// movements is kept in TAB_SRS, so that statements and the synchroniser's extract can
// start from a stored balance instead of adding up the centre's whole history.

#include "platform/money/currency.h"

#include <QDate>
#include <QDateTime>

// Recomputes the centre's balance of every day with movements from `inicio` up to the
// server date, starting from the balance stored for its last movement day before
// `inicio`, and stores each (a day's row is overwritten, never duplicated). Opens no
// transaction: the caller's covers the rows written. True when done or when the centre
// does not exist; on a database error logs it, shows "Erro atualizando saldos de Centro
// de Resultado !!" and answers false (rows already written stay).
bool fgAtualizaSaldosCentroResultado(int crsIsn, const QDateTime &inicio);

// Adds `valor` (signed) to the centre's stored balance of the day `data`. A day without a
// row gets one, opened with the centre's balance of its latest earlier stored day. Later
// days are left to fgAtualizaSaldosCentroResultado. Opens no transaction; database errors
// reach the caller.
void fgAtualizaSaldoCentroResultado(int crsIsn, Currency valor, const QDate &data);

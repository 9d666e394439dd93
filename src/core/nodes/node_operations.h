#pragma once
// The operations that windows and extracts call directly on a node object (beyond the tree
// protocol of node_classes.h) are declared with their classes and built in
// node_operations.cpp. Each works on the node's key and fields with fixed SQL on pool
// queries and binds every value; only the reservation's save, which writes two tables,
// holds a transaction (its own unless the caller has one open).
//
// clImovel::VerificaReserva: Reservado becomes true exactly when a reservation in force
// (RES_STA 1, RES_DAT_VAL at or after the current date and time) lists the property. The
// property searches call it for every node they build; the BI properties extract asks
// fgImoveisComReservaValida once for the run. A database error reaches the caller.

#include "core/nodes/node_classes.h"

#include <QDateTime>
#include <QSet>

// Whether a reservation in force at `momento` (state 1, valid until that moment or later)
// lists the property. A database error reaches the caller.
bool fgHaReservaValidaImovel(int imoIsn, const QDateTime &momento);
// The properties listed by a reservation in force at `momento`, in one statement. A
// database error reaches the caller.
QSet<int> fgImoveisComReservaValida(const QDateTime &momento);
// The moment clImovel::VerificaReserva asks about: the machine's date with the server's
// time of day.
QDateTime fgMomentoReserva();

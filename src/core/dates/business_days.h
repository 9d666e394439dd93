#pragma once
// Business days: neither Saturday nor Sunday nor a holiday of Tab_Fer (one row per
// holiday date in FER_DAT; a holiday on a weekend changes nothing). Database errors reach
// the caller.

#include <QDate>

// Business days from the start (included) to the end (excluded); the negative calendar
// difference when the end is before the start.
int fgCalculaDiasUteis(const QDate &inicio, const QDate &fim);
// The date itself when it is a business day, otherwise the next one.
QDate fgPegaProximoDiaUtil(const QDate &data);
// The date itself when it is a business day, otherwise the one before.
QDate fgPegaDiaUtilAnterior(const QDate &data);
bool fgVerificaDiaUtil(const QDate &data);

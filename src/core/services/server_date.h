#pragma once
// The date of the database server, read at most once a local day, and the stamps made of
// it. The machine's clock is never changed: the server's time of day is kept as an offset
// in the process and applied wherever a stamp takes "server date with local time".

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

// Exit code when the server date cannot be read.
inline constexpr int kSaidaDataServidor = 200;

// Today as the server sees it (no time part). Ends the program when it cannot be read.
QDate fgPegaDataServidor();

// The local time of day, moved by the server's offset.
QTime fgHoraLocal();
// Server date with the local time of day.
QDateTime fgDataHoraServidor();
// "dd/mm/yyyy hh:mm" of the server date and local time: the stamp of log lines.
QString fgCarimbo();
// The same stamp from the date already known, without asking the server (for the lines
// written while the server or the pool has failed); the machine's date and time while the
// server's date has never been read.
QString fgCarimboCache();
// The date of the daily log: the server's, or the machine's while the server's is unknown
// (never read, or being read when the line is written).
QDate fgDataDoLog();

// Back to the state at program start: 01/01/1990 cached, no offset.
void fgReiniciaDataServidor();
// How many times the server was asked (for tests and diagnostics).
int fgLeiturasDataServidor();
// The machine's clock, replaceable by tests.
void fgDefineRelogioLocal(std::function<QDateTime()> clock);
QDateTime fgRelogioLocal();

#pragma once
// The existence tests the registration windows run before they save: whether a value the
// user typed is already held by another record. Each runs one statement on a pool query
// with every value bound and answers true when it yields a row; a database error reaches
// the caller after the query is back in the pool. Comparisons are plain equality in the
// database, whose collation decides case and trailing blanks.

#include <QString>

// Whether the characteristic has sub-characteristics (TAB_CAR rows whose CAR_ISN_PAI is it).
bool fgPossuiSubCaracs(int carIsn);
// Whether a bank other than `bcoIsn` (the one being edited, or the new one's key) has the number.
bool fgExisteNumeroBanco(int numero, int bcoIsn);
// Whether the person already has a user.
bool fgExisteUsuarioPessoa(int pesIsn);
// Whether the logon, as typed, belongs to a user of another person.
bool fgExisteLogonUsuario(int pesIsn, const QString &logon);
// Whether a property other than `imoIsn` has the IPTU inscription with that check digit.
bool fgExisteInscricaoIPTU(int imoIsn, const QString &inscricao, const QString &digito);

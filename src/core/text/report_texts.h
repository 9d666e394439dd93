#pragma once
// Small texts of the property reports and exports.

#include <QString>

// The month's name in capitals without accents ("MARCO") for "01" .. "12", and for "1" ..
// "9" without the leading zero; any other text leaves the name as it was.
void fgPegaNomeMes(const QString &mes, QString &nome);

// The text without any CR or LF.
void fgRemoveQuebrasLinha(const QString &texto, QString &resultado);

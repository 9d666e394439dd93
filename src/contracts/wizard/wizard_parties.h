#pragma once
// The parties of a rent or sale contract as the wizard's pages gather them: the contract's
// code on the general page, the tenants, the referrer and the receipt messages on page 1,
// the guarantors and the deposit on page 5 and who pays each charge on page 6. The handlers
// themselves are methods of TFRASSCONLV (wizard_parties.cpp); what they share with tests is
// here.

#include <QChar>
#include <QString>

// The deposit value as the field shows it once left: its digits and comma read as money and
// shown with thousands separators and two decimals ("1234,5" gives "1.234,50"); an empty or
// unreadable text gives "".
QString fgFormataValorCaucao(const QString &texto);

// Whether a typed character may enter a field that takes digits only (dates) or digits and
// a comma (the fine period); backspace always may.
bool fgTeclaAceitaSomenteDigitos(QChar tecla);
bool fgTeclaAceitaDigitosVirgula(QChar tecla);

// The question asked before a person who already guarantees another contract is added.
QString fgPerguntaFiadorOutroContrato(const QString &nome);

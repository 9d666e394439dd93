#pragma once
// A property's recorded characteristics as readable text: the five lines of the property
// ad sent by e-mail, the characteristics sentence the portal feeds publish (only the
// characteristics marked for the internet) and the same sentence over every
// characteristic for the contract documents.
//
// Each characteristic gives an item by its kind: yes/no its descriptive's name when
// present; quantity "3 QUARTOS" when at least 1; descriptive value "PISO: Granito"; text
// "VISTA Mar"; value with unit "AREA 120m2". A characteristic under a parent is followed
// by " EM " and the parent's name, preceded by "2º " when the parent counts (a quantity).

#include <QString>
#include <QStringList>

// The ad's lines: address, "Aluguel: R$ 1.500,00", " - Área 120,00 m2 ", " - Código: 000042"
// (the property's own code when the parameters use them) and "Características: " with the
// published items joined by ", ". False, with the lines emptied and the error in the system
// log, when it cannot be built.
bool fgMontaAnuncioImovel(int imoIsn, QStringList &linhas);

// The sentence of the published characteristics: items joined by ", ", yes/no items by ","
// alone. Empty when none; on an error the text keeps its value and the log has the error.
void fgMontaCaracsImovelInternet(int imoIsn, QString &texto);
// The same over every characteristic of the property's type.
void fgMontaCaracsImovel(int imoIsn, QString &texto);

// Called once the agency's web database file is closed; there is nothing to finish.
bool fgFinalizaBancoWeb(const QString &arquivo);

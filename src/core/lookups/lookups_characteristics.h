#pragma once
// Lookups of property characteristics: which top-level characteristics belong to the few
// descriptives the property search knows by name, and a property's value for a
// descriptive as a text. Each runs on one pool query with its values bound (see
// lookup_frame.h); a database error reaches the caller.

#include <QString>

// Comma-separated CAR_ISN lists (no blanks, no trailing comma) of the top-level
// characteristics of a descriptive, filled once by the property search when it is
// created and read by it afterwards.
inline QString gCaracsProximidades; // "PROXIMIDADES"
inline QString gCaracsLinhaOnibus;  // "LINHA DE ONIBUS"
inline QString gCaracsQuartos;      // "QUARTO(S)" or "DORMITORIO(S)"
inline QString gCaracsCondominio;   // "CONDOMINIO"
inline QString gCaracsSuites;       // "SUITES"
inline QString gCaracsObservacoes;  // "OBSERVAÇOES"

// Fill the lists above in the order the database returns the rows (by key). A list whose
// descriptive has no characteristic left keeps its previous value.
void fgCarregaCaracsProximidades();
void fgCarregaCaracsLinhaOnibus();
void fgCarregaCaracsQuartos();
void fgCarregaCaracsCondominio();
void fgCarregaCaracsSuites();
void fgCarregaCaracsObservacoes();

// Whether the characteristic is one of the top-level characteristics of the descriptive
// of that name.
bool fgVerificaCaracDescritivo(int carIsn, const QString &descritivo);
// The property's value for the characteristics of the descriptive, as a text: "Sim" or
// "Não" for a yes/no characteristic, the quantity in three digits, the text, or the
// amount with a decimal comma and no thousands separator; empty when none.
QString fgPegaCaracImovelDescritivo(int imoIsn, const QString &descritivo);
// DSC_DES of the characteristic's descriptive; empty when none.
QString fgPegaDescritivoCarac(int carIsn);
// CAR_TIP of the characteristic; -1 when none.
int fgPegaTipoCarac(int carIsn);

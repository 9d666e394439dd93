#pragma once
// The property windows of this program register with the windows of other modules here,
// once at start: the property search for the visitor search's "&Consulta imóveis" and as
// the property picker of the reservations.
void fgRegistraFerramentasImoveis();

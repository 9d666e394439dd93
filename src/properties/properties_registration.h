#pragma once
// The property windows of this program register with the windows of other modules here,
// once at start: the property search for the visitor search's "&Consulta imóveis" and as
// the property picker of the reservations.
void fgRegistraFerramentasImoveis();

// The property module's shared objects, created once at start after the shared services
// (the image lists of the search trees) and freed before them.
void fgIniciaModuloImoveis();
void fgFinalizaModuloImoveis();

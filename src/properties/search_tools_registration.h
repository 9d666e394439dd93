#pragma once
// The record tools the property search opens for its selected property (the property,
// keys and suspension histories, the location sketch, the documents and the condominium
// in view mode) register with the search's tool hand-over here, once at start.
void fgRegistraFerramentasConsultaImoveis();

#pragma once
// The property tools of this program (batch entries...) register with the property
// search's tool hand-over here, once at start.
void fgRegistraFerramentasLoteImoveis();

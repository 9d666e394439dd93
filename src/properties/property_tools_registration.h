#pragma once
// The property tools of this program (batch entries...) register with the property
// search's tool hand-over here, once at start: batch entries and the IMPLANCE file.
void fgRegistraFerramentasLoteImoveis();

#pragma once
// What the contract wizard's page savers offer besides the wizard's own methods.

#include <functional>

// Called by every page saver right after the first row it writes, inside its transaction,
// with the page's number. Empty in the program; a test throws from it to see that a save
// failing half way leaves the page's rows as they were.
inline std::function<void(int pagina)> gAposPrimeiraGravacaoPagina;

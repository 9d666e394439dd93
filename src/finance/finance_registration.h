#pragma once
// The finance module registers its windows with the other modules here, once at start. The
// receipt engine has no window of its own; the receipt windows register here as they arrive.
void fgRegistraModuloFinanceiro();

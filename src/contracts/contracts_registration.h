#pragma once
// The contract windows of this program register with the windows of other modules here,
// once at start. The contract searches and the wizard's pages arrive with their own work;
// until then the property search answers that those modules are not available.
void fgRegistraModuloContratos();

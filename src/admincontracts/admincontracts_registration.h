#pragma once
// The administration-contract windows of this program register with the windows of other
// modules here, once at start: the contract node opens the wizard through the editor registry.
void fgRegistraModuloContratosAdm();

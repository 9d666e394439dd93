#pragma once
// The portal feed windows, registered once at start with the property tools' hand-over.
void fgRegistraModuloPortais();

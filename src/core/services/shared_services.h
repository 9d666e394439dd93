#pragma once
// Start and end of the shared services: the formats, the query pool, the server-date
// cache and the portal characteristic list are set before any window or the data module
// exists.

void fgIniciaServicosCompartilhados();
void fgFinalizaServicosCompartilhados();

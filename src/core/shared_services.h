#pragma once
// Start and end of the shared services: the formats, the query pool and the server-date
// cache are set before any window or the data module exists.

void fgIniciaServicosCompartilhados();
void fgFinalizaServicosCompartilhados();

/*
 * Starts the shared services in a fixed order, then releases the characteristics before the query
 * pool, the reverse of their creation.
 */
#include "core/shared_services.h"

#include "core/portal_characteristics.h"
#include "core/query_pool.h"
#include "core/server_date.h"
#include "platform/format/formats.h"

void fgIniciaServicosCompartilhados()
{
    fgFixaFormatos();
    fgCriaPoolQueries();
    fgReiniciaDataServidor();
    fgCarregaCaracsLugarCerto();
}

void fgFinalizaServicosCompartilhados()
{
    fgLiberaCaracsLugarCerto();
    fgDestroiPoolQueries();
}

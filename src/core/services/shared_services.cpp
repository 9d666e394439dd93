/*
 * Runs the setup steps in a fixed order and, at the end, empties the characteristic list before
 * destroying the query pool.
 */
#include "core/services/shared_services.h"

#include "core/services/portal_characteristics.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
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

#pragma once
// The properties extract (module 2 of the update): one line for every whole property that
// is not suspended and that the agency has under contract, in inspection, available under
// an administration contract or in an active participation, with its status, current rent,
// area, address, type, reservation state, purpose, who pays its property tax and its next
// rent adjustment.

#include "platform/money/currency.h"
#include "sync/update_run.h"

#include <QString>

// The area in its shortest form: no thousands separator, only the decimals it needs (at
// most four), a point before them: 85.5, 120, 73.25.
QString fgFormataAreaExtrato(Currency area);

// The extract's start line, header, query and texts.
ExtractDefinition fgDefinicaoExtratoImoveis();

// Registers the properties extract as module 2 of the update.
void fgRegistraExtratoImoveis();

#pragma once
// The result-centre movements extract, module 5 of the update: one line for every movement
// of a result centre (TAB_MRS) with a value above zero whose date lies in the window kept in
// TAB_ZRV, with its centre, dates, entry type and group, a description, the direction and
// the debit, credit and signed result amounts.

#include "sync/update_run.h"

#include <QString>

// The header line of the file, written unchanged.
inline const QString kCabecalhoCentroResultado = QStringLiteral("Centro_resultado:texto;Data_movimentacao:data;AnoMovimentacao:texto;MesAnoMovimentacao:texto;tipo_lancamento:texto;grupo_tipo_lanc:texto;descricao_movimentacao:texto;tipo_mov:texto;valor_debito:decimal;valor_credito:decimal;resultado:decimal");

// A fresh definition of the extract for one run (AtualizaCentroResultado).
ExtractDefinition fgExtratoCentroResultado();

// Registers the extract as module 5 of the update (mdCentroResultado); called at start.
void fgRegistraExtratoCentroResultado();

#include "finance/finance_registration.h"

#include "finance/entries/entries_window.h"
#include "finance/preprinted/preprinted_window.h"
#include "finance/processes/legal_process_editor.h"

void fgRegistraModuloFinanceiro()
{
    // The result centre editor, opened from the property module's tools.
    fgRegistraCentroResultado();
    // The collection-process editor, opened from the process node.
    fgRegistraCadastroProcessos();
    // The pre-printed forms, opened from the property search for the properties of its tree.
    fgRegistraImpressaoPreImpressos();
}

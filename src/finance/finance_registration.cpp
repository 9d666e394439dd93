#include "finance/finance_registration.h"

#include "finance/entries/entries_window.h"

void fgRegistraModuloFinanceiro()
{
    // The result centre editor, opened from the property module's tools.
    fgRegistraCentroResultado();
}

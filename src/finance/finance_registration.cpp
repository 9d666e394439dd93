#include "finance/finance_registration.h"

void fgRegistraModuloFinanceiro()
{
    // Nothing to hand over yet: the engine is called directly by the windows that use it.
}

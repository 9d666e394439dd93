#include "contracts/contracts_registration.h"

#include "contracts/crm/crm_processes.h"
#include "contracts/wizard/contract_wizard.h"

void fgRegistraModuloContratos()
{
    // Nothing yet: the wizard's frame alone would open an empty contract. The contract
    // searches register with fgRegistraEscolhaContrato (properties/handover) and the wizard
    // with fgRegistraCadastro("TFRASSCONLV") once their pages save and load.
    fgRegistraProcessosCrm();   // the core's CRM callers (the key return) get the full process
}

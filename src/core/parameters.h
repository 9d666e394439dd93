#pragma once
// The system parameters, loaded from TAB_PRM .. TAB_PR5 and the administrator company at
// every activation of the main window.

#include <QString>

// CPF/CNPJ of the administrator company (the agency).
inline QString gCnpjEmpresa;

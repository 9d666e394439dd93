// Interim body of the owner-statement valuation: the unit that computes it replaces it.
// Until then a statement account cannot be valued, and says so in the log instead of
// showing a value that was never computed.

#include "core/accounts/derived_accounts.h"

#include <stdexcept>

bool fgCalculaValorPrestacaoContas(int ccoIsn, clRegConta *conta, Currency &valor, int &tipo)
{
    Q_UNUSED(ccoIsn);
    Q_UNUSED(conta);
    valor = Currency();
    tipo = 1;
    throw std::runtime_error("Valor da prestação de contas ainda não calculado por este programa");
}

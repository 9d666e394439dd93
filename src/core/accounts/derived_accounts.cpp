// Interim bodies of the derived values: the owner-statement valuation and the income-tax
// and participation computations replace them, each with the unit that computes it. Until
// then an account of these kinds cannot be valued, and says so in the log instead of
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

bool fgCalculaIRRF(const RegistroConta &linha, int tcnIsn, Currency &irrf)
{
    Q_UNUSED(linha);
    Q_UNUSED(tcnIsn);
    irrf = Currency();
    throw std::runtime_error("IRRF ainda não calculado por este programa");
}

bool fgCalculaParticipacao(const RegistroConta &linha, Currency &participacao)
{
    Q_UNUSED(linha);
    participacao = Currency();
    throw std::runtime_error("Participação ainda não calculada por este programa");
}

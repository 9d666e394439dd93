/*
 * Turns due dates, payments and cheque states into shares of a 0 to 100 score. An account's
 * deadline feeds fgPontuacaoConta, and the summed shares go through fgArredondaPontuacao; cheques
 * share one weight from fgPesoCheque and are scored by state. Nothing is remembered between calls.
 */
#include "people/tenants/tenant_scores.h"

#include "core/accounts/account_values.h"
#include "core/dates/business_days.h"

#include <cmath>

QDate fgDataCarencia(const QDate &vencimento, int diaCarencia, int qtdDiasCarencia)
{
    if (diaCarencia != 0)
        return fgCalculaProximaDataDia(diaCarencia, vencimento);
    if (qtdDiasCarencia != 0)
        return vencimento.addDays(qtdDiasCarencia);
    return {};
}

QDate fgPrazoPagamento(const QDate &vencimentoUtil, const QDate &carencia)
{
    return carencia.isValid() && carencia > vencimentoUtil ? carencia : vencimentoUtil;
}

// Grace days count from the original due date, not from the moved one.
QDate fgPrazoPagamentoConta(const QDate &vencimento, int diaCarencia, int qtdDiasCarencia)
{
    return fgPrazoPagamento(fgPegaProximoDiaUtil(vencimento), fgDataCarencia(vencimento, diaCarencia, qtdDiasCarencia));
}

double fgPontuacaoConta(double peso, const QDate &prazo, const QDateTime &pagamento)
{
    if (!pagamento.isValid())
        return 0.0;
    if (pagamento.date() <= prazo)
        return peso;
    // Lateness runs from the start of the deadline day: with weight 20, a deadline on the 10th and
    // payment on the 11th at noon, 1.5 days cost a twentieth, leaving 19.
    const double dias = double(prazo.startOfDay().secsTo(pagamento)) / 86400.0;
    if (dias >= 30.0)
        return 0.0;
    return peso * (1.0 - dias / 30.0);
}

int fgArredondaPontuacao(double soma)
{
    // Sums of thirds and such carry a trace of binary error: a sum within a millionth of a
    // half is taken as the half.
    const double limpo = std::round(soma * 1e6) / 1e6;
    return int(std::nearbyint(limpo));   // the default rounding mode: halves to even
}

Currency fgPesoCheque(int quantidade)
{
    if (quantidade <= 0)
        return {};
    return Currency::fromUnits(100) / double(quantidade);
}

Currency fgPontuacaoCheque(Currency peso, int situacao, bool *desconhecida)
{
    if (desconhecida)
        *desconhecida = false;
    switch (situacao) {
    case kChequeEmCarteira: {
        // Half the weight to four decimals, halves to even.
        const std::int64_t raw = peso.raw();
        std::int64_t metade = raw / 2;
        // The division truncates, so an odd result is moved to the even neighbour: 11.1111 gives
        // 5.5556, while 33.3333 gives 16.6666.
        if (raw % 2 != 0 && metade % 2 != 0)
            metade += raw > 0 ? 1 : -1;
        return Currency::fromRaw(metade);
    }
    case kChequeRecebidoPago:
        return peso;
    case kChequeDevolvido:
        return {};
    default:
        if (desconhecida)
            *desconhecida = true;
        return {};
    }
}

int fgPontuacaoCheques(const std::vector<int> &situacoes)
{
    const Currency peso = fgPesoCheque(int(situacoes.size()));
    Currency soma;
    for (int situacao : situacoes)
        soma = soma + fgPontuacaoCheque(peso, situacao);
    return int(std::nearbyint(soma.toDouble()));
}

#pragma once
// The launches registered for properties while they were available (TAB_LIM), recorded as
// accounts of the property when a contract takes it: on the approval of a rent or sale
// contract and on a renegotiation or renewal.

#include "platform/money/currency.h"

#include <QDate>
#include <functional>
#include <optional>

// Whose launches are recorded: one property's, or those of every unit of a contract.
enum class AlcancePendentes { Imovel, UnidadesDoContrato };

// The first month charged pro rata: each launch's instalments due before `proposta` are
// skipped, the first one due on or after it up to `vencimentoPlano` takes `valor`, the rest
// are recorded whole.
struct ProRataPendentes
{
    QDate proposta;
    QDate vencimentoPlano;
    std::function<Currency(Currency valor, const QDate &data)> valor;
};

struct LancamentosPendentes
{
    AlcancePendentes alcance = AlcancePendentes::Imovel;
    int isn = 0; // the property's, or the contract's
    QDate referencia; // instalments due before it are skipped
    bool periodoNuloMensal = false; // a launch without a period repeats monthly
    std::optional<ProRataPendentes> proRata;
};

// Records the launches in their order; false at the first one the entry recorder refuses.
// Writes inside the caller's transaction.
bool fgLancaPendentes(const LancamentosPendentes &pedido);

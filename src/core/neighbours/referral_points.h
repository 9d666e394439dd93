#pragma once
// The referral points of the person who brought a client: one TAB_IDS row per referral.

#include "platform/money/currency.h"

// Operation 1 appends one point for the referrer: on the administration contract for kind 1,
// on the rent or sale contract for kind 3, on no contract for any other kind (recorded as
// kind 1 when the kind is 0), dated the server date, valid. Other operations write nothing.
// True on success; an error is logged ("Erro tratando pontuações do indicador .. ") and
// gives false.
bool fgGeraPontosIndicacao(int pesIndicador, int contrato, int tipoContrato, int operacao, Currency baseValor);

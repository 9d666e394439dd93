#pragma once
// Income tax withheld at source (IRRF) on the rent paid to owners who are natural persons,
// by the official bracket table kept in TAB_ALI. The IRRF account's value itself comes from
// fgCalculaIRRF (derived_accounts.h); the amounts per owner of the last computation stay in
// gIrrfProprietarios for the owner statements.

#include "platform/money/currency.h"

#include <QDate>
#include <vector>

// The IRRF of one owner in the last computation.
struct IrrfProprietario
{
    int IsnProprietario = 0;            // PES_ISN; 0 at the place of a legal person
    Currency ValorIrrf;
};

// The result of the last IRRF computation of the program's life, one entry per owner of
// the administration contract in the owners' order; a legal person's entry stays empty
// (owner 0, amount 0). Overwritten by each computation that succeeds.
inline std::vector<IrrfProprietario> gIrrfProprietarios;

// The tax of the monthly base at the date: the one TAB_ALI bracket whose values and dates
// (bounds included) hold them, rate x base / 100 - deduction, rounded to cents with half a
// cent away from zero; with PR2_TIP_CAL_IRRF on, 10.00 or less is not withheld (0). The
// base becomes the tax.
//
// A base of 0 or less becomes 0 and the answer is false. No bracket, or several: event 6002
// "Nenhuma Alíquota Inclui o Valor a Calcular" or "Mais de Uma Alíquota Inclui o Valor a
// Calcular" followed by "Venc:", the date, "Imóvel:" and `imoIsn` (the property of the IRRF
// account, which the text names), and false. Other errors write the log line and event 50003
// "Erro No Cálculo da Alíquota do IR (fIRPF)" unless an event was written since the caller
// cleared the memory.
bool fIRPF(Currency &base, const QDate &vencimento, int imoIsn);

#pragma once
// The rescission fine of one property of a rent contract: the rent days the term still had
// to run, charged at a multiple of the monthly rent spread over the term. One computation
// serves the posting (fgCalculaMultaRescisoriaImovel, what the settlement posts) and the
// simulation (fgCalculaMultaRescisoria, what the simulation window shows), so the fine
// shown is the fine a default rescission posts.
//
// The computation reads the contract's chain (the contract, or its parent and the parent's
// children that hold the property); a renewed contract of the chain (its code ends with the
// "-N." mark and the four-digit sequence that the renewal writes) owes no fine. The first
// proposal of the chain starts the time limit CON_QTD_MES_MUL_RES (months; 0 or less: no
// limit), the term is PLC_QTD of the oldest contract's plan, and the days left run from the
// rescission date to the chain's last rent due date. Every intermediate amount is held to
// four decimals (half to even); the fine is taken to cents half to even.
//
// Both answer 0 when no fine is due and when the computation fails; a failure writes one
// log line (stamp, blank, message). A chain without a proposal date also shows
// "Inconsistência no processo, contratos sem data de proposta !!".

#include "platform/money/currency.h"

#include <QDate>
#include <QString>

// The rent multiplier the cancellation dialog offers and the simulation uses.
inline constexpr int kMultiplicadorMultaPadrao = 3;
// The days of the month the daily fine is taken over.
inline constexpr int kDivisorDiasMulta = 30;

// Whether a contract code carries the mark of a renewal: "-N." and four digits at its end.
bool fgCodigoContratoRenovado(const QString &codigo);

// The fine to post for the property, with the rent multiplier `multiplicador`.
Currency fgCalculaMultaRescisoriaImovel(int conIsn, int imoIsn, int multiplicador, const QDate &dataRescisao);

// The fine as the simulation shows it (multiplier 3), with what it was made of: the rent
// sum, whether the fine applies, the last rent due date, the days left and the days the
// monthly fine was spread over (kDivisorDiasMulta, whatever the month of the rescission), so
// the figures shown give the fine shown. `incide` is false whenever the answer comes from a
// path that owes no fine or from a failure.
Currency fgCalculaMultaRescisoria(int conIsn, int imoIsn, Currency &somaAluguel, const QDate &dataRescisao,
                                  bool &incide, QDate &ultimaParcela, double &diasRestantes, int &diasMes);

#pragma once
// Payment plans and the instalments they yield. A contract is charged as a list of plans
// (how many instalments, from which date, on which day, at which value); the builders turn
// the plans into the instalment list that the contract screens show and hand to the
// contract-accounts generator. The list is a plain container ordered by due date, as the
// screens show it; a window only displays it.

#include "platform/money/currency.h"

#include <QDate>
#include <QString>
#include <vector>

// Plan periodicities with a meaning of their own.
inline constexpr int kPeriodicidadeEntrada = 0;   // a single down payment
inline constexpr int kPeriodicidadeDias = 99;     // a step of DiaVencimento days

// One plan, in the order the system declares its fields.
class clRegPlano
{
public:
    int QtdParcelas = 0;                // number of instalments
    QDate DataInicial;                  // due date of the first instalment
    int DiaVencimento = 0;              // day of month of the due dates (the step in days for 99)
    int Periodicidade = 0;              // months between instalments, or kPeriodicidadeEntrada / kPeriodicidadeDias
    Currency Valor;                     // value of each instalment
    Currency Desconto;                  // discount of each instalment
    QString Sigla;                      // CCO_SIG of the accounts
    bool ValorFixo = false;             // fixed value rather than indexed
};

// One instalment, in the order the system declares its fields.
class clRegParcela
{
public:
    QDate Data;                         // due date
    Currency Valor;
    Currency Desconto;
    QString Sigla;                      // "ENT" for a down payment
    bool ValorFixo = false;             // CCO_TIP_FIX 1 when true, 0 (indexed) when false
    int IsnImovel = 0;                  // unit, when accounts are generated unit by unit
    QString Historico;                  // history text (debt renegotiation)
    bool Gerada = false;                // skipped by the accounts generator
    bool PrestaContas = true;           // owner entries are written for it
    int IsnProcesso = 0;                // collection process (PAJ_ISN) to link the account to
    int Reparcelamento = 0;             // 1: the account is born from a renegotiation
};

// One entry of the instalment list: the due date as the builder computed it ("yyyy/mm/dd",
// before any move to a business day) and the instalment.
struct ItemParcela
{
    QString Texto;
    clRegParcela Parcela;
};
// Ordered by Texto, an instalment of an equal date after those already there.
using ListaParcelas = std::vector<ItemParcela>;

// Puts the instalment in its place in the list: by Texto, after those of an equal one.
void fgInsereParcela(ListaParcelas &parcelas, ItemParcela item);

// Empties `parcelas` and fills it from every plan in list order. `proporcional` charges the
// first and the last period of each plan pro rata, from the contract's start date
// `inicioContrato` and its due day `diaContrato`. With PRM_TIP_ANT_VEN on, a due date that is
// no business day moves back to the business day before (the list keeps the computed date
// as its text and the next dates step from it). On a failure: the log line
// "Erro Gerando Plano de Parcelas " + message, event 50003 "Erro Gerando Plano de Parcelas"
// unless a deeper routine wrote one, an empty list, false.
bool fgGeraPlanoParcelas(bool proporcional, const std::vector<clRegPlano> &planos, ListaParcelas &parcelas,
                         const QDate &inicioContrato, int diaContrato);

// The day of month of the proposal date (CON_DAT_PRO) of the contract's parent contract, or
// of the contract itself when it has no parent; 0 for a contract that does not exist.
// Database errors reach the caller.
int fgPegaDiaContratoOriginal(int conIsn);

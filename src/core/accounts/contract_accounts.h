#pragma once
// The accounts of a rent or sale contract. When a contract is approved, renewed or
// renegotiated, its instalments (payment_plans.h) become accounts: for every instalment and
// every unit (property) of the contract, the receivable of the main tenant or buyer, the
// owners' entries of it on their statements (owner_statements.h), the income-tax account
// when the contract withholds IRRF, and at the end the guaranteed-rent marks
// (guarantees.h). Everything in one transaction.

#include "core/accounts/owner_statements.h"
#include "core/accounts/payment_plans.h"

#include <QDate>
#include <QString>
#include <vector>

// One unit of the contract while its accounts are generated.
class clRegImovel
{
public:
    int IsnImovel = 0;
    Currency ValorUnidade;              // UNC_VAL
    Currency DescontoUnidade;           // UNC_VAL_DES
    int IsnContratoAdm = 0;             // CTA_ISN of the property
    int DiaPrestacao = 0;               // CTA_NUM_DIA
    bool AluguelGarantido = false;      // CTA_TIP_ALU = 1
    bool ReservaEncargos = false;       // CTA_TIP_RES = 1
    bool Encargos = false;              // CTA_TIP_ENC = 1
    bool GarantiaIlimitada = false;     // CTA_TIP_GAR_ILIM = 1
    int MesesGarantia = 0;              // CTA_QTD_MES_GAR
    double PercentualComissao = 0.0;    // CTA_VAL_COM_VEN for a sale, CTA_VAL_COM_ALU for a rent
    bool ComissaoEncargos = false;      // CTA_TIP_COM_ENC = 1
    bool ComissaoVisita = false;        // CTA_TIP_COM_VIS = 1
    QString Endereco;                   // street, number and complement of the property
    int NumeroParcela = 0;              // next instalment number
    QDate DataUltimaParcela;            // starts as 01/01/1900
    std::vector<clRegProp> Proprietarios;
};

// Writes the accounts of the contract's instalments, in list order, skipping those already
// generated (Gerada).
//
// `todasUnidades`: each instalment is split over all the contract's units, its value by
// UNC_VAL and its discount by UNC_VAL_DES (fgRateiaValor), and the account of the unit is
// numbered by the instalment's position in the list from the unit's first number (1 + the
// highest number of the property's live rent or sale accounts of the contract's family due
// before `dataNumeracao`). Otherwise each instalment names its unit (IsnImovel), only
// instalments of a value above 0 are written, unsplit, and the unit's number grows by one
// whenever the due date changes; an instalment's collection process (IsnProcesso) is linked
// and owner entries are written only for an instalment that is accounted to the owners
// (PrestaContas). `sigla` replaces each instalment's own sign unless empty.
//
// A contract that is not exactly one row: event 4001 "Não Encontrou o Contrato de Locação /
// Venda"; a type other than sale (2) or rent (3, 4): event 4003 "Tipo de Contrato (n) Não é
// Válido"; an instalment of a unit not in the contract: event 1001 "Imovel (n) Não
// encontrado"; a statement day that gives no date: the box "Erro calculando dia de
// prestação de contas" "Erro !!". On these and any other failure: nothing written (unless
// a caller's transaction holds it), the log line " erro financeiro linha 6947 .. " +
// message, event 50003 "Erro Gravando Parcelas" unless a deeper one was written, false.
bool fgGeraContasContrato(int conIsn, const ListaParcelas &parcelas, bool todasUnidades, const QString &sigla,
                          const QDate &dataNumeracao);

// Marks the account as born from a renegotiation (CCO_TIP_REPAR 1). Errors reach the caller.
void fgMarcaContaReparcelada(int ccoIsn);

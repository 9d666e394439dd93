#pragma once
// Guaranteed rent. An administration contract may guarantee the rent to the owners
// (CTA_TIP_ALU 1) for a number of months (CTA_QTD_MES_GAR) or without limit
// (CTA_TIP_GAR_ILIM 1). A guaranteed rent account is marked CCO_TIP_GAR 1 and its owner
// entries PTC_TIP_EFE 1, so the owners' statements count them whether or not the tenant
// pays. This unit sets and removes the marks over a contract family's guarantee window and,
// after an administration contract was renegotiated, rebuilds the owner entries and the
// guarantees of its accounts.
//
// The family of a rent contract is the contract and its children when it has no parent,
// else the parent and all the parent's children. The guarantee window of a property starts
// one month before the due date of the family's earliest open, live rent account of the
// property and ends the guarantee months and 10 days later.

#include <QDate>

class Query;

inline constexpr int kGarantiaAplica = 1;
inline constexpr int kGarantiaRetira = 2;

// Mode kGarantiaAplica marks the family's open, live rent and IRRF accounts of the property
// due within the window, when every owner entry of the account lies on an open statement
// whose document was not sent (REP_STA below 3) and the account's administration contract
// guarantees rent; an account whose contract guarantees fewer months than the count in use
// moves the window's end by the difference in months and makes that the count in use.
// Mode kGarantiaRetira unmarks those due after the window whose first owner entry is not
// settled. Nothing to do (no open rent) answers true. One transaction (the caller's when one
// is open). On a failure, a contract that is not exactly one row among them: the log line
// "Erro Calculando Garantias " + message, event 50003 unless a deeper one was written,
// nothing changed (outside a caller's transaction), false.
bool fgCalculaGarantias(int modo, int conIsn, int imoIsn, int meses);

// Whether the first owner entry (lowest PTC_ISN) that came from the account is settled
// (PTC_TIP_QTD 2). On an error the log line " Erro .. " + message, and false.
bool fgLancamentoProprietarioQuitado(int ccoIsnOrigem);

// After the administration contract `ctaIsn` replaced a renegotiated one: the accounts of
// `contas` (every TAB_CCO column with TPL_TIP, TCN_ISN, IMO_DES_LOG, IMO_NUM_END and
// IMO_DES_COM; read from its current row to the end) get the owner entries the contract's
// owners do not have yet, split by their shares, and their guarantee mark; every open owner
// entry of the contract moves to its owner's statement of the contract's statement day;
// when the contract guarantees rent for a limited time, the guarantees of its properties'
// rent contracts are set and removed again. Runs in the caller's transaction (its own when
// none is open). A contract that does not exist: event 4002 "Contrato Administracao (ISN n)
// Não encontrado". On any failure: the log line "Erro Recalculando Prestações de Contas " +
// message, event 50003 unless a deeper one was written, false.
bool fgRecalculaPrestacoesContas(int ctaIsn, Query &contas);

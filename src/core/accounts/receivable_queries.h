#pragma once
// Questions about accounts, their payment parts, receipts and bank numbering that the
// account engine, the receipts, the owner statements, the payment details and the BI
// extracts ask: contract and punctuality discounts, an owner's share of a contract unit,
// the amount of one payment, whether an account may still change, the bank's "nosso
// número", receipt numbers, entry-type facts and the reference month of an instalment.
//
// Each runs on a pool query with bound values. A routine described with a log text writes,
// on any error, the stamp ("dd/mm/yyyy hh:mm", server date and local time), that text and the
// engine's message as one log line and answers the value given; the others let a database
// error reach the caller.

#include "platform/money/currency.h"

#include <QDate>
#include <QString>

// TPL_ISN of the account; 0 when none.
int fgPegaTipoLancamentoConta(int ccoIsn);
// Whether the entry type is a charge (TPL_TIP 1). Log text " Erro verificando se o tipo de
// lançamento é encargo .. "; false.
bool fgVerificaTipoLancamentoEncargo(int tplIsn);
// GRC_DES of the group of that nature (GRC_TIP_NAT: 1 debit, 2 credit) the entry type
// belongs to; empty when none. Log text " Erro capturando grupo do tipo de lancamento .. ".
QString fgPegaGrupoTipoLancamento(int tplIsn, int natureza);
// Whether the contract charges the entry type in advance (TAB_RPE, RPE_TIP_ANT 1).
bool fgVerificaReferenciaAntecipada(int conIsn, int tplIsn);
// Whether the entry type is exempt (TAB_LIT) for the administration contract or for a
// contract renegotiated from it (CTA_ISN_NEG). Log text " Erro verificando isenção para
// tipo de lançamento do ctr. de administração"; false.
bool fgVerificaIsencaoTipoLancamento(int ctaIsn, int tplIsn);
// The discounts given in the account's live payment parts, when their sum is above 0;
// else 0. Logs a single blank before the message; 0.
Currency fgSomaDescontoPagamentos(int ccoIsn);
// UNC_VAL_DES_PON of the contract's latest unit of the property; 0 when none. Log text
// " Erro carregando valor do desconto por pontualidade para o imóvel do recibo .. ".
Currency fgPegaDescontoPontualidade(int imoIsn, int conIsn);
// CDM_ISN of the property; 0. Log text " Erro capturando condominio do imovel .. ".
int fgPegaCondominioImovel(int imoIsn);
// CDM_VAL_DES_PONT of the condominium; 0. Log text " Erro capturando valor de desconto por
// pontualidade do condominio do imovel .. ".
Currency fgPegaDescontoPontualidadeCondominio(int cdmIsn);

// The contract's discount for the month of `data`. With PRM_TIP_DESC_CTR off, the sum of
// the distinct unit discounts (UNC_VAL_DES) of the contract. With it on, the payable
// instalment accounts of the contract's family (live, due within the month when
// `somenteMes`, else up to the month's last day), each loaded at its own due date: a paid
// one adds what was paid (with its interest and fine when `incluiEncargos`), any other its
// amount due; one that does not load adds nothing. Errors reach the caller.
Currency fgCalculaDescontoContrato(int conIsn, bool somenteMes, bool incluiEncargos, const QDate &data);
// The contract's discount read directly: with PRM_TIP_DESC_CTR on, CCO_VAL_ORI of the
// contract's latest payable instalment account (cancelled ones included) due between the
// dates when `intervalo`, else up to `ate`; with it off, the contract's first distinct unit
// discount. 0 when none.
Currency fgPegaDescontoContrato(int conIsn, bool intervalo, const QDate &de, const QDate &ate);
// The owner's part of the contract's unit of the property: his share (PCT_PCT) in the
// property's administration contract times the unit's value less its discount, rounded to
// the cent (half to even); 0 without a unit. On an error, logs a single blank and the
// message and answers what was reached.
Currency fgCalculaParteProprietarioUnidade(int conIsn, int imoIsn, int pesIsn);
// The amount of one payment: the four amounts added; less `deduzir` only when there is no
// punctuality discount (`desconto`, or when 0 the unit's UNC_VAL_DES_PON for the account's
// contract and property). Errors reach the caller.
Currency fgCalculaValorPagamentoConta(int ccoIsn, Currency valor1, Currency valor2, Currency valor3, Currency valor4,
                                      Currency desconto, Currency deduzir);
// Whether the account may still change: not when it does not load, not when its owner
// entries lie on a statement already sent or paid, not when its owner transfer is paid or
// partly paid. The reason goes only to the system log; callers tell the user.
bool fgPodeAlterarConta(int ccoIsn);
// The reference month "mm/yyyy" of an instalment due on the date: with PR2_DIA_MAX_REF_ANT
// above 0, the date's month when its day is after that day, else the month before;
// otherwise the date's month.
QString fgPegaMesReferencia(const QDate &data);

// BCO_TIP_NUM of the bank; 0.
int fgPegaTipoNumeracaoBanco(int bcoIsn);
// BCO_NUM of the receipt's bank; 0 (logs a single blank and the message on an error).
int fgPegaNumeroBancoRecibo(int repIsn);
// REP_NUM_DOC_BCO of the receipt; empty (logs a single blank and the message on an error).
QString fgPegaNossoNumeroRecibo(int repIsn);
// Stores the bank's document number on the receipt. On an error the log line
// "Erro gravando nosso número do banco no recibo (" key ") .. " and the message; false.
bool fgGravaNossoNumeroRecibo(int repIsn, const QString &numeroDocumento);
// Starts the bank's numbering over (BCO_NUM_ATU := BCO_NUM_INI) when the current number has
// reached the final one (compared as text). True whether or not it changed; false after
// the log line "Erro tratando numeração bancária .. " and the message.
bool fgReiniciaNumeracaoBanco(int bcoIsn);
// REP_NUM of the receipt; 0. Log text " Erro carregando o número de Recibo/PC .. ".
int fgPegaNumeroRecibo(int repIsn);

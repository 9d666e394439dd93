#pragma once
// Lookups on the money side: entry types, accounts, last payments, the owners and rent
// commission of an administration contract, banks and the bank's collection-number
// sequence, the latest quote of an index, three directories of the system parameters
// and the description of a legal cause. Each runs on a pool query with its values bound
// (see lookup_frame.h); a database error reaches the caller unless the routine says it
// logs. Dates answer the zero date for "no date".

#include "platform/money/currency.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// --- Entry types and accounts -------------------------------------------------------------

// TPL_DES; empty when none.
QString fgPegaDescricaoTipoLancamento(int tplIsn);
// TPL_ISN of the entry type named exactly so; 0 when none.
int fgPegaTipoLancamentoPorDescricao(const QString &descricao);
// Whether the entry type is an instalment type (TPL_TIP 2).
bool fgVerificaTipoLancamentoParcela(int tplIsn);
// CCO_DAT_VEN of the account.
QDateTime fgPegaVencimentoConta(int ccoIsn);
// CCO_VAL_ORI of the property's latest account (largest key) of that entry type,
// cancelled accounts included; 0 when none.
Currency fgPegaValorUltimaContaImovel(int imoIsn, int tplIsn);
// The same for the entry type named "CONDOMINIO"; 0 when there is no such type.
Currency fgPegaValorUltimoCondominio(int imoIsn);

// --- Last payments (the zero date when none) ---------------------------------------------

// The latest payment of the account's parts in force.
QDateTime fgPegaUltimoPagamentoConta(int ccoIsn);
// The latest payment of the parts in force of the property's accounts of that entry type.
QDateTime fgPegaUltimoPagamentoImovelTipo(int tplIsn, int imoIsn);
// The latest payment of any part of the contract's accounts, reversed parts included.
QDateTime fgPegaUltimoPagamentoContrato(int conIsn);
// The latest payment of any part of the accounts of that person and property.
QDateTime fgPegaDataUltimoPagamento(int imoIsn, int pesIsn);

// --- Administration contracts and owners --------------------------------------------------

// PES_ISN of the owner with the largest share of the administration contract (the first
// the database gives of equal shares); 0 when none.
int fgPegaProprietarioPrincipalConta(int ctaIsn);
// CTA_VAL_COM_ALU; 0 when none. Logs an error and answers 0.
Currency fgPegaComissaoAluguelConta(int ctaIsn);

// --- Banks, indices, parameters and legal causes ------------------------------------------

// BCO_NOM; empty when none.
QString fgPegaNomeBanco(int bcoIsn);
// The bank of the agency: its BCO_NUM when numero is on, else its BCO_ISN; 0 when none.
int fgPegaBancoAgencia(int ageIsn, bool numero);
// Stores the bank's current collection number: the number with zeros on its left to
// `digitos` digits (more digits are all kept). Runs in the caller's transaction when
// there is one. Logs an error; nothing is shown and the number stays as it was.
void fgAtualizaNossoNumeroBanco(int digitos, qint64 numero, int bcoIsn);
// CIF_VAL of the index's latest quote, to four decimals; 0 when none.
Currency fgPegaUltimoValorIndice(int indIsn);
// PRM_DES_DIR_OUT, PRM_DES_DIR_REM and PRM_DES_DIR_IMG of the parameters; empty when none.
// The texts as written (Windows paths): callers reach the folder through files::localFolder.
QString fgPegaDiretorioSaida();
QString fgPegaDiretorioRemessa();
QString fgPegaDiretorioImagens();
// "Causa Nº <number> / Valor: 12.345,60 / Local: <court>"; empty when none.
QString fgPegaDescricaoCausa(int cauIsn);

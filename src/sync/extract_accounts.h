#pragma once
// The receivables and payables extracts, modules 4 and 3 of the update: one line for every
// live account of the kind (TAB_CCO, not renegotiated) due within the window kept for it
// in TAB_ZRV. Each account is loaded through the account engine at the server date, so the
// line carries the paid, due, corrected and charge amounts the rest of the system shows.
// The two extracts are twins: they differ in the kind of account, the case of four header
// names, the start and error texts, and in what an account that does not load does (it
// ends the receivables as failed; a payable is left out and the run goes on).
//
// An extract loads every account of its window, so it loads them through an account batch
// (LoteContas) opened once its query has run and closed with its last row.

#include "sync/update_run.h"

#include <QString>

// The header lines, written unchanged.
inline const QString kCabecalhoContasReceber = QStringLiteral("numero_titulo:numerico;Vencimento:data;anoVencimento:texto;mesAnoVencimento:texto;tipo_conta:texto;nome_titular:texto;valortotal:decimal;ValorDevido:decimal;ValorPago:decimal;Tipo_lancamento:texto;grupo_tipo_lanc:texto;se_garantida:texto;cpf_cnpj_titular:texto;ctr_adm:texto;ctr_locacao:texto;centro_resultado:texto;situacao_quitacao:texto;criadaem:data;numero_recibo_vinculado:numerico;ultimo_pgto:data;anoUltimoPgto:numerico;MesAnoUltimoPgto:texto;valor_sem_encargos:decimal;valor_dos_encargos:decimal;vinculo_contratos:texto");
inline const QString kCabecalhoContasPagar = QStringLiteral("numero_titulo:numerico;Vencimento:data;AnoVencimento:texto;MesAnoVencimento:texto;tipo_conta:texto;nome_titular:texto;valorTotal:decimal;ValorDevido:decimal;ValorPago:decimal;Tipo_lancamento:texto;grupo_tipo_lanc:texto;se_garantida:texto;cpf_cnpj_titular:texto;ctr_adm:texto;ctr_locacao:texto;centro_resultado:texto;situacao_quitacao:texto;criadaem:data;numero_recibo_vinculado:numerico;ultimo_pgto:data;AnoUltimoPgto:numerico;MesAnoUltimoPgto:texto;valor_sem_encargos:decimal;valor_dos_encargos:decimal;vinculo_contratos:texto");

// Fresh definitions of the extracts for one run (AtualizaContasReceber, AtualizaContasPagar).
ExtractDefinition fgExtratoContasReceber();
ExtractDefinition fgExtratoContasPagar();

// Register the extracts as modules 4 (mdContasReceber) and 3 (mdContasPagar) of the update;
// called at start.
void fgRegistraExtratoContasReceber();
void fgRegistraExtratoContasPagar();

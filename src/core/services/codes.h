#pragma once

// Code values stored in the customer database. Each group names the column it
// codes; the names are the agency's own words for the values. A value not
// listed here is stored as found and read by the rules of its column.

namespace codes {

// Any TIP column used as a switch: on is exactly 1; null and any other value are off.
namespace chave_liga {
inline constexpr int Desligado = 0;
inline constexpr int Ligado = 1;
} // namespace chave_liga

// ---------------------------------------------------------------------------
// People
// ---------------------------------------------------------------------------

// PES_TIP_COD: kind of person (details in TAB_PEF or TAB_PEJ).
namespace tipo_pessoa {
inline constexpr int Fisica = 0;
inline constexpr int Juridica = 1;
} // namespace tipo_pessoa

// PEF_TIP_SEX, CJG_TIP_SEX: sex of a natural person or of a spouse.
namespace sexo {
inline constexpr int Masculino = 0;
inline constexpr int Feminino = 1;
} // namespace sexo

// CJG_TIP: kind of spouse.
namespace tipo_conjuge {
inline constexpr int Normal = 0;
inline constexpr int Solidario = 1;
} // namespace tipo_conjuge

// ECV_TIP: a marital state whose value is 1 has a spouse record.
namespace tipo_estado_civil {
inline constexpr int ComConjuge = 1;
} // namespace tipo_estado_civil

// PAT_TIP: kind of asset in a credit dossier.
namespace tipo_patrimonio {
inline constexpr int Veiculo = 2;
inline constexpr int Imovel = 3;
} // namespace tipo_patrimonio

// MCO_TIP: an advertising medium that is a newspaper.
namespace tipo_midia {
inline constexpr int Jornal = 1;
} // namespace tipo_midia

// CLP_TIP_PRE: what a visitor intends.
namespace pretensao_visitante {
inline constexpr int Alugar = 3;
inline constexpr int Administrar = 4;
} // namespace pretensao_visitante

// ---------------------------------------------------------------------------
// Addresses and registries
// ---------------------------------------------------------------------------

// LOC_TIP_CEP: 0 the locality has one CEP; 1 its streets have CEP ranges in TAB_CEP.
namespace cep_localidade {
inline constexpr int CepUnico = 0;
inline constexpr int CepPorLogradouro = 1;
} // namespace cep_localidade

// CEP_DES_LAD: side of the street a CEP range covers.
namespace lado_cep {
inline constexpr char Ambos = 'A';
inline constexpr char Pares = 'P';
inline constexpr char Impares = 'I';
} // namespace lado_cep

// FIL_ISN: branch 0 is the head office ("MATRIZ"); it has no TAB_FIL row.
namespace filial {
inline constexpr int Matriz = 0;
} // namespace filial

// BCO_TIP_COB_SINCO: collection system of bank 104.
namespace sistema_cobranca {
inline constexpr int Sicob = 0;
inline constexpr int Sinco = 1;
inline constexpr int Sigcb = 2;
} // namespace sistema_cobranca

// ---------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------

// IMO_STA: state of a property.
namespace imovel_sta {
inline constexpr int CadastroEmElaboracao = 0;
inline constexpr int NaoContratado = 1;
inline constexpr int AVistoriar = 2;
inline constexpr int DevolvidoAVistoriar = 3;
inline constexpr int Disponivel = 4;
inline constexpr int Alugado = 5;
inline constexpr int Vendido = 6;
inline constexpr int Quitado = 7;
} // namespace imovel_sta

// IMO_TIP: 0 a whole property; any other value a unit of a group.
namespace tipo_imovel {
inline constexpr int Inteiro = 0;
} // namespace tipo_imovel

// IMO_TIP_SUS: suspension of a property.
namespace imovel_suspenso {
inline constexpr int NaoSuspenso = 0;
inline constexpr int Suspenso = 1;
} // namespace imovel_suspenso

// SUS_TIP_MOV: kind of a TAB_SUS row.
namespace movimento_suspensao {
inline constexpr int Suspensao = 1;
inline constexpr int Reativacao = 2;
} // namespace movimento_suspensao

// CAR_TIP: kind of value of a characteristic (and the TAB_IMC column holding it).
namespace tipo_caracteristica {
inline constexpr int SimNao = 1;     // IMC_TIP_CON
inline constexpr int Quantidade = 2; // IMC_QTD
inline constexpr int Descritivo = 3; // DCA_ISN, a value of the descriptive (TAB_DCA)
inline constexpr int Texto = 4;      // IMC_DES
inline constexpr int Valor = 5;      // IMC_VAL
} // namespace tipo_caracteristica

// IMC_TIP_CON: the characteristic is present.
namespace caracteristica_presente {
inline constexpr int Sim = 1;
} // namespace caracteristica_presente

// STC_ISN: situation of a property's keys. 1 and 8 are inside the agency.
namespace situacao_chave {
inline constexpr int NaAdministradora = 1;
inline constexpr int ComProprietario = 2;
inline constexpr int ComFuncionario = 3;
inline constexpr int ComVisitante = 4;
inline constexpr int NoLocal = 5;
inline constexpr int ComInquilinoComprador = 6;
inline constexpr int ComOutros = 7;
inline constexpr int NaFilial = 8;
} // namespace situacao_chave

// HCH_TIP_MOV: kind of a key movement.
namespace movimento_chave {
inline constexpr int Saida = 1;         // the keys leave the agency
inline constexpr int Retorno = 2;       // the keys come back to the agency
inline constexpr int Transferencia = 3; // from one outside holder to another
} // namespace movimento_chave

// RES_STA: a reservation counts while its state is 1 and RES_DAT_VAL has not passed.
namespace reserva_sta {
inline constexpr int Valida = 1;
} // namespace reserva_sta

// ---------------------------------------------------------------------------
// Rent and sale contracts
// ---------------------------------------------------------------------------

// TCN_ISN: nature of a contract.
namespace natureza_contrato {
inline constexpr int Venda = 2;
inline constexpr int Locacao = 3;
} // namespace natureza_contrato

// CON_STA: state of a rent or sale contract (3 is not used).
namespace contrato_sta {
inline constexpr int EmElaboracao = 0;
inline constexpr int Proposta = 1;
inline constexpr int Ativo = 2;
inline constexpr int Renegociado = 4;
inline constexpr int Rescindido = 5;
inline constexpr int Encerrado = 6;
inline constexpr int Bloqueado = 7;
inline constexpr int Aprovado = 8;
inline constexpr int Renovado = 9;
} // namespace contrato_sta

// CON_TIP_REJ: how the rent is adjusted (any other value: no current rent).
namespace reajuste_contrato {
inline constexpr int Fixo = 0;
inline constexpr int PorIndice = 1;
} // namespace reajuste_contrato

// CON_TIP_FIA: guarantee of a contract.
namespace garantia_contrato {
inline constexpr int SemFianca = 0;
inline constexpr int Fiador = 1;
inline constexpr int SeguroFianca = 2;
inline constexpr int CartaFianca = 3;
inline constexpr int Caucao = 4;
} // namespace garantia_contrato

// CON_TIP_CAU: kind of deposit (caução).
namespace tipo_caucao {
inline constexpr int Pecuniaria = 1;
inline constexpr int Automovel = 2;
inline constexpr int Imovel = 3;
inline constexpr int TituloCapitalizacao = 4;
inline constexpr int Outro = 5;
} // namespace tipo_caucao

// CON_TIP_END_COB: billing address of a contract (other values: none).
namespace endereco_cobranca {
inline constexpr int Cliente = 1;
inline constexpr int Imovel = 2;
inline constexpr int EmpregadorCliente = 3;
inline constexpr int Correspondencia = 5;
} // namespace endereco_cobranca

// CLC_TIP_TIT: the main holder (titular) among the clients of a contract.
namespace cliente_titular {
inline constexpr int Titular = 1;
} // namespace cliente_titular

// UNC_TIP_OCOR: how a unit of a contract ended.
namespace fim_unidade {
inline constexpr int Renegociada = 4;
inline constexpr int Cancelada = 5;
inline constexpr int Encerrada = 6;
inline constexpr int Renovada = 9;
} // namespace fim_unidade

// ---------------------------------------------------------------------------
// Administration contracts and participations
// ---------------------------------------------------------------------------

// CTA_STA: state of an administration contract.
namespace contrato_adm_sta {
inline constexpr int EmElaboracao = 0;
inline constexpr int Proposta = 1;
inline constexpr int Ativo = 2;
inline constexpr int Renegociado = 4;
inline constexpr int Cancelado = 5;
inline constexpr int Encerrado = 6;
inline constexpr int Bloqueado = 7;
inline constexpr int Aprovado = 8;
} // namespace contrato_adm_sta

// PTA_STA: a participation in force.
namespace participacao_sta {
inline constexpr int Ativa = 2;
} // namespace participacao_sta

// ---------------------------------------------------------------------------
// Legal collection
// ---------------------------------------------------------------------------

// PAJ_STA: state of a legal process.
namespace processo_sta {
inline constexpr int EmElaboracao = 0;
inline constexpr int Ativo = 1;
inline constexpr int Encerrado = 2;
} // namespace processo_sta

// ---------------------------------------------------------------------------
// Accounts, entry types, payments and receipts
// ---------------------------------------------------------------------------

// CCO_TIP_LAN: direction of an account.
namespace tipo_lancamento {
inline constexpr int Pagar = 1;
inline constexpr int Receber = 2;
inline constexpr int PrestacaoContas = 3; // owner-statement account
} // namespace tipo_lancamento

// CCO_TIP_QTD: settlement of an account.
namespace quitacao {
inline constexpr int Aberta = 0;
inline constexpr int ParcialmenteQuitada = 1;
inline constexpr int Quitada = 2;
} // namespace quitacao

// CCO_TIP_FIX: how the value of an account is kept.
namespace tipo_valor_conta {
inline constexpr int Indexado = 0;
inline constexpr int Fixo = 1;
inline constexpr int Derivado = 2;
} // namespace tipo_valor_conta

// TPL_ISN: entry types with fixed keys.
namespace tipo_lancamento_fixo {
inline constexpr int ParcelaVenda = 1;
inline constexpr int Aluguel = 2;
inline constexpr int PrestacaoContas = 3;
inline constexpr int ComissaoAdministracao = 4;
inline constexpr int ComissaoExtra = 5;
inline constexpr int TxBancaria = 11;           // the bank's collection fee of a receipt
inline constexpr int Irrf = 15;
inline constexpr int PagamentoComissao = 19;
inline constexpr int DespJudiciais = 22;        // legal expenses, never on a receipt
inline constexpr int Participacao = 23;
} // namespace tipo_lancamento_fixo

// TPL_TIP: category of an entry type.
namespace categoria_lancamento {
inline constexpr int Normal = 0;
inline constexpr int Encargo = 1;
inline constexpr int Parcela = 2;
} // namespace categoria_lancamento

// GRC_TIP_NAT: nature of a group of entry types (same values as CCO_TIP_LAN and MRS_TIP).
namespace natureza_grupo {
inline constexpr int Debito = 1;
inline constexpr int Credito = 2;
} // namespace natureza_grupo

// PPG_TIP_EST: a payment part in force; any other value is a reversed part.
namespace parcela_pagamento_sta {
inline constexpr int Valida = 0;
} // namespace parcela_pagamento_sta

// REP_STA: state of a receipt (or of the document of an owner statement).
namespace recibo_sta {
inline constexpr int Enviado = 3;             // sent to the owner ("Enviada")
inline constexpr int ContasDesvinculadas = 4;
inline constexpr int Quitado = 5;             // paid ("quitada")
} // namespace recibo_sta

// REP_TIP_BLQ: a blocked receipt.
namespace recibo_bloqueio {
inline constexpr int Bloqueado = 1;
} // namespace recibo_bloqueio

// PTC_TIP_QTD: settlement of an owner entry.
namespace quitacao_lancamento_proprietario {
inline constexpr int NaoQuitado = 0;
inline constexpr int ParcialmenteQuitado = 1;
inline constexpr int Quitado = 2;
} // namespace quitacao_lancamento_proprietario

// PTC_TIP_EFE: an owner entry that counts even when its source is not paid.
namespace lancamento_efetivado {
inline constexpr int Efetivado = 1;
} // namespace lancamento_efetivado

// RPE_TIP_ANT: an entry type the contract charges in advance.
namespace referencia_antecipada {
inline constexpr int Antecipada = 1;
} // namespace referencia_antecipada

// ---------------------------------------------------------------------------
// Result centres, indices and periods
// ---------------------------------------------------------------------------

// MRS_TIP: direction of a result-centre movement.
namespace movimento_centro {
inline constexpr int Debito = 1;
inline constexpr int Credito = 2;
} // namespace movimento_centro

// SLC_TIP: kind of a cash-place movement. Kinds 1 and 2 name the person who brought or took
// the money; a payment recorded with a new account is kind 3.
namespace movimento_local {
inline constexpr int PagamentoConta = 3;
inline bool registraPessoa(int tipo) { return tipo == 1 || tipo == 2; }
} // namespace movimento_local

// TPI_ISN: kind of an index's quotes.
namespace tipo_indice {
inline constexpr int NumeroIndice = 0; // quotes are index levels
inline constexpr int Taxa = 1;         // any value other than 0: percentage rates per period
} // namespace tipo_indice

// PER_NUM: a periodicity of 0 months means no adjustment.
namespace periodicidade {
inline constexpr int SemReajuste = 0;
} // namespace periodicidade

// ---------------------------------------------------------------------------
// Event log
// ---------------------------------------------------------------------------

// Entity kind given to the event writer: which TAB_EVE column receives the key.
namespace entidade_evento {
inline constexpr int Nenhuma = 0;
inline constexpr int Imovel = 1;      // IMO_ISN
inline constexpr int Vistoria = 2;    // VIS_ISN
inline constexpr int Contrato = 3;    // CON_ISN
inline constexpr int ContratoAdm = 4; // CTA_ISN
} // namespace entidade_evento

// TVE_ISN: event types written by the account engine.
namespace tipo_evento {
inline constexpr int ImovelNaoEncontrado = 1001;
inline constexpr int ContratoNaoEncontrado = 4001;
inline constexpr int ContratoAdmNaoEncontrado = 4002;
inline constexpr int TipoContratoInvalido = 4003;
inline constexpr int ErroLancamentosProprietario = 6001;
inline constexpr int AliquotaIrrf = 6002;            // no income-tax bracket, or several, for a base
inline constexpr int ParcelasQuitadas = 6003;
inline constexpr int ContaInexistente = 6004;
inline constexpr int GarantiaEmPcEnviada = 6026;
inline constexpr int GarantiaRetirada = 6029;
inline constexpr int ErroDados = 50001;
inline constexpr int ErroAtualizacao = 50002;
inline constexpr int ErroProcessamento = 50003;
inline constexpr int ErroExportacao = 50007;
} // namespace tipo_evento

} // namespace codes

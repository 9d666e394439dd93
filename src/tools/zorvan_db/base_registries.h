#pragma once
// The registries a new agency starts with: addresses, banks, purposes, property types,
// entry types and their groups, result centres, indices, event types and the legal
// registries. Each is written only into an empty table, so after the demo its own rows
// stay; the keys the agency's programs rely on are the same in both.

#include "database_builder.h"

namespace dbbuilder {

// Entry types (TAB_TPL) and result centres (TAB_CRS) with fixed keys, besides those of
// the system itself (codes::tipo_lancamento_fixo).
inline constexpr int kTplCondominio = 30;
inline constexpr int kTplIptu = 31;
inline constexpr int kTplManutencao = 32;
inline constexpr int kTplTarifa = 33;
inline constexpr int kTplSeguro = 34;
inline constexpr int kTplHonorarios = 35;
inline constexpr int kTplVistoria = 36;
inline constexpr int kCrsAdm = 1;
inline constexpr int kCrsLocacao = 2;
inline constexpr int kCrsVenda = 3;
inline constexpr int kCrsVistoria = 4;
inline constexpr int kCrsJuridico = 5;
inline constexpr int kCrsTaxas = 6;

void writeBaseRegistries(Database &db, const GeneratorProgress &progress);

} // namespace dbbuilder

#pragma once
// The contract kinds (TCN_ISN) and the entity kind of a contract in the event log, as the
// contract operations name them.

namespace contrato {

inline constexpr int kEntidadeContrato = 3;
inline constexpr int kTipoVenda = 2;
inline constexpr int kTipoLocacao = 3;
inline constexpr int kTipoTemporada = 4;

} // namespace contrato

#pragma once
// What the renegotiation routines share inside this folder.

#include "contracts/settlement/reported_failure.h"

namespace renegociacao {

// The entity kind of a contract in the event log.
inline constexpr int kEntidadeContrato = 3;

} // namespace renegociacao

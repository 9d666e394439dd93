#pragma once
// Hands the contract wizard the windows of this room: the receipt-message picker, the
// commercial-activity picker and the reservations notice of a reserved property.

// Registers the three with the wizard (at start, with the contracts module).
void fgRegistraDialogosAssistente();

#pragma once
// Whether the rent of an account or of a property is guaranteed at a date. The guaranteed
// mark is set while an account is loaded (clRegConta), so these routines load the account;
// the switches of the administration contract alone are read by fgVerificaAluguelGarantido
// and fgVerificaEncargosGarantidos (contract parameters).

#include <QDate>

// The guaranteed mark of an account loaded at a date: 1 when the account (clRegConta,
// CCO_TIP_GAR = 1) loads and carries it, else 0, a failed load included.
int fgVerificaGarantiaConta(int ccoIsn, const QDate &data);

// 1 when the property's latest open rent account due on or before the date (entry type 2,
// not renegotiated) carries the guaranteed mark once loaded at that date; 0 when there is
// none or its load fails.
int fgVerificaAluguelGarantidoData(int imoIsn, const QDate &data);
// True when fgVerificaAluguelGarantidoData gives 1 and the property's administration
// contract guarantees the charges.
bool fgVerificaEncargosGarantidosData(int imoIsn, const QDate &data);

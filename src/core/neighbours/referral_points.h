#pragma once
// The referral points of the person who brought a client: TAB_IDS rows, written inside the
// caller's transaction (the routine starts none of its own).

// Awards the referrer's points for a registration or a contract. Arguments, in this order:
// the referrer (PES_ISN), the contract key (CTA_ISN for kind 1, CON_ISN for kinds 2 and 3,
// 0 for none), the kind (0 no contract, 1 administration contract, 2 sale, 3 rent), the
// sale flag of an administration contract (its CTA_TIP_CON: 1 selects the sale parameters)
// and the mode:
// - 1: one point now, on the administration contract for kind 1, on the rent or sale
//   contract for kind 3, on no contract for any other kind (recorded as kind 1 for kind 0);
// - 2: points from values: the sum of the properties' values (rent or sale values of every
//   property the administration contract ever held; UNC_VAL of every unit of a rent or sale
//   contract) divided by the agency's value per step, taken to the nearest integer with
//   halves to the even one, times the points per step. No row when that gives no points.
// A referrer of 0 (nobody), a value per step of 0 (points not configured), any other kind in
// mode 2 and any other mode write nothing and answer true. A database error is logged
// ("Erro tratando pontuações do indicador .. ") and gives false.
bool fgGeraPontosIndicacao(int indicador, int chave, int tipoContrato, int tipoVenda, int modo);

// N(dividend / divisor) of the points: the quotient to the nearest integer, halves to the
// even neighbour, computed exactly. The divisor must not be 0.
long long fgArredondaQuocientePontos(long long dividendo, long long divisor);

#pragma once
// Amounts and plain numbers in Portuguese words, for the contract documents that print
// them beside their figures. Words start with a capital and carry no accents; callers
// upper-case the text or append their own words (" Por Cento").
//
//   fgEscreveValorExtenso(2.50)   == "Dois Reais e Cinquenta Centavos"
//   fgEscreveValorExtenso(1.01)   == "Um real e Um Centavo"
//   fgEscreveNumeroExtenso(2.5)   == "Dois e Cinquenta centavos"
//
// The value is first taken to whole hundredths (a half goes to the even hundredth), so a
// fraction that comes to a hundred hundredths is carried into the whole part: 10.999 is
// "Onze Reais". Values are not negative and stay within the range of money; outside it
// the text is empty.

#include <QString>

// Whole reais and centavos: "zero Reais" for 0; no real part below one real.
QString fgEscreveValorExtenso(double valor);
// The whole part without a unit and the hundredths as "centavos": "zero" for 0.
QString fgEscreveNumeroExtenso(double numero);

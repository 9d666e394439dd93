#pragma once
// Telephone numbers as the system prints them. The number counted and masked is always
// the digit string of the text (with a leading "-" when the text starts with one), never
// the text with its punctuation.

#include <QString>

// Masks by digit count, the zero kept: 7 "###-####", 8 "####-####", 9 "#####-####",
// 10 "######-####", 11 "#######-####"; any other count gives the text unchanged.
QString fgFormataTelefone(const QString &telefone);
// As fgFormataTelefone after dropping one leading zero; other counts give the text unchanged.
QString fgFormataTelefoneSemZero(const QString &telefone);
// One leading zero dropped; 7 to 9 digits as above, 10 "(##)####-####", 11 "(##)#####-####";
// other counts give the digits without the zero when one was dropped, else the text.
QString fgFormataTelefoneDDD(const QString &telefone);
// The number without its area code: all digits for 7 to 9, the digits after the first two
// for 10 and 11, "" otherwise.
QString fgPegaNumeroTelefone(const QString &telefone);
// The area code: the first two digits for 10 and 11 digits, "" otherwise.
QString fgPegaDDDTelefone(const QString &telefone);
// A phone as typed: its digits through fgFormataTelefoneDDD.
QString fgFormataTelefoneDigitado(const QString &telefone);

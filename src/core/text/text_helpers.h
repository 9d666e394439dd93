#pragma once
// Small routines on texts that every module uses to build fixed-width lines, file names,
// keys and document variables. None keeps state or touches the database. Widths are
// character counts; files for outside parties are encoded later (cp1252), so a character
// here is one byte there.

#include <QChar>
#include <QString>

// The digits 0-9 of the text, in order.
QString fgSomenteDigitos(const QString &text);
// The digits, plus a "-" kept only when it is the first character.
QString fgSomenteNumeros(const QString &text);
// The digits and every ",", plus a leading "-" as above.
QString fgSomenteNumerosVirgula(const QString &text);
// True when the character is not a digit, "," or backspace (key handlers drop the key).
bool fgVerificaTeclaInvalida(QChar key);
// `saida` followed by the text without any character of `caracteres` (callers pass an
// empty `saida`).
QString fgRemoveCaracteres(const QString &text, const QString &caracteres, const QString &saida = QString());

// The number rounded to an integer with at least n digits, zeros on the left; more digits
// are all kept; a negative number keeps its "-" before the digits.
QString fgFormataZerosEsquerda(double number, int n);
// Prefixes "0" until the text has at least n characters; changes the text given too.
QString fgCompletaZeros(QString &text, int n);
// Prefixes the character until the text has at least n characters.
QString fgPreencheEsquerda(const QString &text, QChar c, int n);
// n copies of the character ("" for n <= 0).
QString fgReplicaCaractere(QChar c, int n);
// The first n characters, trimmed of blanks on both sides, padded with blanks to n.
QString fgAjustaTamanho(const QString &text, int n);
// A text shorter than n padded with blanks to n. A longer one is returned as it is for
// n up to 80 and cut to n above, so a wide fixed-width field never loses its data.
QString fgCompletaEspacos(const QString &text, int n);

// Every LF becomes a blank and every CR goes.
QString fgSubstituiQuebrasLinha(const QString &text);
// The folder of a path without its final separator; a network path ("\\server\share\f")
// keeps everything before its last backslash.
QString fgExtraiDiretorio(const QString &path);

// Each occurrence of the character replaced by the replacement (which may be empty or
// longer); the extracts use it to change the decimal separator of numbers.
QString fgSubstituiCaractere(const QString &text, QChar c, const QString &replacement);
// Replaces, in place, every occurrence of `busca` compared in upper case; the search goes
// on after each inserted replacement, so a replacement holding the search text is safe.
void fgSubstituiTexto(QString &text, const QString &busca, const QString &replacement);
// Proper case for names and places: the first letter and every letter after a blank, "."
// or "-" upper case, the others lower case; everything upper case when the system
// parameters ask for capitals.
QString fgCapitalizaTexto(const QString &text);

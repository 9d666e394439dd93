#pragma once
// The accent folding of Portuguese text that the system log and the extracts apply:
// À Á Â Ã → A, Ç → C, É Ê → E, Í → I, Ó Ô Õ → O, Ú Ü → U (and lower case), ª → a, º → o.
// Letters outside this map (È, Ì, Ò, Ù, Î, Û, Ë, Ï, ...) stay as they are.

#include <QString>

QString foldAccents(const QString &text);

// Names as the searches compare them: every accented Latin letter of the Latin-1 range
// (À-Ý, à-ÿ) without its accent, Ç as C, Ñ as N, and the letters in upper case; anything
// else stays as it is. The engines fold a stored name with the same table (the dialect's
// searchFolded), so a typed name matches whatever its case and accents and those of the
// stored one.
QString foldForSearch(const QString &text);
// The table of foldForSearch as two strings of equal length: each character of the first
// becomes the character at the same place in the second (for engines that translate in SQL).
const QString &searchFoldFrom();
const QString &searchFoldTo();

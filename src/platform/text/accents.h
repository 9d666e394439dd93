#pragma once
// The accent folding of Portuguese text that the system log and the extracts apply:
// À Á Â Ã → A, Ç → C, É Ê → E, Í → I, Ó Ô Õ → O, Ú Ü → U (and lower case), ª → a, º → o.
// Letters outside this map (È, Ì, Ò, Ù, Î, Û, Ë, Ï, ...) stay as they are.

#include <QString>

QString foldAccents(const QString &text);

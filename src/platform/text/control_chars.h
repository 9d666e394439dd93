#pragma once
// Control characters in data on their way to a line of text (a log line, a line of the run
// log): a CR or LF would start a forged line, an escape a terminal sequence.

#include <QString>

// Whether the text holds a control character: C0 (tabulation and line breaks included),
// DEL, C1 or the Unicode line and paragraph separators.
bool temControle(const QString &texto);

// The text with each such character replaced by a blank.
QString semControles(const QString &texto);

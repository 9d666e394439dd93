#pragma once
// Messages written to standard error (the headless sink, the command-line tools): whole
// lines, so a terminal, a cron mail or a log file shows every part of a message.

#include <QByteArray>
#include <QString>

namespace ui {

// `head` and the text's first line, then each further line of the text indented by two
// blanks, every line ending in '\n'. A box's line break ("\r", "\n" or "\r\n", as the
// system's texts write them) starts a line; any other control character (a tabulation, an
// escape) becomes a blank, so no terminal sequence and no bare carriage return reach the
// console; line breaks at the end are dropped.
QByteArray consoleLines(const QString &head, const QString &text);

} // namespace ui

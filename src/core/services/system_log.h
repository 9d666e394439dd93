#pragma once
// The daily system log in the work folder and the message boxes every routine uses to
// report to the user.

#include <QDate>
#include <QString>
#include <exception>

// "LOGVELMARO" + ddmmyyyy + ".TXT"
QString fgNomeArquivoLog(const QDate &date);

// Opens the day's file for appending (creating it with its header), then deletes the
// files of the sixth to the tenth day back.
void fgAbreLog();
// Writes one line: the text with accents folded and line breaks removed, then
// " / usuario: " and the logged-in user's name.
void fgGravaLog(const QString &text);
void fgFechaLog();
// How many lines the process has written to the log so far: a routine compares it before
// and after a failure was reported to know whether the report reached the log.
quint64 fgLinhasGravadasLog();

// A modal box with one OK button. Types: 1 information, 2 question, 3 and 4 error,
// 5 warning; any other type shows nothing.
void fgMostraMensagem(const QString &text, const QString &caption, int tipo);

// Shows an error that a database operation raised. Operations: 0 insert, 1 change,
// 2 delete, 3 open, 4 any other.
void fgMostraErroBDE(const std::exception &e, int operacao);
// The engine's messages of a database error as one text; "" for any other error.
QString fgPegaTextoErroBDE(const std::exception &e);

QString fgRemoveAcentos(const QString &text);

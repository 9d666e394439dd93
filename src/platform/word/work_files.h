#pragma once
// The two files the system hands to the document macros, both in the private work folder:
// the contract-document parameters and the mail-merge data. Lines end in CR LF and are in
// code page 1252; a line break inside a value becomes a blank so that it cannot shift the
// lines after it.

#include <QString>
#include <QStringList>

namespace word {

QString parameterFilePath();   // PARAMETROS.PAR
QString mergeDataFilePath();   // MALA.PAR

// Writes the lines through the safe writer (the file replaced only when whole; mode 0600;
// a link, pipe or folder in its place refused); throws WordError with the path and the
// reason when it cannot.
void writeWorkFile(const QString &path, const QStringList &lines);
// The lines of a work file (CR LF or LF), never read through a link nor from anything but a
// regular file; throws WordError when it cannot be read.
QStringList readWorkFile(const QString &path);

} // namespace word

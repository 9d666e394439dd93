#pragma once
// Mail merge: the producers write their field names and records to the merge data file,
// and the merge macro turns it into the merged document the user named.

#include <QString>
#include <QStringList>
#include <QVector>

// Writes the merge data file: "[LISTACAMPOS]", the field names, "[DADOSMALADIRETA]", then
// each record as one line per field, in the fields' order.
void fgGravaArquivoMalaDireta(const QStringList &campos, const QVector<QStringList> &registros);

// Whether `destino` names a file a merge can write: an empty destination or a directory is
// refused with a message.
bool fgDestinoMalaDiretaValido(const QString &destino);

// Merges the data file into "MalaDireta.docx" of the output directory and saves the result
// as `destino`. A destination fgDestinoMalaDiretaValido refuses is not merged. The data file is deleted
// afterwards unless the settings keep it. Returns whether the document was written.
bool fgExecutaMalaDireta(const QString &destino);

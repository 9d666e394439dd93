#pragma once
// The photos of the visitors: JPEG files in the images folder of the parameters, named in
// the visitor's row (CLP_NOM_ARQ_FOTO) relative to that folder.
//
// A new photo is named after the visitor's key ("vi" + key + ".jpg"), so that two visitors
// never share a file. Rows written before carry names made of the CPF's digits, with or
// without a leading "\" ("vi12345678909.jpg", "\vi12345678909.jpg"): they are read as they
// are. A stored name is only ever a file inside the folder: a name that would reach
// another folder gives no path.

#include <QImage>
#include <QString>

// "vi" + key + ".jpg"
QString fgNomeFotoVisitante(int clpIsn);

// The path of a stored photo name inside the images folder; "" when the folder or the
// name is empty, or the name is not a plain file name (after its leading separators).
QString fgCaminhoFotoVisitante(const QString &diretorio, const QString &nomeArquivo);

// Writes the picture as a JPEG file at the path through the safe writer, replacing a file
// of that name only once the new one is whole (a link, folder or pipe planted there is
// refused, never followed). False with the path and the reason in *erro.
bool fgGravaFotoVisitante(const QImage &imagem, const QString &caminho, QString *erro);

// Reads a picture file; a null image with the reason in *erro when it is not a picture.
QImage fgLeFotoVisitante(const QString &arquivo, QString *erro);

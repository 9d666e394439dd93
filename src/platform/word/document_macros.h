#pragma once
// The macros of the system's macro template, as C++: they read the work files written by
// the system and produce .docx documents.

#include <QString>
#include <QStringList>

namespace word {

// "ProcessaModeloDoc": fills the model with the values of the parameter file and saves it
// as `result`. Clauses, specific and general parameters fill {{Name}}; a list fills the
// paragraph holding {{#Name}}, once per item. When the model's settings ask for document
// protection, the result is protected with `password`. Throws WordError.
void processaModeloDoc(const QString &model, const QString &result, const QString &password);

// "GeraArqOrigemDados": merges the mail-merge data file into the main document and saves
// it as `result`: the body once per record, a page break between records, {{FIELD}} by
// the field's name (brackets included: {{[FONE1]}}). Throws WordError.
void geraArqOrigemDados(const QString &mainDocument, const QString &result);

// "ImprimeResultado": prints the document once through LibreOffice (soffice --headless,
// with a profile folder of its own); without LibreOffice, a message says that printing
// needs it and the answer is false. Throws WordError when LibreOffice fails.
bool imprimeResultado(const QString &document);

// The document protection of settings.xml for a password: the salted, spun SHA-512 of the
// password's legacy Word key, as Word checks it when the protection is lifted.
QString wordPasswordHash(const QString &password, const QByteArray &salt, int spinCount);

} // namespace word

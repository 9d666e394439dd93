#pragma once
// The parameter list of an administration contract's document: the four section headers,
// the output name, the contract's specific values and clause switches, and the lists of
// owners, properties, payees and extra commission, each line as the document macros read
// it. The document driver (fgGeraDocumentoContratoAd) asks for the list through the
// builder, adds the model's own parameters, writes the parameter file and fills the model.
//
//   fgGeraDocumentoContratoAd(parametros, valores, modelo, copias, ctaIsn,
//                             fgConstrutorParametrosContratoAdm(ctaIsn), janela);

#include "contracts/document/qualification_texts.h"
#include "core/documents/contract_documents.h"

#include <QString>
#include <QStringList>

// Empties the list and fills it for the contract; returns the document name: the letters
// and digits of CTA_DES followed by ".DOC". A database error reaches the caller.
QString MontaParametrosContratoAdm(int ctaIsn, QStringList &parametros);

// The builder handed to the document driver.
ConstrutorDocumento fgConstrutorParametrosContratoAdm(int ctaIsn);

// The qualification texts of the administration-contract document.
// A natural person (11 characters of CPF/CNPJ) or a company (14); empty for any other
// length. `comRepresentantes` adds a company's legal representatives; `comRg` the
// identity document when it is filled.
QString QualificaParte(const DadosParte &parte, bool comRepresentantes, bool comRg);
// An estate represented by its inventory administrator (read by key). A failure is shown
// and logged; the text built so far is returned.
QString QualificaEspolio(const QString &nome, int isnInventariante);
// A natural person with the spouse (TAB_CJG) and the full address. A failure is logged;
// the text built so far is returned.
QString QualificaParteConjuge(const DadosParte &parte);

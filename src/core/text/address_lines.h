#pragma once
// Address lines as documents, reports and extracts print them. Every part is a text; a
// part marked optional is left out together with its separator when it is empty.

#include <QString>

// [type + ". "] + street + ", " + number + [" " + complement]
QString fgFormataEndereco(const QString &tipoLogradouro, const QString &logradouro, const QString &numero,
                          const QString &complemento);
// As above with " - " before the complement.
QString fgFormataEnderecoTraco(const QString &tipoLogradouro, const QString &logradouro, const QString &numero,
                               const QString &complemento);
// [type + "."] + street + "," + number + [" " + complement]
QString fgFormataEnderecoCompacto(const QString &tipoLogradouro, const QString &logradouro, const QString &numero,
                                  const QString &complemento);
// [property type + " - "] + [type + ". "] + street + ", " + number + [" " + complement] + " - " + district
QString fgFormataEnderecoTipoImovel(const QString &tipoImovel, const QString &tipoLogradouro,
                                    const QString &logradouro, const QString &bairro, const QString &complemento,
                                    const QString &numero);
// [type + ". "] + street + ", " + number + [" " + complement] + " - " + district
QString fgFormataEnderecoBairro(const QString &tipoLogradouro, const QString &logradouro, const QString &numero,
                                const QString &bairro, const QString &complemento);
// [property type + " - "] + [type + ". "] + street + ", ** " + [" " + complement] + " - " + district
QString fgFormataEnderecoSemNumero(const QString &tipoImovel, const QString &tipoLogradouro,
                                   const QString &logradouro, const QString &bairro, const QString &complemento);
// [type + ". "] + street
QString fgFormataLogradouro(const QString &tipoLogradouro, const QString &logradouro);
// [type + ". "] + street + [", " + number]
QString fgFormataLogradouroNumero(const QString &tipoLogradouro, const QString &logradouro, const QString &numero);
// [property type + " - "] + [type + ". "] + street + ", Nº " + number + [" " + complement]
// + ", " + district + " CEP: " + postal code (zero-filled to 8, masked 99.999-999) + ", "
// + city + " - " + state in upper case
QString fgFormataEnderecoCompleto(const QString &tipoImovel, const QString &tipoLogradouro,
                                  const QString &logradouro, const QString &numero, const QString &complemento,
                                  const QString &bairro, const QString &cep, const QString &cidade,
                                  const QString &estado);

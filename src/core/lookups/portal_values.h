#pragma once
// What the property-portal feeds read about one property: the quantity, value or presence
// recorded under a descriptive of TAB_DSC (chosen by key, name, gateway tag or export
// code), the type names of the dealer gateway and of the export files, and the property's
// highlight text.
//
// The characteristic readers take the property type, the selector and the property; they
// look at the characteristics of that descriptive for that type and at the property's
// value of each ("top level": only characteristics without a parent count). A type or
// property without one reads 0. Every routine here writes a failure to the system log
// (the stamp, its own text and the engine's message) and answers 0 or an empty text.

#include "platform/money/currency.h"

#include <QString>

// IMC_QTD of the top-level characteristic of the descriptive.
int fgPegaQtdCaracDsc(int timIsn, int dscIsn, int imoIsn);
// IMC_QTD of the descriptive's characteristic at any level.
int fgPegaQtdCaracDscTodas(int timIsn, int dscIsn, int imoIsn);
// By the gateway tag DSC_DES_TAG_XML_DN: the quantity when above 0, else 1 when the
// characteristic is marked present, else 0.
int fgPegaQtdCaracTagDN(int timIsn, const QString &tag, int imoIsn);
// By the gateway tag: IMC_VAL when it rounds to a whole number above 0, else 0.
Currency fgPegaValorCaracTagDN(int timIsn, const QString &tag, int imoIsn);
// By the gateway tag: 1 when marked present, else 0.
int fgPegaSimNaoCaracTagDN(int timIsn, const QString &tag, int imoIsn);
// 1 when the property has the descriptive's characteristic: a value above 0, else a
// quantity above 0, else marked present; 0 otherwise.
int fgPossuiCaracDsc(int timIsn, int dscIsn, int imoIsn);
// The same test by the descriptive's exact name DSC_DES.
int fgPossuiCaracDescricao(int timIsn, const QString &descricao, int imoIsn);
// The sum of IMC_QTD over the descriptives whose name contains the text.
int fgSomaQtdCaracDescricao(int timIsn, const QString &texto, int imoIsn);

// DSC_ISN of the descriptive with that export code DSC_COD_EXP_OUTROS; 0 when none.
int fgPegaDescritivoCodigoExportacao(const QString &codigo);
// TID_DES, the dealer gateway's name of the property type; empty when none.
QString fgPegaTipoImovelDN(int timIsn);
// TOS_DES, the export files' name of the property type; empty when none.
QString fgPegaTipoImovelExportacao(int timIsn);
// DTE_DES of the property's highlight; empty when it has none.
QString fgPegaDestaqueImovel(int imoIsn);

#pragma once
// Contract documents: the contract's values are written to the parameter file and the
// document macro fills the chosen model with them, leaving the result in the directory of
// its kind of contract. An older result of the same name stays until the new one is
// written whole; "DocSaida=" of the general section names the file written (".docx"). A
// model name that would leave the models folder (absolute, or through "..") is refused
// with a WordError before anything is written. The parameter file is removed after the run,
// whether it succeeded or failed.

#include "platform/db/query.h"

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Supplied by the contract wizard: adds the four section headers and the contract's general
// and "sis_" entries to the empty list, and returns the result file name (the contract
// code's letters and digits followed by ".DOC").
using ConstrutorDocumento = std::function<QString(QWidget *janela, QStringList &parametros)>;

// `parametrosModelo` holds one row per parameter of the model (PAR_ISN, PAR_TIP, PAR_DES).
void fgGeraDocumentoContratoAd(Query &parametrosModelo, Query &segundaQuery, const QString &modelo, int copias,
                               int ctaIsn, const ConstrutorDocumento &construtor, QWidget *janela);
// `tipo` 2 is a sale contract, 3 a rent contract.
void fgGeraDocumentoContratoLV(Query &parametrosModelo, Query &segundaQuery, const QString &modelo, int copias,
                               int conIsn, int tipo, const ConstrutorDocumento &construtor, QWidget *janela);

// The result file written for a result name: a final ".DOC" becomes ".docx".
QString fgNomeResultadoDocx(const QString &nome);

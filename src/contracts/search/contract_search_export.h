#pragma once
// The spreadsheet export of the contract search: one line per contract of the result tree,
// twelve fields separated by ";", in Windows-1252 with CR LF. A ";" inside a value is
// written as ",", so no name can shift the columns after it.
//
//   const QString nome = fgSolicitaNomeArquivo();
//   if (!nome.isEmpty() && fgExportaContratosCSV(arvore, nome) == ResultadoExportacao::Gerado) ...

#include <QDateTime>
#include <QString>
#include <functional>

class QTreeWidget;

enum class ResultadoExportacao {
    Nada,        // no contract in the tree, or no file name: nothing written
    Gerado,      // every line written, event 50007 written
    Cancelado,   // the user stopped it: the lines so far stay in the file, no event
    Falhou,      // an error (shown when the contract's charges could not be read)
};

// The header line.
QString fgCabecalhoExportacaoContratos();
// The line of one contract (its code and proposal date as the node holds them, the rest read
// from the database); false when its charges could not be read.
bool fgLinhaExportacaoContrato(int conIsn, const QString &codigo, const QDateTime &dataProposta, QString &linha);

// Writes the file for the level-0 contract nodes of the tree, in tree order, with the
// progress dialog. `depoisDaLinha` is called after each line written (tests).
ResultadoExportacao fgExportaContratosCSV(QTreeWidget *arvore, const QString &arquivo,
                                          const std::function<void(int linha)> &depoisDaLinha = {});

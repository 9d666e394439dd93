#pragma once
// The vacancy notice sent to the owners of the properties of a rent contract when the tenant
// leaves, and the Word run it shares with the key receipt.
//
// ExecutaModeloWord keeps the macro protocol (the model opened, then the macro template;
// "ResetaVariaveis"; "Modelo", "NovoDoc" = "Nao" and "Resultado"; "ProcessaModeloDoc";
// "ImprimeResultado" once per copy; Word quit whatever happens), but the model is never
// written over: the macros fill a private file in the work folder, that file is printed and
// then deleted with the parameter file, which holds names and addresses.

#include <QDate>
#include <QString>
#include <QStringList>

class clContrato;

// The .docx form of a model named with ".doc" in the output folder.
QString fgModeloDocxSaida(const QString &pasta, const QString &modelo);

// Writes the parameter file and has the model filled and printed `copias` times. Throws
// (WordError, DbError) on any failure, printing impossible included.
void ExecutaModeloWord(const QStringList &parametros, const QString &pasta, const QString &modelo, int copias);

// Lines 1 to 4 of one notice: the section header, the contract's code, the agency's city with
// the server date in words (accents removed) and the contract's end date.
void MontaParametrosComunicado(QStringList &parametros, const QString &codigoContrato, const QDate &dataFim);

// One notice per owner (or the owner's estate executor) of every property of the contract.
// False after an error (logged, and its text left in *motivo when given); the notices already
// printed stay printed.
bool GeraComunicadoDesocupacao(const clContrato &contrato, QString *motivo = nullptr);

// The search's button: the notices, then "Todas os comunicados foram gerados !" or
// "Comunicados não foram gerados!" followed, on a line of its own, by the reason.
bool fgEmiteComunicadosDesocupacao(const clContrato &contrato);

#pragma once
// The parameter list of a rent or sale contract document: the four section headers, the
// contract's specific parameters, its clause switches and the lists of owners, clients,
// guarantors, properties, charges and assets, each line as the document macros read it.
// The document driver (fgGeraDocumentoContratoLV) asks for the list through the builder,
// adds the model's own parameters, writes the parameter file and fills the model.
//
//   OpcoesDocumentoContrato o;
//   o.IsnContrato = conIsn;
//   o.Finalidade = "RESIDENCIAL";                     // the purpose shown by the wizard
//   o.Carencia = CarenciaDocumento::AteDia;
//   fgGeraDocumentoContratoLV(param, valores, modelo, copias, conIsn, tipo,
//                             fgConstrutorParametrosContrato(o), janela);

#include "core/documents/contract_documents.h"

#include <QString>
#include <QStringList>

class QWidget;

// The grace option chosen on the financial page.
enum class CarenciaDocumento { Nenhuma, AteDia, Dias };

struct OpcoesDocumentoContrato
{
    int IsnContrato = 0;
    QString Finalidade;                                   // the text of the purpose selection
    CarenciaDocumento Carencia = CarenciaDocumento::Nenhuma;
};

// Empties the list, adds the four headers and every line; returns the document name: the
// letters, digits and "_" of CON_NOM followed by ".DOC". Shows nothing and catches nothing:
// a database error reaches the caller.
QString MontaParametrosContrato(QStringList &parametros, const OpcoesDocumentoContrato &opcoes);

// The builder handed to the document driver.
ConstrutorDocumento fgConstrutorParametrosContrato(const OpcoesDocumentoContrato &opcoes);

// The document kind of the driver for a contract kind (TCN_ISN): 2 for a sale, 3 for a rent
// and a seasonal rent; 0 for any other kind.
int fgTipoDocumentoContrato(int tcnIsn);

// Only the letters a to z made upper case; accented letters keep their case.
QString fgMaiusculasSemAcentuadas(const QString &texto);
// The contract's end date: the proposal date plus the plan's instalments times the months
// of the plan's period (the day cut to the month's length), less one day.
QDate fgDataFimDocumentoContrato(const QDate &proposta, int parcelas, int mesesPeriodo);

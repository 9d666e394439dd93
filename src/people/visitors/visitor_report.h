#pragma once
// "Relatório de Visitantes": the visitors the search found, one line each (name, phone,
// address), with the chosen advertising medium, the registration period and the count.

#include "core/dialogs/logo.h"
#include "platform/report/report.h"

class DataSet;

class TRe_LocClp
{
public:
    // The rows are those of the search's result (CLP_NOM, Fone, CLP_DES_END).
    explicit TRe_LocClp(DataSet *resultado);

    report::Report RR_REL;
    ImagemRelatorio QRImage1;
    QString qrlbTipoProp;
    QString qrlbCadastradoEm;
    QString qrlbTotalReg;

    // Loads the agency's logo into the page header (before printing).
    void CarregaLogomarca();

private:
    report::Band *m_cabecalho = nullptr;
};

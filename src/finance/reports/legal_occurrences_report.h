#pragma once
// "Relatório de Ocorências do Processo": the occurrences of one lawsuit of a collection
// process, in date order, under a box with the lawsuit's data (date, court, number, value,
// action, the first and last defendants, the plaintiffs and the property of the process's
// contract). Each occurrence prints its whole history.
//
//   TfrmRelOcorProc relatorio;
//   relatorio.IsnCausa = cauIsn;
//   relatorio.Processo = &processo;     // with its plaintiffs loaded; stays the caller's
//   relatorio.Preview(this);

#include "platform/db/dataset.h"
#include "platform/report/report.h"

class QWidget;
class clProcesso;

class TfrmRelOcorProc
{
public:
    TfrmRelOcorProc();
    ~TfrmRelOcorProc();
    TfrmRelOcorProc(const TfrmRelOcorProc &) = delete;
    TfrmRelOcorProc &operator=(const TfrmRelOcorProc &) = delete;

    int IsnCausa = 0;
    clProcesso *Processo = nullptr;

    // Loads the lawsuit, opens its occurrences and fills the box. False when the lawsuit
    // cannot be loaded (then nothing is filled). Database errors of the occurrences reach
    // the caller.
    bool Prepara();
    // Prepares and shows the preview.
    void Preview(QWidget *parent);

    DataSet qryOcorrencias;
    report::Report qrpRelatorio;

    // The box's values, as printed.
    QString lbData, lbLocal, lbNumero, lbValor, lbAcao, lbReu1, lbReu2, lbAutor, lbImovel;
};

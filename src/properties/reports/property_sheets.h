#pragma once
// The property sheets: one sheet per property of the search result, a header of spaced
// captions over boxes with the property's data, the list of its characteristics from the
// general tree and, on request, the observation box. TfrmRelFichaArvore is the complete
// sheet; TfrmRelFichaModeloPredial (model 3) leaves out the owner, telephone and bus-line
// boxes and the line numbers, and reads the area from the property.
//
//   TfrmRelFichaArvore ficha;
//   ficha.OmiteNaoPreenchidas = true;
//   ficha.QR_LOC = &janela.QR_LOC;          // read from its first row; left where it was
//   ficha.Preview(dono);

#include "core/dialogs/logo.h"
#include "properties/reports/block_report.h"
#include "properties/reports/inspection_report.h"

#include <QDateTime>

class DataSet;
class QWidget;

class TfrmRelFichaArvore : public RelatorioDeBlocos
{
public:
    TfrmRelFichaArvore();
    virtual ~TfrmRelFichaArvore();
    TfrmRelFichaArvore(const TfrmRelFichaArvore &) = delete;
    TfrmRelFichaArvore &operator=(const TfrmRelFichaArvore &) = delete;

    bool OmiteNaoPreenchidas = false;
    bool ImprimeProprietario = false;
    bool ImprimeObservacoes = false;
    // The search result: IMO_ISN, TIM_ISN, TIM_DES, IMO_DES_BAI, IMO_VAL_ARE, IMO_OBS.
    DataSet *QR_LOC = nullptr;


protected:
    explicit TfrmRelFichaArvore(bool modelo3);

private:
    void prepara(RelatorioBlocos &r) override;
    void cabecalho(RelatorioBlocos &r);
    void caracteristicas(RelatorioBlocos &r);
    void linha(RelatorioBlocos &r, int &contador, const QString &nome, const QString &valor, bool regra, bool sub);

    bool m_modelo3 = false;
    LeitorCaracteristicas m_leitor{LeitorCaracteristicas::Modelo::Ficha};
    ImagemRelatorio m_logo;
};

class TfrmRelFichaModeloPredial : public TfrmRelFichaArvore
{
public:
    TfrmRelFichaModeloPredial() : TfrmRelFichaArvore(true) {}
};


#pragma once
// The VivaReal feed: the "Header" of a copy of the model "vr_ofertas.xml" of the output
// folder rewritten on every run, and one "Listing" per selected property appended to its
// "Listings"; written to the file of PR4_DES_ARQ_VR, which the window "Atualização de dados
// para o Viva Real" sends to the portal as "vr_ofertas.xml".

#include "platform/money/currency.h"
#include "portals/feeds/feed_window.h"

#include <QString>

class QTreeWidget;
class GeradorFeed;

struct ParametrosVivaReal
{
    QString modelo, erroModelo;   // "vr_ofertas.xml" of PRM_DES_DIR_OUT
    QString saida, erroSaida;     // PR4_DES_ARQ_VR
    int dscDormitorios = 0;       // PR4_COD_DSC_DORM_VR
    int dscSuites = 0;            // PR4_COD_DSC_STE_VR
    int dscVagas = 0;             // PR4_COD_DSC_VAGAS_VR
    bool somaSuites = false;      // PR5_TIP_SOMA_DORM
    bool iptu = false;            // PR5_TIP_IPTU_VR
    QString linkFotos;            // PR4_DES_LINK_FOTOS_VR
    bool codigoEspecial = false;  // PRM_TIP_COD_IMO
    bool siglaFilial = false;     // PR5_TIP_INC_SIG_FIL
};
ParametrosVivaReal fgParametrosVivaReal();

// The amount rounded to a whole number, halves to the even neighbour, as digits
// (1500.50 gives "1500", 1501.50 gives "1502").
QString fgInteiroVivaReal(Currency valor);

bool fgGeraFeedVivaReal(GeradorFeed &gerador, const QTreeWidget *arvore, const ParametrosVivaReal &p, bool limpar);

class TfrmAtualizacaoVivareal : public TfrmFeedPortal
{
    Q_OBJECT
public:
    explicit TfrmAtualizacaoVivareal(QWidget *parent = nullptr);

    bool GeraArquivoXml() override;
    void EnviaArquivoFtp() override;
};

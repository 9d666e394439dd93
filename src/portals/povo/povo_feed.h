#pragma once
// The O POVO feed: one "Imovel" element per selected property, appended to the "Imoveis"
// element of a copy of the model of PR5_DES_ARQ_POVO and written as "ImoveisOPovo.xml"
// beside it, with the newspaper's own section names for the property types; the window
// "Atualização O POVO" sends it as "imoveisOPovo.xml".

#include "platform/money/currency.h"
#include "portals/feeds/feed_machinery.h"
#include "portals/feeds/feed_window.h"

#include <QString>

class QTreeWidget;
class GeradorFeed;

struct ParametrosPovo
{
    QString modelo, erroModelo;   // PR5_DES_ARQ_POVO
    int dscQuartos = 0;           // PR5_COD_DSC_QTO_POVO
    int dscSuites = 0;            // PR5_COD_DSC_SUITE_POVO
    QString linkFotos;            // PR5_DES_LINK_FOTOS_POVO
    bool siglaFilial = false;     // PR5_TIP_INC_SIG_FIL
};
ParametrosPovo fgParametrosPovo();
// "ImoveisOPovo.xml" beside the model.
QString fgArquivoSaidaPovo(const QString &modelo);

// The newspaper's type, sub-type, category and area; a null text keeps the placeholder.
// Names are compared without regard to case, accents included ("Sítio" is not "sitio").
using TiposPovo = TiposImovelFeed;
TiposPovo fgTiposPovo(int finalidade, const QString &nomeTipo, Currency area);

bool fgGeraFeedPovo(GeradorFeed &gerador, const QTreeWidget *arvore, const ParametrosPovo &p, bool limpar);

class TfrmAtualizacaoPOVO : public TfrmFeedPortal
{
    Q_OBJECT
public:
    explicit TfrmAtualizacaoPOVO(QWidget *parent = nullptr);

    bool GeraArquivoXml() override;
    void EnviaArquivoFtp() override;
};

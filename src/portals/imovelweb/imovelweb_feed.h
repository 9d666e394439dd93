#pragma once
// The Imovelweb feed: one "Imovel" element per selected property, appended to the
// "Imoveis" element of a copy of the model "iw_ofertas.xml" of the output folder and
// written to the file of PR4_DES_ARQ_IMOVELWEB; the window "Atualização de dados para o
// Imovelweb" sends that very file to the portal as "iw_ofertas.xml".

#include "portals/feeds/feed_window.h"

#include <QString>

class QTreeWidget;
class GeradorFeed;

struct ParametrosImovelweb
{
    QString modelo, erroModelo;   // "iw_ofertas.xml" of PRM_DES_DIR_OUT
    QString saida, erroSaida;     // PR4_DES_ARQ_IMOVELWEB
    QString codigoCentral;        // PR4_DES_COD_CENTRAL_IMOVELWEB
    int dscDormitorios = 0;       // PR4_COD_DSC_DORM_IMOVELWEB
    int dscSuites = 0;            // PR4_COD_DSC_STE_IMOVELWEB
    QString linkFotos;            // PR4_DES_LINK_FOTOS_IMOVELWEB
    bool codigoEspecial = false;  // PRM_TIP_COD_IMO
};
// The parameters, the folder and file mapped to local paths; the output folder is read again.
ParametrosImovelweb fgParametrosImovelweb();

// Writes the feed; true when every selected property was written.
bool fgGeraFeedImovelweb(GeradorFeed &gerador, const QTreeWidget *arvore, const ParametrosImovelweb &p, bool limpar);

class TfrmAtualizacaoImovelweb : public TfrmFeedPortal
{
    Q_OBJECT
public:
    explicit TfrmAtualizacaoImovelweb(QWidget *parent = nullptr);

    bool GeraArquivoXml() override;
    void EnviaArquivoFtp() override;
};

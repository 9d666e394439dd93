#pragma once
// The ZAP portal's feed: one "Imovel" element per selected property of the search's tree,
// appended to the "Imoveis" element of a copy of the agency's model file, written as
// "ImoveisZAP.xml" beside the model.
//
//   GeradorFeedZap gerador;
//   gerador.Progresso = [&](int pos, int max) { gauge->setRange(0, max); gauge->setValue(pos); };
//   if (gerador.Gera(arvore, fgParametrosZap(), limpar)) ...

#include "platform/money/currency.h"
#include "portals/feeds/feed_machinery.h"

#include <QString>
#include <functional>

class QTreeWidget;

struct ParametrosZap
{
    QString modelo;            // local path of the model file (PR3_DES_ARQ_XML_ZAP)
    QString erroModelo;        // why the model's path could not be mapped; empty when it could
    QString codigoCliente;     // PR3_COD_CLI_ZAP
    int dscQuartos = 0;        // PR3_COD_DSC_QTO_ZAP
    int dscSuites = 0;         // PR3_COD_DSC_SUITE_ZAP
    bool somaSuites = false;   // PR5_TIP_SOMA_DORM_ZAP
    QString linkFotos;         // PR3_DES_LINK_VER_FOTOS
    bool siglaFilial = false;  // PR5_TIP_INC_SIG_FIL
};
// The parameters as loaded at start, the model's path mapped to a local one.
ParametrosZap fgParametrosZap();
// The feed beside the model.
QString fgArquivoSaidaZap(const QString &modelo);

// The portal's type, sub-type, category and area of a property. A null text keeps the
// element's one-blank placeholder.
using TiposZap = TiposImovelFeed;
TiposZap fgTiposZap(int finalidade, const QString &nomeTipo, Currency area);

class GeradorFeed;
// The run on a shared generator, its gauge and count already joined.
bool fgGeraFeedZap(GeradorFeed &gerador, const QTreeWidget *arvore, const ParametrosZap &p, bool limpar);

class GeradorFeedZap
{
public:
    std::function<void(int posicao, int maximo)> Progresso;
    std::function<void(int inclusoes)> Contador;   // after each written property

    // Builds the feed; true when every selected property was written. The feed is first
    // written beside the output and replaces it only when the run succeeded, so a failed
    // run leaves the previous feed as it was. Without `limpar`, an existing output is
    // reused and the new properties follow those of earlier runs.
    bool Gera(const QTreeWidget *arvore, const ParametrosZap &p, bool limpar);
    int Inclusoes() const { return m_inclusoes; }

private:
    int m_inclusoes = 0;
};

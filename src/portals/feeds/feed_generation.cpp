/*
 * Takes a feed from model to saved file in one pass: both paths are checked, the model or the
 * previous output is loaded into memory, the portal's hook prepares it, the filler adds the
 * accepted properties and the document is saved once. Because that save is the single write made
 * here, an earlier return leaves the file on disk as it was. Failures end in a log line, some with
 * a box too, and the caller receives false.
 */
#include "portals/feeds/feed_generation.h"

#include "core/nodes/node_classes.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "portals/feeds/feed_document.h"
#include "portals/feeds/feed_machinery.h"
#include "properties/tree/result_tree.h"

#include <QFileInfo>
#include <QTreeWidget>
#include <stdexcept>

void fgLogFalhaFeed(const QString &portal, const QString &mensagem)
{
    fgGravaLog(fgCarimbo() + QStringLiteral("Erro atualizando XML de Integração com o ") + portal
               + QStringLiteral(" .. ") + mensagem);
}

bool GeradorFeed::Gera(const QTreeWidget *arvore, const FeedDestino &d, bool limpar, const Preenchedor &preenche)
{
    m_inclusoes = 0;
    const int maximo = fgContaNosArvoreFeed(arvore);
    int posicao = 0;
    if (Progresso)
        Progresso(0, maximo);
    if (Contador)
        Contador(0);

    // A mapping error is tested before the empty path, so the box gives the real reason and not
    // just "não está informado". A folder under the model's name fails isFile and counts as
    // absent.
    if (!d.erroModelo.isEmpty() || d.modelo.isEmpty() || !QFileInfo(d.modelo).isFile()) {
        // The box says where the model was looked for, or why it could not be.
        const QString motivo = !d.erroModelo.isEmpty() ? d.erroModelo
                               : d.modelo.isEmpty()
                                   ? QStringLiteral("O local do arquivo modelo não está informado nos parâmetros do sistema")
                                   : QStringLiteral("O arquivo modelo ") + d.modelo + QStringLiteral(" não existe");
        fgMostraMensagem(d.textoModeloAusente + u'\n' + motivo,
                         QStringLiteral("Atenção !!"), 4);
        fgLogFalhaFeed(d.portal, d.erroModelo.isEmpty() ? QStringLiteral("modelo não encontrado") : d.erroModelo);
        return false;
    }
    if (!d.erroSaida.isEmpty() || d.saida.isEmpty()) {
        fgMostraMensagem(d.textoCriacao,
                         QStringLiteral("Atenção !!"), 4);
        fgLogFalhaFeed(d.portal, d.erroSaida.isEmpty() ? QStringLiteral("arquivo de saída não informado") : d.erroSaida);
        return false;
    }
    // Without clearing, new elements join those of the last output; on a first run there is no
    // such file yet, so the model is loaded even with limpar false.
    const bool reusa = !limpar && QFileInfo(d.saida).isFile();
    FeedDocument doc;
    QString erro;
    if (!doc.Carrega(reusa ? d.saida : d.modelo, &erro)) {
        fgLogFalhaFeed(d.portal, erro);
        return false;
    }
    // Runs before the receiving element is looked up, so the hook may still create that element.
    if (Prepara) {
        const QString falha = Prepara(doc.Raiz());
        if (!falha.isEmpty()) {
            fgLogFalhaFeed(d.portal, falha);
            return false;
        }
    }
    FeedElement *receptor = d.elemento.isEmpty() ? doc.Raiz() : doc.Raiz()->Filho(d.elemento);
    if (!receptor) {
        fgLogFalhaFeed(d.portal, QStringLiteral("elemento \"") + d.elemento + QStringLiteral("\" não encontrado"));
        return false;
    }
    // A null or empty tree is no error: the loop is skipped and the prepared document is saved all
    // the same.
    const int topo = arvore ? arvore->topLevelItemCount() : 0;
    for (int i = 0; i < topo; ++i) {
        const clImovel *imovel = fgImovelNo(arvore->topLevelItem(i));
        if (imovel && fgImovelEntraFeed(*imovel)) {
            try {
                // A throw may leave a half-filled element behind, but only in doc, which is
                // dropped unsaved on return.
                preenche(receptor, *imovel);
            } catch (const std::exception &e) {
                const QString chave = QString::number(imovel->Isn);
                const QString mensagem = QString::fromUtf8(e.what());
                fgGravaLog(fgCarimbo() + QStringLiteral(" .. Erro inserindo dados do imóvel .. ") + chave + mensagem);
                fgMostraMensagem(QStringLiteral("Erro inserindo dados do imóvel ") + chave, QStringLiteral("Erro !!"), 4);
                fgLogFalhaFeed(d.portal, mensagem);
                return false;
            }
            ++m_inclusoes;
            if (Contador)
                Contador(m_inclusoes);
        }
        // Skipped nodes advance the gauge too, unlike the inclusion count.
        ++posicao;
        if (Progresso)
            Progresso(posicao, maximo);
    }
    if (!doc.Grava(d.saida, &erro)) {
        fgMostraMensagem(d.textoCriacao,
                         QStringLiteral("Atenção !!"), 4);
        fgLogFalhaFeed(d.portal, erro);
        return false;
    }
    return true;
}

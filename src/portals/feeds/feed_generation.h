#pragma once
// The run every portal feed shares: walk the search's top-level properties, append one
// element per selected property to the receiving element of a copy of the model (or of the
// previous output when it is not cleared), and replace the output only when every property
// was written. The portal fills each element through `Preenche`.
//
//   GeradorFeed gerador;
//   gerador.Progresso = [&](int pos, int max) { ... };
//   FeedDestino d{modelo, erroModelo, saida, QStringLiteral("Imovelweb")};
//   gerador.Gera(arvore, d, limpar, [&](FeedElement *imoveis, const clImovel &imovel) { ... });

#include <QString>
#include <functional>

class QTreeWidget;
class clImovel;
struct FeedElement;

struct FeedDestino
{
    QString modelo;       // local path of the model
    QString erroModelo;   // why the model's parameter could not be mapped; empty when it could
    QString saida;        // local path of the feed written
    QString portal;       // the portal's name in the generation-failure log line
    QString erroSaida;    // why the output's parameter could not be mapped; empty when it could
    QString elemento = QStringLiteral("Imoveis");   // the element under the root that receives
    // The portal's first line of the missing-model box and its text when the output cannot
    // be made.
    QString textoModeloAusente = QStringLiteral("Arquivo modelo XML não existe no local parametrizado pelo sistema !!");
    QString textoCriacao = QStringLiteral("Não foi possível criar arquivo XML que será enviado com os dados ");
};

// The generation-failure log line: stamp + "Erro atualizando XML de Integração com o "
// + portal + " .. " + message.
void fgLogFalhaFeed(const QString &portal, const QString &mensagem);

class GeradorFeed
{
public:
    using Preenchedor = std::function<void(FeedElement *receptor, const clImovel &imovel)>;

    std::function<void(int posicao, int maximo)> Progresso;
    std::function<void(int inclusoes)> Contador;   // after each written property
    // Fills what the document carries besides the properties, before them; an error text
    // fails the run with the generation-failure log line.
    std::function<QString(FeedElement *raiz)> Prepara;

    // True when every selected property was written. A property the filler throws on
    // gives its log line and box and fails the run; the previous output stays as it was.
    bool Gera(const QTreeWidget *arvore, const FeedDestino &destino, bool limpar, const Preenchedor &preenche);
    int Inclusoes() const { return m_inclusoes; }

private:
    int m_inclusoes = 0;
};

/*
 * Fills one "Imovel" element per property and sends the finished XML by FTP. The window reads the
 * parameters, joins its gauge to a generator and passes both to the generation function, which
 * gives the generator a callback that fills a single element. A path that could not be mapped
 * travels as an error text beside the path. Sending keeps no state from the generation: it maps
 * the same file parameter again, so that parameter must still name the generated file when the
 * user sends.
 */
#include "portals/imovelweb/imovelweb_feed.h"

#include "core/lookups/lookups_accounts.h"
#include "core/lookups/lookups_addresses.h"
#include "core/lookups/lookups_properties.h"
#include "core/lookups/portal_values.h"
#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "platform/files/path_map.h"
#include "portals/feeds/feed_document.h"
#include "portals/feeds/feed_generation.h"
#include "portals/feeds/feed_machinery.h"
#include "portals/feeds/feed_upload.h"

#include <QLabel>
#include <QTreeWidget>

ParametrosImovelweb fgParametrosImovelweb()
{
    ParametrosImovelweb p;
    p.modelo = fgModeloPastaSaidaFeed(QStringLiteral("iw_ofertas.xml"), &p.erroModelo);
    const files::LocalPath saida = files::localFile(QStringLiteral("PR4_DES_ARQ_IMOVELWEB"), gPr4DesArqImovelweb);
    p.saida = saida.path;
    p.erroSaida = saida.error;
    p.codigoCentral = gPr4DesCodCentralImovelweb;
    p.dscDormitorios = gPr4CodDscDormImovelweb;
    p.dscSuites = gPr4CodDscSteImovelweb;
    p.linkFotos = gPr4DesLinkFotosImovelweb;
    p.codigoEspecial = gUsaCodigoEspecialImovel;
    return p;
}

namespace {

// iwPreencheImovel sets children by these same strings, so a renamed or added tag must be changed
// both here and in the iwDefine call that fills it.
const char *const kFilhosImovelweb[] = {
    "CodigoCentralVendas", "CodigoImovel", "TipoImovel", "SubTipoImovel", "CategoriaImovel", "Modelo", "UF",
    "Cidade", "Bairro", "Endereco", "Numero", "Complemento", "CEP", "PrecoLocacao", "PrecoCondominio",
    "AreaUtil", "AreaTotal", "QtdDormitorios", "QtdSuites", "QtdVagas", "Observacao", "VisualizarMapa"};

// A stored value: an empty one is written empty, never as the placeholder.
void iwDefine(FeedElement *imovel, const char *nome, const QString &valor)
{
    fgDefineFilhoFeed(imovel, nome, fgValorFeed(valor));
}

void iwPreencheImovel(FeedElement *imoveis, const clImovel &imovel, const ParametrosImovelweb &p)
{
    const int tim = imovel.Tipo;
    const int quartos = fgPegaQtdCaracDsc(tim, p.dscDormitorios, imovel.Isn);
    const int suites = fgPegaQtdCaracDsc(tim, p.dscSuites, imovel.Isn);

    FeedElement *e = fgAdicionaElementoFeed(imoveis, "Imovel", kFilhosImovelweb);
    iwDefine(e, "CodigoCentralVendas", p.codigoCentral);
    // With the special code off, property 1234 goes out as "V1234"; with it on, the looked-up code
    // is used alone, without the "V".
    iwDefine(e, "CodigoImovel", p.codigoEspecial ? fgPegaCodigoEspecialImovel(imovel.Isn)
                                                 : QStringLiteral("V") + QString::number(imovel.Isn));
    iwDefine(e, "TipoImovel", fgPegaTipoImovelweb(tim));
    iwDefine(e, "SubTipoImovel", fgPegaSubTipoImovelweb(tim));
    iwDefine(e, "CategoriaImovel", fgPegaCategoriaImovelweb(tim));
    iwDefine(e, "Modelo", imovel.Destaque == 1 ? QStringLiteral("Destaque") : QStringLiteral("Simples"));
    iwDefine(e, "UF", fgPegaUfImovel(imovel.Isn));
    iwDefine(e, "Cidade", fgPegaNomeLocalidade(imovel.Localidade));
    iwDefine(e, "Bairro", fgPegaBairroExtensoImovel(imovel.Isn).toLower());
    iwDefine(e, "Endereco", imovel.Logradouro);
    iwDefine(e, "Numero", fgNumeroEnderecoFeed(imovel.Isn, imovel.Numero, 6));
    iwDefine(e, "Complemento", imovel.Complemento);
    iwDefine(e, "CEP", fgPegaCepImovel(imovel.Isn));
    iwDefine(e, "PrecoLocacao", fgTextoMoedaFeed(imovel.ValorAluguel));
    // One stored area serves both area tags. Zero or a negative area becomes a plain "0" instead
    // of going through the number formatter.
    const QString area = imovel.Area > Currency() ? fgTextoNumeroFeed(imovel.Area) : QStringLiteral("0");
    iwDefine(e, "AreaUtil", area);
    iwDefine(e, "AreaTotal", area);
    // The bedroom total includes the suites: 2 bedrooms and 1 suite give QtdDormitorios "3" and
    // QtdSuites "1". With no bedrooms and 1 suite both tags are "1"; with neither, no value is set
    // for them.
    if (quartos > 0 || suites > 0)
        iwDefine(e, "QtdDormitorios", QString::number(quartos + suites));
    if (suites > 0)
        iwDefine(e, "QtdSuites", QString::number(suites));
    // The two texts are joined with nothing between them and the cut applies to the joined text:
    // 700 and 500 characters lose the last 200 of the second.
    iwDefine(e, "Observacao", QString(imovel.TextoDestaque + imovel.TextoDestaque2).left(1000));
    iwDefine(e, "VisualizarMapa", QStringLiteral("1"));

    // The template's text around the brackets is taken in lower case, the name as stored.
    fgAdicionaFotosFeed(e, fgFotosImovelFeedAvisando(imovel.Isn), p.linkFotos.toLower(), false);
}

} // namespace

bool fgGeraFeedImovelweb(GeradorFeed &gerador, const QTreeWidget *arvore, const ParametrosImovelweb &p, bool limpar)
{
    // The model and output errors are copied along with their paths, so Gera receives the reason
    // for an unusable path and this function needs no check of its own.
    FeedDestino destino;
    destino.modelo = p.modelo;
    destino.erroModelo = p.erroModelo;
    destino.saida = p.saida;
    destino.erroSaida = p.erroSaida;
    destino.portal = QStringLiteral("Imovelweb");
    destino.textoModeloAusente = QStringLiteral("Arquivo modelo XML não existe na pasta de modelos de outros documentos !!");
    return gerador.Gera(arvore, destino, limpar,
                        [&p](FeedElement *imoveis, const clImovel &imovel) { iwPreencheImovel(imoveis, imovel, p); });
}

TfrmAtualizacaoImovelweb::TfrmAtualizacaoImovelweb(QWidget *parent)
    : TfrmFeedPortal(QStringLiteral("TfrmAtualizacaoImovelweb"), QStringLiteral("Atualização de dados para o Imovelweb"),
                     QStringLiteral("Enviar dados"), parent)
{
}

bool TfrmAtualizacaoImovelweb::GeraArquivoXml()
{
    // The gauge has to be joined before the generation starts. The parameters are read at this
    // call, so a changed setting counts from the next generation without reopening the window.
    GeradorFeed gerador;
    LigaProgresso(gerador);
    return fgGeraFeedImovelweb(gerador, ArvoreImoveis, fgParametrosImovelweb(), ckbLimparArquivo->isChecked());
}

void TfrmAtualizacaoImovelweb::EnviaArquivoFtp()
{
    // The file the generation wrote, whatever its name, goes under the portal's name.
    EnvioFeed envio;
    envio.host = gPr4DesHostImovelweb;
    envio.usuario = gPr4DesLoginImovelweb;
    envio.senha = gPr4DesSenImovelweb;
    envio.pastaRemota = gPr4DesDirImovelweb;
    envio.arquivoLocal = files::localFile(QStringLiteral("PR4_DES_ARQ_IMOVELWEB"), gPr4DesArqImovelweb).path;
    envio.nomeRemoto = QStringLiteral("iw_ofertas.xml");
    envio.allo = FtpAllo::Optional;
    envio.textoEnviando = QStringLiteral("Enviando Arquivo .. Aguarde !!");
    fgEnviaFeedFtp(envio, [this](const QString &texto) { MostraStatus(texto); });
}

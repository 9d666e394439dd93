/*
 * Builds the ZAP feed by supplying the portal's own rules to the shared GeradorFeed.
 * fgParametrosZap takes a snapshot of the global settings, fgGeraFeedZap derives the destination
 * from it, and the generator calls back zapPreencheImovel with a property and the parent element
 * to fill. That function counts rooms and parking spaces, asks fgTiposZap for the portal's
 * classification and writes the child elements. GeradorFeedZap wraps the same run for callers that
 * have no generator of their own.
 */
#include "portals/zap/zap_feed.h"

#include "core/lookups/lookups_addresses.h"
#include "core/lookups/lookups_properties.h"
#include "core/lookups/portal_values.h"
#include "core/lookups/property_lookups.h"
#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/files/path_map.h"
#include "portals/feeds/feed_document.h"
#include "portals/feeds/feed_generation.h"
#include "portals/feeds/feed_machinery.h"
#include "properties/tree/result_tree.h"

#include <QTreeWidget>
#include <stdexcept>

ParametrosZap fgParametrosZap()
{
    ParametrosZap p;
    // A path that can't be mapped does not stop here: its error text travels in erroModelo to the
    // generator's destination.
    const files::LocalPath modelo = files::localFile(QStringLiteral("PR3_DES_ARQ_XML_ZAP"), gPr3DesArqXmlZap);
    p.modelo = modelo.path;
    p.erroModelo = modelo.error;
    p.codigoCliente = gPr3CodCliZap;
    p.dscQuartos = gPr3CodDscQtoZap;
    p.dscSuites = gPr3CodDscSuiteZap;
    p.somaSuites = gPr5TipSomaDormZap;
    p.linkFotos = gPr3DesLinkVerFotos;
    p.siglaFilial = gPr5TipIncSigFil;
    return p;
}

QString fgArquivoSaidaZap(const QString &modelo)
{
    return fgArquivoAoLadoModeloFeed(modelo, QStringLiteral("ImoveisZAP.xml"));
}

namespace {

bool zapIgual(const QString &a, const char *b)
{
    return fgMesmoNomeFeed(a, b);
}

// Accents are removed from the first text only, so the literal passed as b must be written without
// them.
bool zapIgualSemAcento(const QString &a, const char *b)
{
    return zapIgual(fgRemoveAcentos(a), b);
}

// A zero or negative area is replaced by the caller's minimum text: 0 with "20" gives "20", while
// 85 gives the text of 85.
QString zapArea(Currency area, const char *padrao)
{
    return area > Currency() ? fgTextoNumeroFeed(area) : QString::fromLatin1(padrao);
}

} // namespace

// Purpose 1 is matched against the residential names and any other purpose against the commercial
// ones. The same name can therefore map differently: "casa" gives "Casa Padrao" under purpose 1
// and "Casa Comercial" otherwise.
TiposZap fgTiposZap(int finalidade, const QString &nomeTipo, Currency area)
{
    TiposZap t;
    if (finalidade == 1) {
        // The text that picks the sub-type, kept apart from t.tipo because a kitchenette is
        // published as "Apartamento" but must not get the apartment's sub-type. For "kitinet",
        // decide is "Kitchenette/Conjugados", which skips the first test and matches the empty
        // branch below, leaving the sub-type already set. This relies on the comparison ignoring
        // case.
        QString decide;
        if (zapIgual(nomeTipo, "quitinet") || zapIgual(nomeTipo, "kitinet")) {
            t.tipo = QStringLiteral("Apartamento");
            t.subTipo = QStringLiteral("Kitchenette/Conjugados");
            decide = t.subTipo;
        } else {
            t.tipo = nomeTipo;
            decide = t.tipo;
        }
        bool casou = true;
        if (zapIgual(decide, "apartamento")) {
            t.subTipo = QStringLiteral("Apartamento Padrao");
        } else if (zapIgual(decide, "kitchenette/conjugados")) {
        } else if (zapIgual(decide, "casa")) {
            t.subTipo = QStringLiteral("Casa Padrao");
        } else if (zapIgual(decide, "flat")) {
            t.tipo = QStringLiteral("Flat/ApartHotel");
            t.subTipo = QStringLiteral("Flat");
        } else if (zapIgual(decide, "terreno")) {
            t.subTipo = QStringLiteral("Terreno Padrao");
        } else if (zapIgualSemAcento(decide, "sitio")) {
            t.tipo = QStringLiteral("Rural");
            t.subTipo = QStringLiteral("Sitio");
        } else if (zapIgual(decide, "casa de condominio")) {
            t.subTipo = QStringLiteral("Casa de Condominio");
            t.categoria = QStringLiteral("Terrea");
        } else {
            // An unlisted residential name is passed on as the type, with sub-type, category and
            // area left null.
            casou = false;
        }
        if (casou) {
            // The null test protects a category chosen by a branch, such as "Terrea" for "casa de
            // condominio"; the other matches get "Padrao".
            if (t.categoria.isNull())
                t.categoria = QStringLiteral("Padrao");
            t.area = zapArea(area, "20");
        }
        return t;
    }
    // Unlike the residential side, type, category and area are filled here even when no name below
    // matches; just the sub-type then stays null.
    t.tipo = QStringLiteral("Comercial/Industrial");
    t.categoria = QStringLiteral("Padrao");
    if (zapIgualSemAcento(nomeTipo, "galpao"))
        t.subTipo = QStringLiteral("Galpao/Deposito/Armazem");
    else if (zapIgualSemAcento(nomeTipo, "predio comercial") || zapIgualSemAcento(nomeTipo, "ponto comercial"))
        t.subTipo = QStringLiteral("Predio Inteiro");
    else if (zapIgual(nomeTipo, "loja"))
        t.subTipo = QStringLiteral("Loja de shopping/Centro Comercial");
    else if (zapIgual(nomeTipo, "loja/salao"))
        t.subTipo = QStringLiteral("Loja/Salao");
    else if (zapIgual(nomeTipo, "sala"))
        t.subTipo = QStringLiteral("Conjunto comercial/Sala");
    else if (zapIgualSemAcento(nomeTipo, "terreno"))
        t.subTipo = QStringLiteral("Terreno Padrao");
    else if (zapIgualSemAcento(nomeTipo, "garagem"))
        t.subTipo = QStringLiteral("Box/Garagem");
    else if (zapIgualSemAcento(nomeTipo, "casa"))
        t.subTipo = QStringLiteral("Casa Comercial");
    t.area = zapArea(area, "4");
    return t;
}

namespace {

// Child names handed over when the element is created. A name that zapPreencheImovel sets later
// should also be in this list.
const char *const kFilhosImovelZap[] = {
    "CodigoCliente", "CodigoImovel", "TipoImovel", "SubTipoImovel", "CategoriaImovel", "Cidade", "Bairro",
    "Endereco", "Numero", "Complemento", "CEP", "PrecoVenda", "PrecoLocacao", "PrecoLocacaoTemporada",
    "PrecoCondominio", "AreaUtil", "AreaTotal", "QtdSuites", "QtdVagas", "QtdDormitorios",
    "MemorialDescritivo", "Observacao", "TipoOferta"};

// One "Imovel" element with its photos. Errors reach the caller.
void zapPreencheImovel(FeedElement *imoveis, const clImovel &imovel, const ParametrosZap &p)
{
    const int tim = imovel.Tipo;
    const int quartos = fgPegaQtdCaracDsc(tim, p.dscQuartos, imovel.Isn);
    const int suites = fgPegaQtdCaracDsc(tim, p.dscSuites, imovel.Isn);
    // "vaga" is a fallback, not an addition: with 2 under "garagem" and 1 under "vaga" the result
    // is 2, which avoids counting the same space twice.
    int vagas = fgSomaQtdCaracDescricao(tim, QStringLiteral("garagem"), imovel.Isn);
    if (vagas == 0)
        vagas = fgSomaQtdCaracDescricao(tim, QStringLiteral("vaga"), imovel.Isn);

    // QtdSuites is named in the last argument exactly when the write further down is skipped, so
    // the two conditions on suites must stay opposites.
    FeedElement *e = fgAdicionaElementoFeed(imoveis, "Imovel", kFilhosImovelZap, {suites <= 0 ? "QtdSuites" : ""});
    fgDefineFilhoFeed(e, "CodigoCliente", fgValorFeed(p.codigoCliente));
    fgDefineFilhoFeed(e, "CodigoImovel", fgCodigoImovelFeed(imovel.Isn, p.siglaFilial));
    const TiposZap tipos = fgTiposZap(imovel.Finalidade, fgPegaDescricaoTipoImovel(tim), imovel.Area);
    // The district is looked up through a callback, which lets this portal supply it in lower case
    // to the shared filling code.
    fgDefineImovelPadraoFeed(
        e, imovel, tipos, [](int imoIsn) { return fgPegaBairroExtensoImovel(imoIsn).toLower(); }, imovel.DestaqueZap);
    fgDefineFilhoFeed(e, "PrecoCondominio", fgTextoMoedaFeed(fgPegaValorCondominioImovel(imovel.Isn)));
    if (suites > 0)
        fgDefineFilhoFeed(e, "QtdSuites", QString::number(suites));
    fgDefineFilhoFeed(e, "QtdVagas", vagas < 1 ? QString(QLatin1String("")) : QString::number(vagas));
    // With 3 bedrooms and 1 suite this gives 4 when somaSuites is set and 3 when it is not.
    // QtdSuites is written separately either way.
    const int dormitorios = quartos + (p.somaSuites ? suites : 0);
    fgDefineFilhoFeed(e, "QtdDormitorios", dormitorios == 0 ? QString(QLatin1String("")) : QString::number(dormitorios));

    fgAdicionaFotosFeed(e, fgFotosImovelFeedAvisando(imovel.Isn), p.linkFotos, true);
}

} // namespace

bool fgGeraFeedZap(GeradorFeed &gerador, const QTreeWidget *arvore, const ParametrosZap &p, bool limpar)
{
    FeedDestino destino;
    destino.modelo = p.modelo;
    destino.erroModelo = p.erroModelo;
    // No output name is derived from an empty model path, as there is no folder to place the feed
    // in; the generator receives both paths empty.
    destino.saida = p.modelo.isEmpty() ? QString() : fgArquivoSaidaZap(p.modelo);
    destino.portal = QStringLiteral("ZAP");
    // The callback holds p by reference, so it may be called only while this function is running.
    return gerador.Gera(arvore, destino, limpar,
                        [&p](FeedElement *imoveis, const clImovel &imovel) { zapPreencheImovel(imoveis, imovel, p); });
}

bool GeradorFeedZap::Gera(const QTreeWidget *arvore, const ParametrosZap &p, bool limpar)
{
    GeradorFeed gerador;
    // The callbacks are handed over before the run, so changing Progresso or Contador on this
    // object during it does not reach the local generator.
    gerador.Progresso = Progresso;
    gerador.Contador = Contador;
    const bool ok = fgGeraFeedZap(gerador, arvore, p, limpar);
    // The count is copied before the local generator goes away, and on failure too, so Inclusoes()
    // reports on the latest run that returned, whatever its result.
    m_inclusoes = gerador.Inclusoes();
    return ok;
}

/*
 * Builds the O POVO feed from the selected properties and uploads the one XML file. The output
 * path is derived from the model's path, both when generating and when sending, so the two steps
 * share no state but the PR5_DES_ARQ_POVO parameter. For each property the generator calls back
 * into povoPreencheImovel, which gets the portal's type, subtype, category and area from
 * fgTiposPovo. Generation must have written the file before the upload can find it.
 */
#include "portals/povo/povo_feed.h"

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

#include <QTreeWidget>

ParametrosPovo fgParametrosPovo()
{
    ParametrosPovo p;
    // Path and error are both kept, so a model that cannot be resolved is reported by the
    // generation and not here.
    const files::LocalPath modelo = files::localFile(QStringLiteral("PR5_DES_ARQ_POVO"), gPr5DesArqPovo);
    p.modelo = modelo.path;
    p.erroModelo = modelo.error;
    p.dscQuartos = gPr5CodDscQtoPovo;
    p.dscSuites = gPr5CodDscSuitePovo;
    p.linkFotos = gPr5DesLinkFotosPovo;
    p.siglaFilial = gPr5TipIncSigFil;
    return p;
}

QString fgArquivoSaidaPovo(const QString &modelo)
{
    return fgArquivoAoLadoModeloFeed(modelo, QStringLiteral("ImoveisOPovo.xml"));
}

namespace {

bool povoIgual(const QString &a, const char *b)
{
    return fgMesmoNomeFeed(a, b);
}

} // namespace

// For purpose 1 the choice takes two steps: the name gives the type, then the type gives the
// subtype, so "casa" becomes "CASAS" and then "Casa Padrao". For other purposes the name gives
// both at once.
TiposPovo fgTiposPovo(int finalidade, const QString &nomeTipo, Currency area)
{
    TiposPovo t;
    if (finalidade == 1) {
        QString decide;
        // Here the subtype is known at once, so the second step decides on it instead of on the
        // type. Its empty branch for "kitchenette/conjugados" keeps the subtype and still counts
        // as a match; without it category and area would stay unset.
        if (povoIgual(nomeTipo, "quitinet") || povoIgual(nomeTipo, "kitinet")) {
            t.tipo = QStringLiteral("APARTAMENTOS");
            t.subTipo = QStringLiteral("Kitchenette/Conjugados");
            decide = t.subTipo;
        } else {
            if (povoIgual(nomeTipo, "apartamento"))
                t.tipo = QStringLiteral("APARTAMENTOS");
            else if (povoIgual(nomeTipo, "casa"))
                t.tipo = QStringLiteral("CASAS");
            else if (povoIgual(nomeTipo, "flat"))
                t.tipo = QStringLiteral("FLATS");
            else
                t.tipo = nomeTipo.isNull() ? QString(QLatin1String("")) : nomeTipo;
            // A name outside the list is passed on as the type itself, which is how "terreno"
            // reaches its own branch below.
            decide = t.tipo;
        }
        bool casou = true;
        if (povoIgual(decide, "apartamentos"))
            t.subTipo = QStringLiteral("Apartamento Padrao");
        else if (povoIgual(decide, "kitchenette/conjugados"))
            ;
        else if (povoIgual(decide, "casas"))
            t.subTipo = QStringLiteral("Casa Padrao");
        else if (povoIgual(decide, "flats"))
            t.subTipo = QStringLiteral("Flat Padrao");
        else if (povoIgual(decide, "terreno"))
            t.subTipo = QStringLiteral("Terreno Padrao");
        else
            casou = false;
        // A type without a match, such as "cobertura", is returned with only its name; subtype,
        // category and area stay as TiposPovo initialises them.
        if (casou) {
            t.categoria = QStringLiteral("Padrao");
            // A missing area is replaced by a fixed one: 0 gives "20" here and "4" for the other
            // purposes.
            t.area = area > Currency() ? fgTextoNumeroFeed(area) : QStringLiteral("20");
        }
        return t;
    }
    if (povoIgual(nomeTipo, "terreno")) {
        t.tipo = QStringLiteral("TERRENOS/LOTEAMENTOS");
        t.subTipo = QStringLiteral("Terreno Padrao");
    } else if (povoIgual(nomeTipo, "lote")) {
        t.tipo = QStringLiteral("TERRENOS/LOTEAMENTOS");
        t.subTipo = QStringLiteral("Loteamento/Condominio");
    } else if (povoIgual(nomeTipo, "sitio")) {
        t.tipo = QStringLiteral("SÍTIOS E FAZENDAS");
        t.subTipo = QStringLiteral(" ");
    } else {
        // Every other name ends here, so even "apartamento" gets this type when the purpose is not
        // 1.
        t.tipo = QStringLiteral("SALA, LOJA, P.COM E GALPÕES");
        t.subTipo = QStringLiteral("Conjunto comercial/Sala");
    }
    t.categoria = QStringLiteral("Padrao");
    t.area = area > Currency() ? fgTextoNumeroFeed(area) : QStringLiteral("4");
    return t;
}

namespace {

void povoPreencheImovel(FeedElement *imoveis, const clImovel &imovel, const ParametrosPovo &p)
{
    const int tim = imovel.Tipo;
    const int quartos = fgPegaQtdCaracDsc(tim, p.dscQuartos, imovel.Isn);
    const int suites = fgPegaQtdCaracDsc(tim, p.dscSuites, imovel.Isn);
    // Suites count as bedrooms too: 2 rooms and 1 suite give 3 in "QtdDormitorios" and 1 in
    // "QtdSuites".
    const int dormitorios = quartos + suites;

    static const char *const filhos[] = {
        "CodigoImovel", "TipoImovel", "SubTipoImovel", "CategoriaImovel", "Cidade", "Bairro", "Endereco", "Numero",
        "Complemento", "CEP", "PrecoVenda", "PrecoLocacao", "PrecoLocacaoTemporada", "AreaUtil", "AreaTotal",
        "QtdSuites", "QtdDormitorios", "MemorialDescritivo", "Observacao", "TipoOferta"};
    // The second list names the count children to leave out. Its tests are the reverse of the
    // conditions around the two definitions below, so each pair has to change together.
    FeedElement *e = fgAdicionaElementoFeed(imoveis, "Imovel", filhos,
                                            {suites <= 0 ? "QtdSuites" : "", dormitorios <= 0 ? "QtdDormitorios" : ""});
    fgDefineFilhoFeed(e, "CodigoImovel", fgCodigoImovelFeed(imovel.Isn, p.siglaFilial));
    const TiposPovo tipos = fgTiposPovo(imovel.Finalidade, fgPegaDescricaoTipoImovel(tim), imovel.Area);
    fgDefineImovelPadraoFeed(e, imovel, tipos, fgPegaBairroImovel, imovel.DestaquePovo);
    if (suites > 0)
        fgDefineFilhoFeed(e, "QtdSuites", QString::number(suites));
    if (dormitorios > 0)
        fgDefineFilhoFeed(e, "QtdDormitorios", QString::number(dormitorios));

    // Photos are given through the p.linkFotos parameter; this window uploads no image files.
    fgAdicionaFotosFeed(e, fgFotosImovelFeedAvisando(imovel.Isn), p.linkFotos, false);
}

} // namespace

bool fgGeraFeedPovo(GeradorFeed &gerador, const QTreeWidget *arvore, const ParametrosPovo &p, bool limpar)
{
    FeedDestino destino;
    destino.modelo = p.modelo;
    destino.erroModelo = p.erroModelo;
    // Without a model there is no folder to write beside, so the output stays empty and erroModelo
    // carries the reason.
    destino.saida = p.modelo.isEmpty() ? QString() : fgArquivoSaidaPovo(p.modelo);
    destino.portal = QStringLiteral("O POVO");
    return gerador.Gera(arvore, destino, limpar,
                        [&p](FeedElement *imoveis, const clImovel &imovel) { povoPreencheImovel(imoveis, imovel, p); });
}

TfrmAtualizacaoPOVO::TfrmAtualizacaoPOVO(QWidget *parent)
    : TfrmFeedPortal(QStringLiteral("TfrmAtualizacaoPOVO"), QStringLiteral("Atualização O POVO"),
                     QStringLiteral("Enviar Arq."), parent)
{
}

bool TfrmAtualizacaoPOVO::GeraArquivoXml()
{
    GeradorFeed gerador;
    LigaProgresso(gerador);
    return fgGeraFeedPovo(gerador, ArvoreImoveis, fgParametrosPovo(), ckbLimparArquivo->isChecked());
}

void TfrmAtualizacaoPOVO::EnviaArquivoFtp()
{
    const files::LocalPath modelo = files::localFile(QStringLiteral("PR5_DES_ARQ_POVO"), gPr5DesArqPovo);
    EnvioFeed envio;
    envio.host = gPr5DesHostPovo;
    envio.usuario = gPr5DesLoginPovo;
    envio.senha = gPr5DesSenPovo;
    envio.viaProxy = true;
    // An empty folder parameter sends no change of folder, which servers refuse.
    envio.pastaRemota = gPr5DesPastaPovo;
    envio.mensagemTrocaPasta = true;
    envio.logaConexao = true;
    // Derived from the model again, exactly as the generation does, so both meet at the same file
    // as long as the parameter has not changed in between.
    envio.arquivoLocal = modelo.ok() && !modelo.path.isEmpty() ? fgArquivoSaidaPovo(modelo.path) : QString();
    // The remote name starts with a small "i" while the local file is "ImoveisOPovo.xml"; to a
    // server that distinguishes case these are different names.
    envio.nomeRemoto = QStringLiteral("imoveisOPovo.xml");
    envio.allo = FtpAllo::Required;
    envio.textoErroTransferencia = QStringLiteral("Erro na conexão ftp !!");
    envio.textoSucesso = QStringLiteral("Arquivo enviado com sucesso !!");
    envio.legendaSucesso = QStringLiteral("Envio OK !");
    fgEnviaFeedFtp(envio, [this](const QString &texto) { MostraStatus(texto); });
}

/*
 * Builds the XML feed of rental listings and sends it to the portal by FTP. GeraArquivoXml
 * collects the settings in a ParametrosVivaReal, and fgGeraFeedVivaReal gives the shared
 * GeradorFeed the destination, a step that fills in the header and a callback that appends one
 * property's element. Element texts pass through fgValorFeed, while attributes are stored as
 * given. Sending is a separate action that works out the output path again from the same setting,
 * so a generation has to come before it.
 */
#include "portals/vivareal/vivareal_feed.h"

#include "core/contracts/person_relations.h"
#include "core/lookups/lookups_accounts.h"
#include "core/lookups/lookups_addresses.h"
#include "core/lookups/lookups_people.h"
#include "core/lookups/lookups_properties.h"
#include "core/lookups/portal_values.h"
#include "core/lookups/property_ad.h"
#include "core/lookups/property_lookups.h"
#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/phone_formats.h"
#include "core/text/text_helpers.h"
#include "platform/files/path_map.h"
#include "portals/feeds/feed_document.h"
#include "portals/feeds/feed_generation.h"
#include "portals/feeds/feed_machinery.h"
#include "portals/feeds/feed_upload.h"

#include <QTreeWidget>

ParametrosVivaReal fgParametrosVivaReal()
{
    ParametrosVivaReal p;
    // Path errors are not raised here: they travel in the struct and reach the generator through
    // FeedDestino.
    p.modelo = fgModeloPastaSaidaFeed(QStringLiteral("vr_ofertas.xml"), &p.erroModelo);
    const files::LocalPath saida = files::localFile(QStringLiteral("PR4_DES_ARQ_VR"), gPr4DesArqVr);
    p.saida = saida.path;
    p.erroSaida = saida.error;
    p.dscDormitorios = gPr4CodDscDormVr;
    p.dscSuites = gPr4CodDscSteVr;
    p.dscVagas = gPr4CodDscVagasVr;
    p.somaSuites = gPr5TipSomaDorm;
    p.iptu = gPr5TipIptuVr;
    p.linkFotos = gPr4DesLinkFotosVr;
    p.codigoEspecial = gUsaCodigoEspecialImovel;
    p.siglaFilial = gPr5TipIncSigFil;
    return p;
}

// Works on the raw scaled integer, so no floating point takes part in the rounding. The sign is
// dropped before dividing, which also keeps the remainder non-negative: -2.50 gives "2".
QString fgInteiroVivaReal(Currency valor)
{
    const std::int64_t raw = valor.raw();
    const std::int64_t absoluto = raw < 0 ? -raw : raw;
    std::int64_t inteiro = absoluto / Currency::Scale;
    const std::int64_t resto = absoluto % Currency::Scale;
    // Twice the remainder is compared with a whole unit, which avoids halving Scale. With 2.50 the
    // two are equal and 2 is even, so it stays 2; 3.50 goes up to 4, and 2.51 goes up to 3 because
    // it is past the half.
    if (resto * 2 > Currency::Scale || (resto * 2 == Currency::Scale && inteiro % 2 == 1))
        ++inteiro;
    // Digits only: a sign is not a digit.
    return QString::number(inteiro);
}

namespace {

// The server's date as "yyyy-mm-ddT00:00:00": the server date carries no time.
QString vrDataPublicacao()
{
    return fgPegaDataServidor().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00");
}

// Returns the new element so that a caller could nest others under it. The attributes bypass
// fgValorFeed, so they must already be in the form the feed needs.
FeedElement *vrAdiciona(FeedElement *pai, const char *nome, const QString &valor,
                        QList<QPair<QString, QString>> atributos = {})
{
    FeedElement *e = pai->Adiciona(QString::fromLatin1(nome), fgValorFeed(valor));
    e->atributos = std::move(atributos);
    return e;
}

// An empty answer means the header is ready; any other text is the reason it could not be filled
// in.
QString vrPreparaCabecalho(FeedElement *raiz)
{
    FeedElement *cabecalho = raiz->Filho(QStringLiteral("Header"));
    if (!cabecalho)
        return QStringLiteral("elemento \"Header\" não encontrado");
    const QString email = fgPegaEmailPessoa(gIsnEmpresa);
    const QString telefone = fgFormataTelefoneDDD(fgPegaTelefonePessoa(gIsnEmpresa, 0));
    const QPair<const char *, QString> filhos[] = {{"Provider", gNomeAdministradora},
                                                   {"Email", email},
                                                   {"Telephone", telefone},
                                                   {"PublishDate", vrDataPublicacao()}};
    for (const auto &f : filhos) {
        // A child the model already has is reused and its text replaced, so the header does not
        // end up with two of the same name. Missing ones are appended in the order of the array.
        FeedElement *e = cabecalho->Filho(QString::fromLatin1(f.first));
        if (!e)
            e = cabecalho->Adiciona(QString::fromLatin1(f.first));
        e->texto = fgValorFeed(f.second);
    }
    return QString();
}

// The special code wins over everything and takes no branch prefix. Otherwise property 123 gives
// "L123", or "ABL123" when the prefix option is on and its branch has the abbreviation "AB". A
// branch of 0 counts as none.
QString vrListingId(const clImovel &imovel, const ParametrosVivaReal &p, int filial)
{
    if (p.codigoEspecial)
        return fgPegaCodigoEspecialImovel(imovel.Isn);
    const QString chave = QStringLiteral("L") + QString::number(imovel.Isn);
    if (p.siglaFilial && filial > 0) {
        QString sigla;
        fgPegaSiglaFilial(filial, sigla);
        return sigla + chave;
    }
    return chave;
}

void vrPreencheImovel(FeedElement *listings, const clImovel &imovel, const ParametrosVivaReal &p)
{
    const int tim = imovel.Tipo;
    const int quartos = fgPegaQtdCaracDsc(tim, p.dscDormitorios, imovel.Isn);
    const int suites = fgPegaQtdCaracDsc(tim, p.dscSuites, imovel.Isn);
    const int vagas = fgPegaQtdCaracDsc(tim, p.dscVagas, imovel.Isn);
    int banheiros = fgSomaQtdCaracDescricao(tim, QStringLiteral("banheiro"), imovel.Isn);
    // "WC" is a fallback, not an addition: it is counted when no "banheiro" was found, so a
    // property described with both words is not counted twice.
    if (banheiros < 1)
        banheiros = fgSomaQtdCaracDescricao(tim, QStringLiteral("WC"), imovel.Isn);
    // Stays 0 while the branch option is off, which saves the lookup and makes the identifier and
    // the contact below use the company's own data.
    const int filial = p.siglaFilial ? fgBuscaFilialImovel(imovel.Isn) : 0;
    const QString cidade = fgPegaCidadeImovel(imovel.Isn);
    const QString uf = fgPegaUfImovel(imovel.Isn);
    const QString bairro = fgPegaBairroImovel(imovel.Isn);

    FeedElement *e = listings->Adiciona(QStringLiteral("Listing"));
    vrAdiciona(e, "ListingID", vrListingId(imovel, p, filial));
    // The two parts are joined without a separator. The generated title is used when both are
    // empty.
    QString titulo = imovel.TextoDestaque + imovel.TextoDestaque2;
    if (titulo.isEmpty())
        titulo = imovel.TipoImovelAbreviado + QStringLiteral(" para alugar na cidade de ") + cidade + QLatin1Char('-') + uf;
    vrAdiciona(e, "Title", titulo);
    vrAdiciona(e, "TransactionType", QStringLiteral("For Rent"));
    vrAdiciona(e, "Featured", imovel.DestaqueVivaReal == 1 ? QStringLiteral("true") : QStringLiteral("false"));

    FeedElement *status = e->Adiciona(QStringLiteral("Status"));
    vrAdiciona(status, "PropertyStatus", QStringLiteral("Available"));
    vrAdiciona(status, "StatusDate", vrDataPublicacao());

    FeedElement *detalhes = e->Adiciona(QStringLiteral("Details"));
    vrAdiciona(detalhes, "PropertyType", fgPegaTagValorTipoImovel(tim));
    QString descricao;
    // The second part of the text counts only when the first is filled in. Without it the
    // description is composed from the property's characteristics, and if that gives nothing
    // either, from the type and the district.
    if (!imovel.TextoDetalhe.isEmpty())
        descricao = imovel.TextoDetalhe + imovel.TextoDetalhe2;
    else
        fgMontaCaracsImovelInternet(imovel.Isn, descricao);
    if (descricao.isEmpty())
        descricao = imovel.TipoImovelAbreviado + QStringLiteral(" para alugar no bairro ") + bairro;
    vrAdiciona(detalhes, "Description", descricao);
    const QPair<QString, QString> brl{QStringLiteral("currency"), QStringLiteral("BRL")};
    vrAdiciona(detalhes, "RentalPrice", fgInteiroVivaReal(imovel.ValorAluguel), {brl});
    vrAdiciona(detalhes, "PropertyAdministrationFee", fgInteiroVivaReal(fgPegaValorCondominioImovel(imovel.Isn)));
    if (p.iptu)
        vrAdiciona(detalhes, "YearlyTax", fgInteiroVivaReal(fgPegaValorIptuInquilinoImovel(imovel.Isn)), {brl});
    const QPair<QString, QString> metros{QStringLiteral("unit"), QStringLiteral("square metres")};
    // The area is a Currency too, so it is rounded like the prices: 70.50 goes out as 70. The same
    // figure fills all three area elements.
    const QString area = fgInteiroVivaReal(imovel.Area);
    for (const char *nome : {"ConstructedArea", "LotArea", "LivingArea"})
        vrAdiciona(detalhes, nome, area, {metros});
    // With 2 bedrooms and 1 suite this gives 3 when the option to add suites is on, and 2 when it
    // is off. The suites are still reported separately below.
    const int dormitorios = p.somaSuites ? quartos + suites : quartos;
    vrAdiciona(detalhes, "Bedrooms", QString::number(qMax(dormitorios, 0)));
    vrAdiciona(detalhes, "Suites", QString::number(qMax(suites, 0)));
    // Each suite is taken to have a bathroom of its own: 2 bathrooms and 1 suite give 3.
    vrAdiciona(detalhes, "Bathrooms",
               banheiros > 0 || suites > 0 ? QString::number(banheiros + suites) : QStringLiteral("0"));
    vrAdiciona(detalhes, "Garage", QString::number(qMax(vagas, 0)),
               {{QStringLiteral("type"), QStringLiteral("Parking Space")}});
    vrAdiciona(detalhes, "UnitNumber", imovel.Complemento);

    FeedElement *local = e->Adiciona(QStringLiteral("Location"));
    local->atributos = {{QStringLiteral("displayAddress"), QStringLiteral("All")}};
    vrAdiciona(local, "Country", fgPegaPaisImovel(imovel.Isn), {{QStringLiteral("abbreviation"), QStringLiteral("BR")}});
    vrAdiciona(local, "State", fgPegaEstadoImovel(imovel.Isn), {{QStringLiteral("abbreviation"), uf}});
    vrAdiciona(local, "City", cidade);
    vrAdiciona(local, "Neighborhood", fgRemoveAcentos(bairro));
    vrAdiciona(local, "Address", fgRemoveAcentos(imovel.Logradouro));
    vrAdiciona(local, "StreetNumber", fgRemoveAcentos(imovel.Numero));
    vrAdiciona(local, "PostalCode", fgPegaCepImovel(imovel.Isn));

    FeedElement *contato = e->Adiciona(QStringLiteral("ContactInfo"));
    QString nome = fgRemoveAcentos(gNomeEmpresa);
    QString email;
    // With a branch, its name is appended to the company's and its address replaces the company's,
    // in lower case.
    if (p.siglaFilial && filial >= 1) {
        QString nomeFilial;
        fgPegaNomeFilial(filial, nomeFilial);
        nome += QStringLiteral(" - ") + nomeFilial;
        fgPegaEmailFilial(filial, email);
        email = email.toLower();
    } else {
        email = fgPegaEmailPessoa(gIsnEmpresa);
    }
    vrAdiciona(contato, "Name", nome);
    vrAdiciona(contato, "Email", email);

    for (const FotoFeed &foto : fgFotosImovelFeedAvisando(imovel.Isn)) {
        // The container is created with the first photo and found again for the following ones, so
        // a property without photos gets no "Media" element at all.
        FeedElement *midia = e->Filho(QStringLiteral("Media"));
        if (!midia)
            midia = e->Adiciona(QStringLiteral("Media"));
        QList<QPair<QString, QString>> atributos{{QStringLiteral("medium"), QStringLiteral("image")},
                                                 {QStringLiteral("caption"), QStringLiteral("nome imagem")}};
        // The attribute is left out for the other photos instead of being written as "false".
        if (foto.principal == 1)
            atributos.append({QStringLiteral("primary"), QStringLiteral("true")});
        vrAdiciona(midia, "Item", MontaUrlFoto(p.linkFotos, foto.nome), atributos);
    }
}

} // namespace

// The callback holds p by reference, so p has to stay alive until Gera returns. A temporary passed
// as the argument, as GeraArquivoXml does, lives long enough.
bool fgGeraFeedVivaReal(GeradorFeed &gerador, const QTreeWidget *arvore, const ParametrosVivaReal &p, bool limpar)
{
    FeedDestino destino;
    destino.modelo = p.modelo;
    destino.erroModelo = p.erroModelo;
    destino.saida = p.saida;
    destino.erroSaida = p.erroSaida;
    destino.portal = QStringLiteral("Viva Real");
    destino.textoModeloAusente = QStringLiteral("Arquivo modelo XML não existe na pasta de modelos de outros documentos !!");
    destino.elemento = QStringLiteral("Listings");
    // Has to be set before Gera is called, since the header step is handed over through this
    // member and not as an argument.
    gerador.Prepara = vrPreparaCabecalho;
    return gerador.Gera(arvore, destino, limpar,
                        [&p](FeedElement *listings, const clImovel &imovel) { vrPreencheImovel(listings, imovel, p); });
}

TfrmAtualizacaoVivareal::TfrmAtualizacaoVivareal(QWidget *parent)
    : TfrmFeedPortal(QStringLiteral("TfrmAtualizacaoVivareal"), QStringLiteral("Atualização de dados para o Viva Real"),
                     QStringLiteral("Enviar dados"), parent)
{
}

bool TfrmAtualizacaoVivareal::GeraArquivoXml()
{
    GeradorFeed gerador;
    // Connected before the generation starts, so that its progress reaches this window from the
    // first property on.
    LigaProgresso(gerador);
    return fgGeraFeedVivaReal(gerador, ArvoreImoveis, fgParametrosVivaReal(), ckbLimparArquivo->isChecked());
}

void TfrmAtualizacaoVivareal::EnviaArquivoFtp()
{
    // The file the generation wrote, whatever its name, goes under the portal's name.
    EnvioFeed envio;
    envio.host = gPr4DesHostVr;
    envio.usuario = gPr4DesLoginVr;
    envio.senha = gPr4DesSenVr;
    envio.pastaRemota = gPr4DesDirVr;
    // Resolved from the setting at the moment of sending: if the setting changed after the
    // generation, the path sent is the new one.
    envio.arquivoLocal = files::localFile(QStringLiteral("PR4_DES_ARQ_VR"), gPr4DesArqVr).path;
    envio.nomeRemoto = QStringLiteral("vr_ofertas.xml");
    envio.allo = FtpAllo::Optional;
    envio.textoEnviando = QStringLiteral("Enviando Arquivo .. Aguarde !!");
    fgEnviaFeedFtp(envio, [this](const QString &texto) { MostraStatus(texto); });
}

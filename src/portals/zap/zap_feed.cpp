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

#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>
#include <stdexcept>

ParametrosZap fgParametrosZap()
{
    ParametrosZap p;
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
    return QFileInfo(modelo).absoluteDir().filePath(QStringLiteral("ImoveisZAP.xml"));
}

namespace {

bool zapIgual(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

bool zapIgualSemAcento(const QString &a, const char *b)
{
    return zapIgual(fgRemoveAcentos(a), b);
}

QString zapArea(Currency area, const char *padrao)
{
    return area > Currency() ? fgTextoNumeroFeed(area) : QString::fromLatin1(padrao);
}

} // namespace

TiposZap fgTiposZap(int finalidade, const QString &nomeTipo, Currency area)
{
    TiposZap t;
    if (finalidade == 1) {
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
            casou = false;
        }
        if (casou) {
            if (t.categoria.isNull())
                t.categoria = QStringLiteral("Padrao");
            t.area = zapArea(area, "20");
        }
        return t;
    }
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

const char *const kFilhosImovelZap[] = {
    "CodigoCliente", "CodigoImovel", "TipoImovel", "SubTipoImovel", "CategoriaImovel", "Cidade", "Bairro",
    "Endereco", "Numero", "Complemento", "CEP", "PrecoVenda", "PrecoLocacao", "PrecoLocacaoTemporada",
    "PrecoCondominio", "AreaUtil", "AreaTotal", "QtdSuites", "QtdVagas", "QtdDormitorios",
    "MemorialDescritivo", "Observacao", "TipoOferta"};

// A null value keeps the placeholder.
void zapDefine(FeedElement *imovel, const char *nome, const QString &valor)
{
    if (!valor.isNull())
        imovel->Filho(QString::fromLatin1(nome))->texto = valor;
}

// A stored value: an empty one is written empty.
QString zapValor(const QString &valor)
{
    return valor.isNull() ? QString(QLatin1String("")) : valor;
}

// One "Imovel" element with its photos. Errors reach the caller.
void zapPreencheImovel(FeedElement *imoveis, const clImovel &imovel, const ParametrosZap &p)
{
    const int tim = imovel.Tipo;
    const int quartos = fgPegaQtdCaracDsc(tim, p.dscQuartos, imovel.Isn);
    const int suites = fgPegaQtdCaracDsc(tim, p.dscSuites, imovel.Isn);
    int vagas = fgSomaQtdCaracDescricao(tim, QStringLiteral("garagem"), imovel.Isn);
    if (vagas == 0)
        vagas = fgSomaQtdCaracDescricao(tim, QStringLiteral("vaga"), imovel.Isn);

    FeedElement *e = imoveis->Adiciona(QStringLiteral("Imovel"));
    for (const char *nome : kFilhosImovelZap) {
        if (qstrcmp(nome, "QtdSuites") == 0 && suites <= 0)
            continue;
        e->Adiciona(QString::fromLatin1(nome), QStringLiteral(" "));
    }
    zapDefine(e, "CodigoCliente", zapValor(p.codigoCliente));
    zapDefine(e, "CodigoImovel", fgCodigoImovelFeed(imovel.Isn, p.siglaFilial));
    const TiposZap tipos = fgTiposZap(imovel.Finalidade, fgPegaDescricaoTipoImovel(tim), imovel.Area);
    zapDefine(e, "TipoImovel", tipos.tipo);
    zapDefine(e, "SubTipoImovel", tipos.subTipo);
    zapDefine(e, "CategoriaImovel", tipos.categoria);
    zapDefine(e, "Cidade", zapValor(fgPegaNomeLocalidade(imovel.Localidade)));
    zapDefine(e, "Bairro", zapValor(fgPegaBairroExtensoImovel(imovel.Isn).toLower()));
    zapDefine(e, "Endereco", zapValor(imovel.Logradouro));
    zapDefine(e, "Numero", zapValor(fgNumeroEnderecoFeed(imovel.Isn, imovel.Numero, 6)));
    zapDefine(e, "Complemento", zapValor(imovel.Complemento));
    zapDefine(e, "CEP", zapValor(fgPegaCepImovel(imovel.Isn)));
    zapDefine(e, "PrecoVenda", QStringLiteral("0"));
    zapDefine(e, "PrecoLocacao", fgTextoMoedaFeed(imovel.ValorAluguel));
    zapDefine(e, "PrecoLocacaoTemporada", QStringLiteral("0"));
    zapDefine(e, "PrecoCondominio", fgTextoMoedaFeed(fgPegaValorCondominioImovel(imovel.Isn)));
    zapDefine(e, "AreaUtil", tipos.area);
    zapDefine(e, "AreaTotal", tipos.area);
    if (suites > 0)
        zapDefine(e, "QtdSuites", QString::number(suites));
    zapDefine(e, "QtdVagas", vagas < 1 ? QString(QLatin1String("")) : QString::number(vagas));
    const int dormitorios = quartos + (p.somaSuites ? suites : 0);
    zapDefine(e, "QtdDormitorios", dormitorios == 0 ? QString(QLatin1String("")) : QString::number(dormitorios));
    const QString memorial = QString(imovel.TextoDestaque + imovel.TextoDestaque2).left(1000);
    zapDefine(e, "MemorialDescritivo", zapValor(memorial));
    zapDefine(e, "Observacao", zapValor(memorial));
    zapDefine(e, "TipoOferta", imovel.DestaqueZap == 1 ? QStringLiteral("2") : QStringLiteral("1"));

    const QList<FotoFeed> fotos = fgFotosImovelFeedAvisando(imovel.Isn);
    for (const FotoFeed &foto : fotos) {
        FeedElement *grupo = e->Filho(QStringLiteral("Fotos"));
        if (!grupo)
            grupo = e->Adiciona(QStringLiteral("Fotos"));
        FeedElement *f = grupo->Adiciona(QStringLiteral("Foto"));
        f->Adiciona(QStringLiteral("NomeArquivo"), foto.nome);
        f->Adiciona(QStringLiteral("URLArquivo"), MontaUrlFoto(p.linkFotos, foto.nome));
        f->Adiciona(QStringLiteral("Alterada"), QStringLiteral("1"));
        f->Adiciona(QStringLiteral("Principal"), QString::number(foto.principal));
    }
}

} // namespace

bool GeradorFeedZap::Gera(const QTreeWidget *arvore, const ParametrosZap &p, bool limpar)
{
    GeradorFeed gerador;
    gerador.Progresso = Progresso;
    gerador.Contador = Contador;
    FeedDestino destino;
    destino.modelo = p.modelo;
    destino.erroModelo = p.erroModelo;
    destino.saida = p.modelo.isEmpty() ? QString() : fgArquivoSaidaZap(p.modelo);
    destino.portal = QStringLiteral("ZAP");
    const bool ok = gerador.Gera(arvore, destino, limpar,
                                 [&p](FeedElement *imoveis, const clImovel &imovel) { zapPreencheImovel(imoveis, imovel, p); });
    m_inclusoes = gerador.Inclusoes();
    return ok;
}

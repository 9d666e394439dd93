/*
 * Supplies the building blocks from which a portal's filler makes its property element: text
 * conversions, photo rows, placeholders and the shared "Imovel" fields. A filler first appends an
 * element whose children hold one blank, then sets their texts by name. The two steps depend on
 * the difference between a null text, which leaves the blank in place, and an empty one, which
 * replaces it. The photo rows are read from the database separately and then appended as a group.
 */
#include "portals/feeds/feed_machinery.h"

#include "core/lookups/lookups_accounts.h"
#include "core/lookups/lookups_addresses.h"
#include "core/lookups/property_lookups.h"
#include "core/nodes/node_classes.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/text_helpers.h"
#include "platform/db/query.h"
#include "platform/files/path_map.h"
#include "platform/format/number_format.h"
#include "portals/feeds/feed_document.h"

#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <stdexcept>

bool fgImovelEntraFeed(const clImovel &imovel)
{
    // Currency() is zero, so a rent of exactly 0,00 keeps the property out.
    return imovel.Status >= 2 && imovel.Status <= 4 && imovel.ValorAluguel > Currency();
}

int fgContaNosArvoreFeed(const QTreeWidget *arvore)
{
    if (!arvore)
        return 0;
    int total = 0;
    // The iterator wants a non-const tree; the cast is only for that, as the walk just counts.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(arvore)); *it; ++it)
        ++total;
    return total;
}

// Each bracket is searched on its own and whatever stands between them is dropped:
// "fotos/[arq]?w=800" with "a.jpg" gives "fotos/a.jpg?w=800".
QString MontaUrlFoto(const QString &modelo, const QString &nomeArquivo)
{
    const qsizetype abre = modelo.indexOf(QLatin1Char('['));
    const qsizetype fecha = modelo.indexOf(QLatin1Char(']'));
    const QString antes = abre < 0 ? QString() : modelo.left(abre);
    const QString depois = fecha < 0 ? modelo : modelo.mid(fecha + 1);
    return antes + nomeArquivo + depois;
}

QString fgCodigoImovelFeed(int imoIsn, bool incluiSiglaFilial)
{
    // For key 1234 the plain code is "000001234"; with the switch on and no branch it is "L1234",
    // without padding.
    if (!incluiSiglaFilial)
        return fgFormataZerosEsquerda(imoIsn, 9);
    const int filial = fgBuscaFilialImovel(imoIsn);
    if (filial > 0) {
        QString sigla;
        fgPegaSiglaFilial(filial, sigla);
        return sigla + QString::number(imoIsn);
    }
    return QStringLiteral("L") + QString::number(imoIsn);
}

QString fgTextoMoedaFeed(Currency valor)
{
    // The pattern's "," and "." only mark where the separators go; the formatter puts in its own
    // characters.
    return formatCurr(QStringLiteral("#,##0.00"), valor);
}

QString fgTextoNumeroFeed(Currency valor)
{
    return currToStr(valor);
}

QString fgNumeroEnderecoFeed(int imoIsn, const QString &numero, int digitos)
{
    const QString limpo = numero.trimmed();
    // Fifteen digits is the limit because the value passes through a double, which holds each
    // whole number of that length exactly. The emptiness test is needed since the loop below would
    // let an empty text through.
    bool inteiro = !limpo.isEmpty() && limpo.size() <= 15;
    // isDigit also accepts digits of other scripts, hence the ASCII bound. Signs and points fail,
    // so "-5" is kept as text, while " 45 " with six digits gives "000045".
    for (QChar c : limpo)
        inteiro = inteiro && c.isDigit() && c.unicode() < 128;
    if (inteiro)
        return fgFormataZerosEsquerda(limpo.toDouble(), digitos);
    fgGravaLog(fgCarimbo() + QStringLiteral(" Número do endereço do imóvel ") + QString::number(imoIsn)
               + QStringLiteral(" não é numérico; escrito como cadastrado: \"") + numero + QLatin1Char('"'));
    return numero;
}

QList<FotoFeed> fgFotosImovelFeed(int imoIsn)
{
    QList<FotoFeed> fotos;
    PoolQuery q;
    q->clearSql();
    q->addSql(QStringLiteral("Select IMI_ISN, IMI_NOM, IMI_DES, IMI_TIP_DEST From TAB_IMI"));
    q->addSql(QStringLiteral("Where IMO_ISN = :pImoIsn and IMI_TIP_EXIB = :pExibe"));
    q->addSql(QStringLiteral("Order by IMI_TIP_DEST desc, IMI_NUM"));
    q->param(QStringLiteral("pImoIsn")) = imoIsn;
    q->param(QStringLiteral("pExibe")) = 1;
    q->open();
    while (!q->eof()) {
        FotoFeed foto;
        foto.nome = q->field(QStringLiteral("IMI_NOM")).asString();
        foto.isn = q->field(QStringLiteral("IMI_ISN")).asInteger();
        foto.legenda = q->field(QStringLiteral("IMI_DES")).asString();
        const int destaque = q->field(QStringLiteral("IMI_TIP_DEST")).asInteger();
        // Rows come with the highest mark first, so the fallback serves a property with no
        // highlighted photo: marks 0, 0 become 1, 0, while 2, 0 stay as they are. The test must
        // come before the append, while the list is still empty for the first row.
        foto.principal = fotos.isEmpty() && destaque <= 0 ? 1 : destaque;
        fotos.append(foto);
        q->next();
    }
    q->close();
    return fotos;
}

QList<FotoFeed> fgFotosImovelFeedAvisando(int imoIsn)
{
    try {
        return fgFotosImovelFeed(imoIsn);
    } catch (const std::exception &) {
        fgMostraMensagem(QStringLiteral("Erro atualizando foto do imóvel .. "), QStringLiteral("Erro !!"), 4);
        // Rethrows the same exception, so a filler that lets it pass makes GeradorFeed::Gera log
        // its text and end the run.
        throw;
    }
}

QString fgValorFeed(const QString &valor)
{
    // Built from "" the string is empty but not null, which is what makes fgDefineFilhoFeed
    // overwrite the blank.
    return valor.isNull() ? QString(QLatin1String("")) : valor;
}

void fgDefineFilhoFeed(FeedElement *elemento, const char *nome, const QString &valor)
{
    // The child must already exist when a value is given, since the lookup result is used
    // directly. With a null value no lookup is made.
    if (!valor.isNull())
        elemento->Filho(QString::fromLatin1(nome))->texto = valor;
}

void fgAdicionaFotosFeed(FeedElement *elemento, const QList<FotoFeed> &fotos, const QString &modeloUrl,
                         bool marcaAlterada)
{
    for (const FotoFeed &foto : fotos) {
        // Looked up for each photo: the first pass creates the group and later ones find it. An
        // element without photos gets no "Fotos" at all.
        FeedElement *grupo = elemento->Filho(QStringLiteral("Fotos"));
        if (!grupo)
            grupo = elemento->Adiciona(QStringLiteral("Fotos"));
        FeedElement *f = grupo->Adiciona(QStringLiteral("Foto"));
        f->Adiciona(QStringLiteral("NomeArquivo"), foto.nome);
        f->Adiciona(QStringLiteral("URLArquivo"), MontaUrlFoto(modeloUrl, foto.nome));
        if (marcaAlterada)
            f->Adiciona(QStringLiteral("Alterada"), QStringLiteral("1"));
        f->Adiciona(QStringLiteral("Principal"), QString::number(foto.principal));
    }
}

QString fgArquivoAoLadoModeloFeed(const QString &modelo, const QString &nome)
{
    // A relative model path is resolved against the current directory. Only the path is composed;
    // whether the file exists is left to the caller.
    return QFileInfo(modelo).absoluteDir().filePath(nome);
}

QString fgModeloPastaSaidaFeed(const QString &nome, QString *erro)
{
    const files::LocalPath pasta = files::localFolder(QStringLiteral("PRM_DES_DIR_OUT"), fgPegaDiretorioSaida());
    *erro = pasta.error;
    if (pasta.ok() && !pasta.path.isEmpty())
        return files::fileInFolder(pasta.path, nome);
    // A mapping that succeeds with an empty folder is still a failure here, so it gets its own
    // text; an empty result therefore comes with a reason in *erro that FeedDestino can carry.
    if (pasta.ok())
        *erro = QStringLiteral("A pasta de saída do parâmetro PRM_DES_DIR_OUT não está informada");
    return QString();
}

bool fgMesmoNomeFeed(const QString &nome, const char *outro)
{
    return nome.compare(QLatin1String(outro), Qt::CaseInsensitive) == 0;
}

FeedElement *fgAdicionaElementoFeed(FeedElement *pai, const char *nome, std::span<const char *const> filhos,
                                    std::initializer_list<const char *> omitidos)
{
    FeedElement *e = pai->Adiciona(QString::fromLatin1(nome));
    for (const char *filho : filhos) {
        bool omitido = false;
        // The comparison heeds case: omitting "cep" would not leave out "CEP".
        for (const char *o : omitidos)
            omitido = omitido || qstrcmp(filho, o) == 0;
        if (!omitido)
            e->Adiciona(QString::fromLatin1(filho), QStringLiteral(" "));
    }
    return e;
}

// The element must already hold each child named below. The portal's types and area go in
// unconverted, so a null one keeps its blank; the stored texts pass through fgValorFeed, so a
// missing complement is written empty.
void fgDefineImovelPadraoFeed(FeedElement *e, const clImovel &imovel, const TiposImovelFeed &tipos,
                              QString (*bairro)(int imoIsn), int destaque)
{
    fgDefineFilhoFeed(e, "TipoImovel", tipos.tipo);
    fgDefineFilhoFeed(e, "SubTipoImovel", tipos.subTipo);
    fgDefineFilhoFeed(e, "CategoriaImovel", tipos.categoria);
    fgDefineFilhoFeed(e, "Cidade", fgValorFeed(fgPegaNomeLocalidade(imovel.Localidade)));
    fgDefineFilhoFeed(e, "Bairro", fgValorFeed(bairro(imovel.Isn)));
    fgDefineFilhoFeed(e, "Endereco", fgValorFeed(imovel.Logradouro));
    fgDefineFilhoFeed(e, "Numero", fgValorFeed(fgNumeroEnderecoFeed(imovel.Isn, imovel.Numero, 6)));
    fgDefineFilhoFeed(e, "Complemento", fgValorFeed(imovel.Complemento));
    fgDefineFilhoFeed(e, "CEP", fgValorFeed(fgPegaCepImovel(imovel.Isn)));
    fgDefineFilhoFeed(e, "PrecoVenda", QStringLiteral("0"));
    fgDefineFilhoFeed(e, "PrecoLocacao", fgTextoMoedaFeed(imovel.ValorAluguel));
    fgDefineFilhoFeed(e, "PrecoLocacaoTemporada", QStringLiteral("0"));
    fgDefineFilhoFeed(e, "AreaUtil", tipos.area);
    fgDefineFilhoFeed(e, "AreaTotal", tipos.area);
    // The texts are joined before the cut: 700 and 600 characters give the whole first text and
    // 300 of the second.
    const QString memorial = QString(imovel.TextoDestaque + imovel.TextoDestaque2).left(1000);
    fgDefineFilhoFeed(e, "MemorialDescritivo", fgValorFeed(memorial));
    fgDefineFilhoFeed(e, "Observacao", fgValorFeed(memorial));
    fgDefineFilhoFeed(e, "TipoOferta", destaque == 1 ? QStringLiteral("2") : QStringLiteral("1"));
}

/*
 * Turns the selected properties into "imovel" elements and carries the result to the portal's FTP
 * folder. GeraArquivoXml reads the parameters and hands GeradorFeed a callback that fills one
 * property at a time. While doing so the callback records the IMI_ISN of the photos it writes in
 * one process-wide list, the only link between generation and EnviaFotos. A generation therefore
 * has to run before photos can be sent, and a new one discards the earlier keys. The XML goes
 * first; photos follow only when that transfer succeeded and the box is ticked.
 */
#include "portals/oneline/oneline_feed.h"

#include "core/lookups/lookups_accounts.h"
#include "core/lookups/lookups_addresses.h"
#include "core/lookups/lookups_properties.h"
#include "core/lookups/portal_values.h"
#include "core/lookups/property_lookups.h"
#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/report_texts.h"
#include "platform/db/query.h"
#include "platform/files/path_map.h"
#include "platform/net/photo_sync.h"
#include "platform/settings/private_settings.h"
#include "platform/ui/messages.h"
#include "portals/feeds/feed_document.h"
#include "portals/feeds/feed_generation.h"
#include "portals/feeds/feed_machinery.h"
#include "portals/feeds/feed_upload.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QBoxLayout>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <stdexcept>

namespace {

// The list lives in a function-local static, created on first use and shared by generation and
// every window instance. It is returned by reference so that callers can clear and append, and it
// has no lock of its own.
QList<int> &onelineFotosGeradas()
{
    static QList<int> fotos;
    return fotos;
}

constexpr qint64 kMaiorFotoOneline = 307200;

} // namespace

// Returns a copy, so a later generation does not alter the list a caller already holds.
QList<int> fgFotosGeradasOneline()
{
    return onelineFotosGeradas();
}

ParametrosOneline fgParametrosOneline()
{
    ParametrosOneline p;
    // A problem with the model is not raised here; its text travels in erroModelo and reaches the
    // generator through FeedDestino.
    p.modelo = fgModeloPastaSaidaFeed(QStringLiteral("xmlmodelo1line.xml"), &p.erroModelo);
    // EnviaArquivoFtp builds this same path by itself, so both places have to change together or
    // the upload would look for another file.
    p.saida = workFolder() + QStringLiteral("dump.xml");
    p.siglaFilial = gPr5TipIncSigFil;
    return p;
}

namespace {

// Fills the item for one descriptive; false when the property has no row for it.
bool onelinePreencheItem(FeedElement *item, int dscIsn, const QString &tag, int imoIsn)
{
    PoolQuery q;
    q->clearSql();
    q->addSql(QStringLiteral("Select CAR.CAR_TIP, IMC.IMC_TIP_CON, IMC.IMC_QTD, IMC.IMC_DES, IMC.IMC_VAL, DCA.DCA_DES, "
                             "CAR.CAR_DES_UNI"));
    q->addSql(QStringLiteral("From TAB_DSC DSC"));
    q->addSql(QStringLiteral("Left Join TAB_CAR CAR On (CAR.DSC_ISN = DSC.DSC_ISN)"));
    q->addSql(QStringLiteral("Left Join TAB_IMC IMC On (IMC.CAR_ISN = CAR.CAR_ISN)"));
    q->addSql(QStringLiteral("Left Join TAB_DCA DCA On (DCA.DCA_ISN = IMC.DCA_ISN)"));
    // The test on IMC.IMO_ISN undoes the left join for characteristics without a value, so a
    // property lacking this one gives no row at all. The join to DCA stays optional.
    q->addSql(QStringLiteral("Where DSC.DSC_ISN = :pDscIsn and IMC.IMO_ISN = :pImoIsn"));
    q->param(QStringLiteral("pDscIsn")) = dscIsn;
    q->param(QStringLiteral("pImoIsn")) = imoIsn;
    q->open();
    // The item is left untouched on this way out, which is what lets InsereDetalhes offer it to
    // the next tag.
    if (q->eof()) {
        q->close();
        return false;
    }
    // Only the first row is read, so one descriptive fills at most one item even when several
    // characteristics share it.
    const int tipo = q->field(QStringLiteral("CAR_TIP")).asInteger();
    const Currency valor = q->field(QStringLiteral("IMC_VAL")).asCurrency();
    const QString unidade = q->field(QStringLiteral("CAR_DES_UNI")).asString();
    QString texto;
    // CAR_TIP decides which IMC column holds the value. For example, type 2 with IMC_QTD 3 gives
    // "3" and with -1 gives "0", while type 1 gives "Sim" only when IMC_TIP_CON is exactly 1.
    switch (tipo) {
    case 1:
        texto = q->field(QStringLiteral("IMC_TIP_CON")).asInteger() == 1 ? QStringLiteral("Sim") : QStringLiteral("Nao");
        break;
    case 2: {
        const int qtd = q->field(QStringLiteral("IMC_QTD")).asInteger();
        texto = qtd > 0 ? QString::number(qtd) : QStringLiteral("0");
        break;
    }
    case 3:
        texto = q->field(QStringLiteral("DCA_DES")).asString();
        // An empty description becomes a single blank; type 4 follows the same rule.
        if (texto.isEmpty())
            texto = QStringLiteral(" ");
        break;
    case 4:
        texto = q->field(QStringLiteral("IMC_DES")).asString();
        if (texto.isEmpty())
            texto = QStringLiteral(" ");
        break;
    case 5:
        // The amount is written only for the unit "R$", and zero or a negative amount becomes a
        // blank instead of a price.
        if (unidade == u"R$")
            texto = valor > Currency() ? QStringLiteral("R$ ") + fgTextoMoedaFeed(valor) : QStringLiteral(" ");
        break;
    default:
        // The remaining types are a number followed by its unit, so 120 with the unit "m2" has a
        // space between the two. Zero or less drops the unit as well and leaves one blank.
        texto = valor > Currency() ? fgTextoNumeroFeed(valor) + QLatin1Char(' ') + unidade : QStringLiteral(" ");
        break;
    }
    q->close();
    // Both children must already exist, because the pointer Filho returns is used unchecked;
    // InsereDetalhes creates them together with the item. The tag is written in upper case,
    // "quartos" becoming "QUARTOS".
    item->Filho(QStringLiteral("detalhe"))->texto = tag.toUpper();
    item->Filho(QStringLiteral("valor"))->texto = texto;
    return true;
}

} // namespace

void InsereDetalhes(FeedElement *imovel, int imoIsn)
{
    FeedElement *detalhes = imovel->Adiciona(QStringLiteral("detalhes"));
    QList<QPair<int, QString>> descritivos;
    {
        // The tags are read into memory inside their own block, so this query is closed and
        // destroyed before onelinePreencheItem opens one query per tag.
        PoolQuery q;
        q->clearSql();
        q->addSql(QStringLiteral("Select DSC_ISN, DSC_DES_TAG_XML_1LINE From TAB_DSC"));
        q->addSql(QStringLiteral("Where DSC_DES_TAG_XML_1LINE is not null"));
        // This order is also the order of the items in the file.
        q->addSql(QStringLiteral("Order by DSC_DES_TAG_XML_1LINE"));
        q->open();
        while (!q->eof()) {
            descritivos.append({q->field(QStringLiteral("DSC_ISN")).asInteger(),
                                q->field(QStringLiteral("DSC_DES_TAG_XML_1LINE")).asString()});
            q->next();
        }
        q->close();
    }
    // True means the current item has been filled and the next tag needs a new one; it starts true
    // so that the first tag creates an item. With tags A, B and C and values for A and C only, A
    // fills the first item, B gets a second and leaves it, and C fills that second one. An item
    // offered to the last tag without success stays in the element.
    bool emUso = true;
    FeedElement *item = nullptr;
    for (const auto &[dscIsn, tag] : descritivos) {
        if (emUso) {
            item = detalhes->Adiciona(QStringLiteral("item"));
            item->Adiciona(QStringLiteral("detalhe"));
            item->Adiciona(QStringLiteral("valor"));
        }
        emUso = onelinePreencheItem(item, dscIsn, tag, imoIsn);
    }
}

namespace {

void onelinePreencheImovel(FeedElement *imoveis, const clImovel &imovel, const ParametrosOneline &p)
{
    // The children are created first, in this order and holding a blank, so the order in the file
    // comes from this array and not from the define calls below. A child that is not defined
    // later, such as "Titulo", keeps its blank.
    static const char *const filhos[] = {"codigo", "Titulo", "endereco", "preco", "preco_condominio", "resumo",
                                         "descricao", "modalidade", "cidade", "cep", "reservar_chave",
                                         "tipoimovel", "bairro", "destaque"};
    FeedElement *e = imoveis->Adiciona(QStringLiteral("imovel"));
    for (const char *nome : filhos)
        e->Adiciona(QString::fromLatin1(nome), QStringLiteral(" "));
    // Every value set through this helper passes through fgValorFeed first, so new fields should
    // use it too.
    const auto define = [e](const char *nome, const QString &valor) {
        fgDefineFilhoFeed(e, nome, fgValorFeed(valor));
    };
    define("codigo", fgCodigoImovelFeed(imovel.Isn, p.siglaFilial));
    define("endereco", fgPegaEnderecoImovel(imovel.Isn, true));
    define("preco", fgTextoMoedaFeed(imovel.ValorAluguel));
    // The condominium value is looked up only when the property has that characteristic; otherwise
    // the price is the fixed text "0,00".
    const bool temCondominio = fgPossuiCaracDescricao(imovel.Tipo, QStringLiteral("CONDOMINIO"), imovel.Isn) == 1;
    define("preco_condominio", temCondominio ? fgTextoMoedaFeed(fgPegaValorCondominioImovel(imovel.Isn))
                                             : QStringLiteral("0,00"));
    // The two halves are joined before the cut, so the limit applies to the sum: 700 and 600
    // characters give the whole first half and 300 of the second. The description below works
    // alike.
    define("resumo", QString(imovel.TextoDestaque + imovel.TextoDestaque2).left(1000));
    define("descricao", QString(imovel.TextoDetalhe + imovel.TextoDetalhe2).left(1000));
    define("modalidade", QStringLiteral("ALUGUEL"));
    define("cidade", fgPegaNomeLocalidade(imovel.Localidade));
    define("cep", fgPegaCepImovel(imovel.Isn));
    define("reservar_chave", QStringLiteral("0"));
    define("tipoimovel", fgPegaDescricaoTipoImovel(imovel.Tipo).toUpper());
    define("bairro", fgPegaBairroImovel(imovel.Isn));
    define("destaque", imovel.DestaquePrimeiraPagina == 1 ? QStringLiteral("1") : QStringLiteral("0"));

    // The box tells the user which step failed, and the bare throw passes the same exception on to
    // the generator's caller. The photos of this property are then neither written nor recorded.
    try {
        InsereDetalhes(e, imovel.Isn);
    } catch (const std::exception &) {
        fgMostraMensagem(QStringLiteral("Erro atualizando detalhe do imóvel .. "), QStringLiteral("Erro !!"), 4);
        throw;
    }
    // The "imagens" element is created with the first photo, so a property without photos has
    // none.
    for (const FotoFeed &foto : fgFotosImovelFeedAvisando(imovel.Isn)) {
        FeedElement *imagens = e->Filho(QStringLiteral("imagens"));
        if (!imagens)
            imagens = e->Adiciona(QStringLiteral("imagens"));
        FeedElement *item = imagens->Adiciona(QStringLiteral("item"));
        item->Adiciona(QStringLiteral("nome"), foto.nome);
        item->Adiciona(QStringLiteral("descricao"), foto.legenda);
        item->Adiciona(QStringLiteral("destaque"), QString::number(foto.principal));
        // Recording the key in the loop that writes the photo keeps the upload list equal to what
        // the XML names.
        onelineFotosGeradas().append(foto.isn);
    }
}

} // namespace

bool fgGeraFeedOneline(GeradorFeed &gerador, const QTreeWidget *arvore, const ParametrosOneline &p, bool limpar)
{
    // Cleared before anything can fail and whatever limpar says, so after a failed run the upload
    // cannot fall back on the photos of an earlier one.
    onelineFotosGeradas().clear();
    FeedDestino destino;
    destino.modelo = p.modelo;
    destino.erroModelo = p.erroModelo;
    destino.saida = p.saida;
    destino.portal = QStringLiteral("1LINE");
    destino.textoModeloAusente = QStringLiteral("Arquivo modelo XML da 1Line não existe no local parametrizado pelo sistema !!");
    destino.textoCriacao = QStringLiteral("Não foi possível criar arquivo XML da 1Line que será enviado com os dados ");
    destino.elemento = QStringLiteral("imoveis");
    // The callback holds p by reference, so it is valid only while this call lasts.
    return gerador.Gera(arvore, destino, limpar,
                        [&p](FeedElement *imoveis, const clImovel &imovel) { onelinePreencheImovel(imoveis, imovel, p); });
}

TfrmAtualizacao1line::TfrmAtualizacao1line(QWidget *parent)
    : TfrmFeedPortal(QStringLiteral("TfrmAtualizacao1line"), QStringLiteral("Atualização de dados para o 1line"),
                     QStringLiteral("Enviar dados"), parent)
{
    ckbLimparArquivo->setText(QStringLiteral("Limpar arquivo"));
    ckbEnviarFotos = new QCheckBox(QStringLiteral("Enviar fotos"), this);
    ckbEnviarFotos->setObjectName(QStringLiteral("ckbEnviarFotos"));
    memMsg = new QPlainTextEdit(this);
    memMsg->setObjectName(QStringLiteral("memMsg"));
    memMsg->setReadOnly(true);
    memMsg->setMinimumHeight(140);
    // Above the buttons' row, which stays last.
    auto *raiz = qobject_cast<QBoxLayout *>(layout());
    // The position is counted anew for each insertion, which puts the memo below the check box.
    // With four entries they go in at 3 and 4 and the buttons move to 5. The base class must have
    // set a box layout, since the cast is not checked.
    raiz->insertWidget(raiz->count() - 1, ckbEnviarFotos);
    raiz->insertWidget(raiz->count() - 1, memMsg, 1);
    resize(520, 380);
}

void TfrmAtualizacao1line::AdicionaMensagem(const QString &linha)
{
    memMsg->appendPlainText(linha);
    ui::pump();
}

bool TfrmAtualizacao1line::GeraArquivoXml()
{
    GeradorFeed gerador;
    // Progress has to be connected before the generation starts, or the window would show none of
    // it.
    LigaProgresso(gerador);
    return fgGeraFeedOneline(gerador, ArvoreImoveis, fgParametrosOneline(), ckbLimparArquivo->isChecked());
}

void TfrmAtualizacao1line::EnviaArquivoFtp()
{
    EnvioFeed envio;
    envio.host = gPr5DesHost1line;
    envio.usuario = gPr5DesUsu1line;
    envio.senha = gPr5DesSen1line;
    envio.viaProxy = true;
    envio.pastaRemota = gPr5DesDirXml1line;
    envio.arquivoLocal = workFolder() + QStringLiteral("dump.xml");
    envio.nomeRemoto = QStringLiteral("dump.xml");
    envio.allo = FtpAllo::None;
    envio.textoArquivoAusente = QStringLiteral("Arquivo DUMP.XML a ser enviado não encontrado ..");
    envio.textoErroTransferencia = QStringLiteral("Erro na conexão ftp !!");
    // Success is told in the memo below instead of a box, so the photo step can follow without
    // waiting for the user.
    envio.caixaSucesso = false;
    // A failed transfer ends everything here: no photos are sent and the closing line is not
    // written.
    if (!fgEnviaFeedFtp(envio, [this](const QString &texto) { MostraStatus(texto); }))
        return;
    AdicionaMensagem(QStringLiteral("arquivo dump.xml enviado com sucesso .."));
    if (ckbEnviarFotos->isChecked())
        EnviaFotos();
    // EnviaFotos returns no result, so this line marks the end of the run and not that every photo
    // arrived.
    AdicionaMensagem(QStringLiteral("Processamento finalizado.."));
}

void TfrmAtualizacao1line::EnviaFotos()
{
    const QList<int> chaves = onelineFotosGeradas();
    // Before any generation there is no photo to send.
    if (chaves.isEmpty()) {
        AdicionaMensagem(QStringLiteral("Enviando 0 imagens .."));
        return;
    }
    QStringList nomes;
    try {
        PoolQuery q;
        q->clearSql();
        QStringList marcas;
        for (int i = 0; i < chaves.size(); ++i)
            marcas << QStringLiteral(":pImi%1").arg(i);
        // One named parameter per key: two keys give "in (:pImi0,:pImi1)". The early return above
        // matters here, because an empty list would give "in ()", which is not valid SQL.
        q->addSql(QStringLiteral("Select IMI_NOM From TAB_IMI Where IMI_ISN in (") + marcas.join(QLatin1Char(','))
                  + QLatin1Char(')'));
        q->addSql(QStringLiteral("Order by IMI_NOM, IMI_NUM"));
        for (int i = 0; i < chaves.size(); ++i)
            q->param(QStringLiteral("pImi%1").arg(i)) = chaves.at(i);
        q->open();
        while (!q->eof()) {
            QString nome;
            fgRemoveQuebrasLinha(q->field(QStringLiteral("IMI_NOM")).asString(), nome);
            nomes << nome;
            q->next();
        }
        q->close();
    } catch (const std::exception &e) {
        // A query error ends the photo step with a log entry; the XML has already been sent by
        // then.
        fgGravaLog(fgCarimbo() + QStringLiteral(" .. ") + QString::fromUtf8(e.what()));
        return;
    }
    // The total counts the names found, before the checks on the files. With ten names, two files
    // missing and one too large, the progress can end at 7 of 10.
    const int total = nomes.size();
    AdicionaMensagem(QStringLiteral("Enviando ") + QString::number(total) + QStringLiteral(" imagens .."));
    if (total == 0)
        return;
    AdicionaMensagem(QStringLiteral("Enviando imagens dos imóveis .. "));
    const files::LocalPath pasta = files::localFolder(QStringLiteral("PRM_DES_DIR_IMG"), fgPegaDiretorioImagens());
    QList<FotoRemota> fotos;
    for (const QString &nome : nomes) {
        // When the image folder cannot be resolved the path stays empty, so each photo is reported
        // and skipped by the next test.
        const QString local = pasta.ok() ? files::fileInFolder(pasta.path, nome) : QString();
        // Missing, or a link that leads out of the folder: said, and nothing of it is sent.
        if (local.isEmpty() || !QFileInfo(local).isFile()) {
            AdicionaMensagem(QStringLiteral("Arquivo ") + nome + QStringLiteral(" não enviado: não está na pasta de imagens"));
            continue;
        }
        if (fgVerificaTamanhoImagem(local)) {
            AdicionaMensagem(QStringLiteral("Arquivo ") + nome + QStringLiteral(" Não enviado por excesso de tamanho"));
            continue;
        }
        // Stored under the photo's own name, in its own case.
        fotos.append({local, QFileInfo(local).fileName()});
    }
    // The photo folder is relative to the XML folder unless it starts with a slash. "feeds" and
    // "img" give "feeds/img", "feeds" and "/img" give "/img", and an empty photo folder leaves
    // "feeds".
    QString pastaRemota = gPr5DesDirXml1line.trimmed();
    const QString pastaFotos = gPr5DesDirImg1line.trimmed();
    if (!pastaFotos.isEmpty())
        pastaRemota = pastaFotos.startsWith(QLatin1Char('/')) || pastaRemota.isEmpty()
                          ? pastaFotos
                          : pastaRemota + QLatin1Char('/') + pastaFotos;
    EventosEnvioFotos ev;
    ev.Mensagem = [this](const QString &linha) { AdicionaMensagem(linha); };
    ev.Enviada = [this, total](int enviadas) {
        AdicionaMensagem(QStringLiteral("Enviadas ") + QString::number(enviadas) + QStringLiteral(" de ")
                         + QString::number(total) + QStringLiteral(" imagens .."));
    };
    // The log gets the full local path for tracing, the memo only the remote name.
    ev.Falha = [this](const FotoRemota &foto, const QString &erro) {
        fgGravaLog(fgCarimbo() + QStringLiteral("Erro enviando arquivo de imagem ") + foto.localPath + QStringLiteral("...")
                   + erro);
        AdicionaMensagem(QStringLiteral("Arquivo ") + foto.remoteName + QStringLiteral(" não enviado: ") + erro);
    };
    fgEnviaFotosFtp(fgConfiguracaoFtpFeed(gPr5DesHost1line, gPr5DesUsu1line, gPr5DesSen1line, true), pastaRemota, fotos, ev);
}

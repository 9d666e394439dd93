/*
 * Generates the property XML for this portal and uploads it together with the photos it names. The
 * window checks the publication data, the generator calls back once per property to build its
 * nodes, and each photo pair written is also recorded in a list shared by the whole process. The
 * upload works from that list, not from a new search, so the generation must come first in the
 * same run of the program. Photo names in the XML and on the server come from one function and
 * must stay equal. Photos go before the XML that refers to them.
 */
#include "portals/lugarcerto/lugarcerto_feed.h"

#include "core/dates/dates.h"
#include "core/lookups/lookups_accounts.h"
#include "core/lookups/lookups_addresses.h"
#include "core/lookups/lookups_people.h"
#include "core/lookups/lookups_properties.h"
#include "core/lookups/portal_values.h"
#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "core/services/portal_characteristics.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/report_texts.h"
#include "core/text/text_helpers.h"
#include "platform/db/query.h"
#include "platform/files/path_map.h"
#include "platform/net/photo_sync.h"
#include "platform/ui/messages.h"
#include "platform/ui/radio_group.h"
#include "portals/feeds/feed_document.h"
#include "portals/feeds/feed_generation.h"
#include "portals/feeds/feed_machinery.h"
#include "portals/feeds/feed_upload.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHash>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QCheckBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// The static list is created at first use and outlives the window, so closing and reopening the
// window keeps the pairs of the last generation. It is lost when the program ends.
QList<FotoLugarCerto> &lgFotosGeradas()
{
    static QList<FotoLugarCerto> fotos;
    return fotos;
}

// Upper limit of foto/legenda pairs for one property, so the tags run from foto1 to foto10 at
// most.
constexpr int kMaximoPares = 10;

} // namespace

// Returns a copy by value: a caller's list does not change when a later generation clears the
// shared one.
QList<FotoLugarCerto> fgFotosGeradasLugarCerto()
{
    return lgFotosGeradas();
}

ParametrosLugarCerto fgParametrosLugarCerto()
{
    ParametrosLugarCerto p;
    // Model and output share this folder. If it can't be mapped, both paths stay empty and
    // erroModelo holds the reason.
    const files::LocalPath pasta =
        files::localFolder(QStringLiteral("PR3_DES_DIR_MOD_XML_LG"), fgExtraiDiretorio(gPr3DesDirModXmlLg));
    p.erroModelo = pasta.error;
    p.contrato = gPr3DesNumCtrDn;
    if (pasta.ok() && !pasta.path.isEmpty()) {
        p.modelo = files::fileInFolder(pasta.path, QStringLiteral("xmlPadraoLG.xml"));
        // The contract number names the output, so contract "123" gives "123.xml". Without a
        // contract saida stays empty, rather than becoming a file called just ".xml".
        if (!p.contrato.isEmpty())
            p.saida = files::fileInFolder(pasta.path, p.contrato + QStringLiteral(".xml"));
    }
    p.dscQuartos = gPr3CodDscQto;
    p.dscSuites = gPr3CodDscSte;
    p.dscVagas = gPr3CodDscVaga;
    p.dscIdade = gPr3CodDscIdade;
    p.dscUnidadesAndar = gPr3CodDscUniPorAndar;
    p.dscAndares = gPr3CodDscAndares;
    p.dscElevadores = gPr3CodDscElev;
    p.dscBanheiros = gPr3CodDscWc;
    p.codigoEspecial = gUsaCodigoEspecialImovel;
    return p;
}

// With digits "99", property 42 and number 3 the name is "99_000042_3.jpg". The XML and the upload
// both call this, so a change of format reaches both sides together; names already on the server
// would no longer match.
QString fgNomeFotoLugarCerto(const QString &cnpjDigitos, int imoIsn, int numero)
{
    return cnpjDigitos + QLatin1Char('_') + fgFormataZerosEsquerda(imoIsn, 6) + QLatin1Char('_') + QString::number(numero)
           + QStringLiteral(".jpg");
}

// Walks the characteristics table in its own order and keeps the tags of kind "sn" whose answer is
// exactly 1. The tags are joined by commas without spaces, and no match gives an empty string,
// which the caller uses to leave the whole node out.
QString MontaOpcionais(int timIsn, int imoIsn)
{
    QStringList tags;
    for (const TCaracsLugarCerto &c : gCaracsLugarCerto)
        if (c.kind == u"sn" && fgPegaSimNaoCaracTagDN(timIsn, c.tag, imoIsn) == 1)
            tags << c.tag;
    return tags.join(QLatin1Char(','));
}

namespace {

// Adds the photo nodes under atributos and then corrects the count held by anuncio. A failed query
// is logged and not passed on, so the property stays in the feed without the remaining photos.
void lgInsereFotos(FeedElement *atributos, FeedElement *anuncio, int imoIsn)
{
    int pares = 0;
    try {
        PoolQuery q;
        q->clearSql();
        q->addSql(QStringLiteral("Select IMI_ISN, IMI_DES From TAB_IMI"));
        q->addSql(QStringLiteral("Where IMO_ISN = :pImoIsn and IMI_TIP_EXIB = :pExibe"));
        // This order decides which photo becomes foto1, foto2 and so on, and which ones are
        // dropped when a property has more than the limit.
        q->addSql(QStringLiteral("Order by IMI_TIP_DEST, IMI_NUM"));
        q->param(QStringLiteral("pImoIsn")) = imoIsn;
        q->param(QStringLiteral("pExibe")) = 1;
        q->open();
        // The file names take only the digits of the company's number, while the CNPJ_CPF
        // attribute carries it as stored.
        const QString cnpj = fgSomenteNumeros(gCnpjEmpresa);
        // With 14 displayable photos the loop stops after the tenth and NumeroFotos becomes "10";
        // with none it stays at "0".
        while (!q->eof() && pares < kMaximoPares) {
            const int n = pares + 1;
            atributos->Adiciona(QStringLiteral("foto") + QString::number(n), fgNomeFotoLugarCerto(cnpj, imoIsn, n));
            atributos->Adiciona(QStringLiteral("legenda") + QString::number(n), q->field(QStringLiteral("IMI_DES")).asString());
            // The upload sends this very photo under this number.
            lgFotosGeradas().append({imoIsn, n, q->field(QStringLiteral("IMI_ISN")).asInteger()});
            pares = n;
            q->next();
        }
        q->close();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro inserindo nós opcionais .. ") + QString::fromUtf8(e.what()));
    }
    // The count is known only after the query, so the "0" written earlier is replaced here. The
    // attribute is found by name and nothing is added if it is absent, so lgPreencheImovel must
    // keep it in the list.
    for (auto &a : anuncio->atributos)
        if (a.first == u"NumeroFotos")
            a.second = QString::number(pares);
}

void lgPreencheImovel(FeedElement *raiz, const clImovel &imovel, const ParametrosLugarCerto &p,
                      const PublicacaoLugarCerto &pub)
{
    // ValidaDadosPublicacao checks only that the dates are filled in; an impossible one such as
    // 31/02 is caught here. Throwing before the first Adiciona leaves no half-built property in
    // the tree.
    if (!pub.inicio.isValid() || !pub.fim.isValid())
        throw std::runtime_error("data de publicação inválida");
    const int isn = imovel.Isn;
    const int tim = imovel.Tipo;
    // Binds the property's type and number, so that each count below needs only its characteristic
    // code.
    const auto qtd = [&](int dsc) { return fgPegaQtdCaracDsc(tim, dsc, isn); };
    const int quartos = qtd(p.dscQuartos), suites = qtd(p.dscSuites), vagas = qtd(p.dscVagas), idade = qtd(p.dscIdade),
              unidades = qtd(p.dscUnidadesAndar), andares = qtd(p.dscAndares), elevadores = qtd(p.dscElevadores),
              banheiros = qtd(p.dscBanheiros);
    // Property 42 becomes "000042". This is the Id whatever the code setting says.
    const QString chave = fgFormataZerosEsquerda(isn, 6);

    FeedElement *e = raiz->Adiciona(QStringLiteral("Imovel"));
    FeedElement *ad = e->Adiciona(QStringLiteral("AD"));
    // NumeroFotos must be present from the start, since lgInsereFotos only overwrites it.
    ad->atributos = {{QStringLiteral("Id"), chave},
                     {QStringLiteral("AdvertiserType"), QStringLiteral("T")},
                     {QStringLiteral("AdPubCount"), QStringLiteral("1")},
                     {QStringLiteral("NumeroFotos"), QStringLiteral("0")},
                     {QStringLiteral("Status"), QStringLiteral("ACTIVE")}};
    FeedElement *anunciante = e->Adiciona(QStringLiteral("AdvertiserInfo"));
    const QString endereco = fgPegaEnderecoPessoa(gIsnEmpresa, false, true);
    anunciante->atributos = {{QStringLiteral("Company"), gNomeAdministradora},
                             {QStringLiteral("Address"), endereco},
                             {QStringLiteral("Address2"), endereco},
                             {QStringLiteral("City"), fgPegaCidadePessoa(gIsnEmpresa)},
                             {QStringLiteral("State"), fgPegaUfPessoa(gIsnEmpresa)},
                             {QStringLiteral("Zip"), fgPegaCepPessoa(gIsnEmpresa)},
                             {QStringLiteral("BillingPhone"), fgPegaTelefonePessoa(gIsnEmpresa, 0)},
                             {QStringLiteral("DayPhone"), fgPegaTelefonePessoa(gIsnEmpresa, 1)},
                             {QStringLiteral("Contrato"), p.contrato},
                             {QStringLiteral("CNPJ_CPF"), gCnpjEmpresa},
                             {QStringLiteral("EmailAnunciante"), gMailEmpresa}};
    FeedElement *publicacao = e->Adiciona(QStringLiteral("Adpub"));
    // The special code replaces the padded number in the advertisement text only; the Id above
    // keeps the padded number.
    const QString codigo = p.codigoEspecial ? fgPegaCodigoEspecialImovel(isn) : chave;
    // The same dates appear in two forms: year first in StartDate and StopDate, month/day in
    // Schedule. Starting on 5 March for 30 days and ending on 4 April gives Insertions "030" and
    // Schedule "03/05-04/04", so the day is not the first part.
    publicacao->atributos = {
        {QStringLiteral("PubCode"), QStringLiteral("DNE")},
        {QStringLiteral("Edition"), QStringLiteral("WEB")},
        {QStringLiteral("StartDate"), pub.inicio.toString(QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("Insertions"), fgFormataZerosEsquerda(pub.dias, 3)},
        {QStringLiteral("StopDate"), pub.fim.toString(QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("Schedule"), pub.inicio.toString(QStringLiteral("MM/dd")) + QLatin1Char('-')
                                         + pub.fim.toString(QStringLiteral("MM/dd"))},
        {QStringLiteral("TextoAnuncio"), QStringLiteral("Codigo do Imovel (") + codigo + QStringLiteral(") ")
                                             + imovel.TextoDetalhe + imovel.TextoDetalhe2}};

    FeedElement *a = e->Adiciona(QStringLiteral("Attributes"));
    // Anything other than exactly "RESIDENCIAL", an empty purpose included, is published as
    // "Comerciais".
    a->Adiciona(QStringLiteral("im_grupo"), fgPegaFinalidadeImovel(isn) == u"RESIDENCIAL" ? QStringLiteral("Residenciais")
                                                                                        : QStringLiteral("Comerciais"));
    a->Adiciona(QStringLiteral("im_secao"), QStringLiteral("Aluguel"));
    a->Adiciona(QStringLiteral("im_tipoi"), fgPegaTipoImovelDN(fgPegaTipoImovel(isn)));
    a->Adiciona(QStringLiteral("im_bairro"), fgPegaBairroExtensoImovel(isn));
    const QString logradouro = fgPegaLogradouroImovel(isn);
    a->Adiciona(QStringLiteral("im_logradouro"), logradouro);
    a->Adiciona(QStringLiteral("im_endereco"), logradouro);
    const QString numero = fgPegaNumeroEnderecoImovel(isn);
    // The comparison is on text: "0" leaves the node out, while an empty number still writes an
    // empty node.
    if (numero != u"0")
        a->Adiciona(QStringLiteral("im_numero"), numero);
    a->Adiciona(QStringLiteral("im_cidade"), fgPegaCidadeImovel(isn));
    a->Adiciona(QStringLiteral("im_estado"), fgPegaUfImovel(isn));
    a->Adiciona(QStringLiteral("preco"), fgTextoMoedaFeed(fgPegaValorAluguelImovel(isn)));
    a->Adiciona(QStringLiteral("publicarpreco"), QStringLiteral("publicar preço"));
    a->Adiciona(QStringLiteral("im_tamanho"), fgTextoMoedaFeed(fgPegaAreaImovel(isn)));
    // Writes a count only when it is above zero, so a missing characteristic leaves no node. The
    // last argument is the padded width, 0 meaning none: an age of 5 with width 2 becomes "05", 3
    // bedrooms with width 0 stay "3".
    const auto contagem = [a](const char *nome, int valor, int digitos) {
        if (valor > 0)
            a->Adiciona(QString::fromLatin1(nome), digitos > 0 ? fgFormataZerosEsquerda(valor, digitos) : QString::number(valor));
    };
    contagem("im_quartos", quartos, 0);
    contagem("im_suites", suites, 0);
    contagem("im_vagas", vagas, 0);
    contagem("im_idade", idade, 2);
    contagem("im_unidades", unidades, 0);
    contagem("im_andares", andares, 2);
    contagem("im_elevadores", elevadores, 0);
    contagem("im_banheiros", banheiros, 0);
    contagem("im_salas", fgPegaQtdCaracTagDN(tim, QStringLiteral("im_salas"), isn), 0);
    contagem("im_closets", fgPegaQtdCaracTagDN(tim, QStringLiteral("im_closets"), isn), 0);
    const Currency condominio = fgPegaValorCaracTagDN(tim, QStringLiteral("im_valor_condominio"), isn);
    if (condominio > Currency())
        a->Adiciona(QStringLiteral("im_valor_condominio"), fgTextoMoedaFeed(condominio));
    const QString opcionais = MontaOpcionais(tim, isn);
    if (!opcionais.isEmpty())
        a->Adiciona(QStringLiteral("im_opcionais"), opcionais);
    // Comes last so that the photo pairs follow the other attributes, and after ad has received
    // its NumeroFotos.
    lgInsereFotos(a, ad, isn);
}

} // namespace

bool fgGeraFeedLugarCerto(GeradorFeed &gerador, const QTreeWidget *arvore, const ParametrosLugarCerto &p,
                          const PublicacaoLugarCerto &publicacao, bool limpar)
{
    // Cleared before anything can fail: after an unsuccessful generation the upload can't pick up
    // pairs from an earlier one.
    lgFotosGeradas().clear();
    FeedDestino destino;
    destino.modelo = p.modelo;
    destino.erroModelo = p.erroModelo;
    destino.saida = p.saida;
    destino.portal = QStringLiteral("LugarCerto");
    destino.elemento.clear();   // the properties go under the document element
    // The callback captures by reference, which holds because p and publicacao outlive the call to
    // Gera.
    return gerador.Gera(arvore, destino, limpar, [&](FeedElement *raiz, const clImovel &imovel) {
        lgPreencheImovel(raiz, imovel, p, publicacao);
    });
}

// The base constructor has already built the common widgets and their layout. This one adds two
// pages, moves the common widgets except the buttons into the first, and puts the pages above what
// remains.
TfrmDadosGeracaoArqXMLDN::TfrmDadosGeracaoArqXMLDN(QWidget *parent)
    : TfrmFeedPortal(QStringLiteral("TfrmDadosGeracaoArqXMLDN"), QStringLiteral("Atualização de dados CLASSIF. DOS DIÁRIOS"),
                     QStringLiteral("Enviar dados"), parent)
{
    bbtEnviar->setObjectName(QStringLiteral("bbtFtp"));
    // Sending starts disabled because the upload depends on what a generation writes.
    bbtEnviar->setEnabled(false);
    bbtAtualizar->setText(QStringLiteral("Atualizar"));

    // The family's elements go to the first page, with the publication data.
    nbAss = new QTabWidget(this);
    nbAss->setObjectName(QStringLiteral("nbAss"));
    auto *envio = new QWidget(nbAss);
    envio->setObjectName(QStringLiteral("DadosEnvio"));
    auto *pagEnvio = new QVBoxLayout(envio);
    auto *grupo = new QGroupBox(QStringLiteral("Dados de Publicação"), envio);
    auto *form = new QFormLayout(grupo);
    medDatIniPub = new QLineEdit(grupo);
    medDatIniPub->setObjectName(QStringLiteral("medDatIniPub"));
    medDatIniPub->setInputMask(QStringLiteral("99/99/9999"));
    medQtdDias = new QLineEdit(grupo);
    medQtdDias->setObjectName(QStringLiteral("medQtdDias"));
    medQtdDias->setMaxLength(4);
    medDatFimPub = new QLineEdit(grupo);
    medDatFimPub->setObjectName(QStringLiteral("medDatFimPub"));
    medDatFimPub->setInputMask(QStringLiteral("99/99/9999"));
    // The end date is not typed: medDatIniPubExit fills it from the start date and the number of
    // days.
    medDatFimPub->setEnabled(false);
    for (QLineEdit *campo : {medDatIniPub, medDatFimPub})
        campo->setMaximumWidth(campo->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    medQtdDias->setMaximumWidth(medQtdDias->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    auto *dias = new QHBoxLayout;
    dias->addWidget(medQtdDias);
    dias->addWidget(new QLabel(QStringLiteral("Dias"), grupo));
    dias->addStretch();
    form->addRow(QStringLiteral("Data inicial"), medDatIniPub);
    form->addRow(QStringLiteral("Publicar por"), dias);
    form->addRow(QStringLiteral("Data Final"), medDatFimPub);
    pagEnvio->addWidget(grupo);
    // The steps below rely on the base using a QVBoxLayout with the check box first and the
    // count's row next. Another layout type would make this pointer null, and another order would
    // make takeAt(0) pick the wrong row.
    auto *raiz = qobject_cast<QVBoxLayout *>(layout());
    // removeWidget only takes a widget out of the layout and does not delete it; adding it to the
    // page's layout later gives it its new place and parent.
    for (QWidget *w : {static_cast<QWidget *>(ckbLimparArquivo), static_cast<QWidget *>(gagProgresso),
                       static_cast<QWidget *>(lbMsg)})
        raiz->removeWidget(w);
    // The count's row is the first item once the check box left; a layout is its own item.
    QLayoutItem *contagem = raiz->takeAt(0);
    pagEnvio->addWidget(ckbLimparArquivo);
    if (QLayout *linha = contagem ? contagem->layout() : nullptr) {
        // A layout that still has a parent is refused by addLayout, so the row is detached before
        // it joins the page.
        linha->setParent(nullptr);
        pagEnvio->addLayout(linha);
    } else {
        // takeAt hands ownership to the caller, so an item that is not a layout has to be deleted
        // here; deleting null does nothing.
        delete contagem;
    }
    pagEnvio->addWidget(gagProgresso);
    pagEnvio->addWidget(lbMsg);
    pagEnvio->addStretch();
    nbAss->addTab(envio, QStringLiteral("Dados para envio"));

    auto *ftp = new QWidget(nbAss);
    ftp->setObjectName(QStringLiteral("DadosFtp"));
    auto *pagFtp = new QVBoxLayout(ftp);
    rgpEnviarFotos = new RadioGroup(QStringLiteral("Enviar fotos"), ftp);
    rgpEnviarFotos->setObjectName(QStringLiteral("rgpEnviarFotos"));
    rgpEnviarFotos->setItems({QStringLiteral("Sim"), QStringLiteral("Não")});
    rgpEnviarFotos->setColumns(2);
    rgpEnviarFotos->setItemIndex(0);
    pagFtp->addWidget(rgpEnviarFotos);
    memMsg = new QPlainTextEdit(ftp);
    memMsg->setObjectName(QStringLiteral("memMsg"));
    memMsg->setReadOnly(true);
    pagFtp->addWidget(memMsg, 1);
    stBar = new QStatusBar(ftp);
    stBar->setObjectName(QStringLiteral("stBar"));
    stBar->setSizeGripEnabled(false);
    // The panels are kept in creation order because Painel addresses them by index.
    for (int i = 0; i < 2; ++i) {
        auto *painel = new QLabel(stBar);
        painel->setObjectName(QStringLiteral("stBarPainel%1").arg(i));
        stBar->addWidget(painel, 1);
        m_paineis << painel;
    }
    pagFtp->addWidget(stBar);
    nbAss->addTab(ftp, QStringLiteral("Dados FTP"));
    // Index 0 places the pages above the rows left by the base, and stretch 1 gives them the spare
    // height.
    raiz->insertWidget(0, nbAss, 1);
    resize(560, 420);

    // The filter does two jobs: it restricts typing in both fields and notices when the start date
    // loses the focus.
    for (QLineEdit *campo : {medDatIniPub, medQtdDias})
        campo->installEventFilter(this);
    setTabOrder(medDatIniPub, medQtdDias);
}

bool TfrmDadosGeracaoArqXMLDN::event(QEvent *e)
{
    // Activation also happens when the user comes back from another window, so the start date
    // returns to the server's date then too, replacing a typed one.
    if (e->type() == QEvent::WindowActivate)
        medDatIniPub->setText(fgPegaDataServidor().toString(QStringLiteral("dd/MM/yyyy")));
    return TfrmFeedPortal::event(e);
}

bool TfrmDadosGeracaoArqXMLDN::eventFilter(QObject *objeto, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        // Only the digits are typed; editing keys go on.
        auto *tecla = static_cast<QKeyEvent *>(e);
        const QString texto = tecla->text();
        // Returning true swallows the key. Arrows carry no text and Backspace carries a control
        // character, so both pass; letters, signs and spaces do not. The slashes of the date come
        // from the input mask.
        if (!texto.isEmpty() && texto.at(0).isPrint() && !(texto.at(0) >= u'0' && texto.at(0) <= u'9'))
            return true;
    } else if (e->type() == QEvent::FocusOut && objeto == medDatIniPub) {
        medDatIniPubExit();
    }
    return TfrmFeedPortal::eventFilter(objeto, e);
}

namespace {

bool lgDataEmBranco(const QLineEdit *campo)
{
    // A masked field still returns its slashes when nothing was typed, so emptiness is judged by
    // the digits.
    return fgSomenteNumeros(campo->text()).isEmpty();
}

QDate lgData(const QLineEdit *campo)
{
    // An incomplete or impossible date gives an invalid QDate, which callers have to test.
    return QDate::fromString(campo->text(), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// Derives the end date when the start date is left: 05/03 plus 30 days gives 04/04. A blank start,
// or days that are not a number, leave the end date as it was.
void TfrmDadosGeracaoArqXMLDN::medDatIniPubExit()
{
    if (lgDataEmBranco(medDatIniPub))
        return;
    const QDate inicio = lgData(medDatIniPub);
    if (!inicio.isValid()) {
        // The focus is still moving while FocusOut is handled, so the return to the field is
        // queued until that change is finished.
        QMetaObject::invokeMethod(medDatIniPub, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
        return;
    }
    bool ok = false;
    const int dias = medQtdDias->text().trimmed().toInt(&ok);
    if (ok && !medQtdDias->text().trimmed().isEmpty())
        medDatFimPub->setText(fgIncrementaData(udDias, dias, inicio).toString(QStringLiteral("dd/MM/yyyy")));
}

// Reports just the first missing item, in the order days, start, end. It tests presence, not
// whether the dates exist in the calendar.
bool TfrmDadosGeracaoArqXMLDN::ValidaDadosPublicacao()
{
    QString falta;
    if (medQtdDias->text().trimmed().isEmpty())
        falta = QStringLiteral("Informe a quantidade de dias para publicação");
    else if (lgDataEmBranco(medDatIniPub))
        falta = QStringLiteral("Informe a data inicial de publicação");
    else if (lgDataEmBranco(medDatFimPub))
        falta = QStringLiteral("Informe a data final de publicação");
    if (falta.isEmpty())
        return true;
    fgMostraMensagem(falta, QStringLiteral("Atenção !!"), 3);
    return false;
}

bool TfrmDadosGeracaoArqXMLDN::PodeAtualizar()
{
    // The first page is shown before the check so that the field named in the message is in view.
    nbAss->setCurrentIndex(0);
    return ValidaDadosPublicacao();
}

bool TfrmDadosGeracaoArqXMLDN::GeraArquivoXml()
{
    nbAss->setCurrentIndex(0);
    // GeraArquivoXml is public and can be called without PodeAtualizar, so it checks the data
    // itself.
    if (!ValidaDadosPublicacao())
        return false;
    PublicacaoLugarCerto pub;
    pub.inicio = lgData(medDatIniPub);
    pub.fim = lgData(medDatFimPub);
    // Text that is not a number becomes 0 here, which is then written as "000" in Insertions.
    pub.dias = medQtdDias->text().trimmed().toInt();
    GeradorFeed gerador;
    LigaProgresso(gerador);
    return fgGeraFeedLugarCerto(gerador, ArvoreImoveis, fgParametrosLugarCerto(), pub, ckbLimparArquivo->isChecked());
}

void TfrmDadosGeracaoArqXMLDN::Painel(int indice, const QString &texto)
{
    m_paineis.at(indice)->setText(texto);
    // The upload runs inside the click, so pending events are processed here to let the new text
    // appear before the next transfer.
    ui::pump();
}

// Works in a fixed order: test the connection, load the photo file names, send the photos, send
// the XML. A failed connection or query stops everything, while a missing photo is only skipped.
void TfrmDadosGeracaoArqXMLDN::EnviaArquivoFtp()
{
    nbAss->setCurrentIndex(1);
    const FtpSettings conf = fgConfiguracaoFtpFeed(gPr3DesHostFtpLg, gPr3DesLoginFtpLg, gPr3DesSenhaFtpLg, false);
    const QString pastaRemota = gPr3DesDirWebDadosLg.trimmed();
    const auto memo = [this](const QString &linha) {
        memMsg->appendPlainText(linha);
        ui::pump();
    };
    const FtpListing conexao = FtpClient(conf).listServingEvents(pastaRemota);
    // Only a failure to connect or to enter the folder ends the upload; a result from another
    // stage lets it go on.
    if (conexao.result.stage == FtpStage::Connect || conexao.result.stage == FtpStage::ChangeDir) {
        ui::showPlain(QStringLiteral("Erro na conexão !! .. ") + conexao.result.message());
        return;
    }
    memo(QStringLiteral("Mudança de pasta OK .. "));

    // Exactly the pairs the generation wrote, each under its own number.
    const QList<FotoLugarCerto> pares = lgFotosGeradas();
    // Maps IMI_ISN to its file name. The query has no order, so the names are looked up by key
    // while pares keeps the generated sequence.
    QHash<int, QString> nomes;
    // With no pairs the condition would be "in ()", which is not valid SQL, so the query is
    // skipped.
    if (!pares.isEmpty()) {
        try {
            PoolQuery q;
            q->clearSql();
            QStringList marcas;
            // One marker per pair, so three pairs give ":pImi0,:pImi1,:pImi2". The loop after
            // addSql must use the same indexes to bind the values.
            for (int i = 0; i < pares.size(); ++i)
                marcas << QStringLiteral(":pImi%1").arg(i);
            q->addSql(QStringLiteral("Select IMI_ISN, IMI_NOM From TAB_IMI Where IMI_ISN in (") + marcas.join(QLatin1Char(','))
                      + QLatin1Char(')'));
            for (int i = 0; i < pares.size(); ++i)
                q->param(QStringLiteral("pImi%1").arg(i)) = pares.at(i).imiIsn;
            q->open();
            while (!q->eof()) {
                QString nome;
                fgRemoveQuebrasLinha(q->field(QStringLiteral("IMI_NOM")).asString(), nome);
                nomes.insert(q->field(QStringLiteral("IMI_ISN")).asInteger(), nome);
                q->next();
            }
            q->close();
        } catch (const std::exception &e) {
            memo(QString());
            fgGravaLog(fgCarimbo() + QStringLiteral(" .. ") + QString::fromUtf8(e.what()));
            // Leaves before the XML is sent, so the server does not receive a feed whose photos
            // could not be looked up.
            return;
        }
    }
    // Counts the generated pairs, including those skipped later: with 10 pairs and 2 missing files
    // the panel ends at 8 of 10 when the rest succeed.
    const int total = pares.size();
    Painel(0, QStringLiteral("Enviando ") + QString::number(total) + QStringLiteral(" imagens .."));
    if (total > 0) {
        memo(QStringLiteral("Enviando imagens dos imóveis .. "));
        // If the image folder can't be mapped, each photo falls into the skipped branch below and
        // the XML is still sent.
        const files::LocalPath pasta = files::localFolder(QStringLiteral("PRM_DES_DIR_IMG"), fgPegaDiretorioImagens());
        const QString cnpj = fgSomenteNumeros(gCnpjEmpresa);
        QList<FotoRemota> fotos;
        for (const FotoLugarCerto &par : pares) {
            const QString local = pasta.ok() && nomes.contains(par.imiIsn) ? files::fileInFolder(pasta.path, nomes.value(par.imiIsn))
                                                                           : QString();
            // A missing file (or a link that leads out of the folder) is skipped, said in the
            // memo: no other photo takes its number.
            if (local.isEmpty() || !QFileInfo(local).isFile()) {
                memo(QStringLiteral("Arquivo ") + nomes.value(par.imiIsn)
                     + QStringLiteral(" não enviado: não está na pasta de imagens"));
                continue;
            }
            // The remote name uses the number recorded in the pair, not the position in fotos: if
            // photo 2 is missing, photo 3 still goes out as number 3, as the XML says.
            fotos.append({local, fgNomeFotoLugarCerto(cnpj, par.imoIsn, par.numero)});
        }
        EventosEnvioFotos ev;
        ev.Mensagem = memo;
        ev.Enviada = [this, total](int enviadas) {
            Painel(0, QStringLiteral("Enviadas ") + QString::number(enviadas) + QStringLiteral(" de ")
                          + QString::number(total) + QStringLiteral(" imagens .."));
        };
        // The log gets the full local path, while the memo shows the user just the file name.
        ev.Falha = [memo](const FotoRemota &foto, const QString &erro) {
            fgGravaLog(fgCarimbo() + QStringLiteral("Erro enviando arquivo de foto ..  ") + foto.localPath
                       + QStringLiteral("...") + erro);
            memo(QStringLiteral("Arquivo ") + QFileInfo(foto.localPath).fileName() + QStringLiteral(" não enviado: ") + erro);
        };
        fgEnviaFotosFtp(conf, pastaRemota, fotos, ev);
    }

    // The parameters are read again, so the contract must be the same as at generation: it names
    // both the local file and the remote one.
    const ParametrosLugarCerto p = fgParametrosLugarCerto();
    Painel(0, QStringLiteral("Enviando arquivo XML .."));
    memo(QStringLiteral("enviando arquivo ") + p.contrato + QStringLiteral(".xml") + QStringLiteral(" .. "));
    EnvioFeed envio;
    envio.host = gPr3DesHostFtpLg;
    envio.usuario = gPr3DesLoginFtpLg;
    envio.senha = gPr3DesSenhaFtpLg;
    envio.pastaRemota = pastaRemota;
    envio.arquivoLocal = p.saida;
    envio.nomeRemoto = p.contrato + QStringLiteral(".xml");
    envio.allo = FtpAllo::Required;
    fgEnviaFeedFtp(envio, [this](const QString &texto) { MostraStatus(texto); });
}

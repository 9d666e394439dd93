/*
 * Sends the properties of a search tree to the portal as one SOAP batch, started by a click.
 * bbtAtualizarClick keeps a second run out and reports the end. EnviaImoveisCasaAki gets the
 * client first, so a missing address fails before any photo is read, then has MontaLoteCasaAki
 * fill the batch from tree, database and image folder. The writers above the window turn that
 * batch into XML during the call, and the answer is parsed into RetornoLoteCasaAki. Everything
 * runs in the window's thread, which handles pending events between properties.
 */
#include "portals/services/casaaki_service.h"

#include "core/dates/dates.h"
#include "core/lookups/lookups_accounts.h"
#include "core/lookups/lookups_addresses.h"
#include "core/lookups/lookups_people.h"
#include "core/lookups/lookups_properties.h"
#include "core/nodes/node_classes.h"
#include "core/services/data_module.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/system_log.h"
#include "core/text/six_bit_encoding.h"
#include "platform/db/dialect.h"
#include "platform/db/query.h"
#include "platform/files/path_map.h"
#include "platform/settings/private_settings.h"
#include "portals/progress/update_panel.h"
#include "portals/services/service_description.h"
#include "properties/tree/result_tree.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QXmlStreamWriter>

namespace {

const QString kNamespaceCasaAki = QStringLiteral("urn:server.CasaAkiWS");
const QString kOperacaoLoteCasaAki = QStringLiteral("CasaAkiWS.InserirLoteImoveis");

// `tipo` is written as plain text, so its prefix (xsd here, ns1 and SOAP-ENC below) has to be
// bound by the envelope around it; the writer does not check that. writeCharacters escapes "&" and
// "<", so a property's text cannot break the document.
void campoCasaAki(QXmlStreamWriter &xml, const QString &nome, const QString &tipo, const QString &valor)
{
    xml.writeStartElement(nome);
    xml.writeAttribute(kSoapSchemaInstanceNs, QStringLiteral("type"), tipo);
    xml.writeCharacters(valor);
    xml.writeEndElement();
}

void textoCasaAki(QXmlStreamWriter &xml, const QString &nome, const QString &valor)
{
    campoCasaAki(xml, nome, QStringLiteral("xsd:string"), valor);
}

void inteiroCasaAki(QXmlStreamWriter &xml, const QString &nome, int valor)
{
    campoCasaAki(xml, nome, QStringLiteral("xsd:int"), QString::number(valor));
}

// Has no value parameter because ImovelCasaAki holds no decimal member: the element goes out as a
// typed 0.
void realCasaAki(QXmlStreamWriter &xml, const QString &nome)
{
    campoCasaAki(xml, nome, QStringLiteral("xsd:double"), QStringLiteral("0"));
}

// Leaves the element open: the caller writes the items and then calls writeEndElement. `n` has to
// equal the number of items written; "Foto" with 3 gives the arrayType "ns1:Foto[3]".
void inicioListaCasaAki(QXmlStreamWriter &xml, const QString &nome, const QString &tipoItem, qsizetype n)
{
    xml.writeStartElement(nome);
    xml.writeAttribute(kSoapSchemaInstanceNs, QStringLiteral("type"), QStringLiteral("SOAP-ENC:Array"));
    xml.writeAttribute(kSoapEncodingNs, QStringLiteral("arrayType"), QStringLiteral("ns1:%1[%2]").arg(tipoItem).arg(n));
}

// The order of the calls here, not that of the struct, decides the order of the elements sent. The
// constant zeros and empty texts in between are fields with no member in ImovelCasaAki.
void escreveImovelCasaAki(QXmlStreamWriter &xml, const ImovelCasaAki &i)
{
    xml.writeStartElement(QStringLiteral("item"));
    xml.writeAttribute(kSoapSchemaInstanceNs, QStringLiteral("type"), QStringLiteral("ns1:Imovel"));
    textoCasaAki(xml, QStringLiteral("cpf_funcionario"), i.cpf_funcionario);
    textoCasaAki(xml, QStringLiteral("cpf_cnpj_anunciante"), i.cpf_cnpj_anunciante);
    textoCasaAki(xml, QStringLiteral("codigo_imovel"), i.codigo_imovel);
    textoCasaAki(xml, QStringLiteral("nome_imovel"), i.nome_imovel);
    textoCasaAki(xml, QStringLiteral("imovel_natureza"), i.imovel_natureza);
    textoCasaAki(xml, QStringLiteral("corretor"), i.corretor);
    textoCasaAki(xml, QStringLiteral("corretor_email"), i.corretor_email);
    textoCasaAki(xml, QStringLiteral("corretor_fone"), i.corretor_fone);
    textoCasaAki(xml, QStringLiteral("logradouro_endereco"), i.logradouro_endereco);
    inteiroCasaAki(xml, QStringLiteral("numero_endereco"), i.numero_endereco);
    textoCasaAki(xml, QStringLiteral("comp_endereco"), i.comp_endereco);
    textoCasaAki(xml, QStringLiteral("cidade_cod_ibge"), i.cidade_cod_ibge);
    textoCasaAki(xml, QStringLiteral("desc_bairro"), i.desc_bairro);
    textoCasaAki(xml, QStringLiteral("latitude"), i.latitude);
    textoCasaAki(xml, QStringLiteral("longitude"), i.longitude);
    inteiroCasaAki(xml, QStringLiteral("tipo_operacao"), i.tipo_operacao);
    textoCasaAki(xml, QStringLiteral("data_imovel"), i.data_imovel);
    textoCasaAki(xml, QStringLiteral("data_venda_aluguel"), i.data_venda_aluguel);
    realCasaAki(xml, QStringLiteral("valor_total"));
    realCasaAki(xml, QStringLiteral("valor_condominio"));
    inteiroCasaAki(xml, QStringLiteral("aceita_financiar_construtora"), 0);
    inteiroCasaAki(xml, QStringLiteral("aceita_financiar_banco"), 0);
    // Written as empty elements instead of being left out, so the sequence of fields is the same
    // for every property.
    for (const char *nome : {"data_entrega", "ano_construcao", "posicao", "proximidade", "construtora", "incorporadora"})
        textoCasaAki(xml, QString::fromLatin1(nome), QString());
    realCasaAki(xml, QStringLiteral("area_privativa"));
    realCasaAki(xml, QStringLiteral("area_terreno"));
    realCasaAki(xml, QStringLiteral("area_total"));
    for (const char *nome : {"imovel_situacao", "obs_geral", "obs_caracteristica"})
        textoCasaAki(xml, QString::fromLatin1(nome), QString());
    // A property without photos still gets the element, declared as "ns1:Foto[0]" and holding no
    // item.
    inicioListaCasaAki(xml, QStringLiteral("fotos"), QStringLiteral("Foto"), i.fotos.size());
    for (const FotoCasaAki &f : i.fotos) {
        xml.writeStartElement(QStringLiteral("item"));
        xml.writeAttribute(kSoapSchemaInstanceNs, QStringLiteral("type"), QStringLiteral("ns1:Foto"));
        textoCasaAki(xml, QStringLiteral("arquivo_imagem"), f.arquivo_imagem);
        textoCasaAki(xml, QStringLiteral("legenda"), f.legenda);
        inteiroCasaAki(xml, QStringLiteral("principal"), f.principal);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    // An array of length 0, opened and closed at once; the last writeEndElement closes the
    // property's own "item".
    inicioListaCasaAki(xml, QStringLiteral("caracteristicas"), QStringLiteral("CaracteristicaUnit"), 0);
    xml.writeEndElement();
    xml.writeEndElement();
}

void escreveLoteCasaAki(QXmlStreamWriter &xml, const QList<ImovelCasaAki> &lote)
{
    inicioListaCasaAki(xml, QStringLiteral("imoveis"), QStringLiteral("Imovel"), lote.size());
    for (const ImovelCasaAki &i : lote)
        escreveImovelCasaAki(xml, i);
    xml.writeEndElement();
}

// A missing element, an empty text and a text that is no number all give 0, which
// EnviaImoveisCasaAki does not take as success, since only 1 counts there.
int inteiroDeCasaAki(const SoapElement *e)
{
    return e ? e->text.trimmed().toInt() : 0;
}

// The text is kept untrimmed; a missing element gives a null string.
QString textoDeCasaAki(const SoapElement *e)
{
    return e ? e->text : QString();
}

} // namespace

bool fgCasaAkiConfigurado()
{
    // Trimmed as in fgPegaServicoCasaAki, so a setting of blanks counts as absent in both. True
    // only says that an address is set: reading the description may still fail later.
    return !privateSettings().casaAkiUrl.trimmed().isEmpty() || !privateSettings().casaAkiWsdl.trimmed().isEmpty();
}

SoapClient fgPegaServicoCasaAki()
{
    const PrivateSettings &s = privateSettings();
    SoapEndpoint ponto;
    ponto.nameSpace = kNamespaceCasaAki;
    // The one operation called; its action is the namespace, "#" and its external name.
    ponto.soapAction = QStringLiteral("urn:server.CasaAkiWS#CasaAkiWS.") + QStringLiteral("InserirLoteImoveis");
    ponto.encoding = QStringLiteral("ISO-8859-1");
    ponto.typed = true;
    ponto.connectTimeoutSeconds = s.webHttpTimeoutSeconds;
    ponto.timeoutSeconds = s.webHttpTimeoutSeconds;
    ponto.maxAnswerBytes = s.webMaxAnswerBytes();
    ponto.url = s.casaAkiUrl.trimmed();
    // The direct address wins. The description is fetched only when that one is blank, which costs
    // an extra HTTP request with its own timeout before the batch is sent.
    if (ponto.url.isEmpty() && !s.casaAkiWsdl.trimmed().isEmpty())
        ponto.url = fgEnderecoServicoDescricao(s.casaAkiWsdl.trimmed(), QStringLiteral("CasaAkiServicePort"),
                                               s.webHttpTimeoutSeconds);
    // Reached only when both settings are blank, since the description lookup throws instead of
    // returning an empty address.
    if (ponto.url.isEmpty())
        throw SoapError("O serviço CasaAki não está configurado.");
    return SoapClient(ponto);
}

QByteArray fgEnvelopeLoteCasaAki(const SoapClient &servico, const QList<ImovelCasaAki> &lote)
{
    // Shares the operation name and the body writer with EnviaImoveisCasaAki, so a change in the
    // batch's layout shows in both.
    return servico.envelope(kOperacaoLoteCasaAki, [&lote](QXmlStreamWriter &xml) { escreveLoteCasaAki(xml, lote); });
}

RetornoLoteCasaAki fgLeRetornoLoteCasaAki(const SoapElement &retorno)
{
    RetornoLoteCasaAki r;
    r.sucesso = inteiroDeCasaAki(retorno.child(u"sucesso"));
    r.mensagem = textoDeCasaAki(retorno.child(u"mensagem"));
    // Without the list `imoveis` stays empty. Each child element counts as an item whatever its
    // name, and the order of the answer is kept.
    if (const SoapElement *lista = retorno.child(u"imoveis"))
        for (const SoapElement &item : lista->children)
            r.imoveis.append({inteiroDeCasaAki(item.child(u"sucesso")), textoDeCasaAki(item.child(u"mensagem"))});
    return r;
}

// ---- the window --------------------------------------------------------------------

TfrmAtualizacaoCasaAki::TfrmAtualizacaoCasaAki(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmAtualizacaoCasaAki"));
    setWindowTitle(QStringLiteral("Atualização CasaAki"));
    auto *v = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    imgFigura = fgFiguraAtualizacao(this, topo, QStyle::SP_DriveNetIcon);
    lbInclusoes = new QLabel(QStringLiteral("Inclusões ........................:"), this);
    lbInclusoes->setObjectName(QStringLiteral("lbInclusoes"));
    stxQtdInc = fgContadorAtualizacao(this, QStringLiteral("stxQtdInc"), QStringLiteral("000000000"));
    topo->addWidget(lbInclusoes, 0, Qt::AlignTop);
    topo->addWidget(stxQtdInc, 0, Qt::AlignTop);
    topo->addStretch(1);
    v->addLayout(topo);
    // Sets the five members through references, so the connects below have to come after it: until
    // then the button pointers are null.
    fgMontaPainelAtualizacao(this, v, QStringLiteral("&Sair"), QStringLiteral("bbtSair"),
                             {gagProgresso, lbMsg, bbtAtualizar, bbtCancelar, bbtSair});
    redRetorno = new QTextEdit(this);
    redRetorno->setObjectName(QStringLiteral("redRetorno"));
    redRetorno->setReadOnly(true);
    redRetorno->setMinimumHeight(90);
    // Added after the panel, so the answer box sits below the buttons; its stretch of 1 gives it
    // the spare height.
    v->addWidget(redRetorno, 1);
    connect(bbtAtualizar, &QPushButton::clicked, this, &TfrmAtualizacaoCasaAki::bbtAtualizarClick);
    connect(bbtSair, &QPushButton::clicked, this, &QDialog::close);
    resize(460, 280);
}

// Takes one run from the click to the closing message. The early returns come before m_rodando is
// set and the button disabled, so they leave nothing to undo.
void TfrmAtualizacaoCasaAki::bbtAtualizarClick()
{
    // MontaLoteCasaAki processes events between properties, and this method is public, so a call
    // can arrive while a batch is being built; the flag turns it away even where the disabled
    // button would not.
    if (m_rodando)
        return;
    if (!fgCasaAkiConfigurado()) {
        fgMostraMensagem(QStringLiteral("O serviço CasaAki não está configurado neste computador "
                                        "(casaaki/url ou casaaki/wsdl). Nada foi enviado."),
                         QStringLiteral("Atenção !!"), 5);
        return;
    }
    m_rodando = true;
    bbtAtualizar->setEnabled(false);
    gagProgresso->show();
    lbInclusoes->show();
    stxQtdInc->show();
    lbMsg->setText(QStringLiteral("Atualizando dados .. Aguarde !!"));
    lbMsg->show();
    // Lets the message and the disabled button be painted before the work blocks the thread.
    QCoreApplication::processEvents();
    // Exceptions derived from std::exception come back as false, so the lines that enable the
    // button and clear the flag also run after a failed call.
    const bool ok = EnviaImoveisCasaAki();
    lbMsg->hide();
    if (ok)
        fgMostraMensagem(QStringLiteral("Dados enviados com sucesso !!"), QStringLiteral("Processamento OK"), 1);
    else
        fgMostraMensagem(QStringLiteral("Dados não enviados !!"), QStringLiteral("Erro !!"), 1);
    bbtAtualizar->setEnabled(true);
    m_rodando = false;
}

// Reads what is common to the batch (dates, user's document, company phone) once, then goes
// through the tree's properties, with one photo query for each property kept. When none qualifies
// the list is empty.
QList<ImovelCasaAki> TfrmAtualizacaoCasaAki::MontaLoteCasaAki()
{
    QList<ImovelCasaAki> lote;
    const files::LocalPath pasta = files::localFolder(QStringLiteral("PRM_DES_DIR_IMG"), fgPegaDiretorioImagens());
    const QDate hoje = fgPegaDataServidor();
    const QString data = hoje.toString(QStringLiteral("dd/MM/yyyy"));
    // The end date is the server's date plus 30 days: 10 March gives 9 April.
    const QString dataFim = fgIncrementaData(udDias, 30, hoje.startOfDay()).date().toString(QStringLiteral("dd/MM/yyyy"));
    // An id of zero or below means there is nobody to look up; the field is then sent empty.
    const QString cpfUsuario = gPesIsnUsuario > 0 ? fgPegaCpfCnpjPessoa(gPesIsnUsuario) : QString();
    const QString foneEmpresa = gIsnEmpresa > 0 ? fgPegaTelefonePessoa(gIsnEmpresa, 0) : QString();
    const int nos = ArvoreImoveis ? ArvoreImoveis->topLevelItemCount() : 0;
    // At least 1, because a range of 0 to 0 turns a QProgressBar into a busy indicator.
    gagProgresso->setRange(0, std::max(nos, 1));
    gagProgresso->setValue(0);
    int incluidos = 0;
    for (clImovel *imovel : fgImoveisArvore(ArvoreImoveis)) {
        // A property that fails this test still moves the gauge below, but not the counter of
        // inclusions.
        if (imovel->Status >= 2 && imovel->Status <= 4 && imovel->ValorAluguel > Currency()) {
            ImovelCasaAki i;
            i.cpf_funcionario = cpfUsuario;
            i.cpf_cnpj_anunciante = gCnpjEmpresa;
            i.codigo_imovel = QString::number(imovel->Isn);
            // For example "AP", "RUA", "DAS FLORES", "100" and "B" give "AP RUA.DAS FLORES,100B";
            // the complement follows the number with nothing between them.
            i.nome_imovel = imovel->TipoImovelAbreviado + u' ' + imovel->TipoLogradouro + u'.' + imovel->Logradouro + u','
                          + imovel->Numero + imovel->Complemento;
            i.imovel_natureza = fgPegaDescricaoTipoImovel(imovel->Tipo).toUpper();
            i.corretor = gNomeAdministradora;
            i.corretor_email = gMailEmpresa;
            i.corretor_fone = foneEmpresa;
            i.logradouro_endereco = imovel->TipoLogradouro + u'.' + imovel->Logradouro;
            bool numeroOk = false;
            // toInt takes the whole text or nothing: " 120 " gives 120, while "120A" fails just as
            // an empty number does.
            i.numero_endereco = imovel->Numero.trimmed().toInt(&numeroOk);
            if (!numeroOk) {
                // A number such as "S/N" is sent as 0; the rest of the batch goes on.
                i.numero_endereco = 0;
                fgGravaLog(fgCarimbo() + QStringLiteral(" Imóvel %1 enviado ao casaaki com número de endereço 0 (\"%2\")")
                                             .arg(imovel->Isn)
                                             .arg(imovel->Numero));
            }
            i.comp_endereco = imovel->Complemento;
            const int ibge = fgPegaCodigoIbgeLocalidade(imovel->Localidade);
            // A code that is not above zero is sent as empty text, not as "0".
            i.cidade_cod_ibge = ibge > 0 ? QString::number(ibge) : QString();
            i.desc_bairro = imovel->Bairro;
            // The property record holds no coordinates.
            i.tipo_operacao = 1;
            i.data_imovel = data;
            i.data_venda_aluguel = dataFim;
            Query fotos;
            // Highlighted photos sort first, so the limit of ten drops the others before them. The
            // limit counts rows, not files: ten rows with two files missing on disk give eight
            // photos.
            fotos.sql(dialect::limitRows(DM_GER->DB.backend(),
                                         QStringLiteral("SELECT IMI_NOM, IMI_DES, IMI_TIP_DEST FROM TAB_IMI "
                                                        "WHERE IMO_ISN = :pImoIsn AND IMI_TIP_EXIB = :pSim "
                                                        "ORDER BY IMI_TIP_DEST DESC, IMI_NUM, IMI_ISN"),
                                         10));
            fotos.param(QStringLiteral("pImoIsn")) = imovel->Isn;
            fotos.param(QStringLiteral("pSim")) = 1;
            fotos.open();
            for (; !fotos.eof(); fotos.next()) {
                // When the image folder cannot be resolved the path stays empty and each photo is
                // skipped; the property is still sent, without photos.
                const QString arquivo = pasta.ok() ? files::fileInFolder(pasta.path, fotos.field(0).asString().trimmed())
                                                   : QString();
                if (arquivo.isEmpty() || !QFile::exists(arquivo))
                    continue;
                // Holds the whole encoded file, so the batch keeps the photos of all its
                // properties in memory until the call ends.
                i.fotos.append({fgCodificaArquivo(arquivo), fotos.field(1).asString(), fotos.field(2).asInteger()});
            }
            lote.append(i);
            // Padded to nine digits like the initial text: 12 shows as "000000012".
            stxQtdInc->setText(QStringLiteral("%1").arg(++incluidos, 9, 10, QLatin1Char('0')));
        }
        // The maximum counts top-level nodes, which need not match the number of properties
        // visited. QProgressBar ignores a value beyond its range, so the value is held at the
        // maximum.
        gagProgresso->setValue(std::min(gagProgresso->value() + 1, gagProgresso->maximum()));
        QCoreApplication::processEvents();
    }
    return lote;
}

bool TfrmAtualizacaoCasaAki::EnviaImoveisCasaAki()
{
    try {
        const SoapClient servico = fgPegaServicoCasaAki();
        const QList<ImovelCasaAki> lote = MontaLoteCasaAki();
        // The lambda refers to `lote`, which outlives the call. The call blocks, so the window is
        // not repainted until the answer arrives.
        const RetornoLoteCasaAki retorno = fgLeRetornoLoteCasaAki(servico.callForElement(
            kOperacaoLoteCasaAki, [&lote](QXmlStreamWriter &xml) { escreveLoteCasaAki(xml, lote); }));
        // The batch's own message comes first; the messages of the properties are added only on
        // failure. A refused batch with two items shows three lines.
        QStringList linhas{retorno.mensagem};
        if (retorno.sucesso != 1)
            for (const RetornoLoteCasaAki::Item &item : retorno.imoveis)
                linhas << item.mensagem;
        redRetorno->setPlainText(linhas.join(u'\n'));
        return retorno.sucesso == 1;
    } catch (const std::exception &e) {
        // The try covers building the batch as well as the call, hence the wide catch. The
        // messages thrown by the description lookup are made with toStdString, which gives UTF-8,
        // so they are read back as such.
        const QString mensagem = QString::fromUtf8(e.what());
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro dados remotos do casaaki .. ") + mensagem);
        fgMostraMensagem(mensagem, QStringLiteral("Erro !!"), 3);
        return false;
    }
}

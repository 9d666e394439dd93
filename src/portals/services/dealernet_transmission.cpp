/*
 * Sends the clients document and the authentication document to the gateway in one SOAP call.
 * TransmiteXmlClientes checks the settings and then both files, joins each file into a single
 * line, gets a client from fgPegaServicoDealerNet and shows the decoded answer.
 * fgRegistraTransmissaoDealerNetGateway only passes that function on, so it has to run before
 * anything can transmit through the registration. Settings are read anew on each call and no state
 * is kept between transmissions.
 */
#include "portals/services/dealernet_transmission.h"

#include "core/portals/dealernet.h"
#include "core/services/system_log.h"
#include "platform/settings/private_settings.h"
#include "portals/services/service_description.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

const QString kServicoDealerNet = QStringLiteral("DealerNetGateway");
// The port looked for in the description; when it is not there, the first address of the
// description is used.
const QString kPortaDealerNet = QStringLiteral("DealerNetGatewaySoap");

// The file's lines joined without line breaks; throws when it cannot be read.
QString linhasJuntasDealerNet(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("%1: %2").arg(caminho, f.errorString()).toStdString());
    // Both line-ending styles are covered: carriage returns go first, then the pieces are joined
    // with nothing between them, so "<a>\r\n<b>" becomes "<a><b>".
    QString texto = QString::fromUtf8(f.readAll());
    texto.remove(u'\r');
    return texto.split(u'\n').join(QString());
}

} // namespace

bool fgDealerNetConfigurado()
{
    const PrivateSettings &s = privateSettings();
    // The namespace is required, since the SOAP action is built from it; of the two addresses
    // either one will do.
    return !s.dealerNetNamespace.trimmed().isEmpty()
        && (!s.dealerNetUrl.trimmed().isEmpty() || !s.dealerNetWsdl.trimmed().isEmpty());
}

SoapClient fgPegaServicoDealerNet(bool usaDescricao, const QString &endereco)
{
    const PrivateSettings &s = privateSettings();
    // Checked here too, because this function can be called without asking fgDealerNetConfigurado
    // first.
    if (s.dealerNetNamespace.trimmed().isEmpty())
        throw SoapError("O serviço DealerNet não está configurado.");
    SoapEndpoint ponto;
    ponto.nameSpace = s.dealerNetNamespace.trimmed();
    // The action of an operation is the namespace followed by its name.
    ponto.soapAction = ponto.nameSpace + QStringLiteral("%operationName%");
    ponto.connectTimeoutSeconds = s.webHttpTimeoutSeconds;
    ponto.timeoutSeconds = s.webHttpTimeoutSeconds;
    ponto.maxAnswerBytes = s.webMaxAnswerBytes();
    ponto.encoding = QStringLiteral("UTF-8");
    QString local = endereco.trimmed();
    // The order with a description is `endereco`, the configured description, then the service's
    // own address. This differs from the CasaAki client, where the direct address comes first.
    if (usaDescricao) {
        if (local.isEmpty())
            local = s.dealerNetWsdl.trimmed();
        // Without a description the service's own address serves.
        ponto.url = local.isEmpty() ? s.dealerNetUrl.trimmed()
                                    : fgEnderecoServicoDescricao(local, kPortaDealerNet, s.webHttpTimeoutSeconds);
    } else {
        ponto.url = local.isEmpty() ? s.dealerNetUrl.trimmed() : local;
    }
    // The description lookup throws when it finds no address, so this catches the cases where no
    // address was given or configured.
    if (ponto.url.isEmpty())
        throw SoapError("O serviço DealerNet não está configurado.");
    return SoapClient(ponto);
}

void TransmiteXmlClientes(const QString &arquivoClientes)
{
    if (!fgDealerNetConfigurado()) {
        fgMostraMensagem(QStringLiteral("O serviço DealerNet não está configurado neste computador "
                                        "(dealernet/namespace e dealernet/url ou dealernet/wsdl)."),
                         QStringLiteral("Atenção !!"), 5);
        return;
    }
    if (!QFile::exists(arquivoClientes)) {
        fgMostraMensagem(QStringLiteral("Arquivo XML de clientes não existe local parametrizado pelo sistema !!"),
                         QStringLiteral("Atenção !!"), 3);
        return;
    }
    // The name is fixed and the folder is that of the clients file, so moving one file means
    // moving both.
    const QString autenticacao = QFileInfo(arquivoClientes).dir().filePath(QStringLiteral("xmlDeAutenticacao.xml"));
    if (!QFile::exists(autenticacao)) {
        fgMostraMensagem(QStringLiteral("Arquivo XML de autenticação não existe no local parametrizado pelo sistema !!"),
                         QStringLiteral("Atenção !!"), 3);
        return;
    }
    const QString textoAutenticacao = linhasJuntasDealerNet(autenticacao);
    const QString textoClientes = linhasJuntasDealerNet(arquivoClientes);
    QString resposta;
    try {
        // Inside the try because finding the address may already throw SoapError, which is
        // reported like a failure of the call itself.
        const SoapClient gateway = fgPegaServicoDealerNet(true);
        resposta = gateway.call(QStringLiteral("CadastrarCliente"),
                                {{QStringLiteral("a_XmlAutenticacao"), textoAutenticacao},
                                 {QStringLiteral("a_XmlDados"), textoClientes}});
    } catch (const SoapError &e) {
        const QString mensagem = QString::fromUtf8(e.what());
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro transmitindo arquivo XML de clientes .. .. ") + mensagem);
        fgMostraMensagem(mensagem, QStringLiteral("Erro !!"), 3);
        return;
    }
    // Reached only after a call that did not throw. An answer such as "&lt;ok&gt;" is shown as
    // "<ok>".
    fgMostraMensagem(fgDecodificaEntidadesHtml(resposta), QStringLiteral("Mensagem de Retorno !!"), 1);
}

void fgRegistraTransmissaoDealerNetGateway()
{
    fgRegistraTransmissaoDealerNet(TransmiteXmlClientes);
}

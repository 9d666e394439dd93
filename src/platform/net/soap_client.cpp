#include "platform/net/soap_client.h"

#include "platform/net/http_client.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <utility>

namespace {

const QString kEnvelopeNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

[[noreturn]] void falha(const QString &text)
{
    throw SoapError(text.toStdString());
}

QList<SoapInterface> &registro()
{
    static QList<SoapInterface> interfaces;
    return interfaces;
}

} // namespace

SoapClient::SoapClient(SoapEndpoint endpoint) : m_endpoint(std::move(endpoint))
{
}

QByteArray SoapClient::envelope(const QString &operation, const SoapParams &params) const
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    xml.writeNamespace(kEnvelopeNs, QStringLiteral("soap"));
    xml.writeStartElement(kEnvelopeNs, QStringLiteral("Envelope"));
    xml.writeStartElement(kEnvelopeNs, QStringLiteral("Body"));
    xml.writeNamespace(m_endpoint.nameSpace, QStringLiteral("ns1"));
    xml.writeStartElement(m_endpoint.nameSpace, operation);
    for (const auto &[name, value] : params)
        xml.writeTextElement(name, value);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

QString SoapClient::readResult(const QByteArray &response)
{
    QXmlStreamReader xml(response);
    if (!xml.readNextStartElement() || xml.name() != u"Envelope" || xml.namespaceUri() != kEnvelopeNs)
        falha(QStringLiteral("A resposta do serviço não é um envelope SOAP"));
    while (xml.readNextStartElement()) {
        if (xml.name() != u"Body") {
            xml.skipCurrentElement();
            continue;
        }
        if (!xml.readNextStartElement())
            falha(QStringLiteral("A resposta do serviço não tem resultado"));
        if (xml.name() == u"Fault") {
            QString texto;
            while (xml.readNextStartElement()) {
                if (xml.name() == u"faultstring")
                    texto = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                else
                    xml.skipCurrentElement();
            }
            falha(QStringLiteral("O serviço recusou a chamada: ") + texto);
        }
        // The response element; its first element holds the result.
        if (xml.readNextStartElement())
            return xml.readElementText(QXmlStreamReader::IncludeChildElements);
        return QString();
    }
    falha(xml.hasError() ? QStringLiteral("Resposta do serviço ilegível: ") + xml.errorString()
                         : QStringLiteral("A resposta do serviço não tem corpo"));
}

QString SoapClient::call(const QString &operation, const SoapParams &params) const
{
    HttpRequest request;
    request.url = m_endpoint.url;
    request.body = envelope(operation, params);
    request.headers = {{"Content-Type", "text/xml; charset=utf-8"}, {"SOAPAction", "\"\""}};
    request.connectTimeoutSeconds = m_endpoint.connectTimeoutSeconds;
    request.timeoutSeconds = m_endpoint.timeoutSeconds;
    const HttpResponse response = httpPost(request);
    if (!response.ok)
        falha(QStringLiteral("Não foi possível chamar o serviço %1: %2").arg(m_endpoint.url, response.error));
    // A fault comes with status 500; any other error status has no envelope to read.
    if (response.status != 200 && response.status != 500)
        falha(QStringLiteral("O serviço %1 respondeu HTTP %2").arg(m_endpoint.url).arg(response.status));
    return readResult(response.body);
}

void registerSoapInterface(const SoapInterface &soapInterface)
{
    QList<SoapInterface> &interfaces = registro();
    for (SoapInterface &i : interfaces)
        if (i.name == soapInterface.name) {
            i = soapInterface;
            return;
        }
    interfaces.append(soapInterface);
}

QList<SoapInterface> registeredSoapInterfaces()
{
    return registro();
}

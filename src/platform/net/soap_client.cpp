/*
 * Calls an operation of a SOAP 1.1 service in three steps: envelope() writes the request as text
 * and turns it into bytes, post() sends them over HTTP, and readResult() or readResultElement()
 * takes the answer apart. Both readers share entraNoResultado(), which leaves the XML reader on
 * the result element or throws, so they differ just in wanting its text or its tree. Failures
 * detected here leave as SoapError through falha(). Apart from the client, one list for the whole
 * process keeps the registered interfaces with their bindings; the calls do not consult it.
 */
#include "platform/net/soap_client.h"

#include "platform/net/http_client.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <utility>

namespace {

const QString kEnvelopeNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

// Being noreturn lets functions such as leElemento() end on a call to it without a return value.
[[noreturn]] void falha(const QString &text)
{
    throw SoapError(text.toStdString());
}

struct InterfaceRegistrada
{
    SoapInterface soapInterface;
    SoapBinding binding;
};

QList<InterfaceRegistrada> &registro()
{
    // Built on first use, so an interface registered during the static initialisation of another
    // source file finds the list ready.
    static QList<InterfaceRegistrada> interfaces;
    return interfaces;
}

bool ehUtf8(const QString &encoding)
{
    return encoding.compare(u"UTF-8", Qt::CaseInsensitive) == 0 || encoding.compare(u"UTF8", Qt::CaseInsensitive) == 0;
}

bool ehLatin1(const QString &encoding)
{
    return encoding.compare(u"ISO-8859-1", Qt::CaseInsensitive) == 0
        || encoding.compare(u"LATIN1", Qt::CaseInsensitive) == 0;
}

// The written envelope in the endpoint's encoding. A character ISO-8859-1 cannot hold is
// written as a character reference; only our own element names are markup, all ASCII.
QByteArray codificaEnvelope(const QString &text, const QString &encoding)
{
    if (ehUtf8(encoding))
        return text.toUtf8();
    // envelope() runs before post(), so an unsupported encoding fails the call before anything is
    // sent.
    if (!ehLatin1(encoding))
        falha(QStringLiteral("Codificação de mensagens SOAP não suportada: ") + encoding);
    QByteArray out;
    out.reserve(text.size());
    // Going through UCS-4 joins surrogate pairs: U+1F600 becomes the single reference &#128512;,
    // where two references to its halves would not be legal XML. U+00E7 stays the one byte E7, and
    // U+20AC becomes &#8364;.
    for (const char32_t c : text.toUcs4()) {
        if (c <= 0xFF)
            out.append(char(uchar(c)));
        else
            out.append("&#" + QByteArray::number(uint(c)) + ';');
    }
    return out;
}

// Moves the reader from the start of an answer to the first element inside the response
// element: true there, false when the response element is empty. Throws for a fault, a
// text that is not an envelope, or an envelope without a body.
bool entraNoResultado(QXmlStreamReader &xml)
{
    // The namespace is compared as well as the name, so an envelope of another SOAP version is
    // refused here.
    if (!xml.readNextStartElement() || xml.name() != u"Envelope" || xml.namespaceUri() != kEnvelopeNs)
        falha(QStringLiteral("A resposta do serviço não é um envelope SOAP"));
    while (xml.readNextStartElement()) {
        if (xml.name() != u"Body") {
            // A Header before the body is passed over whole; without the skip the loop would go
            // down into its children.
            xml.skipCurrentElement();
            continue;
        }
        if (!xml.readNextStartElement())
            falha(QStringLiteral("A resposta do serviço não tem resultado"));
        if (xml.name() == u"Fault") {
            QString texto;
            while (xml.readNextStartElement()) {
                // Markup inside the fault text adds its own text instead of raising a reader
                // error. The other parts of the fault are skipped whole, so an element of the same
                // name nested in the detail cannot replace this text.
                if (xml.name() == u"faultstring")
                    texto = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                else
                    xml.skipCurrentElement();
            }
            falha(QStringLiteral("O serviço recusou a chamada: ") + texto);
        }
        // The response element; its first element holds the result. An answer cut or
        // broken there is an error, not an empty result.
        if (xml.readNextStartElement())
            return true;
        if (xml.hasError())
            falha(QStringLiteral("Resposta do serviço ilegível: ") + xml.errorString());
        return false;
    }
    // The loop ends both when the envelope closes without a Body and when the XML breaks off, and
    // the reader's error state tells the two apart.
    falha(xml.hasError() ? QStringLiteral("Resposta do serviço ilegível: ") + xml.errorString()
                         : QStringLiteral("A resposta do serviço não tem corpo"));
}

// Deeper than any answer of a real service: an answer nested deeper is refused rather
// than read recursively without end.
constexpr int kProfundidadeMaxima = 64;

// The element the reader is on, with everything inside it; the reader ends on its end.
SoapElement leElemento(QXmlStreamReader &xml, int profundidade = 0)
{
    // The result element itself is depth 0, so depth 64 is still read and depth 65 throws.
    if (profundidade > kProfundidadeMaxima)
        falha(QStringLiteral("A resposta do serviço tem elementos aninhados demais"));
    SoapElement e;
    e.name = xml.name().toString();
    // Looked up by namespace, so the prefix the service chose does not matter; "true" and "1" are
    // the two spellings of true in XML Schema.
    const QStringView nil = xml.attributes().value(kSoapSchemaInstanceNs, QStringLiteral("nil"));
    e.nil = nil == u"true" || nil == u"1";
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            // Text may arrive in several pieces, so it is appended. Text around a child stays with
            // the parent: <a>x<b>y</b>z</a> gives "xz" for a and "y" for b.
            e.text += xml.text();
            break;
        case QXmlStreamReader::StartElement:
            // The nested call consumes the child up to its end tag, so an end tag seen by this
            // loop always closes this element.
            e.children.append(leElemento(xml, profundidade + 1));
            break;
        case QXmlStreamReader::EndElement:
            return e;
        default:
            break;
        }
    }
    // Reached when the input ends or breaks before the element's end tag; a partly read tree is
    // not returned.
    falha(QStringLiteral("Resposta do serviço ilegível: ") + xml.errorString());
}

} // namespace

SoapClient::SoapClient(SoapEndpoint endpoint) : m_endpoint(std::move(endpoint))
{
}

QByteArray SoapClient::envelope(const QString &operation, const SoapParams &params) const
{
    // The parameters are captured by reference, which holds because the writer runs before this
    // call returns. writeTextElement() escapes the value, so an XML document passed as a parameter
    // stays plain text.
    return envelope(operation, [&params](QXmlStreamWriter &xml) {
        for (const auto &[name, value] : params)
            xml.writeTextElement(name, value);
    });
}

QByteArray SoapClient::envelope(const QString &operation, const SoapParamWriter &writeParams) const
{
    // Written as text and encoded afterwards, so the declaration names the real encoding.
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>").arg(m_endpoint.encoding);
    // The writer gets a string of its own and writes no declaration; the one made by hand above is
    // put in front at the end.
    QString corpo;
    QXmlStreamWriter xml(&corpo);
    xml.writeNamespace(kEnvelopeNs, QStringLiteral("soap"));
    if (m_endpoint.typed) {
        xml.writeNamespace(kSoapSchemaNs, QStringLiteral("xsd"));
        xml.writeNamespace(kSoapSchemaInstanceNs, QStringLiteral("xsi"));
        xml.writeNamespace(kSoapEncodingNs, QStringLiteral("SOAP-ENC"));
    }
    xml.writeStartElement(kEnvelopeNs, QStringLiteral("Envelope"));
    xml.writeStartElement(kEnvelopeNs, QStringLiteral("Body"));
    // Bound to a prefix on Body rather than made the default namespace, so parameter elements
    // written without a namespace stay in none.
    xml.writeNamespace(m_endpoint.nameSpace, QStringLiteral("ns1"));
    xml.writeStartElement(m_endpoint.nameSpace, operation);
    if (m_endpoint.typed)
        xml.writeAttribute(kEnvelopeNs, QStringLiteral("encodingStyle"), kSoapEncodingNs);
    writeParams(xml);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    text += corpo;
    return codificaEnvelope(text, m_endpoint.encoding);
}

QString SoapClient::readResult(const QByteArray &response)
{
    QXmlStreamReader xml(response);
    // Elements nested in the result contribute their text in place: <r>a<b>c</b>d</r> reads as
    // "acd".
    if (entraNoResultado(xml))
        return xml.readElementText(QXmlStreamReader::IncludeChildElements);
    return QString();
}

SoapElement SoapClient::readResultElement(const QByteArray &response)
{
    QXmlStreamReader xml(response);
    if (entraNoResultado(xml))
        return leElemento(xml);
    return {};
}

const SoapElement *SoapElement::child(QStringView childName) const
{
    // Looks at direct children only. The pointer leads into this element's own list, so it is good
    // only while the element lives and the list is unchanged.
    for (const SoapElement &c : children)
        if (c.name == childName)
            return &c;
    return nullptr;
}

QByteArray SoapClient::post(const QString &operation, const QByteArray &body) const
{
    HttpRequest request;
    request.url = m_endpoint.url;
    request.body = body;
    // A copy, so the pattern in the endpoint stays intact for the next operation:
    // "urn:x#%operationName%" called for "Consultar" sends "urn:x#Consultar". An empty pattern
    // sends a pair of quotes.
    QString action = m_endpoint.soapAction;
    action.replace(QStringLiteral("%operationName%"), operation);
    request.headers = {{"Content-Type", "text/xml; charset=" + m_endpoint.encoding.toLower().toLatin1()},
                       {"SOAPAction", '"' + action.toUtf8() + '"'}};
    request.connectTimeoutSeconds = m_endpoint.connectTimeoutSeconds;
    request.timeoutSeconds = m_endpoint.timeoutSeconds;
    request.maxAnswerBytes = m_endpoint.maxAnswerBytes;
    const HttpResponse response = httpPost(request);
    if (!response.ok)
        falha(QStringLiteral("Não foi possível chamar o serviço %1: %2").arg(m_endpoint.url, response.error));
    // A fault comes with status 500; any other error status has no envelope to read.
    if (response.status != 200 && response.status != 500)
        falha(QStringLiteral("O serviço %1 respondeu HTTP %2").arg(m_endpoint.url).arg(response.status));
    return response.body;
}

QString SoapClient::call(const QString &operation, const SoapParams &params) const
{
    return readResult(post(operation, envelope(operation, params)));
}

SoapElement SoapClient::callForElement(const QString &operation, const SoapParamWriter &writeParams) const
{
    return readResultElement(post(operation, envelope(operation, writeParams)));
}

void registerSoapInterface(const SoapInterface &soapInterface)
{
    // Registering a name again through this overload also replaces its earlier binding with an
    // empty one.
    registerSoapInterface(soapInterface, SoapBinding());
}

void registerSoapInterface(const SoapInterface &soapInterface, const SoapBinding &binding)
{
    QList<InterfaceRegistrada> &interfaces = registro();
    for (InterfaceRegistrada &i : interfaces)
        if (i.soapInterface.name == soapInterface.name) {
            // Replaced in place, so the order holds: registering A, B and then A again still lists
            // A before B.
            i = {soapInterface, binding};
            return;
        }
    interfaces.append({soapInterface, binding});
}

QList<SoapInterface> registeredSoapInterfaces()
{
    QList<SoapInterface> out;
    for (const InterfaceRegistrada &i : registro())
        out << i.soapInterface;
    return out;
}

SoapBinding registeredSoapBinding(const QString &name)
{
    for (const InterfaceRegistrada &i : registro())
        if (i.soapInterface.name == name)
            return i.binding;
    return {};
}

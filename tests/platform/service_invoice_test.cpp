// The service-invoice client against a local HTTP stub that answers as the service would.

#include "support/db_fixture.h"
#include "support/http_stub.h"

#include "platform/net/service_invoice.h"
#include "platform/settings/private_settings.h"

#include <QXmlStreamReader>

namespace {

// Exchanges real HTTP requests between the ServiceGinfesImpl client and a local stub, then
// compares what the call returned with what the stub recorded. In each exchange the stub is loaded
// with one fixed answer and started before clientOf takes its URL. responseEnvelope wraps the
// result the service would give, and readOperation takes the sent envelope apart, so the request
// is judged by its content and not by its exact bytes. The last test makes no call: it works
// through the process environment and the settings, and has to put both back before it checks
// anything.
const QString kNamespace = QStringLiteral("http://homologacao.ginfes.com.br");

// The three values go in through a single arg call, which replaces the markers in one pass: a
// percent sign followed by a digit inside the result is left as it is. The operation name fills
// both the opening and the closing tag.
QString responseEnvelope(const QString &operation, const QString &result)
{
    // The result travels as text inside the return element, not as child elements, so its own
    // markup has to be escaped. Without this the bare ampersand in the first test's result would
    // make the whole answer malformed.
    QString escaped = result.toHtmlEscaped();
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body>"
                          "<ns2:%1Response xmlns:ns2=\"%2\"><return>%3</return></ns2:%1Response>"
                          "</S:Body></S:Envelope>")
        .arg(operation, kNamespace, escaped);
}

// The operation element of a request: its namespace, name and the text of each parameter.
struct Operation
{
    QString nameSpace;
    QString name;
    QList<QPair<QString, QString>> params;
};

// Expects each parameter to hold text alone, because readElementText reports an error on a child
// element. XML passed as a parameter therefore has to arrive escaped, and comes back here as one
// string.
Operation readOperation(const QString &envelope)
{
    QXmlStreamReader xml(envelope);
    Operation op;
    xml.readNextStartElement();   // Envelope
    xml.readNextStartElement();   // Body
    // A Body without an element, or an envelope that cannot be parsed, gives an Operation with
    // empty fields, which then fails the comparisons in the test.
    if (!xml.readNextStartElement())
        return op;
    op.nameSpace = xml.namespaceUri().toString();
    op.name = xml.name().toString();
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        op.params.append({name, xml.readElementText()});
    }
    return op;
}

class ServiceInvoiceTest : public ZorvanTest
{
protected:
    ServiceGinfesImpl clientOf(const HttpStub &stub) const
    {
        SoapEndpoint endpoint;
        endpoint.url = stub.url(QStringLiteral("/ServiceGinfesImpl"));
        endpoint.nameSpace = kNamespace;
        endpoint.connectTimeoutSeconds = 5;
        endpoint.timeoutSeconds = 10;
        return ServiceGinfesImpl(endpoint);
    }
};

TEST_F(ServiceInvoiceTest, AnOperationPostsItsEnvelopeAndReadsTheResult)
{
    const QString cabecalho = QStringLiteral("<ns2:cabecalho versao=\"3\" xmlns:ns2=\"http://www.ginfes.com.br/cabecalho_v03.xsd\">"
                                             "<versaoDados>3</versaoDados></ns2:cabecalho>");
    // The accent, the bare ampersand and the apostrophes are there to show that the request's text
    // survives both the escaping and the encoding.
    const QString envio = QStringLiteral("<ConsultarLoteRpsEnvio><Prestador><Cnpj>12345678000190</Cnpj>"
                                         "<RazaoSocial>Imóveis & Cia 'Ltda'</RazaoSocial></Prestador>"
                                         "<Protocolo>ABC-1</Protocolo></ConsultarLoteRpsEnvio>");
    const QString resultado = QStringLiteral("<ConsultarLoteRpsResposta><Situacao>4</Situacao>"
                                             "<Obs>Processado & aceito</Obs></ConsultarLoteRpsResposta>");
    HttpStub stub;
    stub.answer(200, QStringLiteral("text/xml; charset=utf-8"), responseEnvelope(QStringLiteral("ConsultarLoteRpsV3"), resultado));
    ASSERT_TRUE(stub.start()) << stub.error().toStdString();

    EXPECT_EQ(clientOf(stub).ConsultarLoteRpsV3(cabecalho, envio), resultado);

    const QList<HttpStub::Request> requests = stub.requests();
    // Asserted, not just expected, because the lines below index the first request.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].path, QStringLiteral("/ServiceGinfesImpl"));
    EXPECT_EQ(requests[0].headers.value(QStringLiteral("content-type")), QStringLiteral("text/xml; charset=utf-8"));
    // Only the presence of the header is checked here, not its value.
    EXPECT_TRUE(requests[0].headers.contains(QStringLiteral("soapaction")));
    const Operation op = readOperation(requests[0].body);
    EXPECT_EQ(op.nameSpace, kNamespace);
    EXPECT_EQ(op.name, QStringLiteral("ConsultarLoteRpsV3"));
    // The list comparison also fixes the order: the header parameter goes first. Equality with the
    // unescaped originals shows that each was escaped exactly once.
    const QList<QPair<QString, QString>> params{{QStringLiteral("Cabecalho"), cabecalho},
                                               {QStringLiteral("ConsultarLoteRpsEnvio"), envio}};
    EXPECT_EQ(op.params, params);
}

TEST_F(ServiceInvoiceTest, AFaultOrAnHttpErrorReachesTheCallerWithItsText)
{
    HttpStub fault;
    // The fault comes with status 500, and the error still has to carry the fault's own text, not
    // merely the HTTP status.
    fault.answer(500, QStringLiteral("text/xml; charset=utf-8"),
                 QStringLiteral("<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body><S:Fault>"
                                "<faultcode>S:Server</faultcode><faultstring>Cabecalho invalido</faultstring>"
                                "</S:Fault></S:Body></S:Envelope>"));
    ASSERT_TRUE(fault.start()) << fault.error().toStdString();
    try {
        clientOf(fault).CancelarNfse(QStringLiteral("<CancelarNfseEnvio/>"));
        // Reached only when the call returns normally; without it a client that swallowed the
        // fault would pass.
        ADD_FAILURE() << "no error";
    } catch (const SoapError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("Cabecalho invalido"))) << e.what();
    }

    HttpStub missing;
    // An HTML page holds no SOAP fault to quote, so the status number is what the error text has
    // to show.
    missing.answer(404, QStringLiteral("text/html"), QStringLiteral("<html>Not Found</html>"));
    ASSERT_TRUE(missing.start()) << missing.error().toStdString();
    try {
        clientOf(missing).ConsultarNfseV3(QString(), QString());
        ADD_FAILURE() << "no error";
    } catch (const SoapError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("404"))) << e.what();
    }
}

TEST_F(ServiceInvoiceTest, TheInterfaceIsRegisteredWithTheConfiguredNamespace)
{
    qputenv("ZORVAN_NFSE_NAMESPACE", "http://producao.exemplo.gov.br");
    qputenv("ZORVAN_NFSE_URL", "https://producao.exemplo.gov.br/ServiceGinfesImpl");
    reloadPrivateSettings();
    fgRegistraServiceGinfesImpl();
    fgRegistraServiceGinfesImpl();   // a second registration replaces the first
    const ServiceGinfesImpl client = GetServiceGinfesImpl();
    // Removed before the checks so that a failing one cannot leave these values to later tests. It
    // also means that the registry and the client are examined after the settings changed back, so
    // both must have kept what they were given.
    qunsetenv("ZORVAN_NFSE_NAMESPACE");
    qunsetenv("ZORVAN_NFSE_URL");
    reloadPrivateSettings();

    // Other interfaces may be registered too, so entries are counted by name; two registrations
    // must leave exactly one.
    int found = 0;
    for (const SoapInterface &i : registeredSoapInterfaces()) {
        if (i.name != u"ServiceGinfesImpl")
            continue;
        ++found;
        EXPECT_EQ(i.nameSpace, QStringLiteral("http://producao.exemplo.gov.br"));
        EXPECT_EQ(i.service, QStringLiteral("ServiceGinfesImplService"));
        EXPECT_EQ(i.port, QStringLiteral("ServiceGinfesImplPort"));
    }
    EXPECT_EQ(found, 1);
    EXPECT_EQ(client.endpoint().url, QStringLiteral("https://producao.exemplo.gov.br/ServiceGinfesImpl"));
    EXPECT_EQ(client.endpoint().nameSpace, QStringLiteral("http://producao.exemplo.gov.br"));
}

} // namespace

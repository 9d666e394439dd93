// The SOAP client's envelopes and answers: the plain envelope of the service-invoice
// client byte for byte, envelopes in ISO-8859-1 that lose no character, typed envelopes,
// and answers read as element trees.

#include "support/db_fixture.h"
#include "support/http_stub.h"

#include "platform/net/soap_client.h"

#include <QElapsedTimer>
#include <QXmlStreamWriter>

namespace {

// Checks SoapClient from three sides: the bytes that envelope() builds, the trees and errors that
// the static readers give for literal answers, and whole calls through an HttpStub. This helper
// gives the common endpoint, and a test changes the fields it is about before it builds the
// client. The URL can be left out where only an envelope is built, since no request is made.
// Failures are expected as SoapError, whether they come from the encoding, from the answer or from
// its size.
SoapEndpoint soapTestEndpoint(const QString &url = QString())
{
    SoapEndpoint endpoint;
    endpoint.url = url;
    endpoint.nameSpace = QStringLiteral("http://exemplo/ns");
    endpoint.connectTimeoutSeconds = 5;
    endpoint.timeoutSeconds = 10;
    return endpoint;
}

} // namespace

// Besides the escaping, this fixes details that a reader of XML would not notice: quotes are
// escaped in text too, a null string gives an opening and a closing tag, not a short one, and the
// envelope ends with a line feed.
TEST(SoapClientTest, ThePlainEnvelopeKeepsItsBytes)
{
    const SoapClient client(soapTestEndpoint());
    const QByteArray envelope = client.envelope(
        QStringLiteral("Op"), SoapParams{{QStringLiteral("a"), QStringLiteral("Imóveis & <Cia> \"x\" €")},
                                         {QStringLiteral("b"), QString()}});
    const QByteArray expected =
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope "
                             "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body "
                             "xmlns:ns1=\"http://exemplo/ns\"><ns1:Op><a>Imóveis &amp; &lt;Cia&gt; &quot;x&quot; "
                             "€</a><b></b></ns1:Op></soap:Body></soap:Envelope>\n")
                  .toUtf8();
    EXPECT_EQ(envelope, expected) << envelope.constData() << "\n" << expected.constData();
}

TEST(SoapClientTest, AnIsoEnvelopeWritesWhatLatin1CannotHoldAsReferences)
{
    SoapEndpoint endpoint = soapTestEndpoint();
    endpoint.encoding = QStringLiteral("ISO-8859-1");
    // Two letters exist in ISO-8859-1 and two characters do not. The euro sign is code point 8364;
    // the emoji is 128512, which QString holds as two units, so it must become one reference and
    // not two.
    const QString texto = QStringLiteral("Salão € 😀 ç");
    const QByteArray envelope = SoapClient(endpoint).envelope(QStringLiteral("Op"), SoapParams{{QStringLiteral("a"), texto}});

    EXPECT_TRUE(envelope.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>")) << envelope.constData();
    // The letters are single bytes here, E3 and E7, while the other two characters are written as
    // decimal references.
    EXPECT_TRUE(envelope.contains("<a>Sal\xe3o &#8364; &#128512; \xe7</a>")) << envelope.constData();
    // Read back as any XML reader would, the text is whole.
    QXmlStreamReader xml(envelope);
    QString lido;
    // Each call goes one level deeper until the element is found. Once its text is read, the next
    // call meets the closing tag of its parent and ends the loop.
    while (xml.readNextStartElement())
        if (xml.name() == u"a")
            lido = xml.readElementText();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(lido, texto);

    endpoint.encoding = QStringLiteral("EBCDIC");
    // An encoding the client does not support is an error when the envelope is built, before
    // anything could be sent.
    EXPECT_THROW(SoapClient(endpoint).envelope(QStringLiteral("Op"), SoapParams{}), SoapError);
}

TEST(SoapClientTest, ATypedEnvelopeDeclaresTheTypeNamespacesAndTheEncodingStyle)
{
    SoapEndpoint endpoint = soapTestEndpoint();
    endpoint.typed = true;
    // In this form the caller writes the parameters itself. The attribute is given by its
    // namespace, and the xsi prefix comes from the declaration the envelope has already made.
    const QByteArray envelope = SoapClient(endpoint).envelope(QStringLiteral("Op"), [](QXmlStreamWriter &xml) {
        xml.writeStartElement(QStringLiteral("n"));
        xml.writeAttribute(kSoapSchemaInstanceNs, QStringLiteral("type"), QStringLiteral("xsd:int"));
        xml.writeCharacters(QStringLiteral("7"));
        xml.writeEndElement();
    });
    // The parts are looked for separately, so the order of the declarations is left open.
    for (const char *part : {"xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"",
                             "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
                             "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\"",
                             "<ns1:Op soap:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">",
                             "<n xsi:type=\"xsd:int\">7</n>"})
        EXPECT_TRUE(envelope.contains(part)) << part << "\n" << envelope.constData();
}

TEST(SoapClientTest, AnAnswerIsReadAsATreeOfElements)
{
    // The accented letter is the single byte E3, which is readable only if the declared encoding
    // is honoured.
    const QByteArray answer =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
        "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><SOAP-ENV:Header/><SOAP-ENV:Body>"
        "<ns1:OpResponse xmlns:ns1=\"urn:x\"><return><a>Sal\xe3o &amp; cia</a><b xsi:nil=\"true\"/>"
        "<lista><item><c>1</c></item><item><c>2</c></item></lista></return></ns1:OpResponse>"
        "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
    // The tree begins at the return element itself, without the envelope or the response around
    // it.
    const SoapElement r = SoapClient::readResultElement(answer);
    EXPECT_EQ(r.name, QStringLiteral("return"));
    ASSERT_EQ(r.children.size(), 3);
    EXPECT_EQ(r.child(u"a")->text, QStringLiteral("Salão & cia"));
    // An element marked as nil is told apart from one that merely has text or is absent.
    EXPECT_TRUE(r.child(u"b")->nil);
    EXPECT_FALSE(r.child(u"a")->nil);
    ASSERT_EQ(r.child(u"lista")->children.size(), 2);
    // Repeated elements are reached by their position, which follows the document: index 1 is the
    // second item, holding 2.
    EXPECT_EQ(r.child(u"lista")->children.at(1).child(u"c")->text, QStringLiteral("2"));
    // An unknown name gives a null pointer, so a caller must test it before use; the checks above
    // use only names the answer contains.
    EXPECT_EQ(r.child(u"nada"), nullptr);

    // An empty response has no result; a fault and a cut answer are errors.
    EXPECT_TRUE(SoapClient::readResultElement("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                                              "<s:Body><OpResponse/></s:Body></s:Envelope>")
                    .name.isEmpty());
    EXPECT_THROW(SoapClient::readResultElement("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                                               "<s:Body><s:Fault><faultstring>no</faultstring></s:Fault></s:Body>"
                                               "</s:Envelope>"),
                 SoapError);
    // The first child is complete, but the answer ends inside the return element: a partly read
    // tree is not handed over.
    EXPECT_THROW(SoapClient::readResultElement("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                                               "<s:Body><OpResponse><return><a>1</a>"),
                 SoapError);
    // A broken answer is an error for the text result too, never an empty result.
    for (const char *broken : {"<s:Body><OpResponse>", "<s:Body><OpResponse><x:return>1</x:return>"})
        EXPECT_THROW(SoapClient::readResult(QByteArray("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">")
                                            + broken),
                     SoapError)
            << broken;
}

TEST(SoapClientTest, AnAnswerNestedBeyondAnyServicesIsRefused)
{
    // A hundred nested elements, all properly closed, so the depth is the only thing that can be
    // refused.
    QByteArray fundo;
    for (int i = 0; i < 100; ++i)
        fundo += "<e>";
    for (int i = 0; i < 100; ++i)
        fundo += "</e>";
    EXPECT_THROW(SoapClient::readResultElement("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                                               "<s:Body><R>" + fundo + "</R></s:Body></s:Envelope>"),
                 SoapError);
}

TEST(SoapClientTest, TheSoapActionAndCharsetFollowTheEndpoint)
{
    HttpStub stub;
    // The charset is named in the content type, in the XML declaration and in the last argument,
    // and the three have to agree.
    stub.answer(200, QStringLiteral("text/xml; charset=ISO-8859-1"),
                QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><s:Envelope "
                               "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><OpResponse>"
                               "<return>ação</return></OpResponse></s:Body></s:Envelope>"),
                QStringLiteral("iso-8859-1"));
    ASSERT_TRUE(stub.start()) << stub.error().toStdString();
    SoapEndpoint endpoint = soapTestEndpoint(stub.url(QStringLiteral("/servico")));
    endpoint.encoding = QStringLiteral("ISO-8859-1");
    // The marker is replaced by the operation called, so Op gives urn:x#Op, which the header
    // carries in quotes.
    endpoint.soapAction = QStringLiteral("urn:x#%operationName%");

    EXPECT_EQ(SoapClient(endpoint).call(QStringLiteral("Op"), {{QStringLiteral("a"), QStringLiteral("é")}}),
              QStringLiteral("ação"));
    const QList<HttpStub::Request> requests = stub.requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.at(0).headers.value(QStringLiteral("soapaction")), QStringLiteral("\"urn:x#Op\""));
    // The charset goes out in lower case although the endpoint spells it in capitals.
    EXPECT_EQ(requests.at(0).headers.value(QStringLiteral("content-type")), QStringLiteral("text/xml; charset=iso-8859-1"));
    // The raw bytes are searched because decoded text would look the same in either encoding; in
    // ISO-8859-1 the letter is the single byte E9.
    EXPECT_TRUE(requests.at(0).rawBody.contains("<a>\xe9</a>")) << requests.at(0).rawBody.constData();
}

// A service that answers more than the largest answer allowed is given up at that size, with
// a message that names the limit and its setting, long before the time-out: an answer that
// never ends, and one that announces its length.
TEST(SoapClientTest, AnAnswerLongerThanItsLimitIsGivenUpSayingSo)
{
    // The opening is well formed, and the finite case is closed with the matching end, so size is
    // the only reason to give either answer up.
    const QString inicio = QStringLiteral("<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/"
                                          "envelope/\"><s:Body><OpResponse><return>");
    const QString fim = QStringLiteral("</return></OpResponse></s:Body></s:Envelope>");
    struct Case
    {
        const char *what;
        bool endless;
        QString body;
    };
    // The endless body is 64 KB, below the limit by itself, and passes it only because the stub
    // keeps sending. The other is three times the limit.
    const Case cases[] = {
        {"an answer without end", true, inicio + QString(64 * 1024, u'a')},
        {"an answer of 3 MB", false, inicio + QString(3 * 1024 * 1024, u'a') + fim},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        HttpStub stub;
        stub.answer(200, QStringLiteral("text/xml; charset=utf-8"), c.body);
        if (c.endless)
            stub.endless();
        ASSERT_TRUE(stub.start()) << stub.error().toStdString();
        SoapEndpoint endpoint = soapTestEndpoint(stub.url(QStringLiteral("/servico")));
        // The time-out is twice the 30 seconds allowed below, so a client that simply waited for
        // it would fail the check on the clock.
        endpoint.timeoutSeconds = 60;
        // This is exactly the 1 MB that the message has to name.
        endpoint.maxAnswerBytes = 1024 * 1024;
        QElapsedTimer clock;
        clock.start();
        // Stays empty if the call returns without an error, and the comparison of the text then
        // fails.
        QString erro;
        try {
            SoapClient(endpoint).call(QStringLiteral("Op"), {});
        } catch (const SoapError &e) {
            erro = QString::fromStdString(e.what());
        }
        EXPECT_LT(clock.elapsed(), 30000);
        EXPECT_EQ(erro, QStringLiteral("Não foi possível chamar o serviço %1: a resposta passou de 1 MB, o tamanho máximo "
                                       "(web/max_answer_mb ou ZORVAN_HTTP_MAX_ANSWER_MB)")
                            .arg(endpoint.url));
    }
}

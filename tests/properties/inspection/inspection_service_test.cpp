// The property-inspection service's client: an operation against a local HTTP stub that
// answers as the service would, the typed values written and read back, the settings and
// the registration at start.

#include "support/db_fixture.h"
#include "support/http_stub.h"

#include "platform/settings/private_settings.h"
#include "properties/inspection/inspection_service.h"
#include "properties/inspection/inspection_soap_values.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// The answer of the service to ConsultarTiposImovel, as its server writes it: ISO-8859-1,
// the result typed, the list a SOAP-encoded array.
const QString kTiposResposta = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
    "<SOAP-ENV:Envelope SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\" "
    "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\" xmlns:tns=\"urn:server.Dormelan\">"
    "<SOAP-ENV:Body><ns1:ConsultarTiposImovelResponse xmlns:ns1=\"urn:server.Dormelan\">"
    "<return xsi:type=\"tns:ConsultarTiposImovelRetorno\">"
    "<sucesso xsi:type=\"xsd:int\">1</sucesso><mensagem xsi:type=\"xsd:string\">Consulta realizada</mensagem>"
    "<tipos_imovel xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"tns:TipoImovel[2]\">"
    "<item xsi:type=\"tns:TipoImovel\"><cli_cpf_cnpj xsi:type=\"xsd:string\">12345678000190</cli_cpf_cnpj>"
    "<tim_isn xsi:type=\"xsd:int\">3</tim_isn><tim_des xsi:type=\"xsd:string\">Apartamento padrão</tim_des>"
    "<tim_des_abrev xsi:type=\"xsd:string\">APTO</tim_des_abrev></item>"
    "<item xsi:type=\"tns:TipoImovel\"><cli_cpf_cnpj xsi:type=\"xsd:string\">12345678000190</cli_cpf_cnpj>"
    "<tim_isn xsi:type=\"xsd:int\">11</tim_isn><tim_des xsi:type=\"xsd:string\">Salão comercial &amp; loja</tim_des>"
    "<tim_des_abrev xsi:nil=\"true\"/></item>"
    "</tipos_imovel></return></ns1:ConsultarTiposImovelResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>");

// The operation element of a request: its namespace, name, encoding style and each
// parameter's name, type and text.
struct InspectionRequestOperation
{
    // The resolved namespace, not the prefix, so a test does not depend on which prefix the writer
    // chose.
    QString nameSpace;
    QString name;
    QString encodingStyle;
    QList<QStringList> params;   // name, xsi:type, text
};

// Walks down the envelope by position: the first start element is the envelope, the next its body,
// the third the operation. The raw bytes are handed to the reader, which decodes them by the
// encoding named in the XML declaration, so an ISO-8859-1 request is read correctly without
// converting it first.
InspectionRequestOperation readInspectionRequest(const QByteArray &envelope)
{
    QXmlStreamReader xml(envelope);
    InspectionRequestOperation op;
    xml.readNextStartElement();   // Envelope
    xml.readNextStartElement();   // Body
    // An empty body, or XML broken before this point, gives an operation with empty fields, and
    // the comparisons in the tests then fail on the name.
    if (!xml.readNextStartElement())
        return op;
    op.nameSpace = xml.namespaceUri().toString();
    op.name = xml.name().toString();
    // The attribute is looked up by namespace and local name, so it is found under whatever prefix
    // the envelope declares.
    op.encodingStyle = xml.attributes().value(QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/"),
                                              QStringLiteral("encodingStyle")).toString();
    // Each pass consumes one whole parameter. readElementText leaves the reader on the parameter's
    // end tag, so the next call moves on to its sibling and the loop ends at the end of the
    // operation.
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        const QString type = xml.attributes().value(kSoapSchemaInstanceNs, QStringLiteral("type")).toString();
        // A parameter that is a record yields one entry with the texts of its members run
        // together: the TipoImovel sent further down would read "12345678000190-4Galpão <depósito>
        // €GALP". The lists are therefore useful for simple parameters, and records are checked on
        // the raw bytes.
        op.params.append({name, type, xml.readElementText(QXmlStreamReader::IncludeChildElements)});
    }
    return op;
}

// The fixture needs no database. It supplies a client aimed at a local stub, while the service
// address is a process-wide setting that has to be as before when the next test starts.
class InspectionServiceTest : public ZorvanTest
{
protected:
    // Builds the client while the environment variable points at the stub. The settings are read
    // from the environment on reload, so the variable must be set before the first reload and the
    // client created before the second. The client returned keeps the address it was built with.
    // Callers start the stub first, so that its address is known.
    DormelanPortType serviceAt(const HttpStub &stub)
    {
        qputenv("ZORVAN_INSPECTION_URL", stub.url(QStringLiteral("/vistoria/server.php")).toUtf8());
        reloadPrivateSettings();
        DormelanPortType service = GetDormelanPortType();
        // Removing the variable and reloading before the return keeps the stub's address out of
        // the settings that later code reads.
        qunsetenv("ZORVAN_INSPECTION_URL");
        reloadPrivateSettings();
        return service;
    }
};

} // namespace

TEST_F(InspectionServiceTest, ConsultarTiposImovelPostsTheDocumentedEnvelopeAndReadsTheTypes)
{
    HttpStub stub;
    // The last argument makes the stub send the text as ISO-8859-1 bytes, in agreement with the
    // header and the XML declaration; "padrão" then carries its ã as the single byte E3.
    stub.answer(200, QStringLiteral("text/xml; charset=ISO-8859-1"), kTiposResposta, QStringLiteral("iso-8859-1"));
    ASSERT_TRUE(stub.start()) << stub.error().toStdString();

    // The document number is passed with its punctuation, and the parameter check below expects it
    // unchanged: the client does not reduce it to digits.
    const ConsultarTiposImovelRetorno r = serviceAt(stub).ConsultarTiposImovel(QStringLiteral("12.345.678/0001-90"));

    const QList<HttpStub::Request> requests = stub.requests();
    // Checked with ASSERT because at(0) on an empty list would abort the whole run. The reference
    // taken next points into the local list, which lives until the end of the test.
    ASSERT_EQ(requests.size(), 1);
    const HttpStub::Request &request = requests.at(0);
    EXPECT_EQ(request.path, QStringLiteral("/vistoria/server.php"));
    // The action is the binding's template with the operation's name filled in, and the quotation
    // marks are part of the header's value. Header names are looked up in lower case.
    EXPECT_EQ(request.headers.value(QStringLiteral("soapaction")),
              QStringLiteral("\"urn:server.Dormelan#ConsultarTiposImovel\""));
    EXPECT_EQ(request.headers.value(QStringLiteral("content-type")), QStringLiteral("text/xml; charset=iso-8859-1"));
    // Compared on the raw bytes, since the parser used below consumes the declaration and would
    // hide a wrong one.
    EXPECT_TRUE(request.rawBody.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>")) << request.rawBody.constData();
    const InspectionRequestOperation op = readInspectionRequest(request.rawBody);
    EXPECT_EQ(op.nameSpace, QStringLiteral("urn:server.Dormelan"));
    EXPECT_EQ(op.name, QStringLiteral("ConsultarTiposImovel"));
    EXPECT_EQ(op.encodingStyle, QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/"));
    // The whole list is compared, so an extra parameter fails the test as well as a wrong name,
    // type or text.
    EXPECT_EQ(op.params,
              (QList<QStringList>{{QStringLiteral("cli_cpf_cnpj"), QStringLiteral("xsd:string"),
                                   QStringLiteral("12.345.678/0001-90")}}));

    EXPECT_EQ(r.sucesso, 1);
    EXPECT_EQ(r.mensagem, QStringLiteral("Consulta realizada"));
    ASSERT_EQ(r.tipos_imovel.size(), 2);
    EXPECT_EQ(r.tipos_imovel.at(0).cli_cpf_cnpj, QStringLiteral("12345678000190"));
    EXPECT_EQ(r.tipos_imovel.at(0).tim_isn, 3);
    EXPECT_EQ(r.tipos_imovel.at(0).tim_des, QStringLiteral("Apartamento padrão"));
    EXPECT_EQ(r.tipos_imovel.at(0).tim_des_abrev, QStringLiteral("APTO"));
    EXPECT_EQ(r.tipos_imovel.at(1).tim_isn, 11);
    // The answer carries &amp;amp; and the value must hold the plain character.
    EXPECT_EQ(r.tipos_imovel.at(1).tim_des, QStringLiteral("Salão comercial & loja"));
    // This member arrives with xsi:nil and no text, and is read as an empty string rather than
    // refused.
    EXPECT_TRUE(r.tipos_imovel.at(1).tim_des_abrev.isEmpty());
}

TEST_F(InspectionServiceTest, ARecordParameterTravelsTypedInIso88591)
{
    HttpStub stub;
    // Unlike the first answer, this one has another envelope prefix and no xsi:type on its
    // elements. The reader must go by element names and the types of the receiving record.
    stub.answer(200, QStringLiteral("text/xml; charset=ISO-8859-1"),
                QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><s:Envelope "
                               "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                               "<ns1:InserirTipoImovelResponse xmlns:ns1=\"urn:server.Dormelan\"><return>"
                               "<sucesso>0</sucesso><mensagem>Tipo já cadastrado</mensagem></return>"
                               "</ns1:InserirTipoImovelResponse></s:Body></s:Envelope>"),
                QStringLiteral("iso-8859-1"));
    ASSERT_TRUE(stub.start()) << stub.error().toStdString();
    TipoImovel tipo;
    tipo.cli_cpf_cnpj = QStringLiteral("12345678000190");
    tipo.tim_isn = -4;
    // Three cases in one text. The ã and ó exist in ISO-8859-1 and travel as single bytes, the
    // angle brackets must be escaped, and the euro sign has no place in that character set, so it
    // must become the reference &amp;#8364; (hexadecimal 20AC) instead of being lost.
    tipo.tim_des = QStringLiteral("Galpão <depósito> €");
    tipo.tim_des_abrev = QStringLiteral("GALP");

    // A refusal by the service is an ordinary result with sucesso 0 and its message. It does not
    // raise SoapError, so callers have to look at sucesso.
    const Resultado r = serviceAt(stub).InserirTipoImovel(tipo);
    EXPECT_EQ(r.sucesso, 0);
    EXPECT_EQ(r.mensagem, QStringLiteral("Tipo já cadastrado"));

    const QByteArray raw = stub.requests().at(0).rawBody;
    // One unbroken run of bytes fixes the order of the members and the absence of white space
    // between them. In the literal, \xe3 and \xf3 end where they should because the letters after
    // them are not hexadecimal digits; a following a to f or digit would be taken into the escape.
    EXPECT_TRUE(raw.contains("<tipo_imovel xsi:type=\"ns1:TipoImovel\"><cli_cpf_cnpj xsi:type=\"xsd:string\">"
                             "12345678000190</cli_cpf_cnpj><tim_isn xsi:type=\"xsd:int\">-4</tim_isn>"
                             "<tim_des xsi:type=\"xsd:string\">Galp\xe3o &lt;dep\xf3sito&gt; &#8364;</tim_des>"
                             "<tim_des_abrev xsi:type=\"xsd:string\">GALP</tim_des_abrev></tipo_imovel>"))
        << raw.constData();
    EXPECT_EQ(readInspectionRequest(raw).name, QStringLiteral("InserirTipoImovel"));
}

// A result with lists inside lists and a nested object, read from the answer's tree, and
// written back the same (each type's members in its order).
TEST_F(InspectionServiceTest, NestedResultsAreReadWithTheirListsAndObjects)
{
    // The items leave out most of their members and carry no types, so the test also shows that a
    // missing member is accepted. The nesting is 10, then 11 in its filhas, then 12 in those of
    // 11.
    const QByteArray answer =
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><s:Body><R><return>"
        "<sucesso>1</sucesso><mensagem/><qtd_pai>1</qtd_pai><caracteristicas_vistoria>"
        "<item><cav_isn>10</cav_isn><cav_val>12.5</cav_val><car_tip_cmd>true</car_tip_cmd>"
        "<dcas><item><dca_isn>1</dca_isn><dca_des>Bom</dca_des></item><item><dca_isn>2</dca_isn></item></dcas>"
        "<filhas><item><cav_isn>11</cav_isn><filhas><item><cav_isn>12</cav_isn><observacao>Trinca</observacao>"
        "</item></filhas></item></filhas></item>"
        "</caracteristicas_vistoria></return></R></s:Body></s:Envelope>";
    ConsultarCaracteristicasVistoriaRetorno r;
    // readResultElement picks the element inside the response element, whose name R plays no part,
    // and readValue fills the record from it. The tests use this pair to read an answer without
    // any HTTP.
    inspection_soap::readValue(SoapClient::readResultElement(answer), r);
    EXPECT_EQ(r.sucesso, 1);
    EXPECT_EQ(r.qtd_pai, 1);
    ASSERT_EQ(r.caracteristicas_vistoria.size(), 1);
    const CaracteristicaVistoriaRetorno &pai = r.caracteristicas_vistoria.at(0);
    EXPECT_EQ(pai.cav_isn, 10);
    EXPECT_DOUBLE_EQ(pai.cav_val, 12.5);
    EXPECT_TRUE(pai.car_tip_cmd);
    ASSERT_EQ(pai.dcas.size(), 2);
    EXPECT_EQ(pai.dcas.at(0).dca_des, QStringLiteral("Bom"));
    // The second item has a key and no description, and must still count as an element of the
    // list.
    EXPECT_EQ(pai.dcas.at(1).dca_isn, 2);
    ASSERT_EQ(pai.filhas.size(), 1);
    EXPECT_EQ(pai.filhas.at(0).cav_isn, 11);
    // The record contains a list of its own type, so the reader has to recurse. Each size is
    // asserted before at() goes one level deeper.
    ASSERT_EQ(pai.filhas.at(0).filhas.size(), 1);
    EXPECT_EQ(pai.filhas.at(0).filhas.at(0).observacao, QStringLiteral("Trinca"));

    // Here parecer is a single object whose members stand directly inside it, without the item
    // elements of a list. The text has no XML declaration and is therefore read as UTF-8.
    const QByteArray parecer =
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><R><return>"
        "<sucesso>1</sucesso><tem_parecer>1</tem_parecer><parecer><pav_isn>5</pav_isn><pav_des>Imóvel conservado"
        "</pav_des></parecer></return></R></s:Body></s:Envelope>";
    ConsultarParecerVistoriaRetorno p;
    inspection_soap::readValue(SoapClient::readResultElement(parecer), p);
    EXPECT_EQ(p.tem_parecer, 1);
    EXPECT_EQ(p.parecer.pav_isn, 5);
    EXPECT_EQ(p.parecer.pav_des, QStringLiteral("Imóvel conservado"));
}

TEST_F(InspectionServiceTest, AValueThatIsNotOfItsTypeIsRefusedByName)
{
    struct Caso
    {
        const char *member;
        const char *text;
    };
    // The three cases are a word for a number, a number beyond the 2147483647 of a 32-bit int, and
    // a fraction for an integer. None may be cut down or turned into 0.
    for (const Caso &c : {Caso{"sucesso", "um"}, Caso{"pes_isn", "9999999999999"}, Caso{"pes_isn", "1.5"}}) {
        // %1 stands in both the opening and the closing tag, so the first case becomes
        // &lt;sucesso>um&lt;/sucesso>.
        const QByteArray answer = QStringLiteral("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                                                 "<s:Body><R><return><%1>%2</%1></return></R></s:Body></s:Envelope>")
                                      .arg(QLatin1String(c.member), QLatin1String(c.text))
                                      .toUtf8();
        AutenticarUsuarioRetorno r;
        try {
            inspection_soap::readValue(SoapClient::readResultElement(answer), r);
            // Reached only if readValue did not throw. ADD_FAILURE does not leave the function, so
            // the remaining cases still run.
            ADD_FAILURE() << c.member << "=" << c.text << " accepted";
        } catch (const SoapError &e) {
            // The message must name the member, which is how a bad value can be found in a long
            // answer.
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String(c.member))) << e.what();
        }
    }
    // The same rule for a record read directly as the result: "talvez" is neither a number nor
    // true or false. Here the kind of exception is enough.
    Usuario u;
    const QByteArray bloqueio = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><R><return>"
                                "<usu_tip_bloq>talvez</usu_tip_bloq></return></R></s:Body></s:Envelope>";
    EXPECT_THROW(inspection_soap::readValue(SoapClient::readResultElement(bloqueio), u), SoapError);
}

TEST_F(InspectionServiceTest, WithoutAnAddressTheServiceIsNotConfigured)
{
    // The variable is removed and the settings reloaded so that an address in the environment of
    // whoever runs the tests does not count.
    qunsetenv("ZORVAN_INSPECTION_URL");
    reloadPrivateSettings();
    EXPECT_TRUE(privateSettings().inspectionUrl.isEmpty());
    // Creating the client without an address raises nothing, and the namespace, encoding and
    // action are already in place. The error comes with the first call.
    const DormelanPortType service = GetDormelanPortType();
    EXPECT_EQ(service.endpoint().nameSpace, QStringLiteral("urn:server.Dormelan"));
    EXPECT_EQ(service.endpoint().encoding, QStringLiteral("ISO-8859-1"));
    EXPECT_EQ(service.endpoint().soapAction, QStringLiteral("urn:server.Dormelan#%operationName%"));
    try {
        service.ConsultarUsuarios(QStringLiteral("12345678000190"));
        ADD_FAILURE() << "no error";
    } catch (const SoapError &e) {
        // The text must contain the key of the setting, so that the reader of the error knows what
        // to fill in.
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("inspection/url"))) << e.what();
    }
}

TEST_F(InspectionServiceTest, TheInterfaceIsRegisteredOnceWithItsOperationsAndTypes)
{
    // Called twice on purpose: the second call must not add another entry. The loop below goes
    // through the whole registry and counts, where a search that stops at the first match would
    // miss a duplicate.
    fgRegistraDormelanPortType();
    fgRegistraDormelanPortType();
    int found = 0;
    for (const SoapInterface &i : registeredSoapInterfaces())
        if (i.name == u"DormelanPortType") {
            ++found;
            EXPECT_EQ(i.nameSpace, QStringLiteral("urn:server.Dormelan"));
        }
    EXPECT_EQ(found, 1);

    const SoapBinding binding = registeredSoapBinding(QStringLiteral("DormelanPortType"));
    EXPECT_EQ(binding.encoding, QStringLiteral("ISO-8859-1"));
    EXPECT_EQ(binding.soapAction, QStringLiteral("urn:server.Dormelan#%operationName%"));
    // The size is asserted first because the checks below index into the list. Each pair holds the
    // operation's name and the same name prefixed with "Dormelan.".
    ASSERT_EQ(binding.operations.size(), 30);
    EXPECT_EQ(binding.operations.first(),
              (QPair<QString, QString>{QStringLiteral("AutenticarUsuario"), QStringLiteral("Dormelan.AutenticarUsuario")}));
    // Position 22 counts from zero, so this is the 23rd operation; together with the first and the
    // last it pins the order of registration.
    EXPECT_EQ(binding.operations.at(22).second, QStringLiteral("Dormelan.ConsultarTiposImovel"));
    EXPECT_EQ(binding.operations.last().second, QStringLiteral("Dormelan.ConsultarObservacaoCaracteristicaVistoria"));
    ASSERT_EQ(binding.types.size(), 30);
    // Of the 30 names, 8 end in "Array" and the other 22 do not.
    EXPECT_EQ(binding.types.filter(QRegularExpression(QStringLiteral("Array$"))).size(), 8);
    EXPECT_TRUE(binding.types.contains(QStringLiteral("mVistoria")));
    EXPECT_TRUE(binding.types.contains(QStringLiteral("VistoriaArray")));
    // removeDuplicates changes the list it works on and returns how many entries it took out, so
    // it runs on a copy of the const binding and must return 0.
    QStringList types = binding.types;
    EXPECT_EQ(types.removeDuplicates(), 0);
}

TEST_F(InspectionServiceTest, RecordsAreWrittenInTheirMemberOrderWithTypedListsAndNumbers)
{
    // Members not set here, such as tim_isn and car_des, keep their defaults and are still
    // written, as 0 or as an empty element. The two numbers cover both forms of a double: 0.1
    // without rounding digits and 1500 without a decimal part.
    Caracteristica c;
    c.cli_cpf_cnpj = QStringLiteral("1");
    c.car_isn = 8;
    c.car_val_min = 0.1;
    c.car_val_max = 1500;
    c.car_tip_cmd = true;
    // The values follow the record's member order: document number, dca_isn 2, car_isn 8 and the
    // description.
    c.dcas = {DescricaoValorCaracteristica{QStringLiteral("1"), 2, 8, QStringLiteral("Ótimo")}};
    // envelope() only builds the bytes, so neither a stub nor an address is needed. The lambda
    // writes the parameter into the operation element and may hold c by reference, since it has
    // run by the time the call returns.
    const QByteArray envelope = SoapClient(GetDormelanPortType().endpoint())
                                    .envelope(QStringLiteral("InserirCaracteristica"), [&c](QXmlStreamWriter &xml) {
                                        inspection_soap::writeValue(xml, QStringLiteral("caracteristica"), c);
                                    });
    // The bytes expected on the wire: the list states its length, [1], in arrayType, and Ó is the
    // single byte D3. The same bytes serve as the answer read back below.
    const QByteArray expected =
        "<caracteristica xsi:type=\"ns1:Caracteristica\">"
        "<cli_cpf_cnpj xsi:type=\"xsd:string\">1</cli_cpf_cnpj><tim_isn xsi:type=\"xsd:int\">0</tim_isn>"
        "<car_isn xsi:type=\"xsd:int\">8</car_isn><car_isn_pai xsi:type=\"xsd:int\">0</car_isn_pai>"
        "<car_des xsi:type=\"xsd:string\"></car_des><car_tip xsi:type=\"xsd:int\">0</car_tip>"
        "<car_val_min xsi:type=\"xsd:double\">0.1</car_val_min><car_val_max xsi:type=\"xsd:double\">1500</car_val_max>"
        "<car_tip_def xsi:type=\"xsd:int\">0</car_tip_def><car_des_mas xsi:type=\"xsd:string\"></car_des_mas>"
        "<car_des_uni xsi:type=\"xsd:string\"></car_des_uni><car_tip_obr_vis xsi:type=\"xsd:boolean\">false"
        "</car_tip_obr_vis><car_tip_cmd xsi:type=\"xsd:boolean\">true</car_tip_cmd>"
        "<dcas xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"ns1:DescricaoValorCaracteristica[1]\">"
        "<item xsi:type=\"ns1:DescricaoValorCaracteristica\"><cli_cpf_cnpj xsi:type=\"xsd:string\">1</cli_cpf_cnpj>"
        "<dca_isn xsi:type=\"xsd:int\">2</dca_isn><car_isn xsi:type=\"xsd:int\">8</car_isn>"
        "<dca_des xsi:type=\"xsd:string\">\xd3timo</dca_des></item></dcas></caracteristica>";
    EXPECT_TRUE(envelope.contains(expected)) << envelope.constData();

    // Read back, the record is the same.
    const QByteArray answer = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                              "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\"><s:Body><R>"
                              + expected + "</R></s:Body></s:Envelope>";
    Caracteristica lida;
    // The ISO-8859-1 declaration has to be put in front, because a lone D3 byte is not valid
    // UTF-8, the default without one. The result element is called caracteristica here instead of
    // return and is read all the same.
    inspection_soap::readValue(SoapClient::readResultElement(
                                   QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") + answer),
                               lida);
    EXPECT_EQ(lida.car_isn, 8);
    EXPECT_DOUBLE_EQ(lida.car_val_min, 0.1);
    EXPECT_DOUBLE_EQ(lida.car_val_max, 1500);
    // One flag is true and the other false, so a reader that mixed the two up would be noticed.
    EXPECT_TRUE(lida.car_tip_cmd);
    EXPECT_FALSE(lida.car_tip_obr_vis);
    ASSERT_EQ(lida.dcas.size(), 1);
    EXPECT_EQ(lida.dcas.at(0).dca_des, QStringLiteral("Ótimo"));
}

// The DealerNet gateway client against a real HTTP server: the request, its SOAP action,
// the answer decoded of its HTML entities, a missing authentication document, a refused
// call and a gateway that is not configured.

#include "support/db_fixture.h"
#include "support/http_stub.h"
#include "support/recorder.h"
#include "support/scoped_env.h"

#include "core/portals/dealernet.h"
#include "portals/services/dealernet_transmission.h"
#include "portals/services/service_description.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The file closes when f goes out of scope, so the bytes are on disk before the client reads them.
// They are written without the Text flag, which keeps the CR LF line ends as given. ASSERT_TRUE
// needs a void function and leaves only this helper: SetUp goes on after a failed open.
void dealerNetEscreve(const QString &caminho, const QByteArray &dados)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

// The result goes in unescaped, so the caller must pass text that is already valid inside an XML
// element. An entity meant to survive the XML parser has to be escaped twice, as in "&amp;#237;".
QString dealerNetResposta(const QString &resultado)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                          "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                          "<CadastrarClienteResponse xmlns=\"http://dealernet.exemplo/\"><CadastrarClienteResult>")
         + resultado + QStringLiteral("</CadastrarClienteResult></CadastrarClienteResponse></soap:Body></soap:Envelope>");
}

} // namespace

TEST(ServiceDescriptionTest, HtmlEntitiesAreDecoded)
{
    // Decoding is a single pass: "&amp;amp;" becomes "&amp;" and is not decoded again. Decimal 231
    // gives ç and hexadecimal E3 gives ã. A name outside the handled set, an empty or malformed
    // number and a lone ampersand come through unchanged.
    const struct
    {
        const char *entrada, *saida;
    } casos[] = {
        {"Cliente &amp; Cia", "Cliente & Cia"},
        {"&lt;ok&gt; &quot;sim&quot;", "<ok> \"sim\""},
        {"Opera&#231;&#xE3;o", "Operação"},
        {"&amp;amp;", "&amp;"},
        {"&nbsp; &#; &#xZZ; & solto", "&nbsp; &#; &#xZZ; & solto"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(fgDecodificaEntidadesHtml(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.saida)) << c.entrada;
}

// Each test starts with both documents on disk and the namespace set, but without a gateway
// address. The test calls inicia to start the stub with its own answer, and only then does the
// address exist.
class DealerNetTransmissionDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        QDir().mkpath(tempPath(QStringLiteral("saida")));
        rows().row("TAB_PRM").set("PRM_ISN", 1).set("PRM_DES_DIR_OUT", tempPath(QStringLiteral("saida")));
        // The CR LF line ends and the "&amp;" are there for the request test, which expects the
        // breaks to be dropped and the ampersand to be escaped a second time.
        dealerNetEscreve(clientes(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Clientes>\r\n  <Cliente><Nome>JOÃO &amp; FILHOS</Nome></Cliente>\r\n</Clientes>\r\n");
        dealerNetEscreve(autenticacao(), "<Autenticacao>\n<Usuario>loja</Usuario>\n</Autenticacao>\n");
        espaco = std::make_unique<ScopedEnv>("ZORVAN_DEALERNET_NAMESPACE", "http://dealernet.exemplo/");
        // With no service description configured, the client calls the address in
        // ZORVAN_DEALERNET_URL directly, which is how the requests reach the stub.
        descricao = std::make_unique<ScopedEnv>("ZORVAN_DEALERNET_WSDL", nullptr);
    }
    void TearDown() override
    {
        // The variables are released in the reverse order of their setting, before the base
        // fixture goes down. Resetting endereco does nothing if a test never called inicia.
        endereco.reset();
        descricao.reset();
        espaco.reset();
        DbTest::TearDown();
    }
    // The answer is in place before the server listens, and the address is read only after start()
    // has succeeded. A failed start ends this method but not the calling test.
    void inicia(int status, const QString &corpo)
    {
        stub.answer(status, QStringLiteral("text/xml; charset=utf-8"), corpo);
        ASSERT_TRUE(stub.start()) << stub.error().toStdString();
        endereco = std::make_unique<ScopedEnv>("ZORVAN_DEALERNET_URL", stub.url(QStringLiteral("/gateway")).toUtf8().constData());
    }
    // Both documents lie in the folder held by PRM_DES_DIR_OUT. Tests pass only this path to
    // TransmiteXmlClientes; the client finds the authentication document by itself.
    QString clientes() const { return tempPath(QStringLiteral("saida/ClientesDealerNet.xml")); }
    QString autenticacao() const { return tempPath(QStringLiteral("saida/xmlDeAutenticacao.xml")); }

    HttpStub stub;
    std::unique_ptr<ScopedEnv> espaco, descricao, endereco;
};

TEST_F(DealerNetTransmissionDbTest, SendsBothDocumentsAndShowsTheDecodedAnswer)
{
    // The text is escaped at two levels. The XML parser turns "inclu&amp;#237;do &amp;amp;" into
    // "inclu&#237;do &amp;", and the HTML decoding then gives "incluído &".
    inicia(200, dealerNetResposta(QStringLiteral("Cliente inclu&amp;#237;do &amp;amp; conferido")));
    TransmiteXmlClientes(clientes());
    // This has to be an ASSERT, because at(0) below needs a list that is not empty.
    ASSERT_EQ(stub.requests().size(), 1);
    const HttpStub::Request pedido = stub.requests().at(0);
    EXPECT_EQ(pedido.path, QStringLiteral("/gateway"));
    // The action is the namespace followed by the operation name, and the quotation marks are part
    // of the header value.
    EXPECT_EQ(pedido.headers.value(QStringLiteral("soapaction")), QStringLiteral("\"http://dealernet.exemplo/CadastrarCliente\""));
    EXPECT_EQ(pedido.headers.value(QStringLiteral("content-type")), QStringLiteral("text/xml; charset=utf-8"));
    // Both documents travel as escaped text inside their elements, not as nested XML. Line breaks
    // are gone while the two spaces of indentation stay, the inner XML declaration is kept, and
    // "&amp;" has become "&amp;amp;".
    EXPECT_EQ(QString::fromUtf8(pedido.rawBody),
              QString::fromUtf8("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                         "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                         "<soap:Body xmlns:ns1=\"http://dealernet.exemplo/\"><ns1:CadastrarCliente>"
                         "<a_XmlAutenticacao>&lt;Autenticacao&gt;&lt;Usuario&gt;loja&lt;/Usuario&gt;&lt;/Autenticacao&gt;"
                         "</a_XmlAutenticacao>"
                         "<a_XmlDados>&lt;?xml version=&quot;1.0&quot; encoding=&quot;utf-8&quot;?&gt;&lt;Clientes&gt;  &lt;Cliente&gt;"
                         "&lt;Nome&gt;JO\xC3\x83O &amp;amp; FILHOS&lt;/Nome&gt;&lt;/Cliente&gt;&lt;/Clientes&gt;</a_XmlDados>"
                         "</ns1:CadastrarCliente></soap:Body></soap:Envelope>\n"));
    // The accented letter must go out as the two UTF-8 bytes C3 83, not as a character reference.
    EXPECT_TRUE(pedido.rawBody.contains("JO\xC3\x83O"));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Cliente incluído & conferido"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Mensagem de Retorno !!"));
}

TEST_F(DealerNetTransmissionDbTest, WithoutTheAuthenticationDocumentNothingIsSent)
{
    // The stub is up and would answer well, so an empty request list shows that the client stopped
    // before the call.
    inicia(200, dealerNetResposta(QStringLiteral("ok")));
    QFile::remove(autenticacao());
    TransmiteXmlClientes(clientes());
    EXPECT_TRUE(stub.requests().isEmpty());
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text,
              QStringLiteral("Arquivo XML de autenticação não existe no local parametrizado pelo sistema !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
}

TEST_F(DealerNetTransmissionDbTest, ARefusedCallIsShownUnderErro)
{
    // The refusal is a SOAP fault sent with status 500. The request does arrive, and the text of
    // faultstring has to reach the user; the message may hold more around it, hence the contains()
    // below.
    inicia(500, QStringLiteral("<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                               "<soap:Body><soap:Fault><faultcode>soap:Client</faultcode>"
                               "<faultstring>Autenticação inválida</faultstring></soap:Fault></soap:Body></soap:Envelope>"));
    TransmiteXmlClientes(clientes());
    EXPECT_EQ(stub.requests().size(), 1);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_TRUE(recorder->last().text.contains(QStringLiteral("Autenticação inválida"))) << recorder->last().text.toStdString();
}

TEST_F(DealerNetTransmissionDbTest, TheWindowsTransmitirSendsOnceRegistered)
{
    inicia(200, dealerNetResposta(QStringLiteral("recebido")));
    // The button sends through whatever function is registered, so the registration must come
    // before the click.
    fgRegistraTransmissaoDealerNetGateway();
    TfrmAtualizacaoDealerNet janela(nullptr);
    janela.findChild<QPushButton *>(QStringLiteral("btnTransmitir"))->click();
    // The registration outlives the window. It is emptied before the assertions, since a failing
    // ASSERT would leave the test and skip it.
    fgRegistraTransmissaoDealerNet({});
    EXPECT_EQ(stub.requests().size(), 1);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("recebido"));
    EXPECT_TRUE(janela.findChild<QPushButton *>(QStringLiteral("btnAtualizar"))->isEnabled());
}

TEST_F(DealerNetTransmissionDbTest, AGatewayNotConfiguredIsToldAndNothingIsSent)
{
    inicia(200, dealerNetResposta(QStringLiteral("ok")));
    // Only the namespace is taken away while the address stays valid, so one missing setting is
    // enough to stop the call. This object ends with the test body, before TearDown releases the
    // fixture's own setting of the same variable.
    ScopedEnv semEspaco("ZORVAN_DEALERNET_NAMESPACE", nullptr);
    TransmiteXmlClientes(clientes());
    EXPECT_TRUE(stub.requests().isEmpty());
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("O serviço DealerNet não está configurado")));
}

TEST_F(DealerNetTransmissionDbTest, TheAddressIsReadFromTheServiceDescription)
{
    inicia(200, QStringLiteral("<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\" "
                               "xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\"><service name=\"DealerNetGateway\">"
                               "<port name=\"Outra\"><soap:address location=\"http://outra.exemplo/\"/></port>"
                               "<port name=\"DealerNetGatewaySoap\"><soap:address location=\"http://gateway.exemplo/ws\"/>"
                               "</port></service></definitions>"));
    // With true, the second argument is the address of a service description to fetch and search.
    // With false, as in the next check, it is the endpoint itself and is used unchanged.
    EXPECT_EQ(fgPegaServicoDealerNet(true, stub.url(QStringLiteral("/gateway?wsdl"))).endpoint().url,
              QStringLiteral("http://gateway.exemplo/ws"));
    EXPECT_EQ(fgPegaServicoDealerNet(false, QStringLiteral("http://direto.exemplo/")).endpoint().url,
              QStringLiteral("http://direto.exemplo/"));
    // The action comes from the namespace variable and keeps %operationName% as a placeholder; in
    // a real call the operation name stands there, as in the first transmission test.
    EXPECT_EQ(fgPegaServicoDealerNet(false).endpoint().soapAction,
              QStringLiteral("http://dealernet.exemplo/%operationName%"));
}

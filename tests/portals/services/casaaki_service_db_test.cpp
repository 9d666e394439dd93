// The CasaAki batch service against a real HTTP server: the request byte for byte (golden
// file beside this test, its dates standing for the server's), the portal's answer, a
// street number that is not a number, an empty batch, and a server that never answers.

#include "support/builders.h"
#include "support/db_fixture.h"
#include "support/http_stub.h"
#include "support/recorder.h"
#include "support/scoped_env.h"

#include "core/dates/dates.h"
#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "portals/services/casaaki_service.h"
#include "properties/tree/result_tree.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives the CasaAki window from a tree of properties to the HTTP request and back to what the
// user sees. The fixture writes photo rows and files, hangs the properties on a tree and replaces
// the session globals. A test then starts the stub server through inicia(), gives the window a
// tree and sends, either directly or by the button. The results are read from three places: the
// request kept by the stub, the window's widgets and the messages kept by the recorder. The
// address must be in the environment before the send.
void casaAkiEscreve(const QString &caminho, const QByteArray &dados)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

QString casaAkiResposta(int sucesso, const QString &mensagem, const QString &itens = QString())
{
    // The first arg() fills %1 alone. The second fills %2 and %3 in one pass, so a percent sign
    // followed by a digit inside the message is not taken for a place marker.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                          "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                          "xmlns:ns1=\"urn:server.CasaAkiWS\"><SOAP-ENV:Body><ns1:CasaAkiWS.InserirLoteImoveisResponse>"
                          "<return><sucesso>%1</sucesso><mensagem>%2</mensagem><imoveis>%3</imoveis></return>"
                          "</ns1:CasaAkiWS.InserirLoteImoveisResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>")
        .arg(sucesso)
        .arg(mensagem, itens);
}

} // namespace

// Holds the data shared by the tests. The company and user globals outlive a test, so they are
// saved in SetUp and put back in TearDown; otherwise the values set here would reach the tests
// that run later in the same process.
class CasaAkiServiceDbTest : public FrozenClockDbTest
{
protected:
    void SetUp() override
    {
        FrozenClockDbTest::SetUp();
        m_cnpj = gCnpjEmpresa;
        m_nome = gNomeAdministradora;
        m_mail = gMailEmpresa;
        m_usuario = gPesIsnUsuario;
        m_empresa = gIsnEmpresa;
        gCnpjEmpresa = QStringLiteral("12.345.678/0001-95");
        gNomeAdministradora = QStringLiteral("IMOBILIÁRIA ÁGUA VIVA");
        gMailEmpresa = QStringLiteral("contato@aguaviva.exemplo");
        // Matches the person inserted below with key 5, so the current user has a name and a CPF
        // in the database.
        gPesIsnUsuario = 5;
        gIsnEmpresa = 0;
        rows().person(5).name(QStringLiteral("CORRETORA")).cpf(QStringLiteral("283.746.519-46"));
        // The folder must exist before the photos are written, because QFile does not create
        // missing directories.
        QDir().mkpath(tempPath(QStringLiteral("fotos")));
        rows().row("TAB_PRM").set("PRM_ISN", 1).set("PRM_DES_DIR_IMG", tempPath(QStringLiteral("fotos")));
        // The keys of 1 are the ones adiciona() puts in Tipo and Localidade. The state goes in
        // before the city that refers to it.
        execAll({"INSERT INTO TAB_TIM (TIM_ISN, TIM_DES, TIM_DES_ABR) VALUES (1, 'Apartamento', 'APTO')",
                 "INSERT INTO TAB_EST (EST_ISN, EST_SIG) VALUES (1, 'CE')",
                 "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN, LOC_COD_MUN_IBGE) VALUES (1, 'Fortaleza', 1, 2304400)"});
        // Property 1: eleven photos (the 11th by number is the highlight, so it goes first).
        for (int n = 1; n <= 11; ++n) {
            // The row and the file are made separately. For n = 3 they are a row numbered 3 for
            // f3.jpg, not a highlight, and a file holding "foto3".
            foto(n, 1, QStringLiteral("f%1.jpg").arg(n), n, n == 11 ? 1 : 0);
            casaAkiEscreve(tempPath(QStringLiteral("fotos/f%1.jpg").arg(n)), QByteArray("foto") + QByteArray::number(n));
        }
        // Property 2: one photo file missing.
        foto(21, 2, QStringLiteral("falta.jpg"), 1, 1);
        // The photo that does exist comes after the missing one, which shows that a missing file
        // does not stop the photos behind it.
        foto(22, 2, QStringLiteral("g1.jpg"), 2, 0);
        casaAkiEscreve(tempPath(QStringLiteral("fotos/g1.jpg")), "g1");
        // These first two properties are the whole expected batch, and they differ in status,
        // cents and complement so that the golden file covers each form.
        adiciona(1, 4, "1500", QStringLiteral("100"), QStringLiteral(" AP 3"));
        adiciona(2, 2, "800.5", QStringLiteral("7"), QString());
        adiciona(3, 4, "0", QStringLiteral("9"), QString());     // no rent: not sent
        adiciona(4, 5, "900", QStringLiteral("9"), QString());   // rented: not sent
        espaco = std::make_unique<ScopedEnv>("ZORVAN_CASAAKI_WSDL", nullptr);
    }
    // Undoes SetUp from the end backwards: the environment first, then the globals, and the base
    // class last.
    void TearDown() override
    {
        endereco.reset();
        espaco.reset();
        gCnpjEmpresa = m_cnpj;
        gNomeAdministradora = m_nome;
        gMailEmpresa = m_mail;
        gPesIsnUsuario = m_usuario;
        gIsnEmpresa = m_empresa;
        FrozenClockDbTest::TearDown();
    }

    // Adds only the database row, never the file. That is what lets a test describe a photo whose
    // file is missing.
    void foto(int isn, int imo, const QString &nome, int num, int destaque)
    {
        rows().row("TAB_IMI").set("IMI_ISN", isn).set("IMI_NOM", nome).set("IMO_ISN", imo)
            .set("IMI_DES", QStringLiteral("Foto nº %1").arg(num)).set("IMI_NUM", num).set("IMI_TIP_DEST", destaque)
            .set("IMI_TIP_EXIB", 1);
    }

    // Hangs one property on the fixture's tree. The property itself gets no database row: the
    // window finds it through the tree node, and its photos are tied to it by isn, the IMO_ISN
    // given to foto().
    void adiciona(int isn, int status, const char *aluguel, const QString &numero, const QString &complemento)
    {
        auto imovel = std::make_unique<clImovel>();
        imovel->Isn = isn;
        imovel->Tipo = 1;
        imovel->Status = status;
        // The parsed result is dereferenced at once, so aluguel must be a valid amount with a
        // point for the decimals, such as "800.5".
        imovel->ValorAluguel = *Currency::parse(QString::fromLatin1(aluguel));
        imovel->TipoImovelAbreviado = QStringLiteral("APTO");
        imovel->TipoLogradouro = QStringLiteral("R");
        imovel->Logradouro = QStringLiteral("DAS FLORES");
        imovel->Numero = numero;
        imovel->Complemento = complemento;
        imovel->Bairro = QStringLiteral("CENTRO HISTÓRICO");
        imovel->Localidade = 1;
        // The tree owns the new item, and the property is moved into the node, so nothing is left
        // to free here.
        fgPenduraObjetoNo(new QTreeWidgetItem(&arvore), std::move(imovel));
    }

    // Prepares the single answer and then points the service at the stub. It must run before the
    // send. The body is encoded as Latin-1 to agree with the encoding declared in the XML of
    // casaAkiResposta().
    void inicia(const QString &corpo)
    {
        stub.answer(200, QStringLiteral("text/xml; charset=ISO-8859-1"), corpo, QStringLiteral("latin-1"));
        ASSERT_TRUE(stub.start()) << stub.error().toStdString();
        endereco = std::make_unique<ScopedEnv>("ZORVAN_CASAAKI_URL", stub.url(QStringLiteral("/casaaki")).toUtf8().constData());
    }

    QByteArray golden() const
    {
        QFile f(QStringLiteral(ZORVAN_SOURCE_DIR "/tests/portals/services/golden/casaaki_lote.xml"));
        // A missing golden file yields a text that can't equal any request, so the comparison
        // fails and shows the cause.
        if (!f.open(QIODevice::ReadOnly))
            return "<sem arquivo>";
        const QDate hoje = fgPegaDataServidor();
        QByteArray g = f.readAll();
        // The dates are filled in at run time so the file does not age. With a server date of
        // 20/01/2025, DATA_IMOVEL becomes 20/01/2025 and DATA_FIM, thirty days later, 19/02/2025.
        g.replace("DATA_IMOVEL", hoje.toString(QStringLiteral("dd/MM/yyyy")).toLatin1());
        g.replace("DATA_FIM", hoje.addDays(30).toString(QStringLiteral("dd/MM/yyyy")).toLatin1());
        return g;
    }

    QTreeWidget arvore;
    HttpStub stub;
    // Held by pointer so that each override can start and end inside a test's run, not with the
    // fixture object. The address is set only by the tests that need one.
    std::unique_ptr<ScopedEnv> espaco, endereco;
    QString m_cnpj, m_nome, m_mail;
    int m_usuario = 0, m_empresa = 0;
};

TEST_F(CasaAkiServiceDbTest, SendsTheBatchByteForByte)
{
    inicia(casaAkiResposta(1, QStringLiteral("Lote recebido")));
    TfrmAtualizacaoCasaAki janela;
    janela.ArvoreImoveis = &arvore;
    // On failure the last message shown to the user is printed; the recorder is checked for
    // emptiness before last() is used.
    ASSERT_TRUE(janela.EnviaImoveisCasaAki()) << (recorder->empty() ? "" : recorder->last().text.toStdString());
    ASSERT_EQ(stub.requests().size(), 1);
    const HttpStub::Request pedido = stub.requests().at(0);
    EXPECT_EQ(pedido.headers.value(QStringLiteral("soapaction")),
              QStringLiteral("\"urn:server.CasaAkiWS#CasaAkiWS.InserirLoteImoveis\""));
    EXPECT_EQ(pedido.headers.value(QStringLiteral("content-type")), QStringLiteral("text/xml; charset=iso-8859-1"));
    // Latin-1 maps each byte to exactly one character, so this is still a comparison of bytes, but
    // a failure prints readable text.
    EXPECT_EQ(QString::fromLatin1(pedido.rawBody), QString::fromLatin1(golden()));
    // ISO-8859-1: one byte for "Ó".
    EXPECT_TRUE(pedido.rawBody.contains("CENTRO HIST\xD3RICO"));
    // Property 1 has eleven photos, so without the limit of ten the count would be twelve. The row
    // without a file adds nothing.
    EXPECT_EQ(pedido.rawBody.count("<item xsi:type=\"ns1:Foto\">"), 11);   // ten of property 1, one of property 2
    EXPECT_EQ(janela.findChild<QTextEdit *>(QStringLiteral("redRetorno"))->toPlainText(), QStringLiteral("Lote recebido"));
    // Two of the four properties were sent, and the counter is padded to nine digits.
    EXPECT_EQ(janela.findChild<QLabel *>(QStringLiteral("stxQtdInc"))->text(), QStringLiteral("000000002"));
}

TEST_F(CasaAkiServiceDbTest, AFailedBatchIsShownAsAFailureWithEveryMessage)
{
    // The first item succeeded, yet the zero in the outer sucesso decides the result of the whole
    // batch.
    inicia(casaAkiResposta(0, QStringLiteral("Lote com erros"),
                           QStringLiteral("<item><sucesso>1</sucesso><mensagem>Imóvel 1 incluído</mensagem></item>"
                                          "<item><sucesso>0</sucesso><mensagem>Imóvel 2: bairro inválido</mensagem></item>")));
    TfrmAtualizacaoCasaAki janela;
    janela.ArvoreImoveis = &arvore;
    janela.findChild<QPushButton *>(QStringLiteral("bbtAtualizar"))->click();
    // The batch message comes first, then those of the items in the order of the answer, one per
    // line, successes included.
    EXPECT_EQ(janela.findChild<QTextEdit *>(QStringLiteral("redRetorno"))->toPlainText(),
              QStringLiteral("Lote com erros\nImóvel 1 incluído\nImóvel 2: bairro inválido"));
    // The item messages go to the text box only; the user gets a single dialog.
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Dados não enviados !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
}

TEST_F(CasaAkiServiceDbTest, ANumberThatIsNotANumberIsSentAsZero)
{
    inicia(casaAkiResposta(1, QStringLiteral("ok")));
    QTreeWidget uma;
    auto imovel = std::make_unique<clImovel>();
    imovel->Isn = 2;
    imovel->Tipo = 1;
    // Status 4 and a rent above zero keep the property in the batch; without them there would be
    // no number to examine.
    imovel->Status = 4;
    imovel->ValorAluguel = Currency::fromUnits(700);
    imovel->Numero = QStringLiteral("S/N");
    fgPenduraObjetoNo(new QTreeWidgetItem(&uma), std::move(imovel));
    TfrmAtualizacaoCasaAki janela;
    janela.ArvoreImoveis = &uma;
    janela.findChild<QPushButton *>(QStringLiteral("bbtAtualizar"))->click();
    ASSERT_EQ(stub.requests().size(), 1);
    // The field is typed as an integer in the request, so "S/N" can't travel as text.
    EXPECT_TRUE(stub.requests().at(0).rawBody.contains("<numero_endereco xsi:type=\"xsd:int\">0</numero_endereco>"));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Dados enviados com sucesso !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Processamento OK"));
}

TEST_F(CasaAkiServiceDbTest, AnEmptyBatchStillCallsTheServiceOnce)
{
    inicia(casaAkiResposta(1, QStringLiteral("Nenhum imóvel")));
    QTreeWidget vazia;
    TfrmAtualizacaoCasaAki janela;
    janela.ArvoreImoveis = &vazia;
    EXPECT_TRUE(janela.EnviaImoveisCasaAki());
    ASSERT_EQ(stub.requests().size(), 1);
    // The array is still present, with a declared length of 0 and no items.
    EXPECT_TRUE(stub.requests().at(0).rawBody.contains(
        "<imoveis xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"ns1:Imovel[0]\"/>"));
}

TEST_F(CasaAkiServiceDbTest, AServerThatNeverAnswersEndsWithinTheTimeOut)
{
    // The system completes the connection for a listening socket, so the client connects and is
    // left waiting for the answer, which is different from a refused connection.
    QTcpServer mudo;   // listens, never answers
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost));
    ScopedEnv limite("ZORVAN_HTTP_TIMEOUT", "2");
    // listen() was given no port, so the system chose a free one, which has to be read back here.
    endereco = std::make_unique<ScopedEnv>("ZORVAN_CASAAKI_URL",
                                           QStringLiteral("http://127.0.0.1:%1/casaaki").arg(mudo.serverPort()).toUtf8().constData());
    TfrmAtualizacaoCasaAki janela;
    janela.ArvoreImoveis = &arvore;
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_FALSE(janela.EnviaImoveisCasaAki());
    // The timeout is 2 seconds; the bound of 15 leaves room for a slow machine and still catches a
    // wait that ignores the setting.
    EXPECT_LT(relogio.elapsed(), 15000);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
}

TEST_F(CasaAkiServiceDbTest, WithoutAnAddressNothingIsSent)
{
    // inicia() is not called either, so the message must come from the missing configuration and
    // not from a failed connection.
    ScopedEnv semEndereco("ZORVAN_CASAAKI_URL", nullptr);
    TfrmAtualizacaoCasaAki janela;
    janela.ArvoreImoveis = &arvore;
    janela.findChild<QPushButton *>(QStringLiteral("bbtAtualizar"))->click();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("O serviço CasaAki não está configurado")));
}

// The other tests find the widgets by these object names, so renaming one breaks them as well.
TEST_F(CasaAkiServiceDbTest, TheWindowByItsComponents)
{
    TfrmAtualizacaoCasaAki janela;
    EXPECT_EQ(janela.objectName(), QStringLiteral("TfrmAtualizacaoCasaAki"));
    EXPECT_EQ(janela.findChild<QLabel *>(QStringLiteral("lbInclusoes"))->text(), QStringLiteral("Inclusões ........................:"));
    // Before any batch the counter already shows its nine digits.
    EXPECT_EQ(janela.findChild<QLabel *>(QStringLiteral("stxQtdInc"))->text(), QStringLiteral("000000000"));
    EXPECT_TRUE(janela.findChild<QTextEdit *>(QStringLiteral("redRetorno"))->isReadOnly());
    EXPECT_TRUE(janela.findChild<QPushButton *>(QStringLiteral("bbtAtualizar"))->isDefault());
    for (const char *nome : {"bbtCancelar", "bbtSair"})
        EXPECT_NE(janela.findChild<QPushButton *>(QString::fromLatin1(nome)), nullptr);
}

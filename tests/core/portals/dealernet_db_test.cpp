/*
 * Checks the generation of the DealerNet client document by driving the window over a test
 * database and a temporary output folder. SetUp() stores people and contracts, writes an empty
 * model document and fills a tree whose nodes lead back to person objects. The tests start a
 * generation through the button or by calling GeraXmlClientes(), then look at the messages caught
 * by recorder and at the document that clientes() reads back from disk. The model has to be in the
 * output folder before a generation, because its absence ends the run with a message and no
 * output.
 */
#include "support/db_fixture.h"
#include "support/full_disk.h"

#include "core/nodes/node_classes.h"
#include "core/portals/dealernet.h"
#include "platform/settings/private_settings.h"

#include <QCheckBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <map>

namespace {

// Ana rents and Caio guarantees an active contract; Bia's contract has ended; the company
// Dez rents another active one.
class DealerNetDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        QDir().mkpath(tempPath(QStringLiteral("saida")));
        rows().row("TAB_PRM").set("PRM_ISN", 1).set("PRM_DES_DIR_OUT", tempPath(QStringLiteral("saida")));
        rows().person(1).name(QStringLiteral("ANA")).cpf(QStringLiteral("283.746.519-46"))
            .set(QStringLiteral("PES_NUM_CEP"), 1310100).set(QStringLiteral("PES_NUM_END"), QStringLiteral("12"));
        rows().person(2).name(QStringLiteral("BIA"));
        rows().person(3).name(QStringLiteral("CAIO"));
        rows().person(4).name(QStringLiteral("DEZ LTDA")).cnpj(QStringLiteral("11.222.333/0001-81"));
        rows().contract(10).tenant(1).guarantor(3);
        rows().contract(11).tenant(2).status(6);
        rows().contract(12).tenant(4);
        modelo(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Clientes/>\n"));

        arvore = std::make_unique<QTreeWidget>();
        // Name and document number are read back from the rows just stored, so the tree and the
        // database agree. Person 4 gets Tipo 1 and the others 0, which the tests expect to come
        // out as TipoPessoa R and F.
        for (int isn : {1, 2, 3, 4}) {
            auto p = std::make_unique<clPessoa>();
            p->Isn = isn;
            p->Tipo = isn == 4 ? 1 : 0;
            p->Nome = p->Descricao = scalar(QStringLiteral("SELECT PES_NOM FROM TAB_PES WHERE PES_ISN = %1").arg(isn));
            p->CpfCnpj = scalar(QStringLiteral("SELECT PES_NUM_CPF_CGC FROM TAB_PES WHERE PES_ISN = %1").arg(isn));
            auto *no = new QTreeWidgetItem(arvore.get(), {p->Nome});
            pessoas[no] = std::move(p);
        }
        janela = std::make_unique<TfrmAtualizacaoDealerNet>(nullptr);
        janela->trvPessoas = arvore.get();
        // The window receives a plain pointer while pessoas keeps the ownership; a node without an
        // entry gives null.
        janela->ObjetoNo = [this](const QTreeWidgetItem *no) -> clPai * {
            auto it = pessoas.find(no);
            return it == pessoas.end() ? nullptr : it->second.get();
        };
        janela->NumRegistros = 4;
    }

    void TearDown() override
    {
        // The window goes before the tree because trvPessoas points to it. Resetting the tree
        // deletes its nodes too, so from here on the keys of pessoas are stale addresses that must
        // not be followed.
        janela.reset();
        arvore.reset();
        DbTest::TearDown();
    }

    void modelo(const QString &texto)
    {
        QFile f(tempPath(QStringLiteral("saida/xmlModeloClientes.xml")));
        // A failed ASSERT leaves this helper but not the test that called it, which would go on
        // without a fresh model.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.toUtf8());
    }

    void atualiza() { janela->findChild<QPushButton *>(QStringLiteral("btnAtualizar"))->click(); }

    // The clients of the document: each one's children as (name, text) pairs.
    QVector<QVector<QPair<QString, QString>>> clientes()
    {
        QFile f(tempPath(QStringLiteral("saida/ClientesDealerNet.xml")));
        // EXPECT is used because ASSERT needs a function returning void. An unreadable file is
        // recorded as a failure and the list comes back empty, so callers check the size before
        // indexing.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QDomDocument doc;
        EXPECT_TRUE(doc.setContent(&f));
        QVector<QVector<QPair<QString, QString>>> todos;
        for (QDomElement c = doc.documentElement().firstChildElement(QStringLiteral("Cliente")); !c.isNull();
             c = c.nextSiblingElement(QStringLiteral("Cliente"))) {
            QVector<QPair<QString, QString>> filhos;
            for (QDomElement e = c.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
                filhos.push_back({e.tagName(), e.text()});
            todos.push_back(filhos);
        }
        return todos;
    }

    static QString valor(const QVector<QPair<QString, QString>> &cliente, const char *nome)
    {
        for (const auto &[n, v] : cliente)
            if (n == QLatin1String(nome))
                return v;
        // The marker tells a missing element from one that is present but empty.
        return QStringLiteral("<ausente>");
    }

    std::unique_ptr<QTreeWidget> arvore;
    std::map<const QTreeWidgetItem *, std::unique_ptr<clPessoa>> pessoas;
    std::unique_ptr<TfrmAtualizacaoDealerNet> janela;
};

TEST_F(DealerNetDbTest, TenantsAndGuarantorsOfActiveContractsBecomeClientsInTheGatewaysOrder)
{
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Atualização DealerNet"));
    atualiza();
    EXPECT_EQ(recorder->last().text, QStringLiteral("Arquivo de clientes gerado com sucesso !!"));
    // The counter is padded to six digits. Four nodes are in the tree but three clients are
    // counted: Bia's contract has status 6, while Caio enters as guarantor without renting
    // anything.
    EXPECT_EQ(janela->findChild<QLabel *>(QStringLiteral("stxQtdInc"))->text(), QStringLiteral("000003"));

    const auto todos = clientes();
    ASSERT_EQ(todos.size(), 3);
    QStringList nomes;
    for (const auto &c : todos)
        nomes << valor(c, "Nome");
    EXPECT_EQ(nomes, QStringList({QStringLiteral("ANA"), QStringLiteral("CAIO"), QStringLiteral("DEZ LTDA")}));

    QStringList ordem;
    for (const auto &[nome, texto] : todos[0])
        ordem << nome;
    // Joining the names compares the complete sequence at once, so a missing, extra or moved
    // element fails here even when its text is right.
    EXPECT_EQ(ordem.join(u','),
              QStringLiteral("Nome,TipoPessoa,CPFCNPJ,RGInscricaoEstadual,DataNascimentoFundacao,DivulgaSMS,"
                             "SuperSimples,MercadoOficina,MercadoBalcao,MercadoVenda,Endereco,NumeroEndereco,Bairro,"
                             "CEP,Cidade,Pais,Telefone1,DDD1,TipoTelefone1,Telefone2,DDD2,TipoTelefone2,Telefone3,"
                             "DDD3,TipoTelefone3,InscricaoMunicipal,UF,ConcessionariaMontadora,Email"));
    EXPECT_EQ(valor(todos[0], "TipoPessoa"), QStringLiteral("F"));
    EXPECT_EQ(valor(todos[0], "CPFCNPJ"), QStringLiteral("28374651946"));
    // The database holds the number 1310100, so the leading zero has to be restored to reach the
    // eight digits of a CEP.
    EXPECT_EQ(valor(todos[0], "CEP"), QStringLiteral("01310100"));
    EXPECT_EQ(valor(todos[0], "NumeroEndereco"), QStringLiteral("12"));
    // SetUp() gives Ana no birth date, and the expected text is day zero of a Delphi TDateTime.
    // For the company the same element is expected blank, and trimmed() lets it hold spaces.
    EXPECT_EQ(valor(todos[0], "DataNascimentoFundacao"), QStringLiteral("30/12/1899"));
    EXPECT_EQ(valor(todos[2], "TipoPessoa"), QStringLiteral("R"));
    EXPECT_EQ(valor(todos[2], "RGInscricaoEstadual"), QStringLiteral("ISENTO"));
    EXPECT_EQ(valor(todos[2], "DataNascimentoFundacao").trimmed(), QString());
}

TEST_F(DealerNetDbTest, ASecondGenerationAppendsUnlessTheFileIsCleared)
{
    atualiza();
    atualiza();
    // Three clients from each run. With the box checked the third run starts over and leaves 3,
    // where appending would have given 9.
    EXPECT_EQ(clientes().size(), 6);
    janela->findChild<QCheckBox *>(QStringLiteral("chkLimparArquivo"))->setChecked(true);
    atualiza();
    EXPECT_EQ(clientes().size(), 3);
}

TEST_F(DealerNetDbTest, WithoutTheModelNothingIsWritten)
{
    QFile::remove(tempPath(QStringLiteral("saida/xmlModeloClientes.xml")));
    // Called directly rather than through the button, to see the returned value as well as the
    // message.
    EXPECT_FALSE(janela->GeraXmlClientes());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Arquivo modelo XML não existe no local parametrizado pelo sistema !!"));
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("saida/ClientesDealerNet.xml"))));
}

TEST_F(DealerNetDbTest, AFileThatCannotBeWrittenIsReportedAndTheOlderFileStays)
{
    FullDisk disco(tempPath(QStringLiteral("saida")));
    // The model is written again after FullDisk is set up on the folder, since the generation
    // below needs to find it there.
    modelo(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Clientes/>\n"));
    atualiza();
    ASSERT_EQ(clientes().size(), 3);
    const QString arquivo = tempPath(QStringLiteral("saida/ClientesDealerNet.xml"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray anterior = f.readAll();
    f.close();

    // Both ways of writing are tried, appending and starting over, because clearing must not cost
    // the older document when the new one cannot be written.
    for (const bool limpa : {false, true}) {
        recorder->clear();
        janela->findChild<QCheckBox *>(QStringLiteral("chkLimparArquivo"))->setChecked(limpa);
        disco.fill();
        atualiza();
        // The space is given back before the checks, so that the next round can fill the disk
        // again from the same state.
        disco.release();
        ASSERT_EQ(recorder->messages.size(), 1u) << limpa;
        EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Erro atualizando serviço dealernet ") + arquivo
                                                     + QStringLiteral(": ")))
            << recorder->last().text.toStdString();
        EXPECT_FALSE(janela->findChild<QPushButton *>(QStringLiteral("btnTransmitir"))->isEnabled());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Compared byte by byte with the copy taken before the first failure, so a truncated or
        // half-written document would show.
        EXPECT_EQ(f.readAll(), anterior) << limpa;
        f.close();
    }
}

// The output folder as a Windows workstation wrote it: the documents are in the local folder
// the path map gives, or nothing is read or written and the message names the parameter.
TEST_F(DealerNetDbTest, TheOutputFolderOfAWindowsWorkstationIsReadThroughThePathMap)
{
    Query q;
    // The window already exists when the parameter changes, so this also shows that the folder is
    // read at generation time and not kept from construction.
    q.sql(QStringLiteral("UPDATE TAB_PRM SET PRM_DES_DIR_OUT = :pDir"));
    q.param(QStringLiteral("pDir")) = QStringLiteral("C:\\VELMARO\\Saida\\");
    q.execSql();
    EXPECT_FALSE(janela->GeraXmlClientes());
    EXPECT_EQ(recorder->last().text, QStringLiteral("A pasta C:\\VELMARO\\Saida\\ do parâmetro PRM_DES_DIR_OUT não "
                                                    "tem correspondente nesta máquina; configure paths/map"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("saida/ClientesDealerNet.xml"))));
    // Where the backslash is an ordinary character, an unmapped path would become a file named
    // C:\... in the current directory; this makes sure none was left there.
    EXPECT_TRUE(QDir().entryList({QStringLiteral("C:*"), QStringLiteral("*.xml")}).isEmpty());

    qputenv("ZORVAN_PATH_MAP", QFile::encodeName(QStringLiteral("C:\\VELMARO=") + tempPath(QString())));
    reloadPrivateSettings();
    const bool gerado = janela->GeraXmlClientes();
    // The result is kept in gerado so that the mapping can be removed before anything is checked
    // and does not reach later tests in the same process.
    qunsetenv("ZORVAN_PATH_MAP");
    reloadPrivateSettings();
    EXPECT_TRUE(gerado);
    EXPECT_EQ(clientes().size(), 3);
}

} // namespace

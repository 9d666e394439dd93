// Digitised documents with a real documents folder: the stored names, the file kinds, the
// contract family, the order of the list, a deletion followed by a new document, a copy
// that fails and an empty file box.

#include "support/db_fixture.h"
#include "support/full_disk.h"

#include "core/services/parameters.h"
#include "core/services/session.h"
#include "people/handover/people_tools.h"
#include "properties/documents/documents.h"
#include "properties/properties_registration.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTimer>
#include <QFile>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

// Runs the document windows against the test database and a real folder on disk, so a case can
// compare the TAB_CDC rows with the files left behind. SetUp points the documents folder at a
// temporary one and swaps the file opener for one that only notes the address. origem writes a
// source file, inclui passes it through the record window, and the cases then load the list window
// for one link type and key. The folder, the user and the opener are shared by the whole process,
// so TearDown resets them before the base fixture ends.
class DocumentsDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        pasta = tempPath(QStringLiteral("docs"));
        QDir().mkpath(pasta);
        gPr3DesDirDocsArq = pasta;
        execAll({"INSERT INTO TAB_TDD (TDD_ISN, TDD_DES) VALUES (1, 'CONTRATO ASSINADO'), (2, 'RG')"});
        rows().person(5).name("ANA");
        // A director holds every right, among them those of the documents.
        rows().person(1).name("DIRETOR");
        exec(QStringLiteral("INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP) VALUES (1, 1, 1, 0)"));
        gPesIsnUsuario = 1;
        fgDefineAbridorDocumentos([this](const QUrl &url) {
            abertos << url;
            return true;
        });
    }
    void TearDown() override
    {
        // The opener captured this fixture, so it has to go before the object does; a later call
        // would otherwise write to a destroyed list.
        fgDefineAbridorDocumentos({});
        gPr3DesDirDocsArq.clear();
        gPesIsnUsuario = 0;
        DbTest::TearDown();
    }
    // Writes the source beside the documents folder, not in it, so arquivos() lists only what the
    // window stored. The file closes on return, which puts the bytes on disk before the caller
    // uses the path.
    QString origem(const QString &nome, const QByteArray &conteudo = "conteudo")
    {
        const QString caminho = tempPath(nome);
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return caminho;
    }
    // Adds a document through the record window as the user would; true when saved.
    bool inclui(int tipo, int isn, const QString &arquivo, int tdd = 0)
    {
        TfrmCadastroDocumento cadastro;
        cadastro.TipoVinculo = tipo;
        cadastro.IsnVinculo = isn;
        cadastro.IsnDocumento = -1;
        cadastro.IniciaOperacao(0);
        cadastro.edDescricao->setText(QStringLiteral("DOC"));
        cadastro.medArquivo->setText(arquivo);
        // With tdd 0 the combo stays as IniciaOperacao left it, which gives a document without a
        // type.
        if (tdd)
            cadastro.cbbTipoDoc->setCurrentIndex(cadastro.cbbTipoDoc->findData(tdd));
        return cadastro.GravaDocumento();
    }
    // Sorted by name, so the expected lists do not depend on the order in which the file system
    // returns entries.
    QStringList arquivos() const { return QDir(pasta).entryList(QDir::Files, QDir::Name); }

    QString pasta;
    // Addresses handed to the replaced opener, in the order of the calls.
    QList<QUrl> abertos;
};

} // namespace

TEST_F(DocumentsDbTest, FileKindsByExtension)
{
    // Case is ignored but the extension has to match as a whole: docx is not taken for doc.
    // nullopt means no kind at all and must stay distinct from 0, the kind of a pdf.
    const std::pair<const char *, std::optional<int>> casos[] = {
        {"a.pdf", 0}, {"a.PDF", 0}, {"a.doc", 1}, {"a.jpg", 2}, {"a.JPEG", 2}, {"a.docx", std::nullopt}, {"a", std::nullopt}};
    for (const auto &[nome, tipo] : casos)
        EXPECT_EQ(fgTipoArquivoDocumento(QString::fromUtf8(nome)), tipo) << nome;
}

TEST_F(DocumentsDbTest, ADocxIsStoredWithoutKindAndStillOpens)
{
    ASSERT_TRUE(inclui(kVinculoPessoa, 5, origem(QStringLiteral("Carta.Docx"))));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CDC WHERE CDC_TIP_ARQ IS NULL AND PES_ISN = 5 AND CDC_TIP_VINC = 2"), "1");
    // The name is the link prefix, the key and a sequence number, both on six digits, and the
    // source's extension in its own case: person 5, first document, Carta.Docx.
    EXPECT_EQ(scalar("SELECT CDC_DES_ARQ FROM TAB_CDC"), QStringLiteral("PES_000005_000001.Docx"));
    EXPECT_EQ(arquivos(), QStringList{QStringLiteral("PES_000005_000001.Docx")});

    TfrmControleDocumentos lista;
    lista.IsnVinculo = 5;
    lista.TipoVinculo = kVinculoPessoa;
    lista.CarregaDocumentos();
    ASSERT_EQ(lista.lsvDocs->topLevelItemCount(), 1);
    lista.lsvDocs->setCurrentItem(lista.lsvDocs->topLevelItem(0));
    lista.spbVisualizarClick();
    // Stops the test here when nothing was opened, since the next line reads the first element.
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_EQ(abertos[0], QUrl::fromLocalFile(QDir(pasta).filePath(QStringLiteral("PES_000005_000001.Docx"))));
}

TEST_F(DocumentsDbTest, ARenewedContractsDocumentBelongsToTheFamily)
{
    rows().contract(1).tenant(5);
    rows().contract(2).tenant(5).set("CON_ISN_PAI", 1);
    // Same tenant as the other two but no parent contract, which shows that the family follows
    // CON_ISN_PAI and not the tenant.
    rows().contract(3).tenant(5);
    ASSERT_TRUE(inclui(kVinculoContrato, 1, origem(QStringLiteral("a.pdf"))));
    ASSERT_TRUE(inclui(kVinculoContrato, 2, origem(QStringLiteral("b.pdf"))));
    // The second document was added for contract 2, yet both rows carry the parent's key 1. That
    // is why the file numbers below run on from 000001 to 000002 under one prefix.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CDC WHERE CON_ISN = 1"), "2");
    EXPECT_EQ(arquivos(), (QStringList{QStringLiteral("CON_000001_000001.pdf"), QStringLiteral("CON_000001_000002.pdf")}));
    for (const auto &[contrato, quantos] : {std::pair{1, 2}, std::pair{2, 2}, std::pair{3, 0}}) {
        TfrmControleDocumentos lista;
        lista.IsnVinculo = contrato;
        lista.TipoVinculo = kVinculoContrato;
        lista.CarregaDocumentos();
        EXPECT_EQ(lista.lsvDocs->topLevelItemCount(), quantos) << contrato;
    }
}

TEST_F(DocumentsDbTest, ADocumentWithoutTypeSortsFirst)
{
    // Added in the order RG, no type, CONTRATO ASSINADO, so a list in order of entry would fail
    // the checks below.
    ASSERT_TRUE(inclui(kVinculoImovel, 9, origem(QStringLiteral("a.pdf")), 2));
    ASSERT_TRUE(inclui(kVinculoImovel, 9, origem(QStringLiteral("b.pdf")), 0));
    ASSERT_TRUE(inclui(kVinculoImovel, 9, origem(QStringLiteral("c.pdf")), 1));
    TfrmControleDocumentos lista;
    lista.IsnVinculo = 9;
    lista.TipoVinculo = kVinculoImovel;
    lista.CarregaDocumentos();
    ASSERT_EQ(lista.lsvDocs->topLevelItemCount(), 3);
    EXPECT_EQ(lista.lsvDocs->topLevelItem(0)->text(0), QString());
    // Column 3 holds the stored name; 000002 is the second document added, the one without a type.
    EXPECT_EQ(lista.lsvDocs->topLevelItem(0)->text(3), QStringLiteral("IMO_000009_000002.pdf"));
    EXPECT_EQ(lista.lsvDocs->topLevelItem(1)->text(0), QStringLiteral("CONTRATO ASSINADO"));
    EXPECT_EQ(lista.lsvDocs->topLevelItem(2)->text(0), QStringLiteral("RG"));
}

TEST_F(DocumentsDbTest, AfterADeletionANewDocumentKeepsTheRemainingFile)
{
    ASSERT_TRUE(inclui(kVinculoPessoa, 5, origem(QStringLiteral("a.pdf"), "primeiro")));
    ASSERT_TRUE(inclui(kVinculoPessoa, 5, origem(QStringLiteral("b.pdf"), "segundo")));
    TfrmControleDocumentos lista;
    lista.IsnVinculo = 5;
    lista.TipoVinculo = kVinculoPessoa;
    lista.CarregaDocumentos();
    ASSERT_EQ(lista.lsvDocs->topLevelItemCount(), 2);
    // Both rows show the same description and no type, so the one to delete is found by its stored
    // name and not by its position.
    for (int i = 0; i < 2; ++i)
        if (lista.lsvDocs->topLevelItem(i)->text(3) == u"PES_000005_000001.pdf")
            lista.lsvDocs->setCurrentItem(lista.lsvDocs->topLevelItem(i));
    // The answer has to be queued before the click, because the question is asked and answered
    // inside it.
    recorder->answers = {ui::Answer::Yes};
    lista.spbExcluirClick();
    EXPECT_EQ(recorder->last().text, QStringLiteral("Deseja excluir a ocorrência selecionada?"));
    EXPECT_EQ(lista.lsvDocs->topLevelItemCount(), 1);
    EXPECT_EQ(arquivos(), QStringList{QStringLiteral("PES_000005_000002.pdf")});

    // One file is left at this point, so a number taken from the count would be 2 again and would
    // land on the remaining file. The expected 3 follows the highest number in use.
    ASSERT_TRUE(inclui(kVinculoPessoa, 5, origem(QStringLiteral("c.pdf"), "terceiro")));
    EXPECT_EQ(arquivos(), (QStringList{QStringLiteral("PES_000005_000002.pdf"), QStringLiteral("PES_000005_000003.pdf")}));
    // The names alone would not show an overwritten file, so the content is read back as well.
    QFile segundo(QDir(pasta).filePath(QStringLiteral("PES_000005_000002.pdf")));
    ASSERT_TRUE(segundo.open(QIODevice::ReadOnly));
    EXPECT_EQ(segundo.readAll(), QByteArray("segundo"));
}

TEST_F(DocumentsDbTest, AFailedCopyOrAnEmptyFileBoxWritesNoRow)
{
    // The source is written to the ordinary temporary folder before the disk is filled, so it is
    // the copy that runs out of room.
    const QString arquivo = origem(QStringLiteral("a.pdf"), QByteArray(64 * 1024, 'x'));
    {
        FullDisk disco(tempPath(QStringLiteral("cheio")));
        gPr3DesDirDocsArq = disco.path();
        disco.fill();
        EXPECT_FALSE(inclui(kVinculoPessoa, 5, arquivo));
        disco.release();
        EXPECT_TRUE(QDir(disco.path()).entryList(QDir::Files).filter(QStringLiteral("PES_")).isEmpty());
    }
    ASSERT_FALSE(recorder->empty());
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Erro gravado dados .. "))) << recorder->last().text.toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CDC"), "0");

    // Back to the working folder, so that the next refusal can only come from the empty file box.
    gPr3DesDirDocsArq = pasta;
    EXPECT_FALSE(inclui(kVinculoPessoa, 5, QString()));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CDC"), "0");
    EXPECT_TRUE(arquivos().isEmpty());
}

TEST_F(DocumentsDbTest, ThePeopleSearchOpensTheDocumentsOfThePerson)
{
    fgRegistraFerramentasImoveis();
    ASSERT_TRUE(fgFerramentaPessoasDisponivel(QStringLiteral("TfrmControleDocumentos")));
    ASSERT_TRUE(inclui(kVinculoPessoa, 5, origem(QStringLiteral("a.pdf"))));
    QString descricao;
    // Starts at -1 so that a callback that never ran differs from a window with an empty list.
    int linhas = -1;
    // The call below blocks while the window is open, so the timer is set first and fires in that
    // window's own event loop. It reads the window and then rejects it, which lets the call
    // return; the captured locals are still alive at that moment.
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *lista = qobject_cast<TfrmControleDocumentos *>(w); lista && lista->isVisible()) {
                descricao = lista->stxDescricao->text();
                linhas = lista->lsvDocs->topLevelItemCount();
                lista->reject();
            }
    });
    PedidoFerramentaPessoas pedido;
    pedido.chave = 5;
    pedido.nome = QStringLiteral("ANA");
    EXPECT_TRUE(fgAbreFerramentaPessoas(QStringLiteral("TfrmControleDocumentos"), QStringLiteral("Controle de Documentos"), pedido));
    // Registering an empty function takes the tool out of the shared registry, so later tests do
    // not find it.
    fgRegistraFerramentaPessoas(QStringLiteral("TfrmControleDocumentos"), {});
    EXPECT_EQ(descricao, QStringLiteral("ANA"));
    EXPECT_EQ(linhas, 1);
    EXPECT_TRUE(recorder->empty());
}

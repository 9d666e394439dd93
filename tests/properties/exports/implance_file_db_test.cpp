// The IMPLANCE file: the 118-character records byte for byte, and a cancelled or failed
// run that leaves the path as it was.

#include "support/builders.h"
#include "support/db_fixture.h"
#include "support/recorder.h"

#include "core/dialogs/progress_dialog.h"
#include "core/nodes/node_classes.h"
#include "people/files/fixed_width_file.h"
#include "properties/exports/implance_file.h"
#include "properties/tree/result_tree.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Two properties are hung on a tree, exported to a temporary folder, and the file is read back and
// compared as raw bytes. The fixture puts the rents in the database and the addresses in the tree
// nodes, so a record needs both, joined by Isn. The first test hands the tree's properties
// straight to the file generator; the others go through the window and check the recorded message
// as well. A helper that plants an old file lets a test tell an untouched path from a rewritten
// one.
QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    // The marker text keeps a file that cannot be opened distinct from one that exists but is
    // empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
}

void grava(const QString &caminho, const QByteArray &dados)
{
    QFile f(caminho);
    // ASSERT_TRUE returns from this helper alone, so after a failed open the calling test still
    // runs on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

} // namespace

class ImplanceFileDbTest : public FrozenClockDbTest
{
protected:
    void SetUp() override
    {
        FrozenClockDbTest::SetUp();
        // Property 1: a street long enough to be cut, a rent of 1.234,56, no contract and
        // no condominium account. Property 2: a short address and no rent.
        rows().property(1).set(QStringLiteral("IMO_VAL_ALU"), *Currency::parse(QStringLiteral("1234.56")));
        // No rent is set on this row, and the second record is expected to carry fifteen zeros for
        // it.
        rows().property(2);
        no(1, QStringLiteral("APTO"), QStringLiteral("R"),
           QStringLiteral("DOUTOR JOÃO DA SILVA PEREIRA DE ALBUQUERQUE"), QStringLiteral("1234"),
           QStringLiteral("BLOCO B APTO 1201"), QStringLiteral("JARDIM DAS ACÁCIAS"));
        no(2, QString(), QStringLiteral("AV"), QStringLiteral("BRASIL"), QStringLiteral("10"), QString(),
           QStringLiteral("CENTRO"));
    }
    void TearDown() override
    {
        fgFechaBarraProgresso();
        FrozenClockDbTest::TearDown();
    }

    // The node holds the address but no rent; isn must match a row made in SetUp for the rent to
    // be found. The tree owns the new item, and the property moves into it.
    void no(int isn, const QString &tipo, const QString &tipoLog, const QString &log, const QString &numero,
            const QString &complemento, const QString &bairro)
    {
        auto imovel = std::make_unique<clImovel>();
        imovel->Isn = isn;
        imovel->TipoImovelAbreviado = tipo;
        imovel->TipoLogradouro = tipoLog;
        imovel->Logradouro = log;
        imovel->Numero = numero;
        imovel->Complemento = complemento;
        imovel->Bairro = bairro;
        fgPenduraObjetoNo(new QTreeWidgetItem(&arvore), std::move(imovel));
    }

    QTreeWidget arvore;
    // The folder is removed with the fixture object, so a test starts without files from the one
    // before.
    QTemporaryDir pasta;
};

TEST_F(ImplanceFileDbTest, TheRecordsAreByteExact)
{
    const QString caminho = pasta.filePath(QStringLiteral("implance.txt"));
    ASSERT_EQ(fgGeraArquivoImplance(caminho, fgImoveisArvore(&arvore)), ResultadoArquivo::Gerado);
    // The first address has 95 characters and is cut at 80; the second is padded.
    const QString endereco1 = QStringLiteral("APTO - R. DOUTOR JOÃO DA SILVA PEREIRA DE ALBUQUERQUE, 1234 BLOCO B APTO 1201 - JARDIM DAS ACÁCIAS");
    // Guards the cut: the 80 characters kept end right after the last " - ", so the whole district
    // is dropped.
    ASSERT_GT(endereco1.size(), 80);
    // Columns are 80 + 8 + 15 + 15 = 118, plus CR LF. The rent 1234.56 is written in hundredths
    // without a separator, 123456, filled with zeros on the left to 15.
    const QString esperado = endereco1.left(80) + QStringLiteral("30121899") + QStringLiteral("000000000123456")
                             + QStringLiteral("000000000000000") + QStringLiteral("\r\n")
                             + QStringLiteral("AV. BRASIL, 10 - CENTRO").leftJustified(80, u' ') + QStringLiteral("30121899")
                             + QStringLiteral("000000000000000") + QStringLiteral("000000000000000") + QStringLiteral("\r\n");
    // One byte per character: Ã (U+00C3) becomes the single byte C3. In UTF-8 it would take two
    // bytes and push the later columns to the right.
    QByteArray bytes;
    for (const QChar c : esperado)
        bytes.append(static_cast<char>(c.unicode() < 256 ? c.unicode() : '?'));
    EXPECT_EQ(conteudo(caminho), bytes);
    // 120 is the record and its CR LF; the separate checks show which field is wrong when the
    // whole comparison fails.
    const QByteArray linha = conteudo(caminho).left(120);
    EXPECT_EQ(linha.mid(80, 8), QByteArray("30121899"));
    EXPECT_EQ(linha.mid(88, 15), QByteArray("000000000123456"));
    EXPECT_EQ(linha.mid(103, 15), QByteArray("000000000000000"));
}

TEST_F(ImplanceFileDbTest, ACancelLeavesTheExistingFileAndTellsTheUser)
{
    RecorderSink recorder;
    const QString caminho = pasta.filePath(QStringLiteral("implance.txt"));
    // Old content is needed here: with no file at first, a run that emptied or replaced it could
    // not be noticed.
    grava(caminho, "ANTIGO\r\n");
    TfrmGeracaoArqImplance janela;
    janela.Arvore = &arvore;
    janela.edArquivo->setText(caminho);
    // "Cancelar" pressed while the first record is written: the run stops at the next.
    QTimer::singleShot(0, [] { gCancelouBarraProgresso = true; });
    // The zero-delay timer fires only when events are processed, so the cancel flag is raised from
    // inside this call, not before it.
    EXPECT_FALSE(janela.GeraArquivoImplance());
    EXPECT_EQ(conteudo(caminho), QByteArray("ANTIGO\r\n"));
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.last().text.contains(QStringLiteral("Nenhum arquivo foi gravado")));
}

TEST_F(ImplanceFileDbTest, AnErrorWritesNothingAndTellsTheUser)
{
    RecorderSink recorder;
    TfrmGeracaoArqImplance janela;
    janela.Arvore = &arvore;
    // The folder falta is not created, so the file cannot be opened for writing.
    janela.edArquivo->setText(pasta.filePath(QStringLiteral("falta/implance.txt")));
    EXPECT_FALSE(janela.GeraArquivoImplance());
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("falta/implance.txt"))));
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.last().icon, ui::Icon::Error);
}

TEST_F(ImplanceFileDbTest, AnEmptyNameIsRefused)
{
    RecorderSink recorder;
    TfrmGeracaoArqImplance janela;
    janela.Arvore = &arvore;
    // Nothing is put in edArquivo, and the button's handler is called instead of
    // GeraArquivoImplance, so the name check is reached the way a user reaches it.
    janela.bbtGerarClick();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.last().text, QStringLiteral("É necessário informar um nome e um caminho válidos para o arquivo .."));
    EXPECT_EQ(recorder.last().caption, QStringLiteral("Atenção !!"));
}

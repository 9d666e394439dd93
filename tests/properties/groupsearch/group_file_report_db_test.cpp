// The group mail-merge file, byte for byte, and the group report's page model, both over the
// tree of the group search.

#include "support/window_fixture.h"

#include "core/dialogs/progress_dialog.h"
#include "core/services/parameters.h"
#include "platform/ui/radio_group.h"
#include "properties/groupsearch/group_mail_merge_file.h"
#include "properties/groupsearch/group_report.h"
#include "properties/groupsearch/group_search.h"

#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

namespace {

// A field as the file holds it: cut to the width, blanks on the right.
QString campo(const QString &texto, int largura)
{
    // Both steps are needed: leftJustified pads a short text but leaves a long one at its full
    // length.
    return texto.left(largura).leftJustified(largura, u' ');
}

// Builds the last 60 + 100 + 13 + 60 = 233 characters of a unit's line. The third field holds
// blanks even when no phone is known.
QString semContato(const QString &contato)
{
    // Agency fields 14 to 16 (no agency row here) and the contact.
    return campo(QString(), 60) + campo(QString(), 100) + campo(QStringLiteral("  "), 13) + campo(contato, 60);
}

class GroupFileDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The agency globals are cleared so that values left by another test cannot fill the
        // agency fields expected to be blank.
        gIsnEmpresa = 0;
        gNomeEmpresa.clear();
        execAll({"INSERT INTO TAB_TPL (TPL_ISN, TPL_DES) VALUES (4, 'TAXA DE ADMINISTRAÇÃO'), (30, 'CONDOMINIO')",
                 "INSERT INTO TAB_LOG (LOG_ISN, LOG_DES_TIP, LOG_DES) VALUES (7, 'AV', 'BEIRA MAR')"});
        rows().property(10).street("DAS FLORES");
        rows().property(11).street("DAS FLORES");
        // The person has a mobile number and no other phone, which leaves the part before the
        // slash empty in the contact field.
        rows().person(20).name("JOÃO INQUILINO").cpf("12345678901").set("PES_NUM_CEL", "988887777");
        rows().contract(1).tenant(20).unit(11);
        // The contract names the unit, and this sets the link in the other direction, from the
        // property to its contract.
        exec(QStringLiteral("UPDATE TAB_IMO SET CON_ISN = 1 WHERE IMO_ISN = 11"));
        // The group has a NULL number and a CEP of seven digits, the two values the header has to
        // adjust. Unit 1 has no contract; unit 2 has the tenant and both exemptions. The second
        // group has no units.
        execAll({"INSERT INTO TAB_CND (CND_ISN, CND_DES, CND_COD_LOG, CND_DES_LOG, CND_NUM_END, CND_NUM_CEP, "
                 "CND_DES_BAI) VALUES (1, 'ED. SOL', 7, 'BEIRA MAR', NULL, 6010000, 'MEIRELES')",
                 "INSERT INTO TAB_IDC (IDC_ISN, CND_ISN, IMO_ISN) VALUES (1, 1, 10), (2, 1, 11)",
                 "INSERT INTO TAB_ISE (ISE_ISN, IDC_ISN, TPL_ISN) VALUES (1, 2, 30), (2, 2, 4)",
                 "INSERT INTO TAB_CND (CND_ISN, CND_DES) VALUES (2, 'ED. VAZIO')"});
    }
    void TearDown() override
    {
        delete busca.data();
        DbTest::TearDown();
    }
    // Runs the search without showing the window; an empty description lists both groups. The
    // window stays alive in busca because the export and the report read its tree.
    void pesquisa(const QString &descricao = {})
    {
        busca = new TfrmConsultaCondominio;
        busca->edDescricao->setText(descricao);
        busca->BT_ATUClick();
    }

    QPointer<TfrmConsultaCondominio> busca;
};

} // namespace

TEST_F(GroupFileDbTest, TheLinesOfAGroupByteForByte)
{
    TRegCondominio grupo;
    ASSERT_TRUE(grupo.CarregaGrupo(1));
    // The header is built once per group and then passed to the function that makes each unit's
    // line, so it opens both lines below.
    const RegistroFixo cabecalho = fgCabecalhoMalaDiretaGrupo(grupo);
    // Number 0 written "0", the seven-digit CEP with its leading zero.
    const QString esperadoCabecalho = QStringLiteral("01") + campo(QStringLiteral("AV BEIRA MAR,0"), 100)
                                      + campo(QStringLiteral("MEIRELES"), 20) + campo(QString(), 30)
                                      + QStringLiteral("06010000") + QStringLiteral("  ");
    // The header is 2 + 100 + 20 + 30 + 8 + 2 = 162 characters. The street type AV comes from
    // street row 7, not from the group's own row.
    EXPECT_EQ(cabecalho.linha(), esperadoCabecalho);

    ASSERT_EQ(grupo.Imoveis.size(), 2u);
    // Without a contract: blank tenant, identity and CPF/CNPJ; the phones of a missing person.
    const QString semContrato = fgLinhaMalaDiretaGrupo(cabecalho, *grupo.Imoveis[0], QStringLiteral("SÍNDICO JOSÉ")).linha();
    // Type and number are taken from the loaded unit because the fixture sets neither of them on
    // the property; the street name is the part checked against a fixed text.
    const QString unidade0 = campo(grupo.Imoveis[0]->TipoLogradouro + QStringLiteral(" DAS FLORES,") + grupo.Imoveis[0]->Numero, 100);
    // A missing tenant still leaves separators in the phone fields. The contact is passed in with
    // accents and must be written without them.
    EXPECT_EQ(semContrato, esperadoCabecalho + unidade0 + campo(QStringLiteral(" "), 60) + campo(QString(), 60)
                               + campo(QStringLiteral("   /   "), 60) + campo(QStringLiteral("  "), 13)
                               + campo(QString(), 20) + campo(QString(), 20) + semContato(QStringLiteral("SINDICO JOSE")));
    // 162 for the header, 333 for the unit and tenant fields and 233 for the tail make 728.
    EXPECT_EQ(semContrato.size(), 728);

    // A holder with only a mobile.
    const QString comContrato = fgLinhaMalaDiretaGrupo(cabecalho, *grupo.Imoveis[1], QString()).linha();
    const QString unidade1 = campo(grupo.Imoveis[1]->TipoLogradouro + QStringLiteral(" DAS FLORES,") + grupo.Imoveis[1]->Numero, 100);
    // Here the empty phone shows as a blank before the slash, the mobile 988887777 gets its hyphen
    // and the CPF its dots and hyphen.
    EXPECT_EQ(comContrato, esperadoCabecalho + unidade1 + campo(QStringLiteral(" "), 60)
                               + campo(QStringLiteral("JOAO INQUILINO"), 60) + campo(QStringLiteral(" / 98888-7777"), 60)
                               + campo(QString(), 13) + campo(QString(), 20) + campo(QStringLiteral("123.456.789-01"), 20)
                               + semContato(QString()));
    EXPECT_EQ(comContrato.size(), 728);
}

TEST_F(GroupFileDbTest, AnAddressLongerThanTheFieldIsCut)
{
    TRegCondominio grupo;
    grupo.NomeLogradouro = QString(120, u'X');
    grupo.Numero = 12;
    const QString linha = fgCabecalhoMalaDiretaGrupo(grupo).linha();
    // With no street type, the separating blank comes first, so 99 of the 120 letters fit in the
    // 100 characters and the number 12 is lost.
    EXPECT_EQ(linha.mid(2, 100), QStringLiteral(" ") + QString(99, u'X'));
    // The line keeps its full length, so the fields after the address stay in their columns.
    EXPECT_EQ(linha.size(), 2 + 100 + 20 + 30 + 8 + 2);
}

TEST_F(GroupFileDbTest, TheWindowWritesEveryUnitOrNothing)
{
    // The export reads the search window's tree, so the search has to run first.
    pesquisa();
    ASSERT_EQ(busca->trvCondominios->topLevelItemCount(), 2);
    const QString caminho = tempPath(QStringLiteral("sindicos.txt"));

    TfrmMalaDiretaGrpImoveis janela;
    janela.ArvoreGrupos = busca->trvCondominios;
    janela.QtdGrupos = 2;
    janela.edArquivoDados->setText(caminho);

    // A cancel leaves no file and the error is told.
    QTimer::singleShot(0, [] { gCancelouBarraProgresso = true; });
    // The timer fires when the run first processes events, so the cancel is met partway and no
    // partial file may remain.
    janela.GeraMalaDireta();
    EXPECT_FALSE(QFile::exists(caminho));
    ASSERT_FALSE(recorder->empty());
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Erro gerando mala direta .. ")));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);

    // The same window runs again and the test does not reset the cancel flag, so the earlier
    // cancel must not carry over.
    janela.GeraMalaDireta();
    EXPECT_EQ(recorder->last().text, QStringLiteral("Arquivo gerado com sucesso !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Processando finalizado"));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray dados = f.readAll();
    const QList<QByteArray> linhas = dados.split('\n');
    // ED. VAZIO has no units and adds no line. Two lines ending in CR LF, split at the LF, give
    // three parts, the last one empty.
    ASSERT_EQ(linhas.size(), 3);   // two units, then nothing after the last CR LF
    // 728 characters and the CR that the split leaves in place.
    EXPECT_EQ(linhas[0].size(), 729);
    EXPECT_TRUE(linhas[0].endsWith('\r'));
    EXPECT_TRUE(linhas[2].isEmpty());
    EXPECT_TRUE(linhas[1].contains("JOAO INQUILINO"));

    // The folder and name checks.
    janela.edArquivoDados->setText(tempPath(QStringLiteral("nao/existe/arquivo.txt")));
    // A missing folder is reported before anything is written; it is not created for the user.
    janela.GeraMalaDireta();
    EXPECT_EQ(recorder->last().text,
              QStringLiteral("A pasta, onde será criado o arquivo, não existe .. verifique e tente novamente !!"));
    // This path is a folder with no file name after it, so the folder check passes and the name
    // check answers.
    janela.edArquivoDados->setText(workDir());
    janela.GeraMalaDireta();
    EXPECT_EQ(recorder->last().text, QStringLiteral("Informe um nome para o arquivo !!"));
}

TEST_F(GroupFileDbTest, AnEmptyTreeGivesAnEmptyFile)
{
    pesquisa(QStringLiteral("NADA"));
    // Makes sure the description matched nothing; otherwise the empty file below would prove
    // little.
    ASSERT_EQ(busca->trvCondominios->topLevelItemCount(), 0);
    const QString caminho = tempPath(QStringLiteral("vazio.txt"));
    TfrmMalaDiretaGrpImoveis janela;
    janela.ArvoreGrupos = busca->trvCondominios;
    janela.edArquivoDados->setText(caminho);
    janela.GeraMalaDireta();
    EXPECT_EQ(recorder->last().text, QStringLiteral("Arquivo gerado com sucesso !!"));
    QFile f(caminho);
    // Opening must succeed: an empty tree still produces a file, of size 0, and counts as a
    // success.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.size(), 0);
}

TEST_F(GroupFileDbTest, TheReportPrintsDescriptionsThenUnitsThenExemptions)
{
    pesquisa();
    // A case holds the print option and how many unit and exemption lines it should give.
    struct Caso
    {
        int opcao;
        int unidades;
        int isencoes;
    };
    // Option 0 prints descriptions, 1 adds the units, and 2 adds the exemptions to those. The
    // trace names the option when a check fails inside the loop.
    for (const Caso c : {Caso{0, 0, 0}, Caso{1, 2, 0}, Caso{2, 2, 2}}) {
        SCOPED_TRACE(c.opcao);
        TFrmrelatorioCondominio relatorio(busca->trvCondominios);
        // Exemptions are printed under their units, so option 2 turns on both switches.
        relatorio.ImprimeImoveis = c.opcao >= 1;
        relatorio.ImprimeEncargos = c.opcao == 2;
        const report::PageModel modelo = relatorio.QckCondominio().layout();
        // One page must hold the whole report, because the positions below are looked up in page 0
        // alone.
        ASSERT_EQ(modelo.pages.size(), 1);
        const QStringList textos = modelo.pages[0].texts();
        EXPECT_TRUE(textos.contains(QStringLiteral("Relatório de Condomínios")));
        EXPECT_TRUE(textos.contains(QStringLiteral("Página 1")));
        const int sol = int(textos.indexOf(QStringLiteral("ED. SOL")));
        const int vazio = int(textos.indexOf(QStringLiteral("ED. VAZIO")));
        // indexOf gives -1 for a missing text, so this must hold before the position is used in
        // the comparisons.
        ASSERT_GE(sol, 0);
        ASSERT_GT(vazio, sol);
        // A dot stands before each unit and each exemption: 0, 2 and 4 dots for the three options.
        EXPECT_EQ(textos.count(QStringLiteral("·")), c.unidades + c.isencoes);
        // The two exemptions belong to the same unit, so their title appears once, not twice.
        EXPECT_EQ(textos.count(QStringLiteral("Isento de :")), c.isencoes > 0 ? 1 : 0);
        if (c.isencoes) {
            // The title stands on the first exemption of the unit, after its unit.
            const int titulo = int(textos.indexOf(QStringLiteral("Isento de :")));
            // The title must fall between the two group names, which places the exemptions under
            // ED. SOL, the group that has them.
            EXPECT_GT(titulo, sol);
            EXPECT_LT(titulo, vazio);
            EXPECT_GE(textos.indexOf(QStringLiteral("CONDOMINIO")), titulo);
        }
    }
}

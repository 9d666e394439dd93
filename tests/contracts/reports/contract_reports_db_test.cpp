// The contract search's printed lists: the page models of the three reports over a small
// tree, the restrictions read from the search's filters, the chooser and one PDF each.

#include "support/window_fixture.h"

#include "contracts/reports/contract_reports.h"
#include "contracts/search/contract_search.h"
#include "core/forms/object_lists.h"
#include "core/nodes/node_classes.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/radio_group.h"
#include "properties/tree/result_tree.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

// Joins the texts of every page, in page order, into one list, so a caller can no longer tell
// which page a text came from. Tests that care about the page read m.pages[i].texts() instead.
QStringList textosPaginas(const report::PageModel &m)
{
    QStringList t;
    for (const report::Page &p : m.pages)
        t << p.texts();
    return t;
}

class ContractReportsDbTest : public DbTest
{
protected:
    // The base goes first because the inserts need its database. These two rows are what later
    // rows point at: FIN_ISN 7 on a contract prints "RESIDENCIAL", and TPL_ISN 30 on a
    // responsibility prints "IPTU".
    void SetUp() override
    {
        DbTest::SetUp();
        execAll({"INSERT INTO TAB_FIN (FIN_ISN, FIN_DES) VALUES (7, 'RESIDENCIAL')",
                 "INSERT INTO TAB_TPL (TPL_ISN, TPL_DES) VALUES (30, 'IPTU')"});
    }
    // Releases the nodes hung on the tree while the base fixture is still up. The count is checked
    // first because topLevelItem(0) is null on an empty tree, as in a test that never calls no().
    void TearDown() override
    {
        if (arvore.topLevelItemCount() > 0)
            fgLiberaNosArvore(arvore.topLevelItem(0));
        DbTest::TearDown();
    }
    // Adds one top-level row whose node exists in memory only. Nothing is written to the database,
    // so a test that needs columns the node lacks must insert a contract row with the same number
    // itself. Status 2 and the end date 31/01/2027 are fixed for every node.
    clContrato &no(int con, const QString &codigo, int tipoFianca = 0, int pai = 0, const QDate &proposta = QDate(2025, 2, 1))
    {
        auto c = std::make_unique<clContrato>();
        c->Isn = con;
        c->Descricao = codigo;
        c->Status = 2;
        c->TipoFianca = tipoFianca;
        c->ContratoPai = pai;
        c->DataProposta = QDateTime(proposta, QTime());
        c->DataTermino = QDateTime(QDate(2027, 1, 31), QTime());
        // Taken before the move, since c is empty afterwards. The object itself stays where it is;
        // only its ownership passes to the tree row.
        clContrato &ref = *c;
        fgPenduraObjetoNo(new QTreeWidgetItem(&arvore), std::move(c));
        return ref;
    }

    // The reports get this tree by pointer. As a fixture member it outlives the report objects,
    // which are locals of the test bodies.
    QTreeWidget arvore;
};

// The document line of the holders and owners: eleven digits are a CPF however stored.
TEST(ContractReportsDocumentLine, ElevenDigitsAreACpfWhetherStoredBareOrPunctuated)
{
    // The punctuated CPF is the telling case: "123.456.789-09" is 14 characters long, the same as
    // a bare CNPJ, so choosing by the length of the stored text would print it as a CNPJ. Counted
    // by digits it has 11 and stays a CPF, while both CNPJ forms have 14.
    const struct {
        const char *documento;
        const char *linha;
    } casos[] = {
        {"12345678909", "ANA CPF Nº 123.456.789-09"},
        {"123.456.789-09", "ANA CPF Nº 123.456.789-09"},
        {"11222333000181", "ANA CNPJ Nº 11.222.333/0001-81"},
        {"11.222.333/0001-81", "ANA CNPJ Nº 11.222.333/0001-81"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(fgDocumentoRelatorioContratos(QStringLiteral("ANA"), QString::fromLatin1(c.documento)), QString::fromUtf8(c.linha))
            << c.documento;
}

TEST_F(ContractReportsDbTest, AnEmptyTreePrintsHeadersAndTheSearchCountOnly)
{
    TfrmRelContratoSimplificado simples;
    simples.Arvore = &arvore;
    simples.TotalRegistros = QStringLiteral("0 registro(s)");
    const report::PageModel m = simples.Monta();
    // An assertion, not an expectation: pages[0] is indexed further down and must exist.
    ASSERT_EQ(m.pages.size(), 1);
    const QStringList t = textosPaginas(m);
    EXPECT_TRUE(t.contains(QStringLiteral("Relatório de Contratos Simplificado")));
    EXPECT_TRUE(t.contains(QStringLiteral("Dt. Reajuste")));
    EXPECT_TRUE(t.contains(QStringLiteral("Total de Imóveis :")));
    EXPECT_TRUE(t.contains(QStringLiteral("0 registro(s)")));
    EXPECT_TRUE(m.pages[0].itemsOf(report::BandType::Detail).isEmpty());

    TfrmRelConSimplificadoFianca fianca;
    fianca.Arvore = &arvore;
    fianca.TotalRegistros = QStringLiteral("0 registro(s)");
    const QStringList tf = textosPaginas(fianca.Monta());
    EXPECT_TRUE(tf.contains(QStringLiteral("Total de Aluguéis:")));
    // count() looks for entries equal to the whole text, so exactly two amounts print as zero when
    // there are no rows to add up, and neither is left blank.
    EXPECT_EQ(tf.count(QStringLiteral("0,00")), 2);
}

TEST_F(ContractReportsDbTest, TheCompleteReportPrintsOnlySectionsWithRowsAndOnePagePerContract)
{
    rows().person(1).name(QStringLiteral("EMPRESA XYZ")).cnpj(QStringLiteral("12345678000190"));
    rows().person(2).name(QStringLiteral("ANA CPF")).cpf(QStringLiteral("12345678901"));
    // The two grace columns are set to 0 on purpose. Contract 2 below leaves them unset, and the
    // report must tell the zero from the null.
    rows().contract(1).name(QStringLiteral("L1/2025")).status(2).tenant(1).set(QStringLiteral("FIN_ISN"), 7)
        .set(QStringLiteral("CON_NUM_DIA_CAR"), 0).set(QStringLiteral("CON_QTD_DIA_CAR"), 0);
    rows().contract(2).name(QStringLiteral("L2/2025")).status(2).tenant(2);
    // The only responsibility row, and it belongs to contract 2. Its type 30 gives "IPTU" and its
    // RPE_TIP_RES 1 gives "Proprietário", printed together as "IPTU - Proprietário".
    rows().row(QStringLiteral("TAB_RPE")).set(QStringLiteral("RPE_ISN"), 1).set(QStringLiteral("CON_ISN"), 2)
        .set(QStringLiteral("TPL_ISN"), 30).set(QStringLiteral("RPE_TIP_RES"), 1).insert();
    // Pages follow the order of the tree rows, so pages[0] is contract 1 and pages[1] contract 2.
    no(1, QStringLiteral("L1/2025"));
    no(2, QStringLiteral("L2/2025"));

    TFrmrelcontratoslocacaovenda completo;
    completo.Arvore = &arvore;
    report::PageModel m = completo.Monta();
    ASSERT_EQ(m.pages.size(), 2);
    const QStringList p1 = m.pages[0].texts();
    const QStringList p2 = m.pages[1].texts();
    EXPECT_TRUE(p1.contains(QStringLiteral("L1/2025")));
    EXPECT_TRUE(p1.contains(QStringLiteral("RESIDENCIAL")));
    // A 14-character document prints as a CNPJ; an 11-character one as a CPF.
    EXPECT_TRUE(p1.contains(QStringLiteral("EMPRESA XYZ CNPJ Nº 12.345.678/0001-90")));
    EXPECT_TRUE(p2.contains(QStringLiteral("ANA CPF CPF Nº 123.456.789-01")));
    // Contract 1 has no responsibilities, contract 2 one.
    EXPECT_FALSE(p1.contains(QStringLiteral("Responsabilidade por Encargos")));
    EXPECT_TRUE(p2.contains(QStringLiteral("IPTU - Proprietário")));
    EXPECT_FALSE(p1.contains(QStringLiteral("Fiadores")) || p1.contains(QStringLiteral("Plano de Parcelas"))
                 || p1.contains(QStringLiteral("Imóveis")) || p1.contains(QStringLiteral("Proprietários")));
    // Grace: both 0 print an empty text, both null "Sem Carência".
    EXPECT_FALSE(p1.contains(QStringLiteral("Sem Carência")));
    EXPECT_TRUE(p2.contains(QStringLiteral("Sem Carência")));
    // The header's restriction headings on every page.
    for (const QStringList &p : {p1, p2}) {
        EXPECT_TRUE(p.contains(QStringLiteral("Restrições de Empreendimento :")));
        EXPECT_TRUE(p.contains(QStringLiteral("Período de Validade ")));
    }

    // Every optional section is switched off and the same report object builds again. The page
    // count must still be 2, so a second Monta() starts afresh instead of adding to the first
    // model, and the general data section prints without any option asking for it.
    completo.Opcoes = OpcoesRelatorioContratos{false, false, false, false, false, false, false};
    m = completo.Monta();
    ASSERT_EQ(m.pages.size(), 2);
    const QStringList s1 = m.pages[0].texts();
    EXPECT_TRUE(s1.contains(QStringLiteral("[ Dados Gerais ]")));
    EXPECT_FALSE(s1.contains(QStringLiteral("Inquilinos")));
    EXPECT_FALSE(s1.contains(QStringLiteral("Parâmetros Financeiros")));
    EXPECT_TRUE(completo.ExportaPdf(tempPath(QStringLiteral("completo.pdf"))));
    QFile pdf(tempPath(QStringLiteral("completo.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file begins with "%PDF-". The four characters compared show that a real document was
    // written and not just an empty file created.
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
}

TEST_F(ContractReportsDbTest, ARenewedContractStartsAtItsParentsProposal)
{
    rows().person(1).name(QStringLiteral("ANA"));
    // The parent exists only in the database and never gets a tree row. Its date can therefore
    // reach the page only by following the parent's number, which the node of contract 2 carries.
    rows().contract(1).name(QStringLiteral("L1/2020")).status(6).proposalDate(QDate(2020, 5, 4));
    rows().contract(2).name(QStringLiteral("L1/2020-N.0001")).status(2).tenant(1).proposalDate(QDate(2025, 5, 4))
        .set(QStringLiteral("CON_ISN_PAI"), 1);
    no(2, QStringLiteral("L1/2020-N.0001"), 0, 1, QDate(2025, 5, 4));
    TfrmRelContratoSimplificado simples;
    simples.Arvore = &arvore;
    const report::PageModel m = simples.Monta();
    const QStringList t = textosPaginas(m);
    EXPECT_TRUE(t.contains(QStringLiteral("04/05/2020")));
    // The contract's own proposal date must appear nowhere: the parent's replaces it and is not
    // printed beside it.
    EXPECT_FALSE(t.contains(QStringLiteral("04/05/2025")));
    EXPECT_TRUE(t.contains(QStringLiteral("31/01/2027")));
    EXPECT_TRUE(t.contains(QStringLiteral("ANA")));
    EXPECT_TRUE(simples.ExportaPdf(tempPath(QStringLiteral("simples.pdf"))));
}

TEST_F(ContractReportsDbTest, TheGuaranteeTotalsAreTheColumnSums)
{
    // deposit value per contract
    const struct { int con; const char *caucao; } casos[] = {{1, "1500.50"}, {2, "0"}, {3, "2000.25"}};
    for (const auto &c : casos) {
        // The guarantee type goes to both the row and the node, so the two agree: 4 for contracts
        // 1 and 3, 0 for contract 2, which is the one that prints "Sem Fiança". Currency::parse is
        // given a decimal comma, hence the replacement: "1500.50" becomes "1500,50".
        rows().contract(c.con).name(QStringLiteral("L%1/2025").arg(c.con)).status(2)
            .set(QStringLiteral("CON_TIP_FIA"), c.con == 2 ? 0 : 4)
            .set(QStringLiteral("CON_VAL_CAU"), *Currency::parse(QString::fromLatin1(c.caucao).replace(u'.', u',')));
        no(c.con, QStringLiteral("L%1/2025").arg(c.con), c.con == 2 ? 0 : 4);
    }
    TfrmRelConSimplificadoFianca fianca;
    fianca.Arvore = &arvore;
    fianca.TotalRegistros = QStringLiteral("3");
    const QStringList t = textosPaginas(fianca.Monta());
    EXPECT_TRUE(t.contains(QStringLiteral("1.500,50")));
    EXPECT_TRUE(t.contains(QStringLiteral("2.000,25")));
    // 1.500,50 + 0,00 + 2.000,25 = 3.500,75.
    EXPECT_TRUE(t.contains(QStringLiteral("3.500,75")));
    EXPECT_TRUE(t.contains(QStringLiteral("Sem Fiança")));
    // Read after Monta() has run. The total kept in the report object must match the printed one.
    EXPECT_EQ(fianca.TotalCaucao, *Currency::parse(QStringLiteral("3500,75")));
    EXPECT_TRUE(fianca.ExportaPdf(tempPath(QStringLiteral("fianca.pdf"))));
}

// The search's own filters give the restriction lines; the chooser hands the search's tree
// and count to the report it prints and leaves the search's tree as it was.
class ContractReportsSearchDbTest : public WindowDbTest<TFR_CONCONLV>
{
};

TEST_F(ContractReportsSearchDbTest, RestrictionsOfTheSearchAndTheChooser)
{
    rows().contract(1).name(QStringLiteral("L1/2025")).status(2);
    open();
    window->edCliente->setText(QStringLiteral("ANA"));
    window->edContrato->setText(QStringLiteral("L1"));
    window->rdgTipoFianca->setItemIndex(3);
    window->edFiador->setText(QStringLiteral("JOAO"));
    // Only these three boxes are set here; the others keep the state the window opened with. That
    // is why the status line is compared by its beginning and its end and not as a whole.
    window->ckbElaboracao->setChecked(true);
    window->ckbAtivo->setChecked(true);
    window->ckbRenovado->setChecked(false);
    const RestricoesBuscaContratos r = fgRestricoesBuscaContratos(*window);
    EXPECT_EQ(r.gerais, QStringLiteral("Cliente : ANA; Contrato : L1; "));
    EXPECT_TRUE(r.status.startsWith(QStringLiteral("Elaboração ;")));
    EXPECT_TRUE(r.status.endsWith(QStringLiteral("Ativo ;")));
    // The expected kind is read from the radio button itself, without the "&" that marks its
    // shortcut letter, so the test holds when the caption is reworded.
    EXPECT_EQ(r.parametros, QStringLiteral("Tipo de Fiança : ") + window->rdgTipoFianca->button(3)->text().remove(u'&')
                                + QStringLiteral(" ; Fiador : JOAO"));
    EXPECT_EQ(r.aprovacao, window->edDtAprovIni->text() + QStringLiteral(" a ") + window->edDtAprovFim->text());
    window->rdgTipoFianca->setItemIndex(0);   // "< Todos >" prints no kind
    // Entered again after the change of kind, so the expectation does not depend on what that
    // change does to the field.
    window->edFiador->setText(QStringLiteral("JOAO"));
    EXPECT_EQ(fgRestricoesBuscaContratos(*window).parametros, QStringLiteral("Fiador : JOAO"));

    TFrmParametrosImpressaoContratosLV chooser;
    chooser.Busca = window;
    EXPECT_EQ(chooser.rdgTipoRel->itemIndex(), 0);
    EXPECT_TRUE(chooser.ckbProprietarios->isChecked());
    // Choosing another report clears the section boxes and disables their group, because they
    // belong to the complete report. Going back to item 0 must restore both.
    chooser.rdgTipoRel->setItemIndex(1);
    EXPECT_FALSE(chooser.ckbInquilinos->isChecked());
    EXPECT_FALSE(chooser.grbdadosRelCompleto->isEnabled());
    chooser.rdgTipoRel->setItemIndex(0);
    EXPECT_TRUE(chooser.ckbInquilinos->isChecked());
    EXPECT_TRUE(chooser.grbdadosRelCompleto->isEnabled());

    QStringList visto;
    // Stands in for showing the report. The model is built inside the callback, while the report
    // passed by reference is alive, and only its texts are kept. Each print overwrites visto, so
    // the last check sees the third report alone.
    chooser.MostraRelatorio = [&](RelatorioDeBlocos &rel) { visto = textosPaginas(rel.Monta()); };
    chooser.bbtImprimir->click();
    EXPECT_TRUE(visto.contains(QStringLiteral("Cliente : ANA; Contrato : L1; ")));
    chooser.rdgTipoRel->setItemIndex(2);
    chooser.bbtImprimir->click();
    EXPECT_TRUE(visto.contains(window->stxNumRegistros->text()));
}

} // namespace

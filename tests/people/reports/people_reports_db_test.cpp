/*
 * Checks the people reports against the layout model and the PDF text they produce. The fixture
 * seeds a small set of persons, leases and credit dossiers, opens the search window and runs a
 * search; the tests then build reports from that window, either through fgFontePessoas or from its
 * result tree. A report is filled by Prepara and then turned into pages by layout(), so database
 * rows and search criteria have to be in place before Prepara. Later tests drive the chooser
 * dialog and the search's print button. The last two tests need no database: they check the
 * functions that word the criteria, postal codes and states.
 */
#include "support/builders.h"
#include "support/window_fixture.h"

#include "core/services/codes.h"
#include "core/services/parameters.h"
#include "core/services/session.h"
#include "people/search/criteria_pages.h"
#include "people/search/people_search.h"
#include "platform/ui/radio_group.h"
#include "people/handover/people_tools.h"
#include "people/people_tools_registration.h"
#include "people/reports/complete_people_report.h"
#include "people/reports/people_list_reports.h"
#include "people/reports/people_report_chooser.h"
#include "people/reports/registration_form_report.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using report::BandType;

namespace {

// Every text of the model, page by page.
QList<QStringList> textos(const report::PageModel &m)
{
    QList<QStringList> out;
    for (const report::Page &p : m.pages)
        out << p.texts();
    return out;
}

// Counts whole items, not substrings: QStringList::count compares complete strings. Counting
// "BETA" therefore skips "ZBETA LTDA", and counting "Nome :" skips the criteria line that begins
// with the same words.
int conta(const report::PageModel &m, const QString &texto)
{
    int n = 0;
    for (const report::Page &p : m.pages)
        n += p.texts().count(texto);
    return n;
}

// Tests address pages and lines by index, so they depend on the order 10, 11, 12 of the seeded
// persons: index 0 is the natural person, 1 the legal person, 2 the one without details. A new
// person whose name matches the search would shift these indexes and the totals.
class PeopleReportsDbTest : public WindowDbTest<TFR_LOCPES>
{
protected:
    void SetUp() override
    {
        WindowDbTest::SetUp();
        // This person belongs to the logged-in user. The name does not begin with Z, which keeps
        // it out of the search below and out of the reports.
        rows().person(1).name("DIRETOR");
        execAll({"INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP) VALUES (1, 1, 1, 0)",
                 "INSERT INTO TAB_LOG (LOG_ISN, LOG_DES, LOG_DES_TIP) VALUES (1, 'DAS FLORES', 'R')",
                 "INSERT INTO TAB_BAI (BAI_ISN, BAI_NOM_ABR, BAI_NOM_EXT) VALUES (1, 'CENTRO H', 'CENTRO HISTÓRICO')",
                 "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES) VALUES (1, 'APARTAMENTO')",
                 "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES) VALUES (2, 'CASA')"});
        // Must match the PES_ISN of the TAB_USU row inserted above. It is a global, so the value
        // outlives the test.
        gPesIsnUsuario = 1;

        // A natural person with a spouse, tenant of an active lease; her CEP begins with zero.
        rows().person(10).name("ZANA LIMA").cpf("28374651946").street("DAS FLORES")
            .set("PES_COD_LOG", 1).set("PES_NUM_END", "10").set("PES_DES_COM", "AP 2").set("PES_DES_BAI", "CENTRO")
            .set("PES_NUM_CEP", 1310100).set("PES_NUM_FON", "8532211234").set("PES_DES_MAIL", "ana@exemplo.com.br")
            .detail("PEF_TIP_SEX", 1).detail("PEF_DAT_NASC", QDate(1980, 5, 2)).detail("PEF_NOM_MAE", "MARIA LIMA")
            .spouse("JOSE LIMA", {{"CJG_NUM_CPF", "12345678909"}, {"CJG_TIP_SEX", 0}});
        // The property and the lease refer to each other: contract(3) here, unit(50) on the
        // contract. Status 5 is the one the reports print as "Alugado", and LOG_ISN 1 supplies the
        // "R" before the street.
        rows().property(50).type(1).status(5).street("DO SOL").set("IMO_NUM_END", "5").set("LOG_ISN", 1)
            .set("BAI_ISN", 1).contract(3);
        rows().contract(3).tenant(10).unit(50);
        // A legal person, owner under an administration contract.
        rows().person(11).name("ZBETA LTDA").cnpj("12345678000195").detail("PEJ_NOM_FAN", "BETA")
            .detail("PEJ_VAL_CAP", Currency::fromUnits(150000));
        // No LOG_ISN is set here, unlike property 50, so the printed address has nothing before
        // the dot: ". DA PAZ, 7".
        rows().property(51).type(2).status(1).street("DA PAZ").set("IMO_NUM_END", "7").set("IMO_DES_COM", "FUNDOS")
            .set("BAI_ISN", 1);
        rows().adminContract(7).owner(11).property(51);
        // A person with neither a natural- nor a legal-person row.
        rows().person(12).name("ZCARLOS SEM DADOS");
        // Has to run after person 12 is built, since it removes the TAB_PEF row stored for that
        // person.
        execAll({"DELETE FROM TAB_PEF WHERE PES_ISN = 12"});

        // Credit dossiers: Ana with a property and a car, Beta with a property.
        rows().row("TAB_PEC").set("PEC_ISN", 1).set("PES_ISN", 10).set("PEC_DES_BAN_COC", "BANCO DO NORDESTE");
        // PEC_ISN ties an asset to a dossier, and the dossier's PES_ISN ties it to the person.
        // PAT_TIP decides which columns matter: address and PAT_VAL_IMO for a property, plate,
        // year and PAT_VAL_VEI for a vehicle.
        rows().row("TAB_PAT").set("PAT_ISN", 1).set("PEC_ISN", 1).set("PAT_TIP", codes::tipo_patrimonio::Imovel)
            .set("TIM_ISN", 2).set("PAT_DES_END", "RUA A, 1").set("PAT_VAL_IMO", Currency::fromUnits(200000));
        rows().row("TAB_PAT").set("PAT_ISN", 2).set("PEC_ISN", 1).set("PAT_TIP", codes::tipo_patrimonio::Veiculo)
            .set("PAT_DES_VEI", "FIAT").set("PAT_DES_PLA", "ABC1234").set("PAT_DAT_FAB", 2019)
            .set("PAT_VAL_VEI", Currency::fromUnits(40000));
        // No bank is given for this dossier, yet the registration form is still expected to have a
        // bank reference section for its person.
        rows().row("TAB_PEC").set("PEC_ISN", 2).set("PES_ISN", 11);
        rows().row("TAB_PAT").set("PAT_ISN", 3).set("PEC_ISN", 2).set("PAT_TIP", codes::tipo_patrimonio::Imovel)
            .set("PAT_DES_END", "AV B, 2").set("PAT_VAL_IMO", Currency::fromUnits(500000));

        // The window is opened and searched once the rows exist, because the click is what loads
        // them into the result tree.
        open();
        window->ED_NOM->setText(QStringLiteral("Z"));
        window->BT_ATU->click();
        // Stops the test at once if the search finds anything but the three Z names, since the
        // page indexes used later would then mean nothing.
        ASSERT_EQ(window->QuantidadePessoas(), 3);
    }

    // A list over the search's tree, prepared.
    template <class Lista>
    std::unique_ptr<Lista> lista()
    {
        // The tree and ObjetoNo are set before Prepara, which needs them to find the persons. The
        // caller owns the report, while the tree still belongs to the window, so the report must
        // not be used after the window is gone.
        auto r = std::make_unique<Lista>();
        r->trvPessoasConsulta = window->trvPessoas;
        r->ObjetoNo = fgObjetoNo;
        r->Prepara();
        return r;
    }

    // Switches the four section options together and the page break separately. The report is
    // local and dies on return, so the caller gets only the finished page model and cannot inspect
    // the report's own lines.
    report::PageModel completo(bool opcoes, bool quebra)
    {
        TFrmrelatoriodepessoas r(fgFontePessoas(*window));
        r.ImprimePessoa = r.ImprimeConjuge = r.ImprimeContratos = r.ImprimeFuncoes = opcoes;
        r.QuebraPagina = quebra;
        r.Prepara();
        return r.QckPessoas.layout();
    }
};

// Looks for complete printed strings, so spacing and punctuation count: the double blanks in "R.
// DAS FLORES, 10,  AP 2" are part of what is expected.
TEST_F(PeopleReportsDbTest, TheCompleteReportPrintsEachPersonWithItsSectionsOnItsOwnPage)
{
    const report::PageModel m = completo(true, true);
    ASSERT_EQ(m.pages.size(), 3);
    const QList<QStringList> t = textos(m);
    for (const QStringList &pagina : t) {
        EXPECT_TRUE(pagina.contains(QStringLiteral("Relatório de Pessoas")));
        EXPECT_TRUE(pagina.contains(QStringLiteral("Nome : Z ; Tipo de Pessoa :  Todos ;")));
    }

    // The natural person: CPF, the address with the CEP's leading zero, details, spouse,
    // the lease and the rented property.
    EXPECT_TRUE(t[0].contains(QStringLiteral("ZANA LIMA")));
    EXPECT_TRUE(t[0].contains(QStringLiteral("CPF:")));
    // The CEP is stored as the number 1310100, seven digits; it is filled up to 01310100 and
    // printed as 01310-100.
    EXPECT_TRUE(t[0].contains(QStringLiteral("R.  DAS FLORES, 10,  AP 2, CENTRO, 01310-100")));
    EXPECT_TRUE(t[0].contains(QStringLiteral("[ Dados Pessoa Física ]")));
    // PEF_TIP_SEX 1 prints as "Feminino".
    EXPECT_TRUE(t[0].contains(QStringLiteral("Feminino")));
    EXPECT_TRUE(t[0].contains(QStringLiteral("02/05/1980")));
    EXPECT_TRUE(t[0].contains(QStringLiteral("JOSE LIMA")));
    EXPECT_TRUE(t[0].contains(QStringLiteral("123.456.789-09")));
    EXPECT_FALSE(t[0].contains(QStringLiteral("[ Dados Pessoa Jurídica ]")));
    EXPECT_TRUE(t[0].contains(QStringLiteral("Contratos de Locação")));
    EXPECT_TRUE(t[0].contains(QStringLiteral("CTR-3 Situação : Ativo")));
    EXPECT_TRUE(t[0].contains(QStringLiteral("Inquilino dos Imóveis")));
    // Joins values from several tables: type 1 gives APARTAMENTO, street type 1 gives R, and the
    // district appears under its long name, not the abbreviation "CENTRO H".
    EXPECT_TRUE(t[0].contains(QStringLiteral("APARTAMENTO - R. DO SOL, 5, CENTRO HISTÓRICO / Alugado")));

    // The legal person: CNPJ, capital, the administration contract and the owned property.
    EXPECT_TRUE(t[1].contains(QStringLiteral("CNPJ:")));
    EXPECT_TRUE(t[1].contains(QStringLiteral("[ Dados Pessoa Jurídica ]")));
    EXPECT_TRUE(t[1].contains(QStringLiteral("R$ 150.000,00")));
    EXPECT_FALSE(t[1].contains(QStringLiteral("[ Dados Pessoa Física ]")));
    EXPECT_TRUE(t[1].contains(QStringLiteral("ADM-7 Situação : Ativo")));
    EXPECT_TRUE(t[1].contains(QStringLiteral("Proprietário dos Imóveis")));
    // The text after the slash comes from the property's status, 1, and not from the
    // administration contract 7 that covers it. The complement FUNDOS stands between the number
    // and the district.
    EXPECT_TRUE(t[1].contains(QStringLiteral("CASA - . DA PAZ, 7, FUNDOS - CENTRO HISTÓRICO / Sem Contrato de Administração")));

    // Neither row: no details, no document label carried over from the person before.
    EXPECT_TRUE(t[2].contains(QStringLiteral("ZCARLOS SEM DADOS")));
    EXPECT_FALSE(t[2].contains(QStringLiteral("CNPJ:")));
    EXPECT_FALSE(t[2].contains(QStringLiteral("CPF:")));
    EXPECT_FALSE(t[2].contains(QStringLiteral("[ Dados Pessoa Física ]")));
    EXPECT_FALSE(t[2].contains(QStringLiteral("Contratos de Locação")));
}

TEST_F(PeopleReportsDbTest, AGroupsFirstLineCarriesItsTitleAndFramesCloseItsLastLine)
{
    // Gives person 10 a second lease, so the contracts group has a first line and a separate last
    // line to measure. It is added before the report is prepared.
    rows().contract(4).tenant(10).set("CON_NOM", "CTR-4").set("CON_STA", 3);
    const report::PageModel m = completo(true, true);
    const report::Page &p = m.pages[0];
    // These pointers refer to items inside m, so m has to stay alive while they are used. The
    // ASSERT below keeps a missing text from being dereferenced.
    const report::PageItem *titulo = p.find(QStringLiteral("Contratos de Locação"));
    const report::PageItem *primeira = p.find(QStringLiteral("CTR-3 Situação : Ativo"));
    const report::PageItem *segunda = p.find(QStringLiteral("CTR-4 Situação : "));   // state 3 has no text
    ASSERT_TRUE(titulo && primeira && segunda);
    // Two contracts, one title: the title belongs to the group's first line and is not repeated on
    // the second.
    EXPECT_EQ(conta(m, QStringLiteral("Contratos de Locação")), 1);
    // Positions are in millimetres, and 25.4 / 96 converts a pixel at 96 per inch. 23 pixels are
    // about 6.09 mm, less 0.8, so the first contract starts about 5.29 mm below the title.
    EXPECT_NEAR(primeira->rect.top() - titulo->rect.top(), 23 * 25.4 / 96 - 0.8, 1e-6);
    // The first line is 40 pixels high because it also holds the title. From its contract text to
    // the next one remain 40 - 23 = 17 pixels, about 4.50 mm, plus 0.3, so about 4.80 mm.
    EXPECT_NEAR(segunda->rect.top() - primeira->rect.top(), 40 * 25.4 / 96 - 23 * 25.4 / 96 + 0.3, 1e-6);
    // A frame line above the group's first line and below its last.
    int acima = 0, abaixo = 0;
    // Each comparison adds 0 or 1, so the sums count the lines at exactly the expected height. The
    // upper one lies 0.5 mm above the title; the lower one lies 19 pixels + 0.2 mm, about 5.23 mm,
    // below the top of the second contract's text.
    for (const report::PageItem &i : p.items)
        if (i.kind == report::Element::Kind::Line) {
            acima += std::abs(i.rect.top() - (titulo->rect.top() - 0.5)) < 1e-6;
            abaixo += std::abs(i.rect.top() - (segunda->rect.top() - 0.3 + 19 * 25.4 / 96 + 0.5)) < 1e-6;
        }
    EXPECT_EQ(acima, 1);
    EXPECT_EQ(abaixo, 1);
}

TEST_F(PeopleReportsDbTest, WithEveryOptionOffOnlyThePersonBandsPrintOneAfterAnother)
{
    const report::PageModel m = completo(false, false);
    // Without the page break the three persons share a page, which the comparison of vertical
    // positions below needs in order to mean anything.
    ASSERT_EQ(m.pages.size(), 1);
    EXPECT_EQ(conta(m, QStringLiteral("Nome :")), 3);
    for (const char *ausente : {"[ Dados Pessoa Física ]", "[ Dados Pessoa Jurídica ]", "Dados do Cônjuge",
                                "Contratos de Locação", "Contratos de Administração", "Inquilino dos Imóveis"})
        EXPECT_EQ(conta(m, QString::fromUtf8(ausente)), 0) << ausente;
    const auto nomes = m.pages[0].itemsOf(BandType::Detail);
    EXPECT_LT(m.pages[0].find(QStringLiteral("ZANA LIMA"))->rect.top(), m.pages[0].find(QStringLiteral("ZBETA LTDA"))->rect.top());
    EXPECT_FALSE(nomes.isEmpty());
}

TEST_F(PeopleReportsDbTest, WithoutRowsTheCompleteReportHasNoPage)
{
    // Searches again with a name nobody has, replacing the three results from SetUp. The report
    // then has no lines and no page at all, unlike the registration form, which still prints its
    // header.
    window->ED_NOM->setText(QStringLiteral("NINGUEM"));
    window->BT_ATU->click();
    EXPECT_TRUE(completo(true, true).pages.isEmpty());
}

TEST_F(PeopleReportsDbTest, TheRegistrationFormPrintsEachPersonsSectionsAndClosesEachForm)
{
    // Set before the form is built, because the place goes into the signature line of each closing
    // block. This too is a global that keeps its value after the test.
    gNomeLocalidadeEmpresa = QStringLiteral("FORTALEZA");
    TfrmFichasCadastrais ficha(fgFontePessoas(*window));
    ficha.Prepara();
    using S = TfrmFichasCadastrais::Secao;
    // Collects the sections in the order Prepara produced them, so the sequence is checked before
    // layout plays any part.
    std::vector<int> secoes;
    for (const LinhaRelatorio &l : ficha.Linhas.Linhas)
        secoes.push_back(l.Secao);
    // Ana's dossier yields a title row before the property and another before the car. Beta's
    // property has no title row, which is why "Patrimônio em Imóveis" is counted once below.
    // Carlos has no TAB_PEF row but still gets the natural-person section, and with no dossier
    // goes straight to the closing.
    const std::vector<int> esperado = {
        S::PessoaFisica,   S::Conjuge, S::ReferenciasBancarias, S::TituloImoveis, S::PatrimonioImovel,
        S::TituloVeiculos, S::PatrimonioVeiculo, S::Fechamento,                                  // Ana
        S::PessoaJuridica, S::ReferenciasBancarias, S::PatrimonioImovel, S::Fechamento,           // Beta
        S::PessoaFisica,   S::Fechamento};                                                       // Carlos
    EXPECT_EQ(secoes, esperado);

    // One form per page, each with its header and its closing block.
    const report::PageModel m = ficha.QuickRep1.layout();
    ASSERT_EQ(m.pages.size(), 3);
    for (const report::Page &p : m.pages) {
        EXPECT_EQ(p.texts().count(QStringLiteral("FICHA CADASTRAL")), 1);
        EXPECT_EQ(p.texts().count(QStringLiteral("Assinatura do Proponente")), 1);
    }
    EXPECT_TRUE(m.pages[1].texts().contains(QStringLiteral("ZBETA LTDA")));
    EXPECT_EQ(conta(m, QStringLiteral("Patrimônio em Imóveis")), 1);
    EXPECT_EQ(conta(m, QStringLiteral("Patrimônio em veículos")), 1);
    EXPECT_EQ(conta(m, QStringLiteral("Assinatura do Proponente")), 3);
    EXPECT_EQ(conta(m, QStringLiteral("FORTALEZA,____ de _____________ de ______")), 3);
    EXPECT_EQ(conta(m, QStringLiteral("01310-100")), 1);
    // Only Ana's property has this value; Beta's is worth 500000. The form prints the amount
    // without the "R$" that the complete report puts before the capital.
    EXPECT_EQ(conta(m, QStringLiteral("200.000,00")), 1);
    EXPECT_EQ(conta(m, QStringLiteral("ABC1234")), 1);
    EXPECT_EQ(conta(m, QStringLiteral("BETA")), 1);
}

TEST_F(PeopleReportsDbTest, AnEmptySearchStillPrintsTheFormsHeader)
{
    window->ED_NOM->setText(QStringLiteral("NINGUEM"));
    window->BT_ATU->click();
    TfrmFichasCadastrais ficha(fgFontePessoas(*window));
    ficha.Prepara();
    const report::PageModel m = ficha.QuickRep1.layout();
    ASSERT_EQ(m.pages.size(), 1);
    EXPECT_TRUE(m.pages[0].texts().contains(QStringLiteral("FICHA CADASTRAL")));
    // The page holds the header but no detail band, so an empty result must not leave a blank form
    // line behind.
    EXPECT_TRUE(m.pages[0].itemsOf(BandType::Detail).isEmpty());
}

TEST_F(PeopleReportsDbTest, TheCheckListListsEveryNodeAndTheTenantsProperty)
{
    // Kept in a variable because the prepared lines are read again after the layout.
    const auto r = lista<TfrmRelPessoasConferencia>();
    const report::PageModel m = r->qckrpConf.layout();
    ASSERT_EQ(m.pages.size(), 1);
    const QStringList t = m.pages[0].texts();
    EXPECT_TRUE(t.contains(QStringLiteral("Relatório de Pessoas para Conferência")));
    EXPECT_TRUE(t.contains(QStringLiteral("CÔNJUGE")));
    EXPECT_TRUE(t.contains(QStringLiteral("01310-100")));
    EXPECT_TRUE(t.contains(QStringLiteral("JOSE LIMA")));
    EXPECT_TRUE(t.contains(QStringLiteral("12.345.678/0001-95")));
    // Of the three persons only Ana is a tenant, so the label appears once.
    EXPECT_EQ(conta(m, QStringLiteral("INQUILINO DO IMÓVEL:")), 1);
    EXPECT_TRUE(t.contains(QStringLiteral("TOTAL ...............:")));
    // The total is padded to four digits here; the insurance list pads its own to six.
    EXPECT_TRUE(t.contains(QStringLiteral("0003")));

    // Beta's line: its CNPJ and no birth date.
    ASSERT_EQ(r->Linhas.Linhas.size(), 3u);
    EXPECT_EQ(r->Linhas.Linhas[0].campo(QStringLiteral("NASCIMENTO")), QStringLiteral("02/05/1980"));
    EXPECT_TRUE(r->Linhas.Linhas[0].campo(QStringLiteral("IMOVEL")).contains(QStringLiteral("DO SOL")));
    // QString() compares equal to an empty string, so this accepts a field that is either null or
    // empty.
    EXPECT_EQ(r->Linhas.Linhas[1].campo(QStringLiteral("NASCIMENTO")), QString());
    EXPECT_EQ(r->Linhas.Linhas[1].campo(QStringLiteral("IMOVEL")), QString());
}

TEST_F(PeopleReportsDbTest, AFormerTenantGetsNoPropertyLine)
{
    // The change comes after the search has run and the search is not repeated, so the test
    // depends on the report reading the contract's state for itself.
    execAll({"UPDATE TAB_CON SET CON_STA = 6 WHERE CON_ISN = 3"});
    // The temporary pointer from lista lives until the end of the whole statement, so the report
    // still exists while it is laid out and counted.
    EXPECT_EQ(conta(lista<TfrmRelPessoasConferencia>()->qckrpConf.layout(), QStringLiteral("INQUILINO DO IMÓVEL:")), 0);
}

TEST_F(PeopleReportsDbTest, TheInsuranceListHasOnlyTheNaturalPersons)
{
    const auto r = lista<TfrmRelPessoasSeguro>();
    const report::PageModel m = r->qckrpSeguro.layout();
    ASSERT_EQ(m.pages.size(), 1);
    const QStringList t = m.pages[0].texts();
    EXPECT_TRUE(t.contains(QStringLiteral("Relatório de Pessoas para Seguro")));
    EXPECT_TRUE(t.contains(QStringLiteral("ZANA LIMA")));
    EXPECT_TRUE(t.contains(QStringLiteral("283.746.519-46")));
    EXPECT_TRUE(t.contains(QStringLiteral("02/05/1980")));
    // Carlos is listed although he has no TAB_PEF row, so a missing detail row does not exclude a
    // person; Beta, the legal person, is left out.
    EXPECT_TRUE(t.contains(QStringLiteral("ZCARLOS SEM DADOS")));
    EXPECT_FALSE(t.contains(QStringLiteral("ZBETA LTDA")));
    EXPECT_TRUE(t.contains(QStringLiteral("000002")));
    // Index 1 is Carlos here, since Beta takes no line. His missing birth date is a single blank,
    // whereas the check list leaves Beta's empty.
    EXPECT_EQ(r->Linhas.Linhas[1].campo(QStringLiteral("NASCIMENTO")), QStringLiteral(" "));
}

TEST_F(PeopleReportsDbTest, EachReportRendersAPdfWithItsTitle)
{
    QTemporaryDir dir;
    // Each PDF shows the title its pages print.
    auto pdf = [&](report::Report &r, const QString &nome, const QString &titulo) {
        const QString path = dir.filePath(nome);
        ASSERT_TRUE(r.exportPdf(path)) << nome.toStdString();
        QProcess p;
        // Needs the pdftotext program on the PATH; "-" makes it write the text to standard output.
        // If it cannot start, waitForFinished returns false and the ASSERT reports it.
        p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(titulo)) << nome.toStdString();
    };
    // Within this test the local name hides the fixture's completo method. The report object
    // itself is needed here, because exportPdf works on it and not on a page model.
    TFrmrelatoriodepessoas completo(fgFontePessoas(*window));
    completo.ImprimePessoa = completo.ImprimeFuncoes = true;
    completo.Prepara();
    pdf(completo.QckPessoas, QStringLiteral("completo.pdf"), QStringLiteral("Relatório de Pessoas"));
    TfrmFichasCadastrais ficha(fgFontePessoas(*window));
    ficha.Prepara();
    pdf(ficha.QuickRep1, QStringLiteral("ficha.pdf"), QStringLiteral("FICHA CADASTRAL"));
    pdf(lista<TfrmRelPessoasConferencia>()->qckrpConf, QStringLiteral("conferencia.pdf"), QStringLiteral("Relatório de Pessoas para Conferência"));
    pdf(lista<TfrmRelPessoasSeguro>()->qckrpSeguro, QStringLiteral("seguro.pdf"), QStringLiteral("Relatório de Pessoas para Seguro"));
}

TEST_F(PeopleReportsDbTest, TheChooserPreviewsTheChosenReportWithItsOptions)
{
    TFrmParametrosimpressaopessoa escolha(fgFontePessoas(*window), window);
    QStringList vistos;
    int paginas = 0;
    // Takes the place of the preview: it records the report's title and page count, so the test
    // can click the button without a preview window to close.
    escolha.Visualiza = [&](report::Report &r) {
        vistos << r.title;
        paginas = int(r.layout().pages.size());
    };
    escolha.show();
    EXPECT_EQ(escolha.windowTitle(), QStringLiteral("Consulta de Pessoas [Opções de Impressão]"));
    // Wide enough for the whole caption beside the title bar's buttons.
    EXPECT_GT(escolha.width(), QFontMetrics(escolha.font()).horizontalAdvance(escolha.windowTitle()) + 100);
    EXPECT_EQ(escolha.ItemEscolhido(), TFrmParametrosimpressaopessoa::Completo);
    EXPECT_TRUE(escolha.CkbQuebraPagina->isChecked());
    EXPECT_TRUE(escolha.CkbPessoa->isEnabled());
    EXPECT_TRUE(escolha.BitBtn1->isDefault());

    // The dialog starts with the complete report and the page break on, giving 3 pages. Clearing
    // the box and clicking again gives 1, which shows that the options are read at each click.
    escolha.BitBtn1->click();                       // one page per person
    EXPECT_EQ(paginas, 3);
    escolha.CkbQuebraPagina->setChecked(false);
    escolha.BitBtn1->click();
    EXPECT_EQ(paginas, 1);

    // These names are the object names of the radio buttons, numbered from 0; item 0 is the
    // complete report. The section and page-break boxes apply to that one alone, so they are
    // disabled for the other three.
    const char *itens[] = {"RgpEscolha1", "RgpEscolha2", "RgpEscolha3"};
    for (const char *item : itens) {
        escolha.findChild<QRadioButton *>(QLatin1String(item))->click();
        EXPECT_FALSE(escolha.CkbPessoa->isEnabled()) << item;
        EXPECT_FALSE(escolha.CkbQuebraPagina->isEnabled()) << item;
        escolha.BitBtn1->click();
    }
    // Five previews in click order: the complete report twice, with and without page breaks, then
    // one for each of the other choices.
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("Relatório de Pessoas"), QStringLiteral("Relatório de Pessoas"),
                                   QStringLiteral("Ficha Cadastral"),
                                   QStringLiteral("Relatório de Pessoas para Conferência"),
                                   QStringLiteral("Relatório de Pessoas para Seguro")}));
    // Going back to the first choice must enable the options again, not just leave them as the
    // last choice set them.
    escolha.findChild<QRadioButton *>(QStringLiteral("RgpEscolha0"))->click();
    EXPECT_TRUE(escolha.CkbFuncao->isEnabled());
    QTest::keyClick(&escolha, Qt::Key_Escape);
    EXPECT_FALSE(escolha.isVisible());
}

TEST_F(PeopleReportsDbTest, ThePrintButtonOfTheSearchOpensTheChooser)
{
    // The print button reaches the chooser through this registration, so it has to come before the
    // click.
    fgRegistraFerramentasPessoas();
    QString titulo;
    // The chooser is modal and BT_IMPClick does not return until it closes. The timer is therefore
    // queued first and fires inside the dialog's own event loop, where it notes the title and
    // rejects the dialog. If no dialog opened, the title stays empty and the check fails.
    QTimer::singleShot(0, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            titulo = w->windowTitle();
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
        }
    });
    window->BT_IMPClick();
    EXPECT_EQ(titulo, QStringLiteral("Consulta de Pessoas [Opções de Impressão]"));
    // Puts an empty entry under the chooser's name, so that the registration made above does not
    // carry over into later tests.
    fgRegistraFerramentaPessoas(QStringLiteral("TFrmParametrosimpressaopessoa"), {});
}

} // namespace

TEST(PeopleReportTexts, TheCriteriaLinesNameWhatTheSearchRestricts)
{
    QTabWidget pg;
    TCriteriosPessoas paginas(&pg);
    paginas.ED_NOM->setText(QStringLiteral("SILVA"));
    auto escolhe = [](QComboBox *c, int item) {
        c->clear();
        c->addItems({QStringLiteral("< Todos >"), QStringLiteral("VALOR ") + c->objectName()});
        c->setCurrentIndex(item);
    };
    escolhe(paginas.CB_ATC, 1);
    escolhe(paginas.CB_PAI, 1);
    // Index 0 means no restriction, so this combo and CB_BAI must be absent from the location
    // line, leaving only country and locality.
    escolhe(paginas.CB_EST, 0);
    escolhe(paginas.CB_MUN, 1);
    escolhe(paginas.CB_BAI, 0);
    // Checks every box but ckbFiador, so the function line must skip one entry in the middle and
    // keep the others in order, including the trailing "; ".
    for (QCheckBox *c : {paginas.ckbInquilino, paginas.ckbFiador, paginas.ckbProprietario, paginas.ckbFuncionario,
                         paginas.ckbVistoriador})
        c->setChecked(c != paginas.ckbFiador);

    struct Case { int tipo; const char *gerais; };
    const Case cases[] = {
        {0, "Nome : SILVA ; Tipo de Pessoa :  Todos ; Atividade : VALOR CB_ATC ;"},
        {1, "Nome : SILVA ; Tipo de Pessoa :  Pessoa Física ; Atividade : VALOR CB_ATC ;"},
        {2, "Nome : SILVA ; Tipo de Pessoa :  Pessoa Jurídica ; Atividade : VALOR CB_ATC ;"},
    };
    for (const Case &c : cases) {
        // Only the person type changes between the cases; name and activity stay as set above, so
        // the rest of the line must remain the same.
        paginas.rdgTipoPessoa->setItemIndex(c.tipo);
        EXPECT_EQ(fgRestricoesGerais(fgLeCriteriosPessoas(&paginas)), QString::fromUtf8(c.gerais));
    }
    const CriteriosImpressosPessoas lidos = fgLeCriteriosPessoas(&paginas);
    EXPECT_EQ(fgRestricoesLocalizacao(lidos), QStringLiteral("Pais : VALOR CB_PAI ; Localidade : VALOR CB_MUN ;"));
    EXPECT_EQ(fgRestricoesFuncao(lidos), QStringLiteral("Inquilino; Proprietário; Funcionário; Vistoriador; "));

    // Without criteria pages: everyone, no restriction.
    EXPECT_EQ(fgRestricoesGerais(fgLeCriteriosPessoas(nullptr)), QStringLiteral("Tipo de Pessoa :  Todos ;"));
    EXPECT_EQ(fgRestricoesLocalizacao(fgLeCriteriosPessoas(nullptr)), QString());
}

TEST(PeopleReportTexts, CepsGetBackTheirLeadingZeroAndStatesTheirTexts)
{
    struct Cep { const char *armazenado; const char *impresso; };
    // Seven digits get a leading zero, eight are merely split after the fifth, and both an empty
    // value and "0" print as nothing instead of 00000-000.
    const Cep ceps[] = {{"1310100", "01310-100"}, {"60115221", "60115-221"}, {"", ""}, {"0", ""}};
    for (const Cep &c : ceps)
        EXPECT_EQ(fgCepRelatorioPessoas(QLatin1String(c.armazenado)), QLatin1String(c.impresso)) << c.armazenado;

    struct Estado { int codigo; const char *texto; };
    // Codes 3 and 9 expect an empty text: a code without a wording prints blank, and need not lie
    // outside the range of the known ones. That is why the contract in state 3 above prints "CTR-4
    // Situação : ".
    const Estado contratos[] = {{0, "Em Elaboração"}, {2, "Ativo"}, {3, ""}, {8, "Aprovado"}, {9, ""}};
    for (const Estado &e : contratos)
        EXPECT_EQ(fgSituacaoContratoRelatorio(e.codigo), QString::fromUtf8(e.texto)) << e.codigo;
    const Estado imoveis[] = {{0, "Cadastro Incompleto"}, {1, "Sem Contrato de Administração"}, {6, "Vendido"}, {7, ""}};
    for (const Estado &e : imoveis)
        EXPECT_EQ(fgEstadoImovelRelatorio(e.codigo), QString::fromUtf8(e.texto)) << e.codigo;
}

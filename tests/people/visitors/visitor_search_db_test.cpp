/*
 * Runs the visitor search window over three known visitors, checking what each criterion finds and
 * what the user can then do with the rows. Criteria are set on the widgets, the search button
 * fills QR_LOC, and the grid, the counter, the buttons, the report and the property search work
 * from that dataset. The window serves as a browser or, with ModoSelecao set, as a picker that
 * collects the visitors sent. The price and area ranges are also computed once without a window,
 * to pin down their rounding.
 */
#include "support/builders.h"
#include "support/window_fixture.h"

#include "core/nodes/property_search.h"
#include "core/services/session.h"
#include "people/visitors/visitor_report.h"
#include "people/visitors/visitor_search.h"
#include "platform/db/dataset_model.h"
#include "platform/ui/mask_edit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace {

// The three visitors differ in date, attendant, medium and intention, so that a criterion singles
// out a known subset. Expected lists and totals in the tests rest on exactly these rows.
class VisitorSearchDbTest : public WindowDbTest<TFR_LOCCLP>
{
protected:
    void SetUp() override
    {
        WindowDbTest::SetUp();
        rows().person(1).name("DIRETOR");
        rows().person(2).name("BRUNO");
        execAll({"INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR) VALUES (1, 1, 1)",
                 "INSERT INTO TAB_MCO (MCO_ISN, MCO_DES, MCO_TIP) VALUES (1, 'JORNAL', 1)",
                 "INSERT INTO TAB_MCO (MCO_ISN, MCO_DES, MCO_TIP) VALUES (2, 'RADIO', 0)"});
        gPesIsnUsuario = 1;
        // The one visitor with every optional column filled. The phone keeps a leading zero, which
        // the grid drops and the picker keeps, and the area of 100 and value of 1500 feed the
        // range checks.
        visitor(1, "ANA SOUZA", QDate(2026, 3, 1), 1, 1, 3,
                {{"CLP_NUM_CPF", "28374651946"}, {"CLP_NUM_FON", "01133334444"}, {"CLP_DES_END", "RUA A, 1"},
                 {"CLP_QTD_ARE", 100}, {"CLP_VAL", Currency::fromUnits(1500)}, {"CLP_NUM_IDEN", "123"},
                 {"CLP_NOM_OEM", "SSP"}});
        visitor(2, "BRUNO LIMA", QDate(2026, 3, 10), 2, 2, 4);
        // Has an area but no value, for the case where a range of rents cannot be offered. ANA is
        // also part of this name, so a search for ANA must match inside it.
        visitor(3, "CARLA ANA", QDate(2026, 3, 20), 1, 2, 3, {{"CLP_QTD_ARE", 50}});
    }

    // Puts one visitor straight into the table, bypassing the record window and its checks.
    // Columns not given in others are left out of the insert.
    void visitor(int isn, const char *name, QDate date, int attendant, int medium, int pretension,
                 std::initializer_list<std::pair<const char *, CellValue>> others = {})
    {
        RowBuilder row(QStringLiteral("TAB_CLP"));
        row.set("CLP_ISN", isn).set("CLP_NOM", name).set("CLP_DAT", date).set("PES_ISN", attendant)
            .set("MCO_ISN", medium).set("CLP_TIP_PRE", pretension);
        for (const auto &[column, value] : others)
            row.set(QLatin1String(column), value);
        // Nothing reaches the table until this call.
        row.insert();
    }

    void search() { window->BT_ATU->click(); }

    // Reads the names from the dataset, not from the grid, and sorts them, so the tests do not
    // depend on the order of the query. Expected lists must therefore be written in alphabetical
    // order. A search without rows gives an empty list.
    QStringList names() const
    {
        QStringList out;
        for (int r = 0; r < window->QR_LOC.recordCount(); ++r)
            out << window->QR_LOC.rowText(r, window->QR_LOC.fields().indexOf(QStringLiteral("CLP_NOM")));
        out.sort();
        return out;
    }

    // The cases share one window, so a criterion left over from the case before would narrow the
    // next one. Index 0 of the medium is the entry for all of them, and 0 stands for no attendant
    // and no intention.
    void clearCriteria()
    {
        window->ED_NOM->clear();
        window->DefineCorretor(0, QString());
        window->cbbTipoPropaganda->setCurrentIndex(0);
        window->medDataIni->setText(QString());
        window->medDataFim->setText(QString());
        window->medCPF->setText(QString());
        window->DefinePretensao(0);
    }
};

TEST_F(VisitorSearchDbTest, EachCriterionNarrowsTheVisitorsFound)
{
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Consulta de Visitantes"));
    EXPECT_EQ(window->cbbTipoPropaganda->itemText(0), QStringLiteral("< Todos >"));
    struct Case { const char *label; std::function<void()> set; QStringList found; };
    // Both dates are inclusive: 10/03/2026 finds BRUNO LIMA as first date and as last. The CPF is
    // typed with punctuation but stored as digits. The typed quote must be searched for as plain
    // text; pasted into the SQL it would match everybody. Intentions 1 and 2 on screen find the
    // stored codes 3 and 4.
    const Case cases[] = {
        {"all", [] {}, {"ANA SOUZA", "BRUNO LIMA", "CARLA ANA"}},
        {"name part", [this] { window->ED_NOM->setText(QStringLiteral("ANA")); }, {"ANA SOUZA", "CARLA ANA"}},
        {"quote typed", [this] { window->ED_NOM->setText(QStringLiteral("X' OR '1'='1")); }, {}},
        {"attendant", [this] { window->DefineCorretor(2, QStringLiteral("BRUNO")); }, {"BRUNO LIMA"}},
        {"medium", [this] { window->cbbTipoPropaganda->setCurrentIndex(window->cbbTipoPropaganda->findText("RADIO")); },
         {"BRUNO LIMA", "CARLA ANA"}},
        {"first date only", [this] { window->medDataIni->setText(QStringLiteral("10/03/2026")); },
         {"BRUNO LIMA", "CARLA ANA"}},
        {"second date only", [this] { window->medDataFim->setText(QStringLiteral("10/03/2026")); },
         {"ANA SOUZA", "BRUNO LIMA"}},
        {"both dates",
         [this] {
             // Starting on the 2nd leaves out ANA SOUZA, registered on the 1st, while the last day
             // still includes CARLA ANA.
             window->medDataIni->setText(QStringLiteral("02/03/2026"));
             window->medDataFim->setText(QStringLiteral("20/03/2026"));
         },
         {"BRUNO LIMA", "CARLA ANA"}},
        {"cpf", [this] { window->medCPF->setText(QStringLiteral("283.746.519-46")); }, {"ANA SOUZA"}},
        {"Alugar", [this] { window->DefinePretensao(1); }, {"ANA SOUZA", "CARLA ANA"}},
        {"Administrar", [this] { window->DefinePretensao(2); }, {"BRUNO LIMA"}},
    };
    for (const Case &c : cases) {
        clearCriteria();
        c.set();
        search();
        EXPECT_EQ(names(), c.found) << c.label;
        // The counter is padded to six digits: 3 visitors show as 000003 and none as 000000.
        EXPECT_EQ(window->stxNumRegistros->text(), QStringLiteral("%1").arg(c.found.size(), 6, 10, QLatin1Char('0')))
            << c.label;
        // Printing, editing and deleting need a row, so the buttons follow each search and go off
        // again when it finds nothing.
        EXPECT_EQ(window->BT_IMP->isEnabled(), !c.found.isEmpty()) << c.label;
        EXPECT_EQ(window->BT_EDT->isEnabled(), !c.found.isEmpty()) << c.label;
        EXPECT_EQ(window->BT_EXC->isEnabled(), !c.found.isEmpty()) << c.label;
        EXPECT_TRUE(window->PN_BOT->isHidden()) << c.label;   // a browser, not a picker
    }
}

// Checks the shares of the columns at a fixed window size: the name takes the spare width while
// the date keeps enough for its own text.
TEST_F(VisitorSearchDbTest, TheNameTakesTheGridsRoomOnOneLine)
{
    open();
    window->resize(720, 460);
    search();
    // The layout has to settle before the section sizes mean anything.
    QApplication::processEvents();
    auto *cabecalho = window->GD_LOC->horizontalHeader();
    const int nome = window->DS_LOC->columnOf(QStringLiteral("CLP_NOM"));
    const int data = window->DS_LOC->columnOf(QStringLiteral("CLP_DAT"));
    // A field without a column would give a negative index, so the test stops before measuring
    // with it.
    ASSERT_GE(nome, 0);
    ASSERT_GE(data, 0);
    EXPECT_FALSE(window->GD_LOC->wordWrap());
    EXPECT_GT(cabecalho->sectionSize(nome), cabecalho->sectionSize(data));
    const QFontMetrics fm(window->GD_LOC->font());
    // The date column must have room for a date with its time, measured with nines in every digit
    // position.
    EXPECT_GE(cabecalho->sectionSize(data), fm.horizontalAdvance(QStringLiteral("99/99/9999 99:99:99")));
}

TEST_F(VisitorSearchDbTest, ThePickerSendsEachVisitorOnceWithHisStoredTexts)
{
    // Built by hand because ModoSelecao has to be set before the window is shown and activated.
    window = new TFR_LOCCLP;
    window->ModoSelecao = true;
    window->show();
    window->FormActivate();
    window->ED_NOM->setText(QStringLiteral("ZZZ"));
    search();
    EXPECT_TRUE(window->PN_BOT->isHidden());   // no rows: nothing to pick
    window->ED_NOM->setText(QStringLiteral("SOUZA"));
    search();
    ASSERT_FALSE(window->PN_BOT->isHidden());
    // The grid: name, phone (without its leading zero), registration date.
    const QAbstractItemModel *grid = window->GD_LOC->model();
    ASSERT_EQ(grid->columnCount(), 3);
    EXPECT_EQ(grid->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Fone"));
    EXPECT_EQ(grid->index(0, 0).data().toString(), QStringLiteral("ANA SOUZA"));
    // The stored 01133334444 loses its leading zero and gets a hyphen before the last four digits.
    EXPECT_EQ(grid->index(0, 1).data().toString(), QStringLiteral("113333-4444"));
    EXPECT_EQ(grid->index(0, 2).data().toString(), QStringLiteral("01/03/2026"));
    EXPECT_TRUE(window->BT_ENV->isEnabled());
    EXPECT_TRUE(window->BT_OK->isEnabled());
    window->BT_ENV->click();
    // The second click finds the visitor already sent: the user is told and the list stays at one
    // entry.
    window->BT_ENV->click();
    EXPECT_EQ(recorder->last().text, QStringLiteral("Visitante já enviada !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
    ASSERT_EQ(window->ListaEnviados().size(), 1u);
    // What is sent comes from the row and not from the grid, so the phone still has its leading
    // zero and no hyphen.
    const TRegClp *v = window->UltimoEnviado();
    EXPECT_EQ(v->ClpIsn, 1);
    EXPECT_EQ(v->Nome, QStringLiteral("ANA SOUZA"));
    EXPECT_EQ(v->Cpf, QStringLiteral("28374651946"));
    EXPECT_EQ(v->Fone, QStringLiteral("01133334444"));
    EXPECT_EQ(v->Endereco, QStringLiteral("RUA A, 1"));
    EXPECT_EQ(v->Identidade, QStringLiteral("123"));
    EXPECT_EQ(v->OrgaoEmissor, QStringLiteral("SSP"));
}

// The same row is tried twice, first with No and then with Yes, so the first answer is seen to
// leave all three visitors in place.
TEST_F(VisitorSearchDbTest, DeletingAsksAndRemovesOnlyOnYes)
{
    open();
    window->ED_NOM->setText(QStringLiteral("BRUNO"));
    search();
    // Assigning replaces the queue, so no answer from an earlier step is left to be used by
    // mistake.
    recorder->answers = {ui::Answer::No};
    window->BT_EXC->click();
    EXPECT_EQ(recorder->last().text, QStringLiteral("Confirma exclusão para o visitante 'BRUNO LIMA' ?"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Consulta de Visitantes"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CLP")), QStringLiteral("3"));
    recorder->answers = {ui::Answer::Yes};
    window->BT_EXC->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CLP")), QStringLiteral("2"));
    // No search is made after the deletion: the window has to refresh its own list.
    EXPECT_TRUE(names().isEmpty());
}

// Looks at the laid-out pages as data, without a printer. The dates are filled in because the
// report prints the criteria in its heading.
TEST_F(VisitorSearchDbTest, TheListReportHasItsTitleColumnsPagesAndTotal)
{
    open();
    window->medDataIni->setText(QStringLiteral("01/03/2026"));
    window->medDataFim->setText(QStringLiteral("31/03/2026"));
    search();
    std::unique_ptr<TRe_LocClp> rel = window->MontaRelatorio();
    const report::PageModel model = rel->RR_REL.layout();
    // The page is taken by reference just below, so there must be one.
    ASSERT_EQ(model.pages.size(), 1);
    const report::Page &page = model.pages.front();
    for (const char *text : {"Relatório de Visitantes", "Impresso em:", "Nome", "Fone", "Endereço", "Tipo de Propaganda:",
                             "< Todos >", "Cadastrado entre:", "01/03/2026 a 31/03/2026", "TOTAL DE REGISTROS:",
                             "000003", "Página 1", "ANA SOUZA", "113333-4444", "RUA A, 1"})
        EXPECT_NE(page.find(QString::fromUtf8(text)), nullptr) << text;
    // Three visitors with name, phone and address give 3 x 3 = 9 items; an empty phone or address
    // still has its item.
    EXPECT_EQ(page.itemsOf(report::BandType::Detail).size(), 9);

    // Enough visitors for several pages: every page numbered, the total once at the end.
    for (int i = 10; i < 90; ++i)
        visitor(i, "VISITANTE", QDate(2026, 3, 15), 1, 1, 3);
    // The loop added 80 visitors (10 to 89) dated inside the range, so with the first three the
    // search finds 83. The report has to be built again from the new result.
    search();
    rel = window->MontaRelatorio();
    const report::PageModel many = rel->RR_REL.layout();
    ASSERT_GT(many.pages.size(), 1);
    for (int p = 0; p < many.pages.size(); ++p) {
        EXPECT_NE(many.pages[p].find(QStringLiteral("Página %1").arg(p + 1)), nullptr) << p;
        EXPECT_NE(many.pages[p].find(QStringLiteral("Relatório de Visitantes")), nullptr) << p;
        // Compares two truths: the total must be present on the last page and absent from the
        // others.
        EXPECT_EQ(many.pages[p].find(QStringLiteral("TOTAL DE REGISTROS:")) != nullptr, p == many.pages.size() - 1) << p;
    }
    EXPECT_NE(many.pages.back().find(QStringLiteral("000083")), nullptr);
}

// The visitor window knows nothing of the property search but a registered function. The test
// registers its own to collect the requests, then takes it away to see what the user is told.
TEST_F(VisitorSearchDbTest, ThePropertySearchGetsTheVisitorsRangesOrTheUserIsToldItIsMissing)
{
    open();
    search();
    std::vector<PedidoConsultaImoveis> pedidos;
    // Holds a reference to the local vector, so it must be unregistered before the test ends.
    fgRegistraConsultaImoveis([&](const PedidoConsultaImoveis &p) { pedidos.push_back(p); });
    // The menu works on the current row, so the dataset is moved to the wanted visitor before each
    // trigger.
    ASSERT_TRUE(window->QR_LOC.locate(QStringLiteral("CLP_ISN"), 1));
    window->pmnuConsultaImoveis->trigger();
    ASSERT_TRUE(window->QR_LOC.locate(QStringLiteral("CLP_ISN"), 3));
    window->pmnuConsultaImoveis->trigger();
    // An empty function unregisters the test's own, which also prepares the last step.
    fgRegistraConsultaImoveis({});
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(pedidos[0].restricao, QStringLiteral(" IMO.IMO_TIP_SUS = 0"));
    EXPECT_EQ(pedidos[0].titulo, QStringLiteral("Baseados na preferência do visitante"));
    EXPECT_FALSE(pedidos[0].suspensoHabilitado);
    // The lower end is 80% of what the visitor stated and the upper end is the stated value: 100
    // gives 80,00 to 100,00, and 1500 gives 1.200,00 to 1.500,00.
    EXPECT_EQ(pedidos[0].areaInicial, QStringLiteral("80,00"));
    EXPECT_EQ(pedidos[0].areaFinal, QStringLiteral("100,00"));
    EXPECT_EQ(pedidos[0].aluguelInicial, QStringLiteral("1.200,00"));
    EXPECT_EQ(pedidos[0].aluguelFinal, QStringLiteral("1.500,00"));
    EXPECT_TRUE(pedidos[0].disponivelAluguel);
    // Without a rent: the area only.
    EXPECT_EQ(pedidos[1].areaInicial, QStringLiteral("40,00"));
    // A missing value leaves the rent unset instead of sending 0, which would be a limit of its
    // own.
    EXPECT_FALSE(pedidos[1].aluguelInicial.has_value());
    EXPECT_FALSE(pedidos[1].disponivelAluguel);

    // With nothing registered the request has nowhere to go, and the user gets a message instead
    // of silence.
    window->pmnuConsultaImoveis->trigger();
    EXPECT_EQ(recorder->last().text, QStringLiteral("O módulo de Consulta de Imóveis não está disponível neste programa."));
}

// The lower rent keeps four decimals: 80% of 999.99 is 799.992, which is 7999920 in raw units.
// Rounded to cents it would be 799.99, or 7999900.
TEST(VisitorPreferenceTest, TheRangesTakeTwentyPercentOffInCurrencyPrecision)
{
    const FaixasPreferencia f = fgFaixasPreferenciaVisitante(75, Currency::fromCents(99999));
    EXPECT_DOUBLE_EQ(f.areaInicial, 60.0);
    EXPECT_DOUBLE_EQ(f.areaFinal, 75.0);
    EXPECT_EQ(f.aluguelInicial, Currency::fromRaw(7999920));
    EXPECT_EQ(f.aluguelFinal, Currency::fromCents(99999));
}

} // namespace

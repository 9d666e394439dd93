// The contract wizard's pages: what each loader shows of the stored contract, and what each
// saver stores of the page, all or nothing.

#include "support/builders.h"
#include "support/lookup_db_test.h"

#include "contracts/wizard/contract_wizard.h"
#include "contracts/wizard/wizard_loaders.h"
#include "contracts/wizard/wizard_savers.h"
#include "core/services/parameters.h"
#include "core/services/session.h"
#include "platform/db/dataset.h"
#include "platform/ui/radio_group.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <memory>
#include <stdexcept>

namespace {

// Drives the wizard window against a test database and compares what its pages show with what the
// tables hold. A test seeds rows, opens the wizard on a contract and page with abre, then reads
// the widgets or edits them and the in-memory lists, calls GravaPagina and queries the tables
// again. Rows that a page should show must be seeded before abre, because the page is loaded
// there. Messages the wizard raises land in recorder, which also supplies the answers to its
// questions. Settings live in process-wide globals, so SetUp puts the ones it lists back to a
// known value before each test.
class WizardPagesDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes up first; the assignments after it undo what an earlier test in
        // the same process may have left in the globals.
        LookupDbTest::SetUp();
        gGeraNumeroAutomatico = false;
        gMascaraCodigoCon.clear();
        gNumeroAtualCon = 0;
        gTrataAluguelTemporada = false;
        gFimContratoPelasParcelas = false;
        gPr3TipObrConReaj = false;
        gPesIsnUsuario = 0;
        gSelecionandoAtividade = false;
        gAposPrimeiraGravacaoPagina = nullptr;
    }
    void TearDown() override
    {
        // The hook is cleared here as well as in SetUp, so a test that ends early on a failed
        // assertion cannot leave a throwing save behind.
        gAposPrimeiraGravacaoPagina = nullptr;
        // The wizard goes before the base fixture is torn down, because it owns records and works
        // on data sets of the test database.
        wizard.reset();
        LookupDbTest::TearDown();
    }

    // The wizard on a stored contract, at a page, loaded.
    TFRASSCONLV &abre(int conIsn, int pagina)
    {
        // The new window is built before the assignment destroys the old one. Loops that call
        // wizard.reset() at the end of a pass avoid having two windows alive for that moment.
        // References returned by an earlier call dangle after either step.
        wizard = std::make_unique<TFRASSCONLV>();
        wizard->IsnContrato = conIsn;
        // The page is chosen before the wizard starts, and CarregaPagina takes no argument: it
        // loads whatever page is active. AbertoDireto is not touched here, so tests that need it
        // set repeat these steps by hand.
        wizard->AtivaPagina(pagina);
        wizard->IniciaAssistente(1);
        wizard->CarregaPagina();
        return *wizard;
    }

    // A rent contract in preparation (purpose 2) with tenant 7 as titular, tenant 8, the
    // property 20 worth 2.500,00, referred by person 9.
    void contrato(int conIsn, int tipo = 3, int status = 0)
    {
        // The keys are fixed, so a test that calls this once per case empties the tables between
        // passes. Tests rely on the details: person 7 is the only titular, and person 9 is the
        // referrer that a refused save must leave in place.
        rows().person(7).name(QStringLiteral("ANA")).cpf(QStringLiteral("12345678909"));
        rows().person(8).name(QStringLiteral("BRUNO")).cpf(QStringLiteral("98765432100"));
        rows().person(9).name(QStringLiteral("INDICADOR"));
        // The property carries the contract's key itself, besides the unit row that links the two.
        // Removing a property has to undo both, which the page 2 tests check.
        rows().property(20).street(QStringLiteral("RUA A")).contract(conIsn);
        rows().contract(conIsn).name(QStringLiteral("000123")).status(status).proposalDate(QDate(2026, 1, 5))
            .set(QStringLiteral("TCN_ISN"), tipo).set(QStringLiteral("FIN_ISN"), 2).set(QStringLiteral("PES_ISN_IND"), 9)
            .set(QStringLiteral("CON_TIP_FIA"), 1).tenant(7, true).tenant(8, false).unit(20, Currency::fromUnits(2500));
    }

    // Returns one column of the top-level items in display order, so comparing the result checks
    // the sorting and the number of rows as well as the texts.
    static QStringList textos(QTreeWidget *lista, int coluna)
    {
        QStringList r;
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            r << lista->topLevelItem(i)->text(coluna);
        return r;
    }

    // Gives the record behind a row, or null when the item holds no record of this type. The
    // pointer is borrowed from the list: it must not be deleted, and it is no longer valid once
    // the list is emptied or reloaded.
    static TRegPesEx *cliente(QTreeWidget *lista, int linha)
    {
        return dynamic_cast<TRegPesEx *>(fgObjetoItem(lista->topLevelItem(linha)));
    }

    // Owns the window under test; abre and the tests that build it by hand fill it, and reset ends
    // it before the tables are cleared for another case.
    std::unique_ptr<TFRASSCONLV> wizard;
};

// ---------------------------------------------------------------------------------------
// Loaders.

TEST_F(WizardPagesDbTest, TheClientsPageListsTheOpenLinksTheReferrerAndTheMessages)
{
    contrato(10);
    exec(QStringLiteral("UPDATE TAB_CLC SET CLC_DAT_REN = '2026-01-02 00:00:00' WHERE PES_ISN = 8"));   // renegotiated: not listed
    rows().person(11).name(QStringLiteral("EMPRESA")).cnpj(QStringLiteral("11222333000181"));
    exec(QStringLiteral("INSERT INTO TAB_CLC (CLC_ISN, CON_ISN, PES_ISN, CLC_TIP_TIT, CLC_TIP_ATV) VALUES (50, 10, 11, 0, 0)"));
    // The links are inserted with the sequence reversed against the message keys: message 2 has
    // sequence 3 and message 1 has sequence 1. The list must therefore sort by sequence, and it
    // shows the stored numbers, 01 and 03, without closing the gap.
    execAll({"INSERT INTO TAB_MSG (MSG_ISN, MSG_DES) VALUES (1, 'PAGUE EM DIA'), (2, 'MULTA APÓS O VENCIMENTO')",
             "INSERT INTO TAB_MSC (MSC_ISN, CON_ISN, MSG_ISN, MSC_NUM_SEQ) VALUES (1, 10, 2, 3), (2, 10, 1, 1)"});
    TFRASSCONLV &w = abre(10, 1);
    EXPECT_EQ(textos(w.lsvClientes, 1), (QStringList{"ANA", "EMPRESA"}));
    EXPECT_EQ(textos(w.lsvClientes, 0), (QStringList{"Sim", "Não"}));
    // The same column formats both kinds of document: the 11 digits of ANA get the CPF mask and
    // the 14 digits of EMPRESA the CNPJ mask.
    EXPECT_EQ(textos(w.lsvClientes, 2), (QStringList{"123.456.789-09", "11.222.333/0001-81"}));
    EXPECT_EQ(w.lsvClientes->topLevelItem(0)->checkState(0), Qt::Checked);
    ASSERT_NE(cliente(w.lsvClientes, 0), nullptr);
    EXPECT_EQ(cliente(w.lsvClientes, 0)->IsnPessoa, 7);
    EXPECT_EQ(cliente(w.lsvClientes, 0)->Titular, 1);
    EXPECT_EQ(w.edIndicador->text(), QStringLiteral("INDICADOR"));
    // The key of the referrer travels in the dynamic property Tag, and the text is only its
    // display. The saver tests change the Tag alone to change the referrer.
    EXPECT_EQ(w.edIndicador->property("Tag").toInt(), 9);
    EXPECT_EQ(textos(w.LsvMsgCon, 0), (QStringList{"PAGUE EM DIA", "MULTA APÓS O VENCIMENTO"}));
    EXPECT_EQ(textos(w.LsvMsgCon, 1), (QStringList{"01", "03"}));
    EXPECT_TRUE(w.btPesqCliente->isEnabled());

    // Loaded again: the same items, the old records freed.
    w.CarregaPagina();
    // Two rows and not four: the loader empties the list before filling it.
    EXPECT_EQ(w.lsvClientes->topLevelItemCount(), 2);
}

TEST_F(WizardPagesDbTest, PurposeOneLeavesTheActivityEmpty)
{
    // Both cases store the same activity row and differ only in FIN_ISN, so the empty name comes
    // from the purpose and not from missing data. With purpose 1 the key is also -1, the value for
    // no activity, instead of 4.
    const struct { int finalidade; const char *atividade; } casos[] = {{1, ""}, {2, "PADARIA"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.finalidade);
        exec(QStringLiteral("DELETE FROM TAB_ATU"));
        exec(QStringLiteral("DELETE FROM TAB_ATC"));
        exec(QStringLiteral("DELETE FROM TAB_UNC"));
        exec(QStringLiteral("DELETE FROM TAB_CON"));
        exec(QStringLiteral("DELETE FROM TAB_IMO"));
        rows().property(30).street(QStringLiteral("RUA B"));
        rows().contract(11).status(0).set(QStringLiteral("FIN_ISN"), c.finalidade).unit(30, Currency::fromUnits(900));
        // The unit's key is assigned by the builder, so it is read back from TAB_UNC. This yields
        // one activity only because the table was emptied and holds a single unit.
        execAll({"INSERT INTO TAB_ATC (ATC_ISN, ATC_NOM) VALUES (4, 'PADARIA')",
                 "INSERT INTO TAB_ATU (ATU_ISN, ATC_ISN, UNC_ISN, ATU_TIP_PRIN) SELECT 6, 4, UNC_ISN, 1 FROM TAB_UNC"});
        TFRASSCONLV &w = abre(11, 2);
        ASSERT_EQ(w.Imoveis.size(), 1u);
        EXPECT_EQ(w.Imoveis[0].NomeAtividade, QString::fromUtf8(c.atividade));
        EXPECT_EQ(w.Imoveis[0].Atividade, c.finalidade == 1 ? -1 : 4);
        EXPECT_EQ(w.lsvImoveis->topLevelItem(0)->text(1), QStringLiteral("N"));
        EXPECT_EQ(w.stxValorTotalImo->text(), QStringLiteral("R$ 900,00"));
        wizard.reset();
    }
}

TEST_F(WizardPagesDbTest, TheFinancialPageShowsTheGrace)
{
    // Two nullable columns decide among three choices. Both null means no grace; 0 and 5 mean a
    // number of days, so a day of 0 does not count as a day; 10 and null mean up to that day. Only
    // the field of the marked choice can be edited.
    const struct { const char *dia; const char *dias; const char *marcado; bool editaDia; bool editaDias; } casos[] = {
        {"NULL", "NULL", "rdbSemCarencia", false, false},
        {"0", "5", "rdbDias", false, true},
        {"10", "NULL", "rdbAteDia", true, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.marcado);
        exec(QStringLiteral("DELETE FROM TAB_CON"));
        rows().contract(28).status(0);
        // No WHERE is needed: the table was just emptied and holds contract 28 alone.
        exec(QStringLiteral("UPDATE TAB_CON SET CON_NUM_DIA_CAR = %1, CON_QTD_DIA_CAR = %2")
                 .arg(QLatin1String(c.dia), QLatin1String(c.dias)));
        TFRASSCONLV &w = abre(28, 7);
        auto *marcado = w.grbCarencia->findChild<QRadioButton *>(QLatin1String(c.marcado));
        ASSERT_NE(marcado, nullptr);
        EXPECT_TRUE(marcado->isChecked());
        EXPECT_EQ(w.dbedDiaCarencia->isEnabled(), c.editaDia);
        EXPECT_EQ(w.dbedDiasCarencia->isEnabled(), c.editaDias);
        wizard.reset();
    }
}

TEST_F(WizardPagesDbTest, AContractWithoutPlanGetsAPlanRowOfItsUnits)
{
    contrato(12);
    // Runs before unit 99 is inserted, so it gives the discount of 100 to property 20 only.
    exec(QStringLiteral("UPDATE TAB_UNC SET UNC_VAL_DES = 100"));
    rows().property(21).street(QStringLiteral("RUA C"));
    exec(QStringLiteral("INSERT INTO TAB_UNC (UNC_ISN, CON_ISN, IMO_ISN, UNC_VAL, UNC_VAL_DES) VALUES (99, 12, 21, 500, 20)"));
    TFRASSCONLV &w = abre(12, 8);
    DataSet &plano = w.DM->qryPlano;
    // The plan row exists only in the data set, waiting to be posted. Its amounts are sums over
    // the units: 2500 + 500 gives the 3000 value and 100 + 20 gives the 120 discount, while the
    // number of instalments starts at 0.
    ASSERT_EQ(plano.state(), DataSet::State::Insert);
    EXPECT_EQ(plano.value(QStringLiteral("PLC_QTD")).toInt(), 0);
    EXPECT_EQ(plano.value(QStringLiteral("PLC_VAL")).value<Currency>(), Currency::fromUnits(3000));
    EXPECT_EQ(plano.value(QStringLiteral("PLC_DSC")).value<Currency>(), Currency::fromUnits(120));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_PLC")), QStringLiteral("0"));   // not posted here
}

TEST_F(WizardPagesDbTest, TheSeasonalRentPlanCaptions)
{
    // The seasonal captions need both the setting and contract type 4. The other two cases each
    // drop one of the conditions and must fall back to the monthly captions and the hint.
    const struct { bool temporada; int tipo; const char *quantidade; const char *dia; bool dica; } casos[] = {
        {true, 4, "Qtd. Parcelas", "Intervalo entre parcelas:", false},
        {true, 3, "Qtde de meses do Contrato:", "Dia:", true},
        {false, 4, "Qtde de meses do Contrato:", "Dia:", true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.quantidade);
        exec(QStringLiteral("DELETE FROM TAB_CON"));
        gTrataAluguelTemporada = c.temporada;
        rows().contract(13).status(0).set(QStringLiteral("TCN_ISN"), c.tipo);
        TFRASSCONLV &w = abre(13, 8);
        EXPECT_EQ(w.lbQtdParcelas->text(), QString::fromUtf8(c.quantidade));
        EXPECT_EQ(w.lbDia->text(), QString::fromUtf8(c.dia));
        // isHidden tells whether the label was explicitly hidden. isVisible would be false for
        // every label here, since the window is never shown.
        EXPECT_EQ(!w.findChild<QLabel *>(QStringLiteral("lbDia31"))->isHidden(), c.dica);
        EXPECT_EQ(!w.lbPeriodoPlano->isHidden(), c.dica);
        wizard.reset();
    }
}

TEST_F(WizardPagesDbTest, ARenegotiationIssuesTheInstalmentsItsParentHasOpen)
{
    // The parent: 12 monthly rents on property 20, 5 paid and 7 open; a cancelled one and a
    // charge that do not count.
    rows().property(20).street(QStringLiteral("RUA A"));
    rows().contract(900).status(4).unit(20, Currency::fromUnits(1000));
    // Accounts 101 to 112 fall due month by month; settlement 2 marks the first 5 as paid and 0
    // leaves 12 - 5 = 7 open. That 7 is the number the plan must receive.
    for (int mes = 1; mes <= 12; ++mes)
        rows().account(100 + mes).receivable().entryType(2).contract(900).property(20).due(QDate(2025, mes, 10))
            .value(Currency::fromUnits(1000)).settlement(mes <= 5 ? 2 : 0);
    // Open but cancelled, so it must not count. Together with the entry of type 5 below, counting
    // these would give 9 instead of 7.
    rows().account(200).receivable().entryType(2).contract(900).property(20).due(QDate(2026, 1, 10))
        .cancelled(QDate(2025, 6, 1)).settlement(0);
    rows().account(201).receivable().entryType(5).contract(900).property(20).due(QDate(2026, 2, 10)).settlement(0);
    // CON_ISN_PAI ties this contract to 900, and both hold property 20, which is how the open
    // rents of the parent are found for it.
    rows().contract(901).status(0).proposalDate(QDate(2026, 1, 5)).set(QStringLiteral("CON_ISN_PAI"), 900)
        .unit(20, Currency::fromUnits(1100));
    const char *const plano = "INSERT INTO TAB_PLC (PLC_ISN, CON_ISN, PLC_QTD, PLC_VAL, PLC_VCT, PLC_DIA, PER_ISN) "
                              "VALUES (1, 901, 0, 1100, '2026-02-10 00:00:00', 10, 1)";
    exec(QString::fromLatin1(plano));
    TFRASSCONLV &w = abre(901, 8);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PLC_QTD FROM TAB_PLC WHERE CON_ISN = 901")), QStringLiteral("0"));   // not from page 7
    // Loading page 8 changes the stored plan only when this flag says the user came forward from
    // the financial page. The load inside abre left the quantity at 0; this second load writes 7
    // and refreshes the data set too.
    gVemParametrosFinanceiros = true;   // reached forward from the financial page
    w.CarregaPagina();
    EXPECT_TRUE(recorder->empty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT PLC_QTD FROM TAB_PLC WHERE CON_ISN = 901")), QStringLiteral("7"));
    EXPECT_EQ(w.DM->qryPlano.value(QStringLiteral("PLC_QTD")).toInt(), 7);

    // A parent with nothing open is inconsistent.
    exec(QStringLiteral("UPDATE TAB_CCO SET CCO_TIP_QTD = 2"));
    // The first half stored 7 in the plan, so the row is put back with quantity 0. With all
    // accounts settled the wizard must report the inconsistency and leave that 0 alone.
    exec(QStringLiteral("DELETE FROM TAB_PLC"));
    exec(QString::fromLatin1(plano));
    wizard.reset();
    abre(901, 8);
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Dados estão inconsistentes !!"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT PLC_QTD FROM TAB_PLC")), QStringLiteral("0"));
}

TEST_F(WizardPagesDbTest, AnActiveContractAtPageThreeAsksNothingAndShowsTheStoredAmounts)
{
    // Status 2 makes the contract one that is shown and not edited, which is why opening it
    // directly at this page raises no question.
    contrato(14, 3, 2);
    rows().property(22).street(QStringLiteral("RUA DO PORTO"));
    execAll({"INSERT INTO TAB_IMX (IMX_ISN, CON_ISN, IMO_ISN, IMX_VAL) VALUES (1, 14, 22, 350)",
             "INSERT INTO TAB_TPL (TPL_ISN, TPL_DES, TPL_TIP) VALUES (30, 'CONDOMINIO', 1)",
             "INSERT INTO TAB_CAL (CAL_ISN, CON_ISN, IMO_ISN, TPL_ISN, CAL_TIP, CAL_DES_TIT, CAL_DES_HIS, CAL_VAL, CAL_TIP_PRE, "
             "CAL_TIP_GAR) VALUES (1, 14, 22, 30, 2, 'COND.', 'Condomínio proporcional', 140, 1, 0)"});
    rows().keys(22).situation(5);
    // Built by hand because AbertoDireto has to be set before the wizard starts, and abre gives no
    // chance to do so.
    wizard = std::make_unique<TFRASSCONLV>();
    wizard->IsnContrato = 14;
    wizard->AbertoDireto = true;
    wizard->AtivaPagina(3);
    wizard->IniciaAssistente(1);
    wizard->CarregaPagina();
    TFRASSCONLV &w = *wizard;
    EXPECT_TRUE(recorder->empty());
    // Key situation 5 appears as choice 1. The saving test below goes the other way, storing
    // choice 2 as situation 6.
    EXPECT_EQ(w.rdgChaveFica->itemIndex(), 1);   // "No Local"
    ASSERT_EQ(w.ParcelasImoveis.size(), 1u);
    EXPECT_EQ(w.ParcelasImoveis[0].Parcela.IsnImovel, 22);
    EXPECT_EQ(w.lsbParcelasImoveis->topLevelItem(0)->text(1), QStringLiteral("350,00"));
    ASSERT_EQ(w.ContasImoveis.size(), 1u);
    // Column 2 shows the long description from CAL_DES_HIS, not the short title 'COND.' from
    // CAL_DES_TIT.
    EXPECT_EQ(w.lsvContasImoveis->topLevelItem(0)->text(2), QStringLiteral("Condomínio proporcional"));
    EXPECT_EQ(w.lsvContasImoveis->topLevelItem(0)->text(5), QStringLiteral("140,00"));
    EXPECT_EQ(w.lsbParcelasImoveis->header()->objectName(), QStringLiteral("hdrcParcelasImoveis"));
}

TEST_F(WizardPagesDbTest, ASaleContractsSummaryListsOnlyItsPlanRows)
{
    // The discount of 50 is stored on purpose: the summary must still show 0,00 in every row,
    // because a sale ignores it.
    rows().contract(15).sale().status(0).proposalDate(QDate(2026, 1, 5)).set(QStringLiteral("CON_TIP_CAL"), 1)
        .set(QStringLiteral("CON_VAL_DES"), Currency::fromUnits(50));
    // One plan row stands for three instalments. The first is due on 20/02/2026 and the period of
    // one month gives 20/03 and 20/04, each for the full 10.000,00 and not for a third of it.
    execAll({"INSERT INTO TAB_PER (PER_ISN, PER_NOM, PER_NUM) VALUES (1, 'MENSAL', 1)",
             "INSERT INTO TAB_PLC (PLC_ISN, CON_ISN, PLC_QTD, PLC_VAL, PLC_VCT, PLC_DIA, PLC_SIG, PLC_TIP_FIX, PER_ISN) "
             "VALUES (1, 15, 3, 10000, '2026-02-20 00:00:00', 20, 'PRC', 1, 1)"});
    TFRASSCONLV &w = abre(15, 10);
    ASSERT_EQ(w.lsbResumo->topLevelItemCount(), 3);
    EXPECT_EQ(textos(w.lsbResumo, 0), (QStringList{"01", "02", "03"}));
    EXPECT_EQ(textos(w.lsbResumo, 1), (QStringList{"20/02/2026", "20/03/2026", "20/04/2026"}));
    EXPECT_EQ(textos(w.lsbResumo, 2), (QStringList{"10.000,00", "10.000,00", "10.000,00"}));
    EXPECT_EQ(textos(w.lsbResumo, 3), (QStringList{"0,00", "0,00", "0,00"}));   // no discount on a sale
    EXPECT_EQ(textos(w.lsbResumo, 4), (QStringList{"Sim", "Sim", "Sim"}));
    for (const ItemParcela &p : w.Resumo)
        EXPECT_TRUE(p.Parcela.Gerada);
    EXPECT_FALSE(w.btGeraConta->isEnabled());
    // The three instalments are worked out in memory; showing them adds no row to the plan table.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_PLC")), QStringLiteral("1"));
}

TEST_F(WizardPagesDbTest, ADatabaseErrorInALoaderIsShownAndTheWizardGoesOn)
{
    contrato(16);
    {
        // The table is missing only while this object lives. The inner braces end its life, so the
        // reload after them finds the messages table again.
        const auto semMensagens = semTabela(QStringLiteral("TAB_MSC"));
        abre(16, 1);
        ASSERT_FALSE(recorder->empty());
        EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Erro "))) << recorder->last().text.toStdString();
        EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    }
    recorder->clear();
    // The same window is loaded again instead of a new one, which shows that the failed load left
    // it usable.
    wizard->CarregaPagina();
    EXPECT_TRUE(recorder->empty());
    EXPECT_EQ(wizard->lsvClientes->topLevelItemCount(), 2);
    // click() does nothing on a disabled button, so the button states are brought up to date
    // before stepping back from page 1 to page 0.
    wizard->AtualizaBotoes();
    wizard->BT_ANT->click();
    EXPECT_EQ(wizard->NB_ASS->currentIndex(), 0);
}

// ---------------------------------------------------------------------------------------
// Savers.

TEST_F(WizardPagesDbTest, PageOneNeedsExactlyOneTitularAndChangesNothingOtherwise)
{
    // Each case gives the number of titulars to set on the two loaded clients: 2 marks both and 0
    // marks neither. Any count other than one is refused with its own text.
    const struct { const char *oque; int titulares; const char *mensagem; } casos[] = {
        {"two", 2, "Só pode haver um titular do contrato!"},
        {"none", 0, "Deve haver um titular do contrato!"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.oque);
        contrato(17);
        // The link keys are part of the snapshot, so a save that deleted and reinserted the same
        // clients would also be noticed.
        const QString antes = rowsText(QStringLiteral("SELECT CLC_ISN, PES_ISN, CLC_TIP_TIT FROM TAB_CLC ORDER BY CLC_ISN"));
        TFRASSCONLV &w = abre(17, 1);
        cliente(w.lsvClientes, 0)->Titular = c.titulares >= 1 ? 1 : 0;
        cliente(w.lsvClientes, 1)->Titular = c.titulares >= 2 ? 1 : 0;
        // A valid change of referrer rides along with the invalid clients. The stored value must
        // stay 9, which shows that the page is refused as a whole.
        w.edIndicador->setProperty("Tag", 8);
        recorder->clear();
        EXPECT_FALSE(w.GravaPagina());
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_EQ(recorder->last().text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção"));
        EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
        EXPECT_EQ(rowsText(QStringLiteral("SELECT CLC_ISN, PES_ISN, CLC_TIP_TIT FROM TAB_CLC ORDER BY CLC_ISN")), antes);
        EXPECT_EQ(scalar(QStringLiteral("SELECT PES_ISN_IND FROM TAB_CON WHERE CON_ISN = 17")), QStringLiteral("9"));
        wizard.reset();
        // The next pass seeds the same keys again through contrato, so the tables it fills are
        // emptied first.
        execAll({"DELETE FROM TAB_CLC", "DELETE FROM TAB_CON", "DELETE FROM TAB_PES", "DELETE FROM TAB_UNC",
                 "DELETE FROM TAB_IMO"});
    }
}

TEST_F(WizardPagesDbTest, PageOneStoresClientsReferrerAndMessagesAndReloadsThem)
{
    contrato(18);
    exec(QStringLiteral("INSERT INTO TAB_MSG (MSG_ISN, MSG_DES) VALUES (1, 'PAGUE EM DIA'), (2, 'OBRIGADO')"));
    TFRASSCONLV &w = abre(18, 1);
    // BRUNO leaves, EMPRESA joins as titular, ANA stays as a plain client.
    rows().person(11).name(QStringLiteral("EMPRESA")).cnpj(QStringLiteral("11222333000181"));
    // Frees the loaded records and leaves the list empty; the records created next with new are
    // handed over to the list, which must not be followed by a delete here.
    fgLiberaObjetosListView(w.lsvClientes);
    fgIncluiClienteLista(w.lsvClientes, new TRegPesEx(0, 7, QStringLiteral("ANA"), QStringLiteral("123.456.789-09"), 0));
    fgIncluiClienteLista(w.lsvClientes, new TRegPesEx(0, 11, QStringLiteral("EMPRESA"), QString(), 1));
    // A Tag of 0 means no referrer and is stored as NULL, not as key 0.
    w.edIndicador->setProperty("Tag", 0);
    // Each entry is the message key, its text and its sequence, here in the opposite order of the
    // keys. The stored pairs must be 2,1 and then 1,2.
    w.Mensagens = {{2, QStringLiteral("OBRIGADO"), 1}, {1, QStringLiteral("PAGUE EM DIA"), 2}};
    recorder->clear();
    ASSERT_TRUE(w.GravaPagina());
    EXPECT_EQ(rowsText(QStringLiteral("SELECT PES_ISN, CLC_TIP_TIT FROM TAB_CLC WHERE CON_ISN = 18 ORDER BY PES_ISN")),
              QStringLiteral("7,0;11,1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CON WHERE CON_ISN = 18 AND PES_ISN_IND IS NULL")),
              QStringLiteral("1"));
    EXPECT_EQ(rowsText(QStringLiteral("SELECT MSG_ISN, MSC_NUM_SEQ FROM TAB_MSC WHERE CON_ISN = 18 ORDER BY MSC_NUM_SEQ")),
              QStringLiteral("2,1;1,2"));
    EXPECT_GT(cliente(w.lsvClientes, 1)->IsnVinculo, 0);   // stored: the next save updates it

    w.CarregaPagina();
    EXPECT_EQ(textos(w.lsvClientes, 1), (QStringList{"ANA", "EMPRESA"}));
    EXPECT_EQ(textos(w.lsvClientes, 0), (QStringList{"Não", "Sim"}));
    EXPECT_EQ(w.edIndicador->text(), QString());
    EXPECT_EQ(textos(w.LsvMsgCon, 0), (QStringList{"OBRIGADO", "PAGUE EM DIA"}));
    // The whole rows are compared, keys included: saving a freshly loaded page must update the
    // links in place and neither add nor renumber any.
    const QString antes = rowsText(QStringLiteral("SELECT * FROM TAB_CLC ORDER BY CLC_ISN"));
    ASSERT_TRUE(w.GravaPagina());
    EXPECT_EQ(rowsText(QStringLiteral("SELECT * FROM TAB_CLC ORDER BY CLC_ISN")), antes);
}

TEST_F(WizardPagesDbTest, TheNoCpfNumberGivesNoVisitorToTheCrmProcess)
{
    // In both cases the visitor of the CRM process has the same number as the tenant. Only the
    // all-nines number, which stands for a person without CPF, must not be taken as a match, so
    // the process stays without a contract.
    const struct { const char *cpf; const char *contrato; } casos[] = {
        {"12345678909", "19"},
        {"99999999999", "null"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.cpf);
        contrato(19);
        exec(QStringLiteral("UPDATE TAB_PES SET PES_NUM_CPF_CGC = '%1' WHERE PES_ISN = 7").arg(QLatin1String(c.cpf)));
        // With BRUNO gone, ANA is the only client whose number could match the visitor.
        exec(QStringLiteral("DELETE FROM TAB_CLC WHERE PES_ISN = 8"));
        exec(QStringLiteral("INSERT INTO TAB_CLP (CLP_ISN, CLP_NOM, CLP_NUM_CPF) VALUES (4, 'VISITANTE', '%1')")
                 .arg(QLatin1String(c.cpf)));
        exec(QStringLiteral("INSERT INTO TAB_CRM (CRM_ISN, CRM_TIP, CRM_STA, CRM_TIP_FASE, CLP_ISN, PES_ISN, PES_ISN_RESP) "
                            "VALUES (1, 2, 0, 11, 4, 1, 1)"));
        TFRASSCONLV &w = abre(19, 1);
        recorder->clear();
        EXPECT_TRUE(w.GravaPagina());   // without a process the offer is declined by default
        EXPECT_EQ(rowsText(QStringLiteral("SELECT CON_ISN FROM TAB_CRM WHERE CRM_ISN = 1")), QString::fromLatin1(c.contrato));
        // A message that waits for the user must not keep a transaction open, so each one has to
        // come before it starts or after it ends.
        for (const RecordedMessage &m : recorder->messages)
            EXPECT_FALSE(m.inTransaction) << m.text.toStdString();
        wizard.reset();
        execAll({"DELETE FROM TAB_CLC", "DELETE FROM TAB_CON", "DELETE FROM TAB_PES", "DELETE FROM TAB_UNC",
                 "DELETE FROM TAB_IMO", "DELETE FROM TAB_CLP", "DELETE FROM TAB_CRM"});
    }
}

TEST_F(WizardPagesDbTest, ARemovedPropertyLosesTheContractItsUnitAndItsActivities)
{
    contrato(20);
    // Property 21 still points to contract 20 and must be released. Property 22 has a unit here
    // too but already points to 77, so removing it may delete the unit but must not clear the
    // other contract's key.
    rows().property(21).street(QStringLiteral("RUA B")).contract(20);
    rows().property(22).street(QStringLiteral("RUA C")).contract(77);   // taken by another contract since
    execAll({"INSERT INTO TAB_UNC (UNC_ISN, CON_ISN, IMO_ISN, UNC_VAL) VALUES (61, 20, 21, 800), (62, 20, 22, 700)",
             "INSERT INTO TAB_ATC (ATC_ISN, ATC_NOM) VALUES (4, 'PADARIA')",
             "INSERT INTO TAB_ATU (ATU_ISN, ATC_ISN, UNC_ISN, ATU_TIP_PRIN) VALUES (1, 4, 61, 1), (2, 4, 62, 1)",
             "INSERT INTO TAB_PLC (PLC_ISN, CON_ISN, PLC_QTD, PLC_VAL) VALUES (1, 20, 12, 4000)"});
    TFRASSCONLV &w = abre(20, 2);
    ASSERT_EQ(w.Imoveis.size(), 3u);
    // Keeps only the first entry, property 20; 21 and 22 leave the page together.
    w.Imoveis.erase(w.Imoveis.begin() + 1, w.Imoveis.end());
    // The discount is stored on the contract by itself: the plan goes from 4000 to the full 2600,
    // not to 2600 - 100.
    w.Imoveis[0].Desconto = Currency::fromUnits(100);
    w.Imoveis[0].Valor = Currency::fromUnits(2600);
    w.Imoveis[0].Atividade = 4;
    w.Imoveis[0].NomeAtividade = QStringLiteral("PADARIA");
    ASSERT_TRUE(w.GravaPagina());
    EXPECT_EQ(rowsText(QStringLiteral("SELECT IMO_ISN, CON_ISN FROM TAB_IMO ORDER BY IMO_ISN")),
              QStringLiteral("20,20;21,null;22,77"));
    EXPECT_EQ(rowsText(QStringLiteral("SELECT IMO_ISN FROM TAB_UNC ORDER BY IMO_ISN")), QStringLiteral("20"));
    // Comparing with the single key in TAB_UNC checks two things at once: one activity is left,
    // and it hangs on the kept unit. Activities 1 and 2 belonged to the removed units.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT UNC_ISN FROM TAB_ATU ORDER BY ATU_ISN")),
              scalar(QStringLiteral("SELECT UNC_ISN FROM TAB_UNC")));   // only the kept unit's new activity
    EXPECT_EQ(scalar(QStringLiteral("SELECT CON_VAL_DES FROM TAB_CON WHERE CON_ISN = 20")).toDouble(), 100.0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PLC_VAL FROM TAB_PLC WHERE CON_ISN = 20")).toDouble(), 2600.0);

    // Reloaded: what was saved, and a second save adds nothing.
    w.CarregaPagina();
    ASSERT_EQ(w.Imoveis.size(), 1u);
    EXPECT_EQ(w.Imoveis[0].Valor, Currency::fromUnits(2600));
    EXPECT_EQ(w.Imoveis[0].NomeAtividade, QStringLiteral("PADARIA"));
    ASSERT_TRUE(w.GravaPagina());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_ATU")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_UNC")), QStringLiteral("1"));

    // No property at all is refused.
    w.Imoveis.clear();
    recorder->clear();
    EXPECT_FALSE(w.GravaPagina());
    EXPECT_EQ(recorder->last().text, QStringLiteral("É necessário escolher pelo menos um imóvel!"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_UNC")), QStringLiteral("1"));
}

TEST_F(WizardPagesDbTest, PageTwoSetsThePlanValueOfARentOnly)
{
    // The plan starts at 4000 and the property is raised to 3000. Types 3 and 4 take the new sum,
    // while type 2 keeps the amount its plan already had.
    const struct { int tipo; double plano; } casos[] = {{3, 3000.0}, {4, 3000.0}, {2, 4000.0}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo);
        contrato(21, c.tipo);
        exec(QStringLiteral("INSERT INTO TAB_PLC (PLC_ISN, CON_ISN, PLC_QTD, PLC_VAL) VALUES (1, 21, 12, 4000)"));
        TFRASSCONLV &w = abre(21, 2);
        w.Imoveis[0].Valor = Currency::fromUnits(3000);
        ASSERT_TRUE(w.GravaPagina());
        EXPECT_EQ(scalar(QStringLiteral("SELECT PLC_VAL FROM TAB_PLC")).toDouble(), c.plano);
        wizard.reset();
        execAll({"DELETE FROM TAB_CLC", "DELETE FROM TAB_CON", "DELETE FROM TAB_PES", "DELETE FROM TAB_UNC",
                 "DELETE FROM TAB_IMO", "DELETE FROM TAB_PLC"});
    }
}

TEST_F(WizardPagesDbTest, GuarantorsSavedTwiceAreOneRowEachAndADepositDropsThem)
{
    contrato(22);
    rows().person(12).name(QStringLiteral("FIADOR UM")).cpf(QStringLiteral("11144477735"));
    TFRASSCONLV &w = abre(22, 5);
    // Person 12 is added before person 8. After the reload the list keeps that order, so it
    // follows neither the person's key nor the name.
    fgIncluiFiadorLista(w.lsvFiadores, new TRegPesEx(0, 12, QStringLiteral("FIADOR UM"), QStringLiteral("11144477735"), 0), 0);
    fgIncluiFiadorLista(w.lsvFiadores, new TRegPesEx(0, 8, QStringLiteral("BRUNO"), QStringLiteral("98765432100"), 0), 0);
    ASSERT_TRUE(w.GravaPagina());
    // The second save runs without a reload, so it must recognise the guarantors the first one
    // stored; otherwise each would be counted twice.
    ASSERT_TRUE(w.GravaPagina());
    EXPECT_EQ(rowsText(QStringLiteral("SELECT PES_ISN, COUNT(*) FROM TAB_FIA WHERE CON_ISN = 22 GROUP BY PES_ISN ORDER BY PES_ISN")),
              QStringLiteral("8,1;12,1"));
    w.CarregaPagina();
    EXPECT_EQ(textos(w.lsvFiadores, 0), (QStringList{"FIADOR UM", "BRUNO"}));
    EXPECT_EQ(textos(w.lsvFiadores, 1), (QStringList{"111.444.777-35", "987.654.321-00"}));

    // The deposit: its kind and value are required, then the guarantors go.
    w.dbrgrTipoFianca->setItemIndex(4);
    recorder->clear();
    EXPECT_FALSE(w.GravaPagina());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Campo \"Tipo\" é obrigatório !!"));
    w.rdgTipoCaucao->setItemIndex(0);
    // Zero counts as not filled in. The kind is checked first, so this message can appear only
    // once the kind is chosen.
    w.medValorCaucao->setText(QStringLiteral("0,00"));
    EXPECT_FALSE(w.GravaPagina());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Campo \"Valor\" é obrigatório !!"));
    // The two refused saves must not have dropped the guarantors already; they go only with a
    // deposit that is complete.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_FIA")), QStringLiteral("2"));
    w.medValorCaucao->setText(QStringLiteral("1.500,00"));
    ASSERT_TRUE(w.GravaPagina());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_FIA")), QStringLiteral("0"));
    EXPECT_EQ(rowsText(QStringLiteral("SELECT CON_TIP_FIA, CON_TIP_CAU FROM TAB_CON WHERE CON_ISN = 22")), QStringLiteral("4,1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CON_VAL_CAU FROM TAB_CON WHERE CON_ISN = 22")).toDouble(), 1500.0);
    w.CarregaPagina();
    EXPECT_EQ(w.rdgTipoCaucao->itemIndex(), 0);
    // The field is filled from the number, so it comes back without the thousands dot and decimals
    // that were typed.
    EXPECT_EQ(w.medValorCaucao->text(), QStringLiteral("1500"));
}

TEST_F(WizardPagesDbTest, ChargesAreStoredWithWhoPaysAndReloaded)
{
    contrato(23);
    // Only charge 30 is free to assign. 31 already has a row for this contract and goes to the
    // other list, 32 has another TPL_TIP, and 33 has TPL_TIP_PODE_LANC 0.
    execAll({"INSERT INTO TAB_TPL (TPL_ISN, TPL_DES, TPL_TIP, TPL_TIP_PODE_LANC) VALUES (30, 'CONDOMINIO', 1, 1), "
             "(31, 'IPTU', 1, 1), (32, 'MULTA', 2, 1), (33, 'LUZ', 1, 0)",
             "INSERT INTO TAB_RPE (RPE_ISN, CON_ISN, TPL_ISN, RPE_TIP_RES, RPE_TIP_CRI, RPE_TIP_ANT) VALUES (5, 23, 31, 1, 1, 0)"});
    TFRASSCONLV &w = abre(23, 6);
    EXPECT_EQ(textos(w.lsvEncargos, 0), QStringList{"CONDOMINIO"});
    EXPECT_EQ(textos(w.lsvRespEncargos, 1), QStringList{"Proprietário"});
    EXPECT_EQ(textos(w.lsvRespEncargos, 2), QStringList{"Sim"});
    // CONDOMINIO to the client, in advance; IPTU stays.
    auto *condominio = dynamic_cast<TRegEnc *>(fgObjetoItem(w.lsvEncargos->topLevelItem(0)));
    ASSERT_NE(condominio, nullptr);
    // Only the list item is deleted; its record lives on and moves to the other list. Taking the
    // item out first keeps one record from hanging in both lists.
    delete w.lsvEncargos->takeTopLevelItem(0);
    condominio->ResponsavelCliente = true;
    condominio->Antecipado = true;
    fgIncluiEncargoAtribuido(w.lsvRespEncargos, condominio);
    ASSERT_TRUE(w.GravaPagina());
    // For charge 30 the row reads client (2), not critical (0), in advance (1). Charge 31 keeps
    // owner (1) and critical (1) because it was not touched.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT TPL_ISN, RPE_TIP_RES, RPE_TIP_CRI, RPE_TIP_ANT FROM TAB_RPE ORDER BY TPL_ISN")),
              QStringLiteral("30,2,0,1;31,1,1,0"));
    ASSERT_TRUE(w.GravaPagina());   // the new row has its key now: updated, not inserted again
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_RPE")), QStringLiteral("2"));
    w.CarregaPagina();
    EXPECT_EQ(w.lsvEncargos->topLevelItemCount(), 0);
    EXPECT_EQ(textos(w.lsvRespEncargos, 0), (QStringList{"CONDOMINIO", "IPTU"}));
    EXPECT_EQ(textos(w.lsvRespEncargos, 1), (QStringList{"Cliente", "Proprietário"}));
}

TEST_F(WizardPagesDbTest, ExcludedPropertiesAndDifferencesAreStoredWithoutZeroDifferences)
{
    contrato(24);
    rows().property(22).street(QStringLiteral("RUA DO PORTO"));
    rows().keys(22).situation(1);
    execAll({"INSERT INTO TAB_IMX (IMX_ISN, CON_ISN, IMO_ISN, IMX_VAL) VALUES (1, 24, 22, 100)",
             "INSERT INTO TAB_TPL (TPL_ISN, TPL_DES, TPL_TIP) VALUES (21, 'DIF. NEGOCIACAO', 1), (30, 'CONDOMINIO', 1)",
             "INSERT INTO TAB_CAL (CAL_ISN, CON_ISN, IMO_ISN, TPL_ISN, CAL_TIP, CAL_VAL, CAL_TIP_PRE, CAL_TIP_GAR) "
             "VALUES (1, 24, 22, 21, 2, 75, 1, 0), (2, 24, 22, 30, 2, 10, 0, 0)"});
    gPesIsnUsuario = 0;
    TFRASSCONLV &w = abre(24, 3);
    ASSERT_EQ(w.ParcelasImoveis.size(), 1u);
    // The vectors hold the page's data and the saver stores from them, so the tests edit them
    // without going through the list widgets.
    w.ParcelasImoveis[0].Parcela.Valor = Currency::fromUnits(350);
    w.ContasImoveis[0].Conta->ValorOriginal = Currency::fromUnits(140);
    w.rdgChaveFica->setItemIndex(2);
    ASSERT_TRUE(w.GravaPagina());
    EXPECT_EQ(rowsText(QStringLiteral("SELECT IMO_ISN, CTA_ISN FROM TAB_IMX")), QStringLiteral("22,null"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT IMX_VAL FROM TAB_IMX")).toDouble(), 350.0);
    // Choice 2 becomes situation 6, stored both on the keys of the property and as the destination
    // on the contract.
    EXPECT_EQ(scalar(QStringLiteral("SELECT STC_ISN FROM TAB_CHV WHERE IMO_ISN = 22")), QStringLiteral("6"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CON_TIP_DEST_CHV FROM TAB_CON WHERE CON_ISN = 24")), QStringLiteral("6"));
    // The prepared mark CAL_TIP_PRE of each row must survive the save: 1 on the difference and 0
    // on the charge, as seeded.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT TPL_ISN, CAL_TIP_PRE FROM TAB_CAL ORDER BY TPL_ISN")), QStringLiteral("21,1;30,0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CAL_VAL FROM TAB_CAL WHERE TPL_ISN = 30")).toDouble(), 140.0);
    // Loaded again (as after a dialog): the stored amounts, not a new computation.
    w.CarregaPagina();
    EXPECT_TRUE(recorder->empty());
    EXPECT_EQ(w.rdgChaveFica->itemIndex(), 2);
    ASSERT_EQ(w.lsbParcelasImoveis->topLevelItemCount(), 1);
    EXPECT_EQ(w.lsbParcelasImoveis->topLevelItem(0)->text(1), QStringLiteral("350,00"));
    w.CarregaPagina();
    ASSERT_EQ(w.lsvContasImoveis->topLevelItemCount(), 1);
    EXPECT_EQ(w.lsvContasImoveis->topLevelItem(0)->text(5), QStringLiteral("140,00"));

    // Page 4: the stored difference, one more of 0 that is not stored.
    w.AtivaPagina(4);
    w.CarregaPagina();
    ASSERT_EQ(w.DifNegociacoes.size(), 1u);
    EXPECT_EQ(w.lsvDifNegociacoes->topLevelItem(0)->text(1), QStringLiteral("75,00"));
    // Its amount is left at the default of zero. The record is moved into the vector, which owns
    // it from then on.
    auto zero = std::make_unique<clRegConta>();
    zero->IsnTipoLancamento = kTipoLancamentoDiferencaNegociacao;
    zero->IsnImovel = 22;
    w.DifNegociacoes.push_back({QStringLiteral("RUA DO PORTO"), std::move(zero)});
    // Indexed again after push_back, since growing the vector may move its entries. The stored row
    // must go from 75 to 80 in place.
    w.DifNegociacoes[0].Conta->ValorOriginal = Currency::fromUnits(80);
    ASSERT_TRUE(w.GravaPagina());
    EXPECT_EQ(rowsText(QStringLiteral("SELECT TPL_ISN FROM TAB_CAL ORDER BY TPL_ISN")), QStringLiteral("21;30"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CAL_VAL FROM TAB_CAL WHERE TPL_ISN = 21")).toDouble(), 80.0);
    EXPECT_TRUE(w.VerificaDiferencasNegociacoes());
}

TEST_F(WizardPagesDbTest, PageFourOpenedDirectlyComputesTheDifferencesAfreshWhenAsked)
{
    // Stored: a difference of 75,00 on property 22. The renegotiation's own unit is property
    // 20, which runs under no other contract, so computed afresh it is one item of 0,00.
    contrato(24);
    rows().property(22).street(QStringLiteral("RUA DO PORTO"));
    execAll({"INSERT INTO TAB_TPL (TPL_ISN, TPL_DES, TPL_TIP) VALUES (21, 'DIF. NEGOCIACAO', 1)",
             "INSERT INTO TAB_CAL (CAL_ISN, CON_ISN, IMO_ISN, TPL_ISN, CAL_TIP, CAL_VAL, CAL_TIP_PRE, CAL_TIP_GAR) "
             "VALUES (1, 24, 22, 21, 2, 75, 1, 0)"});
    // Pairs each answer with the single item expected: No keeps the stored 75,00 on property 22,
    // and Yes replaces it with the computed 0,00 on property 20.
    struct Caso { ui::Answer resposta; int imovel; const char *valor; };
    for (const Caso &caso : {Caso{ui::Answer::No, 22, "75,00"}, Caso{ui::Answer::Yes, 20, "0,00"}}) {
        SCOPED_TRACE(caso.valor);
        // The answer must be queued before the wizard opens, because the question comes up while
        // it starts and loads the page.
        recorder->answers = {caso.resposta};
        wizard = std::make_unique<TFRASSCONLV>();
        wizard->IsnContrato = 24;
        wizard->AbertoDireto = true;
        wizard->AtivaPagina(4);
        wizard->IniciaAssistente(1);
        wizard->CarregaPagina();
        ASSERT_EQ(wizard->DifNegociacoes.size(), 1u);
        EXPECT_EQ(wizard->DifNegociacoes[0].Conta->IsnImovel, caso.imovel);
        EXPECT_EQ(wizard->lsvDifNegociacoes->topLevelItem(0)->text(1), QString::fromLatin1(caso.valor));
    }
}

TEST_F(WizardPagesDbTest, ASaveThatFailsHalfWayLeavesThePageAsItWas)
{
    // For each page, the queries that cover the tables its save writes, joined with semicolons and
    // split again below; no query may contain a semicolon itself. Keys are selected so that a
    // delete followed by an insert shows up as a change.
    const struct { int pagina; const char *tabelas; } casos[] = {
        {1, "SELECT PES_ISN_IND FROM TAB_CON;SELECT CLC_ISN, PES_ISN, CLC_TIP_TIT FROM TAB_CLC ORDER BY CLC_ISN;"
            "SELECT MSC_ISN, MSG_ISN FROM TAB_MSC ORDER BY MSC_ISN"},
        {2, "SELECT IMO_ISN, CON_ISN FROM TAB_IMO ORDER BY IMO_ISN;SELECT UNC_ISN, IMO_ISN FROM TAB_UNC ORDER BY UNC_ISN;"
            "SELECT ATU_ISN, UNC_ISN FROM TAB_ATU ORDER BY ATU_ISN;SELECT CON_VAL_DES FROM TAB_CON"},
        {3, "SELECT CON_TIP_DEST_CHV FROM TAB_CON;SELECT IMX_ISN, IMO_ISN FROM TAB_IMX ORDER BY IMX_ISN;"
            "SELECT CAL_ISN, TPL_ISN FROM TAB_CAL ORDER BY CAL_ISN;SELECT STC_ISN FROM TAB_CHV"},
        {4, "SELECT CAL_ISN, TPL_ISN FROM TAB_CAL ORDER BY CAL_ISN"},
        {5, "SELECT FIA_ISN, PES_ISN FROM TAB_FIA ORDER BY FIA_ISN;SELECT CON_TIP_FIA FROM TAB_CON"},
        {6, "SELECT RPE_ISN, TPL_ISN, RPE_TIP_RES FROM TAB_RPE ORDER BY RPE_ISN"},
        {9, "SELECT PCL_ISN, PAR_ISN FROM TAB_PCL ORDER BY PCL_ISN"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.pagina);
        contrato(25);
        rows().property(21).street(QStringLiteral("RUA B")).contract(25);
        rows().keys(21).situation(1);
        // Every page gets stored rows that a half-done save could damage. Parameter 1 belongs to
        // model 2 while the only model listed is 1, so its stored value is not one of the model
        // chosen on page 9.
        execAll({"INSERT INTO TAB_UNC (UNC_ISN, CON_ISN, IMO_ISN, UNC_VAL) VALUES (61, 25, 21, 800)",
                 "INSERT INTO TAB_ATU (ATU_ISN, ATC_ISN, UNC_ISN, ATU_TIP_PRIN) VALUES (1, 4, 61, 1)",
                 "INSERT INTO TAB_MSG (MSG_ISN, MSG_DES) VALUES (1, 'PAGUE EM DIA')",
                 "INSERT INTO TAB_MSC (MSC_ISN, CON_ISN, MSG_ISN, MSC_NUM_SEQ) VALUES (1, 25, 1, 1)",
                 "INSERT INTO TAB_IMX (IMX_ISN, CON_ISN, IMO_ISN, IMX_VAL) VALUES (1, 25, 21, 100)",
                 "INSERT INTO TAB_TPL (TPL_ISN, TPL_DES, TPL_TIP, TPL_TIP_PODE_LANC) VALUES (21, 'DIF', 1, 0), (30, 'COND', 1, 1)",
                 "INSERT INTO TAB_CAL (CAL_ISN, CON_ISN, IMO_ISN, TPL_ISN, CAL_TIP, CAL_VAL) VALUES (1, 25, 21, 21, 2, 75), "
                 "(2, 25, 21, 30, 2, 10)",
                 "INSERT INTO TAB_FIA (FIA_ISN, CON_ISN, PES_ISN) VALUES (1, 25, 8)",
                 "INSERT INTO TAB_RPE (RPE_ISN, CON_ISN, TPL_ISN, RPE_TIP_RES, RPE_TIP_CRI, RPE_TIP_ANT) VALUES (1, 25, 30, 1, 0, 0)",
                 "INSERT INTO TAB_MOD (MOD_ISN, MOD_NOM, TCN_ISN) VALUES (1, 'MODELO', 3)",
                 "INSERT INTO TAB_PAR (PAR_ISN, MOD_ISN, PAR_DES, PAR_TIP) VALUES (1, 2, 'OUTRO MODELO', 4)",
                 "INSERT INTO TAB_PCL (PCL_ISN, CON_ISN, PAR_ISN, PCL_VAL) VALUES (1, 25, 1, 10)"});
        // The snapshot is taken after seeding and before the wizard opens, so a loader that wrote
        // to these tables would show up as well.
        QStringList antes;
        const QStringList consultas = QString::fromLatin1(c.tabelas).split(u';');
        for (const QString &sql : consultas)
            antes << rowsText(sql);
        TFRASSCONLV &w = abre(25, c.pagina);
        // Something to write on every page.
        switch (c.pagina) {
        case 1: w.edIndicador->setProperty("Tag", 8); w.Mensagens.clear(); break;
        case 2: w.Imoveis.erase(w.Imoveis.begin() + 1); break;
        case 3: w.rdgChaveFica->setItemIndex(1); break;
        case 5:
            fgIncluiFiadorLista(w.lsvFiadores, new TRegPesEx(0, 7, QStringLiteral("ANA"), QString(), 0), 0);
            break;
        case 6: fgLiberaObjetosListView(w.lsvRespEncargos); break;
        case 9: w.cbbNomeModelo->setCurrentIndex(1); break;
        // Page 4 is not edited: the error expected below shows that saving the difference it
        // loaded is enough to reach the hook.
        default: break;
        }
        // The exception is thrown from inside the save, after it has started writing. The saver
        // must catch it, undo the work, return false and show the exception's text after "Erro ".
        gAposPrimeiraGravacaoPagina = [](int) { throw std::runtime_error("falha simulada"); };
        recorder->clear();
        EXPECT_FALSE(w.GravaPagina());
        // Removed before the first ASSERT can leave the test, and needed so that the second save
        // further down runs through.
        gAposPrimeiraGravacaoPagina = nullptr;
        ASSERT_FALSE(recorder->empty());
        EXPECT_EQ(recorder->last().text, QStringLiteral("Erro falha simulada"));
        // Page 1 uses a caption without the space before the exclamation marks, unlike the other
        // pages.
        EXPECT_EQ(recorder->last().caption, c.pagina == 1 ? QStringLiteral("Erro!!") : QStringLiteral("Erro !!"));
        EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
        // The error is shown only after the transaction has ended, so the rollback does not wait
        // for the user to close the message.
        EXPECT_FALSE(recorder->last().inTransaction);
        QStringList depois;
        for (const QString &sql : consultas)
            depois << rowsText(sql);
        EXPECT_EQ(depois, antes);
        // The same page saved without the fault.
        EXPECT_TRUE(w.GravaPagina());
        wizard.reset();
        for (const char *t : {"TAB_CLC", "TAB_CON", "TAB_PES", "TAB_UNC", "TAB_IMO", "TAB_ATU", "TAB_MSG", "TAB_MSC", "TAB_IMX",
                              "TAB_TPL", "TAB_CAL", "TAB_FIA", "TAB_RPE", "TAB_MOD", "TAB_PAR", "TAB_PCL", "TAB_CHV", "TAB_CRM"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }
}

TEST_F(WizardPagesDbTest, AContractThatIsOnlyShownSavesNothing)
{
    // Status 2 is what makes ContratoVivo false, the condition asserted for each page in the loop.
    contrato(26, 3, 2);
    const QString antes = rowsText(QStringLiteral("SELECT CLC_ISN, CLC_TIP_TIT FROM TAB_CLC ORDER BY CLC_ISN"));
    for (int pagina : {1, 2, 3, 4, 5, 6, 9}) {
        SCOPED_TRACE(pagina);
        TFRASSCONLV &w = abre(26, pagina);
        ASSERT_FALSE(w.DM->ContratoVivo());
        if (pagina == 1) {
            EXPECT_FALSE(w.btPesqCliente->isEnabled());
            EXPECT_FALSE(w.btExcCliente->isEnabled());
            // An empty client list would be refused on an editable contract for lack of a titular,
            // and so would the empty property list on page 2. Here the save returns true without
            // checking or writing, and the stored rows stay.
            fgLiberaObjetosListView(w.lsvClientes);
        }
        if (pagina == 2)
            w.Imoveis.clear();
        EXPECT_TRUE(w.GravaPagina());
        wizard.reset();
    }
    EXPECT_EQ(rowsText(QStringLiteral("SELECT CLC_ISN, CLC_TIP_TIT FROM TAB_CLC ORDER BY CLC_ISN")), antes);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_UNC")), QStringLiteral("1"));
}

// ---------------------------------------------------------------------------------------
// The window.

TEST_F(WizardPagesDbTest, EveryPageShowsItsControlsByName)
{
    contrato(27);
    // The number is both the wizard page and the index of its tab, which is how the lookup below
    // reaches the right container.
    const struct { int pagina; std::vector<const char *> nomes; } paginas[] = {
        {1, {"lsvClientes", "btPesqCliente", "btExcCliente", "spbTitular", "edIndicador", "LsvMsgCon"}},
        {2, {"lsvImoveis", "btPesImoveis", "stxValorTotalImo"}},
        {3, {"rdgChaveFica", "lsbParcelasImoveis", "hdrcParcelasImoveis", "lsvContasImoveis"}},
        {4, {"lsvDifNegociacoes"}},
        {5, {"dbrgrTipoFianca", "lsvFiadores", "btPesqFiadores", "btExcFiador", "rdgTipoCaucao"}},
        {6, {"lsvEncargos", "lsvRespEncargos", "sbtEncargoProprietario", "sbtEncargoCliente", "btExcEncargo", "bbtCritica",
             "bbtAntecipado"}},
        {7, {"dbrdgTemReajuste", "dblckpIndice", "rdgEndCob"}},
        {8, {"lbQtdParcelas", "lbDia", "dbedQtdParcelas", "dbrdgCalcProporcional"}},
        {9, {"cbbNomeModelo", "dbgrParam"}},
        {10, {"lsbResumo", "hdrParcelas", "btGeraConta"}},
    };
    // One window walks through all the pages, so loading a page must not depend on a freshly
    // opened wizard.
    TFRASSCONLV &w = abre(27, 0);
    for (const auto &p : paginas) {
        SCOPED_TRACE(p.pagina);
        w.AtivaPagina(p.pagina);
        w.CarregaPagina();
        // The search starts at the page's own tab and goes down through nested widgets; a control
        // placed on another page is not found and fails the check.
        for (const char *nome : p.nomes)
            EXPECT_NE(w.NB_ASS->widget(p.pagina)->findChild<QWidget *>(QLatin1String(nome)), nullptr) << nome;
    }
    // The streamed text is evaluated only when the check fails, so last() is not called on an
    // empty recorder.
    EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
}

} // namespace

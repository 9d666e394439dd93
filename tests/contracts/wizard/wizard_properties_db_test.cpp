// The checks a property passes before it joins a contract: its administration contract and
// its owners.

#include "support/builders.h"
#include "support/lookup_db_test.h"

#include "contracts/wizard/contract_wizard.h"
#include "contracts/wizard/wizard_properties.h"
#include "core/services/parameters.h"
#include "core/services/session.h"
#include "core/accounts/account.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <memory>
#include <optional>

#include <gtest/gtest.h>

namespace {

// These tests run the wizard's property checks and the property pages of its form TFRASSCONLV
// against a test database. The first cases call free functions that accept or refuse a property;
// the later ones build the form, click through its handlers, then compare the form's lists with
// the rows read back by SQL. Message boxes go to the recorder, which also hands out the answers
// queued beforehand, so an answer has to be queued before the click that asks for it. The fixtures
// derive from one another, and the later ones keep the form in a member that must be destroyed
// before the base teardown runs.
class WizardPropertiesDbTest : public LookupDbTest
{
};

TEST_F(WizardPropertiesDbTest, TheAdministrationContractMustBeActiveAndCoverTheKind)
{
    rows().adminContract(1).status(2).set(QStringLiteral("CTA_TIP_CON"), 0);   // rent
    rows().adminContract(2).status(2).set(QStringLiteral("CTA_TIP_CON"), 1);   // sale
    rows().adminContract(3).status(2).set(QStringLiteral("CTA_TIP_CON"), 2);   // both
    rows().adminContract(4).status(1).set(QStringLiteral("CTA_TIP_CON"), 2);   // not active
    // Properties 10 to 40 each point at the administration contract with a tenth of their number,
    // and 50 has none, so a case's property number tells which contract is being tried.
    rows().property(10).adminContract(1);
    rows().property(20).adminContract(2);
    rows().property(30).adminContract(3);
    rows().property(40).adminContract(4);
    rows().property(50);
    const QString naoAtivo = QStringLiteral("O contrato de administração do imóvel X não está ativo.");
    const QString semContrato = QStringLiteral("O imóvel X não possui contrato de administração.");
    const QString paraVenda = QStringLiteral("O imóvel X possui contrato de administração para venda");
    const QString paraAluguel = QStringLiteral("O imóvel X possui contrato de administração para aluguel");
    // Each case is a property, a kind and the expected refusal, where an empty text means
    // acceptance. Kind 2 needs a contract that covers sale, kinds 3 and 4 one that covers rent:
    // property 10 (rent) fails only for 2, property 20 (sale) passes only for 2. Property 40's
    // contract covers both, yet it is refused because of its status alone.
    const struct { int imovel; int natureza; QString recusa; } casos[] = {
        {50, 3, semContrato}, {40, 3, naoAtivo}, {40, 2, naoAtivo},
        {10, 2, paraAluguel}, {10, 3, {}}, {10, 4, {}},
        {20, 2, {}}, {20, 3, paraVenda}, {20, 4, paraVenda},
        {30, 2, {}}, {30, 3, {}}, {30, 4, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.imovel).arg(c.natureza).toStdString());
        // The recorder keeps messages across calls, so it is emptied for each case; otherwise an
        // accepted case would see the refusal of the one before.
        recorder->clear();
        EXPECT_EQ(fgVerificaContratoAdmImovel(c.imovel, QStringLiteral("X"), c.natureza), c.recusa.isEmpty());
        if (c.recusa.isEmpty()) {
            EXPECT_TRUE(recorder->empty());
        } else {
            // A refusal must show exactly one message. The assertion stops the test here because
            // the next lines read that message.
            ASSERT_EQ(recorder->messages.size(), 1u);
            EXPECT_EQ(recorder->last().text, c.recusa);
            EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção"));
            EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
        }
    }
}

TEST_F(WizardPropertiesDbTest, APropertyJoinsOnlyWithTheSameOwners)
{
    for (int p : {41, 42, 43})
        rows().person(p);
    rows().adminContract(1).owner(41, 50).owner(42, 50);
    rows().adminContract(2).owner(42, 50).owner(41, 50);              // the same, another order
    rows().adminContract(3).owner(41, 40).owner(42, 30).owner(43, 30);   // one extra
    rows().adminContract(4);                                           // none
    rows().property(10).adminContract(1);
    rows().property(20).adminContract(2);
    rows().property(30).adminContract(3);
    rows().property(40).adminContract(4);
    // Property 10 is compared with each of these. 20 has the same two owners in reverse order, 10
    // is the property itself, 30 contains both owners plus a third, and 40 has no owners at all.
    const struct { int outro; bool mesmos; } casos[] = {{20, true}, {10, true}, {30, false}, {40, false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.outro);
        EXPECT_EQ(fgMesmosProprietariosImoveis(10, c.outro), c.mesmos);
    }
    // Two empty owner lists do not count as equal: property 40 fails even against itself, while
    // property 10 against itself passes.
    EXPECT_FALSE(fgMesmosProprietariosImoveis(40, 40));
}

TEST_F(WizardPropertiesDbTest, ARenegotiationRemovalRecordsTheExclusionOnlyAfterYes)
{
    // These settings are global and outlive a test, so they are set here rather than taken as an
    // earlier test left them.
    gGeraNumeroAutomatico = false;
    gMascaraCodigoCon.clear();
    gSelecionandoAtividade = false;
    rows().property(20).street(QStringLiteral("RUA A"));
    rows().property(21).street(QStringLiteral("RUA B"));
    // Contract 901 names 900 as its parent and holds the same two units. That link makes it a
    // renegotiation, for which removing a property brings up the question about all negotiations.
    rows().contract(900).status(4).unit(20, Currency::fromUnits(1000)).unit(21, Currency::fromUnits(500));
    rows().contract(901).status(0).proposalDate(QDate(2026, 1, 5)).set(QStringLiteral("CON_ISN_PAI"), 900)
        .unit(20, Currency::fromUnits(1000)).unit(21, Currency::fromUnits(500));
    // Property 21 already has an exclusion row, under another contract and with an amount of 90,
    // so the Yes branch below has something to take over instead of starting from an empty table.
    exec(QStringLiteral("INSERT INTO TAB_IMX (IMX_ISN, CON_ISN, IMO_ISN, IMX_VAL) VALUES (7, 800, 21, 90)"));
    auto w = std::make_unique<TFRASSCONLV>();
    w->IsnContrato = 901;
    w->AtivaPagina(2);
    w->IniciaAssistente(1);
    w->CarregaPagina();
    ASSERT_EQ(w->Imoveis.size(), 2u);

    // No: the property leaves the list, nothing recorded.
    w->lsvImoveis->setCurrentItem(w->lsvImoveis->topLevelItem(0));
    recorder->clear();
    recorder->answers.push_back(ui::Answer::No);
    w->btExcImovelClick();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->last().text.endsWith(QStringLiteral(" de todas as negociações?")));
    ASSERT_EQ(w->Imoveis.size(), 1u);
    // The removed row 0 was property 20, so only 21 may be left.
    EXPECT_EQ(w->Imoveis[0].ImoIsn, 21);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_IMX WHERE IMO_ISN = 20")), QStringLiteral("0"));

    // Yes: the property's existing exclusion row is taken over by this contract.
    w->lsvImoveis->setCurrentItem(w->lsvImoveis->topLevelItem(0));
    // Row 0 is now property 21, the one with the existing exclusion row.
    recorder->answers.push_back(ui::Answer::Yes);
    w->btExcImovelClick();
    EXPECT_TRUE(w->Imoveis.empty());
    EXPECT_FALSE(w->btExcImovel->isEnabled());
    // Row 7 keeps its own number while its contract changes from 800 to 901. The query has no
    // filter, so a second row inserted for the same property would show up in the text too.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT IMX_ISN, CON_ISN, IMO_ISN FROM TAB_IMX")), QStringLiteral("7,901,21"));
    // The takeover also resets the amount, from 90 to 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_IMX WHERE IMX_VAL = 0")), QStringLiteral("1"));
    w.reset();
}

// Page 3 with the excluded properties 21 and 22 of renegotiation 901, each with a computed
// amount, and 21 with a difference of an earlier negotiation (entry type 21) that stays.
class WizardReturnDbTest : public WizardPropertiesDbTest
{
protected:
    // Returns a reference to the form held in w, so it stays valid until TearDown. The lists are
    // filled by hand after the page has loaded, replacing whatever the load put there.
    TFRASSCONLV &pagina3()
    {
        gGeraNumeroAutomatico = false;
        gMascaraCodigoCon.clear();
        rows().property(20).street(QStringLiteral("RUA A")).rent(Currency::fromUnits(700));
        rows().property(21).street(QStringLiteral("RUA B")).rent(Currency::fromUnits(800));
        rows().property(22).street(QStringLiteral("RUA C")).rent(Currency::fromUnits(900));
        rows().contract(900).status(4).set(QStringLiteral("TCN_ISN"), 3).unit(20, Currency::fromUnits(700));
        // Only property 20 is a unit of 901; 21 and 22 are tied to it just by their exclusion and
        // computed rows, which is what lets them be returned.
        rows().contract(901).status(0).proposalDate(QDate(2026, 1, 5)).set(QStringLiteral("TCN_ISN"), 3)
            .set(QStringLiteral("CON_ISN_PAI"), 900).unit(20, Currency::fromUnits(700));
        execAll({"INSERT INTO TAB_IMX (IMX_ISN, CON_ISN, IMO_ISN, IMX_VAL) VALUES (1, 901, 21, 0)",
                 "INSERT INTO TAB_IMX (IMX_ISN, CON_ISN, IMO_ISN, IMX_VAL) VALUES (2, 901, 22, 0)",
                 "INSERT INTO TAB_CAL (CAL_ISN, CON_ISN, IMO_ISN, TPL_ISN) VALUES (1, 901, 21, 2)",
                 "INSERT INTO TAB_CAL (CAL_ISN, CON_ISN, IMO_ISN, TPL_ISN) VALUES (2, 901, 22, 2)",
                 "INSERT INTO TAB_CAL (CAL_ISN, CON_ISN, IMO_ISN, TPL_ISN) VALUES (3, 901, 21, 21)"});
        w = std::make_unique<TFRASSCONLV>();
        w->IsnContrato = 901;
        w->AtivaPagina(2);
        w->IniciaAssistente(1);
        w->CarregaPagina();
        // The lists as the page shows them: one entry per excluded property, the accounts of
        // both properties interleaved.
        w->ParcelasImoveis.clear();
        w->lsbParcelasImoveis->clear();
        for (int imo : {21, 22}) {
            ItemParcela p;
            p.Texto = QStringLiteral("IMOVEL %1").arg(imo);
            p.Parcela.IsnImovel = imo;
            w->ParcelasImoveis.push_back(p);
            // Constructing the item with the tree as parent appends it and gives the tree
            // ownership. Vector and tree are filled in step, so entry i of one is row i of the
            // other; the handlers and the checks depend on that match.
            new QTreeWidgetItem(w->lsbParcelasImoveis, QStringList{p.Texto});
        }
        w->ContasImoveis.clear();
        w->lsvContasImoveis->clear();
        // With the accounts alternating, the two of property 21 sit at 0 and 2. A removal that
        // took one block, or lost its place after erasing an entry, would leave the wrong accounts
        // behind.
        for (int imo : {21, 22, 21, 22}) {
            ItemContaCancelamento c;
            c.Texto = QString::number(imo);
            c.Conta = std::make_unique<clRegConta>();
            c.Conta->IsnImovel = imo;
            w->ContasImoveis.push_back(std::move(c));
            new QTreeWidgetItem(w->lsvContasImoveis, QStringList{QString::number(imo)});
        }
        // Row 0 is property 21, the one the return button will act on.
        w->lsbParcelasImoveis->setCurrentItem(w->lsbParcelasImoveis->topLevelItem(0));
        return *w;
    }
    // The form is destroyed first, while what the base fixture set up still exists. Left to the
    // fixture's destructor, it would outlive the base teardown.
    void TearDown() override
    {
        w.reset();
        WizardPropertiesDbTest::TearDown();
    }
    // Puts units, exclusions and computed rows into one text, separated by slashes, so a test can
    // compare all three at once. Right after pagina3 it reads 20/21;22/1;2;3. Only the units are
    // filtered by contract; the other two parts cover their whole tables.
    QString estado()
    {
        return rowsText(QStringLiteral("SELECT IMO_ISN FROM TAB_UNC WHERE CON_ISN = 901 ORDER BY IMO_ISN")) + u'/'
               + rowsText(QStringLiteral("SELECT IMO_ISN FROM TAB_IMX ORDER BY IMO_ISN")) + u'/'
               + rowsText(QStringLiteral("SELECT CAL_ISN FROM TAB_CAL ORDER BY CAL_ISN"));
    }
    std::unique_ptr<TFRASSCONLV> w;
};

TEST_F(WizardReturnDbTest, AReturnedPropertyTakesOnlyItsOwnRowsAndAccounts)
{
    TFRASSCONLV &p = pagina3();
    recorder->clear();
    recorder->answers.push_back(ui::Answer::Yes);
    p.spbExcluirClick();
    // From 20/21;22/1;2;3, property 21 gains a unit and loses its exclusion and computed row 1.
    // Row 3 is also of property 21 but has entry type 21, so it stays, as does row 2 of property
    // 22.
    EXPECT_EQ(estado(), QStringLiteral("20;21/22/2;3"));
    // The new unit takes the property's rent, set to 800 in pagina3.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_UNC WHERE IMO_ISN = 21 AND UNC_VAL = 800")), QStringLiteral("1"));
    ASSERT_EQ(p.ContasImoveis.size(), 2u);
    for (const ItemContaCancelamento &c : p.ContasImoveis)
        EXPECT_EQ(c.Conta->IsnImovel, 22);
    EXPECT_EQ(p.lsvContasImoveis->topLevelItemCount(), 2);
    ASSERT_EQ(p.ParcelasImoveis.size(), 1u);
    EXPECT_EQ(p.ParcelasImoveis[0].Parcela.IsnImovel, 22);
    EXPECT_EQ(p.lsbParcelasImoveis->topLevelItemCount(), 1);
}

TEST_F(WizardReturnDbTest, NoAndAFailureLeaveEverythingAsItWas)
{
    TFRASSCONLV &p = pagina3();
    // Taken once, before either attempt, so both the refusal and the failure are measured against
    // the same starting state.
    const QString antes = estado();
    recorder->answers.push_back(ui::Answer::No);
    p.spbExcluirClick();
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(p.ContasImoveis.size(), 4u);
    {
        // The exclusion cannot be deleted: the unit inserted before it goes too.
        const auto semExclusoes = semTabela(QStringLiteral("TAB_IMX"));
        recorder->clear();
        recorder->answers.push_back(ui::Answer::Yes);
        p.spbExcluirClick();
        ASSERT_FALSE(recorder->empty());
        EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    }
    EXPECT_EQ(estado(), antes);
    // The form's lists must be untouched as well: they may shrink only once the database work has
    // succeeded.
    EXPECT_EQ(p.ContasImoveis.size(), 4u);
    EXPECT_EQ(p.ParcelasImoveis.size(), 2u);
}

TEST_F(WizardReturnDbTest, AFailedExclusionRecordKeepsThePropertyListed)
{
    gGeraNumeroAutomatico = false;
    rows().property(20).street(QStringLiteral("RUA A"));
    rows().contract(900).status(4).unit(20, Currency::fromUnits(1000));
    rows().contract(901).status(0).proposalDate(QDate(2026, 1, 5)).set(QStringLiteral("CON_ISN_PAI"), 900)
        .unit(20, Currency::fromUnits(1000));
    w = std::make_unique<TFRASSCONLV>();
    w->IsnContrato = 901;
    w->AtivaPagina(2);
    w->IniciaAssistente(1);
    w->CarregaPagina();
    ASSERT_EQ(w->Imoveis.size(), 1u);
    w->lsvImoveis->setCurrentItem(w->lsvImoveis->topLevelItem(0));
    {
        // Answering Yes makes the form record an exclusion, which fails while the table is away.
        const auto semExclusoes = semTabela(QStringLiteral("TAB_IMX"));
        recorder->clear();
        recorder->answers.push_back(ui::Answer::Yes);
        w->btExcImovelClick();
        EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    }
    // The property may leave the list only after its exclusion is recorded; otherwise the screen
    // would show a removal the database knows nothing of.
    EXPECT_EQ(w->Imoveis.size(), 1u);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_IMX")), QStringLiteral("0"));
}

TEST_F(WizardReturnDbTest, TheAmountsOfPageThreeAreEditedRoundedToTheCent)
{
    TFRASSCONLV &p = pagina3();
    // Without a selected row the click must show a message and ask for no amount.
    p.lsvContasImoveis->setCurrentItem(nullptr);
    recorder->clear();
    p.lsvContasImoveisColumnClick(5);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Selecione um ítem para alteração !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Information);

    // The cases build on one another, each starting from the amount the previous one left. In this
    // notation the dot groups thousands and the comma marks decimals: 1.234,565 rounds up to
    // 1.234,57. A cancelled, empty or unreadable answer keeps that amount, and 10 then replaces
    // it.
    const struct { std::optional<QString> resposta; const char *mostrado; } casos[] = {
        {QStringLiteral("1.234,565"), "1.234,57"}, {std::nullopt, "1.234,57"}, {QString(), "1.234,57"},
        {QStringLiteral("abc"), "1.234,57"}, {QStringLiteral("10"), "10,00"},
    };
    p.lsvContasImoveis->setCurrentItem(p.lsvContasImoveis->topLevelItem(1));
    QString mostrado;
    for (const auto &c : casos) {
        // The hook stands in for the input dialog and receives the current amount as text. It is
        // set anew on each pass because it refers to that pass's case.
        p.PerguntaValor = [&c, &mostrado](const QString &atual) {
            mostrado = atual;
            return c.resposta;
        };
        p.lsvContasImoveisColumnClick(5);
        EXPECT_EQ(p.lsvContasImoveis->topLevelItem(1)->text(5), QString::fromLatin1(c.mostrado));
    }
    // The last question was asked before 10 was applied, so it offered the amount still in force,
    // not the new one.
    EXPECT_EQ(mostrado, QStringLiteral("1.234,57"));
    EXPECT_EQ(p.ContasImoveis[1].Conta->ValorOriginal, Currency::fromUnits(10));

    p.lsbParcelasImoveis->setCurrentItem(p.lsbParcelasImoveis->topLevelItem(1));
    p.PerguntaValor = [](const QString &) { return std::optional<QString>(QStringLiteral("75,5")); };
    // The instalment list has its own handler but follows the same rule: 75,5 is stored as 7550
    // cents and shown with two decimals.
    p.hdrcParcelasImoveisSectionClick(1);
    EXPECT_EQ(p.ParcelasImoveis[1].Parcela.Valor, Currency::fromCents(7550));
    EXPECT_EQ(p.lsbParcelasImoveis->topLevelItem(1)->text(1), QStringLiteral("75,50"));
}

// Adds a form on an ordinary contract with one property and clears the dialog hooks that its tests
// register.
class WizardValueEditDbTest : public WizardReturnDbTest
{
protected:
    TFRASSCONLV &pagina2()
    {
        gGeraNumeroAutomatico = false;
        gMascaraCodigoCon.clear();
        rows().property(20).street(QStringLiteral("RUA A")).rent(Currency::fromUnits(1000));
        // Contract 30 has no parent, so this is not a renegotiation. Unit value and property rent
        // both start at 1000, which lets the tests tell whether the two change together.
        rows().contract(30).status(0).proposalDate(QDate(2026, 1, 5)).set(QStringLiteral("TCN_ISN"), 3)
            .unit(20, Currency::fromUnits(1000));
        w = std::make_unique<TFRASSCONLV>();
        w->IsnContrato = 30;
        w->AtivaPagina(2);
        w->IniciaAssistente(1);
        w->CarregaPagina();
        return *w;
    }
    void TearDown() override
    {
        // The hooks are registered through free functions and outlive the test body. One of them
        // captures a local variable by reference, so they are emptied before another test could
        // call it.
        fgRegistraNovoValorImovel({});
        fgRegistraEditaDesconto({});
        WizardReturnDbTest::TearDown();
    }
};

TEST_F(WizardValueEditDbTest, DiscountsAndTheNewValueMakeTheTotal)
{
    TFRASSCONLV &p = pagina2();
    ASSERT_EQ(p.Imoveis.size(), 1u);
    recorder->clear();
    p.lsvImoveis->setCurrentItem(nullptr);
    p.lsvImoveisColumnClick(2);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Selecione um ítem da lista !!"));

    p.lsvImoveis->setCurrentItem(p.lsvImoveis->topLevelItem(0));
    // The discount of 100 is given only if the form passes the property's value of 1000 to the
    // dialog; with another value it would be zero and the total below would not match.
    fgRegistraEditaDesconto([](QWidget *, Currency valor, Currency) -> std::optional<Currency> {
        return valor == Currency::fromUnits(1000) ? Currency::fromUnits(100) : Currency();
    });
    p.lsvImoveisColumnClick(3);
    fgRegistraEditaDesconto([](QWidget *, Currency, Currency) -> std::optional<Currency> { return Currency::fromUnits(50); });
    p.lsvImoveisColumnClick(4);
    // 1000 less the discounts of 100 and 50 gives 850.
    EXPECT_EQ(p.stxValorTotalImo->text(), QStringLiteral("R$ 850,00"));

    QString titulo;
    fgRegistraNovoValorImovel([&titulo](QWidget *, const QString &t, Currency) -> std::optional<Currency> {
        titulo = t;
        return Currency::fromUnits(1200);
    });
    p.lsvImoveisColumnClick(2);
    EXPECT_EQ(titulo, QStringLiteral(" p/aluguel"));
    EXPECT_EQ(p.Imoveis[0].Valor, Currency::fromUnits(1200));
    // Both discounts survive the change of value: 1200 less 150 gives 1050.
    EXPECT_EQ(p.stxValorTotalImo->text(), QStringLiteral("R$ 1.050,00"));
    // A new value is written in two places, the property's rent and the contract's unit, and both
    // must hold 1200.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_IMO WHERE IMO_ISN = 20 AND IMO_VAL_ALU = 1200")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_UNC WHERE IMO_ISN = 20 AND UNC_VAL = 1200")), QStringLiteral("1"));
}

TEST_F(WizardValueEditDbTest, AFailedUnitUpdateLeavesThePropertyValueToo)
{
    TFRASSCONLV &p = pagina2();
    p.lsvImoveis->setCurrentItem(p.lsvImoveis->topLevelItem(0));
    fgRegistraNovoValorImovel([](QWidget *, const QString &, Currency) -> std::optional<Currency> {
        return Currency::fromUnits(1500);
    });
    {
        // With the unit table away, the second of the two writes cannot succeed, so the property's
        // own value must not remain changed either.
        const auto semUnidades = semTabela(QStringLiteral("TAB_UNC"));
        recorder->clear();
        p.lsvImoveisColumnClick(2);
        ASSERT_FALSE(recorder->empty());
        EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    }
    // The form's copy keeps 1000 too. The unit row is checked only after the block, when its table
    // can be read again.
    EXPECT_EQ(p.Imoveis[0].Valor, Currency::fromUnits(1000));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_IMO WHERE IMO_ISN = 20 AND IMO_VAL_ALU = 1000")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_UNC WHERE IMO_ISN = 20 AND UNC_VAL = 1000")), QStringLiteral("1"));
}

} // namespace

// The discount editor, the value dialog and the reservations of a property that the contract
// wizard is adding.

#include "support/builders.h"
#include "support/lookup_db_test.h"

#include "contracts/wizarddialogs/wizard_dialogs.h"
#include "core/nodes/node_classes.h"
#include "core/services/session.h"
#include "platform/ui/mask_edit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Each test here starts at the same fixed moment, 10/03/2026 10:00:30, set on top of the lookup
// fixture's own preparation. The dialogs are driven through their widgets and exit handlers, which
// are called directly instead of moving the focus about, and whatever they would tell the user is
// read from the recorder. The reservation test repeats that moment in order to place validities a
// minute to either side of it.
class WizardDialogsDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        fixClocks(QDateTime(QDate(2026, 3, 10), QTime(10, 0, 30)));
    }
};

TEST_F(WizardDialogsDbTest, TheDiscountShowsItsPercentageAndThePercentageSetsTheDiscount)
{
    TfrmEditDesconto d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Alterar valor do desconto"));
    // Before any value is defined the percentage holds only the comma of its mask, with two blank
    // places on each side.
    EXPECT_EQ(d.medPercentDesc->text(), QStringLiteral("  ,  "));
    // The property's value goes in before the discount, so that the percentage has something to be
    // a share of: 150 of 1.500,00 is 10 %.
    d.DefineValorImovel(Currency::fromUnits(1500));
    d.DefineValorDesconto(Currency::fromUnits(150));
    EXPECT_EQ(d.stxValorImovel->text(), QStringLiteral("R$ 1.500,00"));
    EXPECT_EQ(d.medValorDesc->text(), QStringLiteral("150,00"));
    EXPECT_EQ(d.medPercentDesc->text(), QStringLiteral("10,00"));
    EXPECT_FLOAT_EQ(d.PercentualDesconto(), 10.0f);

    // Typed as a percentage: 5 % of 1.500,00.
    d.medPercentDesc->setText(QStringLiteral("05,00"));
    // The exit handler turns the typed percentage into the discount, 1.500,00 x 5 / 100 = 75,00,
    // and rewrites both edits. Its result is asserted because the values read below mean nothing
    // if the text was refused.
    ASSERT_TRUE(d.medPercentDescExit());
    EXPECT_EQ(d.ValorDesconto(), Currency::fromUnits(75));
    EXPECT_EQ(d.medValorDesc->text(), QStringLiteral("75,00"));
    EXPECT_EQ(d.medPercentDesc->text(), QStringLiteral("05,00"));

    // Typed as a value, in the display form.
    d.medValorDesc->setText(QStringLiteral("1.200,00"));
    // The point between the thousands must be understood on the way in, since the edit itself
    // shows amounts that way. 1.200,00 of 1.500,00 gives 80 %.
    ASSERT_TRUE(d.medValorDescExit());
    EXPECT_EQ(d.ValorDesconto(), Currency::fromUnits(1200));
    EXPECT_EQ(d.medPercentDesc->text(), QStringLiteral("80,00"));
    EXPECT_TRUE(recorder->empty());
}

TEST_F(WizardDialogsDbTest, WithoutPropertyValueThePercentageIsZeroAndTheDiscountStays)
{
    TfrmEditDesconto d;
    // A property worth nothing would be a zero divisor. The percentage then reads 00,00, and the
    // discount of 40,00 is not recomputed from it.
    d.DefineValorImovel(Currency());
    d.DefineValorDesconto(Currency::fromUnits(40));
    EXPECT_EQ(d.medPercentDesc->text(), QStringLiteral("00,00"));
    EXPECT_EQ(d.ValorDesconto(), Currency::fromUnits(40));
    EXPECT_EQ(d.medValorDesc->text(), QStringLiteral("40,00"));
}

TEST_F(WizardDialogsDbTest, PassingThroughTheEditsWithoutTypingKeepsTheDiscount)
{
    // In these cases the shown text cannot carry the stored discount. 100 of 1.234,56 is about
    // 8.1001 %, shown as 8,10, which would give back 99,99936; 100 % needs three places where the
    // mask has two; and 99,9994 has more decimals than the edit shows.
    struct Caso
    {
        const char *oque;
        Currency imovel;
        Currency desconto;
    } casos[] = {
        {"a percentage shown rounded", Currency::fromCents(123456), Currency::fromUnits(100)},
        {"a discount of the whole value", Currency::fromUnits(800), Currency::fromUnits(800)},
        {"a discount kept beyond the cents", Currency::fromUnits(1000), Currency::fromRaw(999994)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.oque);
        TfrmEditDesconto d;
        d.DefineValorImovel(c.imovel);
        d.DefineValorDesconto(c.desconto);
        // Leaving each edit untouched must not read the rounded text back as if it had been typed.
        // Both handlers run on the same dialog, so a change made by the first would also show
        // after the second.
        EXPECT_TRUE(d.medValorDescExit());
        EXPECT_TRUE(d.medPercentDescExit());
        // The comparison is with the exact amount, not with its two-decimal display, so a drift
        // below one cent fails too.
        EXPECT_EQ(d.ValorDesconto(), c.desconto);
    }
    EXPECT_TRUE(recorder->empty());
}

TEST_F(WizardDialogsDbTest, ATextThatIsNoNumberIsToldAndLoggedAndChangesNothing)
{
    TfrmEditDesconto d;
    d.DefineValorImovel(Currency::fromUnits(1000));
    d.DefineValorDesconto(Currency::fromUnits(100));

    // The text is set by code and so does not pass through the key handling of the edit, which
    // lets an unreadable value reach the exit handler.
    d.medValorDesc->setText(QStringLiteral(",,"));
    EXPECT_FALSE(d.medValorDescExit());
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Valor inválido!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    EXPECT_TRUE(loggedWithStamp(QStringLiteral("Valor inválido! ")));

    // A mask left blank is refused like any other unreadable text; it is not taken as zero per
    // cent, which would wipe out the discount.
    d.medPercentDesc->setText(QStringLiteral("  ,  "));
    EXPECT_FALSE(d.medPercentDescExit());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Porcentagem inválido!"));
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" Porcentagem inválido! ")));
    // Both refusals leave the discount as it was defined, 100,00.
    EXPECT_EQ(d.ValorDesconto(), Currency::fromUnits(100));
}

TEST_F(WizardDialogsDbTest, TheDiscountValueTakesOnlyDigitsAndTheDecimalSeparator)
{
    TfrmEditDesconto d;
    d.medValorDesc->clear();
    // The dialog is shown before the edit is given the focus, because a hidden widget cannot take
    // it.
    d.show();
    d.medValorDesc->setFocus();
    // Letters, the minus sign and the point are dropped as they are typed, leaving 1, 2, 3, the
    // comma, 5 and 0. The point that separates thousands in the display form is therefore not
    // something a user can type.
    QTest::keyClicks(d.medValorDesc, QStringLiteral("1a2.3,-5x0"));
    EXPECT_EQ(d.medValorDesc->text(), QStringLiteral("123,50"));
    // The filter on typed characters must still let editing keys through, or a wrong digit could
    // not be removed.
    QTest::keyClick(d.medValorDesc, Qt::Key_Backspace);
    EXPECT_EQ(d.medValorDesc->text(), QStringLiteral("123,5"));
}

TEST_F(WizardDialogsDbTest, TheValueDialogAppendsItsTitle)
{
    TfrmAlteraValorImovel d;
    EXPECT_EQ(d.stxValorAtual->text(), QStringLiteral("0,00"));
    // The text is joined to the existing title as it comes, so the caller supplies the leading
    // blank.
    d.AcrescentaTitulo(QStringLiteral(" p/aluguel"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Alteração de valor p/aluguel"));
    EXPECT_EQ(d.bbtConfirma->text(), QStringLiteral("&Confirma"));
    EXPECT_TRUE(d.bbtConfirma->isDefault());
    EXPECT_EQ(d.bbtCancelar->toolTip(), QStringLiteral("Cancela alteração de valor"));
}

TEST_F(WizardDialogsDbTest, OnlyTheReservationsInForceThatHoldThePropertyAreListed)
{
    const QDateTime agora(QDate(2026, 3, 10), QTime(10, 0, 30));
    rows().person(2).name(QStringLiteral("ANA COMPRADORA"));
    rows().person(3).name(QStringLiteral("BRUNO CORRETOR"));
    // The visitor is stored in TAB_CLP and not among the persons, so the list has to find the name
    // in either place.
    execAll({"INSERT INTO TAB_CLP (CLP_ISN, CLP_NOM) VALUES (5, 'VERA VISITANTE')"});
    rows().property(100).street(QStringLiteral("RUA DAS FLORES"));
    rows().property(101).street(QStringLiteral("RUA DO SOL"));
    struct Caso
    {
        int res;
        int minutos;          // validity from now
        bool cancelada;
        int imovel;
        bool listada;
    } casos[] = {
        {1, -1, false, 100, false},   // valid until one minute ago
        {2, 1, false, 100, true},     // valid for another minute
        {3, 60, true, 100, false},    // cancelled
        {4, 60, false, 101, false},   // another property
        {5, 120, false, 100, true},   // a visitor's
    };
    for (const Caso &c : casos) {
        // The visitor's reservation gets neither person nor broker, which leaves the visitor as
        // the only source of its name. For the others RES_STA is 0 when cancelled and 1 when in
        // force.
        if (c.res == 5)
            rows().reservation(c.res).validUntil(agora.addSecs(60 * c.minutos)).property(c.imovel).visitor(5);
        else
            rows().reservation(c.res).validUntil(agora.addSecs(60 * c.minutos)).property(c.imovel).person(2).broker(3)
                .set(QStringLiteral("RES_STA"), c.cancelada ? 0 : 1);
    }

    TfrmReservasDoImovel d;
    d.redTexto->setPlainText(fgAvisoReservasImovel(QStringLiteral("RUA DAS FLORES, 10")));
    // Validity, state and property each exclude one of the five reservations, so 2 and 5 remain.
    d.CarregaReservas(100);
    EXPECT_TRUE(recorder->empty());
    ASSERT_EQ(d.lsvReservasdoImovel->topLevelItemCount(), 2);
    // The validity is 10:01:30, a minute after the fixed moment, and is shown without its seconds.
    // The number is padded to six digits.
    EXPECT_EQ(d.lsvReservasdoImovel->topLevelItem(0)->text(0),
              QStringLiteral("Reserva Nº 000002 em nome de ANA COMPRADORA / Validade : 10/03/2026 - 10:01"));
    EXPECT_EQ(d.lsvReservasdoImovel->topLevelItem(1)->text(0),
              QStringLiteral("Reserva Nº 000005 em nome de VERA VISITANTE / Validade : 10/03/2026 - 12:00"));
    // Reserva takes the row's position in the list and gives the record behind it, which also
    // holds what the row does not show, such as the broker.
    ASSERT_NE(d.Reserva(0), nullptr);
    EXPECT_EQ(d.Reserva(0)->NomeCorretor, QStringLiteral("BRUNO CORRETOR"));
    EXPECT_EQ(d.redTexto->toPlainText(),
              QStringLiteral("O imóvel RUA DAS FLORES, 10 está incluído na(s) reserva(s) de imóvel especificada(s) abaixo: "));

    // "&Editar" holds the selected reservation's pages.
    d.lsvReservasdoImovel->setCurrentItem(d.lsvReservasdoImovel->topLevelItem(1));
    d.MontaMenuEditar();
    ASSERT_FALSE(d.mniEditar->actions().isEmpty());
    EXPECT_EQ(d.mniEditar->actions().first()->text(), QStringLiteral("Dados Gerais"));
    EXPECT_EQ(d.pmnReservas->actions().first()->text(), QStringLiteral("&Editar"));
}

TEST_F(WizardDialogsDbTest, ADatabaseErrorWhileLoadingReservationsIsShown)
{
    // With TAB_RES unavailable the read fails. CarregaReservas has to turn that into an error
    // message and an empty list; an exception leaving it would end the test.
    const auto semReservas = semTabela(QStringLiteral("TAB_RES"));
    TfrmReservasDoImovel d;
    d.CarregaReservas(100);
    EXPECT_EQ(d.lsvReservasdoImovel->topLevelItemCount(), 0);
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
}

} // namespace

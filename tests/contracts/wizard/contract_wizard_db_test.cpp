// The contract wizard's frame: its pages and buttons, and the property and guarantor
// routines the pages share.

#include "support/builders.h"
#include "support/db_fixture.h"

#include "contracts/wizard/contract_wizard.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Builds the wizard on a test database and drives its frame directly: the state it is created in,
// the moves by its buttons, the property total, the guarantee lookup and the deletion of
// guarantors. A test sets the public fields a routine reads, such as IsnContrato or Imoveis, calls
// the routine, then checks widgets, globals or tables. The class adds nothing to DbTest and only
// gives these tests their own suite name.
class ContractWizardDbTest : public DbTest
{
};

TEST_F(ContractWizardDbTest, ItIsCreatedWithoutAContractOnItsFirstPage)
{
    // Set to true first so that the false read below can only come from the constructor.
    gNumeracaoIncrementada = true;
    TFRASSCONLV wizard;
    EXPECT_EQ(wizard.IsnContrato, -1);
    EXPECT_FALSE(gNumeracaoIncrementada);
    EXPECT_EQ(FRASSCONLV, &wizard);
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Assistente de Cadastro de Contrato de Locação"));
    ASSERT_EQ(wizard.NB_ASS->count(), 11);
    EXPECT_EQ(wizard.NB_ASS->tabText(10), QStringLiteral("Resumo"));
    EXPECT_EQ(wizard.BT_PRO->text(), QStringLiteral("&Gravar >"));
    EXPECT_EQ(wizard.BT_ANT->text(), QStringLiteral("< &Anterior"));
    EXPECT_EQ(wizard.BT_FIM->text(), QStringLiteral("G&ravar e Sair"));
    EXPECT_EQ(wizard.BT_CAN->text(), QStringLiteral("&Sair sem Gravar"));
    for (const char *nome : {"BT_PRO", "BT_ANT", "BT_FIM", "BT_CAN"})
        EXPECT_NE(wizard.findChild<QPushButton *>(QLatin1String(nome)), nullptr) << nome;
    EXPECT_FALSE(wizard.BT_ANT->isEnabled());

    // An existing contract from its document page to the last page, where "&Gravar >"
    // stops; back once.
    rows().contract(3).status(0);
    wizard.IsnContrato = 3;
    // Page 9 is the last but one of the 11 tabs, so a single click reaches index 10.
    wizard.AtivaPagina(9);
    wizard.IniciaAssistente(1);
    wizard.BT_PRO->click();
    EXPECT_EQ(wizard.NB_ASS->currentIndex(), 10);
    EXPECT_FALSE(wizard.BT_PRO->isEnabled());
    wizard.BT_ANT->click();
    EXPECT_EQ(wizard.NB_ASS->currentIndex(), 9);
    EXPECT_TRUE(wizard.BT_PRO->isEnabled() && wizard.BT_ANT->isEnabled());
    wizard.AtivaPagina(42);   // no such page: nothing
    EXPECT_EQ(wizard.NB_ASS->currentIndex(), 9);
}

TEST_F(ContractWizardDbTest, TheTotalOfThePropertiesLessTheirDiscounts)
{
    TFRASSCONLV wizard;
    TRegImoEx a;
    a.Valor = Currency::fromUnits(2500);
    a.Desconto = Currency::fromUnits(100);
    TRegImoEx b;
    b.Valor = Currency::fromCents(180050);
    b.DescontoPontualidade = Currency::fromCents(5);
    wizard.Imoveis = {a, b};
    wizard.CalculaValorTotalImoveis();
    // The global takes the total before discounts, 2.500,00 + 1.800,50 = 4.300,50; the label also
    // takes off 100,00 and 0,05, one of each kind of discount, and shows 4.200,45.
    EXPECT_EQ(gValorTotalImoveis, Currency::fromCents(430050));
    EXPECT_EQ(wizard.stxValorTotalImo->text(), QStringLiteral("R$ 4.200,45"));
}

TEST_F(ContractWizardDbTest, ThePropertysGuaranteeComesFromItsAdministrationContract)
{
    // CTA_TIP_ALU 1 gives the guarantee and 0 does not. Property 12 has no administration
    // contract, which counts as no guarantee and raises no message.
    execAll({"INSERT INTO TAB_CTA (CTA_ISN, CTA_TIP_ALU) VALUES (1, 1), (2, 0)"});
    rows().property(10).adminContract(1);
    rows().property(11).adminContract(2);
    rows().property(12);
    TFRASSCONLV wizard;
    TRegImoEx i;
    i.ImoIsn = 10;
    EXPECT_TRUE(wizard.VerificaGarantiaImovel(i));
    i.ImoIsn = 11;
    EXPECT_FALSE(wizard.VerificaGarantiaImovel(i));
    i.ImoIsn = 12;
    EXPECT_FALSE(wizard.VerificaGarantiaImovel(i));
    EXPECT_TRUE(recorder->messages.empty());
}

TEST_F(ContractWizardDbTest, OnlyTheContractsGuarantorsAreDeleted)
{
    rows().contract(3).guarantor(7).guarantor(8);
    // Guarantor 7 stands in both contracts, so a delete by person instead of by contract would
    // show here.
    rows().contract(4).guarantor(7);
    TFRASSCONLV wizard;
    wizard.IsnContrato = 3;
    wizard.ExcluiFiadores();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_FIA WHERE CON_ISN = 3")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_FIA WHERE CON_ISN = 4")), QStringLiteral("1"));
}

} // namespace

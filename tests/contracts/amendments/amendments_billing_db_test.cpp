// Billing institution of one contract: the payment place, the institution, the billing
// address and its specific address, and the refusals that store nothing.

#include "contracts/amendments/amendments_fixture.h"

#include "contracts/amendments/amendments_billing.h"
#include "core/address/address_component.h"
#include "platform/ui/radio_group.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Opens the billing dialog on contract 3 of a seeded database, works its widgets and compares what
// they show with what TAB_CON and TAB_EVE hold afterwards. Tests that confirm call
// bbtAvancarClick, whose return value tells whether the data was stored, then read the contract
// back through cobranca and endereco as comma-joined text. SetUp leaves the contract at "1,2,5",
// the starting point from which the expected strings are worked out. The contract number has to be
// set before show, because showing the dialog is what loads the contract or reports that it is
// missing.
class AmendmentsBillingDbTest : public AmendmentsDbTest
{
protected:
    void SetUp() override
    {
        AmendmentsDbTest::SetUp();
        // Banks 1 and 2 are linked through an agency to a TAB_COB row; bank 3 has an agency but no
        // such row, so it must be left out. The combo therefore counts the blank item plus two
        // banks, 3 in all.
        execAll({"INSERT INTO TAB_BCO (BCO_ISN, BCO_NOM) VALUES (1, 'BANCO ALFA')",
                 "INSERT INTO TAB_BCO (BCO_ISN, BCO_NOM) VALUES (2, 'BANCO BETA')",
                 "INSERT INTO TAB_BCO (BCO_ISN, BCO_NOM) VALUES (3, 'SEM CONVENIO')",
                 "INSERT INTO TAB_AGE (AGE_ISN, BCO_ISN) VALUES (1, 1)",
                 "INSERT INTO TAB_AGE (AGE_ISN, BCO_ISN) VALUES (2, 2)",
                 "INSERT INTO TAB_AGE (AGE_ISN, BCO_ISN) VALUES (3, 3)",
                 "INSERT INTO TAB_COB (COB_ISN, AGE_ISN) VALUES (1, 1)",
                 "INSERT INTO TAB_COB (COB_ISN, AGE_ISN) VALUES (2, 2)"});
        rows().contract(3);
        // Every part of the specific address gets a value here, so a test that clears it sees each
        // selected column change.
        exec(QStringLiteral("UPDATE TAB_CON SET CON_TIP_PGT = 1, BCO_ISN = 2, CON_TIP_END_COB = 5, CON_TIP_TAX_BCO = 0,"
                            " CON_COD_LOC_COR = 4, CON_DES_LOG_COR = 'RUA DAS FLORES', CON_COD_LOG_COR = 0,"
                            " CON_NUM_END_COR = '10', CON_DES_COM_COR = 'AP 1', CON_COD_BAI_COR = 0,"
                            " CON_DES_BAI_COR = 'CENTRO', CON_NUM_CEP_COR = 88000000 WHERE CON_ISN = 3"));
    }

    // Fills the fields before show, since the tests read loaded values right after this call. The
    // contract name is given in lower case on purpose: the dialog and its events are expected to
    // carry "CTR-3".
    void abre(TfrmAlteraInstituicaoCobranca &dialogo, int tipoTitular = 0)
    {
        dialogo.IsnContrato = 3;
        dialogo.TipoTitular = tipoTitular;
        dialogo.SetaNomeContrato(QStringLiteral("ctr-3"));
        dialogo.SetaNomeTitular(QStringLiteral("ANA"));
        dialogo.show();
    }
    // Payment place, bank and address type in that order; untouched, the seeded contract reads
    // "1,2,5".
    QString cobranca()
    {
        return rowsText(QStringLiteral("SELECT CON_TIP_PGT, BCO_ISN, CON_TIP_END_COB FROM TAB_CON WHERE CON_ISN = 3"));
    }
    // Leaves out CON_COD_LOG_COR and CON_COD_BAI_COR, which SetUp also fills, so the expected
    // strings have six values.
    QString endereco()
    {
        return rowsText(QStringLiteral("SELECT CON_COD_LOC_COR, CON_DES_LOG_COR, CON_NUM_END_COR, CON_DES_COM_COR,"
                                       " CON_DES_BAI_COR, CON_NUM_CEP_COR FROM TAB_CON WHERE CON_ISN = 3"));
    }
};

TEST_F(AmendmentsBillingDbTest, PaidAtTheAgencySwitchedToAnInstitutionAndBackKeepsTheBank)
{
    {
        TfrmAlteraInstituicaoCobranca dialogo;
        abre(dialogo);
        EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Alteração de instituição de cobrança"));
        EXPECT_EQ(dialogo.edNumContrato->text(), QStringLiteral("CTR-3"));
        EXPECT_EQ(dialogo.rdgLocalPagamento->itemIndex(), 1);
        EXPECT_FALSE(dialogo.cbbBancos->isVisible());
        // The position in the group is not the stored code: 5 in CON_TIP_END_COB shows as item 3,
        // while items 1 and 2 store 2 and, for a legal person, 3.
        EXPECT_EQ(dialogo.rdgEndCob->itemIndex(), 3);
        EXPECT_TRUE(dialogo.clEndcorresp->isEnabled());
        // Only banks with a billing agreement, after the blank item.
        EXPECT_EQ(dialogo.cbbBancos->count(), 3);
        EXPECT_EQ(dialogo.cbbBancos->findText(QStringLiteral("SEM CONVENIO")), -1);

        dialogo.rdgLocalPagamento->setItemIndex(0);
        EXPECT_TRUE(dialogo.cbbBancos->isVisible());
        // Looked up by text so that the test does not depend on the order in which the banks are
        // listed.
        dialogo.cbbBancos->setCurrentIndex(dialogo.cbbBancos->findText(QStringLiteral("BANCO ALFA")));
        EXPECT_TRUE(dialogo.bbtAvancarClick());
        EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    }
    // The place became 0 and the bank 1, while the address type kept its 5.
    EXPECT_EQ(cobranca(), QStringLiteral("0,1,5"));
    {
        TfrmAlteraInstituicaoCobranca dialogo;
        abre(dialogo);
        EXPECT_EQ(dialogo.cbbBancos->currentText(), QStringLiteral("BANCO ALFA"));
        // Going back to the agency hides the bank combo, but the chosen bank stays in the record:
        // the result is "1,1,5", not a null or the seeded bank 2.
        dialogo.rdgLocalPagamento->setItemIndex(1);
        EXPECT_TRUE(dialogo.bbtAvancarClick());
    }
    EXPECT_EQ(cobranca(), QStringLiteral("1,1,5"));
    EXPECT_TRUE(recorder->empty());
    // Each confirmation writes its own event, so two dialogs leave two identical rows.
    EXPECT_EQ(eventos(), QStringLiteral("4035,Alteracao de Instituicao de Cobranca do Contrato CTR-3,3;"
                                        "4035,Alteracao de Instituicao de Cobranca do Contrato CTR-3,3"));
}

TEST_F(AmendmentsBillingDbTest, EspecificoWithAnEmptyCepIsRefusedAndNothingStored)
{
    exec(QStringLiteral("UPDATE TAB_CON SET CON_NUM_CEP_COR = NULL WHERE CON_ISN = 3"));
    // Taken after the CEP was set to null, so the later comparison expects that null and not the
    // seeded number.
    const QString antes = endereco();
    TfrmAlteraInstituicaoCobranca dialogo;
    abre(dialogo);
    dialogo.rdgEndCob->setItemIndex(3);
    // The return value is what reports the refusal here; result() is Accepted even though nothing
    // was stored.
    EXPECT_FALSE(dialogo.bbtAvancarClick());
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Campo 'CEP' é obrigatório!"));
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);   // closes all the same
    EXPECT_EQ(endereco(), antes);
    EXPECT_EQ(eventos(), QString());
}

TEST_F(AmendmentsBillingDbTest, ImovelClearsTheSpecificAddressAndGreysTheComponent)
{
    TfrmAlteraInstituicaoCobranca dialogo;
    abre(dialogo);
    dialogo.rdgEndCob->setItemIndex(1);
    EXPECT_FALSE(dialogo.clEndcorresp->isEnabled());
    EXPECT_TRUE(dialogo.bbtAvancarClick());
    // Item 1 stores 2, and the payment place and bank keep their seeded values.
    EXPECT_EQ(cobranca(), QStringLiteral("1,2,2"));
    // The emptied texts are stored as nulls, as every emptied text field of a record.
    EXPECT_EQ(endereco(), QStringLiteral("0,null,0,null,null,0"));
}

TEST_F(AmendmentsBillingDbTest, ALegalPersonSeesRepresentanteWhichStoresThree)
{
    TfrmAlteraInstituicaoCobranca dialogo;
    abre(dialogo, 1);
    EXPECT_EQ(dialogo.rdgEndCob->button(2)->text(), QStringLiteral("Representante"));
    dialogo.rdgEndCob->setItemIndex(2);
    EXPECT_TRUE(dialogo.bbtAvancarClick());
    EXPECT_EQ(cobranca(), QStringLiteral("1,2,3"));

    // Opened on the same contract, whose stored type is 3 by now; the caption of item 2 follows
    // TipoTitular and not the stored code.
    TfrmAlteraInstituicaoCobranca natural;
    abre(natural, 0);
    EXPECT_EQ(natural.rdgEndCob->button(2)->text(), QStringLiteral("Comercial"));
}

TEST_F(AmendmentsBillingDbTest, TheBlankInstitutionIsRefusedAndNothingStored)
{
    TfrmAlteraInstituicaoCobranca dialogo;
    abre(dialogo);
    dialogo.rdgLocalPagamento->setItemIndex(0);
    // Item 0 is the blank one. Payment must be switched to an institution first, because at the
    // agency the bank is not asked for.
    dialogo.cbbBancos->setCurrentIndex(0);
    EXPECT_FALSE(dialogo.bbtAvancarClick());
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Campo \"Instituição de Cobrança\" é obrigatório !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
    // Still the seeded values: the refusal also dropped the switch of payment place made before
    // it.
    EXPECT_EQ(cobranca(), QStringLiteral("1,2,5"));
    EXPECT_EQ(eventos(), QString());
}

TEST_F(AmendmentsBillingDbTest, AMissingContractIsTold)
{
    // The helper is not used because it would select contract 3; number 99 has no row, and show
    // alone must raise the message.
    TfrmAlteraInstituicaoCobranca dialogo;
    dialogo.IsnContrato = 99;
    dialogo.show();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Verifique se um contrato foi selecionado !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
}

} // namespace

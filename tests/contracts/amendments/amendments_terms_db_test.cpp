// Readjustment, charges and end date of one contract: what each dialog stores, what it
// leaves alone, and that a refusal or a failure stores nothing.

#include "contracts/amendments/amendments_fixture.h"

#include "contracts/amendments/amendments_terms.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/radio_group.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Each test opens one dialog on contract 3, changes some controls, confirms, and compares the
// stored rows as text. SetUp fills in the contract's index, periodicity, dates and rates, so a
// test only has to spoil or change the part it is about. Accounts exist only in tests that call
// contasDoContrato(); contrato() and contas() then render the columns that the readjustment dialog
// can write.
class AmendmentsTermsDbTest : public AmendmentsDbTest
{
protected:
    void SetUp() override
    {
        AmendmentsDbTest::SetUp();
        // Key and number differ for each periodicity: SEMESTRAL has key 2 and PER_NUM 6. That lets
        // a test tell whether a row received PER_ISN or PER_NUM.
        execAll({"INSERT INTO TAB_IND (IND_ISN, IND_SIG) VALUES (1, 'IGPM')",
                 "INSERT INTO TAB_IND (IND_ISN, IND_SIG) VALUES (2, 'IPCA')",
                 "INSERT INTO TAB_PER (PER_ISN, PER_NOM, PER_NUM) VALUES (1, 'ANUAL', 12)",
                 "INSERT INTO TAB_PER (PER_ISN, PER_NOM, PER_NUM) VALUES (2, 'SEMESTRAL', 6)"});
        rows().contract(3);
        // With both grace columns at 0 the dialog loads the first grace choice.
        // CON_QTD_MES_MUL_RES is not set here, and the charges dialog shows that field empty.
        execAll({"UPDATE TAB_CON SET CON_TIP_REJ = 1, IND_ISN = 1, PER_ISN = 1, CON_DAT_INI_COR = '2025-01-01',"
                 " CON_NUM_DIA_CAR = 0, CON_QTD_DIA_CAR = 0, CON_VAL_MUL = 10, CON_VAL_JUR = 1, CON_DAT_FIM_CTR = '2027-12-31'"
                 " WHERE CON_ISN = 3"});
    }

    // Accounts 1 and 2 open rent; 3 partly paid, 4 renegotiated, 5 rescheduled, 6 another type.
    void contasDoContrato()
    {
        for (int i = 1; i <= 6; ++i)
            rows().account(i).contract(3).entryType(i == 6 ? 3 : 2).settlement(i == 3 ? 1 : 0).due(QDate(2026, 1, i))
                .value(Currency::fromUnits(100));
        // The first UPDATE has no WHERE and gives all six accounts the same readjustment data, so
        // it must run before the others; run last, it would wipe the exceptions set on accounts 2
        // and 5. The NULL on account 2 checks that a missing CCO_TIP_REPAR counts as not
        // rescheduled: the tests expect account 2 to change together with account 1.
        execAll({"UPDATE TAB_CCO SET IND_ISN = 1, CCO_NUM_PER = 12, CCO_TIP_FIX = 0, CCO_DAT_INI_COR = '2025-01-01',"
                 " CCO_TIP_REPAR = 0",
                 "UPDATE TAB_CCO SET CCO_DAT_REN = '2025-06-01' WHERE CCO_ISN = 4",
                 "UPDATE TAB_CCO SET CCO_TIP_REPAR = 1 WHERE CCO_ISN = 5",
                 "UPDATE TAB_CCO SET CCO_TIP_REPAR = NULL WHERE CCO_ISN = 2"});
    }

    QString contrato()
    {
        // Dates are reduced to 'com data' or 'sem data', so the expected strings do not depend on
        // how a date is rendered.
        return rowsText(QStringLiteral("SELECT CON_TIP_REJ, CASE WHEN CON_DAT_INI_COR IS NULL THEN 'sem data' ELSE 'com data' END,"
                                       " IND_ISN, PER_ISN, CON_NUM_DIA_CAR, CON_QTD_DIA_CAR FROM TAB_CON WHERE CON_ISN = 3"));
    }
    QString contas()
    {
        // The order by CCO_ISN matters: expected values are built as accounts 1 and 2 followed by
        // kContasIntocadas, which starts at account 3.
        return rowsText(QStringLiteral("SELECT CCO_ISN, IND_ISN, CCO_NUM_PER, CCO_TIP_FIX, CASE WHEN CCO_DAT_INI_COR IS NULL"
                                       " THEN 'sem data' ELSE 'com data' END FROM TAB_CCO ORDER BY CCO_ISN"));
    }
    // Accounts 3 to 6 exactly as contasDoContrato() leaves them: index 1, period 12, not fixed,
    // date present. A test appends this to its expectation for accounts 1 and 2 to prove that the
    // dialog skipped the rest.
    const QString kContasIntocadas = QStringLiteral("3,1,12,0,com data;4,1,12,0,com data;5,1,12,0,com data;6,1,12,0,com data");
};

TEST_F(AmendmentsTermsDbTest, ReadjustmentLoadsTheContractAndSwitchingToNaoFixesTheOpenRentAccounts)
{
    contasDoContrato();
    TfrmAlteracaoDadosReajuste dialogo;
    // The contract is set before show(), because the controls are expected to hold its data right
    // after it.
    dialogo.IsnContrato = 3;
    dialogo.DescricaoContrato = QStringLiteral("CTR-3 - Situação: Ativo");
    dialogo.show();
    EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Alteração de Dados de Reajuste"));
    EXPECT_EQ(dialogo.stxContrato->text(), QStringLiteral("CTR-3 - Situação: Ativo"));
    // The radio position is not the stored value: CON_TIP_REJ = 1 loads as item 0, and choosing
    // item 1 below stores 0.
    EXPECT_EQ(dialogo.rdgTemReajuste->itemIndex(), 0);
    EXPECT_EQ(dialogo.medInicioReajuste->text(), QStringLiteral("01/01/2025"));
    EXPECT_EQ(dialogo.cbbIndice->currentText(), QStringLiteral("IGPM"));
    EXPECT_EQ(dialogo.cbbPeriodicidade->currentText(), QStringLiteral("ANUAL"));
    EXPECT_EQ(dialogo.rdgCarencia->itemIndex(), 0);

    dialogo.rdgTemReajuste->setItemIndex(1);
    EXPECT_FALSE(dialogo.cbbIndice->isEnabled());
    dialogo.rdgCarencia->setItemIndex(1);
    EXPECT_TRUE(dialogo.medDiaCarencia->isVisibleTo(&dialogo));
    dialogo.medDiaCarencia->setText(QStringLiteral("10"));
    // Clicking the button, rather than calling bbtOKClick(), also covers the connection between
    // the two.
    dialogo.bbtOK->click();

    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    EXPECT_TRUE(recorder->empty());
    // Without readjustment the date, index and periodicity become null, but the grace choice is
    // still saved: day 10 goes to CON_NUM_DIA_CAR and CON_QTD_DIA_CAR stays 0.
    EXPECT_EQ(contrato(), QStringLiteral("0,sem data,null,null,10,0"));
    // The open rent accounts lose index, period and date, and CCO_TIP_FIX goes from 0 to 1.
    EXPECT_EQ(contas(), QStringLiteral("1,null,null,1,sem data;2,null,null,1,sem data;") + kContasIntocadas);
    EXPECT_EQ(eventos(), QString());
}

TEST_F(AmendmentsTermsDbTest, GraceOfDaysAndANewIndexReachTheOpenRentAccounts)
{
    contasDoContrato();
    // A non-zero CON_NUM_DIA_CAR is what makes the dialog load grace choice 1 with the day filled
    // in.
    exec(QStringLiteral("UPDATE TAB_CON SET CON_NUM_DIA_CAR = 10 WHERE CON_ISN = 3"));
    TfrmAlteracaoDadosReajuste dialogo;
    dialogo.IsnContrato = 3;
    dialogo.show();
    EXPECT_EQ(dialogo.rdgCarencia->itemIndex(), 1);
    EXPECT_EQ(dialogo.medDiaCarencia->text(), QStringLiteral("10"));
    dialogo.rdgCarencia->setItemIndex(2);
    dialogo.medQtdDiasCarencia->setText(QStringLiteral("5"));
    // findText() gives -1 for a text that is not in the list, which would clear the choice and
    // make the confirmation refuse.
    dialogo.cbbIndice->setCurrentIndex(dialogo.cbbIndice->findText(QStringLiteral("IPCA")));
    dialogo.cbbPeriodicidade->setCurrentIndex(dialogo.cbbPeriodicidade->findText(QStringLiteral("SEMESTRAL")));
    EXPECT_TRUE(dialogo.bbtOKClick());
    // The two kinds of grace exclude each other: moving from day 10 to 5 days resets
    // CON_NUM_DIA_CAR to 0 and stores 5 in CON_QTD_DIA_CAR.
    EXPECT_EQ(contrato(), QStringLiteral("1,com data,2,2,0,5"));
    // The contract keeps the periodicity's key, 2, while the accounts receive its PER_NUM, 6.
    EXPECT_EQ(contas(), QStringLiteral("1,2,6,0,com data;2,2,6,0,com data;") + kContasIntocadas);
}

TEST_F(AmendmentsTermsDbTest, ReadjustmentChecksRefuseAndStoreNothing)
{
    struct Caso
    {
        const char *oQue;
        std::function<void(TfrmAlteracaoDadosReajuste &)> prepara;
        const char *mensagem;
    };
    // Each case spoils one thing on an otherwise complete contract, so the message identifies the
    // check that refused. A combo has two empty states, the blank item 0 and no selection at -1,
    // and for the index both must give the same message.
    const Caso casos[] = {
        {"no date", [](auto &d) { d.medInicioReajuste->setText(QString()); }, "Informe a data de início de reajuste !!"},
        {"the blank index", [](auto &d) { d.cbbIndice->setCurrentIndex(0); }, "Informe o índice para o contrato !!"},
        {"the blank periodicity", [](auto &d) { d.cbbPeriodicidade->setCurrentIndex(0); },
         "Informe a periodicidade para o contrato !!"},
        {"no index", [](auto &d) { d.cbbIndice->setCurrentIndex(-1); }, "Informe o índice para o contrato !!"},
        {"day 0", [](auto &d) { d.rdgCarencia->setItemIndex(1); d.medDiaCarencia->setText("0"); }, "Informe o dia da carência !!"},
        {"no days", [](auto &d) { d.rdgCarencia->setItemIndex(2); }, "Informe a quantidade de dias de carência !!"},
        {"no grace", [](auto &d) { d.rdgCarencia->setItemIndex(-1); }, "Informe o tipo de carência !!"},
        {"no choice", [](auto &d) { d.rdgTemReajuste->setItemIndex(-1); }, "Informe se o contrato tem ou não reajuste !!"},
    };
    const QString antes = contrato();
    for (const Caso &c : casos) {
        // Cleared per case, so that the count of one message below belongs to this case alone.
        recorder->clear();
        TfrmAlteracaoDadosReajuste dialogo;
        dialogo.IsnContrato = 3;
        dialogo.show();
        c.prepara(dialogo);
        EXPECT_FALSE(dialogo.bbtOKClick()) << c.oQue;
        ASSERT_EQ(recorder->messages.size(), 1u) << c.oQue;
        EXPECT_EQ(recorder->last().text, QString::fromUtf8(c.mensagem)) << c.oQue;
        EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
        EXPECT_TRUE(dialogo.isVisible()) << c.oQue;
        EXPECT_EQ(contrato(), antes) << c.oQue;
    }
    // Checked after the loop, so the log must still hold the message of an earlier case; clearing
    // the recorder does not touch it.
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" Informe o tipo de carência !!")));
}

TEST_F(AmendmentsTermsDbTest, AFailureOnTheSecondAccountLeavesTheContractAndEveryAccountAsBefore)
{
    contasDoContrato();
    // Installed after contasDoContrato(), whose own updates of account 2 would otherwise be
    // refused too.
    recusa(QStringLiteral("UPDATE"), QStringLiteral("TAB_CCO"), QStringLiteral("NEW.CCO_ISN = 2"));
    const QString contratoAntes = contrato();
    const QString contasAntes = contas();
    TfrmAlteracaoDadosReajuste dialogo;
    dialogo.IsnContrato = 3;
    dialogo.show();
    dialogo.rdgTemReajuste->setItemIndex(1);
    EXPECT_FALSE(dialogo.bbtOKClick());
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Erro atualizando base de dados !!"));
    EXPECT_NE(dialogo.result(), QDialog::Accepted);
    // A transaction left open here would show that the failure path returned without rolling back.
    EXPECT_FALSE(DM_GER->DB.inTransaction());
    EXPECT_EQ(contrato(), contratoAntes);
    EXPECT_EQ(contas(), contasAntes);
    EXPECT_TRUE(loggedWithStamp(QStringLiteral("Erro atualizando base de dados !! ")));
}

TEST_F(AmendmentsTermsDbTest, ChargesUnchangedCloseWithCancelAndMonthsAloneSaveAllThree)
{
    const QString encargos = QStringLiteral("SELECT CON_VAL_MUL, CON_VAL_JUR, CON_QTD_MES_MUL_RES FROM TAB_CON WHERE CON_ISN = 3");
    {
        TfrmAlteracaoEncargos dialogo;
        dialogo.IsnContrato = 3;
        dialogo.DescricaoContrato = QStringLiteral("CTR-3");
        dialogo.show();
        EXPECT_EQ(dialogo.medMulta->text(), QStringLiteral("10,00"));
        EXPECT_EQ(dialogo.medJuros->text(), QStringLiteral("1,00"));
        EXPECT_EQ(dialogo.medPrazoMulta->text(), QString());
        const QString antes = rowsText(encargos);
        // Confirming without a change returns false and closes the dialog as Rejected, so false
        // does not by itself mean that a check failed or that the dialog is still open.
        EXPECT_FALSE(dialogo.bbtOKClick());
        EXPECT_EQ(dialogo.result(), QDialog::Rejected);
        EXPECT_EQ(rowsText(encargos), antes);
        EXPECT_EQ(eventos(), QString());
    }
    {
        TfrmAlteracaoEncargos dialogo;
        dialogo.IsnContrato = 3;
        dialogo.DescricaoContrato = QStringLiteral("CTR-3");
        dialogo.show();
        // FormataTaxa() turns an emptied rate into 0,00. The penalty is then put back to its
        // loaded 10,00, which leaves the months as the only difference and shows that they alone
        // are enough to save.
        dialogo.medMulta->setText(QString());
        dialogo.FormataTaxa(dialogo.medMulta);
        EXPECT_EQ(dialogo.medMulta->text(), QStringLiteral("0,00"));
        dialogo.medMulta->setText(QStringLiteral("10,00"));
        dialogo.medPrazoMulta->setText(QStringLiteral("12"));
        EXPECT_TRUE(dialogo.bbtOKClick());
        EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT CON_QTD_MES_MUL_RES FROM TAB_CON WHERE CON_ISN = 3")), QStringLiteral("12"));
    // A single event covers the three charges, whichever of them changed; the text comes from
    // DescricaoContrato and the last field is the contract, 3.
    EXPECT_EQ(eventos(),
              QStringLiteral("4019,Alteração de Multa, Juros ou Prazo de Multa Rescisória para o contrato CTR-3,3"));
}

TEST_F(AmendmentsTermsDbTest, ChargesWithAnEmptyRateAreRefused)
{
    TfrmAlteracaoEncargos dialogo;
    dialogo.IsnContrato = 3;
    dialogo.show();
    // setText() alone leaves the rate blank, without the 0,00 that FormataTaxa() would put there,
    // so the confirmation has to catch it.
    dialogo.medJuros->setText(QString());
    EXPECT_FALSE(dialogo.bbtOKClick());
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Informe o valor da taxa de juros !!"));
    EXPECT_TRUE(dialogo.isVisible());
}

TEST_F(AmendmentsTermsDbTest, AnEmptiedEndDateIsStoredAsNull)
{
    TfrmAlteracaoFinalContrato dialogo;
    dialogo.IsnContrato = 3;
    dialogo.show();
    EXPECT_EQ(dialogo.medDataFinal->text(), QStringLiteral("31/12/2027"));
    // An empty end date is valid input here, unlike the empty readjustment date, and is stored as
    // null with no event.
    dialogo.medDataFinal->setText(QString());
    EXPECT_TRUE(dialogo.bbtOKClick());
    EXPECT_EQ(rowsText(QStringLiteral("SELECT CON_DAT_FIM_CTR FROM TAB_CON WHERE CON_ISN = 3")), QStringLiteral("null"));
    EXPECT_EQ(eventos(), QString());
}

} // namespace

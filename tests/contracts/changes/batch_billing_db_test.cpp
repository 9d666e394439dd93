// The batch change of the billing institution over the selected active contracts, with its
// events and its refusal without a payment place, and the contract observation dialog.

#include "support/lookup_db_test.h"

#include "contracts/changes/batch_billing.h"
#include "core/nodes/node_classes.h"
#include "core/services/data_module.h"
#include "core/forms/object_lists.h"
#include "properties/tree/result_tree.h"
#include "platform/ui/radio_group.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Drives the two dialogs through their widgets, as a user would, and reads TAB_CON and TAB_EVE
// afterwards. SetUp stores one bank and three contracts and hangs matching objects on a tree whose
// nodes are all selected; the batch dialog gets that tree by pointer and works on its selection.
// The observation dialog needs no tree, only a contract key and description. Failures are provoked
// by renaming the event table around a click.
class BatchBillingDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        // Bank 7, agency 70 and billing row 700 form one chain; it gives the bank list its single
        // entry after the blank one.
        rows().row(QStringLiteral("TAB_BCO")).set(QStringLiteral("BCO_ISN"), 7).set(QStringLiteral("BCO_NOM"), QStringLiteral("BANCO SOL")).insert();
        rows().row(QStringLiteral("TAB_AGE")).set(QStringLiteral("AGE_ISN"), 70).set(QStringLiteral("BCO_ISN"), 7).insert();
        rows().row(QStringLiteral("TAB_COB")).set(QStringLiteral("COB_ISN"), 700).set(QStringLiteral("AGE_ISN"), 70).insert();
        // Contracts 1 and 3 active, 2 approved (status 8).
        const int status[] = {2, 8, 2};
        // Status and description go both to the row and to the tree object, so the two agree
        // whichever the dialog reads. CON_TIP_PGT starts at 1 so that a change to 0 shows.
        for (int i = 1; i <= 3; ++i) {
            rows().contract(i).name(QStringLiteral("L%1/2025").arg(i)).status(status[i - 1])
                .set(QStringLiteral("CON_TIP_PGT"), 1);
            auto c = std::make_unique<clContrato>();
            c->Isn = i;
            c->Descricao = QStringLiteral("L%1/2025").arg(i);
            c->Status = status[i - 1];
            auto *no = new QTreeWidgetItem(&arvore);
            // The object is moved into the node, so c must not be used after this.
            fgPenduraObjetoNo(no, std::move(c));
        }
        // A property node, selected, is ignored.
        auto imovel = std::make_unique<clImovel>();
        imovel->Isn = 10;
        fgPenduraObjetoNo(new QTreeWidgetItem(&arvore), std::move(imovel));
        // Must come before the loop: in the default single selection mode each selected node would
        // replace the one before.
        arvore.setSelectionMode(QAbstractItemView::MultiSelection);
        for (int i = 0; i < arvore.topLevelItemCount(); ++i)
            arvore.topLevelItem(i)->setSelected(true);
    }
    void TearDown() override
    {
        // An empty tree has no first node to pass, hence the check.
        if (arvore.topLevelItemCount() > 0)
            fgLiberaNosArvore(arvore.topLevelItem(0));
        LookupDbTest::TearDown();
    }
    // Ordered by key, so the events read in the order they were written; columns are joined by
    // commas and rows by semicolons.
    QString eventos() { return rowsText(QStringLiteral("SELECT TVE_ISN, EVE_DES_HIS FROM TAB_EVE ORDER BY EVE_ISN")); }

    // Belongs to the fixture and so outlives the dialogs, which are local to each test and keep
    // only a pointer to it.
    QTreeWidget arvore;
};

TEST_F(BatchBillingDbTest, TheActiveSelectedContractsChangeAndEachGetsItsEvent)
{
    TfrmAlteracaoInstituicaoCobranca lote;
    lote.ArvoreContratos = &arvore;
    lote.CarregaBancos();
    EXPECT_EQ(lote.windowTitle(), QStringLiteral("Alteração de instituição de cobrança em lote"));
    // No payment place is chosen at first; the tests that expect a change must set one before the
    // click.
    EXPECT_EQ(lote.rdgLocalPagamento->itemIndex(), -1);
    ASSERT_EQ(lote.cbbBancos->count(), 2);
    lote.rdgLocalPagamento->setItemIndex(0);
    // Entry 0 is the blank one, entry 1 is BANCO SOL.
    lote.cbbBancos->setCurrentIndex(1);
    lote.bbtAvancar->click();
    EXPECT_EQ(lote.result(), QDialog::Accepted);
    // Contracts 1 and 3 take bank 7 and payment type 0; contract 2, selected too but with status
    // 8, keeps its null bank and type 1.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT CON_ISN, BCO_ISN, CON_TIP_PGT FROM TAB_CON ORDER BY CON_ISN")),
              QStringLiteral("1,7,0;2,null,1;3,7,0"));
    EXPECT_EQ(eventos(), QStringLiteral("4035,Alteracao de Instituicao de Cobranca do Contrato L1/2025 - Situação: Ativo para BANCO SOL;"
                                        "4035,Alteracao de Instituicao de Cobranca do Contrato L3/2025 - Situação: Ativo para BANCO SOL"));
}

// Each contract is stored with its event, all in one transaction: when an event cannot be
// written, no contract is changed and no event is left; the box says so.
TEST_F(BatchBillingDbTest, AnEventThatCannotBeWrittenLeavesEveryContract)
{
    TfrmAlteracaoInstituicaoCobranca lote;
    lote.ArvoreContratos = &arvore;
    lote.CarregaBancos();
    lote.rdgLocalPagamento->setItemIndex(0);
    lote.cbbBancos->setCurrentIndex(1);
    const QString antes = rowsText(QStringLiteral("SELECT CON_ISN, BCO_ISN, CON_TIP_PGT FROM TAB_CON ORDER BY CON_ISN"));
    // With the table gone under its name, writing an event fails while the contracts themselves
    // could still be updated.
    exec(QStringLiteral("ALTER TABLE TAB_EVE RENAME TO TAB_EVE_FORA"));
    lote.bbtAvancar->click();
    // Renamed back before the first check, so a failing check can't leave the table missing and
    // eventos() can read it.
    exec(QStringLiteral("ALTER TABLE TAB_EVE_FORA RENAME TO TAB_EVE"));
    EXPECT_FALSE(DM_GER->DB.inTransaction());
    EXPECT_NE(lote.result(), QDialog::Accepted);
    EXPECT_EQ(rowsText(QStringLiteral("SELECT CON_ISN, BCO_ISN, CON_TIP_PGT FROM TAB_CON ORDER BY CON_ISN")), antes);
    EXPECT_EQ(eventos(), QString());
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].caption, QStringLiteral("Erro !!"));
}

// The observation and its event together: without the event the observation stays.
TEST_F(BatchBillingDbTest, AnObservationWhoseEventCannotBeWrittenStaysAsItWas)
{
    exec(QStringLiteral("UPDATE TAB_CON SET CON_OBS = 'ANTIGA' WHERE CON_ISN = 1"));
    TfrmAlteracaoObsCtr obs;
    obs.IsnContrato = 1;
    obs.DescricaoContrato = QStringLiteral("L1/2025 - Situação: Ativo");
    // Loads the text of IsnContrato, which therefore has to be set first.
    obs.CarregaObservacao();
    // The new text is not blank, so the click goes on to store it without the question about an
    // empty observation.
    obs.edobs->setText(QStringLiteral("NOVA"));
    exec(QStringLiteral("ALTER TABLE TAB_EVE RENAME TO TAB_EVE_FORA"));
    obs.bbtOk->click();
    exec(QStringLiteral("ALTER TABLE TAB_EVE_FORA RENAME TO TAB_EVE"));
    EXPECT_FALSE(DM_GER->DB.inTransaction());
    EXPECT_NE(obs.result(), QDialog::Accepted);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CON_OBS FROM TAB_CON WHERE CON_ISN = 1")), QStringLiteral("ANTIGA"));
    EXPECT_EQ(eventos(), QString());
    // The same dialog is confirmed again with the table back: the failed try left it usable, with
    // NOVA still typed in.
    obs.bbtOk->click();
    EXPECT_EQ(obs.result(), QDialog::Accepted);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CON_OBS FROM TAB_CON WHERE CON_ISN = 1")), QStringLiteral("NOVA"));
    EXPECT_EQ(eventos(), QStringLiteral("4037,Alteração de obs do contrato L1/2025 - Situação: Ativo"));
}

TEST_F(BatchBillingDbTest, TheBlankBankMeansPaidAtTheAgency)
{
    // The reverse of the seeded state, so that clearing the bank shows: contracts 1 and 3 go from
    // 7 and 0 to null and 1, while contract 2 keeps both values.
    exec(QStringLiteral("UPDATE TAB_CON SET BCO_ISN = 7, CON_TIP_PGT = 0"));
    TfrmAlteracaoInstituicaoCobranca lote;
    lote.ArvoreContratos = &arvore;
    lote.CarregaBancos();
    lote.rdgLocalPagamento->setItemIndex(0);
    // The payment place is the same as in the test with a bank, so it is the blank entry that
    // turns CON_TIP_PGT into 1.
    lote.cbbBancos->setCurrentIndex(0);
    lote.bbtAvancar->click();
    EXPECT_EQ(rowsText(QStringLiteral("SELECT CON_ISN, BCO_ISN, CON_TIP_PGT FROM TAB_CON ORDER BY CON_ISN")),
              QStringLiteral("1,null,1;2,7,0;3,null,1"));
    EXPECT_TRUE(eventos().endsWith(QStringLiteral("L3/2025 - Situação: Ativo para \"NA ADMINISTRADORA\" ")));
}

TEST_F(BatchBillingDbTest, NoPaymentPlaceIsRefusedAndRecordsNothing)
{
    TfrmAlteracaoInstituicaoCobranca lote;
    lote.ArvoreContratos = &arvore;
    lote.CarregaBancos();
    // Clicked with the payment place still at -1: one box, the dialog not accepted and the three
    // contracts as seeded.
    lote.bbtAvancar->click();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Informe o local de pagamento !!"));
    EXPECT_EQ(recorder->messages[0].caption, QStringLiteral("Atenção !!"));
    EXPECT_NE(lote.result(), QDialog::Accepted);
    EXPECT_EQ(eventos(), QString());
    EXPECT_EQ(rowsText(QStringLiteral("SELECT CON_TIP_PGT FROM TAB_CON ORDER BY CON_ISN")), QStringLiteral("1;1;1"));
}

TEST_F(BatchBillingDbTest, AnEmptiedObservationIsAskedAboutAndStored)
{
    exec(QStringLiteral("UPDATE TAB_CON SET CON_OBS = 'ANTIGA' WHERE CON_ISN = 1"));
    // answer | stored | event
    const struct { ui::Answer resposta; const char *obs; bool aceito; } casos[] = {
        {ui::Answer::No, "ANTIGA", false},
        {ui::Answer::Yes, "", true},
    };
    for (const auto &c : casos) {
        TfrmAlteracaoObsCtr obs;
        obs.IsnContrato = 1;
        obs.DescricaoContrato = QStringLiteral("L1/2025 - Situação: Ativo");
        obs.CarregaObservacao();
        EXPECT_EQ(obs.windowTitle(), QStringLiteral("Alteração de Observação do Contrato"));
        EXPECT_EQ(obs.edobs->text(), QString::fromUtf8(c.obs[0] ? c.obs : "ANTIGA"));
        obs.edobs->clear();
        // Cleared each round, so the count below covers only the question of this click.
        recorder->messages.clear();
        // The answer is queued before the click because the question is asked and answered inside
        // it.
        recorder->answers.push_back(c.resposta);
        obs.bbtOk->click();
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Deseja deixar observação do contrato realmente em branco?"));
        EXPECT_EQ(obs.result() == QDialog::Accepted, c.aceito);
        // COALESCE turns a NULL into the word null, so a NULL stored by mistake would show as a
        // mismatch.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COALESCE(CON_OBS, 'null') FROM TAB_CON WHERE CON_ISN = 1")), QString::fromUtf8(c.obs));
    }
    // One event after two rounds: the refused one recorded nothing.
    EXPECT_EQ(eventos(), QStringLiteral("4037,Alteração de obs do contrato L1/2025 - Situação: Ativo"));
}

} // namespace

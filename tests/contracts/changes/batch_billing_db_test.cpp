// The batch change of the billing institution over the selected active contracts, with its
// events and its refusal without a payment place, and the contract observation dialog.

#include "support/lookup_db_test.h"

#include "contracts/changes/batch_billing.h"
#include "core/nodes/node_classes.h"
#include "core/forms/object_lists.h"
#include "properties/tree/result_tree.h"
#include "platform/ui/radio_group.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

class BatchBillingDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        rows().row(QStringLiteral("TAB_BCO")).set(QStringLiteral("BCO_ISN"), 7).set(QStringLiteral("BCO_NOM"), QStringLiteral("BANCO SOL")).insert();
        rows().row(QStringLiteral("TAB_AGE")).set(QStringLiteral("AGE_ISN"), 70).set(QStringLiteral("BCO_ISN"), 7).insert();
        rows().row(QStringLiteral("TAB_COB")).set(QStringLiteral("COB_ISN"), 700).set(QStringLiteral("AGE_ISN"), 70).insert();
        // Contracts 1 and 3 active, 2 approved (status 8).
        const int status[] = {2, 8, 2};
        for (int i = 1; i <= 3; ++i) {
            rows().contract(i).name(QStringLiteral("L%1/2025").arg(i)).status(status[i - 1])
                .set(QStringLiteral("CON_TIP_PGT"), 1);
            auto c = std::make_unique<clContrato>();
            c->Isn = i;
            c->Descricao = QStringLiteral("L%1/2025").arg(i);
            c->Status = status[i - 1];
            auto *no = new QTreeWidgetItem(&arvore);
            fgPenduraObjetoNo(no, std::move(c));
        }
        // A property node, selected, is ignored.
        auto imovel = std::make_unique<clImovel>();
        imovel->Isn = 10;
        fgPenduraObjetoNo(new QTreeWidgetItem(&arvore), std::move(imovel));
        arvore.setSelectionMode(QAbstractItemView::MultiSelection);
        for (int i = 0; i < arvore.topLevelItemCount(); ++i)
            arvore.topLevelItem(i)->setSelected(true);
    }
    void TearDown() override
    {
        if (arvore.topLevelItemCount() > 0)
            fgLiberaNosArvore(arvore.topLevelItem(0));
        LookupDbTest::TearDown();
    }
    QString eventos() { return rowsText(QStringLiteral("SELECT TVE_ISN, EVE_DES_HIS FROM TAB_EVE ORDER BY EVE_ISN")); }

    QTreeWidget arvore;
};

TEST_F(BatchBillingDbTest, TheActiveSelectedContractsChangeAndEachGetsItsEvent)
{
    TfrmAlteracaoInstituicaoCobranca lote;
    lote.ArvoreContratos = &arvore;
    lote.CarregaBancos();
    EXPECT_EQ(lote.windowTitle(), QStringLiteral("Alteração de instituição de cobrança em lote"));
    EXPECT_EQ(lote.rdgLocalPagamento->itemIndex(), -1);
    ASSERT_EQ(lote.cbbBancos->count(), 2);
    lote.rdgLocalPagamento->setItemIndex(0);
    lote.cbbBancos->setCurrentIndex(1);
    lote.bbtAvancar->click();
    EXPECT_EQ(lote.result(), QDialog::Accepted);
    EXPECT_EQ(rowsText(QStringLiteral("SELECT CON_ISN, BCO_ISN, CON_TIP_PGT FROM TAB_CON ORDER BY CON_ISN")),
              QStringLiteral("1,7,0;2,null,1;3,7,0"));
    EXPECT_EQ(eventos(), QStringLiteral("4035,Alteracao de Instituicao de Cobranca do Contrato L1/2025 - Situação: Ativo para BANCO SOL;"
                                        "4035,Alteracao de Instituicao de Cobranca do Contrato L3/2025 - Situação: Ativo para BANCO SOL"));
}

TEST_F(BatchBillingDbTest, TheBlankBankMeansPaidAtTheAgency)
{
    exec(QStringLiteral("UPDATE TAB_CON SET BCO_ISN = 7, CON_TIP_PGT = 0"));
    TfrmAlteracaoInstituicaoCobranca lote;
    lote.ArvoreContratos = &arvore;
    lote.CarregaBancos();
    lote.rdgLocalPagamento->setItemIndex(0);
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
        recorder->messages.clear();
        recorder->answers.push_back(c.resposta);
        obs.bbtOk->click();
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Deseja deixar observação do contrato realmente em branco?"));
        EXPECT_EQ(obs.result() == QDialog::Accepted, c.aceito);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COALESCE(CON_OBS, 'null') FROM TAB_CON WHERE CON_ISN = 1")), QString::fromUtf8(c.obs));
    }
    EXPECT_EQ(eventos(), QStringLiteral("4037,Alteração de obs do contrato L1/2025 - Situação: Ativo"));
}

} // namespace

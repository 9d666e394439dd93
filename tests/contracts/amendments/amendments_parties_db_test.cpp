// Guarantee data and change of tenant of one contract: the kinds of guarantee with their
// guarantors and deposit, the new main holder with the accounts that move to it, and that
// a refusal or a failure leaves every row as it was.

#include "contracts/amendments/amendments_fixture.h"

#include "contracts/amendments/amendments_parties.h"
#include "core/services/server_date.h"
#include "people/search/people_search.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/radio_group.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Exercises the guarantee dialog and the change of tenant on contracts that differ in who is
// attached to them: contract 3 has a holder and two guarantors, 4 has nobody and 5 is guaranteed
// by person 8. People are chosen through EscolhePessoas, which envia replaces with a fixed list.
// The dialogs collect changes and write contract, guarantors, holders, accounts and event on
// confirm. The failure tests therefore take the rows as text beforehand and expect the same text,
// with no open transaction, afterwards.
class AmendmentsPartiesDbTest : public AmendmentsDbTest
{
protected:
    void SetUp() override
    {
        AmendmentsDbTest::SetUp();
        rows().person(7).name("ANA").cpf("28374651946");
        rows().person(8).name("BRUNO").cpf("11144477735");
        rows().person(10).name("CARLOS").cpf("52998224725");
        rows().person(11).name("DIANA").cpf("15350946056");
        rows().contract(3).tenant(7, true).guarantor(10).guarantor(11);
        rows().contract(4);
        // Makes BRUNO a guarantor elsewhere, which is what triggers the confirmation question when
        // he is chosen for contract 3. It also brings TAB_FIA to three rows.
        rows().contract(5).guarantor(8);
        // Stored type 1 is item 0 of the group, so the guarantee dialog opens with the guarantors
        // enabled.
        exec(QStringLiteral("UPDATE TAB_CON SET CON_TIP_FIA = 1 WHERE CON_ISN = 3"));
    }

    static EscolhePessoasFn envia(std::vector<std::pair<int, const char *>> pessoas)
    {
        // The list is captured by value because the caller's braces are gone when the dialog calls
        // the picker. Fresh objects are built on each call, since the unique_ptr results hand
        // their ownership to the dialog.
        return [pessoas](QWidget *) {
            std::vector<std::unique_ptr<TRegPes>> enviadas;
            for (const auto &[isn, nome] : pessoas)
                enviadas.push_back(std::make_unique<TRegPes>(isn, QString::fromUtf8(nome), QString(), QString()));
            return enviadas;
        };
    }

    // Ordered by key, so kept guarantors come first and a newly inserted one last.
    QString fiadores() { return rowsText(QStringLiteral("SELECT FIA_ISN, PES_ISN FROM TAB_FIA WHERE CON_ISN = 3 ORDER BY FIA_ISN")); }
    // The two dates are reduced to present or absent, so the text does not depend on how a
    // database formats them.
    QString fianca()
    {
        return rowsText(QStringLiteral("SELECT CON_TIP_FIA, CON_TIP_CAU, CON_DES_CAU, CON_VAL_CAU, CON_NOM_EMI,"
                                       " CASE WHEN CON_DAT_VEN_FIA IS NULL THEN 'sem validade' ELSE 'com validade' END,"
                                       " CASE WHEN CON_DAT_EMI_FIA IS NULL THEN 'sem emissao' ELSE 'com emissao' END"
                                       " FROM TAB_CON WHERE CON_ISN = 3"));
    }

    // The label is filled here because the event text quotes the contract name from it.
    void abre(TfrmAlteracaoDadosFianca &dialogo)
    {
        dialogo.IsnContrato = 3;
        dialogo.lbContrato->setText(QStringLiteral("CTR-3"));
        dialogo.show();
    }
};

TEST_F(AmendmentsPartiesDbTest, NormalToCaucaoDeletesEveryGuarantorAndStoresTheDeposit)
{
    TfrmAlteracaoDadosFianca dialogo;
    abre(dialogo);
    EXPECT_EQ(dialogo.dbrgrTipoFianca->itemIndex(), 0);
    EXPECT_TRUE(dialogo.grbFiadores->isEnabled());
    EXPECT_FALSE(dialogo.grbCaucao->isEnabled());
    ASSERT_EQ(dialogo.lsvFiadores->topLevelItemCount(), 2);
    EXPECT_EQ(dialogo.lsvFiadores->topLevelItem(0)->text(0), QStringLiteral("CARLOS / CPF Nº 529.982.247-25"));

    // Choosing another kind empties the list at once, but the rows are deleted on confirm. Here
    // item 4 stores 4, while items 0 and 1 store 1 and 2.
    dialogo.dbrgrTipoFianca->setItemIndex(4);
    EXPECT_EQ(dialogo.lsvFiadores->topLevelItemCount(), 0);
    EXPECT_TRUE(dialogo.grbCaucao->isEnabled());
    EXPECT_FALSE(dialogo.grbFiadores->isEnabled());
    dialogo.rdgTipoCaucao->setItemIndex(0);
    dialogo.memDescricaoCaucao->setPlainText(QStringLiteral("DINHEIRO"));
    dialogo.medValorCaucao->setText(QStringLiteral("1500,5"));
    // Setting the text by code moves no focus, so the exit handler is called by hand. It turns
    // "1500,5" into "1.500,50".
    dialogo.medValorCaucaoExit();
    EXPECT_EQ(dialogo.medValorCaucao->text(), QStringLiteral("1.500,50"));
    EXPECT_TRUE(dialogo.bbtConfirmarClick());
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    EXPECT_TRUE(recorder->empty());

    EXPECT_EQ(fiadores(), QString());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_FIA")), QStringLiteral("1"));   // the other contract's
    EXPECT_EQ(scalar(QStringLiteral("SELECT CON_TIP_FIA FROM TAB_CON WHERE CON_ISN = 3")), QStringLiteral("4"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CON_DES_CAU FROM TAB_CON WHERE CON_ISN = 3")), QStringLiteral("DINHEIRO"));
    // The amount is compared in SQL, which avoids depending on how each database writes the
    // decimal. Item 0 of the deposit kind is stored as 1.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CON WHERE CON_ISN = 3 AND CON_VAL_CAU = 1500.5 AND CON_TIP_CAU = 1"
                                    " AND CON_DAT_VEN_FIA IS NULL AND CON_DAT_EMI_FIA IS NULL")),
              QStringLiteral("1"));
    EXPECT_EQ(eventos(), QStringLiteral("4028,Alteração de Dados de Fiança do Contrato CTR-3,3"));
}

TEST_F(AmendmentsPartiesDbTest, SeguroFiancaClearsTheDepositAndKeepsTheIssuer)
{
    // Leaves an old deposit next to the issuer, so the test can tell the fields to be cleared from
    // the one to be kept.
    exec(QStringLiteral("UPDATE TAB_CON SET CON_NOM_EMI = 'SEGURADORA X', CON_TIP_CAU = 2, CON_DES_CAU = 'CARRO',"
                        " CON_VAL_CAU = 100 WHERE CON_ISN = 3"));
    TfrmAlteracaoDadosFianca dialogo;
    abre(dialogo);
    dialogo.dbrgrTipoFianca->setItemIndex(1);
    EXPECT_TRUE(dialogo.grbCartaSeguro->isEnabled());
    EXPECT_EQ(dialogo.dbedEmissor->text(), QStringLiteral("SEGURADORA X"));
    dialogo.dbedValidade->setText(QStringLiteral("01/02/2027"));
    dialogo.dbedEmissao->setText(QStringLiteral("01/02/2026"));
    EXPECT_TRUE(dialogo.bbtConfirmarClick());
    // Item 1 is stored as 2; the three deposit columns are null, and both dates are now present.
    EXPECT_EQ(fianca(), QStringLiteral("2,null,null,null,SEGURADORA X,com validade,com emissao"));
    EXPECT_EQ(fiadores(), QString());
}

TEST_F(AmendmentsPartiesDbTest, NormalKeepsStoredGuarantorsAddsNewOnesOnceAndDropsTheRemoved)
{
    const QString antes = fiadores();
    TfrmAlteracaoDadosFianca dialogo;
    // BRUNO comes twice and CARLOS is already listed, so of three people sent one is added and the
    // list grows from 2 to 3.
    dialogo.EscolhePessoas = envia({{8, "BRUNO"}, {8, "BRUNO"}, {10, "CARLOS"}});
    abre(dialogo);
    // One answer is enough because the repeated BRUNO must not raise the question again.
    recorder->answers = {ui::Answer::Yes};
    dialogo.spbPesquisarFiadorClick();
    ASSERT_EQ(recorder->messages.size(), 1u);   // BRUNO guarantees contract 5
    EXPECT_EQ(recorder->last().text, QStringLiteral("BRUNO já é fiador em outro contrato. Confirma inclusão deste fiador?"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção"));
    ASSERT_EQ(dialogo.lsvFiadores->topLevelItemCount(), 3);

    dialogo.lsvFiadores->setCurrentItem(dialogo.lsvFiadores->topLevelItem(1));   // DIANA
    dialogo.spbExcluirFiadorClick();
    EXPECT_TRUE(dialogo.bbtConfirmarClick());
    // The first row of the earlier text, with its key. Finding it unchanged at the end proves that
    // CARLOS was kept and not deleted and inserted again.
    const QString carlos = antes.section(u';', 0, 0);
    const int novo = scalar(QStringLiteral("SELECT FIA_ISN FROM TAB_FIA WHERE CON_ISN = 3 AND PES_ISN = 8")).toInt();
    // The builders filled three guarantor rows, so a key above 3 marks a new one.
    EXPECT_GT(novo, 3);
    EXPECT_EQ(fiadores(), carlos + QStringLiteral(";%1,8").arg(novo));
}

TEST_F(AmendmentsPartiesDbTest, APersonGuaranteeingAnotherContractIsAddedOnlyAfterYes)
{
    TfrmAlteracaoDadosFianca dialogo;
    dialogo.EscolhePessoas = envia({{8, "BRUNO"}});
    abre(dialogo);
    recorder->answers = {ui::Answer::No};
    dialogo.spbPesquisarFiadorClick();
    EXPECT_EQ(dialogo.lsvFiadores->topLevelItemCount(), 2);
}

TEST_F(AmendmentsPartiesDbTest, NormalWithAnEmptyListDeletesEveryGuarantor)
{
    TfrmAlteracaoDadosFianca dialogo;
    abre(dialogo);
    for (int i = 0; i < 2; ++i) {
        // The first row is selected each time, since the second guarantor moves up once the first
        // is removed.
        dialogo.lsvFiadores->setCurrentItem(dialogo.lsvFiadores->topLevelItem(0));
        dialogo.spbExcluirFiadorClick();
    }
    EXPECT_TRUE(dialogo.bbtConfirmarClick());
    EXPECT_EQ(fiadores(), QString());
}

TEST_F(AmendmentsPartiesDbTest, AFailedGuarantorDeleteLeavesEveryRowAsBefore)
{
    // Refuses deletes on contract 3 alone, so the change of kind fails while its guarantors are
    // being removed.
    recusa(QStringLiteral("DELETE"), QStringLiteral("TAB_FIA"), QStringLiteral("OLD.CON_ISN = 3"));
    const QString fiadoresAntes = fiadores();
    const QString fiancaAntes = fianca();
    TfrmAlteracaoDadosFianca dialogo;
    abre(dialogo);
    dialogo.dbrgrTipoFianca->setItemIndex(3);   // "Sem Fiança"
    // The false return reports the failure, as result() is Accepted here too.
    EXPECT_FALSE(dialogo.bbtConfirmarClick());
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Erro gravando dados ..")));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);   // closes with OK all the same
    EXPECT_FALSE(DM_GER->DB.inTransaction());
    // Guarantors, contract columns and events are checked together: a partial save would show in
    // at least one of them.
    EXPECT_EQ(fiadores(), fiadoresAntes);
    EXPECT_EQ(fianca(), fiancaAntes);
    EXPECT_EQ(eventos(), QString());
}

TEST_F(AmendmentsPartiesDbTest, TheCurrentHolderOrNoPersonIsRefused)
{
    TfrmMudancaInquilino dialogo;
    dialogo.IsnContrato = 3;
    dialogo.EscolhePessoas = envia({{7, "ANA"}});
    dialogo.show();
    EXPECT_EQ(dialogo.edInquilino->text(), QStringLiteral("ANA"));
    EXPECT_EQ(dialogo.IsnInquilino, 7);
    // The holder loaded by show has not been changed, so confirming would replace ANA with
    // herself.
    EXPECT_FALSE(dialogo.bbtConfirmarClick());
    EXPECT_EQ(recorder->last().text, QStringLiteral("O inquilino informado já é titular deste contrato"));
    // Clearing the field moves the refusal to the next rule, the required tenant. Both refusals
    // leave the dialog open for correction.
    dialogo.spbLimparInquilinoClick();
    EXPECT_FALSE(dialogo.bbtConfirmarClick());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Campo \"inquilino\" é obrigatório !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
    EXPECT_FALSE(DM_GER->DB.inTransaction());
    EXPECT_TRUE(dialogo.isVisible());
    EXPECT_EQ(eventos(), QString());
    EXPECT_EQ(rowsText(QStringLiteral("SELECT PES_ISN, CLC_TIP_TIT FROM TAB_CLC WHERE CON_ISN = 3")), QStringLiteral("7,1"));
}

// The guarantee and the change of holder are stored with their events: an event the database
// refuses leaves the contract, its guarantors, its holders and its accounts as they were,
// and no event.
TEST_F(AmendmentsPartiesDbTest, AnEventThatCannotBeWrittenLeavesTheGuaranteeAndTheHolders)
{
    // The server's date, not the local one, so that due dates and the dialog's idea of today
    // agree.
    const QDate hoje = fgPegaDataServidor();
    rows().account(1).contract(3).person(7).entryType(2).due(hoje.addDays(10));
    // One call covers both events because the trigger has a fixed name, and a second one on the
    // same table would be rejected. Event 4031, for the leaving holder, is still allowed, so it
    // too must be undone when 4029 fails.
    recusa(QStringLiteral("INSERT"), QStringLiteral("TAB_EVE"), QStringLiteral("NEW.TVE_ISN IN (4028, 4029)"));
    // Joins the four row sets into one text for a single comparison. The explicit QString return
    // type makes the text be built before its temporaries end, even where Qt's + gives a builder
    // expression.
    const auto retrato = [this]() -> QString {
        return fianca() + u'|' + fiadores() + u'|'
               + rowsText(QStringLiteral("SELECT CLC_ISN, PES_ISN, CLC_TIP_TIT FROM TAB_CLC ORDER BY CLC_ISN")) + u'|'
               + rowsText(QStringLiteral("SELECT CCO_ISN, PES_ISN FROM TAB_CCO ORDER BY CCO_ISN"));
    };
    const QString antes = retrato();
    {
        TfrmAlteracaoDadosFianca dialogo;
        abre(dialogo);
        dialogo.dbrgrTipoFianca->setItemIndex(4);
        dialogo.rdgTipoCaucao->setItemIndex(0);
        dialogo.memDescricaoCaucao->setPlainText(QStringLiteral("DINHEIRO"));
        dialogo.medValorCaucao->setText(QStringLiteral("1500,5"));
        dialogo.medValorCaucaoExit();
        EXPECT_FALSE(dialogo.bbtConfirmarClick());
    }
    {
        TfrmMudancaInquilino dialogo;
        dialogo.IsnContrato = 3;
        dialogo.lbContrato->setText(QStringLiteral("CTR-3"));
        dialogo.EscolhePessoas = envia({{8, "BRUNO"}});
        dialogo.show();
        dialogo.spbPesquisarInquilinoClick();
        EXPECT_FALSE(dialogo.bbtConfirmarClick());
    }
    EXPECT_FALSE(DM_GER->DB.inTransaction());
    EXPECT_EQ(retrato(), antes);
    EXPECT_EQ(eventos(), QString());
}

TEST_F(AmendmentsPartiesDbTest, AContractWithoutHolderGetsOnlyTheNewOne)
{
    TfrmMudancaInquilino dialogo;
    dialogo.IsnContrato = 4;
    dialogo.lbContrato->setText(QStringLiteral("CTR-4"));
    // Two people are sent and the field holds one: the last, BRUNO, is taken.
    dialogo.EscolhePessoas = envia({{7, "ANA"}, {8, "BRUNO"}});
    dialogo.show();
    EXPECT_EQ(dialogo.edInquilino->text(), QString());
    dialogo.spbPesquisarInquilinoClick();
    EXPECT_EQ(dialogo.edInquilino->text(), QStringLiteral("BRUNO"));
    EXPECT_TRUE(dialogo.bbtConfirmarClick());
    EXPECT_EQ(rowsText(QStringLiteral("SELECT PES_ISN, CLC_TIP_TIT, CLC_TIP_ATV FROM TAB_CLC WHERE CON_ISN = 4")),
              QStringLiteral("8,1,0"));
    // With nobody to remove there is no 4031 event, only the inclusion.
    EXPECT_EQ(eventos(), QStringLiteral("4029,Inclusao do inquilino BRUNO no contrato de locação CTR-4,4"));
}

TEST_F(AmendmentsPartiesDbTest, TheNewHolderTakesEveryAccountDueFromToday)
{
    const QDate hoje = fgPegaDataServidor();
    // The accounts cover both sides of the rule. Number 1, due yesterday, stays with ANA; 2, due
    // today, moves; 3 has a payment and 4 a settlement, and both still move; 5 belongs to another
    // contract and stays.
    rows().account(1).contract(3).person(7).entryType(2).due(hoje.addDays(-1));
    rows().account(2).contract(3).person(7).entryType(2).due(hoje);
    rows().account(3).contract(3).person(7).entryType(5).due(hoje.addDays(30)).payment(hoje, Currency::fromUnits(10));
    rows().account(4).contract(3).person(7).entryType(2).due(hoje.addDays(60)).settlement(1);
    rows().account(5).contract(4).person(7).entryType(2).due(hoje.addDays(60));
    TfrmMudancaInquilino dialogo;
    dialogo.IsnContrato = 3;
    dialogo.lbContrato->setText(QStringLiteral("CTR-3"));
    dialogo.EscolhePessoas = envia({{8, "BRUNO"}});
    dialogo.show();
    dialogo.spbPesquisarInquilinoClick();
    EXPECT_TRUE(dialogo.bbtConfirmarClick());
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    EXPECT_EQ(rowsText(QStringLiteral("SELECT CCO_ISN, PES_ISN FROM TAB_CCO ORDER BY CCO_ISN")),
              QStringLiteral("1,7;2,8;3,8;4,8;5,7"));
    // The former holder is not deleted: her row remains with CLC_TIP_TIT 0 and gets a CLC_DAT_REN,
    // while BRUNO has the 1.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT PES_ISN, CLC_TIP_TIT FROM TAB_CLC WHERE CON_ISN = 3 ORDER BY CLC_ISN")),
              QStringLiteral("7,0;8,1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CLC WHERE PES_ISN = 7 AND CLC_DAT_REN IS NOT NULL")),
              QStringLiteral("1"));
    // The exclusion is written before the inclusion, and eventos lists them by key, so this order
    // is part of the check.
    EXPECT_EQ(eventos(), QStringLiteral("4031,Exclusão do inquilino ANA do contrato de locação CTR-3,3;"
                                        "4029,Inclusao do inquilino BRUNO no contrato de locação CTR-3,3"));
}

} // namespace

// The fee-exemption dialog of an administration contract: the list read, added to and
// removed from, and written in one transaction with the kept keys bound.

#include "support/lookup_db_test.h"

#include "admincontracts/exemptions/fee_exemptions.h"
#include "core/accounts/receivable_queries.h"
#include "core/forms/combo_helpers.h"

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

#include <memory>

namespace {

// Runs the fee-exemption dialog against a seeded test database, from the list it shows to the rows
// it leaves in TAB_LIT. Each test opens the dialog through abre, drives its combo box, tree and
// buttons, and compares the visible list with textos and the stored rows with linhasGravadas.
// Removing a line asks for confirmation, so a test that removes one must fill recorder->answers
// beforehand. The stored rows are compared after bbtOk is clicked, as that is the step that writes
// them.
class FeeExemptionsDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        // Contract 7 starts with types 1 and 4 under keys 10 and 11. Row 12 belongs to contract 8
        // and shows whether a delete reaches too far. It is also the highest key, so the first new
        // one is 13.
        execAll({"INSERT INTO TAB_TPL (TPL_ISN, TPL_DES) VALUES (1, 'IPTU')",
                 "INSERT INTO TAB_TPL (TPL_ISN, TPL_DES) VALUES (2, 'CONDOMINIO')",
                 "INSERT INTO TAB_TPL (TPL_ISN, TPL_DES) VALUES (3, 'AGUA')",
                 "INSERT INTO TAB_TPL (TPL_ISN, TPL_DES) VALUES (4, 'LUZ')",
                 "INSERT INTO TAB_CTA (CTA_ISN, CTA_DES, CTA_STA) VALUES (7, 'A7', 2)",
                 "INSERT INTO TAB_LIT (LIT_ISN, CTA_ISN, TPL_ISN) VALUES (10, 7, 1)",
                 "INSERT INTO TAB_LIT (LIT_ISN, CTA_ISN, TPL_ISN) VALUES (11, 7, 4)",
                 "INSERT INTO TAB_LIT (LIT_ISN, CTA_ISN, TPL_ISN) VALUES (12, 8, 1)"});
    }
    void TearDown() override
    {
        // The dialog goes first, so that it is no longer alive while the base fixture tears down.
        dlg.reset();
        LookupDbTest::TearDown();
    }

    // The dialog belongs to dlg, so a second call destroys the earlier one and its reference must
    // not be used again. The contract key is set before show() so that it is in place when the
    // window appears.
    TfrmIsencaoDeTxAdm &abre()
    {
        dlg = std::make_unique<TfrmIsencaoDeTxAdm>();
        dlg->IsnContrato = 7;
        dlg->show();
        return *dlg;
    }

    // The text must match an entry exactly: findText gives -1 otherwise, which leaves the combo
    // box with nothing selected.
    void escolhe(TfrmIsencaoDeTxAdm &d, const QString &texto)
    {
        d.cbbTipoLanc->setCurrentIndex(d.cbbTipoLanc->findText(texto));
        d.spbIncluirAutorizado->click();
    }

    // Reads the lines in the order displayed, so a comparison checks the sorting as well as the
    // content.
    static QStringList textos(const TfrmIsencaoDeTxAdm &d)
    {
        QStringList out;
        for (int i = 0; i < d.lsvTiposLanc->topLevelItemCount(); ++i)
            out << d.lsvTiposLanc->topLevelItem(i)->text(0);
        return out;
    }

    // "TPL_ISN:LIT_ISN" of the contract's stored rows, by type.
    QStringList linhasGravadas()
    {
        QStringList out;
        Query q;
        q.sql(QStringLiteral("SELECT TPL_ISN, LIT_ISN FROM TAB_LIT WHERE CTA_ISN = 7 ORDER BY TPL_ISN"));
        q.open();
        for (; !q.eof(); q.next())
            out << q.field(QStringLiteral("TPL_ISN")).asString() + u':' + q.field(QStringLiteral("LIT_ISN")).asString();
        return out;
    }

    std::unique_ptr<TfrmIsencaoDeTxAdm> dlg;
};

} // namespace

TEST_F(FeeExemptionsDbTest, TheDialogShowsItsPartsAndTheStoredTypesInAlphabeticalOrder)
{
    TfrmIsencaoDeTxAdm &d = abre();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Isenção de Tx. de Adm."));
    EXPECT_EQ(d.cbbTipoLanc->itemText(0), QStringLiteral("< Todas >"));
    EXPECT_EQ(d.cbbTipoLanc->currentIndex(), 0);
    EXPECT_EQ(d.cbbTipoLanc->count(), 5);
    EXPECT_EQ(textos(d), (QStringList{"IPTU", "LUZ"}));
    EXPECT_TRUE(d.spbExcluirTPL->isEnabled());
    EXPECT_EQ(d.bbtOk->toolTip(), QStringLiteral("Grava Ocorrência"));
    // Added in any order, listed alphabetically.
    escolhe(d, "CONDOMINIO");
    escolhe(d, "AGUA");
    // AGUA has type 3 and was added last, yet it comes first: neither key order nor insertion
    // order would pass.
    EXPECT_EQ(textos(d), (QStringList{"AGUA", "CONDOMINIO", "IPTU", "LUZ"}));
}

TEST_F(FeeExemptionsDbTest, AddingADuplicateOrTheAllEntryAddsNothing)
{
    TfrmIsencaoDeTxAdm &d = abre();
    const struct
    {
        const char *what;
        int indice;
    } casos[] = {{"a type already listed", d.cbbTipoLanc->findText("IPTU")}, {"\"< Todas >\"", 0}};
    for (const auto &c : casos) {
        d.cbbTipoLanc->setCurrentIndex(c.indice);
        d.spbIncluirAutorizado->click();
        EXPECT_EQ(textos(d), (QStringList{"IPTU", "LUZ"})) << c.what;
    }
    d.bbtOk->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Kept lines hold on to their keys 10 and 11; rows written anew would carry keys above 12.
    EXPECT_EQ(linhasGravadas(), (QStringList{"1:10", "4:11"}));
}

TEST_F(FeeExemptionsDbTest, RemovingEveryLineDeletesAllTheContractsRowsAndOnlyThem)
{
    TfrmIsencaoDeTxAdm &d = abre();
    // One answer is used per removal click, in this order: the No for the first click, the two Yes
    // for the loop.
    recorder->answers = {ui::Answer::No, ui::Answer::Yes, ui::Answer::Yes};
    d.lsvTiposLanc->setCurrentItem(d.lsvTiposLanc->topLevelItem(0));
    d.spbExcluirTPL->click();   // No: stays
    EXPECT_EQ(recorder->last().text, QStringLiteral("Deseja retirar isenção do tipo de lançamento selecionado ?"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Confirmação !!"));
    EXPECT_EQ(textos(d).size(), 2);
    for (int i = 0; i < 2; ++i) {
        d.lsvTiposLanc->setCurrentItem(d.lsvTiposLanc->topLevelItem(0));
        d.spbExcluirTPL->click();
    }
    EXPECT_EQ(textos(d), QStringList());
    d.bbtOk->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(linhasGravadas(), QStringList());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_LIT WHERE CTA_ISN = 8")).toInt(), 1);
}

TEST_F(FeeExemptionsDbTest, ATypeRemovedAndAddedAgainGetsANewKeyAndTheOwnerStatementsSeeIt)
{
    TfrmIsencaoDeTxAdm &d = abre();
    recorder->answers = {ui::Answer::Yes};
    d.lsvTiposLanc->setCurrentItem(d.lsvTiposLanc->topLevelItem(0));   // IPTU
    d.spbExcluirTPL->click();
    escolhe(d, "IPTU");
    escolhe(d, "AGUA");
    d.bbtOk->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // New keys follow 12 in list order, not in the order of adding: AGUA gets 13 and IPTU 14. LUZ
    // was not touched and keeps 11.
    EXPECT_EQ(linhasGravadas(), (QStringList{"1:14", "3:13", "4:11"}));
    EXPECT_TRUE(fgVerificaIsencaoTipoLancamento(7, 3));
    EXPECT_FALSE(fgVerificaIsencaoTipoLancamento(7, 2));
}

TEST_F(FeeExemptionsDbTest, AFailedWriteLeavesTheStoredRowsAndTheDialogOpen)
{
    TfrmIsencaoDeTxAdm &d = abre();
    escolhe(d, "AGUA");
    escolhe(d, "CONDOMINIO");
    recorder->answers = {ui::Answer::Yes};
    d.lsvTiposLanc->setCurrentItem(d.lsvTiposLanc->topLevelItem(3));   // LUZ
    d.spbExcluirTPL->click();
    // Another program exempts CONDOMINIO meanwhile, and the agency's index refuses a second
    // row of a type: the insert of AGUA works, the one of CONDOMINIO fails.
    execAll({"INSERT INTO TAB_LIT (LIT_ISN, CTA_ISN, TPL_ISN) VALUES (50, 7, 2)",
             "CREATE UNIQUE INDEX IX_LIT_TESTE ON TAB_LIT (CTA_ISN, TPL_ISN)"});
    d.bbtOk->click();
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_TRUE(d.isVisible());
    // Both halves of the save are undone: the insert of AGUA (type 3) is absent and the removed
    // LUZ (4:11) is still stored. 2:50 is the other program's row.
    EXPECT_EQ(linhasGravadas(), (QStringList{"1:10", "2:50", "4:11"}));
    EXPECT_TRUE(logText().contains(QStringLiteral(" Erro configurando tipos de lan")));
    // Once the other row is gone the same list is written whole.
    execAll({"DROP INDEX IX_LIT_TESTE", "DELETE FROM TAB_LIT WHERE LIT_ISN = 50"});
    d.bbtOk->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Numbering goes on from 12 as if the failed attempt had taken no keys: AGUA 13, CONDOMINIO
    // 14. The removal of LUZ, kept in the open dialog, now takes effect.
    EXPECT_EQ(linhasGravadas(), (QStringList{"1:10", "2:14", "3:13"}));
}

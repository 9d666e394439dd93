// The change of an administration contract's general data and of its properties' fees and
// keys, with the fee and keys editors: every link listed, the writes in one transaction,
// Cancel and Esc writing nothing.

#include "support/lookup_db_test.h"

#include "admincontracts/editors/admin_editors.h"
#include "admincontracts/general/admin_general_data.h"
#include "core/services/session.h"
#include "platform/ui/radio_group.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

// Drives the general-data dialog of contract 5 and its fee, keys and percentage editors against a
// seeded database. The tests change lines of the property list, either directly through the
// dialog's Define methods or through a modal editor, then close the dialog and read the tables
// back. A modal editor blocks the call that opens it, so a timer started beforehand finds the
// editor and answers it. Where nothing may be written, tabelas gives one text of the affected
// tables to compare before and after.
class AdminGeneralDataDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        // Contract 5 has three links with different fees, key counts and key places, so a value
        // written to the wrong line is noticed. Link 2 has an end date, which lets the tests show
        // that ended links are listed and written too.
        execAll({"INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (9, 'USUARIA')",
                 "INSERT INTO TAB_STC (STC_ISN, STC_DES) VALUES (1, 'Na Administradora')",
                 "INSERT INTO TAB_STC (STC_ISN, STC_DES) VALUES (2, 'C/Proprietário')",
                 "INSERT INTO TAB_STC (STC_ISN, STC_DES) VALUES (3, 'C/Funcionário')",
                 "INSERT INTO TAB_STC (STC_ISN, STC_DES) VALUES (4, 'C/Cliente')",
                 "INSERT INTO TAB_STC (STC_ISN, STC_DES) VALUES (5, 'No Local')",
                 "INSERT INTO TAB_CTA (CTA_ISN, CTA_DES, CTA_STA, CTA_VAL_COM_ALU, CTA_TIP_COM_ENC, CTA_TIP_COM_VIS, "
                 "CTA_TIP_DEB_PLA, CTA_TIP_ANU_ALU) VALUES (5, 'A5', 2, 8, 1, 0, 0, 1)",
                 "INSERT INTO TAB_IMO (IMO_ISN, IMO_DES_LOG, IMO_NUM_END) VALUES (101, 'RUA A', '1')",
                 "INSERT INTO TAB_IMO (IMO_ISN, IMO_DES_LOG, IMO_NUM_END) VALUES (102, 'RUA B', '2')",
                 "INSERT INTO TAB_IMO (IMO_ISN, IMO_DES_LOG, IMO_NUM_END) VALUES (103, 'RUA C', '3')",
                 "INSERT INTO TAB_IMN (IMN_ISN, CTA_ISN, IMO_ISN, IMN_VAL_TAX_ADM, IMN_QTD_CHV, IMN_TIP_LOC_CHV) VALUES (1, 5, 101, 8, 2, 1)",
                 "INSERT INTO TAB_IMN (IMN_ISN, CTA_ISN, IMO_ISN, IMN_DAT_FIM, IMN_VAL_TAX_ADM, IMN_QTD_CHV, IMN_TIP_LOC_CHV) "
                 "VALUES (2, 5, 102, '2026-02-01', 7, 1, 2)",
                 "INSERT INTO TAB_IMN (IMN_ISN, CTA_ISN, IMO_ISN, IMN_VAL_TAX_ADM, IMN_QTD_CHV, IMN_TIP_LOC_CHV) VALUES (3, 5, 103, 6, 1, 5)"});
        // This is a global, so TearDown sets it back to 0 to keep person 9 from leaking into tests
        // that run later.
        gPesIsnUsuario = 9;
    }
    void TearDown() override
    {
        dlg.reset();
        gPesIsnUsuario = 0;
        LookupDbTest::TearDown();
    }

    // The key and the contract text are both given before show(). The text is not just for
    // display: it ends up in the event that a save records. Each call replaces the previous
    // dialog, which invalidates the reference returned before.
    TfrmAlteracaoDadosGeraisCta &abre()
    {
        dlg = std::make_unique<TfrmAlteracaoDadosGeraisCta>();
        dlg->IsnContrato = 5;
        dlg->DefineContrato(QStringLiteral("A5 - CENTRO"));
        dlg->show();
        return *dlg;
    }

    // Selects the third property, presses Ctrl+P on the list as its hint says, and hands the
    // keys editor to `responde` once it is up. False when no editor opened.
    bool editaChavesDaTerceiraLinha(TfrmAlteracaoDadosGeraisCta &d, const std::function<void(TfrmInfoChave &)> &responde)
    {
        // The list can only take keyboard focus in an active window. If the window does not become
        // active in time, the result is false, the same as when no editor opened.
        d.activateWindow();
        if (!QTest::qWaitForWindowActive(&d))
            return false;
        d.lsvImoveis->setCurrentItem(d.lsvImoveis->topLevelItem(2));
        d.lsvImoveis->setFocus();
        bool abriu = false;
        // The key press below does not return while the modal editor is open, so the answer has to
        // come from the editor's own event loop. The timer repeats because an early tick may find
        // no modal window yet.
        QTimer espera;   // until the editor is up
        espera.setInterval(10);
        QObject::connect(&espera, &QTimer::timeout, [&abriu, &espera, &responde] {
            auto *chaves = qobject_cast<TfrmInfoChave *>(QApplication::activeModalWidget());
            if (!chaves)
                return;
            // Stopped before responde runs, since responde may process events and a further tick
            // would then call it a second time on the same editor.
            espera.stop();
            abriu = true;
            responde(*chaves);
        });
        espera.start();
        // Once an editor is open, this returns only after it has closed. So responde must close
        // it, or the test hangs here.
        QTest::keyClick(d.lsvImoveis, Qt::Key_P, Qt::ControlModifier);
        // Needed for the case where no editor opened and the timer is still ticking.
        espera.stop();
        return abriu;
    }

    // Joins the contract's switches, the links' keys and the row counts of TAB_HAT and TAB_EVE
    // into one text, so a single comparison notices a change in any of them. Links are sorted by
    // key to keep the text stable.
    QString tabelas()
    {
        return rowsText(QStringLiteral("SELECT CTA_TIP_COM_ENC, CTA_TIP_COM_VIS, CTA_OBS FROM TAB_CTA")) + QStringLiteral("|")
               + rowsText(QStringLiteral("SELECT IMN_ISN, IMN_QTD_CHV, IMN_TIP_LOC_CHV FROM TAB_IMN ORDER BY IMN_ISN")) + QStringLiteral("|")
               + scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_HAT")) + QStringLiteral("|")
               + scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_EVE"));
    }

    std::unique_ptr<TfrmAlteracaoDadosGeraisCta> dlg;
};

TEST_F(AdminGeneralDataDbTest, EveryLinkIsListedAndOkStoresFeesKeysAndSwitches)
{
    TfrmAlteracaoDadosGeraisCta &d = abre();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Alteração de Dados Gerais"));
    ASSERT_EQ(d.lsvImoveis->topLevelItemCount(), 3);   // the ended link too
    EXPECT_EQ(d.lsvImoveis->topLevelItem(0)->text(2), QStringLiteral("Na Administradora"));
    // Column 3 shows the key count padded to two digits: the stored 2 becomes 02. Column 2 shows
    // the name of the key place, column 1 the fee with two decimals.
    EXPECT_EQ(d.lsvImoveis->topLevelItem(0)->text(3), QStringLiteral("02"));
    EXPECT_EQ(d.lsvImoveis->topLevelItem(1)->text(1), QStringLiteral("7,00"));
    // The stored 1 selects button 0, so positions in the group are not the stored numbers.
    EXPECT_EQ(d.rbtCTA_TIP_COM_ENC->itemIndex(), 0);
    d.DefineTaxaLinha(0, QStringLiteral("9,50"));
    d.DefineChavesLinha(0, QStringLiteral("04"), 3);
    EXPECT_EQ(d.lsvImoveis->topLevelItem(0)->text(2), QStringLiteral("C/Funcionário"));
    // The stored value is 0 before this click; button 0 stands for 1, which is what the save must
    // write.
    d.rbtCTA_TIP_COM_VIS->button(0)->click();
    d.bbtOk->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The shown 04 is stored as the number 4, with place 3. Links 2 and 3 must come back with
    // their seeded values.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT IMN_ISN, IMN_QTD_CHV, IMN_TIP_LOC_CHV FROM TAB_IMN ORDER BY IMN_ISN")),
              QStringLiteral("1,4,3;2,1,2;3,1,5"));
    // The list shows 9,50, but the stored number reads back as 9,5 without the padding.
    EXPECT_EQ(scalar(QStringLiteral("SELECT IMN_VAL_TAX_ADM FROM TAB_IMN WHERE IMN_ISN = 1")).left(4), QStringLiteral("9,5"));
    // The save adds one fee history row per link, although only the fee of the first line was
    // changed.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_HAT")), QStringLiteral("3"));   // the ended link's too
    EXPECT_EQ(scalar(QStringLiteral("SELECT CTA_TIP_COM_VIS FROM TAB_CTA")), QStringLiteral("1"));
    // Exactly one event is expected, as a second row would lengthen the text. It carries the words
    // given to DefineContrato.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT TVE_ISN, EVE_DES_HIS FROM TAB_EVE")),
              QStringLiteral("4032,Alteração de dados gerais do contrato A5 - CENTRO"));
}

// Ctrl+P on the list opens the keys editor of the selected property, as its hint says.
TEST_F(AdminGeneralDataDbTest, CtrlPEditsTheKeysOfTheSelectedProperty)
{
    TfrmAlteracaoDadosGeraisCta &d = abre();
    const bool abriu = editaChavesDaTerceiraLinha(d, [](TfrmInfoChave &chaves) {
        EXPECT_EQ(chaves.medQtdChaves->text(), QStringLiteral("1"));
        EXPECT_EQ(chaves.cmbStatus->currentText(), QStringLiteral("No Local"));
        chaves.medQtdChaves->setText(QStringLiteral("3"));
        chaves.cmbStatus->setCurrentIndex(chaves.cmbStatus->findText(QStringLiteral("C/Funcionário")));
        chaves.bbtOk->click();
    });
    EXPECT_TRUE(abriu);
    // The editor's OK is expected to update the line in the list. The main dialog is not confirmed
    // in this test, so the tables are not looked at.
    EXPECT_EQ(d.lsvImoveis->topLevelItem(2)->text(2), QStringLiteral("C/Funcionário"));
    EXPECT_EQ(d.lsvImoveis->topLevelItem(2)->text(3), QStringLiteral("03"));
}

// The count typed and confirmed with Enter at once, the box never left: the list still shows
// it in two digits.
TEST_F(AdminGeneralDataDbTest, AKeyCountConfirmedWithEnterKeepsItsTwoDigits)
{
    TfrmAlteracaoDadosGeraisCta &d = abre();
    const bool abriu = editaChavesDaTerceiraLinha(d, [](TfrmInfoChave &chaves) {
        const int local = chaves.cmbStatus->findText(QStringLiteral("C/Funcionário"));
        chaves.cmbStatus->setCurrentIndex(local);
        // Setting the index from code does not emit activated, which Qt sends only for a choice by
        // the user. It is emitted by hand so the editor reacts as it would to a real selection.
        Q_EMIT chaves.cmbStatus->activated(local);
        // Selects the loaded count so that the typed 3 replaces the 1 instead of being added to
        // it.
        chaves.medQtdChaves->selectAll();
        QTest::keyClicks(chaves.medQtdChaves, QStringLiteral("3"));
        QTest::keyClick(chaves.medQtdChaves, Qt::Key_Return);
    });
    // Stops here if no editor came up, as the line would then still hold its seeded values and the
    // checks below would only mislead.
    ASSERT_TRUE(abriu);
    EXPECT_EQ(d.lsvImoveis->topLevelItem(2)->text(2), QStringLiteral("C/Funcionário"));
    EXPECT_EQ(d.lsvImoveis->topLevelItem(2)->text(3), QStringLiteral("03"));
}

// The same edits are ended in three ways, and each time the tables must equal the one snapshot
// taken before the loop. A pass that left something behind would therefore also spoil the passes
// after it. The failure differs from the other two in its result: the dialog closes as accepted
// although nothing was stored.
TEST_F(AdminGeneralDataDbTest, CancelEscAndAFailureLeaveEverythingAsItWas)
{
    const QString antes = tabelas();
    for (const char *como : {"cancelar", "esc", "falha"}) {
        TfrmAlteracaoDadosGeraisCta &d = abre();
        d.rbtCTA_TIP_COM_ENC->button(1)->click();
        d.DefineChavesLinha(0, QStringLiteral("05"), 2);
        d.DefineChavesLinha(2, QStringLiteral("05"), 2);
        const QString c = QLatin1String(como);
        if (c == QLatin1String("cancelar")) {
            d.BitBtn1->click();
            EXPECT_EQ(d.result(), QDialog::Rejected);
        } else if (c == QLatin1String("esc")) {
            QTest::keyClick(&d, Qt::Key_Escape);
            EXPECT_EQ(d.result(), QDialog::Rejected);
            // Destroys the dialog at once, so d must not be used after this in the pass; the next
            // one opens its own.
            dlg.reset();
        } else {
            // The fee history of the second line is refused: nothing stays, the box shows,
            // and the dialog still closes with OK.
            if (backend() == Backend::Postgres)
                execAll({"CREATE FUNCTION FN_HAT_RECUSA() RETURNS trigger AS $$ BEGIN IF NEW.IMN_ISN = 2 THEN RAISE EXCEPTION "
                         "'gravacao recusada'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql",
                         "CREATE TRIGGER TG_HAT_RECUSA BEFORE INSERT ON TAB_HAT FOR EACH ROW EXECUTE FUNCTION FN_HAT_RECUSA()"});
            else
                exec(QStringLiteral("CREATE TRIGGER TG_HAT_RECUSA BEFORE INSERT ON TAB_HAT WHEN NEW.IMN_ISN = 2 "
                                    "BEGIN SELECT RAISE(ABORT, 'gravacao recusada'); END"));
            // Emptied just before the save, so the box searched for below can only come from this
            // click.
            recorder->messages.clear();
            d.bbtOk->click();
            EXPECT_EQ(d.result(), QDialog::Accepted);
            // Looks through all recorded messages, not just the last, so the check does not depend
            // on which box came last.
            bool caixa = false;
            for (const RecordedMessage &m : recorder->messages)
                caixa = caixa || m.text == QStringLiteral("Erro alterando dados gerais do contrato");
            EXPECT_TRUE(caixa);
            // The refusal goes with this test: a PostgreSQL database outlives it.
            if (backend() == Backend::Postgres)
                execAll({"DROP TRIGGER TG_HAT_RECUSA ON TAB_HAT", "DROP FUNCTION FN_HAT_RECUSA()"});
            else
                exec(QStringLiteral("DROP TRIGGER TG_HAT_RECUSA"));
        }
        // In the failing pass this also proves that no history row of the other links and no event
        // survived, since tabelas counts both tables.
        EXPECT_EQ(tabelas(), antes) << como;
    }
}

// The editors are created on their own and opened with show(), which does not block. So one editor
// can be refused, corrected and confirmed again in straight-line code.
TEST_F(AdminGeneralDataDbTest, TheEditorsRefuseWhatTheyCannotUse)
{
    TfrmAlteraTaxasAdm taxas;
    taxas.show();
    // An empty text and a lone comma both contain no digit, so neither gives a number.
    for (const char *texto : {"", ","}) {
        recorder->messages.clear();
        taxas.mednovaTaxa->setText(QLatin1String(texto));
        taxas.bbtOk->click();
        EXPECT_TRUE(taxas.isVisible()) << texto;
        // The recorder was cleared in this pass, so a message here belongs to this click. The
        // check is fatal because last() needs at least one message.
        ASSERT_FALSE(recorder->empty());
        EXPECT_EQ(recorder->last().text, QStringLiteral("Informe um valor válido !!"));
    }
    taxas.mednovaTaxa->setText(QStringLiteral("1234,5"));
    taxas.bbtOk->click();
    EXPECT_EQ(taxas.result(), QDialog::Accepted);
    // The accepted text is put into display form, with a thousands point and two decimals: 1234,5
    // becomes 1.234,50.
    EXPECT_EQ(taxas.mednovaTaxa->text(), QStringLiteral("1.234,50"));

    TfrmInfoChave chaves;
    chaves.CarregaLocais(3);
    ASSERT_EQ(chaves.cmbStatus->count(), 5);   // blank, 1, 2, 3, 5
    EXPECT_EQ(chaves.cmbStatus->currentText(), QStringLiteral("C/Funcionário"));
    // Place 4 exists in the table but is not offered, so asking for it selects nothing and
    // LocalEscolhido gives -1.
    chaves.CarregaLocais(4);
    EXPECT_EQ(chaves.LocalEscolhido(), -1);
    chaves.show();
    recorder->messages.clear();
    // Count and place are both missing now, and the message names the count, so the count is
    // checked first.
    chaves.medQtdChaves->setText(QString());
    chaves.bbtOk->click();
    EXPECT_EQ(recorder->last().text, QStringLiteral("Informe a quantidade de chaves!"));
    chaves.medQtdChaves->setText(QStringLiteral("2"));
    // Entry 0 is the blank one. With the count filled in, the check of the place is reached.
    chaves.cmbStatus->setCurrentIndex(0);
    chaves.bbtOk->click();
    EXPECT_EQ(recorder->last().text, QStringLiteral("Informe um local para as chaves!"));
    EXPECT_TRUE(chaves.isVisible());

    TfrmEditorPercent percent;
    EXPECT_EQ(percent.medPercent->text(), QStringLiteral("00000"));
    percent.show();
    percent.medPercent->setText(QString());
    percent.bbtOk->click();
    EXPECT_EQ(recorder->last().text, QStringLiteral("Porcentagem inválida"));
    EXPECT_TRUE(percent.isVisible());
}

} // namespace

// A double click on a line's "Taxa Adm" cell opens the fee prompt of that line, as a click on
// the column's title does; the fee typed there is stored by "OK".
TEST_F(AdminGeneralDataDbTest, ADoubleClickOnTheFeeCellChangesThatLinesFee)
{
    TfrmAlteracaoDadosGeraisCta &d = abre();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    // The item is held across the edit and read again afterwards, so the dialog has to change the
    // line in place rather than rebuild the list.
    QTreeWidgetItem *linha = d.lsvImoveis->topLevelItem(2);
    bool abriu = false;
    QTimer espera;   // until the fee prompt is up
    espera.setInterval(10);
    // Answers the fee prompt from inside its modal loop, as editaChavesDaTerceiraLinha does for
    // the keys editor. The prompt must be closed here, or the double click below never returns.
    QObject::connect(&espera, &QTimer::timeout, [&abriu, &espera] {
        auto *taxas = qobject_cast<TfrmAlteraTaxasAdm *>(QApplication::activeModalWidget());
        if (!taxas)
            return;
        espera.stop();
        abriu = true;
        EXPECT_EQ(taxas->medTaxaAtual->text(), QStringLiteral("6,00"));
        QTest::keyClicks(taxas->mednovaTaxa, QStringLiteral("7,25"));
        taxas->bbtOk->click();
    });
    espera.start();
    const QRect celula = d.lsvImoveis->visualItemRect(linha);
    // Aims five pixels inside column 1, the fee, at the middle height of the line. Both
    // coordinates are relative to the viewport, which is why the clicks go to viewport() and not
    // to the tree itself.
    const int x = d.lsvImoveis->header()->sectionViewportPosition(1) + 5;
    const QPoint ponto(x, celula.center().y());
    // A double click as the window system gives it: a click, then the second press.
    QTest::mouseClick(d.lsvImoveis->viewport(), Qt::LeftButton, Qt::NoModifier, ponto);
    QTest::mouseDClick(d.lsvImoveis->viewport(), Qt::LeftButton, Qt::NoModifier, ponto);
    QTest::mouseRelease(d.lsvImoveis->viewport(), Qt::LeftButton, Qt::NoModifier, ponto);
    espera.stop();
    ASSERT_TRUE(abriu);
    EXPECT_EQ(linha->text(1), QStringLiteral("7,25"));
    d.bbtOk->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Only the first four characters are compared, so further decimals of the stored number do not
    // matter. If it fails, the last recorded message is printed to help find the reason.
    EXPECT_EQ(scalar(QStringLiteral("SELECT IMN_VAL_TAX_ADM FROM TAB_IMN WHERE IMN_ISN = 3")).left(4), QStringLiteral("7,25"))
        << (recorder->empty() ? "" : recorder->last().text.toStdString());
}

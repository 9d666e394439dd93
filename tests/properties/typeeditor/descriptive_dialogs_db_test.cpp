// The descriptive dialog (stored at once, the name check of a new one, "&Gravar" then
// "&Cancelar", the LugarCerto tag kept) and the values dialog (in memory, text as typed).

#include "support/db_fixture.h"
#include "support/recorder.h"

#include "core/forms/base_forms.h"
#include "core/services/portal_characteristics.h"
#include "properties/characteristics/characteristic_definitions.h"
#include "properties/typeeditor/descriptive_dialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Runs the two dialogs without a modal loop: a test sets the key or the value to edit, calls
// IniciaOperacao with 0 to include or 1 to change, fills the widgets and calls the click handlers.
// It then reads result(), the recorded messages and what was stored. The descriptive tests share
// two seeded rows and the global tag list, which the fixture loads and releases around each test.
// The values tests use no tables, since new values land in gValoresIncluidos and a changed one is
// edited through ValorEditado.
class DescriptiveDialogDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        fgCarregaCaracsLugarCerto();
        // Row 1 has a name to collide with and a value for the second combo; row 2 has a tag the
        // list does not know and a NULL in its place.
        execAll({"INSERT INTO TAB_DSC (DSC_ISN, DSC_DES, DSC_DES_TAG_XML_DN, DSC_COD_EXP_OUTROS) "
                 "VALUES (1, 'QUARTOS', 'quartos', 'Quarto'), (2, 'PISCINA', 'xml_sem_lista', NULL)"});
    }
    void TearDown() override
    {
        fgLiberaCaracsLugarCerto();
        DbTest::TearDown();
    }
};

TEST_F(DescriptiveDialogDbTest, NewDescriptiveWithATakenNameIsRefusedAndWritesNothing)
{
    TfrmEditDescCarac d;
    d.IsnDescritivo = -1;
    d.IniciaOperacao(0);
    EXPECT_EQ(d.stxOperacao->text(), QStringLiteral("Inclusão"));
    EXPECT_TRUE(d.bbtGravar->isEnabled());
    // Key clicks pass through the field's input handling, which turns "quartos" into "QUARTOS",
    // the exact name of row 1.
    QTest::keyClicks(d.dbedDescritivo, QStringLiteral("quartos"));
    EXPECT_EQ(d.dbedDescritivo->text(), QStringLiteral("QUARTOS"));
    d.bbtOkClick();
    EXPECT_EQ(d.result(), 0);
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Já existe descritivo cadastrado com o nome informado !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_DSC"), "2");
    // The refused record is still being inserted, so the user can correct the name and try again.
    EXPECT_EQ(d.qryDesc.state(), DataSet::State::Insert);
}

// The name check belongs to inclusion: here row 2 takes the name row 1 already has, and both rows
// end up as QUARTOS.
TEST_F(DescriptiveDialogDbTest, ChangingANameToOneInUseIsAccepted)
{
    TfrmEditDescCarac d;
    d.IsnDescritivo = 2;
    d.IniciaOperacao(1);
    EXPECT_EQ(d.stxOperacao->text(), QStringLiteral("Alteração"));
    EXPECT_FALSE(d.bbtGravar->isEnabled());
    d.dbedDescritivo->setText(QStringLiteral("QUARTOS"));
    d.bbtOkClick();
    EXPECT_EQ(d.result(), mrOk);
    EXPECT_EQ(scalar("SELECT DSC_DES FROM TAB_DSC WHERE DSC_ISN = 2"), "QUARTOS");
}

TEST_F(DescriptiveDialogDbTest, ThreeSavesThenCancelAnswerOkAndAFreshCancelAnswersCancel)
{
    {
        TfrmEditDescCarac d;
        d.IniciaOperacao(0);
        for (const char *nome : {"SUITES", "VAGAS", "SACADA"}) {
            d.dbedDescritivo->setText(QString::fromLatin1(nome));
            // Each save posts the record and opens a new insertion with an empty name, so the
            // dialog is ready for the next one.
            d.bbtGravarClick();
            EXPECT_EQ(d.qryDesc.state(), DataSet::State::Insert);
            EXPECT_TRUE(d.dbedDescritivo->text().isEmpty());
        }
        d.bbtCancelarClick();
        // Cancel drops just the blank fourth record. The answer is still mrOk because three rows
        // were stored and the caller must learn of them.
        EXPECT_EQ(d.result(), mrOk);
    }
    EXPECT_EQ(rowsText("SELECT DSC_DES FROM TAB_DSC WHERE DSC_ISN > 2 ORDER BY DSC_ISN"), "SUITES;VAGAS;SACADA");
    TfrmEditDescCarac d;
    d.IniciaOperacao(0);
    d.bbtCancelarClick();
    EXPECT_EQ(d.result(), mrCancel);
}

TEST_F(DescriptiveDialogDbTest, EmptyNameStopsAtTheRequiredFieldCheck)
{
    TfrmEditDescCarac d;
    d.IniciaOperacao(0);
    d.bbtOkClick();
    EXPECT_EQ(d.result(), 0);
    EXPECT_FALSE(recorder->empty());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_DSC"), "2");
}

// The combo is filled from the portal's list with the stored tag selected, and a save that
// does not touch it keeps the tag, also one the list does not know.
TEST_F(DescriptiveDialogDbTest, StoredLugarCertoTagSurvivesASave)
{
    // front() is used below and needs at least one entry in the list.
    ASSERT_FALSE(gCaracsLugarCerto.empty());
    exec(QStringLiteral("UPDATE TAB_DSC SET DSC_DES_TAG_XML_DN = '%1' WHERE DSC_ISN = 1").arg(gCaracsLugarCerto.front().tag));
    {
        TfrmEditDescCarac d;
        d.IsnDescritivo = 1;
        d.IniciaOperacao(1);
        EXPECT_EQ(d.cbbCaracLG->count(), int(gCaracsLugarCerto.size()));
        EXPECT_EQ(d.cbbCaracLG->currentText(), gCaracsLugarCerto.front().caption);
        EXPECT_EQ(d.cbbCaracOutros->currentText(), QStringLiteral("Quarto"));
        d.dbedAbreviatura->setText(QStringLiteral("QTS"));
        d.bbtOkClick();
        EXPECT_EQ(d.result(), mrOk);
    }
    EXPECT_EQ(rowsText("SELECT DSC_DES_TAG_XML_DN, DSC_COD_EXP_OUTROS, DSC_DES_ABR FROM TAB_DSC WHERE DSC_ISN = 1"),
              gCaracsLugarCerto.front().tag + ",Quarto,QTS");
    TfrmEditDescCarac d;
    d.IsnDescritivo = 2;
    d.IniciaOperacao(1);
    // No entry matches the stored tag, so nothing is selected, and the save must not take that for
    // an emptied tag.
    EXPECT_EQ(d.cbbCaracLG->currentIndex(), -1);
    d.bbtOkClick();
    EXPECT_EQ(scalar("SELECT DSC_DES_TAG_XML_DN FROM TAB_DSC WHERE DSC_ISN = 2"), "xml_sem_lista");
    // A tag chosen is written.
    TfrmEditDescCarac e;
    e.IsnDescritivo = 2;
    e.IniciaOperacao(1);
    // The combo follows the order of the list, so its row 1 must write the tag of entry 1.
    e.cbbCaracLG->setCurrentIndex(1);
    e.bbtOkClick();
    EXPECT_EQ(scalar("SELECT DSC_DES_TAG_XML_DN FROM TAB_DSC WHERE DSC_ISN = 2"), gCaracsLugarCerto.at(1).tag);
}

// A failing post is told; the dialog stays open with the record as typed.
TEST_F(DescriptiveDialogDbTest, FailingPostIsShownAndTheDialogStaysOpen)
{
    TfrmEditDescCarac d;
    d.IniciaOperacao(0);
    d.dbedDescritivo->setText(QStringLiteral("CHURRASQUEIRA"));
    // Without its table the post fails in the database while the dialog itself is untouched. The
    // name is put back before the checks, because the second attempt needs the table.
    exec("ALTER TABLE TAB_DSC RENAME TO TAB_DSC_FORA");
    recorder->clear();
    d.bbtOkClick();
    exec("ALTER TABLE TAB_DSC_FORA RENAME TO TAB_DSC");
    EXPECT_EQ(d.result(), 0);
    EXPECT_FALSE(recorder->empty());
    EXPECT_EQ(d.dbedDescritivo->text(), QStringLiteral("CHURRASQUEIRA"));
    // The record is still in edit, which is what lets the next OK post it without retyping; the
    // count of 1 shows it went in once.
    EXPECT_NE(d.qryDesc.state(), DataSet::State::Browse);
    // Once the table is back the same record goes in.
    d.bbtOkClick();
    EXPECT_EQ(d.result(), mrOk);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_DSC WHERE DSC_DES = 'CHURRASQUEIRA'"), "1");
}

class ValuesDialogTest : public ZorvanTest
{
};

TEST_F(ValuesDialogTest, BlanksKeepTheDialogOpenAndTextIsStoredAsTyped)
{
    TfrmValoresCaracDescritiva d;
    d.IsnCaracteristica = 7;
    d.IniciaOperacao(0);
    EXPECT_TRUE(d.bbtGravar->isEnabled());
    // Text of blanks alone counts as empty, yet blanks around real text are kept: " MADEIRA " is
    // stored with both.
    d.edDescricao->setText(QStringLiteral("   "));
    d.bbtOkClick();
    EXPECT_EQ(d.result(), 0);
    EXPECT_TRUE(gValoresIncluidos.isEmpty());
    d.edDescricao->setText(QStringLiteral(" MADEIRA "));
    d.bbtGravarClick();
    EXPECT_TRUE(d.edDescricao->text().isEmpty());
    QTest::keyClicks(d.edDescricao, QStringLiteral(" ceramica"));
    d.bbtOkClick();
    EXPECT_EQ(d.result(), mrOk);
    ASSERT_EQ(gValoresIncluidos.size(), 2);
    EXPECT_EQ(gValoresIncluidos.at(0)->DCA_DES, QStringLiteral(" MADEIRA "));
    EXPECT_EQ(gValoresIncluidos.at(1)->DCA_DES, QStringLiteral(" CERAMICA"));
    EXPECT_EQ(gValoresIncluidos.at(1)->CAR_ISN, 7);
    // A new value has key 0 until it is written to the database.
    EXPECT_EQ(gValoresIncluidos.at(1)->DCA_ISN, 0);
    EXPECT_EQ(d.ValorEditado, gValoresIncluidos.at(1));
    // The dialog leaves its new values in the global list for the caller to own. The test must
    // delete them and empty the list, or the next test would find dangling pointers.
    qDeleteAll(gValoresIncluidos);
    gValoresIncluidos.clear();
}

TEST_F(ValuesDialogTest, ChangeModeEditsTheValue)
{
    clValCarac valor;
    valor.DCA_ISN = 3;
    valor.DCA_DES = QStringLiteral("PISO");
    TfrmValoresCaracDescritiva d;
    // The dialog works on the caller's own object, so the new text is read from `valor` itself
    // after OK.
    d.ValorEditado = &valor;
    d.IniciaOperacao(1);
    EXPECT_EQ(d.stxOperacao->text(), QStringLiteral("Alteração"));
    EXPECT_FALSE(d.bbtGravar->isEnabled());
    EXPECT_EQ(d.edDescricao->text(), QStringLiteral("PISO"));
    d.edDescricao->setText(QStringLiteral("PISO FRIO"));
    d.bbtOkClick();
    EXPECT_EQ(d.result(), mrOk);
    EXPECT_EQ(valor.DCA_DES, QStringLiteral("PISO FRIO"));
    TfrmValoresCaracDescritiva e;
    e.IniciaOperacao(0);
    e.bbtCancelarClick();
    EXPECT_EQ(e.result(), mrCancel);
}

} // namespace

namespace {

TEST_F(DescriptiveDialogDbTest, EscapeClosesAsCancel)
{
    TfrmEditDescCarac d;
    d.IniciaOperacao(0);
    d.show();
    QTest::keyClick(d.dbedDescritivo, Qt::Key_Escape);
    EXPECT_EQ(d.result(), mrCancel);
    // Escape must also close the query, which abandons the insertion begun by IniciaOperacao.
    EXPECT_FALSE(d.qryDesc.active());
    TfrmValoresCaracDescritiva v;
    v.IniciaOperacao(0);
    v.show();
    QTest::keyClick(v.edDescricao, Qt::Key_Escape);
    EXPECT_EQ(v.result(), mrCancel);
}

} // namespace

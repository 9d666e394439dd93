/*
 * Seeds TAB_ATC, drives TFR_CADATC through its widgets and reads the table back with SQL. A main
 * activity has a null ATC_ISN_SUP, and its secondary activities carry the main row's ATC_ISN
 * there. A test opens the window with abre, edits the name field or the grid, presses a button,
 * then compares the stored rows with what the grid still shows. Messages the window raises land in
 * the fixture's recorder, so an empty recorder means it finished without a word. Grid rows stay
 * pending in QR_ATC_SEC until a save applies them, which is why keys and refusals are checked
 * after the button and not while typing.
 */
#include "support/db_fixture.h"

#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "people/record/commercial_activities.h"
#include "platform/db/dataset_grid.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

// The commercial activities window, offscreen: the user types the main activity and
// edits the grid of secondary activities; the changes reach the database on "&OK".
class ActivitiesWindowDbTest : public DbTest
{
protected:
    // The window is destroyed before the base fixture is torn down. A test may already have
    // deleted it: the QPointer is then null, and deleting null does nothing.
    void TearDown() override
    {
        delete janela;
        DbTest::TearDown();
    }

    // The key is set after construction and before show(), so the window can't depend on it in its
    // constructor. An earlier window is not deleted here; a test that opens several in turn must
    // delete the current one first, because the pointer is overwritten.
    void abre(int atcIsn)
    {
        janela = new TFR_CADATC;
        janela->AtcIsn = atcIsn;
        janela->show();
    }
    DataSetGrid *grade() const { return janela->findChild<DataSetGrid *>("DB_REP"); }
    QPushButton *botao(const char *nome) const { return janela->findChild<QPushButton *>(nome); }
    // Down on the last row of the grid: a new row.
    void novaLinha()
    {
        grade()->setFocus();
        QTest::keyClick(grade(), Qt::Key_Down);
    }
    // Types into the name cell of a grid row.
    void digita(int linha, const QString &nome)
    {
        // Writes through the model and opens no editor, so what the editor does to typed text,
        // such as upper-casing, is not exercised this way. A failed ASSERT leaves just this
        // helper; the calling test goes on.
        auto *m = grade()->dataSetModel();
        ASSERT_TRUE(m->setData(m->index(linha, m->columnOf("ATC_NOM")), nome));
    }
    // Names as the grid holds them, in row order and with edits not yet saved. secundariasNoBanco
    // gives the stored side, so comparing the two tells pending from saved.
    QStringList nomesNaGrade() const
    {
        QStringList nomes;
        auto *m = grade()->dataSetModel();
        for (int r = 0; r < m->rowCount(); ++r)
            nomes << m->data(m->index(r, m->columnOf("ATC_NOM"))).toString();
        return nomes;
    }
    // Sorted by name, so the expected text is alphabetical whatever the typing order: VAREJO then
    // ATACADO reads "ATACADO,VAREJO". No secondary rows gives an empty string.
    QString secundariasNoBanco(int sup)
    {
        QStringList nomes;
        Query q;
        q.sql("SELECT ATC_NOM FROM TAB_ATC WHERE ATC_ISN_SUP = :p ORDER BY ATC_NOM");
        q.param("p") = sup;
        for (q.open(); !q.eof(); q.next())
            nomes << q.field("ATC_NOM").asString();
        return nomes.join(',');
    }

    // A QPointer turns null when the window dies, so a test can delete the window itself and
    // TearDown can still run its delete.
    QPointer<TFR_CADATC> janela;
};

TEST_F(ActivitiesWindowDbTest, NewMainActivityWithTwoSecondaryOnesIsThreeRows)
{
    abre(-1);
    EXPECT_EQ(janela->windowTitle(), "Cadastro de Atividades Comerciais");
    EXPECT_TRUE(botao("BT_GRV")->isEnabled());
    auto *nome = janela->findChild<QLineEdit *>("ED_ATC_NOM");
    nome->setFocus();
    QTest::keyClicks(nome, "comercio");
    EXPECT_EQ(nome->text(), "COMERCIO");
    janela->findChild<QCheckBox *>("CB_SUB_TRIB")->setChecked(true);

    // Down in the empty grid opens row 0. The second call leaves the filled row 0 and opens row 1,
    // hence the row numbers given to digita.
    novaLinha();
    digita(0, "VAREJO");
    novaLinha();
    digita(1, "ATACADO");
    botao("BT_OK")->click();

    // The message text is evaluated just when the check fails, that is, when the recorder does
    // hold a last message.
    EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    EXPECT_EQ(janela->result(), QDialog::Accepted);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_ATC"), "3");
    const QString principal = scalar("SELECT ATC_ISN FROM TAB_ATC WHERE ATC_ISN_SUP IS NULL AND ATC_NOM = 'COMERCIO' "
                                     "AND ATC_TIP_SUB_TRIB = 1");
    // An empty key would become 0 in toInt() below and the next check would look for children of
    // activity 0, so the test stops here instead.
    ASSERT_FALSE(principal.isEmpty());
    EXPECT_EQ(secundariasNoBanco(principal.toInt()), "ATACADO,VAREJO");
    // Three distinct keys for three rows: the main row and both secondary rows, saved by one
    // click, did not share a number.
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT ATC_ISN) FROM TAB_ATC"), "3");
}

// With activity 1 stored, the new grid row takes key 2. Leaving it blank removes it without a
// message, and the next new row gets 2 again and not 3, so an abandoned row uses up no key.
TEST_F(ActivitiesWindowDbTest, BlankSecondaryRowGoesWithoutAWordAndGivesItsKeyBack)
{
    exec("INSERT INTO TAB_ATC (ATC_ISN, ATC_NOM) VALUES (1, 'COMERCIO')");
    abre(1);
    EXPECT_FALSE(botao("BT_GRV")->isEnabled());
    EXPECT_EQ(janela->findChild<QLineEdit *>("ED_ATC_NOM")->text(), "COMERCIO");
    novaLinha();
    EXPECT_EQ(janela->QR_ATC_SEC.value("ATC_ISN").toInt(), 2);        // the provisional key
    novaLinha();                                                        // moves off the blank row
    EXPECT_TRUE(recorder->empty());
    // The Down that left the blank row dropped it and opened no other, so the grid is empty and a
    // third Down is needed to get row 0 back.
    EXPECT_EQ(grade()->model()->rowCount(), 0);
    novaLinha();
    EXPECT_EQ(janela->QR_ATC_SEC.value("ATC_ISN").toInt(), 2);        // given back, taken again
    digita(0, "VAREJO");
    botao("BT_OK")->click();
    EXPECT_EQ(secundariasNoBanco(1), "VAREJO");
}

TEST_F(ActivitiesWindowDbTest, OkWithoutMainNameKeepsTheWindowOpen)
{
    abre(-1);
    janela->findChild<QCheckBox *>("CB_SUB_TRIB")->setChecked(true);   // starts a new row
    botao("BT_OK")->click();
    // Must hold before last() is read below; with no message there would be nothing to compare.
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, "Favor informar o Nome da Atividade principal");
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_ATC"), "0");
}

// The key shown while editing is provisional. The row starts as 2, another insert takes 2 before
// the save, and "&OK" stores VAREJO as 3 without a message; keeping the first number would clash
// with the other row.
TEST_F(ActivitiesWindowDbTest, NewRowsTakeTheirKeysWhenApplied)
{
    exec("INSERT INTO TAB_ATC (ATC_ISN, ATC_NOM) VALUES (1, 'COMERCIO')");
    abre(1);
    novaLinha();
    digita(0, "VAREJO");
    EXPECT_EQ(janela->QR_ATC_SEC.value("ATC_ISN").toInt(), 2);
    // Another user records activity 2 meanwhile.
    exec("INSERT INTO TAB_ATC (ATC_ISN, ATC_NOM) VALUES (2, 'SERVICOS')");
    botao("BT_OK")->click();
    EXPECT_TRUE(recorder->empty());
    EXPECT_EQ(scalar("SELECT ATC_ISN FROM TAB_ATC WHERE ATC_NOM = 'VAREJO' AND ATC_ISN_SUP = 1"), "3");
}

// The save of the list is all or nothing. The user renames ATACADO, deletes VAREJO and adds
// SERVICOS, which collides with activity 10; the rename and the delete must then not reach the
// table either. The edits stay pending, so correcting the one bad name and confirming again stores
// all three changes.
TEST_F(ActivitiesWindowDbTest, RefusedRowKeepsEveryStoredRowAndTheUsersEdits)
{
    execAll({"INSERT INTO TAB_ATC (ATC_ISN, ATC_NOM) VALUES (1, 'COMERCIO')",
             "INSERT INTO TAB_ATC (ATC_ISN, ATC_NOM, ATC_ISN_SUP) VALUES (2, 'ATACADO', 1)",
             "INSERT INTO TAB_ATC (ATC_ISN, ATC_NOM, ATC_ISN_SUP) VALUES (3, 'VAREJO', 1)",
             "INSERT INTO TAB_ATC (ATC_ISN, ATC_NOM) VALUES (10, 'SERVICOS')"});
    // Here the database refuses a second activity of the same name.
    exec("CREATE UNIQUE INDEX UX_TESTE_ATC_NOM ON TAB_ATC (ATC_NOM)");
    // Runs when the test body ends, also after a failed ASSERT, so the extra index is dropped
    // before TearDown.
    const auto restaura = qScopeGuard([this] { exec("DROP INDEX UX_TESTE_ATC_NOM"); });

    abre(1);
    ASSERT_EQ(nomesNaGrade(), QStringList({"ATACADO", "VAREJO"}));
    digita(0, "ATACADISTA");
    // Moving to row 1 also makes VAREJO the current row, the one the delete button then removes.
    grade()->setCurrentIndex(grade()->model()->index(1, 0));            // posts the change
    janela->findChild<QToolButton *>("nbDelete")->click();               // VAREJO goes
    novaLinha();
    // Row 1 is free again after the delete: ATACADISTA is row 0 and the new row follows it.
    digita(1, "SERVICOS");
    botao("BT_OK")->click();

    // Refused: nothing of the list is stored, the window and the edits stay.
    EXPECT_TRUE(janela->isVisible());
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    EXPECT_EQ(secundariasNoBanco(1), "ATACADO,VAREJO");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_ATC"), "4");
    // The refused save must end its transaction; one left open would hold back the second attempt.
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(nomesNaGrade(), QStringList({"ATACADISTA", "SERVICOS"}));
    EXPECT_TRUE(janela->QR_ATC_SEC.updatesPending());
    // The log file is named after the server's date, so the name is built with the same functions
    // the program offers.
    QFile log(workDir() + fgNomeArquivoLog(fgPegaDataServidor()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_FALSE(log.readAll().isEmpty());

    // The user mends the name and confirms again.
    recorder->clear();
    // Just the refused name is retyped; the rename and the delete are still waiting in QR_ATC_SEC
    // and go out with it.
    digita(1, "SERVICOS GERAIS");
    botao("BT_OK")->click();
    EXPECT_TRUE(recorder->empty());
    EXPECT_EQ(janela->result(), QDialog::Accepted);
    EXPECT_EQ(secundariasNoBanco(1), "ATACADISTA,SERVICOS GERAIS");
}

// BT_GRV saves without closing and leaves the window as for a new activity: main dataset in
// Insert, name empty, grid empty. What is typed after that belongs to a second activity, and
// Cancel discards it while the first stays stored.
TEST_F(ActivitiesWindowDbTest, GravarRecordsAndStartsTheNextActivity)
{
    abre(-1);
    auto *nome = janela->findChild<QLineEdit *>("ED_ATC_NOM");
    nome->setFocus();
    QTest::keyClicks(nome, "INDUSTRIA");
    novaLinha();
    digita(0, "METALURGICA");
    botao("BT_GRV")->click();
    EXPECT_TRUE(recorder->empty());
    EXPECT_EQ(secundariasNoBanco(scalar("SELECT ATC_ISN FROM TAB_ATC WHERE ATC_NOM = 'INDUSTRIA'").toInt()), "METALURGICA");
    EXPECT_EQ(janela->QR_ATC.state(), DataSet::State::Insert);
    EXPECT_EQ(nome->text(), "");
    EXPECT_EQ(grade()->model()->rowCount(), 0);

    // Cancel drops what the next one had.
    QTest::keyClicks(nome, "SERVICOS");
    novaLinha();
    digita(0, "LIMPEZA");
    botao("BT_CAN")->click();
    EXPECT_EQ(janela->result(), QDialog::Rejected);
    // The two rows are INDUSTRIA and METALURGICA from the first save; SERVICOS and LIMPEZA were
    // never stored.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_ATC"), "2");
}

// Goes through the cell's real editor, unlike digita, because the upper-casing happens as the keys
// arrive there.
TEST_F(ActivitiesWindowDbTest, TypedSecondaryNamesAreUpperCase)
{
    exec("INSERT INTO TAB_ATC (ATC_ISN, ATC_NOM) VALUES (1, 'COMERCIO')");
    abre(1);
    novaLinha();
    const QModelIndex celula = grade()->model()->index(0, grade()->dataSetModel()->columnOf("ATC_NOM"));
    grade()->setCurrentIndex(celula);
    grade()->edit(celula);
    // edit() has opened the editor and indexWidget() returns it; the cast gives null if the cell
    // is edited by some other kind of widget.
    auto *editor = qobject_cast<QLineEdit *>(grade()->indexWidget(celula));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "padaria");
    EXPECT_EQ(editor->text(), "PADARIA");
    // The editor is still open when "&OK" is clicked, so the save has to take in text that was not
    // yet committed to the grid.
    botao("BT_OK")->click();
    EXPECT_EQ(secundariasNoBanco(1), "PADARIA");
}

// What the openers rely on: the key they set picks the activity shown (-1 a new one; an
// opener that sets nothing leaves 0, which finds no row), and a cancel changes nothing.
TEST_F(ActivitiesWindowDbTest, TheKeySetByTheOpenerPicksTheActivityAndCancelChangesNothing)
{
    exec("INSERT INTO TAB_ATC (ATC_ISN, ATC_NOM, ATC_TIP_SUB_TRIB) VALUES (4, 'INDUSTRIA', 1)");
    exec("INSERT INTO TAB_ATC (ATC_ISN, ATC_NOM, ATC_ISN_SUP) VALUES (5, 'METALURGIA', 4)");
    exec("INSERT INTO TAB_ATC (ATC_ISN, ATC_NOM) VALUES (6, 'SERVICOS')");

    struct Caso { int chave; const char *nome; bool gravar; };
    // Key 0 and key -1 both show an empty name; BT_GRV tells them apart, being enabled for the new
    // activity alone.
    const Caso casos[] = {{4, "INDUSTRIA", false}, {6, "SERVICOS", false}, {0, "", false}, {-1, "", true}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.chave);
        abre(c.chave);
        EXPECT_EQ(janela->findChild<QLineEdit *>("ED_ATC_NOM")->text(), QString::fromUtf8(c.nome));
        EXPECT_EQ(botao("BT_GRV")->isEnabled(), c.gravar);
        if (c.chave == 4) {
            EXPECT_EQ(nomesNaGrade(), QStringList{"METALURGIA"});
        }
        // abre overwrites the pointer, so the window of this case must go before the next one
        // opens.
        delete janela;
    }

    abre(4);
    auto *nome = janela->findChild<QLineEdit *>("ED_ATC_NOM");
    nome->setFocus();
    nome->selectAll();
    QTest::keyClicks(nome, "outra");
    janela->findChild<QCheckBox *>("CB_SUB_TRIB")->setChecked(false);
    novaLinha();
    // Row 0 is the stored METALURGIA, so the new row is row 1.
    digita(1, "SIDERURGIA");
    botao("BT_CAN")->click();
    EXPECT_EQ(janela->result(), QDialog::Rejected);
    EXPECT_EQ(scalar("SELECT ATC_NOM FROM TAB_ATC WHERE ATC_ISN = 4"), "INDUSTRIA");
    EXPECT_EQ(scalar("SELECT ATC_TIP_SUB_TRIB FROM TAB_ATC WHERE ATC_ISN = 4"), "1");
    EXPECT_EQ(secundariasNoBanco(4), "METALURGIA");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_ATC"), "3");
}

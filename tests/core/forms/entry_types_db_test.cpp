/*
 * Drives the entry type search window, its modal record window and the sequence dialog through
 * their widgets, and checks the result in table TAB_TPL. Tests insert rows with type(), open the
 * window, run search(), then compare what the window's dataset holds through shown() with what the
 * database holds through column(). A record window blocks the click that opens it, so
 * onRecordWindow() has to queue its callback before that click. Message boxes end up in recorder,
 * which also supplies the answers to questions and so must be loaded before the action that asks.
 */
#include "support/window_fixture.h"

#include "core/forms/entry_types.h"
#include "core/services/session.h"
#include "platform/db/dataset_model.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

namespace {

class EntryTypesDbTest : public WindowDbTest<TfrmTipoLancamento>
{
protected:
    void SetUp() override
    {
        WindowDbTest::SetUp();
        // A director holds every right.
        execAll({"INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (1, 'DIRETOR')",
                 "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP) VALUES (1, 1, 1, 0)"});
        // Has to equal the PES_ISN inserted above, because that key ties the session user to the
        // TAB_USU row with USU_TIP_USU_DIR = 1.
        gPesIsnUsuario = 1;
    }

    // Inserts one row whose permissions are fixed apart from podeInc: alter 0, delete 1 and launch
    // 1. The expected texts in the grid test depend on these values, so changing one here changes
    // that test too.
    void type(int isn, const char *descricao, int tipo, int seq = 0, int podeInc = 1)
    {
        rows().row("TAB_TPL").set("TPL_ISN", isn).set("TPL_DES", descricao).set("TPL_TIP", tipo)
            .set("TPL_NUM_SEQ_PC", seq).set("TPL_TIP_PODE_INC", podeInc).set("TPL_TIP_PODE_ALT", 0)
            .set("TPL_TIP_PODE_EXC", 1).set("TPL_TIP_PODE_LANC", 1).set("TPL_TIP_COM", 0);
    }

    // Reads straight from the table, so it shows what was really stored and not what a widget
    // displays. Values come back as text, which is why numbers are compared with strings such as
    // "0".
    QString column(int isn, const char *col)
    {
        return scalar(QStringLiteral("SELECT %1 FROM TAB_TPL WHERE TPL_ISN = %2").arg(col).arg(isn));
    }

    // The descriptions the search shows, in order.
    QStringList shown()
    {
        QStringList out;
        DataSet &ds = window->QR_LOC;
        // A closed dataset gives the same empty list as a search without rows. A test that cares
        // about the difference has to check active() itself.
        if (!ds.active())
            return out;
        for (int i = 0; i < ds.recordCount(); ++i)
            out << ds.rowText(i, ds.fields().indexOf(QStringLiteral("TPL_DES")));
        return out;
    }

    // Sets all three filters on each call, so nothing carries over from an earlier search.
    // categoria is an index of the combo, not a TPL_TIP value: 0 means everything, and 1 to 3
    // stand for types 0 to 2.
    void search(const QString &descricao = {}, int categoria = 0, bool porSequencial = false)
    {
        window->edtDescricao->setText(descricao);
        window->cbxCategoria->setCurrentIndex(categoria);
        window->chkOrdenaSeqPC->setChecked(porSequencial);
        window->BT_ATU->click();
    }

    // Runs `act` on the modal record window the next action opens.
    static void onRecordWindow(std::function<void(TfrmCadastroTiposLancamento &)> act)
    {
        // The zero timer fires once the event loop runs, which here is the loop of the modal
        // window opened by the next click. act is captured by copy because this function has
        // returned by then.
        QTimer::singleShot(0, [act] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<TfrmCadastroTiposLancamento *>(w); d && d->isVisible()) {
                    act(*d);
                    // If act leaves the window open, its modal loop would never end and the test
                    // would hang inside the click, so it is rejected here.
                    if (d->isVisible())
                        d->reject();
                    return;
                }
            ADD_FAILURE() << "no record window";
        });
    }

    static void choose(QComboBox *combo, int index)
    {
        combo->setCurrentIndex(index);
        // QComboBox emits activated only for a choice by the user, not for setCurrentIndex, so the
        // signal is sent by hand to run the handlers connected to it.
        Q_EMIT combo->activated(index);
    }
};

} // namespace

TEST_F(EntryTypesDbTest, UserTypesTakeKeysFromOneHundred)
{
    struct Case { const char *what; int highest; int first; };
    // The new key is one past the highest, but at least 100: with 0 or 41 as the highest it is
    // 100, with 150 it is 151. The second save in the same window takes the key after that.
    const Case cases[] = {{"an empty table", 0, 100}, {"system types up to 41", 41, 100}, {"user types up to 150", 150, 151}};
    for (const Case &c : cases) {
        // Without this, the keys 100 and 101 saved by one case would raise the highest key seen by
        // the next.
        exec(QStringLiteral("DELETE FROM TAB_TPL"));
        if (c.highest > 0)
            type(c.highest, "EXISTENTE", 0);
        TfrmCadastroTiposLancamento dlg;
        dlg.Grava = true;
        dlg.IniciaOperacao(opInclusao);
        EXPECT_EQ(dlg.stxOperacao->text(), QStringLiteral("INCLUSÃO"));
        for (const char *descricao : {"PRIMEIRO", "SEGUNDO"}) {
            dlg.edtDescricao->setText(QString::fromUtf8(descricao));
            choose(dlg.cbxCategoria, 1);
            dlg.btnGravar->click();                        // save and continue
        }
        EXPECT_EQ(column(c.first, "TPL_DES"), QStringLiteral("PRIMEIRO")) << c.what;
        EXPECT_EQ(column(c.first + 1, "TPL_DES"), QStringLiteral("SEGUNDO")) << c.what;
        EXPECT_EQ(column(c.first, "TPL_TIP_COM"), QStringLiteral("0")) << c.what;
        // In the record window the combo index is the stored type, so index 1 gives TPL_TIP 1. The
        // search window's combo is shifted by one because its first item means everything.
        EXPECT_EQ(column(c.first, "TPL_TIP"), QStringLiteral("1")) << c.what;
        EXPECT_TRUE(dlg.edtDescricao->text().isEmpty()) << "a fresh row follows each save";
    }
}

TEST_F(EntryTypesDbTest, PermissionsLeftUntickedAreStoredAsNo)
{
    exec(QStringLiteral("DELETE FROM TAB_TPL"));
    TfrmCadastroTiposLancamento dlg;
    dlg.Grava = true;
    dlg.IniciaOperacao(opInclusao);
    dlg.edtDescricao->setText(QStringLiteral("ALUGUEL"));
    choose(dlg.cbxCategoria, 0);
    dlg.chkLancamento->setChecked(true);
    dlg.btnGravar->click();
    struct Caso
    {
        const char *coluna;
        const char *valor;
    };
    const Caso casos[] = {{"TPL_TIP_PODE_INC", "0"}, {"TPL_TIP_PODE_ALT", "0"}, {"TPL_TIP_PODE_EXC", "0"},
                          {"TPL_TIP_PODE_LANC", "1"}};
    for (const Caso &c : casos) {
        // The table holds only the row just saved, so this count reports a null apart from a wrong
        // value.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_TPL WHERE %1 IS NULL").arg(QLatin1String(c.coluna))),
                  QStringLiteral("0"))
            << c.coluna;
        // Key 100 is the first one handed out on an emptied table.
        EXPECT_EQ(column(100, c.coluna), QLatin1String(c.valor)) << c.coluna;
    }
}

TEST_F(EntryTypesDbTest, AMissingRequiredFieldIsNamedAndNothingIsSaved)
{
    // Nothing is inserted or deleted first, so both the count of 0 and the key 100 below rely on
    // TAB_TPL being empty when the test starts.
    TfrmCadastroTiposLancamento dlg;
    dlg.Grava = true;
    dlg.IniciaOperacao(opInclusao);
    // Chosen once, before the refused save. The second save only fills in the description, so it
    // also proves that the refusal did not discard the pending row.
    choose(dlg.cbxCategoria, 0);
    dlg.btnOk->click();
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Campo 'Descrição' é obrigatório!"));
    EXPECT_EQ(dlg.result(), 0) << "the window stays open";
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_TPL")), QStringLiteral("0"));

    dlg.edtDescricao->setText(QStringLiteral("TAXA"));
    dlg.btnGravar->click();
    EXPECT_EQ(column(100, "TPL_DES"), QStringLiteral("TAXA")) << "the category chosen before was kept";
}

TEST_F(EntryTypesDbTest, WithoutTheSaveSwitchTheWindowOnlyShows)
{
    type(120, "MULTA", 0);
    TfrmCadastroTiposLancamento dlg;
    // Isn selects the row that IniciaOperacao loads into the widgets, so it is set first. Grava is
    // left alone, which turns off the save button and makes OK close the window as accepted
    // without writing the changed text.
    dlg.Isn = 120;
    dlg.IniciaOperacao(opAlteracao);
    EXPECT_EQ(dlg.edtDescricao->text(), QStringLiteral("MULTA"));
    EXPECT_FALSE(dlg.btnGravar->isEnabled());
    dlg.edtDescricao->setText(QStringLiteral("OUTRA"));
    dlg.btnOk->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(column(120, "TPL_DES"), QStringLiteral("MULTA"));
}

TEST_F(EntryTypesDbTest, SearchFiltersAndOrders)
{
    // Keys, descriptions and sequences are picked so that the two orders differ: by description
    // ACORDO comes first, by sequence 1, 2, 3, 4 the order is ALUGUEL, ACORDO, CONDOMINIO, AGUA.
    type(2, "ALUGUEL", 0, 1);
    type(3, "CONDOMINIO", 1, 3);
    type(100, "ACORDO", 2, 2);
    type(101, "AGUA", 1, 4);
    open();
    struct Case { const char *what; const char *descricao; int categoria; bool seq; QStringList esperado; };
    const Case cases[] = {
        {"everything by description", "", 0, false, {"ACORDO", "AGUA", "ALUGUEL", "CONDOMINIO"}},
        {"a description prefix", "A", 0, false, {"ACORDO", "AGUA", "ALUGUEL"}},
        {"charges only", "", 2, false, {"AGUA", "CONDOMINIO"}},
        {"instalments only", "", 3, false, {"ACORDO"}},
        {"normal only, by statement sequence", "", 1, true, {"ALUGUEL"}},
        {"by statement sequence", "", 0, true, {"ALUGUEL", "ACORDO", "CONDOMINIO", "AGUA"}},
        {"a quote is searched as typed", "D'", 0, false, {}},
    };
    for (const Case &c : cases) {
        recorder->clear();
        search(QString::fromUtf8(c.descricao), c.categoria, c.seq);
        EXPECT_EQ(shown(), c.esperado) << c.what;
    }
}

TEST_F(EntryTypesDbTest, GridShowsTheAllowedOperationsAsYesOrNo)
{
    // The last argument clears only the include permission. With the fixed values of type() the
    // flags are 0, 0, 1, 1, hence Não, Não, Sim, Sim below.
    type(100, "ACORDO", 2, 7, 0);
    open();
    search();
    QAbstractItemModel *m = window->GD_LOC->model();
    QStringList titulos;
    QStringList valores;
    // Walks every column of the model, so an added, missing or reordered column fails the
    // comparison as well.
    for (int c = 0; c < m->columnCount(); ++c) {
        titulos << m->headerData(c, Qt::Horizontal).toString();
        valores << m->index(0, c).data().toString();
    }
    EXPECT_EQ(titulos, (QStringList{QStringLiteral(" Descrição"), QStringLiteral("Sequencial para PC"),
                                    QStringLiteral("Permite Incluir"), QStringLiteral("Permite Alterar"),
                                    QStringLiteral("Permite Excluir"), QStringLiteral("Permite Lançar")}));
    EXPECT_EQ(valores, (QStringList{QStringLiteral("ACORDO"), QStringLiteral("7"), QStringLiteral("Não"),
                                    QStringLiteral("Não"), QStringLiteral("Sim"), QStringLiteral("Sim")}));
}

TEST_F(EntryTypesDbTest, NoMatchShowsTheBoxAndLeavesTheRowButtonsOff)
{
    type(2, "ALUGUEL", 0);
    open();
    window->MostraPainelSelecao();
    search(QStringLiteral("XYZ"));
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Não existem registros para os parâmetros passados !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Information);
    EXPECT_FALSE(window->QR_LOC.active());
    for (const char *nome : {"BT_EDT", "BT_SEQ", "BT_EXC"})
        EXPECT_FALSE(child<QToolButton>(nome)->isEnabled()) << nome;
    EXPECT_FALSE(child<QPushButton>("BT_ENV")->isEnabled());
    EXPECT_FALSE(window->mniSequencial->isEnabled());

    // The prefix finds key 2. BT_EXC is left out of the checks that follow because it stays off
    // for a system type even when a row is found.
    search(QStringLiteral("ALU"));
    EXPECT_TRUE(child<QToolButton>("BT_EDT")->isEnabled());
    EXPECT_TRUE(child<QToolButton>("BT_SEQ")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("BT_ENV")->isEnabled());
}

TEST_F(EntryTypesDbTest, SystemTypesCannotBeDeletedAndOpenForViewing)
{
    type(2, "ALUGUEL", 0, 1);
    type(100, "ACORDO", 2, 2);
    open();
    // Sequence order puts key 2 at row 0 and key 100 at row 1, and the moveTo calls below count on
    // those positions.
    search(QString(), 0, true);
    ASSERT_EQ(shown(), (QStringList{QStringLiteral("ALUGUEL"), QStringLiteral("ACORDO")}));
    EXPECT_FALSE(window->BT_EXC->isEnabled()) << "key 2";
    // Moving to another row is enough to update the delete button, with no new search.
    window->QR_LOC.moveTo(1);
    EXPECT_TRUE(window->BT_EXC->isEnabled()) << "key 100";
    window->QR_LOC.moveTo(0);
    EXPECT_FALSE(window->mniExcluir->isEnabled());

    // The handler is called directly because click() does nothing on a disabled button. The empty
    // recorder shows that not even the confirmation was asked.
    window->BT_EXCClick();                                  // refused whatever the way
    EXPECT_TRUE(recorder->empty());
    EXPECT_EQ(column(2, "TPL_DES"), QStringLiteral("ALUGUEL"));

    bool visto = false;
    // Capturing by reference works because the callback runs inside the click below, while visto
    // is still in scope.
    onRecordWindow([&](TfrmCadastroTiposLancamento &d) {
        visto = true;
        EXPECT_EQ(d.stxOperacao->text(), QStringLiteral("VISUALIZAÇÃO"));
        EXPECT_TRUE(d.edtDescricao->isReadOnly());
        EXPECT_FALSE(d.cbxCategoria->isEnabled());
        EXPECT_FALSE(d.chkInclusao->isEnabled());
        EXPECT_FALSE(d.cbxCpmf->isEnabled());
        // A system type keeps its description, category and permissions locked, yet its account
        // code and sequence can still be edited and saved.
        EXPECT_FALSE(d.edtContaContabil->isReadOnly());
        EXPECT_TRUE(d.btnGravar->isEnabled());
        d.edtContaContabil->setText(QStringLiteral("3.1.01"));
        d.edtSeqPC->setText(QStringLiteral("9"));
        d.btnOk->click();
    });
    window->BT_EDT->click();
    EXPECT_TRUE(visto);
    EXPECT_EQ(column(2, "TPL_DES_CTA_CTB"), QStringLiteral("3.1.01"));
    EXPECT_EQ(column(2, "TPL_NUM_SEQ_PC"), QStringLiteral("9"));
    EXPECT_EQ(column(2, "TPL_DES"), QStringLiteral("ALUGUEL"));
    // Sequence 9 now sorts ALUGUEL behind ACORDO, which has 2, so the swapped order proves that
    // the search ran again after the save.
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("ACORDO"), QStringLiteral("ALUGUEL")})) << "refreshed";
}

TEST_F(EntryTypesDbTest, UserTypesOpenForAlterationAndNewOnesFromTheSearch)
{
    type(100, "ACORDO", 2);
    open();
    search();
    onRecordWindow([](TfrmCadastroTiposLancamento &d) {
        EXPECT_EQ(d.stxOperacao->text(), QStringLiteral("ALTERAÇÃO"));
        EXPECT_FALSE(d.btnGravar->isEnabled());
        EXPECT_FALSE(d.edtDescricao->isReadOnly());
        d.edtDescricao->setText(QStringLiteral("ACORDO JUDICIAL"));
        d.btnOk->click();
    });
    window->BT_EDT->click();
    EXPECT_EQ(column(100, "TPL_DES"), QStringLiteral("ACORDO JUDICIAL"));

    // The timer is single-shot, so each window that opens needs its own callback.
    onRecordWindow([](TfrmCadastroTiposLancamento &d) {
        EXPECT_EQ(d.stxOperacao->text(), QStringLiteral("INCLUSÃO"));
        d.edtDescricao->setText(QStringLiteral("BONUS"));
        choose(d.cbxCategoria, 0);
        d.btnOk->click();
    });
    window->BT_NOV->click();
    EXPECT_EQ(column(101, "TPL_DES"), QStringLiteral("BONUS"));
    // search() is not called again here, so the list can only contain both changes if the window
    // refreshed itself.
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("ACORDO JUDICIAL"), QStringLiteral("BONUS")}));
}

TEST_F(EntryTypesDbTest, DeletingAsksFirst)
{
    type(100, "ACORDO", 2);
    open();
    search();
    recorder->answers = {ui::Answer::No};
    window->BT_EXC->click();
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Confirma exclusão de tipo de lançamento ?"));
    EXPECT_TRUE(recorder->last().question);
    EXPECT_EQ(column(100, "TPL_DES"), QStringLiteral("ACORDO"));

    // The answer has to be in place before the click, as the question is asked and answered within
    // it.
    recorder->answers = {ui::Answer::Yes};
    window->BT_EXC->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_TPL")), QStringLiteral("0"));
    // Deleting the only row makes the refreshed search come back empty, so its message follows the
    // confirmation and is the last one recorded.
    EXPECT_EQ(recorder->last().text, QStringLiteral("Não existem registros para os parâmetros passados !!"));
}

TEST_F(EntryTypesDbTest, SendingTheSameTypeTwiceGivesTwoRecords)
{
    type(2, "ALUGUEL", 0);
    type(100, "ACORDO", 2);
    // Built by hand so that MostraPainelSelecao runs before the window is shown and activated.
    window = new TfrmTipoLancamento(nullptr);
    window->MostraPainelSelecao();
    window->show();
    window->FormActivate();
    search();
    window->QR_LOC.moveTo(0);                               // ACORDO
    window->BT_ENV->click();
    window->BT_ENV->click();
    window->QR_LOC.moveTo(1);                               // ALUGUEL
    window->BT_ENV->click();
    ASSERT_NE(frmItemsEnviados, nullptr);
    EXPECT_EQ(frmItemsEnviados->lsvItemsEnviados->topLevelItemCount(), 3);

    // Results come in the order of the clicks and duplicates are kept, so entries 0 and 1 are both
    // key 100 and entry 2 is key 2.
    auto resultado = window->TomaResultado();
    ASSERT_EQ(resultado.size(), 3u);
    const auto &primeiro = static_cast<const TRegLancamento &>(*resultado[0]);
    const auto &ultimo = static_cast<const TRegLancamento &>(*resultado[2]);
    EXPECT_EQ(primeiro.Isn, 100);
    EXPECT_EQ(primeiro.Tipo, 2);
    EXPECT_EQ(primeiro.Descricao, QStringLiteral("ACORDO"));
    EXPECT_EQ(static_cast<const TRegLancamento &>(*resultado[1]).Isn, 100);
    EXPECT_EQ(ultimo.Isn, 2);
    EXPECT_EQ(ultimo.Descricao, QStringLiteral("ALUGUEL"));

    window->BT_OK->click();
    EXPECT_FALSE(frmItemsEnviados->isVisible()) << "OK closes the items-sent window";
}

TEST_F(EntryTypesDbTest, SequenceDialogStoresOnConfirmOnly)
{
    type(100, "ACORDO", 2, 5);
    {
        // The inner block destroys the rejected dialog before the second one opens. As the table
        // still holds 5, the 8 read at the end can only come from the confirm button.
        TfrmSequencialPC dlg;
        ASSERT_TRUE(dlg.Abre(100));
        EXPECT_EQ(dlg.lblDescricao->text(), QStringLiteral("ACORDO"));
        EXPECT_EQ(dlg.edtSeqPC->text(), QStringLiteral("5"));
        dlg.edtSeqPC->setText(QStringLiteral("8"));
        dlg.reject();
        EXPECT_EQ(column(100, "TPL_NUM_SEQ_PC"), QStringLiteral("5"));
    }
    TfrmSequencialPC dlg;
    ASSERT_TRUE(dlg.Abre(100));
    dlg.edtSeqPC->setText(QStringLiteral("8"));
    dlg.btnConfirma->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(column(100, "TPL_NUM_SEQ_PC"), QStringLiteral("8"));
}

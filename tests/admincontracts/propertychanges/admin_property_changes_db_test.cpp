// Properties added to and removed from a written administration contract: the lines of the
// inclusion dialog, the date asked once, the lines written by the engine (and a failure on
// the second of three shown with the first kept), the property search opened as the
// contract's picker and answered as a clerk does, Ctrl+P on the list, and the exclusion's
// key list acting on the ticked properties only.

#include "contracts/approvals/approvals_fixture.h"

#include "admincontracts/editors/admin_editors.h"
#include "admincontracts/propertychanges/admin_property_changes.h"
#include "core/dialogs/date_prompt.h"
#include "core/nodes/node_classes.h"
#include "platform/ui/mask_edit.h"
#include "properties/search/property_search_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

// Drives the dialogs that add properties to and remove them from an administration contract, then
// reads the list columns and table rows back. SetUp leaves contract 60 with properties 200 and 201
// linked and 202 to 204 free. The inclusion tests go through the picker callback, the date
// callback and the confirm button in that order, and nothing is written before the confirmation.
// Tests that open the dialog through abre replace both callbacks; the picker test leaves them
// alone and answers the real windows. The recorder gathers the messages shown, so a test clears it
// before the step whose messages it counts.
class AdminPropertyChangesDbTest : public ApprovalsDbTest
{
protected:
    void SetUp() override
    {
        ApprovalsDbTest::SetUp();
        exec(QStringLiteral("UPDATE TAB_USU SET USU_TIP_USU_DIR = 1 WHERE USU_ISN = 5"));
        // The commission of 8 units set on the contract is what a newly added line later shows as
        // "8,00" in column 1.
        rows().adminContract(60).owner(50).property(200).property(201)
            .set(QStringLiteral("CTA_VAL_COM_ALU"), Currency::fromUnits(8));
        // Status 4 marks the two administered properties and 1 the three that are free. The street
        // carries the key, so a test can find a row or a message by "RUA 201".
        for (int imo : {200, 201, 202, 203, 204})
            rows().property(imo).status(imo <= 201 ? 4 : 1).street(QStringLiteral("RUA %1").arg(imo));
        // The contract key lives in two places, the link row in TAB_IMN and this column of the
        // property. Both are filled so that 200 and 201 look like properties already included; the
        // property rows must exist first or the update matches nothing.
        exec(QStringLiteral("UPDATE TAB_IMO SET CTA_ISN = 60 WHERE IMO_ISN IN (200, 201)"));
    }
    void TearDown() override
    {
        // Members are destroyed after TearDown, so without this reset the dialog would outlive the
        // clean-up done by the base fixture.
        inc.reset();
        ApprovalsDbTest::TearDown();
    }

    // The inclusion dialog, its picker sending `imoveis` and its date prompt answering `data`
    // (invalid: cancelled).
    TfrmInclusaoImoveisCta &abre(QVector<int> imoveis, QDate data)
    {
        inc = std::make_unique<TfrmInclusaoImoveisCta>();
        // The key has to be in place before show(), because the lines of the open links are
        // already listed once the dialog is shown.
        inc->IsnContrato = 60;
        // The list is captured by value since the callback runs long after abre has returned. The
        // objects carry nothing but their key, and repeated keys are passed on as they are, which
        // lets a test send the same property twice.
        inc->EscolheImoveis = [imoveis] {
            std::vector<std::shared_ptr<clImovel>> out;
            for (int imo : imoveis) {
                auto i = std::make_shared<clImovel>();
                i->Isn = imo;
                out.push_back(i);
            }
            return out;
        };
        // The count goes up even when the prompt is cancelled, so it tells how often the date was
        // asked, not how often it was given. On a cancel `d` is left untouched and the dialog has
        // to find its own date.
        inc->RequisitaData = [this, data](QDate &d) {
            ++datasPedidas;
            if (!data.isValid())
                return false;
            d = data;
            return true;
        };
        // show() returns at once, unlike exec(), so the test can go on clicking and read result()
        // afterwards.
        inc->show();
        return *inc;
    }
    // Texts of one column from top to bottom. New lines go to the end, so last() is the line most
    // recently added. The dialog must be open, as `inc` is not checked.
    QStringList coluna(int c) const
    {
        QStringList out;
        for (int i = 0; i < inc->lsvImoveis->topLevelItemCount(); ++i)
            out << inc->lsvImoveis->topLevelItem(i)->text(c);
        return out;
    }

    std::unique_ptr<TfrmInclusaoImoveisCta> inc;
    // Calls made to the date callback since the test began; it is not reset when the dialog is
    // built again.
    int datasPedidas = 0;
};

} // namespace

TEST_F(AdminPropertyChangesDbTest, OpenLinksAreListedAndPickedOnesAdded)
{
    // Of the three keys sent, 201 is already linked and 202 comes twice, so a single new line is
    // expected: 2 listed plus 1 makes 3.
    abre({201, 202, 202}, QDate(2026, 5, 4));
    ASSERT_EQ(inc->lsvImoveis->topLevelItemCount(), 2);
    // Lines of links already written show a dash in the inspection column, while a new line shows
    // "NAO" or "SIM" there.
    EXPECT_EQ(coluna(4), (QStringList{QStringLiteral(" - "), QStringLiteral(" - ")}));
    inc->lsvImoveis->setCurrentItem(inc->lsvImoveis->topLevelItem(0));
    EXPECT_FALSE(inc->BT_EXCIMO->isEnabled());
    recorder->clear();
    // click() does nothing on a disabled button, so the handler is called directly to reach the
    // refusal it makes by itself.
    inc->BT_EXCIMOClick();
    EXPECT_EQ(recorder->last().text, QStringLiteral("Somente imóveis que acabaram de ser inseridos, podem ser \nexcluídos do contrato "));

    inc->BT_PSQIMO->click();
    EXPECT_EQ(datasPedidas, 1);
    ASSERT_EQ(inc->lsvImoveis->topLevelItemCount(), 3);   // 201 was listed, 202 sent twice
    EXPECT_EQ(coluna(1).last(), QStringLiteral("8,00"));
    EXPECT_EQ(coluna(2).last(), QStringLiteral("??"));
    EXPECT_EQ(coluna(3).last(), QStringLiteral("??"));
    EXPECT_EQ(coluna(4).last(), QStringLiteral("NAO"));
    EXPECT_EQ(inc->Registro(2).DataInicio, QDate(2026, 5, 4));
    // Adding lines does not move the selection away from the line chosen earlier.
    EXPECT_EQ(inc->lsvImoveis->currentItem(), inc->lsvImoveis->topLevelItem(0));

    // Only properties already listed: nothing added, the date still asked.
    inc->EscolheImoveis = [] {
        // The callback is looked up at each click, so it can be exchanged while the dialog is
        // open.
        auto i = std::make_shared<clImovel>();
        i->Isn = 200;
        return std::vector<std::shared_ptr<clImovel>>{i};
    };
    inc->BT_PSQIMO->click();
    EXPECT_EQ(datasPedidas, 2);
    EXPECT_EQ(inc->lsvImoveis->topLevelItemCount(), 3);

    // A new line can be removed and is then not written.
    inc->lsvImoveis->setCurrentItem(inc->lsvImoveis->topLevelItem(2));
    EXPECT_TRUE(inc->BT_EXCIMO->isEnabled());
    inc->BT_EXCIMO->click();
    EXPECT_EQ(inc->lsvImoveis->topLevelItemCount(), 2);
    inc->bbtConfirmar->click();
    // Confirming with no new line left still closes the dialog as accepted.
    EXPECT_EQ(inc->result(), QDialog::Accepted);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_IMN WHERE IMO_ISN = 202")), QStringLiteral("0"));
}

TEST_F(AdminPropertyChangesDbTest, ACancelledDateGivesTheServerDateAndLinesWithoutKeysGetPlaceZero)
{
    // An invalid date makes the callback return false, which stands for a cancelled prompt. The
    // line is added all the same.
    abre({202}, QDate());
    inc->BT_PSQIMO->click();
    ASSERT_EQ(inc->lsvImoveis->topLevelItemCount(), 3);
    EXPECT_EQ(inc->Registro(2).DataInicio, hoje);
    // "Dispensa Vistoria?" twice: back to "NAO", the property goes to inspection.
    inc->lsvImoveis->setCurrentItem(inc->lsvImoveis->topLevelItem(2));
    // Column 4 toggles the selected line, so the new line is made current first.
    inc->ColunaClicada(4);
    EXPECT_EQ(coluna(4).last(), QStringLiteral("SIM"));
    inc->ColunaClicada(4);
    EXPECT_EQ(coluna(4).last(), QStringLiteral("NAO"));
    // The number of key movements is taken beforehand and compared afterwards, so the check does
    // not depend on rows that were there already.
    const QString chavesAntes = scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_HCH"));
    inc->bbtConfirmar->click();
    // rowsText joins columns with commas and rows with semicolons. The expected "60,0,0" means the
    // two key columns are written as zero, not left null.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT CTA_ISN, IMN_TIP_LOC_CHV, IMN_QTD_CHV FROM TAB_IMN WHERE IMO_ISN = 202")),
              QStringLiteral("60,0,0"));
    // The confirmation also updates the property: its status goes from 1 to 2 and it receives the
    // contract key.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT IMO_STA, CTA_ISN FROM TAB_IMO WHERE IMO_ISN = 202")), QStringLiteral("2,60"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_HCH")), chavesAntes);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_IMN WHERE CTA_ISN = 60")), QStringLiteral("3"));
}

TEST_F(AdminPropertyChangesDbTest, AFailureOnTheSecondOfThreeIsShownAndTheFirstStays)
{
    // The failure is provoked inside the database, so the dialog and the engine run unchanged and
    // meet a real refused insert. PostgreSQL needs a trigger function for it; the other backend
    // takes the condition in the trigger itself.
    if (backend() == Backend::Postgres) {
        exec(QStringLiteral("CREATE FUNCTION recusa_imn() RETURNS trigger AS $$ BEGIN "
                            "IF NEW.IMO_ISN = 203 THEN RAISE EXCEPTION 'recusado'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
        exec(QStringLiteral("CREATE TRIGGER recusa_imn BEFORE INSERT ON TAB_IMN FOR EACH ROW EXECUTE FUNCTION recusa_imn()"));
    } else {
        // RAISE(ABORT) undoes the failing statement alone, so the row of 202 inserted before it is
        // not removed by the trigger.
        exec(QStringLiteral("CREATE TRIGGER recusa_imn BEFORE INSERT ON TAB_IMN WHEN NEW.IMO_ISN = 203 "
                            "BEGIN SELECT RAISE(ABORT, 'recusado'); END"));
    }
    abre({202, 203, 204}, QDate(2026, 5, 4));
    inc->BT_PSQIMO->click();
    recorder->clear();
    inc->bbtConfirmar->click();
    // The dialog closes as accepted although a line failed; the message is the sign of the
    // failure.
    EXPECT_EQ(inc->result(), QDialog::Accepted);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Erro incluindo imóvel 203"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    // 202 was written before the failure and stays. 204 comes after 203 and is missing, so the
    // writing stops at the first refusal.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT IMO_ISN FROM TAB_IMN WHERE CTA_ISN = 60 ORDER BY IMO_ISN")),
              QStringLiteral("200;201;202"));
    recorder->clear();
}

TEST_F(AdminPropertyChangesDbTest, ExclusionWithNothingTickedWritesNothing)
{
    TfrmExclusaoImoveisCta dlg;
    dlg.IsnContrato = 60;
    dlg.show();
    ASSERT_EQ(dlg.lsvImoveis->topLevelItemCount(), 2);
    // The key list starts with a placeholder 0, so it is "0" and not an empty text when nothing is
    // ticked.
    EXPECT_EQ(dlg.ListaMarcados(), QStringLiteral("0"));
    // The end date is what an exclusion fills in, so comparing keys and end dates shows that no
    // link was closed.
    const QString antes = rowsText(QStringLiteral("SELECT IMN_ISN, IMN_DAT_FIM FROM TAB_IMN ORDER BY IMN_ISN"));
    dlg.bbtConfirmar->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(rowsText(QStringLiteral("SELECT IMN_ISN, IMN_DAT_FIM FROM TAB_IMN ORDER BY IMN_ISN")), antes);
    // The list is worked out from the check boxes at the moment of the call: ticking the second
    // line turns "0" into "0,201".
    dlg.lsvImoveis->topLevelItem(1)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(dlg.ListaMarcados(), QStringLiteral("0,201"));
}

namespace {

// Runs `acao` once the modal window `janela` gives is up (the modal opened by the click that
// follows); it waits for the window, never for time.
void quandoModal(std::function<QWidget *()> janela, std::function<void()> acao)
{
    // The click that opens a modal window does not return until it closes, so this has to be armed
    // before the click and runs inside the window's own event loop. Both functions are captured by
    // value, because this call returns long before they are used.
    QTimer::singleShot(10, [janela, acao] {
        QWidget *w = janela();
        // A window can exist before it is visible or while another modal window covers it, so all
        // the conditions must hold before `acao` touches it. Otherwise the wait starts again.
        if (w && w->isVisible() && QApplication::activeModalWidget() == w)
            acao();
        else
            quandoModal(janela, acao);
    });
}

// The global is read at each attempt, not when the wait is armed, since the search window does not
// exist yet at that point.
QWidget *pesquisaImoveis() { return FR_LOCIMO; }

// Keys of the top-level nodes in ascending order, so that a comparison does not depend on how the
// tree is sorted.
QList<int> imoveisListados(const TFR_LOCIMO &picker)
{
    QList<int> chaves;
    for (int i = 0; i < picker.trvImoveis->topLevelItemCount(); ++i)
        chaves << picker.ObjetoNo(picker.trvImoveis->topLevelItem(i))->Isn;
    std::sort(chaves.begin(), chaves.end());
    return chaves;
}

// Gives the node showing the property, or null when the tree does not list it. The pointer holds
// until the tree is filled again.
QTreeWidgetItem *noDoImovel(const TFR_LOCIMO &picker, int imoIsn)
{
    for (int i = 0; i < picker.trvImoveis->topLevelItemCount(); ++i)
        if (picker.ObjetoNo(picker.trvImoveis->topLevelItem(i))->Isn == imoIsn)
            return picker.trvImoveis->topLevelItem(i);
    return nullptr;
}

} // namespace

// "Pesquisa imóveis" opens the property search as the contract's picker: "Não contratado"
// alone ticked, the status group locked, no property with an open administration link. The
// clerk searches, sends two properties and confirms; one of them was included in another
// contract meanwhile, so it is left out and the clerk is told why.
TEST_F(AdminPropertyChangesDbTest, ThePickerOffersPropertiesWithoutAnOpenLinkAndARefusalIsExplained)
{
    // 205: not contracted but with an open link to contract 61; 206: administered by 61.
    rows().property(205).status(1).street(QStringLiteral("RUA 205"));
    rows().property(206).status(4).street(QStringLiteral("RUA 206"));
    // Both properties get an open link to 61, but 205 keeps status 1 and no contract key. Status
    // alone would let 205 through, so its absence from the list proves that the link restriction
    // works.
    rows().adminContract(61).owner(50).property(205).property(206);
    exec(QStringLiteral("UPDATE TAB_IMO SET CTA_ISN = 61 WHERE IMO_ISN = 206"));
    // The dialog is built here and not through abre, which would replace the picker and the date
    // prompt this test wants to open.
    inc = std::make_unique<TfrmInclusaoImoveisCta>();
    inc->IsnContrato = 60;
    inc->show();
    ASSERT_EQ(inc->lsvImoveis->topLevelItemCount(), 2);

    // The checks inside the callback would be skipped unnoticed if the search never opened; this
    // flag makes that a failure.
    bool pesquisou = false;
    QList<int> listados;
    quandoModal(pesquisaImoveis, [this, &pesquisou, &listados] {
        TFR_LOCIMO &p = *FR_LOCIMO;
        pesquisou = true;
        EXPECT_TRUE(p.windowTitle().endsWith(QStringLiteral(" - Restrito a imóveis disponíveis para o tipo de contrato em questão ")))
            << p.windowTitle().toStdString();
        EXPECT_FALSE(p.grbSituacao->isEnabled());
        // The comparison with ckbAvulso covers both sides at once: that box must be ticked and the
        // others must not.
        for (QCheckBox *c : {p.ckbAlugado, p.ckbVistoriaInicial, p.ckbAvulso, p.ckbDevolvido, p.ckbDisponivelAluguel,
                             p.ckbParticipacao, p.ckbSuspenso})
            EXPECT_EQ(c->isChecked(), c == p.ckbAvulso) << c->objectName().toStdString();
        EXPECT_TRUE(p.Filtros().restricao.contains(
            QStringLiteral(" IMO.IMO_ISN not in (Select IMO_ISN From TAB_IMN WHERE IMN_DAT_FIM IS NULL)")));
        p.BT_ATU->click();
        // The keys are taken before the competing link is inserted, so 204 still counts among the
        // offered properties.
        listados = imoveisListados(p);
        // Meanwhile another clerk includes 204 in contract 61.
        rows().row(QStringLiteral("TAB_IMN")).set(QStringLiteral("IMN_ISN"), 900).set(QStringLiteral("CTA_ISN"), 61)
            .set(QStringLiteral("IMO_ISN"), 204).set(QStringLiteral("IMN_DAT_INI"), QDate(2026, 1, 2)).insert();
        // The tree was filled before the link of 204 was inserted, so its node can still be chosen
        // and sent. The refusal therefore has to come after the picker, when the dialog checks the
        // chosen properties again.
        for (int imo : {202, 204}) {
            QTreeWidgetItem *no = noDoImovel(p, imo);
            ASSERT_NE(no, nullptr) << imo;
            p.trvImoveis->setCurrentItem(no);
            p.BT_ENV->click();
        }
        // The date prompt follows the picker.
        quandoModal([]() -> QWidget * { return qobject_cast<TfrmRequisitaData *>(QApplication::activeModalWidget()); }, [] {
            auto *data = qobject_cast<TfrmRequisitaData *>(QApplication::activeModalWidget());
            // The field reads day, month, year: this text is 4 May 2026, the date expected on the
            // line below.
            data->medDataProcessamento->setText(QStringLiteral("04/05/2026"));
            data->bbtOk->click();
        });
        // The wait for the date prompt is armed before this click, because the prompt appears once
        // the picker has closed.
        p.BT_OK->click();
    });
    recorder->clear();
    // This returns after the picker, the date prompt and the refusal message have all been dealt
    // with.
    inc->BT_PSQIMO->click();
    ASSERT_TRUE(pesquisou);
    EXPECT_EQ(listados, (QList<int>{202, 203, 204}));
    ASSERT_EQ(inc->lsvImoveis->topLevelItemCount(), 3);
    EXPECT_EQ(inc->Registro(2).IsnImovel, 202);
    EXPECT_EQ(inc->Registro(2).DataInicio, QDate(2026, 5, 4));
    // One message covers the refused property: 202 went in silently, 204 is named with the
    // contract that holds it.
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
    EXPECT_TRUE(recorder->last().text.startsWith(
        QStringLiteral("Imóvel(is) não incluído(s), pois já está(ão) em contrato de administração:\n")))
        << recorder->last().text.toStdString();
    EXPECT_TRUE(recorder->last().text.contains(QStringLiteral("RUA 204")));
    EXPECT_TRUE(recorder->last().text.endsWith(QStringLiteral(" (contrato ADM-61)"))) << recorder->last().text.toStdString();
    recorder->clear();

    inc->bbtConfirmar->click();
    // 204 keeps its link to 61 and gets none to 60. 203 was offered but not sent, so it has no
    // open link.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT IMO_ISN, CTA_ISN FROM TAB_IMN WHERE IMN_DAT_FIM IS NULL AND IMO_ISN >= 202 "
                                      "ORDER BY IMO_ISN")),
              QStringLiteral("202,60;204,61;205,61;206,61"));
}

// Ctrl+P on the list does what its hint says: the keys editor of the selected line.
TEST_F(AdminPropertyChangesDbTest, CtrlPEditsTheKeysOfTheSelectedLine)
{
    // The descriptions fill the status combo of the keys editor, so they are inserted before it
    // opens.
    execAll({"INSERT INTO TAB_STC (STC_ISN, STC_DES) VALUES (1, 'Na Administradora')",
             "INSERT INTO TAB_STC (STC_ISN, STC_DES) VALUES (3, 'C/Funcionário')"});
    abre({202}, QDate(2026, 5, 4));
    inc->BT_PSQIMO->click();
    ASSERT_EQ(inc->lsvImoveis->topLevelItemCount(), 3);
    inc->activateWindow();
    // A simulated key reaches the list's shortcut reliably once the window is active and the list
    // has the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(inc.get()));
    inc->lsvImoveis->setCurrentItem(inc->lsvImoveis->topLevelItem(2));
    inc->lsvImoveis->setFocus();
    bool abriu = false;
    quandoModal([]() -> QWidget * { return qobject_cast<TfrmInfoChave *>(QApplication::activeModalWidget()); }, [&abriu] {
        auto *chaves = qobject_cast<TfrmInfoChave *>(QApplication::activeModalWidget());
        abriu = true;
        chaves->medQtdChaves->setText(QStringLiteral("03"));
        const int funcionario = chaves->cmbStatus->findText(QStringLiteral("C/Funcionário"));
        // findText gives -1 for a missing text. Asking for more than 0 also rules out the first
        // entry, so choosing the status is a real change of the combo.
        ASSERT_GT(funcionario, 0);
        chaves->cmbStatus->setCurrentIndex(funcionario);
        chaves->bbtOk->click();
    });
    // The editor opens and is answered within this call, so the results can be read on the next
    // line.
    QTest::keyClick(inc->lsvImoveis, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(abriu);
    EXPECT_EQ(coluna(2).last(), QStringLiteral("03"));
    EXPECT_EQ(coluna(3).last(), QStringLiteral("C/Funcionário"));
    // The text "03" keeps its leading zero in the column, while the record holds the number 3.
    EXPECT_EQ(inc->Registro(2).QtdChaves, 3);
}

// The exclusion acts on the ticked property only: no key movement, key row or event for the
// list's leading placeholder.
TEST_F(AdminPropertyChangesDbTest, RemovingAPropertyActsOnTheTickedPropertyOnly)
{
    TfrmExclusaoImoveisCta dlg;
    dlg.IsnContrato = 60;
    dlg.show();
    ASSERT_EQ(dlg.lsvImoveis->topLevelItemCount(), 2);
    // The line is looked up by its street, so the test does not rely on the order of the list.
    for (int i = 0; i < dlg.lsvImoveis->topLevelItemCount(); ++i)
        if (dlg.lsvImoveis->topLevelItem(i)->text(0).contains(QStringLiteral("RUA 201")))
            dlg.lsvImoveis->topLevelItem(i)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(dlg.ListaMarcados(), QStringLiteral("0,201"));
    recorder->clear();
    dlg.bbtConfirmar->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(recorder->messages.empty());
    // The link of 200 stays open: one row alone has an end date, with occurrence 5.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT IMO_ISN, IMN_TIP_OCOR FROM TAB_IMN WHERE IMN_DAT_FIM IS NOT NULL")),
              QStringLiteral("201,5"));
    EXPECT_EQ(rowsText(QStringLiteral("SELECT DISTINCT IMO_ISN FROM TAB_HCH ORDER BY IMO_ISN")), QStringLiteral("201"));
    // The placeholder 0 belongs to the key list and must not be handled as a property, which would
    // leave a row for property 0 here.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CHV WHERE IMO_ISN = 0")), QStringLiteral("0"));
    EXPECT_EQ(rowsText(QStringLiteral("SELECT EVE_DES_HIS FROM TAB_EVE WHERE TVE_ISN = 1008")),
              QStringLiteral("Exclusão do imóvel 201 do contrato de administração ADM-60"));
    // 201 loses its contract key and returns to status 1. 200 still carries the key, so the null
    // filter leaves it out.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT IMO_ISN, IMO_STA FROM TAB_IMO WHERE CTA_ISN IS NULL AND IMO_ISN IN (200, 201)")),
              QStringLiteral("201,1"));
}

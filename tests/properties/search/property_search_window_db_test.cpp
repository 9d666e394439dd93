// The property search window offscreen: its combos and cascades, the keys its edits take,
// the couplings of its boxes, the person, contract and group filters, the dates it checks,
// the search, and the two ways other windows open it.

#include "support/builders.h"
#include "support/window_fixture.h"

#include "core/forms/combo_helpers.h"
#include "core/nodes/node_classes.h"
#include "core/nodes/property_search.h"
#include "core/services/session.h"
#include "people/handover/property_group_picker.h"
#include "people/reservations/reservation_pickers.h"
#include "people/reservations/reservation_search.h"
#include "people/search/criteria_pages.h"
#include "people/search/people_search.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/radio_group.h"
#include "properties/handover/contract_pickers.h"
#include "properties/properties_registration.h"
#include "properties/search/property_search_window.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Types the text key by key, accented letters too (the keys of a Brazilian keyboard).
void teclaTexto(QWidget *w, const QString &texto)
{
    // Each character goes out as one key event: the key code is the upper-case letter's code
    // point, the text is the character as given. For 'ã' the code is U+00C3, which is
    // Qt::Key_Atilde, and the text stays "ã".
    for (QChar c : texto)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

// Keeps the order of the combo, so a comparison with the result checks the sorting and the first
// entry as well as the contents.
QStringList itens(const QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// Runs `acao` once the modal window `janela` gives is on screen (its set-up may run the event
// loop before it shows itself).
void quandoAberta(std::function<QWidget *()> janela, std::function<void()> acao)
{
    // Arm this before the call that opens the window: that call stays in the modal loop until the
    // window closes, and the timer fires inside that loop. What the action captures by reference
    // must still be alive then.
    QTimer::singleShot(10, [janela, acao] {
        // Asked again on each round, since the global pointer may still be null or the window
        // still hidden. In both cases the function arms itself for another 10 ms.
        QWidget *w = janela();
        if (w && w->isVisible())
            acao();
        else
            quandoAberta(janela, acao);
    });
}

// A function and not a copied pointer, because the global gets its value only after quandoAberta
// has been armed.
QWidget *pessoas() { return FR_LOCPES; }
QWidget *imoveis() { return FR_LOCIMO; }

// Common ground of the tests: persons 1 and 2, one row for each level of the place cascade,
// property 10 under contract 20, and property 11 without a contract. The window is not opened
// here, so a test can add its own rows or register pickers first.
class PropertySearchWindowDbTest : public WindowDbTest<TFR_LOCIMO>
{
protected:
    void SetUp() override
    {
        WindowDbTest::SetUp();
        rows().person(1).name("DIRETOR");
        rows().person(2).name("OLGA PROPRIETARIA");
        // Rows stand after the ones they point to: user 1 needs person 1, and the state, city and
        // district each name the level above. TAB_LOG holds RUA twice, under 1 and 3, while the
        // street type combo must list it once.
        execAll({
            "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP, USU_TIP_USU_GER)"
            " VALUES (1, 1, 1, 0, 1)",
            "INSERT INTO TAB_PAI (PAI_ISN, PAI_NOM) VALUES (1, 'BRASIL')",
            "INSERT INTO TAB_EST (EST_ISN, EST_NOM, PAI_ISN) VALUES (1, 'SÃO PAULO', 1)",
            "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN) VALUES (1, 'SÃO JOSÉ DOS CAMPOS', 1)",
            "INSERT INTO TAB_BAI (BAI_ISN, BAI_NOM_ABR, LOC_ISN) VALUES (1, 'CENTRO', 1)",
            "INSERT INTO TAB_LOG (LOG_ISN, LOG_DES_TIP) VALUES (1, 'RUA'), (2, 'AVENIDA'), (3, 'RUA')",
            "INSERT INTO TAB_FIL (FIL_ISN, FIL_NOM) VALUES (1, 'Filial Norte')",
            "INSERT INTO TAB_TOI (TOI_ISN, TOI_DES) VALUES (1, 'VAZAMENTO')",
        });
        // The two statuses let a test choose a property by its box: ticking ckbAlugado brings up
        // property 10, ticking ckbAvulso property 11. The street names fix their order in the
        // tree.
        rows().property(10).status(5).street("RUA A").set("LOG_ISN", 1);
        rows().property(11).status(1).street("RUA B").set("LOG_ISN", 2);
        rows().adminContract(20).owner(2).property(10);
        // The contract row names the property, and here the property names the contract. The fee
        // test's own query joins through TAB_IMO.CTA_ISN, so property 10 counts there only with
        // this second link.
        exec(QStringLiteral("UPDATE TAB_IMO SET CTA_ISN = 20 WHERE IMO_ISN = 10"));
        // The same person that user row 1 belongs to; it is set before a test opens a window.
        gPesIsnUsuario = 1;
    }

    void TearDown() override
    {
        // These registrations are global and outlive the test. One of the registered functions
        // captures locals by reference, so it must not stay behind, and the contract test needs an
        // empty slot to get its "not available" message.
        fgRegistraConsultaImoveis({});
        fgRegistraEscolhaImoveis({});
        fgRegistraEscolhaContrato(PickerContrato::Locacao, {});
        fgRegistraEscolhaContrato(PickerContrato::Administracao, {});
        fgRegistraEscolhaGrupoImovel({});
        WindowDbTest::TearDown();
    }
};

TEST_F(PropertySearchWindowDbTest, CombosAndTheirCascades)
{
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Consulta de imóveis"));
    // The count includes hidden pages. Page 1 is invisible but keeps its index, which is why the
    // last of the 12 pages is still found at index 11.
    EXPECT_EQ(window->PG_PAR->count(), 12);
    EXPECT_FALSE(window->PG_PAR->isTabVisible(1));   // "&Empreendimento"
    EXPECT_EQ(window->PG_PAR->tabText(0), QStringLiteral("por &Localização"));
    EXPECT_EQ(window->PG_PAR->tabText(11), QStringLiteral("Diversos &2"));
    EXPECT_EQ(itens(window->cbbPais), (QStringList{QStringLiteral("< Todos >"), QStringLiteral("BRASIL")}));
    // Stored as RUA, AVENIDA, RUA; listed sorted and without the repeat, after the entry for all.
    EXPECT_EQ(itens(window->cbbTipoLogradouro),
              (QStringList{QStringLiteral("< Todos >"), QStringLiteral("AVENIDA"), QStringLiteral("RUA")}));
    EXPECT_EQ(window->cbbTipoLogradouro->currentIndex(), 0);
    // The same branch row feeds two combos differently. This one has an entry for all, adds
    // MATRIZ, which the fixture does not insert, and shows the name in capitals; cbbFilial starts
    // with a blank and keeps the name as stored.
    EXPECT_EQ(itens(window->cbbFilialAdm),
              (QStringList{QStringLiteral("< Todos >"), QStringLiteral("MATRIZ"), QStringLiteral("FILIAL NORTE")}));
    EXPECT_EQ(itens(window->cbbFilial), (QStringList{QStringLiteral(" "), QStringLiteral("Filial Norte")}));
    EXPECT_EQ(itens(window->cbbGerente), (QStringList{QStringLiteral(" "), QStringLiteral("DIRETOR")}));
    EXPECT_EQ(itens(window->cbbTipOcor), (QStringList{QStringLiteral("< Todos >"), QStringLiteral("VAZAMENTO")}));
    EXPECT_EQ(window->cbbEmpresa->itemText(0), QStringLiteral("< Todas >"));

    fgSelecionaItemCombo(window->cbbPais, 1);
    EXPECT_EQ(itens(window->cbbEstado), (QStringList{QStringLiteral("< Todos >"), QStringLiteral("SÃO PAULO")}));
    fgSelecionaItemCombo(window->cbbEstado, 1);
    EXPECT_EQ(itens(window->cbbLocal),
              (QStringList{QStringLiteral("< Todas >"), QStringLiteral("SÃO JOSÉ DOS CAMPOS")}));
    fgSelecionaItemCombo(window->cbbLocal, 1);
    EXPECT_EQ(itens(window->cbbBairro), (QStringList{QStringLiteral("< Todos >"), QStringLiteral("CENTRO")}));
    const FiltrosImoveis f = window->Filtros();
    EXPECT_EQ(f.paisIsn, 1);
    EXPECT_EQ(f.estadoIsn, 1);
    EXPECT_EQ(f.localIsn, 1);
    // The district list was filled but nothing was chosen in it, and the entry for all gives -1.
    // The person, group and contract filters differ: they give 0 when cleared.
    EXPECT_EQ(f.bairroIsn, -1);
}

TEST_F(PropertySearchWindowDbTest, EachEditRefusesTheKeysItDoesNotTake)
{
    open();
    // `digitado` is what is typed and `fica` what must remain once the refused keys are dropped.
    struct Caso { QLineEdit *edit; const char *digitado; const char *fica; };
    // A refused key is dropped alone and the rest closes up: "3,0" in a whole-number edit becomes
    // 30, and "1.250,00" loses its point and stays 1250,00. The property code edit keeps digits,
    // '-' and ';', so of "1-5;8 OR x" only "1-5;8" remains.
    const Caso casos[] = {
        {window->medAreaInicial, "12a,5-", "12,5"},
        {window->medAluguelFinal, "1.250,00", "1250,00"},
        {window->medTxAdm1, "x7,5", "7,5"},
        {window->medNumero, "1a2;", "12"},
        {window->medQtdDiasDesocup, "3,0", "30"},
        {window->medDiaVencCond1, "1-0", "10"},
        {window->medCodigoImovel, "1-5;8 OR x", "1-5;8"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.edit->objectName().toStdString());
        c.edit->setFocus();
        QTest::keyClicks(c.edit, QString::fromLatin1(c.digitado));
        // QLineEdit::text() is not virtual, so the cast makes sure that a text() declared by
        // MaskEdit is the one called. Every edit in the table must therefore really be a MaskEdit.
        EXPECT_EQ(static_cast<MaskEdit *>(c.edit)->text(), QString::fromLatin1(c.fica));
    }
    // The reservation number edit is disabled until this box is ticked, so the box comes before
    // the typing.
    window->ckbReservados->setChecked(true);
    QTest::keyClicks(window->medNumReserva, QStringLiteral("12ab3"));
    // Trimmed because only the digits matter here, not blanks the edit may hold around them.
    EXPECT_EQ(window->medNumReserva->text().trimmed(), QStringLiteral("123"));
    window->cbbTipoLogradouro->setFocus();
    // One letter is enough: the combo jumps to the entry that begins with it, whatever its case.
    QTest::keyClicks(window->cbbTipoLogradouro, QStringLiteral("r"));
    EXPECT_EQ(window->cbbTipoLogradouro->currentText(), QStringLiteral("RUA"));
}

TEST_F(PropertySearchWindowDbTest, TheBoxesAreCoupled)
{
    open();
    // Ticking this box narrows the status boxes to ckbAlugado. Unticking it does not bring back an
    // earlier choice but ticks all seven boxes checked below.
    window->ckbImoRenovar->setChecked(true);
    EXPECT_TRUE(window->ckbAlugado->isChecked());
    EXPECT_FALSE(window->ckbAvulso->isChecked());
    EXPECT_FALSE(window->ckbSuspenso->isChecked());
    window->ckbImoRenovar->setChecked(false);
    for (QCheckBox *c : {window->ckbAlugado, window->ckbVistoriaInicial, window->ckbAvulso, window->ckbDevolvido,
                         window->ckbDisponivelAluguel, window->ckbParticipacao, window->ckbSuspenso})
        EXPECT_TRUE(c->isChecked()) << c->objectName().toStdString();

    // The rule kept from both sides is that ckbGarantido is never ticked without ckbRepasse:
    // ticking the first ticks the second, and unticking the second unticks the first.
    window->ckbGarantido->setChecked(true);
    EXPECT_TRUE(window->ckbRepasse->isChecked());
    window->ckbRepasse->setChecked(false);
    EXPECT_FALSE(window->ckbGarantido->isChecked());

    EXPECT_FALSE(window->rgrTipoDebProp->isEnabled());
    window->ckbDebProp->setChecked(true);
    EXPECT_TRUE(window->rgrTipoDebProp->isEnabled());
    // Enabling the group also chooses its first item, so the filter has a value as soon as it is
    // on.
    EXPECT_EQ(window->rgrTipoDebProp->itemIndex(), 0);

    window->ckbConsiderarOcorrencias->setChecked(true);
    EXPECT_TRUE(window->rdgOcorrencias->isEnabled());
    window->rdgOcorrencias->setItemIndex(2);
    window->medDataInicial->setText(QStringLiteral("01/05/2024"));
    // Unticking does more than disable: it also resets the choice from 2 to -1 and empties the
    // date, so no leftover criterion stays in the disabled controls.
    window->ckbConsiderarOcorrencias->setChecked(false);
    EXPECT_FALSE(window->rdgOcorrencias->isEnabled());
    EXPECT_FALSE(window->grbPeriodo->isEnabled());
    EXPECT_EQ(window->rdgOcorrencias->itemIndex(), -1);
    EXPECT_TRUE(window->medDataInicial->isBlank());

    EXPECT_FALSE(window->medNumReserva->isEnabled());
    window->ckbReservados->setChecked(true);
    EXPECT_TRUE(window->medNumReserva->isEnabled());

    window->pmniDesmarcarTodos->trigger();
    EXPECT_FALSE(window->ckbAlugado->isChecked() || window->ckbParticipacao->isChecked());
    // Starting from no box ticked, inverting must tick them; the two boxes stand for the whole
    // set.
    window->pmniInverterMarcacoes->trigger();
    EXPECT_TRUE(window->ckbAlugado->isChecked() && window->ckbParticipacao->isChecked());
}

TEST_F(PropertySearchWindowDbTest, AnOwnerPickedThenCtrlDClearsTheFilter)
{
    open();
    // A failed ASSERT in this lambda leaves the lambda only, not the test, so the checks after the
    // click still run.
    quandoAberta(pessoas, [] {
        ASSERT_NE(FR_LOCPES, nullptr);
        const TCriteriosPessoas *c = FR_LOCPES->Criterios;
        // The button decides which kind of person the picker looks for: it opens with the owner
        // box alone ticked of these four, and the group of system functions locked.
        EXPECT_TRUE(c->ckbProprietario->isChecked());
        EXPECT_FALSE(c->ckbInquilino->isChecked() || c->ckbFiador->isChecked() || c->ckbFuncionario->isChecked());
        EXPECT_FALSE(c->grbFuncaoSistema->isEnabled());
        EXPECT_TRUE(FR_LOCPES->PN_BOT->isVisible());
        FR_LOCPES->ED_NOM->setText(QStringLiteral("OLGA"));
        // The order matters: the search fills the tree, the current row is what BT_ENV sends to
        // the selection, and BT_OK closes the window with that selection.
        FR_LOCPES->BT_ATU->click();
        FR_LOCPES->trvPessoas->setCurrentItem(FR_LOCPES->trvPessoas->topLevelItem(0));
        FR_LOCPES->BT_ENV->click();
        FR_LOCPES->BT_OK->click();
    });
    // Returns only after the picker has closed, so the chosen name can be checked on the next
    // line.
    window->findChild<QToolButton *>(QStringLiteral("btPesProprietario"))->click();
    EXPECT_EQ(window->edProprietario->text(), QStringLiteral("OLGA PROPRIETARIA"));
    // The edit shows the name, while its "Tag" property carries the person's key; 0 there means no
    // filter.
    EXPECT_EQ(window->edProprietario->property("Tag").toInt(), 2);
    EXPECT_EQ(window->Filtros().proprietarioIsn, 2);

    // Offscreen, the window has to be made active by hand before a widget in it can take the focus
    // and the shortcut.
    QApplication::setActiveWindow(window);
    window->edProprietario->setFocus();
    QTest::keyClick(window->edProprietario, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(window->edProprietario->text(), QStringLiteral("< TODOS >"));
    EXPECT_EQ(window->edProprietario->property("Tag").toInt(), 0);
}

TEST_F(PropertySearchWindowDbTest, TheGroupEditLeftEmptyIsDisabledUntilAGroupIsChosen)
{
    open();
    // Takes the place of the group picker and answers at once with group 4, so no modal window
    // opens and quandoAberta is not needed.
    fgRegistraEscolhaGrupoImovel([](QWidget *) { return std::optional<GrupoImovelEscolhido>(GrupoImovelEscolhido{4, "GRUPO 4"}); });
    window->edCondominio->setText(QString());
    // setText() does not emit editingFinished, so the signal that leaving the edit would cause is
    // sent by hand.
    Q_EMIT window->edCondominio->editingFinished();
    EXPECT_FALSE(window->edCondominio->isEnabled());
    EXPECT_EQ(window->edCondominio->text(), QStringLiteral("< TODOS >"));
    EXPECT_EQ(window->edCondominio->property("Tag").toInt(), 0);
    // The button stays usable while the edit is disabled; it is the way back to an enabled edit.
    window->findChild<QToolButton *>(QStringLiteral("btPesCondominio"))->click();
    EXPECT_TRUE(window->edCondominio->isEnabled());
    EXPECT_EQ(window->edCondominio->text(), QStringLiteral("GRUPO 4"));
    EXPECT_EQ(window->Filtros().grupoIsn, 4);
}

TEST_F(PropertySearchWindowDbTest, TheContractFiltersUseThePickersOfTheContractModules)
{
    open();
    // No picker is registered yet at this point, so the click must give a message and leave the
    // filter as it was.
    window->findChild<QToolButton *>(QStringLiteral("btPesContratoLocacao"))->click();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages.front().text,
              QStringLiteral("O módulo de Contratos de Locação/Venda não está disponível neste programa."));
    EXPECT_EQ(window->edContratoLocacao->text(), QStringLiteral("< TODOS >"));

    PedidoEscolhaContrato recebido;
    // The request is copied out so that it can be checked after the click, and a fixed contract is
    // returned in place of a picker window.
    fgRegistraEscolhaContrato(PickerContrato::Locacao, [&](const PedidoEscolhaContrato &p) {
        recebido = p;
        return std::optional<ContratoEscolhido>(ContratoEscolhido{33, QStringLiteral("CTR-0033")});
    });
    window->findChild<QToolButton *>(QStringLiteral("btPesContratoLocacao"))->click();
    EXPECT_EQ(recebido.dono, window.data());
    EXPECT_EQ(recebido.titulo, QStringLiteral(" - somente Contratos de Locação"));
    // The restriction begins with " And ", so it is meant to follow a condition that is already
    // there.
    EXPECT_EQ(recebido.restricao, QStringLiteral(" And TCN_ISN = 3"));
    EXPECT_EQ(window->edContratoLocacao->text(), QStringLiteral("CTR-0033"));
    EXPECT_EQ(window->Filtros().contratoLocacaoIsn, 33);
    // Clearing must reset the key too and not only the text, since Filtros() reports the key.
    window->findChild<QToolButton *>(QStringLiteral("btLimpaContratoLocacao"))->click();
    EXPECT_EQ(window->Filtros().contratoLocacaoIsn, 0);
}

TEST_F(PropertySearchWindowDbTest, AnImpossibleDateIsRefusedOnExitAndABlankOneAccepted)
{
    open();
    QApplication::setActiveWindow(window);
    // Two steps are needed before the date can take the focus: the box enables the period group,
    // and its page must be the current one, as a widget on a hidden page cannot hold the focus.
    window->ckbConsiderarOcorrencias->setChecked(true);
    window->PG_PAR->setCurrentWidget(window->findChild<QWidget *>(QStringLiteral("tsOcorrencias")));
    window->medDataInicial->setFocus();
    // Only the eight digits are typed, for 31/02/2024: complete in form, but February has no such
    // day.
    QTest::keyClicks(window->medDataInicial, QStringLiteral("31022024"));
    window->medDataFinal->setFocus();
    // Lets pending events run, so that the message and the return of the focus have taken place
    // before they are checked.
    QApplication::processEvents();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages.front().text, QStringLiteral("Data inválida"));
    EXPECT_TRUE(window->medDataInicial->hasFocus());

    recorder->messages.clear();
    // An empty date means no limit, so leaving the edit must neither give a message nor hold the
    // focus.
    window->medDataInicial->setText(QString());
    window->medDataFinal->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(recorder->messages.empty());
    EXPECT_TRUE(window->medDataFinal->hasFocus());
}

TEST_F(PropertySearchWindowDbTest, TheSearchFillsTheTreeOrShowsNothing)
{
    open();
    EXPECT_FALSE(window->PN_BOT->isVisible());   // an MDI browser
    window->BT_ATU->click();
    // Both fixture properties are listed although their statuses differ, because the status boxes
    // are ticked when the window opens.
    EXPECT_EQ(window->trvImoveis->topLevelItemCount(), 2);
    EXPECT_EQ(window->stxNumRegistros->text(), QStringLiteral("000002"));
    EXPECT_EQ(window->ObjetoNo(window->trvImoveis->topLevelItem(0))->Isn, 10);   // by street

    // With no status ticked the search must find nothing, not drop the condition and list
    // everything.
    window->pmniDesmarcarTodos->trigger();
    window->BT_ATU->click();
    EXPECT_EQ(window->trvImoveis->topLevelItemCount(), 0);
    EXPECT_EQ(window->stxNumRegistros->text(), QStringLiteral("000000"));
    // With an empty result there is nothing to confirm, but a new search must remain possible.
    EXPECT_FALSE(window->BT_OK->isEnabled());
    EXPECT_TRUE(window->BT_ATU->isEnabled());
}

// Amounts typed on the value, condominium and fee pages find the properties the database
// holds in that range: the count of the tree is the count read straight from the tables.
TEST_F(PropertySearchWindowDbTest, TypedAmountsFindThePropertiesInTheirRange)
{
    // The values lie on and just beside the limits typed below: 2000 and 2000.01, 500 and 500.01,
    // 50 and 49.99. A null pointer leaves the column NULL, and such a property must not be found
    // by any range on that column.
    const struct { int isn; const char *aluguel; const char *area; const char *condominio; } imoveis[] = {
        {30, "800", "40", "250"},          {31, "1000", "50", "300"},     {32, "1500.5", "65.5", "420"},
        {33, "2000", "80.5", "500"},       {34, "2000.01", "120", "500.01"}, {35, "3500", "49.99", nullptr},
        {36, nullptr, nullptr, nullptr},
    };
    // The table is written with a decimal point, unlike the comma typed into the edits. The result
    // of parse() is dereferenced unchecked, so each text must be a valid amount; a null pointer
    // gives an empty cell.
    const auto moeda = [](const char *t) { return t ? CellValue(*Currency::parse(QString::fromLatin1(t))) : CellValue(); };
    for (const auto &i : imoveis)
        rows().property(i.isn).status(5).set("IMO_VAL_ALU", moeda(i.aluguel)).set("IMO_VAL_ARE", moeda(i.area))
            .set("IMO_VAL_CDM", moeda(i.condominio));
    // Fees 8 and 10 are the two ends of the range searched for, and 12 lies outside it.
    const struct { int cta; int imo; const char *taxa; } taxas[] = {{41, 31, "8"}, {42, 32, "10"}, {43, 33, "12"}};
    for (const auto &t : taxas) {
        rows().adminContract(t.cta).owner(2).property(t.imo, *Currency::parse(QString::fromLatin1(t.taxa)));
        exec(QStringLiteral("UPDATE TAB_IMO SET CTA_ISN = %1 WHERE IMO_ISN = %2").arg(t.cta).arg(t.imo));
    }

    open();
    QApplication::setActiveWindow(window);
    struct Caso
    {
        const char *pagina;
        std::vector<std::pair<MaskEdit *, const char *>> digitado;
        // Null for the fee case, because the fee is not a column of TAB_IMO; the subquery `taxa`
        // is used then.
        const char *condicao;   // on TAB_IMO, for the count read straight from the database
        int esperados;
    };
    const QString taxa = QStringLiteral(
        "IMO_ISN IN (SELECT IMN.IMO_ISN FROM TAB_IMN IMN INNER JOIN TAB_CTA CTA ON CTA.CTA_ISN = IMN.CTA_ISN"
        " WHERE CTA.CTA_ISN = TAB_IMO.CTA_ISN AND IMN.IMN_VAL_TAX_ADM BETWEEN 8 AND 10)");
    // Counts by hand: of the rents 800, 1000, 1500.5, 2000, 2000.01 and 3500, five are at least
    // 1000, three lie in 1000 to 2000, and four are at most 2000. Both limits belong to the range,
    // so equal limits find an exact amount. The fee case gives 3 and not 2: besides properties 31
    // and 32 it counts property 10, whose contract has the builder's default fee.
    const Caso casos[] = {
        {"tsValores", {{window->medAluguelInicial, "1.000,00"}}, "IMO_VAL_ALU >= 1000", 5},
        {"tsValores", {{window->medAluguelInicial, "1000"}, {window->medAluguelFinal, "2000"}},
         "IMO_VAL_ALU BETWEEN 1000 AND 2000", 3},
        {"tsValores", {{window->medAluguelFinal, "2000"}}, "IMO_VAL_ALU <= 2000", 4},
        {"tsValores", {{window->medAluguelInicial, "1500,50"}, {window->medAluguelFinal, "1500,50"}},
         "IMO_VAL_ALU = 1500.5", 1},
        {"tsValores", {{window->medAreaInicial, "50"}}, "IMO_VAL_ARE >= 50", 4},
        {"tsValores", {{window->medAreaInicial, "50"}, {window->medAreaFinal, "80,5"}},
         "IMO_VAL_ARE BETWEEN 50 AND 80.5", 3},
        {"tsCondominio", {{window->medValcond1, "300"}, {window->medValCond2, "500"}},
         "IMO_VAL_CDM BETWEEN 300 AND 500", 3},
        {"tsCondominio", {{window->medValcond1, "500,01"}}, "IMO_VAL_CDM >= 500.01", 1},
        {"tsDiversos2", {{window->medTxAdm1, "8"}, {window->medTxAdm2, "10"}}, nullptr, 3},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.condicao ? c.condicao : "taxa de administração entre 8 e 10");
        // The window stays open for all cases, so limits left by one case would narrow the next.
        for (MaskEdit *e : {window->medAreaInicial, window->medAreaFinal, window->medAluguelInicial,
                            window->medAluguelFinal, window->medValcond1, window->medValCond2, window->medTxAdm1,
                            window->medTxAdm2})
            e->clear();
        QWidget *pagina = window->findChild<QWidget *>(QLatin1String(c.pagina));
        ASSERT_NE(pagina, nullptr);
        QTabBar *abas = window->PG_PAR->tabBar();
        // Clicks the real tab instead of setting the page, which also shows that the tab can be
        // reached; the check on the next line catches a click that missed.
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(window->PG_PAR->indexOf(pagina)).center());
        ASSERT_EQ(window->PG_PAR->currentWidget(), pagina);
        for (const auto &[edit, texto] : c.digitado) {
            edit->setFocus();
            QTest::keyClicks(edit, QString::fromUtf8(texto));
        }
        window->BT_ATU->click();

        const QString condicao = c.condicao ? QString::fromLatin1(c.condicao) : taxa;
        // The same two conditions on type and suspension go into each count, so the number is
        // comparable with what the window lists.
        const int noBanco =
            scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_IMO WHERE IMO_TIP = 0 AND IMO_TIP_SUS = 0 AND ") + condicao)
                .toInt();
        // The number is also fixed by hand. Otherwise the test would pass with 0 in the table and
        // 0 in the tree if the rows had not been stored as meant.
        EXPECT_EQ(noBanco, c.esperados);
        EXPECT_TRUE(recorder->messages.empty());
        EXPECT_EQ(window->trvImoveis->topLevelItemCount(), noBanco);
        // The counter is padded to six digits, so 5 is shown as 000005.
        EXPECT_EQ(window->stxNumRegistros->text(), QStringLiteral("%1").arg(noBanco, 6, 10, QLatin1Char('0')));
    }
}

// The street typed on "por Localização" finds the properties whose street begins with it,
// whatever the case and the accents typed or stored; '%' and '_' are letters.
TEST_F(PropertySearchWindowDbTest, TheStreetIsFoundWhateverTheCaseAndAccentsTypedOrStored)
{
    rows().property(12).status(5).street("Rua Conceição");
    rows().property(13).status(5).street("AVENIDA SÃO JOÃO");
    rows().property(14).status(5).street("Travessa Açaí");
    open();
    QApplication::setActiveWindow(window);
    // "rua" finds 10, 11 and 12, since RUA A, RUA B and Rua Conceição all begin with it. Taken as
    // SQL wildcards, "rua_" would match "RUA A" and "%" every street; both must find nothing.
    const struct { const char *digitado; QList<int> imoveis; } casos[] = {
        {"rua conceição", {12}}, {"RUA CONCEICAO", {12}}, {"Rua Concei", {12}}, {"avenida sao joão", {13}},
        {"AVENIDA SÃO", {13}},   {"travessa aca", {14}},  {"TRAVESSA AÇAÍ", {14}}, {"rua", {10, 11, 12}},
        {"rua_", {}},            {"%", {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        window->edNomeLog->clear();
        window->edNomeLog->setFocus();
        teclaTexto(window->edNomeLog, QString::fromUtf8(c.digitado));
        window->BT_ATU->click();
        QList<int> achados;
        for (int i = 0; i < window->trvImoveis->topLevelItemCount(); ++i)
            achados << window->ObjetoNo(window->trvImoveis->topLevelItem(i))->Isn;
        // The tree is in street order, while the expected lists are in key order.
        std::sort(achados.begin(), achados.end());
        EXPECT_EQ(achados, c.imoveis);
        EXPECT_TRUE(recorder->messages.empty());
    }
}

// The "Captador" filter starts as the form shows it; its clear button writes the text every
// other filter's clear button writes.
TEST_F(PropertySearchWindowDbTest, TheCaptadorClearButtonWritesTheTextOfTheOtherFilters)
{
    // Done before opening. The picker for this filter starts with ckbFuncionario ticked, and user
    // 1 gets this mark so that DIRETOR can be found under it.
    exec(QStringLiteral("UPDATE TAB_USU SET USU_TIP_USU_FUN = 1 WHERE USU_ISN = 1"));
    open();
    EXPECT_EQ(window->edCaptador->text(), QStringLiteral("<TODOS>"));
    quandoAberta(pessoas, [] {
        ASSERT_NE(FR_LOCPES, nullptr);
        EXPECT_TRUE(FR_LOCPES->Criterios->ckbFuncionario->isChecked());
        FR_LOCPES->ED_NOM->setText(QStringLiteral("DIRETOR"));
        FR_LOCPES->BT_ATU->click();
        FR_LOCPES->trvPessoas->setCurrentItem(FR_LOCPES->trvPessoas->topLevelItem(0));
        FR_LOCPES->BT_ENV->click();
        FR_LOCPES->BT_OK->click();
    });
    window->findChild<QToolButton *>(QStringLiteral("btPesCaptador"))->click();
    EXPECT_EQ(window->edCaptador->text(), QStringLiteral("DIRETOR"));
    EXPECT_EQ(window->Filtros().captadorIsn, 1);

    window->findChild<QToolButton *>(QStringLiteral("btLimpaCaptador"))->click();
    EXPECT_EQ(window->edCaptador->text(), QStringLiteral("< TODOS >"));
    EXPECT_EQ(window->edCaptador->property("Tag").toInt(), 0);
    EXPECT_EQ(window->Filtros().captadorIsn, 0);
    window->findChild<QToolButton *>(QStringLiteral("btLimpaProprietario"))->click();
    // Compares the two edits with each other after both were cleared, so they must agree whatever
    // the wording is.
    EXPECT_EQ(window->edProprietario->text(), window->edCaptador->text());
}

TEST_F(PropertySearchWindowDbTest, AFailedSearchIsShownAndTheButtonComesBack)
{
    open();
    // An unknown column makes the database itself refuse the query, so the error arises while the
    // search runs and not in a check before it.
    window->RestricaoConsulta = QStringLiteral("NO_SUCH_COLUMN = 1");
    window->BT_ATU->click();
    ASSERT_EQ(recorder->messages.size(), 1u);
    // The button must come back on the failure path too, and the query must not stay open, or the
    // user could not search again.
    EXPECT_TRUE(window->BT_ATU->isEnabled());
    EXPECT_FALSE(window->QR_LOC.active());
}

TEST_F(PropertySearchWindowDbTest, ThePickerSendsThePropertiesChosen)
{
    // Registers the window as the tool that answers fgEscolheImoveis; TearDown removes the
    // registration.
    fgRegistraFerramentasImoveis();
    QWidget dono;
    quandoAberta(imoveis, [] {
        ASSERT_NE(FR_LOCIMO, nullptr);
        EXPECT_TRUE(FR_LOCIMO->ModoSelecao);
        EXPECT_FALSE(FR_LOCIMO->PertenceAplicacao());
        EXPECT_FALSE(FR_LOCIMO->grbSituacao->isEnabled());
        EXPECT_FALSE(FR_LOCIMO->ckbAlugado->isChecked());
        EXPECT_TRUE(FR_LOCIMO->ckbDisponivelAluguel->isChecked());
        // Only ckbDisponivelAluguel is known to be on at this point, and property 11 needs its own
        // status box.
        FR_LOCIMO->ckbAvulso->setChecked(true);   // not contracted: property 11
        FR_LOCIMO->BT_ATU->click();
        EXPECT_TRUE(FR_LOCIMO->PN_BOT->isVisible());
        FR_LOCIMO->trvImoveis->setCurrentItem(FR_LOCIMO->trvImoveis->topLevelItem(0));
        FR_LOCIMO->BT_ENV->click();
        FR_LOCIMO->BT_OK->click();
    });
    // Blocks until the action above has pressed BT_OK. From here on the local name hides the
    // function imoveis(), which is why the action was armed before.
    const auto imoveis = fgEscolheImoveis({&dono, true});
    ASSERT_EQ(imoveis.size(), 1u);
    EXPECT_EQ(imoveis.front()->Isn, 11);
    EXPECT_EQ(imoveis.front()->Logradouro, QStringLiteral("RUA B"));
}

TEST_F(PropertySearchWindowDbTest, TheContractPickerLocksItsStatusBoxesAndLeavesOutPropertiesInOpenContracts)
{
    fgRegistraFerramentasImoveis();
    QWidget dono;
    PedidoEscolhaImoveis pedido;
    pedido.dono = &dono;
    pedido.somenteDisponiveis = true;
    pedido.titulo = QStringLiteral(" - Restrito");
    // Leaves out properties in contracts without an end date. In SQL a NOT IN over a list that
    // contains NULL is never true, so a single unit without a property could hide every row; the
    // insert below puts such a unit in.
    pedido.semContratoAberto = true;
    pedido.situacaoTravada = true;
    // A unit without a property must not empty the list.
    exec(QStringLiteral("INSERT INTO TAB_UNC (UNC_ISN, CON_ISN, IMO_ISN) VALUES (901, 90, NULL)"));
    // Stays at -1 if the action never reaches its search, which the last check of the test would
    // then report.
    int listados = -1;
    quandoAberta(imoveis, [&] {
        ASSERT_NE(FR_LOCIMO, nullptr);
        // Two blanks: the window puts one between its own name and the title, and the title given
        // here begins with another.
        EXPECT_EQ(FR_LOCIMO->windowTitle(), QStringLiteral("Imóveis  - Restrito"));
        // Locked means both unticked and disabled: the user can neither see such a property nor
        // add its status. ckbDisponivelAluguel alone stays ticked and usable.
        for (QCheckBox *c : {FR_LOCIMO->ckbAlugado, FR_LOCIMO->ckbVistoriaInicial, FR_LOCIMO->ckbAvulso, FR_LOCIMO->ckbDevolvido,
                             FR_LOCIMO->ckbSuspenso, FR_LOCIMO->ckbParticipacao}) {
            EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
            EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
        }
        EXPECT_TRUE(FR_LOCIMO->ckbDisponivelAluguel->isChecked());
        EXPECT_TRUE(FR_LOCIMO->ckbDisponivelAluguel->isEnabled());
        EXPECT_TRUE(FR_LOCIMO->Filtros().restricao.contains(QStringLiteral("UNC_DAT_FIM IS NULL")));
        FR_LOCIMO->BT_ATU->click();
        listados = FR_LOCIMO->trvImoveis->topLevelItemCount();
        // Cancelling must give an empty list, even though the search has already run.
        FR_LOCIMO->BT_CAN->click();
    });
    EXPECT_TRUE(fgEscolheImoveis(pedido).empty());
    EXPECT_TRUE(recorder->messages.empty());
    EXPECT_GE(listados, 0);
}

TEST_F(PropertySearchWindowDbTest, TheVisitorSearchOpensItWithItsRestrictionAndPresetFilters)
{
    fgRegistraFerramentasImoveis();
    QWidget dono;
    PedidoConsultaImoveis pedido;
    pedido.dono = &dono;
    // Passed through unchanged, leading blank included, as the check on Filtros() shows; unlike
    // the contract request it has no "And".
    pedido.restricao = QStringLiteral(" IMO.IMO_TIP_SUS = 0");
    pedido.titulo = QStringLiteral("Baseados na preferência do visitante");
    pedido.suspensoHabilitado = false;
    pedido.areaInicial = QStringLiteral("80,00");
    // Set from code, the text keeps its thousands point, although the same point would be refused
    // as a typed key.
    pedido.aluguelFinal = QStringLiteral("1.500,00");
    pedido.disponivelAluguel = true;
    QString titulo, area, aluguel;
    // Both start as the opposite of what is expected, so the checks fail if the action never runs.
    bool suspenso = true, disponivel = false;
    quandoAberta(imoveis, [&] {
        ASSERT_NE(FR_LOCIMO, nullptr);
        // Values are copied out while the window is open, because it no longer exists when the
        // call returns.
        titulo = FR_LOCIMO->windowTitle();
        area = FR_LOCIMO->medAreaInicial->text();
        aluguel = FR_LOCIMO->medAluguelFinal->text();
        suspenso = FR_LOCIMO->ckbSuspenso->isEnabled();
        disponivel = FR_LOCIMO->ckbDisponivelAluguel->isChecked();
        EXPECT_EQ(FR_LOCIMO->Filtros().restricao, QStringLiteral(" IMO.IMO_TIP_SUS = 0"));
        FR_LOCIMO->BT_CAN->click();
    });
    // True says that the window was opened, not that something was chosen: here it is left with
    // BT_CAN.
    EXPECT_TRUE(fgAbreConsultaImoveis(pedido));
    EXPECT_EQ(titulo, QStringLiteral("Imóveis Baseados na preferência do visitante"));
    EXPECT_EQ(area, QStringLiteral("80,00"));
    EXPECT_EQ(aluguel, QStringLiteral("1.500,00"));
    EXPECT_FALSE(suspenso);
    EXPECT_TRUE(disponivel);
    // The global must be null again, or a later quandoAberta would look at a window that is gone.
    EXPECT_EQ(FR_LOCIMO, nullptr);
}

} // namespace

namespace {

TEST_F(PropertySearchWindowDbTest, TheReservationSearchsPropertyButtonOpensThisWindowAsPicker)
{
    fgRegistraFerramentasImoveis();
    TfrmConsultaReservas reservas;
    quandoAberta(imoveis, [] {
        ASSERT_NE(FR_LOCIMO, nullptr);
        EXPECT_TRUE(FR_LOCIMO->ModoSelecao);
        // Property 10 is found through this box; it comes first in the tree because RUA A sorts
        // before RUA B.
        FR_LOCIMO->ckbAlugado->setChecked(true);
        FR_LOCIMO->BT_ATU->click();
        FR_LOCIMO->trvImoveis->setCurrentItem(FR_LOCIMO->trvImoveis->topLevelItem(0));
        FR_LOCIMO->BT_ENV->click();
        FR_LOCIMO->BT_OK->click();
    });
    reservas.spbPesquisaImovel->click();
    // The key travels from the picker into the "Tag" of the reservation window's edit, the same
    // way the filters of the search window keep theirs.
    EXPECT_EQ(reservas.edtImovel->property("Tag").toInt(), 10);
    EXPECT_TRUE(reservas.edtImovel->isEnabled());

    // Opened for one property: its filter is fixed.
    reservas.DefineImovel(11, QStringLiteral("RUA B"), true);
    EXPECT_EQ(reservas.edtImovel->text(), QStringLiteral("RUA B"));
    EXPECT_EQ(reservas.edtImovel->property("Tag").toInt(), 11);
    // With a fixed property the search and clear buttons must be locked along with the edit, as
    // either could still change the filter.
    EXPECT_FALSE(reservas.edtImovel->isEnabled());
    EXPECT_FALSE(reservas.spbPesquisaImovel->isEnabled());
    EXPECT_FALSE(reservas.spbLimpaImovel->isEnabled());
}

} // namespace

// Maximised in the area of a 1024x768 screen's main window, every tool button, the last
// criteria tab and the selection panel lie inside the area.
TEST_F(PropertySearchWindowDbTest, MaximisedOnA1024ScreenNothingLiesOutsideTheArea)
{
    QMdiArea area;
    area.resize(1024 - 160, 700);   // the main window's pictures take the left
    auto *janela = new TFR_LOCIMO;
    // Created directly and not through open(), because it has to live in this area. addSubWindow()
    // takes it over, so it goes when the area does and must not be deleted here.
    QMdiSubWindow *sub = area.addSubWindow(janela);
    area.show();
    sub->showMaximized();
    // The new sizes reach the layouts through events, so measuring before this would read the old
    // geometry.
    QApplication::processEvents();
    const int largura = area.viewport()->width();
    // A window does not shrink below its minimum, so a larger hint would push its right side out
    // even when maximised.
    EXPECT_LE(janela->minimumSizeHint().width(), largura);
    // Only the buttons placed directly on the panel are measured, and those hidden within the
    // window are skipped since they take no room.
    for (QToolButton *b : janela->PN_TOP->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
        if (b->isVisibleTo(janela)) {
            // The point (width, 0) is the button's right edge, translated into the coordinates of
            // the viewport so that it can be compared with its width.
            EXPECT_LE(b->mapTo(area.viewport(), QPoint(b->width(), 0)).x(), largura) << b->objectName().toStdString();
        }
    EXPECT_LE(janela->BT_CAN->mapTo(area.viewport(), QPoint(janela->BT_CAN->width(), 0)).x(), largura);
    EXPECT_LE(janela->PG_PAR->mapTo(area.viewport(), QPoint(janela->PG_PAR->width(), 0)).x(), largura);
}

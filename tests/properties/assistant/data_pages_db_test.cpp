// Pages 1 to 5 of the property assistant: what their loaders show and their savers store.

#include "assistant_fixture.h"

#include "core/forms/combo_helpers.h"
#include "core/services/parameters.h"
#include "platform/ui/radio_group.h"
#include "properties/assistant/assistant_data_module.h"
#include "properties/assistant/assistant_pages.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Drives the assistant's data pages through their widgets and compares the result with TAB_IMO. A
// database test opens a page on property 5 with abre(), changes widgets and presses the save
// button through avanca(); a save that succeeds moves to the next page, one that fails leaves the
// page where it was. Messages land in recorder, so an empty recorder means the step raised none.
// To prove that stored data is shown again, a test deletes the window and opens a second one. The
// helper drops four zero decimals, so amounts compare as whole numbers.
QString semDecimais(QString texto)
{
    // texto is a copy, so the caller's string is untouched. "300.0000" becomes "300", while
    // "1300.5000" stays as it is.
    return texto.replace(QStringLiteral(".0000"), QString());
}

} // namespace

TEST(AssistantPagesTest, LongTextsSplitOverTwoColumnsAndComeBackWhole)
{
    // 300 is 255 + 45, so the text overflows the first part and the remainder has to land in the
    // second.
    const QString texto300 = QString(300, u'a');
    const auto partes = fgDivideTextoMemo(texto300);
    EXPECT_EQ(partes.first.size(), 255);
    EXPECT_EQ(partes.second.size(), 45);
    EXPECT_EQ(fgJuntaTextoMemo(partes.first, partes.second), texto300);
    EXPECT_EQ(fgDivideTextoMemo(QString()), qMakePair(QString(), QString()));
    // An empty first part gives one blank and the second part is not appended: ("", "resto") comes
    // back as " ".
    EXPECT_EQ(fgJuntaTextoMemo(QString(), QStringLiteral("resto")), QStringLiteral(" "));
    // The second argument is the number of decimals: 123450 cents with 2 gives "1.234,50", and 100
    // units with 4 gives "100,0000".
    EXPECT_EQ(fgFormataValorEdit(Currency::fromCents(123450), 2), QStringLiteral("1.234,50"));
    EXPECT_EQ(fgFormataValorEdit(Currency::fromUnits(100), 4), QStringLiteral("100,0000"));
    EXPECT_EQ(fgLeValorEdit(QStringLiteral("1.234,50")), Currency::fromCents(123450));
    // A blank edit reads as no value, not as zero, so callers have to handle nullopt.
    EXPECT_EQ(fgLeValorEdit(QString()), std::nullopt);
}

TEST_F(AssistantDbTest, AHighlightOf300CharactersIsStoredAs255Plus45AndShownWhole)
{
    abre(1, pagina_imovel::Complementares);
    EXPECT_EQ(janela->memoTextoDestaque->toPlainText(), QStringLiteral(" "));   // empty memo: one blank
    EXPECT_FALSE(janela->grbTextoDestaque->isEnabled());
    // click() emits clicked as well as toggled, whereas setChecked() emits only toggled, so the
    // box reacts as it would to a user.
    janela->ckbDestaque->click();
    EXPECT_TRUE(janela->grbTextoDestaque->isEnabled());
    EXPECT_TRUE(janela->ckbPrimeiraPagina->isEnabled());
    // The letter changes exactly at position 255. A cut one character off would leave a y in the
    // first column or an x in the second.
    const QString texto = QString(255, u'x') + QString(45, u'y');
    janela->memoTextoDestaque->setPlainText(texto);
    avanca();
    // The streamed text is evaluated only if the check fails, that is, when there is a message for
    // last() to return.
    EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    EXPECT_EQ(pagina(), pagina_imovel::Anuncio);
    EXPECT_EQ(scalar("SELECT IMO_DES_TXT_DEST FROM TAB_IMO WHERE IMO_ISN = 5"), QString(255, u'x'));
    EXPECT_EQ(scalar("SELECT IMO_DES_TXT_DEST_2 FROM TAB_IMO WHERE IMO_ISN = 5"), QString(45, u'y'));
    EXPECT_EQ(scalar("SELECT IMO_TIP_DEST FROM TAB_IMO WHERE IMO_ISN = 5"), "1");
    // abre() overwrites the pointer without deleting the window it held, so the first one has to
    // go here. The new window can then show the text only by reading it back from the database.
    delete janela.data();
    abre(1, pagina_imovel::Complementares);
    EXPECT_EQ(janela->memoTextoDestaque->toPlainText(), texto);
    EXPECT_TRUE(janela->ckbDestaque->isChecked());
}

TEST_F(AssistantDbTest, MatrizStoresNoBranchAndThePeopleKeysFollowTheEdits)
{
    abre(1, pagina_imovel::Complementares);
    // The fixture stores 2 in IMO_TIP_CHV_MAT, shown as item 1: the stored value is the item index
    // plus one. Item 0, chosen below, is therefore saved as 1.
    EXPECT_EQ(janela->dbrgResponsavelChaves->itemIndex(), 1);
    EXPECT_TRUE(janela->grbFilial->isEnabled());
    EXPECT_EQ(fgPegaChaveCombo(janela->cbbFilial), 1);
    janela->dbrgResponsavelChaves->setItemIndex(0);
    EXPECT_FALSE(janela->grbFilial->isEnabled());
    janela->edCaptador->setText(QStringLiteral("CARLA CAPTADORA"));
    // The edit shows just the name; the key travels in its Tag property, and that is what ends up
    // in PES_ISN_CAP. The manager is not touched, so PES_ISN_GER stays null.
    janela->edCaptador->setProperty("Tag", 21);
    // The boxes are found by object name, so renaming one breaks this test at run time, not at
    // compile time.
    janela->findChild<QCheckBox *>(QStringLiteral("dbckbRespEncargos"))->click();
    janela->findChild<QCheckBox *>(QStringLiteral("dbckbZap"))->click();
    avanca();
    EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    // FIL_ISN was 1 before the save. Choosing item 0 not only disables the branch group, it also
    // makes the save clear the stored branch.
    EXPECT_EQ(rowsText("SELECT IMO_TIP_CHV_MAT, FIL_ISN, PES_ISN_CAP, PES_ISN_GER FROM TAB_IMO WHERE IMO_ISN = 5"),
              QStringLiteral("1,null,21,null"));
    EXPECT_EQ(rowsText("SELECT IMO_TIP_RESP_ENC, IMO_TIP_ZAP FROM TAB_IMO WHERE IMO_ISN = 5"), QStringLiteral("1,1"));
    delete janela.data();
    abre(1, pagina_imovel::Complementares);
    EXPECT_EQ(janela->edCaptador->text(), QStringLiteral("CARLA CAPTADORA"));
    EXPECT_EQ(janela->edCaptador->property("Tag").toInt(), 21);
}

TEST_F(AssistantDbTest, TheWebPageTextFollowsItsBox)
{
    abre(1, pagina_imovel::Anuncio);
    EXPECT_FALSE(janela->grbTextoAnuncio->isEnabled());
    // Only the enabling of the text group is checked here; nothing is saved.
    janela->dbckbAnuncioDn->click();
    EXPECT_TRUE(janela->grbTextoAnuncio->isEnabled());
}

TEST_F(AssistantDbTest, TheInscriptionTakesSixDigitsWhenTheCompanyCepBeginsWith60)
{
    // With a CEP beginning with 60, letters are dropped and typing stops at six digits: "12A3"
    // leaves "123" and "1234567" leaves "123456". With another CEP, letters, the dash and a longer
    // text pass unchanged.
    const struct { const char *cep; const char *digitado; const char *fica; } casos[] = {
        {"60115000", "1234567", "123456"},
        {"60115000", "12A3", "123"},
        {"12210131", "AB-1234567", "AB-1234567"},
    };
    abre(1, pagina_imovel::Iptu);
    for (const auto &c : casos) {
        // The CEP changes while the page is already open and still takes effect, so the rule has
        // to consult the global as the user types, not once when the page loads.
        gCepEmpresa = QString::fromLatin1(c.cep);
        janela->dbedInscricao->clear();
        janela->dbedInscricao->setFocus();
        // Real key events are needed, since setText() would bypass the handling of typed keys.
        QTest::keyClicks(janela->dbedInscricao, QString::fromLatin1(c.digitado));
        EXPECT_EQ(janela->dbedInscricao->text(), QString::fromLatin1(c.fica)) << c.cep << " " << c.digitado;
        // Backspace must keep working at the limit: the full "123456" has to become "12345".
        QTest::keyClick(janela->dbedInscricao, Qt::Key_Backspace);
        EXPECT_EQ(janela->dbedInscricao->text(), QString::fromLatin1(c.fica).chopped(1)) << c.cep;
    }
    // The global outlives this test and would change how the inscription behaves in later ones.
    gCepEmpresa.clear();
}

TEST_F(AssistantDbTest, AnInscriptionOfAnotherPropertyIsToldButDoesNotStopTheSave)
{
    // Property 9 gets the same number and check digit that are typed for property 5 below.
    exec("INSERT INTO TAB_IMO (IMO_ISN, IMO_DES_INSC_IPTU, IMO_DES_DVINSC_IPTU) VALUES (9, '104233', '7')");
    abre(1, pagina_imovel::Iptu);
    janela->dbedInscricao->setText(QStringLiteral("104233"));
    // setText() does not emit editingFinished, so the signal a user causes by leaving the field is
    // sent by hand.
    Q_EMIT janela->dbedInscricao->editingFinished();
    janela->dbedDigitoInscricao->setText(QStringLiteral("7"));
    Q_EMIT janela->dbedDigitoInscricao->editingFinished();
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Já existe imóvel cadastrado com o número de inscrição informado !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
    // Cleared so that the check after avanca() sees only what the save itself raises.
    recorder->clear();
    // The warning neither takes back the typed number nor leaves edit mode, which is what lets the
    // save go on.
    EXPECT_EQ(dmCarTipoImo->qryImoveis.value(QStringLiteral("IMO_DES_INSC_IPTU")).toString(), QStringLiteral("104233"));
    EXPECT_EQ(int(dmCarTipoImo->qryImoveis.state()), int(DataSet::State::Edit));
    avanca();
    EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    EXPECT_EQ(pagina(), pagina_imovel::Condominio);
    EXPECT_EQ(rowsText("SELECT IMO_DES_INSC_IPTU, IMO_DES_DVINSC_IPTU FROM TAB_IMO WHERE IMO_ISN = 5"),
              QStringLiteral("104233,7"));
}

TEST_F(AssistantDbTest, TheIptuBoxesFollowTheirRules)
{
    abre(1, pagina_imovel::Iptu);
    // The fixture sets none of the IPTU columns for property 5, so the loader has to show the
    // unticked state, with the debit type on item 0 and disabled.
    janela->CarregaIPTU();
    EXPECT_FALSE(janela->ckbPgtoAdm->isChecked());
    EXPECT_FALSE(janela->dbrgTipoDebitoProp->isEnabled());
    EXPECT_EQ(janela->dbrgTipoDebitoProp->itemIndex(), 0);
    // The tick is taken back at once because ckbRepassa is off. That is why ckbRepassa is ticked
    // first in the steps that follow.
    janela->ckbLancGar->setChecked(true);
    EXPECT_FALSE(janela->ckbLancGar->isChecked());   // not while "Repassa" is unticked
    janela->ckbRepassa->setChecked(true);
    janela->ckbLancGar->setChecked(true);
    janela->ckbPgtoAdm->setChecked(true);
    EXPECT_TRUE(janela->dbrgTipoDebitoProp->isEnabled());
    avanca();
    EXPECT_EQ(rowsText("SELECT IMO_TIP_IPTU_PGTO, IMO_TIP_IPTU_GAR, IMO_TIP_IPTU_REP FROM TAB_IMO WHERE IMO_ISN = 5"),
              QStringLiteral("1,1,1"));
    janela->btAnterior->click();
    // The rule also works in the other direction: ckbLancGar was stored as 1, yet it falls as soon
    // as ckbRepassa does.
    janela->ckbRepassa->setChecked(false);
    EXPECT_FALSE(janela->ckbLancGar->isChecked());
}

TEST_F(AssistantDbTest, AMemberWithoutADueDayPostsNothingAndKeepsThePage)
{
    abre(1, pagina_imovel::Condominio);
    janela->ckbFazParteCondominio->setChecked(true);
    EXPECT_TRUE(janela->grbDadosCondominio->isEnabled());
    // Of the three fields filled in here, the due day alone is left blank; value and proportion
    // are well formed.
    janela->edDiaVencimento->clear();
    janela->edValorCondominio->setText(QStringLiteral("300,00"));
    janela->edProporcaoCondominio->setText(QStringLiteral("100"));
    avanca();
    EXPECT_EQ(pagina(), pagina_imovel::Condominio);
    ASSERT_FALSE(recorder->empty());
    // Only the start of the text is pinned; the rest may change without breaking the test.
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Erro "))) << recorder->last().text.toStdString();
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    // Even the member flag stays null, so a refused page leaves nothing half written.
    EXPECT_EQ(rowsText("SELECT IMO_TIP_CDM, CDM_ISN FROM TAB_IMO WHERE IMO_ISN = 5"), QStringLiteral("null,null"));
}

TEST_F(AssistantDbTest, NoCondominiumAndABlankEntryTypeStoreNull)
{
    // Both keys are filled beforehand, so a null after the save proves that the save cleared them.
    exec("UPDATE TAB_IMO SET CDM_ISN = 1, IMO_COD_TPL_COND = 4 WHERE IMO_ISN = 5");
    abre(1, pagina_imovel::Condominio);
    janela->ckbFazParteCondominio->setChecked(true);
    // The "< Nenhum >" entry has a key of its own for selection in the combo, but it must reach
    // CDM_ISN as null and not as that key.
    fgSelecionaItemCombo(janela->cbbCondominio, fgChaveItemEspecial(2));
    EXPECT_EQ(janela->cbbCondominio->currentText(), QStringLiteral("< Nenhum >"));
    janela->cbbTipoLancCondImo->setCurrentIndex(0);
    janela->edDiaVencimento->setText(QStringLiteral("10"));
    janela->edValorCondominio->setText(QStringLiteral("1.300,50"));
    janela->edProporcaoCondominio->setText(QStringLiteral("100,0000"));
    janela->rgCondPago->setItemIndex(0);
    avanca();
    EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    EXPECT_EQ(pagina(), pagina_imovel::Caracteristicas);
    EXPECT_EQ(rowsText("SELECT IMO_TIP_CDM, CDM_ISN, IMO_COD_TPL_COND, IMO_NUM_DIA_VENC_CDM, IMO_TIP_CDM_PAGO_ADM, "
                       "IMO_TIP_CDM_CONT_ADM FROM TAB_IMO WHERE IMO_ISN = 5"),
              QStringLiteral("1,null,null,10,1,0"));
    // The amounts are compared inside SQL, so the check does not depend on how decimals are
    // printed: "1.300,50" has to be stored as 1300.5.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_IMO WHERE IMO_ISN = 5 AND IMO_VAL_CDM = 1300.5 AND IMO_PCT_SOB_COND = 100"),
              "1");
}

TEST_F(AssistantDbTest, UntickingTheMemberBoxStoresZerosAndNulls)
{
    // Each column checked at the end starts with a value other than its expected one, so none can
    // pass by having been empty already.
    exec("UPDATE TAB_IMO SET IMO_TIP_CDM = 1, CDM_ISN = 1, IMO_TIP_CDM_CONT_ADM = 1, IMO_TIP_CDM_PAGO_ADM = 1, "
         "IMO_TIP_CDM_PC_PROP = 1, IMO_TIP_GAR_COND = 1, IMO_NUM_DIA_VENC_CDM = 10, IMO_VAL_CDM = 300, "
         "IMO_PCT_SOB_COND = 100, IMO_COD_TPL_COND = 4, IMO_VAL_TAX_LIXO = 12, IMO_PCT_TAX_LIXO_COND = 50 WHERE IMO_ISN = 5");
    abre(1, pagina_imovel::Condominio);
    EXPECT_TRUE(janela->ckbFazParteCondominio->isChecked());
    EXPECT_EQ(fgPegaChaveCombo(janela->cbbCondominio), 1);
    EXPECT_EQ(fgPegaChaveCombo(janela->cbbTipoLancCondImo), 4);
    EXPECT_EQ(janela->edValorCondominio->text(), QStringLiteral("300,00"));
    EXPECT_EQ(janela->edProporcaoCondominio->text(), QStringLiteral("100,0000"));
    EXPECT_EQ(janela->rgGarantido->itemIndex(), 0);
    janela->ckbFazParteCondominio->setChecked(false);
    EXPECT_FALSE(janela->grbDadosCondominio->isEnabled());
    avanca();
    EXPECT_EQ(pagina(), pagina_imovel::Caracteristicas);
    // Leaving the condominium sets the member flag to 0, the keys and switches to null, and the
    // due day, amounts and percentages to 0.
    EXPECT_EQ(semDecimais(rowsText("SELECT IMO_TIP_CDM, CDM_ISN, IMO_TIP_CDM_CONT_ADM, IMO_TIP_CDM_PAGO_ADM, "
                                   "IMO_TIP_CDM_PC_PROP, IMO_COD_TPL_COND, IMO_TIP_GAR_COND, IMO_NUM_DIA_VENC_CDM, "
                                   "IMO_VAL_CDM, IMO_PCT_SOB_COND, IMO_VAL_TAX_LIXO, IMO_PCT_TAX_LIXO_COND "
                                   "FROM TAB_IMO WHERE IMO_ISN = 5")),
              QStringLiteral("0,null,null,null,null,null,null,0,0,0,0,0"));
}

TEST_F(AssistantDbTest, ChoosingACondominiumOffersItsDefaultValue)
{
    abre(1, pagina_imovel::Condominio);
    janela->ckbFazParteCondominio->setChecked(true);
    // The value has to differ from the condominium's 300, since the question is about that
    // difference.
    janela->edValorCondominio->setText(QStringLiteral("250,00"));
    fgSelecionaItemCombo(janela->cbbCondominio, 1);
    EXPECT_TRUE(recorder->empty());                  // asked when the combo is left
    // The answer is queued before the event because sendEvent() returns only after the handler,
    // question included, has run.
    recorder->answers.push_back(ui::Answer::Yes);
    QFocusEvent saida(QEvent::FocusOut);
    QApplication::sendEvent(janela->cbbCondominio, &saida);
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text,
              QStringLiteral("O valor padrão de condominio para o condominio escolhido é diferente \ndo valor cadastrado "
                             "para o imóvel. Deseja alterar o valor de condomínio do imóvel ?"));
    // Yes replaces 250,00 by the condominium's own value, in the edit alone; the page has not been
    // saved yet.
    EXPECT_EQ(janela->edValorCondominio->text(), QStringLiteral("300,00"));
}

// Punctuality discounts, receipt messages and fire insurance of one contract: what each
// dialog shows and stores, and that a refusal or a failure keeps the stored rows.

#include "contracts/amendments/amendments_fixture.h"

#include "contracts/amendments/amendments_extras.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/radio_group.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Runs the three dialogs for discounts, receipt messages and fire insurance against contract 3,
// which has two units, and contract 4, which has none. Prompts and pickers are replaced by
// function members such as EditaDesconto, EscolheMensagens and PerguntaTexto, so the tests supply
// the answers without a modal window. Edits stay in the dialog until its confirm handler runs, and
// the stored rows are read back after that. The contract number is set before show, which loads
// the data, and a false return from the handler means that nothing was kept.
class AmendmentsExtrasDbTest : public AmendmentsDbTest
{
protected:
    void SetUp() override
    {
        AmendmentsDbTest::SetUp();
        execAll({"INSERT INTO TAB_TIM (TIM_ISN, TIM_DES, TIM_DES_ABR) VALUES (1, 'APARTAMENTO', 'AP')",
                 "INSERT INTO TAB_MSG (MSG_ISN, MSG_DES) VALUES (1, 'PAGUE EM DIA')",
                 "INSERT INTO TAB_MSG (MSG_ISN, MSG_DES) VALUES (2, 'MULTA DE 10%')",
                 "INSERT INTO TAB_MSG (MSG_ISN, MSG_DES) VALUES (3, 'BOAS FESTAS')",
                 "INSERT INTO TAB_MSG (MSG_ISN, MSG_DES) VALUES (4, 'NOVO ENDEREÇO')"});
        rows().adminContract(20);
        exec(QStringLiteral("UPDATE TAB_CTA SET CTA_TIP_ALU = 1 WHERE CTA_ISN = 20"));
        // The blanks around the street check trimming, since the list must show "RUA A" without
        // them. This property has an administration contract and 13 has none, which the tests
        // expect to see as S and N.
        rows().property(12).type(1).street(QStringLiteral("  RUA A  ")).adminContract(20);
        rows().property(13).type(1).street(QStringLiteral("RUA B"));
        rows().contract(3).unit(12, Currency::fromUnits(1000)).unit(13, Currency::fromUnits(500));
        // Serves both as the contract without units and as the one with no insurance choice
        // stored.
        rows().contract(4);
    }

    // Reads the literal as UTF-8, which the accented "NOVO ENDEREÇO" needs.
    static TclMensagem mensagem(int isn, const char *texto) { return TclMensagem{isn, QString::fromUtf8(texto), 0}; }

    // Stored messages of contract 3: "MSG_ISN,MSC_NUM_SEQ" in sequence order.
    QString mensagensGravadas()
    {
        // MSG_ISN breaks ties between equal sequences, so the text compared is the same on every
        // run.
        return rowsText(QStringLiteral("SELECT MSG_ISN, MSC_NUM_SEQ FROM TAB_MSC WHERE CON_ISN = 3 ORDER BY MSC_NUM_SEQ, MSG_ISN"));
    }
    // Two rows leave one free place under the limit of three, so one more message fits and two
    // more do not.
    void duasMensagensGravadas()
    {
        execAll({"INSERT INTO TAB_MSC (MSC_ISN, CON_ISN, MSG_ISN, MSC_NUM_SEQ) VALUES (1, 3, 1, 1)",
                 "INSERT INTO TAB_MSC (MSC_ISN, CON_ISN, MSG_ISN, MSC_NUM_SEQ) VALUES (2, 3, 2, 2)"});
    }
};

TEST_F(AmendmentsExtrasDbTest, AContractWithoutUnitsShowsTotalZeroAndConfirmsWritingNothing)
{
    TfrmalteracaoDescontoPontualidade dialogo;
    dialogo.IsnContrato = 4;
    dialogo.show();
    EXPECT_EQ(dialogo.lsvImoveis->topLevelItemCount(), 0);
    // With no units the sum is a formatted zero, not an empty label, and confirming is still
    // accepted.
    EXPECT_EQ(dialogo.stxValorTotalImo->text(), QStringLiteral("R$ 0,00"));
    EXPECT_TRUE(dialogo.bbtConfirmarClick());
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
}

TEST_F(AmendmentsExtrasDbTest, TheDiscountEditChangesOnlyTheTotalUntilConfirmed)
{
    const QString descontos = QStringLiteral("SELECT IMO_ISN, UNC_VAL_DES_PON FROM TAB_UNC WHERE CON_ISN = 3 ORDER BY IMO_ISN");
    const QString antes = rowsText(descontos);
    {
        TfrmalteracaoDescontoPontualidade dialogo;
        dialogo.IsnContrato = 3;
        // Stands in for the amount prompt and answers 50 whatever the current values are.
        dialogo.EditaDesconto = [](Currency valor, Currency) { return std::optional<Currency>(Currency::fromUnits(50)); };
        dialogo.show();
        ASSERT_EQ(dialogo.lsvImoveis->topLevelItemCount(), 2);
        QTreeWidgetItem *primeiro = dialogo.lsvImoveis->topLevelItem(0);
        EXPECT_EQ(primeiro->text(0), QStringLiteral("APARTAMENTO. RUA A 100 "));
        EXPECT_EQ(primeiro->text(1), QStringLiteral("S"));
        EXPECT_EQ(dialogo.lsvImoveis->topLevelItem(1)->text(1), QStringLiteral("N"));
        EXPECT_EQ(primeiro->text(2), QStringLiteral("1.000,00"));
        // 1000 and 500 with no discount yet.
        EXPECT_EQ(dialogo.stxValorTotalImo->text(), QStringLiteral("R$ 1.500,00"));

        // Emits the header's signal as a click on the discount column would. No row is current at
        // this point, so the dialog asks for a selection instead of opening the prompt.
        dialogo.lsvImoveis->header()->sectionClicked(4);
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_EQ(recorder->last().text, QStringLiteral("Selecione um ítem da lista !!"));
        EXPECT_EQ(recorder->last().icon, ui::Icon::Information);

        dialogo.lsvImoveis->setCurrentItem(primeiro);
        dialogo.lsvImoveis->header()->sectionClicked(2);   // another column edits nothing
        EXPECT_EQ(primeiro->text(4), QStringLiteral("0,00"));
        dialogo.lsvImoveis->header()->sectionClicked(4);
        EXPECT_EQ(primeiro->text(4), QStringLiteral("50,00"));
        // The total is net of discounts: 1500 less 50 gives 1450. Nothing has reached the database
        // yet, which the cancel and the comparison after this block prove.
        EXPECT_EQ(dialogo.stxValorTotalImo->text(), QStringLiteral("R$ 1.450,00"));
        dialogo.bbtCancelar->click();
        EXPECT_EQ(dialogo.result(), QDialog::Rejected);
    }
    EXPECT_EQ(rowsText(descontos), antes);
    {
        TfrmalteracaoDescontoPontualidade dialogo;
        dialogo.IsnContrato = 3;
        dialogo.EditaDesconto = [](Currency, Currency) { return std::optional<Currency>(Currency::fromUnits(50)); };
        dialogo.show();
        // This time the second unit, property 13, is edited and confirmed, so a save that went to
        // the wrong row would be seen.
        dialogo.lsvImoveis->setCurrentItem(dialogo.lsvImoveis->topLevelItem(1));
        dialogo.lsvImoveisColumnClick(4);
        EXPECT_TRUE(dialogo.bbtConfirmarClick());
    }
    // The first count proves that a single unit of the contract got the 50, the second that it is
    // property 13.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_UNC WHERE CON_ISN = 3 AND UNC_VAL_DES_PON = 50")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_UNC WHERE IMO_ISN = 13 AND UNC_VAL_DES_PON = 50")), QStringLiteral("1"));
}

TEST_F(AmendmentsExtrasDbTest, AFailedDiscountSaveKeepsEveryStoredDiscount)
{
    // Only the row of property 13 is refused. An update of property 12 may already have succeeded
    // by then, so the save has to undo it for the final count to be 0.
    recusa(QStringLiteral("UPDATE"), QStringLiteral("TAB_UNC"), QStringLiteral("NEW.IMO_ISN = 13"));
    TfrmalteracaoDescontoPontualidade dialogo;
    dialogo.IsnContrato = 3;
    dialogo.show();
    // Set straight in the list behind the widgets, without the prompt. This must come after show,
    // because the entries exist only once the contract has been loaded.
    dialogo.Imoveis[0].DescontoPontualidade = Currency::fromUnits(10);
    dialogo.Imoveis[1].DescontoPontualidade = Currency::fromUnits(10);
    EXPECT_FALSE(dialogo.bbtConfirmarClick());
    EXPECT_TRUE(dialogo.isVisible());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_UNC WHERE UNC_VAL_DES_PON <> 0")), QStringLiteral("0"));
    // The failure is looked for in the log, with its time stamp; the dialog stays open so that the
    // user can try again.
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" Erro gravando descontos por pontualidade .. ")));
}

TEST_F(AmendmentsExtrasDbTest, TwoStoredAndTwoChosenMessagesAreRefusedAsAWholeAndOneChosenIsAdded)
{
    duasMensagensGravadas();
    TfrmAlteracaoMensagens dialogo;
    dialogo.IsnContrato = 3;
    dialogo.DescricaoContrato = QStringLiteral("CTR-3");
    std::vector<TclMensagem> escolha{mensagem(3, "BOAS FESTAS"), mensagem(4, "NOVO ENDEREÇO")};
    // Captures the vector by reference, so assigning a new choice later changes what the same
    // dialog receives on the next click.
    dialogo.EscolheMensagens = [&escolha] { return escolha; };
    // Holds a single answer. It must still be there after the refused attempt, which shows that
    // the limit is checked before any sequence is asked.
    QStringList respostas{QStringLiteral("3")};
    dialogo.PerguntaTexto = [&respostas](const QString &, const QString &) -> std::optional<QString> {
        // With no answers left it returns nullopt, as takeFirst on an empty list is not allowed.
        return respostas.isEmpty() ? std::nullopt : std::optional<QString>(respostas.takeFirst());
    };
    // Before show the label still has its design-time text; DescricaoContrato is put in when the
    // dialog opens.
    EXPECT_EQ(dialogo.stxDescricaoContrato->text(), QStringLiteral("DESCRIÇÃO DO CONTRATO"));
    dialogo.show();
    EXPECT_EQ(dialogo.stxDescricaoContrato->text(), QStringLiteral("CTR-3"));
    ASSERT_EQ(dialogo.lsvMensagem->topLevelItemCount(), 2);
    EXPECT_EQ(dialogo.lsvMensagem->topLevelItem(1)->text(1), QStringLiteral("02"));
    EXPECT_TRUE(dialogo.spbExcluirMensagem->isEnabled());

    dialogo.spbIncluirMensagem->click();
    ASSERT_EQ(recorder->messages.size(), 1u);
    // Two listed plus two chosen make four, over the limit of three. The choice is refused as a
    // whole: the first message is not added although it alone would fit.
    EXPECT_EQ(recorder->last().text, QStringLiteral("Cada contrato deve conter no máximo três mensagens !!"));
    EXPECT_EQ(dialogo.lsvMensagem->topLevelItemCount(), 2);
    EXPECT_EQ(respostas.size(), 1);

    escolha = {mensagem(3, "BOAS FESTAS")};
    // Drops the earlier refusal so that the empty check speaks for the second attempt alone.
    recorder->clear();
    dialogo.spbIncluirMensagem->click();
    EXPECT_TRUE(recorder->empty());
    ASSERT_EQ(dialogo.lsvMensagem->topLevelItemCount(), 3);
    EXPECT_EQ(dialogo.lsvMensagem->topLevelItem(2)->text(0), QStringLiteral("BOAS FESTAS"));
    EXPECT_TRUE(dialogo.bbtOKClick());
    // The two stored messages keep their sequences and the new one takes the answered 3. Unlike
    // the other amendments, this save is expected to write no event.
    EXPECT_EQ(mensagensGravadas(), QStringLiteral("1,1;2,2;3,3"));
    EXPECT_EQ(eventos(), QString());
}

TEST_F(AmendmentsExtrasDbTest, AMessageAlreadyListedIsNeitherAskedNorAdded)
{
    duasMensagensGravadas();
    TfrmAlteracaoMensagens dialogo;
    dialogo.IsnContrato = 3;
    dialogo.EscolheMensagens = [] { return std::vector<TclMensagem>{mensagem(2, "MULTA DE 10%")}; };
    // Counts the calls to the prompt: 0 shows that the duplicate is found before a sequence is
    // asked, not after.
    int perguntas = 0;
    dialogo.PerguntaTexto = [&perguntas](const QString &, const QString &) {
        ++perguntas;
        return std::optional<QString>(QStringLiteral("1"));
    };
    dialogo.show();
    dialogo.spbIncluirMensagemClick();
    EXPECT_EQ(perguntas, 0);
    EXPECT_EQ(dialogo.lsvMensagem->topLevelItemCount(), 2);
}

TEST_F(AmendmentsExtrasDbTest, SequenceThreeForTheFirstMessageGoesToTheEndAndOtherAnswersAreRefused)
{
    struct Caso
    {
        const char *resposta;
        int itens;
        bool recusada;
    };
    // "3" is taken although places 1 and 2 are empty, and stays 3. "12" starts with a valid digit
    // but is out of range as a whole, "0" lies just under the range and "x" is no number.
    const Caso casos[] = {{"3", 1, false}, {"12", 0, true}, {"0", 0, true}, {"x", 0, true}};
    for (const Caso &c : casos) {
        recorder->clear();
        // The accepted case stores a row, which would otherwise be listed in the next round and
        // break its expected count.
        exec(QStringLiteral("DELETE FROM TAB_MSC"));
        TfrmAlteracaoMensagens dialogo;
        dialogo.IsnContrato = 3;
        dialogo.EscolheMensagens = [] { return std::vector<TclMensagem>{mensagem(3, "BOAS FESTAS")}; };
        dialogo.PerguntaTexto = [&c](const QString &titulo, const QString &texto) {
            // EXPECT is needed inside this lambda: ASSERT returns without a value, which does not
            // compile in a function that returns one.
            EXPECT_EQ(titulo, QStringLiteral("Solicitação de sequencial"));
            EXPECT_EQ(texto, QStringLiteral("Digite o sequencial para exibição da mensagem "));
            return std::optional<QString>(QString::fromUtf8(c.resposta));
        };
        dialogo.show();
        dialogo.spbIncluirMensagemClick();
        EXPECT_EQ(dialogo.lsvMensagem->topLevelItemCount(), c.itens) << c.resposta;
        if (c.recusada) {
            ASSERT_EQ(recorder->messages.size(), 1u) << c.resposta;
            EXPECT_EQ(recorder->last().text, QStringLiteral("É necessário informar um número de 1 a 3 !!"));
            EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
        } else {
            // Sequences are shown with two digits, so 3 appears as "03" while the database holds a
            // plain 3.
            EXPECT_EQ(dialogo.lsvMensagem->topLevelItem(0)->text(1), QStringLiteral("03"));
            EXPECT_TRUE(dialogo.bbtOKClick());
            EXPECT_EQ(mensagensGravadas(), QStringLiteral("3,3"));
        }
    }
}

TEST_F(AmendmentsExtrasDbTest, RemovingEveryMessageAndConfirmingDeletesThemAll)
{
    duasMensagensGravadas();
    TfrmAlteracaoMensagens dialogo;
    dialogo.IsnContrato = 3;
    dialogo.show();
    // Answers are taken in order: the first removal is declined and leaves both rows, the next two
    // are confirmed.
    recorder->answers = {ui::Answer::No, ui::Answer::Yes, ui::Answer::Yes};
    dialogo.lsvMensagem->setCurrentItem(dialogo.lsvMensagem->topLevelItem(0));
    dialogo.spbExcluirMensagemClick();
    EXPECT_EQ(dialogo.lsvMensagem->topLevelItemCount(), 2);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Confirma exclusão da mensagem selecionada ?"));
    for (int i = 0; i < 2; ++i) {
        // The list moves up after each removal, so the first row is selected again every time.
        dialogo.lsvMensagem->setCurrentItem(dialogo.lsvMensagem->topLevelItem(0));
        dialogo.spbExcluirMensagemClick();
    }
    EXPECT_EQ(dialogo.lsvMensagem->topLevelItemCount(), 0);
    EXPECT_FALSE(dialogo.spbExcluirMensagem->isEnabled());
    EXPECT_TRUE(dialogo.bbtOKClick());
    // Both removals were confirmed in the list, but it is the OK that deletes the rows, and an
    // empty list is a valid one to save.
    EXPECT_EQ(mensagensGravadas(), QString());
}

TEST_F(AmendmentsExtrasDbTest, AFailedMessagesSaveKeepsTheStoredMessagesAndTheDialogOpen)
{
    duasMensagensGravadas();
    // Refuses just the new message, so the save fails on that row whatever it has already done
    // with the two old ones.
    recusa(QStringLiteral("INSERT"), QStringLiteral("TAB_MSC"), QStringLiteral("NEW.MSG_ISN = 3"));
    TfrmAlteracaoMensagens dialogo;
    dialogo.IsnContrato = 3;
    dialogo.EscolheMensagens = [] { return std::vector<TclMensagem>{mensagem(3, "BOAS FESTAS")}; };
    dialogo.PerguntaTexto = [](const QString &, const QString &) { return std::optional<QString>(QStringLiteral("3")); };
    dialogo.show();
    dialogo.spbIncluirMensagemClick();
    EXPECT_FALSE(dialogo.bbtOKClick());
    EXPECT_TRUE(dialogo.isVisible());
    // The failed save must close its own transaction; one left open would affect whatever uses the
    // shared connection next.
    EXPECT_FALSE(DM_GER->DB.inTransaction());
    EXPECT_EQ(mensagensGravadas(), QStringLiteral("1,1;2,2"));
    EXPECT_TRUE(recorder->empty());
}

TEST_F(AmendmentsExtrasDbTest, InsuranceNaoClearsTheDateAndARefusedOkWritesNoEvent)
{
    exec(QStringLiteral("UPDATE TAB_CON SET CON_TIP_SEG_INC = 1, CON_DAT_VEN_SEG_INC = '2026-05-10' WHERE CON_ISN = 3"));
    // Covers both contracts in one text, so a change to the wrong one shows. The date is reduced
    // to a word, which spares the test the date format of each database.
    const QString seguro = QStringLiteral("SELECT CON_TIP_SEG_INC, CASE WHEN CON_DAT_VEN_SEG_INC IS NULL THEN 'sem data'"
                                          " ELSE 'com data' END FROM TAB_CON WHERE CON_ISN IN (3, 4) ORDER BY CON_ISN");
    {
        TfrmAlteracaoSeguroContraIncendio dialogo;
        dialogo.IsnContrato = 3;
        // The event text takes the contract name from this label, so it has to be filled before
        // OK.
        dialogo.stxContrato->setText(QStringLiteral("CTR-3"));
        dialogo.show();
        EXPECT_TRUE(dialogo.pnVencimento->isVisible());
        EXPECT_EQ(dialogo.dbedDatVenSeg->text(), QStringLiteral("10/05/2026"));
        // Item 0 hides the date panel, and OK must then clear the stored date as well, not just
        // keep it out of sight.
        dialogo.dbrgrIncendio->setItemIndex(0);
        EXPECT_FALSE(dialogo.pnVencimento->isVisible());
        EXPECT_TRUE(dialogo.bbtOKClick());
    }
    EXPECT_EQ(rowsText(seguro), QStringLiteral("0,sem data;null,sem data"));
    EXPECT_EQ(eventos(), QStringLiteral("4036,Alteracao de Dados de Seguro Contra Incêndio para o contrato CTR-3,3"));
    {
        TfrmAlteracaoSeguroContraIncendio dialogo;   // contract 4 has no choice stored
        dialogo.IsnContrato = 4;
        dialogo.show();
        // A null choice selects no item, which is different from a stored 0, and OK refuses it.
        EXPECT_EQ(dialogo.dbrgrIncendio->itemIndex(), -1);
        EXPECT_FALSE(dialogo.bbtOKClick());
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_EQ(recorder->last().text, QStringLiteral("Campo 'Seguro Contra Incêndio' é obrigatório!"));
        EXPECT_TRUE(dialogo.isVisible());
        dialogo.dbrgrIncendio->setItemIndex(1);
        EXPECT_TRUE(dialogo.pnVencimento->isVisible());
        // Accepted with no date typed: the choice is required, the date is not, hence "1,sem
        // data".
        EXPECT_TRUE(dialogo.bbtOKClick());
    }
    EXPECT_EQ(rowsText(seguro), QStringLiteral("0,sem data;1,sem data"));
    // Three OKs were pressed and two events exist, so the refused one wrote none.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_EVE WHERE TVE_ISN = 4036")), QStringLiteral("2"));
}

} // namespace

// Rescheduling a process's debts from its dialog: the proposals shown, edited and dropped,
// the replacement with its event, an emptied list refused; and the payments of an account.

#include "support/account_fixture.h"
#include "support/recorder.h"

#include "core/accounts/debt_renegotiation.h"
#include "core/services/session.h"
#include "finance/rescheduling/debt_rescheduling.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/radio_group.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

// Tests the debt rescheduling dialog, its value-editing dialog and the window listing an account's
// payments, on a real database. SetUp writes three open debts of one tenant and loads them as
// account objects, and prepara feeds those to the dialog and presses its calculate button. From
// there the tests edit, drop or confirm the proposals through the widgets, then compare the
// messages, the events and the account rows. The fixture owns the loaded accounts for the whole
// test, because the dialog works on plain pointers to them.
class DebtReschedulingDbTest : public AccountEngineDbTest
{
protected:
    void SetUp() override
    {
        AccountEngineDbTest::SetUp();
        usaDataDoServidor();
        gPesIsnUsuario = 7;
        // The global is saved before it is overwritten, so TearDown can give later tests the value
        // they would have had.
        m_crsJur = gCrsIsnJur;
        gCrsIsnJur = 3;
        rows().person(41).name(QStringLiteral("ANA PROPRIETÁRIA"));
        rows().person(8).name(QStringLiteral("CAIO LOCATÁRIO"));
        // Person 41 owns 100 per cent of administration contract 9, the one that conta puts on
        // each account it writes.
        exec(QStringLiteral("INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (1, 9, 41, 100)"));
        rows().contract(30).name(QStringLiteral("L-0030")).tenant(8).unit(100, reais("1000")).set(QStringLiteral("TCN_ISN"), 3);
        // Three open accounts of tenant 8: two rents and a fee.
        conta(40, 2, "500", dia(10, 1, 2025), true);
        // The second rent falls due a month after the first and on the same day as the fee below.
        // The three debts come to 500 + 500 + 100 = 1,100, the total that prepara enters.
        conta(41, 2, "500", dia(10, 2, 2025), true);
        conta(42, 32, "100", dia(10, 2, 2025), false);
        for (int isn : {40, 41, 42}) {
            auto c = std::make_unique<clRegConta>();
            // The accounts are loaded as of 20 March 2025, when all three due dates have passed.
            EXPECT_TRUE(c->CarregaConta(isn, false, dia(20, 3, 2025)));
            // The plain pointer is taken before the move, which leaves `c` empty. m_contas keeps
            // the object alive and antigas merely refers to it, so the two lists must stay in
            // step.
            antigas.push_back(c.get());
            m_contas.push_back(std::move(c));
        }
    }
    void TearDown() override
    {
        // Both globals are put back before the base class tears down, so neither the person nor
        // the saved setting leaks into another test.
        gCrsIsnJur = m_crsJur;
        gPesIsnUsuario = 0;
        AccountEngineDbTest::TearDown();
    }

    // Writes one open account of tenant 8 on contract 30. The history and CCO_SIG texts carry the
    // account number, so rows can be told apart, and the flag is stored as 1 or 0.
    void conta(int isn, int tpl, const char *valor, const QDate &vencimento, bool preContratada)
    {
        rows().account(isn).entryType(tpl).contract(30).adminContract(9).property(100).person(8).due(vencimento)
            .value(reais(valor)).history(QStringLiteral("HIST %1").arg(isn))
            .set(QStringLiteral("CCO_SIG"), QStringLiteral("S%1").arg(isn))
            .set(QStringLiteral("CCO_TIP_PRE_CON"), preContratada ? 1 : 0);
    }

    // Brings the dialog to the point where proposals are on screen: four instalments, the first
    // due on 10 April 2025.
    void prepara(TfrmParcelamentoDividas &janela)
    {
        janela.IsnProcesso = 5;
        janela.IsnContrato = 30;
        janela.DescricaoProcesso = QStringLiteral("PROCESSO 5");
        janela.Contas = antigas;
        janela.DefineValorTotal(reais("1100"));
        janela.medQtdParcelas->setText(QStringLiteral("4"));
        janela.medVencimentoInicial->setText(QStringLiteral("10/04/2025"));
        // The click comes last because the calculation uses the debts, total, count and first due
        // date set above.
        janela.btCalcular->click();
    }

    // Turns the first four columns of each row into one text such as "a|b|c|d", so two lists can
    // be compared whole and a failure prints readable rows.
    QStringList linhas(const QTreeWidget *lista)
    {
        QStringList out;
        for (int i = 0; i < lista->topLevelItemCount(); ++i) {
            QStringList c;
            for (int k = 0; k < 4; ++k)
                c << lista->topLevelItem(i)->text(k);
            out << c.join(u'|');
        }
        return out;
    }

    // Takes a snapshot of the original debts' renegotiation dates. The limit of 42 separates them
    // from the accounts a rescheduling creates, which the tests expect to have higher numbers.
    QStringList antigasEstado()
    {
        return linhasConsulta(QStringLiteral("SELECT CCO_ISN, CCO_DAT_REN FROM TAB_CCO WHERE CCO_ISN <= 42 ORDER BY CCO_ISN"));
    }

    ListaContas antigas;

private:
    std::vector<std::unique_ptr<clRegConta>> m_contas;
    int m_crsJur = 0;
};

// Follows a rescheduling from calculation through one edited instalment to the rows written.
TEST_F(DebtReschedulingDbTest, FourInstalmentsAsTheEngineProposesThemEditedAndWritten)
{
    RecorderSink recorder;
    TfrmParcelamentoDividas janela;
    // Nothing has been calculated yet, so there is no proposal to delete and the button must be
    // off.
    EXPECT_FALSE(janela.spbExcluir->isEnabled());
    // The dialog is never shown, so isVisible would be false for every child. isVisibleTo tells
    // whether the group would appear if the dialog did.
    EXPECT_FALSE(janela.rgrTipoRepasse->isVisibleTo(&janela));
    EXPECT_EQ(janela.rgrTipoRepasse->itemIndex(), 1);
    prepara(janela);

    ListaPropostas esperadas;
    Currency total;
    // The expected proposals come from the engine itself with the same debts, count, date and
    // total. The comparison therefore proves that the dialog passes its inputs on correctly, and
    // does not fix the amounts of the instalments.
    ASSERT_TRUE(fgCalculaParcelamentoDividas(antigas, 4, esperadas, kParcelamentoGarantias, dia(10, 4, 2025), reais("1100"), total));
    QTreeWidget lista;
    lista.setColumnCount(4);
    // The expected list is drawn by the shared display function into a separate tree, so
    // formatting differences cannot hide or cause a mismatch.
    fgMostraPropostas(&lista, esperadas);
    EXPECT_EQ(linhas(janela.lsvListaReparcelamento), linhas(&lista));
    EXPECT_EQ(janela.stxTotal->text(), QStringLiteral("1.100,00"));
    EXPECT_TRUE(janela.spbExcluir->isEnabled());
    EXPECT_TRUE(janela.spbAlterar->isEnabled());

    // The first rent instalment takes 123,45 and is passed on.
    int rent = -1;
    // Finds the first proposal of entry type 2, the type of the two rents. The loop ends as soon
    // as `rent` is set, and -1 means none was found, which the assertion below catches before the
    // index is used.
    for (int i = 0; i < static_cast<int>(janela.Propostas.size()) && rent < 0; ++i)
        if (janela.Propostas[static_cast<size_t>(i)]->IsnTipoLancamento == 2)
            rent = i;
    ASSERT_GE(rent, 0);
    // Read before the edit, because the dialog must open showing the old choice and confirming it
    // changes the proposal.
    const bool repassava = janela.Propostas[static_cast<size_t>(rent)]->PreContratada;
    // The proposal's index is also used as the row number, which relies on the list showing the
    // proposals in their stored order.
    janela.lsvListaReparcelamento->setCurrentItem(janela.lsvListaReparcelamento->topLevelItem(rent));
    // Stands in for running the editing dialog, which would otherwise wait for a user. It must be
    // set before the button is clicked, and its result tells the caller whether the edit was
    // confirmed. Choice 0 means passed on and 1 means not.
    janela.ExecutaAlteracao = [repassava](TfrmAlteraDadosParcelamento &d) {
        EXPECT_EQ(d.rdgTipoRepasse->itemIndex(), repassava ? 0 : 1);
        d.medNovoValor->setText(QStringLiteral("1.123,45"));
        d.rdgTipoRepasse->setItemIndex(0);
        d.btConfirma->click();
        return d.result() == QDialog::Accepted;
    };
    janela.spbAlterar->click();
    // Column 2 shows the new value and column 3 the pass-on choice, so the edit has to reach the
    // visible row at once.
    EXPECT_EQ(janela.lsvListaReparcelamento->topLevelItem(rent)->text(2), QStringLiteral("1.123,45"));
    EXPECT_EQ(janela.lsvListaReparcelamento->topLevelItem(rent)->text(3), QStringLiteral("Sim"));

    // The edited instalment of 1,123.45 alone exceeds the 1,100 first proposed, and the
    // confirmation is still expected to be accepted.
    janela.bbtConfirma->click();
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, QStringLiteral("Parcelamento Efetuado Com Sucesso"));
    EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(eventos(), (QVector<QPair<int, QString>>{{6025, QStringLiteral("Parcelamento de dívidas - PROCESSO 5")}}));
    // Accounts above 42 are the new ones. The limit of 1,000 picks out the edited instalment, and
    // the row "1123.45:1" shows that both its value and its pass-on flag were saved.
    EXPECT_EQ(linhasConsulta(QStringLiteral("SELECT CCO_VAL_ORI, CCO_TIP_PRE_CON FROM TAB_CCO WHERE CCO_ISN > 42 AND TPL_ISN = 2 "
                                            "AND CCO_VAL_ORI > 1000")),
              (QStringList{"1123.45:1"}));
    // A count of zero means each of the three old debts received a renegotiation date.
    EXPECT_EQ(linhasConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO WHERE CCO_ISN <= 42 AND CCO_DAT_REN IS NULL")),
              (QStringList{"0"}));
}

// Deletes every proposal and then confirms, which must change nothing in the database.
TEST_F(DebtReschedulingDbTest, AnEmptiedListIsRefusedAndTheDebtsStay)
{
    RecorderSink recorder;
    TfrmParcelamentoDividas janela;
    prepara(janela);
    janela.lsvListaReparcelamento->selectAll();
    // The answer is queued before the click, since deleting asks for confirmation while the click
    // is still being handled.
    recorder.answers = {ui::Answer::Yes};
    janela.spbExcluir->click();
    EXPECT_EQ(janela.lsvListaReparcelamento->topLevelItemCount(), 0);
    EXPECT_FALSE(janela.spbExcluir->isEnabled());
    EXPECT_FALSE(janela.spbAlterar->isEnabled());
    // The snapshot is taken just before confirming, so any difference afterwards comes from the
    // confirmation.
    const QStringList antes = antigasEstado();
    // Drops the deletion question from the record, so the single message counted below is the
    // refusal.
    recorder.clear();
    janela.bbtConfirma->click();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, QStringLiteral("Não existem parcelas para o reparcelamento !!"));
    EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Atenção !!"));
    EXPECT_EQ(antigasEstado(), antes);
    // Still the three accounts from SetUp: no instalment was inserted, and the missing event shows
    // that nothing was reported as done.
    EXPECT_EQ(linhasConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO")), (QStringList{"3"}));
    EXPECT_TRUE(eventos().isEmpty());
}

// An empty value and a zero value are refused with different messages, so the two checks cannot be
// merged.
TEST_F(DebtReschedulingDbTest, TheAlterationRefusesAnEmptyOrZeroValue)
{
    RecorderSink recorder;
    struct Caso
    {
        QString texto;
        QString mensagem;
    };
    // An empty expected message marks the accepted case. There "12,5", with a decimal comma and a
    // single decimal, has to be read as 12.50.
    const Caso casos[] = {
        {QString(), QStringLiteral("Informe um valor válido !!")},
        {QStringLiteral("0,00"), QStringLiteral("Valor não pode ser igual a zero !!")},
        {QStringLiteral("12,5"), QString()},
    };
    for (const Caso &c : casos) {
        recorder.clear();
        // A new dialog for each case, so the result of one confirmation cannot carry over into the
        // next.
        TfrmAlteraDadosParcelamento d;
        d.DefineDados(reais("100"), true);
        EXPECT_EQ(d.stxValorAtual->text(), QStringLiteral("100,00"));
        EXPECT_EQ(d.rdgTipoRepasse->itemIndex(), 0);
        d.medNovoValor->setText(c.texto);
        d.btConfirma->click();
        if (c.mensagem.isEmpty()) {
            EXPECT_EQ(d.result(), QDialog::Accepted);
            EXPECT_EQ(d.NovoValor, reais("12.5"));
            EXPECT_TRUE(recorder.empty());
        } else {
            EXPECT_NE(d.result(), QDialog::Accepted);
            ASSERT_EQ(recorder.messages.size(), 1u);
            EXPECT_EQ(recorder.messages[0].text, c.mensagem);
            EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Atenção"));
        }
    }
}

// Checks how stored payment amounts become display columns and totals, then uses the same window
// for an account without payments.
TEST_F(DebtReschedulingDbTest, PaymentsShowANegativeInterestAsDiscount)
{
    // Contract 31 on property 101 has no punctuality discount.
    rows().contract(31).name(QStringLiteral("L-0031")).tenant(8);
    // Three payments are written, but two rows are expected: the one of 50, the only one given the
    // extra true argument, must stay out of both the list and the totals.
    rows().account(70).entryType(2).contract(31).property(101).person(8).due(dia(10, 1, 2025)).value(reais("300"))
        .payment(dia(12, 1, 2025), reais("100")).payment(dia(13, 1, 2025), reais("50"), true)
        .payment(dia(14, 1, 2025), reais("200"));
    // The updates find their payment by its original amount, so the amounts must stay distinct.
    // They run before the account is loaded, because the window is filled from the loaded object.
    exec(QStringLiteral("UPDATE TAB_PPG SET PPG_VAL_JUR = -5, PPG_VAL_DES = 2, PPG_VAL_MUL = 0 WHERE PPG_VAL_ORI = 100"));
    exec(QStringLiteral("UPDATE TAB_PPG SET PPG_VAL_JUR = 3, PPG_VAL_DES = 0, PPG_VAL_MUL = 4 WHERE PPG_VAL_ORI = 200"));
    clRegConta conta;
    ASSERT_TRUE(conta.CarregaConta(70, false, dia(20, 3, 2025)));
    TfrmDetalhesPgtoConta janela;
    janela.DefineConta(conta);
    QStringList vistas;
    for (int i = 0; i < janela.lsvPagamentos->topLevelItemCount(); ++i) {
        QStringList c;
        for (int k = 0; k < 6; ++k)
            c << janela.lsvPagamentos->topLevelItem(i)->text(k);
        // The seventh column is checked for its length of nine characters alone and is kept out of
        // the joined rows.
        EXPECT_EQ(janela.lsvPagamentos->topLevelItem(i)->text(6).size(), 9);
        vistas << c.join(u'|');
    }
    // For the payment of 100, interest of -5 shows as 0,00 with 5,00 under discount. The value of
    // 93,00 equals 100 - 5 - 2, and the last column does not take the 5 off again. The payment of
    // 200 adds up as 200 + 3 + 4 = 207.
    EXPECT_EQ(vistas, (QStringList{"12/01/2025|93,00|0,00|0,00|5,00|93,00", "14/01/2025|200,00|3,00|4,00|0,00|207,00"}));
    EXPECT_EQ(janela.stxTotal->text(), QStringLiteral("293,00"));
    EXPECT_EQ(janela.stxTotalJuros->text(), QStringLiteral("3,00"));
    EXPECT_EQ(janela.stxTotalMulta->text(), QStringLiteral("4,00"));
    EXPECT_EQ(janela.stxTotalDesconto->text(), QStringLiteral("5,00"));
    // The grand total adds the last column, 93 + 207 = 300, while the first total adds the values,
    // 93 + 200 = 293.
    EXPECT_EQ(janela.stxTotalGeral->text(), QStringLiteral("300,00"));

    // An open account lists nothing and totals zero.
    rows().account(71).entryType(2).contract(31).property(101).person(8).due(dia(10, 2, 2025)).value(reais("300"));
    clRegConta aberta;
    ASSERT_TRUE(aberta.CarregaConta(71, false, dia(20, 3, 2025)));
    // Reusing the window shows that setting an account replaces the earlier rows and totals
    // instead of adding to them.
    janela.DefineConta(aberta);
    EXPECT_EQ(janela.lsvPagamentos->topLevelItemCount(), 0);
    for (QLabel *l : {janela.stxTotal, janela.stxTotalJuros, janela.stxTotalMulta, janela.stxTotalDesconto, janela.stxTotalGeral})
        EXPECT_EQ(l->text(), QStringLiteral("0,00"));
}

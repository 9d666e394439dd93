// The contract-operation dialogs: the reversal's confirmation text, the new value with its
// key filter and refusals, and the key note prompt.

#include "support/db_fixture.h"

#include "contracts/dialogs/operation_dialogs.h"
#include "core/neighbours/prompts.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <functional>

namespace {

// Runs `acao` on the note prompt once its modal loop shows it.
void quandoAberto(std::function<void(TfrmRequisitaObsChaves *)> acao)
{
    // The timer has to be queued before the prompt is opened, because the call that opens it
    // blocks. It then fires from inside the prompt's own event loop, 10 ms later.
    QTimer::singleShot(10, [acao] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<TfrmRequisitaObsChaves *>(w); d && d->isVisible()) {
                // Leaving right after the first visible prompt makes the action run once per call.
                acao(d);
                return;
            }
        // No prompt is visible yet, so the same action is queued for another 10 ms. The polling
        // ends only when a visible prompt has been found.
        quandoAberto(acao);
    });
}

} // namespace

class OperationDialogsTest : public ZorvanTest
{
};

TEST_F(OperationDialogsTest, TheReversalAsksAboutTheContractShown)
{
    TfrmReversaoAprovacao dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Confirmação"));
    dlg.MostraConfirmacao(QStringLiteral("L000010/2020"));
    EXPECT_EQ(dlg.rcedConfirmacao->toPlainText(), QStringLiteral("Confirma reversão do contrato Nº L000010/2020 ?"));
    EXPECT_EQ(dlg.bbtOk->text(), QStringLiteral("&Ok"));
    EXPECT_EQ(dlg.bbtCancelar->text(), QStringLiteral("&Cancelar"));
    dlg.show();
    // With show() instead of exec() nothing blocks, so the result can be read on the line after
    // the click.
    dlg.bbtOk->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);

    TfrmReversaoAprovacao cancelado;
    cancelado.show();
    cancelado.bbtCancelar->click();
    EXPECT_EQ(cancelado.result(), QDialog::Rejected);
}

TEST_F(OperationDialogsTest, TheNewValueTakesDigitsAndACommaAndRefusesWhatIsNoAmount)
{
    struct Caso { const char *oque; bool inteiros; const char *teclas; const char *texto; };
    const Caso casos[] = {
        {"letters and dots are dropped", false, "1a2.3,5x", "123,5"},
        {"backspace erases", false, "129\b5", "125"},
        {"integers only: no comma", true, "12,5", "125"},
        {"integers only: backspace still erases", true, "19\b8", "18"},
    };
    for (const Caso &c : casos) {
        TfrmAlteraValorCancelamento dlg;
        // Set before the first key is sent, since it decides whether the filter lets a comma
        // through.
        dlg.SomenteInteiros = c.inteiros;
        dlg.show();
        dlg.medNovoValor->setFocus();
        // Keys go one at a time so that the filter judges each by itself. "129\b5" types 129,
        // Backspace leaves 12, and the 5 makes 125.
        for (QChar ch : QString::fromLatin1(c.teclas)) {
            if (ch == u'\b')
                QTest::keyClick(dlg.medNovoValor, Qt::Key_Backspace);
            else
                QTest::keyClicks(dlg.medNovoValor, QString(ch));
        }
        EXPECT_EQ(dlg.medNovoValor->text(), QString::fromLatin1(c.texto)) << c.oque;
    }

    TfrmAlteraValorCancelamento dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Alteração de valor "));
    EXPECT_EQ(dlg.stxValorAtual->text(), QStringLiteral("0,00"));
    EXPECT_EQ(dlg.BitBtn2->toolTip(), QStringLiteral("Cancela alteração de valor"));
    // 123456 cents are shown with a thousands dot and a decimal comma: 1.234,56.
    dlg.DefineValorAtual(Currency::fromCents(123456));
    EXPECT_EQ(dlg.stxValorAtual->text(), QStringLiteral("1.234,56"));
    dlg.show();

    // Empty, and a lone comma: refused, the window stays.
    for (const char *texto : {"", ","}) {
        // setText goes round the key filter. A lone comma could also be typed, as the filter
        // accepts it, so the confirm button has to refuse it itself.
        dlg.medNovoValor->setText(QString::fromLatin1(texto));
        dlg.bbtConfirma->click();
        EXPECT_TRUE(dlg.isVisible()) << texto;
        // Stops here when nothing was recorded, as the next lines read the last message.
        ASSERT_FALSE(recorder->empty());
        EXPECT_EQ(recorder->last().text, QStringLiteral("Informe um valor válido !!"));
        EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção"));
        EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    }
    // One message for each of the two refused texts, and none from anything else so far.
    EXPECT_EQ(recorder->messages.size(), 2u);

    // Enter moves to the next control.
    dlg.medNovoValor->setFocus();
    // The field still holds the lone comma here, and Enter must neither confirm nor close the
    // window.
    QTest::keyClick(dlg.medNovoValor, Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.focusWidget(), dlg.bbtConfirma);

    dlg.medNovoValor->setText(QStringLiteral("2500,5"));
    dlg.bbtConfirma->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // "2500,5" reads as 2500.50, which is 250050 cents. The second argument, 9.00, is the value to
    // fall back on and is ignored after an accepted result.
    EXPECT_EQ(dlg.ValorEscolhido(dlg.result(), Currency::fromUnits(9)), Currency::fromCents(250050));

    // Cancelled (button or Esc): the current value stays.
    TfrmAlteraValorCancelamento cancelado;
    cancelado.show();
    cancelado.medNovoValor->setText(QStringLiteral("10"));
    // The key goes to the edit field and still closes the dialog. The 10 left in the field must
    // not win over the 9.00 passed in.
    QTest::keyClick(cancelado.medNovoValor, Qt::Key_Escape);
    EXPECT_EQ(cancelado.result(), QDialog::Rejected);
    EXPECT_EQ(cancelado.ValorEscolhido(cancelado.result(), Currency::fromUnits(9)), Currency::fromUnits(9));
}

TEST_F(OperationDialogsTest, TheKeyNoteIsTheTextConfirmedAndEmptyOtherwise)
{
    // Queued first, because fgRequisitaObsChaves returns only after the prompt has been closed.
    quandoAberto([](TfrmRequisitaObsChaves *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Observação de destino de chaves"));
        d->memObs->setPlainText(QStringLiteral("Chaves com o porteiro"));
        d->BitBtn1->click();
    });
    EXPECT_EQ(fgRequisitaObsChaves(), QStringLiteral("Chaves com o porteiro"));

    quandoAberto([](TfrmRequisitaObsChaves *d) {
        d->memObs->setPlainText(QStringLiteral("esquecida"));
        // Closing the window without the button drops the text already typed.
        d->close();
    });
    EXPECT_EQ(fgRequisitaObsChaves(), QString());
}

/*
 * Drives the small shared dialogs and checks what a user would see: progress bar, wait window,
 * date and file prompts, the registration base, the rotated label, the print preview, and lastly
 * the list of portal characteristics. Tests call the public functions or build a dialog directly,
 * then read captions, flags and sizes from widgets found by object name or member. The progress
 * and wait functions share one global pointer each to their open window, so a start must come
 * before updates and the fixture closes both after each test. Messages and file choices pass
 * through the recorder, which keeps what was asked and supplies prepared answers.
 */
#include "support/db_fixture.h"
#include "support/pump_probe.h"

#include "core/dialogs/date_prompt.h"
#include "core/dialogs/file_prompt.h"
#include "core/dialogs/progress_dialog.h"
#include "core/dialogs/registration_dialog.h"
#include "core/dialogs/report_preview.h"
#include "core/dialogs/rotated_label.h"
#include "core/dialogs/wait_window.h"
#include "core/services/portal_characteristics.h"
#include "core/services/query_pool.h"
#include "core/services/shared_services.h"
#include "platform/ui/mask_edit.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// The search goes through nested children too, so a widget inside a panel is found. A missing name
// or a different type records a failure and still returns null: ASSERT cannot be used here,
// because it returns without a value.
template <typename T>
T *child(QObject *parent, const char *name)
{
    T *w = parent->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Runs the deferred deletions of closed windows.
void settle()
{
    // Objects released with deleteLater wait for an event loop that a test body does not run, so
    // their deletion events are sent explicitly. Without this a QPointer to a closed window would
    // still be set when a test checks it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

class SmallDialogsTest : public ZorvanTest
{
protected:
    void TearDown() override
    {
        // Both closes accept that nothing is open. They come before the base teardown so that a
        // test that stopped halfway hands no window, and no set global pointer, to the next one.
        fgFechaBarraProgresso();
        fgFechaProcessando();
        settle();
        ZorvanTest::TearDown();
    }
};

// --- progress dialog ------------------------------------------------------------------------

TEST_F(SmallDialogsTest, ProgressDialogShowsItsCaptionCountersAndCancelButton)
{
    EXPECT_FALSE(fgAtualizaBarraProgresso(1, QString()));   // no dialog yet

    // The first argument is the maximum, read back below as 10 from the label and the bar. The
    // empty text at the end selects the default message, while the window title stays fixed.
    fgIniciaBarraProgresso(10, 0, 0, 0, QString());
    TfrmBarraDeProgresso *dlg = frmBarraDeProgresso;
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(dlg->isModal());
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Indicador de Progresso"));
    EXPECT_TRUE(dlg->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(child<QLabel>(dlg, "lbMensagem")->text(), QStringLiteral("Processando. Aguarde ..."));
    EXPECT_EQ(child<QLabel>(dlg, "lbQtdAtual")->text(), QStringLiteral("0"));
    EXPECT_EQ(child<QLabel>(dlg, "lbQtdMaxima")->text(), QStringLiteral("10"));
    // The minimum has a label of its own, which exists but stays hidden.
    EXPECT_FALSE(child<QLabel>(dlg, "lbQtdMinima")->isVisible());
    EXPECT_EQ(child<QPushButton>(dlg, "btComando")->text(), QStringLiteral("&Cancelar"));
    EXPECT_EQ(child<QProgressBar>(dlg, "ggBarraDeProgresso")->maximum(), 10);

    // True tells the calling loop to go on. One call moves the counter and the bar together and
    // replaces the message.
    EXPECT_TRUE(fgAtualizaBarraProgresso(3, QStringLiteral("Gerando arquivo ..")));
    EXPECT_EQ(dlg->lbQtdAtual->text(), QStringLiteral("3"));
    EXPECT_EQ(dlg->ggBarraDeProgresso->value(), 3);
    EXPECT_EQ(dlg->lbMensagem->text(), QStringLiteral("Gerando arquivo .."));
    EXPECT_TRUE(fgAtualizaBarraProgresso(4, QString()));
    EXPECT_EQ(dlg->lbMensagem->text(), QStringLiteral("Gerando arquivo .."));   // an empty message keeps it
}

TEST_F(SmallDialogsTest, ProgressDialogHasASingleFixedBorderAndNoBorderIcons)
{
    fgIniciaBarraProgresso(10, 0, 0, 0, QString());
    TfrmBarraDeProgresso *dlg = frmBarraDeProgresso;
    ASSERT_NE(dlg, nullptr);
    // No frame from the window manager, whose frames carry minimise, maximise and close
    // buttons; the dialog's own caption strip names it.
    const Qt::WindowFlags flags = dlg->windowFlags();
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    // The mask joins four button and menu hints, so a single one of them left set makes this fail.
    EXPECT_FALSE(flags & (Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint));
    auto *caption = child<QLabel>(dlg, "lbTitulo");
    EXPECT_EQ(caption->text(), QStringLiteral("Indicador de Progresso"));
    EXPECT_TRUE(caption->isVisible());
    // A one-pixel line surrounds the dialog: the caption starts at 1 at the latest and is two
    // pixels narrower than the dialog, one for each side.
    EXPECT_LE(caption->y(), 1);
    EXPECT_EQ(caption->width(), dlg->width() - 2);   // inside the single line round the dialog

    // Its size is its contents' size, and cannot be changed by the user.
    EXPECT_EQ(dlg->minimumSize(), dlg->maximumSize());
    // Equal minimum and maximum sizes are what fix the size; a change of message therefore has to
    // move both limits along with the height.
    EXPECT_EQ(dlg->size(), dlg->minimumSize());
    const int height = dlg->height();
    fgAtualizaBarraProgresso(1, QStringLiteral("Gerando o arquivo de remessa do banco com os títulos em aberto "
                                               "de todas as carteiras de cobrança ..."));
    // Lets pending layout events run, so the height measured next is that of the new message.
    QCoreApplication::processEvents();
    EXPECT_GT(dlg->height(), height);   // a longer message is shown whole
    EXPECT_EQ(dlg->minimumSize(), dlg->maximumSize());
    // The button must have moved down with the longer text instead of being cut off at the old
    // height.
    EXPECT_TRUE(dlg->rect().contains(dlg->btComando->geometry()));
}

TEST_F(SmallDialogsTest, CancelStopsTheLoopAtItsNextUpdateAndTheDialogStays)
{
    fgIniciaBarraProgresso(100, 0, 0, QStringLiteral("Exportando .."));
    TfrmBarraDeProgresso *dlg = frmBarraDeProgresso;
    int processados = 0;
    for (int i = 1; i <= 100; ++i) {
        // The click made at i = 5 is answered by the call for 6, which returns false and leaves
        // before the count. Five records are thus processed, not six.
        if (!fgAtualizaBarraProgresso(i, QString()))
            break;
        ++processados;
        // QTest delivers the click straight to the button, so its handler has already run when the
        // loop goes round again.
        if (i == 5)
            QTest::mouseClick(dlg->btComando, Qt::LeftButton);   // the user presses "Cancelar"
    }
    EXPECT_EQ(processados, 5);
    EXPECT_TRUE(gCancelouBarraProgresso);
    EXPECT_TRUE(dlg->isVisible());

    // Escape is the cancel button too, and does not close the dialog.
    fgIniciaBarraProgresso(10, 0, 0, QString());
    // A start puts a new dialog in place of the old one, so the pointer must be read again. It
    // also clears the cancel flag left by the first run.
    dlg = frmBarraDeProgresso;
    EXPECT_FALSE(gCancelouBarraProgresso);
    QTest::keyClick(dlg, Qt::Key_Escape);
    EXPECT_TRUE(gCancelouBarraProgresso);
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(SmallDialogsTest, AClickDuringAnUpdateIsReportedByTheNextOne)
{
    fgIniciaBarraProgresso(10, 0, 0, QString());
    TfrmBarraDeProgresso *dlg = frmBarraDeProgresso;
    // The press waits in the event queue and is handled while the first update pumps.
    QTimer::singleShot(0, dlg->btComando, [dlg] { dlg->btComando->click(); });
    // The click arrives while this call pumps events, yet the answer is still true: it reflects
    // the state from before the pump. The record just handled counts as done, and the next call
    // reports the cancel.
    EXPECT_TRUE(fgAtualizaBarraProgresso(1, QString()));
    EXPECT_FALSE(fgAtualizaBarraProgresso(2, QString()));
}

// Called at every record of a long run, the update turns the message pump at the first
// call and then only when the pump's clock has moved on by its interval: the counter and
// the bar are painted at those turns, not at every record, and a press waiting in the
// event queue is seen at the next turn.
TEST_F(SmallDialogsTest, UpdatesAtEveryRecordTurnThePumpOnlyWhenItsClockHasMovedOn)
{
    // The test moves this clock by hand through its agora field, so the 500 updates below all
    // happen at the same instant, however slow the machine is.
    RelogioDaBomba relogio;
    fgIniciaBarraProgresso(1000, 0, 0, QString());
    TfrmBarraDeProgresso *dlg = frmBarraDeProgresso;
    // Counts the paintings of the widgets that the given condition picks; the second counter picks
    // the bar alone.
    ContaPinturas contador(fgContadorDoProgresso);
    ContaPinturas barra([dlg](const QWidget *w) { return w == dlg->ggBarraDeProgresso; });
    // ASSERT leaves at the first false answer instead of reporting the same failure for each
    // remaining record.
    for (int i = 1; i <= 500; ++i)
        ASSERT_TRUE(fgAtualizaBarraProgresso(i, QString()));
    // The values are set at each call even when nothing is painted, so both already stand at 500
    // here.
    EXPECT_EQ(dlg->lbQtdAtual->text(), QStringLiteral("500"));
    EXPECT_EQ(dlg->ggBarraDeProgresso->value(), 500);
    EXPECT_LE(contador.pinturas, 2);   // the one turn, at the first record
    EXPECT_LE(barra.pinturas, 2);

    QPushButton *botao = dlg->btComando;
    // A queued call waits in the event queue until the pump turns, like a press made while the
    // loop is busy.
    QMetaObject::invokeMethod(botao, [botao] { botao->click(); }, Qt::QueuedConnection);
    // One millisecond short of the interval, so record 501 causes no turn. The next step completes
    // the interval exactly and record 502 does turn the pump: the limit itself counts as elapsed.
    relogio.agora += ui::kPumpIntervalMs - 1;
    EXPECT_TRUE(fgAtualizaBarraProgresso(501, QString()));
    EXPECT_FALSE(gCancelouBarraProgresso);   // still waiting in the queue
    relogio.agora += 1;
    const int pinturasAntes = contador.pinturas;
    EXPECT_TRUE(fgAtualizaBarraProgresso(502, QString()));   // the turn: the press is seen
    EXPECT_TRUE(gCancelouBarraProgresso);
    EXPECT_GT(contador.pinturas, pinturasAntes);
    // The cancelled call returns false but still stores its position, which is why the bar is
    // found at 503 at the end.
    EXPECT_FALSE(fgAtualizaBarraProgresso(503, QString()));

    // A run that ends between two turns leaves its last position to be painted by the next.
    const int barraAntes = barra.pinturas;
    // Runs the event loop until the bar is painted again or the wait times out, with no further
    // update call to trigger it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return barra.pinturas > barraAntes; }));
    EXPECT_EQ(dlg->ggBarraDeProgresso->value(), 503);
}

TEST_F(SmallDialogsTest, ASecondStartReplacesTheDialogAndConcludingTurnsCancelIntoOk)
{
    fgIniciaBarraProgresso(10, 0, 0, QString());
    // A QPointer becomes null when its object is destroyed, so it can show that the second start
    // deletes the first dialog and does not merely hide it.
    QPointer<TfrmBarraDeProgresso> primeiro = frmBarraDeProgresso.data();
    // The four-argument form takes the maximum first and the starting position third: 20 and 5 are
    // what the labels show.
    fgIniciaBarraProgresso(20, 0, 5, QStringLiteral("Segundo"));
    settle();
    EXPECT_TRUE(primeiro.isNull());
    ASSERT_FALSE(frmBarraDeProgresso.isNull());
    EXPECT_EQ(frmBarraDeProgresso->lbQtdMaxima->text(), QStringLiteral("20"));
    EXPECT_EQ(frmBarraDeProgresso->lbQtdAtual->text(), QStringLiteral("5"));

    // Concluding fills the bar to its maximum, from 5 to 20 here, whatever position was reached.
    // An empty text gives the standard success message.
    fgConcluiBarraProgresso(QString());
    TfrmBarraDeProgresso *dlg = frmBarraDeProgresso;
    EXPECT_EQ(dlg->lbMensagem->text(), QStringLiteral("Processo Concluído Com Sucesso"));
    EXPECT_EQ(dlg->ggBarraDeProgresso->value(), 20);
    EXPECT_EQ(dlg->btComando->text(), QStringLiteral("&OK"));
    QPointer<TfrmBarraDeProgresso> guard = dlg;
    // After the conclusion the same button closes and deletes the dialog, where during the run it
    // would have asked for a cancel.
    dlg->btComando->click();
    settle();
    EXPECT_TRUE(guard.isNull());
    EXPECT_FALSE(fgAtualizaBarraProgresso(1, QString()));

    fgIniciaBarraProgresso(3, 0, 0, QString());
    fgConcluiBarraProgresso(QStringLiteral("Arquivo gerado"));
    EXPECT_EQ(frmBarraDeProgresso->lbMensagem->text(), QStringLiteral("Arquivo gerado"));
    fgFechaBarraProgresso();
    // The global pointer is null straight after the close, without settle().
    EXPECT_TRUE(frmBarraDeProgresso.isNull());
    fgConcluiBarraProgresso(QString());   // nothing open: nothing happens
}

// --- wait window ----------------------------------------------------------------------------

namespace {
// Qt's message handler is a plain function pointer that cannot capture anything, so the collected
// lines have to live in a global.
QStringList gMensagensQt;
void guardaMensagemQt(QtMsgType, const QMessageLogContext &, const QString &texto) { gMensagensQt << texto; }
} // namespace

TEST_F(SmallDialogsTest, WaitWindowShowsAndClosesTheLastOne)
{
    fgFechaProcessando();   // nothing open: nothing happens
    gMensagensQt.clear();
    // The handler is swapped for the one call under test and put back before the checks, so later
    // Qt messages take their normal way again.
    const QtMessageHandler anterior = qInstallMessageHandler(guardaMensagemQt);
    fgMostraProcessando();
    qInstallMessageHandler(anterior);
    EXPECT_TRUE(gMensagensQt.isEmpty()) << gMensagensQt.join(QLatin1Char('\n')).toStdString();   // a headless run stays quiet
    QPointer<TfrmProcessando> w = frmProcessando.data();
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(child<QLabel>(w, "lbProcessando")->text(), QStringLiteral("Processando ..."));
    EXPECT_EQ(child<QLabel>(w, "lbAguarde")->text(), QStringLiteral("Aguarde !!"));
    fgFechaProcessando();
    settle();
    EXPECT_TRUE(w.isNull());
}

// --- date prompt ----------------------------------------------------------------------------

TEST_F(SmallDialogsTest, DatePromptAsksForADateAndWantsOne)
{
    TfrmRequisitaData dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Informação de data"));
    EXPECT_EQ(child<QLabel>(&dlg, "lbDataProcessamento")->text(), QStringLiteral("Data para processamento:"));
    MaskEdit *edit = child<MaskEdit>(&dlg, "medDataProcessamento");
    EXPECT_EQ(edit->editMask(), QStringLiteral("99/99/9999"));
    // An empty field already shows the separators, with blanks where the digits go. It is
    // therefore not an empty string, although OK treats it as no date.
    EXPECT_EQ(edit->text(), QStringLiteral("  /  /    "));
    EXPECT_EQ(child<QPushButton>(&dlg, "bbtOk")->text(), QStringLiteral("&OK"));
    EXPECT_EQ(child<QPushButton>(&dlg, "bbtCancelar")->text(), QStringLiteral("&Cancelar"));

    dlg.show();
    // OK without a date shows one error and leaves the dialog open, so the same dialog can be
    // filled in and confirmed below.
    dlg.bbtOk->click();
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Informe a data para processamento"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);

    // Position three belongs to the separator, so the typed x is dropped and 03 lands in the
    // month. The slash typed later does no harm either.
    QTest::keyClicks(edit, QStringLiteral("05x03/2009"));
    EXPECT_EQ(edit->text(), QStringLiteral("05/03/2009"));
    dlg.bbtOk->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // The day comes first: 05/03/2009 is 5 March, not 3 May.
    EXPECT_EQ(dlg.data(), QDate(2009, 3, 5));
}

TEST_F(SmallDialogsTest, RequisitaDataGivesTheDateOnOkAndFalseOnCancel)
{
    // fgRequisitaData blocks in a modal loop, so the answer has to be scheduled before the call;
    // the zero timer then fires inside that loop. The text is captured by value because the string
    // passed in is gone by that time.
    auto answer = [](const QString &typed, bool ok) {
        QTimer::singleShot(0, [typed, ok] {
            auto *dlg = qobject_cast<TfrmRequisitaData *>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            QTest::keyClicks(dlg->medDataProcessamento, typed);
            (ok ? dlg->bbtOk : dlg->bbtCancelar)->click();
        });
    };
    QDate data;
    // Digits alone are enough, since the mask supplies the separators: 31122009 becomes
    // 31/12/2009.
    answer(QStringLiteral("31122009"), true);
    EXPECT_TRUE(fgRequisitaData(data));
    EXPECT_EQ(data, QDate(2009, 12, 31));

    answer(QStringLiteral("01012010"), false);
    EXPECT_FALSE(fgRequisitaData(data));
    // A complete date was typed before Cancel, yet the caller's variable keeps 31 December 2009.
    // The reference is written on OK alone.
    EXPECT_EQ(data, QDate(2009, 12, 31));
}

// --- file prompt ----------------------------------------------------------------------------

TEST_F(SmallDialogsTest, FilePromptWantsANameAndTakesTheSaveDialogsChoice)
{
    TfrmSolicitaArquivo dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Nome e caminho para o arquivo a ser gerado"));
    EXPECT_EQ(child<QGroupBox>(&dlg, "gbArquivoDestino")->title(), QStringLiteral("Nome e Diretório do arquivo de destino"));
    EXPECT_EQ(child<QToolButton>(&dlg, "spbCaminhoArqDestino")->toolTip(),
              QStringLiteral("Seta o nome e o caminho do arquivo de destino"));
    EXPECT_EQ(child<QPushButton>(&dlg, "BitBtn1")->text(), QStringLiteral("&OK"));
    EXPECT_EQ(dlg.BitBtn1->toolTip(), QStringLiteral("Inicia o processo de geração de Mala Direta"));
    EXPECT_EQ(child<QPushButton>(&dlg, "BitBtn2")->text(), QStringLiteral("&Fechar"));

    dlg.show();
    // The name is still empty, so OK reports the required field and keeps the dialog open.
    dlg.BitBtn1->click();
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Informe o nome do arquivo!!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Campo obrigatório !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);

    // The user gives up in the save dialog: the name stays as it was.
    dlg.spbCaminhoArqDestino->click();
    EXPECT_EQ(dlg.edNomeARquivo->text(), QString());
    const QString escolhido = workDir() + QStringLiteral("Mala.txt");
    // Supplies the name that the next save dialog returns. With nothing supplied, as in the click
    // before, the prompt counts as given up.
    recorder->fileNames = {escolhido};
    dlg.spbCaminhoArqDestino->click();
    // The abandoned prompt is counted as well as the successful one.
    EXPECT_EQ(recorder->filePrompts.size(), 2u);
    EXPECT_EQ(recorder->fileFilters.back(), QStringLiteral("Arquivo texto (*.txt);;Todos os arquivos (*)"));
    EXPECT_EQ(dlg.edNomeARquivo->text(), escolhido);
    dlg.BitBtn1->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// --- registration dialog base ---------------------------------------------------------------

namespace {

// A minimal registration dialog that notes how the base class calls its two hooks, storing
// nothing.
class TfrmCadastroTeste : public TfrmCadPadrao
{
public:
    void IniciaOperacao(int operacao) override
    {
        // Keeps the operations in call order. Operation 0 is an insertion, and any other number is
        // labelled as a change.
        operacoes << operacao;
        stxOperacao->setText(operacao == 0 ? QStringLiteral("INCLUSÃO") : QStringLiteral("ALTERAÇÃO"));
    }
    bool GravaRegistro() override
    {
        // Counts attempts, including refused ones; the returned value tells the base whether the
        // save succeeded.
        ++gravacoes;
        return aceita;
    }
    QList<int> operacoes;
    int gravacoes = 0;
    bool aceita = true;
};

} // namespace

TEST_F(SmallDialogsTest, RegistrationDialogBaseStoresWithOkAndStartsOverWithGravar)
{
    TfrmCadastroTeste dlg;
    EXPECT_EQ(dlg.qryPrincipal.databaseName(), QStringLiteral("VELMARO"));
    ASSERT_NE(dlg.binder, nullptr);
    EXPECT_EQ(child<QLabel>(&dlg, "stxOperacao")->text(), QStringLiteral("OPERAÇÃO"));
    EXPECT_EQ(child<QPushButton>(&dlg, "bbtOk")->text(), QStringLiteral("&Ok"));
    EXPECT_EQ(dlg.bbtOk->toolTip(), QStringLiteral("Confirma operação"));
    EXPECT_EQ(child<QPushButton>(&dlg, "bbtCancelar")->text(), QStringLiteral("&Cancelar"));
    EXPECT_EQ(dlg.bbtCancelar->toolTip(), QStringLiteral("Cancela operação"));
    EXPECT_EQ(child<QPushButton>(&dlg, "bbtGravar")->text(), QStringLiteral("&Gravar"));
    EXPECT_EQ(dlg.bbtGravar->toolTip(), QStringLiteral("Grava e Continua"));

    dlg.IniciaOperacao(1);
    dlg.show();
    // Gravar saves and then starts a new insertion without closing. The list goes from 1, the
    // change started above, to 1 followed by 0.
    dlg.bbtGravar->click();
    EXPECT_EQ(dlg.gravacoes, 1);
    // The outer parentheses keep the comma inside the braces from being read as a separator of
    // macro arguments.
    EXPECT_EQ(dlg.operacoes, (QList<int>{1, 0}));
    EXPECT_TRUE(dlg.isVisible());

    dlg.aceita = false;
    dlg.bbtOk->click();
    EXPECT_TRUE(dlg.isVisible());                 // a failed save keeps the dialog open
    dlg.aceita = true;
    dlg.bbtOk->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // One attempt from Gravar, one refused OK and one accepted OK.
    EXPECT_EQ(dlg.gravacoes, 3);
}

TEST_F(SmallDialogsTest, RegistrationDialogEnterMovesOnAndEscapeCloses)
{
    TfrmCadastroTeste dlg;
    auto *primeiro = new QLineEdit(dlg.pnDados);
    auto *segundo = new QLineEdit(dlg.pnDados);
    primeiro->move(0, 0);
    segundo->move(0, 30);
    // Enter follows the tab order, so it is set explicitly instead of relying on the order of
    // creation.
    QWidget::setTabOrder(primeiro, segundo);
    dlg.show();
    // hasFocus() is true only in the active window, so the dialog is activated before focus is
    // given.
    QApplication::setActiveWindow(&dlg);
    primeiro->setFocus();
    QTest::keyClick(primeiro, Qt::Key_Return);
    EXPECT_TRUE(segundo->hasFocus());
    EXPECT_EQ(dlg.gravacoes, 0);                   // Enter is no click on OK
    QTest::keyClick(segundo, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

// --- rotated label --------------------------------------------------------------------------

TEST_F(SmallDialogsTest, RotatedLabelKeepsItsAngleInRangeAndSizesToTheTurnedText)
{
    TALabel label;
    EXPECT_EQ(label.Angle(), 0);
    EXPECT_EQ(label.font().family(), QStringLiteral("Arial"));
    label.setText(QStringLiteral("Vencimento"));
    const QFontMetrics fm(label.font());
    // The expected sizes come from the label's own font metrics, so they hold whichever font the
    // machine puts in place of Arial.
    const int tw = fm.horizontalAdvance(QStringLiteral("Vencimento"));
    const int th = fm.height();

    // A margin of 2 on each side adds 4 to both dimensions, and the unturned text starts at (2,
    // 2).
    EXPECT_EQ(label.size(), QSize(tw + 4, th + 4));
    EXPECT_EQ(label.textOrigin(), QPoint(2, 2));

    // Angles are tenths of a degree, brought into 0 to 3599: -900 + 3600 = 2700, 3600 wraps to 0,
    // and 7250 less two full turns is 50.
    label.setAngle(-900);
    EXPECT_EQ(label.Angle(), 2700);
    label.setAngle(3600);
    EXPECT_EQ(label.Angle(), 0);
    label.setAngle(7250);
    EXPECT_EQ(label.Angle(), 50);

    // Bottom-up: the text starts at the bottom left and runs upwards.
    label.setAngle(900);
    // A quarter turn swaps the text's width and height, while the margins stay the same.
    EXPECT_EQ(label.size(), QSize(th + 4, tw + 4));
    EXPECT_EQ(label.textOrigin(), QPoint(2, 2 + tw));

    label.setAngle(1800);   // upside down: starts at the right, below the text
    EXPECT_EQ(label.textOrigin(), QPoint(2 + tw, 2 + th));

    // Without auto-size the text is centred.
    label.setAutoSize(false);
    label.setAngle(0);
    label.resize(tw + 40, th + 20);
    // The label is 40 wider and 20 higher than the text, so half of each, 20 and 10, lies before
    // it.
    EXPECT_EQ(label.textOrigin(), QPoint(20, 10));
    label.show();
    QTest::qWait(0);   // painting a turned caption works offscreen
}

// --- report preview -------------------------------------------------------------------------

TEST_F(SmallDialogsTest, ReportPreviewIsAdjustedBeforeItShows)
{
    fgAjustaPreviewRelatorio();   // no preview: nothing happens
    QPrinter printer;
    // PDF output lets the preview be built on a machine with no printer installed.
    printer.setOutputFormat(QPrinter::PdfFormat);
    QPrintPreviewDialog preview(&printer);
    // Called without an argument, the function finds the open preview by this object name.
    preview.setObjectName(QString::fromLatin1(kNomePreviewRelatorio));
    // The test adds the save action itself, so that there is one for the adjustment to hide.
    auto *salvar = new QAction(QStringLiteral("Salvar"), &preview);
    salvar->setObjectName(QStringLiteral("saveReportAction"));

    fgAjustaPreviewRelatorio();
    // The state is set while the dialog is still hidden and takes effect when it is shown.
    EXPECT_TRUE(preview.windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(salvar->isVisible());
    EXPECT_EQ(salvar->toolTip(), QStringLiteral("Salvar relatório"));
    EXPECT_EQ(child<QAction>(&preview, "fitPageAction")->toolTip(), QStringLiteral("Janela Inteira"));
    QAction *largura = child<QAction>(&preview, "fitWidthAction");
    EXPECT_EQ(largura->toolTip(), QStringLiteral("Largura da Página"));
    EXPECT_TRUE(largura->isChecked());   // shown in page width

    QStringList dicas;
    // The remaining tool tips are collected from all actions, so the check depends neither on
    // their order nor on their object names.
    for (QAction *a : preview.findChildren<QAction *>())
        dicas << a->toolTip();
    for (const char *d : {"Primeira Página", "Página Anterior", "Próxima página", "Ultima Página",
                          "Configurar Impressora", "Imprimir"})
        EXPECT_TRUE(dicas.contains(QString::fromUtf8(d))) << d;

    auto *fechar = child<QToolButton>(&preview, "ExitButton");
    EXPECT_EQ(fechar->text(), QStringLiteral("&Fechar"));
    EXPECT_EQ(fechar->toolTip(), QStringLiteral("Fechar tela de visualização"));
    EXPECT_EQ(fechar->width(), 60);

    // Passing the dialog directly must find the close button already there and not add a second
    // one.
    fgAjustaPreviewRelatorio(&preview);   // a second call adds nothing
    EXPECT_EQ(preview.findChildren<QToolButton *>(QStringLiteral("ExitButton")).size(), 1);

    preview.show();
    fechar->click();
    EXPECT_FALSE(preview.isVisible());
}

// --- portal characteristics -----------------------------------------------------------------

TEST_F(SmallDialogsTest, PortalCharacteristicsAreBuiltAtStartAndFreedAtTheEnd)
{
    fgIniciaServicosCompartilhados();
    ASSERT_EQ(gCaracsLugarCerto.size(), 23u);
    EXPECT_EQ(gCaracsLugarCerto.front().caption, QStringLiteral("Closets"));
    EXPECT_EQ(gCaracsLugarCerto.front().tag, QStringLiteral("im_closets"));
    EXPECT_EQ(gCaracsLugarCerto.front().kind, QStringLiteral("qtd"));
    EXPECT_EQ(gCaracsLugarCerto[1].kind, QStringLiteral("val"));
    EXPECT_EQ(gCaracsLugarCerto[3].caption, QStringLiteral("Área de serviço"));
    EXPECT_EQ(gCaracsLugarCerto.back().caption, QStringLiteral("Segurança na Rua"));
    EXPECT_EQ(gCaracsLugarCerto.back().tag, QStringLiteral("im_segurancarua"));
    // Of the 23 entries, 20 have the kind sn. That leaves three others, two of which are the qtd
    // and val entries checked above.
    int simNao = 0;
    for (const TCaracsLugarCerto &c : gCaracsLugarCerto)
        simNao += c.kind == u"sn";
    EXPECT_EQ(simNao, 20);
    fgFinalizaServicosCompartilhados();
    EXPECT_TRUE(gCaracsLugarCerto.empty());
    // Leaves a query pool in place again after the shared services were finalised, for whatever
    // follows in the same process.
    fgCriaPoolQueries();
}

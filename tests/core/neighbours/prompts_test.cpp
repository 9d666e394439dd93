// The opinion and note prompts: what OK takes, what it refuses, and how they give up.

#include "support/db_fixture.h"

#include "core/neighbours/prompts.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

// Drives the two prompt dialogs without a modal loop: each is shown, its buttons are clicked from
// code, and result() and visibility tell whether it closed. Messages and questions go to the
// recorder, which supplies the queued answers. The dialogs differ on empty text: the opinion
// refuses it, while the note lets the user confirm it.
class PromptsTest : public ZorvanTest
{
};

TEST_F(PromptsTest, TheOpinionWantsSomeTextAndBlanksAreText)
{
    TfrmSolicitacaoparecer dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Solicitação de Parecer"));
    EXPECT_EQ(dlg.findChild<QGroupBox *>(QStringLiteral("grbParecer"))->title(), QStringLiteral("Parecer"));
    ASSERT_NE(dlg.findChild<QLabel *>(QStringLiteral("stxDescOcorrencia")), nullptr);
    EXPECT_EQ(dlg.BitBtn1->text(), QStringLiteral("&OK"));
    EXPECT_EQ(dlg.bbrCancel->text(), QStringLiteral("&Cancelar"));
    dlg.show();

    dlg.BitBtn1->click();                                   // empty: refused, stays open
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Campo PARECER é obrigatório !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Information);

    dlg.memParecer->setPlainText(QStringLiteral("   "));   // blanks only: accepted
    dlg.BitBtn1->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Still the one message from the refused click, so the blanks were accepted silently.
    EXPECT_EQ(recorder->messages.size(), 1u);

    TfrmSolicitacaoparecer cancelado;
    cancelado.show();
    // Text is present, so the rejection comes from the button and not from an empty field.
    cancelado.memParecer->setPlainText(QStringLiteral("ok"));
    cancelado.bbrCancel->click();
    EXPECT_EQ(cancelado.result(), QDialog::Rejected);
}

TEST_F(PromptsTest, AnEmptyNoteIsConfirmedOrTypedAndItsLengthIsLimited)
{
    TfrmRequisitaObsChaves dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Observação de destino de chaves"));
    EXPECT_EQ(dlg.lblObservacao->text(), QStringLiteral("Observação:"));
    EXPECT_EQ(dlg.TamanhoMaximo(), 100);
    dlg.show();

    // Empty: the question (default No); No keeps it open, Yes closes with OK and no text.
    recorder->answers = {ui::Answer::No, ui::Answer::Yes};
    dlg.BitBtn1->click();
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->last().question);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Não foi digitado nenhuma observação .. deseja sair mesmo assim ?"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Question);
    dlg.BitBtn1->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.memObs->toPlainText(), QString());

    // The note holds 100 characters, or the limit the caller sets.
    TfrmRequisitaObsChaves limite;
    limite.show();
    limite.memObs->setFocus();
    // Typed key by key: of 120 characters the last 20 are dropped.
    QTest::keyClicks(limite.memObs, QString(120, u'x'));
    EXPECT_EQ(limite.memObs->toPlainText().size(), 100);
    limite.DefineTamanhoMaximo(255);
    // Text set from code is cut as well, from 300 to the new limit of 255, and keeps its
    // beginning.
    limite.memObs->setPlainText(QString(300, u'y'));
    EXPECT_EQ(limite.memObs->toPlainText(), QString(255, u'y'));
    limite.BitBtn1->click();                               // text: no question
    EXPECT_EQ(limite.result(), QDialog::Accepted);
    // Both messages are the questions asked for the empty note; this click added none.
    EXPECT_EQ(recorder->messages.size(), 2u);

    // Closed by its frame or with Esc: cancelled.
    TfrmRequisitaObsChaves fechado;
    fechado.show();
    fechado.memObs->setPlainText(QStringLiteral("chaves com o zelador"));
    // Typed text does not turn closing the frame into an acceptance, and no question is expected.
    fechado.close();
    EXPECT_EQ(fechado.result(), QDialog::Rejected);
    TfrmRequisitaObsChaves esc;
    esc.show();
    QTest::keyClick(&esc, Qt::Key_Escape);
    EXPECT_EQ(esc.result(), QDialog::Rejected);
    EXPECT_FALSE(esc.isVisible());
}

// The occurrences of a property: the record with its split texts, the record window's
// nature rules and validation, the list's buttons, cancelling and closing with an opinion,
// and the printed list.

#include "support/db_fixture.h"

#include "core/neighbours/prompts.h"
#include "core/services/parameters.h"
#include "core/services/session.h"
#include "platform/db/query.h"
#include "people/search/criteria_pages.h"
#include "people/search/people_search.h"
#include "platform/ui/mask_edit.h"
#include "properties/occurrences/occurrence_windows.h"
#include "properties/reports/occurrences_report.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Person 1 is a user without rights, 2 a director, 3 an employee with an e-mail; 4 a user
// holding only the right to view occurrences, 5 one holding only the right to address them. Property 20 has two occurrence types.
class OccurrenceWindowsDbTest : public FrozenClockDbTest
{
protected:
    // The session user is left as the director, person 2, so a test that needs another user
    // assigns gPesIsnUsuario itself. A right is a chain of rows: TAB_USF ties a TAB_USU user to a
    // TAB_FUN function. Person 4 reaches function 1 through user 14, and person 5 reaches function
    // 3 through user 15. Nobody is given function 2, and person 3 has no TAB_USU row at all.
    void SetUp() override
    {
        // The base fixture has to run first, because the inserts below need its database.
        FrozenClockDbTest::SetUp();
        execAll({"INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (1, 'OPERADORA ANA')",
                 "INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (2, 'DIRETORA BIA')",
                 "INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_DES_MAIL) VALUES (3, 'CAIO FUNCIONARIO', "
                 "'Caio@Exemplo.com.br')",
                 "INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (4, 'DORA LEITORA')",
                 "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP) VALUES (11, 1, 0, 0)",
                 "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP) VALUES (12, 2, 1, 0)",
                 "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP) VALUES (14, 4, 0, 0)",
                 "INSERT INTO TAB_FUN (FUN_ISN, FUN_NOM, FUN_OBS) VALUES (1, 'XPERMISSAOPARAVEROCORIMOVEIS', "
                 "'Ver ocorrências')",
                 "INSERT INTO TAB_FUN (FUN_ISN, FUN_NOM, FUN_OBS) VALUES (2, 'XPERMISSAOEDITAROCORIMOVEIS', "
                 "'Editar ocorrências')",
                 "INSERT INTO TAB_FUN (FUN_ISN, FUN_NOM, FUN_OBS) VALUES (3, 'XPERMISSAODIRECIONAROCORIMOVEL', "
                 "'Direcionar ocorrências')",
                 "INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (5, 'EDU AGENDADOR')",
                 "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP) VALUES (15, 5, 0, 0)",
                 "INSERT INTO TAB_USF (USF_ISN, USU_ISN, FUN_ISN) VALUES (1, 14, 1)",
                 "INSERT INTO TAB_USF (USF_ISN, USU_ISN, FUN_ISN) VALUES (2, 15, 3)",
                 "INSERT INTO TAB_TOI (TOI_ISN, TOI_DES) VALUES (1, 'MANUTENCAO')",
                 "INSERT INTO TAB_TOI (TOI_ISN, TOI_DES) VALUES (2, 'BARULHO')"});
        // The occurrences below hang on this property, which is why IMO_ISN 20 recurs in the
        // expected rows.
        rows().property(20);
        gPesIsnUsuario = 2;
    }
    // Both globals outlive the fixture, so a value left here would change the rights seen by
    // whichever test runs next.
    void TearDown() override
    {
        gPesIsnUsuario = 0;
        gPr5TipVerPesOim = false;
        FrozenClockDbTest::TearDown();
    }

    // Inserts an occurrence directly, past the record window and its rules, so a test can start
    // from a state the window would not produce. Only the first description column is filled, and
    // the opinion and closing date are left out. The type is fixed at 1, MANUTENCAO.
    void ocorrencia(int isn, int natureza, int situacao, int cadastrante, int responsavel, const QDateTime &data,
                    const char *descricao = "Vazamento na cozinha")
    {
        // A responsible person of 0 or less becomes NULL, not a zero key. The report test uses
        // this for an occurrence addressed to nobody.
        rows().row("TAB_OIM").set("OIM_ISN", isn).set("IMO_ISN", 20).set("OIM_DAT", data).set("PES_ISN", cadastrante)
            .set("PES_ISN_RESP", responsavel > 0 ? CellValue(responsavel) : CellValue(nullptr))
            .set("OIM_DES_001", descricao).set("OIM_STA", situacao).set("OIM_TIP", natureza).set("OIM_TIP_CNF", 0)
            .set("TOI_ISN", 1);
    }

    // Takes the position in the combo box, not the stored nature code: items 0, 1 and 2 are saved
    // as codes 0, 2 and 3.
    static void escolheNatureza(TfrmCadastroOcorrenciasImovel &janela, int item)
    {
        // setCurrentIndex alone does not emit activated, which Qt keeps for a choice made by the
        // user. The signal is therefore emitted by hand, so that the nature rules run as they
        // would after a click.
        janela.cbbNatureza->setCurrentIndex(item);
        emit janela.cbbNatureza->activated(item);
    }

    // A day and hour in November 2026, so em(4, 9) is shown as "04/11/2026 09:00".
    static QDateTime em(int dia, int hora) { return QDateTime(QDate(2026, 11, dia), QTime(hora, 0)); }
};

} // namespace

// Saves one long record through the window, checks how the texts were split in the table, then
// opens the row again in a second window to see them joined.
TEST_F(OccurrenceWindowsDbTest, ALongDescriptionIsStoredInTwoColumnsAndShownWholeAgain)
{
    // The text is 250 + 4 + 46 characters. A split at 255 leaves 250 a's, the four markup
    // characters and one z in the first column, and 45 z's in the second. The markup characters
    // show that the text is kept as typed and not read as rich text.
    const QString texto = QString(250, u'a') + QStringLiteral("<b>&") + QString(46, u'z');   // 300 characters
    TfrmCadastroOcorrenciasImovel janela;
    // Operacao 0 is an inclusion and 1 an alteration. The mode and the keys are set before show(),
    // as the checks right after it already expect the filled form.
    janela.Operacao = 0;
    janela.IsnImovel = 20;
    janela.show();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Cadastro de Ocorrência de Imóvel"));
    EXPECT_EQ(janela.stxOperacao->text(), QStringLiteral("INCLUSÃO"));
    EXPECT_EQ(janela.stxSituacao->text(), QStringLiteral("PENDENTE"));
    EXPECT_EQ(janela.medData->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    ASSERT_EQ(janela.cbbTipOcor->count(), 3);
    EXPECT_EQ(janela.cbbTipOcor->itemText(0), QStringLiteral("< Todos >"));
    EXPECT_EQ(janela.cbbTipOcor->itemText(1), QStringLiteral("BARULHO"));
    escolheNatureza(janela, 1);
    // Index 2 is MANUTENCAO, which is why TOI_ISN is expected to be 1 in the saved row.
    janela.cbbTipOcor->setCurrentIndex(2);
    janela.memDescricao->setPlainText(texto);
    // The opinion has two columns of 255, so 600 characters are cut to 510 even when the text is
    // set by code.
    janela.memParecer->setPlainText(QString(600, u'p'));
    EXPECT_EQ(janela.memParecer->toPlainText().size(), 510);   // both columns full, nothing more
    // One character more than a column holds, so exactly one "p" has to land in OIM_DES_PAR_002.
    janela.memParecer->setPlainText(QString(256, u'p'));
    // A director addresses an appointment to whom he likes: nobody is chosen for him.
    EXPECT_TRUE(janela.grbDestinatario->isEnabled());
    // A tag of 0 means that no person is chosen.
    EXPECT_EQ(janela.TagDestinatario(), 0);
    janela.bbtOk->click();
    EXPECT_EQ(recorder->last().text, QStringLiteral("Campo Destinatário/Responsável é obrigatório !!"));
    // Going back to a simple record fills in the user as responsible person, which removes the
    // cause of the refusal above.
    escolheNatureza(janela, 0);
    EXPECT_EQ(janela.edDestinatario->text(), QStringLiteral("DIRETORA BIA"));
    EXPECT_EQ(janela.stxSituacao->text(), QStringLiteral(" - "));
    // The refusal is still recorded, so without this the check for an empty recorder would fail
    // even after a good save.
    recorder->clear();
    janela.bbtOk->click();
    EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    EXPECT_EQ(janela.result(), QDialog::Accepted);

    // In column order: key 1, property 20, registered by 2, responsible 2, situation 0, nature 0,
    // unconfirmed, type 1, no closing date. The situation is stored as 0 although the form showed
    // " - ".
    EXPECT_EQ(rowsText(QStringLiteral("SELECT OIM_ISN, IMO_ISN, PES_ISN, PES_ISN_RESP, OIM_STA, OIM_TIP, OIM_TIP_CNF, "
                                      "TOI_ISN, OIM_DAT_CANC FROM TAB_OIM")),
              QStringLiteral("1,20,2,2,0,0,0,1,null"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT OIM_DES_001 FROM TAB_OIM")), texto.left(255));
    EXPECT_EQ(scalar(QStringLiteral("SELECT OIM_DES_002 FROM TAB_OIM")), texto.mid(255));
    EXPECT_EQ(scalar(QStringLiteral("SELECT OIM_DES_002 FROM TAB_OIM")).size(), 45);
    EXPECT_EQ(scalar(QStringLiteral("SELECT OIM_DES_PAR_002 FROM TAB_OIM")), QStringLiteral("p"));

    // Only the key of the occurrence and the mode are given here; the form has to fill itself from
    // the stored row.
    TfrmCadastroOcorrenciasImovel alteracao;
    alteracao.IsnOcorrencia = 1;
    alteracao.Operacao = 1;
    alteracao.show();
    EXPECT_EQ(alteracao.stxOperacao->text(), QStringLiteral("Alteração"));
    EXPECT_EQ(alteracao.memDescricao->toPlainText(), texto);
    EXPECT_EQ(alteracao.memParecer->toPlainText(), QString(256, u'p'));
    EXPECT_EQ(alteracao.cbbTipOcor->currentText(), QStringLiteral("MANUTENCAO"));
}

// Opening and saving a stored occurrence keeps its nature (a request has no item of its own)
// and its responsible person, whoever saves it; choosing a nature applies the rules again.
TEST_F(OccurrenceWindowsDbTest, AnOpenedOccurrenceKeepsItsNatureAndResponsiblePerson)
{
    // One row is the stored nature, the user who opens it, and the combo item expected on screen.
    struct Case { int natureza; int usuario; int itemMostrado; };
    // Item 0 stands for both nature 0 and nature 1, so the code cannot be worked out from the item
    // shown: the first case displays item 0 and must still be saved as 1. The responsible person
    // is 3 in all cases and never the user, so a rule wrongly applied on opening or saving would
    // show up.
    const Case casos[] = {{1, 1, 0}, {2, 1, 1}, {3, 1, 2}, {1, 2, 0}, {0, 1, 0}};
    int isn = 0;
    for (const Case &c : casos) {
        // The counter is both the key and the day of the month, so each case has its own row and
        // case 2 can be opened again after the loop.
        ++isn;
        gPesIsnUsuario = c.usuario;
        ocorrencia(isn, c.natureza, 0, 3, 3, em(isn, 10));
        TfrmCadastroOcorrenciasImovel janela;
        janela.IsnOcorrencia = isn;
        janela.Operacao = 1;
        janela.IsnImovel = 20;
        janela.show();
        EXPECT_EQ(janela.cbbNatureza->currentIndex(), c.itemMostrado) << isn;
        EXPECT_EQ(janela.edDestinatario->text(), QStringLiteral("CAIO FUNCIONARIO")) << isn;
        // Saved without touching the nature, so the rules of escolheNatureza's signal have not
        // run.
        janela.bbtOk->click();
        EXPECT_EQ(janela.result(), QDialog::Accepted) << isn;
        EXPECT_EQ(rowsText(QStringLiteral("SELECT OIM_TIP, PES_ISN_RESP, PES_ISN FROM TAB_OIM WHERE OIM_ISN = %1")
                               .arg(isn)),
                  QStringLiteral("%1,3,3").arg(c.natureza))
            << isn;
    }

    // A user without the right who chooses a nature becomes the responsible person.
    gPesIsnUsuario = 1;
    // Occurrence 2 is the appointment saved in the loop, still addressed to person 3.
    TfrmCadastroOcorrenciasImovel janela;
    janela.IsnOcorrencia = 2;
    janela.Operacao = 1;
    janela.show();
    // Without the right to address occurrences the box is locked, so the person can change only
    // through the nature rule.
    EXPECT_FALSE(janela.grbDestinatario->isEnabled());
    escolheNatureza(janela, 1);
    EXPECT_EQ(janela.edDestinatario->text(), QStringLiteral("OPERADORA ANA"));
    janela.bbtOk->click();
    // The nature stays 2, because item 1 is the appointment; only the responsible person moves
    // from 3 to 1.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT OIM_TIP, PES_ISN_RESP FROM TAB_OIM WHERE OIM_ISN = 2")),
              QStringLiteral("2,1"));
}

// Validation stops at the first fault, so each click yields one message. The test mends one field
// at a time and reads all five messages at the end.
TEST_F(OccurrenceWindowsDbTest, TheFiveValidationMessagesComeInOrder)
{
    TfrmCadastroOcorrenciasImovel janela;
    janela.Operacao = 0;
    janela.IsnImovel = 20;
    janela.show();
    // The date of a new occurrence starts as today, so it has to be emptied to reach its message.
    // The time is emptied as well, which shows that the date is checked first.
    janela.medData->setText(QString());
    janela.medHora->setText(QString());
    janela.bbtOk->click();
    janela.medData->setText(QStringLiteral("05/11/2026"));
    janela.bbtOk->click();
    janela.medHora->setText(QStringLiteral("14:30"));
    janela.bbtOk->click();   // no nature yet
    escolheNatureza(janela, 1);
    janela.bbtOk->click();   // a director's appointment without its person
    escolheNatureza(janela, 2);
    // Clears any person left in the box, so the one found after the next choice can only come from
    // the simple record's rule.
    janela.spbLimpaProprietarioClick();
    escolheNatureza(janela, 0);   // a simple record is the user's own
    janela.bbtOk->click();
    // An assertion and not an expectation, because the loop below indexes the five messages.
    ASSERT_EQ(recorder->messages.size(), 5u);
    const char *esperadas[] = {"Campo data é obrigatório !!", "Campo hora é obrigatório !!",
                               "Campo tipo é obrigatório !!", "Campo Destinatário/Responsável é obrigatório !!",
                               "Campo Descrição é obrigatório !!"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(recorder->messages[i].text, QString::fromUtf8(esperadas[i]));
        EXPECT_EQ(recorder->messages[i].caption, QStringLiteral("Atenção !!"));
        EXPECT_EQ(recorder->messages[i].icon, ui::Icon::Error);
    }
    // None of the refused clicks may have written a row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_OIM")), QStringLiteral("0"));

    // An impossible date or time is refused too, and "&Gravar" starts a new occurrence.
    recorder->clear();
    // The description was the last missing field. With it filled, the only fault left is the
    // impossible date, and later the impossible time.
    janela.memDescricao->setPlainText(QStringLiteral("Portão quebrado"));
    janela.medData->setText(QStringLiteral("31/02/2026"));
    janela.bbtGravar->click();
    EXPECT_EQ(recorder->last().text, QStringLiteral("Data inválida"));
    janela.medData->setText(QStringLiteral("05/11/2026"));
    janela.medHora->setText(QStringLiteral("25:10"));
    janela.bbtGravar->click();
    EXPECT_EQ(recorder->last().text, QStringLiteral("Hora inválida"));
    janela.medHora->setText(QStringLiteral("14:30"));
    recorder->clear();
    // Unlike the OK button, this one saves and leaves an emptied form ready for the next
    // inclusion.
    janela.bbtGravar->click();
    EXPECT_TRUE(recorder->empty());
    EXPECT_EQ(janela.stxOperacao->text(), QStringLiteral("INCLUSÃO"));
    EXPECT_TRUE(janela.memDescricao->toPlainText().isEmpty());
    // A single row with key 1 shows that the two attempts with a bad date and time stored nothing.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT OIM_ISN, OIM_DES_001, PES_ISN_RESP FROM TAB_OIM")),
              QStringLiteral("1,Portão quebrado,2"));
    // The first 16 characters are the date, hours and minutes; the seconds are dropped.
    EXPECT_EQ(scalar(QStringLiteral("SELECT OIM_DAT FROM TAB_OIM")).left(16), QStringLiteral("05/11/2026 14:30"));
}

// Checks the list in three steps: its columns and order, the buttons for several pairs of row and
// user, and an appointment addressed to the user herself.
TEST_F(OccurrenceWindowsDbTest, TheListShowsNewestFirstWithItsColumnsAndTheButtonsFollowTheSelection)
{
    // The days run 3, 5, 4, so insertion order and date order differ. Newest first gives
    // occurrence 2 in row 0, occurrence 3 in row 1 and occurrence 1 in row 2.
    ocorrencia(1, 2, 0, 2, 3, em(3, 9));
    ocorrencia(2, 0, 0, 2, 2, em(5, 9), "Registro do dia");
    ocorrencia(3, 2, 2, 2, 3, em(4, 9));
    // The opinion is not one of the helper's fields, so it is added before the window loads the
    // list.
    exec(QStringLiteral("UPDATE TAB_OIM SET OIM_DES_PAR_001 = 'Resolvido' WHERE OIM_ISN = 3"));
    TfrmControleOcorrenciasImovel janela;
    janela.IsnImovel = 20;
    janela.stxImovel->setText(QStringLiteral("APTO - R. DAS FLORES, 10"));
    janela.show();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Controle de Ocorrências por Imóvel"));
    auto *lista = janela.lsvOcorrencias;
    const QStringList cabecalho{QStringLiteral("Data e hora"), QStringLiteral("Descrição"), QStringLiteral("Situação"),
                                QStringLiteral("Natureza"), QStringLiteral("Tipo"),
                                QStringLiteral("Destinatário / Reponsável"), QStringLiteral("Parecer"),
                                QStringLiteral("Cadastrado por")};
    for (int i = 0; i < cabecalho.size(); ++i)
        EXPECT_EQ(lista->headerItem()->text(i), cabecalho[i]);
    ASSERT_EQ(lista->topLevelItemCount(), 3);
    // The occurrence with key 3, which its date puts in the middle row.
    const QTreeWidgetItem *terceira = lista->topLevelItem(1);
    const QStringList esperado{QStringLiteral("04/11/2026 09:00"), QStringLiteral("Vazamento na cozinha"),
                               QStringLiteral("ENCERRADA"), QStringLiteral("COMPROMISSO"), QStringLiteral("MANUTENCAO"),
                               QStringLiteral("CAIO FUNCIONARIO"), QStringLiteral("Resolvido"),
                               QStringLiteral("DIRETORA BIA")};
    for (int i = 0; i < esperado.size(); ++i)
        EXPECT_EQ(terceira->text(i), esperado[i]) << i;
    EXPECT_EQ(lista->topLevelItem(0)->text(3), QStringLiteral("REG. SIMPLES"));
    EXPECT_EQ(lista->topLevelItem(2)->text(2), QStringLiteral("PENDENTE"));
    EXPECT_FALSE(lista->topLevelItem(0)->icon(0).isNull());

    struct Estado { bool alterar, excluir, cancelar, encerrar, email; };
    // Reads the buttons anew at each call, so it gives the state after the latest selection.
    const auto estado = [&janela] {
        return Estado{janela.spbAlterar->isEnabled(), janela.spbExcluir->isEnabled(), janela.spbCancelar->isEnabled(),
                      janela.spbEncerrar->isEnabled(), janela.spbEmail->isEnabled()};
    };
    EXPECT_TRUE(janela.spbNovo->isEnabled());
    EXPECT_TRUE(janela.spbImprimir->isEnabled());
    // With no row selected there is nothing to edit, while the new and print buttons do not depend
    // on a selection.
    EXPECT_FALSE(estado().alterar);
    struct Case { int linha; int usuario; Estado esperado; };
    // Cancelling and closing need a pending appointment, whoever the user is. Sending e-mail also
    // needs the right to address occurrences, held here by the director and person 5. The closed
    // row 1 is also an appointment, so it is its situation that blocks it.
    const Case casos[] = {
        {0, 2, {true, true, false, false, false}},   // a pending simple record
        {1, 2, {true, true, false, false, false}},   // closed
        {2, 2, {true, true, true, true, true}},      // a pending appointment of someone else
        {2, 1, {true, true, true, true, false}},     // ... seen by a user without the right
        {2, 5, {true, true, true, true, true}},      // ... seen by a holder of the right
        {2, 3, {true, true, true, true, false}},     // ... seen by its own responsible person
    };
    for (const Case &c : casos) {
        gPesIsnUsuario = c.usuario;
        // Row 2 comes up four times running, and selecting an item already selected signals no
        // change. Clearing first makes the buttons be worked out again for the new user, who must
        // be set before the selection.
        lista->clearSelection();
        lista->topLevelItem(c.linha)->setSelected(true);
        const Estado e = estado();
        EXPECT_EQ(e.alterar, c.esperado.alterar) << c.linha << "/" << c.usuario;
        EXPECT_EQ(e.excluir, c.esperado.excluir) << c.linha << "/" << c.usuario;
        EXPECT_EQ(e.cancelar, c.esperado.cancelar) << c.linha << "/" << c.usuario;
        EXPECT_EQ(e.encerrar, c.esperado.encerrar) << c.linha << "/" << c.usuario;
        EXPECT_EQ(e.email, c.esperado.email) << c.linha << "/" << c.usuario;
    }
    EXPECT_EQ(janela.spbCancelar->toolTip(), QStringLiteral("Cancelar registro de ocorrência selecionado"));
    EXPECT_EQ(janela.spbEmail->toolTip(), QStringLiteral("Enviar email da ocorrência para o responsável"));

    // An appointment addressed to the director herself: nothing to send.
    ocorrencia(4, 2, 0, 1, 2, em(6, 9));
    // The loop above ended with person 3 as the user.
    gPesIsnUsuario = 2;
    janela.CarregaOcorrencias();
    lista->topLevelItem(0)->setSelected(true);
    EXPECT_EQ(janela.Selecionada()->Isn, 4);
    EXPECT_TRUE(janela.spbCancelar->isEnabled());
    EXPECT_FALSE(janela.spbEmail->isEnabled());
}

// Walks the three ways out of cancelling or closing: giving up at the opinion, answering No to the
// question, and going through with it.
TEST_F(OccurrenceWindowsDbTest, CancellingAsksForAnOpinionAndGivingUpLeavesItPending)
{
    ocorrencia(1, 2, 0, 2, 3, em(3, 9));
    TfrmControleOcorrenciasImovel janela;
    janela.IsnImovel = 20;
    janela.show();
    janela.lsvOcorrencias->topLevelItem(0)->setSelected(true);

    // The click below blocks in a modal dialog, so the code that answers it must be queued
    // beforehand. The timer fires inside the dialog's own event loop, when that dialog is the
    // active modal widget.
    QTimer::singleShot(0, [] {
        auto *dlg = qobject_cast<TfrmSolicitacaoparecer *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(dlg->memParecer->toPlainText().isEmpty());
        dlg->bbrCancel->click();
    });
    // No answer is queued, and the recorder then lets the question pass as agreed, so the flow
    // goes on to the opinion.
    janela.spbCancelarClick();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Deseja cancelar a ocorrência selecionada?"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção!!"));
    // The question was accepted but the opinion was not given, so neither the situation, the
    // closing date nor the event log may change.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT OIM_STA, OIM_DAT_CANC FROM TAB_OIM")), QStringLiteral("0,null"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_EVE")), QStringLiteral("0"));

    // Answering No asks for nothing more.
    recorder->answers.push_back(ui::Answer::No);
    janela.lsvOcorrencias->topLevelItem(0)->setSelected(true);
    janela.spbEncerrarClick();   // a prompt would hang here
    EXPECT_EQ(scalar(QStringLiteral("SELECT OIM_STA FROM TAB_OIM")), QStringLiteral("0"));

    struct Case { bool cancela; int situacao; int evento; const char *historico; };
    // Cancelling gives situation 1 and event 1010, closing gives situation 2 and event 1011. The
    // history text carries the property code padded to six digits, so 20 becomes 000020.
    const Case casos[] = {
        {true, 1, 1010, "Cancelamento de ocorrência do imóvel de código 000020"},
        {false, 2, 1011, "Encerramento de ocorrência do imóvel de código 000020"},
    };
    for (const Case &c : casos) {
        // Each case must start from a pending occurrence and an empty event table, as the checks
        // below expect one row in each.
        exec(QStringLiteral("UPDATE TAB_OIM SET OIM_STA = 0, OIM_DAT_CANC = NULL"));
        exec(QStringLiteral("DELETE FROM TAB_EVE"));
        // The rows were changed behind the window's back, so the list is loaded again before the
        // selection is made.
        janela.CarregaOcorrencias();
        janela.lsvOcorrencias->topLevelItem(0)->setSelected(true);
        QTimer::singleShot(0, [] {
            auto *dlg = qobject_cast<TfrmSolicitacaoparecer *>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            dlg->memParecer->setPlainText(QStringLiteral("Conserto feito pelo síndico"));
            dlg->BitBtn1->click();
        });
        c.cancela ? janela.spbCancelarClick() : janela.spbEncerrarClick();
        EXPECT_EQ(rowsText(QStringLiteral("SELECT OIM_STA, OIM_DES_PAR_001 FROM TAB_OIM")),
                  QStringLiteral("%1,Conserto feito pelo síndico").arg(c.situacao));
        // OIM_DAT_CANC is filled by closing as well as by cancelling. The first ten characters are
        // the date without its time.
        EXPECT_EQ(scalar(QStringLiteral("SELECT OIM_DAT_CANC FROM TAB_OIM")).left(10),
                  QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        // The event names the user, person 2, as operator and the property of the occurrence.
        EXPECT_EQ(rowsText(QStringLiteral("SELECT TVE_ISN, EVE_DES_HIS, PES_ISN_OPE, IMO_ISN FROM TAB_EVE")),
                  QStringLiteral("%1,%2,2,20").arg(c.evento).arg(QString::fromUtf8(c.historico)));
        // Column 6 is the opinion. The list is not reloaded by the test here, so the click itself
        // has to refresh it.
        EXPECT_EQ(janela.lsvOcorrencias->topLevelItem(0)->text(6), QStringLiteral("Conserto feito pelo síndico"));
    }

    // An edit of the closed occurrence keeps its closing date.
    TfrmCadastroOcorrenciasImovel edicao;
    // The last case left the occurrence closed, with situation 2 and a closing date.
    edicao.IsnOcorrencia = 1;
    edicao.Operacao = 1;
    edicao.show();
    edicao.bbtOk->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT OIM_DAT_CANC FROM TAB_OIM")).left(10),
              QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

// The same selected occurrence is opened by users with different rights and then deleted by the
// director, first refused and then confirmed.
TEST_F(OccurrenceWindowsDbTest, EditingFollowsTheRightsAndDeletingAsksFirst)
{
    ocorrencia(1, 2, 0, 2, 3, em(3, 9));
    TfrmControleOcorrenciasImovel janela;
    janela.IsnImovel = 20;
    janela.show();
    janela.lsvOcorrencias->topLevelItem(0)->setSelected(true);

    // The user changes after the row was selected, so the rights must be read at the click. No
    // timer is queued, because only a message and no window is expected.
    gPesIsnUsuario = 1;   // neither right
    janela.spbAlterarClick();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text,
              QStringLiteral("Você não tem permissão para editar nem para visualizar ocorrências de imóveis !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);

    gPesIsnUsuario = 4;   // may only view
    // The view right still opens the record window, but with its panel and save button disabled.
    // The OK button stays usable to leave it.
    QTimer::singleShot(0, [] {
        auto *dlg = qobject_cast<TfrmCadastroOcorrenciasImovel *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->stxOperacao->text(), QStringLiteral("Visualização"));
        EXPECT_FALSE(dlg->pnlCliente->isEnabled());
        EXPECT_FALSE(dlg->bbtGravar->isEnabled());
        dlg->bbtOk->click();
    });
    janela.spbAlterarClick();
    // Leaving the view must not apply any nature rule: the person stays 3 and the nature 2.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT PES_ISN_RESP, OIM_TIP FROM TAB_OIM")), QStringLiteral("3,2"));

    gPesIsnUsuario = 2;
    recorder->clear();
    // This No serves the first deletion only. The second finds no queued answer and passes as
    // agreed.
    recorder->answers.push_back(ui::Answer::No);
    janela.lsvOcorrencias->topLevelItem(0)->setSelected(true);
    janela.spbExcluirClick();
    EXPECT_EQ(recorder->last().text, QStringLiteral("Deseja excluir a ocorrência selecionada?"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_OIM")), QStringLiteral("1"));
    janela.lsvOcorrencias->topLevelItem(0)->setSelected(true);
    janela.spbExcluirClick();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_OIM")), QStringLiteral("0"));
    EXPECT_EQ(janela.lsvOcorrencias->topLevelItemCount(), 0);
    // With the last occurrence gone there is nothing to print.
    EXPECT_FALSE(janela.spbImprimir->isEnabled());
}

// With the parameter on, an occurrence registered by someone else leaves a user without the
// right only the opinion.
TEST_F(OccurrenceWindowsDbTest, ARestrictedUserMayOnlyGiveAnOpinionOnSomeoneElsesOccurrence)
{
    // TearDown turns the parameter off again.
    gPr5TipVerPesOim = true;
    ocorrencia(1, 2, 0, 2, 3, em(3, 9));
    struct Case { int usuario; bool restrito; };
    // Person 2 registered the occurrence and is also a director, so the boxes stay open; person 1
    // is neither.
    for (const Case c : {Case{1, true}, Case{2, false}}) {
        gPesIsnUsuario = c.usuario;
        TfrmCadastroOcorrenciasImovel janela;
        janela.IsnOcorrencia = 1;
        janela.Operacao = 1;
        janela.show();
        // These six boxes follow the restriction together, while the opinion box, checked after
        // the loop, stays open in both cases.
        for (QGroupBox *g : {janela.grbDescricao, janela.grbTipOcor, janela.grbNatureza, janela.grbHora, janela.grbData,
                             janela.grbDestinatario})
            EXPECT_EQ(g->isEnabled(), !c.restrito) << g->objectName().toStdString() << " " << c.usuario;
        EXPECT_TRUE(janela.grbParecer->isEnabled());
    }
}

// The report is built from the list of an open window, so the rows are prepared first, then the
// list is loaded, and last the pages are made.
TEST_F(OccurrenceWindowsDbTest, TheReportListsEveryOccurrenceWithTheWholeDescriptionAndTheTotal)
{
    // 276 characters, of which 255 go to the first column and 21 to the second.
    const QString longa = QString(200, u'x') + QStringLiteral(" fim da descrição longa que passa de duzentos e cinquenta e "
                                                              "cinco caracteres");
    ocorrencia(1, 2, 0, 2, 3, em(3, 9));
    // Responsible person 0 is stored as NULL, so the report also has to cope with an occurrence
    // addressed to nobody.
    ocorrencia(2, 3, 3, 2, 0, em(4, 15), "Taxa conferida");
    Query q;
    // The helper fills only the first description column, so both halves are written here, cut at
    // 255 as the record window does.
    q.sql(QStringLiteral("UPDATE TAB_OIM SET OIM_DES_001 = :p1, OIM_DES_002 = :p2 WHERE OIM_ISN = 1"));
    q.param(QStringLiteral("p1")) = longa.left(255);
    q.param(QStringLiteral("p2")) = longa.mid(255);
    q.execSql();
    TfrmControleOcorrenciasImovel janela;
    janela.IsnImovel = 20;
    janela.stxImovel->setText(QStringLiteral("APTO - R. DAS FLORES, 10"));
    janela.show();

    TfrmRelOcorrenciasImovel relatorio;
    // The report holds a pointer to the window's own list, so the window must stay alive until the
    // pages are made.
    relatorio.Lista = janela.lsvOcorrencias;
    relatorio.Imovel = janela.stxImovel->text();
    const report::PageModel paginas = relatorio.Paginas();
    // Guards the access to the first page below.
    ASSERT_EQ(paginas.pages.size(), 1);
    // The page is wider than it is high.
    EXPECT_GT(paginas.pageSize.width(), paginas.pageSize.height());
    const report::Page &p = paginas.pages[0];
    // The total is padded to six digits, so two occurrences are printed as 000002.
    for (const char *t : {"Relatório de Ocorrências de Imóvel", "IMÓVEL:", "APTO - R. DAS FLORES, 10", "Data e Hora",
                          "Situação", "Destinatário/Responsável", "Tipo", "Descrição", "Parecer",
                          "Total de ocorrências:", "000002", "04/11/2026 15:00", "REGISTRADA", "VERIF. CONDOMINIO",
                          "Taxa conferida", "03/11/2026 09:00", "COMPROMISSO", "CAIO FUNCIONARIO"})
        EXPECT_NE(p.find(QString::fromUtf8(t)), nullptr) << t;
    // The search uses the whole text, so it succeeds only if the two columns were joined again in
    // one item.
    const report::PageItem *memo = p.find(longa);
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->wordWrap);
    // Wrapping alone would not show the text whole; the box must also be tall enough for its extra
    // lines.
    EXPECT_GT(memo->rect.height(), 5.0);
    // The print time and page number vary, so only the start of each text is compared.
    bool impresso = false, pagina = false;
    for (const QString &t : p.texts()) {
        impresso = impresso || t.startsWith(QStringLiteral("Impresso em  "));
        pagina = pagina || t.startsWith(QStringLiteral("Página "));
    }
    EXPECT_TRUE(impresso);
    EXPECT_TRUE(pagina);
}

// The responsible person is chosen in the people search as a picker that lists employees
// only; giving it up leaves the box as it was, and the clear button empties it.
TEST_F(OccurrenceWindowsDbTest, TheResponsiblePersonIsPickedAmongEmployees)
{
    ocorrencia(1, 2, 0, 2, 3, em(3, 9));
    TfrmCadastroOcorrenciasImovel janela;
    janela.IsnOcorrencia = 1;
    janela.Operacao = 1;
    janela.show();
    ASSERT_TRUE(janela.grbDestinatario->isEnabled());
    // Set inside the timer's code, this proves that the search really opened; otherwise the checks
    // on the unchanged person would pass without it.
    bool aberto = false;
    QTimer::singleShot(0, [&aberto] {
        auto *picker = qobject_cast<TFR_LOCPES *>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        aberto = true;
        TCriteriosPessoas *c = picker->Criterios;
        // Of the seven kinds of person only the employee box may be ticked.
        for (QCheckBox *ckb : {c->ckbInquilino, c->ckbProprietario, c->ckbFiador, c->ckbVistoriador, c->ckbAdvogado,
                               c->ckbCobrador, c->ckbFuncionario})
            EXPECT_EQ(ckb->isChecked(), ckb == c->ckbFuncionario) << ckb->objectName().toStdString();
        // Ends the picker as a cancelled search, which lets the blocked click below return.
        picker->SetModalResult(mrCancel);
    });
    janela.sbtPesquisaProprietarios->click();
    EXPECT_TRUE(aberto);
    // The key and the name shown are separate values, so both are checked after giving up and
    // again after clearing.
    EXPECT_EQ(janela.TagDestinatario(), 3);
    EXPECT_EQ(janela.edDestinatario->text(), QStringLiteral("CAIO FUNCIONARIO"));
    janela.spbLimpaProprietario->click();
    EXPECT_EQ(janela.TagDestinatario(), 0);
    EXPECT_TRUE(janela.edDestinatario->text().isEmpty());
}

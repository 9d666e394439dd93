// Receipt messages and commercial activities: their searches as pickers, the message editor,
// deletes the database refuses, and the activity report.

#include "support/builders.h"
#include "support/lookup_db_test.h"

#include "contracts/wizarddialogs/activities_report.h"
#include "contracts/wizarddialogs/activity_search.h"
#include "contracts/wizarddialogs/receipt_messages.h"
#include "core/services/session.h"
#include "people/record/commercial_activities.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

// Fixture with two messages and a small tree of activities. COMÉRCIO, SERVIÇOS and CONSTRUÇÃO have
// no parent and are main activities; PADARIA and CONFEITARIA hang under COMÉRCIO. The expected
// lists, row numbers and counts in the tests rest on these rows.
class MessagesActivitiesDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        execAll({"INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR) VALUES (1, 9, 1)",
                 "INSERT INTO TAB_MSG (MSG_ISN, MSG_DES) VALUES (1, 'PAGUE EM DIA')",
                 "INSERT INTO TAB_MSG (MSG_ISN, MSG_DES) VALUES (2, 'MULTA DE 10%')",
                 "INSERT INTO TAB_ATC (ATC_ISN, ATC_NOM, ATC_ISN_SUP) VALUES (1, 'COMÉRCIO', NULL)",
                 "INSERT INTO TAB_ATC (ATC_ISN, ATC_NOM, ATC_ISN_SUP) VALUES (2, 'PADARIA', 1)",
                 "INSERT INTO TAB_ATC (ATC_ISN, ATC_NOM, ATC_ISN_SUP) VALUES (3, 'CONFEITARIA', 1)",
                 "INSERT INTO TAB_ATC (ATC_ISN, ATC_NOM, ATC_ISN_SUP) VALUES (4, 'SERVIÇOS', NULL)",
                 "INSERT INTO TAB_ATC (ATC_ISN, ATC_NOM, ATC_ISN_SUP) VALUES (5, 'CONSTRUÇÃO', NULL)"});
        // Matches PES_ISN in the user row above, which makes the current operator a director.
        gPesIsnUsuario = 9;
    }

    // Reads one column of the list from top to bottom. It moves the cursor and leaves it on the
    // last row, so a test must call moveTo again before it sends, edits or deletes a given row.
    QStringList nomesListados(TFR_LOC &janela, const QString &campo)
    {
        QStringList nomes;
        for (int i = 0; i < janela.QR_LOC.recordCount(); ++i) {
            janela.QR_LOC.moveTo(i);
            nomes << janela.QR_LOC.text(campo);
        }
        return nomes;
    }
};

TEST_F(MessagesActivitiesDbTest, TheSameMessageSentTwiceIsToldAndKeptOnce)
{
    TFrmConsultaMensagensRecibos busca;
    busca.PN_BOT->show();
    busca.show();
    busca.FormActivate();
    ASSERT_TRUE(busca.QR_LOC.active());
    EXPECT_EQ(busca.windowTitle(), QStringLiteral("Consulta de Mensagens "));
    EXPECT_EQ(nomesListados(busca, QStringLiteral("MSG_DES")), QStringList({"MULTA DE 10%", "PAGUE EM DIA"}));
    EXPECT_TRUE(busca.BT_ENV->isEnabled());
    EXPECT_TRUE(busca.mniExcluir->isEnabled());

    // The list is ordered by text, not by key: row 1 is PAGUE EM DIA, message 1, and row 0 is
    // MULTA DE 10%, message 2.
    busca.QR_LOC.moveTo(1);
    busca.BT_ENV->click();
    EXPECT_TRUE(recorder->empty());
    // The window stays open after sending, so the same row can be sent again; the second time
    // gives the notice and adds nothing.
    busca.BT_ENV->click();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Mensagem já enviada !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    busca.QR_LOC.moveTo(0);
    busca.BT_ENV->click();
    // Three clicks leave two entries, in the order sent and not in the order of the list.
    ASSERT_EQ(gMensagensEnviadas.size(), 2u);
    EXPECT_EQ(gMensagensEnviadas[0].IsnMensagem, 1);
    EXPECT_EQ(gMensagensEnviadas[0].Descricao, QStringLiteral("PAGUE EM DIA"));
    EXPECT_EQ(gMensagensEnviadas[1].IsnMensagem, 2);
}

// The lists of sent items are globals that the search windows fill. The inner blocks make each
// window's destructor run before the check, which shows that closing a search also empties its
// list, so a caller must take the items while the window still exists.
TEST_F(MessagesActivitiesDbTest, TheSearchIsEmptiedWhenFreed)
{
    {
        TFrmConsultaMensagensRecibos busca;
        busca.FormActivate();
        busca.BT_ENVClick();
        EXPECT_EQ(gMensagensEnviadas.size(), 1u);
    }
    EXPECT_TRUE(gMensagensEnviadas.empty());
    {
        TFR_LOCATC busca;
        // Here the update button loads the list, where the message search loads on activation; a
        // row must be current before it can be sent.
        busca.BT_ATUClick();
        busca.BT_ENVClick();
        EXPECT_EQ(gAtividadesEnviadas.size(), 1u);
    }
    EXPECT_TRUE(gAtividadesEnviadas.empty());
}

TEST_F(MessagesActivitiesDbTest, TheEditorInsertsChangesAndRecordsSeveral)
{
    TFrmCadastrodeMensagensrecibos novo;
    novo.Modo = 0;
    novo.EdMensagem->setText(QStringLiteral("NOVA MENSAGEM"));
    // btGravar stores the message and empties the field for the next one, while btOk stores the
    // last. One window thus adds two rows, whose keys 3 and 4 follow the two already there.
    ASSERT_TRUE(novo.btGravarClick());
    EXPECT_TRUE(novo.EdMensagem->text().isEmpty());
    novo.EdMensagem->setText(QStringLiteral("OUTRA"));
    ASSERT_TRUE(novo.btOkClick());
    EXPECT_EQ(rowsText(QStringLiteral("SELECT MSG_ISN, MSG_DES FROM TAB_MSG WHERE MSG_ISN > 2 ORDER BY MSG_ISN")),
              QStringLiteral("3,NOVA MENSAGEM;4,OUTRA"));

    // An empty text is refused and stores nothing.
    TFrmCadastrodeMensagensrecibos vazio;
    // Spaces alone count as an empty text, so the check cannot rest on the length of what was
    // typed.
    vazio.EdMensagem->setText(QStringLiteral("   "));
    EXPECT_FALSE(vazio.btOkClick());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Informe o texto da mensagem !!"));
    // Two messages from the fixture and two from the first editor; the refused one adds none.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_MSG")), QStringLiteral("4"));

    TFrmCadastrodeMensagensrecibos edicao;
    // Mode 1 changes the row named by IsnMensagem instead of adding one. Mode, key and text are
    // set before show, after which the field holds the text.
    edicao.Modo = 1;
    edicao.IsnMensagem = 1;
    edicao.Mensagem = QStringLiteral("PAGUE EM DIA");
    edicao.show();
    EXPECT_EQ(edicao.EdMensagem->text(), QStringLiteral("PAGUE EM DIA"));
    EXPECT_EQ(edicao.EdMensagem->maxLength(), 60);
    edicao.EdMensagem->setText(QStringLiteral("PAGUE ATÉ O VENCIMENTO"));
    ASSERT_TRUE(edicao.btOkClick());
    EXPECT_FALSE(edicao.isVisible());
    EXPECT_EQ(scalar(QStringLiteral("SELECT MSG_DES FROM TAB_MSG WHERE MSG_ISN = 1")),
              QStringLiteral("PAGUE ATÉ O VENCIMENTO"));
}

TEST_F(MessagesActivitiesDbTest, AMessageTheContractsPrintIsNotDeleted)
{
    // Links message 1 to a contract, which is what makes the database refuse to delete it.
    execAll({"INSERT INTO TAB_MSC (MSC_ISN, CON_ISN, MSG_ISN, MSC_NUM_SEQ) VALUES (1, 7, 1, 1)"});
    TFrmConsultaMensagensRecibos busca;
    busca.FormActivate();
    busca.QR_LOC.moveTo(1);   // PAGUE EM DIA
    // Answers are queued before the click, because the question is asked and answered inside
    // BT_EXCClick.
    recorder->answers = {ui::Answer::Yes};
    busca.BT_EXCClick();
    // The first message is the question and the second the database error. Both the list and the
    // table must still hold two messages afterwards.
    ASSERT_EQ(recorder->messages.size(), 2u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Deseja excluir a mensagem selecionada ?"));
    EXPECT_EQ(recorder->messages[0].caption, QStringLiteral("Excluir"));
    EXPECT_EQ(recorder->messages[1].icon, ui::Icon::Error);
    EXPECT_EQ(busca.QR_LOC.recordCount(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_MSG")), QStringLiteral("2"));

    // Answered No: nothing; answered Yes on a free message: gone from table and list.
    recorder->clear();
    busca.QR_LOC.moveTo(0);   // MULTA DE 10%
    // No answer is queued this time, and the recorder then counts as No, so the row stays.
    busca.BT_EXCClick();
    EXPECT_EQ(busca.QR_LOC.recordCount(), 2);
    recorder->answers = {ui::Answer::Yes};
    busca.BT_EXCClick();
    EXPECT_EQ(nomesListados(busca, QStringLiteral("MSG_DES")), QStringList({"PAGUE EM DIA"}));
}

// An activity typed (upper-cased as typed) is found whatever the accents typed or stored.
TEST_F(MessagesActivitiesDbTest, AnActivityIsFoundWhateverTheCaseAndAccentsTyped)
{
    TFR_LOCATC busca;
    busca.show();
    // The accent may be missing in what is typed, as in servico, or only in part of it, as in
    // construçao. The last case shows that the underscore is an ordinary character and not a
    // wildcard; otherwise co_ would find COMÉRCIO.
    const struct { const char *digitado; QStringList achadas; } casos[] = {
        {"comércio", {QStringLiteral("COMÉRCIO")}},
        {"COMERCIO", {QStringLiteral("COMÉRCIO")}},
        {"servico", {QStringLiteral("SERVIÇOS")}},
        {"construçao", {QStringLiteral("CONSTRUÇÃO")}},
        {"co_", {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        busca.ED_NOM->clear();
        busca.ED_NOM->setFocus();
        // Sends real key presses instead of setText, so the field's own handling of typed letters
        // takes part. The key code comes from the upper-case letter, since Qt's codes for letters
        // follow the capitals, while the event's text keeps the case typed.
        for (QChar ch : QString::fromUtf8(c.digitado))
            QTest::sendKeyEvent(QTest::Click, busca.ED_NOM, Qt::Key(ch.toUpper().unicode()), QString(ch), Qt::NoModifier);
        busca.BT_ATU->click();
        EXPECT_EQ(nomesListados(busca, QStringLiteral("ATC_NOM")), c.achadas);
    }
}

// Unlike the message search, this one accepts the same activity twice: both entries are kept and
// no notice is given.
TEST_F(MessagesActivitiesDbTest, TheActivitySearchListsMainActivitiesOnlyAndSendsOneTwice)
{
    TFR_LOCATC busca;
    busca.ModoSelecao = true;
    busca.BT_ATUClick();
    EXPECT_EQ(nomesListados(busca, QStringLiteral("ATC_NOM")),
              QStringList({QStringLiteral("COMÉRCIO"), QStringLiteral("CONSTRUÇÃO"), QStringLiteral("SERVIÇOS")}));
    EXPECT_TRUE(busca.BT_IMP->isEnabled());
    // The window is never shown, so isVisible would be false; isVisibleTo asks whether the panel
    // would appear if the window did.
    EXPECT_TRUE(busca.PN_BOT->isVisibleTo(&busca));
    EXPECT_TRUE(busca.BT_ENV->isEnabled());

    // CONFEITARIA also begins with CO but is missing from the result, because it has a parent
    // activity.
    busca.ED_NOM->setText(QStringLiteral("CO"));
    busca.BT_ATUClick();
    EXPECT_EQ(nomesListados(busca, QStringLiteral("ATC_NOM")),
              QStringList({QStringLiteral("COMÉRCIO"), QStringLiteral("CONSTRUÇÃO")}));
    // Secondary activities never show, even by their name.
    busca.ED_NOM->setText(QStringLiteral("PADARIA"));
    busca.BT_ATUClick();
    EXPECT_EQ(busca.QR_LOC.recordCount(), 0);

    busca.ED_NOM->clear();
    busca.BT_ATUClick();
    // The cleared field brings back the full list, ordered by name, where row 2 is SERVIÇOS with
    // key 4.
    busca.QR_LOC.moveTo(2);
    busca.BT_ENV->click();
    busca.BT_ENV->click();
    ASSERT_EQ(gAtividadesEnviadas.size(), 2u);
    EXPECT_EQ(gAtividadesEnviadas[1].IsnAtividade, 4);
    EXPECT_EQ(gAtividadesEnviadas[1].Nome, QStringLiteral("SERVIÇOS"));
    EXPECT_TRUE(recorder->empty());
}

TEST_F(MessagesActivitiesDbTest, ADeleteTheDatabaseRefusesShowsTheErrorAndKeepsTheList)
{
    // Person 20 uses activity 4, SERVIÇOS, so that row cannot be deleted while the person refers
    // to it.
    rows().person(20).name(QStringLiteral("LOJA")).set(QStringLiteral("ATC_ISN"), 4);
    TFR_LOCATC busca;
    busca.BT_ATUClick();
    struct Caso
    {
        const char *oque;
        int linha;
    } casos[] = {{"used by a person", 2}, {"has secondary activities", 0}};
    // Two different links block the delete: SERVIÇOS, row 2, is used by a person, and COMÉRCIO,
    // row 0, is the parent of two others. Both must end the same way, with the question, the error
    // and the list unchanged.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.oque);
        recorder->clear();
        busca.QR_LOC.moveTo(c.linha);
        recorder->answers = {ui::Answer::Yes};
        busca.BT_EXCClick();
        ASSERT_EQ(recorder->messages.size(), 2u);
        EXPECT_TRUE(recorder->messages[0].question);
        EXPECT_EQ(recorder->messages[0].caption, QStringLiteral("Consulta de Atividades Comerciais"));
        EXPECT_EQ(recorder->messages[1].icon, ui::Icon::Error);
        EXPECT_EQ(busca.QR_LOC.recordCount(), 3);
        // recNo counts from 1 and moveTo from 0, hence the added one. The cursor must still be on
        // the row whose delete failed.
        EXPECT_EQ(busca.QR_LOC.recNo(), c.linha + 1);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_ATC")), QStringLiteral("5"));
    EXPECT_TRUE(logText().contains(QStringLiteral(" Erro deletando atividade comercial .. ")));

    // The database itself failing.
    {
        // Takes the table away for as long as this object lives; the block ends before the last
        // delete, which needs the table again.
        const auto semAtividades = semTabela(QStringLiteral("TAB_ATC"));
        recorder->clear();
        busca.QR_LOC.moveTo(1);
        recorder->answers = {ui::Answer::Yes};
        busca.BT_EXCClick();
        ASSERT_EQ(recorder->messages.size(), 2u);
        // The rows already loaded stay on screen, although the table behind them cannot be read at
        // this moment.
        EXPECT_EQ(busca.QR_LOC.recordCount(), 3);
    }

    // A free one goes.
    recorder->clear();
    // CONSTRUÇÃO is the one main activity here with neither a person nor a secondary activity tied
    // to it, so its delete goes through.
    busca.QR_LOC.moveTo(1);
    EXPECT_EQ(busca.QR_LOC.text(QStringLiteral("ATC_NOM")), QStringLiteral("CONSTRUÇÃO"));
    recorder->answers = {ui::Answer::Yes};
    busca.BT_EXCClick();
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Confirma exclusão para a Atividade 'CONSTRUÇÃO' ?"));
    EXPECT_EQ(nomesListados(busca, QStringLiteral("ATC_NOM")),
              QStringList({QStringLiteral("COMÉRCIO"), QStringLiteral("SERVIÇOS")}));
}

TEST_F(MessagesActivitiesDbTest, NewAndChangedRowsComeFromTheirRecordWindowsAndShowAtOnce)
{
    TFrmConsultaMensagensRecibos mensagens;
    mensagens.FormActivate();
    // The button opens a modal window and does not return until it closes. The timer is therefore
    // started before the click, and its function runs inside the modal window's event loop, where
    // it fills in the editor and closes it.
    QTimer::singleShot(0, [] {
        auto *editor = qobject_cast<TFrmCadastrodeMensagensrecibos *>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        // Saving and going on to another message makes sense only for new ones, so this button is
        // enabled here and disabled when a message is being changed.
        EXPECT_TRUE(editor->btGravar->isEnabled());
        editor->EdMensagem->setText(QStringLiteral("BOM DIA"));
        editor->btOk->click();
    });
    mensagens.BT_NOVClick();
    // The list already holds the new message in its place by text, without a new search by the
    // test.
    EXPECT_EQ(nomesListados(mensagens, QStringLiteral("MSG_DES")), QStringList({"BOM DIA", "MULTA DE 10%", "PAGUE EM DIA"}));
    // The new message moved the others down, so PAGUE EM DIA is now row 2.
    mensagens.QR_LOC.moveTo(2);
    QTimer::singleShot(0, [] {
        auto *editor = qobject_cast<TFrmCadastrodeMensagensrecibos *>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_FALSE(editor->btGravar->isEnabled());
        EXPECT_EQ(editor->EdMensagem->text(), QStringLiteral("PAGUE EM DIA"));
        editor->EdMensagem->setText(QStringLiteral("ATÉ LOGO"));
        editor->btOk->click();
    });
    mensagens.BT_EDTClick();
    EXPECT_EQ(nomesListados(mensagens, QStringLiteral("MSG_DES")), QStringList({"ATÉ LOGO", "BOM DIA", "MULTA DE 10%"}));

    TFR_LOCATC atividades;
    atividades.BT_ATUClick();
    QTimer::singleShot(0, [] {
        auto *cadastro = qobject_cast<TFR_CADATC *>(QApplication::activeModalWidget());
        ASSERT_NE(cadastro, nullptr);
        // A key of -1 tells the record window that it opens for a new activity.
        EXPECT_EQ(cadastro->AtcIsn, -1);
        cadastro->ED_ATC_NOM->setText(QStringLiteral("AGRICULTURA"));
        cadastro->BT_OK->click();
    });
    atividades.BT_NOVClick();
    EXPECT_EQ(nomesListados(atividades, QStringLiteral("ATC_NOM")),
              QStringList({QStringLiteral("AGRICULTURA"), QStringLiteral("COMÉRCIO"), QStringLiteral("CONSTRUÇÃO"),
                           QStringLiteral("SERVIÇOS")}));
    // The activity is stored without a parent, which is what makes it a main activity and lets it
    // appear in the search.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_ATC WHERE ATC_NOM = 'AGRICULTURA' AND ATC_ISN_SUP IS NULL")),
              QStringLiteral("1"));
}

TEST_F(MessagesActivitiesDbTest, TheMenuTakesTheButtonsState)
{
    TFR_LOCATC busca;
    // The menu copies the buttons' state when it is about to open, so the signal is sent by hand
    // and must be sent again after the search. Before any search there is no row to act on, and
    // only the new item is enabled.
    emit busca.pmnAtividades->aboutToShow();
    EXPECT_TRUE(busca.mniNovo->isEnabled());
    EXPECT_FALSE(busca.mniEditar->isEnabled());
    EXPECT_FALSE(busca.mniExcluir->isEnabled());
    busca.BT_ATUClick();
    emit busca.pmnAtividades->aboutToShow();
    EXPECT_TRUE(busca.mniEditar->isEnabled());
    EXPECT_TRUE(busca.mniExcluir->isEnabled());
}

TEST_F(MessagesActivitiesDbTest, TheReportPrintsEachMainActivityWithItsSecondaryOnes)
{
    TRE_LocATC relatorio;
    // Works out the pages in memory, so their texts and positions can be checked without a
    // printer.
    const report::PageModel paginas = relatorio.RR_REL.layout();
    ASSERT_EQ(paginas.pages.size(), 1);
    const report::Page &p = paginas.pages[0];
    EXPECT_NE(p.find(QStringLiteral("Relatório de Atividades Comerciais")), nullptr);
    EXPECT_NE(p.find(QStringLiteral("Atividade Comercial ")), nullptr);
    EXPECT_NE(p.find(QStringLiteral("Atividades Secundárias ")), nullptr);
    EXPECT_NE(p.find(QStringLiteral("Página 1")), nullptr);
    // Group lines hold the main activities by name; the detail lines gathered below hold the
    // secondary ones, also by name, with CONFEITARIA before PADARIA.
    QStringList grupos;
    for (const report::PageItem *i : p.itemsOf(report::BandType::GroupHeader))
        grupos << i->text;
    EXPECT_EQ(grupos, QStringList({QStringLiteral("COMÉRCIO"), QStringLiteral("CONSTRUÇÃO"), QStringLiteral("SERVIÇOS")}));
    QStringList detalhes;
    for (const report::PageItem *i : p.itemsOf(report::BandType::Detail))
        detalhes << i->text;
    // CONSTRUÇÃO and SERVIÇOS have no secondary activity: their group line only.
    EXPECT_EQ(detalhes, QStringList({QStringLiteral("CONFEITARIA"), QStringLiteral("PADARIA")}));
    const report::PageItem *construcao = p.find(QStringLiteral("CONSTRUÇÃO"));
    const report::PageItem *servicos = p.find(QStringLiteral("SERVIÇOS"));
    ASSERT_TRUE(construcao && servicos);
    // With no detail line between them, the two groups lie exactly one group line apart, 6.0 in
    // page units. An empty detail line under CONSTRUÇÃO would make the distance larger.
    EXPECT_NEAR(servicos->rect.top() - construcao->rect.top(), 6.0, 0.01);
}

} // namespace

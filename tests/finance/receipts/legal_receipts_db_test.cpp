// The legal receipts window on a process whose accounts lie on legal receipts: receipt 500
// holds accounts 1, 2 and 3, receipt 600 holds account 4; the user selects 1 and 2.
#include "support/account_fixture.h"
#include "support/recorder.h"

#include "core/dialogs/progress_dialog.h"
#include "core/services/data_module.h"
#include "core/services/event_dialog.h"
#include "core/services/session.h"
#include "finance/receipts/legal_receipts.h"
#include "finance/receipts/receipt_engine.h"
#include "platform/ui/mask_edit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Runs the window's start action against a real test database and judges it by querying the
// receipts, account links and events afterwards. SetUp seeds the rows and points the window at a
// list owned by the fixture; each test then selects lines, may fill in the date or rates, and
// calls btIniciarClick. Refused or failed runs are checked by comparing text snapshots of links
// and receipts taken before and after. The remaining tests cover the successful switch to a new
// receipt and who ends the transaction.
class LegalReceiptsDbTest : public AccountEngineDbTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because the statements below already write to its database.
        AccountEngineDbTest::SetUp();
        // The previous value is kept so that TearDown can put this global back for later tests.
        m_sinBcaJur = gPrmTipSinBca;
        gPrmTipSinBca = false;
        gPesIsnUsuario = 7;
        rows().entryType(11).name(QStringLiteral("TAXA DE COBRANCA")).category(0);
        exec(QStringLiteral("UPDATE TAB_CON SET CON_TIP_PGT = 1, CON_TIP_TAX_BCO = 0 WHERE CON_ISN = 20"));
        exec(QStringLiteral("INSERT INTO TAB_REP (REP_ISN, REP_NUM, REP_TIP, REP_STA, REP_VAL) VALUES "
                            "(500, 40, 5, 1, 300), (600, 41, 5, 1, 100)"));
        // The due dates run from 10 to 13 January 2026. At 100 each, accounts 1 to 3 add up to the
        // 300 of receipt 500, and account 4 to the 100 of receipt 600.
        for (int isn : {1, 2, 3, 4})
            rows().account(isn).contract(20).property(100).person(7).due(QDate(2026, 1, 9 + isn)).adminContract(9)
                .value(Currency::fromUnits(100));
        // The links are set after the accounts are inserted, since an UPDATE only reaches rows
        // that already exist.
        exec(QStringLiteral("UPDATE TAB_CCO SET REP_ISN = 500 WHERE CCO_ISN IN (1, 2, 3)"));
        exec(QStringLiteral("UPDATE TAB_CCO SET REP_ISN = 600 WHERE CCO_ISN = 4"));
        for (int isn : {1, 2, 3, 4, 5}) {
            auto *item = new QTreeWidgetItem(&m_lista, {QString::number(isn)});
            item->setData(0, kPapelChaveConta, isn);
        }
        m_lista.setSelectionMode(QAbstractItemView::MultiSelection);
        m_janela.lsvContas = &m_lista;
        m_janela.medVenc->setText(QStringLiteral("20/02/2026"));
    }
    // The globals outlive the fixture, so they are reset here. A failure hook left in place would
    // make receipt inserts in later tests throw as well.
    void TearDown() override
    {
        gPrmTipSinBca = m_sinBcaJur;
        gAntesDeInserirRecibo = nullptr;
        gPesIsnUsuario = 0;
        fgFechaBarraProgresso();
        AccountEngineDbTest::TearDown();
    }

    void selecionaJur(std::initializer_list<int> linhas)
    {
        // Lines count from 1, so account 1 is item 0; valid numbers are 1 to 5. Selection is added
        // to what is already selected, never replaced.
        for (int l : linhas)
            m_lista.topLevelItem(l - 1)->setSelected(true);
    }
    // Ordering by key makes two snapshots comparable as plain strings.
    QString vinculosJur()
    {
        return textoConsulta(QStringLiteral("SELECT CCO_ISN, REP_ISN FROM TAB_CCO ORDER BY CCO_ISN"));
    }
    QString recibosJur() { return textoConsulta(QStringLiteral("SELECT REP_ISN, REP_STA FROM TAB_REP ORDER BY REP_ISN")); }

    // Declared before the window, which keeps a pointer to it, so the list is destroyed after the
    // window.
    QTreeWidget m_lista;
    TfrmGeracaoRecibosJuridico m_janela;
    bool m_sinBcaJur = false;
};

// Closes the event notification once it is up, keeping its message.
void fechaNotificacaoJur(QString &mensagem)
{
    // Must be called before the action that opens the dialog: the modal dialog blocks that call,
    // and its own event loop then fires this timer. The string is captured by reference and has to
    // live until then.
    QTimer::singleShot(0, [&mensagem] {
        // With another window or none active the cast gives null, and the message stays empty.
        auto *dialogo = qobject_cast<TfrmEvento *>(QApplication::activeModalWidget());
        if (!dialogo)
            return;
        mensagem = dialogo->findChild<QLabel *>(QStringLiteral("lbMensagem"))->text();
        dialogo->findChild<QPushButton *>(QStringLiteral("BT_OK"))->click();
    });
}

} // namespace

TEST_F(LegalReceiptsDbTest, TheReceiptIsCancelledOnceAndEveryAccountOnItIsFreed)
{
    RecorderSink recorder;
    selecionaJur({1, 2});
    ASSERT_TRUE(m_janela.btIniciarClick());
    // Receipt 500 is cancelled; the unselected account 3 does not stay on it.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_REP WHERE REP_STA = 4")), QStringLiteral("1"));
    // Together with the count of one above, this proves that the single cancelled receipt is 500.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT REP_STA FROM TAB_REP WHERE REP_ISN = 500")), QStringLiteral("4"));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT REP_ISN FROM TAB_CCO WHERE CCO_ISN = 3")), QStringLiteral("-"));
    // Receipt 600 and its account are left alone.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT REP_STA FROM TAB_REP WHERE REP_ISN = 600")), QStringLiteral("1"));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT REP_ISN FROM TAB_CCO WHERE CCO_ISN = 4")), QStringLiteral("600"));
    // The selected accounts are on one new legal receipt due on the date typed.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT COUNT(DISTINCT REP_ISN) FROM TAB_CCO WHERE CCO_ISN IN (1, 2) "
                                           "AND REP_ISN NOT IN (500, 600)")),
              QStringLiteral("1"));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT REP.REP_TIP, REP.REP_STA, REP.REP_DAT_VEN FROM TAB_REP REP "
                                           "JOIN TAB_CCO CCO ON CCO.REP_ISN = REP.REP_ISN WHERE CCO.CCO_ISN = 1")),
              QStringLiteral("5 1 20/02"));
    // With no transaction open beforehand, the window has to finish the one it uses.
    EXPECT_FALSE(DM_GER->DB.inTransaction());
    const auto eventos = eventRows();
    ASSERT_FALSE(eventos.isEmpty());
    EXPECT_EQ(eventos.last(), qMakePair(7005, QStringLiteral("Geração de recibo jurídico .. ")));
}

TEST_F(LegalReceiptsDbTest, EmptyRatesLetTheContractsApplyAndTypedOnesReplaceThem)
{
    gMultaContrato = gJurosContrato = true;
    struct Caso
    {
        const char *multa, *juros, *esperado;
    };
    // Typed rates, on an account of 100: a fine of 5 percent is 5, and interest of 3 percent
    // spread over 30 days is 0.1. The last two columns hold the typed rates themselves, or 0 when
    // the fields are empty.
    const Caso casos[] = {{"", "", "10 0.06 0 0"}, {"5", "3", "5 0.1 5 3"}};
    RecorderSink recorder;
    for (const Caso &c : casos) {
        m_lista.clearSelection();
        selecionaJur({4});
        m_janela.medNovaMulta->setText(QString::fromLatin1(c.multa));
        m_janela.medNovoJuros->setText(QString::fromLatin1(c.juros));
        ASSERT_TRUE(m_janela.btIniciarClick()) << c.multa;
        // The join follows the account's current link, so each pass reads the receipt just made,
        // not the one it replaced.
        EXPECT_EQ(textoConsulta(QStringLiteral("SELECT REP.REP_VAL_MUL, REP.REP_VAL_MOR, REP.REP_VAL_TAX_MUL, "
                                               "REP.REP_VAL_TAX_JUR FROM TAB_REP REP JOIN TAB_CCO CCO "
                                               "ON CCO.REP_ISN = REP.REP_ISN WHERE CCO.CCO_ISN = 4")),
                  QString::fromLatin1(c.esperado))
            << c.multa;
    }
}

TEST_F(LegalReceiptsDbTest, BadInputIsRefusedBeforeAnythingIsWritten)
{
    struct Caso
    {
        const char *vencimento, *multa, *mensagem;
    };
    // The first two cases fail on the date alone, as 31 February does not exist. The third has a
    // valid date, so only the lone comma can be refused.
    const Caso casos[] = {
        {"", "", "Data inválida"},
        {"31/02/2026", "", "Data inválida"},
        {"20/02/2026", ",", "',' não é um valor válido"},
    };
    const QString antes = vinculosJur() + recibosJur();
    selecionaJur({1, 2});
    for (const Caso &c : casos) {
        RecorderSink recorder;
        m_janela.medVenc->setText(QString::fromUtf8(c.vencimento));
        m_janela.medNovaMulta->setText(QString::fromLatin1(c.multa));
        EXPECT_FALSE(m_janela.btIniciarClick()) << c.vencimento;
        // The recorder is new in each pass, so exactly one message must come from this click.
        ASSERT_EQ(recorder.messages.size(), 1u) << c.vencimento;
        EXPECT_EQ(recorder.last().text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(vinculosJur() + recibosJur(), antes);
        EXPECT_TRUE(eventRows().isEmpty());
    }
    // Without a selected line nothing runs either: the engine would take every account.
    RecorderSink recorder;
    // The fine field still holds the comma from the last case, yet the message expected is the one
    // about the selection.
    m_lista.clearSelection();
    EXPECT_FALSE(m_janela.btIniciarClick());
    EXPECT_EQ(recorder.last().text, QStringLiteral("É necessário selecionar pelo menos uma conta da listagem !!"));
    EXPECT_EQ(vinculosJur() + recibosJur(), antes);
}

TEST_F(LegalReceiptsDbTest, AnEngineFailureLeavesEveryReceiptAndLinkAndIsNotified)
{
    // The engine cannot insert its receipt.
    gAntesDeInserirRecibo = [](int) { throw std::runtime_error("gravação recusada"); };
    const QString antes = vinculosJur() + recibosJur();
    RecorderSink recorder;
    // Accounts 1 and 4 lie on different receipts, so both 500 and 600 are at stake when the insert
    // fails.
    selecionaJur({1, 4});
    QString notificacao;
    fechaNotificacaoJur(notificacao);
    EXPECT_FALSE(m_janela.btIniciarClick());
    EXPECT_EQ(notificacao, QStringLiteral("Problemas na Geração dos Recibos"));
    EXPECT_EQ(vinculosJur() + recibosJur(), antes);
    EXPECT_FALSE(DM_GER->DB.inTransaction());
    // Other events may be logged on failure; only the success event 7005 must be absent.
    for (const auto &e : eventRows())
        EXPECT_NE(e.first, 7005);
}

TEST_F(LegalReceiptsDbTest, InsideTheCallersTransactionTheWindowNeitherCommitsNorRollsBack)
{
    RecorderSink recorder;
    selecionaJur({1});
    DM_GER->DB.startTransaction();
    ASSERT_TRUE(m_janela.btIniciarClick());
    EXPECT_TRUE(DM_GER->DB.inTransaction());
    // Had the window committed, this rollback would come too late and receipt 500 would stay
    // cancelled. Status 1 and the restored link of the unselected account 3 show that all its work
    // was still pending.
    DM_GER->DB.rollback();
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT REP_STA FROM TAB_REP WHERE REP_ISN = 500")), QStringLiteral("1"));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT REP_ISN FROM TAB_CCO WHERE CCO_ISN = 3")), QStringLiteral("500"));
}

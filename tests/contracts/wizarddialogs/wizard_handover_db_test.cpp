// The contract wizard with the real message picker, activity picker and reservations notice
// handed over to it.

#include "support/builders.h"
#include "support/lookup_db_test.h"

#include "contracts/wizard/contract_wizard.h"
#include "contracts/wizarddialogs/activity_search.h"
#include "contracts/wizarddialogs/receipt_messages.h"
#include "contracts/wizarddialogs/wizard_dialogs.h"
#include "contracts/wizarddialogs/wizard_handover.h"
#include "core/nodes/node_classes.h"
#include "core/services/session.h"
#include "people/reservations/reservation_pickers.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <deque>
#include <memory>

namespace {

// Runs `acao` on the first visible window of that class as soon as one shows and `pronta`
// says it is ready (tries for about fifteen seconds, time enough on a busy machine, then
// gives up so a test never hangs).
template <class Janela>
void quandoAbrir(std::function<void(Janela &)> acao, int tentativas = 750,
                 std::function<bool(Janela &)> pronta = {})
{
    // The action is queued before the click that opens the window, because that click returns only
    // once the window has closed; the timer fires inside the window's own event loop. With 20 ms
    // between looks, 750 further tries make about fifteen seconds.
    QTimer::singleShot(20, qApp, [acao, tentativas, pronta] {
        // The list of all widgets also holds hidden ones and other classes, hence the cast and the
        // visibility test. The return after the action makes it run at most once.
        for (QWidget *w : QApplication::allWidgets())
            if (auto *janela = qobject_cast<Janela *>(w);
                janela && janela->isVisible() && (!pronta || pronta(*janela))) {
                acao(*janela);
                return;
            }
        // Each look queues the next with one try fewer. When the tries run out nothing is
        // reported, so a test that must know whether the window opened keeps a flag of its own.
        if (tentativas > 0)
            quandoAbrir<Janela>(acao, tentativas - 1, pronta);
    });
}

// A search window loads its rows on its first activation, after letting waiting events run:
// a test timer can meet it shown with its rows not read and its buttons still disabled.
template <class Janela>
bool linhasLidas(Janela &janela)
{
    // The window's query becomes active when it is opened, so this tells a window whose rows were
    // read from one merely shown.
    return janela.QR_LOC.active();
}

// These tests run the wizard against the real dialogs: the fixture registers them, abre builds a
// wizard on a chosen page, and quandoAbrir queues what the user would do in the window that a
// button then opens. The registrations and the selection flag are shared by the whole program, so
// they are set before each test and the registrations are emptied after it.
class WizardHandoverDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        fixClocks(QDateTime(QDate(2026, 3, 10), QTime(10, 0, 30)));
        execAll({"INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR) VALUES (1, 9, 1)"});
        // The current user's person must be the one of the TAB_USU row just inserted, 9 in both.
        gPesIsnUsuario = 9;
        gSelecionandoAtividade = false;
        fgRegistraDialogosAssistente();
    }
    void TearDown() override
    {
        // The wizard goes first, while the registrations and the database it may use are still
        // there.
        wizard.reset();
        // An empty function takes a registration away; otherwise a later test in the same program
        // would still open these dialogs.
        fgRegistraEscolhaMensagens({});
        fgRegistraEscolhaAtividades({});
        fgRegistraReservasDoImovel({});
        fgRegistraEscolhaImoveis({});
        LookupDbTest::TearDown();
    }

    // Creates the contract and a wizard on the given page. The contract key and the page are set
    // before the wizard starts, and the buttons are updated last, once the page is loaded. The
    // reference stays valid until the next call or TearDown.
    TFRASSCONLV &abre(int conIsn, int pagina)
    {
        rows().contract(conIsn).status(0).set(QStringLiteral("TCN_ISN"), 3);
        wizard = std::make_unique<TFRASSCONLV>();
        wizard->IsnContrato = conIsn;
        wizard->AtivaPagina(pagina);
        wizard->IniciaAssistente(1);
        wizard->CarregaPagina();
        wizard->AtualizaBotoes();
        return *wizard;
    }

    std::unique_ptr<TFRASSCONLV> wizard;
};

TEST_F(WizardHandoverDbTest, MessagesComeFromTheMessageSearchAndAFourthIsRefused)
{
    execAll({"INSERT INTO TAB_MSG (MSG_ISN, MSG_DES) VALUES (1, 'A PRIMEIRA')",
             "INSERT INTO TAB_MSG (MSG_ISN, MSG_DES) VALUES (2, 'B SEGUNDA')",
             "INSERT INTO TAB_MSG (MSG_ISN, MSG_DES) VALUES (3, 'C TERCEIRA')",
             "INSERT INTO TAB_MSG (MSG_ISN, MSG_DES) VALUES (4, 'D QUARTA')"});
    TFRASSCONLV &w = abre(3, 1);
    // The answers to the sequence question, in the order the messages are sent: A gets 3, B gets 1
    // and C gets 2, so the wizard must list B, C, A.
    std::deque<QString> sequencias{QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2")};
    // The deque holds exactly three answers and front needs a non-empty one. The repeated message
    // must therefore be refused without asking for a sequence.
    w.PerguntaTexto = [&sequencias](const QString &, const QString &) -> std::optional<QString> {
        const QString s = sequencias.front();
        sequencias.pop_front();
        return s;
    };
    bool aberto = false;
    quandoAbrir<TFrmConsultaMensagensRecibos>([&aberto](TFrmConsultaMensagensRecibos &picker) {
        aberto = true;
        EXPECT_TRUE(picker.PN_BOT->isVisible());
        for (int linha : {0, 1, 0, 2}) {   // the first twice: told, kept once
            picker.QR_LOC.moveTo(linha);
            picker.BT_ENV->click();
        }
        picker.BT_OK->click();
    }, 750, linhasLidas<TFrmConsultaMensagensRecibos>);
    // The click comes back only after BT_OK has closed the search, so the results can be checked
    // straight away.
    w.btIncluiMensagem->click();
    ASSERT_TRUE(aberto);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Mensagem já enviada !!"));
    ASSERT_EQ(w.LsvMsgCon->topLevelItemCount(), 3);
    EXPECT_EQ(w.LsvMsgCon->topLevelItem(0)->text(0), QStringLiteral("B SEGUNDA"));
    EXPECT_EQ(w.LsvMsgCon->topLevelItem(1)->text(0), QStringLiteral("C TERCEIRA"));
    EXPECT_EQ(w.LsvMsgCon->topLevelItem(2)->text(0), QStringLiteral("A PRIMEIRA"));
    // The list that carries the messages from the search to the wizard is emptied once they are
    // taken, so a second visit cannot add them again.
    EXPECT_TRUE(gMensagensEnviadas.empty());

    // A fourth: refused before the search opens.
    aberto = false;
    recorder->clear();
    quandoAbrir<TFrmConsultaMensagensRecibos>([&aberto](TFrmConsultaMensagensRecibos &picker) {
        aberto = true;
        picker.BT_CAN->click();
    }, 10);
    w.btIncluiMensagem->click();
    // The watcher above looks eleven times, 20 ms apart, about 220 ms. Waiting 300 ms gives a
    // wrongly opened search time to be seen and normally outlasts the watcher, which holds a
    // reference to a local flag.
    QTest::qWait(300);
    EXPECT_FALSE(aberto);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Para um contrato só pode haver no mínimo três mensagens cadastradas !!"));
    EXPECT_EQ(w.LsvMsgCon->topLevelItemCount(), 3);
}

TEST_F(WizardHandoverDbTest, TheActivityPickerGivesTheLastActivitySent)
{
    execAll({"INSERT INTO TAB_ATC (ATC_ISN, ATC_NOM, ATC_ISN_SUP) VALUES (1, 'COMÉRCIO', NULL)",
             "INSERT INTO TAB_ATC (ATC_ISN, ATC_NOM, ATC_ISN_SUP) VALUES (4, 'SERVIÇOS', NULL)"});
    TFRASSCONLV &w = abre(3, 2);
    TRegImoEx imovel;
    imovel.ImoIsn = 20;
    imovel.Descricao = QStringLiteral("RUA A, 10");
    w.Imoveis = {imovel};
    w.MostraImoveis();
    // The button works on the current row of the list, so the property has to be selected before
    // the click.
    w.lsvImoveis->setCurrentItem(w.lsvImoveis->topLevelItem(0));
    quandoAbrir<TFR_LOCATC>([](TFR_LOCATC &picker) {
        EXPECT_TRUE(gSelecionandoAtividade);
        EXPECT_TRUE(picker.ModoSelecao);
        // The rows are loaded by a direct call here, so the watcher needs no readiness condition
        // before the picker moves to a row.
        picker.BT_ATUClick();
        picker.QR_LOC.moveTo(1);
        picker.BT_ENV->click();
        picker.BT_ENV->click();
        picker.BT_OK->click();
    });
    w.spbAtividadeComercial->click();
    EXPECT_FALSE(gSelecionandoAtividade);
    // The record takes the key of the activity sent, 4 from the second row, while the list shows
    // its name.
    EXPECT_EQ(w.Imoveis[0].Atividade, 4);
    EXPECT_EQ(w.lsvImoveis->topLevelItem(0)->text(5), QStringLiteral("SERVIÇOS"));
}

TEST_F(WizardHandoverDbTest, AReservedPropertyIsAddedOnlyWhenTheUserIncludesIt)
{
    rows().person(2).name(QStringLiteral("ANA COMPRADORA"));
    rows().adminContract(8);   // active, covering rent
    rows().property(22).rent(Currency::fromUnits(900)).street(QStringLiteral("RUA C")).adminContract(8);
    rows().reservation(7).person(2).validUntil(QDateTime(QDate(2026, 3, 12), QTime(18, 0))).property(22);
    TFRASSCONLV &w = abre(3, 2);
    // The property search is replaced by a function that returns property 22 marked as reserved,
    // so the only window to open is the reservations notice.
    fgRegistraEscolhaImoveis([](const PedidoEscolhaImoveis &) {
        auto i = std::make_shared<clImovel>();
        i->Isn = 22;
        i->Logradouro = QStringLiteral("RUA C");
        i->Reservado = true;
        return std::vector<std::shared_ptr<clImovel>>{i};
    });
    gTipoValorImovel = 3;
    // Cancelling comes first, on the same wizard: it must leave no property behind, so the counts
    // are 0 and then 1.
    for (const bool inclui : {false, true}) {
        SCOPED_TRACE(inclui);
        QString aviso;
        QStringList reservas;
        // The texts are copied out before the button is pressed, because the notice no longer
        // exists for the checks after the click.
        quandoAbrir<TfrmReservasDoImovel>([&aviso, &reservas, inclui](TfrmReservasDoImovel &d) {
            aviso = d.redTexto->toPlainText();
            for (int i = 0; i < d.lsvReservasdoImovel->topLevelItemCount(); ++i)
                reservas << d.lsvReservasdoImovel->topLevelItem(i)->text(0);
            (inclui ? d.bbtIncluir : d.bbtCancelar)->click();
        });
        w.btPesImoveis->click();
        EXPECT_TRUE(aviso.startsWith(QStringLiteral("O imóvel ")));
        EXPECT_TRUE(aviso.endsWith(QStringLiteral(" está incluído na(s) reserva(s) de imóvel especificada(s) abaixo: ")));
        EXPECT_EQ(reservas, QStringList({QStringLiteral(
                                "Reserva Nº 000007 em nome de ANA COMPRADORA / Validade : 12/03/2026 - 18:00")}));
        EXPECT_EQ(w.Imoveis.size(), inclui ? 1u : 0u);
    }
}

} // namespace

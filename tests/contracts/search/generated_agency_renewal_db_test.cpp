// A generated agency as zorvan-db makes it holds rent contracts that reach their last rent
// this month: the contract search finds them under "A Renovar" and the renewal window,
// opened from the search and confirmed as a clerk does, renews them.

#include "support/window_fixture.h"

#include "contracts/rescission/renewal_window.h"
#include "contracts/search/contract_search.h"
#include "core/nodes/node_classes.h"
#include "core/services/event_dialog.h"
#include "core/services/session.h"
#include "platform/ui/radio_group.h"
#include "tools/zorvan_db/database_builder.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Drives the contract search and the renewal window over a generated agency, with the clocks fixed
// at 10 December 2026. SetUp fixes the clocks before the data is built and swaps the current user
// for one read from that data; TearDown puts the old one back. The test takes the contract keys
// from the search tree, queues a lambda that works the modal renewal window, and then compares
// counters, messages and database rows with those keys.
class GeneratedAgencyRenewalDbTest : public WindowDbTest<TFR_CONCONLV>
{
protected:
    void SetUp() override
    {
        WindowDbTest::SetUp();
        // The generated agency's month.
        fixClocks(QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
        // gPesIsnUsuario is global and outlives the test, so its value is kept before it is
        // replaced.
        m_usuario = gPesIsnUsuario;
        dbbuilder::generateAgency(db(), dbbuilder::AgencySize::forScale(1, 20));
        // Read after the generation, so that the lookup can see the users it creates.
        gPesIsnUsuario = scalar(QStringLiteral("SELECT MIN(PES_ISN) FROM TAB_USU WHERE USU_TIP_USU_DIR = 1")).toInt();
    }
    void TearDown() override
    {
        gPesIsnUsuario = m_usuario;
        WindowDbTest::TearDown();
    }

private:
    int m_usuario = 0;
};

TEST_F(GeneratedAgencyRenewalDbTest, TheContractsToRenewAreFoundAndRenewedFromTheSearch)
{
    open();
    window->rdgContratosARenovar->setItemIndex(0);
    window->BT_ATU->click();
    const int achados = window->trvContratos->topLevelItemCount();
    ASSERT_GT(achados, 0) << "no contract of the generated agency is due for renewal";
    // Keys are gathered before the renewal, so the database checks at the end do not depend on
    // what the tree shows afterwards.
    QList<int> chaves;
    for (int i = 0; i < achados; ++i)
        chaves << window->ContratoNo(window->trvContratos->topLevelItem(i))->Isn;
    ASSERT_TRUE(window->spbRenovarContrato->isEnabled());

    // linhas starts at -1, a count no tree can return, so a window that never opened fails the
    // comparison with achados.
    struct Visto
    {
        int linhas = -1;
        QString contadores;
        QStringList notificacoes;
    } visto;
    // A notice opened during the confirmation would block the click. This timer fires inside the
    // notice's own event loop, records its text and closes it, so the test fails on the text
    // instead of hanging.
    QTimer fechaNotificacoes;
    fechaNotificacoes.setInterval(5);
    QObject::connect(&fechaNotificacoes, &QTimer::timeout, [&visto] {
        if (auto *d = qobject_cast<TfrmEvento *>(QApplication::activeModalWidget())) {
            visto.notificacoes << d->lbMensagem->text();
            d->BT_OK->click();
        }
    });
    // Queued before the click below, which returns only once the modal window has closed; the
    // lambda runs in that window's event loop.
    QTimer::singleShot(0, [&] {
        auto *janela = qobject_cast<TfrmRenovacaoContrato *>(QApplication::activeModalWidget());
        if (!janela) {
            ADD_FAILURE() << "the renewal window is not open";
            return;
        }
        visto.linhas = janela->lsvContratosRenovacao->topLevelItemCount();
        fechaNotificacoes.start();
        janela->bbtConfirmaRenovacao->click();
        fechaNotificacoes.stop();
        visto.contadores = janela->lbTotalRenovar->text() + u' ' + janela->lbTotalRenovados->text() + u' '
                           + janela->lbTotalNaoRenovados->text();
        janela->bbtFechar->click();
    });
    // Drops earlier messages, so the success text checked below must come from the renewal.
    recorder->messages.clear();
    window->spbRenovarContrato->click();

    EXPECT_EQ(visto.linhas, achados);
    // The counters have six digits: 12 contracts found would read "000012 000012 000000".
    const QString n = QStringLiteral("%1").arg(achados, 6, 10, QLatin1Char('0'));
    EXPECT_EQ(visto.contadores, n + u' ' + n + QStringLiteral(" 000000"));
    EXPECT_TRUE(visto.notificacoes.isEmpty()) << visto.notificacoes.join(u'\n').toStdString();
    ASSERT_FALSE(recorder->messages.empty());
    EXPECT_EQ(recorder->messages.back().text, QStringLiteral("Contrato(s) renovado(s) com sucesso !!"));
    for (int con : chaves) {
        SCOPED_TRACE(con);
        EXPECT_EQ(scalar(QStringLiteral("SELECT CON_STA FROM TAB_CON WHERE CON_ISN = %1").arg(con)), QStringLiteral("9"));
        // The new contract holds the property and its new term's rents.
        const QString novo = scalar(QStringLiteral("SELECT MAX(I.CON_ISN) FROM TAB_IMO I INNER JOIN TAB_UNC U "
                                                   "ON U.IMO_ISN = I.IMO_ISN WHERE U.CON_ISN = %1").arg(con));
        // novo is the contract that the old contract's property points to now; the old key here
        // would mean the property was never moved.
        ASSERT_NE(novo.toInt(), con);
        EXPECT_EQ(scalar(QStringLiteral("SELECT CON_STA FROM TAB_CON WHERE CON_ISN = %1").arg(novo)), QStringLiteral("2"));
        EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO WHERE TPL_ISN = 2 AND CON_ISN = %1").arg(novo)).toInt(), 0);
    }
}

} // namespace

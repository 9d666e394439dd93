// The suspension reason registry, the prompt's button for a new reason and the suspension
// history of a property.

#include "support/db_fixture.h"

#include "core/neighbours/suspension_reason.h"
#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "core/services/session.h"
#include "properties/histories/suspension_windows.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The fixture leaves a property 20, one stored reason with key 4 and two users that differ in
// their rights, so each test counts its own additions from a known start. The signed-in person,
// the prompt parameter and the registered opener of the reason registry are globals that outlive a
// test. SetUp signs person 1 in, and TearDown puts the three back to their neutral values.
class SuspensionHistoryDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        gPesIsnUsuario = 1;
        // User 11 of person 1 has USU_TIP_USU_DIR 1, while user 12 of person 2 has both flags at
        // 0; the test of the prompt's button switches between the two. The FUN_OBS text comes
        // back, in capitals, in the refusal that test expects.
        execAll({"INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (1, 'OPERADORA ANA')",
                 "INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (2, 'SEM DIREITO')",
                 "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP) VALUES (11, 1, 1, 0)",
                 "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP) VALUES (12, 2, 0, 0)",
                 "INSERT INTO TAB_FUN (FUN_ISN, FUN_NOM, FUN_OBS) VALUES (1, 'XPermissaoparaSuspenderImovel', "
                 "'Motivos de suspensão')",
                 "INSERT INTO TAB_MSI (MSI_ISN, MSI_DES) VALUES (4, 'REFORMA')"});
        rows().property(20);
    }
    void TearDown() override
    {
        // An empty function takes the opener away again. A prompt built with nothing registered
        // hides its button, and a registration left over from an earlier test would make it
        // visible.
        fgRegistraCadastroMotivoSuspensao({});
        gPesIsnUsuario = 0;
        gPr2TipSolMotSusImo = false;
        DbTest::TearDown();
    }
    // Opens the history window for property 20 and returns its records by value, since the window
    // is destroyed on return. On the way it checks that the list shows one top-level item for each
    // record, so callers need to look at the records alone.
    std::vector<TRegSus> historico()
    {
        TfrmHistoricoSuspensaoImovel janela;
        janela.IsnImovel = 20;
        janela.show();
        std::vector<TRegSus> r = janela.Registros();
        EXPECT_EQ(janela.lsvHistorico->topLevelItemCount(), int(r.size()));
        return r;
    }
};

TEST_F(SuspensionHistoryDbTest, ANewReasonWhoseKeyAnotherProgramTookMeanwhileTakesTheNextKey)
{
    TfrmCadastroMotivoSuspensaoImoveis cadastro;
    // Key -1 with operation 0 starts an inclusion; an existing key with operation 1, as in the
    // registry test further down, starts an alteration.
    cadastro.IsnRegistro = -1;
    cadastro.IniciaOperacao(0);
    bool tomada = false;
    // The hook runs before the record is posted, when its key is already chosen. The flag limits
    // the foreign insert to the first attempt; without it the second attempt would lose its key in
    // the same way.
    cadastro.qryPrincipal.beforePost = [&](DataSet &ds) {
        if (!tomada) {   // another program stores its reason under the same key first
            tomada = true;
            // The key is read from the record about to be posted, so the collision happens
            // whatever number was chosen. Here 4 is the highest key, the record holds 5, the
            // foreign row takes 5 and the second attempt stores 6.
            const QByteArray sql = QStringLiteral("INSERT INTO TAB_MSI (MSI_ISN, MSI_DES) VALUES (%1, 'DE OUTRO PROGRAMA')")
                                       .arg(ds.value(QStringLiteral("MSI_ISN")).toInt())
                                       .toUtf8();
            execAll({sql.constData()});
        }
        return true;
    };
    cadastro.dbeDescricao->setText(QStringLiteral("LEILÃO"));
    cadastro.bbtOk->click();
    EXPECT_EQ(cadastro.result(), QDialog::Accepted);
    // The window must report the key finally stored, not the 5 it tried first.
    EXPECT_EQ(cadastro.IsnRegistro, 6);
    EXPECT_EQ(rowsText("SELECT MSI_ISN, MSI_DES FROM TAB_MSI ORDER BY MSI_ISN"),
              QStringLiteral("4,REFORMA;5,DE OUTRO PROGRAMA;6,LEILÃO"));
}

} // namespace

// The parameter keeps its false value, so RegistraSuspensao(1) opens no prompt and no timer is
// needed to answer one.
TEST_F(SuspensionHistoryDbTest, WithoutTheParameterAMovementHasNoReasonAndTheHistoryShowsItEmpty)
{
    clImovel imovel;
    imovel.Isn = 20;
    ASSERT_TRUE(imovel.RegistraSuspensao(1));
    EXPECT_TRUE(recorder->empty());

    TfrmHistoricoSuspensaoImovel janela;
    janela.IsnImovel = 20;
    janela.stxImovel->setText(QStringLiteral("APTO - R. DAS FLORES, 10"));
    janela.show();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Histórico de Suspensão do Imóvel"));
    auto *lista = janela.lsvHistorico;
    EXPECT_EQ(lista->headerItem()->text(0), QStringLiteral("       Data"));
    EXPECT_EQ(lista->headerItem()->text(1), QStringLiteral("Tipo"));
    EXPECT_EQ(lista->headerItem()->text(2), QStringLiteral("Operador"));
    EXPECT_EQ(lista->headerItem()->text(3), QStringLiteral("                          Motivo suspensão"));
    ASSERT_EQ(lista->topLevelItemCount(), 1);
    const QTreeWidgetItem *linha = lista->topLevelItem(0);
    // No date is passed to RegistraSuspensao, so just the length is checked: ten characters hold a
    // date and leave no room for a time.
    EXPECT_EQ(linha->text(0).size(), 10);
    EXPECT_EQ(linha->text(1), QStringLiteral("Suspensão"));
    EXPECT_EQ(linha->text(2), QStringLiteral("OPERADORA ANA"));
    EXPECT_EQ(linha->text(3), QString());
}

TEST_F(SuspensionHistoryDbTest, WithTheParameterACancelledPromptStoresNothingAndAReactivationAsksNothing)
{
    gPr2TipSolMotSusImo = true;
    clImovel imovel;
    imovel.Isn = 20;
    // The timer is set before the call because the prompt runs its own event loop and
    // RegistraSuspensao does not return until it closes. The lambda fires inside that loop, when
    // the prompt is the active modal widget.
    QTimer::singleShot(0, [] {
        auto *dlg = qobject_cast<TfrmRequisitaMotivoSuspensao *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->bbtCancelar->click();
    });
    EXPECT_FALSE(imovel.RegistraSuspensao(1));
    EXPECT_TRUE(historico().empty());
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Operação será cancelada !!"));

    // Emptied so that the last check speaks of the reactivation alone and not of the cancellation
    // message above.
    recorder->clear();
    EXPECT_TRUE(imovel.RegistraSuspensao(2));   // no prompt: the test would hang on one
    const auto r = historico();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Movimento, QStringLiteral("Reativação"));
    EXPECT_TRUE(recorder->empty());
}

TEST_F(SuspensionHistoryDbTest, MovementsOfOneDayAreListedByTheirTimesWithTheirReasons)
{
    // The later movement gets the lower key: key 1 is at 15:30 and key 2 at 09:05 of the same day.
    // Sorted by key, the list would read 1, 2; the expected 2, 1 comes out only if the time
    // counts.
    rows().row("TAB_SUS").set("SUS_ISN", 1).set("IMO_ISN", 20).set("SUS_TIP_MOV", 2).set("USU_ISN", 11)
        .set("SUS_DAT_MOV", QDateTime(QDate(2010, 3, 1), QTime(15, 30)));
    rows().row("TAB_SUS").set("SUS_ISN", 2).set("IMO_ISN", 20).set("SUS_TIP_MOV", 1).set("USU_ISN", 11)
        .set("MSI_ISN", 4).set("SUS_DAT_MOV", QDateTime(QDate(2010, 3, 1), QTime(9, 5)));
    // This row belongs to property 21 and is the earliest of the day. If the history did not
    // filter by property, it would come first and the size would be 3.
    rows().row("TAB_SUS").set("SUS_ISN", 3).set("IMO_ISN", 21).set("SUS_TIP_MOV", 1)
        .set("SUS_DAT_MOV", QDateTime(QDate(2010, 3, 1), QTime(8, 0)));
    const auto r = historico();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].SUS_ISN, 2);
    EXPECT_EQ(r[0].Movimento, QStringLiteral("Suspensão"));
    EXPECT_EQ(r[0].Motivo, QStringLiteral("REFORMA"));
    EXPECT_EQ(r[1].SUS_ISN, 1);
    EXPECT_EQ(r[1].Movimento, QStringLiteral("Reativação"));
    // Code 3 is neither suspension (1) nor reactivation (2), and gives an empty text.
    EXPECT_EQ(fgTextoMovimentoSuspensao(3), QString());
}

TEST_F(SuspensionHistoryDbTest, TheReasonRegistryStoresANewReasonAndRefusesAnEmptyOne)
{
    TfrmCadastroMotivoSuspensaoImoveis cadastro;
    cadastro.IsnRegistro = -1;
    cadastro.IniciaOperacao(0);
    cadastro.show();
    EXPECT_EQ(cadastro.windowTitle(), QStringLiteral("Cadastro de Motivos de Suspensão de Imóveis"));
    EXPECT_EQ(cadastro.stxOperacao->text(), QStringLiteral("INCLUSAO"));
    cadastro.bbtOk->click();                                   // empty: refused, stays
    EXPECT_NE(cadastro.result(), QDialog::Accepted);
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Campo 'Descrição' é obrigatório!"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_MSI"), "1");

    cadastro.dbeDescricao->setText(QStringLiteral("VENDA PELO PROPRIETÁRIO"));
    cadastro.bbtGravar->click();                               // stored, a new inclusion starts
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_MSI"), "2");
    // Back at -1, the next text is stored as another record instead of overwriting the one just
    // written.
    EXPECT_EQ(cadastro.IsnRegistro, -1);
    EXPECT_EQ(cadastro.dbeDescricao->text(), QString());
    cadastro.dbeDescricao->setText(QStringLiteral("OBRAS"));
    cadastro.bbtOk->click();
    EXPECT_EQ(cadastro.result(), QDialog::Accepted);
    EXPECT_EQ(rowsText("SELECT MSI_DES FROM TAB_MSI ORDER BY MSI_DES"),
              QStringLiteral("OBRAS;REFORMA;VENDA PELO PROPRIETÁRIO"));

    // Key 4 is opened for alteration. Saving and going on to a new record belongs to inclusion, so
    // that button is disabled, and OK must change the row in place.
    TfrmCadastroMotivoSuspensaoImoveis alteracao;
    alteracao.IsnRegistro = 4;
    alteracao.IniciaOperacao(1);
    EXPECT_EQ(alteracao.stxOperacao->text(), QStringLiteral("ALTERAÇÃO"));
    EXPECT_FALSE(alteracao.bbtGravar->isEnabled());
    EXPECT_EQ(alteracao.dbeDescricao->text(), QStringLiteral("REFORMA"));
    alteracao.show();
    alteracao.dbeDescricao->setText(QStringLiteral("REFORMA GERAL"));
    alteracao.bbtOk->click();
    EXPECT_EQ(scalar("SELECT MSI_DES FROM TAB_MSI WHERE MSI_ISN = 4"), "REFORMA GERAL");
}

TEST_F(SuspensionHistoryDbTest, ThePromptsNewReasonButtonNeedsTheRightAndRefillsTheCombo)
{
    {
        TfrmRequisitaMotivoSuspensao semCadastro;   // nothing registered: no button
        semCadastro.show();
        EXPECT_FALSE(semCadastro.sbtNovoMotivo->isVisible());
    }
    fgRegistraCadastroMotivoSuspensao(&fgAbreCadastroMotivoSuspensao);

    // The right is checked at the click, not when the prompt opens: the button is visible to this
    // user too, and pressing it brings the refusal and leaves the combo as it was.
    gPesIsnUsuario = 2;                                         // a user without the right
    {
        TfrmRequisitaMotivoSuspensao prompt;
        prompt.show();
        ASSERT_TRUE(prompt.sbtNovoMotivo->isVisible());
        prompt.sbtNovoMotivo->click();
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_EQ(recorder->last().text,
                  QStringLiteral("Você não tem autorização para acessar \"MOTIVOS DE SUSPENSÃO \""));
        // With one reason stored the combo counts 2, so one entry is not a row of TAB_MSI. After
        // the new reason below it counts 3.
        EXPECT_EQ(prompt.cbbMotivoSuspensao->count(), 2);
    }

    gPesIsnUsuario = 1;
    recorder->clear();
    TfrmRequisitaMotivoSuspensao prompt;
    prompt.show();
    // Queued before the click, because the registry opens modally on top of the prompt and click()
    // returns only when it is closed.
    QTimer::singleShot(0, [] {
        auto *cadastro = qobject_cast<TfrmCadastroMotivoSuspensaoImoveis *>(QApplication::activeModalWidget());
        ASSERT_NE(cadastro, nullptr);
        cadastro->dbeDescricao->setText(QStringLiteral("INVENTÁRIO"));
        cadastro->bbtOk->click();
    });
    prompt.sbtNovoMotivo->click();
    EXPECT_TRUE(recorder->empty());
    ASSERT_EQ(prompt.cbbMotivoSuspensao->count(), 3);
    EXPECT_EQ(prompt.cbbMotivoSuspensao->itemText(1), QStringLiteral("INVENTÁRIO"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_MSI"), "2");
}

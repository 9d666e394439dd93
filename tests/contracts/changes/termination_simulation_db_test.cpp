// The termination simulation: the server date preset, the properties with their rent, the
// fine shown or "NÃO" with the earlier results kept, and the refusal without a property.

#include "support/account_fixture.h"
#include "support/lookup_db_test.h"

#include "contracts/changes/termination_simulation.h"
#include "core/accounts/account_values.h"
#include "core/dialogs/wait_window.h"
#include "core/services/server_date.h"
#include "platform/format/number_format.h"
#include "platform/ui/mask_edit.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QPushButton>
#include <QTreeWidget>

namespace {

class TerminationSimulationDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        fixClocks(QDateTime(QDate(2025, 6, 10), QTime(9, 0)));
    }
    // Contract `con` (code `codigo`) holding property `imo` at 1200, a plan of 30 months and
    // its last rent due 310 days after 10/06/2025; the fine applies for 12 months from the
    // proposal (01/01/2025).
    void contrato(int con, const QString &codigo, int imo)
    {
        rows().contract(con).name(codigo).status(2).proposalDate(QDate(2025, 1, 1)).unit(imo, reais("1200"))
            .set(QStringLiteral("CON_QTD_MES_MUL_RES"), 12);
        rows().row(QStringLiteral("TAB_PLC")).set(QStringLiteral("PLC_ISN"), con).set(QStringLiteral("CON_ISN"), con)
            .set(QStringLiteral("PLC_QTD"), 30).insert();
        rows().account(con * 100).receivable().entryType(2).contract(con).property(imo)
            .due(QDate(2025, 6, 10).addDays(310)).value(reais("1200"));
        rows().property(imo).street(QStringLiteral("RUA %1").arg(imo)).contract(con);
    }
    std::unique_ptr<TfrmsimulacaoRescisao> abre(int con, const QString &codigo)
    {
        auto s = std::make_unique<TfrmsimulacaoRescisao>();
        s->Contrato.Isn = con;
        s->Contrato.Descricao = codigo;
        s->Contrato.Status = 2;
        s->medDatarescisao->setText(fgPegaDataServidor().toString(QStringLiteral("dd/MM/yyyy")));
        s->CarregaImoveis();
        return s;
    }
};

TEST_F(TerminationSimulationDbTest, TheFineIsShownAndALaterDateKeepsThePreviousResults)
{
    contrato(1, QStringLiteral("L000500/2025"), 10);
    auto s = abre(1, QStringLiteral("L000500/2025"));
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Simulação de Cálculo de Rescisão"));
    EXPECT_EQ(s->medDatarescisao->text(), fgPegaDataServidor().toString(QStringLiteral("dd/MM/yyyy")));
    ASSERT_EQ(s->lsvImoveis->topLevelItemCount(), 1);
    EXPECT_EQ(s->stxIncideMulta->text(), QStringLiteral("________"));
    EXPECT_EQ(s->stxValor->text(), QStringLiteral("0,00"));

    s->medDatarescisao->setText(QStringLiteral("10/06/2025"));
    s->bbtCalcular->click();
    EXPECT_EQ(s->stxIncideMulta->text(), QStringLiteral("SIM"));
    EXPECT_EQ(s->stxDtUltimaParc->text(), QDate(2025, 6, 10).addDays(310).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(s->stxQtdDias->text(), QStringLiteral("310"));
    EXPECT_EQ(s->stxUltimodiaMes->text(), QStringLiteral("30"));
    EXPECT_EQ(s->stxValor->text(), QStringLiteral("1.240,00"));
    EXPECT_FALSE(frmProcessando && frmProcessando->isVisible());

    // After the fine period no fine applies; the earlier figures stay on screen.
    s->medDatarescisao->setText(QStringLiteral("10/02/2026"));
    s->bbtCalcular->click();
    EXPECT_EQ(s->stxIncideMulta->text(), QStringLiteral("NÃO"));
    EXPECT_EQ(s->stxQtdDias->text(), QStringLiteral("310"));
    EXPECT_EQ(s->stxValor->text(), QStringLiteral("1.240,00"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO")), QStringLiteral("1"));   // nothing written
}

// A clerk checking the fine from the screen (three rents over the 30-month term, spread over
// "Qtd dias Mês Rescisão", times "Prazo Fim Contrato") gets the fine shown, whatever the
// length of the month of the rescission.
TEST_F(TerminationSimulationDbTest, TheDaysShownAreTheDaysTheFineWasComputedWith)
{
    contrato(1, QStringLiteral("L000500/2025"), 10);
    auto s = abre(1, QStringLiteral("L000500/2025"));
    // rescission date | days left | fine
    const struct { const char *data; const char *dias; const char *multa; } casos[] = {
        {"10/06/2025", "310", "1.240,00"},   // June, 30 days
        {"10/07/2025", "280", "1.120,00"},   // July, 31 days
        {"10/02/2025", "430", "1.720,00"},   // February, 28 days
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.data);
        s->medDatarescisao->setText(QString::fromLatin1(c.data));
        s->bbtCalcular->click();
        ASSERT_EQ(s->stxIncideMulta->text(), QStringLiteral("SIM"));
        EXPECT_EQ(s->stxQtdDias->text(), QString::fromLatin1(c.dias));
        EXPECT_EQ(s->stxUltimodiaMes->text(), QStringLiteral("30"));
        EXPECT_EQ(s->stxValor->text(), QString::fromLatin1(c.multa));
        // The arithmetic from the figures on screen.
        const Currency diaria = conta_dinheiro::proporcao(conta_dinheiro::proporcao(reais("1200"), 3, 30), 1,
                                                          s->stxUltimodiaMes->text().toInt());
        const Currency conferida = (diaria * static_cast<std::int64_t>(s->stxQtdDias->text().toInt())).roundedHalfEven();
        EXPECT_EQ(formatCurr(QStringLiteral("#,##0.00"), conferida), s->stxValor->text());
    }
}

TEST_F(TerminationSimulationDbTest, NoSelectionGivesTheBoxWithoutTheWaitWindow)
{
    contrato(1, QStringLiteral("L000500/2025"), 10);
    auto s = abre(1, QStringLiteral("L000500/2025"));
    s->lsvImoveis->clearSelection();
    delete frmProcessando.data();
    s->bbtCalcular->click();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Selecione um imóvel da lista !!"));
    EXPECT_EQ(recorder->messages[0].caption, QStringLiteral("Atenção !!"));
    EXPECT_TRUE(frmProcessando.isNull());
    EXPECT_EQ(s->stxIncideMulta->text(), QStringLiteral("________"));
}

TEST_F(TerminationSimulationDbTest, ARenewedCodeOwesNoFineButACodeWithNDoes)
{
    // code | fine applies
    const struct { int con; const char *codigo; const char *incide; } casos[] = {
        {1, "L000123/2020-N.0001", "NÃO"},
        {2, "NORTE12", "SIM"},
    };
    for (const auto &c : casos) {
        contrato(c.con, QString::fromLatin1(c.codigo), c.con * 10);
        auto s = abre(c.con, QString::fromLatin1(c.codigo));
        s->medDatarescisao->setText(QStringLiteral("10/06/2025"));
        s->bbtCalcular->click();
        EXPECT_EQ(s->stxIncideMulta->text(), QString::fromUtf8(c.incide)) << c.codigo;
    }
}

TEST_F(TerminationSimulationDbTest, ABadDateIsReportedAndLeavesTheResults)
{
    contrato(1, QStringLiteral("L000500/2025"), 10);
    auto s = abre(1, QStringLiteral("L000500/2025"));
    s->medDatarescisao->setText(QString());
    s->bbtCalcular->click();
    ASSERT_FALSE(recorder->messages.empty());
    EXPECT_TRUE(recorder->messages.back().text.contains(QStringLiteral("não é uma data válida")));
    EXPECT_EQ(s->stxIncideMulta->text(), QStringLiteral("________"));
    EXPECT_TRUE(frmProcessando.isNull() || !frmProcessando->isVisible());
}

// A long address, opened as the contract search opens the window: the address column holds
// the whole address beside the rent, without cutting it and without a sideways scroll.
TEST_F(TerminationSimulationDbTest, ALongAddressIsShownWholeBesideTheRent)
{
    contrato(1, QStringLiteral("L000500/2025"), 10);
    exec(QStringLiteral("UPDATE TAB_IMO SET IMO_DES_LOG = 'PRESIDENTE JUSCELINO KUBITSCHEK', "
                        "IMO_NUM_END = '1234', IMO_DES_COM = 'APTO 1203', "
                        "IMO_DES_BAI = 'JARDIM AQUARIUS' WHERE IMO_ISN = 10"));
    clContrato contrato;
    contrato.Isn = 1;
    contrato.Descricao = QStringLiteral("L000500/2025");
    contrato.Status = 2;
    bool visto = false;
    QTimer::singleShot(0, [&] {
        auto *janela = qobject_cast<TfrmsimulacaoRescisao *>(QApplication::activeModalWidget());
        if (!janela)
            return;
        visto = true;
        QTreeWidget *lista = janela->lsvImoveis;
        EXPECT_EQ(lista->headerItem()->text(0), QStringLiteral("Endereço"));
        ASSERT_EQ(lista->topLevelItemCount(), 1);
        const QString endereco = lista->topLevelItem(0)->text(0);
        EXPECT_TRUE(endereco.contains(QStringLiteral("KUBITSCHEK"))) << endereco.toStdString();
        EXPECT_GE(lista->columnWidth(0), 400);
        EXPECT_GE(lista->columnWidth(0), static_cast<QAbstractItemView *>(lista)->sizeHintForColumn(0));
        EXPECT_EQ(lista->columnWidth(1), 100);
        EXPECT_LE(lista->header()->length(), lista->viewport()->width());
        if (const QScreen *tela = janela->screen()) {
            EXPECT_LE(janela->width(), tela->availableGeometry().width());
        }
        janela->bbtFechar->click();
    });
    fgAbreSimulacaoRescisao(nullptr, contrato);
    EXPECT_TRUE(visto);
}

} // namespace

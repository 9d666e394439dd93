// The property history: contract starts and ends and suspensions, in date order.

#include "support/db_fixture.h"

#include "core/services/session.h"
#include "properties/histories/property_history.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QTreeWidget>

namespace {

// Builds contracts and their links to a property row by row, then compares the window's list with
// the expected lines. Property 7 gets the occurrences and property 8 has none. The global user is
// set for each test and put back to 0 afterwards.
class PropertyHistoryDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        gPesIsnUsuario = 1;
        execAll({"INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (1, 'OPERADOR')",
                 "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP) VALUES (11, 1, 1, 0)"});
        rows().property(7);
        rows().property(8);
    }
    void TearDown() override
    {
        gPesIsnUsuario = 0;
        DbTest::TearDown();
    }
    // pai is the key of the contract that this one renews, and 0 means a first contract. That
    // alone decides whether the start line reads "Início de Contrato" or "Início de Renegociação".
    void contrato(int con, int tipo, int pai, const QDate &proposta, const char *nome)
    {
        rows().row("TAB_CON").set("CON_ISN", con).set("TCN_ISN", tipo).set("CON_ISN_PAI", pai)
            .set("CON_DAT_PRO", proposta).set("CON_NOM", nome);
    }
    // Without an occurrence the link stays open: neither code nor end date is written, and fim is
    // ignored.
    void unidade(int unc, int con, int imo, std::optional<int> ocorrencia, const QDate &fim)
    {
        auto r = rows().row("TAB_UNC");
        r.set("UNC_ISN", unc).set("CON_ISN", con).set("IMO_ISN", imo);
        if (ocorrencia)
            r.set("UNC_TIP_OCOR", *ocorrencia).set("UNC_DAT_FIM", fim);
    }
    // Gives date, text and contract number. The last part is empty for lines that come from no
    // contract, so such a line ends in '|'.
    QStringList linhas(TfrmHistoricoImovel &janela)
    {
        QStringList l;
        for (int i = 0; i < janela.lsvOcorrencias->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = janela.lsvOcorrencias->topLevelItem(i);
            l << it->text(0) + u'|' + it->text(1) + u'|' + it->text(2);
        }
        return l;
    }
};

} // namespace

TEST_F(PropertyHistoryDbTest, ALeaseRenegotiatedAndReturnedGivesFourLinesInDateOrder)
{
    // Each contract gives a start line from its proposal date and an end line from the unit's end
    // date, so 2 contracts make 4 lines. Contract 2 has parent 1 and reads as a renegotiation.
    // Code 4 gives "Imóvel renegociado" and code 5 "Imóvel devolvido".
    contrato(1, 3, 0, QDate(2010, 1, 10), "L-0001");
    contrato(2, 3, 1, QDate(2011, 1, 15), "L-0002");
    unidade(1, 1, 7, 4, QDate(2011, 1, 14));
    unidade(2, 2, 7, 5, QDate(2012, 2, 1));

    TfrmHistoricoImovel janela;
    janela.IsnImovel = 7;
    janela.DescricaoImovel = QStringLiteral("CASA - R. DAS FLORES, 10");
    janela.show();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Histórico de imóvel"));
    EXPECT_EQ(janela.stxDescImo->text(), QStringLiteral("CASA - R. DAS FLORES, 10"));
    // Starts and ends are merged by date: the first contract ends on 14/01/2011, one day before
    // the second starts.
    EXPECT_EQ(linhas(janela), QStringList({
                                  QStringLiteral("10/01/2010|Início de Contrato de Locação|L-0001"),
                                  QStringLiteral("14/01/2011|Imóvel renegociado|L-0001"),
                                  QStringLiteral("15/01/2011|Início de Renegociação de Contrato de Locação|L-0002"),
                                  QStringLiteral("01/02/2012|Imóvel devolvido|L-0002"),
                              }));
    EXPECT_EQ(janela.stxTotal->text(), QStringLiteral("0004"));
    EXPECT_TRUE(recorder->empty());
}

TEST_F(PropertyHistoryDbTest, SuspensionsAndAnOpenAdministrationLinkGiveOnlyTheirStartLines)
{
    // An administration contract reaches the property through TAB_IMN. No end is recorded on that
    // link, so only its start is listed.
    rows().row("TAB_CTA").set("CTA_ISN", 5).set("CTA_DAT", QDate(2009, 12, 1)).set("CTA_DES", "A-0005")
        .set("CTA_TIP_CON", 1);
    rows().row("TAB_IMN").set("IMN_ISN", 1).set("CTA_ISN", 5).set("IMO_ISN", 7);
    // SUS_TIP_MOV 1 is listed as "Suspenso" and 2 as "Reativado". The time is stored but does not
    // appear in the list.
    rows().row("TAB_SUS").set("SUS_ISN", 1).set("IMO_ISN", 7).set("SUS_TIP_MOV", 1)
        .set("SUS_DAT_MOV", QDateTime(QDate(2010, 5, 3), QTime(10, 0)));
    rows().row("TAB_SUS").set("SUS_ISN", 2).set("IMO_ISN", 7).set("SUS_TIP_MOV", 2)
        .set("SUS_DAT_MOV", QDateTime(QDate(2010, 6, 3), QTime(10, 0)));

    TfrmHistoricoImovel janela;
    janela.IsnImovel = 7;
    janela.show();
    EXPECT_EQ(linhas(janela), QStringList({
                                  QStringLiteral("01/12/2009|Início de Contrato de Administração|A-0005"),
                                  QStringLiteral("03/05/2010|Suspenso|"),
                                  QStringLiteral("03/06/2010|Reativado|"),
                              }));
    EXPECT_EQ(janela.stxTotal->text(), QStringLiteral("0003"));

    // A suspension line opens no contract.
    janela.lsvOcorrencias->setCurrentItem(janela.lsvOcorrencias->topLevelItem(1));
    EXPECT_FALSE(janela.mniEditarContrato->isEnabled());
    janela.lsvOcorrencias->setCurrentItem(janela.lsvOcorrencias->topLevelItem(0));
    EXPECT_TRUE(janela.mniEditarContrato->isEnabled());

    // Nothing selected.
    janela.lsvOcorrencias->clearSelection();
    // clearSelection() leaves Qt's current item where it was, so the method has to go by the
    // selection for this message to appear.
    janela.EditarContrato();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Selecione uma ocorrência !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));

    // Back from the contract editor (the window is activated again): the same lines.
    janela.lsvOcorrencias->setCurrentItem(janela.lsvOcorrencias->topLevelItem(0));
    janela.EditarContrato();
    janela.hide();
    janela.show();
    // Called by hand in place of a real activation of the window. The reload has to replace the
    // lines: appending would give 6 instead of 3, in the tree or in Ocorrencias().
    janela.FormActivate();
    EXPECT_EQ(janela.lsvOcorrencias->topLevelItemCount(), 3);
    EXPECT_EQ(janela.Ocorrencias().size(), 3u);
}

TEST_F(PropertyHistoryDbTest, APropertyWithoutOccurrencesSaysSoAndCloses)
{
    TfrmHistoricoImovel janela;
    janela.IsnImovel = 8;
    janela.show();
    // Lets the work queued by show() run, so that the message and the closing have happened before
    // they are checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Não existem ocorrências geradas para o imóvel em questão !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Information);
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_FALSE(janela.isVisible());
}

// Needs no fixture, because the texts depend on the arguments alone.
TEST(PropertyHistoryTexts, TheEndRulesByFamilyKindAndCode)
{
    // Family 1 is administration. In family 2, kind 3 is a lease and kind 2 a sale. Code 6 depends
    // on the kind: "Imóvel devolvido" for a lease, "Imóvel quitado" for a sale. Codes with no end
    // text, such as 3 and 1 here, give an empty string.
    const struct { int familia, tipo, codigo; const char *texto; } casos[] = {
        {1, 0, 4, "Imóvel renegociado"}, {1, 0, 5, "Imóvel retirado"}, {1, 0, 6, "Imóvel retirado"}, {1, 0, 3, ""},
        {2, 3, 4, "Imóvel renegociado"}, {2, 3, 5, "Imóvel devolvido"}, {2, 3, 6, "Imóvel devolvido"},
        {2, 2, 4, "Imóvel renegociado"}, {2, 2, 5, "Imóvel devolvido"}, {2, 2, 6, "Imóvel quitado"}, {2, 2, 1, ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(fgTextoFimOcorrencia(c.familia, c.tipo, c.codigo), QString::fromUtf8(c.texto))
            << c.familia << "/" << c.tipo << "/" << c.codigo;
    EXPECT_EQ(fgTextoInicioOcorrencia(1, 0, 3, false, 0), QStringLiteral("Início de Renegociacao de Contrato de Administração"));
    // The third argument is the parent contract: 0 gives the plain start of a sale, and 9 in the
    // next check turns it into a renegotiation.
    EXPECT_EQ(fgTextoInicioOcorrencia(2, 2, 0, false, 0), QStringLiteral("Início de Contrato de Venda"));
    EXPECT_EQ(fgTextoInicioOcorrencia(2, 2, 9, false, 0), QStringLiteral("Início de Renegociação de Contrato de Venda"));
}

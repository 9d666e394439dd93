// The key history of a property: its lines and holders, the deletion of a period and the print.

#include "support/db_fixture.h"

#include "core/services/session.h"
#include "platform/ui/mask_edit.h"
#include "properties/histories/keys_history.h"
#include "properties/images/shared_images.h"
#include "properties/reports/keys_history_report.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Seeds people, users, a branch and two properties, then lets each test add key movements with
// movimento() and read the list back with linhas(). Property 7 carries the movements, and property
// 8 serves as the one that must stay empty or untouched.
class KeysHistoryDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The person using the program is a global, so TearDown sets it back to 0. Person 1 (ANA)
        // has USU_TIP_USU_DIR 1 and may delete history. Person 3 (BETO) has 0 and is refused.
        gPesIsnUsuario = 1;
        execAll({"INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (1, 'OPERADORA ANA')",
                 "INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (2, 'JOSÉ PROPRIETÁRIO')",
                 "INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (3, 'SEM DIREITO')",
                 "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_NOM, USU_TIP_USU_DIR, USU_TIP_USU_SUP) "
                 "VALUES (11, 1, 'ANA', 1, 0)",
                 "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_NOM, USU_TIP_USU_DIR, USU_TIP_USU_SUP) "
                 "VALUES (12, 3, 'BETO', 0, 0)",
                 "INSERT INTO TAB_FIL (FIL_ISN, FIL_NOM) VALUES (2, 'FILIAL CENTRO')",
                 "INSERT INTO TAB_CLP (CLP_ISN, CLP_NOM) VALUES (9, 'VISITANTE MARIA')",
                 "INSERT INTO TAB_FUN (FUN_ISN, FUN_NOM, FUN_OBS) VALUES (1, 'TfrmExclusaohistchaves', "
                 "'Exclusão de histórico de chaves')"});
        // The branch matters for the holder column: a property with FIL_ISN 2 can show 'FILIAL
        // CENTRO' as the holder.
        rows().property(7).street(QStringLiteral("DAS FLORES")).set(QStringLiteral("FIL_ISN"), 2);
        rows().property(8);
        // Loaded before a window opens, as the list takes its icons from these shared images, and
        // released in TearDown.
        fgIniciaImagensImoveis();
    }
    void TearDown() override
    {
        fgFinalizaImagensImoveis();
        gPesIsnUsuario = 0;
        DbTest::TearDown();
    }
    // Writes one movement of property 7, with quantity 2 and person 1 as the operator. tipo 1 is
    // shown as "Saída", 2 as "Entrada" and 3 as "Ocorrência Externa".
    void movimento(int hch, const QDateTime &quando, int tipo, int situacao, int pes = 0, int clp = 0, int usu = 0,
                   const char *obs = "")
    {
        auto r = rows().row("TAB_HCH");
        r.set("HCH_ISN", hch).set("IMO_ISN", 7).set("HCH_DAT", quando).set("HCH_TIP_MOV", tipo)
            .set("STC_ISN", situacao).set("HCH_QTD", 2).set("PES_ISN_OPE", 1).set("HCH_OBS", obs);
        // A 0 for pes, clp or usu leaves that column unset instead of storing a key of 0 that
        // matches no row.
        if (pes)
            r.set("PES_ISN", pes);
        if (clp)
            r.set("CLP_ISN", clp);
        if (usu)
            r.set("USU_ISN", usu);
    }
    // Day comes before month and the year is fixed: em(1, 3, 9, 0) is 1 March 2010, 09:00:00.
    static QDateTime em(int dia, int mes, int hora, int minuto, int segundo = 0)
    {
        return QDateTime(QDate(2010, mes, dia), QTime(hora, minuto, segundo));
    }
    QStringList linhas(const TFrmHistoricodeChavesImovel &janela)
    {
        QStringList l;
        for (int i = 0; i < janela.lsvHistChaves->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = janela.lsvHistChaves->topLevelItem(i);
            QStringList c;
            // Starts at 1 to leave out the date, then joins holder, situation, movement type,
            // operator and note. A line without a holder therefore starts with '|'.
            for (int k = 1; k < 6; ++k)
                c << it->text(k);
            l << c.join(u'|');
        }
        return l;
    }
};

} // namespace

TEST_F(KeysHistoryDbTest, EachSituationNamesItsHolderAndTheBranchHoldsNobody)
{
    // The situation decides the holder, not which keys are filled in. Movements 1 and 2 both name
    // user 12, yet the first shows the branch and the second BETO. Movement 5 carries a person, a
    // visitor and a user, and still shows nobody.
    movimento(1, em(1, 3, 9, 0), 1, 3, 0, 0, 12, "PARA VISTORIA");   // user, out of a branch property
    movimento(2, em(1, 3, 11, 0), 2, 1, 0, 0, 12);                     // back: the user
    movimento(3, em(2, 3, 10, 0), 1, 4, 0, 9);                         // a visitor
    movimento(4, em(3, 3, 10, 0), 3, 2, 2);                            // the owner
    movimento(5, em(4, 3, 10, 0), 2, 8, 2, 9, 12);                     // at the branch: nobody
    movimento(6, em(5, 3, 10, 0), 1, 5, 2);                            // on the spot: nobody

    TFrmHistoricodeChavesImovel janela;
    // Key and description are set before show(), and the list is read straight after it, with no
    // separate call to load it.
    janela.IsnImovel = 7;
    janela.DescricaoImovel = QStringLiteral("CASA - R. DAS FLORES, 10");
    janela.show();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Histórico de Chaves"));
    EXPECT_EQ(janela.stxDescImo->text(), QStringLiteral("CASA - R. DAS FLORES, 10"));
    EXPECT_EQ(linhas(janela), QStringList({
                                  QStringLiteral("FILIAL CENTRO|C/Funcionário|Saída|OPERADORA ANA|PARA VISTORIA"),
                                  QStringLiteral("BETO|Na Administradora|Entrada|OPERADORA ANA|"),
                                  QStringLiteral("VISITANTE MARIA|C/Visitante|Saída|OPERADORA ANA|"),
                                  QStringLiteral("JOSÉ PROPRIETÁRIO|C/Proprietário|Ocorrência Externa|OPERADORA ANA|"),
                                  QStringLiteral("|Na Filial|Entrada|OPERADORA ANA|"),
                                  QStringLiteral("|No Local|Saída|OPERADORA ANA|"),
                              }));
    // The oldest movement comes first, and on screen its date keeps the time to the second.
    EXPECT_EQ(janela.lsvHistChaves->topLevelItem(0)->text(0), QStringLiteral("01/03/2010 09:00:00"));
    EXPECT_EQ(janela.stxTotal->text(), QStringLiteral("000006"));
    // Returned keys and keys out have their own icons.
    const QIcon fora = janela.lsvHistChaves->topLevelItem(0)->icon(0);
    const QIcon devolvidas = janela.lsvHistChaves->topLevelItem(1)->icon(0);
    ASSERT_FALSE(fora.isNull());
    ASSERT_FALSE(devolvidas.isNull());
    EXPECT_NE(fora.pixmap(16).toImage(), devolvidas.pixmap(16).toImage());
    EXPECT_EQ(janela.Linhas()[0]->DescricaoImovel.contains(QStringLiteral("DAS FLORES")), true);

    // The print: the same texts, the date without its time, the total and the property.
    TfrmRelHistoricoChaves relatorio;
    // The report is given the window's tree and total text, not a property key, so the window has
    // to stay alive while the pages are built.
    relatorio.Lista = janela.lsvHistChaves;
    relatorio.Total = janela.stxTotal->text();
    relatorio.Imovel = janela.DescricaoImovel;
    const report::PageModel paginas = relatorio.Paginas();
    ASSERT_EQ(paginas.pages.size(), 1);
    EXPECT_GT(paginas.pageSize.width(), paginas.pageSize.height());   // landscape
    const report::Page &p = paginas.pages[0];
    for (const char *t : {"DATA", "DETENTOR DAS CHAVES", "SITUAÇÃO", "TIPO MOVIMENTO", "OPERADOR", "OBSERVAÇÃO",
                          "IMÓVEL:", "CASA - R. DAS FLORES, 10", "TOTAL DE REGISTROS", "000006", "01/03/2010",
                          "Na Filial", "FILIAL CENTRO", "PARA VISTORIA"})
        EXPECT_NE(p.find(QString::fromUtf8(t)), nullptr) << t;
    const auto detalhes = p.itemsOf(report::BandType::Detail);
    // 6 movements times 6 columns. Items run line by line, so the fifth line starts at 4 * 6 = 24
    // with its date, followed by the holder at 25 and the situation at 26. An empty holder still
    // takes its place, otherwise these positions would shift.
    EXPECT_EQ(detalhes.size(), 36);
    // The fifth line: the date, no holder, "Na Filial".
    EXPECT_EQ(detalhes[24]->text, QStringLiteral("04/03/2010"));
    EXPECT_EQ(detalhes[25]->text, QString());
    EXPECT_EQ(detalhes[26]->text, QStringLiteral("Na Filial"));
    EXPECT_TRUE(relatorio.qrpRelatorio.exportPdf(tempPath(QStringLiteral("chaves.pdf"))));
}

TEST_F(KeysHistoryDbTest, APropertyWithoutMovementsShowsZeros)
{
    TFrmHistoricodeChavesImovel janela;
    janela.IsnImovel = 8;
    janela.show();
    EXPECT_EQ(janela.lsvHistChaves->topLevelItemCount(), 0);
    EXPECT_EQ(janela.stxTotal->text(), QStringLiteral("000000"));
    TfrmRelHistoricoChaves relatorio;
    relatorio.Lista = janela.lsvHistChaves;
    relatorio.Total = janela.stxTotal->text();
    const report::PageModel paginas = relatorio.Paginas();
    // An empty list still prints one page, with the total but no detail items.
    ASSERT_EQ(paginas.pages.size(), 1);
    EXPECT_TRUE(paginas.pages[0].itemsOf(report::BandType::Detail).isEmpty());
    EXPECT_NE(paginas.pages[0].find(QStringLiteral("000000")), nullptr);
}

TEST_F(KeysHistoryDbTest, DeletingOneDayTakesItsMovementsUpToItsLastMinute)
{
    // The movements sit on both edges of 1 March. 1 is one second before it and 6 is midnight
    // after it, so both stay. 2 is its first instant and goes. 5, at 23:59:30, shows that the end
    // limit has to reach past 23:59:00 to cover the seconds of the last minute.
    movimento(1, em(28, 2, 23, 59, 59), 1, 5);
    movimento(2, em(1, 3, 0, 0), 1, 5);
    movimento(3, em(1, 3, 12, 0), 2, 1);
    movimento(4, em(1, 3, 23, 59), 1, 5);
    movimento(5, em(1, 3, 23, 59, 30), 2, 1);
    movimento(6, em(2, 3, 0, 0), 1, 5);
    // Same day but property 8, written directly because movimento() serves only property 7. It
    // must survive, so the deletion has to filter by property as well as by date.
    rows().row("TAB_HCH").set("HCH_ISN", 7).set("IMO_ISN", 8).set("HCH_DAT", em(1, 3, 10, 0));

    TfrmExclusaoHistChaves exclusao;
    exclusao.IsnImovel = 7;
    exclusao.show();
    EXPECT_EQ(exclusao.windowTitle(), QStringLiteral("Exclusão de Histórico"));
    exclusao.medDataInicial->setText(QStringLiteral("01/03/2010"));
    exclusao.bbtConfirma->click();                         // half a period: refused
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text,
              QStringLiteral("É necessário informar o período completo para exclusão do histórico !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
    // The refusal leaves the dialog unaccepted, so the same dialog can be completed and confirmed
    // below.
    EXPECT_NE(exclusao.result(), QDialog::Accepted);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_HCH"), "7");

    // Equal start and end dates mean that one whole day, not an empty period.
    exclusao.medDataFinal->setText(QStringLiteral("01/03/2010"));
    exclusao.bbtConfirma->click();
    EXPECT_EQ(exclusao.result(), QDialog::Accepted);
    EXPECT_EQ(rowsText("SELECT HCH_ISN FROM TAB_HCH ORDER BY HCH_ISN"), QStringLiteral("1;6;7"));
}

TEST_F(KeysHistoryDbTest, AnInvalidDateIsRefusedAndTheDeletionNeedsItsRight)
{
    movimento(1, em(1, 3, 10, 0), 1, 5);
    TfrmExclusaoHistChaves exclusao;
    exclusao.IsnImovel = 7;
    exclusao.show();
    // February has no 31st day, while the end date is valid and a movement lies on it. The start
    // date alone has to stop the deletion.
    exclusao.medDataInicial->setText(QStringLiteral("31/02/2010"));
    exclusao.medDataFinal->setText(QStringLiteral("01/03/2010"));
    exclusao.bbtConfirma->click();
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Data inválida"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_HCH"), "1");

    gPesIsnUsuario = 3;
    // Cleared so that the count of 1 below covers only the refusal of the right.
    recorder->clear();
    TFrmHistoricodeChavesImovel janela;
    janela.IsnImovel = 7;
    janela.show();
    janela.bbtExcluir->click();                           // refused before any dialog shows
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text,
              QStringLiteral("Você não tem autorização para acessar \"EXCLUSÃO DE HISTÓRICO DE CHAVES \""));

    // With the right: the dialog, and the list again after it.
    gPesIsnUsuario = 1;
    recorder->clear();
    // The click further down returns only when the dialog closes, so its input has to be queued
    // first. The cast gives null if some other window is the modal one.
    QTimer::singleShot(0, [] {
        auto *dlg = qobject_cast<TfrmExclusaoHistChaves *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->medDataInicial->setText(QStringLiteral("01/03/2010"));
        dlg->medDataFinal->setText(QStringLiteral("01/03/2010"));
        dlg->bbtConfirma->click();
    });
    janela.bbtExcluir->click();
    // The only movement was on the deleted day, so the reloaded list is empty.
    EXPECT_EQ(janela.lsvHistChaves->topLevelItemCount(), 0);
    EXPECT_EQ(janela.stxTotal->text(), QStringLiteral("000000"));
}

TEST_F(KeysHistoryDbTest, EnterMovesOnAndEscClosesTheDeletionDialogAndTheWindows)
{
    TfrmExclusaoHistChaves exclusao;
    exclusao.show();
    exclusao.activateWindow();
    exclusao.medDataInicial->setFocus();
    // Return must act as a step to the next field here and not press the confirm button.
    QTest::keyClick(exclusao.medDataInicial, Qt::Key_Return);
    EXPECT_EQ(exclusao.focusWidget(), exclusao.medDataFinal);
    QTest::keyClick(&exclusao, Qt::Key_Escape);
    EXPECT_EQ(exclusao.result(), QDialog::Rejected);
    // Rejected is 0, also the result of a dialog that was never closed, so it is this check that
    // shows Esc closed it.
    EXPECT_FALSE(exclusao.isVisible());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_HCH"), "0");

    TFrmHistoricodeChavesImovel janela;
    janela.IsnImovel = 7;
    janela.show();
    QTest::keyClick(&janela, Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
}

// The IPTU lists (one line per property, model 2 in the tree's order or by owner name) and
// the list of properties to expire or adjust.

#include "report_tree_fixture.h"

#include "core/dialogs/progress_dialog.h"
#include "properties/reports/iptu_options.h"
#include "properties/reports/iptu_reports.h"
#include "platform/ui/radio_group.h"

#include <QApplication>
#include <QEventLoop>
#include <QPushButton>

#include <QTimer>

namespace {

// Checks the IPTU lists and the adjustment list, which print the properties of a tree rather than
// of a query. A test fills the database and the tree through imovel() or imovelDe(), opens groups,
// hands the tree to the report and reads the detail cells as one flat list, so a cell's position
// is the property's index times the cells per property, plus its column. Other tests cover the
// comparison behind the owner sort, its cancellation and the choice of model, where the modal
// windows are driven by timers.
class IptuReportsDbTest : public ArvoreRelatorioDbTest
{
protected:
    // A property owned by a person of that name through its own administration contract.
    void imovelDe(int isn, const QString &dono)
    {
        rows().person(100 + isn).name(dono);
        rows().adminContract(200 + isn).owner(100 + isn).set("CTA_DES", QStringLiteral("ADM %1").arg(isn));
        imovel(isn, QStringLiteral("RUA %1").arg(isn));
        // Has no WHERE, so it links every property stored so far to contract IMO_ISN + 200.
        // Earlier ones made here keep their own contract, but a property made by plain imovel()
        // must be added after the last imovelDe(), or it would point to a contract that was not
        // created.
        exec(QStringLiteral("UPDATE TAB_IMO SET CTA_ISN = IMO_ISN + 200"));
    }
};

TEST_F(IptuReportsDbTest, ModelOneOneLinePerPropertyWithOpenGroups)
{
    imovelDe(1, QStringLiteral("ANA"));
    // Created after imovelDe(), so it keeps no administration contract and its first cell stays
    // empty. The reference lets the test set fields the helper does not take.
    clImovel &vendido = imovel(2, QStringLiteral("RUA 2"));
    vendido.Status = 6;
    vendido.InscricaoIptu = QStringLiteral("123-4");
    vendido.IptuPagoAdm = 1;
    abreGrupos(0);
    abreGrupos(1);
    TfrmRelImoIPTU r;
    r.ArvoreImoveis = &arvore;
    r.TotalImoveis = fgTotalPorImoveis(&arvore);
    const report::PageModel m = r.Paginas();
    const QStringList det = textosDetalhe(m);
    // Five cells per property: contract, address, registration, paid by the administration, and
    // status. The second property therefore starts at 5.
    ASSERT_EQ(det.size(), 10);
    EXPECT_EQ(det.at(0), QStringLiteral("ADM 1"));
    EXPECT_EQ(det.at(1), QStringLiteral("CS - RUA 1, 10 - CENTRO"));
    EXPECT_EQ(det.mid(5), (QStringList{QString(), QStringLiteral("CS - RUA 2, 10 - CENTRO"),
                                       QStringLiteral("123-4"), QStringLiteral("SIM"), QStringLiteral("Vendido")}));
    EXPECT_EQ(aposRotulo(m, QStringLiteral("TOTAL DE IMÓVEIS......:")), QStringLiteral("000002"));
}

TEST(SituacaoIptuTest, TheIptuReportsOwnTexts)
{
    // The position in the list is the status code: 6 is Vendido, the text the sold property shows
    // in the test above.
    const QStringList esperado{QStringLiteral("Elaboração"), QStringLiteral("Não contratado"), QStringLiteral("A Vistoriar"),
                               QStringLiteral("Devolvido"),  QStringLiteral("Vistoriador"),    QStringLiteral("Alugado"),
                               QStringLiteral("Vendido"),    QStringLiteral("Quitado")};
    for (int i = 0; i < esperado.size(); ++i)
        EXPECT_EQ(fgSituacaoImovelIptu(i), esperado.at(i));
    // A code past the end of the list gives an empty text.
    EXPECT_EQ(fgSituacaoImovelIptu(8), QString());
}

TEST(OrdemProprietariosTest, ComparesLatinOneBytes)
{
    struct Caso { QString a, b; int esperado; };
    // Latin-1 puts capitals before small letters and accented letters after both: Z is 0x5A, a is
    // 0x61 and Á is 0xC1. So ZECA comes before abel, and ÁLVARO after both. When one name begins
    // the other, the shorter comes first. The results are compared exactly, so they must be -1, 0
    // or 1.
    const Caso casos[] = {
        {QStringLiteral("ZECA"), QStringLiteral("abel"), -1},
        {QStringLiteral("ÁLVARO"), QStringLiteral("ZECA"), 1},
        {QStringLiteral("ÁLVARO"), QStringLiteral("abel"), 1},
        {QStringLiteral("ANA"), QStringLiteral("ANA"), 0},
        {QStringLiteral("ANA"), QStringLiteral("ANAIS"), -1},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TfrmRelImoIPTUMod3::lsvImoveisCompare(c.a, c.b), c.esperado) << c.a.toStdString();
}

TEST_F(IptuReportsDbTest, ModelTwoByOwnerInByteOrder)
{
    imovelDe(1, QStringLiteral("abel"));
    imovelDe(2, QStringLiteral("ÁLVARO"));
    imovelDe(3, QStringLiteral("ZECA"));
    imovelDe(4, QStringLiteral("BRUNO"));
    abreGrupos(2);
    TfrmRelImoIPTUMod3 r;
    r.ArvoreImoveis = &arvore;
    r.TotalImoveis = fgTotalPorImoveis(&arvore);
    // Fills lsvImoveis in owner order; the pages read below follow that order.
    ASSERT_TRUE(r.CarregaListaOrdenada());
    EXPECT_FALSE(frmBarraDeProgresso);
    QStringList nomes;
    for (const auto &item : r.lsvImoveis)
        nomes << item.proprietario;
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("BRUNO"), QStringLiteral("ZECA"), QStringLiteral("abel"),
                                  QStringLiteral("ÁLVARO")}));
    const report::PageModel m = r.Paginas();
    const QStringList det = textosDetalhe(m);
    // Seven cells for each of four properties, so ÁLVARO, the fourth, starts at 3 * 7 = 21.
    ASSERT_EQ(det.size(), 28);
    EXPECT_EQ(det.at(0), QStringLiteral("BRUNO"));
    EXPECT_EQ(det.at(2), QStringLiteral("CS - RUA 4, 10 - CENTRO"));
    EXPECT_EQ(det.at(21), QStringLiteral("ÁLVARO"));
    EXPECT_EQ(aposRotulo(m, QStringLiteral("TOTAL DE IMÓVEIS......:")), QStringLiteral("000004"));

    // In the tree's order without the sort.
    TfrmRelImoIPTUMod2 arvoreOrdem;
    arvoreOrdem.ArvoreImoveis = &arvore;
    // abel owns property 1, the first added to the tree, while the sorted list starts with BRUNO.
    EXPECT_EQ(textosDetalhe(arvoreOrdem.Paginas()).at(0), QStringLiteral("abel"));
}

// Runs `acao` on the next modal window once it is on screen.
void naJanelaModal(std::function<void(QWidget *)> acao)
{
    // A modal window blocks its caller but still runs timers, so this must be armed before the
    // call that opens the window. While no modal window is visible it arms itself again every 10
    // ms.
    QTimer::singleShot(10, [acao] {
        QWidget *w = QApplication::activeModalWidget();
        if (w && w->isVisible())
            acao(w);
        else
            naJanelaModal(acao);
    });
}

TEST_F(IptuReportsDbTest, TheToolBarsOptionsPreviewTheChosenModelOverTheProperties)
{
    imovelDe(1, QStringLiteral("ANA"));
    imovelDe(2, QStringLiteral("BIA"));
    abreGrupos(0);
    TfrmOpcaoRelIPTU opcoes;
    EXPECT_EQ(opcoes.windowTitle(), QStringLiteral("Opções de Relatório"));
    EXPECT_EQ(opcoes.rdgModelo->title(), QStringLiteral("Escolha o modelo do relatório"));
    EXPECT_EQ(opcoes.rdgModelo->itemIndex(), 0);
    EXPECT_EQ(opcoes.BT_FEC->text(), QStringLiteral("&Fechar"));

    QString previsto;
    naJanelaModal([&](QWidget *dialogo) {
        auto *o = qobject_cast<TfrmOpcaoRelIPTU *>(dialogo);
        ASSERT_NE(o, nullptr);
        // The index counts from 0, so 1 selects the model titled Modelo 2.
        o->rdgModelo->setItemIndex(1);
        // Armed before OK is clicked, so the timer is already waiting when the preview opens.
        // Closing the preview lets fgImprimeRelatorioIPTU return.
        naJanelaModal([&](QWidget *preview) {
            previsto = preview->windowTitle();
            preview->close();
        });
        o->BT_OK->click();
    });
    fgImprimeRelatorioIPTU(nullptr, &arvore);
    EXPECT_TRUE(previsto.contains(QStringLiteral("IPTU - Modelo 2"))) << previsto.toStdString();

    // "&Fechar" makes no report.
    bool outraJanela = false;
    naJanelaModal([&](QWidget *dialogo) {
        // Looks for a further window 300 ms after the dialog is told to close. If a report did
        // open, it is closed here, so that the test fails on the flag instead of staying blocked.
        QTimer::singleShot(300, [&] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                outraJanela = true;
                w->close();
            }
        });
        qobject_cast<TfrmOpcaoRelIPTU *>(dialogo)->BT_FEC->click();
    });
    fgImprimeRelatorioIPTU(nullptr, &arvore);
    QEventLoop laco;
    // Keeps events running for 400 ms, longer than the 300 ms check, so that the check has run
    // before the flag is read and before the locals it refers to go away.
    QTimer::singleShot(400, &laco, &QEventLoop::quit);
    laco.exec();
    EXPECT_FALSE(outraJanela);
}

TEST_F(IptuReportsDbTest, CancellingTheOwnerSortFails)
{
    imovelDe(1, QStringLiteral("ANA"));
    imovelDe(2, QStringLiteral("BIA"));
    imovelDe(3, QStringLiteral("CAIO"));
    TfrmRelImoIPTUMod3 r;
    r.ArvoreImoveis = &arvore;
    // "Cancelar" pressed while the first property is read.
    QTimer::singleShot(0, [] { gCancelouBarraProgresso = true; });
    EXPECT_FALSE(r.CarregaListaOrdenada());
    // A cancelled load leaves no partial list behind and takes its progress window down, just as a
    // completed one does.
    EXPECT_TRUE(r.lsvImoveis.isEmpty());
    EXPECT_FALSE(frmBarraDeProgresso);
    // Must stop the test when no message was recorded, since back() on an empty container is
    // undefined.
    ASSERT_FALSE(recorder->messages.empty());
    EXPECT_EQ(recorder->messages.back().text, QStringLiteral("Erro carregando lista de imóveis para ordenação !!"));
    EXPECT_EQ(recorder->messages.back().caption, QStringLiteral("Erro !!"));
    EXPECT_EQ(recorder->messages.back().icon, ui::Icon::Error);
}

TEST_F(IptuReportsDbTest, AdjustmentListSecondLine)
{
    exec(QStringLiteral("INSERT INTO TAB_IND (IND_ISN, IND_NOM, IND_SIG) VALUES (3, 'INDICE GERAL', 'IGP')"));
    // Two values for the same index, 1.25 in January and 1.5 in February; the report must take the
    // later one, printed as 1,50.
    exec(QStringLiteral("INSERT INTO TAB_CIF (CIF_ISN, IND_ISN, CIF_DAT, CIF_VAL) VALUES "
                        "(1, 3, '2026-01-01 00:00:00', 1.25), (2, 3, '2026-02-01 00:00:00', 1.5)"));
    contratoFixo(11, 1, *Currency::parse(QStringLiteral("1500")));
    exec(QStringLiteral("UPDATE TAB_CON SET IND_ISN = 3, CON_DAT_PRO = '2025-04-01 00:00:00'"));
    clImovel &i = imovel(1, QStringLiteral("DAS FLORES"), Currency(), Currency(), 11);
    // Lies inside the period set below, 1 March to 30 April 2026.
    i.ProximoReajuste = QDateTime(QDate(2026, 4, 1), QTime(0, 0));
    imovel(2, QStringLiteral("DOS IPES"));
    abreGrupos(0);
    TfrmRelImoReajuste r;
    r.ArvoreImoveis = &arvore;
    r.TotalImoveis = fgTotalPorImoveis(&arvore);
    r.DataIniReajuste = QDate(2026, 3, 1);
    r.DataFimReajuste = QDate(2026, 4, 30);
    const report::PageModel m = r.Paginas();
    const QStringList det = textosDetalhe(m);
    // Eleven cells per property, so the second one's cells are addressed as 11 plus the column.
    ASSERT_EQ(det.size(), 22);
    EXPECT_TRUE(det.at(3).startsWith(QStringLiteral("CONTRATO 11"))) << det.at(3).toStdString();
    EXPECT_TRUE(det.at(3).endsWith(QStringLiteral(" (imovel: 0000001)"))) << det.at(3).toStdString();
    EXPECT_EQ(det.at(4), QStringLiteral("01/04/2025"));
    EXPECT_EQ(det.at(6), QStringLiteral("01/04/2026"));
    EXPECT_EQ(det.at(7), QStringLiteral("1.500,00"));
    EXPECT_EQ(det.at(9), QStringLiteral("IGP"));
    EXPECT_EQ(det.at(10), QStringLiteral("1,50"));
    // Without a current contract: no rent fallback, blank dates.
    EXPECT_EQ(det.at(11 + 7), QStringLiteral("0,00"));
    EXPECT_EQ(det.at(11 + 4), QStringLiteral(" "));
    // The second property counts too, although it has no contract and no adjustment date.
    EXPECT_EQ(aposRotulo(m, QStringLiteral("Qtd. de Registros:")), QStringLiteral("000002"));
    EXPECT_TRUE(textosPaginas(m).contains(QStringLiteral("Relatório de Imóveis a Vencer / Reajustar")));
}

} // namespace

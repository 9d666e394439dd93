// The property report chooser: the states of its controls for each report, the period
// check of the adjustment list, the life of the report form around its preview, the
// totals it hands the reports, and one PDF per report read back with pdftotext.

#include "report_tree_fixture.h"

#include "platform/db/dataset.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/radio_group.h"
#include "properties/reports/report_chooser.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QGroupBox>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <stdexcept>

namespace {

// The dialog with its preview replaced: it records the report and whether its form was
// alive, and can fail as a preview that raises an error.
class OpcaoSemPreview : public TfrmOpcaoImpressao
{
public:
    // Gets one title per preview, so an empty list proves that no report got that far.
    QStringList titulos;
    // Holds what RelatorioAberto() answered during each preview, in step with titulos.
    QVector<bool> formaViva;
    bool falha = false;

protected:
    // Records before it throws, so a failing preview still leaves its entry in both lists.
    void Visualiza(RelatorioEscolhido &relatorio) override
    {
        titulos << relatorio.titulo;
        formaViva << RelatorioAberto();
        if (falha)
            throw std::runtime_error("falha na montagem");
    }
};

class ReportChooserDbTest : public ArvoreRelatorioDbTest
{
};

// Enabled, checked and grey for a control; -1 where the rule leaves it as it was.
struct Estado
{
    // For a check box marcado is 0 or 1, but for a radio group it is the expected item index. So
    // {0, 1, 1} for rdgOrdenarPor means disabled, second item selected, grey caption.
    int habilitado = -1, marcado = -1, cinza = -1;
};

// Compares one control with its expected state, skipping each part that is -1. The checks are
// EXPECTs, so one wrong control does not hide the others, and the trace names the control and the
// report index. A checked state is compared for check boxes and radio groups only; the columns for
// grbValores and GroupBox1 therefore keep it at -1.
void confere(const char *nome, QWidget *w, const Estado &e, int indice)
{
    SCOPED_TRACE(std::string(nome) + " index " + std::to_string(indice));
    // The control's own switch: a control inside a disabled group keeps its own.
    if (e.habilitado >= 0) {
        // isEnabled() would also be false when only a parent is disabled. WA_ForceDisabled is set
        // when the widget itself was disabled, which is what the table describes.
        EXPECT_EQ(!w->testAttribute(Qt::WA_ForceDisabled), e.habilitado == 1);
    }
    if (e.marcado >= 0) {
        if (auto *c = qobject_cast<QCheckBox *>(w)) {
            EXPECT_EQ(c->isChecked(), e.marcado == 1);
        } else if (auto *r = qobject_cast<RadioGroup *>(w)) {
            EXPECT_EQ(r->itemIndex(), e.marcado);
        }
    }
    if (e.cinza >= 0) {
        // Grey here means exactly the colour 808080 returned by fgCorTextoOpcao. It is checked
        // apart from the enabled state.
        EXPECT_EQ(fgCorTextoOpcao(w) == QColor(0x80, 0x80, 0x80), e.cinza == 1);
    }
}

TEST_F(ReportChooserDbTest, InitialStateOfTheControls)
{
    TfrmOpcaoImpressao d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Opções do Relatório de Imóveis"));
    EXPECT_EQ(d.rgrPrincipal->itemIndex(), 0);
    EXPECT_EQ(d.rgrPrincipal->count(), 16);
    EXPECT_EQ(d.ckbObsPreenc->text(), QStringLiteral("Mostrar campo \"Observações\" já preenchido."));
    // The second item is preselected although the first report does not use the sort order; the
    // test of each choice expects the same item throughout.
    EXPECT_EQ(d.rdgOrdenarPor->itemIndex(), 1);
    EXPECT_EQ(d.rdgOrdenarPor->toolTip(), QStringLiteral("Somente para modelo de IPTU - MOD 2"));
    EXPECT_EQ(d.rdgTipoValor->itemIndex(), 0);
    // Disabled, yet with its first item selected, so the group has a valid index even while it
    // cannot be used.
    EXPECT_FALSE(d.rdgTipoValor->isEnabled());
    EXPECT_EQ(d.BT_OK->text(), QStringLiteral("&Imprimir"));
    EXPECT_EQ(d.BitBtn2->text(), QStringLiteral("&Cancelar"));
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(d.rgrPrincipal->button(i)->isEnabled()) << i;
}

TEST_F(ReportChooserDbTest, EachChoiceGivesItsStates)
{
    // Columns: obs, obsPreenc, imagem, caracteristica, proprietario, grbValores, valoresCarac,
    // omitir, dadosProprietario, tipoDec, tipoValor, ordenarPor, GroupBox1.
    struct Linha
    {
        // The value given to rgrPrincipal, counted from 0. The remaining members follow the column
        // order above, and the rows are filled by position, so a new column must be added at the
        // same place in each row.
        int indice;
        Estado obs, obsPreenc, imagem, carac, prop, valores, valoresCarac, omitir, dados, tipoDec, tipoValor, ordenar,
            partes;
    };
    // Some rows stand out. Only 3 enables ckbObsPreenc and rdgTipoDec, only 11 enables
    // rdgOrdenarPor and takes away its grey, and only 15 disables GroupBox1. In 4 and 5 the omit
    // box starts checked and enabled, while in 6 it is checked but locked.
    const Linha tabela[] = {
        {0, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {1, 1, -1}, {1, 0, -1}, {0, -1, 1}, {0, 0, -1}, {1, 0, -1}, {0, 0, -1},
         {0, 0, 1}, {0, -1, 1}, {0, 1, 1}, {1, -1, -1}},
        {1, {1, 1, -1}, {0, 0, -1}, {1, 0, -1}, {1, 1, -1}, {1, 0, -1}, {1, -1, 0}, {0, 0, -1}, {1, 0, -1}, {0, 0, -1},
         {0, 0, 1}, {0, -1, 1}, {0, 1, 1}, {1, -1, -1}},
        {3, {1, 1, -1}, {1, 0, -1}, {1, 0, -1}, {1, 1, -1}, {1, 0, -1}, {1, -1, 0}, {0, 0, -1}, {1, 0, -1}, {0, 0, -1},
         {1, 0, 0}, {0, -1, 1}, {0, 1, 1}, {1, -1, -1}},
        {4, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {1, -1, 0}, {1, 1, -1}, {1, 1, -1}, {0, 0, -1},
         {0, 0, 1}, {0, -1, 1}, {0, 1, 1}, {1, -1, -1}},
        {5, {1, 1, -1}, {0, 0, -1}, {0, 0, -1}, {1, 0, -1}, {0, 0, -1}, {1, -1, 0}, {1, 1, -1}, {1, 1, -1}, {1, 1, -1},
         {0, 0, 1}, {0, -1, 1}, {0, 1, 1}, {1, -1, -1}},
        {6, {1, 1, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {1, -1, 0}, {0, 1, -1}, {0, 1, -1}, {0, 0, -1},
         {0, 0, 1}, {0, -1, 1}, {0, 1, 1}, {1, -1, -1}},
        {7, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, -1, 1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1},
         {0, 0, 1}, {0, -1, 1}, {0, 1, 1}, {1, -1, -1}},
        {8, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, -1, 1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1},
         {0, 0, 1}, {0, -1, 1}, {0, 1, 1}, {1, -1, -1}},
        // 9, 10, 12, 13, 14 change nothing: the initial state (rule 0) stays.
        {10, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {1, 1, -1}, {1, 0, -1}, {0, -1, 1}, {0, 0, -1}, {1, 0, -1}, {0, 0, -1},
         {0, 0, 1}, {0, -1, 1}, {0, 1, 1}, {1, -1, -1}},
        {11, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {1, 1, -1}, {1, 0, -1}, {0, -1, 1}, {0, 0, -1}, {1, 0, -1}, {0, 0, -1},
         {0, 0, 1}, {0, -1, 1}, {1, 1, 0}, {1, -1, -1}},
        {15, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {1, 1, -1}, {1, 0, -1}, {0, -1, 1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1},
         {0, 0, 1}, {0, -1, 1}, {0, 1, 1}, {0, -1, -1}},
    };
    for (const Linha &l : tabela) {
        // A new dialog for each row, so each one shows the effect of a single choice made from the
        // initial state. Effects left over from an earlier choice are the subject of the next
        // test.
        TfrmOpcaoImpressao d;
        d.rgrPrincipal->setItemIndex(l.indice);
        confere("ckbobs", d.ckbobs, l.obs, l.indice);
        confere("ckbObsPreenc", d.ckbObsPreenc, l.obsPreenc, l.indice);
        confere("ckbImagem", d.ckbImagem, l.imagem, l.indice);
        confere("ckbCaracteristica", d.ckbCaracteristica, l.carac, l.indice);
        confere("ckbproprietario", d.ckbproprietario, l.prop, l.indice);
        confere("grbValores", d.grbValores, l.valores, l.indice);
        confere("ckbValoresCaracPreenc", d.ckbValoresCaracPreenc, l.valoresCarac, l.indice);
        confere("ckbOmitirCaracObs", d.ckbOmitirCaracObs, l.omitir, l.indice);
        confere("ckbDadosProprietario", d.ckbDadosProprietario, l.dados, l.indice);
        confere("rdgTipoDec", d.rdgTipoDec, l.tipoDec, l.indice);
        confere("rdgTipoValor", d.rdgTipoValor, l.tipoValor, l.indice);
        confere("rdgOrdenarPor", d.rdgOrdenarPor, l.ordenar, l.indice);
        confere("GroupBox1", d.GroupBox1, l.partes, l.indice);
    }
}

TEST_F(ReportChooserDbTest, ContractSummaryThenConditionsLeavesObservationsUsable)
{
    TfrmOpcaoImpressao d;
    // Choice 15 disables GroupBox1 and ckbobs; the move to choice 1 on the same dialog has to
    // bring both back.
    d.rgrPrincipal->setItemIndex(15);
    EXPECT_FALSE(d.ckbobs->isEnabled());
    d.rgrPrincipal->setItemIndex(1);
    EXPECT_TRUE(d.GroupBox1->isEnabled());
    // isEnabled() is wanted here, unlike in confere: the box must be usable on screen, so none of
    // its parents may be disabled either.
    EXPECT_TRUE(d.ckbobs->isEnabled());
    EXPECT_TRUE(d.ckbobs->isChecked());
    d.ckbobs->setChecked(false);
    // Clearing the observations box must not leave ckbObsPreenc, which concerns the same field,
    // available.
    EXPECT_FALSE(d.ckbObsPreenc->isEnabled());
}

TEST_F(ReportChooserDbTest, AdjustmentListWithoutACompletePeriodMakesNoReport)
{
    // With a property in the tree, a missing report can only come from the period.
    imovel(1, QStringLiteral("DAS FLORES"));
    // "  /  /    " is the text of an empty date mask. The two cases are no date at all and a start
    // without an end; both must be refused.
    for (const auto &[ini, fim] : {std::pair{QStringLiteral("  /  /    "), QStringLiteral("  /  /    ")},
                                   std::pair{QStringLiteral("01/03/2026"), QStringLiteral("  /  /    ")}}) {
        OpcaoSemPreview d;
        d.Origem.trvImoveis = &arvore;
        d.DataIniReajuste = ini;
        d.DataFimReajuste = fim;
        d.rgrPrincipal->setItemIndex(8);
        // Shown first, so that the isVisible() check after the click really tells that the dialog
        // closed.
        d.show();
        d.BT_OK->click();
        EXPECT_TRUE(d.titulos.isEmpty());
        // A refused period closes the dialog, whereas a preview, even a failed one, leaves it open
        // for another report.
        EXPECT_FALSE(d.isVisible());
        ASSERT_FALSE(recorder->messages.empty());
        EXPECT_EQ(recorder->messages.back().text,
                  QStringLiteral("É necessário informar o período completo para consulta por data de reajuste"));
        EXPECT_EQ(recorder->messages.back().caption, QStringLiteral("Atenção !!"));
        EXPECT_EQ(recorder->messages.back().icon, ui::Icon::Error);
    }
    // The counterpart with both dates filled in: the same choice now reaches the preview, which
    // shows that the period alone made the difference above.
    OpcaoSemPreview d;
    d.Origem.trvImoveis = &arvore;
    d.DataIniReajuste = QStringLiteral("01/03/2026");
    d.DataFimReajuste = QStringLiteral("30/04/2026");
    d.rgrPrincipal->setItemIndex(8);
    d.BT_OK->click();
    EXPECT_EQ(d.titulos, QStringList{QStringLiteral("Relatório de Imóveis a Vencer / Reajustar")});
}

TEST_F(ReportChooserDbTest, ReportFormLivesOnlyDuringItsPreview)
{
    imovel(1, QStringLiteral("DAS FLORES"));
    OpcaoSemPreview d;
    d.Origem.trvImoveis = &arvore;
    d.show();
    d.rgrPrincipal->setItemIndex(10);
    d.BT_OK->click();
    // The report form existed while the preview ran, and the next check finds it gone as soon as
    // the click returns.
    EXPECT_EQ(d.formaViva, QVector<bool>{true});
    EXPECT_FALSE(d.RelatorioAberto());
    EXPECT_TRUE(d.isVisible());   // open for a further report

    d.falha = true;
    // Counting the messages beforehand lets the test require exactly one new message from the
    // failed preview.
    const size_t antes = recorder->messages.size();
    d.BT_OK->click();
    EXPECT_EQ(d.formaViva, (QVector<bool>{true, true}));
    // The form must be released on the error path too, when Visualiza leaves by an exception.
    EXPECT_FALSE(d.RelatorioAberto());
    EXPECT_TRUE(d.isVisible());
    ASSERT_EQ(recorder->messages.size(), antes + 1);
    EXPECT_EQ(recorder->messages.back().caption, QStringLiteral("Erro !!"));

    d.BitBtn2->click();
    EXPECT_FALSE(d.isVisible());
}

TEST_F(ReportChooserDbTest, TotalsCountPropertiesNotOpenedGroups)
{
    imovel(1, QStringLiteral("DAS FLORES"));
    imovel(2, QStringLiteral("DOS IPES"));
    // Puts three groups with one member each below the first property, so the tree holds 2 + 3 + 3
    // = 8 nodes. A total that counted nodes instead of properties would not print 000002.
    abreGrupos(0);
    TfrmOpcaoImpressao d;
    d.Origem.trvImoveis = &arvore;
    // The search window's counter travels as text. The reports pad it to six digits, so "2" prints
    // as 000002.
    d.Origem.NumRegistros = QStringLiteral("2");
    for (int indice : {10, 11}) {
        d.rgrPrincipal->setItemIndex(indice);
        // CriaRelatorio builds the report without a click, so there is no preview and the pages
        // can be read directly. Report 11 keeps the initial sort item 1 here and so does not go
        // through the owner sort.
        auto r = d.CriaRelatorio(indice);
        ASSERT_TRUE(r);
        EXPECT_EQ(aposRotulo(r->paginas(), QStringLiteral("TOTAL DE IMÓVEIS......:")), QStringLiteral("000002")) << indice;
    }
    auto carac = d.CriaRelatorio(9);
    ASSERT_TRUE(carac);
    // aposRotulo looks for the whole caption, dots and blanks included, and returns an empty
    // string when it is absent. A changed caption therefore fails just like a wrong total.
    EXPECT_EQ(aposRotulo(carac->paginas(), QStringLiteral("TOTAL DE IMÓVEIS ......................................:")), QStringLiteral("000002"));
    auto m2 = d.CriaRelatorio(12);
    EXPECT_EQ(aposRotulo(m2->paginas(), QStringLiteral("Qtde de Imóveis:")), QStringLiteral("000002"));
}

TEST_F(ReportChooserDbTest, WithNoSearchYetTheRecordCounterPrintsZeros)
{
    TfrmOpcaoImpressao d;
    d.Origem.trvImoveis = &arvore;
    // The counter starts as "000" before any search, and the report widens it to six digits.
    EXPECT_EQ(d.Origem.NumRegistros, QStringLiteral("000"));
    auto r = d.CriaRelatorio(7);
    ASSERT_TRUE(r);
    const report::PageModel m = r->paginas();
    EXPECT_EQ(aposRotulo(m, QStringLiteral("Total de Imóveis :")), QStringLiteral("000000"));
    // With an empty tree there are no days to average, and the line must still print zeros.
    EXPECT_EQ(aposRotulo(m, QStringLiteral("Média de dias de desocupação:")), QStringLiteral("000000"));
}

TEST_F(ReportChooserDbTest, OwnerSortCancelledMakesNoReport)
{
    rows().person(1).name("ANA");
    rows().adminContract(7).owner(1);
    imovel(1, QStringLiteral("DAS FLORES"));
    imovel(2, QStringLiteral("DOS IPES"));
    OpcaoSemPreview d;
    d.Origem.trvImoveis = &arvore;
    d.rgrPrincipal->setItemIndex(11);
    // Item 0 sorts by owner, the order that has to load a list first and can therefore be
    // cancelled.
    d.rdgOrdenarPor->setItemIndex(0);
    // click() does not return until the report is made or given up, so the cancel has to come from
    // inside it. The zero timer fires when the loading of the list processes events, as a user
    // pressing cancel on the progress bar would.
    QTimer::singleShot(0, [] { gCancelouBarraProgresso = true; });
    d.BT_OK->click();
    // A cancelled sort must not fall back to an unsorted report: nothing reaches the preview, and
    // the user gets the message checked below.
    EXPECT_TRUE(d.titulos.isEmpty());
    ASSERT_FALSE(recorder->messages.empty());
    EXPECT_EQ(recorder->messages.back().text, QStringLiteral("Erro carregando lista de imóveis para ordenação !!"));
}

TEST_F(ReportChooserDbTest, EveryReportRendersAPdfWithItsTitle)
{
    imovel(1, QStringLiteral("DAS FLORES"));
    imovel(2, QStringLiteral("DOS IPES"));
    // Declared before the dialog, which keeps only its address, so it is destroyed after the
    // dialog.
    DataSet resultado;
    // The blank constants give the result LOG_DES_TIP and FIN_DES columns without joining further
    // tables. The left join keeps a property even when its type has no row.
    resultado.sql(QStringLiteral("SELECT IMO.IMO_ISN, IMO.CTA_ISN, IMO.TIM_ISN, TIM.TIM_DES, IMO.IMO_VAL_ALU, "
                                 "IMO.IMO_VAL_VEN, IMO.IMO_DES_LOG AS Endereco, '' AS LOG_DES_TIP, IMO.IMO_DES_LOG, "
                                 "IMO.IMO_DES_BAI, IMO.IMO_DES_COM, IMO.IMO_NUM_END, IMO.IMO_OBS, '' AS FIN_DES, IMO.IMO_STA, "
                                 "IMO.IMO_VAL_ARE FROM TAB_IMO IMO "
                                 "LEFT JOIN TAB_TIM TIM ON TIM.TIM_ISN = IMO.TIM_ISN ORDER BY IMO.IMO_ISN"));
    resultado.open();
    TfrmOpcaoImpressao d;
    d.Origem.trvImoveis = &arvore;
    d.Origem.QR_LOC = &resultado;
    d.Origem.NumRegistros = QStringLiteral("2");
    // Needed by case 8 alone, which makes no report without a complete period; the other cases run
    // with it set as well.
    d.DataIniReajuste = QStringLiteral("01/03/2026");
    d.DataFimReajuste = QStringLiteral("30/04/2026");
    // ordem is the item chosen in rdgOrdenarPor. Report 11 appears twice, once for each order,
    // since the owner order takes its own path.
    struct Caso { int indice; int ordem; QString titulo; };
    const Caso casos[] = {
        {0, 1, QStringLiteral("Relatório de Imóveis")},
        {1, 1, QStringLiteral("Relatório de Condições de Imóveis")},
        {2, 1, QStringLiteral("Relatório de Imóveis para Vistoria")},
        {3, 1, QStringLiteral("Relatório de Imóveis")},
        {4, 1, QStringLiteral("Ficha de Características")},
        {5, 1, QStringLiteral("FICHA DE IMÓVEL")},
        {6, 1, QStringLiteral("FICHA DE IMÓVEL")},
        {7, 1, QStringLiteral("Relatório de Imóveis")},
        {8, 1, QStringLiteral("Relatório de Imóveis a Vencer / Reajustar")},
        {10, 1, QStringLiteral("Relatório de Imóveis por Nº de Inscrição de IPTU")},
        {11, 1, QStringLiteral("Relatório de IPTU - Modelo 2")},
        {11, 0, QStringLiteral("Relatório de IPTU - Modelo 2")},
        {12, 1, QStringLiteral("Relatório de Imóveis por M2")},
        {13, 1, QStringLiteral("Relatório de Imóveis - Com motivo atual de suspensão")},
        {14, 1, QStringLiteral("Relatório de Imóveis - Com Dados de Condomínio")},
        {15, 1, QStringLiteral("RESUMO DE CONTRATO DE LOCAÇÃO")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.indice);
        d.rgrPrincipal->setItemIndex(c.indice);
        // Set after the report choice, so the wanted order stands whatever the choice does to this
        // group.
        d.rdgOrdenarPor->setItemIndex(c.ordem);
        auto r = d.CriaRelatorio(c.indice);
        ASSERT_TRUE(r);
        // Both numbers go into the name, so the two runs of report 11 write relatorio11_1.pdf and
        // relatorio11_0.pdf and neither reads the other's file.
        const QString pdf = tempPath(QStringLiteral("relatorio%1_%2.pdf").arg(c.indice).arg(c.ordem));
        ASSERT_TRUE(r->exportaPdf(pdf));
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString texto = QString::fromUtf8(p.readAllStandardOutput());
        // The sheets space their title's letters out: compare without blanks.
        const auto semBrancos = [](QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); };
        // For report 4 the title is not looked for in the PDF; the check is only that some text
        // can be read back.
        if (c.indice != 4) {
            EXPECT_TRUE(semBrancos(texto).contains(semBrancos(c.titulo))) << texto.toStdString();
        } else {
            EXPECT_FALSE(texto.trimmed().isEmpty());
        }
    }
}

TEST_F(ReportChooserDbTest, ReadsTheSearchWindowByItsControlNames)
{
    QWidget janela;
    // Names a widget and returns it as a plain QWidget. Each static_cast below goes back to the
    // very type created in the same expression, so type and cast must be changed together. The
    // window is the parent and frees them all.
    const auto nomeia = [](QWidget *w, const char *nome) {
        w->setObjectName(QString::fromLatin1(nome));
        return w;
    };
    // The first item added to an empty combo box becomes the current one, so no explicit selection
    // is needed.
    auto *bairro = static_cast<QComboBox *>(nomeia(new QComboBox(&janela), "cbbBairro"));
    bairro->addItem(QStringLiteral("CENTRO"));
    static_cast<QLineEdit *>(nomeia(new QLineEdit(QStringLiteral("< TODOS >"), &janela), "edFiador"));
    static_cast<QCheckBox *>(nomeia(new QCheckBox(&janela), "ckbDevolvido"))->setChecked(true);
    auto *ocorrencias = static_cast<RadioGroup *>(nomeia(new RadioGroup(QStringLiteral("Ocorrências"), &janela), "rdgOcorrencias"));
    // The four items must exist before index 3 can be selected.
    ocorrencias->setItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
    ocorrencias->setItemIndex(3);
    static_cast<MaskEdit *>(nomeia(new MaskEdit(QStringLiteral("99/99/9999"), &janela), "medDataInicial"))
        ->setText(QStringLiteral("01/02/2026"));
    nomeia(new MaskEdit(QStringLiteral("99/99/9999"), &janela), "medDataFinal");
    nomeia(new QLabel(QStringLiteral("7"), &janela), "stxNumRegistros");
    static_cast<MaskEdit *>(nomeia(new MaskEdit(QStringLiteral("99/99/9999"), &janela), "medDataIniReaj"))
        ->setText(QStringLiteral("01/03/2026"));
    nomeia(new MaskEdit(QStringLiteral("99/99/9999"), &janela), "medDataFimReaj");

    const FiltrosConsultaImoveis f = fgLeFiltrosConsultaImoveis(&janela);
    EXPECT_EQ(f.bairro, QStringLiteral("CENTRO"));
    // This window has no control for the country or the rented filter. A missing control must read
    // as an empty text or false, not stop the reading.
    EXPECT_EQ(f.pais, QString());
    // The "all" entry is passed on as it stands; the reader does not turn it into an empty filter.
    EXPECT_EQ(f.fiador, QStringLiteral("< TODOS >"));
    EXPECT_TRUE(f.devolvido);
    EXPECT_FALSE(f.alugado);
    EXPECT_EQ(f.ocorrencia, 3);
    // The end date was left empty, so the period is described as open-ended from its start.
    EXPECT_EQ(DescrevePeriodo(f.dataInicial, f.dataFinal), QStringLiteral("Todos Cadastrados após 01/02/2026"));

    // The entry hands the dialog the counter and the period, and frees it when it closes.
    QString contador, inicio, fim;
    // fgImprimeConsultaImoveis blocks while its dialog is open, so this is queued beforehand and
    // runs inside the dialog's event loop. It copies the values out because the dialog no longer
    // exists when the call returns, and then clicks Cancel to let it return.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<TfrmOpcaoImpressao *>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        contador = d->Origem.NumRegistros;
        inicio = d->DataIniReajuste;
        fim = d->DataFimReajuste;
        d->BitBtn2->click();
    });
    fgImprimeConsultaImoveis(&janela, nullptr, &arvore);
    EXPECT_EQ(contador, QStringLiteral("7"));
    EXPECT_EQ(inicio, QStringLiteral("01/03/2026"));
    // An empty end date reaches the dialog as the blank mask, the same text that the period check
    // of the adjustment list refuses.
    EXPECT_EQ(fim, QStringLiteral("  /  /    "));
    // The dialog is no longer among the window's children, so repeated printing does not pile up
    // closed dialogs.
    EXPECT_FALSE(janela.findChild<TfrmOpcaoImpressao *>());
}

} // namespace

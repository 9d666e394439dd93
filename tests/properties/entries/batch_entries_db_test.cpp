// Batch entries for the properties of a result: the value by rate, the responsibility
// questions asked before any lock, all or nothing, the preview, the checks of the window.

#include "support/account_fixture.h"
#include "support/recorder.h"

#include "core/dialogs/progress_dialog.h"
#include "core/lookups/lookups_addresses.h"
#include "core/nodes/node_classes.h"
#include "core/services/session.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/radio_group.h"
#include "properties/entries/batch_entries.h"
#include "properties/tools/property_tools.h"
#include "properties/tree/result_tree.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

// Runs the batch generator on two properties hung on a plain tree widget, first by direct calls
// and then through its parameter window. SetUp keeps the database rows and the tree objects in
// step, parametros() supplies a complete request that the cases alter, and gravados() tells
// whether anything was stored. Calling the generator with a null list stores the entries, while
// passing a list widget only fills it as a preview. A separate test without a database covers the
// registry of property tools.
class BatchEntriesDbTest : public AccountEngineDbTest
{
protected:
    void SetUp() override
    {
        AccountEngineDbTest::SetUp();
        gPesIsnUsuario = 7;
        exec(QStringLiteral("UPDATE TAB_TPL SET TPL_TIP_PODE_LANC = 1 WHERE TPL_ISN IN (30, 32)"));
        rows().person(41).name(QStringLiteral("ANA PROPRIETÁRIA"));
        rows().person(42).name(QStringLiteral("BIA PROPRIETÁRIA"));
        rows().person(50).name(QStringLiteral("REFORMAS LTDA")).legal();
        exec(QStringLiteral("INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (1, 9, 41, 50), (2, 9, 42, 50)"));
        // PER_NUM is the step in months between instalments: 1 for period 1 and 3 for period 2.
        exec(QStringLiteral("INSERT INTO TAB_PER (PER_ISN, PER_NOM, PER_NUM) VALUES (1, 'MENSAL', 1), (2, 'TRIMESTRAL', 3)"));
        // Properties 110 and 111 of administration contract 9, with fixed rents of 1.234,50
        // (contract 30) and 15.000,00 (contract 31).
        rows().contract(30).name(QStringLiteral("L-0030")).unit(110, reais("1234.50")).set(QStringLiteral("CON_TIP_REJ"), 0);
        // Both contracts and both tree objects share administration contract 9, so the two owners
        // with 50 % each apply to either property.
        rows().contract(31).name(QStringLiteral("L-0031")).unit(111, reais("15000")).set(QStringLiteral("CON_TIP_REJ"), 0);
        rows().property(110).street(QStringLiteral("RUA DAS FLORES")).contract(30).adminContract(9);
        rows().property(111).street(QStringLiteral("RUA DOS IPÊS")).contract(31).adminContract(9);
        imovel(110, 30);
        imovel(111, 31);
    }
    void TearDown() override
    {
        // The progress bar is shared by the process, so it is closed here even when a case stopped
        // halfway.
        fgFechaBarraProgresso();
        gPesIsnUsuario = 0;
        AccountEngineDbTest::TearDown();
    }

    // Hangs a property object on a new top-level node, and the node takes over the object. The
    // contract and street repeat the rows written in SetUp, so a change there has to be made here
    // too. A key other than 110 gets the second street.
    void imovel(int imoIsn, int conIsn)
    {
        auto objeto = std::make_unique<clImovel>();
        objeto->Isn = imoIsn;
        objeto->Contrato = conIsn;
        objeto->ContratoAdm = 9;
        objeto->Logradouro = imoIsn == 110 ? QStringLiteral("RUA DAS FLORES") : QStringLiteral("RUA DOS IPÊS");
        auto *no = new QTreeWidgetItem(&arvore);
        fgPenduraObjetoNo(no, std::move(objeto));
    }

    // One instalment of 100,00 of type 32, charged to the owner and due on 1 May 2025. Fields left
    // out here, such as taxa and crsIsn, keep the defaults of the structure.
    ParametrosLancamentosImoveis parametros()
    {
        ParametrosLancamentosImoveis p;
        p.natureza = 1;
        p.tplIsn = 32;
        p.descricaoTipo = QStringLiteral("MANUTENÇÃO");
        p.primeiroVencimento = dia(1, 5, 2025);
        p.sigla = QStringLiteral("MAN");
        p.historico = QStringLiteral("PINTURA");
        p.alvo = kLancarProprietario;
        // Kept as typed, with a decimal comma; fgValorLancamentoImovel turns it into an amount, or
        // into a percentage when taxa is set.
        p.valorDigitado = QStringLiteral("100,00");
        p.parcelas = 1;
        p.numeroInicial = 1;
        p.perIsn = 1;
        return p;
    }

    // Adds up the type 32 rows of both entry tables and the events, so 0 means that none of the
    // three got a row. TAB_EVE has no filter here: an event of another kind would count too.
    int gravados()
    {
        return contaLinhas(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO WHERE TPL_ISN = 32"))
               + contaLinhas(QStringLiteral("SELECT COUNT(*) FROM TAB_PTC WHERE TPL_ISN = 32"))
               + contaLinhas(QStringLiteral("SELECT COUNT(*) FROM TAB_EVE"));
    }

    QTreeWidget arvore;
};

TEST_F(BatchEntriesDbTest, ARateIsAppliedToTheCurrentRentToTheNearestCent)
{
    ParametrosLancamentosImoveis p = parametros();
    // The typed text now stands for a percentage of each property's own rent, so one request gives
    // different amounts: 10 % of 1.234,50 is 123,45 and 10 % of 15.000,00 is 1.500,00.
    p.taxa = true;
    p.valorDigitado = QStringLiteral("10");
    EXPECT_EQ(fgValorLancamentoImovel(p, 110), reais("123.45"));
    EXPECT_EQ(fgValorLancamentoImovel(p, 111), reais("1500.00"));
    // 2,5 % of 1.234,50 is 30,8625: 30,86.
    p.valorDigitado = QStringLiteral("2,5");
    EXPECT_EQ(fgValorLancamentoImovel(p, 110), reais("30.86"));
    // A typed amount keeps only its digits and comma.
    p.taxa = false;
    p.valorDigitado = QStringLiteral("R$ 1.234,56");
    EXPECT_EQ(fgValorLancamentoImovel(p, 110), reais("1234.56"));
}

TEST_F(BatchEntriesDbTest, ATenantsResponsibilityAsksBeforeAnyLockAndNoLeavesNothing)
{
    // Only contract 31 has this row, and its property is second in the tree. A No to its question
    // must therefore also leave property 110, which raises no question, without entries.
    exec(QStringLiteral("INSERT INTO TAB_RPE (RPE_ISN, CON_ISN, TPL_ISN, RPE_TIP_RES) VALUES (1, 31, 32, 2)"));
    TransactionWatchingRecorder recorder;
    recorder.answers = {ui::Answer::No};
    EXPECT_FALSE(fgGeraLancamentosImoveis(parametros(), fgImoveisArvore(&arvore), nullptr));
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].question);
    EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Atenção !!"));
    EXPECT_TRUE(recorder.messages[0].text.startsWith(QStringLiteral("O Lançamento a ser feito em ")));
    EXPECT_TRUE(recorder.messages[0].text.endsWith(
        QStringLiteral("\nNão é de responsabilidade do proprietário .. deseja continuar ?")));
    EXPECT_EQ(gravados(), 0);

    // Yes writes both properties and their events.
    recorder.answers = {ui::Answer::Yes};
    EXPECT_TRUE(fgGeraLancamentosImoveis(parametros(), fgImoveisArvore(&arvore), nullptr));
    // Counts the rows of both properties together; the No above had left the table without type 32
    // rows.
    EXPECT_EQ(contaLinhas(QStringLiteral("SELECT COUNT(*) FROM TAB_PTC WHERE TPL_ISN = 32")), 4);
    const auto ev = eventos();
    ASSERT_EQ(ev.size(), 2);
    // One event for each property, in the order of the tree, so the first belongs to 110.
    EXPECT_EQ(ev[0].first, 6018);
    // The address comes from the same function that the application offers, so this check covers
    // the layout of the text and not the format of an address.
    EXPECT_EQ(ev[0].second, QStringLiteral("Contrato: ADM-9 / Imóvel: ") + fgPegaEnderecoImovel(110, true)
                                + QStringLiteral(" / Conta: MANUTENÇÃO / Valor: 100,00"));
    // A question can wait for the user as long as it likes, and an open transaction would hold its
    // locks all that time.
    for (const bool aberta : recorder.transactionOpenAtQuestion)
        EXPECT_FALSE(aberta);
    // One question from the refused run and one from the accepted run. The count also shows that
    // the loop above had something to check.
    EXPECT_EQ(recorder.transactionOpenAtQuestion.size(), 2u);
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(BatchEntriesDbTest, TheTenantTargetAsksByItsOwnResponsibility)
{
    // Contract 30 has both kinds of responsibility for type 32. The row with 2 is the tenant's
    // own, as in the test above, and it must not silence the question that the row with 1 raises.
    exec(QStringLiteral("INSERT INTO TAB_RPE (RPE_ISN, CON_ISN, TPL_ISN, RPE_TIP_RES) VALUES (1, 30, 32, 2), (2, 30, 32, 1)"));
    TransactionWatchingRecorder recorder;
    ParametrosLancamentosImoveis p = parametros();
    p.alvo = kLancarInquilino;
    EXPECT_FALSE(fgGeraLancamentosImoveis(p, fgImoveisArvore(&arvore), nullptr));   // default No
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].text.endsWith(
        QStringLiteral("Não é de responsabilidade do inquilino/Comprador .. deseja continuar ?")));
    EXPECT_EQ(gravados(), 0);
    EXPECT_FALSE(recorder.transactionOpenAtQuestion.at(0));
}

TEST_F(BatchEntriesDbTest, ThePreviewListsTheRowsAndStoresNothing)
{
    RecorderSink recorder;
    QTreeWidget lista;
    // This is a bare widget and not the window's list, so the columns for the preview are set up
    // by hand.
    lista.setColumnCount(7);
    EXPECT_TRUE(fgGeraLancamentosImoveis(parametros(), fgImoveisArvore(&arvore), &lista));
    EXPECT_GT(lista.topLevelItemCount(), 0);
    EXPECT_EQ(gravados(), 0);
    // No responsibility rows exist in this case, so the preview has nothing to ask.
    EXPECT_TRUE(recorder.empty());
}

TEST_F(BatchEntriesDbTest, ThePeriodSpacesTheInstalments)
{
    struct Caso
    {
        int perIsn;
        QStringList datas;
    };
    // From 1 May, three instalments a month apart end on 1 July, and three instalments a quarter
    // apart fall on 1 August and 1 November.
    const Caso casos[] = {
        {1, {"01/05/2025", "01/06/2025", "01/07/2025"}},
        {2, {"01/05/2025", "01/08/2025", "01/11/2025"}},
    };
    RecorderSink recorder;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.perIsn);
        // Clears what the previous pass stored, otherwise the query below would mix the dates of
        // both periods.
        exec(QStringLiteral("DELETE FROM TAB_PTC"));
        exec(QStringLiteral("DELETE FROM TAB_EVE"));
        // Leaves property 110 alone in the tree. On the second pass index 1 no longer exists and
        // the call changes nothing.
        arvore.takeTopLevelItem(1);
        ParametrosLancamentosImoveis p = parametros();
        p.parcelas = 3;
        p.perIsn = c.perIsn;
        ASSERT_TRUE(fgGeraLancamentosImoveis(p, fgImoveisArvore(&arvore), nullptr));
        QStringList datas;
        Query q;
        // An instalment can write more than one row with the same date, so DISTINCT reduces them
        // to one date for each instalment.
        q.sql(QStringLiteral("SELECT DISTINCT PTC_DAT FROM TAB_PTC WHERE TPL_ISN = 32 ORDER BY PTC_DAT"));
        q.open();
        for (; !q.eof(); q.next())
            datas << q.field(0).asDate().toString(QStringLiteral("dd/MM/yyyy"));
        EXPECT_EQ(datas, c.datas);
    }
}

// The window's checks, in their order: each case fills what comes before the field it
// leaves out.
TEST_F(BatchEntriesDbTest, TheWindowRefusesAMissingFieldByName)
{
    RecorderSink recorder;
    TfrmLancamentosImoveis janela;
    janela.CarregaCombos();
    // The first item is blank, so index 0 still counts as a missing type.
    EXPECT_EQ(janela.cbbTipoLancamento->currentIndex(), 0);
    EXPECT_EQ(janela.cbbTipoLancamento->currentText(), QString());
    EXPECT_EQ(janela.cbbCentroResult->currentText(), QStringLiteral("< Nenhum >"));
    EXPECT_EQ(janela.grbValor->title(), QStringLiteral("Valor (R$)"));

    // Expects exactly one message, which shows that the checks stop at the first field that fails.
    // espaco covers the messages that end in a blank after the exclamation marks, because the text
    // is compared in full.
    const auto recusa = [&](const char *campo, bool espaco) {
        recorder.clear();
        EXPECT_FALSE(janela.ValidaCampos());
        EXPECT_EQ(recorder.messages.size(), 1u);
        EXPECT_EQ(recorder.last().text, QStringLiteral("Campo \"") + QString::fromUtf8(campo)
                                            + QStringLiteral("\" é obrigatório !!") + (espaco ? QStringLiteral(" ") : QString()));
        EXPECT_EQ(recorder.last().caption, QStringLiteral("Atenção !!"));
    };
    recusa("Lançar em", false);
    // Unlike the type combo, index 0 is a real choice here: it is the owner, as the parameters at
    // the end confirm.
    janela.cbbLancarEm->setCurrentIndex(0);
    recusa("Tipo de Lançamento", false);
    janela.cbbTipoLancamento->setCurrentIndex(janela.cbbTipoLancamento->findData(32));
    recusa("Vencimento inicial", false);
    // A full mask with a day that does not exist is refused with the same message as an empty
    // field.
    janela.medVencimentoInicial->setText(QStringLiteral("31/02/2025"));
    recusa("Vencimento inicial", false);
    janela.medVencimentoInicial->setText(QStringLiteral("01/05/2025"));
    recusa("Sigla p/conta", false);
    janela.edTitulo->setText(QStringLiteral("MAN"));
    recusa("Quantidade de parcelas a serem geradas", false);
    janela.spedQtdParcelas->setValue(2);
    recusa("Nº Sequencial inicial", false);
    janela.spedSeq->setValue(1);
    recusa("Valor (R$)", true);
    // Choosing the rate renames the box, and the refusal that follows uses the new name.
    janela.rdgTipoValor->setItemIndex(0);
    EXPECT_EQ(janela.grbValor->title(), QStringLiteral("Taxa (%)"));
    recusa("Taxa (%)", true);
    janela.edValor->setText(QStringLiteral("10"));
    // The beneficiary is required only while this box is ticked. Clearing it disables the button
    // and lets the checks go on to the period.
    janela.ckbPagamentoAdm->setChecked(true);
    recusa("Beneficiado", true);
    janela.ckbPagamentoAdm->setChecked(false);
    EXPECT_FALSE(janela.btnBeneficiado->isEnabled());
    recusa("Período", true);
    janela.cbbPeriodo->setCurrentIndex(janela.cbbPeriodo->findData(2));
    recorder.clear();
    EXPECT_TRUE(janela.ValidaCampos());
    EXPECT_TRUE(recorder.empty());
    const ParametrosLancamentosImoveis p = janela.Parametros();
    EXPECT_EQ(p.alvo, kLancarProprietario);
    EXPECT_EQ(p.tplIsn, 32);
    EXPECT_EQ(p.primeiroVencimento, dia(1, 5, 2025));
    EXPECT_TRUE(p.taxa);
    EXPECT_EQ(p.perIsn, 2);
    // The cost centre was left at "< Nenhum >", which is passed on as key 0.
    EXPECT_EQ(p.crsIsn, 0);
}

TEST_F(BatchEntriesDbTest, PreviewThenGenerateFromTheWindow)
{
    RecorderSink recorder;
    TfrmLancamentosImoveis janela;
    // The window takes its properties from this tree, so it is set before the preview is asked
    // for.
    janela.DefineArvore(&arvore);
    janela.CarregaCombos();
    janela.cbbLancarEm->setCurrentIndex(0);
    janela.cbbTipoLancamento->setCurrentIndex(janela.cbbTipoLancamento->findData(32));
    janela.medVencimentoInicial->setText(QStringLiteral("01/05/2025"));
    janela.edTitulo->setText(QStringLiteral("MAN"));
    janela.spedQtdParcelas->setValue(1);
    janela.spedSeq->setValue(1);
    janela.edValor->setText(QStringLiteral("100,00"));
    janela.cbbPeriodo->setCurrentIndex(janela.cbbPeriodo->findData(1));

    // The preview fills the list, brings its page to the front and enables the generate button,
    // still without a stored row.
    janela.btnVisualizarClick();
    EXPECT_EQ(janela.pgcLancamentos->currentWidget(), janela.tsVisualizacao);
    EXPECT_TRUE(janela.btnGerar->isEnabled());
    EXPECT_GT(janela.lsvLancamentos->topLevelItemCount(), 0);
    EXPECT_EQ(gravados(), 0);

    // Storing the batch empties the list, returns to the parameters page and disables the button,
    // so the same preview cannot be generated twice by a second click.
    janela.btnGerarClick();
    ASSERT_FALSE(recorder.empty());
    EXPECT_EQ(recorder.last().text, QStringLiteral("Lançamentos efetuados com sucesso !!"));
    EXPECT_EQ(recorder.last().caption, QStringLiteral("Final de processamento"));
    EXPECT_FALSE(janela.btnGerar->isEnabled());
    EXPECT_EQ(janela.lsvLancamentos->topLevelItemCount(), 0);
    EXPECT_EQ(janela.pgcLancamentos->currentWidget(), janela.tsParametros);
    EXPECT_EQ(contaLinhas(QStringLiteral("SELECT COUNT(*) FROM TAB_EVE WHERE TVE_ISN = 6018")), 2);
}

TEST(PropertyToolsTest, AnUnregisteredToolSaysItsModuleIsMissing)
{
    RecorderSink recorder;
    PedidoAbreFerramentaImoveis pedido;
    EXPECT_FALSE(fgAbreFerramentaImoveis(QStringLiteral("TfrmNaoExiste"), QStringLiteral("Financeiro"), pedido));
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.last().text, QStringLiteral("O módulo de Financeiro não está disponível neste programa."));

    int chave = 0;
    // The function holds a reference to a local variable, so it has to be unregistered before the
    // test ends.
    fgRegistraFerramentaImoveis(QStringLiteral("TfrmTeste"), [&](const PedidoAbreFerramentaImoveis &p) {
        chave = p.chave;
        // True only for mode 2, so the result below shows both that the request arrived whole and
        // that the tool's own answer is returned.
        return p.modo == 2;
    });
    // Differs from the initial 0 of chave, so reading -1 afterwards proves that the function ran.
    pedido.chave = -1;
    pedido.modo = 2;
    EXPECT_TRUE(fgAbreFerramentaImoveis(QStringLiteral("TfrmTeste"), QStringLiteral("X"), pedido));
    EXPECT_EQ(chave, -1);
    // An empty function removes the entry, as the next check confirms.
    fgRegistraFerramentaImoveis(QStringLiteral("TfrmTeste"), {});
    EXPECT_FALSE(fgFerramentaImoveisDisponivel(QStringLiteral("TfrmTeste")));
}

// Enter moves to the next control; Esc closes the window as cancelled.
TEST_F(BatchEntriesDbTest, EnterMovesOnAndEscCloses)
{
    RecorderSink recorder;
    TfrmLancamentosImoveis janela;
    janela.CarregaCombos();
    janela.show();
    // Keyboard focus needs a shown and active window, and processEvents lets those changes arrive
    // before the first key is sent.
    janela.activateWindow();
    janela.edTitulo->setFocus();
    QApplication::processEvents();
    QTest::keyClick(janela.edTitulo, Qt::Key_Return);
    EXPECT_FALSE(janela.edTitulo->hasFocus());
    QTest::keyClick(&janela, Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(janela.result(), QDialog::Rejected);
}

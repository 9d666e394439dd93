// Entries of a collection process: the checks in their order, the process's properties with
// "< Todos >", every question asked before anything is written, all or nothing, the events.

#include "support/account_fixture.h"
#include "support/second_workstation.h"
#include "support/recorder.h"

#include "core/lookups/lookups_addresses.h"
#include "core/lookups/lookups_properties.h"
#include "core/services/session.h"
#include "core/accounts/entries_view.h"
#include "finance/entries/entries_window.h"
#include "finance/entries/process_entries.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/radio_group.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

// Builds one legal process with two properties, each under its own rental contract but both under
// administration contract 9. The counts expected by the tests below follow from this data, so a
// new row here can change them.
class ProcessEntriesDbTest : public AccountEngineDbTest
{
protected:
    void SetUp() override
    {
        AccountEngineDbTest::SetUp();
        // A global that outlives the test, so TearDown sets it back to zero.
        gPesIsnUsuario = 7;
        rows().entryType(22).name(QStringLiteral("DESPESAS JUDICIAIS")).category(0);
        rows().person(41).name(QStringLiteral("ANA PROPRIETÁRIA"));
        rows().person(42).name(QStringLiteral("BIA PROPRIETÁRIA"));
        rows().person(50).name(QStringLiteral("CARTÓRIO LTDA")).legal();
        // Two owners with half each: every property an entry reaches produces two owner rows in
        // TAB_PTC.
        exec(QStringLiteral("INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (1, 9, 41, 50), (2, 9, 42, 50)"));
        // PER_NUM is the number of months between instalments: 1 for the monthly period, 3 for the
        // quarterly one.
        exec(QStringLiteral("INSERT INTO TAB_PER (PER_ISN, PER_NOM, PER_NUM) VALUES (1, 'MENSAL', 1), (2, 'TRIMESTRAL', 3)"));
        // Contract and property name each other: contract 30 holds unit 110 and property 110 holds
        // contract 30, and likewise 31 and 111.
        rows().contract(30).name(QStringLiteral("L-0030")).tenant(7).unit(110, reais("1000")).set(QStringLiteral("CON_TIP_REJ"), 0);
        rows().contract(31).name(QStringLiteral("L-0031")).tenant(7).unit(111, reais("1500")).set(QStringLiteral("CON_TIP_REJ"), 0);
        rows().property(110).street(QStringLiteral("RUA DAS FLORES")).contract(30).adminContract(9);
        rows().property(111).street(QStringLiteral("RUA DOS IPÊS")).contract(31).adminContract(9);
        // Process 5 has overdue accounts of both properties.
        rows().account(500).contract(30).property(110).person(7).due(dia(10, 1, 2025)).value(reais("1000"))
            .set(QStringLiteral("PAJ_ISN"), 5);
        // PAJ_ISN ties an account to its process. The properties of process 5 are found through
        // these two accounts, and a process without accounts has none.
        rows().account(501).contract(31).property(111).person(7).due(dia(10, 1, 2025)).value(reais("1500"))
            .set(QStringLiteral("PAJ_ISN"), 5);
    }
    void TearDown() override
    {
        gPesIsnUsuario = 0;
        AccountEngineDbTest::TearDown();
    }

    // A valid launch of one instalment of 100,00 for the owners. Each test changes only the fields
    // it is about; processo is left at its default here.
    ParametrosLancamentosProcesso parametros()
    {
        ParametrosLancamentosProcesso p;
        p.natureza = 1;
        p.tplIsn = 32;
        p.descricaoTipo = QStringLiteral("MANUTENÇÃO");
        p.parcelas = 1;
        p.primeiroVencimento = dia(1, 5, 2025);
        p.valorTexto = QStringLiteral("100,00");
        p.periodo = 1;
        p.numeroInicial = 1;
        p.sigla = QStringLiteral("CUS");
        p.historico = QStringLiteral("CUSTAS");
        p.destino = kDestinoProprietario;
        return p;
    }

    // The whole launch as the window runs it without the preview: the questions, then the writing.
    bool lanca(const ParametrosLancamentosProcesso &p, const QList<AlvoLancamento> &alvos, int escolhido = 0)
    {
        const QList<int> indices = fgIndicesLancamento(alvos, escolhido);
        // The order matters: a question answered with no ends the expression, so the writing is
        // never reached. The null list is what tells fgGravaLancamentosProcesso to write instead
        // of filling a preview.
        return fgConfirmaAlvosLancamento(p, alvos, indices)
               && fgGravaLancamentosProcesso(p, alvos, indices, nullptr, QStringLiteral(" erro tela lancamento linha 974 .. "));
    }

    // Adds the rows of three tables, so zero proves that none of them was touched. Events are
    // counted whatever their kind, since they carry no entry type to filter by.
    int gravados(int tpl = 32)
    {
        return contaLinhas(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO WHERE TPL_ISN = %1").arg(tpl))
               + contaLinhas(QStringLiteral("SELECT COUNT(*) FROM TAB_PTC WHERE TPL_ISN = %1").arg(tpl))
               + contaLinhas(QStringLiteral("SELECT COUNT(*) FROM TAB_EVE"));
    }
};

TEST(ProcessEntriesChecks, EveryRefusalInItsOrder)
{
    // This test has no fixture, so it saves the global itself and restores it on its last line.
    const bool obrigatorio = gPr4TipObrCrsFin;
    gPr4TipObrCrsFin = true;
    // Starts from fields that pass every check. naturezaEscolhida is not set here, so its default
    // has to be true for the later checks to be reached.
    CamposLancamento ok;
    ok.alvos = 2;
    ok.destino = kDestinoProprietario;
    ok.sigla = QStringLiteral("CUS");
    ok.tipoEscolhido = true;
    ok.parcelas = 1;
    ok.numeroInicial = 1;
    ok.vencimentoVazio = false;
    ok.valor = QStringLiteral("10,00");
    ok.periodoEscolhido = true;
    ok.centroEscolhido = true;
    struct Caso
    {
        std::function<void(CamposLancamento &)> muda;
        QString mensagem;
    };
    // Most cases break the field under test together with the one checked next, so the expected
    // message also proves the order: with no instalments and no first number, the instalments are
    // reported. With no target chosen, the message depends on the destination: condominiums for a
    // group, and both combos when no destination is set either. The last case adds the missing
    // beneficiary and expects an empty text, which means accepted.
    const Caso casos[] = {
        {[](CamposLancamento &c) { c.alvos = 0; }, QStringLiteral("Escolha pelo menos um imóvel para lançamento !!")},
        {[](CamposLancamento &c) { c.alvos = 0; c.destino = kDestinoInquilino; },
         QStringLiteral("Escolha pelo menos um imóvel para lançamento !!")},
        {[](CamposLancamento &c) { c.alvos = 0; c.destino = kDestinoGrupoImoveis; },
         QStringLiteral("Escolha pelo menos um Condomínio para lançamento !!")},
        {[](CamposLancamento &c) { c.alvos = 0; c.destino = 0; c.sigla.clear(); },
         QStringLiteral("Preencha os campos \"Lançar em\" e \"Descrição\" !!")},
        {[](CamposLancamento &c) { c.sigla = QStringLiteral("  "); c.tipoEscolhido = false; },
         QStringLiteral("preencha o campo referente ao título do lançamento !!")},
        {[](CamposLancamento &c) { c.tipoEscolhido = false; c.parcelas = 0; }, QStringLiteral("Informe o tipo do lançamento !!")},
        {[](CamposLancamento &c) { c.parcelas = 0; c.numeroInicial = 0; },
         QStringLiteral("preencha o campo referente a quantidade de parcelas !!")},
        {[](CamposLancamento &c) { c.numeroInicial = 0; c.vencimentoVazio = true; },
         QStringLiteral("preencha o campo referente ao número sequencial inicial !!")},
        {[](CamposLancamento &c) { c.vencimentoVazio = true; c.valor.clear(); },
         QStringLiteral("Preencha corretamente o campo referente a Vencimento Inicial !!")},
        {[](CamposLancamento &c) { c.valor.clear(); c.naturezaEscolhida = false; },
         QStringLiteral("Informe o valor para a(s) parcela(s) do lançamento")},
        {[](CamposLancamento &c) { c.naturezaEscolhida = false; c.destino = 0; },
         QStringLiteral("Informe a natureza das contas do lançamento !!")},
        {[](CamposLancamento &c) { c.destino = 0; c.pagamentoAdministradora = true; },
         QStringLiteral("Informe o destino dos lançamentos !!")},
        {[](CamposLancamento &c) { c.pagamentoAdministradora = true; c.periodoEscolhido = false; },
         QStringLiteral("Informe o nome do beneficiado para o pagamento !!")},
        {[](CamposLancamento &c) { c.periodoEscolhido = false; c.centroEscolhido = false; },
         QStringLiteral("Informe a periodicidade dos lançamentos !!")},
        {[](CamposLancamento &c) { c.centroEscolhido = false; }, QStringLiteral("Informe um centro de resultado ")},
        {[](CamposLancamento &c) { c.pagamentoAdministradora = true; c.beneficiado = 50; }, QString()},
    };
    for (const Caso &caso : casos) {
        // Each case starts from a fresh copy, so the changes do not pile up.
        CamposLancamento c = ok;
        caso.muda(c);
        EXPECT_EQ(fgValidaCamposLancamento(c), caso.mensagem);
    }
    // With the parameter off, a missing result centre is no longer refused.
    gPr4TipObrCrsFin = false;
    CamposLancamento semCentro = ok;
    semCentro.centroEscolhido = false;
    EXPECT_EQ(fgValidaCamposLancamento(semCentro), QString());
    gPr4TipObrCrsFin = obrigatorio;
}

TEST(ProcessEntriesChecks, AValueWithThousandsIsReadAgain)
{
    // The stop is only a thousands mark and the comma starts the cents. The formatted text has to
    // be readable again, because the window writes it back into the same field.
    EXPECT_EQ(fgValorTextoLancamento(QStringLiteral("1.234,50")), reais("1234.50"));
    EXPECT_EQ(fgFormataValorLancamento(fgValorTextoLancamento(QStringLiteral("1.234,50"))), QStringLiteral("1.234,50"));
    EXPECT_EQ(fgFormataValorLancamento(fgValorTextoLancamento(QStringLiteral("1234,5"))), QStringLiteral("1.234,50"));
    // An empty field reads as zero.
    EXPECT_EQ(fgValorTextoLancamento(QString()), Currency());
}

TEST_F(ProcessEntriesDbTest, TheProcessPropertiesComeAfterAll)
{
    const QList<AlvoLancamento> alvos = fgImoveisProcessoLancamento(5);
    ASSERT_EQ(alvos.size(), 3);
    // The first row is no property: its registro is false, so the real targets start at index 1.
    EXPECT_EQ(alvos[0].texto, QStringLiteral("< Todos >"));
    EXPECT_FALSE(alvos[0].registro);
    EXPECT_EQ(alvos[1].imoIsn, 110);
    EXPECT_EQ(alvos[1].ctaIsn, 9);
    EXPECT_EQ(alvos[1].conIsn, 30);
    EXPECT_TRUE(alvos[1].texto.contains(QStringLiteral("RUA DAS FLORES")));
    EXPECT_EQ(alvos[2].imoIsn, 111);
    EXPECT_TRUE(fgImoveisProcessoLancamento(6).isEmpty());
    EXPECT_EQ(fgIndicesLancamento(alvos, 0), (QList<int>{1, 2}));
    EXPECT_EQ(fgIndicesLancamento(alvos, 2), (QList<int>{2}));
}

TEST_F(ProcessEntriesDbTest, OwnersWithAllLaunchForEveryPropertyOfTheProcess)
{
    // Besides collecting the messages, this recorder notes whether a transaction was open at each
    // question.
    TransactionWatchingRecorder recorder;
    ParametrosLancamentosProcesso p = parametros();
    p.valorTexto = QStringLiteral("1.234,50");
    EXPECT_TRUE(lanca(p, fgImoveisProcessoLancamento(5)));
    // No responsibility row and no guarantee is involved, so nothing is asked.
    EXPECT_TRUE(recorder.empty());
    // Two owners of each of the two properties.
    EXPECT_EQ(contaLinhas(QStringLiteral("SELECT COUNT(*) FROM TAB_PTC WHERE TPL_ISN = 32")), 4);
    // Twice 1.234,50: the two owners share the value of each property. Charging each of them in
    // full would give 4938.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT SUM(PTC_VAL_ORI) FROM TAB_PTC WHERE TPL_ISN = 32")), QStringLiteral("2469"));
    const auto ev = eventos();
    // One event for each property, not for each owner row.
    ASSERT_EQ(ev.size(), 2);
    EXPECT_EQ(ev[0].first, 6018);
    EXPECT_EQ(ev[0].second, QStringLiteral("Contrato: ADM-9 / Imóvel: ") + fgPegaEnderecoImovel(110, true)
                                + QStringLiteral(" / Conta: MANUTENÇÃO / Valor: 1.234,50"));
    EXPECT_EQ(ev[1].first, 6018);
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(ProcessEntriesDbTest, AResponsibilityRowAsksBeforeAnyWriting)
{
    // Only contract 31, of the second property, has a row for entry type 32. The first property
    // therefore passes without a question, and the refusal comes when a writing done target by
    // target would already have stored it.
    exec(QStringLiteral("INSERT INTO TAB_RPE (RPE_ISN, CON_ISN, TPL_ISN, RPE_TIP_RES) VALUES (1, 31, 32, 2)"));
    TransactionWatchingRecorder recorder;
    recorder.answers = {ui::Answer::No};
    EXPECT_FALSE(lanca(parametros(), fgImoveisProcessoLancamento(5)));
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Atenção !!"));
    EXPECT_TRUE(recorder.messages[0].text.startsWith(QStringLiteral("O Lançamento a ser feito em ")));
    EXPECT_TRUE(recorder.messages[0].text.endsWith(
        QStringLiteral("\rNão é de responsabilidade do proprietário .. deseja continuar ?")));
    // The first property, asked nothing, was not written either.
    EXPECT_EQ(gravados(), 0);

    // The recorder is not cleared, so the question of the refused run is still counted below.
    recorder.answers = {ui::Answer::Yes};
    EXPECT_TRUE(lanca(parametros(), fgImoveisProcessoLancamento(5)));
    EXPECT_EQ(contaLinhas(QStringLiteral("SELECT COUNT(*) FROM TAB_PTC WHERE TPL_ISN = 32")), 4);
    // One question in each of the two runs, neither with a transaction open: a user slow to answer
    // must not hold locks on the database.
    EXPECT_EQ(recorder.transactionOpenAtQuestion, (std::vector<bool>{false, false}));
}

TEST_F(ProcessEntriesDbTest, AGuaranteedChargeOnAPropertyWithoutChargeGuaranteeAsks)
{
    QList<AlvoLancamento> alvos = fgImoveisProcessoLancamento(5);
    for (AlvoLancamento &a : alvos)
        if (a.registro)
            a.texto += fgMarcasGarantiaImovel(a.imoIsn, false, QDate());
    // The question quotes this text, so the marks appear in the message expected below.
    EXPECT_TRUE(alvos[1].texto.endsWith(QStringLiteral(" | ANG | ENG")));
    TransactionWatchingRecorder recorder;
    ParametrosLancamentosProcesso p = parametros();
    p.destino = kDestinoInquilino;
    p.tplIsn = 30;
    p.garantido = true;
    recorder.answers = {ui::Answer::No};
    // Only the first property is launched, so exactly one question is expected.
    EXPECT_FALSE(lanca(p, alvos, 1));
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, QStringLiteral("O Lançamento a ser feito em ") + alvos[1].texto + u'\r'
                                             + QStringLiteral("é garantido e este imovel não possui garantia de encargo .. deseja continuar ?"));
    EXPECT_EQ(gravados(30), 0);
    // Not guaranteed fits a property without charge guarantee: nothing to ask.
    recorder.clear();
    p.garantido = false;
    EXPECT_TRUE(fgConfirmaAlvosLancamento(p, alvos, {1}));
    EXPECT_TRUE(recorder.empty());
}

TEST_F(ProcessEntriesDbTest, ABeneficiaryForOwnersForcesTheStatements)
{
    RecorderSink recorder;
    ParametrosLancamentosProcesso p = parametros();
    // Statements are switched off, yet a payment to a beneficiary with the owners as destination
    // must still produce TAB_PTC rows.
    p.prestaContas = false;
    p.pagamentoAdministradora = true;
    p.beneficiado = 50;
    EXPECT_TRUE(lanca(p, fgImoveisProcessoLancamento(5), 1));
    // The beneficiary gets one account, although the property has two owners.
    EXPECT_EQ(contaLinhas(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO WHERE TPL_ISN = 32 AND PES_ISN = 50")), 1);
    EXPECT_GT(contaLinhas(QStringLiteral("SELECT COUNT(*) FROM TAB_PTC WHERE TPL_ISN = 32")), 0);
}

TEST_F(ProcessEntriesDbTest, ThePeriodSpacesTheInstalments)
{
    RecorderSink recorder;
    ParametrosLancamentosProcesso p = parametros();
    p.parcelas = 3;
    // Key 2 is the quarterly period of the fixture, so three instalments from 1 May fall on 1 May,
    // 1 August and 1 November.
    p.periodo = 2;
    ASSERT_TRUE(lanca(p, fgImoveisProcessoLancamento(5), 1));
    QStringList datas;
    Query q;
    // Both owners get a row for every due date; DISTINCT leaves one of each.
    q.sql(QStringLiteral("SELECT DISTINCT PTC_DAT FROM TAB_PTC WHERE TPL_ISN = 32 ORDER BY PTC_DAT"));
    q.open();
    for (; !q.eof(); q.next())
        datas << q.field(0).asDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(datas, (QStringList{"01/05/2025", "01/08/2025", "01/11/2025"}));
}

TEST_F(ProcessEntriesDbTest, AFailureOnTheSecondTargetLeavesNothingOfTheFirst)
{
    // The second property's administration contract has no statement day.
    rows().adminContract(10).set(QStringLiteral("CTA_DES"), QStringLiteral("ADM-10")).set(QStringLiteral("CTA_NUM_DIA"), 0);
    // The new contract needs an owner as well, so that the missing statement day stays the only
    // obstacle.
    exec(QStringLiteral("INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (3, 10, 41, 100)"));
    // Moves only the second property. The first one can still be launched, so its entries are at
    // stake when the second fails.
    exec(QStringLiteral("UPDATE TAB_IMO SET CTA_ISN = 10 WHERE IMO_ISN = 111"));
    RecorderSink recorder;
    EXPECT_FALSE(lanca(parametros(), fgImoveisProcessoLancamento(5)));
    EXPECT_EQ(contaLinhas(QStringLiteral("SELECT COUNT(*) FROM TAB_PTC WHERE TPL_ISN = 32")), 0);
    // The events share the transaction with the entries and have to disappear with them.
    EXPECT_EQ(contaLinhas(QStringLiteral("SELECT COUNT(*) FROM TAB_EVE WHERE TVE_ISN IN (6018, 6019)")), 0);
    EXPECT_FALSE(db().inTransaction());
}

// A workstation held in the middle of the entries' transaction (PostgreSQL: at the first
// property's event, its accounts written; SQLite: at the commit), then killed there (SIGKILL)
// or cut off by the server (PostgreSQL), leaves no entry of any property.
TEST_F(ProcessEntriesDbTest, AWorkstationKilledOrCutOffInTheMiddleOfTheEntriesLeavesNoEntry)
{
    // The filter names the test that the second process runs, and "5" is the process number that
    // test reads back with operacaoEstacao(). The function at the end returns both entry tables as
    // one text, sorted by key so that equal contents give equal texts.
    estacaoTravadaNadaMuda(db().params(), QStringLiteral("TAB_EVE"), QStringLiteral("ProcessEntriesStoppedWorkstationDbTest.*"),
                           QStringLiteral("5"), [this]() -> QString {
                               return textoConsulta(QStringLiteral("SELECT * FROM TAB_CCO ORDER BY CCO_ISN")) + QStringLiteral(" || ")
                                      + textoConsulta(QStringLiteral("SELECT * FROM TAB_PTC ORDER BY PTC_ISN"));
                           });
}

TEST_F(ProcessEntriesDbTest, TenantsGetTheirEventAndThePreviewWritesNothing)
{
    RecorderSink recorder;
    ParametrosLancamentosProcesso p = parametros();
    p.destino = kDestinoInquilino;
    p.processo = 5;     // the tenant's account takes its context from the process's accounts
    const QList<AlvoLancamento> alvos = fgImoveisProcessoLancamento(5);
    QTreeWidget lista;
    lista.setColumnCount(7);
    // With a list the entries are only shown in it: the tables stay empty until the second launch,
    // which passes none.
    EXPECT_TRUE(fgGravaLancamentosProcesso(p, alvos, {1}, &lista, QString()));
    EXPECT_GT(lista.topLevelItemCount(), 0);
    EXPECT_EQ(gravados(), 0);
    EXPECT_TRUE(lanca(p, alvos, 1));
    const auto ev = eventos();
    ASSERT_EQ(ev.size(), 1);
    // Tenants are recorded under event 6019, owners under 6018.
    EXPECT_EQ(ev[0].first, 6019);
    EXPECT_EQ(ev[0].second, QStringLiteral("Contrato: ") + fgDescreveContratoImovel(110, false)
                                + QStringLiteral(" / Imóvel: ") + fgPegaEnderecoImovel(110, false)
                                + QStringLiteral(" / Conta: MANUTENÇÃO / Valor: 100,00"));
}

// --- The window -------------------------------------------------------------------------

class ProcessEntriesWindowDbTest : public ProcessEntriesDbTest
{
protected:
    void SetUp() override
    {
        // The base data already has type 22; with 7 and 27 added, all three keys in
        // TiposPermitidos exist.
        ProcessEntriesDbTest::SetUp();
        rows().entryType(7).name(QStringLiteral("CUSTAS PROCESSUAIS")).category(0);
        rows().entryType(27).name(QStringLiteral("HONORÁRIOS")).category(0);
    }

    // The window of process 5 filled for the owners, as the legal-process editor opens it.
    void preenche(TfrmLancamentos &janela)
    {
        // Has to be set before IniciaLancamentos, which fills the type combo from it.
        janela.TiposPermitidos = QStringLiteral("22,27,7");
        janela.IniciaLancamentos(5);
        janela.cbbLancaEm->setCurrentIndex(0);
        // Called by hand, because setCurrentIndex does not emit the activated signal that a user's
        // choice sends.
        janela.cbbLancaEmChange();
        janela.cbbTipoLancamento->setCurrentIndex(janela.cbbTipoLancamento->findData(22));
        janela.medVencimentoInicial->setText(QStringLiteral("01/05/2025"));
        janela.edTitulo->setText(QStringLiteral("CUS"));
        janela.edValor->setText(QStringLiteral("1234,5"));
        // Does what leaving the field does: the typed 1234,5 is rewritten as 1.234,50 and the
        // total follows.
        janela.edValorExit();
        janela.cbbPeriodo->setCurrentIndex(janela.cbbPeriodo->findData(1));
    }
};

TEST_F(ProcessEntriesWindowDbTest, TheSetUpOffersTheAllowedTypesAndTheProcessProperties)
{
    RecorderSink recorder;
    // Declared before the window, so it is destroyed after it. In the other order the parent would
    // delete a child that lives on the stack.
    QWidget dono;
    TfrmLancamentos janela(&dono);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Lançamentos"));
    janela.TiposPermitidos = QStringLiteral("22,27,7");
    janela.IniciaLancamentos(5);
    QStringList tipos;
    for (int i = 0; i < janela.cbbTipoLancamento->count(); ++i)
        tipos << janela.cbbTipoLancamento->itemText(i);
    // Sorted by name after a blank first entry, not in the order of the keys 22, 27, 7.
    EXPECT_EQ(tipos, (QStringList{QStringLiteral(" "), QStringLiteral("CUSTAS PROCESSUAIS"), QStringLiteral("DESPESAS JUDICIAIS"),
                                  QStringLiteral("HONORÁRIOS")}));
    EXPECT_EQ(janela.cbbTipoLancamento->currentIndex(), 0);
    EXPECT_EQ(janela.cbbCentroResult->itemText(0), QStringLiteral("< Nenhum >"));
    // Entries of a process are not offered the property group as a destination.
    EXPECT_EQ(janela.cbbLancaEm->findText(QStringLiteral("GRUPO DE IMÓVEIS")), -1);
    EXPECT_FALSE(janela.sbtLocaliza->isEnabled());
    EXPECT_EQ(janela.lblDescricao->text(), QStringLiteral("Imóvel(eis)"));
    ASSERT_EQ(janela.cbbDescricao->count(), 3);
    EXPECT_EQ(janela.cbbDescricao->itemText(0), QStringLiteral("< Todos >"));
    EXPECT_EQ(janela.ProcessoVigente(), 5);

    // A list that is no list of keys finds nothing.
    TfrmLancamentos outra(&dono);
    // Put into a condition unchanged, this text would close the parenthesis and match every type.
    // Type 7 must therefore not be in the combo.
    outra.TiposPermitidos = QStringLiteral("22) or (1=1");
    outra.IniciaLancamentos(0);
    EXPECT_LE(outra.cbbTipoLancamento->count(), 2);
    EXPECT_EQ(outra.cbbTipoLancamento->findData(7), -1);
}

// The destination and description combos: nothing typed is taken while a combo shows nothing;
// once it shows a choice, a letter typed in either case picks the item it begins.
TEST_F(ProcessEntriesWindowDbTest, TheDestinationAndDescriptionCombosTakeNoKeyWhileEmpty)
{
    RecorderSink recorder;
    QWidget dono;
    TfrmLancamentos janela(&dono);
    janela.TiposPermitidos = QStringLiteral("22,27,7");
    janela.IniciaLancamentos(5);
    janela.show();
    ASSERT_EQ(janela.cbbLancaEm->currentIndex(), -1);
    // Kept to show that the ignored key did not refill the description combo either.
    const int descricoes = janela.cbbDescricao->count();
    QTest::keyClicks(janela.cbbLancaEm, QStringLiteral("i"));
    EXPECT_EQ(janela.cbbLancaEm->currentIndex(), -1);
    EXPECT_EQ(janela.cbbDescricao->count(), descricoes);

    const int proprietario = janela.cbbLancaEm->findText(QStringLiteral("PROPRIETÁRIO"));
    ASSERT_GE(proprietario, 0);
    janela.cbbLancaEm->setCurrentIndex(proprietario);
    // Stands for the user's own choice; setting the index alone would not announce it.
    Q_EMIT janela.cbbLancaEm->activated(proprietario);
    QTest::keyClicks(janela.cbbLancaEm, QStringLiteral("i"));
    EXPECT_EQ(janela.cbbLancaEm->currentText(), QStringLiteral("INQUILINO"));

    janela.cbbDescricao->setCurrentIndex(-1);
    QTest::keyClicks(janela.cbbDescricao, QStringLiteral("<"));
    EXPECT_EQ(janela.cbbDescricao->currentIndex(), -1);
}

TEST_F(ProcessEntriesWindowDbTest, TheWindowChecksInOrderAndTheOwnersLoseTheirChoices)
{
    RecorderSink recorder;
    QWidget dono;
    TfrmLancamentos janela(&dono);
    // Nothing is filled in yet, so the missing destination and description are reported first.
    janela.bbtGerarLancamentos->click();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, QStringLiteral("Preencha os campos \"Lançar em\" e \"Descrição\" !!"));
    EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Atenção !!"));
    preenche(janela);
    EXPECT_EQ(janela.edValor->text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(janela.edTotal->text(), QStringLiteral("1.234,50"));
    // The total follows the number of instalments: 2 times 1.234,50.
    janela.spedQtdParcelas->setValue(2);
    EXPECT_EQ(janela.edTotal->text(), QStringLiteral("2.469,00"));
    // With the owners as destination neither group applies: the statements have no choice marked
    // and the guarantee is disabled.
    EXPECT_EQ(janela.rgrPrestacaoContas->itemIndex(), -1);
    EXPECT_FALSE(janela.rgrGarantia->isEnabled());
    janela.edTitulo->clear();
    recorder.clear();
    janela.bbtGerarLancamentos->click();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, QStringLiteral("preencha o campo referente ao título do lançamento !!"));
    janela.cbbLancaEm->setCurrentIndex(1);
    // Another destination brings the choices back with their defaults, the first item for the
    // statements and the second for the guarantee.
    janela.cbbLancaEmChange();
    EXPECT_EQ(janela.rgrPrestacaoContas->itemIndex(), 0);
    EXPECT_EQ(janela.rgrGarantia->itemIndex(), 1);
    EXPECT_EQ(janela.lblDescricao->text(), QStringLiteral("Imóvel(eis):"));
}

TEST_F(ProcessEntriesWindowDbTest, ThePreviewAsksForAllPropertiesAndRecordsAfterConfirmation)
{
    RecorderSink recorder;
    QWidget dono;
    TfrmLancamentos janela(&dono);
    preenche(janela);
    // Both variables start with the value the checks reject, so a confirmation that never ran
    // cannot pass unnoticed.
    bool abertaNaConfirmacao = true;
    int linhasVistas = 0;
    // Runs in place of the modal dialog, which would wait for a user; the value returned is the
    // dialog's result.
    janela.ExecutaConfirmacao = [&](TFrmVisualizacaoLancamentos &confirmacao) {
        // The preview must leave no transaction open while the user reads it.
        abertaNaConfirmacao = DM_GER->DB.inTransaction();
        linhasVistas = confirmacao.LsvLancamentos->topLevelItemCount();
        EXPECT_EQ(confirmacao.Imoveis.size(), 2);
        return static_cast<int>(QDialog::Rejected);
    };
    recorder.answers = {ui::Answer::Yes};
    janela.bbtGerarLancamentos->click();
    ASSERT_GE(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.messages[0].text, QStringLiteral("Deseja efetuar lançamento para todos os imóveis do procedimento ?"));
    EXPECT_EQ(recorder.messages.back().text, QStringLiteral("Lançamentos não realizados !!"));
    EXPECT_FALSE(abertaNaConfirmacao);
    EXPECT_GT(linhasVistas, 0);
    // 22 is the type chosen in preenche, not the 32 of the tests without a window.
    EXPECT_EQ(gravados(22), 0);

    // Confirmed: both properties, their events, the process written into the accounts.
    recorder.clear();
    recorder.answers = {ui::Answer::Yes};
    janela.ExecutaConfirmacao = [](TFrmVisualizacaoLancamentos &) { return static_cast<int>(QDialog::Accepted); };
    // The refusal kept the fields as they were, so a second click is enough.
    janela.bbtGerarLancamentos->click();
    EXPECT_EQ(recorder.messages.back().text, QStringLiteral("Lançamentos efetuados com sucesso !!"));
    EXPECT_EQ(recorder.messages.back().caption, QStringLiteral("Informação !!"));
    EXPECT_EQ(janela.ModalResult(), mrOk);
    EXPECT_EQ(contaLinhas(QStringLiteral("SELECT COUNT(*) FROM TAB_EVE WHERE TVE_ISN = 6018")), 2);
    EXPECT_EQ(contaLinhas(QStringLiteral("SELECT COUNT(*) FROM TAB_PTC WHERE TPL_ISN = 22")), 4);
    // After a success the type is cleared and has to be chosen again for another launch.
    EXPECT_EQ(janela.cbbTipoLancamento->currentIndex(), -1);
}

TEST_F(ProcessEntriesWindowDbTest, WithoutPreviewNoWritesOnlyTheChosenProperty)
{
    RecorderSink recorder;
    QWidget dono;
    TfrmLancamentos janela(&dono);
    preenche(janela);
    janela.ckbvisualizarLanc->setChecked(false);
    janela.cbbDescricao->setCurrentIndex(2);
    janela.bbtGerarLancamentos->click();
    EXPECT_EQ(recorder.messages.back().text, QStringLiteral("Lançamentos efetuados com sucesso !!"));
    EXPECT_EQ(eventos().size(), 1);
    // One property with its two owners.
    EXPECT_EQ(contaLinhas(QStringLiteral("SELECT COUNT(*) FROM TAB_PTC WHERE TPL_ISN = 22")), 2);
}

// The second workstation of AWorkstationKilledOrCutOffInTheMiddleOfTheEntriesLeavesNoEntry:
// the owners' entries of the process it is given, until its parent's lock holds it. In an
// ordinary run it has nothing to do.
class ProcessEntriesStoppedWorkstationDbTest : public ZorvanTest
{
protected:
    void SetUp() override
    {
        ZorvanTest::SetUp();
        // Without a parent process there is no connection to open. The skip ends SetUp here,
        // before the globals are touched, and the test body does not run.
        if (!conectaEstacao(m_dm))
            GTEST_SKIP() << "started by AWorkstationKilledOrCutOffInTheMiddleOfTheEntriesLeavesNoEntry";
        esperaTravaComAviso();
        m_parametros = std::make_unique<ParametrosConta>();
        parametrosContaDeTeste();
        gPesIsnUsuario = 7;
    }
    void TearDown() override
    {
        // TearDown also runs after the skip, when nothing was set up.
        if (m_dm) {
            gPesIsnUsuario = 0;
            m_parametros.reset();
            // The parameters go before the connection, and the global is cleared last so that it
            // does not keep pointing at a destroyed object.
            m_dm.reset();
            DM_GER = nullptr;
        }
        ZorvanTest::TearDown();
    }

    std::unique_ptr<TDM_GER> m_dm;
    std::unique_ptr<ParametrosConta> m_parametros;
};

TEST_F(ProcessEntriesStoppedWorkstationDbTest, LaunchesTheEntriesOfTheProcessItIsGiven)
{
    // The same values as parametros() in ProcessEntriesDbTest. They are repeated because this
    // class does not derive from it: that SetUp would insert its rows again, while this process
    // has to work on the data of its parent.
    ParametrosLancamentosProcesso p;
    p.natureza = 1;
    p.tplIsn = 32;
    p.descricaoTipo = QStringLiteral("MANUTENÇÃO");
    p.parcelas = 1;
    p.primeiroVencimento = dia(1, 5, 2025);
    p.valorTexto = QStringLiteral("100,00");
    p.periodo = 1;
    p.numeroInicial = 1;
    p.sigla = QStringLiteral("CUS");
    p.historico = QStringLiteral("CUSTAS");
    p.destino = kDestinoProprietario;
    // Stays false when an exception ends the launch, so the result line below then reports a
    // failure.
    bool ok = false;
    // A connection cut by the server arrives here as an exception; it is printed and the process
    // ends normally. A killed process prints nothing.
    try {
        const QList<AlvoLancamento> alvos = fgImoveisProcessoLancamento(operacaoEstacao().toInt());
        // Choice 0 takes both properties, so the hold can fall between the first and the second.
        const QList<int> indices = fgIndicesLancamento(alvos, 0);
        ok = fgConfirmaAlvosLancamento(p, alvos, indices)
             && fgGravaLancamentosProcesso(p, alvos, indices, nullptr, QStringLiteral(" erro tela lancamento linha 974 .. "));
    } catch (const std::exception &e) {
        std::printf("ERRO %s\n", e.what());
    }
    std::printf("RESULTADO %s\n", ok ? "OK" : "FALHOU");
    // Output to a pipe is buffered, so it is pushed out at once for the process that reads it.
    std::fflush(stdout);
}

// The collection-process editor offscreen: process 5 has contract 20 (tenant ANA, person 7)
// and is administrative; process 6 has no contract and is in elaboration. The logged-in
// user (person 30) is a director.
#include "support/account_fixture.h"
#include "support/recorder.h"

#include "core/dialogs/progress_dialog.h"
#include "core/legal/legal_process.h"
#include "core/nodes/editor_registry.h"
#include "core/services/session.h"
#include "finance/legal/legal_dialogs.h"
#include "finance/processes/legal_process_editor.h"
#include "finance/receipts/legal_receipts.h"
#include "finance/reports/legal_occurrences_report.h"
#include "finance/rescheduling/debt_rescheduling.h"
#include "platform/format/date_format.h"
#include "platform/ui/mask_edit.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Drives the editor of collection processes page by page and checks its widgets, the messages and
// the rows it writes. A test loads a process with processoEditor(), opens the editor on a page
// with editor(), and clicks the real buttons. Dialogs, people pickers, reports and date prompts
// are replaced through the editor's callbacks, or answered by a timer where a modal window really
// opens. The editor works on a process owned by the test, so the process is declared first and
// outlives it. Globals for the logged-in user and the responsible people are set in SetUp() and
// reset in TearDown().
class LegalProcessEditorDbTest : public AccountEngineDbTest
{
protected:
    void SetUp() override
    {
        AccountEngineDbTest::SetUp();
        m_cobAdvEditor = gPrmTipCobAdv;
        // Off by default, so the groups for lawyer and collector are disabled except in the test
        // that switches this on. It is saved first because TearDown() puts the old value back.
        gPrmTipCobAdv = false;
        rows().person(30).name(QStringLiteral("USUARIO LOGADO"));
        // The user row links user 1 to person 30, and the editor's user is known by the person,
        // not by the user's key. The director flag is what one of the tests below takes away.
        rows().row(QStringLiteral("TAB_USU")).set(QStringLiteral("USU_ISN"), 1).set(QStringLiteral("PES_ISN"), 30)
            .set(QStringLiteral("USU_TIP_USU_DIR"), 1).insert();
        gPesIsnUsuario = 30;
        // Three people without any part in a process, to be picked as defendants, lawyer or payee.
        for (int i = 61; i <= 63; ++i)
            rows().person(i).name(QStringLiteral("PESSOA %1").arg(i)).set(QStringLiteral("PES_NUM_CPF_CGC"),
                                                                         QStringLiteral("123456789%1").arg(i));
        exec(QStringLiteral("INSERT INTO TAB_CLC (CLC_ISN, CON_ISN, PES_ISN, CLC_TIP_TIT, CLC_TIP_ATV) VALUES (901, 20, 7, 1, 1)"));
        // The two processes differ in what the editor's rules depend on: 5 has a contract and
        // state 1, shown as "Ativo"; 6 has no contract and state 0, shown as "Elaboração". Neither
        // has a judicial start date.
        exec(QStringLiteral("INSERT INTO TAB_PAJ (PAJ_ISN, PAJ_STA, PAJ_DAT_INI_ADM, PAJ_TIP_BLQ, CON_ISN) VALUES "
                            "(5, 1, '2026-01-05', 0, 20)"));
        exec(QStringLiteral("INSERT INTO TAB_PAJ (PAJ_ISN, PAJ_STA, PAJ_DAT_INI_ADM, PAJ_TIP_BLQ) VALUES "
                            "(6, 0, '2026-01-06', 0)"));
        // Makes the tenant the defendant of process 5. Process 6 starts with no defendant.
        exec(QStringLiteral("INSERT INTO TAB_RPR (RPR_ISN, PAJ_ISN, PES_ISN) VALUES (1, 5, 7)"));
        exec(QStringLiteral("INSERT INTO TAB_LPC (LPC_ISN, LPC_DES) VALUES (1, '2A VARA CÍVEL')"));
        exec(QStringLiteral("INSERT INTO TAB_TIO (TIO_ISN, TIO_DES, TIO_TIP) VALUES (1, 'INÍCIO', 1), (20, 'CITAÇÃO', 0)"));
    }
    void TearDown() override
    {
        // An empty function takes the editor out of the registry, so a test that registered it
        // does not change what the next one finds.
        fgRegistraCadastro(QStringLiteral("TfrmCadastroProcessos"), {});
        gPrmTipCobAdv = m_cobAdvEditor;
        gPesIsnUsuario = 0;
        gContratoProcesso = 0;
        AccountEngineDbTest::TearDown();
    }

    // Loads the process through the class's own query, as a fresh object per call. Gives null when
    // the row is missing or cannot be read, so a caller should check it before use. The caller
    // owns the result.
    static std::unique_ptr<clProcesso> processoEditor(int isn)
    {
        Query q;
        q.sql(clProcesso::SqlProcesso);
        q.param(QStringLiteral("pPajIsn")) = isn;
        q.open();
        auto processo = std::make_unique<clProcesso>();
        if (q.eof() || !processo->CarregaRegistro(q, false))
            return nullptr;
        return processo;
    }

    // The editor on the process at that page, as the hand-over opens it.
    std::unique_ptr<TfrmCadastroProcessos> editor(clProcesso &processo, int pagina)
    {
        auto e = std::make_unique<TfrmCadastroProcessos>();
        e->Processo = &processo;
        // The page is chosen before IniciaCadastro(), which then starts the editor on it. The
        // window is not shown: click() also works on the buttons of a hidden window, as long as
        // they are enabled.
        e->AtivaPagina(pagina);
        e->IniciaCadastro();
        return e;
    }

    // Writes a lawsuit straight to the table. The value 1500 and state 1 come back in the list as
    // "1.500,00" and "Ativo". Its date is always 1 February 2026, which matters where a test
    // enters another date in the dialog.
    static void causa(int isn, int pajIsn, const char *numero)
    {
        RowBuilder(QStringLiteral("TAB_CAU")).set(QStringLiteral("CAU_ISN"), isn).set(QStringLiteral("PAJ_ISN"), pajIsn)
            .set(QStringLiteral("LPC_ISN"), 1).set(QStringLiteral("CAU_STA"), 1)
            .set(QStringLiteral("CAU_NUM_PRO"), QString::fromLatin1(numero)).set(QStringLiteral("CAU_VAL_CAU"), 1500)
            .set(QStringLiteral("CAU_DAT"), QDateTime(QDate(2026, 2, 1), QTime(9, 0))).insert();
    }
    // The last argument is a day of February 2026, so distinct days give the occurrences a
    // definite order. A cauIsn of 0 leaves the lawsuit null: the occurrence then belongs to the
    // process alone.
    static void ocorrencia(int isn, int pajIsn, int cauIsn, int dia)
    {
        RowBuilder o(QStringLiteral("TAB_OPR"));
        o.set(QStringLiteral("OPR_ISN"), isn).set(QStringLiteral("PAJ_ISN"), pajIsn).set(QStringLiteral("TIO_ISN"), 20)
            .set(QStringLiteral("OPR_DAT"), QDateTime(QDate(2026, 2, dia), QTime(10, 0)))
            .set(QStringLiteral("OPR_DES_HIS"), QStringLiteral("OCORRÊNCIA %1").arg(isn));
        if (cauIsn > 0)
            o.set(QStringLiteral("CAU_ISN"), cauIsn);
        o.insert();
    }

    bool m_cobAdvEditor = false;
};

// Gives one column of the top-level rows in the order shown, so a comparison checks order as well
// as content.
QStringList textosLista(const QTreeWidget *lista, int coluna = 0)
{
    QStringList t;
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        t << lista->topLevelItem(i)->text(coluna);
    return t;
}

} // namespace

// Without a registered editor the node can just tell the user so; after registration the same call
// opens the editor on the page asked for.
TEST_F(LegalProcessEditorDbTest, TheNodeOpensTheEditorAtItsPageOnlyOnceRegistered)
{
    auto processo = processoEditor(5);
    ASSERT_TRUE(processo);
    RecorderSink recorder;
    // Cleared here too, so the first half does not depend on what ran before.
    fgRegistraCadastro(QStringLiteral("TfrmCadastroProcessos"), {});
    processo->AbreCadastro(3);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.last().text, QStringLiteral("O módulo de Cobrança Jurídica não está disponível neste programa."));

    fgRegistraCadastroProcessos();
    for (const int pagina : {0, 3, 4}) {
        // Stays -1 if the editor never opens, a value no page has, so the check after the call
        // fails in that case.
        int vista = -1;
        clProcesso *objeto = nullptr;
        QString situacao;
        // Armed before AbreCadastro(), which does not return while the modal editor is open. The
        // checks wait until after it, on values copied out here.
        QTimer::singleShot(0, [&] {
            auto *aberto = qobject_cast<TfrmCadastroProcessos *>(QApplication::activeModalWidget());
            if (!aberto)
                return;
            vista = aberto->pgcProcesso->currentIndex();
            objeto = aberto->Processo;
            situacao = aberto->edSituacao->text();
            QTest::keyClick(aberto, Qt::Key_Escape);   // Esc closes it
        });
        processo->AbreCadastro(pagina);
        EXPECT_EQ(vista, pagina);
        EXPECT_EQ(objeto, processo.get());
        EXPECT_EQ(situacao, QStringLiteral("Ativo"));
    }
    // Still the one message of the first half: none of the three openings added another.
    EXPECT_EQ(recorder.messages.size(), 1u);
}

TEST_F(LegalProcessEditorDbTest, WithoutAContractTheLastPageIsTheOccurrencesAndPeopleMayBeAdded)
{
    struct Caso
    {
        int processo;
        bool prossegueNaPagina3, novoReu;
        int ultima;
    };
    // Process 6 has no contract: its last page is 3 and people may be added. Process 5 has one: it
    // goes on to page 4 and its people are fixed.
    const Caso casos[] = {{6, false, true, 3}, {5, true, false, 4}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.processo);
        RecorderSink recorder;
        auto processo = processoEditor(c.processo);
        auto e = editor(*processo, 0);
        EXPECT_FALSE(e->BT_ANT->isEnabled());
        // Walks forward with the button a user would press. For process 6 this also shows that
        // page 1 lets one go on without any defendant.
        for (int pagina = 1; pagina <= c.ultima; ++pagina) {
            ASSERT_TRUE(e->BT_PRO->isEnabled()) << pagina;
            e->BT_PRO->click();
            // On failure this prints the last message, which is usually the reason a page refused
            // to be left.
            ASSERT_EQ(e->PaginaAtual(), pagina) << (recorder.empty() ? QString() : recorder.last().text).toStdString();
            EXPECT_TRUE(e->BT_ANT->isEnabled());
            if (pagina == 1) {
                EXPECT_EQ(e->spbNovoReu->isEnabled(), c.novoReu);
                EXPECT_EQ(e->spbNovoAutor->isEnabled(), c.novoReu);
            }
            if (pagina == 3) {
                EXPECT_EQ(e->BT_PRO->isEnabled(), c.prossegueNaPagina3);
            }
        }
        // On the last page the button is off for both processes, although that is page 3 for one
        // and page 4 for the other.
        EXPECT_FALSE(e->BT_PRO->isEnabled());
        // Backwards without saving.
        e->BT_ANT->click();
        EXPECT_EQ(e->PaginaAtual(), c.ultima - 1);
    }
}

// The defendant comes from the contract, shown by the suffix "INQUILINO". Adding and deleting are
// off even with the row selected; editing stays possible.
TEST_F(LegalProcessEditorDbTest, WithAContractADefendantCanOnlyBeEdited)
{
    RecorderSink recorder;
    auto processo = processoEditor(5);
    auto e = editor(*processo, 1);
    ASSERT_EQ(e->lsvReus->topLevelItemCount(), 1);
    EXPECT_TRUE(e->lsvReus->topLevelItem(0)->text(0).startsWith(QStringLiteral("ANA LOCATÁRIA")));
    EXPECT_TRUE(e->lsvReus->topLevelItem(0)->text(0).endsWith(QStringLiteral(" - INQUILINO ")));
    e->lsvReus->setCurrentItem(e->lsvReus->topLevelItem(0));
    EXPECT_FALSE(e->spbNovoReu->isEnabled());
    EXPECT_TRUE(e->spbEditarReu->isEnabled());
    EXPECT_FALSE(e->spbExcluirReu->isEnabled());
}

TEST_F(LegalProcessEditorDbTest, ThreePeoplePickedBecomeThreeDefendantsAndTheSaveActivatesTheProcess)
{
    RecorderSink recorder;
    auto processo = processoEditor(6);
    auto e = editor(*processo, 1);
    EXPECT_EQ(e->edSituacao->text(), QStringLiteral("Elaboração"));
    // Takes the place of the people picker and checks the role it is asked for. The same role
    // serves for defendants and plaintiffs.
    e->EscolhePessoas = [](int papel) {
        EXPECT_EQ(papel, papel_pessoa_processo::ReuAutor);
        std::vector<PessoaEscolhidaProcesso> v;
        for (int i = 61; i <= 63; ++i)
            v.push_back({i, QStringLiteral("PESSOA %1").arg(i), QStringLiteral("123.456.789-%1").arg(i)});
        return v;
    };
    e->spbNovoReu->click();
    ASSERT_EQ(e->lsvReus->topLevelItemCount(), 3);
    EXPECT_TRUE(e->lsvReus->topLevelItem(2)->text(0).startsWith(QStringLiteral("PESSOA 63 / CPF Nº ")));
    // Nothing is written before the page's save.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_RPR WHERE PAJ_ISN = 6")), QStringLiteral("0"));
    // Going forward saves the page. The three new rows are written and the process moves from
    // state 0 to 1.
    e->BT_PRO->click();
    EXPECT_EQ(e->PaginaAtual(), 2);
    // Rows of a query come back joined by " | ", so this reads as three rows with one column.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT PES_ISN FROM TAB_RPR WHERE PAJ_ISN = 6 ORDER BY PES_ISN")),
              QStringLiteral("61 | 62 | 63"));
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT PAJ_STA FROM TAB_PAJ WHERE PAJ_ISN = 6")), QStringLiteral("1"));
    // The header keeps what it showed when the editor opened.
    EXPECT_EQ(e->edSituacao->text(), QStringLiteral("Elaboração"));

    // Deleting a stored defendant writes at once.
    e->BT_ANT->click();
    // The answer is queued before the click, because the question is asked and answered inside it.
    recorder.answers.push_back(ui::Answer::Yes);
    e->lsvReus->setCurrentItem(e->lsvReus->topLevelItem(0));
    e->spbExcluirReu->click();
    EXPECT_EQ(recorder.last().text, QStringLiteral("Deseja excluir o réu selecionado ?"));
    EXPECT_EQ(e->lsvReus->topLevelItemCount(), 2);
    // One row fewer without leaving the page, unlike the additions above, which waited for the
    // save.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_RPR WHERE PAJ_ISN = 6")), QStringLiteral("2"));
}

// The date is required: with the field empty the button shows a message and stays on page 0. Once
// a date is entered the page can be saved.
TEST_F(LegalProcessEditorDbTest, AnEmptyAdministrativeDateKeepsTheGeneralPage)
{
    RecorderSink recorder;
    auto processo = processoEditor(6);
    auto e = editor(*processo, 0);
    EXPECT_EQ(e->medDatIniAdm->text(), QStringLiteral("06/01/2026"));
    e->medDatIniAdm->setText(QString());
    e->BT_PRO->click();
    EXPECT_EQ(e->PaginaAtual(), 0);
    EXPECT_EQ(recorder.last().text,
              QStringLiteral("Campo \"Data de início de processo administrativo\" é obrigatório !!"));
    e->medDatIniAdm->setText(QStringLiteral("07/01/2026"));
    // Saves the page as well and closes the editor with Accepted, so the new date is in the table
    // without going forward.
    e->BT_FIM->click();
    EXPECT_EQ(e->result(), QDialog::Accepted);
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT PAJ_DAT_INI_ADM FROM TAB_PAJ WHERE PAJ_ISN = 6")), QStringLiteral("07/01"));
}

// The first lawsuit gives the process a judicial start date and the type "Jurídico"; deleting the
// only lawsuit empties that date again.
TEST_F(LegalProcessEditorDbTest, ALawsuitMakesTheProcessJudicialAndDeletingTheLastClearsTheDate)
{
    RecorderSink recorder;
    auto processo = processoEditor(5);
    ASSERT_EQ(processo->Tipo, tipo_processo::Administrativo);
    auto e = editor(*processo, 2);
    EXPECT_EQ(e->lsvCausas->topLevelItemCount(), 0);
    // The lawsuit dialog stands for the user: it writes its lawsuit and answers OK.
    e->ExecutaDialogo = [](QDialog &d) {
        // The real dialog object is created by the editor but not run. Checking its fields here
        // shows what the editor handed over: process, contract and operation 0 for a new lawsuit.
        auto *dialogo = qobject_cast<TfrmCadastroCausaJuridica *>(&d);
        EXPECT_NE(dialogo, nullptr);
        if (!dialogo)
            return int(QDialog::Rejected);
        EXPECT_EQ(dialogo->IsnProcesso, 5);
        EXPECT_EQ(dialogo->IsnContrato, 20);
        EXPECT_EQ(dialogo->Operacao, 0);
        // The field says 15 February while the row written next is dated the 1st. The process ends
        // up with the 15th, so the editor takes the date from the dialog and not from the
        // lawsuit's row.
        dialogo->medData->setText(QStringLiteral("15/02/2026"));
        causa(7, 5, "0007/26");
        return int(QDialog::Accepted);
    };
    e->spbIncluirCausa->click();
    // Two columns of one row are joined by a blank: date 15/02 and state 1.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT PAJ_DAT_INI_JUR, PAJ_STA FROM TAB_PAJ WHERE PAJ_ISN = 5")),
              QStringLiteral("15/02 1"));
    EXPECT_EQ(e->edTipo->text(), QStringLiteral("Jurídico"));
    EXPECT_EQ(e->edSituacao->text(), QStringLiteral("Ativo"));
    ASSERT_EQ(e->lsvCausas->topLevelItemCount(), 1);
    EXPECT_EQ(e->lsvCausas->topLevelItem(0)->text(0), QStringLiteral("0007/26"));
    EXPECT_EQ(e->lsvCausas->topLevelItem(0)->text(1), QStringLiteral("1.500,00"));
    EXPECT_EQ(e->lsvCausas->topLevelItem(0)->text(4), QStringLiteral("Ativo"));

    recorder.answers.push_back(ui::Answer::Yes);
    e->lsvCausas->setCurrentItem(e->lsvCausas->topLevelItem(0));
    e->spbExcluirCausa->click();
    EXPECT_EQ(recorder.last().text, QStringLiteral("Deseja excluir o causa selecionada ?"));
    EXPECT_EQ(e->lsvCausas->topLevelItemCount(), 0);
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_CAU")), QStringLiteral("0"));
    // A null column is shown as "-", so the start date really is empty.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT PAJ_DAT_INI_JUR FROM TAB_PAJ WHERE PAJ_ISN = 5")), QStringLiteral("-"));
}

TEST_F(LegalProcessEditorDbTest, TheOccurrenceFilterListsOneLawsuitOrAll)
{
    causa(7, 5, "0007/26");
    causa(8, 5, "0008/26");
    // Occurrences 1 and 3 belong to lawsuit 7, 2 to lawsuit 8, and 4 to no lawsuit. Filtering by
    // the first lawsuit must therefore skip one in the middle and one at the end.
    ocorrencia(1, 5, 7, 3);
    ocorrencia(2, 5, 8, 4);
    ocorrencia(3, 5, 7, 5);
    ocorrencia(4, 5, 0, 6);
    RecorderSink recorder;
    auto processo = processoEditor(5);
    auto e = editor(*processo, 3);
    // The entry for all lawsuits and the two lawsuits.
    ASSERT_EQ(e->cbbCausas->count(), 3);
    EXPECT_EQ(e->cbbCausas->itemText(0), QStringLiteral("< Todas >"));
    EXPECT_EQ(e->cbbCausas->itemText(1),
              QStringLiteral("Causa Nº 0007/26 / Valor: 1.500,00 / Local: 2A VARA CÍVEL - Ativo"));
    EXPECT_EQ(textosLista(e->lsvOcorrencias, 3),
              (QStringList{"OCORRÊNCIA 1", "OCORRÊNCIA 2", "OCORRÊNCIA 3", "OCORRÊNCIA 4"}));
    // A report is made for one lawsuit, so the button is off while all are listed.
    EXPECT_FALSE(e->spbImprimirOcorrencias->isEnabled());

    // Printing without a lawsuit chosen is refused.
    e->spbImprimirOcorrencias->setEnabled(true);
    e->spbImprimirOcorrencias->click();
    EXPECT_EQ(recorder.last().text, QStringLiteral("É necessário selecionar um processo jurídico"));

    e->cbbCausas->setCurrentIndex(1);
    // The handler is called by hand because QComboBox sends activated() for a choice by the user,
    // not for setCurrentIndex().
    e->cbbCausasChange(1);
    EXPECT_EQ(textosLista(e->lsvOcorrencias, 3), (QStringList{"OCORRÊNCIA 1", "OCORRÊNCIA 3"}));
    EXPECT_TRUE(e->spbImprimirOcorrencias->isEnabled());
    int impresso = 0;
    // Catches the report before it is shown and keeps the lawsuit it was prepared for: 7, the
    // first entry after "all".
    e->MostraRelatorio = [&](TfrmRelOcorProc &r) { impresso = r.IsnCausa; };
    e->spbImprimirOcorrencias->click();
    EXPECT_EQ(impresso, 7);

    e->cbbCausas->setCurrentIndex(0);
    e->cbbCausasChange(0);
    EXPECT_EQ(e->lsvOcorrencias->topLevelItemCount(), 4);
    // Filtering refills the list of occurrences but must not add the lawsuits to the box a second
    // time.
    EXPECT_EQ(e->cbbCausas->count(), 3);
    EXPECT_FALSE(e->spbImprimirOcorrencias->isEnabled());
}

TEST_F(LegalProcessEditorDbTest, ReEstimatingRefusesTodayAndALaterDateRaisesTheValuesDue)
{
    const QDate hoje = usaDataDoServidor();
    // Both accounts are overdue, by 40 and by 10 days, and add up to 300 before charges.
    rows().account(1).contract(20).property(100).person(7).due(hoje.addDays(-40)).adminContract(9)
        .value(Currency::fromUnits(100)).set(QStringLiteral("PAJ_ISN"), 5);
    rows().account(2).contract(20).property(100).person(7).due(hoje.addDays(-10)).adminContract(9)
        .value(Currency::fromUnits(200)).set(QStringLiteral("PAJ_ISN"), 5);
    RecorderSink recorder;
    auto processo = processoEditor(5);
    auto e = editor(*processo, 4);
    ASSERT_EQ(e->lsvContas->topLevelItemCount(), 2);
    EXPECT_EQ(e->lsvContas->topLevelItem(0)->text(3), QStringLiteral("N"));
    EXPECT_EQ(e->lsvContas->topLevelItem(0)->text(1), QStringLiteral("A Receber"));
    EXPECT_EQ(e->lsvContas->topLevelItem(0)->text(9), QStringLiteral("ANA LOCATÁRIA"));
    // isHidden() answers for the label itself. isVisible() would be false in any case, since the
    // editor is not shown.
    EXPECT_TRUE(e->lbDataFutura->isHidden());
    EXPECT_TRUE(e->btReparcelar->isEnabled());
    const QString devidoHoje = e->stxTotalDevido->text();
    // Reads an amount back from its text so that amounts are compared as numbers. The result of
    // parse() is used unchecked, so the text must be a valid amount.
    const auto valor = [](const QString &t) { return *Currency::parse(t); };
    // More than the 300 of the two accounts, because charges for the delay are already included.
    // The next check splits the total into charges and the amount without them.
    EXPECT_GT(valor(devidoHoje), Currency::fromUnits(300));
    EXPECT_EQ(valor(e->stxTotalDevido->text()),
              valor(e->stxTotalEncargos->text()) + valor(e->stxTotalSemEncargos->text()));

    // Captured by reference below, so the same callback answers today at the first click and a
    // later date at the second.
    QDate pedida = hoje;
    e->RequisitaData = [&](QDate &d) {
        d = pedida;
        return true;
    };
    e->spbDataFutura->click();
    EXPECT_EQ(recorder.last().text, QStringLiteral("A nova data informada deve ser mais que a data atual"));
    // A refused date leaves the figures and the label as they were.
    EXPECT_EQ(e->stxTotalDevido->text(), devidoHoje);
    EXPECT_TRUE(e->lbDataFutura->isHidden());

    pedida = hoje.addDays(30);
    e->spbDataFutura->click();
    // Thirty more days of delay raise the charges on both accounts, so the total must grow.
    EXPECT_GT(valor(e->stxTotalDevido->text()), valor(devidoHoje));
    EXPECT_FALSE(e->lbDataFutura->isHidden());
    EXPECT_EQ(e->lbDataFutura->text(),
              QStringLiteral("Contas estimadas para ") + formatDateTime(QStringLiteral("dd/mm/yyyy"), pedida));

    // "Gerar Recibo" without a selected account.
    e->lsvContas->clearSelection();
    e->btGerarRecibo->click();
    EXPECT_EQ(recorder.last().text, QStringLiteral("É necessário selecionar pelo menos uma conta da listagem !!"));
}

TEST_F(LegalProcessEditorDbTest, ReschedulingTheRentsLeavesTheLawyersPayableOpen)
{
    // Two open rents of the tenant and the lawyer's fee the agency owes, all in the process.
    const QDate hoje = usaDataDoServidor();
    rows().entryType(22).name(QStringLiteral("HONORÁRIOS ADVOCATÍCIOS")).category(0);
    // addMonths(i - 3) puts the rents two months and one month back, 500 each. They come before
    // the fee, which falls due in ten days, and so take the first two rows of the list.
    for (int i : {1, 2})
        rows().account(i).contract(20).property(100).person(7).due(hoje.addMonths(i - 3)).adminContract(9)
            .value(Currency::fromUnits(500)).set(QStringLiteral("CCO_TIP_PRE_CON"), 1).set(QStringLiteral("PAJ_ISN"), 5);
    // A payable in the same process, owed to person 61. It must not be drawn into the agreement
    // with the tenant.
    rows().account(3).payable().entryType(22).property(100).person(61).due(hoje.addDays(10))
        .value(Currency::fromUnits(1500)).set(QStringLiteral("PAJ_ISN"), 5);
    RecorderSink recorder;
    auto processo = processoEditor(5);
    auto e = editor(*processo, 4);
    ASSERT_EQ(e->lsvContas->topLevelItemCount(), 3);
    // The clerk selects the two rents, reschedules them in two instalments and processes.
    e->lsvContas->topLevelItem(0)->setSelected(true);
    e->lsvContas->topLevelItem(1)->setSelected(true);
    // Set by the callback. Without it, a button that opened nothing would be noticed just through
    // later checks.
    bool aberto = false;
    // Works the real rescheduling dialog without showing it: 1000 in two instalments, the first
    // due in five days. The editor gets the dialog's own result, as if it had been run.
    e->ExecutaDialogo = [&](QDialog &d) {
        auto *dialogo = qobject_cast<TfrmParcelamentoDividas *>(&d);
        EXPECT_NE(dialogo, nullptr);
        if (!dialogo)
            return int(QDialog::Rejected);
        aberto = true;
        dialogo->medValorTotal->setText(QStringLiteral("1000,00"));
        dialogo->medQtdParcelas->setText(QStringLiteral("2"));
        dialogo->medVencimentoInicial->setText(formatDateTime(QStringLiteral("dd/mm/yyyy"), hoje.addDays(5)));
        dialogo->btCalcular->click();
        EXPECT_EQ(dialogo->stxTotal->text(), QStringLiteral("1.000,00"));
        dialogo->bbtConfirma->click();
        return dialogo->result();
    };
    e->btReparcelar->click();
    ASSERT_TRUE(aberto);
    EXPECT_EQ(recorder.last().text, QStringLiteral("Parcelamento Efetuado Com Sucesso"));
    // The rents are renegotiated; the payable to the lawyer stays as it was.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO WHERE CCO_ISN IN (1, 2) AND CCO_DAT_REN IS NOT NULL")),
              QStringLiteral("2"));
    // CCO_DAT_REN holds the date of the renegotiation; on the lawyer's account it has to stay
    // null.
    EXPECT_EQ(textoConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO WHERE CCO_ISN = 3 AND CCO_DAT_REN IS NULL")),
              QStringLiteral("1"));
    // The list shows the payable and the two new instalments, marked as a rescheduling.
    QStringList tipos = textosLista(e->lsvContas, 1);
    // Sorted because this check is about the kinds of account and not their order.
    tipos.sort();
    EXPECT_EQ(tipos, (QStringList{"A Pagar", "A Receber", "A Receber"}));
    int parcelamentos = 0;
    // Column 2 carries the suffix on the new instalments. Two of them, one for each instalment
    // asked for.
    for (const QString &t : textosLista(e->lsvContas, 2))
        parcelamentos += t.endsWith(QStringLiteral("- PARCELAMENTO")) ? 1 : 0;
    EXPECT_EQ(parcelamentos, 2);
}

// An error on one account ends the loading, rather than leaving a gap in the list and showing
// totals that look complete.
TEST_F(LegalProcessEditorDbTest, AnAccountThatCannotBeLoadedStopsTheList)
{
    // Contract 23 has two payment plans: its indexed account cannot be valued.
    exec(QStringLiteral("INSERT INTO TAB_PLC (PLC_ISN, CON_ISN, PLC_DIA) VALUES (1, 23, 10), (2, 23, 15)"));
    exec(QStringLiteral("INSERT INTO TAB_PER (PER_ISN, PER_NOM, PER_NUM) VALUES (1, 'Mensal', 1)"));
    exec(QStringLiteral("INSERT INTO TAB_IND (IND_ISN, IND_SIG, PER_ISN, TPI_ISN) VALUES (1, 'TXM', 1, 1)"));
    rows().contract(23).sale();
    rows().account(90).entryType(2).contract(20).value(reais("100")).due(dia(10, 3, 2024)).set(QStringLiteral("PAJ_ISN"), 5);
    // An indexed account with a payment made before it falls due, in a contract that has two
    // plans. It stands between two ordinary accounts.
    rows().account(91).entryType(1).contract(23).value(reais("100")).due(dia(10, 3, 2024))
        .set(QStringLiteral("CCO_TIP_FIX"), 0).set(QStringLiteral("IND_ISN"), 1)
        .set(QStringLiteral("CCO_NUM_PER"), 1).set(QStringLiteral("CCO_DAT_INI_COR"), dia(10, 1, 2024))
        .set(QStringLiteral("PAJ_ISN"), 5).payment(dia(1, 2, 2024), reais("10"));
    rows().account(92).entryType(2).contract(20).value(reais("200")).due(dia(12, 3, 2024)).set(QStringLiteral("PAJ_ISN"), 5);
    RecorderSink recorder;
    auto processo = processoEditor(5);
    auto e = editor(*processo, 4);
    // Account 90 was listed before the error and stays. Account 92 would load, but comes after it
    // and is not reached.
    EXPECT_EQ(e->lsvContas->topLevelItemCount(), 1);
    ASSERT_FALSE(recorder.empty());
    EXPECT_EQ(recorder.last().text, QStringLiteral("Erro carregando as contas do processo .. contate o suporte !!"));
    EXPECT_EQ(recorder.last().caption, QStringLiteral("Erro !!"));
    // The totals stay at zero even though an account of 100 is in the list.
    EXPECT_EQ(e->stxTotalDevido->text(), QStringLiteral("0,00"));
}

// Checks the rule by role: without the director flag the picker must not even open, while the
// director's choice is taken over and saved.
TEST_F(LegalProcessEditorDbTest, OnlyADirectorPicksTheLawyerAndTheCollector)
{
    struct Caso
    {
        bool diretor;
        const char *mensagem;
        const char *advogado;
    };
    const Caso casos[] = {
        {false, "Somente ao Diretor é permitido a indicação ou alteração do Advogado responsável !!", ""},
        {true, "", "PESSOA 62"},
    };
    // Has to be on before the editor is opened, since the groups are enabled or disabled when it
    // starts.
    gPrmTipCobAdv = true;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.diretor);
        // The user is marked as a lawyer in both cases, which shows that being one is not enough
        // to choose the lawyer.
        exec(QStringLiteral("UPDATE TAB_USU SET USU_TIP_USU_DIR = %1, USU_TIP_USU_ADV = 1 WHERE USU_ISN = 1")
                 .arg(int(c.diretor)));
        RecorderSink recorder;
        auto processo = processoEditor(6);
        auto e = editor(*processo, 0);
        EXPECT_TRUE(e->grbAdvogado->isEnabled());
        // The lawyer's group is enabled for both users; it is the button to clear the name that
        // depends on the director flag.
        EXPECT_EQ(e->spbLimpaAdvogado->isEnabled(), c.diretor);
        // Stays -1 if the picker is not called, which is what the refused case checks.
        int papelPedido = -1;
        // Sends two people although there is room for one: 61 is overwritten by 62.
        e->EscolhePessoas = [&](int papel) {
            papelPedido = papel;
            return std::vector<PessoaEscolhidaProcesso>{{61, QStringLiteral("PESSOA 61"), {}},
                                                        {62, QStringLiteral("PESSOA 62"), {}}};
        };
        e->spbLocalizaAdvogado->click();
        if (c.diretor) {
            EXPECT_TRUE(recorder.empty());
            EXPECT_EQ(papelPedido, papel_pessoa_processo::Advogado);
        } else {
            ASSERT_EQ(recorder.messages.size(), 1u);
            EXPECT_EQ(recorder.last().text, QString::fromUtf8(c.mensagem));
            EXPECT_EQ(recorder.last().caption, QStringLiteral("Atenção !!"));
            EXPECT_EQ(papelPedido, -1);
        }
        // The last person sent is the lawyer.
        EXPECT_EQ(e->edAdvogado->text(), QString::fromUtf8(c.advogado));
        if (c.diretor) {
            // The choice is written when the page is saved by going forward.
            e->BT_PRO->click();
            EXPECT_EQ(textoConsulta(QStringLiteral("SELECT PES_ISN_ADV FROM TAB_PAJ WHERE PAJ_ISN = 6")), QStringLiteral("62"));
        }
    }
    // Without responsible people the groups are off and empty.
    gPrmTipCobAdv = false;
    auto processo = processoEditor(6);
    auto e = editor(*processo, 0);
    EXPECT_FALSE(e->grbAdvogado->isEnabled());
    EXPECT_FALSE(e->spbLocalizaCobrador->isEnabled());
    // The field keeps the person's key in its "Tag" property; 0 means that nobody is set.
    EXPECT_EQ(e->edCobrador->property("Tag").toInt(), 0);
}

// Three modal levels are involved: the editor, the dialog that generates receipts, and the
// progress box on top. The box must react to a click and to Enter while both windows under it stay
// open.
TEST_F(LegalProcessEditorDbTest, TheProgressBoxAfterTheLegalReceiptsClosesOnItsOkWhileTheEditorIsOpen)
{
    const bool sinBca = gPrmTipSinBca;
    gPrmTipSinBca = false;
    rows().entryType(11).name(QStringLiteral("TAXA DE COBRANCA")).category(0);
    // The contract's payment settings are changed here because they are read when the receipts are
    // generated; they belong to this test and not to the fixture.
    exec(QStringLiteral("UPDATE TAB_CON SET CON_TIP_PGT = 1, CON_TIP_TAX_BCO = 0 WHERE CON_ISN = 20"));
    const QDate hoje = usaDataDoServidor();
    rows().account(1).contract(20).property(100).person(7).due(hoje.addDays(-40)).adminContract(9)
        .value(Currency::fromUnits(100)).set(QStringLiteral("PAJ_ISN"), 5);
    RecorderSink recorder;
    recorder.answers.push_back(ui::Answer::Yes);   // "Deseja gerar recibos para as contas selecionadas ?"
    auto processo = processoEditor(5);
    auto e = editor(*processo, 4);
    // The editor is modal, as its hand-over shows it.
    e->setWindowModality(Qt::ApplicationModal);
    // Shown after the modality is set, because Qt applies a new modality just when a window is
    // shown.
    e->show();
    ASSERT_EQ(e->lsvContas->topLevelItemCount(), 1);
    e->lsvContas->topLevelItem(0)->setSelected(true);

    // Filled inside the timer and checked at the end, once the modal windows are closed. The flags
    // start as false, so a step that was skipped counts as a failure.
    QString mensagem, contador, botao;
    bool fechouNoOk = false, fechouNoEnter = false, geracaoAberta = false;
    // Runs inside the event loop of the dialog opened by the click further down; that click does
    // not return before the dialog is closed.
    QTimer::singleShot(0, [&] {
        auto *geracao = qobject_cast<TfrmGeracaoRecibosJuridico *>(QApplication::activeModalWidget());
        if (!geracao)
            return;
        geracao->medVenc->setText(hoje.addDays(10).toString(QStringLiteral("dd/MM/yyyy")));
        QTest::mouseClick(geracao->btIniciar, Qt::LeftButton);
        // A QPointer turns null when the box is destroyed, which is how the test sees that it
        // really went away and was not just hidden.
        QPointer<TfrmBarraDeProgresso> caixa = frmBarraDeProgresso.data();
        if (caixa) {
            mensagem = caixa->lbMensagem->text();
            contador = caixa->lbQtdAtual->text() + QStringLiteral(" de ") + caixa->lbQtdMaxima->text();
            botao = caixa->btComando->text();
            QTest::mouseClick(caixa->btComando, Qt::LeftButton);
            // Processes events while waiting, which a deferred deletion needs. If the box stays,
            // this gives false after its time limit instead of hanging.
            fechouNoOk = QTest::qWaitFor([&] { return caixa.isNull(); });
        }
        // Enter on a box concluded again closes it too.
        fgIniciaBarraProgresso(1, 0, 0, QString());
        fgConcluiBarraProgresso(QString());
        caixa = frmBarraDeProgresso.data();
        if (caixa) {
            // Sent to the box's window and not to a widget, so the key takes the application's
            // normal way to whatever has the focus.
            QTest::keyClick(caixa->windowHandle(), Qt::Key_Return);
            fechouNoEnter = QTest::qWaitFor([&] { return caixa.isNull(); });
        }
        geracaoAberta = geracao->isVisible();
        // Closing the dialog ends its event loop and lets the click on "Gerar Recibo" return.
        geracao->btFechar->click();
    });
    QTest::mouseClick(e->btGerarRecibo, Qt::LeftButton);
    // Closes a box left over from a failed step, so that it does not stay open for the next test.
    fgFechaBarraProgresso();
    gPrmTipSinBca = sinBca;

    EXPECT_EQ(mensagem, QStringLiteral("Recibos Processados Com Sucesso"));
    EXPECT_EQ(contador, QStringLiteral("1 de 1"));
    EXPECT_EQ(botao, QStringLiteral("&OK"));
    EXPECT_TRUE(fechouNoOk);
    EXPECT_TRUE(fechouNoEnter);
    EXPECT_TRUE(geracaoAberta);
    // The editor itself must have survived the closing of both progress boxes and of the dialog.
    EXPECT_TRUE(e->isVisible());
}

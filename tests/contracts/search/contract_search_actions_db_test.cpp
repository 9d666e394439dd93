// The contract operations of the rent and sale contract search: what each status enables,
// the checks and questions of delete, renegotiation, rescission and closing, signing, the
// amendment hand-overs and their events, the approval reversal and the spreadsheet export.

#include "support/builders.h"
#include "support/recorder.h"
#include "support/window_fixture.h"

#include "contracts/amendments/amendments_terms.h"
#include "contracts/amendments/amendments_billing.h"
#include "contracts/rescission/renewal_window.h"
#include "contracts/search/contract_search.h"
#include "contracts/search/contract_search_actions.h"
#include "contracts/search/contract_search_export.h"
#include "core/contracts/contract_dates.h"
#include "core/contracts/lookups_contracts.h"
#include "core/dialogs/progress_dialog.h"
#include "core/nodes/node_classes.h"
#include "core/services/event_log.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/radio_group.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>
#include <stdexcept>

namespace {

using A = AcaoContrato;

// Tests the contract operations of the search window, from which operations a status enables to
// the rows, events and messages each one leaves. A case writes contracts, calls seleciona() to
// search and pick a node, and then calls the window's handlers directly; child dialogs are
// replaced through window->Dialogos or answered by a timer while they run modally. The clock is
// fixed at 15/03/2026 and messages go to the fixture's own sink, whose queued answers decide each
// question. Two further fixtures build on this one, for the approval reversal and for the
// spreadsheet export.
class ContractSearchActionsDbTest : public WindowDbTest<TFR_CONCONLV>
{
protected:
    void SetUp() override
    {
        WindowDbTest::SetUp();
        execAll({"INSERT INTO TAB_PER (PER_ISN, PER_NOM, PER_NUM) VALUES (1, 'ANUAL', 12)",
                 "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR) VALUES (1, 9, 1)"});
        rows().person(9).name(QStringLiteral("OPERADOR"));
        gPesIsnUsuario = 9;
        fixClocks(QDateTime(QDate(2026, 3, 15), QTime(12, 0)));
        // The base fixture installs a sink of its own in SetUp(), so this call has to come after
        // it. Otherwise the cases would read an empty recorder.
        ui::setSink(&sink);   // after the fixture's own
    }

    // Opens the window on first use and searches again on each call. A search refills the tree, so
    // look nodes up again afterwards instead of keeping their pointers.
    void busca()
    {
        if (!window)
            open();
        window->BT_ATU->click();
    }
    // Goes through the top-level nodes, which are the contracts, and compares the key of the
    // object behind each one. Returns null when the contract is not in the result, which the
    // delete case uses as proof of the refresh.
    QTreeWidgetItem *no(int conIsn)
    {
        for (int i = 0; i < window->trvContratos->topLevelItemCount(); ++i)
            if (window->ContratoNo(window->trvContratos->topLevelItem(i))->Isn == conIsn)
                return window->trvContratos->topLevelItem(i);
        return nullptr;
    }
    // Searches and selects the contract's node.
    clContrato *seleciona(int conIsn)
    {
        busca();
        QTreeWidgetItem *n = no(conIsn);
        // A non-fatal check, because an ASSERT cannot be used in a function that returns a value.
        // The null return keeps the code below from selecting a node that is not there.
        EXPECT_NE(n, nullptr) << conIsn;
        if (!n)
            return nullptr;
        window->trvContratos->setCurrentItem(n);
        return window->ContratoNo(n);
    }
    // Opens the renewal from the toolbar and reads its list, code and column `coluna` of each
    // line, before closing it unused.
    QStringList listaDaRenovacao(int coluna)
    {
        QStringList linhas;
        // The renewal runs as a modal window, so the handler called below does not return until it
        // closes. The zero timer is set beforehand and fires inside the modal loop, where it reads
        // the list and rejects the window.
        QTimer::singleShot(0, [&linhas, coluna] {
            if (auto *janela = qobject_cast<TfrmRenovacaoContrato *>(QApplication::activeModalWidget())) {
                for (int i = 0; i < janela->lsvContratosRenovacao->topLevelItemCount(); ++i)
                    linhas << janela->lsvContratosRenovacao->topLevelItem(i)->text(0) + u'|'
                                  + janela->lsvContratosRenovacao->topLevelItem(i)->text(coluna);
                janela->reject();
            }
        });
        window->spbRenovarContratoClick();
        return linhas;
    }
    // Whether the operation's button and item (where it has them) are enabled; fails when
    // they disagree.
    bool habilitada(A acao)
    {
        QToolButton *b = window->BotaoAcao(acao);
        QAction *a = window->ItemAcao(acao);
        // Some operations have a button, some a menu item and some both. When both exist they must
        // agree, and the button's state is returned. At least one must exist for an operation
        // passed in here.
        if (b && a) {
            EXPECT_EQ(b->isEnabled(), a->isEnabled()) << int(acao);
        }
        return b ? b->isEnabled() : a->isEnabled();
    }
    // Counts the events of one type, which is how cases prove that an operation recorded itself
    // once or not at all.
    int eventos(int tipo) { return scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_EVE WHERE TVE_ISN = %1").arg(tipo)).toInt(); }

    RecorderSink sink;
};

// The operations that the selection switches on and off. Editar is left out because the cases
// check it through BT_EDT. A new operation has to be added here, or the selection case will not
// cover it.
const std::vector<A> kTodasAcoes{A::Excluir,   A::Aprovar,   A::Assinar,   A::ReverterAprovacao, A::Renovar,
                                 A::Renegociar, A::Rescindir, A::Encerrar, A::InstituicaoCobranca,
                                 A::InstituicaoCobrancaLote, A::Encargos, A::Reajuste, A::Mensagens,
                                 A::SeguroIncendio, A::DataFinal, A::Observacao, A::Inquilino, A::Fianca,
                                 A::DescontoPontualidade, A::SimulacaoRescisao, A::ReciboChaves,
                                 A::ComunicadoDesocupacao};

} // namespace

// Checks the rule by itself, without window or database. The sets are built up from the shared
// amendments: status 8 adds editing and signing, status 2 adds the operations of a running
// contract.
TEST(ContractSearchActionsTable, EachStatusEnablesItsOperations)
{
    const std::set<A> alteracoes{A::InstituicaoCobranca, A::InstituicaoCobrancaLote, A::Encargos, A::Reajuste,
                                 A::Mensagens, A::SeguroIncendio, A::DataFinal, A::Observacao, A::Inquilino, A::Fianca,
                                 A::ReverterAprovacao, A::DescontoPontualidade, A::SimulacaoRescisao};
    std::set<A> aprovado = alteracoes;
    aprovado.insert({A::Editar, A::Assinar});
    std::set<A> ativo = alteracoes;
    ativo.insert({A::Editar, A::Renegociar, A::Rescindir, A::Encerrar, A::ReciboChaves, A::ComunicadoDesocupacao});
    std::set<A> ativoARenovar = ativo;
    ativoARenovar.insert(A::Renovar);
    const struct {
        int status;
        bool aRenovar;
        std::set<A> esperadas;
    } casos[] = {
        {0, false, {A::Editar, A::Excluir}},
        {1, false, {A::Editar, A::Excluir, A::Aprovar}},
        {8, false, aprovado},
        {8, true, aprovado},
        {2, false, ativo},
        {2, true, ativoARenovar},
        {4, false, {A::Editar, A::DataFinal}},
        {9, true, {A::Editar, A::DataFinal}},
        {5, false, {A::Editar, A::ReciboChaves, A::ComunicadoDesocupacao}},
        {6, false, {A::Editar, A::ReciboChaves, A::ComunicadoDesocupacao}},
        {3, false, {A::Editar, A::Excluir}},
        {7, true, {A::Editar, A::Excluir}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << "status " << c.status << " a renovar " << c.aRenovar);
        EXPECT_EQ(fgAcoesContratoPorSituacao(c.status, c.aRenovar), c.esperadas);
    }
}

// Compares the real buttons and menu items with the rule tested above, then moves through the
// tree's other node types. The expected sets come from fgAcoesContratoPorSituacao, so this case
// proves the wiring and the table case proves the rule.
TEST_F(ContractSearchActionsDbTest, SelectionEnablesByStatusFolderPersonAndProperty)
{
    rows().person(20).name(QStringLiteral("ANA")).cpf(QStringLiteral("12345678901"));
    rows().property(40).street(QStringLiteral("RUA A")).contract(12);
    // Keys are 10 + status, so contract 12 is the one with status 2 and contract 15 the one with
    // status 5. They share one tenant and one property, which gives each contract a child in both
    // folders.
    for (int sta : {0, 1, 2, 4, 5, 6, 9})
        rows().contract(10 + sta).status(sta).name(QStringLiteral("L-%1").arg(10 + sta)).tenant(20).unit(40);
    open();
    // Ticked before the search so that the contracts with an ended status come into the result
    // too.
    window->ckbEncerrado->setChecked(true);
    busca();
    // "A Renovar" chosen after the search: only the renewal operation follows it.
    for (int aRenovar : {0, 1}) {
        // Item 0 of the group is "A Renovar" and item 1 is the other choice, the reverse of the
        // loop's value. It is changed after the search, and selecting a node reads the current
        // choice.
        window->rdgContratosARenovar->setItemIndex(aRenovar == 1 ? 0 : 1);
        for (int sta : {0, 1, 2, 4, 5, 6, 9}) {
            SCOPED_TRACE(testing::Message() << "status " << sta << " a renovar " << aRenovar);
            QTreeWidgetItem *n = no(10 + sta);
            if (!n) {
                ADD_FAILURE() << "no node";
                continue;
            }
            window->trvContratos->setCurrentItem(n);
            const std::set<A> esperadas = fgAcoesContratoPorSituacao(sta, aRenovar == 1);
            EXPECT_TRUE(window->BT_EDT->isEnabled());
            for (A acao : kTodasAcoes)
                EXPECT_EQ(habilitada(acao), esperadas.count(acao) > 0) << int(acao);
            EXPECT_FALSE(window->pmniSeparadorAprovar->isVisible());
            EXPECT_FALSE(window->pmniSeparadorCobranca->isVisible());
            // Stays disabled for each status of the loop, including status 2, where the rule
            // allows the operation itself.
            EXPECT_FALSE(window->pmniDescontoPontualidade->isEnabled());
        }
    }
    window->rdgContratosARenovar->setItemIndex(1);
    // An approved contract (status 8) selected: sign and the amendments, no renewal.
    QTreeWidgetItem *ativo = no(12);
    // Selecting the node that is already current raises no change in Qt, so the selection moves
    // away first. The status is then altered in memory only, and choosing the node again applies
    // it.
    window->trvContratos->setCurrentItem(no(10));
    window->ContratoNo(ativo)->Status = 8;
    window->trvContratos->setCurrentItem(ativo);
    EXPECT_TRUE(habilitada(A::Assinar));
    EXPECT_TRUE(habilitada(A::Encargos));
    EXPECT_FALSE(habilitada(A::Rescindir));
    EXPECT_FALSE(habilitada(A::Excluir));
    // Back to the stored status, so the folder checks below start from an ordinary active
    // contract.
    window->ContratoNo(ativo)->Status = 2;

    // A folder: nothing but the menu's fixed items; a person and a property: edit only.
    window->trvContratos->setCurrentItem(no(10));
    window->trvContratos->setCurrentItem(ativo);
    QTreeWidgetItem *clientes = nullptr, *imoveis = nullptr;
    for (int i = 0; i < ativo->childCount(); ++i) {
        if (ativo->child(i)->text(0) == pastas_contrato::Clientes)
            clientes = ativo->child(i);
        if (ativo->child(i)->text(0) == pastas_contrato::Imoveis)
            imoveis = ativo->child(i);
    }
    ASSERT_TRUE(clientes && imoveis);
    // Expanding selects the expanded node: open the levels first.
    for (QTreeWidgetItem *n : {ativo, clientes, imoveis})
        n->setExpanded(true);
    window->trvContratos->setCurrentItem(clientes);
    EXPECT_FALSE(window->BT_EDT->isEnabled());
    EXPECT_FALSE(window->BT_EXC->isEnabled());
    for (A acao : kTodasAcoes)
        EXPECT_FALSE(habilitada(acao)) << int(acao);
    // One person and one property, taken from under the folders. Both can be edited, but the
    // contract operations must be off, or they would act on a node that is not a contract.
    for (QTreeWidgetItem *membro : {clientes->child(0), imoveis->child(0)}) {
        ASSERT_NE(membro, nullptr);
        window->trvContratos->setCurrentItem(membro);
        EXPECT_TRUE(window->BT_EDT->isEnabled());
        EXPECT_FALSE(window->BT_EXC->isEnabled());
        EXPECT_FALSE(window->pmniExcluir->isEnabled());
        for (A acao : kTodasAcoes)
            EXPECT_FALSE(habilitada(acao)) << int(acao);
    }
}

// The texts are compared character by character, including the ampersand that marks the access key
// and the shortcut quoted in the hint. A change to a shortcut therefore has to be made in both the
// action and the button's hint.
TEST_F(ContractSearchActionsDbTest, ButtonsAndItemsCarryTheirHintsAndShortcuts)
{
    open();
    const struct {
        QToolButton *botao;
        const char *dica;
    } botoes[] = {
        {window->BT_IMP, "Imprime listagem (Ctrl+P)"},
        {window->BT_NOV, "Novo (F3)"},
        {window->BT_EDT, "Editar (F2)"},
        {window->BT_EXC, "Excluir (Ctrl+Del)"},
        {window->spbAprovaContrato, "Aprovar Contrato"},
        {window->spbReverterAprovacao, "Reverter Aprovação"},
        {window->spbRenovarContrato, "Renovar Contrato"},
        {window->BT_REN, "Renegociar Contrato"},
        {window->spbRescindeContrato, "Rescindir Contrato"},
        {window->spbEncerramento, "Encerrar Contrato"},
        {window->spbEmissaoReciboChaves, "Emissão de Recibo Próvisório de Chaves"},
        {window->spbControleDocs, "Controle de Documentos"},
    };
    for (const auto &b : botoes)
        EXPECT_EQ(b.botao->toolTip(), QString::fromUtf8(b.dica)) << b.botao->objectName().toStdString();
    const struct {
        QAction *item;
        const char *texto;
        QKeySequence atalho;
    } itens[] = {
        {window->pmniImprimir, "&Imprimir", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {window->pmniNovo, "&Novo", QKeySequence(Qt::Key_F3)},
        {window->pmniExcluir, "E&xcluir", QKeySequence(Qt::CTRL | Qt::Key_Delete)},
        {window->pmniAprovar, "&Aprovar", QKeySequence(Qt::CTRL | Qt::Key_A)},
        {window->pmniAssinar, "A&ssinar", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {window->pmniReverterAprovacao, "Rever&ter aprovação", QKeySequence(Qt::CTRL | Qt::Key_T)},
        {window->pmniRenovar, "Ren&ovar", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {window->pmniRenegociar, "Re&negociar", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {window->pmniRescindir, "&Rescindir", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {window->pmniEncerrar, "&Encerrar", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {window->pmniMudarInquilino, "Mudar &Inquilino do Contrato", QKeySequence(Qt::CTRL | Qt::Key_I)},
        {window->pmniGerarExcel, "Gerar arquivo para importação pelo E&xcel", QKeySequence(Qt::CTRL | Qt::Key_X)},
    };
    for (const auto &i : itens) {
        EXPECT_EQ(i.item->text(), QString::fromUtf8(i.texto));
        EXPECT_EQ(i.item->shortcut(), i.atalho) << i.texto;
    }
    // Editar is a submenu, so the case looks at its title and not at an item's text. F2 sits on a
    // separate action.
    EXPECT_EQ(window->pmniEditar->title(), QStringLiteral("&Editar"));
    EXPECT_EQ(window->acEditarF2->shortcut(), QKeySequence(Qt::Key_F2));
}

// Three outcomes in turn: an active contract is refused, No leaves both rows, and Yes deletes the
// row and takes the node out of the tree. The handler is called directly because a disabled Qt
// button ignores click(), and the handler's own status check would never run.
TEST_F(ContractSearchActionsDbTest, DeleteRefusesActiveAndStopsOnNo)
{
    rows().contract(30).status(2).name(QStringLiteral("L-030"));
    rows().contract(31).status(0).name(QStringLiteral("L-031"));
    seleciona(30);
    window->BT_EXCClick();
    ASSERT_FALSE(sink.empty());
    EXPECT_EQ(sink.last().text,
              QStringLiteral("Só contratos com situação \"Em elaboração\" ou \"Proposta\" podem ser excluídos."));
    EXPECT_EQ(sink.last().caption, QStringLiteral("Atenção"));
    sink.clear();
    window->trvContratos->setCurrentItem(no(31));
    sink.answers = {ui::Answer::No};
    window->BT_EXCClick();
    // Exactly one message, the question itself: contract 31 has status 0 and passes the status
    // check in silence.
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.last().text, QStringLiteral("Confirma exclusão do contrato de locação/venda L-031 ?"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CON")), QStringLiteral("2"));
    sink.answers = {ui::Answer::Yes};
    window->BT_EXCClick();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CON WHERE CON_ISN = 31")), QStringLiteral("0"));
    EXPECT_EQ(no(31), nullptr);   // refreshed
}

TEST_F(ContractSearchActionsDbTest, RenegotiationOnlyForActiveContracts)
{
    rows().contract(30).status(4).name(QStringLiteral("L-030"));
    seleciona(30);
    bool chamou = false;
    window->Dialogos.renegociacao = [&](int, int &, const QDate &) { return chamou = true; };
    window->BT_RENClick();
    EXPECT_FALSE(chamou);
    ASSERT_FALSE(sink.empty());
    EXPECT_EQ(sink.last().text, QStringLiteral("Só contratos ativos podem ser renegociados!"));
    EXPECT_EQ(sink.last().icon, ui::Icon::Error);
}

// Looks at two states of the accounts. Contract 30 has a partly paid rent (settlement 1): it gets
// a warning and may go on. Contract 31 has both accounts fully paid (settlement 2): nothing is
// open to rescind, so the user is sent to the closing instead.
TEST_F(ContractSearchActionsDbTest, RescissionWarnsOnPartlyPaidAndRefusesWithoutOpenAccounts)
{
    rows().contract(30).status(2).name(QStringLiteral("L-030"));
    rows().contract(31).status(2).name(QStringLiteral("L-031"));
    rows().account().receivable().entryType(2).contract(30).value(Currency::fromUnits(100)).settlement(1);
    rows().account().receivable().entryType(2).contract(31).value(Currency::fromUnits(100)).settlement(2);
    rows().account().receivable().entryType(7).contract(31).value(Currency::fromUnits(100)).settlement(2);
    int operacao = 0;
    seleciona(30);
    // Records the kind of operation and answers as a cancelled dialog. The 5 seen here is the same
    // kind the rescission dialog receives as TipoProcedimento, and the 0 set beforehand stands for
    // "not opened".
    window->Dialogos.cancelamento = [&](QWidget *, clContrato &, int op) {
        operacao = op;
        return false;
    };
    sink.answers = {ui::Answer::Yes};
    window->spbRescindeContratoClick();
    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_EQ(sink.messages[0].text, QStringLiteral("Este contrato possui parcelas pagas parcialmente. \n"
                                                    "O cálculo da parcela proporcional pode estar incorreto. Confira !!"));
    EXPECT_EQ(sink.messages[0].caption, QStringLiteral("Atencao !!"));
    EXPECT_EQ(sink.messages[1].text, QStringLiteral("Confirma rescisão do contrato L-030 ?"));
    EXPECT_EQ(operacao, 5);

    sink.clear();
    operacao = 0;
    window->trvContratos->setCurrentItem(no(31));
    window->spbRescindeContratoClick();
    // A single message means that the refusal came before the confirmation question.
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.last().text, QStringLiteral("Este contrato não pode ser cancelado porque não existem parcelas em aberto."
                                               "O correto é proceder o ENCERRAMENTO do contrato !!"));
    EXPECT_EQ(operacao, 0);
}

TEST_F(ContractSearchActionsDbTest, ClosingRefusedWithAnyUnpaidAccount)
{
    // The rent is paid, and the account still open is a payable of 10,00. It blocks the closing
    // all the same, so the check covers more than the tenant's rents.
    rows().contract(30).status(2).name(QStringLiteral("L-030"));
    rows().account().receivable().entryType(2).contract(30).value(Currency::fromUnits(100)).settlement(2);
    rows().account().payable().entryType(19).contract(30).value(Currency::fromUnits(10)).settlement(0);
    bool abriu = false;
    seleciona(30);
    window->Dialogos.cancelamento = [&](QWidget *, clContrato &, int) { return abriu = true; };
    window->spbEncerramentoClick();
    EXPECT_FALSE(abriu);
    ASSERT_FALSE(sink.empty());
    EXPECT_EQ(sink.last().text, QStringLiteral("Este contrato não pode ser encerrado porque existem parcelas não quitadas !!"));
    // Marks both accounts as paid, the one thing that changes between the refused attempt and the
    // accepted one.
    exec(QStringLiteral("UPDATE TAB_CCO SET CCO_TIP_QTD = 2"));
    sink.answers = {ui::Answer::Yes};
    window->spbEncerramentoClick();
    EXPECT_TRUE(abriu);
}

TEST_F(ContractSearchActionsDbTest, SigningSetsActiveSignedAndApprovedToday)
{
    rows().contract(30).status(1).name(QStringLiteral("L-030"));
    seleciona(30);
    // Called directly on a contract with status 1, so this case covers what signing writes and not
    // when it is offered. Both status columns become 2 and nothing is said to the user.
    window->pmniAssinarClick();
    EXPECT_EQ(rowsText(QStringLiteral("SELECT CON_STA, SCN_ISN FROM TAB_CON WHERE CON_ISN = 30")), QStringLiteral("2,2"));
    Query q;
    q.sql(QStringLiteral("SELECT CON_DAT_APR FROM TAB_CON WHERE CON_ISN = 30"));
    q.open();
    // Just the date part is compared. It equals the day set by fixClocks(), so the approval is
    // dated by the controlled clock.
    EXPECT_EQ(q.field(0).asDateTime().date(), QDate(2026, 3, 15));
    EXPECT_TRUE(sink.empty());
}

TEST_F(ContractSearchActionsDbTest, AmendmentsWriteTheirEventOnlyOnOk)
{
    rows().contract(30).status(2).name(QStringLiteral("L-030"));
    seleciona(30);
    bool resposta = false;
    const auto standIn = [&](QWidget *, int conIsn, const QString &descricao) {
        EXPECT_EQ(conIsn, 30);
        EXPECT_TRUE(descricao.startsWith(QStringLiteral("L-030")));
        return resposta;
    };
    // The dialog stores the search's event with its change, on OK only.
    const auto comEvento = [&](QWidget *, int conIsn, const QString &descricao, const EventoAlteracao &evento) {
        EXPECT_EQ(conIsn, 30);
        EXPECT_TRUE(descricao.startsWith(QStringLiteral("L-030")));
        if (resposta)
            fgGravaEvento(evento.tipo, evento.historico, gPesIsnUsuario, 0, 3, conIsn);
        return resposta;
    };
    window->Dialogos.encargos = comEvento;
    window->Dialogos.reajuste = comEvento;
    window->Dialogos.dataFinal = comEvento;
    window->Dialogos.observacao = standIn;
    const struct {
        void (TFR_CONCONLV::*acao)();
        int evento;
        const char *historico;
    } casos[] = {
        {&TFR_CONCONLV::spbAlteraEncargosClick, 4019, "Alteração de encargos do Contrato Nº L-030"},
        {&TFR_CONCONLV::spbAlteraReajusteClick, 4020, "Alteração de dados de reajuste do Contrato Nº L-030"},
        {&TFR_CONCONLV::spbDataFimCtrClick, 4027, "Alteração da data de final do Contrato Nº L-030"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.evento);
        resposta = false;
        (window.data()->*c.acao)();
        EXPECT_EQ(eventos(c.evento), 0);
        resposta = true;
        (window.data()->*c.acao)();
        EXPECT_EQ(eventos(c.evento), 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT EVE_DES_HIS FROM TAB_EVE WHERE TVE_ISN = %1").arg(c.evento)),
                  QString::fromUtf8(c.historico));
    }
    sink.clear();
    resposta = false;
    // The remarks dialog receives no event from the search. The visible result here is the success
    // message, which must appear on OK and not on Cancel.
    window->spbAlterarObsCtrClick();
    EXPECT_TRUE(sink.empty());
    resposta = true;
    window->spbAlterarObsCtrClick();
    ASSERT_FALSE(sink.empty());
    EXPECT_EQ(sink.last().text, QStringLiteral("Alteração efetuada com sucesso !"));
}

// The charges, readjustment and end-date dialogs the search opens store the search's event
// in the transaction of their change: when the event cannot be written, the contract stays
// as it was and no event is left; once it can, the change and its one event are stored.
TEST_F(ContractSearchActionsDbTest, AnAmendmentWhoseEventCannotBeWrittenStoresNothing)
{
    rows().contract(30).status(2).name(QStringLiteral("L-030"));
    // Known starting values for the fields the three dialogs edit. Each dialog is later given
    // something different, for instance 31/12/2030 in place of 31/12/2027, so an accepted change
    // is sure to show in the text compared.
    exec(QStringLiteral("UPDATE TAB_CON SET CON_VAL_MUL = 2, CON_VAL_JUR = 1, CON_TIP_REJ = 1, CON_NUM_DIA_CAR = 0, "
                        "CON_QTD_DIA_CAR = 0, CON_DAT_FIM_CTR = '2027-12-31' WHERE CON_ISN = 30"));
    seleciona(30);
    const QString contrato = QStringLiteral("SELECT CON_QTD_MES_MUL_RES, CON_TIP_REJ, CON_DAT_FIM_CTR FROM TAB_CON "
                                            "WHERE CON_ISN = 30");
    const struct {
        void (TFR_CONCONLV::*acao)();
        int evento;
        std::function<void(QWidget *)> preenche;   // fills the dialog and presses OK
    } casos[] = {
        {&TFR_CONCONLV::spbAlteraEncargosClick, 4019,
         [](QWidget *w) {
             auto *d = qobject_cast<TfrmAlteracaoEncargos *>(w);
             ASSERT_NE(d, nullptr);
             d->medPrazoMulta->setText(QStringLiteral("12"));
             d->bbtOK->click();
         }},
        {&TFR_CONCONLV::spbAlteraReajusteClick, 4020,
         [](QWidget *w) {
             auto *d = qobject_cast<TfrmAlteracaoDadosReajuste *>(w);
             ASSERT_NE(d, nullptr);
             d->rdgTemReajuste->setItemIndex(1);
             d->rdgCarencia->setItemIndex(0);
             d->bbtOK->click();
         }},
        {&TFR_CONCONLV::spbDataFimCtrClick, 4027,
         [](QWidget *w) {
             auto *d = qobject_cast<TfrmAlteracaoFinalContrato *>(w);
             ASSERT_NE(d, nullptr);
             d->medDataFinal->setText(QStringLiteral("31/12/2030"));
             d->bbtOK->click();
         }},
    };
    // Fills the dialog the click opens once; a dialog still open afterwards (its change
    // refused) is cancelled as the user would.
    const auto responde = [](const std::function<void(QWidget *)> &preenche) {
        auto *timer = new QTimer;
        auto preenchido = std::make_shared<bool>(false);
        auto voltas = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, preenchido, voltas, preenche] {
            QWidget *w = QApplication::activeModalWidget();
            // Checks again every 20 ms while no modal window is open. After 1000 rounds, about 20
            // seconds, it gives up and reports a failure.
            if (!w && ++*voltas < 1000)
                return;
            if (!w) {
                ADD_FAILURE() << "the dialog did not open";
                timer->stop();
                timer->deleteLater();
                return;
            }
            // The flag is set before the dialog is filled, so a tick that arrives while OK is
            // being handled does not fill it a second time.
            if (!*preenchido) {
                *preenchido = true;
                preenche(w);
            }
            // An accepted change has closed the dialog by now. If it is still the active one, the
            // change was refused, and rejecting it lets the blocked operation return.
            if (QApplication::activeModalWidget() == w)
                if (auto *d = qobject_cast<QDialog *>(w))
                    d->reject();
            timer->stop();
            timer->deleteLater();
        });
        timer->start(20);
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.evento);
        const QString antes = rowsText(contrato);
        // Renaming the table makes the event's insert fail while the contract can still be
        // updated. The same change is then repeated with the table back in place, so the event is
        // the sole difference between the two attempts.
        exec(QStringLiteral("ALTER TABLE TAB_EVE RENAME TO TAB_EVE_FORA"));
        responde(c.preenche);
        (window.data()->*c.acao)();
        exec(QStringLiteral("ALTER TABLE TAB_EVE_FORA RENAME TO TAB_EVE"));
        EXPECT_FALSE(db().inTransaction());
        EXPECT_EQ(rowsText(contrato), antes);
        EXPECT_EQ(eventos(c.evento), 0);
        responde(c.preenche);
        (window.data()->*c.acao)();
        EXPECT_NE(rowsText(contrato), antes);
        // The accepted charges change is counted as two rows of event 4019, the other two changes
        // as one row each.
        EXPECT_EQ(eventos(c.evento), c.evento == 4019 ? 2 : 1);
    }
}

// The billing-institution dialog opened from the search names the titular and words its
// third address by the titular's document, counted in digits whether it is stored bare or
// with its punctuation.
TEST_F(ContractSearchActionsDbTest, TheBillingDialogNamesTheTitularByItsDocumentsDigits)
{
    // An 11-digit document gives "Comercial" and a 14-digit one "Representante". The second row is
    // the telling one: 123.456.789-09 has 11 digits but 14 characters, so a count of characters
    // would take it for the longer document.
    const struct {
        const char *documento;
        const char *terceiro;
    } casos[] = {
        {"12345678909", "Comercial"},
        {"123.456.789-09", "Comercial"},
        {"11222333000181", "Representante"},
        {"11.222.333/0001-81", "Representante"},
    };
    int con = 30;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.documento);
        rows().person(con).name(QStringLiteral("TITULAR %1").arg(con)).cpf(QString::fromLatin1(c.documento));
        rows().contract(con).status(2).name(QStringLiteral("L-0%1").arg(con)).tenant(con);
        seleciona(con);
        QString terceiro, titular;
        // Runs while the dialog is modal, reads its third address option and the titular's name
        // and then cancels it. Capturing locals by reference is sound here because the click below
        // returns only after the dialog has closed.
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<TfrmAlteraInstituicaoCobranca *>(QApplication::activeModalWidget());
            if (!d) {
                ADD_FAILURE() << "the billing-institution dialog is not open";
                return;
            }
            terceiro = d->rdgEndCob->button(2)->text();
            titular = d->edNomeTitular->text();
            d->bbtCancelar->click();
        });
        window->spbAlteraInstCobrancaClick();
        EXPECT_EQ(terceiro, QString::fromLatin1(c.terceiro));
        EXPECT_EQ(titular, QStringLiteral("TITULAR %1").arg(con));
        // Each round uses a new key for both person and contract, 30 to 33, so earlier rounds stay
        // in the tree without clashing.
        ++con;
    }
}

TEST_F(ContractSearchActionsDbTest, RenewalListsEveryContractOfTheTree)
{
    rows().person(20).name(QStringLiteral("ANA"));
    rows().person(21).name(QStringLiteral("BIA"));
    rows().contract(30).status(2).name(QStringLiteral("L-030")).tenant(20);
    rows().contract(31).status(2).name(QStringLiteral("L-031")).tenant(21);
    // Only contract 31 is selected, yet both contracts must be listed: the renewal works on the
    // whole result and not on the selection.
    seleciona(31);
    const QStringList linhas = listaDaRenovacao(1);
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_TRUE(linhas[0].startsWith(QStringLiteral("L-030")) && linhas[0].endsWith(QStringLiteral("ANA"))) << linhas[0].toStdString();
    EXPECT_TRUE(linhas[1].startsWith(QStringLiteral("L-031")) && linhas[1].endsWith(QStringLiteral("BIA"))) << linhas[1].toStdString();
}

// The renewal list shows each contract's renewal count, and the plan's instalments for a
// contract whose renewal count is empty.
TEST_F(ContractSearchActionsDbTest, RenewalListsThePlansCountWhenTheRenewalCountIsEmpty)
{
    rows().person(20).name(QStringLiteral("ANA"));
    rows().person(21).name(QStringLiteral("BIA"));
    rows().contract(30).status(2).name(QStringLiteral("L-030")).tenant(20);
    rows().contract(31).status(2).name(QStringLiteral("L-031")).tenant(21).set(QStringLiteral("CON_QTD_PAR_REN"), 24);
    for (int con : {30, 31})
        rows().row(QStringLiteral("TAB_PLC")).set(QStringLiteral("PLC_ISN"), con).set(QStringLiteral("CON_ISN"), con)
            .set(QStringLiteral("PLC_QTD"), 12).insert();
    // Forces a NULL whatever the builder wrote for the column. Contract 30 then falls back to the
    // plan's 12 instalments, while contract 31 shows its own 24 although its plan also says 12.
    exec(QStringLiteral("UPDATE TAB_CON SET CON_QTD_PAR_REN = NULL WHERE CON_ISN = 30"));
    seleciona(31);
    const QStringList linhas = listaDaRenovacao(2);
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("L-030|12"), QStringLiteral("L-031|24")}));
}

// ---- approval reversal ------------------------------------------------------------------

namespace {

// Adds a contract with everything a reversal has to undo, and a text snapshot of the tables
// involved. The failure cases compare snapshots taken before and after, so a single row left
// changed by a partial reversal shows up.
class ApprovalReversalDbTest : public ContractSearchActionsDbTest
{
protected:
    void contratoAprovado()
    {
        rows().person(20).name(QStringLiteral("ANA"));
        rows().property(41).street(QStringLiteral("RUA A")).status(2).contract(50);
        rows().property(42).street(QStringLiteral("RUA B")).status(2).contract(50);
        rows().contract(50).status(2).name(QStringLiteral("L-050")).proposalDate(QDate(2026, 1, 10)).tenant(20).unit(41).unit(42);
        exec(QStringLiteral("UPDATE TAB_CON SET CON_DAT_APR = '2026-01-12' WHERE CON_ISN = 50"));
        // Five accounts that hang on the approval in different ways: two rents by contract and
        // property, a payable by contract, a payable known by its property alone, and a receivable
        // that already has a payment. The reversal must remove the five of them and the payment.
        rows().account(601).receivable().entryType(2).contract(50).property(41).value(Currency::fromUnits(900));
        rows().account(602).receivable().entryType(2).contract(50).property(42).value(Currency::fromUnits(900));
        rows().account(603).payable().entryType(19).contract(50).value(Currency::fromUnits(90));
        rows().account(604).payable().entryType(23).property(41).value(Currency::fromUnits(80));
        rows().account(605)
            .receivable()
            .entryType(7)
            .contract(50)
            .value(Currency::fromUnits(50))
            .payment(QDate(2026, 2, 1), Currency::fromUnits(50), true);
        // Of the two IDS rows the reversal keeps the one with quantity 1 and deletes the one with
        // 3. The REP row survives, but its reference to account 601 must be cleared because that
        // account is deleted.
        execAll({"INSERT INTO TAB_IDS (IDS_ISN, CON_ISN, IDS_QTD_PTO) VALUES (1, 50, 1), (2, 50, 3)",
                 "INSERT INTO TAB_REP (REP_ISN, CCO_ISN_COB) VALUES (1, 601)"});
    }
    // Joins seven queries with bars into one text: contract, properties, accounts, payments, key
    // history, IDS rows and the statement's account. Ordered keys make equal tables give equal
    // texts. A table newly touched by the reversal should be added here.
    QString retrato()
    {
        return rowsText(QStringLiteral("SELECT CON_STA FROM TAB_CON WHERE CON_ISN = 50")) + u'|'
               + rowsText(QStringLiteral("SELECT IMO_ISN, IMO_STA, CON_ISN FROM TAB_IMO ORDER BY IMO_ISN")) + u'|'
               + rowsText(QStringLiteral("SELECT CCO_ISN FROM TAB_CCO ORDER BY CCO_ISN")) + u'|'
               + rowsText(QStringLiteral("SELECT COUNT(*) FROM TAB_PAG")) + u'|'
               + rowsText(QStringLiteral("SELECT COUNT(*) FROM TAB_HCH")) + u'|'
               + rowsText(QStringLiteral("SELECT IDS_ISN FROM TAB_IDS ORDER BY IDS_ISN")) + u'|'
               + rowsText(QStringLiteral("SELECT CCO_ISN_COB FROM TAB_REP"));
    }
};

} // namespace

// Asks the check directly, without the window. A contract with a parent is a renegotiation, status
// 4 has itself been renegotiated, and a rent settled fully (2) or partly (1) blocks with the same
// text. The check must neither change a status nor write event 4021.
TEST_F(ApprovalReversalDbTest, RefusedForCopiesRenegotiatedAndPaidRent)
{
    rows().contract(60).status(2).name(QStringLiteral("L-060")).set(QStringLiteral("CON_ISN_PAI"), 61);
    rows().contract(61).status(4).name(QStringLiteral("L-061"));
    rows().contract(62).status(2).name(QStringLiteral("L-062"));
    rows().contract(63).status(2).name(QStringLiteral("L-063"));
    rows().account().receivable().entryType(2).contract(62).value(Currency::fromUnits(100)).settlement(2);
    rows().account().receivable().entryType(2).contract(63).value(Currency::fromUnits(100)).settlement(1);
    const QString antes = rowsText(QStringLiteral("SELECT CON_ISN, CON_STA FROM TAB_CON ORDER BY CON_ISN"));
    const struct {
        int con;
        const char *texto;
    } casos[] = {
        {60, "Contrato não pode ser revertido, pois se trata de uma renegociação !!"},
        {61, "Contrato não pode ser revertido, pois está renegociado total ou parcialmente !!"},
        {62, "Contrato não pode ser revertido devido haver parcelas \nde aluguel quitadas ou parcialmente quitadas .."},
        {63, "Contrato não pode ser revertido devido haver parcelas \nde aluguel quitadas ou parcialmente quitadas .."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.con);
        sink.clear();
        EXPECT_FALSE(PodeReverterAprovacao(c.con));
        ASSERT_FALSE(sink.empty());
        EXPECT_EQ(sink.last().text, QString::fromUtf8(c.texto));
        EXPECT_EQ(sink.last().caption, QStringLiteral("Atenção !!"));
    }
    EXPECT_EQ(rowsText(QStringLiteral("SELECT CON_ISN, CON_STA FROM TAB_CON ORDER BY CON_ISN")), antes);
    EXPECT_EQ(eventos(4021), 0);
}

TEST_F(ApprovalReversalDbTest, ReversesEverythingAndWritesTheEvent)
{
    contratoAprovado();
    seleciona(50);
    // Replaces the confirmation dialog and checks that it names the right contract. Returning true
    // lets the reversal carry on to its remaining questions.
    window->Dialogos.confirmaReversao = [](QWidget *, const QString &d) {
        EXPECT_TRUE(d.startsWith(QStringLiteral("L-050")));
        return true;
    };
    // The sink asks this at each message, so the loop further down can prove that the user was
    // never kept waiting inside the transaction.
    sink.transactionOpen = [this] { return db().inTransaction(); };
    sink.answers = {ui::Answer::Yes};
    window->spbReverterAprovacaoClick();
    ASSERT_GE(sink.messages.size(), 3u);
    EXPECT_EQ(sink.messages[1].text, QStringLiteral("Caso haja débitos de anúncios realizados anteriormente, \n"
                                                    "estes não serão revertidos ... \n"
                                                    "Se necessário, terão que ser revertidos manualmente !!"));
    for (const auto &m : sink.messages)
        EXPECT_FALSE(m.inTransaction) << m.text.toStdString();
    EXPECT_EQ(sink.last().text, QStringLiteral("Aprovação de contrato de locação revertida com sucesso !!"));
    // The contract is back at status 1 with no approval date, the status for which the table of
    // operations offers approval again.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT CON_STA, CON_DAT_APR FROM TAB_CON WHERE CON_ISN = 50")), QStringLiteral("1,null"));
    // Each property goes from status 2 to 4 and loses its link to the contract, and each gets one
    // key-history row with code 1.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT IMO_ISN, IMO_STA, CON_ISN FROM TAB_IMO ORDER BY IMO_ISN")),
              QStringLiteral("41,4,null;42,4,null"));
    EXPECT_EQ(rowsText(QStringLiteral("SELECT IMO_ISN, STC_ISN FROM TAB_HCH ORDER BY IMO_ISN")), QStringLiteral("41,1;42,1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_PAG")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_PPG")), QStringLiteral("0"));
    EXPECT_EQ(rowsText(QStringLiteral("SELECT IDS_ISN FROM TAB_IDS")), QStringLiteral("1"));
    EXPECT_EQ(rowsText(QStringLiteral("SELECT CCO_ISN_COB FROM TAB_REP")), QStringLiteral("null"));
    EXPECT_EQ(eventos(4021), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT EVE_DES_HIS FROM TAB_EVE WHERE TVE_ISN = 4021")),
              QStringLiteral("Reversão de aprovação do Contrato de locação Nº L-050"));
}

// Event 4021 is written in the reversal's transaction: when it cannot be written, every row
// stays as it was and no success is told.
TEST_F(ApprovalReversalDbTest, AnEventThatCannotBeWrittenLeavesEveryRow)
{
    contratoAprovado();
    seleciona(50);
    window->Dialogos.confirmaReversao = [](QWidget *, const QString &) { return true; };
    // The snapshot is taken after the search and before the table is renamed, so it covers just
    // the reversal. TAB_EVE is not part of it, and the messages are checked separately for a
    // success that must not be told.
    const QString antes = retrato();
    exec(QStringLiteral("ALTER TABLE TAB_EVE RENAME TO TAB_EVE_FORA"));
    sink.answers = {ui::Answer::Yes};
    window->spbReverterAprovacaoClick();
    exec(QStringLiteral("ALTER TABLE TAB_EVE_FORA RENAME TO TAB_EVE"));
    EXPECT_EQ(retrato(), antes);
    for (const auto &m : sink.messages)
        EXPECT_NE(m.text, QStringLiteral("Aprovação de contrato de locação revertida com sucesso !!"));
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(ApprovalReversalDbTest, AFailureAtTheAccountsLeavesEveryRow)
{
    contratoAprovado();
    const QString antes = retrato();
    // The hook is called with the number of each step, and throwing at step 12 breaks the reversal
    // after earlier steps have run. The unchanged snapshot proves the rollback. The exception's
    // text reaches the user at the end of the message.
    EXPECT_FALSE(ReverteAprovacao(50, [](int passo) {
        if (passo == 12)
            throw std::runtime_error("falha de teste");
    }));
    EXPECT_EQ(retrato(), antes);
    ASSERT_FALSE(sink.empty());
    EXPECT_EQ(sink.last().text, QStringLiteral("Erro revertendo aprovação de contrato. falha de teste"));
    EXPECT_EQ(sink.last().caption, QStringLiteral("Erro !!"));
    EXPECT_FALSE(db().inTransaction());
}

// ---- spreadsheet export -----------------------------------------------------------------

namespace {

// Three contracts chosen for what their export line must show: one filled in, one with a separator
// inside its code, and one without a tenant. The cases run the export on the searched tree and
// compare the file, the event and the messages.
class ContractExportDbTest : public ContractSearchActionsDbTest
{
protected:
    void tresContratos()
    {
        // The semicolon separates the columns of the file, so one inside a name would shift the
        // rest of the line. It must come out as a comma: "ANA; SILVA" becomes "ANA, SILVA", and
        // the code "L;071" becomes "L,071".
        rows().person(20).name(QStringLiteral("ANA; SILVA"));
        rows().person(21).name(QStringLiteral("BRUNO"));
        rows().contract(70)
            .status(2)
            .name(QStringLiteral("L-070"))
            .proposalDate(QDate(2025, 6, 1))
            .tenant(20)
            .set(QStringLiteral("CON_VAL_MUL"), Currency::fromUnits(1234) + Currency::parse(QStringLiteral("0,5")).value())
            .set(QStringLiteral("CON_VAL_JUR"), Currency::fromUnits(1))
            .set(QStringLiteral("CON_NUM_DIA_CAR"), 5)
            .set(QStringLiteral("CON_QTD_DIA_CAR"), 3)
            .set(QStringLiteral("CON_DAT_INI_COR"), QDate(2025, 6, 1))
            .set(QStringLiteral("PER_ISN"), 1)
            .set(QStringLiteral("IND_ISN"), 3)
            .unit(41, Currency::fromUnits(1500));
        rows().property(41).street(QStringLiteral("RUA A")).contract(70).rent(Currency::fromUnits(1500));
        exec(QStringLiteral("INSERT INTO TAB_IND (IND_ISN, IND_NOM, IND_SIG) VALUES (3, 'IGP-M', 'IGPM')"));
        rows().contract(71).status(2).name(QStringLiteral("L;071")).proposalDate(QDate(2025, 7, 2)).tenant(21);
        rows().contract(72).status(2).name(QStringLiteral("L-072")).proposalDate(QDate(2025, 8, 3));
        rows()
            .account()
            .receivable()
            .entryType(2)
            .contract(70)
            .value(Currency::fromUnits(100))
            .payment(QDate(2026, 2, 10), Currency::fromUnits(100));
    }
    // Reads the raw bytes, so the line ends can be checked as written. If the file cannot be
    // opened the check fails and the result is empty.
    QByteArray le(const QString &caminho)
    {
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
};

} // namespace

TEST_F(ContractExportDbTest, WritesTheHeaderAndOneLinePerContract)
{
    tresContratos();
    busca();
    const QString arquivo = tempPath(QStringLiteral("contratos.csv"));
    EXPECT_EQ(fgExportaContratosCSV(window->trvContratos, arquivo), ResultadoExportacao::Gerado);
    // The yearly readjustment from 01/06 on, the first on or after the server date.
    const QDate hoje = fgPegaDataServidor();
    // The start of 01/06/2025 repeats yearly. On 15/03/2026 the next one is 01/06/2026; on
    // 02/06/2026 it would be 01/06/2027. On 1 June itself the date stays, because only an earlier
    // date moves on.
    QDate reajuste(hoje.year(), 6, 1);
    if (reajuste < hoje)
        reajuste = reajuste.addYears(1);
    // A contract without tenant, index or payment keeps its empty columns, so each line has the
    // same number of separators. L,071 comes last because the tree is ordered by the stored code:
    // in L;071 the semicolon sorts after the hyphen of L-072.
    const QByteArray esperado =
        QByteArrayLiteral("CODIGO;DATA DO CTR;ENDERECO;INQUILINO;REAJUSTE;INDICE;ULTIMO PGTO;TX DE MULTA;TX DE JUROS;"
                          "VENCIMENTO;CARENCIA ATE DIA;DIAS DE CARENCIA\r\n")
        + QByteArrayLiteral("L-070;01/06/2025;1.500,00;ANA, SILVA;") + reajuste.toString(QStringLiteral("dd/MM/yyyy")).toLatin1()
        + QByteArrayLiteral(";IGPM;10/02/2026;1.234,50;1,00;00;05;03\r\n")
        + QByteArrayLiteral("L-072;03/08/2025;0,00;;;;;0,00;0,00;00;00;00\r\n")
        + QByteArrayLiteral("L,071;02/07/2025;0,00;BRUNO;;;;0,00;0,00;00;00;00\r\n");   // tree order: by code
    EXPECT_EQ(QString::fromLatin1(le(arquivo)), QString::fromLatin1(esperado));
    EXPECT_EQ(eventos(50007), 1);
}

TEST_F(ContractExportDbTest, ACancelHalfWayKeepsTheLinesAndWritesNoEvent)
{
    tresContratos();
    busca();
    const QString arquivo = tempPath(QStringLiteral("parcial.csv"));
    sink.clear();
    EXPECT_EQ(fgExportaContratosCSV(window->trvContratos, arquivo,
                                    [](int linha) {
                                        if (linha == 2)
                                            gCancelouBarraProgresso = true;
                                    }),
              ResultadoExportacao::Cancelado);
    EXPECT_EQ(le(arquivo).count("\r\n"), 3);   // the header and two contracts
    ASSERT_FALSE(sink.empty());
    EXPECT_EQ(sink.last().text, QStringLiteral("Geração do arquivo cancelada. O arquivo está incompleto !!"));
    EXPECT_EQ(sink.last().caption, QStringLiteral("Atenção !!"));
    EXPECT_EQ(eventos(50007), 0);
    // The progress window must be gone after a cancel as well, or it would stay on the screen.
    EXPECT_FALSE(frmBarraDeProgresso);
}

TEST_F(ContractExportDbTest, AChargesFailureStopsWithItsMessage)
{
    tresContratos();
    busca();
    // Without this table the charges of the first contract cannot be read, so the file ends after
    // its header. The table gets its name back before the checks, whatever the export returned.
    exec(QStringLiteral("ALTER TABLE TAB_PLC RENAME TO TAB_PLC_FORA"));
    const QString arquivo = tempPath(QStringLiteral("falha.csv"));
    EXPECT_EQ(fgExportaContratosCSV(window->trvContratos, arquivo), ResultadoExportacao::Falhou);
    exec(QStringLiteral("ALTER TABLE TAB_PLC_FORA RENAME TO TAB_PLC"));
    ASSERT_FALSE(sink.empty());
    EXPECT_EQ(sink.last().text, QStringLiteral("Erro capturando dados do contrato"));
    EXPECT_EQ(sink.last().caption, QStringLiteral("Erro!!"));
    EXPECT_EQ(le(arquivo).count("\r\n"), 1);   // the header only
    EXPECT_EQ(eventos(50007), 0);
}

// The export goes through the safe writer: a symbolic link under the file's name is refused
// (what it points to stays as it was), said in a message, and no event is written.
TEST_F(ContractExportDbTest, ALinkUnderTheFileNameIsRefusedWithItsMessage)
{
    tresContratos();
    busca();
    const QString alvo = tempPath(QStringLiteral("alheio.txt"));
    {
        // The inner scope closes the file, so its content is on disk before the link is made and
        // the export runs.
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("alheio");
    }
    const QString arquivo = tempPath(QStringLiteral("link.csv"));
    ASSERT_TRUE(QFile::link(alvo, arquivo));
    sink.clear();
    EXPECT_EQ(fgExportaContratosCSV(window->trvContratos, arquivo), ResultadoExportacao::Falhou);
    // Reads the target itself: following the link would have replaced these bytes with the export.
    EXPECT_EQ(le(alvo), QByteArray("alheio"));
    ASSERT_FALSE(sink.empty());
    EXPECT_TRUE(sink.last().text.startsWith(QStringLiteral("Erro gerando arquivo !! Nenhum arquivo foi gravado.\n") + arquivo))
        << sink.last().text.toStdString();
    EXPECT_EQ(sink.last().caption, QStringLiteral("Erro !!"));
    EXPECT_EQ(eventos(50007), 0);
    EXPECT_FALSE(frmBarraDeProgresso);
}

TEST_F(ContractExportDbTest, AnEmptyTreeAsksNothingAndReportsNothing)
{
    busca();
    ASSERT_EQ(window->trvContratos->topLevelItemCount(), 0);
    sink.clear();
    // With no contract in the tree the menu handler returns without a message. The call below
    // reports Nada, which keeps "nothing to export" apart from a failure and from a cancel.
    window->pmniGerarExcelClick();
    EXPECT_TRUE(sink.empty());
    EXPECT_EQ(window->ExportaConsultaCSV(), ResultadoExportacao::Nada);
}

// ---- the end dates of the result, read for all rows at once ---------------------------------

TEST_F(ContractSearchActionsDbTest, EndDatesOfTheResultMatchTheOneByOneReads)
{
    // Each contract covers one situation: 80 has its own end date, 81 points to 80 as its parent,
    // 82 has neither date nor parent, and 83 points to a parent that is not stored. Key 84 is
    // asked for without having a row at all.
    rows().contract(80).status(2).name(QStringLiteral("L-080")).set(QStringLiteral("CON_DAT_FIM_CTR"), QDate(2027, 5, 31));
    rows().contract(81).status(2).name(QStringLiteral("L-081")).set(QStringLiteral("CON_ISN_PAI"), 80)
        .set(QStringLiteral("CON_DAT_FIM_CTR"), QDate(2030, 1, 1));
    rows().contract(82).status(2).name(QStringLiteral("L-082"));
    rows().contract(83).status(2).name(QStringLiteral("L-083")).set(QStringLiteral("CON_ISN_PAI"), 99);
    rows().account().receivable().entryType(2).contract(80).due(QDate(2026, 9, 10)).value(Currency::fromUnits(10));
    rows().account().receivable().entryType(2).contract(80).due(QDate(2026, 10, 10)).value(Currency::fromUnits(10));
    rows().account().receivable().entryType(7).contract(81).due(QDate(2031, 1, 10)).value(Currency::fromUnits(10));
    const QVector<int> chaves{80, 81, 82, 83, 84};
    for (bool pelasParcelas : {false, true}) {
        SCOPED_TRACE(pelasParcelas);
        gFimContratoPelasParcelas = pelasParcelas;
        const QHash<int, QDateTime> fins = fgPegaDatasFimContratos(chaves);
        // Each key asked for gets an entry, even 84. Callers can therefore look a contract up
        // without first testing whether it was found.
        EXPECT_EQ(fins.size(), chaves.size());
        for (int c : chaves)
            EXPECT_EQ(fins.value(c).date(), fgPegaDataFimContrato(c).date()) << c;
    }
    // The reading depends on this global. When it is true, contract 80 ends at its last rent,
    // 10/10/2026, and not on its own end date of 31/05/2027.
    gFimContratoPelasParcelas = true;
    EXPECT_EQ(fgPegaDatasFimContratos({80}).value(80).date(), QDate(2026, 10, 10));
    // With the flag off, contract 81 takes the end date of its parent 80, 31/05/2027, and not its
    // own 01/01/2030.
    gFimContratoPelasParcelas = false;
    EXPECT_EQ(fgPegaDatasFimContratos({81}).value(81).date(), QDate(2027, 5, 31));
}

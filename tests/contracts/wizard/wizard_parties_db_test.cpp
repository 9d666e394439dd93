// The contract wizard's parties: the code of the general page, the tenants, titular,
// referrer and receipt messages of page 1, the guarantors, guarantee kind and deposit of
// page 5, the charges of page 6, the window's keys, and a new rent contract walked through
// those pages, stored and opened again from its node.

#include "support/builders.h"
#include "support/lookup_db_test.h"

#include "contracts/contracts_registration.h"
#include "contracts/wizard/contract_wizard.h"
#include "contracts/wizard/wizard_loaders.h"
#include "contracts/wizard/wizard_parties.h"
#include "core/contracts/contract_numbering.h"
#include "core/forms/base_forms.h"
#include "core/nodes/editor_registry.h"
#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "core/services/session.h"
#include "people/search/people_search.h"
#include "platform/db/dataset.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/radio_group.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <deque>
#include <memory>
#include <optional>

namespace {

// Runs the wizard's party pages against a test database and checks what the lists, the message
// recorder and the tables hold afterwards. A test inserts its rows, opens the window at a page,
// clicks its buttons and compares the result, often saving the page and reading its table back.
// The people search is modal, so its answers are queued on a zero-delay timer before the click
// that opens it; they run inside the dialog's own event loop. The wizard reads process-wide
// globals, which SetUp puts into a known state, and the fixture owns the window and destroys it
// before the base class is torn down.
class WizardPartiesDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        // The base comes first because the inserts below need its database. The globals that
        // follow outlive a test, so each gets a fixed value here: a test that wants automatic
        // numbering or a code mask turns it on itself.
        LookupDbTest::SetUp();
        gGeraNumeroAutomatico = false;
        gMascaraCodigoCon.clear();
        gNumeroAtualCon = 0;
        gTrataAluguelTemporada = false;
        gFimContratoPelasParcelas = false;
        gPr3TipObrConReaj = false;
        gSelecionandoAtividade = false;
        // A director: every right.
        rows().person(1).name(QStringLiteral("DIRETOR"));
        // The user row points at person 1, and gPesIsnUsuario below names the same person, so the
        // rights checks find this director.
        execAll({"INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP) VALUES (1, 1, 1, 0)"});
        gPesIsnUsuario = 1;
        // The tests compare against these numbers: 7 is ANA, 8 is BRUNO and 11 is CAIO. Documents
        // are stored as bare digits, while the lists show them punctuated.
        rows().person(7).name(QStringLiteral("ANA")).cpf(QStringLiteral("12345678909"));
        rows().person(8).name(QStringLiteral("BRUNO")).cpf(QStringLiteral("98765432100"));
        rows().person(11).name(QStringLiteral("CAIO")).cpf(QStringLiteral("11144477735"));
    }
    void TearDown() override
    {
        // The window is destroyed first, while the database it works on is still there.
        wizard.reset();
        // A test may have registered a chooser that captures its own local variables by reference.
        // Replacing it with an empty one keeps a later test from calling into a dead stack frame.
        fgRegistraEscolhaMensagens({});
        // Empties the editor entry under this name, so one registered by a test does not carry
        // over to the next.
        fgRegistraCadastro(QStringLiteral("TFRASSCONLV"), {});
        gPesIsnUsuario = 0;
        LookupDbTest::TearDown();
    }

    // Opens an existing contract at a page without showing the window. The contract number and
    // page are set before IniciaAssistente, which gets 1 here and 0 in the tests that create a
    // contract; CarregaPagina then fills the controls. Rows a page is to list must therefore be
    // inserted before this call. The reference returned is valid until `wizard` is reset or
    // assigned again.
    TFRASSCONLV &abre(int conIsn, int pagina)
    {
        wizard = std::make_unique<TFRASSCONLV>();
        wizard->IsnContrato = conIsn;
        wizard->AtivaPagina(pagina);
        wizard->IniciaAssistente(1);
        wizard->CarregaPagina();
        return *wizard;
    }

    // A rent contract (status 0: open for changes) without parties.
    void contrato(int conIsn, int status = 0)
    {
        // The code is the number padded to six digits, so contract 10 is named "000010". Guarantee
        // kind 1 is the one that goes with item 0 of the guarantee group, the guarantors.
        rows().contract(conIsn).name(QStringLiteral("%1").arg(conIsn, 6, 10, QLatin1Char('0'))).status(status).proposalDate(QDate(2026, 1, 5))
            .set(QStringLiteral("TCN_ISN"), 3).set(QStringLiteral("FIN_ISN"), 2).set(QStringLiteral("CON_TIP_FIA"), 1);
    }

    // The people search the wizard opens next: the persons named are sent one by one, then
    // the picker ends with OK (or is cancelled). `bloqueio` receives its blocked-document
    // switch.
    static void enviaPessoas(const QStringList &nomes, bool ok = true, std::optional<bool> *bloqueio = nullptr)
    {
        // Must be called before the click that opens the search: the click does not return until
        // the dialog closes, and the timer fires in the dialog's event loop. The names are
        // captured by value because this function has returned by then; `bloqueio` is a bare
        // pointer, so its target must still exist when the dialog opens.
        QTimer::singleShot(0, [nomes, ok, bloqueio] {
            auto *picker = qobject_cast<TFR_LOCPES *>(QApplication::activeModalWidget());
            if (!picker) {
                ADD_FAILURE() << "the people search is not open";
                return;
            }
            if (bloqueio)
                *bloqueio = picker->VerificaBloqueio;
            // An empty name followed by a refresh lists the people without a name filter, so the
            // names wanted can be looked up in the tree.
            picker->ED_NOM->setText(QString());
            picker->BT_ATU->click();
            for (const QString &nome : nomes) {
                QTreeWidgetItem *achado = nullptr;
                // The first row whose text begins with the name wins, so the names in a test
                // should not be prefixes of one another.
                for (int i = 0; i < picker->trvPessoas->topLevelItemCount() && !achado; ++i)
                    if (picker->trvPessoas->topLevelItem(i)->text(0).startsWith(nome))
                        achado = picker->trvPessoas->topLevelItem(i);
                if (!achado) {
                    ADD_FAILURE() << "no person " << nome.toStdString();
                    // Goes on to the next name instead of returning, so that the dialog is still
                    // closed below and the test's click can return.
                    continue;
                }
                picker->trvPessoas->setCurrentItem(achado);
                picker->BT_ENV->click();
            }
            // Ends the modal loop. With mrCancel the persons were still sent one by one before,
            // which is how a refusal on sending is tested.
            picker->SetModalResult(ok ? mrOk : mrCancel);
        });
    }

    // Reads one column from top to bottom, so a comparison checks the order of the rows as well as
    // their content.
    static QStringList textos(QTreeWidget *lista, int coluna)
    {
        QStringList r;
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            r << lista->topLevelItem(i)->text(coluna);
        return r;
    }

    // Looks in the first two columns because the tenant list has the titular mark in column 0 and
    // the name in column 1, while the other lists begin with the name. A missing item is recorded
    // as a failure and gives null.
    static QTreeWidgetItem *item(QTreeWidget *lista, const QString &texto)
    {
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            if (lista->topLevelItem(i)->text(0) == texto || lista->topLevelItem(i)->text(1) == texto)
                return lista->topLevelItem(i);
        ADD_FAILURE() << "no item " << texto.toStdString();
        return nullptr;
    }

    // Clears the old selection first, so that only the named items end up selected. A name not
    // found has already been reported by item() and is skipped.
    static void seleciona(QTreeWidget *lista, const QStringList &textosItens)
    {
        lista->clearSelection();
        for (const QString &t : textosItens)
            if (QTreeWidgetItem *i = item(lista, t))
                i->setSelected(true);
    }

    // Owned by the fixture so that TearDown destroys it even when an ASSERT leaves the test early.
    std::unique_ptr<TFRASSCONLV> wizard;
};

// ---------------------------------------------------------------------------------------
// Page 1: tenants.

TEST_F(WizardPartiesDbTest, TheFirstTenantIsTitularAListedPersonIsSkippedAndTheTitularMoves)
{
    contrato(10);
    TFRASSCONLV &w = abre(10, 1);
    EXPECT_FALSE(w.spbCadastroInq->isEnabled());
    EXPECT_FALSE(w.spbTitular->isEnabled());

    // step | sent | names listed | titular column
    const struct
    {
        const char *oque;
        QStringList enviados;
        QStringList nomes;
        QStringList titular;
    } casos[] = {
        {"two into an empty list", {"ANA", "BRUNO"}, {"ANA", "BRUNO"}, {"Sim", "Não"}},
        {"one listed, one new", {"ANA", "CAIO"}, {"ANA", "BRUNO", "CAIO"}, {"Sim", "Não", "Não"}},
    };
    // The cases share one window and build on each other: the second sends ANA again next to CAIO,
    // and the list grows from two to three, not to four.
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.oque);
        std::optional<bool> bloqueio;
        enviaPessoas(caso.enviados, true, &bloqueio);
        w.btPesqCliente->click();
        EXPECT_EQ(bloqueio, std::optional<bool>(true));
        EXPECT_EQ(textos(w.lsvClientes, 1), caso.nomes);
        EXPECT_EQ(textos(w.lsvClientes, 0), caso.titular);
    }
    // Shown punctuated, as the people search and the list read back show them.
    EXPECT_EQ(textos(w.lsvClientes, 2), (QStringList{"123.456.789-09", "987.654.321-00", "111.444.777-35"}));
    // The record behind the row, not only its text. IsnVinculo is 0 because this tenant was just
    // picked and has no stored link to the contract yet.
    auto *caio = dynamic_cast<TRegPesEx *>(fgObjetoItem(w.lsvClientes->topLevelItem(2)));
    ASSERT_NE(caio, nullptr);
    EXPECT_EQ(caio->IsnVinculo, 0);
    EXPECT_EQ(caio->IsnPessoa, 11);
    EXPECT_EQ(caio->Titular, 0);
    EXPECT_TRUE(w.spbCadastroInq->isEnabled());
    EXPECT_TRUE(w.spbTitular->isEnabled());
    EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();

    // Cancelled: nothing changes.
    enviaPessoas({"CAIO"}, false);
    w.btPesqCliente->click();
    EXPECT_EQ(w.lsvClientes->topLevelItemCount(), 3);

    // The titular removed: none until another is marked.
    seleciona(w.lsvClientes, {"ANA"});
    EXPECT_TRUE(w.btExcCliente->isEnabled());
    w.btExcCliente->click();
    EXPECT_EQ(textos(w.lsvClientes, 0), (QStringList{"Não", "Não"}));
    seleciona(w.lsvClientes, {"CAIO"});
    w.spbTitular->click();
    EXPECT_EQ(textos(w.lsvClientes, 0), (QStringList{"Não", "Sim"}));
    // Another marked: the first is cleared.
    seleciona(w.lsvClientes, {"BRUNO"});
    // The double click is the second way to mark the titular. The signal is emitted directly, and
    // the result must match what the button does: BRUNO gets "Sim" and CAIO loses it.
    emit w.lsvClientes->itemDoubleClicked(item(w.lsvClientes, QStringLiteral("BRUNO")), 0);
    EXPECT_EQ(textos(w.lsvClientes, 0), (QStringList{"Sim", "Não"}));
    // With no selection the contract is left without a titular.
    w.lsvClientes->clearSelection();
    w.spbTitular->click();
    EXPECT_EQ(textos(w.lsvClientes, 0), (QStringList{"Não", "Não"}));

    // The last tenant removed: the analysis and titular buttons go off.
    for (const char *nome : {"BRUNO", "CAIO"}) {
        seleciona(w.lsvClientes, {QString::fromUtf8(nome)});
        w.btExcCliente->click();
    }
    EXPECT_FALSE(w.spbCadastroInq->isEnabled());
    EXPECT_FALSE(w.spbTitular->isEnabled());
    // The analysis without a selection.
    w.spbCadastroInqClick();
    // The handler was called directly because the button went off with the last tenant, and
    // click() on a disabled button does nothing.
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Selecione um ítem da lista !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
}

// The same blocked person is sent through both searches. The tenant search opens with the blocked
// check on and refuses her; the referrer search opens with it off and accepts her.
TEST_F(WizardPartiesDbTest, ABlockedDocumentIsRefusedAsTenantButNotAsReferrer)
{
    rows().person(12).name(QStringLiteral("DUDA")).cpf(QStringLiteral("28374651946"));
    // The block is matched by document number, not by person: this row holds the same digits as
    // DUDA's CPF.
    rows().row("TAB_CNP").set("CNP_ISN", 1).set("CNP_NUM_CPF_CNPJ", "28374651946");
    contrato(10);
    TFRASSCONLV &w = abre(10, 1);
    // Told the document is blocked, the clerk leaves the search with Cancel: OK would send
    // the selected person again and be refused again.
    enviaPessoas({"DUDA"}, false);
    w.btPesqCliente->click();
    EXPECT_EQ(w.lsvClientes->topLevelItemCount(), 0);
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("CPF/CNPJ Bloqueado !!"));

    // The referrer: the last person sent, the blocked check off; cleared by its button.
    std::optional<bool> bloqueio;
    enviaPessoas({"ANA", "DUDA"}, true, &bloqueio);
    w.spbLocalizarIndicador->click();
    EXPECT_EQ(bloqueio, std::optional<bool>(false));
    EXPECT_EQ(w.edIndicador->text(), QStringLiteral("DUDA"));
    // The field shows only the name; the person's number is kept in the "Tag" property, where 0
    // stands for no referrer. ANA was sent first, and 12 shows that DUDA replaced her.
    EXPECT_EQ(w.edIndicador->property("Tag").toInt(), 12);
    w.spbApagarIndicador->click();
    EXPECT_TRUE(w.edIndicador->text().isEmpty());
    EXPECT_EQ(w.edIndicador->property("Tag").toInt(), 0);
}

// ---------------------------------------------------------------------------------------
// Page 1: receipt messages.

TEST_F(WizardPartiesDbTest, ReceiptMessagesNeverExceedThreeEvenWhenChosenTogether)
{
    contrato(10);
    // Two of the four messages are already on the contract, which leaves room for one more under
    // the limit of three.
    execAll({"INSERT INTO TAB_MSG (MSG_ISN, MSG_DES) VALUES (1, 'UM'), (2, 'DOIS'), (3, 'TRES'), (4, 'QUATRO')",
             "INSERT INTO TAB_MSC (MSC_ISN, CON_ISN, MSG_ISN, MSC_NUM_SEQ) VALUES (1, 10, 1, 1), (2, 10, 2, 2)"});
    TFRASSCONLV &w = abre(10, 1);
    ASSERT_EQ(w.LsvMsgCon->topLevelItemCount(), 2);
    std::deque<std::optional<QString>> respostas;
    int perguntas = 0;
    // Stands in for the text prompt: it counts the calls and hands out the queued answers in
    // order, where nullopt is a cancelled prompt. A case must queue at least as many answers as it
    // causes prompts, since front() needs a non-empty queue.
    w.PerguntaTexto = [&](const QString &, const QString &) -> std::optional<QString> {
        ++perguntas;
        const std::optional<QString> r = respostas.front();
        respostas.pop_front();
        return r;
    };
    std::vector<TclMensagem> escolhidas;
    // The chooser captures the vector by reference, so each case changes what is picked by
    // assigning to it, without registering again.
    fgRegistraEscolhaMensagens([&escolhidas](QWidget *) { return escolhidas; });

    // what | chosen | answers | items after | prompts | last message (or none)
    const struct
    {
        const char *oque;
        std::vector<TclMensagem> escolhidas;
        std::deque<std::optional<QString>> respostas;
        QStringList depois;
        int perguntas;
        const char *mensagem;
    } casos[] = {
        {"a listed one is skipped, a cancelled prompt skips its message",
         {{1, "UM", 0}, {3, "TRES", 0}}, {std::nullopt}, {"UM", "DOIS"}, 1, nullptr},
        {"a sequence 12 is refused", {{3, "TRES", 0}}, {QStringLiteral("12")}, {"UM", "DOIS"}, 1,
         "É necessário informar um número de 1 a 3 !!"},
        {"two chosen with two listed: the third is taken, the fourth refused",
         {{3, "TRES", 0}, {4, "QUATRO", 0}}, {QStringLiteral("1")}, {"TRES", "UM", "DOIS"}, 1,
         "Para um contrato só pode haver no mínimo três mensagens cadastradas !!"},
        {"three listed: the picker does not open", {{4, "QUATRO", 0}}, {}, {"TRES", "UM", "DOIS"}, 0,
         "Para um contrato só pode haver no mínimo três mensagens cadastradas !!"},
    };
    // The cases run on one window, so each starts from the list the one before left. The third
    // puts TRES in at sequence 1, ahead of UM, which fills the list; QUATRO is then refused before
    // its prompt, hence one prompt for two messages. The fourth finds three listed and asks
    // nothing.
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.oque);
        recorder->clear();
        escolhidas = caso.escolhidas;
        // A copy, because the prompt stub removes the answers as it gives them and the table is
        // const.
        respostas = caso.respostas;
        perguntas = 0;
        w.btIncluiMensagem->click();
        EXPECT_EQ(textos(w.LsvMsgCon, 0), caso.depois);
        EXPECT_EQ(perguntas, caso.perguntas);
        if (caso.mensagem) {
            ASSERT_EQ(recorder->messages.size(), 1u);
            EXPECT_EQ(recorder->last().text, QString::fromUtf8(caso.mensagem));
            EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
            EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
        } else {
            EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
        }
    }
    // TRES took the sequence typed for it and UM kept its own, so 1 appears twice: inserting does
    // not renumber the others. The numbers are shown with two digits.
    EXPECT_EQ(textos(w.LsvMsgCon, 1), (QStringList{"01", "01", "02"}));

    // Removal: none selected, then the selected one.
    recorder->clear();
    w.btExcMensagemClick();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Selecione uma Mensagem p/exclusão !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !! !"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Information);
    w.LsvMsgCon->topLevelItem(0)->setSelected(true);
    EXPECT_TRUE(w.btExcMensagem->isEnabled());
    w.btExcMensagem->click();
    EXPECT_EQ(textos(w.LsvMsgCon, 0), (QStringList{"UM", "DOIS"}));
    // The window keeps the messages in this vector beside the list, and a removal has to take the
    // entry out of both. With TRES gone, UM is first again.
    ASSERT_EQ(w.Mensagens.size(), 2u);
    EXPECT_EQ(w.Mensagens[0].IsnMensagem, 1);
}

// ---------------------------------------------------------------------------------------
// Page 5: guarantors, guarantee kind and deposit.

TEST_F(WizardPartiesDbTest, AGuarantorOfAnotherContractIsAddedOnlyWhenConfirmed)
{
    contrato(10);
    contrato(20);
    // BRUNO (8) and CAIO (11) are guarantors of contract 20, so adding either to contract 10
    // raises the question; ANA guarantees nothing and is added without one.
    execAll({"INSERT INTO TAB_FIA (FIA_ISN, PES_ISN, CON_ISN) VALUES (1, 8, 20), (2, 11, 20)"});
    TFRASSCONLV &w = abre(10, 5);
    // The answers are used in the order of the questions: No for BRUNO, Yes for CAIO. That leaves
    // ANA and CAIO in the list and exactly two messages.
    recorder->answers = {ui::Answer::No, ui::Answer::Yes};
    std::optional<bool> bloqueio;
    enviaPessoas({"ANA", "BRUNO", "CAIO"}, true, &bloqueio);
    w.btPesqFiadores->click();
    EXPECT_EQ(bloqueio, std::optional<bool>(true));
    EXPECT_EQ(textos(w.lsvFiadores, 0), (QStringList{"ANA", "CAIO"}));
    EXPECT_EQ(textos(w.lsvFiadores, 1), (QStringList{"123.456.789-09", "111.444.777-35"}));
    ASSERT_EQ(recorder->messages.size(), 2u);
    // Compared with the function that builds the question and then with the full wording, so a
    // change to the text in that function is noticed too.
    EXPECT_EQ(recorder->messages[0].text, fgPerguntaFiadorOutroContrato(QStringLiteral("BRUNO")));
    EXPECT_EQ(recorder->messages[0].text,
              QStringLiteral("BRUNO já é fiador em outro contrato. Confirma inclusão \ndeste fiador?"));
    EXPECT_EQ(recorder->messages[0].caption, QStringLiteral("Atenção"));
    EXPECT_TRUE(recorder->messages[0].question);

    // Listed already: nothing asked, nothing added.
    recorder->clear();
    // CAIO still guarantees contract 20, yet no question comes up: whether he is already listed is
    // checked first.
    enviaPessoas({"CAIO"});
    w.btPesqFiadores->click();
    EXPECT_EQ(w.lsvFiadores->topLevelItemCount(), 2);
    EXPECT_TRUE(recorder->empty());

    // Removal by selection; the remove button follows the selection on an open contract.
    seleciona(w.lsvFiadores, {"ANA"});
    EXPECT_TRUE(w.btExcFiador->isEnabled());
    w.btExcFiador->click();
    EXPECT_EQ(textos(w.lsvFiadores, 0), QStringList{"CAIO"});
    w.lsvFiadores->clearSelection();
    EXPECT_FALSE(w.btExcFiador->isEnabled());

    // Stored with the page.
    ASSERT_TRUE(w.GravaPagina());
    // Only CAIO is left to store, since BRUNO was declined and ANA removed.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT PES_ISN FROM TAB_FIA WHERE CON_ISN = 10")), QStringLiteral("11"));
}

TEST_F(WizardPartiesDbTest, TheGuaranteeKindEmptiesColumnsOnlyOnALiveContractAndAlwaysClearsTheDeposit)
{
    // item | stored kind | guarantors | letter data | deposit | columns set to null | deposit controls kept
    const struct
    {
        // The stored kind is not simply the item plus one: items 0, 1 and 2 give 1, 2 and 3, but
        // item 3 gives 0 and item 4 gives 4.
        int item, tipo;
        bool fiadores, dados, caucao;
        QStringList nulos;
        bool mantem;
    } casos[] = {
        {0, 1, true, false, false, {"CON_DAT_VEN_FIA", "CON_DAT_EMI_FIA", "CON_TIP_CAU", "CON_DES_CAU", "CON_VAL_CAU"}, false},
        {1, 2, false, true, false, {"CON_TIP_CAU", "CON_DES_CAU", "CON_VAL_CAU"}, false},
        {2, 3, false, true, false, {"CON_TIP_CAU", "CON_DES_CAU", "CON_VAL_CAU"}, false},
        {3, 0, false, false, false, {"CON_DAT_VEN_FIA", "CON_DAT_EMI_FIA", "CON_TIP_CAU", "CON_DES_CAU", "CON_VAL_CAU"}, false},
        {4, 4, false, false, true, {"CON_DAT_VEN_FIA", "CON_DAT_EMI_FIA"}, true},
    };
    const QStringList colunas{"CON_DAT_VEN_FIA", "CON_DAT_EMI_FIA", "CON_TIP_CAU", "CON_DES_CAU", "CON_VAL_CAU"};
    // Status 0 gives a live contract, number 10, and status 2 one that is only browsed, number 12.
    // The controls must react alike in both, but only the live one may have its columns changed.
    for (const int status : {0, 2}) {
        const bool vivo = status == 0;
        SCOPED_TRACE(vivo ? "live" : "browsed");
        contrato(10 + status, status);
        TFRASSCONLV &w = abre(10 + status, 5);
        ASSERT_EQ(w.DM->ContratoVivo(), vivo);
        DataSet &c = w.DM->qryContratosLV;
        for (const auto &caso : casos) {
            SCOPED_TRACE(caso.item);
            // Every guarantee column filled, the deposit controls too, another kind shown.
            if (vivo) {
                // The dataset stays in edit state after the first case, so edit() is called only
                // when it is browsing.
                if (c.state() == DataSet::State::Browse)
                    c.edit();
                c.setValue(QStringLiteral("CON_DAT_VEN_FIA"), QDate(2027, 1, 1).startOfDay());
                c.setValue(QStringLiteral("CON_DAT_EMI_FIA"), QDate(2026, 1, 1).startOfDay());
                c.setValue(QStringLiteral("CON_TIP_CAU"), 1);
                c.setValue(QStringLiteral("CON_DES_CAU"), QStringLiteral("DEPOSITO"));
                c.setValue(QStringLiteral("CON_VAL_CAU"), QVariant::fromValue(Currency::fromUnits(3000)));
            }
            w.rdgTipoCaucao->setItemIndex(0);
            w.memDescCaucao->setPlainText(QStringLiteral("DEPOSITO"));
            w.medValorCaucao->setText(QStringLiteral("3.000,00"));
            // Taken before the kind changes: on the browsed contract this column must come out
            // exactly as it went in.
            const QVariant antes = c.value(QStringLiteral("CON_VAL_CAU"));
            w.dbrgrTipoFianca->setItemIndex(caso.item);
            // The handler is called explicitly, so the case does not depend on setItemIndex
            // running it.
            w.dbrgrTipoFiancaClick();
            QWidget *pagina = w.NB_ASS->widget(5);
            // isEnabledTo looks only at the widgets below the page. Plain isEnabled would also
            // answer false when the page or something above it is disabled, which would hide the
            // group's own state.
            EXPECT_EQ(w.grbFiadores->isEnabledTo(pagina), caso.fiadores);
            EXPECT_EQ(w.grbDadosFianca->isEnabledTo(pagina), caso.dados);
            EXPECT_EQ(w.grbCaucao->isEnabledTo(pagina), caso.caucao);
            EXPECT_EQ(w.grbFiadores->palette().color(QPalette::WindowText),
                      caso.fiadores ? QColor(Qt::black) : QColor(Qt::gray));
            if (vivo) {
                EXPECT_EQ(c.value(QStringLiteral("CON_TIP_FIA")).toInt(), caso.tipo);
                // Checked in both directions: a column in the case's list must be null and the
                // others must still hold their value. Item 1, for example, empties the three
                // deposit columns and keeps both dates.
                for (const QString &coluna : colunas)
                    EXPECT_EQ(c.value(coluna).isNull(), caso.nulos.contains(coluna)) << coluna.toStdString();
            } else {
                EXPECT_EQ(c.value(QStringLiteral("CON_VAL_CAU")), antes);
            }
            // These checks run for both contracts, as the deposit controls are emptied on screen
            // even when nothing is written. A radio index below zero means no choice is marked.
            EXPECT_EQ(w.medValorCaucao->text().isEmpty(), !caso.mantem);
            EXPECT_EQ(w.memDescCaucao->toPlainText().isEmpty(), !caso.mantem);
            EXPECT_EQ(w.rdgTipoCaucao->itemIndex() < 0, !caso.mantem);
        }
        // Frees the window before abre builds the next one; an assignment alone would construct
        // the new window while the old one still existed.
        wizard.reset();
    }
}

TEST_F(WizardPartiesDbTest, TheDepositValueTakesDigitsAndCommaAndIsShownWithTwoDecimals)
{
    const struct { const char *digitado, *mostrado; } casos[] = {
        {"1234,5", "1.234,50"}, {"1.234,5", "1.234,50"}, {"R$ 10", "10,00"}, {"0,5", "0,50"}, {"1500000", "1.500.000,00"},
    };
    // Thousands points and other characters are dropped before formatting: "1.234,5" is read as
    // 1234,5 and shown as "1.234,50", and "R$ 10" becomes "10,00".
    for (const auto &caso : casos)
        EXPECT_EQ(fgFormataValorCaucao(QString::fromUtf8(caso.digitado)), QString::fromUtf8(caso.mostrado)) << caso.digitado;

    contrato(10);
    TFRASSCONLV &w = abre(10, 5);
    // Item 4 is the deposit kind, the one that leaves the deposit group enabled, so the field can
    // take keys.
    w.dbrgrTipoFianca->setItemIndex(4);
    w.medValorCaucao->clear();
    QTest::keyClicks(w.medValorCaucao, QStringLiteral("12a3x4,5"));
    EXPECT_EQ(w.medValorCaucao->text(), QStringLiteral("1234,5"));
    // The window is not shown, so leaving the field is simulated by sending it the event. Until
    // then the text stays as typed; the points and the second decimal appear only on focus out.
    QFocusEvent saida(QEvent::FocusOut);
    QApplication::sendEvent(w.medValorCaucao, &saida);
    EXPECT_EQ(w.medValorCaucao->text(), QStringLiteral("1.234,50"));
    // Left empty: stays empty.
    w.medValorCaucao->clear();
    QApplication::sendEvent(w.medValorCaucao, &saida);
    EXPECT_TRUE(w.medValorCaucao->text().isEmpty());
}

// ---------------------------------------------------------------------------------------
// Page 6: charges.

TEST_F(WizardPartiesDbTest, SelectedChargesMoveBetweenTheListsSortedWithTheirFlags)
{
    contrato(10);
    execAll({"INSERT INTO TAB_TPL (TPL_ISN, TPL_DES, TPL_TIP, TPL_TIP_PODE_LANC) VALUES (30, 'LUZ', 1, 1), "
             "(31, 'AGUA', 1, 1), (32, 'IPTU', 1, 1), (33, 'CONDOMINIO', 1, 1)"});
    TFRASSCONLV &w = abre(10, 6);
    // The rows come sorted by description, not in the order of their numbers, where LUZ (30) would
    // be first.
    EXPECT_EQ(textos(w.lsvEncargos, 0), (QStringList{"AGUA", "CONDOMINIO", "IPTU", "LUZ"}));
    // The flag is set on the record behind the row, to show later that moving a charge takes the
    // record along and does not build a fresh one.
    for (int i = 0; i < w.lsvEncargos->topLevelItemCount(); ++i)
        if (w.lsvEncargos->topLevelItem(i)->text(0) == QStringLiteral("IPTU"))
            dynamic_cast<TRegEnc *>(fgObjetoItem(w.lsvEncargos->topLevelItem(i)))->Antecipado = true;

    // Nothing selected: each button says so.
    const struct { QPushButton *botao; const char *texto; } semSelecao[] = {
        {w.sbtEncargoProprietario, "Selecione um item da lista de encargos !!"},
        {w.sbtEncargoCliente, "Selecionado um item da lista de encargos !!"},
        {w.btExcEncargo, "Selecione um item da lista de lançamentos !!"},
    };
    for (const auto &caso : semSelecao) {
        recorder->clear();
        // Enabled by hand, because click() on a disabled button would never reach the handler and
        // its message.
        caso.botao->setEnabled(true);
        caso.botao->click();
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_EQ(recorder->last().text, QString::fromUtf8(caso.texto));
        EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
        EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    }

    seleciona(w.lsvEncargos, {"LUZ", "IPTU", "AGUA"});
    w.sbtEncargoProprietario->click();
    EXPECT_EQ(textos(w.lsvEncargos, 0), QStringList{"CONDOMINIO"});
    EXPECT_EQ(textos(w.lsvRespEncargos, 0), (QStringList{"AGUA", "IPTU", "LUZ"}));
    EXPECT_EQ(textos(w.lsvRespEncargos, 1), (QStringList{"Proprietário", "Proprietário", "Proprietário"}));
    EXPECT_EQ(textos(w.lsvRespEncargos, 2), (QStringList{"Não", "Não", "Não"}));
    // Columns 2 and 3 show the Criticado and Antecipado flags. IPTU's "Sim" is the flag set on its
    // record before the move.
    EXPECT_EQ(textos(w.lsvRespEncargos, 3), (QStringList{"Não", "Sim", "Não"}));

    seleciona(w.lsvEncargos, {"CONDOMINIO"});
    w.sbtEncargoCliente->click();
    EXPECT_EQ(textos(w.lsvRespEncargos, 0), (QStringList{"AGUA", "CONDOMINIO", "IPTU", "LUZ"}));
    EXPECT_EQ(item(w.lsvRespEncargos, QStringLiteral("CONDOMINIO"))->text(1), QStringLiteral("Cliente"));

    // The flags of the selected ones toggle.
    seleciona(w.lsvRespEncargos, {"AGUA", "IPTU"});
    // Each button inverts the flag per item instead of setting one value for all: Antecipado goes
    // on for AGUA and off for IPTU, which had it already.
    w.bbtCritica->click();
    w.bbtAntecipado->click();
    EXPECT_EQ(textos(w.lsvRespEncargos, 2), (QStringList{"Sim", "Não", "Sim", "Não"}));
    EXPECT_EQ(textos(w.lsvRespEncargos, 3), (QStringList{"Sim", "Não", "Não", "Não"}));

    // Given back with their record and flags; stored with the page.
    seleciona(w.lsvRespEncargos, {"IPTU"});
    w.btExcEncargo->click();
    EXPECT_EQ(textos(w.lsvEncargos, 0), QStringList{"IPTU"});
    auto *iptu = dynamic_cast<TRegEnc *>(fgObjetoItem(w.lsvEncargos->topLevelItem(0)));
    ASSERT_NE(iptu, nullptr);
    EXPECT_TRUE(iptu->Criticado);
    EXPECT_EQ(iptu->IsnTipoLancamento, 32);
    ASSERT_TRUE(w.GravaPagina());
    // Responsible 1 is the owner and 2 the client. LUZ (30) has no flags, AGUA (31) has both,
    // CONDOMINIO (33) went to the client, and IPTU (32) is missing because it was given back
    // before the save.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT TPL_ISN, RPE_TIP_RES, RPE_TIP_CRI, RPE_TIP_ANT FROM TAB_RPE ORDER BY TPL_ISN")),
              QStringLiteral("30,1,0,0;31,1,1,1;33,2,0,0"));
}

// ---------------------------------------------------------------------------------------
// Page 0 and the window's keys.

TEST_F(WizardPartiesDbTest, TheCodeIsRecalculatedOrTypedFreely)
{
    exec(QStringLiteral("INSERT INTO TAB_PRM (PRM_ISN, PRM_TIP_GER_NUM_AUT, PRM_NUM_ATU_CON, PRM_DES_MAS_ALU) "
                        "VALUES (1, 1, 40, '\\L$$$$$$/@@@@;1;_')"));
    // SetUp emptied the global mask, so it is set here to the same text as in the parameter row.
    gMascaraCodigoCon = QStringLiteral(R"(\L$$$$$$/@@@@;1;_)");
    contrato(10);
    TFRASSCONLV &w = abre(10, 0);
    w.ckbDigLivre->setEnabled(true);
    w.ckbDigLivre->click();
    EXPECT_TRUE(w.ckbDigLivre->isChecked());
    EXPECT_FALSE(w.medCodigo->isReadOnly());
    EXPECT_EQ(gModoCodigo, 1);
    w.spbRecalcCodigo->setEnabled(true);
    w.spbRecalcCodigo->click();
    // The expected code is built from 40, the current number in the parameter row, by the
    // numbering function itself.
    EXPECT_EQ(w.medCodigo->text(), fgMontaCodigoContrato(kContratoLocacao, gMascaraCodigoCon, 40).codigo);
    EXPECT_TRUE(w.medCodigo->isReadOnly());
    EXPECT_FALSE(w.spbRecalcCodigo->isEnabled());
    EXPECT_FALSE(w.ckbDigLivre->isChecked());
    EXPECT_EQ(gModoCodigo, 2);
    // The recalculation took the dataset out of browsing, so the new code is a pending change on
    // the contract.
    EXPECT_NE(w.DM->qryContratosLV.state(), DataSet::State::Browse);

    // A renegotiation keeps its code.
    gTemContratoPai = true;
    w.spbRecalcCodigo->setEnabled(true);
    w.medCodigo->setText(QStringLiteral("X"));
    w.spbRecalcCodigo->click();
    w.ckbDigLivre->click();
    // The mode is still 2 from the recalculation above; 1 would mean that free typing had been
    // taken up.
    EXPECT_EQ(gModoCodigo, 2);
    // Put back here because this fixture's SetUp and TearDown do not touch this global.
    gTemContratoPai = false;
}

TEST_F(WizardPartiesDbTest, TheDateAndPeriodFieldsTakeOnlyTheirCharacters)
{
    // Backspace arrives as character 8 and must pass both filters, or typed text could not be
    // deleted. The comma separates the two: it is accepted for a period such as 12,5 but not for a
    // date.
    const struct { QChar tecla; bool digitos, digitosVirgula; } casos[] = {
        {QLatin1Char('5'), true, true}, {QLatin1Char(','), false, true}, {QLatin1Char('a'), false, false},
        {QLatin1Char('-'), false, false}, {QChar(8), true, true},
    };
    for (const auto &caso : casos) {
        EXPECT_EQ(fgTeclaAceitaSomenteDigitos(caso.tecla), caso.digitos) << int(caso.tecla.unicode());
        EXPECT_EQ(fgTeclaAceitaDigitosVirgula(caso.tecla), caso.digitosVirgula) << int(caso.tecla.unicode());
    }
    contrato(10);
    TFRASSCONLV &w = abre(10, 0);
    auto *prazo = w.findChild<QLineEdit *>(QStringLiteral("dbedPrazoMultaRescisoria"));
    ASSERT_NE(prazo, nullptr);
    prazo->clear();
    QTest::keyClicks(prazo, QStringLiteral("1a2,5x"));
    EXPECT_EQ(prazo->text(), QStringLiteral("12,5"));
    QTest::keyClick(prazo, Qt::Key_Backspace);
    EXPECT_EQ(prazo->text(), QStringLiteral("12,"));
    auto *proposta = w.findChild<MaskEdit *>(QStringLiteral("dbedDataProposta"));
    ASSERT_NE(proposta, nullptr);
    // The field has a mask, so the test compares with the text before typing instead of with an
    // empty string.
    const QString antes = proposta->text();
    QTest::keyClicks(proposta, QStringLiteral(",a"));
    EXPECT_EQ(proposta->text(), antes);
}

TEST_F(WizardPartiesDbTest, EnterMovesToTheNextControlAndF1DoesNothing)
{
    contrato(10);
    TFRASSCONLV &w = abre(10, 0);
    // This test needs the window shown, since it checks that focus moves and that the window stays
    // visible after F1.
    w.show();
    auto *observacao = w.findChild<QLineEdit *>(QStringLiteral("dbedObservacao"));
    ASSERT_NE(observacao, nullptr);
    observacao->setFocus();
    QTest::keyClick(observacao, Qt::Key_Return);
    EXPECT_NE(w.focusWidget(), observacao);
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(recorder->empty());
}

// ---------------------------------------------------------------------------------------
// End to end.

TEST_F(WizardPartiesDbTest, ANewRentContractFilledOnItsPartyPagesIsStoredAndOpensAgainFromItsNode)
{
    exec(QStringLiteral("INSERT INTO TAB_PRM (PRM_ISN, PRM_TIP_GER_NUM_AUT, PRM_NUM_ATU_CON, PRM_DES_MAS_ALU) "
                        "VALUES (1, 1, 12, '\\L$$$$$$/@@@@;1;_')"));
    execAll({"INSERT INTO TAB_MSG (MSG_ISN, MSG_DES) VALUES (1, 'PAGUE EM DIA')",
             "INSERT INTO TAB_TPL (TPL_ISN, TPL_DES, TPL_TIP, TPL_TIP_PODE_LANC) VALUES (30, 'LUZ', 1, 1), (31, 'AGUA', 1, 1)"});
    rows().person(12).name(QStringLiteral("FIADOR")).cpf(QStringLiteral("52998224725"));
    // Has to follow the insert above, because it loads the numbering from the parameter row. The
    // mask and the automatic switch are then set explicitly, so the new contract gets its code
    // without typing.
    fgCarregaNumeracaoContratos();
    gMascaraCodigoCon = QStringLiteral(R"(\L$$$$$$/@@@@;1;_)");
    gGeraNumeroAutomatico = true;

    // Page 0.
    wizard = std::make_unique<TFRASSCONLV>();
    TFRASSCONLV &w = *wizard;
    w.IniciaAssistente(0);
    w.AtivaPagina(0);
    w.IsnContrato = 0;
    // Called by hand since the window is never shown. IsnContrato is 0 at this point, which marks
    // the contract as new.
    w.FormActivate();
    // Kept now, because the generated code is compared with the stored row after the window is
    // gone.
    const QString codigo = w.medCodigo->text();
    w.BT_PROClick();
    ASSERT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    // The Next button stored page 0: the contract number went from 0 to 1, and the wizard moved on
    // to the tenants.
    ASSERT_EQ(w.IsnContrato, 1);
    ASSERT_EQ(w.NB_ASS->currentIndex(), 1);

    // Page 1: two tenants, a referrer, a message.
    w.CarregaPagina();
    enviaPessoas({"ANA", "BRUNO"});
    w.btPesqCliente->click();
    enviaPessoas({"CAIO"});
    w.spbLocalizarIndicador->click();
    fgRegistraEscolhaMensagens([](QWidget *) { return std::vector<TclMensagem>{{1, QStringLiteral("PAGUE EM DIA"), 0}}; });
    w.PerguntaTexto = [](const QString &, const QString &) -> std::optional<QString> { return QStringLiteral("1"); };
    w.btIncluiMensagem->click();
    // The CRM process asks whether to name those responsible for its appointments: no.
    recorder->answers = std::deque<ui::Answer>(8, ui::Answer::No);
    ASSERT_TRUE(w.GravaPagina()) << (recorder->empty() ? std::string() : recorder->last().text.toStdString());

    // Drops the answers not used, so that they cannot silently answer a question on a later page.
    recorder->answers.clear();

    // Page 5: a guarantor.
    w.AtivaPagina(5);
    w.CarregaPagina();
    w.dbrgrTipoFianca->setItemIndex(0);
    enviaPessoas({"FIADOR"});
    w.btPesqFiadores->click();
    ASSERT_TRUE(w.GravaPagina()) << (recorder->empty() ? std::string() : recorder->last().text.toStdString());

    // Page 6: the charges.
    w.AtivaPagina(6);
    w.CarregaPagina();
    seleciona(w.lsvEncargos, {"AGUA"});
    w.sbtEncargoCliente->click();
    seleciona(w.lsvEncargos, {"LUZ"});
    w.sbtEncargoProprietario->click();
    ASSERT_TRUE(w.GravaPagina()) << (recorder->empty() ? std::string() : recorder->last().text.toStdString());
    w.BT_CANClick();
    // The window goes before the tables are read, so the checks rest only on what each GravaPagina
    // stored.
    wizard.reset();

    // Read back.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT CON_NOM, TCN_ISN, CON_TIP_FIA, PES_ISN_IND FROM TAB_CON WHERE CON_ISN = 1")),
              codigo + QStringLiteral(",3,1,11"));
    // ANA was sent first and is stored as titular with 1; BRUNO has 0.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT PES_ISN, CLC_TIP_TIT FROM TAB_CLC WHERE CON_ISN = 1 ORDER BY PES_ISN")),
              QStringLiteral("7,1;8,0"));
    EXPECT_EQ(rowsText(QStringLiteral("SELECT MSG_ISN, MSC_NUM_SEQ FROM TAB_MSC WHERE CON_ISN = 1")), QStringLiteral("1,1"));
    EXPECT_EQ(rowsText(QStringLiteral("SELECT PES_ISN FROM TAB_FIA WHERE CON_ISN = 1")), QStringLiteral("12"));
    EXPECT_EQ(rowsText(QStringLiteral("SELECT TPL_ISN, RPE_TIP_RES FROM TAB_RPE WHERE CON_ISN = 1 ORDER BY TPL_ISN")),
              QStringLiteral("30,1;31,2"));

    // Opened again from the contract's node at the guarantee page.
    fgRegistraModuloContratos();
    // The starting values differ from the expected ones, so the checks fail if the window never
    // opens and the timer returns early.
    struct Visto { int pagina = -1; QStringList fiadores; bool fechou = false; } visto;
    // Queued before AbreCadastro, which opens the wizard modally and returns only after this
    // callback has cancelled it.
    QTimer::singleShot(0, [&visto] {
        auto *aberto = qobject_cast<TFRASSCONLV *>(QApplication::activeModalWidget());
        if (!aberto)
            return;
        visto.pagina = aberto->NB_ASS->currentIndex();
        visto.fiadores = textos(aberto->lsvFiadores, 0);
        aberto->BT_CANClick();
        visto.fechou = !aberto->isVisible();
    });
    // This local hides the fixture's contrato() helper for the rest of the test.
    clContrato contrato;
    contrato.Isn = 1;
    contrato.AbreCadastro(5);
    EXPECT_EQ(visto.pagina, 5);
    EXPECT_EQ(visto.fiadores, QStringList{"FIADOR"});
    EXPECT_TRUE(visto.fechou);
}

// A company as the tenant of a new contract, chosen through the people search: the tenant
// list shows its CNPJ as the search does, and the billing-address choice of the financial
// page names its third item "Representante" as soon as the titular is saved.
TEST_F(WizardPartiesDbTest, ACompanyTenantOfANewContractShowsItsCnpjAndTheRepresentativeAddress)
{
    rows().person(20).name(QStringLiteral("EMPRESA LOCATARIA LTDA")).cnpj(QStringLiteral("11222333000181"));
    wizard = std::make_unique<TFRASSCONLV>();
    TFRASSCONLV &w = *wizard;
    w.IniciaAssistente(0);
    w.AtivaPagina(0);
    w.IsnContrato = 0;
    w.FormActivate();
    // Automatic numbering is off here, so the code is typed in before the page is stored.
    w.medCodigo->setText(QStringLiteral("000777"));
    w.BT_PROClick();
    ASSERT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    ASSERT_EQ(w.NB_ASS->currentIndex(), 1);
    w.CarregaPagina();

    QString mostradoNaBusca;
    // Written out instead of using enviaPessoas, because the text shown in the search row has to
    // be read before the dialog closes.
    QTimer::singleShot(0, [&mostradoNaBusca] {
        auto *picker = qobject_cast<TFR_LOCPES *>(QApplication::activeModalWidget());
        if (!picker) {
            ADD_FAILURE() << "the people search is not open";
            return;
        }
        picker->ED_NOM->setText(QStringLiteral("EMPRESA"));
        picker->BT_ATU->click();
        ASSERT_GE(picker->trvPessoas->topLevelItemCount(), 1);
        QTreeWidgetItem *linha = picker->trvPessoas->topLevelItem(0);
        // The column is found by its content, so the test does not depend on where the search
        // places the document.
        for (int c = 0; c < picker->trvPessoas->columnCount(); ++c)
            if (linha->text(c).contains(QStringLiteral("11.222.333")))
                mostradoNaBusca = linha->text(c);
        picker->trvPessoas->setCurrentItem(linha);
        picker->BT_ENV->click();
        picker->SetModalResult(mrOk);
    });
    w.btPesqCliente->click();
    ASSERT_EQ(w.lsvClientes->topLevelItemCount(), 1);
    EXPECT_TRUE(mostradoNaBusca.contains(QStringLiteral("11.222.333/0001-81"))) << mostradoNaBusca.toStdString();
    EXPECT_EQ(w.lsvClientes->topLevelItem(0)->text(2), QStringLiteral("11.222.333/0001-81"));
    recorder->answers = std::deque<ui::Answer>(8, ui::Answer::No);
    ASSERT_TRUE(w.GravaPagina()) << (recorder->empty() ? std::string() : recorder->last().text.toStdString());
    recorder->answers.clear();
    EXPECT_EQ(rowsText(QStringLiteral("SELECT PES_ISN, CLC_TIP_TIT FROM TAB_CLC WHERE CON_ISN = 1")), QStringLiteral("20,1"));

    // The financial page of the same new contract.
    w.AtivaPagina(7);
    w.CarregaPagina();
    // Index 2 is the third item. The page is loaded after the titular was saved, so it can tell
    // that the tenant is a company.
    EXPECT_EQ(w.rdgEndCob->button(2)->text(), QStringLiteral("Representante"));
    // Back on the tenants: the list read from the database shows the same text.
    w.AtivaPagina(1);
    w.CarregaPagina();
    ASSERT_EQ(w.lsvClientes->topLevelItemCount(), 1);
    // This row was read from the stored tenant, while the earlier check saw the one built from the
    // search; both must show the CNPJ with the same punctuation.
    EXPECT_EQ(w.lsvClientes->topLevelItem(0)->text(2), QStringLiteral("11.222.333/0001-81"));
}

} // namespace

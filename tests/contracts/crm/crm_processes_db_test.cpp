// CRM processes as tables: what opening, a phase change, closing and the closing of an
// occurrence write, who answers for a commitment, and that no question is asked while a
// transaction holds the shared database.

#include "support/lookup_db_test.h"

#include "contracts/contracts_registration.h"
#include "contracts/crm/crm_processes.h"
#include "core/neighbours/prompts.h"
#include "core/nodes/node_classes.h"
#include "core/services/session.h"
#include "people/reservations/reservation_pickers.h"
#include "people/search/people_search.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

// Runs `acao` once the modal window `janela` gives is on screen.
void quandoAberta(std::function<QWidget *()> janela, std::function<void()> acao)
{
    // A modal dialog blocks the code that opens it, so this must be called before the opening
    // call; the timer then fires inside the dialog's event loop. Until the window is visible the
    // function re-arms itself every 10 ms. The lambda copies both callables because this function
    // has returned by then.
    QTimer::singleShot(10, [janela, acao] {
        QWidget *w = janela();
        if (w && w->isVisible())
            acao();
        else
            quandoAberta(janela, acao);
    });
}

// Finds a visible top-level window of the given class, or returns null, which quandoAberta takes
// as a reason to try again. Hidden windows of the same class are skipped.
template <class Dialogo>
Dialogo *dialogoAberto()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<Dialogo *>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// A function rather than the pointer itself, so that quandoAberta reads FR_LOCPES afresh on each
// try and sees the window once it has been created.
QWidget *pessoas() { return FR_LOCPES; }

const ui::Answer Sim = ui::Answer::Yes;
const ui::Answer Nao = ui::Answer::No;

// Runs the CRM classes against a database with scripted answers. The helpers seed processes and
// occurrences, then read them back as text joined with "|", so a test can compare whole rows at
// once. The recorder notes for each message whether a transaction was open.
class CrmDbTest : public LookupDbTest
{
protected:
    // The base SetUp comes first because the rows, the SQL and the recorder used below belong to
    // it.
    void SetUp() override
    {
        LookupDbTest::SetUp();
        // The logged-in user is person 1, which is why the expected occurrences mostly show 1 as
        // the responsible.
        gPesIsnUsuario = 1;
        rows().person(1).name("OPERADOR");
        // Person 7 is the one the picker test finds by typing ZELIA.
        rows().person(7).name("ZELIA CORRETORA");
        // USU_TIP_USU_DIR = 1 lets the user open the people search. A later test sets it to 0 to
        // take that right away.
        execAll({"INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP) VALUES (1, 1, 1, 0)"});
        fgRegistraProcessosCrm();
        // Evaluated as messages are recorded, so each one keeps the transaction state of its own
        // moment. Checking after the call would be too late, since the transaction has ended by
        // then.
        recorder->transactionOpen = [this] { return db().inTransaction(); };
    }
    void TearDown() override
    {
        // The factory, the property picker and the user are globals that outlive the fixture. They
        // are reset here so that a later test does not inherit them, and the base is torn down
        // last.
        fgRegistraFabricaCrm({});
        fgRegistraEscolhaImoveis({});
        gPesIsnUsuario = 0;
        LookupDbTest::TearDown();
    }

    // Until the guard goes, the database refuses every new occurrence (a trigger).
    struct Recusa
    {
        // The guard works through the fixture, so it has to be gone before the fixture is torn
        // down.
        CrmDbTest *teste;
        ~Recusa()
        {
            // On PostgreSQL the trigger depends on its function, so the trigger is dropped first.
            // The other backend keeps the body inside the trigger and has one thing to drop.
            if (teste->backend() == Backend::Postgres)
                teste->execAll({"DROP TRIGGER TG_ORM_RECUSA ON TAB_ORM", "DROP FUNCTION FN_ORM_RECUSA()"});
            else
                teste->exec(QStringLiteral("DROP TRIGGER TG_ORM_RECUSA"));
        }
    };
    // Discarding the result would destroy the guard at once and remove the trigger before the test
    // had used it, hence the nodiscard.
    [[nodiscard]] std::unique_ptr<Recusa> recusaOcorrencias()
    {
        // PostgreSQL triggers call a separate function, while the other syntax raises the error
        // inside the trigger body. Both reject the insert with the same text.
        if (backend() == Backend::Postgres)
            execAll({"CREATE FUNCTION FN_ORM_RECUSA() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'gravacao recusada'; "
                     "END $$ LANGUAGE plpgsql",
                     "CREATE TRIGGER TG_ORM_RECUSA BEFORE INSERT ON TAB_ORM FOR EACH ROW EXECUTE FUNCTION FN_ORM_RECUSA()"});
        else
            exec(QStringLiteral("CREATE TRIGGER TG_ORM_RECUSA BEFORE INSERT ON TAB_ORM "
                                "BEGIN SELECT RAISE(ABORT, 'gravacao recusada'); END"));
        // Recusa is an aggregate, so it is built with braces. std::make_unique uses parentheses,
        // which aggregates accept only from C++20 on.
        return std::unique_ptr<Recusa>(new Recusa{this});
    }

    // Every question so far was asked with no transaction open.
    void semTransacaoNasPerguntas()
    {
        // A question inside a transaction would keep the shared database held until the user
        // answers. The check covers what the recorder still holds, so it has to run before a
        // clear() drops the messages.
        for (const RecordedMessage &m : recorder->messages)
            if (m.question) {
                EXPECT_FALSE(m.inTransaction) << qPrintable(m.text);
            }
    }
    QStringList perguntas() const
    {
        // Plain notices and errors are left out, so a test can compare the exact sequence of
        // questions without them.
        QStringList out;
        for (const RecordedMessage &m : recorder->messages)
            if (m.question)
                out << m.text;
        return out;
    }

    // "type|kind|status|responsible|text" of the process's occurrences in their order.
    QStringList ocorrencias(int crm)
    {
        QStringList out;
        Query q;
        // Sorting by key gives the order of writing, since new occurrences take rising keys.
        q.sql(QStringLiteral("SELECT TOC_ISN, ORM_TIP, ORM_STA, PES_ISN_RESP, ORM_DES FROM TAB_ORM WHERE CRM_ISN = :c "
                             "ORDER BY ORM_ISN"));
        q.param(QStringLiteral("c")) = crm;
        q.open();
        for (; !q.eof(); q.next())
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(q.field(QStringLiteral("TOC_ISN")).asInteger())
                       .arg(q.field(QStringLiteral("ORM_TIP")).asInteger())
                       .arg(q.field(QStringLiteral("ORM_STA")).asInteger())
                       .arg(q.field(QStringLiteral("PES_ISN_RESP")).asInteger())
                       .arg(q.field(QStringLiteral("ORM_DES")).asString());
        return out;
    }
    // "kind|status|phase" of a process.
    QString processo(int crm)
    {
        // In SQL, joining with NULL gives NULL, so a process without a phase would read back as
        // nothing. COALESCE turns the missing phase into 0.
        return scalar(QStringLiteral("SELECT CRM_TIP || '|' || CRM_STA || '|' || COALESCE(CRM_TIP_FASE, 0) FROM TAB_CRM "
                                     "WHERE CRM_ISN = %1").arg(crm));
    }
    // Pads the number with zeros to eight digits, so process 5 gives " para o processo Nº
    // 00000005".
    static QString sufixo(int crm) { return QStringLiteral(" para o processo Nº %1").arg(crm, 8, 10, QChar(u'0')); }

    // Seeds an open process of user 1. An empty `fase` and a zero `clp` or `con` leave their
    // columns unset, which is how a test gets a process without phase, visitor or contract.
    void processoRow(int crm, int tipo, std::optional<int> fase, int clp = 0, int con = 0)
    {
        RowBuilder r(QStringLiteral("TAB_CRM"));
        r.set("CRM_ISN", crm).set("CRM_TIP", tipo).set("CRM_STA", 0).set("PES_ISN", 1).set("PES_ISN_RESP", 1);
        if (fase)
            r.set("CRM_TIP_FASE", *fase);
        if (clp)
            r.set("CLP_ISN", clp);
        if (con)
            r.set("CON_ISN", con);
        r.insert();
    }
    // Status 0 is an open occurrence and 1 a closed one. The text "antes" marks the row as seeded.
    void ocorrenciaRow(int orm, int crm, int toc, int tip, int sta = 0)
    {
        rows().row("TAB_ORM").set("ORM_ISN", orm).set("CRM_ISN", crm).set("TOC_ISN", toc).set("ORM_TIP", tip)
            .set("ORM_STA", sta).set("PES_ISN", 1).set("ORM_DES", "antes");
    }
    // Closes occurrence `orm` with the answers given.
    bool fecha(int orm, std::deque<ui::Answer> respostas)
    {
        // The answers are used up in the order of the questions, so the list has to match the
        // branch the occurrence takes. An empty list stands for a closing that should ask nothing.
        recorder->answers = std::move(respostas);
        clOcorCrm o;
        EXPECT_TRUE(o.CarregaOcorrencia(orm));
        // With false no opinion dialog has to be served. The legal-issue test passes true and gets
        // that dialog.
        return o.TrataOcorrencia(false);
    }
};

} // namespace

// A termination writes two plain records and two commitments. Only the commitments ask for a
// responsible, so with the opening question about the tenant's will there are three questions.
TEST_F(CrmDbTest, ATerminationOpensWithItsInspectionOccurrencesInOrderAndPhase16)
{
    clCRMContratos p;
    p.CON_ISN = 30;
    p.PES_ISN = p.PES_ISN_RESP = 1;
    p.CRM_TIP = crm::Rescisao;
    p.CRM_DAT = QDateTime(QDate(2026, 5, 4), QTime(0, 0));
    recorder->answers = {Sim, Nao, Nao};   // own will; no other responsible (twice)
    ASSERT_TRUE(p.CriaProcesso());
    EXPECT_EQ(p.CRM_ISN, 1);
    // The value runs against the answer: Yes to leaving of their own will gives 0, and No gives 1,
    // as the second process below shows.
    EXPECT_EQ(p.DevolucaoEspontanea, 0);
    EXPECT_EQ(p.CRM_TIP_FASE, 16);
    EXPECT_EQ(processo(1), QStringLiteral("3|0|16"));
    // Both inspection commitments have type 11 and differ only in their text. The blank at the end
    // of the first one is part of what is stored.
    EXPECT_EQ(ocorrencias(1), (QStringList{QStringLiteral("1|1|0|1|CRIAÇÃO DE PROCESSO") + sufixo(1),
                                           QStringLiteral("2|1|0|1|VISTORIA SAÍDA") + sufixo(1),
                                           QStringLiteral("11|2|0|1|AGENDAMENTO DE VISTORIA ") + sufixo(1),
                                           QStringLiteral("11|2|0|1|Agendamento de vistoria") + sufixo(1)}));
    // The last commitment is dated the process's date, at the time of day it was written.
    EXPECT_EQ(scalar("SELECT ORM_DAT FROM TAB_ORM WHERE ORM_ISN = 4").left(10), QStringLiteral("04/05/2026"));
    // The count reaches 4 only if the three conditions hold for all four rows, so one query checks
    // them together.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_ORM WHERE ORM_TIP_CONF = 0 AND ORM_DES_EXT IS NULL AND ORM_DAT_ENC IS NULL"),
              QStringLiteral("4"));
    EXPECT_EQ(perguntas(),
              (QStringList{QStringLiteral("O inquilino está devolvendo o imóvel por espontânea vontade?"),
                           QStringLiteral("Deseja informar um usuário responsável para o compromisso \nAGENDAMENTO DE VISTORIA ?"),
                           QStringLiteral("Deseja informar um usuário responsável para o compromisso \nAgendamento de vistoria?")}));
    semTransacaoNasPerguntas();

    // The second process differs in its first answer, No, which has to turn the flag to 1.
    clCRMContratos outro;
    outro.CON_ISN = 31;
    outro.CRM_TIP = crm::Rescisao;
    recorder->answers = {Nao, Nao, Nao};
    ASSERT_TRUE(outro.CriaProcesso());
    EXPECT_EQ(outro.DevolucaoEspontanea, 1);
}

// Phase 11 brings its own fixed texts, so the text passed in does not appear in the rows.
// Repeating the phase writes the rows again instead of detecting the earlier ones.
TEST_F(CrmDbTest, MovingARentalToPhase11TwiceWritesItsThreeOccurrencesTwice)
{
    processoRow(5, crm::Locacao, std::nullopt, 9);
    clCRMContratos p;
    ASSERT_TRUE(p.CarregaProcesso(5));
    // Two of the three occurrences are commitments and each asks for a responsible, so two runs
    // need four answers.
    recorder->answers = {Nao, Nao, Nao, Nao};
    ASSERT_TRUE(p.MudaFase(11, QStringLiteral("ignorado")));
    ASSERT_TRUE(p.MudaFase(11, QStringLiteral("ignorado")));
    const QStringList tres = {QStringLiteral("2|1|0|1|ELABORACAO DE CTR.") + sufixo(5),
                              QStringLiteral("9|2|0|1|REALIZAR CTR LOCACAO") + sufixo(5),
                              QStringLiteral("10|2|0|1| REALIZAR VISTORIA DE IMÓVEL ") + sufixo(5)};
    EXPECT_EQ(ocorrencias(5), tres + tres);
    EXPECT_EQ(processo(5), QStringLiteral("2|0|11"));
    EXPECT_EQ(p.DescricaoFase, QStringLiteral("Elab. de contrato"));
    EXPECT_EQ(perguntas().size(), 4);
    semTransacaoNasPerguntas();

    // Any other phase: a record of the text, "..", the observation.
    ASSERT_TRUE(p.MudaFase(9, QStringLiteral("FASE DE CADASTRO/PROPOSTA"), QStringLiteral("obs")));
    // The observation follows the two dots and the process number comes after it. Being the last
    // row, the record also shows that this call adds no commitment after it.
    EXPECT_EQ(ocorrencias(5).last(), QStringLiteral("2|1|0|1|FASE DE CADASTRO/PROPOSTA..obs") + sufixo(5));
}

TEST_F(CrmDbTest, TheOccurrenceTextEndsWithTheProcessNumberInEightDigits)
{
    processoRow(42, crm::Busca, std::nullopt);
    clCRMContratos p;
    ASSERT_TRUE(p.CarregaProcesso(42));
    // With neither visitor nor contract on the process, the description is a single blank, not an
    // empty string.
    EXPECT_EQ(p.Descricao, QStringLiteral(" "));
    EXPECT_EQ(p.DescricaoTipo, QStringLiteral("Busca"));
    EXPECT_EQ(p.DescricaoStatus, QStringLiteral("Aberto"));
    // A record instead of a commitment, so no responsible is asked for and the logged-in user is
    // taken.
    ASSERT_TRUE(p.GeraOcorrencia(36, QStringLiteral("CONTATO"), crm::Registro, QDateTime(QDate(2026, 2, 3), QTime(0, 0))));
    const QString texto = scalar("SELECT ORM_DES FROM TAB_ORM");
    EXPECT_TRUE(texto.endsWith(QStringLiteral(" para o processo Nº 00000042"))) << qPrintable(texto);
    EXPECT_TRUE(recorder->empty());   // a plain record asks nothing

    // Loaded back, with its type's text and its kind's.
    rows().row("TAB_TOC").set("TOC_ISN", 36).set("TOC_DES", "CONTATO COM O CLIENTE");
    clOcorCrm o;
    ASSERT_TRUE(o.CarregaOcorrencia(1));
    EXPECT_EQ(o.TOC_DES, QStringLiteral("CONTATO COM O CLIENTE"));
    EXPECT_EQ(o.DescricaoTipo, QStringLiteral("Registro Simples"));
    // This open record has no status text. A null QString compares equal to an empty one, so
    // either passes.
    EXPECT_EQ(o.DescricaoStatus, QString());
    EXPECT_EQ(o.ORM_DAT.date(), QDate(2026, 2, 3));
    EXPECT_EQ(o.PES_ISN, 1);
}

TEST_F(CrmDbTest, KeyTextsThatAreNoNumberAreAnErrorAndGiveNoProcess)
{
    // The process matches visitor 9, contract 30 and phase 11, so the lookups below fail because
    // of their key text and not for want of a row.
    processoRow(1, crm::Locacao, 11, 9, 30);
    // "9,10" and "30,31" start with keys that exist, yet they have to fail as a whole instead of
    // matching on the first number.
    const struct { const char *oque; int tipo, fase; const char *chave; int seletor; } casos[] = {
        {"an empty visitor list", 1, 0, "", 1},
        {"two visitors where one key is expected", 2, 11, "9,10", 0},
        {"two contracts", 3, -1, "30,31", 0},
        {"a word", 2, 11, "nove", 1},
    };
    for (const auto &c : casos) {
        // Cleared for each case, so that exactly one message can be counted per call.
        recorder->clear();
        EXPECT_EQ(fgLocalizaProcessoCrm(c.tipo, c.fase, QString::fromLatin1(c.chave), c.seletor), 0) << c.oque;
        ASSERT_EQ(recorder->messages.size(), 1u) << c.oque;
        EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Erro verificando se existe processo ativo ..")))
            << c.oque;
    }
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" Erro verificando se existe processo ativo ..")));
    // The same kind and phase with the plain key "9" do find process 1, which shows that the
    // errors came from the text.
    EXPECT_EQ(fgLocalizaProcessoCrm(2, 11, QStringLiteral("9"), 0), 1);
}

// Covers the three ways the responsible is settled: picker cancelled, person sent, and picker not
// allowed. Two of them end with the logged-in user.
TEST_F(CrmDbTest, TheResponsibleIsThePersonChosenAndTheUserWhenThePickerIsCancelled)
{
    processoRow(3, crm::Busca, std::nullopt);
    clCRMContratos p;
    ASSERT_TRUE(p.CarregaProcesso(3));
    const QDateTime hoje(QDate(2026, 1, 5), QTime(0, 0));

    // Cancelled: the logged-in user answers for it (the picker is not opened again).
    int aberturas = 0;
    // Armed before GeraOcorrencia, which blocks while the picker is open. The counter shows
    // afterwards that cancelling did not bring the picker up a second time.
    quandoAberta(pessoas, [&aberturas] {
        ++aberturas;
        FR_LOCPES->BT_CAN->click();
    });
    recorder->answers = {Sim};
    ASSERT_TRUE(p.GeraOcorrencia(9, QStringLiteral("LIGAR"), crm::Compromisso, hoje));
    EXPECT_EQ(aberturas, 1);

    // A person sent: that person.
    quandoAberta(pessoas, [] {
        // The order matters: the search has to fill the tree before its first item can be
        // selected, and the person has to be sent before the window is confirmed.
        FR_LOCPES->ED_NOM->setText(QStringLiteral("ZELIA"));
        FR_LOCPES->BT_ATU->click();
        FR_LOCPES->trvPessoas->setCurrentItem(FR_LOCPES->trvPessoas->topLevelItem(0));
        FR_LOCPES->BT_ENV->click();
        FR_LOCPES->BT_OK->click();
    });
    recorder->answers = {Sim};
    ASSERT_TRUE(p.GeraOcorrencia(9, QStringLiteral("VISITAR"), crm::Compromisso, hoje));

    // Without the right to the people search: told, and the user.
    exec(QStringLiteral("UPDATE TAB_USU SET USU_TIP_USU_DIR = 0"));
    recorder->clear();
    recorder->answers = {Sim};
    ASSERT_TRUE(p.GeraOcorrencia(9, QStringLiteral("ASSINAR"), crm::Compromisso, hoje));
    // The two messages are the question, answered Yes, and the notice that replaces the picker.
    ASSERT_EQ(recorder->messages.size(), 2u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("O usuário responsável será o usuário conectado ao sistema"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Information);

    // The responsible, in the fourth field, reads 1 after the cancel, 7 for the person sent and 1
    // again without the right.
    EXPECT_EQ(ocorrencias(3), (QStringList{QStringLiteral("9|2|0|1|LIGAR") + sufixo(3),
                                           QStringLiteral("9|2|0|7|VISITAR") + sufixo(3),
                                           QStringLiteral("9|2|0|1|ASSINAR") + sufixo(3)}));
}

// Only open commitments count as work left. Occurrence 3 is a plain record that stays open
// throughout, and it does not hold back the closing question.
TEST_F(CrmDbTest, ClosingARentalOccurrenceAsksToCloseTheProcessOnlyWhenNoCommitmentIsLeft)
{
    processoRow(1, crm::Locacao, 11, 9);
    ocorrenciaRow(1, 1, 9, crm::Compromisso);
    ocorrenciaRow(2, 1, 10, crm::Compromisso);
    ocorrenciaRow(3, 1, 2, crm::Registro);

    // No answers are scripted, because with commitment 2 still open nothing may be asked.
    ASSERT_TRUE(fecha(1, {}));
    EXPECT_TRUE(recorder->empty());                         // occurrence 2 is still open
    EXPECT_EQ(scalar("SELECT ORM_STA FROM TAB_ORM WHERE ORM_ISN = 1"), QStringLiteral("1"));
    EXPECT_EQ(processo(1), QStringLiteral("2|0|11"));

    ASSERT_TRUE(fecha(2, {Sim}));
    EXPECT_EQ(perguntas(), QStringList{QStringLiteral(
                               "Não existe mais nenhum compromisso em aberto para este processo! Deseja encerrá-lo?")});
    // A closed process has status 2, while a closed occurrence has 1. The phase stays at 11.
    EXPECT_EQ(processo(1), QStringLiteral("2|2|11"));
    EXPECT_FALSE(scalar("SELECT CRM_DAT_ENC FROM TAB_CRM").isEmpty());
    // Closing the process adds a record of its own after the existing occurrences.
    EXPECT_EQ(ocorrencias(1).last(), QStringLiteral("4|1|0|1|ENCERRAMENTO DE PROCESSO ") + sufixo(1));
    semTransacaoNasPerguntas();

    // Answered No: the occurrence closes, the process stays open.
    processoRow(2, crm::Locacao, 11, 8);
    // Key 40 stays clear of the keys 1 to 4 that the first process has already used.
    ocorrenciaRow(40, 2, 9, crm::Compromisso);
    recorder->clear();
    ASSERT_TRUE(fecha(40, {Nao}));
    EXPECT_EQ(perguntas().size(), 1);
    EXPECT_EQ(processo(2), QStringLiteral("2|0|11"));
    EXPECT_EQ(scalar("SELECT ORM_STA FROM TAB_ORM WHERE ORM_ISN = 40"), QStringLiteral("1"));
}

// Closes one occurrence per case and compares the questions, the process, the new occurrences and
// the linked property. Each case gets a process of its own, so the cases do not affect one
// another.
TEST_F(CrmDbTest, EachOccurrenceTypeFollowsItsBranch)
{
    // A property picker that sends property 20.
    fgRegistraEscolhaImoveis([](const PedidoEscolhaImoveis &) {
        // Stands in for the property window and returns one fixed property, so the case that links
        // a property needs no dialog.
        auto imovel = std::make_shared<clImovel>();
        imovel->Isn = 20;
        return std::vector<std::shared_ptr<clImovel>>{imovel};
    });
    // The general offer to close, expected here only for type 31. Type 20 closes the process
    // through a shorter question of its own.
    const QString fechar = QStringLiteral("Não existe mais nenhum compromisso em aberto para este processo! Deseja encerrá-lo?");
    // Ends in a line break, and each case adds the occurrence's text and a question mark. Blanks
    // inside that text, as in " REALIZAR VISTORIA DE IMÓVEL ", are kept.
    const QString resp = QStringLiteral("Deseja informar um usuário responsável para o compromisso \n");
    // In each case there are as many answers as questions, paired by position. A branch that asks
    // one more or one less shows up in the comparison of `perguntas`.
    struct Caso
    {
        const char *oque;
        int tipoProcesso, toc;
        std::deque<ui::Answer> respostas;
        QStringList perguntas;
        QString estado;          // kind|status|phase afterwards
        QStringList novas;       // "type|kind|text" written after the closing, in order
        QString imovel;          // IMO_ISN afterwards
    };
    // An example is type 18 with Yes, No, Yes: go to the contract phase, no other responsible,
    // link a property. The process ends as "1|0|2" with property 20. A first answer of No closes
    // it as "1|2|9" and asks nothing more.
    const Caso casos[] = {
        {"21 approved: the contract phase", crm::Locacao, 21, {Sim, Nao, Nao},
         {QStringLiteral("O cadastro foi aprovado? Clique em \"NAO\" para encerrar o processo"),
          resp + QStringLiteral("REALIZAR CTR LOCACAO?"), resp + QStringLiteral(" REALIZAR VISTORIA DE IMÓVEL ?")},
         QStringLiteral("2|0|11"),
         {QStringLiteral("2|1|ELABORACAO DE CTR."), QStringLiteral("9|2|REALIZAR CTR LOCACAO"),
          QStringLiteral("10|2| REALIZAR VISTORIA DE IMÓVEL ")},
         QString()},
        {"21 refused: recorded and closed, nothing more asked", crm::Locacao, 21, {Nao},
         {QStringLiteral("O cadastro foi aprovado? Clique em \"NAO\" para encerrar o processo")},
         QStringLiteral("2|2|9"),
         {QStringLiteral("32|1|Cadastro reprovado"), QStringLiteral("4|1|ENCERRAMENTO DE PROCESSO ")},
         QString()},
        {"18 contract phase with the property", crm::Captacao, 18, {Sim, Nao, Sim},
         {QStringLiteral("Deseja mudar para FASE DE CONTRATO? Clique em NAO para encerrar o processo"),
          resp + QStringLiteral("Realizar contrato de Adm.?"), QStringLiteral("Deseja vincular imovel ao processo?")},
         QStringLiteral("1|0|2"),
         {QStringLiteral("2|1|FASE DE CTR DE ADM"), QStringLiteral("34|2|Realizar contrato de Adm.")},
         QStringLiteral("20")},
        {"18 refused: closed", crm::Captacao, 18, {Nao},
         {QStringLiteral("Deseja mudar para FASE DE CONTRATO? Clique em NAO para encerrar o processo")},
         QStringLiteral("1|2|9"), {QStringLiteral("4|1|ENCERRAMENTO DE PROCESSO ")}, QString()},
        {"17: the key release", crm::Captacao, 17, {Sim, Nao},
         {QStringLiteral("Deseja gerar ocorrência LIBERAÇÃO DE CHAVES?"), resp + QStringLiteral("LIBERAR CHAVES?")},
         QStringLiteral("1|0|9"), {QStringLiteral("20|2|LIBERAR CHAVES")}, QString()},
        {"20: keys released and closed", crm::Captacao, 20, {Sim},
         {QStringLiteral("Deseja encerrar o processo?")}, QStringLiteral("1|2|22"),
         {QStringLiteral("2|1|LIBERAÇÃO CHAVES.."), QStringLiteral("4|1|ENCERRAMENTO DE PROCESSO ")}, QString()},
        {"29 without legal issue: release for rental", crm::Rescisao, 29, {Nao, Nao},
         {QStringLiteral("Existe alguma pendência juridica para o contrato?"),
          resp + QStringLiteral("Liberar imovel p/locacao?")},
         QStringLiteral("3|0|21"),
         {QStringLiteral("2|1|Fase Liberação locação"), QStringLiteral("31|2|Liberar imovel p/locacao")}, QString()},
        {"30: release for rental, nothing more asked", crm::Rescisao, 30, {Nao},
         {resp + QStringLiteral("Liberar imovel p/locacao?")}, QStringLiteral("3|0|21"),
         {QStringLiteral("2|1|FASE LIBERAÇÃO LOCAÇÃO"), QStringLiteral("31|2|Liberar imovel p/locacao")}, QString()},
        {"31: the last step offers the closing", crm::Rescisao, 31, {Sim}, {fechar}, QStringLiteral("3|2|9"),
         {QStringLiteral("4|1|ENCERRAMENTO DE PROCESSO ")}, QString()},
    };
    int crm = 0;
    for (const Caso &c : casos) {
        ++crm;
        // Every process starts in phase 9, so a 9 in the expected state means that the branch left
        // the phase alone, as in the refused cases.
        processoRow(crm, c.tipoProcesso, 9, 9);
        // Keys go up in tens, which leaves room for the new rows: case 1 starts at 10 and adds
        // three, before case 2 starts at 20. The seeded row also stays first in key order.
        ocorrenciaRow(crm * 10, crm, c.toc, crm::Compromisso);
        recorder->clear();
        ASSERT_TRUE(fecha(crm * 10, c.respostas)) << c.oque;
        EXPECT_EQ(perguntas(), c.perguntas) << c.oque;
        EXPECT_EQ(processo(crm), c.estado) << c.oque;
        QStringList novas;
        // mid(1) skips the seeded occurrence and leaves what the closing wrote.
        for (const QString &o : ocorrencias(crm).mid(1)) {
            const QStringList partes = o.split(u'|');
            // Keeps type, kind and text, and cuts the process suffix by its length so that the
            // table need not repeat it. Status and responsible are dropped.
            novas << partes[0] + u'|' + partes[1] + u'|' + partes[4].chopped(sufixo(crm).size());
        }
        EXPECT_EQ(novas, c.novas) << c.oque;
        // An unset property reads as 0, so the cases without one also prove that none was linked.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COALESCE(IMO_ISN, 0) FROM TAB_CRM WHERE CRM_ISN = %1").arg(crm)),
                  c.imovel.isEmpty() ? QStringLiteral("0") : c.imovel) << c.oque;
        EXPECT_EQ(scalar(QStringLiteral("SELECT ORM_STA FROM TAB_ORM WHERE ORM_ISN = %1").arg(crm * 10)),
                  QStringLiteral("1")) << c.oque;
        semTransacaoNasPerguntas();
    }
}

// Takes the Yes branch of type 29, which the table above covers only with No. Two dialogs open
// during one call: the opinion and the observation on the legal issue.
TEST_F(CrmDbTest, ALegalIssueTakesItsObservationAndTheOpinionIsKept)
{
    processoRow(1, crm::Rescisao, 16, 0, 30);
    ocorrenciaRow(1, 1, 29, crm::Compromisso);
    rows().row("TAB_TOC").set("TOC_ISN", 29).set("TOC_DES", "VERIFICAR PENDÊNCIA JURÍDICA");

    // Filled by the callbacks while the dialogs are open and checked after the call, when they
    // have closed.
    QString descricao, titulo;
    int limite = 0;
    // Both waits are armed up front. Each looks for its own dialog class, so the second goes on
    // polling while the first dialog is being handled.
    quandoAberta(dialogoAberto<TfrmSolicitacaoparecer>, [&descricao] {
        auto *d = dialogoAberto<TfrmSolicitacaoparecer>();
        descricao = d->stxDescOcorrencia->text();
        // 600 characters are more than the 510 that are kept, so the check after the call shows
        // the cut.
        d->memParecer->setPlainText(QString(600, u'p'));
        d->BitBtn1->click();
    });
    quandoAberta(dialogoAberto<TfrmRequisitaObsChaves>, [&titulo, &limite] {
        auto *d = dialogoAberto<TfrmRequisitaObsChaves>();
        titulo = d->windowTitle();
        limite = d->TamanhoMaximo();
        d->memObs->setPlainText(QStringLiteral("ação de despejo"));
        d->BitBtn1->click();
    });
    // Yes says there is a legal issue and leads to the observation. No declines another
    // responsible for the commitment that follows.
    recorder->answers = {Sim, Nao};
    clOcorCrm o;
    ASSERT_TRUE(o.CarregaOcorrencia(1));
    ASSERT_TRUE(o.TrataOcorrencia(true));
    EXPECT_EQ(descricao, QStringLiteral("VERIFICAR PENDÊNCIA JURÍDICA"));
    EXPECT_EQ(titulo, QStringLiteral("Observação pendência jurídica"));
    EXPECT_EQ(limite, 255);
    EXPECT_EQ(scalar("SELECT ORM_DES_PAR FROM TAB_ORM WHERE ORM_ISN = 1"), QString(510, u'p'));
    EXPECT_EQ(perguntas(), (QStringList{QStringLiteral("Existe alguma pendência juridica para o contrato?"),
                                        QStringLiteral("Deseja informar um usuário responsável para o compromisso \n"
                                                       "Resolver pendências juridicas?")}));
    EXPECT_EQ(processo(1), QStringLiteral("3|0|20"));
    // The typed observation ends up behind the two dots of the phase record, and the commitment to
    // settle the issue comes after it.
    EXPECT_EQ(ocorrencias(1).mid(1),
              (QStringList{QStringLiteral("2|1|0|1|FASE PENDENCIA JURÍDICA..ação de despejo") + sufixo(1),
                           QStringLiteral("30|2|0|1|Resolver pendências juridicas") + sufixo(1)}));
    semTransacaoNasPerguntas();
}

TEST_F(CrmDbTest, AFailedClosingIsShownAndLeavesTheOccurrenceOpen)
{
    processoRow(1, crm::Locacao, 9, 9);
    ocorrenciaRow(1, 1, 21, crm::Compromisso);
    clOcorCrm o;
    // Loaded before inserts are refused, so the failure falls in the closing itself.
    ASSERT_TRUE(o.CarregaOcorrencia(1));
    // Approved, but the phase's occurrences cannot be written: everything is undone.
    recorder->answers = {Sim, Nao, Nao};
    {
        // The block limits the refusal to this one call; the trigger is gone again before the
        // checks below.
        const auto recusa = recusaOcorrencias();
        EXPECT_FALSE(o.TrataOcorrencia(false));
    }
    // The object in memory has to stay open as well, or it would disagree with the row that was
    // rolled back.
    EXPECT_EQ(o.ORM_STA, 0);
    EXPECT_EQ(scalar("SELECT ORM_STA FROM TAB_ORM WHERE ORM_ISN = 1"), QStringLiteral("0"));
    // Approval would have moved the process to phase 11. It still reads 9, so the phase change was
    // undone together with the closing.
    EXPECT_EQ(processo(1), QStringLiteral("2|0|9"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_ORM"), QStringLiteral("1"));
    EXPECT_FALSE(db().inTransaction());
    ASSERT_FALSE(recorder->empty());
    // Only the fixed beginning is compared, because the rest of the message differs between
    // database engines.
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("erro encerrando ocorrência de processo CRM .. ")));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" erro encerrando ocorrência de processo CRM .. ")));
    semTransacaoNasPerguntas();
}

// MudaFase ends a transaction only if it opened it. Within a caller's transaction it reports
// failure and leaves the rollback to the caller.
TEST_F(CrmDbTest, AFailedPhaseChangeRollsBackOnlyTheTransactionItStarted)
{
    processoRow(1, crm::Locacao, 9, 9);
    clCRMContratos p;
    ASSERT_TRUE(p.CarregaProcesso(1));
    {
        // With TAB_ORM missing, the phase's occurrences cannot be written, so both calls below
        // fail in the same way.
        const auto semOrm = semTabela(QStringLiteral("TAB_ORM"));
        // Its own transaction: the phase goes back.
        recorder->answers = {Nao, Nao};
        EXPECT_FALSE(p.MudaFase(11, QString()));
        EXPECT_FALSE(db().inTransaction());
        EXPECT_EQ(processo(1), QStringLiteral("2|0|9"));
        // The object's phase returns to 9 too, so it can be used for the second attempt.
        EXPECT_EQ(p.CRM_TIP_FASE, 9);
        EXPECT_TRUE(loggedWithStamp(QStringLiteral(" Erro efetuando mudança de fase de processo CRM .. ")));
        // Both questions were asked although nothing could be written, which shows that the
        // answers are gathered ahead of the inserts.
        EXPECT_EQ(perguntas().size(), 2);
        semTransacaoNasPerguntas();

        // The caller's transaction: left to the caller, still open.
        db().startTransaction();
        // Row 99 stands for the caller's own work and shows later whose rollback removed it.
        exec(QStringLiteral("INSERT INTO TAB_CRM (CRM_ISN, CRM_TIP, CRM_STA) VALUES (99, 4, 0)"));
        recorder->clear();
        recorder->answers = {Nao, Nao};
        EXPECT_FALSE(p.MudaFase(11, QString()));
        // Still open after the failure, so the decision lies with the caller, here the test
        // itself.
        EXPECT_TRUE(db().inTransaction());
        db().rollback();
    }
    // Row 99 went with the test's rollback, leaving the seeded process alone.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CRM"), QStringLiteral("1"));
    EXPECT_EQ(processo(1), QStringLiteral("2|0|9"));
}

TEST_F(CrmDbTest, KeysReturnedByAVisitorOpenTheFullRentalProcess)
{
    // The contract module's registration makes the core's process object the full one.
    fgRegistraFabricaCrm({});
    // Without a factory the core supplies its plain object, so the cast gives null. Clearing the
    // factory first makes sure that the module's registration below is what changes the result.
    EXPECT_EQ(dynamic_cast<clCRMContratos *>(fgCriaObjetoCrm().get()), nullptr);
    fgRegistraModuloContratos();
    EXPECT_NE(dynamic_cast<clCRMContratos *>(fgCriaObjetoCrm().get()), nullptr);

    rows().property(20);
    rows().keys(20).situation(4).visitor(9);
    recorder->answers = {Sim, Nao};   // create the process; no other responsible
    clChave chave;
    // One movement takes the process through its creation, the visit phase and the proposal phase,
    // and then adds the commitment to analyse the proposal.
    ASSERT_TRUE(chave.RegistraMovimentacao(20, 1, 11, QDateTime(QDate(2026, 3, 10), QTime(0, 0)), 1, QString(), {}));
    EXPECT_EQ(processo(1), QStringLiteral("2|0|9"));
    // The phase records end in ".." with nothing behind it, since no observation was given.
    EXPECT_EQ(ocorrencias(1), (QStringList{QStringLiteral("1|1|0|1|CRIAÇÃO DE PROCESSO") + sufixo(1),
                                           QStringLiteral("2|1|0|1|FASE DE VISITA..") + sufixo(1),
                                           QStringLiteral("2|1|0|1|FASE DE CADASTRO/PROPOSTA..") + sufixo(1),
                                           QStringLiteral("21|2|0|1|Analisar cadastro/proposta") + sufixo(1)}));
    clCRMContratos p;
    ASSERT_TRUE(p.CarregaProcesso(1));
    EXPECT_EQ(p.Descricao, QStringLiteral(" "));   // visitor 9 has no row: the lookup's blank
}

TEST_F(CrmDbTest, TheWizardLinksTheFirstVisitorsPhase11RentalOrOffersANewOne)
{
    // Visitor 6's process is the older; visitor 5 comes first in the client list.
    processoRow(1, crm::Locacao, 11, 6);
    // Process 2 has the higher key but belongs to visitor 5, who comes before 6 in the list.
    // Taking the oldest process would link 1 instead.
    processoRow(2, crm::Locacao, 11, 5);
    processoRow(3, crm::Locacao, 9, 4);
    // In "0,4,5,6", 0 has no process and 4 has one in phase 9, so the first match in phase 11 is
    // visitor 5's.
    ASSERT_TRUE(TrataProcessoCRM(QStringLiteral("0,4,5,6"), 77));
    EXPECT_EQ(scalar("SELECT CRM_ISN FROM TAB_CRM WHERE CON_ISN = 77"), QStringLiteral("2"));
    // Visitor 6's process also fits, but it must stay without a contract.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CRM WHERE CON_ISN IS NOT NULL"), QStringLiteral("1"));
    EXPECT_TRUE(recorder->empty());

    // None in phase 11: the offer; No leaves everything as it was.
    recorder->answers = {Nao};
    // Declining the offer still returns true: no new process is a valid outcome, not a failure.
    ASSERT_TRUE(TrataProcessoCRM(QStringLiteral("0,4"), 78));
    EXPECT_EQ(perguntas(), QStringList{QStringLiteral("Deseja criar processo CRM para este contrato?")});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_CRM"), QStringLiteral("3"));

    // Yes: a rental process of the contract, dated its proposal, in phase 11.
    rows().contract(78).proposalDate(QDate(2026, 4, 1));
    recorder->clear();
    // One answer for the offer and two for the commitments that phase 11 writes.
    recorder->answers = {Sim, Nao, Nao};
    ASSERT_TRUE(TrataProcessoCRM(QStringLiteral("0,4"), 78));
    EXPECT_EQ(scalar("SELECT CRM_TIP || '|' || CRM_STA || '|' || CRM_TIP_FASE || '|' || CON_ISN || '|' || PES_ISN "
                     "FROM TAB_CRM WHERE CRM_ISN = 4"),
              QStringLiteral("2|0|11|78|1"));
    EXPECT_EQ(scalar("SELECT CRM_DAT FROM TAB_CRM WHERE CRM_ISN = 4").left(10), QStringLiteral("01/04/2026"));
    QStringList tipos;
    for (const QString &o : ocorrencias(4))
        tipos << o.section(u'|', 0, 0);
    // Type 1 is the creation; 2, 9 and 10 are the three occurrences of phase 11.
    EXPECT_EQ(tipos, (QStringList{"1", "2", "9", "10"}));
    EXPECT_EQ(perguntas().size(), 3);
    semTransacaoNasPerguntas();
}

TEST_F(CrmDbTest, TheLookupsOfKindOccurrenceAndPhase)
{
    processoRow(1, crm::Captacao, 1, 0);
    // Two occurrences of the same type, the first closed and the second open, show which status
    // the lookup gives back.
    ocorrenciaRow(1, 1, 18, crm::Compromisso, 1);
    ocorrenciaRow(2, 1, 18, crm::Compromisso, 0);
    EXPECT_EQ(fgPegaTipoProcessoCrm(1), 1);
    EXPECT_EQ(fgPegaTipoProcessoCrm(2), 0);
    // Starts at -1, a value no row has, so the checks below see what the lookup itself wrote.
    int status = -1;
    EXPECT_EQ(fgLocalizaOcorrenciaCrm(1, 18, status), 1);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(fgLocalizaOcorrenciaCrm(1, 17, status), 0);
    // A lookup that finds nothing resets the status to 0, so the 1 of the call before does not
    // linger.
    EXPECT_EQ(status, 0);
    // Phase 8 has no description, and asking for it gives an empty text without a message.
    const struct { int fase; const char *texto; } fases[] = {
        {1, "Fase de Avaliação"}, {8, ""}, {11, "Elab. de contrato"}, {16, "Realizar vistoria"}, {22, "Liberação de chaves"},
    };
    for (const auto &f : fases)
        EXPECT_EQ(fgPegaDescricaoFaseCrm(f.fase), QString::fromUtf8(f.texto)) << f.fase;
    EXPECT_TRUE(recorder->empty());

    const auto semCrm = semTabela(QStringLiteral("TAB_CRM"));
    // A failed query returns 0 just like a missing process, so the message is what tells the two
    // apart.
    EXPECT_EQ(fgPegaTipoProcessoCrm(1), 0);
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Erro capturando tipo do processo CRM .. ")));
    // The log says "tipo de processo" where the screen says "tipo do processo", so each text is
    // checked by its own wording.
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" Erro capturando tipo de processo CRM .. ")));
}

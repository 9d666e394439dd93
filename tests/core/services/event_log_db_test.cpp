/*
 * Writes events to TAB_EVE and checks the stored row, the last event remembered in memory, the log
 * file and the notification dialog. Most tests call fgGravaEvento under a fixed clock and read the
 * table back through eventos(). Two nested sample routines, each with its own LogOnceGuard, show
 * that one failure gives one event however many routines report it, while each routine still adds
 * its log line. The remembered event is shared by the whole process, so the fixture clears it
 * before and after each database test.
 */
#include "support/db_fixture.h"

#include "core/services/codes.h"
#include "core/services/event_dialog.h"
#include "core/services/event_log.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/system_log.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <stdexcept>

namespace {

namespace ent = codes::entidade_evento;

// One row of TAB_EVE as plain values, so that the tests can compare it after the query is gone.
struct LinhaEvento
{
    int isn = 0;
    int tipo = 0;
    QString historico;
    QDateTime data;
    int operador = 0;
    // Kept apart from the number because a null supervisor reads as 0 through asInteger, which
    // alone could not be told from a stored 0.
    bool supervisorNulo = false;
    int supervisor = 0;
    // IMO_ISN, VIS_ISN, CON_ISN, CTA_ISN; -1 for NULL.
    int entidades[4] = {-1, -1, -1, -1};
};

// Rows come in key order, so back() is the newest event as long as the writer hands out rising
// keys.
std::vector<LinhaEvento> eventos()
{
    Query q;
    q.sql(QStringLiteral("SELECT * FROM TAB_EVE ORDER BY EVE_ISN"));
    q.open();
    std::vector<LinhaEvento> linhas;
    for (; !q.eof(); q.next()) {
        LinhaEvento l;
        l.isn = q.field(QStringLiteral("EVE_ISN")).asInteger();
        l.tipo = q.field(QStringLiteral("TVE_ISN")).asInteger();
        l.historico = q.field(QStringLiteral("EVE_DES_HIS")).asString();
        l.data = q.field(QStringLiteral("EVE_DAT")).asDateTime();
        l.operador = q.field(QStringLiteral("PES_ISN_OPE")).asInteger();
        l.supervisorNulo = q.field(QStringLiteral("PES_ISN_SUP")).isNull();
        l.supervisor = q.field(QStringLiteral("PES_ISN_SUP")).asInteger();
        const char *colunas[] = {"IMO_ISN", "VIS_ISN", "CON_ISN", "CTA_ISN"};
        for (int i = 0; i < 4; ++i) {
            const Field f = q.field(QString::fromLatin1(colunas[i]));
            // Null becomes -1 so that an empty column cannot be mistaken for a stored 0.
            l.entidades[i] = f.isNull() ? -1 : f.asInteger();
        }
        linhas.push_back(l);
    }
    return linhas;
}

} // namespace

class EventLogDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The lambda reads the member at each call, so a test moves the clock simply by assigning
        // to local.
        setClocks([this] { return local; });
        // The last event outlives a test, so one left by an earlier test would otherwise be seen
        // here.
        fgLimpaUltimoEvento();
        // The operator expected in the rows. The log-once routines give falha() no operator, yet
        // their events must carry 7, so it has to come from this global.
        gPesIsnUsuario = 7;
    }
    void TearDown() override
    {
        fgLimpaUltimoEvento();
        DbTest::TearDown();
    }
    QString log() const
    {
        QFile f(workDir() + fgNomeArquivoLog(fgPegaDataServidor()));
        // A file that cannot be opened gives an empty text, so a check for a log line fails
        // normally instead of stopping the test.
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    // The stamp the writer gives: server date, local time, whole seconds.
    QDateTime dataEsperada() const
    {
        const QDateTime agora = fgDataHoraServidor();
        // Building the time from hour, minute and second drops the milliseconds: a clock at
        // 10:20:30.100 gives 10:20:30.000.
        return QDateTime(agora.date(), QTime(agora.time().hour(), agora.time().minute(), agora.time().second()));
    }
    // The machine's clock stands still at a whole second and a tenth; its date is today's,
    // so a real server is asked for its date only once.
    QDateTime local = [] {
        const QDateTime agora = QDateTime::currentDateTime();
        const QTime t = agora.time();
        // The 100 ms are there on purpose. They show that the writer cuts the fraction, and they
        // leave room to add 400 ms without reaching the next second.
        return QDateTime(agora.date(), QTime(t.hour(), t.minute(), t.second(), 100));
    }();
};

TEST_F(EventLogDbTest, SupervisorAndEntityChooseTheColumnsWritten)
{
    struct Caso
    {
        int supervisor;
        int tipoEntidade;
        // In the same column order as LinhaEvento::entidades: IMO_ISN, VIS_ISN, CON_ISN, CTA_ISN.
        int esperado[4];
        bool supervisorNulo;
    };
    const Caso casos[] = {
        {0, ent::Nenhuma, {-1, -1, -1, -1}, true},     // a key without a kind stores no entity
        {5, ent::Imovel, {90, -1, -1, -1}, false},
        {0, ent::Vistoria, {-1, 90, -1, -1}, true},
        {0, ent::Contrato, {-1, -1, 90, -1}, true},
        {5, ent::ContratoAdm, {-1, -1, -1, 90}, false},
        {0, 7, {-1, -1, -1, -1}, true},                  // an unknown kind stores none either
    };
    // A row already holding key 41 makes the first event take 42, and the six cases then run from
    // 42 to 47. On an empty table the keys start at 1, as the next test shows.
    exec(QStringLiteral("INSERT INTO TAB_EVE (EVE_ISN, TVE_ISN) VALUES (41, 1)"));
    int esperadoIsn = 42;
    for (const Caso &c : casos) {
        // The entity key is 90 in each case; only the kind decides which column receives it, if
        // any. With ent::Vistoria the row must read -1, 90, -1, -1.
        fgGravaEvento(4023, QStringLiteral("Status do Ctr. de Adm. Nº 12 mudou"), 7, c.supervisor, c.tipoEntidade, 90);
        const LinhaEvento l = eventos().back();
        SCOPED_TRACE(c.tipoEntidade);
        EXPECT_EQ(l.isn, esperadoIsn++);
        EXPECT_EQ(l.tipo, 4023);
        EXPECT_EQ(l.historico, QStringLiteral("Status do Ctr. de Adm. Nº 12 mudou"));
        EXPECT_EQ(l.data, dataEsperada());
        EXPECT_EQ(l.operador, 7);
        EXPECT_EQ(l.supervisorNulo, c.supervisorNulo);
        // Holds for the cases without a supervisor too: 0 is stored as null, and null reads back
        // as 0.
        EXPECT_EQ(l.supervisor, c.supervisor);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(l.entidades[i], c.esperado[i]) << i;
    }
}

TEST_F(EventLogDbTest, TwoEventsOfOneSecondGetConsecutiveKeysAndTheSameDate)
{
    fgGravaEvento(1001, QStringLiteral("a"), 7, 0, 0, 0);
    // Moves the clock from .100 to .500 of the same second, so both events get the same date and
    // differ only by key.
    local = local.addMSecs(400);
    fgGravaEvento(1001, QStringLiteral("b"), 7, 0, 0, 0);
    const auto linhas = eventos();
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0].isn, 1);
    EXPECT_EQ(linhas[1].isn, 2);
    EXPECT_EQ(linhas[0].data, linhas[1].data);
    EXPECT_EQ(linhas[0].data.time().msec(), 0);
}

TEST_F(EventLogDbTest, AHistoryLongerThanTheColumnIsCutAndRememberedWhole)
{
    // 250 characters against the 200 that the column keeps: the row holds the first 200, while the
    // text remembered in memory keeps its full length.
    const QString longo(250, u'x');
    fgGravaEvento(1001, longo, 7, 0, 0, 0);
    EXPECT_EQ(eventos().back().historico, longo.left(200));
    EXPECT_EQ(fgPegaHistoricoUltimoEvento(), longo);
}

TEST_F(EventLogDbTest, TheLastEventIsRememberedUntilCleared)
{
    // The description of the last event comes from this table by type. Type 4001 has a row; 6003,
    // used further down, has none and must give an empty description rather than an error or the
    // previous text.
    exec(QStringLiteral("INSERT INTO TAB_TVE (TVE_ISN, TVE_DES) VALUES (4001, 'Contrato não encontrado')"));
    EXPECT_EQ(fgPegaUltimoTipoEvento(), 0);
    fgGravaEvento(4001, QStringLiteral("Não Encontrou o Contrato de Locação / Venda"), 7, 0, ent::Contrato, 3);
    EXPECT_EQ(fgPegaUltimoTipoEvento(), 4001);
    EXPECT_EQ(fgPegaDescricaoUltimoEvento(), QStringLiteral("Contrato não encontrado"));
    EXPECT_EQ(fgPegaHistoricoUltimoEvento(), QStringLiteral("Não Encontrou o Contrato de Locação / Venda"));

    fgGravaEvento(6003, QStringLiteral("Todas as Parcelas Estão Quitadas"), 7, 0, 0, 0);
    EXPECT_EQ(fgPegaUltimoTipoEvento(), 6003);
    EXPECT_EQ(fgPegaDescricaoUltimoEvento(), QString());   // a type without a row

    fgLimpaUltimoEvento();
    EXPECT_EQ(fgPegaUltimoTipoEvento(), 0);
    EXPECT_EQ(fgPegaHistoricoUltimoEvento(), QString());
}

TEST_F(EventLogDbTest, AFailedWriteReachesTheCallerAndKeepsThePreviousEvent)
{
    fgGravaEvento(3004, QStringLiteral("pessoa alterada"), 7, 0, 0, 0);
    // Fetches the server date while the connection is still open, so that the error expected below
    // comes from writing the event and not from asking for the date.
    fgPegaDataServidor();
    db().close();
    EXPECT_THROW(fgGravaEvento(3005, QStringLiteral("outra"), 7, 0, 0, 0), DbError);
    // Opened again so that eventos() can read the table. The remembered event must still be 3004,
    // which means the writer may replace it only after the row is stored.
    db().open();
    EXPECT_EQ(fgPegaUltimoTipoEvento(), 3004);
    EXPECT_EQ(fgPegaHistoricoUltimoEvento(), QStringLiteral("pessoa alterada"));
    EXPECT_EQ(eventos().size(), 1u);
}

TEST_F(EventLogDbTest, TheWriterJoinsTheCallersTransaction)
{
    // The writer must neither commit nor open a transaction of its own: the caller's rollback has
    // to take the event away with the rest of the work.
    db().startTransaction();
    fgGravaEvento(1001, QStringLiteral("desfeito"), 7, 0, 0, 0);
    db().rollback();
    EXPECT_TRUE(eventos().empty());
}

// --- the log-once convention -------------------------------------------------------------

namespace {

// The three ways the inner routine can end: it succeeds, it fails after writing event 4001 itself,
// or it fails without having written any event.
enum class Interna { Sucesso, FalhaComEvento4001, FalhaSemEvento };

// A deeper routine of the account engine: it may record a business condition before it fails.
bool rotinaInterna(Interna comportamento)
{
    // Declared before the try block so that it exists before any event of this routine and is
    // still alive in the catch. Inside this routine its name hides the function eventos().
    LogOnceGuard eventos;
    try {
        if (comportamento == Interna::Sucesso)
            return true;
        if (comportamento == Interna::FalhaComEvento4001)
            fgGravaEvento(codes::tipo_evento::ContratoNaoEncontrado,
                          QStringLiteral("Não Encontrou o Contrato de Locação / Venda"), gPesIsnUsuario, 0,
                          ent::Contrato, 12);
        throw std::runtime_error("sem contrato");
    } catch (const std::exception &e) {
        // The first text goes to the log with the exception's message joined straight on, hence
        // its trailing space; the second becomes the event's history. Event 50003 is written only
        // if none has been recorded since the guard began.
        eventos.falha(QStringLiteral("Erro Carregando Contrato "), QStringLiteral("Erro Carregando Contrato"), e);
        return false;
    }
}

// The routine that calls it, and fails when it fails or when told to.
bool rotinaExterna(Interna interna, bool falhaPropria)
{
    LogOnceGuard eventos;
    try {
        // The inner routine reports failure by returning false, so an exception is raised here to
        // reach this routine's own catch. By then an event already exists, and falha() must add
        // just a log line.
        if (!rotinaInterna(interna))
            throw std::runtime_error("contrato não carregado");
        if (falhaPropria)
            throw std::runtime_error("valor inválido");
        return true;
    } catch (const std::exception &e) {
        eventos.falha(QStringLiteral("Erro Gravando Parcelas "), QStringLiteral("Erro Gravando Parcelas"), e);
        return false;
    }
}

} // namespace

TEST_F(EventLogDbTest, AFailureIsLoggedAsAnEventOnceByTheDeepestRoutine)
{
    struct Caso
    {
        Interna interna;
        bool falhaPropria;
        int tipoEsperado;
        QString historicoEsperado;
    };
    const Caso casos[] = {
        // the business condition written below stays the last event; no 50003 at all
        {Interna::FalhaComEvento4001, false, 4001, QStringLiteral("Não Encontrou o Contrato de Locação / Venda")},
        // the deeper routine writes its own 50003; the caller writes none
        {Interna::FalhaSemEvento, false, 50003, QStringLiteral("Erro Carregando Contrato")},
        // nothing deeper failed: the caller writes its 50003
        {Interna::Sucesso, true, 50003, QStringLiteral("Erro Gravando Parcelas")},
    };
    for (const Caso &c : casos) {
        exec(QStringLiteral("DELETE FROM TAB_EVE"));
        // an event left from earlier work does not count for a routine that starts now
        fgGravaEvento(3004, QStringLiteral("anterior"), 7, 0, 0, 0);
        // Removes the row but not the memory of it: 3004 is still the last event when the routines
        // start. If the guard counted it, no 50003 would be written and the table would stay empty
        // in the last two cases.
        exec(QStringLiteral("DELETE FROM TAB_EVE"));

        EXPECT_FALSE(rotinaExterna(c.interna, c.falhaPropria));
        const auto linhas = eventos();
        ASSERT_EQ(linhas.size(), 1u) << c.tipoEsperado;
        EXPECT_EQ(linhas[0].tipo, c.tipoEsperado);
        EXPECT_EQ(linhas[0].historico, c.historicoEsperado);
        EXPECT_EQ(linhas[0].operador, 7);
        EXPECT_EQ(fgPegaUltimoTipoEvento(), c.tipoEsperado);
    }
    // both routines wrote their log lines: stamp, text and message joined as they are
    const QString stamp = fgCarimbo();
    EXPECT_TRUE(log().contains(stamp + QStringLiteral("Erro Carregando Contrato sem contrato / usuario")));
    EXPECT_TRUE(log().contains(stamp + QStringLiteral("Erro Gravando Parcelas contrato nao carregado / usuario")));
    EXPECT_TRUE(log().contains(stamp + QStringLiteral("Erro Gravando Parcelas valor invalido / usuario")));
    // Success writes nothing, yet the last type goes from 50003 to 0: running a guarded routine
    // makes it forget the event of earlier work.
    EXPECT_TRUE(rotinaExterna(Interna::Sucesso, false));
    EXPECT_EQ(fgPegaUltimoTipoEvento(), 0);
}

TEST_F(EventLogDbTest, AnEventThatCannotBeWrittenWhileReportingAFailureIsLoggedNotThrown)
{
    // As above, the date is fetched before the connection closes, so that writing the event is the
    // step that fails.
    fgPegaDataServidor();
    LogOnceGuard guarda;
    db().close();
    // The connection is closed, so the event cannot be stored. The log line must be written all
    // the same, with its leading space kept, and the error must not replace the failure that the
    // caller is reporting.
    EXPECT_NO_THROW(guarda.falha(QStringLiteral(" Erro Teste "), QStringLiteral("Erro Teste"),
                                  QStringLiteral("motivo")));
    db().open();
    EXPECT_TRUE(log().contains(QStringLiteral(" Erro Teste motivo / usuario")));
    EXPECT_EQ(fgPegaUltimoTipoEvento(), 0);
    EXPECT_TRUE(eventos().empty());
}

// --- the notification dialog ---------------------------------------------------------

class EventDialogTest : public ZorvanTest {};

// The texts are handed to the dialog directly, so this test works on the plain fixture without a
// database. It uses show(), which does not block, and can therefore click the button itself.
TEST_F(EventDialogTest, TheDialogShowsItsCaptionHeadingAndTexts)
{
    TfrmEvento dialogo;
    dialogo.mostraEvento(QStringLiteral("Erro de Gravação !!"), QStringLiteral("(4001) Contrato não encontrado"),
                         QStringLiteral("Não Encontrou o Contrato de Locação / Venda"));
    dialogo.show();
    EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Notificação de Evento"));
    EXPECT_EQ(dialogo.size(), QSize(438, 276));
    EXPECT_EQ(dialogo.findChild<QLabel *>(QStringLiteral("lbTitulo"))->text(),
              QStringLiteral("Erro de Processamento .. contate o suporte."));
    QStringList grupos;
    // The children are visited in the order of the object tree, so the list below checks the order
    // of the groups as well as their titles.
    for (QGroupBox *g : dialogo.findChildren<QGroupBox *>())
        grupos << g->title();
    EXPECT_EQ(grupos, (QStringList{QStringLiteral("Mensagem"), QStringLiteral("Tipo do Evento"),
                                   QStringLiteral("Histórico")}));
    EXPECT_EQ(dialogo.findChild<QLabel *>(QStringLiteral("lbMensagem"))->text(), QStringLiteral("Erro de Gravação !!"));
    EXPECT_EQ(dialogo.findChild<QLabel *>(QStringLiteral("lbEvento"))->text(),
              QStringLiteral("(4001) Contrato não encontrado"));
    EXPECT_EQ(dialogo.findChild<QLabel *>(QStringLiteral("lbHistorico"))->text(),
              QStringLiteral("Não Encontrou o Contrato de Locação / Venda"));
    auto *ok = dialogo.findChild<QPushButton *>(QStringLiteral("BT_OK"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("&OK"));
    EXPECT_EQ(ok->toolTip(), QStringLiteral("Retorna a tela anterior"));
    ok->click();
    // The click must both set the result to Accepted and hide the window, since a caller waiting
    // on the modal form continues only when it closes.
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    EXPECT_FALSE(dialogo.isVisible());
}

namespace {

// Copies of the dialog's texts, taken while it is up. They stay empty if the dialog was not found,
// and the checks on the event text then fail.
struct TextosVistos
{
    QString titulo, mensagem, evento, historico;
};

// Reads the modal notification once it is up and closes it with its OK button.
void leEFechaNotificacao(TextosVistos &vistos)
{
    // A zero timer fires when an event loop next runs, here the one of the modal dialog. So this
    // must be called before fgNotificaEvento, which returns only once the dialog is closed. The
    // texts are captured by reference and must outlive the timer.
    QTimer::singleShot(0, [&vistos] {
        auto *dialogo = qobject_cast<TfrmEvento *>(QApplication::activeModalWidget());
        if (!dialogo)
            return;
        vistos.titulo = dialogo->windowTitle();
        vistos.mensagem = dialogo->lbMensagem->text();
        vistos.evento = dialogo->lbEvento->text();
        vistos.historico = dialogo->lbHistorico->text();
        dialogo->BT_OK->click();
    });
}

} // namespace

TEST_F(EventLogDbTest, TheNotificationShowsTheLastEvent)
{
    // Gives type 50003 its description; the dialog joins both as "(50003) Erro de processamento".
    exec(QStringLiteral("INSERT INTO TAB_TVE (TVE_ISN, TVE_DES) VALUES (50003, 'Erro de processamento')"));
    fgGravaEvento(50003, QStringLiteral("Erro Gravando Parcelas"), 7, 0, 0, 0);
    TextosVistos vistos;
    leEFechaNotificacao(vistos);
    fgNotificaEvento(QStringLiteral("Erro de Gravação !!"));
    EXPECT_EQ(vistos.titulo, QStringLiteral("Notificação de Evento"));
    EXPECT_EQ(vistos.mensagem, QStringLiteral("Erro de Gravação !!"));
    EXPECT_EQ(vistos.evento, QStringLiteral("(50003) Erro de processamento"));
    EXPECT_EQ(vistos.historico, QStringLiteral("Erro Gravando Parcelas"));
}

TEST_F(EventLogDbTest, AfterClearingTheNotificationShowsTypeZeroAndNoHistory)
{
    fgGravaEvento(50003, QStringLiteral("Erro Gravando Parcelas"), 7, 0, 0, 0);
    fgLimpaUltimoEvento();
    TextosVistos vistos;
    leEFechaNotificacao(vistos);
    fgNotificaEvento(QStringLiteral("x"));
    // With no event remembered the type is 0 and the description is empty, so only the number, the
    // brackets and the joining space remain.
    EXPECT_EQ(vistos.evento, QStringLiteral("(0) "));
    EXPECT_EQ(vistos.historico, QString());
}
